#!/usr/bin/env bash
# strip-clicks.sh ORBALON PLAYER MAKE_DEMO RECORDER
# Starts the real program on the demo collection under Xvfb beside a recorder standing in for the
# player, clicks the previous, pause and next cells of the strip once each through real pointer
# events, the selected-track cell with Alt held, then stop, and checks that each click sent its
# command exactly once.
set -euo pipefail
orbalon=$1 player=$2 make_demo=$3 recorder=$4
source "$(dirname "$0")/session.sh"

mkdir -p "$work/prog" "$work/config" "$work/run"
chmod 700 "$work/run"
# The player beside the program is found at start-up but never started: the recorder's window
# answers in its place.
cp "$orbalon" "$player" "$work/prog/"
"$make_demo" "$work/prog" >/dev/null
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
unset QT_QPA_PLATFORM

start_xvfb

"$recorder" >"$work/messages.log" &
pids+=($!)
for _ in $(seq 100); do [ -S "$work/run/orbalon-windows/Winamp v1.x" ] && break; sleep 0.1; done

"$work/prog/orbalon" >"$work/orbalon.log" 2>&1 &
pids+=($!)
window=$(timeout 60 xdotool search --sync --onlyvisible --classname orbalon | head -n 1 || true)
[ -n "$window" ] || { echo "the window did not appear"; cat "$work/orbalon.log"; exit 1; }

# Strip cells: the strip sits at (253, 361); cell n centres at 16 + 30 (n - 1), at y 19.
click_cell() { xdotool mousemove --window "$window" $((253 + 16 + 30 * ($1 - 1))) $((361 + 19)) click 1; }
WM_COMMAND=273
count() { grep -c "^$WM_COMMAND $1 " "$work/messages.log" || true; }

click_cell 1 # previous
click_cell 5 # pause
click_cell 7 # next
# Alt + the selected track: added to the running player, one WM_COPYDATA.
xdotool mousemove --window "$window" $((253 + 46)) $((361 + 19)) keydown alt
click_cell 2
xdotool keyup alt
click_cell 6 # stop: once it is in, every click before it has been handled
for _ in $(seq 100); do [ "$(count 40047)" -ge 1 ] && break; sleep 0.1; done

status=0
for expected in "40044 previous" "40046 pause" "40048 next" "40047 stop"; do
  set -- $expected
  sent=$(count "$1")
  echo "$2: sent $sent time(s)"
  [ "$sent" = 1 ] || status=1
done
WM_COPYDATA=74
added=$(grep -c "^$WM_COPYDATA " "$work/messages.log" || true)
echo "added: sent $added time(s)"
[ "$added" = 1 ] || status=1
[ "$status" = 0 ] || { echo "messages received:"; cat "$work/messages.log"; }
exit "$status"
