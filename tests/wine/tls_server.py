#!/usr/bin/env python3
"""A small HTTPS server on the loopback address for the update probe: serves the files of a
folder with their Content-Length, and two redirects: /here to /probe.bin on the same host,
/away to the same file named by another host (127.0.0.1). Ends by itself after a minute.
Usage: tls_server.py <folder> <port> <cert.pem> <key.pem>"""
import http.server
import ssl
import sys
import threading

folder, port, cert, key = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=folder, **kwargs)

    def do_GET(self):
        target = {"/here": "/probe.bin", "/away": f"https://127.0.0.1:{port}/probe.bin"}.get(self.path)
        if target is None:
            return super().do_GET()
        self.send_response(302)
        self.send_header("Location", target)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
threading.Timer(60, server.shutdown).start()
server.serve_forever()
