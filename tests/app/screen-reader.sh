#!/usr/bin/env bash
# screen-reader.sh SCRIPT ARGUMENTS...
# Runs SCRIPT (screen-reader.py or never-waits.py, beside this file) with the arguments on an X
# server and a session bus of its own. Exits 77 (skipped) when Xvfb, xdotool, the session bus or
# Python's accessibility bindings are missing.
set -euo pipefail
here=$(dirname "$0")
python=/usr/bin/python3
for tool in Xvfb xdotool dbus-run-session "$python"; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
"$python" -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' \
  2>/dev/null || { echo "skipped: python3-gi with gir1.2-atspi-2.0 is not installed"; exit 77; }
[ -e /usr/share/dbus-1/services/org.a11y.Bus.service ] ||
  { echo "skipped: at-spi2-core is not installed"; exit 77; }
. "$here/../e2e/session.sh"
start_xvfb
script=$1
shift
dbus-run-session -- "$python" "$here/$script" "$@"
