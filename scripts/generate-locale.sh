#!/usr/bin/env bash
# Generates a locale of the C library (default pt_BR.UTF-8, the one this program's users
# have) when this machine lacks it, as root or through sudo. CI runs it so that the tests
# run where the users live.
#
# Usage: scripts/generate-locale.sh [NAME]      NAME as in /etc/locale.gen: pt_BR.UTF-8
set -euo pipefail
name="${1:-pt_BR.UTF-8}"
# `locale -a` lists pt_BR.UTF-8 as pt_BR.utf8.
listed="$(echo "$name" | sed 's/\.UTF-8$/.utf8/I')"
if locale -a 2>/dev/null | grep -qixF "$listed"; then
  exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if grep -qE "^# *${name//./\\.} " /etc/locale.gen; then
  $SUDO sed -i -E "s/^# *(${name//./\\.} )/\\1/" /etc/locale.gen
elif ! grep -qE "^${name//./\\.} " /etc/locale.gen; then
  echo "$name ${name##*.}" | $SUDO tee -a /etc/locale.gen >/dev/null
fi
$SUDO locale-gen >/dev/null
locale -a | grep -qixF "$listed" || { echo "generate-locale.sh: $name was not generated" >&2; exit 1; }
echo "Generated the locale $name"
