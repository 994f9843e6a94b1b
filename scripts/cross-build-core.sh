#!/usr/bin/env bash
# Cross-builds the core (src/util, src/model, src/nfe) and its tests with a CMake toolchain
# file, warnings as errors, GoogleTest built once beside them from Debian's sources with
# the same compiler. scripts/test-windows.sh and scripts/test-arm.sh use it.
#   scripts/cross-build-core.sh TOOLCHAIN_FILE BUILD_DIR
# The core lands in BUILD_DIR/core (tests: BUILD_DIR/core/tests/core_tests[.exe]),
# GoogleTest in BUILD_DIR/googletest-install.
set -euo pipefail
cd "$(dirname "$0")/.."
TOOLCHAIN=$(realpath "$1")
BUILD_DIR="$2"
GTEST_SOURCE=/usr/src/googletest

GTEST_PREFIX="$BUILD_DIR/googletest-install"
if [ ! -f "$GTEST_PREFIX/lib/cmake/GTest/GTestConfig.cmake" ]; then
  echo "== GoogleTest with $(basename "$TOOLCHAIN" .cmake)"
  cmake -S "$GTEST_SOURCE" -B "$BUILD_DIR/googletest" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_INSTALL_PREFIX="$GTEST_PREFIX" \
        -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON >/dev/null
  cmake --build "$BUILD_DIR/googletest" -j "$(nproc)"
  cmake --install "$BUILD_DIR/googletest" >/dev/null
fi

echo "== the core and its tests with $(basename "$TOOLCHAIN" .cmake)"
# The tests are listed when ctest runs them (through the emulator), not after the build.
cmake -S . -B "$BUILD_DIR/core" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DTALLORA_WITH_QT=OFF -DTALLORA_WERROR=ON \
      -DGTest_DIR="$GTEST_PREFIX/lib/cmake/GTest" \
      -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >/dev/null
cmake --build "$BUILD_DIR/core" --target core_tests -j "$(nproc)"
