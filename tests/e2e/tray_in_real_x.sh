#!/usr/bin/env bash
# The real program under Xvfb with openbox and the trayer notification area:
# minimising through the window manager hides the window and its taskbar entry
# and puts the icon into trayer's panel; a double click on the icon brings the
# window back and takes the icon away.
#   tray_in_real_x.sh PROGRAM
# Exit 77 (skipped) when a tool is missing outside CI; in CI a missing tool fails.
# With TAGLOOM_SHOTS_DIR set, leaves a screenshot of the icon's open menu there.
set -euo pipefail

program=$(realpath "$1")
# shellcheck source=require_tools.sh
source "$(dirname "$0")/require_tools.sh"
require_tools Xvfb openbox trayer xdotool xprop xwininfo

# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"
cd "$work"

fail() {
  echo "FAIL: $*" >&2
  echo "--- windows:" >&2
  xwininfo -root -tree 2>&1 | grep -v '(has no name)' | head -40 >&2 || true
  echo "--- program output:" >&2
  cat "$work/program.log" >&2 || true
  exit 1
}

start_xvfb 1024x768
# No session bus: Qt then uses the X11 notification-area protocol, which trayer hosts.
unset DBUS_SESSION_BUS_ADDRESS
start_openbox
trayer --edge bottom --align right --widthtype request --height 32 --SetDockType true \
  >"$work/trayer.log" 2>&1 &
pids+=($!)
wait_for "trayer" xdotool search --class trayer

"$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=($program_pid)

main_window() { xdotool search --onlyvisible --name '^Tagloom 3\.0$' | head -n1; }
window_shown() { [ -n "$(main_window)" ]; }
window_gone() { [ -z "$(main_window)" ]; }
in_taskbar() { xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$1")"; }
not_in_taskbar() { ! in_taskbar "$1"; }
# The icon: the program's window embedded in trayer's panel.
tray_icon() {
  local panel
  for panel in $(xdotool search --class trayer); do
    xwininfo -tree -id "$panel" 2>/dev/null | awk '/\("tagloom" / { print $1; exit }'
  done | head -n1
}
icon_shown() { [ -n "$(tray_icon)" ] && xwininfo -id "$(tray_icon)" | grep -q 'IsViewable'; }
icon_gone() { ! icon_shown; }

wait_for "the main window" window_shown
window=$(main_window)
wait_for "the taskbar entry" in_taskbar "$window"
icon_gone || fail "an icon before minimising"

xdotool windowminimize "$window"
wait_for "the window to leave the screen" window_gone
wait_for "the taskbar entry to go" not_in_taskbar "$window"
wait_for "the icon in trayer's panel" icon_shown
icon=$(tray_icon)
eval "$(xdotool getwindowgeometry --shell "$icon")"
center_x=$((X + WIDTH / 2))
center_y=$((Y + HEIGHT / 2))
echo "icon $icon at $X,$Y ${WIDTH}x$HEIGHT"

if [ -n "${TAGLOOM_SHOTS_DIR:-}" ]; then
  mkdir -p "$TAGLOOM_SHOTS_DIR"
  xdotool mousemove "$center_x" "$center_y" click 1
  sleep 1
  xwd -root -silent -out "$work/menu.xwd"
  convert "$work/menu.xwd" "$TAGLOOM_SHOTS_DIR/tray-menu.png"
  xdotool key Escape
  sleep 1
fi

xdotool mousemove "$center_x" "$center_y"
sleep 0.3
xdotool click --repeat 2 --delay 100 1
wait_for "the window to come back" window_shown
window=$(main_window)
wait_for "the taskbar entry to come back" in_taskbar "$window"
wait_for "the icon to go" icon_gone
kill -0 "$program_pid" || fail "the program ended"
echo "PASS"
