#!/usr/bin/env bash
# Builds the Debian package build/talloraxml_<version>_amd64.deb: the program (Release,
# in build/, as scripts/build.sh builds it), its menu entry, icon, licence and README.
# Install it with: sudo apt-get install ./build/talloraxml_<version>_amd64.deb
# What building needs is installed first (as root or through sudo); without either, the
# script names the missing packages and stops.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! missing=$(scripts/install-dependencies.sh --build --missing); then
  if [ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null; then
    scripts/install-dependencies.sh --build
  else
    echo "package.sh: building the package needs these Debian packages, which are missing:" >&2
    printf '  %s\n' $missing >&2
    echo "Install them as root (apt-get install ${missing//$'\n'/ }) and run this again." >&2
    exit 1
  fi
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target talloraxml -j "$(nproc)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
package="build/talloraxml_${version}_$(dpkg --print-architecture).deb"
rm -f "$package"
(cd build && cpack -G DEB >/dev/null)
[ -f "$package" ] || { echo "package.sh: cpack did not write $package" >&2; exit 1; }
echo "$package"
