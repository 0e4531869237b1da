#!/usr/bin/env bash
# play-album.sh ORBALON PLAYER MAKE_DEMO REMOTE
# Starts the real program on the demo collection under Xvfb, picks an album, clicks strip cells 3
# (the whole album) and 2 (the selected track) and each time waits for the player to report a
# position.
set -euo pipefail
orbalon=$1 player=$2 make_demo=$3 remote=$4
source "$(dirname "$0")/session.sh"
before_cleanup() { "$remote" close >/dev/null 2>&1 || true; }

# The program looks for its collection and its player beside itself.
mkdir -p "$work/prog" "$work/config" "$work/run"
chmod 700 "$work/run"
cp "$orbalon" "$player" "$work/prog/"
"$make_demo" "$work/prog" >/dev/null
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run ORBALON_PLAYER_OUTPUT=null
unset QT_QPA_PLATFORM

start_xvfb
xdotool getdisplaygeometry >/dev/null || { echo "display $DISPLAY does not answer"; exit 1; }

"$work/prog/orbalon" >"$work/orbalon.log" 2>&1 &
pids+=($!)
window=$(timeout 60 xdotool search --sync --onlyvisible --classname orbalon | head -n 1 || true)
[ -n "$window" ] || { echo "the window did not appear"; cat "$work/orbalon.log"; exit 1; }

# Waits until the player reports a position of at least one second.
wait_for_playing() {
  for _ in $(seq 150); do
    position=$("$remote" position)
    if [ "$position" -ge 1000 ]; then
      echo "$1: the player is at $position ms"
      return 0
    fi
    sleep 0.1
  done
  echo "$1: the player never played (position $position)"
  cat "$work/orbalon.log"
  return 1
}

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

# The second album of the first artist: open the album chooser's list and take the next entry.
click 100 42
xdotool key --window "$window" F4 Down Return
sleep 0.5

# Strip cells: the strip sits at (253, 361); cell 2 centres at 46, cell 3 at 76, both at y 19.
# The whole album first, with no player running: the program starts it and its queue fills the
# player on the first tick that finds its window.
[ "$("$remote" position)" = -1 ] || { echo "a player runs already"; exit 1; }
click $((253 + 76)) $((361 + 19))
wait_for_playing "whole album"
"$remote" stop
[ "$("$remote" position)" = -1 ] || { echo "the player did not stop"; exit 1; }
click $((253 + 46)) $((361 + 19))
wait_for_playing "selected track"
