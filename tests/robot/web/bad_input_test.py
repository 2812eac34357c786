#!/usr/bin/env python3
"""Bad input: each request gets a 4xx, and the server answers the next one.

usage: bad_input_test.py STATS_ROBOT WORK_DIR"""

import os
import socket
import sys
import threading

from robot_web import Failures, Robot, read_status


def upload_head(length, extra=""):
    return ("POST /logs HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\n"
            "Content-Length: %d\r\n%s\r\n" % (length, extra)).encode()


def huge_body(robot, size=100 * 1024 * 1024):
    """Declares and sends 100 MiB while reading the answer, as a client would."""
    with socket.create_connection(("127.0.0.1", robot.port), timeout=30) as s:
        s.sendall(upload_head(size))
        status = []
        reader = threading.Thread(target=lambda: status.append(read_status(s)))
        reader.start()
        piece = b"QSO: 3550 CW 2024-02-18 0900 UA3AAA 599 00001 UA3BBB 599 00002\r\n" * 16384
        sent = 0
        try:
            while sent < size and reader.is_alive():
                s.sendall(piece)
                sent += len(piece)
        except OSError:
            pass  # the server closed the connection after its answer
        reader.join(timeout=30)
        return status[0] if status else 0


def main():
    exe, work = sys.argv[1], sys.argv[2]
    t = Failures()
    with Robot(exe, work) as robot:
        cases = [
            ("empty body", lambda: robot.raw(upload_head(0))),
            ("binary body", lambda: robot.raw(upload_head(4096) + os.urandom(4096))),
            # The rest never comes: answered when the server's read times out.
            ("body cut short", lambda: robot.raw(upload_head(5000) + b"START-OF-LOG: 3.0\r\n")),
            ("100 MiB body", lambda: huge_body(robot)),
            ("10,000 header lines", lambda: robot.raw(
                b"GET / HTTP/1.1\r\nHost: x\r\n" +
                b"".join(b"X-Line-%d: y\r\n" % i for i in range(10000)) + b"\r\n")),
            ("upload without a length", lambda: robot.raw(
                b"POST /logs HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\nSTART-OF-LOG:")),
            ("upload in chunks", lambda: robot.raw(
                b"POST /logs HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                b"5\r\nSTART\r\n0\r\n\r\n")),
        ]
        for path in ("/../../etc/passwd", "/logs/..%2F..%2Fetc%2Fpasswd", "/logs/UA3%00AAA",
                     "/ubn/%00", "/logs/" + "A" * 1000, "/ubn/" + "A" * 1000, "/logs/UA3AAA.cbr",
                     "/etc/passwd"):
            cases.append(("GET " + path, lambda p=path: robot.raw(
                ("GET %s HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n" % p).encode())))
        for label, send in cases:
            status = send()
            t.check(400 <= status < 500, "%s: a 4xx, got %d" % (label, status))
            t.equal(robot.request("GET", "/", timeout=30)[0], 200, "serving after " + label)
        t.equal(robot.request("GET", "/", json_answer=True)[2], {"logs": []},
                "nothing stored from bad input")
    t.exit()


if __name__ == "__main__":
    main()
