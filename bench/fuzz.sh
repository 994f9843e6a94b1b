#!/usr/bin/env bash
# Fuzzes the three roads of untrusted bytes with libFuzzer (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer): the loading road (load_fuzzer), show (show_fuzzer: load and
# write the JSON, which must be valid) and the command line's folder road (folder_fuzzer:
# tally --json and check --json of a folder made from the input); and the reader's
# sameness (reader_fuzzer: the tag reader and the plain scans of the characters must
# give the same groups and contents on any text; sameness_fuzzer: show's JSON of any
# file read by the structured and by the plain engine must be the same). Each runs for SECONDS
# (default: an hour); scripts/test.sh runs them for TALLORA_FUZZ_SECONDS.
#
# Usage: bench/fuzz.sh [SECONDS]      build folder: build-fuzz; corpora: build-fuzz/corpus-*
# Prints each target's final figures (runs, coverage, peak memory) and the slowest input
# libFuzzer reported; a crash stops the script with its reproducer in build-fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-3600}"
build=build-fuzz

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
      -DTALLORA_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target load_fuzzer show_fuzzer folder_fuzzer reader_fuzzer sameness_fuzzer

# Seeds: every invoice and broken file the tests and the demo have (among them the forged
# shapes of tests/data/show: escaped markup, CDATA, comments and a commented-out document
# that must not change a total), and small files of the shapes whose reading once grew
# faster than their size (bench/hostile_bench.py).
mkdir -p "$build/seeds-hostile"
python3 bench/hostile_bench.py --write-seeds "$build/seeds-hostile"
seeds=(demo/invoices tests/data/garbled tests/data/show tests/data/check tests/data/encodings "$build/seeds-hostile")
for target in load show reader sameness; do
  mkdir -p "$build/corpus-$target"
  for folder in "${seeds[@]}"; do
    [ -d "$folder" ] && find "$folder" -maxdepth 1 -type f -name '*.xml' -exec cp {} "$build/corpus-$target"/ \;
  done
done
# The folder road's seeds: a few files each, joined by the separator line.
mkdir -p "$build/corpus-folder"
python3 - "$build/corpus-folder" "${seeds[@]}" <<'PY'
import pathlib, sys
out = pathlib.Path(sys.argv[1])
files = [p for d in sys.argv[2:] if pathlib.Path(d).is_dir() for p in sorted(pathlib.Path(d).glob("*.xml"))]
for i in range(0, len(files), 3):
    group = files[i:i + 3]
    pieces = [p.name.encode() + b"\n" + p.read_bytes() for p in group]
    (out / f"seed-{i // 3}").write_bytes(b"\n--file--\n".join(pieces))
PY

cd "$build"
for target in load show folder reader sameness; do
  echo "== $target road, $seconds s"
  log="fuzz-$target.log"
  if ! tests/${target}_fuzzer -max_total_time="$seconds" -max_len=65536 -timeout=30 -report_slow_units=5 \
       -print_final_stats=1 "corpus-$target" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "the $target road failed: see $build/$log and the crash-* file beside it" >&2
    exit 1
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' "$log" || true
  slowest=$(grep -oE 'Slowest unit: [0-9]+ s' "$log" | sort -t' ' -k3 -n | tail -n 1 || true)
  echo "slowest input: ${slowest:-none over 5 s}"
done
