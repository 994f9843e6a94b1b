#!/usr/bin/env bash
# Times `talloraxml check FOLDER` side by side with `talloraxml tally FOLDER` on the same
# generated corpus (default 50,000 files), warm cache, runs interleaved by hyperfine, and
# prints both medians and the ratio check / tally (target: at most 1.2).
#
# Environment (all optional):
#   TALLORA_BENCH_BUILD   build folder                 (default: <repo>/build-bench)
#   TALLORA_BENCH_CACHE   where the corpora are kept   (default: /tmp/talloraxml-bench)
#   TALLORA_BENCH_FILES   corpus size                  (default: 50000)
#   TALLORA_BENCH_SEED    corpus seed                  (default: 1)
#   TALLORA_BENCH_RUNS    timed runs per command       (default: 5)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${TALLORA_BENCH_BUILD:-$root/build-bench}"
cache="${TALLORA_BENCH_CACHE:-/tmp/talloraxml-bench}"
files="${TALLORA_BENCH_FILES:-50000}"
seed="${TALLORA_BENCH_SEED:-1}"
runs="${TALLORA_BENCH_RUNS:-5}"
mkdir -p "$cache"

command -v hyperfine >/dev/null || { echo "check_bench: hyperfine is missing (apt-get install hyperfine)" >&2; exit 2; }
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target talloraxml -j2 >/dev/null
program="$build/src/talloraxml"

corpus="$cache/corpus-$files-seed$seed"
python3 "$here/gen_corpus.py" "$files" "$corpus" --seed "$seed" --jobs 2 --reuse

# check exits with 3 when it reports findings, which a generated corpus has.
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
result="$cache/check-bench.json"
hyperfine --warmup 1 --runs "$runs" -N -i --export-json "$result" \
  -n tally "$program tally $corpus" \
  -n check "$program check $corpus" >/dev/null
python3 - "$result" "$files" <<'PY'
import json, statistics, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
tally, check = (statistics.median(runs[n]["times"]) for n in ("tally", "check"))
print(f"{sys.argv[2]} files, median of {len(runs['tally']['times'])} runs each")
print(f"talloraxml tally  {tally:.3f} s")
print(f"talloraxml check  {check:.3f} s")
print(f"ratio check / tally: {check / tally:.2f}   (target: at most 1.2)")
PY
