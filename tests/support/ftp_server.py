"""A real FTP server for the tests, on 127.0.0.1 and a free port.

Prints the bound port on the first line of standard output, then serves until
it is killed. Modes:
  default     pyftpdlib with one user (read/write on --home)
  --silent    accepts connections and never answers (a dead server)
Options of the default mode:
  --no-mlsd   the server does not know MLSD (bare-name listings only)
  --no-rename the server refuses RNFR (uploads cannot be renamed)
  --stall NAME  a RETR or SIZE of a file called NAME never gets an answer
  --throttle N  data connections receive at most N bytes a second
  --throttle-down N  data connections send at most N bytes a second
  --tls DIR   explicit TLS with a self-signed certificate for 127.0.0.1,
              written as DIR/cert.pem (the tests trust it as their CA)
"""
import argparse
import datetime
import os
import socket
import sys
import threading
import time


def silent():
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.bind(("127.0.0.1", 0))
    s.listen(16)
    print(s.getsockname()[1], flush=True)
    held = []
    while True:
        conn, _ = s.accept()
        held.append(conn)  # keep it open, never write


def make_cert(folder):
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import rsa
    from cryptography.x509.oid import NameOID
    import ipaddress

    key = rsa.generate_private_key(public_exponent=65537, key_size=2048)
    name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "127.0.0.1")])
    now = datetime.datetime.utcnow()
    cert = (x509.CertificateBuilder().subject_name(name).issuer_name(name)
            .public_key(key.public_key()).serial_number(x509.random_serial_number())
            .not_valid_before(now - datetime.timedelta(days=1))
            .not_valid_after(now + datetime.timedelta(days=2))
            .add_extension(x509.SubjectAlternativeName(
                [x509.IPAddress(ipaddress.ip_address("127.0.0.1"))]), critical=False)
            .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
            .sign(key, hashes.SHA256()))
    path = os.path.join(folder, "cert.pem")
    with open(path, "wb") as f:
        f.write(key.private_bytes(serialization.Encoding.PEM,
                                  serialization.PrivateFormat.TraditionalOpenSSL,
                                  serialization.NoEncryption()))
        f.write(cert.public_bytes(serialization.Encoding.PEM))
    return path


def serve(args):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import ThreadedFTPServer

    base = FTPHandler
    if args.tls:
        from pyftpdlib.handlers import TLS_FTPHandler
        base = TLS_FTPHandler

    class Handler(base):
        pass

    if args.tls:
        from OpenSSL import SSL
        cert = make_cert(args.tls)
        ctx = SSL.Context(SSL.TLS_SERVER_METHOD)
        ctx.use_certificate_chain_file(cert)
        ctx.use_privatekey_file(cert)
        # Clients resume the control connection's session on the data
        # connection; that needs a session id context.
        ctx.set_session_id(b"orb-test")
        Handler.certfile = cert
        Handler.ssl_context = ctx
        from pyftpdlib.handlers import TLS_DTPHandler

        class DTP(TLS_DTPHandler):
            # pyftpdlib closes a data connection that becomes readable
            # before its transfer command; a client that starts the TLS
            # handshake at once (as ours does) needs it kept open.
            def readable(self):
                if self._ssl_accepting:
                    return True
                return super().readable()

        Handler.dtp_handler = DTP
        Handler.tls_control_required = True
        Handler.tls_data_required = True

    Handler.proto_cmds = dict(base.proto_cmds)
    if args.no_mlsd:
        Handler.proto_cmds.pop("MLSD", None)
        Handler.proto_cmds.pop("MLST", None)
    if args.no_rename:
        Handler.proto_cmds.pop("RNFR", None)
        Handler.proto_cmds.pop("RNTO", None)
    if args.stall:
        stall_name = args.stall

        def ftp_RETR(self, file):
            if os.path.basename(file) == stall_name:
                time.sleep(3600)  # only this connection's thread waits
                return
            return base.ftp_RETR(self, file)

        def ftp_SIZE(self, path):
            if os.path.basename(path) == stall_name:
                time.sleep(3600)
                return
            return base.ftp_SIZE(self, path)

        Handler.ftp_RETR = ftp_RETR
        Handler.ftp_SIZE = ftp_SIZE

    if args.throttle or args.throttle_down:
        from pyftpdlib.handlers import ThrottledDTPHandler

        class Slow(ThrottledDTPHandler):
            read_limit = args.throttle
            write_limit = args.throttle_down

        Handler.dtp_handler = Slow

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.home, perm="elradfmwMT")
    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0.1  # a refused login answers at once
    Handler.passive_ports = None
    Handler.masquerade_address = None
    server = ThreadedFTPServer(("127.0.0.1", 0), Handler)
    print(server.address[1], flush=True)
    server.serve_forever()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--home")
    p.add_argument("--user", default="user")
    p.add_argument("--password", default="secret")
    p.add_argument("--silent", action="store_true")
    p.add_argument("--no-mlsd", action="store_true")
    p.add_argument("--no-rename", action="store_true")
    p.add_argument("--stall")
    p.add_argument("--tls")
    p.add_argument("--throttle", type=int, default=0)
    p.add_argument("--throttle-down", type=int, default=0)
    args = p.parse_args()
    import logging
    logging.basicConfig(level=logging.CRITICAL)  # keep the test output quiet
    if args.silent:
        silent()
    else:
        serve(args)


if __name__ == "__main__":
    sys.exit(main())
