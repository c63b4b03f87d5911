#!/usr/bin/env bash
# The real program under Xvfb and openbox, with the help with tags: the tag at
# the caret and its partner marked, '>' closing a tag, the completion list
# opened by '<', closed by Esc while the program goes on, and Esc then leaving
# the program. Runs twice: on the editor's light background and on a dark one.
#   tag_help_in_real_x.sh PROGRAM
# Exit 77 (skipped) when a tool is missing outside CI; in CI a missing tool fails.
# With TAGLOOM_SHOTS_DIR set, leaves pictures of the marked pair and of the list there.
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

# geometry WINDOW: its size and place on the screen, as WIDTHxHEIGHT+X+Y.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print w "x" h "+" x "+" y}'
}

# shot NAME WINDOW: the screen's part under the window, as NAME.png. The screen
# read whole shows popups (the completion list) black: each is read on its own
# and laid over it.
shot() {
  [ -n "${TAGLOOM_SHOTS_DIR:-}" ] || return 0
  command -v convert >/dev/null || return 0
  mkdir -p "$TAGLOOM_SHOTS_DIR"
  xwd -root -silent -out "$work/shot.xwd"
  convert "$work/shot.xwd" "$work/shot.png"
  local popup place
  for popup in $(xwininfo -root -children | awk '/^     0x/ {print $1}'); do
    xwininfo -id "$popup" | grep -q 'Override Redirect State: yes' || continue
    xwininfo -id "$popup" | grep -q 'IsViewable' || continue
    place=$(geometry "$popup")
    case "$place" in 1x1+*) continue ;; esac
    xwd -id "$popup" -silent -out "$work/popup.xwd"
    convert "$work/shot.png" "$work/popup.xwd" -geometry "+${place#*+}" -composite "$work/shot.png"
  done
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
# Top-level windows on the screen: the completion list is one of its own.
windows() { xwininfo -root -children | grep -c '^     0x' || true; }
more_windows_than() { [ "$(windows)" -gt "$1" ]; }
not_more_windows_than() { [ "$(windows)" -le "$1" ]; }
running() { kill -0 "$1" 2>/dev/null; }
gone() { ! kill -0 "$1" 2>/dev/null; }

# run PALETTE MEMO_COLOUR FONT_COLOUR: one run of the program with that editor background.
run() {
  local palette=$1 folder="$work/$1"
  # A copy of the program keeps its settings file beside it, in the run's folder.
  mkdir -p "$folder/bin" "$folder/docs"
  cp "$program" "$folder/bin/tagloom"
  printf '[TEXT]\r\nFontColor=%s\r\nFontName=DejaVu Sans Mono\r\nFontSize=11\r\n[MAIN]\r\nMemoColor=%s\r\n' \
    "$3" "$2" >"$folder/bin/TAGLW.ini"
  printf '<html>\r\n<body>\r\n<ul>\r\n  <li>one\r\n  <li>two\r\n</ul>\r\n<div class="note">\r\n  <div>inner</div>\r\n</div>\r\n\r\n' \
    >"$folder/docs/HTML.txt"
  cd "$folder/docs"
  "$folder/bin/tagloom" >"$work/program-$palette.log" 2>&1 &
  local pid=$!
  pids+=($pid)
  wait_for "the main window" shown '^Tagloom 3\.0$'
  local window
  window=$(named '^Tagloom 3\.0$')
  xdotool windowsize --sync "$window" 640 480
  xdotool windowactivate --sync "$window"
  sleep 0.5

  # The caret into the outer <div ...> on line 7: it and its </div> are marked.
  xdotool key ctrl+Home Down Down Down Down Down Down Right Right
  sleep 0.5
  shot "tag-pair-$palette" "$window"

  # A new element in the empty last line: '<' opens the list, 'd' narrows it.
  xdotool key ctrl+End
  local before
  before=$(windows)
  xdotool type --delay 50 '<d'
  wait_for "the completion list" more_windows_than "$before"
  sleep 1.5
  shot "completion-$palette" "$window"
  xdotool key Escape
  wait_for "the list to close" not_more_windows_than "$before"
  sleep 0.5
  running "$pid" || fail "Esc in the completion list ended the program"

  # '>' closes the tag; with no list open, Esc is Exit again (Yes: the text is modified).
  xdotool type --delay 50 'iv>'
  sleep 0.3
  xdotool key Escape
  wait_for "the exit question" shown '^Warning$'
  xdotool key Return
  wait_for "the program to end" gone "$pid"
}

run light 16777215 0
run dark 1973790 14474460
echo "PASS"
