"""The robot's server as the web tests drive it: started on a free loopback
port with a store and a token of its own, stopped by the test; Cabrillo logs
made up on the spot; plain HTTP requests and raw bytes on a socket."""

import http.client
import json
import os
import random
import select
import shutil
import signal
import socket
import subprocess
import threading
import time

TOKEN = "committee-token-7f3a"


class Robot:
    """stats-robot serve on 127.0.0.1, port chosen by the system."""

    def __init__(self, exe, work, fresh=True, extra=()):
        self.exe = exe
        self.work = work
        if fresh:
            shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work, exist_ok=True)
        self.store = os.path.join(work, "velmora.sqlite")
        self.token_file = os.path.join(work, "admin-token")
        with open(self.token_file, "w") as f:
            f.write(TOKEN + "\n")
        self.extra = list(extra)
        self.log_lines = []
        self.process = None

    def start(self):
        self.process = subprocess.Popen(
            [self.exe, "--store", self.store, "serve", "--listen", "127.0.0.1:0",
             "--admin-token-file", self.token_file] + self.extra,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
            bufsize=0)
        deadline = time.monotonic() + 30
        # Lines before "serving" (a store created) are passed over.
        first = b""
        while not (first.endswith(b"\n") and b"serving http" in first.rsplit(b"\n", 2)[-2]):
            ready, _, _ = select.select([self.process.stderr], [], [], 1)
            if ready:
                byte = self.process.stderr.read(1)
                if not byte:
                    break
                first += byte
            if time.monotonic() > deadline or self.process.poll() is not None:
                break
        text = first.decode(errors="replace")
        if "serving http://127.0.0.1:" not in text:
            self.process.kill()
            raise RuntimeError("the server did not start: " + text)
        self.port = int(text.split("127.0.0.1:")[1].split("/")[0])
        self.drain = threading.Thread(target=self._drain, daemon=True)
        self.drain.start()
        return self

    def _drain(self):
        for line in self.process.stderr:
            self.log_lines.append(line.decode(errors="replace").rstrip("\n"))

    def stop(self):
        """SIGTERM, as an operator stops it; the exit status."""
        self.process.send_signal(signal.SIGTERM)
        try:
            status = self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise RuntimeError("the server did not stop on SIGTERM")
        self.drain.join(timeout=5)
        return status

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        if self.process and self.process.poll() is None:
            self.stop()

    def request(self, method, path, body=None, headers=None, json_answer=False, timeout=60):
        """(status, headers, body bytes); JSON decoded when asked for."""
        headers = dict(headers or {})
        if json_answer:
            headers["Accept"] = "application/json"
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)
        try:
            connection.request(method, path, body=body, headers=headers)
            response = connection.getresponse()
            data = response.read()
            answer = json.loads(data) if json_answer else data
            return response.status, dict(response.getheaders()), answer
        finally:
            connection.close()

    def admin_check(self, token=TOKEN):
        headers = {"Authorization": "Bearer " + token} if token is not None else {}
        return self.request("POST", "/admin/check", body=b"", headers=headers, json_answer=True)

    def raw(self, data, shut_write=False, timeout=30):
        """Sends bytes as they are and returns the status of the answer (0 when none)."""
        with socket.create_connection(("127.0.0.1", self.port), timeout=timeout) as s:
            s.sendall(data)
            if shut_write:
                s.shutdown(socket.SHUT_WR)
            return read_status(s)


def read_status(sock):
    received = b""
    try:
        while b"\r\n" not in received:
            chunk = sock.recv(4096)
            if not chunk:
                break
            received += chunk
    except (ConnectionResetError, socket.timeout):
        pass
    line = received.split(b"\r\n", 1)[0].split()
    return int(line[1]) if len(line) >= 2 and line[1].isdigit() else 0


def call_of(n):
    """A distinct home-country call for every n below 175,760."""
    letters = ""
    rest = n // 10
    for _ in range(3):
        letters += chr(ord("A") + rest % 26)
        rest //= 26
    return "UA%d%s" % (n % 10, letters)


def cabrillo_log(call, qsos=20, seed=0, claimed="0", soapbox="73 tnx", category="SINGLE-OP",
                 extra_lines=()):
    """A Velmora Cabrillo 2.0 log of `qsos` QSO lines (CW and SSB on 80 m)."""
    rng = random.Random(seed)
    lines = ["START-OF-LOG: 2.0", "CALLSIGN: " + call, "CATEGORY: " + category,
             "CLAIMED-SCORE: " + claimed, "CONTEST: VELMORA", "SOAPBOX: " + soapbox]
    for i in range(qsos):
        worked = call_of(rng.randrange(100000))
        minute = 9 * 60 + i
        if rng.random() < 0.5:
            freq, mode, rst = 3550, "CW", "599"
        else:
            freq, mode, rst = 3700, "PH", "59"
        lines.append("QSO: %5d %s 2024-02-18 %02d%02d %-13s %-3s %05d  %-13s %-3s %05d" % (
            freq, mode, minute // 60, minute % 60, call, rst, i + 1, worked, rst,
            rng.randrange(1, 99999)))
    lines.extend(extra_lines)
    lines.append("END-OF-LOG:")
    return ("\r\n".join(lines) + "\r\n").encode()


def multipart(fields):
    """(body, content type) of a form: fields as (name, filename or None, bytes)."""
    boundary = "----robot-web-%08x" % random.getrandbits(32)
    body = b""
    for name, filename, data in fields:
        body += b"--" + boundary.encode() + b"\r\n"
        disposition = 'form-data; name="%s"' % name
        if filename is not None:
            disposition += '; filename="%s"' % filename
        body += ("Content-Disposition: " + disposition + "\r\n").encode()
        if filename is not None:
            body += b"Content-Type: application/octet-stream\r\n"
        body += b"\r\n" + data + b"\r\n"
    body += b"--" + boundary.encode() + b"--\r\n"
    return body, "multipart/form-data; boundary=" + boundary


class Failures:
    """Checks that go on after a failure and report them all at the end."""

    def __init__(self):
        self.messages = []

    def check(self, condition, message):
        if not condition:
            self.messages.append(message)
            print("FAIL:", message)

    def equal(self, actual, expected, label):
        self.check(actual == expected, "%s: expected %r, got %r" % (label, expected, actual))

    def exit(self):
        if self.messages:
            print("%d checks failed" % len(self.messages))
            raise SystemExit(1)
        print("all checks passed")
