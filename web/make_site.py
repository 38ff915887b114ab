#!/usr/bin/env python3
"""Puts the built page together as the site a static host serves (docs/web-hosting.md).

The game's files get their content's hash in their names (yoink_web.<hash>.js, .wasm, .data), so
that a host may cache them for ever; the page, the service worker and the manifest keep fixed
names and are checked each visit. The service worker's cache is named by the version (a hash of
every file it holds), and its list is every file of that version. Each text and binary file gets
its .gz and .br beside it.

Usage: make_site.py GAME_DIR ICON_DIR WEB_SOURCE_DIR SITE_DIR
  GAME_DIR  the emscripten build (yoink_web.js/.wasm/.data, third-party-notices.txt)
  ICON_DIR  `yoink icon ICON_DIR --sizes 48,192,512` output (<N>x<N>/apps/yoink.png)
"""
import gzip
import hashlib
import json
import shutil
import subprocess
import sys
from pathlib import Path

import brotli

BACKGROUND = '#5ec8ff'  # the page's and the boot screen's sky
COMPRESSED = {'.html', '.js', '.wasm', '.data', '.txt', '.webmanifest', '.ico', '.json'}


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def main(game, icons, source, site):
    if site.exists():
        shutil.rmtree(site)
    site.mkdir(parents=True)
    names = {}
    for suffix in ('.js', '.wasm', '.data'):
        data = (game / f'yoink_web{suffix}').read_bytes()
        names[f'yoink_web{suffix}'] = f'yoink_web.{digest(data)}{suffix}'
        (site / names[f'yoink_web{suffix}']).write_bytes(data)
    shutil.copy(game / 'third-party-notices.txt', site)

    icon = lambda n: icons / f'{n}x{n}' / 'apps' / 'yoink.png'
    for n in (192, 512):
        shutil.copy(icon(n), site / f'icon-{n}.png')
    # A maskable icon is cut to any shape by the phone: the drawing inside the safe circle (80%),
    # the sky colour to the edges.
    subprocess.run(['convert', str(icon(512)), '-resize', '80%', '-background', BACKGROUND, '-gravity', 'center',
                    '-extent', '512x512', '-alpha', 'remove', str(site / 'icon-maskable-512.png')], check=True)
    subprocess.run(['convert', str(icon(48)), '-define', 'icon:auto-resize=48,32,16', str(site / 'favicon.ico')],
                   check=True)
    manifest = {
        'name': 'Yoink',
        'short_name': 'Yoink',
        'description': 'Grab enemies, their bullets and shields with a gravity-gun hand and throw them back.',
        'id': './',
        'start_url': './',
        'scope': './',
        'display': 'fullscreen',
        'orientation': 'portrait',
        'theme_color': BACKGROUND,
        'background_color': BACKGROUND,
        'icons': [
            {'src': 'icon-192.png', 'sizes': '192x192', 'type': 'image/png', 'purpose': 'any'},
            {'src': 'icon-512.png', 'sizes': '512x512', 'type': 'image/png', 'purpose': 'any'},
            {'src': 'icon-maskable-512.png', 'sizes': '512x512', 'type': 'image/png', 'purpose': 'maskable'},
        ],
    }
    (site / 'manifest.webmanifest').write_text(json.dumps(manifest, indent=2) + '\n')

    page = (source / 'index.html').read_text()
    page = page.replace('@SCRIPT@', names['yoink_web.js']).replace('@FILES@', json.dumps(names))
    (site / 'index.html').write_text(page)

    offline = ['./', 'index.html', 'manifest.webmanifest', 'favicon.ico', 'icon-192.png', 'icon-512.png',
               'icon-maskable-512.png'] + sorted(names.values())
    version = digest(b''.join((site / f).read_bytes() for f in offline if f != './'))
    worker = (source / 'sw.js').read_text().replace('@VERSION@', version).replace('@FILES@', json.dumps(offline))
    (site / 'sw.js').write_text(worker)

    for f in sorted(site.iterdir()):
        if f.suffix in COMPRESSED or f.name == 'sw.js':
            data = f.read_bytes()
            with open(f'{f}.gz', 'wb') as out:  # no name, no time: the same input gives the same file
                out.write(gzip.compress(data, 9, mtime=0))
            Path(f'{f}.br').write_bytes(brotli.compress(data, quality=11))
    print(f'site: version {version}, {len(offline) - 1} files offline')


if __name__ == '__main__':
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*map(Path, sys.argv[1:]))
