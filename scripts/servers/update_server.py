"""A loopback HTTPS server standing in for the update service and its file host.

usage: update_server.py <state-folder>
Serves the files a test puts under <state>/docroot for GET and POST alike. Beside a file
NAME a test may put NAME.status (the status code), NAME.headers (extra header lines) and
NAME.truncate (the body is cut short of its announced length). Every request is appended
to <state>/requests.log as one JSON line (method, path, headers, body in base64), and once
its reply has ended, sent or cut off by the client, the bytes of body that went out are
appended to <state>/sent.log as "path<TAB>bytes". When listening, writes <state>/endpoint:
port, ca and docroot as key=value lines.
"""
import base64
import http.server
import json
import os
import ssl
import sys
import threading
import urllib.parse


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    lock = threading.Lock()

    def log_message(self, fmt, *args):
        pass

    def record(self, body):
        entry = {"method": self.command, "path": self.path,
                 "headers": {k.lower(): v for k, v in self.headers.items()},
                 "body": base64.b64encode(body).decode("ascii")}
        with Handler.lock, open(os.path.join(self.server.state, "requests.log"), "a") as f:
            f.write(json.dumps(entry) + "\n")

    def answer(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        self.record(body)
        name = urllib.parse.unquote(self.path.split("?", 1)[0]).lstrip("/")
        root = os.path.realpath(self.server.docroot)
        path = os.path.realpath(os.path.join(root, name))
        if not path.startswith(root + os.sep) or not os.path.isfile(path):
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        status = 200
        if os.path.isfile(path + ".status"):
            status = int(open(path + ".status").read().strip())
        with open(path, "rb") as f:
            data = f.read()
        truncate = os.path.isfile(path + ".truncate")
        self.send_response(status)
        if os.path.isfile(path + ".headers"):
            for line in open(path + ".headers", encoding="utf-8").read().splitlines():
                if ":" in line:
                    key, value = line.split(":", 1)
                    self.send_header(key.strip(), value.strip())
        self.send_header("Content-Length", str(len(data) + (1000 if truncate else 0)))
        if truncate:
            self.send_header("Connection", "close")
        self.end_headers()
        sent, cut = 0, False
        try:
            for at in range(0, len(data), 65536):
                self.wfile.write(data[at:at + 65536])
                sent += len(data[at:at + 65536])
            self.wfile.flush()
        except OSError:
            cut = True
            self.close_connection = True
        with Handler.lock, open(os.path.join(self.server.state, "sent.log"), "a") as f:
            f.write("%s\t%d\n" % (self.path, sent))
        if cut:
            return
        if truncate:
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(2)

    do_GET = answer
    do_POST = answer


def main(state):
    docroot = os.path.join(state, "docroot")
    os.makedirs(docroot, exist_ok=True)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.state, server.docroot = state, docroot
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(state, "server.pem"), os.path.join(state, "key.pem"))
    server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(os.path.join(state, "endpoint.tmp"), "w") as f:
        f.write("port=%d\nca=%s\ndocroot=%s\n" % (server.server_address[1], os.path.join(state, "ca.pem"), docroot))
    os.rename(os.path.join(state, "endpoint.tmp"), os.path.join(state, "endpoint"))
    server.serve_forever()


if __name__ == "__main__":
    main(sys.argv[1])
