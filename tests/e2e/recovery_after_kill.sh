#!/usr/bin/env bash
# The real program under Xvfb and openbox, killed while its document is
# modified: text typed with xdotool without a pause reaches the running
# recovery copy while the typing goes on, survives `kill -9` in the middle of
# the typing, and the next start offers it; the offer accepted puts the copied
# text back into the editor (read back by saving it with Ctrl+S), and
# "Восстановить несохранённое…" lists it.
#   recovery_after_kill.sh PROGRAM
# The program takes its running copy at most TAGLOOM_RECOVERY_DELAY_MS
# milliseconds (30 s when unset) after the first change the copy lacks; this
# script sets one second and types for several times as long.
# Exit 77 (skipped) when a tool is missing outside CI; in CI a missing tool fails.
# With TAGLOOM_SHOTS_DIR set, leaves screenshots of the offer and the list there.
set -euo pipefail

program=$(realpath "$1")
# shellcheck source=require_tools.sh
source "$(dirname "$0")/require_tools.sh"
require_tools Xvfb openbox xdotool xprop xwininfo setxkbmap iconv

# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"
mkdir -p "$work/home" "$work/docs"
cd "$work/docs"

fail() {
  echo "FAIL: $*" >&2
  echo "--- windows:" >&2
  xwininfo -root -tree 2>&1 | grep -v '(has no name)' | head -40 >&2 || true
  echo "--- recovery folder:" >&2
  ls -la "$recovery" >&2 || true
  tail -c 300 "$recovery"/running-*.tagloom-recovery >&2 2>/dev/null || true
  echo "--- program output:" >&2
  cat "$work"/program*.log >&2 || true
  exit 1
}

shot() {
  [ -n "${TAGLOOM_SHOTS_DIR:-}" ] || return 0
  mkdir -p "$TAGLOOM_SHOTS_DIR"
  xwd -root -silent -out "$work/shot.xwd"
  convert "$work/shot.xwd" "$TAGLOOM_SHOTS_DIR/$1.png"
}

start_xvfb 1280x1024
unset DBUS_SESSION_BUS_ADDRESS
start_openbox
# Cyrillic letters on the keyboard from the start: xdotool then types them
# without remapping a key for each, which the program may see too late.
setxkbmap -layout us,ru

# A home of its own; a copy at most a second after the first change it lacks.
export HOME="$work/home" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
export TAGLOOM_RECOVERY_DELAY_MS=1000
recovery="$XDG_STATE_HOME/tagloom/recovery"

named() { xdotool search --onlyvisible --name "$1" | head -n1; }
shown() { [ -n "$(named "$1")" ]; }
running_copy_has() { grep -qF -- "$1" "$recovery"/running-*.tagloom-recovery; }

# First run: type without a pause (a key every 60 ms, for about twelve
# seconds), see the copy appear while the keys keep coming, kill mid-typing.
"$program" >"$work/program1.log" 2>&1 &
first=$!
pids+=($first)
wait_for "the main window" shown '^Tagloom 3\.0$'
window=$(named '^Tagloom 3\.0$')
xdotool windowactivate --sync "$window"
sleep 0.5
# Text without tags: the help with tags would add end tags to typed ones.
first_line='Привет, мир!'
filler=$(printf 'line 2, строка без остановки; %.0s' $(seq 7))
(xdotool type --delay 60 "$first_line" && xdotool key Return && exec xdotool type --delay 60 "$filler") &
typer=$!
pids+=($typer)
wait_for "the running copy" running_copy_has "$first_line"$'\r'
kill -0 "$typer" 2>/dev/null || fail "no running copy was written while the typing went on"
kill -9 "$first"
wait "$first" 2>/dev/null || true
kill "$typer" 2>/dev/null || true
wait "$typer" 2>/dev/null || true
copies=("$recovery"/running-*.tagloom-recovery)
[ -f "${copies[0]}" ] || fail "the running copy went with the program"
# The copy's text follows its two header lines.
tail -n +3 "${copies[0]}" >"$work/copied.txt"
printf '%s\r\n' "$first_line" | cmp -s - <(head -c "$(printf '%s\r\n' "$first_line" | wc -c)" "$work/copied.txt") \
  || fail "the running copy does not begin with the first line: $(head -c 200 "$work/copied.txt" | od -c | head)"

# Second run: the offer, accepted.
"$program" >"$work/program2.log" 2>&1 &
second=$!
pids+=($second)
wait_for "the offer" shown '^Confirm$'
shot recovery-offer
offer=$(named '^Confirm$')
xdotool windowactivate --sync "$offer"
xdotool key Return
wait_for "the offer to close" bash -c "! xdotool search --onlyvisible --name '^Confirm$'"

# Read the editor back: Ctrl+S asks for a name (the restored text has none).
window=$(named '^Tagloom 3\.0$')
xdotool windowactivate --sync "$window"
sleep 0.3
xdotool key ctrl+s
saved="$work/docs/restored.html"
wait_for "the save dialog" shown '^(Save As|Сохранить как)$'
sleep 0.5
# The dialog opens in the working folder: the name alone, typed slowly enough
# for its completer, which may swallow keys of a long path.
xdotool type --delay 40 "$(basename "$saved")"
xdotool key Return
wait_for "the saved file" test -s "$saved"
expected=$(iconv -f UTF-8 -t WINDOWS-1251 "$work/copied.txt" | od -An -tx1)
actual=$(od -An -tx1 "$saved")
[ "$expected" = "$actual" ] || fail "the restored text differs: $(iconv -f WINDOWS-1251 -t UTF-8 "$saved" | od -c | head)"

# The list: Файл, its last item.
xdotool windowactivate --sync "$window"
xdotool key F10
sleep 0.5
xdotool key Up Return
wait_for "the list" shown '^Восстановить несохранённое$'
shot recovery-list
xdotool key Escape
wait_for "the list to close" bash -c "! xdotool search --onlyvisible --name '^Восстановить несохранённое$'"
kill -0 "$second" || fail "the program ended"
echo "PASS"
