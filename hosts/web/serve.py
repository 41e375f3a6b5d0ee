#!/usr/bin/env python3
"""Serves the web build's site (plain static files) on this machine only, for playing it:

    serve.py SITE_DIR [--port N]

Any static host serves the same folder as it is; this one only adds the content types that old
Pythons lack (.wasm, .webmanifest). Prints the address to open.
"""

import argparse
import functools
import http.server
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".webmanifest": "application/manifest+json",
         ".json": "application/json"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def log_message(self, *args):
        pass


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
