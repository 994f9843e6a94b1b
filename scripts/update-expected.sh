#!/usr/bin/env bash
# Writes anew the expected files that the tests derive from the model's declarations
# (tests/data/show/group-names.txt: every group `show` prints and its members), after a
# change to the declarations. Review the result with `git diff tests/data` and commit it.
#
# Usage: scripts/update-expected.sh [BUILD_DIR]      default build
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
scripts/build.sh "$build" >/dev/null
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
TALLORA_UPDATE_EXPECTED=1 QT_QPA_PLATFORM=offscreen "$build/tests/app_tests" \
  --gtest_filter='ShowCommand.PrintsEveryGroupUnderTheModelsNames' >"$log" 2>&1 || { cat "$log"; exit 1; }
git --no-pager diff --stat -- tests/data/show/group-names.txt
echo "Wrote tests/data/show/group-names.txt"
