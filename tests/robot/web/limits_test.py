#!/usr/bin/env python3
"""The server's limits, each with a small value so that it shows at once:
the header deadline, the body's minimum rate, the idle keep-alive timeout,
the cap on one address's connections (429 with Retry-After), the address
taken from X-Forwarded-For only from the trusted proxy (for the cap and the
request log), the overall cap (503), a port already in use, and the
methods an address answers. Clients use loopback addresses of their own.

usage: limits_test.py STATS_ROBOT WORK_DIR"""

import os
import select
import socket
import subprocess
import sys
import time

from robot_web import Failures, Robot, cabrillo_log, read_status

LIMITS = ["--header-timeout", "1", "--min-body-rate", "1000", "--body-rate-window", "1",
          "--idle-timeout", "1", "--max-connections-per-address", "3", "--max-connections",
          "40", "--trusted-proxy", "127.0.0.1"]


def connect(robot, source, timeout=10):
    s = socket.create_connection(("127.0.0.1", robot.port), timeout=timeout,
                                 source_address=(source, 0))
    return s


def closed_by_server(s):
    """True when the server closes the connection (within the socket's timeout)."""
    try:
        while True:
            data = s.recv(4096)
            if not data:
                return True
    except (ConnectionResetError, socket.timeout):
        return False


def answer(s, request):
    """(status, head) of one answer read on a kept connection."""
    s.sendall(request)
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = s.recv(4096)
        if not chunk:
            break
        data += chunk
    head = data.split(b"\r\n\r\n", 1)[0].decode(errors="replace")
    # The body read whole, so that the next answer starts at its head.
    body = len(data) - len(head.encode()) - 4
    length = 0
    for line in head.split("\r\n")[1:]:
        name, _, value = line.partition(":")
        if name.strip().lower() == "content-length" and value.strip().isdigit():
            length = int(value.strip())
    while body < length:
        chunk = s.recv(65536)
        if not chunk:
            break
        body += len(chunk)
    parts = head.split(" ", 2)
    return (int(parts[1]) if len(parts) > 1 and parts[1].isdigit() else 0), head


def get(path="/", extra=""):
    return ("GET %s HTTP/1.1\r\nHost: robot\r\n%s\r\n" % (path, extra)).encode()


def half_upload(length, extra=""):
    return ("POST /logs HTTP/1.1\r\nHost: robot\r\nContent-Length: %d\r\n%s\r\n" % (
        length, extra)).encode()


