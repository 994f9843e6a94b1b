#!/usr/bin/env bash
# The window's tally beside `talloraxml tally` on the same generated folders (see
# README.md): builds talloraxml and window_tally, writes or reuses the corpora, then
# times both, interleaved (window_bench.py). Target: the window at most 1.5 times the
# command line.
#
# Environment (all optional):
#   TALLORA_BENCH_BUILD   build folder                (default: <repo>/build-bench)
#   TALLORA_BENCH_CACHE   where the corpora are kept  (default: /tmp/talloraxml-bench)
#   TALLORA_BENCH_SIZES   corpus sizes                (default: "5000 50000")
#   TALLORA_BENCH_SEED    corpus seed                 (default: 1)
#   TALLORA_BENCH_RUNS    timed runs per command      (default: 5)
#   TALLORA_BENCH_XVFB    1: the window on Xvfb instead of Qt's offscreen platform
#   TALLORA_BENCH_STRICT  1: exit with 1 when the target is missed
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${TALLORA_BENCH_BUILD:-$root/build-bench}"
cache="${TALLORA_BENCH_CACHE:-/tmp/talloraxml-bench}"
sizes="${TALLORA_BENCH_SIZES:-5000 50000}"
seed="${TALLORA_BENCH_SEED:-1}"
runs="${TALLORA_BENCH_RUNS:-5}"
mkdir -p "$cache"

echo "== building in $build"
generator=()
[[ ! -f "$build/CMakeCache.txt" ]] && command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >"$cache/configure.log"
cmake --build "$build" -j2 --target talloraxml window_tally >"$cache/build-window.log"

corpora=()
for n in $sizes; do
    dir="$cache/corpus-$n-seed$seed"
    echo "== corpus of $n files in $dir"
    python3 "$here/gen_corpus.py" "$n" "$dir" --seed "$seed" --jobs 2 --reuse
    corpora+=(--corpus "$n=$dir")
done

options=(--runs "$runs")
[[ "${TALLORA_BENCH_XVFB:-0}" == 1 ]] && options+=(--xvfb)
[[ "${TALLORA_BENCH_STRICT:-0}" == 1 ]] && options+=(--strict)
python3 "$here/window_bench.py" --tally "$build/src/talloraxml" --window "$build/bench/window/window_tally" \
    "${options[@]}" "${corpora[@]}"
