"""The FTP test server for the tests of the program's FTP layer, on 127.0.0.1 only.

usage: pyftpdlib_server.py <state-folder> <listings-folder>

Reads the password of the test account from <state>/password and the TLS files made by
test_certificates.py from the state folder. Serves three ports and then writes
<state>/endpoint ("key=value" lines) for the tests:
  port          the account "taldrix" in <state>/root; TLS when the client asks for it
                (AUTH TLS), MLSD offered.
  tls_port      the same account, but USER, PASS and every data connection are refused
                until TLS is up: a client that sends its login in the clear fails here.
  hostile_port  a server that misbehaves on purpose; one process per connection, so a
                connection's process can die without taking the others along. The user
                name chooses the misbehaviour; any password is accepted:
                  mlsd, list, dos  the listing is <listings>/<user>.txt as it is; only "mlsd"
                                   announces MLST in its FEAT reply and answers MLSD, the
                                   others answer LIST
                  stall            RETR of payload.bin (1 MiB) sends 64 KiB, then nothing, keeping both
                                   connections open
                  drop             RETR sends 64 KiB, then resets the data connection and
                                   answers 426; LIST answers <listings>/drop.txt
                  die              RETR sends 64 KiB, then the connection's process is
                                   killed (SIGKILL)
                  loop             a folder that lists itself: every CWD succeeds without
                                   moving, LIST answers <listings>/loop.txt (a folder "sub",
                                   names that would leave the folder or hold control
                                   characters, files, in facts form
                                   so that files come before the folder); its files hold
                                   "hostile\n"
                  locked           login refused with a 530 text of the server's own
                  echo             login refused with a 530 text that repeats the password
                  cutstor          may write in <state>/uploads; an upload's data connection
                                   is reset once 64 KiB have arrived (426), and what arrived
                                   is kept, as a stock server does
                  norename         may write in <state>/uploads too, but RNFR is refused
"""
import logging
import os
import signal
import socket
import struct
import sys

from pyftpdlib.authorizers import AuthenticationFailed, DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer, MultiprocessFTPServer

HOST = "127.0.0.1"
USER = "taldrix"
PARTIAL = bytes(range(256)) * 256  # 64 KiB
LOCKED_TEXT = "Login incorrect: konto zablokowane do jutra."


def listening_socket():
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind((HOST, 0))
    s.listen(64)
    return s


class MainDTP(TLS_DTPHandler):
    def readable(self):
        # A client may begin TLS on a data connection before it sends the transfer command;
        # the stock handler takes early input for a closed connection and drops it.
        if self._ssl_accepting:
            return True
        if self._ssl_established and not self.receive and not self._initialized:
            return self._ssl_want_read
        return super().readable()


class MainHandler(TLS_FTPHandler):
    dtp_handler = MainDTP
    # A refused login answers at once: the tests drive their own timing.
    auth_failed_timeout = 0
    banner = "Taldrix test server ready."

    # Listings are logged with the folder they list, so a test can count those of its own
    # folders while other tests use the server too.
    def ftp_LIST(self, path):
        logging.info("listing %s", self.fs.fs2ftp(path))
        return super().ftp_LIST(path)

    def ftp_MLSD(self, path):
        logging.info("listing %s", self.fs.fs2ftp(path))
        return super().ftp_MLSD(path)

    @classmethod
    def get_ssl_context(cls):
        if cls.ssl_context is None:
            context = super().get_ssl_context()
            # Clients resume the control connection's TLS session on data connections;
            # without a session context OpenSSL refuses that and resets the connection.
            context.set_session_id(b"taldrix-test")
        return cls.ssl_context


class StrictHandler(MainHandler):
    tls_control_required = True
    tls_data_required = True


class HostileAuthorizer(DummyAuthorizer):
    def __init__(self, home, loop_home):
        super().__init__()
        for user in ("mlsd", "list", "dos", "stall", "drop", "die"):
            self.add_user(user, "", home, perm="elr")
        # The folder that lists itself takes files and lets them go again, so that a walk
        # that sends as well as fetches can run into it.
        self.add_user("loop", "", loop_home, perm="elrwd")

    def add_upload_users(self, uploads_home):
        self.add_user("cutstor", "", uploads_home, perm="elrwdf")
        self.add_user("norename", "", uploads_home, perm="elrwdf")

    def validate_authentication(self, username, password, handler):
        if username == "locked":
            raise AuthenticationFailed(LOCKED_TEXT)
        if username == "echo":
            raise AuthenticationFailed("Login incorrect: wrong password " + password)
        if not self.has_user(username):
            raise AuthenticationFailed("Login incorrect.")


class HostileDTP(DTPHandler):
    def close_when_done(self):
        user = self.cmd_channel.username
        if self.cmd == "RETR" and user in ("stall", "drop"):
            return  # "stall" keeps the connection open; "drop" ends it from its producer
        super().close_when_done()

    def drop(self):
        self.transfer_finished = False
        self._resp = ("426 Data connection dropped; transfer aborted.", logging.warning)
        try:
            self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        except OSError:
            pass
        self.close()


    def handle_read(self):
        if self.receive and self.cmd_channel.username == "cutstor" and self.tot_bytes_received >= len(PARTIAL):
            self.drop()
            return
        super().handle_read()

    handle_read_event = handle_read


