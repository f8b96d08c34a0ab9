#!/usr/bin/env python3
"""The update server of the end-to-end run.

The check (/update.php) offers a newer version; its installer's signature is sent whole
and the installer (/Cofrix.exe) half way, the file <release>.half is made, and the
transfer is held there until the file <release> exists; then the connection is cut, so
the download ends below 100 % after the test has seen the progress.

Usage: update-server.py <port> <release>
"""
import http.server
import os
import sys
import time

PORT = int(sys.argv[1])
RELEASE = sys.argv[2]
# Whole 64 KiB blocks: a reader that fills its buffer before returning gets all of the half.
SIZE = 1024 * 1024


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path.startswith("/update.php"):
            body = f"!*!Cofrix!*!9.0.0!*!http://127.0.0.1:{PORT}/Cofrix.exe!*!".encode()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        if self.path.endswith(".sig"):
            # Never checked: the installer it would sign does not arrive whole.
            self.send_response(200)
            self.send_header("Content-Length", "64")
            self.end_headers()
            self.wfile.write(b"\0" * 64)
            return
        self.send_response(200)
        self.send_header("Content-Length", str(SIZE))
        self.end_headers()
        self.wfile.write(b"\0" * (SIZE // 2))
        self.wfile.flush()
        open(RELEASE + ".half", "w").close()
        while not os.path.exists(RELEASE):
            time.sleep(0.1)
        self.close_connection = True

    def log_message(self, *args):
        pass


http.server.ThreadingHTTPServer(("127.0.0.1", PORT), Handler).serve_forever()
