#!/usr/bin/env python3
"""Serves the web build's site on this machine only, as a CDN would serve it:

    serve.py SITE_DIR [--port N]

Each file goes out with its content type; a file the browser accepts compressed goes out as the
site's brotli (.br) or gzip (.gz) copy with its Content-Encoding (and Vary: Accept-Encoding); the
files named after their contents may be kept for a year (immutable), the page and the service
worker are asked for again each visit (no-cache). Prints the address to open.
"""

import argparse
import email.utils
import functools
import http.server
import os
import re
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".webmanifest": "application/manifest+json",
         ".json": "application/json", ".bin": "application/octet-stream", ".css": "text/css",
         ".html": "text/html; charset=utf-8", ".png": "image/png"}
# A name with a content hash in it (page.1a2b3c4d5e6f.js): its bytes never change.
HASHED = re.compile(r"\.[0-9a-f]{12}\.[A-Za-z0-9]+$")
LONG = "public, max-age=31536000, immutable"
SHORT = "no-cache"


def cache_control(name):
    return LONG if HASHED.search(name) else SHORT


def encodings(header):
    """The codings the request accepts (q=0 refuses one)."""
    accepted = set()
    for part in (header or "").split(","):
        bits = [b.strip() for b in part.split(";")]
        if bits[0] and not any(b.replace(" ", "") in ("q=0", "q=0.0", "q=0.00", "q=0.000") for b in bits[1:]):
            accepted.add(bits[0].lower())
    return accepted


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    # What Cache-Control says of every file when set (a test's server: no-store).
    cache_override = None

    def log_message(self, *args):
        pass

    def site_file(self):
        """The file a GET names, or None (then the usual handling answers)."""
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        return path if os.path.isfile(path) else None

    def send_site_file(self, path, head_only=False):
        name = os.path.basename(path)
        accepted = encodings(self.headers.get("Accept-Encoding"))
        body, coding = path, None
        for wanted, suffix in (("br", ".br"), ("gzip", ".gz")):
            if wanted in accepted and os.path.isfile(path + suffix):
                body, coding = path + suffix, wanted
                break
        size = os.path.getsize(body)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if coding:
            self.send_header("Content-Encoding", coding)
        if os.path.isfile(path + ".gz") or os.path.isfile(path + ".br"):
            self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(size))
        self.send_header("Cache-Control", self.cache_override or cache_control(name))
        self.send_header("Last-Modified", email.utils.formatdate(os.path.getmtime(path), usegmt=True))
        self.end_headers()
        if not head_only:
            with open(body, "rb") as f:
                self.copy_body(f)

    def copy_body(self, f):
        """Writes the file's bytes to the client (a test's server may slow or stop them)."""
        while True:
            chunk = f.read(64 * 1024)
            if not chunk:
                return
            self.wfile.write(chunk)

    def do_GET(self):
        path = self.site_file()
        if path is None:
            return super().do_GET()
        return self.send_site_file(path)

    def do_HEAD(self):
        path = self.site_file()
        if path is None:
            return super().do_HEAD()
        return self.send_site_file(path, head_only=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8000)
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), functools.partial(Handler, directory=args.site))
    print(f"The game is at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops serving)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
