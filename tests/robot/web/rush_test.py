#!/usr/bin/env python3
"""The last hour before a log deadline, on loopback: clients spread over
loopback addresses of their own (127.0.1.x, 127.0.2.x, ...: the loopback
network is a /8) so that the per-address cap does not stand in for the
server's capacity.

  holders    connections that sent half a request and wait; meanwhile a
             fresh GET / and an upload
  keep-alive clients that keep their connection and ask GET / every 2 s;
             meanwhile a fresh GET /
  trickle    a log sent at 16 KB/s, taken whole; meanwhile other uploads
  check      POST /admin/check over a simulated contest; meanwhile pages
             and uploads

Every request is bounded by a timeout and every phase by its count; the
server is stopped at the end. As a test it checks that each request is
answered (within its generous timeout); with --goals, as a benchmark, it
also holds the answers' times to the goals (GET / within 1 s, an upload
within 2 s) and prints the figures.

usage: rush_test.py STATS_ROBOT WORK_DIR [--holders N] [--keepalive N]
       [--trickle-kb N] [--stations N --qsos N] [--goals]"""

import argparse
import asyncio
import os
import re
import resource
import subprocess
import sys
import time

from robot_web import TOKEN, Failures, Robot, cabrillo_log, call_of

GOAL_PAGE = 1.0
GOAL_UPLOAD = 2.0


