#!/usr/bin/env python3
"""A full disk under the store while the server takes uploads: the upload
is answered 503 with a clear message and nothing of it is kept, pages are
served meanwhile, and uploads are taken again once space returns. The store
lives on a small tmpfs mounted for the test (skipped where mounting is not
allowed) and unmounted by it.

usage: store_full_test.py STATS_ROBOT WORK_DIR"""

import os
import sqlite3
import subprocess
import sys

from robot_web import Failures, Robot, cabrillo_log


def fill(path):
    """Writes until the disk is full."""
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC)
    try:
        for size in (65536, 4096, 1):
            try:
                while os.write(fd, b"\0" * size) == size:
                    pass
            except OSError:
                pass
    finally:
        os.close(fd)


def main():
    exe, work = sys.argv[1], sys.argv[2]
    disk = os.path.join(work, "disk")
    os.makedirs(disk, exist_ok=True)
    subprocess.run(["umount", disk], capture_output=True)
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=4m", "tmpfs", disk],
                             capture_output=True)
    if mounted.returncode != 0:
        print("cannot mount a tmpfs here (%s): skipped" % mounted.stderr.decode().strip())
        raise SystemExit(77)
    t = Failures()
    try:
        with Robot(exe, disk) as robot:
            for call in ("UA2AAA", "UA2BBB"):
                t.equal(robot.request("POST", "/logs", body=cabrillo_log(call))[0], 201,
                        "upload of %s before the disk fills" % call)
            filler = os.path.join(disk, "filler")
            fill(filler)
            big = cabrillo_log("UA2CCC", qsos=12000)  # about 1 MiB: more than the journal holds
            status, headers, answer = robot.request("POST", "/logs", body=big, json_answer=True,
                                                    headers={"Accept-Language": "en"})
            t.equal(status, 503, "upload on a full disk")
            t.check("full" in answer.get("error", "") and "again" in answer.get("error", ""),
                    "the answer says the disk is full and to send again: %r" % answer)
            t.check("Retry-After" in headers, "503 says when to try again")
            status, _, listing = robot.request("GET", "/", json_answer=True)
            t.equal(status, 200, "the upload page served on a full disk")
            t.equal(sorted(l["call"] for l in listing.get("logs", [])), ["UA2AAA", "UA2BBB"],
                    "nothing of the refused log kept")
            t.equal(robot.request("GET", "/logs/UA2CCC")[0], 404, "no acknowledgement of it")

            os.remove(filler)
            status, _, ack = robot.request("POST", "/logs", body=big, json_answer=True)
            t.equal((status, ack.get("qsos")), (201, 12000), "the same upload once space returns")
            t.equal(robot.stop(), 0, "exit status after SIGTERM")
        db = sqlite3.connect(robot.store)
        try:
            t.equal(db.execute("PRAGMA integrity_check").fetchone()[0], "ok", "integrity check")
        finally:
            db.close()
    finally:
        unmounted = subprocess.run(["umount", disk], capture_output=True)
        t.equal(unmounted.returncode, 0, "the tmpfs unmounted: " + unmounted.stderr.decode())
    t.exit()


if __name__ == "__main__":
    main()
