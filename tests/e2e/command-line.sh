#!/usr/bin/env bash
# command-line.sh ORBALON PLAYER
# --help and --version of both programs, and a collection folder that is not one: each answers on
# its own, with no display, and starts nothing (no window socket appears).
set -euo pipefail
orbalon=$1 player=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
mkdir -p "$work/run" "$work/config"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config ORBALON_PLAYER_OUTPUT=null
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# run EXPECTED_STATUS PROGRAM ARGS...: the status, standard output and standard error land in
# $status, $out and $err.
run() {
  local expected=$1
  shift
  status=0
  timeout 10 "$@" >"$work/out" 2>"$work/err" || status=$?
  out=$(cat "$work/out") err=$(cat "$work/err")
  [ "$status" -eq "$expected" ] || fail "$* exited $status, not $expected: $err"
}

for program in "$orbalon" "$player"; do
  name=$(basename "$program")
  run 0 "$program" --help
  [[ $out == "usage: $name "* ]] || fail "$name --help printed: $out"
  [ -z "$err" ] || fail "$name --help wrote to standard error: $err"
  run 0 "$program" --version
  [[ $out =~ ^$name\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "$name --version printed: $out"
done

run 2 "$orbalon" "$work/missing"
[ -z "$out" ] || fail "a missing folder printed on standard output: $out"
[ "$err" = "orbalon: $work/missing is not a folder" ] || fail "a missing folder said: $err"
: >"$work/file.mp3"
run 2 "$orbalon" "$work/file.mp3"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "a file as the collection said more than one line: $err"
run 2 "$orbalon" --frobnicate

[ -z "$(ls -A "$work/run")" ] || fail "something started: $(ls -A "$work/run")"
[ -z "$(ls -A "$work/config")" ] || fail "something was written: $(ls -A "$work/config")"
echo "--help and --version of both programs, and a wrong collection folder: answered, nothing started"
