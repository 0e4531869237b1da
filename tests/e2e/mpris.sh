#!/usr/bin/env bash
# mpris.sh PLAYER REMOTE [STALLFS]
# The player as the desktop sees it: started in a private session bus on its silent sink with a
# two-entry playlist whose tags LAME wrote in Cyrillic, then steered with playerctl, a client of
# the bus that knows nothing of this program, and with the window messages. With STALLFS, also
# beside a share whose server goes away.
set -euo pipefail
player=$1 remote=$2 stallfs=${3:-}

for tool in dbus-run-session playerctl dbus-send lame; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done
if [ -z "${ORBALON_PRIVATE_BUS:-}" ]; then
  exec env ORBALON_PRIVATE_BUS=1 dbus-run-session -- "$0" "$@" 2> >(grep -v '^dbus-daemon\[' >&2)
fi

source "$(dirname "$0")/session.sh"
mkdir -p "$work/config" "$work/run"
chmod 700 "$work/run"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run ORBALON_PLAYER_OUTPUT=null

fail() {
  echo "FAIL: $*"
  echo "--- player's standard error:"
  cat "$work/player.log" 2>/dev/null || true
  exit 1
}

# Six seconds of 44.1 kHz stereo noise, tagged ID3v2.3 by the encoder itself.
encode() {
  head -c $((44100 * 4 * 6)) /dev/urandom |
    lame --quiet -r -s 44.1 --bitwidth 16 --signed -m s -b 128 --id3v2-only \
      --tt "$2" --ta "Кино" --tl "Группа крови" --tn "$3" - "$work/$1" 2>/dev/null
}
encode one.mp3 "Звезда по имени Солнце" 1
encode two.mp3 "Спокойная ночь" 2
printf 'one.mp3\ntwo.mp3\n' >"$work/album.m3u"
# The album's cover, by the name the window looks for first after the folder's own.
printf 'not decoded, only named\n' >"$work/image.jpg"

ctl() { playerctl --player=orbalon "$@"; }
# A request that must be answered at once: given up on after two seconds.
ctl_now() { timeout 2 playerctl --player=orbalon "$@"; }
player_property() {
  dbus-send --session --print-reply=literal --dest=org.mpris.MediaPlayer2.orbalon \
    /org/mpris/MediaPlayer2 org.freedesktop.DBus.Properties.Get \
    string:org.mpris.MediaPlayer2.Player "string:$1" | awk '{ print $NF }'
}
# Waits up to five seconds until the command prints what is expected.
expect() {
  local want=$1 got=
  shift
  for _ in $(seq 50); do
    got=$("$@" 2>&1) && [ "$got" = "$want" ] && return 0
    sleep 0.1
  done
  fail "$* gave '$got', not '$want'"
}
# playerctl gives the position in seconds; the tests compare milliseconds.
position_ms() { ctl position | awk '{ printf "%d\n", $1 * 1000 }'; }
wait_position_over() {
  for _ in $(seq 50); do
    [ "$(position_ms)" -gt "$1" ] && return 0
    sleep 0.1
  done
  fail "the position did not pass $1 ms (it is $(position_ms) ms)"
}

"$player" "$work/album.m3u" 2>"$work/player.log" &
player_pid=$!
pids+=($player_pid)
expect Playing ctl status

expect "Звезда по имени Солнце" ctl metadata xesam:title
expect "Кино" ctl metadata xesam:artist
expect "Группа крови" ctl metadata xesam:album
expect 1 ctl metadata xesam:trackNumber
expect "file://$work/one.mp3" ctl metadata xesam:url
expect "'/org/mpris/MediaPlayer2/orbalon/track/0'" ctl metadata mpris:trackid
expect "file://$work/image.jpg" ctl metadata mpris:artUrl
length=$(ctl metadata mpris:length)
[ "$length" -gt 5000000 ] && [ "$length" -lt 7000000 ] || fail "mpris:length is $length"
echo "metadata: title, artist, album, number, url, cover and length ($length us) as tagged"

first=$(position_ms)
wait_position_over "$first"
echo "position advances: $first ms, then $(position_ms) ms"

