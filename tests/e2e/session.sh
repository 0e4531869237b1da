# Sourced by the end-to-end scripts: a work folder and the processes started in the background,
# both gone when the script ends, and an X server of the script's own.

work=$(mktemp -d)
pids=()
# A script redefines this for what must happen before its processes are ended.
before_cleanup() { :; }
cleanup() {
  before_cleanup
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Starts Xvfb and exports DISPLAY. Xvfb takes a free display itself and writes its number once it
# serves it, so that another test's X server on this machine is never ours to drive; an Xvfb that
# ends without a display closes the pipe, and the read ends at once.
start_xvfb() {
  mkfifo "$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  local number=
  read -r -t 30 number <"$work/display" || true
  [[ $number =~ ^[0-9]+$ ]] || { echo "Xvfb did not start a display"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=:$number
}
