#!/usr/bin/env bash
# The real program under Xvfb and openbox, driven by the keyboard alone: F10 or
# a tap of Alt and the arrows reach every title of the menu bar, Enter on "О..."
# shows the about window, and Esc in a menu, on the bar or in the font dialog
# only goes back to the editor: what is typed next goes into the document (read
# back from the running recovery copy) and the program goes on. Esc typed in
# the editor is still Exit, which asks first about the change.
#   menu_keys_in_real_x.sh PROGRAM
# Exit 77 (skipped) when a tool is missing outside CI; in CI a missing tool fails.
# With TAGLOOM_SHOTS_DIR set, leaves screenshots (XWD, and PNG where convert
# makes one) of the open menu and the bar there (a capture of the whole screen
# shows Qt's menus and dialogs black under Xvfb).
set -euo pipefail

program=$(realpath "$1")
# shellcheck source=require_tools.sh
source "$(dirname "$0")/require_tools.sh"
require_tools Xvfb openbox xdotool xprop xwininfo

# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"
mkdir -p "$work/home" "$work/docs"
cd "$work/docs"

fail() {
  echo "FAIL: $*" >&2
  echo "--- windows:" >&2
  xwininfo -root -tree 2>&1 | grep -v '(has no name)' | head -40 >&2 || true
  echo "--- running copy:" >&2
  tail -c 300 "$recovery"/running-*.tagloom-recovery >&2 2>/dev/null || true
  echo "--- program output:" >&2
  cat "$work/program.log" >&2 || true
  exit 1
}

shot() {
  [ -n "${TAGLOOM_SHOTS_DIR:-}" ] || return 0
  mkdir -p "$TAGLOOM_SHOTS_DIR"
  xwd -root -silent -out "$TAGLOOM_SHOTS_DIR/$1.xwd"
  convert "$TAGLOOM_SHOTS_DIR/$1.xwd" "$TAGLOOM_SHOTS_DIR/$1.png" 2>/dev/null || true
}

start_xvfb 1280x1024
unset DBUS_SESSION_BUS_ADDRESS
start_openbox

# A home of its own; the running copy follows the text half a second after a change.
export HOME="$work/home" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
export TAGLOOM_RECOVERY_DELAY_MS=500
recovery="$XDG_STATE_HOME/tagloom/recovery"

named() { xdotool search --onlyvisible --name "$1" | head -n1; }
shown() { [ -n "$(named "$1")" ]; }
gone() { [ -z "$(named "$1")" ]; }
# The document's text as the running copy holds it: what follows its two header lines.
document_is() { [ "$(tail -n +3 "$recovery"/running-*.tagloom-recovery 2>/dev/null)" = "$1" ]; }
running() { kill -0 "$program_pid" 2>/dev/null; }

"$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
wait_for "the main window" shown '^Tagloom 3\.0$'
window=$(named '^Tagloom 3\.0$')
xdotool windowactivate --sync "$window"
sleep 0.5

# keys_then_type WHAT TEXT KEY...: the keys, a pause for the window, then TEXT
# typed; the document must then end with it and the program still run.
typed=""
keys_then_type() {
  local what=$1 text=$2
  shift 2
  local key
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.3
  done
  running || fail "$what: the program ended"
  xdotool type --delay 30 "$text"
  typed+=$text
  wait_for "$what: \"$typed\" in the document" document_is "$typed"
}

# "О..." is an item of the bar itself: Enter shows the about window and types nothing.
xdotool key F10 Right Right
sleep 0.3
shot menu-bar-about
xdotool key Return
wait_for "the about window" shown '^О\.\.\.$'
running || fail "Enter on \"О...\": the program ended"
xdotool windowactivate --sync "$window"
sleep 0.5
keys_then_type "Enter on \"О...\"" a

keys_then_type "F10, Esc" b F10 Escape
xdotool key F10 Right Right Right
sleep 0.3
shot menu-open
keys_then_type "F10 to the fourth menu, Esc" c Escape
keys_then_type "F10 to \"О...\", Esc" d F10 Right Right Escape
keys_then_type "Alt, Left, Esc" e alt Left Escape
keys_then_type "Alt, Down into the first menu, Esc" f alt Down Escape

# The font dialog goes away whole on Esc.
xdotool key ctrl+F4
wait_for "the font dialog" shown '^Шрифт$'
xdotool key Escape
wait_for "the font dialog to go" gone '^Шрифт$'
sleep 0.3
keys_then_type "Esc in the font dialog" g

# In the editor Esc is Exit, which asks before it drops the change.
xdotool key Escape
wait_for "the question before Exit" shown '^Warning$'
running || fail "Exit ended the program without asking"
echo "PASS"
