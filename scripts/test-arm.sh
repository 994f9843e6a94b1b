#!/usr/bin/env bash
# The core on a processor family without the vector forms of util/Simd.h: cross-builds
# src/util, src/model and src/nfe and their tests for 64-bit ARM with Debian's
# g++-aarch64-linux-gnu, statically linked, and runs the tests under qemu-user. On ARM the
# scalar road is the only one the build holds.
# Needs g++-aarch64-linux-gnu, qemu-user and googletest (Debian's GoogleTest sources),
# which scripts/install-dependencies.sh installs.
#   scripts/test-arm.sh [BUILD_DIR]     (default build-arm)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build-arm}"
fail() { echo "test-arm.sh: $*" >&2; exit 1; }

GTEST_SOURCE=/usr/src/googletest
missing=()
command -v aarch64-linux-gnu-g++ >/dev/null || missing+=(g++-aarch64-linux-gnu)
command -v qemu-aarch64 >/dev/null || missing+=(qemu-user)
[ -f "$GTEST_SOURCE/CMakeLists.txt" ] || missing+=(googletest)
[ ${#missing[@]} -eq 0 ] || fail "missing packages: ${missing[*]} (scripts/install-dependencies.sh installs them)"

TOOLCHAIN="$PWD/scripts/aarch64-toolchain.cmake"
mkdir -p "$BUILD_DIR"
BUILD_DIR=$(cd "$BUILD_DIR" && pwd)

scripts/cross-build-core.sh "$TOOLCHAIN" "$BUILD_DIR"
file "$BUILD_DIR/core/tests/core_tests" | grep -q 'ARM aarch64' || fail "the tests were not built for ARM"

echo "== the core's tests under qemu-aarch64"
ctest --test-dir "$BUILD_DIR/core" --output-on-failure -j "$(nproc)"
