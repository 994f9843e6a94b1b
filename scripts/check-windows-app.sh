#!/usr/bin/env bash
# The application layer (src/app) compiled for Windows as far as it can be here: each
# source file is checked (compiled, not linked) with Debian's MinGW-w64 against the Qt 6
# headers of the Linux build, warnings as errors, with the Windows implementation of the
# platform in place of the POSIX one. Qt for Windows, its Firebird driver and the
# Firebird client are not at hand, so nothing is linked or run; what this catches is code
# that does not compile for Windows (POSIX calls, paths taken as narrow strings).
#   scripts/check-windows-app.sh [BUILD_DIR]     (default build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build-windows}"
fail() { echo "check-windows-app.sh: $*" >&2; exit 1; }
CXX=x86_64-w64-mingw32-g++-posix
QT=/usr/include/x86_64-linux-gnu/qt6
command -v "$CXX" >/dev/null || fail "missing package: g++-mingw-w64-x86-64-posix"
[ -f "$QT/QtCore/QString" ] || fail "missing package: qt6-base-dev"
[ -f /usr/include/xlsxwriter.h ] && [ -d /usr/include/nlohmann ] || fail "missing packages: libxlsxwriter-dev nlohmann-json3-dev"

# The two header-only or C libraries the layer includes, alone: the rest of /usr/include
# is Linux's and must not be seen.
shim="$BUILD_DIR/app-check-include"
mkdir -p "$shim"
ln -sfn /usr/include/nlohmann "$shim/nlohmann"
ln -sfn /usr/include/xlsxwriter "$shim/xlsxwriter"
ln -sf /usr/include/xlsxwriter.h "$shim/xlsxwriter.h"

flags=(-std=c++20 -fsyntax-only -Wall -Wextra -Werror -Isrc -isystem "$shim" -isystem "$QT")
for module in QtCore QtGui QtWidgets QtSql; do flags+=(-isystem "$QT/$module"); done
flags+=(-DTALLORA_VERSION='"windows-check"' -DQT_NO_DEBUG)

echo "== the application layer checked for Windows"
status=0
count=0
while IFS= read -r source; do
  count=$((count + 1))
  if ! "$CXX" "${flags[@]}" "$source"; then
    echo "check-windows-app.sh: $source does not compile for Windows" >&2
    status=1
  fi
done < <(find src/app -name '*.cpp' ! -name PlatformPosix.cpp | sort)
echo "$count source files checked, $([ $status = 0 ] && echo "all compile" || echo "some do not compile")"
exit $status
