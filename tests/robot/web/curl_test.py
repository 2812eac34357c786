#!/usr/bin/env python3
"""The server as people reach it with plain curl command lines: a
participant sending a log as curl sends it by default (a urlencoded type),
as a file of a form, as a pasted form field, and a large one (curl waits
for 100 Continue); the committee running the check without a body, a token
of the right length wrong in its last character, and the wrong method.

usage: curl_test.py STATS_ROBOT WORK_DIR"""

import os
import shutil
import subprocess
import sys

from robot_web import TOKEN, Failures, Robot, cabrillo_log


def curl(*arguments):
    """(status, headers and body as text) of one curl command line."""
    done = subprocess.run(["curl", "-sS", "-i", "--max-time", "60"] + list(arguments),
                          capture_output=True, timeout=90)
    text = done.stdout.decode(errors="replace")
    # Past a "100 Continue" to the final answer.
    while text.startswith("HTTP/1.1 100"):
        text = text.split("\r\n\r\n", 1)[1]
    parts = text.split(" ", 2)
    return (int(parts[1]) if len(parts) > 1 and parts[1].isdigit() else 0), text


def main():
    exe, work = sys.argv[1], sys.argv[2]
    if not shutil.which("curl"):
        print("curl is not installed: skipped")
        raise SystemExit(77)
    t = Failures()
    with Robot(exe, work) as robot:
        base = "http://127.0.0.1:%d" % robot.port

        def log_file(name, data):
            path = os.path.join(work, name)
            with open(path, "wb") as f:
                f.write(data)
            return path

        # A '+' in the log must survive every way of sending it.
        plain = log_file("UA1AAA.cbr", cabrillo_log("UA1AAA", qsos=250, soapbox="73+GL"))
        t.check(os.path.getsize(plain) > 16000, "a log of more than 16 KB")
        for label, arguments, call in (
                ("--data-binary (curl's urlencoded type)", ["--data-binary", "@" + plain],
                 "UA1AAA"),
                ("-F log=@FILE", ["-F", "log=@" + log_file(
                    "UA1BBB.cbr", cabrillo_log("UA1BBB", qsos=10, soapbox="73+GL"))], "UA1BBB"),
                ("--data-urlencode text@FILE", ["--data-urlencode", "text@" + log_file(
                    "UA1CCC.cbr", cabrillo_log("UA1CCC", qsos=10, soapbox="73+GL"))], "UA1CCC"),
                ("-H Content-Type: text/plain", ["-H", "Content-Type: text/plain",
                                                  "--data-binary", "@" + log_file(
                                                      "UA1DDD.cbr", cabrillo_log("UA1DDD"))],
                 "UA1DDD"),
                ("a 1.5 MiB log (Expect: 100-continue)", ["--data-binary", "@" + log_file(
                    "UA1EEE.cbr", cabrillo_log("UA1EEE", qsos=17000))], "UA1EEE")):
            status, text = curl(*arguments, base + "/logs")
            t.equal(status, 201, label)
            t.check("Location: /logs/" + call in text, label + ": " + text[:300])
        for call in ("UA1AAA", "UA1BBB", "UA1CCC"):
            status, page = curl(base + "/logs/" + call)
            t.check(status == 200 and "73+GL" in page, call + ": the '+' of its SOAPBOX kept")

        # The committee: a token of the right length wrong in its last
        # character, then none at all, then its own.
        wrong = TOKEN[:-1] + chr(ord(TOKEN[-1]) ^ 1)
        for label, arguments in (
                ("a token wrong in its last character",
                 ["-X", "POST", "-H", "Authorization: Bearer " + wrong]),
                ("a wrong token and a body", ["-H", "Authorization: Bearer nope", "-d", "x=1"]),
                ("no token", ["-X", "POST"])):
            status, text = curl(*arguments, base + "/admin/check")
            t.equal(status, 401, label)
        t.equal(curl(base + "/results")[0], 404, "nothing published by a refused check")
        status, text = curl(base + "/admin/check")
        t.check(status == 405 and "Allow: POST" in text, "GET /admin/check: " + text[:200])
        status, text = curl("-X", "POST", "-H", "Authorization: Bearer " + TOKEN,
                            base + "/admin/check")
        t.equal(status, 200, "the check as the committee types it")
        status, text = curl(base + "/results.csv")
        t.equal(status, 200, "results.csv after the check")
    t.exit()


if __name__ == "__main__":
    main()
