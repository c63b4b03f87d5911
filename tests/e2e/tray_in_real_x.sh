#!/usr/bin/env bash
# The real program under Xvfb with openbox and the trayer notification area, on
# a large screen:
# - started with an argument it hides into the tray at once, ten starts over;
# - minimised through the window manager it hides the window and its taskbar
#   entry and puts the icon into the tray, and a double click on the icon brings
#   the window back and takes the icon away, ten times over;
# - every time the icon sits inside trayer's socket, within the socket's bounds,
#   and is drawn (more than the socket's plain background);
# - the question before Exit drops a change opens centred over the main window,
#   which stands far from the screen's top-left corner.
#   tray_in_real_x.sh PROGRAM
# Exit 77 (skipped) when a tool is missing outside CI; in CI a missing tool fails.
# With TAGLOOM_SHOTS_DIR set, leaves screenshots (XWD, and PNG where convert
# makes one) of the tray, the icon's open menu and the question there.
set -euo pipefail

program=$(realpath "$1")
# shellcheck source=require_tools.sh
source "$(dirname "$0")/require_tools.sh"
require_tools Xvfb openbox trayer xdotool xprop xwininfo xwd od

# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"
mkdir -p "$work/home"
cd "$work"

fail() {
  echo "FAIL: $*" >&2
  echo "--- windows:" >&2
  xwininfo -root -tree 2>&1 | grep -v '(has no name)' | head -60 >&2 || true
  echo "--- program output:" >&2
  cat "$work"/program*.log >&2 || true
  exit 1
}

# shot NAME [WINDOW]: the screen, or one window (a capture of the whole screen
# shows Qt's menus and dialogs black under Xvfb).
shot() {
  [ -n "${TAGLOOM_SHOTS_DIR:-}" ] || return 0
  mkdir -p "$TAGLOOM_SHOTS_DIR"
  if [ $# -gt 1 ]; then
    xwd -id "$2" -silent -out "$TAGLOOM_SHOTS_DIR/$1.xwd"
  else
    xwd -root -silent -out "$TAGLOOM_SHOTS_DIR/$1.xwd"
  fi
  convert "$TAGLOOM_SHOTS_DIR/$1.xwd" "$TAGLOOM_SHOTS_DIR/$1.png" 2>/dev/null || true
}

start_xvfb 1920x1080
# No session bus: Qt then uses the X11 notification-area protocol, which trayer hosts.
unset DBUS_SESSION_BUS_ADDRESS
export HOME="$work/home" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
start_openbox
trayer --edge bottom --align right --widthtype request --height 32 --SetDockType true \
  >"$work/trayer.log" 2>&1 &
pids+=($!)
wait_for "trayer" xdotool search --class trayer

main_window() { xdotool search --onlyvisible --name '^Tagloom 3\.0$' | head -n1; }
window_shown() { [ -n "$(main_window)" ]; }
window_gone() { [ -z "$(main_window)" ]; }
in_taskbar() { xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$1")"; }
not_in_taskbar() { ! in_taskbar "$1"; }
# The icon: the program's window somewhere in trayer's window tree.
tray_icon() {
  local panel
  for panel in $(xdotool search --class trayer); do
    xwininfo -tree -id "$panel" 2>/dev/null | awk '/\("tagloom" / { print $1; exit }'
  done | head -n1
}
icon_shown() { [ -n "$(tray_icon)" ] && xwininfo -id "$(tray_icon)" | grep -q 'IsViewable'; }
icon_gone() { ! icon_shown; }
parent_of() { xwininfo -tree -id "$1" | awk '/Parent window id:/ { print $4 }'; }
# ancestors WINDOW: the window and its parents below the root, in decimal.
ancestors() {
  local window=$1 root
  root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  while [ "$((window))" -ne "$((root))" ] && [ "$((window))" -ne 0 ]; do
    echo "$((window))"
    window=$(parent_of "$window")
  done
}
# geometry WINDOW: "x y width height", the place relative to the parent.
geometry() {
  xwininfo -id "$1" | awk '/Relative upper-left X:/ { x = $4 } /Relative upper-left Y:/ { y = $4 }
    /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x, y, w, h }'
}
# The icon lies wholly inside its socket, and the socket belongs to trayer.
icon_in_socket() {
  local icon socket x y w h sw sh
  icon=$(tray_icon)
  [ -n "$icon" ] || return 1
  socket=$(parent_of "$icon")
  read -r x y w h <<<"$(geometry "$icon")"
  read -r _ _ sw sh <<<"$(geometry "$socket")"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$sw" ] && [ $((y + h)) -le "$sh" ] || return 1
  ancestors "$socket" | grep -qxF -f <(xdotool search --class trayer)
}
# colours_in XWD_FILE: how many different pixel values the picture holds.
colours_in() {
  local header bits ncolours
  field() { od -An -j"$2" -N4 -tu4 --endian=big "$1" | tr -d ' '; }
  header=$(field "$1" 0)
  bits=$(field "$1" 44)
  ncolours=$(field "$1" 76)
  tail -c +$((header + ncolours * 12 + 1)) "$1" | od -An -v -tx1 -w$((bits / 8)) | sort -u | wc -l
}
# The icon's picture, read back from the screen, is more than one plain colour.
icon_drawn() {
  xwd -id "$(tray_icon)" -silent -out "$work/icon.xwd" 2>/dev/null || return 1
  [ "$(colours_in "$work/icon.xwd")" -gt 2 ]
}
icon_in_tray_and_drawn() { icon_in_socket && icon_drawn; }

