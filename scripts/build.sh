#!/usr/bin/env bash
# Configures and builds TalloraXML (Release) into build/, or into the folder given; any
# further arguments go to cmake's configure step (-DTALLORA_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "${@:2}" >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
