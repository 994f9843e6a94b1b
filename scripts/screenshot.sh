#!/usr/bin/env bash
# Takes docs/window.png: the window under Xvfb after a tally of the demo folder and the
# comparison with the demo sales database, with Brazilian number formats. Needs a build
# in build/ (scripts/build.sh).
#   scripts/screenshot.sh [OUT]                      after the run and the comparison
#   scripts/screenshot.sh OUT --during FOLDER        half a second into the run on FOLDER
#                                                    (a large one, e.g. a generated corpus)
#   scripts/screenshot.sh OUT --check                the check window ("Conferência") of
#                                                    the demo folder and database
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/window.png}"
folder="$PWD/demo/invoices"
during=0
check=0
if [[ "${2:-}" == --during ]]; then
  during=1
  folder="$(cd "$3" && pwd)"
elif [[ "${2:-}" == --check ]]; then
  check=1
fi
database="$PWD/build/demo/vendas.fdb"
mkdir -p "$(dirname "$database")"
scripts/make-demo-db.sh --replace "$database" >/dev/null
inner=$(mktemp)
cat > "$inner" <<'INNER'
set -euo pipefail
LC_ALL=pt_BR.UTF-8 ./build/src/talloraxml 2>/dev/null &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  wid=$(xdotool search --name "Tallora XML" 2>/dev/null | head -n 1) && [ -n "$wid" ] && break
  sleep 0.2
done
eval "$(xdotool getwindowgeometry --shell "$wid")"
sleep 1
xdotool mousemove $((X + 60)) $((Y + 50)) click 1          # the folder field
xdotool type --delay 2 "$FOLDER"
xdotool mousemove $((X + 60)) $((Y + 90)) click 1          # the database field
xdotool type --delay 2 "$DATABASE"
if [ "$CHECK" = 1 ]; then
  xdotool mousemove $((X + 526)) $((Y + 125)) click 1      # Conferência
  for _ in $(seq 50); do
    cid=$(xdotool search --name "Conferência do mês" 2>/dev/null | head -n 1) && [ -n "$cid" ] && break
    sleep 0.2
  done
  xdotool windowsize "$cid" 1240 640   # wide enough for every column of the summary
  sleep 4
  import -window "$cid" "$OUT"
  exit 0
fi
xdotool mousemove $((X + 60)) $((Y + 125)) click 1         # Tallora
if [ "$DURING" = 1 ]; then
  sleep 0.5
  import -window "$wid" "$OUT"
  exit 0
fi
sleep 2
# The question after the run: Sim (Yes), compare with the database; then the closing
# message of the comparison is answered, and the window shows what the run left.
xdotool key s
sleep 2
xdotool key Return
sleep 1
import -window "$wid" "$OUT"
INNER
OUT="$out" DATABASE="$database" FOLDER="$folder" DURING="$during" CHECK="$check" xvfb-run -a -s "-screen 0 1280x800x24" bash "$inner"
rm -f "$inner"
echo "wrote $out"
