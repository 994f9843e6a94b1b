#!/usr/bin/env bash
# Times the tally (talloraxml tally FOLDER) beside its two yardsticks: the read floor, a
# program that only reads every file (read_floor FOLDER), and a plain, complete XML parse
# of the same files (plain_parse FOLDER), on generated corpora of 5,000 and 50,000 invoice
# files, in the same run, warm cache, several interleaved repetitions. Prints the medians
# and, on 5,000 files, the ratios tally / read floor (target: wall time at most 3) and
# tally / plain parse (target: processor time at most 1.0; the parse runs with glibc's
# heap trimming off), and the growth tally(50,000) / tally(5,000)
# in time (target: at most 10.5) and in peak memory (target: at most 1.5). See
# bench/README.md.
#
# Steps: build read_floor, plain_parse and talloraxml (the yardsticks alone when the
# project does not build yet), write or reuse the corpora, check that plain_parse finds in
# each corpus the documents and the sum of vNF that the generator wrote, then time
# (run_timing.py).
#
# Environment (all optional):
#   TALLORA_BENCH_BUILD     build folder                  (default: <repo>/build-bench)
#   TALLORA_BENCH_CACHE     where the corpora are kept    (default: /tmp/talloraxml-bench)
#   TALLORA_BENCH_SIZES     corpus sizes                  (default: "5000 50000")
#   TALLORA_BENCH_SEED      corpus seed                   (default: 1)
#   TALLORA_BENCH_RUNS      timed runs per command        (default: 5)
#   TALLORA_BENCH_MAX_SECONDS  a tally whose warm-up run takes longer is stopped,
#                           reported as such and not repeated (default: 300)
#   TALLORA_BENCH_STRICT    1: exit with 1 when a target is missed
#   TALLORA_BENCH_BEFORE    another talloraxml (say, a build of the commit before a change),
#                           timed beside the tally in the same runs
#   TALLORA_BENCH_REFORM    1: the corpus variant whose 4.00 documents carry the
#                           consumption-tax reform's groups (gen_corpus.py --reform)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${TALLORA_BENCH_BUILD:-$root/build-bench}"
cache="${TALLORA_BENCH_CACHE:-/tmp/talloraxml-bench}"
sizes="${TALLORA_BENCH_SIZES:-5000 50000}"
seed="${TALLORA_BENCH_SEED:-1}"
runs="${TALLORA_BENCH_RUNS:-5}"
max_seconds="${TALLORA_BENCH_MAX_SECONDS:-300}"
strict="${TALLORA_BENCH_STRICT:-0}"
reform="${TALLORA_BENCH_REFORM:-0}"
variant=() suffix=""
if [[ "$reform" == 1 ]]; then
    variant=(--reform) suffix="-reform"
fi
jobs=2

say() { printf '== %s\n' "$*"; }
elapsed() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }'; }
mkdir -p "$cache"

# --- Build ------------------------------------------------------------------------------
generator=()
if [[ ! -f "$build/CMakeCache.txt" ]] && command -v ninja >/dev/null; then
    generator=(-G Ninja)
fi
plain="" floor="" tally=""
say "building in $build"
if cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >"$cache/configure.log" 2>&1; then
    if cmake --build "$build" -j"$jobs" --target plain_parse read_floor >"$cache/build-plain.log" 2>&1; then
        plain="$build/bench/plain_parse"
        floor="$build/bench/read_floor"
    fi
    if cmake --build "$build" -j"$jobs" --target talloraxml >"$cache/build-tally.log" 2>&1; then
        tally="$build/src/talloraxml"
    else
        say "talloraxml did not build (see $cache/build-tally.log)"
    fi
else
    say "the project does not configure (see $cache/configure.log); building the baseline alone"
fi
if [[ -z "$plain" ]]; then
    alone="$build/bench-alone"
    cmake -S "$here" -B "$alone" -DCMAKE_BUILD_TYPE=Release >"$cache/configure-alone.log" 2>&1
    cmake --build "$alone" -j"$jobs" --target plain_parse read_floor >"$cache/build-alone.log" 2>&1
    plain="$alone/plain_parse"
    floor="$alone/read_floor"
fi
if [[ -z "$tally" && -x "$build/src/talloraxml" ]]; then
    say "using the talloraxml already in $build/src (it did not rebuild)"
    tally="$build/src/talloraxml"
fi
if [[ -z "$tally" ]]; then
    say "SKIP tally side: no talloraxml at $build/src/talloraxml; timing the yardsticks only"
fi

# --- Corpora ------------------------------------------------------------------------------
declare -A corpus
for n in $sizes; do
    dir="$cache/corpus-$n-seed$seed$suffix"
    corpus[$n]="$dir"
    say "corpus of $n files in $dir"
    start=$EPOCHREALTIME
    python3 "$here/gen_corpus.py" "$n" "$dir" --seed "$seed" --jobs "$jobs" --reuse "${variant[@]}"
    say "ready in $(elapsed "$start") s ($(du -sh "$dir" | cut -f1))"
done

# The baseline must find every document and the exact sum the generator wrote.
for n in $sizes; do
    dir="${corpus[$n]}"
    got="$("$plain" "$dir")"
    expected="$(python3 -c 'import json, sys
m = json.load(open(sys.argv[1]))
print("files: %s\ndocuments: %s\ntotal vNF: %s" % (m["files"], m["documents"], m["total_vNF"]))' "$dir/corpus.json")"
    if [[ "$got" != "$expected" ]]; then
        printf 'plain_parse on %s printed\n%s\nbut the corpus holds\n%s\n' "$dir" "$got" "$expected" >&2
        exit 1
    fi
    say "plain_parse on $n files: $(echo "$got" | tr '\n' ' ')"
done

# --- Timing and report ---------------------------------------------------------------------
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
timing=(python3 "$here/run_timing.py" --plain "$plain" --floor "$floor" --runs "$runs" --max-seconds "$max_seconds")
[[ -n "$tally" ]] && timing+=(--tally "$tally")
[[ "$strict" == 1 ]] && timing+=(--strict)
[[ -n "${TALLORA_BENCH_BEFORE:-}" ]] && timing+=(--before "$TALLORA_BENCH_BEFORE")
for n in $sizes; do
    timing+=(--corpus "$n=${corpus[$n]}")
done
"${timing[@]}"
