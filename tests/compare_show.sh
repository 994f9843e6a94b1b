#!/usr/bin/env bash
# Proves that `talloraxml show` prints the same bytes (standard output, standard error and
# exit status) as another build of it on every fixture and demo file, and on every file of
# the folders given after the two binaries (such as a fuzzer's corpus):
#   tests/compare_show.sh OLD_BINARY NEW_BINARY [FOLDER...]
# Used when the model's declarations or the printer change shape but must not change
# what is printed.
set -uo pipefail
cd "$(dirname "$0")/.."
old="$1"
new="$2"
shift 2
extra=()
for folder in "$@"; do
  while IFS= read -r -d '' f; do extra+=("$f"); done < <(find "$folder" -maxdepth 1 -type f -print0 | sort -z)
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
checked=0
differ=0
for file in tests/data/show/*.xml tests/data/garbled/* demo/invoices/*.xml ${extra[@]+"${extra[@]}"}; do
  "$old" show "$file" >"$work/old.out" 2>"$work/old.err"; echo "$?" >>"$work/old.out"
  "$new" show "$file" >"$work/new.out" 2>"$work/new.err"; echo "$?" >>"$work/new.out"
  if ! cmp -s "$work/old.out" "$work/new.out" || ! cmp -s "$work/old.err" "$work/new.err"; then
    echo "differs: $file"
    diff "$work/old.out" "$work/new.out" | head -n 20
    differ=$((differ + 1))
  fi
  checked=$((checked + 1))
done
echo "$checked files compared, $differ differ"
[ "$differ" -eq 0 ]
