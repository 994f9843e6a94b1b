#!/usr/bin/env bash
# Times `talloraxml check FOLDER` side by side with `talloraxml tally FOLDER` on the same
# generated corpus (default 50,000 files) with event and voiding files planted in it
# (add_events.py: cancellations, refused cancellations and cancellations of documents not
# in the folder, correction letters, voided gaps and voided numbers with a document), warm
# cache, runs interleaved by hyperfine; prints both medians, the ratio check / tally
# (target: at most 1.3), and how many of each planted case the check found.
#
# Environment (all optional):
#   TALLORA_BENCH_BUILD   build folder                 (default: <repo>/build-bench)
#   TALLORA_BENCH_CACHE   where the corpora are kept   (default: /tmp/talloraxml-bench)
#   TALLORA_BENCH_FILES   corpus size                  (default: 50000)
#   TALLORA_BENCH_SEED    corpus seed                  (default: 1)
#   TALLORA_BENCH_RUNS    timed runs per command       (default: 5)
#   TALLORA_BENCH_CANCEL  cancellations planted        (default: 100)
#   TALLORA_BENCH_VOIDED  voided gaps planted          (default: 50)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${TALLORA_BENCH_BUILD:-$root/build-bench}"
cache="${TALLORA_BENCH_CACHE:-/tmp/talloraxml-bench}"
files="${TALLORA_BENCH_FILES:-50000}"
seed="${TALLORA_BENCH_SEED:-1}"
runs="${TALLORA_BENCH_RUNS:-5}"
cancel="${TALLORA_BENCH_CANCEL:-100}"
voided="${TALLORA_BENCH_VOIDED:-50}"
mkdir -p "$cache"

command -v hyperfine >/dev/null || { echo "check_bench: hyperfine is missing (apt-get install hyperfine)" >&2; exit 2; }
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target talloraxml -j2 >/dev/null
program="$build/src/talloraxml"

corpus="$cache/corpus-$files-seed$seed"
python3 "$here/gen_corpus.py" "$files" "$corpus" --seed "$seed" --jobs 2 --reuse

month="$cache/month-$files-seed$seed-c$cancel-v$voided"
[ -f "$month/planted.json" ] ||
  python3 "$here/add_events.py" "$corpus" "$month" --cancel "$cancel" --voided "$voided" --seed "$seed" >/dev/null

# check exits with 3 when it reports findings, which a generated corpus has.
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
result="$cache/check-bench.json"
hyperfine --warmup 1 --runs "$runs" -N -i --export-json "$result" \
  -n tally "$program tally $month" \
  -n check "$program check $month" >/dev/null
"$program" check "$corpus" --json >"$cache/check-corpus.json" || true
"$program" check "$month" --json >"$cache/check-month.json" || true
python3 - "$result" "$month" "$cache/check-corpus.json" "$cache/check-month.json" <<'PY'
import json, os, statistics, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
tally, check = (statistics.median(runs[n]["times"]) for n in ("tally", "check"))
files = sum(1 for n in os.listdir(sys.argv[2]) if n.endswith(".xml"))
print(f"{files} files, median of {len(runs['tally']['times'])} runs each")
print(f"talloraxml tally  {tally:.3f} s")
print(f"talloraxml check  {check:.3f} s")
print(f"ratio check / tally: {check / tally:.2f}   (target: at most 1.3)")
planted = json.load(open(os.path.join(sys.argv[2], "planted.json")))
base, month = json.load(open(sys.argv[3])), json.load(open(sys.argv[4]))
def events(kind):
    return sum(1 for e in month["events"] if e["kind"] == kind)
found = {
    "cancelled": len(month["cancelled"]),
    "cancellationsWithoutDocument": events("cancellation without document"),
    "unregisteredCancellations": events("unregistered cancellation"),
    "correctionLetters": sum(1 for e in month["otherEvents"] if e["tpEvento"] == "110110"),
    "voidedGaps": len(base["gaps"]) - len(month["gaps"]),
    "voidedWithDocument": sum(1 for c in month["clashes"] if c["kind"] == "voided"),
    "voidedRanges": len(month["voided"]),
}
for name, count in planted.items():
    print(f"{name:30} planted {count:5}  found {found[name]:5}")
PY
