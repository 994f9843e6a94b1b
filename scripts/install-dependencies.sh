#!/usr/bin/env bash
# Installs what building, running and testing TalloraXML needs on Debian 12.
# Safe to run again: packages already present are left as they are.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6sql6-ibase
  firebird3.0-server-core firebird3.0-server firebird3.0-utils
  libgtest-dev libgmock-dev nlohmann-json3-dev libpugixml-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth xdotool imagemagick fonts-wine fonts-liberation2 python3 hyperfine
  locales iproute2
)

missing=()
for package in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
