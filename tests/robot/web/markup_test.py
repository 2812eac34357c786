#!/usr/bin/env python3
"""Markup a participant sent (in a QSO line, a line the robot refused and a
log's category) reaches every page escaped, never as markup: the UBN page,
the results and GET /ubn/<CALL> from the server, and the files `check --out`
writes, in Russian and in English.

usage: markup_test.py STATS_ROBOT WORK_DIR"""

import json
import os
import subprocess
import sys

from robot_web import Failures, Robot

MARKUP = "<script>&\"'"
ESCAPED = "&lt;script&gt;&amp;&quot;&#39;"


def logs():
    marked = "\r\n".join([
        "START-OF-LOG: 3.0", "CALLSIGN: UA3AAA", "CONTEST: VELMORA", "CATEGORY: " + MARKUP,
        "QSO:  3550 CW 2024-02-18 0900 UA3AAA        599 00001  R3BBB         599 00001",
        # A unique call: listed for information, its line as submitted.
        "QSO:  3550 CW 2024-02-18 0901 UA3AAA        599 00002  R9ZZZ         599 " + MARKUP,
        # A line the robot cannot read.
        "QSO:  3550 CW 2024-02-18 " + MARKUP,
        "END-OF-LOG:", ""])
    other = "\r\n".join([
        "START-OF-LOG: 3.0", "CALLSIGN: R3BBB", "CONTEST: VELMORA", "CATEGORY: SINGLE-OP",
        "QSO:  3550 CW 2024-02-18 0900 R3BBB         599 00001  UA3AAA        599 00001",
        "END-OF-LOG:", ""])
    return {"UA3AAA": marked.encode(), "R3BBB": other.encode()}


def check_page(t, label, page):
    text = page.decode("utf-8") if isinstance(page, bytes) else page
    t.check("<script>" not in text and "alert" not in text, label + ": no markup of the log's")
    t.check(ESCAPED in text, label + ": the log's text shown escaped")


def main():
    exe, work = sys.argv[1], sys.argv[2]
    t = Failures()
    with Robot(exe, work) as robot:
        for call, log in logs().items():
            t.equal(robot.request("POST", "/logs", body=log)[0], 201, "upload of " + call)
        t.equal(robot.admin_check()[0], 200, "the committee's check")
        for lang in ("ru", "en"):
            header = {"Accept-Language": lang}
            for path in ("/results", "/ubn/UA3AAA", "/ubn/UA3AAA.html", "/logs/UA3AAA",
                         "/results?lang=" + lang):
                status, headers, page = robot.request("GET", path, headers=header)
                t.equal(status, 200, "GET " + path)
                t.check(('lang="%s"' % lang).encode() in page, path + " in " + lang)
                check_page(t, "%s (%s)" % (path, lang), page)
            # The JSON answer holds the text as sent, as JSON escapes it.
            status, headers, answer = robot.request("GET", "/ubn/UA3AAA", headers=header,
                                                    json_answer=True)
            t.equal(status, 200, "GET /ubn/UA3AAA as JSON")
            t.check(headers.get("Content-Type", "").startswith("application/json"),
                    "a JSON answer says so")
            t.check(MARKUP in answer.get("report", ""), "the report holds the line as submitted")
            status, headers, text = robot.request("GET", "/ubn/UA3AAA.txt", headers=header)
            t.check(status == 200 and headers.get("Content-Type", "").startswith("text/plain"),
                    "the text report is plain text")

        # The files, in each language, from the same store.
        for lang in ("ru", "en"):
            out = os.path.join(work, "out-" + lang)
            done = subprocess.run([exe, "--store", robot.store, "check", "--lang", lang,
                                   "--out", out], capture_output=True)
            t.equal(done.returncode, 0, "check --lang %s: %s" % (lang, done.stderr[-300:]))
            for name in ("results.html", "ubn/UA3AAA.html"):
                with open(os.path.join(out, name), "rb") as f:
                    page = f.read()
                t.check(('lang="%s"' % lang).encode() in page, name + " in " + lang)
                check_page(t, "%s (%s)" % (name, lang), page)
    t.exit()


if __name__ == "__main__":
    main()
