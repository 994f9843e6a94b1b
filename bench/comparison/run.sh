#!/usr/bin/env bash
# Builds comparison_bench and runs it: the comparison with the sales database on 10,000
# listing lines against a table of 100,000 sales, side by side with isql-fb running the
# same 10,000 selects from one script. Prints both median times and the ratio
# comparison / isql-fb (target: at most 2). See README.md.
#
# Arguments are passed to comparison_bench: --lines M, --sales N, --runs R, --work DIR,
# --strict (exit 1 when the ratio is above 2).
# Environment: TALLORA_BENCH_BUILD, the build folder (default: <repo>/build-bench).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${TALLORA_BENCH_BUILD:-$root/build-bench}"

for tool in isql-fb cmake; do
  if ! command -v "$tool" >/dev/null; then
    echo "comparison benchmark: $tool is missing (apt-get install firebird3.0-utils firebird3.0-server-core cmake)" >&2
    exit 2
  fi
done

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target comparison_bench -j2 >/dev/null
exec "$build/bench/comparison/comparison_bench" "$@"
