#!/usr/bin/env bash
# Pictures of the program's windows on a screen of the given size, taken from
# the real program under Xvfb and openbox: each window by itself (xwd -id, as a
# capture of the whole screen shows Qt's dialogs black under Xvfb), and a
# GEOMETRY file that lists where each window stood on the screen.
#   scripts/screenshots.sh PROGRAM WIDTHxHEIGHT OUT_FOLDER [TABLE_FILE]
set -euo pipefail

program=$(realpath "$1")
size=$2
out=$(mkdir -p "$3" && realpath "$3")
table=${4:+$(realpath "$4")}
here=$(cd "$(dirname "$0")/../tests/e2e" && pwd)

fail() {
  echo "FAIL: $*" >&2
  cat "$work/program.log" >&2 || true
  exit 1
}
# shellcheck source=../tests/e2e/x_session.sh
source "$here/x_session.sh"
mkdir -p "$work/home" "$work/docs"
cd "$work/docs"
start_xvfb "$size"
unset DBUS_SESSION_BUS_ADDRESS
start_openbox
export HOME="$work/home" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
: >"$out/GEOMETRY"

named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
shown() { [ -n "$(named "$1")" ]; }
gone() { [ -z "$(named "$1")" ]; }

# capture ID OUT: the window with the frame the window manager gave it (the
# frame's capture shows the window black: the window's own is laid over it).
capture() {
  local frame x y
  xwd -silent -id "$1" -out "$work/client.xwd"
  frame=$(xwininfo -id "$1" -tree | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
  if xwininfo -id "$frame" | grep -q 'root window'; then
    convert "$work/client.xwd" "$2"
    return
  fi
  x=$(xwininfo -id "$1" | sed -n 's/^ *Relative upper-left X: *//p')
  y=$(xwininfo -id "$1" | sed -n 's/^ *Relative upper-left Y: *//p')
  xwd -silent -id "$frame" -out "$work/frame.xwd"
  convert "$work/frame.xwd" "$work/client.xwd" -geometry "+$x+$y" -composite "$2"
}

# shot NAME TITLE_REGEX: the window itself, its frame included, and its place.
shot() {
  local id
  wait_for "$1" shown "$2"
  sleep 0.7
  id=$(named "$2")
  capture "$id" "$out/$1.png"
  echo "$1 $(xdotool getwindowgeometry "$id" | tr '\n' ' ')" >>"$out/GEOMETRY"
}

# box NAME TITLE_REGEX: as shot, for a box whose title the main window shares.
box() {
  local main id
  main=$(named '^Tagloom 3\.0$')
  wait_for "$1" sh -c "xdotool search --onlyvisible --name '$2' | grep -vx '$main'"
  sleep 0.7
  id=$(xdotool search --onlyvisible --name "$2" | grep -vx "$main" | head -n1)
  capture "$id" "$out/$1.png"
  echo "$1 $(xdotool getwindowgeometry "$id" | tr '\n' ' ')" >>"$out/GEOMETRY"
}

# keys KEY...: each key, with a pause for the window to answer.
keys() {
  local key
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.4
  done
}

main_window() {
  local id
  id=$(named '^Tagloom 3\.0$')
  xdotool windowactivate --sync "$id"
  sleep 0.3
}

"$program" >"$work/program.log" 2>&1 &
pids+=($!)
wait_for "the main window" shown '^Tagloom 3\.0$'
main_window
shot main '^Tagloom 3\.0$'

keys ctrl+alt+h
shot about '^О\.\.\.$'
xdotool windowclose "$(named '^О\.\.\.$')" 2>/dev/null || keys Escape
main_window

keys F1
shot help '^Помощь$'
xdotool windowclose "$(named '^Помощь$')" 2>/dev/null || true
main_window

keys ctrl+f
shot find '^Найти$'
keys Escape
main_window
keys ctrl+r
shot replace '^Заменить$'
keys Escape
main_window

keys alt+shift+BackSpace
shot skeleton '^Автогенерация$'
xdotool windowclose "$(named '^Автогенерация$')" 2>/dev/null || true
main_window

keys ctrl+alt+a
shot table-confirm '^Confirm$'
keys Return
shot table '^Генерация веб-страниц'
if [ -n "$table" ]; then
  # "Генерировать веб-страницу": the file, the table of several, the progress,
  # then a page file in a folder that does not exist: the error.
  keys Tab Tab Tab Tab Tab Tab Tab space
  wait_for "the open dialog" shown '^Открыть|Open'
  sleep 0.5
  xdotool type --delay 10 "$table"
  keys Return
  shot table-choice '^Выбор таблицы$'
  keys Return
  shot table-progress '^Чтение таблицы$'
  wait_for "the save dialog" shown '^Сохранить|Save'
  sleep 0.5
  xdotool type --delay 10 "$work/missing/page.html"
  keys Return
  box table-error '^Tagloom 3\.0$'
  keys Return
fi
xdotool windowclose "$(named '^Генерация веб-страниц')" 2>/dev/null || true
main_window

keys shift+F1
shot preview '^Просмотр$'
xdotool windowclose "$(named '^Просмотр$')" 2>/dev/null || true
main_window

# Maximised as the window manager does it (wmctrl), so that the title bar is
# not counted into the window's height.
if command -v wmctrl >/dev/null; then
  wmctrl -i -r "$(named '^Tagloom 3\.0$')" -b add,maximized_vert,maximized_horz
else
  echo "wmctrl is missing (apt-get install wmctrl): the "maximised" picture shows the window as it is" >&2
fi
sleep 1
shot main-maximised '^Tagloom 3\.0$'

main_window
xdotool key shift+F3
shot line-count '^Сообщение о количестве строк$'
keys Return
main_window

# Last, as the program ends after it: a change, then Exit asks over the main window.
xdotool type --delay 20 "abc"
keys Escape
shot confirm '^(Confirm|Warning)$'
keys Return
