#!/usr/bin/python3
"""A proxy on 127.0.0.1 for the tests of --proxy: `http` (requests in absolute form, passed on) or
`socks5h` (RFC 1928, host names looked up by the proxy). Whatever a client asks for, it is passed to
the stand-in at UPSTREAM_PORT, so that nothing leaves the machine. Prints its port, then writes a
line to LOG for each request it passes: "GET ADDRESS SECONDS" of an http request (SECONDS: when its
line came, on the monotonic clock), "CONNECT HOST:PORT" of a socks one (HOST as the client named it).
bench/figures.py measures --wait with it."""
import socket
import struct
import sys
import threading
import time

kind, upstream_port, log_path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
log_lock = threading.Lock()


def log(line):
    with log_lock, open(log_path, "a") as log_file:
        log_file.write(line + "\n")


def read_exactly(connection, count):
    data = b""
    while len(data) < count:
        chunk = connection.recv(count - len(data))
        if not chunk:
            raise ConnectionError("closed")
        data += chunk
    return data


def pass_on(source, target, watch):
    try:
        while chunk := source.recv(65536):
            if watch:
                for line in chunk.split(b"\r\n"):
                    if line.startswith(b"GET "):
                        log(line.decode("latin-1").rsplit(" ", 1)[0] + f" {time.monotonic():.6f}")
            target.sendall(chunk)
    except OSError:
        pass
    finally:
        for end in (source, target):
            try:
                end.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def socks_handshake(client):
    version, methods = read_exactly(client, 2)
    read_exactly(client, methods)
    client.sendall(b"\x05\x00")
    version, command, _, address_type = read_exactly(client, 4)
    if address_type == 3:
        host = read_exactly(client, read_exactly(client, 1)[0]).decode()
    elif address_type == 1:
        host = socket.inet_ntoa(read_exactly(client, 4))
    else:
        host = "[" + socket.inet_ntop(socket.AF_INET6, read_exactly(client, 16)) + "]"
    port = struct.unpack(">H", read_exactly(client, 2))[0]
    log(f"CONNECT {host}:{port}")
    client.sendall(b"\x05\x00\x00\x01\x00\x00\x00\x00\x00\x00")


def serve(client):
    try:
        if kind == "socks5h":
            socks_handshake(client)
        upstream = socket.create_connection(("127.0.0.1", upstream_port))
    except (OSError, ValueError):
        client.close()
        return
    threading.Thread(target=pass_on, args=(upstream, client, False), daemon=True).start()
    pass_on(client, upstream, kind == "http")


listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(64)
print(listener.getsockname()[1], flush=True)
while True:
    connection, _ = listener.accept()
    threading.Thread(target=serve, args=(connection,), daemon=True).start()
