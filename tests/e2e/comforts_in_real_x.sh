#!/usr/bin/env bash
# The real program under Xvfb and openbox with the editor's comforts: the fold
# margin shown from the settings, Ctrl+G asking a line, the menu key on a
# misspelt word opening the suggestions and elsewhere the tag menu, Esc closing
# each menu while the program goes on, Ctrl++ zooming, and Esc then leaving.
#   comforts_in_real_x.sh PROGRAM
# Exit 77 (skipped) when a tool is missing outside CI; in CI a missing tool fails.
# With TAGLOOM_SHOTS_DIR set, leaves pictures of the fold margin with the
# underlined word, of the suggestions and of the zoomed text there.
set -euo pipefail

program=$(realpath "$1")
# shellcheck source=require_tools.sh
source "$(dirname "$0")/require_tools.sh"
require_tools Xvfb openbox xdotool xprop xwininfo xwd

# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

fail() {
  echo "FAIL: $*" >&2
  echo "--- windows:" >&2
  xwininfo -root -tree 2>&1 | grep -v '(has no name)' | head -40 >&2 || true
  echo "--- program output:" >&2
  cat "$work"/program*.log >&2 || true
  exit 1
}

geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print w "x" h "+" x "+" y}'
}

# The program's popup menu on the screen (an override-redirect window), if any.
popup() {
  local window
  for window in $(xwininfo -root -children | awk '/^     0x/ {print $1}'); do
    xwininfo -id "$window" | grep -q 'Override Redirect State: yes' || continue
    xwininfo -id "$window" | grep -q 'IsViewable' || continue
    case "$(geometry "$window")" in 1x1+*) continue ;; esac
    echo "$window"
    return 0
  done
  return 1
}
popup_height() { xwininfo -id "$(popup)" | awk '/^  Height/ {print $NF}'; }
no_popup() { ! popup >/dev/null; }

# shot NAME WINDOW: the window's part of the screen, with an open popup laid over it.
shot() {
  [ -n "${TAGLOOM_SHOTS_DIR:-}" ] || return 0
  command -v convert >/dev/null || return 0
  mkdir -p "$TAGLOOM_SHOTS_DIR"
  xwd -root -silent -out "$work/shot.xwd"
  convert "$work/shot.xwd" "$work/shot.png"
  local menu
  if menu=$(popup); then
    local place
    place=$(geometry "$menu")
    xwd -id "$menu" -silent -out "$work/popup.xwd"
    convert "$work/shot.png" "$work/popup.xwd" -geometry "+${place#*+}" -composite "$work/shot.png"
  fi
  convert "$work/shot.png" -crop "$(geometry "$2")" +repage "$TAGLOOM_SHOTS_DIR/$1.png"
}

start_xvfb 1280x1024
unset DBUS_SESSION_BUS_ADDRESS
start_openbox
activation_supported() { xprop -root _NET_SUPPORTED | grep -q _NET_ACTIVE_WINDOW; }
wait_for "openbox's window activation" activation_supported
export HOME="$work/home" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"

named() { xdotool search --onlyvisible --name "$1" | head -n1; }
shown() { [ -n "$(named "$1")" ]; }
not_shown() { [ -z "$(named "$1")" ]; }
running() { kill -0 "$1" 2>/dev/null; }
gone() { ! kill -0 "$1" 2>/dev/null; }

folder="$work/run"
mkdir -p "$folder/bin" "$folder/docs"
cp "$program" "$folder/bin/tagloom"
printf '[TEXT]\r\nFontName=DejaVu Sans Mono\r\nFontSize=11\r\n[VIEW]\r\nFolding=1\r\n' >"$folder/bin/TAGLW.ini"
printf 'ощибка в первой строке\r\n<html>\r\n<body>\r\n<div class="ощибка">\r\n  <p>привет, мир</p>\r\n  <!-- ощибка -->\r\n</div>\r\n</body>\r\n</html>\r\n' \
  >"$folder/docs/HTML.txt"
cd "$folder/docs"
"$folder/bin/tagloom" >"$work/program.log" 2>&1 &
pid=$!
pids+=($pid)
wait_for "the main window" shown '^Tagloom 3\.0$'
window=$(named '^Tagloom 3\.0$')
xdotool windowsize --sync "$window" 800 600
xdotool windowactivate --sync "$window"
# The dictionaries load in the background after a short pause.
sleep 3
shot comforts-fold-spelling "$window"

xdotool key ctrl+g
wait_for "the line dialog" shown '^Перейти к строке$'
xdotool type --delay 50 '5'
xdotool key Return
wait_for "the line dialog to close" not_shown '^Перейти к строке$'

# The menu key on the misspelt first word: the short suggestion menu.
xdotool key ctrl+Home Menu
wait_for "the suggestion menu" popup
sleep 0.5
shot comforts-suggestions "$window"
height=$(popup_height)
[ "$height" -lt 200 ] || fail "the menu on a misspelt word is ${height} px high: not the suggestions"
xdotool key Escape
wait_for "the menu to close" no_popup
running "$pid" || fail "Esc in the suggestion menu ended the program"

# On a word spelt right: the tag menu, much longer.
xdotool key ctrl+End Menu
wait_for "the tag menu" popup
height=$(popup_height)
[ "$height" -gt 300 ] || fail "the menu on the last line is ${height} px high: not the tag menu"
xdotool key Escape
wait_for "the menu to close" no_popup

xdotool key ctrl+plus ctrl+plus ctrl+F2
sleep 0.5
shot comforts-zoomed "$window"
grep -q '^Zoom=2' "$folder/bin/TAGLW.ini" || fail "the zoom was not kept: $(cat "$folder/bin/TAGLW.ini")"

# Nothing was changed: Esc leaves at once.
xdotool key Escape
wait_for "the program to end" gone "$pid"
