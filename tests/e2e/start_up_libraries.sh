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

# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"
cd "$work"

fail() {
  echo "FAIL: $*" >&2
  cat "$work/program.log" >&2 2>/dev/null || true
  exit 1
}

start_xvfb 1024x768
export HOME="$work"
"$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=($program_pid)
wait_for "the main window" xdotool search --onlyvisible --name '^Tagloom 3\.0$'
sleep 1 # let the first paint and the start-up timers run

mapped=$(awk '{print $6}' "/proc/$program_pid/maps" | sort -u)
unwanted=$(grep -E 'libQt6WebEngine|/dri/|libGLX_mesa|libLLVM|/imageformats/' <<<"$mapped" || true)
[ -z "$unwanted" ] || fail "mapped at start-up:"$'\n'"$unwanted"
echo "PASS: $(grep -c . <<<"$mapped") files mapped, none of them unwanted"
