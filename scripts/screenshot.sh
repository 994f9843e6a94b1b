#!/usr/bin/env bash
# Takes docs/window.png: the window under Xvfb after a tally of the demo folder and the
# comparison with the demo sales database, with Brazilian number formats. Needs a build
# in build/ (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/window.png}"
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
xdotool type --delay 2 "$PWD/demo/invoices"
xdotool mousemove $((X + 60)) $((Y + 90)) click 1          # the database field
xdotool type --delay 2 "$DATABASE"
xdotool mousemove $((X + 60)) $((Y + 125)) click 1         # Tallora
sleep 2
# The question after the run: Yes, compare with the database.
xdotool key y
sleep 2
import -window "$wid" "$OUT"
INNER
OUT="$out" DATABASE="$database" xvfb-run -a -s "-screen 0 1024x768x24" bash "$inner"
rm -f "$inner"
echo "wrote $out"
