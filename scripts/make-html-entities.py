#!/usr/bin/env python3
"""Writes src/editor/html_entity_table.inc: the named character references of
the HTML standard that end in a semicolon, sorted by name. Python's
html.entities.html5 is a copy of the standard's entities.json."""
import html.entities
import pathlib

rows = []
for name, text in sorted(html.entities.html5.items()):
    if not name.endswith(';'):
        continue
    points = [ord(c) for c in text] + [0]
    rows.append('{"%s", 0x%X, 0x%X},' % (name[:-1], points[0], points[1]))
rows.sort(key=lambda row: row.split('"')[1].encode())

target = pathlib.Path(__file__).resolve().parent.parent / 'src' / 'editor' / 'html_entity_table.inc'
target.write_text('// Written by scripts/make-html-entities.py: name, first and second code point.\n'
                  + '\n'.join(rows) + '\n')
print(len(rows), 'references')
