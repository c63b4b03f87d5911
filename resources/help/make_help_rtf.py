#!/usr/bin/env python3
"""Builds help.rtf from help_source.txt.

The source is UTF-8 text, one paragraph a line: "# " a title, "## " a
section heading, "- " a list item, anything else a justified paragraph;
**text** is bold. The result is plain ASCII RTF: characters of
windows-1251 as \\'hh escapes, all others as \\uN with a '?' fallback.
Run it after editing the source: python3 make_help_rtf.py
"""
import pathlib
import re

HERE = pathlib.Path(__file__).resolve().parent


def escape(text):
    out = []
    for ch in text:
        if ch in '\\{}':
            out.append('\\' + ch)
        elif 0x20 <= ord(ch) < 0x7f:
            out.append(ch)
        else:
            try:
                out.append("\\'%02x" % ch.encode('cp1251')[0])
            except UnicodeEncodeError:
                for unit in range(0, len(ch.encode('utf-16-le')), 2):
                    value = int.from_bytes(ch.encode('utf-16-le')[unit:unit + 2], 'little', signed=True)
                    out.append('\\u%d?' % value)
    return ''.join(out)


def inline(text):
    parts = re.split(r'(\*\*.+?\*\*)', text)
    out = []
    for part in parts:
        if part.startswith('**') and part.endswith('**'):
            out.append('{\\b ' + escape(part[2:-2]) + '}')
        else:
            out.append(escape(part))
    return ''.join(out)


def paragraph(line):
    if line.startswith('## '):
        return '\\pard\\ql\\sb240\\sa120\\keepn{\\b\\fs26\\cf1 ' + inline(line[3:]) + '}\\par'
    if line.startswith('# '):
        return '\\pard\\qc\\sa240{\\b\\fs32\\cf1 ' + inline(line[2:]) + '}\\par'
    if line.startswith('- '):
        return '\\pard\\qj\\li360\\fi-240\\sa60 \\bullet  ' + inline(line[2:]) + '\\par'
    return '\\pard\\qj\\fi360\\sa120 ' + inline(line) + '\\par'


def main():
    lines = [line.rstrip() for line in (HERE / 'help_source.txt').read_text(encoding='utf-8').splitlines()]
    body = '\n'.join(paragraph(line) for line in lines if line)
    rtf = ('{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\n'
           '{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\n'
           '{\\colortbl ;\\red0\\green0\\blue128;}\n'
           '{\\*\\generator make_help_rtf.py;}\n'
           '\\f0\\fs22\n' + body + '\n}\n')
    (HERE / 'help.rtf').write_text(rtf, encoding='ascii', newline='\n')


if __name__ == '__main__':
    main()
