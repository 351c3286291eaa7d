#!/usr/bin/env python3
"""Serves the browser build (build/web) on 127.0.0.1: `make web-run`.

usage: web_serve.py DIR [PORT] [--no-isolation]   (port 0 picks a free one)

The page is served cross-origin isolated, so it runs the build with threads;
--no-isolation serves it as most hosts do, for the build without them.
"""
import functools
import http.server
import sys

ISOLATED = "--no-isolation" not in sys.argv


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
        ".svg": "image/svg+xml",
    }

    def end_headers(self):
        # A new build is seen on the next load; the service worker keeps the offline copy.
        self.send_header("Cache-Control", "no-cache")
        # Cross-origin isolated: the page may share memory, so it runs the build with threads.
        if ISOLATED:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()


def main():
    if len([a for a in sys.argv[1:] if a != "--no-isolation"]) < 1:
        sys.exit(__doc__)
    args = [a for a in sys.argv[1:] if a != "--no-isolation"]
    directory = args[0]
    port = int(args[1]) if len(args) > 1 else 8270
    handler = functools.partial(Handler, directory=directory)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        kind = "with threads (cross-origin isolated)" if ISOLATED else "without threads"
        print(f"Cellblock: http://127.0.0.1:{server.server_address[1]}/ {kind} (Ctrl-C stops)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
