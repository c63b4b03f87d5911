# Sourced by the end-to-end scripts: require_tools TOOL... ends the script with
# 77 (skipped) when a tool is missing outside CI, and fails in CI, where
# scripts/install-deps.sh installs them all.
require_tools() {
  local missing=() tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ -n "${CI:-}" ]; then
    echo "FAIL: missing ${missing[*]} (scripts/install-deps.sh installs them)" >&2
    exit 1
  fi
  echo "SKIP: missing ${missing[*]}"
  exit 77
}
