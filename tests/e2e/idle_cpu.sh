#!/usr/bin/env bash
# The real program under Xvfb and openbox sits idle without using the
# processor, in every view setting ("Подсветка HTML" on and off, "Номера строк"
# on and off) on a page of about 300 KB: after the page loads, after Ctrl+End,
# and after a few typed keys. Each idle stretch lasts five seconds; it prints
# the processor time the program used (from /proc/PID/stat) and the share of the
# stretch its main thread was running or waiting to run (from
# /proc/PID/schedstat, which a busy loop fills whatever else runs on the
# machine), and fails when that share passes a fifth.
#   idle_cpu.sh PROGRAM
# Exit 77 (skipped) when a tool is missing outside CI; in CI a missing tool fails.
set -euo pipefail

program=$(realpath "$1")
# shellcheck source=require_tools.sh
source "$(dirname "$0")/require_tools.sh"
require_tools Xvfb openbox xdotool xprop

# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

fail() {
  echo "FAIL: $*" >&2
  cat "$work"/program*.log >&2 2>/dev/null || true
  exit 1
}

start_xvfb 1280x1024
unset DBUS_SESSION_BUS_ADDRESS
start_openbox

# The program in a folder of its own, so that its settings file (beside it)
# holds this run's view settings; the page is the start-up document.
mkdir -p "$work/bin" "$work/docs" "$work/home"
cp "$program" "$work/bin/tagloom"
export HOME="$work/home" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
cd "$work/docs"
for i in $(seq 6000); do
  printf '<tr><td class="c">%d</td><td>Привет, мир: lorem ipsum</td></tr>\r\n' "$i"
done | iconv -f UTF-8 -t WINDOWS-1251 >HTML.txt
[ "$(stat -c %s HTML.txt)" -ge 200000 ] || fail "the page is smaller than meant"

ticks_per_second=$(getconf CLK_TCK)
# idle PID LABEL: five seconds of the program left alone.
idle() {
  local pid=$1 label=$2 before after verdict
  # Processor ticks of the process; nanoseconds its main thread ran or waited to run.
  before=$(cat "/proc/$pid/stat" "/proc/$pid/schedstat")
  sleep 5
  after=$(cat "/proc/$pid/stat" "/proc/$pid/schedstat")
  verdict=$(printf '%s\n%s\n' "$before" "$after" | awk -v tick="$ticks_per_second" -v label="$label" '
    NR == 1 { cpu0 = $14 + $15 } NR == 2 { run0 = $1 + $2 }
    NR == 3 { cpu1 = $14 + $15 } NR == 4 { run1 = $1 + $2 }
    END {
      cpu = (cpu1 - cpu0) * 100 / (tick * 5); runnable = (run1 - run0) / 5e7
      printf "%-34s processor %5.1f%%, main thread runnable %5.1f%% of 5 s\n", label, cpu, runnable
      print (runnable <= 20 ? "rests" : "busy")
    }')
  head -n1 <<<"$verdict"
  [ "$(tail -n1 <<<"$verdict")" = rests ] || fail "$label: the program does not rest"
}

run=0
for highlighting in 1 0; do
  for numbers in 1 0; do
    run=$((run + 1))
    printf '[VIEW]\r\nHtmlHighlighting=%d\r\nLineNumbers=%d\r\n' "$highlighting" "$numbers" >"$work/bin/TAGLW.ini"
    "$work/bin/tagloom" >"$work/program$run.log" 2>&1 &
    pid=$!
    pids+=($pid)
    wait_for "the main window" xdotool search --onlyvisible --name '^Tagloom 3\.0$'
    window=$(xdotool search --onlyvisible --name '^Tagloom 3\.0$' | head -n1)
    xdotool windowactivate --sync "$window"
    setting="highlighting $highlighting, numbers $numbers:"
    sleep 1
    idle "$pid" "$setting loaded"
    xdotool key ctrl+End
    sleep 1
    idle "$pid" "$setting Ctrl+End"
    xdotool type --delay 50 'typed'
    sleep 1
    idle "$pid" "$setting typed"
    kill -0 "$pid" || fail "$setting the program ended"
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true
  done
done
echo "PASS"