class PartialDownload:
    """Hands 64 KiB to the data connection; asked for more, it misbehaves."""

    def __init__(self, handler):
        self.handler = handler
        self.sent = False

    def more(self):
        if not self.sent:
            self.sent = True
            return PARTIAL
        if self.handler.username == "die":
            os.kill(os.getpid(), signal.SIGKILL)
        channel = self.handler.data_channel
        if channel is not None:
            self.handler.ioloop.call_later(0, channel.drop)
        return b""


class HostileHandler(FTPHandler):
    auth_failed_timeout = 0
    dtp_handler = HostileDTP
    banner = "Taldrix hostile test server ready."
    listings = None

    def ftp_FEAT(self, line):
        if self.username == "mlsd":
            return super().ftp_FEAT(line)
        self.proto_cmds = {k: v for k, v in type(self).proto_cmds.items() if k not in ("MLST", "MLSD")}
        try:
            return super().ftp_FEAT(line)
        finally:
            del self.proto_cmds

    def serve_listing(self, cmd):
        if cmd != ("MLSD" if self.username == "mlsd" else "LIST"):
            self.respond("500 This account answers the other listing command.")
            return
        path = os.path.join(self.listings, self.username + ".txt")
        data = b""
        if os.path.isfile(path):
            with open(path, "rb") as f:
                data = f.read()
        self.push_dtp_data(data, cmd=cmd)

    def ftp_LIST(self, path):
        self.serve_listing("LIST")

    def ftp_MLSD(self, path):
        self.serve_listing("MLSD")

    def ftp_CWD(self, path):
        if self.username == "loop":
            self.respond('250 "/" is the current directory.')
            return
        return super().ftp_CWD(path)

    def ftp_RNFR(self, path):
        if self.username == "norename":
            self.respond("550 Renaming is not allowed here.")
            return
        return super().ftp_RNFR(path)

    def ftp_RETR(self, file):
        if self.username == "stall":
            self.push_dtp_data(PARTIAL, cmd="RETR")
        elif self.username in ("drop", "die"):
            self.push_dtp_data(PartialDownload(self), isproducer=True, cmd="RETR")
        else:
            super().ftp_RETR(file)


def main(state, listings):
    logging.basicConfig(filename=os.path.join(state, "pyftpdlib.log"), level=logging.INFO,
                        format="%(asctime)s %(process)d %(message)s")
    with open(os.path.join(state, "password")) as f:
        password = f.read().strip()
    root = os.path.join(state, "root")
    hostile_home = os.path.join(state, "hostile")
    os.makedirs(root, exist_ok=True)
    os.makedirs(hostile_home, exist_ok=True)
    with open(os.path.join(hostile_home, "payload.bin"), "wb") as f:
        f.write(PARTIAL * 16)
    loop_home = os.path.join(state, "loop")
    os.makedirs(loop_home, exist_ok=True)
    for name in ("ok.txt", "inner.txt", "out.txt"):
        with open(os.path.join(loop_home, name), "wb") as f:
            f.write(b"hostile\n")

    authorizer = DummyAuthorizer()
    authorizer.add_user(USER, password, root, perm="elradfmwMT")
    MainHandler.authorizer = authorizer
    MainHandler.certfile = os.path.join(state, "server.pem")
    MainHandler.keyfile = os.path.join(state, "key.pem")
    uploads_home = os.path.join(state, "uploads")
    os.makedirs(uploads_home, exist_ok=True)
    HostileHandler.authorizer = HostileAuthorizer(hostile_home, loop_home)
    HostileHandler.authorizer.add_upload_users(uploads_home)
    HostileHandler.listings = listings

    main_socket, strict_socket, hostile_socket = listening_socket(), listening_socket(), listening_socket()
    child = os.fork()
    if child == 0:
        main_socket.close()
        strict_socket.close()
        MultiprocessFTPServer(hostile_socket, HostileHandler).serve_forever(handle_exit=False)
        os._exit(0)
    hostile_port = hostile_socket.getsockname()[1]
    hostile_socket.close()

    servers = [FTPServer(main_socket, MainHandler), FTPServer(strict_socket, StrictHandler)]
    endpoint = {
        "host": HOST,
        "port": main_socket.getsockname()[1],
        "tls_port": strict_socket.getsockname()[1],
        "hostile_port": hostile_port,
        "user": USER,
        "password": password,
        "ca": os.path.join(state, "ca.pem"),
        "root": root,
        "mlsd": 1,
    }
    tmp = os.path.join(state, "endpoint.tmp")
    with open(tmp, "w") as f:
        f.write("".join("%s=%s\n" % item for item in endpoint.items()))
    os.rename(tmp, os.path.join(state, "endpoint"))

    def stop(*_):
        try:
            os.kill(child, signal.SIGTERM)
        except OSError:
            pass
        os._exit(0)

    signal.signal(signal.SIGTERM, stop)
    servers[0].serve_forever(handle_exit=False)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
