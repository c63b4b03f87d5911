#!/usr/bin/env bash
# Time to the visible main window and idle resident memory of tagloom beside a
# reference editor, under Xvfb with openbox, median of five runs each.
#   bench/startup.sh [TAGLOOM] [REFERENCE_COMMAND WINDOW_NAME_PATTERN]
# Needs Xvfb, openbox and xdotool (scripts/install-deps.sh installs them).
set -euo pipefail
tagloom=$(realpath "${1:-build/bin/tagloom}")
reference=${2:-geany}
reference_name=${3:-Geany}
runs=5

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
work=$(mktemp -d)
trap 'kill $wm $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1

# Prints "<milliseconds to visible window> <idle RSS in KB>" for one start.
measure() {
  local name=$1; shift
  local start end pid rss
  start=$(date +%s%N)
  (cd "$work" && DISPLAY=$display HOME=$work exec "$@" >/dev/null 2>&1) &
  pid=$!
  DISPLAY=$display xdotool search --sync --onlyvisible --name "$name" >/dev/null
  end=$(date +%s%N)
  sleep 2
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "$(((end - start) / 1000000)) $rss"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

report() {
  local label=$1 name=$2; shift 2
  local results=()
  for _ in $(seq $runs); do results+=("$(measure "$name" "$@")"); done
  local ms rss
  ms=$(printf '%s\n' "${results[@]}" | cut -d' ' -f1 | median)
  rss=$(printf '%s\n' "${results[@]}" | cut -d' ' -f2 | median)
  printf '%-10s visible after %5d ms   idle RSS %7d KB   (median of %d)\n' "$label" "$ms" "$rss" "$runs"
}

report tagloom "Tagloom 3.0" "$tagloom"
if command -v "$reference" >/dev/null; then
  report "$reference" "$reference_name" "$reference"
else
  echo "$reference: not installed"
fi
