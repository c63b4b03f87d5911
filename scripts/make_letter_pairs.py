#!/usr/bin/env python3
"""Writes src/text/russian_letter_pairs.h: how likely each Russian letter is
after each other letter (and at a word's start), from the Russian message
catalogues of the system (/usr/share/locale/ru/LC_MESSAGES/*.mo), counted over
every word of their translations. Ё counts as Е, case is ignored.

Each value is 2 * log2(p / (1/32)), rounded and kept within -20..10, where p is
the letter's share after the previous one (a half added to every count).
Run: python3 scripts/make_letter_pairs.py
"""
import glob
import math
import pathlib
import re
import struct

LETTERS = 'абвгдежзийклмнопрстуфхцчшщъыьэюя'
CATALOGUES = '/usr/share/locale/ru/LC_MESSAGES/*.mo'
OUT = pathlib.Path(__file__).resolve().parent.parent / 'src' / 'text' / 'russian_letter_pairs.h'


def translations(path):
    data = pathlib.Path(path).read_bytes()
    if len(data) < 20:
        return
    order = '<' if struct.unpack('<I', data[:4])[0] == 0x950412de else '>'
    count, _, table = struct.unpack(order + '3I', data[8:20])
    for i in range(count):
        length, offset = struct.unpack(order + '2I', data[table + 8 * i:table + 8 * i + 8])
        try:
            yield data[offset:offset + length].decode('utf-8')
        except UnicodeDecodeError:
            continue


def main():
    index = {c: i for i, c in enumerate(LETTERS)}
    start = len(LETTERS)
    counts = [[0] * len(LETTERS) for _ in range(start + 1)]
    letters = 0
    for path in sorted(glob.glob(CATALOGUES)):
        for text in translations(path):
            for word in re.findall('[а-яёА-ЯЁ]+', text):
                previous = start
                for c in word.lower().replace('ё', 'е'):
                    counts[previous][index[c]] += 1
                    previous = index[c]
                    letters += 1
    rows = []
    for row in counts:
        total = sum(row) + 0.5 * len(LETTERS)
        values = [max(-20, min(10, round(2 * math.log2((n + 0.5) / total * len(LETTERS))))) for n in row]
        rows.append('    {' + ', '.join('%d' % v for v in values) + '},')
    names = [c for c in LETTERS] + ['word start']
    OUT.write_text(
        '#pragma once\n'
        '// Made by scripts/make_letter_pairs.py from the Russian message catalogues of\n'
        '// a Debian 12 system (%d letters): row: the previous letter (а..я, then a\n'
        '// word\'s start), column: the letter (а..я); ё counts as е. Each value is\n'
        '// 2 * log2(p / (1/32)) for the share p of the letter after the previous one.\n'
        '\n'
        'constexpr signed char RussianLetterPairs[33][32] = {\n%s\n};\n'
        % (letters, '\n'.join(rows)), encoding='utf-8')
    print('%d letters; wrote %s' % (letters, OUT))


if __name__ == '__main__':
    main()
