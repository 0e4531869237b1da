#!/usr/bin/env bash
# installed.sh BUILD_DIR MAKE_DEMO
# Installs the build to a temporary prefix and starts the installed program as a user would, with
# a home and config folder of its own, under Xvfb, reading what its window shows through the
# accessibility bus (read-window.py): a collection named by ~/.config/orbalon/config.ini, one named
# on the command line, an Artist/Album tree with an empty MUSIC=, and with no config.ini at all the
# user's music folder. Runs inside a session bus of its own (dbus-run-session).
set -euo pipefail
build=$1 make_demo=$2
reader=$(dirname "$0")/read-window.py
source "$(dirname "$0")/session.sh"
fail() { echo "FAIL: $*"; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/orbalon bin/orbalon-player share/applications/orbalon.desktop \
    share/metainfo/org.orbalon.Orbalon.metainfo.xml share/icons/hicolor/48x48/apps/orbalon.png \
    share/orbalon/screenshots/screenshot.png \
    share/man/man1/orbalon.1.gz share/man/man1/orbalon-player.1.gz; do
  [ -e "$prefix/$file" ] || fail "the install tree lacks $file"
done

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
export ORBALON_PLAYER_OUTPUT=null QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
unset QT_QPA_PLATFORM
mkdir -p "$HOME" "$XDG_CONFIG_HOME/orbalon" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

start_xvfb

# Starts the installed program with the given arguments and prints what its window shows.
show() {
  "$prefix/bin/orbalon" "$@" >>"$work/orbalon.log" 2>&1 &
  local pid=$!
  local shown status=0
  shown=$(/usr/bin/python3 "$reader" "$pid" 30) || status=$?
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ "$status" -eq 0 ] || { cat "$work/orbalon.log"; fail "the window showed no artists: $*"; }
  printf '%s\n' "$shown"
}

expect() { # expect WHAT SHOWN LINE...
  local what=$1 shown=$2
  shift 2
  for line in "$@"; do
    grep -qxF "$line" <<<"$shown" || { printf '%s\n' "$shown"; fail "$what: no \"$line\""; }
  done
}

# 1. ~/.config/orbalon/config.ini names the demo collection by its absolute path.
"$make_demo" "$work/demo" >/dev/null
sed "s|^MAIN=.*|MAIN=$work/demo/mp3|" "$work/demo/config.ini" >"$XDG_CONFIG_HOME/orbalon/config.ini"
cp "$work/demo/texts.dat" "$XDG_CONFIG_HOME/orbalon/"
shown=$(show)
expect "config.ini in the user's folder" "$shown" \
  "MainBox: Paper Lanterns" "MainBox: Tin Foxes" "MainBox: Дальние Огни" "MainBox: Северный Ветер"
echo "config.ini in ~/.config/orbalon: $(grep -c '^MainBox' <<<"$shown") artists"

# 2. orbalon DIR shows another collection, and writes nothing.
mkdir -p "$work/other/Кино/Альбомы/1988 - Группа крови"
: >"$work/other/Кино/Альбомы/1988 - Группа крови/01 - Группа крови.mp3"
before=$(cd "$work" && find other home/.config/orbalon -printf '%p %s %T@\n' | sort)
shown=$(show "$work/other")
expect "orbalon DIR" "$shown" "MainBox: Кино" "AlbumBox: Группа крови" "TracksList: 1.     Группа крови"
grep -q "^MainBox: Paper Lanterns" <<<"$shown" && fail "orbalon DIR still shows config.ini's collection"
after=$(cd "$work" && find other home/.config/orbalon -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "orbalon DIR wrote into the collection or the config folder"
echo "orbalon DIR: its own collection, nothing written"

# 3. Albums right inside the artists' folders with MUSIC=; the media folder still gives buttons.
mkdir -p "$work/flat/Аквариум/1983 - Радио Африка" "$work/flat/Аквариум/Клипы" \
  "$work/flat/Аквариум/1984 - День серебра"
: >"$work/flat/Аквариум/1983 - Радио Африка/01 - Тибетское танго.mp3"
: >"$work/flat/Аквариум/1983 - Радио Африка/02 - Капитан Африка.mp3"
printf '[Directories]\nMAIN=%s\nMUSIC=\n' "$work/flat" >"$XDG_CONFIG_HOME/orbalon/config.ini"
shown=$(show)
expect "MUSIC=" "$shown" "MainBox: Аквариум" "AlbumBox: Радио Африка" "AlbumBox: День серебра" \
  "TracksList: 1.     Тибетское танго" "TracksList: 2.     Капитан Африка"
grep -q "^AlbumBox: Клипы" <<<"$shown" && fail "MUSIC=: the clips folder shows as an album"
echo "MUSIC=: $(grep -c '^AlbumBox' <<<"$shown") albums, $(grep -c '^TracksList' <<<"$shown") tracks"

# 4. No config.ini anywhere: the music folder of user-dirs.dirs.
rm "$XDG_CONFIG_HOME/orbalon/config.ini"
mkdir -p "$HOME/Музыка"
mv "$work/other/Кино" "$HOME/Музыка/"
printf 'XDG_MUSIC_DIR="$HOME/Музыка"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"
shown=$(show)
expect "user-dirs.dirs" "$shown" "MainBox: Кино" "TracksList: 1.     Группа крови"
echo "no config.ini: XDG_MUSIC_DIR's collection"
