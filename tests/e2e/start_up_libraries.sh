#!/usr/bin/env bash
# The real program under Xvfb keeps what it does not use yet out of memory: once
# its main window shows, no browser engine, no OpenGL driver and no image-format
# plugin is mapped (the browser view and its GL context come with the first page
# shown; the icons are SVG).
#   start_up_libraries.sh PROGRAM
# Exit 77 (skipped) when a tool is missing outside CI; in CI a missing tool fails.
set -euo pipefail

program=$(realpath "$1")
# shellcheck source=require_tools.sh
source "$(dirname "$0")/require_tools.sh"
require_tools Xvfb xdotool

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
cd "$work"

exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 10 -u "$display_fd" display_number || { echo "FAIL: Xvfb gave no display number" >&2; exit 1; }
exec {display_fd}<&-
export DISPLAY=":$display_number" QT_QPA_PLATFORM=xcb HOME="$work"

"$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=($program_pid)
for _ in $(seq 150); do
  [ -n "$(xdotool search --onlyvisible --name '^Tagloom 3\.0$' 2>/dev/null)" ] && break
  sleep 0.1
done
[ -n "$(xdotool search --onlyvisible --name '^Tagloom 3\.0$' 2>/dev/null)" ] || {
  echo "FAIL: the main window did not show" >&2; cat "$work/program.log" >&2; exit 1; }
sleep 1 # let the first paint and the start-up timers run

mapped=$(awk '{print $6}' "/proc/$program_pid/maps" | sort -u)
unwanted=$(grep -E 'libQt6WebEngine|/dri/|libGLX_mesa|libLLVM|/imageformats/' <<<"$mapped" || true)
if [ -n "$unwanted" ]; then
  echo "FAIL: mapped at start-up:" >&2
  echo "$unwanted" >&2
  exit 1
fi
echo "PASS: $(grep -c . <<<"$mapped") files mapped, none of them unwanted"
