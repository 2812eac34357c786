#!/usr/bin/env python3
"""The robot's addresses over HTTP: upload (body and form), acknowledgement,
refusals, the list, a later log replacing an earlier one, the admin check and
its token, the published results and UBN reports, JSON beside HTML, escaping,
the request log, and the command line adding to the store the server serves.

usage: http_test.py STATS_ROBOT WORK_DIR"""

import os
import subprocess
import sys

from robot_web import Failures, Robot, TOKEN, cabrillo_log, multipart

HOSTILE = "<script>alert('x')</script>"


def main():
    exe, work = sys.argv[1], sys.argv[2]
    t = Failures()
    with Robot(exe, work) as robot:
        # Before any log and any check.
        status, _, page = robot.request("GET", "/")
        t.equal(status, 200, "GET /")
        t.check(b'type="file"' in page and b'name="log"' in page and b"<textarea" in page,
                "the upload page has a file input and a text area")
        t.equal(robot.request("GET", "/", json_answer=True)[2], {"logs": []}, "empty list")
        for path in ("/results", "/ubn/UA0AAA"):
            status, _, answer = robot.request("GET", path, json_answer=True)
            t.equal(status, 404, path + " before the first publication")
            t.check("error" in answer, path + " answers an error in JSON")

        # A log as the body, with a hostile SOAPBOX and a line that cannot be read.
        log = cabrillo_log("UA3AAA", qsos=12, claimed="57", soapbox=HOSTILE,
                           extra_lines=["QSO: 3550 CW 2024-02-18"])
        status, headers, page = robot.request("POST", "/logs", body=log,
                                              headers={"Content-Type": "text/plain"})
        t.equal(status, 201, "upload as the body")
        t.equal(headers.get("Location"), "/logs/UA3AAA", "Location of the acknowledgement")
        t.check(HOSTILE.encode() not in page and b"&lt;script&gt;" in page,
                "the SOAPBOX is shown, escaped")
        status, _, ack = robot.request("GET", "/logs/UA3AAA", json_answer=True)
        t.equal(status, 200, "GET /logs/UA3AAA")
        t.equal({k: ack.get(k) for k in ("call", "qsos", "claimed")},
                {"call": "UA3AAA", "qsos": 13, "claimed": 57}, "acknowledgement")
        t.check(isinstance(ack.get("computed"), int), "computed score is a number")
        t.equal([p["line"] for p in ack.get("problems", [])], [19], "the unreadable line")

        # A portable call through the page's form; its address writes '/' as '_'.
        body, content_type = multipart([("log", "r9.cbr", cabrillo_log("R9/UA3BBB", qsos=5)),
                                        ("text", None, b"")])
        status, _, ack = robot.request("POST", "/logs", body=body, json_answer=True,
                                       headers={"Content-Type": content_type})
        t.equal((status, ack.get("call"), ack.get("qsos")), (201, "R9/UA3BBB", 5), "form upload")
        status, _, ack = robot.request("GET", "/logs/r9_ua3bbb", json_answer=True)
        t.equal((status, ack.get("call")), (200, "R9/UA3BBB"), "call written with '_'")
        body, content_type = multipart([("log", "", b""),
                                        ("text", None, cabrillo_log("UA4CCC", qsos=3))])
        status, _, ack = robot.request("POST", "/logs", body=body, json_answer=True,
                                       headers={"Content-Type": content_type})
        t.equal((status, ack.get("call")), (201, "UA4CCC"), "pasted log")

        # A later log of the same station replaces the earlier one.
        status, _, ack = robot.request("POST", "/logs", body=cabrillo_log("ua3aaa", qsos=7),
                                       json_answer=True)
        t.equal((status, ack.get("qsos")), (201, 7), "second log of UA3AAA")
        logs = robot.request("GET", "/", json_answer=True)[2]["logs"]
        t.equal(sorted((l["call"], l["qsos"]) for l in logs),
                [("R9/UA3BBB", 5), ("UA3AAA", 7), ("UA4CCC", 3)], "the list of counting logs")

        # Refusals, each with its reason.
        for label, log, words in (
                ("not Cabrillo", b"<ADIF_VER:5>3.1.4 <EOH>\n", "START-OF-LOG"),
                ("no CALLSIGN", b"START-OF-LOG: 3.0\nEND-OF-LOG:\n", "CALLSIGN"),
                ("a call of 1,000 characters",
                 b"START-OF-LOG: 3.0\nCALLSIGN: " + b"A" * 1000 + b"\nEND-OF-LOG:\n", "CALLSIGN")):
            status, _, answer = robot.request("POST", "/logs", body=log, json_answer=True)
            t.equal(status, 400, label)
            t.check(words in answer.get("error", ""), "%s: reason %r" % (label, answer))
        status, _, answer = robot.request("GET", "/logs/UA9ZZZ", json_answer=True)
        t.equal(status, 404, "a station that sent no log")

        # The committee's check: only with the token.
        for label, token in (("no token", None), ("another token", "guess"),
                             ("a longer token", TOKEN + "x"), ("an empty token", "")):
            t.equal(robot.admin_check(token)[0], 401, "check with " + label)
        t.equal(robot.request("GET", "/results")[0], 404, "nothing published by a refused check")
        status, _, answer = robot.admin_check()
        t.equal((status, answer.get("logs")), (200, 3), "check with the token")

        status, _, results = robot.request("GET", "/results", json_answer=True)
        t.equal(status, 200, "GET /results after the check")
        rows = results.get("results", [])
        t.equal(sorted(r["station"] for r in rows), ["R9/UA3BBB", "UA3AAA", "UA4CCC"],
                "a results row per station")
        t.check(all(set(r) == {"station", "category", "qsos", "confirmed", "credited", "claimed",
                               "score", "remarks", "section"} for r in rows),
                "results rows as results.csv's columns, with the table each is ranked in")
        status, _, page = robot.request("GET", "/results")
        t.check(status == 200 and b'href="/ubn/R9_UA3BBB"' in page,
                "the results page links to the UBN pages")
        status, _, csv = robot.request("GET", "/results.csv")
        t.check(csv.startswith(b"station,category,qsos,confirmed,credited,claimed,score"),
                "results.csv")
        status, _, page = robot.request("GET", "/ubn/R9_UA3BBB")
        t.check(status == 200 and b"R9/UA3BBB" in page, "UBN page of R9/UA3BBB")
        status, _, ubn = robot.request("GET", "/ubn/UA3AAA", json_answer=True)
        t.check(status == 200 and ubn.get("call") == "UA3AAA" and ubn.get("report"),
                "UBN report in JSON")
        t.equal(robot.request("GET", "/ubn/UA9ZZZ")[0], 404, "UBN of a station without a log")

        # The command line adds to the store the server is serving.
        path = os.path.join(work, "UA5DDD.cbr")
        with open(path, "wb") as f:
            f.write(cabrillo_log("UA5DDD", qsos=4))
        added = subprocess.run([exe, "--store", robot.store, "add", path], capture_output=True,
                               timeout=60)
        t.equal(added.returncode, 0, "stats-robot add while serving: " + added.stderr.decode())
        logs = robot.request("GET", "/", json_answer=True)[2]["logs"]
        t.check("UA5DDD" in [l["call"] for l in logs], "the served list shows the added log")

        t.equal(robot.stop(), 0, "exit status after SIGTERM")
    lines = robot.log_lines
    for expected in ("POST /logs 201 ", "GET /results 404 ", "POST /admin/check 401 ",
                     "GET /ubn/R9_UA3BBB 200 "):
        t.check(any(expected in line for line in lines), "request log holds " + expected)
    t.check(all(line.count(" ") == 5 and line.split(" ")[1] == "127.0.0.1" for line in lines),
            "one request a line: time, client, method, address, status, duration")
    t.exit()


if __name__ == "__main__":
    main()
