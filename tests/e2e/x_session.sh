# Sourced by the end-to-end scripts that run the real program in an X server of
# their own. Gives a work folder ($work) removed at exit, background processes
# ($pids) stopped at exit in reverse order, wait_for, and start_xvfb /
# start_openbox. The sourcing script defines fail MESSAGE (which exits).
work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# wait_for WHAT COMMAND...: waits up to about 30 seconds for the command to succeed
# (on a machine busy with other tests a start can take many seconds).
wait_for() {
  local what=$1
  shift
  for _ in $(seq 300); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  fail "timed out waiting for $what"
}

# start_xvfb WIDTHxHEIGHT: an X server on a display number it picks itself; sets DISPLAY.
start_xvfb() {
  local display_fd display_number
  exec {display_fd}<> <(:)
  Xvfb -displayfd "$display_fd" -screen 0 "$1x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  read -r -t 10 -u "$display_fd" display_number || fail "Xvfb gave no display number"
  exec {display_fd}<&-
  export DISPLAY=":$display_number" QT_QPA_PLATFORM=xcb
}

start_openbox() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=($!)
  wait_for "openbox" xprop -root _NET_SUPPORTING_WM_CHECK
  # openbox names itself before it handles requests: a window mapped in that
  # moment stays unmapped. A desktop's window manager is long up by then.
  sleep 1
}
