#!/usr/bin/env bash
# Creates the demo sales database: a Firebird database file with the point-of-sale table
# tvendanfce of demo/sales.sql, whose sales match most of the invoices in demo/invoices and
# differ for a few. Then compare with it:
#
#   scripts/make-demo-db.sh /tmp/talloraxml-vendas.fdb
#   talloraxml tally demo/invoices --database /tmp/talloraxml-vendas.fdb
#
# Usage: scripts/make-demo-db.sh [--replace] FILE
#   FILE       the database file to create; it must not exist yet
#   --replace  delete FILE first when it exists
#
# Needs isql-fb (firebird3.0-utils) and the embedded engine (firebird3.0-server-core); no
# Firebird server is used.
set -euo pipefail

usage() {
  echo "usage: $0 [--replace] FILE" >&2
  exit 2
}

replace=0
file=""
for argument in "$@"; do
  case "$argument" in
    --replace) replace=1 ;;
    -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) usage ;;
    *) [ -z "$file" ] || usage; file="$argument" ;;
  esac
done
[ -n "$file" ] || usage

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
sql="$here/../demo/sales.sql"

if ! command -v isql-fb >/dev/null; then
  echo "$0: isql-fb is missing (apt-get install firebird3.0-utils firebird3.0-server-core)" >&2
  exit 1
fi

file="$(realpath -m -- "$file")"
if [ -e "$file" ] || [ -L "$file" ]; then
  if [ "$replace" = 1 ] && [ -f "$file" ]; then
    rm -f -- "$file"
  else
    echo "$0: $file already exists; choose another name or pass --replace" >&2
    exit 1
  fi
fi
mkdir -p -- "$(dirname -- "$file")"

# The embedded engine keeps its lock files in /tmp/firebird, which the first user who ran
# it owns; another user gets a folder of their own (as talloraxml does).
if [ -z "${FIREBIRD_LOCK:-}" ] && [ -d /tmp/firebird ] && ! { [ -r /tmp/firebird ] && [ -w /tmp/firebird ] && [ -x /tmp/firebird ]; }; then
  if [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -d "$XDG_RUNTIME_DIR" ]; then
    export FIREBIRD_LOCK="$XDG_RUNTIME_DIR/firebird"
  else
    export FIREBIRD_LOCK="${TMPDIR:-/tmp}/firebird-$(id -u)"
  fi
fi

script="$(mktemp)"
trap 'rm -f -- "$script"' EXIT
quoted="${file//\'/\'\'}"   # a quotation mark in the path is doubled inside the literal
{
  printf "create database '%s' user 'SYSDBA' password 'masterkey';\n" "$quoted"
  cat -- "$sql"
} > "$script"

if ! output="$(isql-fb -q -b -i "$script" 2>&1)"; then
  echo "$output" >&2
  rm -f -- "$file"
  echo "$0: isql-fb could not create $file" >&2
  exit 1
fi
echo "demo sales database: $file"
