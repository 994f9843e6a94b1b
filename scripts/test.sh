#!/usr/bin/env bash
# Runs every test of TalloraXML on a fresh Debian 12 machine: installs what is needed,
# builds (warnings are errors), runs the unit, window, command-line and database tests,
# then all of them again with the scalar road of util/Simd.h forced (TALLORA_SIMD=off; a
# test asserts which road ran), then the core's tests under AddressSanitizer and
# UndefinedBehaviorSanitizer with that road forced too, then the core built without the
# vector forms (-DTALLORA_SIMD=OFF) and its tests, then a short fuzzing run of the
# loading, show and folder roads and of the reader's sameness (TALLORA_FUZZ_SECONDS each,
# default 60; bench/fuzz.sh).
# CI runs this.
#
# scripts/test.sh --quick: only the first build and its tests, for the edit-build-test loop.
set -euo pipefail
cd "$(dirname "$0")/.."

quick=false
case "${1:-}" in
  "") ;;
  --quick) quick=true ;;
  *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
esac

if ! $quick; then
  scripts/install-dependencies.sh
fi

echo "== build and tests"
scripts/build.sh build -DTALLORA_WERROR=ON
ctest --test-dir build --output-on-failure -j "$(nproc)"
if $quick; then
  exit 0
fi

echo "== the same tests with the scalar road of util/Simd.h forced"
TALLORA_SIMD=off ctest --test-dir build --output-on-failure -j "$(nproc)"

echo "== core tests under AddressSanitizer and UndefinedBehaviorSanitizer, scalar road forced"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTALLORA_WITH_QT=OFF -DTALLORA_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j "$(nproc)"
TALLORA_SIMD=off ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)"

echo "== core built with the scalar road alone"
cmake -S . -B build-scalar -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLORA_WITH_QT=OFF -DTALLORA_SIMD=OFF \
      -DTALLORA_WERROR=ON >/dev/null
cmake --build build-scalar -j "$(nproc)"
ctest --test-dir build-scalar --output-on-failure -j "$(nproc)"

echo "== fuzzing the loading, show and folder roads and the reader's sameness for ${TALLORA_FUZZ_SECONDS:-60} s each"
bench/fuzz.sh "${TALLORA_FUZZ_SECONDS:-60}"

echo "== all tests passed"
