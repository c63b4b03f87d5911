#!/bin/sh
# Writes each UTF-8 text of this folder (but the pure-ASCII one) in the three Cyrillic code pages:
# NAME.EXT gives NAME.cp1251.EXT, NAME.koi8-r.EXT and NAME.cp866.EXT.
set -eu
cd "$(dirname "$0")"
for source in *.txt *.html; do
  case "$source" in ascii.* | *.cp1251.* | *.koi8-r.* | *.cp866.*) continue ;; esac
  name=${source%.*}
  ext=${source##*.}
  for code in cp1251 koi8-r cp866; do
    iconv -f UTF-8 -t "$code" "$source" > "$name.$code.$ext"
  done
done