echo "--- started with an argument"
for run in $(seq 10); do
  "$program" hidden >"$work/program-start-$run.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  wait_for "start $run: the icon inside trayer's socket, drawn" icon_in_tray_and_drawn
  window_gone || fail "start $run: the window stayed on the screen"
  [ "$run" -eq 1 ] && shot tray-after-start
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  wait_for "start $run: the icon to go with the program" icon_gone
done

echo "--- minimised"
"$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
wait_for "the main window" window_shown
window=$(main_window)
wait_for "the taskbar entry" in_taskbar "$window"
icon_gone || fail "an icon before minimising"

for round in $(seq 10); do
  xdotool windowminimize "$window"
  wait_for "round $round: the window to leave the screen" window_gone
  wait_for "round $round: the taskbar entry to go" not_in_taskbar "$window"
  wait_for "round $round: the icon inside trayer's socket, drawn" icon_in_tray_and_drawn
  icon=$(tray_icon)
  eval "$(xdotool getwindowgeometry --shell "$icon")"
  center_x=$((X + WIDTH / 2))
  center_y=$((Y + HEIGHT / 2))
  if [ "$round" -eq 1 ]; then
    echo "icon $icon at $X,$Y ${WIDTH}x$HEIGHT"
    if [ -n "${TAGLOOM_SHOTS_DIR:-}" ]; then
      xdotool mousemove "$center_x" "$center_y" click 1
      sleep 1
      shot tray-menu
      xdotool key Escape
      sleep 1
    fi
  fi
  xdotool mousemove "$center_x" "$center_y"
  sleep 0.3
  xdotool click --repeat 2 --delay 100 1
  wait_for "round $round: the window to come back" window_shown
  window=$(main_window)
  wait_for "round $round: the taskbar entry to come back" in_taskbar "$window"
  wait_for "round $round: the icon to go" icon_gone
done
kill -0 "$program_pid" || fail "the program ended"

echo "--- the question over the window"
xdotool windowmove --sync "$window" 1150 520
xdotool windowactivate --sync "$window"
sleep 0.5
xdotool type --delay 20 'x'
xdotool key Escape
question() { xdotool search --onlyvisible --name '^Warning$' | head -n1; }
question_shown() { [ -n "$(question)" ]; }
wait_for "the question" question_shown
sleep 0.5
shot question "$(question)"
eval "$(xdotool getwindowgeometry --shell "$window")"
window_x=$((X + WIDTH / 2))
window_y=$((Y + HEIGHT / 2))
eval "$(xdotool getwindowgeometry --shell "$(question)")"
box_x=$((X + WIDTH / 2))
box_y=$((Y + HEIGHT / 2))
echo "window centred at $window_x,$window_y; question centred at $box_x,$box_y"
off_x=$((box_x > window_x ? box_x - window_x : window_x - box_x))
off_y=$((box_y > window_y ? box_y - window_y : window_y - box_y))
if [ "$off_x" -gt 40 ] || [ "$off_y" -gt 40 ]; then
  fail "the question is not centred over the window"
fi
echo "PASS"
