#!/usr/bin/env python3
"""Load: CLIENTS concurrent clients upload LOGS distinct logs on loopback.
Every log answered 201 must be in the store (read back through the server),
none may be answered 5xx. Prints uploads a second and the 50th and 99th
percentile latency. Bounded in count; stops by itself.

usage: load_test.py STATS_ROBOT WORK_DIR [--clients N] [--logs N] [--qsos N]"""

import argparse
import http.client
import sys
import threading
import time

from robot_web import Failures, Robot, cabrillo_log, call_of


def upload_all(port, logs, clients, qsos, answers, stop=None):
    """Uploads logs 0..logs-1 from `clients` threads, each from a loopback
    address of its own (as stations are, so that the server's cap on one
    address's connections does not stand in for its capacity);
    answers[i] = (status, seconds)."""
    next_log = [0]
    lock = threading.Lock()

    def client(address):
        while stop is None or not stop.is_set():
            with lock:
                i = next_log[0]
                next_log[0] += 1
            if i >= logs:
                return
            body = cabrillo_log(call_of(i), qsos=qsos, seed=i)
            began = time.monotonic()
            try:
                connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60,
                                                        source_address=(address, 0))
                connection.request("POST", "/logs", body=body,
                                   headers={"Content-Type": "text/plain",
                                            "Accept": "application/json"})
                response = connection.getresponse()
                response.read()
                answers[i] = (response.status, time.monotonic() - began)
                connection.close()
            except OSError:
                answers[i] = (0, time.monotonic() - began)

    threads = [threading.Thread(target=client, args=("127.0.3.%d" % (k % 250 + 1),))
               for k in range(clients)]
    for thread in threads:
        thread.start()
    return threads


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(round(p / 100 * (len(values) - 1))))]


def stored_calls(robot):
    status, _, answer = robot.request("GET", "/", json_answer=True)
    return {log["call"]: log["qsos"] for log in answer["logs"]} if status == 200 else {}


def load_arguments():
    """The server, its work folder and the size of the load."""
    parser = argparse.ArgumentParser()
    parser.add_argument("exe")
    parser.add_argument("work")
    parser.add_argument("--clients", type=int, default=32)
    parser.add_argument("--logs", type=int, default=2000)
    parser.add_argument("--qsos", type=int, default=50)
    return parser.parse_args()


def main():
    args = load_arguments()
    t = Failures()
    with Robot(args.exe, args.work) as robot:
        answers = {}
        began = time.monotonic()
        for thread in upload_all(robot.port, args.logs, args.clients, args.qsos, answers):
            thread.join()
        seconds = time.monotonic() - began
        statuses = [status for status, _ in answers.values()]
        created = [i for i, (status, _) in answers.items() if status == 201]
        t.equal(len(answers), args.logs, "every log answered")
        t.check(not [s for s in statuses if s >= 500 or s == 0], "no 5xx and no lost connection")
        t.equal(len(created), args.logs, "every upload 201")
        stored = stored_calls(robot)
        missing = [call_of(i) for i in created if stored.get(call_of(i)) != args.qsos]
        t.check(not missing, "answered 201 but not in the store whole: %s" % missing[:5])
        latencies = [s * 1000 for _, s in answers.values()]
        print("load: %d clients, %d logs of %d QSO lines in %.2f s: %.0f uploads a second, "
              "latency p50 %.1f ms, p99 %.1f ms" % (
                  args.clients, args.logs, args.qsos, seconds, len(answers) / seconds,
                  percentile(latencies, 50), percentile(latencies, 99)))
    t.exit()


if __name__ == "__main__":
    main()
