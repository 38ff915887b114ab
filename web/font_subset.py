#!/usr/bin/env python3
"""The page's one font: the CJK face cut down to every character the game can show.

Usage: font_subset.py FACE REPO OUT_FONT OUT_CHARS

The characters: printable ASCII, every character of REPO/assets (scenes, templates, the locale
table, the texts) and of the string literals of REPO/src (the design's own Chinese texts),
control characters aside, so the no-break spaces French puts before ! ? : and % (U+00A0,
U+202F) are in. A browser has no fallback face: a space the face lacks (WenQuanYi Micro Hei has
no U+202F) gets an empty glyph of a space's width, and any other character it lacks fails the
build, named. The font is cut again only when the characters or this script changed.
"""
import logging
import pathlib
import re
import sys
import unicodedata

from fontTools import subset
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

# Widths of the spaces the face may lack, as a fraction of its space's advance.
SPACES = {0x00A0: 1.0, 0x2007: 1.0, 0x2008: 0.5, 0x2009: 0.5, 0x200A: 0.25, 0x202F: 0.5}
LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')


def characters(repo):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    assets = repo / 'assets'
    for f in list(assets.rglob('*.json')) + list((assets / 'texts').glob('*')):
        chars.update(f.read_text(encoding='utf-8'))
    for f in list((repo / 'src').rglob('*.cpp')) + list((repo / 'src').rglob('*.h')):
        for literal in LITERAL.findall(f.read_text(encoding='utf-8')):
            chars.update(literal)
    return sorted(c for c in chars if unicodedata.category(c) not in ('Cc', 'Cs'))


def add_space(font, cp, fraction):
    name = f'uni{cp:04X}'
    space = font['hmtx'][font.getBestCmap()[0x20]][0]
    order = font.getGlyphOrder() + [name]
    font.setGlyphOrder(order)
    font['glyf'].glyphOrder = order
    font['glyf'][name] = TTGlyphPen(None).glyph()
    font['hmtx'][name] = (round(space * fraction), 0)
    if 'vmtx' in font:  # a CJK face sets its glyphs in columns too
        font['vmtx'][name] = font['vmtx'][font.getBestCmap()[0x20]]
    for table in font['cmap'].tables:
        if table.isUnicode():
            table.cmap[cp] = name


def main(face, repo, out_font, out_chars):
    logging.getLogger('fontTools').setLevel(logging.ERROR)  # tables it drops are no news
    chars = characters(pathlib.Path(repo))
    text = ''.join(chars)
    out_font, out_chars = pathlib.Path(out_font), pathlib.Path(out_chars)
    if (out_font.exists() and out_chars.exists() and out_chars.read_text(encoding='utf-8') == text
            and out_font.stat().st_mtime >= pathlib.Path(__file__).stat().st_mtime):
        return 0
    font = TTFont(face, fontNumber=0)
    options = subset.Options()
    options.hinting = False
    options.desubroutinize = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    have = font.getBestCmap()
    missing = []
    for c in chars:
        cp = ord(c)
        if cp in have:
            continue
        if cp in SPACES:
            add_space(font, cp, SPACES[cp])
        else:
            missing.append(f'U+{cp:04X} {unicodedata.name(c, "?")}')
    if missing:
        print(f'font_subset: {face} has no glyph for: ' + ', '.join(missing), file=sys.stderr)
        return 1
    font.save(out_font)
    out_chars.write_text(text, encoding='utf-8')
    return 0


if __name__ == '__main__':
    if len(sys.argv) != 5:
        sys.exit(__doc__.split('\n\n')[1])
    sys.exit(main(*sys.argv[1:]))
