#!/usr/bin/env bash
# An install into a temporary prefix holds the programs, the desktop entry, the
# icons, the AppStream metadata and the man pages, and the desktop validators
# accept them; the installed program answers --version and --help without a display.
#   install_validates.sh BUILD_DIR
# Exit 77 (skipped) when a validator is missing outside CI; in CI that fails.
set -euo pipefail

build=$(realpath "$1")
# shellcheck source=require_tools.sh
source "$(dirname "$0")/require_tools.sh"
require_tools desktop-file-validate appstreamcli

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.example.Tagloom
expected=(
  bin/tagloom bin/tagloom-gen libexec/tagloom-mdb-reader libexec/tagloom-html-check
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/$id.svg
  share/man/man1/tagloom.1 share/man/man1/tagloom-gen.1
  share/doc/Tagloom/help.rtf
)
for size in 16 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
status=0
for file in "${expected[@]}"; do
  if [ ! -s "$prefix/$file" ]; then
    echo "FAIL: not installed: $file" >&2
    status=1
  fi
done

desktop-file-validate "$prefix/share/applications/$id.desktop" || status=1
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null 2>&1 \
  || appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || status=1
# "Open with" hands the entry one file, which the program opens in its window.
grep -q '^Exec=tagloom --open %f$' "$prefix/share/applications/$id.desktop" || { echo "FAIL: Exec does not open a file" >&2; status=1; }
grep -q '^MimeType=.*text/html;' "$prefix/share/applications/$id.desktop" || { echo "FAIL: no MimeType for HTML" >&2; status=1; }
[ ! -e "$prefix/bin/tagloom-mdb-reader" ] || { echo "FAIL: the table reader's helper is installed as a command" >&2; status=1; }

# No display at all: --version and --help must not need one.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/tagloom" --version) || status=1
[ "$version" = "tagloom 3.0" ] || { echo "FAIL: tagloom --version printed '$version'" >&2; status=1; }
help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/tagloom" --help) || status=1
grep -q -- '--version' <<<"$help" && grep -q -- '--open FILE' <<<"$help" || { echo "FAIL: tagloom --help" >&2; status=1; }
[ "$("$prefix/bin/tagloom-gen" --version)" = "tagloom-gen 3.0" ] || { echo "FAIL: tagloom-gen --version" >&2; status=1; }
exit $status
