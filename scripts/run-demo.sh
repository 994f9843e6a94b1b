#!/usr/bin/env bash
# The program's main job on a fresh Debian 12 machine: installs what is needed, builds,
# creates the demo sales database from demo/sales.sql, then
#   - with a display, opens the window (type the folder and the database shown below);
#   - without one, tallies the folder and compares it with the database, on the terminal.
# Usage: scripts/run-demo.sh [FOLDER [DATABASE]]   (default: the demo folder and database)
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$PWD"

scripts/install-dependencies.sh
scripts/build.sh build >/dev/null

# The demo shows Brazilian number formats unless the user has chosen a locale of their own.
locale_env=()
case "${LC_ALL:-${LC_NUMERIC:-${LANG:-C}}}" in
  C|C.*|POSIX) locale_env=(LC_NUMERIC=pt_BR.UTF-8) ;;
esac

folder="${1:-$repo/demo/invoices}"
database="${2:-}"
if [ -z "$database" ]; then
  database="$repo/build/demo/vendas.fdb"
  mkdir -p "$(dirname "$database")"
  scripts/make-demo-db.sh --replace "$database" >/dev/null
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Opening the window. Folder:   $folder"
  echo "                    Database: $database"
  exec env "${locale_env[@]}" build/src/talloraxml
fi
exec env "${locale_env[@]}" build/src/talloraxml tally "$folder" --database "$database"
