#!/usr/bin/env python3
"""Serves the site on 127.0.0.1 the way docs/web-hosting.md asks a static host to: each file's
precompressed .br or .gz when the browser takes it (Content-Encoding, Vary), the right types
(application/wasm above all), the hashed game files cached for good and everything else checked
each visit.

Usage: serve.py SITE_DIR PORT
"""
import email.utils
import os
import re
import sys
from functools import partial
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.txt': 'text/plain; charset=utf-8',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
}
# yoink_web.<hash>.js and the like: a new version has new names.
HASHED = re.compile(r'\.[0-9a-f]{12}\.[a-z]+$')


def cache_control(name):
    return 'public, max-age=31536000, immutable' if HASHED.search(name) else 'no-cache'


def encodings(accept):
    """The codings the request takes, in the order they are served: brotli first."""
    taken = set()
    for part in accept.split(','):
        coding, _, params = part.strip().partition(';')
        if params.strip().replace(' ', '') in ('q=0', 'q=0.0', 'q=0.00', 'q=0.000'):
            continue
        taken.add(coding.strip().lower())
    return [(c, s) for c, s in (('br', '.br'), ('gzip', '.gz')) if c in taken]


class SiteHandler(SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split('?', 1)[0].endswith('/'):
                return super().send_head()  # the redirect to the folder's '/'
            path = os.path.join(path, 'index.html')
        base, ext = os.path.splitext(path)
        if ext in ('.br', '.gz') or not os.path.isfile(path):
            self.send_error(404, 'File not found')
            return None
        served, coding = path, None
        for c, suffix in encodings(self.headers.get('Accept-Encoding', '')):
            if os.path.isfile(path + suffix):
                served, coding = path + suffix, c
                break
        f = open(served, 'rb')
        stat = os.fstat(f.fileno())
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(ext, 'application/octet-stream'))
        if coding:
            self.send_header('Content-Encoding', coding)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Content-Length', str(stat.st_size))
        self.send_header('Last-Modified', email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_header('Cache-Control', cache_control(os.path.basename(path)))
        self.send_header('X-Content-Type-Options', 'nosniff')
        self.end_headers()
        return f

    def log_message(self, fmt, *args):
        sys.stderr.write('serve: ' + (fmt % args) + '\n')


def main(site, port):
    server = ThreadingHTTPServer(('127.0.0.1', int(port)), partial(SiteHandler, directory=site))
    server.serve_forever()


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
