#!/usr/bin/env bash
# The core on Windows: cross-builds src/util, src/model and src/nfe and their tests with
# Debian's MinGW-w64, statically linked, runs the tests under Wine and ends with the test
# runner's summary. It also compiles the parts of the application's platform layer for
# Windows that need no Qt (src/app/platform/Win32.cpp): Qt for Windows is not at hand here;
# every source of the application layer is compiled, not linked, against the Linux Qt
# headers (scripts/check-windows-app.sh).
# Needs g++-mingw-w64-x86-64-posix, wine64 and googletest (Debian's GoogleTest sources),
# which scripts/install-dependencies.sh installs.
#   scripts/test-windows.sh [BUILD_DIR]     (default build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build-windows}"
fail() { echo "test-windows.sh: $*" >&2; exit 1; }

GTEST_SOURCE=/usr/src/googletest
missing=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-x86-64-posix)
command -v wine64 >/dev/null || [ -x /usr/lib/wine/wine64 ] || missing+=(wine64)
[ -f "$GTEST_SOURCE/CMakeLists.txt" ] || missing+=(googletest)
[ ${#missing[@]} -eq 0 ] || fail "missing packages: ${missing[*]} (scripts/install-dependencies.sh installs them)"
WINE=$(command -v wine64 || echo /usr/lib/wine/wine64)

TOOLCHAIN="$PWD/scripts/mingw-w64-toolchain.cmake"
mkdir -p "$BUILD_DIR"
BUILD_DIR=$(cd "$BUILD_DIR" && pwd)

scripts/cross-build-core.sh "$TOOLCHAIN" "$BUILD_DIR"
GTEST_PREFIX="$BUILD_DIR/googletest-install"

echo "== the platform layer's Win32 part and its tests"
x86_64-w64-mingw32-g++-posix -std=c++20 -O1 -Wall -Wextra -Werror -static -Isrc -isystem "$GTEST_PREFIX/include" \
  src/app/platform/Win32.cpp tests/windows/Win32Test.cpp -L"$GTEST_PREFIX/lib" -lgtest_main -lgtest \
  -ladvapi32 -lshell32 -lole32 -luuid -o "$BUILD_DIR/win32_tests.exe"

# A Wine prefix of its own, without the dialogs that offer to install Mono and Gecko.
export WINEPREFIX="$BUILD_DIR/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -d "$WINEPREFIX" ] || "$WINE" wineboot --init >/dev/null 2>&1 || true
# The data paths built into the tests are Linux paths: Wine reads them on drive Z:, which
# is the Linux root.
status=0
run() {  # NAME EXE: runs the tests under Wine; their summary ends the output
  echo "== $1 under Wine"
  (cd "$(dirname "$2")" && "$WINE" "./$(basename "$2")" --gtest_brief=1) 2>&1 | tr -d '\r' \
    | tee "$BUILD_DIR/$1.log" | tail -n 15
  if ! grep -q '^\[  PASSED  \]' "$BUILD_DIR/$1.log" || grep -q '^\[  FAILED  \]' "$BUILD_DIR/$1.log"; then
    echo "test-windows.sh: $1 failed under Wine" >&2
    status=1
  fi
}
scripts/check-windows-app.sh "$BUILD_DIR" || status=1
run win32_tests "$BUILD_DIR/win32_tests.exe"
run core_tests "$BUILD_DIR/core/tests/core_tests.exe"
exit $status