ctl pause
expect Paused ctl status
held=$(position_ms)
for _ in $(seq 5); do
  [ "$(position_ms)" -eq "$held" ] || fail "the position ran on while paused"
done
ctl play
expect Playing ctl status
wait_position_over "$held"
echo "pause holds the position at $held ms; play goes on"

dbus-monitor --session "type='signal',interface='org.mpris.MediaPlayer2.Player',member='Seeked'" \
  >"$work/seeked.log" 2>&1 &
pids+=($!)
sleep 0.3
ctl position 4
wait_position_over 3999
expect 1 grep -c 'int64 4000000' "$work/seeked.log"
echo "set position 4 s: now at $(position_ms) ms, and Seeked said 4000000 us"

ctl next
expect "Спокойная ночь" ctl metadata xesam:title
expect "'/org/mpris/MediaPlayer2/orbalon/track/1'" ctl metadata mpris:trackid
expect false player_property CanGoNext
expect true player_property CanGoPrevious
ctl previous
expect "Звезда по имени Солнце" ctl metadata xesam:title
echo "next and previous move over the playlist; at its end CanGoNext is false"

# The end of an entry is a change too: the next one's metadata is sent as it begins.
ctl --follow metadata xesam:title >"$work/titles.log" 2>&1 &
pids+=($!)
expect "Звезда по имени Солнце" tail -n 1 "$work/titles.log"
ctl position 5.5
expect "Спокойная ночь" tail -n 1 "$work/titles.log"
ctl previous
expect "Звезда по имени Солнце" ctl metadata xesam:title
echo "at the end of the first entry the bus follower saw the second one's title"

ctl volume 0.25
expect 0.250000 ctl volume
echo "volume set to 0.25 and read back"

# A volume that is no number is refused; asking, or setting what is set already, changes nothing
# and so tells nothing: the one change the applet hears is the one made last.
dbus-monitor --session "type='signal',interface='org.freedesktop.DBus.Properties'" \
  >"$work/changes.log" 2>&1 &
pids+=($!)
sleep 0.3
dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.orbalon /org/mpris/MediaPlayer2 \
  org.freedesktop.DBus.Properties.Set string:org.mpris.MediaPlayer2.Player string:Volume \
  variant:double:nan >"$work/nan.log" 2>&1 && fail "a volume of NaN was taken"
grep -q InvalidArgs "$work/nan.log" || fail "a volume of NaN gave: $(cat "$work/nan.log")"
expect 0.250000 ctl volume
for _ in $(seq 20); do ctl status >/dev/null; done
ctl volume 0.25
ctl volume 0.5
expect 1 grep -c '"Volume"' "$work/changes.log"
echo "a volume of NaN refused, 0.25 kept; of 22 requests only the one that changed it was told"

# A pause through the window, as Orbalon sends it, is seen on the bus as a change.
ctl --follow status >"$work/follow.log" 2>&1 &
pids+=($!)
expect Playing tail -n 1 "$work/follow.log"
"$remote" pause
expect Paused tail -n 1 "$work/follow.log"
"$remote" pause
expect Playing tail -n 1 "$work/follow.log"
echo "pause and resume through the window messages: the bus follower saw Paused, then Playing"

ctl open "file://$work/two.mp3"
expect "Спокойная ночь" ctl metadata xesam:title
expect false player_property CanGoNext
expect false player_property CanGoPrevious
dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.orbalon /org/mpris/MediaPlayer2 \
  org.mpris.MediaPlayer2.Player.OpenUri "string:http://example.invalid/a.mp3" \
  >"$work/open.log" 2>&1 && fail "an http URI was taken"
grep -q InvalidArgs "$work/open.log" || fail "an http URI gave: $(cat "$work/open.log")"
ctl open "file://$work/album.m3u"
expect "Звезда по имени Солнце" ctl metadata xesam:title
expect true player_property CanGoNext
echo "OpenUri: a file:// URI of a file or an .m3u becomes the playlist; http is refused"

