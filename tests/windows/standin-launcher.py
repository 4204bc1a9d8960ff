#!/usr/bin/env python3
"""Starts and stops the Linux stand-in, and the tests' proxy in front of it, for test programs under
Wine, which cannot run them themselves. Usage: standin-launcher.py STANDIN_PROGRAM. Listens on an
ephemeral port of 127.0.0.1 and writes it as the first line of its output, then answers, one JSON
body each:
  POST /start {"args": [...]}                 -> {"id": N, "line": the stand-in's first line}
  POST /start-proxy {"args": [KIND, UPSTREAM]} -> {"id": N, "line": the proxy's first line, its port}
  POST /proxy-log {"id": N}                   -> {"lines": what the proxy has logged so far}
  POST /stop  {"id": N, "signal": S}          -> {"status": its exit status, or 128 + the signal}
A stand-in is started with exactly the test's arguments and an empty environment, as RunningStandin
starts it on Linux; the proxy (tests/cli/proxies/loopback-proxy.py) as ProxyProcess starts it there,
with a log of the launcher's, since the test's own paths are Windows ones, which is removed when it
stops. /stop of one already stopped gives the same status again. Everything still running is
stopped when the launcher ends (SIGTERM or the end of its input)."""

import http.server
import itertools
import json
import os
import signal
import shutil
import subprocess
import sys
import tempfile
import threading

program = sys.argv[1]
proxy_script = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "../cli/proxies/loopback-proxy.py"))
log_folder = tempfile.mkdtemp(prefix="standin-launcher-")
lock = threading.Lock()
running = {}  # id -> Popen
statuses = {}  # id -> exit status once stopped
proxy_logs = {}  # id -> log path of a proxy still running
ids = itertools.count(1)


def drain(stream):
    while stream.read(4096):
        pass


def status_of(returncode):
    return 128 - returncode if returncode < 0 else returncode


class Launcher(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, code, document):
        body = json.dumps(document).encode()
        self.send_response(code)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
        self.close_connection = True

    def start(self, key, command, env):
        child = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE)
        line = child.stdout.readline().decode("utf-8", "replace").rstrip("\n")
        threading.Thread(target=drain, args=(child.stdout,), daemon=True).start()
        with lock:
            running[key] = child
        self.answer(200, {"id": key, "line": line})

    def do_POST(self):
        request = json.loads(self.rfile.read(int(self.headers.get("Content-Length", "0"))) or b"{}")
        if self.path == "/start":
            with lock:
                key = next(ids)
            self.start(key, [program] + request["args"], {})
        elif self.path == "/start-proxy":
            with lock:
                key = next(ids)
                log = proxy_logs[key] = os.path.join(log_folder, "proxy-%d.log" % key)
            self.start(key, ["/usr/bin/python3", proxy_script] + request["args"] + [log], {"PATH": "/usr/bin:/bin"})
        elif self.path == "/proxy-log":
            with lock:
                log = proxy_logs.get(request["id"])
            if log is None:
                self.answer(404, {"error": "no proxy %d" % request["id"]})
            else:
                try:
                    with open(log, encoding="utf-8", errors="replace") as logged:
                        lines = logged.read().splitlines()
                except FileNotFoundError:  # nothing asked of it yet
                    lines = []
                self.answer(200, {"lines": lines})
        elif self.path == "/stop":
            key = request["id"]
            with lock:
                child = running.pop(key, None)
            if child is not None:
                if child.poll() is None:
                    child.send_signal(request["signal"])
                status = status_of(child.wait())
                with lock:
                    statuses[key] = status
                    log = proxy_logs.pop(key, None)
                if log is not None and os.path.exists(log):
                    os.remove(log)
            with lock:
                status = statuses.get(key)
            if status is None:
                self.answer(404, {"error": "no stand-in %d" % key})
            else:
                self.answer(200, {"status": status})
        else:
            self.answer(404, {"error": "unknown " + self.path})


def stop_all(*_):
    with lock:
        for child in running.values():
            child.terminate()
            child.wait()
    shutil.rmtree(log_folder, ignore_errors=True)
    os._exit(0)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Launcher)
signal.signal(signal.SIGTERM, stop_all)
print(server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
# The script that runs it closes its input when the test program has ended.
sys.stdin.read()
stop_all()
