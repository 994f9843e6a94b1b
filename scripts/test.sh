#!/usr/bin/env bash
# Runs every test of TalloraXML on a fresh Debian 12 machine: installs what is needed,
# builds, runs the unit, window, command-line and database tests, then the core's tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, then a short fuzzing run of
# the loading road (TALLORA_FUZZ_SECONDS, default 60).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh

echo "== build and tests"
scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$(nproc)"

echo "== core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTALLORA_WITH_QT=OFF -DTALLORA_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j "$(nproc)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)"

echo "== fuzzing the loading road for ${TALLORA_FUZZ_SECONDS:-60} s"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
      -DTALLORA_WITH_QT=OFF -DTALLORA_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target load_fuzzer
corpus=build-fuzz/corpus
mkdir -p "$corpus"
cp demo/invoices/*.xml "$corpus"/
if [ -d tests/data/garbled ]; then cp tests/data/garbled/* "$corpus"/; fi
build-fuzz/tests/load_fuzzer -max_total_time="${TALLORA_FUZZ_SECONDS:-60}" -max_len=65536 \
  -print_final_stats=1 "$corpus" 2>&1 | tail -n 12

echo "== all tests passed"