ctl stop
expect Stopped ctl status
expect 0 position_ms
[ "$("$remote" position)" = -1 ] || fail "stopped, the window reports $("$remote" position)"
echo "stop: Stopped on the bus, -1 through the window"

dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.orbalon /org/mpris/MediaPlayer2 \
  org.mpris.MediaPlayer2.Quit >/dev/null
for _ in $(seq 50); do kill -0 "$player_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$player_pid" 2>/dev/null && fail "Quit did not end the player"
wait "$player_pid" || fail "the player ended with status $?"
echo "Quit ends the player with status 0"

# Without a session bus the player says so once and plays on.
DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus "$player" "$work/one.mp3" 2>"$work/player.log" &
player_pid=$!
pids+=($player_pid)
for _ in $(seq 50); do [ "$("$remote" position)" -gt 0 ] && break; sleep 0.1; done
[ "$("$remote" position)" -gt 0 ] || fail "without a bus the player did not play"
"$remote" close
wait "$player_pid" || true
said=$(grep -c 'session bus' "$work/player.log" || true)
[ "$said" -eq 1 ] || fail "without a bus the player said so $said times"
echo "without a session bus: $(grep 'session bus' "$work/player.log")"

# A share whose server goes away: the bus answers at once whatever waits on the share, what the
# window sends after a playlist there joins behind its entries, and SIGTERM ends the player.
if [ -z "$stallfs" ] || [ ! -w /dev/fuse ] || ! command -v fusermount3 >/dev/null; then
  echo "skipped the stalled share: stallfs, /dev/fuse or fusermount3 is missing"
  exit 0
fi
mkdir "$work/remote" "$work/view"
encode remote/three.mp3 "Кукушка" 3
printf 'three.mp3\n' >"$work/remote/list.m3u"
"$stallfs" "$work/remote" "$work/view" --flag "$work/stalled" &
pids+=($!)
before_cleanup() {
  rm -f "$work/stalled"
  fusermount3 -u -z "$work/view" 2>/dev/null || true
}
for _ in $(seq 50); do mountpoint -q "$work/view" && break; sleep 0.1; done
mountpoint -q "$work/view" || fail "stallfs did not mount its view"

"$player" 2>"$work/player.log" &
player_pid=$!
pids+=($player_pid)
expect Stopped ctl status
touch "$work/stalled"
# Through dbus-send: playerctl looks at the file itself before it asks.
timeout 2 dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.orbalon \
  /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Player.OpenUri \
  "string:file://$work/view/list.m3u" >/dev/null ||
  fail "OpenUri of a playlist on the stalled share went unanswered"
"$remote" add "$work/two.mp3"
expect Stopped ctl_now status
rm "$work/stalled"
expect "Кукушка" ctl metadata xesam:title
expect true player_property CanGoNext
dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.orbalon /org/mpris/MediaPlayer2 \
  org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player string:Metadata \
  >"$work/metadata.log"
grep -q artUrl "$work/metadata.log" && fail "a folder without a picture gave a cover"
ctl next
expect "Спокойная ночь" ctl metadata xesam:title
echo "OpenUri of a playlist on the stalled share answered at once; the window's add joined behind it"

touch "$work/stalled"
ctl previous
expect "file://$work/view/three.mp3" ctl_now metadata xesam:url
expect Playing ctl_now status
echo "its tags and sound waiting on the stalled share, the bus answers: $(ctl status), $(ctl metadata xesam:url)"

kill -TERM "$player_pid"
ended=
for _ in $(seq 30); do
  # The kernel keeps a thread that is inside a read the share has taken until the share answers;
  # the player's own code is gone when its first thread is.
  state=$(awk '{ print $3 }' "/proc/$player_pid/stat" 2>/dev/null || echo gone)
  if [ "$state" = Z ] || [ "$state" = gone ]; then ended=1 && break; fi
  sleep 0.1
done
[ -n "$ended" ] || fail "SIGTERM did not end the player while the share was stalled"
rm "$work/stalled"
wait "$player_pid" || fail "the player ended with status $?"
echo "SIGTERM ended the player while the share was stalled"
