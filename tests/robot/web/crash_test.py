#!/usr/bin/env python3
"""Crash: the server killed with SIGKILL in the middle of an upload load,
then started again on the same store. Every log that was answered 201 is
there whole, and the store passes SQLite's integrity check.

usage: crash_test.py STATS_ROBOT WORK_DIR [--clients N] [--logs N]"""

import sqlite3
import sys
import threading
import time

from load_test import load_arguments, stored_calls, upload_all
from robot_web import Failures, Robot, call_of


def main():
    args = load_arguments()
    t = Failures()
    robot = Robot(args.exe, args.work).start()
    answers = {}
    stop = threading.Event()
    threads = upload_all(robot.port, args.logs, args.clients, args.qsos, answers, stop)
    # Kill once about a third of the logs are answered, mid-load.
    deadline = time.monotonic() + 120
    while len(answers) < args.logs // 3 and time.monotonic() < deadline:
        time.sleep(0.005)
    robot.kill()
    stop.set()
    for thread in threads:
        thread.join()
    created = [i for i, (status, _) in answers.items() if status == 201]
    t.check(len(created) > 0, "some logs answered 201 before the kill")

    with sqlite3.connect(robot.store) as db:
        t.equal(db.execute("PRAGMA integrity_check").fetchone()[0], "ok", "integrity check")
    restarted = Robot(args.exe, args.work, fresh=False)
    with restarted:
        stored = stored_calls(restarted)
        broken = [call_of(i) for i in created if stored.get(call_of(i)) != args.qsos]
        t.check(not broken, "answered 201 but not there whole after the restart: %s" % broken[:5])
        t.check(all(qsos == args.qsos for qsos in stored.values()), "every stored log whole")
        # Read again from the stored bytes, not from the list's count.
        for i in created:
            status, _, ack = restarted.request("GET", "/logs/" + call_of(i), json_answer=True)
            t.check(status == 200 and ack.get("qsos") == args.qsos and not ack.get("problems"),
                    "log %s read again whole" % call_of(i))
        print("crash: SIGKILL after %d answers (%d of them 201); after the restart %d logs "
              "stored, every 201 among them, integrity ok" % (len(answers), len(created),
                                                               len(stored)))
    t.exit()


if __name__ == "__main__":
    main()