def main():
    exe, work = sys.argv[1], sys.argv[2]
    t = Failures()
    with Robot(exe, work, extra=LIMITS) as robot:
        # A request whose headers never end is closed after the deadline,
        # however it dribbles.
        s = connect(robot, "127.0.5.1")
        s.sendall(b"GET / HTTP/1.1\r\nHost: robot\r\n")
        time.sleep(0.5)
        s.sendall(b"X-Slow: 1\r\n")
        t.check(closed_by_server(s), "headers past the deadline: connection closed")
        s.close()

        # A body under the minimum rate gets 408 and the connection closes.
        s = connect(robot, "127.0.5.2")
        s.sendall(half_upload(100000) + b"START-OF-LOG: 3.0\r\n")
        t.equal(read_status(s), 408, "a body under the minimum rate")
        s.close()

        # A keep-alive connection answers, then is closed once idle.
        s = connect(robot, "127.0.5.3")
        t.equal(answer(s, get())[0], 200, "first request on a kept connection")
        t.equal(answer(s, get())[0], 200, "second request on the same connection")
        t.check(closed_by_server(s), "an idle keep-alive connection is closed")
        s.close()

        # Three connections of one address are its cap; the fourth is told
        # to come back, another address is served, and so is the first once
        # its connections close.
        held = [connect(robot, "127.0.6.1") for _ in range(3)]
        for h in held:
            h.sendall(b"GET / HTTP/1.1\r\n")
        extra = connect(robot, "127.0.6.1")
        status, head = answer(extra, get())
        t.equal(status, 429, "a fourth connection from one address")
        t.check("Retry-After: " in head, "429 says when to try again: " + head)
        extra.close()
        s = connect(robot, "127.0.6.2")
        t.equal(answer(s, get(extra="Connection: close\r\n"))[0], 200, "another address meanwhile")
        s.close()
        for h in held:
            h.close()
        status = 0
        for _ in range(50):
            s = connect(robot, "127.0.6.1")
            status = answer(s, get(extra="Connection: close\r\n"))[0]
            s.close()
            if status == 200:
                break
            time.sleep(0.1)
        t.equal(status, 200, "the address served again once its connections closed")

        # Behind the trusted proxy (127.0.0.1) the client is the last address
        # of X-Forwarded-For: three uploads in progress for one client fill
        # its cap, whatever connections the proxy uses.
        proxied = []
        for _ in range(3):
            p = connect(robot, "127.0.0.1")
            p.sendall(half_upload(5000, "X-Forwarded-For: 198.51.100.1, 203.0.113.7\r\n") +
                      b"START")
            proxied.append(p)
        time.sleep(0.3)
        p = connect(robot, "127.0.0.1")
        t.equal(answer(p, get(extra="X-Forwarded-For: 203.0.113.7\r\n"))[0], 429,
                "a fourth request of one client through the proxy")
        p.close()
        p = connect(robot, "127.0.0.1")
        t.equal(answer(p, get("/results", "X-Forwarded-For: 203.0.113.8\r\n"))[0], 404,
                "another client through the proxy")
        p.close()
        for p in proxied:
            p.close()
        # Any other peer speaks for itself only.
        s = connect(robot, "127.0.5.9")
        t.equal(answer(s, get("/results.csv", "X-Forwarded-For: 203.0.113.9\r\n"))[0], 404,
                "a request naming a client from an untrusted peer")
        s.close()

        # The overall cap: past it a connection is answered 503 at once,
        # before it sends anything.
        held = [connect(robot, "127.0.7.%d" % (i // 3 + 1)) for i in range(45)]
        time.sleep(0.3)
        ready, _, _ = select.select(held, [], [], 0.5)
        statuses = [read_status(h) for h in ready]
        t.check(statuses and all(s == 503 for s in statuses),
                "connections past the overall cap of 40 answered 503 at once: %s" % statuses)
        for h in held:
            h.close()

        # The port is this process's alone.
        second = subprocess.run([exe, "--store", os.path.join(work, "other.sqlite"), "serve",
                                 "--listen", "127.0.0.1:%d" % robot.port], capture_output=True,
                                timeout=30, stdin=subprocess.DEVNULL)
        t.check(second.returncode != 0 and b"cannot listen" in second.stderr,
                "a second server on the port: %d %r" % (second.returncode, second.stderr))

        # Methods: the admin address answers POST only, and says so.
        s = connect(robot, "127.0.5.4")
        status, head = answer(s, get("/admin/check", "Connection: close\r\n"))
        t.equal(status, 405, "GET /admin/check")
        t.check("Allow: POST" in head, "405 names the method: " + head)
        s.close()
        s = connect(robot, "127.0.5.5")
        status, head = answer(s, b"HEAD / HTTP/1.1\r\nHost: robot\r\nConnection: close\r\n\r\n")
        t.equal(status, 200, "HEAD /")
        t.check(s.recv(100) == b"", "HEAD answers no body")
        s.close()
        t.equal(robot.stop(), 0, "exit status after SIGTERM")
    log = "\n".join(robot.log_lines)
    t.check(" 203.0.113.8 GET /results 404 " in log, "the proxied client's address in the log")
    t.check(" 127.0.5.9 GET /results.csv 404 " in log, "an untrusted peer logged as itself")
    t.check(" 127.0.5.2 POST /logs 408 " in log, "the slow body logged")
    t.exit()


if __name__ == "__main__":
    main()