def address(network, n):
    """The n-th loopback address of a /16 of its own: 127.NETWORK.x.y."""
    return "127.%d.%d.%d" % (network, n // 250, n % 250 + 1)


async def exchange(port, source, request, timeout):
    """(status, seconds): one request on a connection of its own; 0 when no answer."""
    began = time.monotonic()
    writer = None
    try:
        async def run():
            nonlocal writer
            reader, writer = await asyncio.open_connection("127.0.0.1", port,
                                                           local_addr=(source, 0))
            writer.write(request)
            await writer.drain()
            return await reader.read(-1)
        data = await asyncio.wait_for(run(), timeout)
        match = re.match(rb"HTTP/1\.[01] (\d{3})", data)
        return (int(match.group(1)) if match else 0), time.monotonic() - began
    except (OSError, asyncio.TimeoutError, asyncio.IncompleteReadError):
        return 0, time.monotonic() - began
    finally:
        if writer is not None:
            writer.close()


def get_request(path="/"):
    return ("GET %s HTTP/1.1\r\nHost: robot\r\nConnection: close\r\n\r\n" % path).encode()


def post_request(path, body, headers=""):
    return ("POST %s HTTP/1.1\r\nHost: robot\r\nConnection: close\r\nContent-Type: text/plain\r\n"
            "Content-Length: %d\r\n%s\r\n" % (path, len(body), headers)).encode() + body


class Rush:
    def __init__(self, robot, t, args):
        self.robot = robot
        self.port = robot.port
        self.t = t
        self.args = args
        self.timeout = 15.0
        self.figures = []
        self.serial = 100000

    def upload(self, source, qsos=20):
        self.serial += 1
        return exchange(self.port, source, post_request(
            "/logs", cabrillo_log(call_of(self.serial), qsos=qsos, seed=self.serial)),
            self.timeout)

    def judge(self, label, answers, expected, goal):
        statuses = [s for s, _ in answers]
        slowest = max(seconds for _, seconds in answers)
        self.t.check(all(s == expected for s in statuses),
                     "%s: every answer %d, got %s" % (label, expected, statuses))
        if self.args.goals:
            self.t.check(slowest <= goal, "%s: slowest %.3f s, goal %.1f s" % (label, slowest,
                                                                                goal))
        self.figures.append("%s: slowest %.3f s of %d (goal %.1f s)" % (label, slowest,
                                                                        len(answers), goal))

    async def probes(self, label, count=5):
        pages = []
        uploads = []
        for i in range(count):
            pages.append(await exchange(self.port, "127.0.0.2", get_request(), self.timeout))
            uploads.append(await self.upload(address(9, i)))
        self.judge(label + ", fresh GET /", pages, 200, GOAL_PAGE)
        self.judge(label + ", upload", uploads, 201, GOAL_UPLOAD)

    async def holders(self):
        n = self.args.holders
        held = []
        began = time.monotonic()
        for i in range(n):
            # 20 an address: well within the per-address cap.
            _, writer = await asyncio.open_connection("127.0.0.1", self.port,
                                                      local_addr=(address(1, i // 20), 0))
            writer.write(b"GET / HTTP/1.1\r\nHost: robot\r\nUser-Agent: half-a-requ")
            held.append(writer)
        await asyncio.gather(*(w.drain() for w in held))
        self.figures.append("holders: %d connections opened in %.2f s" % (
            n, time.monotonic() - began))
        await asyncio.sleep(0.5)
        await self.probes("%d holders" % n)
        for writer in held:
            writer.close()

    async def keepalive(self):
        n = self.args.keepalive
        interval = 2.0
        answered = [0]
        failed = [0]
        stop = asyncio.Event()

        async def client(i):
            try:
                reader, writer = await asyncio.open_connection(
                    "127.0.0.1", self.port, local_addr=(address(2, i // 10), 0))
            except OSError:
                failed[0] += 1
                return
            next_at = time.monotonic() + interval * i / n
            try:
                while not stop.is_set():
                    await asyncio.sleep(max(0.0, next_at - time.monotonic()))
                    next_at += interval
                    writer.write(b"GET / HTTP/1.1\r\nHost: robot\r\n\r\n")
                    head = await asyncio.wait_for(reader.readuntil(b"\r\n\r\n"), self.timeout)
                    length = int(re.search(rb"(?i)content-length: *(\d+)", head).group(1))
                    await asyncio.wait_for(reader.readexactly(length), self.timeout)
                    if head.startswith(b"HTTP/1.1 200"):
                        answered[0] += 1
                    else:
                        failed[0] += 1
            except (OSError, asyncio.TimeoutError, asyncio.IncompleteReadError, AttributeError):
                failed[0] += 1
            finally:
                writer.close()

        tasks = [asyncio.ensure_future(client(i)) for i in range(n)]
        await asyncio.sleep(2 * interval)  # every client asked at least once
        await self.probes("%d keep-alive clients" % n)
        stop.set()
        await asyncio.wait_for(asyncio.gather(*tasks), 2 * self.timeout)
        self.t.equal(failed[0], 0, "keep-alive clients that lost an answer or the connection")
        self.figures.append("keep-alive: %d clients, %d answers 200, %d failed" % (
            n, answered[0], failed[0]))

    async def trickle(self):
        rate = 16 * 1024
        qsos = self.args.trickle_kb * 1024 // 90
        log = cabrillo_log("UA9TRK", qsos=qsos, seed=7)
        began = time.monotonic()

        async def slow_upload():
            reader, writer = await asyncio.open_connection("127.0.0.1", self.port,
                                                           local_addr=("127.0.0.4", 0))
            writer.write(post_request("/logs", b"")[:-len("\r\n")].replace(
                b"Content-Length: 0", b"Content-Length: %d" % len(log)) + b"\r\n")
            piece = rate // 10
            for at in range(0, len(log), piece):
                writer.write(log[at:at + piece])
                await writer.drain()
                await asyncio.sleep(0.1)
            data = await asyncio.wait_for(reader.read(-1), self.timeout)
            writer.close()
            return int(data[9:12]) if data[:5] == b"HTTP/" else 0

        trickling = asyncio.ensure_future(slow_upload())
        others = []
        while not trickling.done() and len(others) < 40:
            others.append(await self.upload(address(9, 100 + len(others))))
            await asyncio.sleep(0.2)
        status = await asyncio.wait_for(trickling, 10 * self.timeout)
        self.t.equal(status, 201, "the log trickling in at 16 KB/s")
        self.judge("trickle of %d KB at 16 KB/s, other uploads" % (len(log) // 1024), others,
                   201, GOAL_UPLOAD)
        ack = self.robot.request("GET", "/logs/UA9TRK", json_answer=True)[2]
        self.t.equal(ack.get("qsos"), qsos, "the trickled log stored whole")
        self.figures.append("trickle: %d bytes in %.1f s" % (len(log), time.monotonic() - began))

    async def check(self):
        request = post_request("/admin/check", b"", "Authorization: Bearer %s\r\n" % TOKEN)
        began = time.monotonic()
        checking = asyncio.ensure_future(exchange(self.port, "127.0.0.5", request, 600))
        pages = []
        uploads = []
        # Asked at once and then every 0.2 s: on a fast machine the check of
        # the test's contest takes well under a second.
        await asyncio.sleep(0.01)
        while not checking.done() and len(pages) < 200:
            pages.append(await exchange(self.port, "127.0.0.2", get_request(), self.timeout))
            uploads.append(await self.upload(address(9, 200 + len(uploads))))
            await asyncio.sleep(0.2)
        status, _ = await checking
        self.t.equal(status, 200, "the check's answer")
        self.t.check(len(pages) > 0, "pages asked while the check ran")
        if pages:
            self.judge("check running, fresh GET /", pages, 200, GOAL_PAGE)
            self.judge("check running, upload", uploads, 201, GOAL_UPLOAD)
        self.figures.append("check of %d stations x %d QSO lines: answered in %.1f s" % (
            self.args.stations, self.args.qsos, time.monotonic() - began))


def simulated_store(exe, work, stations, qsos):
    """A store holding a simulated contest; its path."""
    logs = os.path.join(work, "contest")
    store = os.path.join(work, "contest.sqlite")
    subprocess.run([exe, "simulate", "--stations", str(stations), "--qsos", str(qsos), "--seed",
                    "26", "--out", logs], check=True, stdout=subprocess.DEVNULL, timeout=600)
    files = sorted(os.path.join(logs, f) for f in os.listdir(logs) if f.endswith((".log", ".cbr")))
    subprocess.run([exe, "--store", store, "add"] + files, check=True, stdout=subprocess.DEVNULL,
                   timeout=600)
    return store


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("exe")
    parser.add_argument("work")
    parser.add_argument("--holders", type=int, default=1000)
    parser.add_argument("--keepalive", type=int, default=500)
    parser.add_argument("--trickle-kb", type=int, default=64)
    parser.add_argument("--stations", type=int, default=100)
    parser.add_argument("--qsos", type=int, default=200)
    parser.add_argument("--goals", action="store_true")
    args = parser.parse_args()
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    t = Failures()
    robot = Robot(args.exe, args.work, extra=["--header-timeout", "60"])
    if args.stations:
        contest = simulated_store(args.exe, args.work, args.stations, args.qsos)
        os.replace(contest, robot.store)
    with robot:
        rush = Rush(robot, t, args)

        async def run():
            if args.holders:
                await rush.holders()
            if args.keepalive:
                await rush.keepalive()
            if args.trickle_kb:
                await rush.trickle()
            if args.stations:
                await rush.check()

        asyncio.run(run())
        t.equal(robot.stop(), 0, "exit status after SIGTERM")
    for line in rush.figures:
        print("rush: " + line)
    t.exit()


if __name__ == "__main__":
    main()
