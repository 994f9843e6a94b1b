#!/usr/bin/env bash
# Installs what building, running and testing TalloraXML needs on Debian 12.
# Safe to run again: packages already present are left as they are.
#   --build    only what building the program and its Debian package needs
#              (scripts/package.sh), none of the test tools
#   --missing  install nothing: print the packages that are missing, one a line, and exit
#              with status 1 when there are any
set -euo pipefail

# Building the program and its package: dpkg-dev and file let CPack find the shared
# libraries the program links, GoogleTest because the build configures the tests too.
BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config dpkg-dev file
  qt6-base-dev nlohmann-json3-dev libgtest-dev libgmock-dev libxlsxwriter-dev
)

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6sql6-ibase
  qt6-translations-l10n  # Qt's own dialogs and buttons in Portuguese
  firebird3.0-server-core firebird3.0-server firebird3.0-utils
  libgtest-dev libgmock-dev nlohmann-json3-dev libpugixml-dev libxlsxwriter-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth xdotool imagemagick fonts-wine fonts-liberation2 python3 hyperfine
  locales iproute2
  dpkg-dev file desktop-file-utils  # the package and its test (which checks the menu entry)
  g++-mingw-w64-x86-64-posix wine64 googletest  # the core built for Windows, tested under Wine
  g++-aarch64-linux-gnu qemu-user  # the core built for ARM (the scalar road), tested under qemu
)

only_missing=false
for argument in "$@"; do
  case "$argument" in
    --build) PACKAGES=("${BUILD_PACKAGES[@]}") ;;
    --missing) only_missing=true ;;
    *) echo "usage: $0 [--build] [--missing]" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if $only_missing; then
  [ ${#missing[@]} -eq 0 ] || { printf '%s\n' "${missing[@]}"; exit 1; }
  exit 0
fi

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
