#!/usr/bin/env python3
"""The robot's verdicts on the EP contest of 2016 against a second checker's.

The second checker's UBN reports quote each faulted QSO line under a heading
(ERROR_NOT_IN_LOG, ERROR_RECEIVE, ...); every line it does not quote it took
as good. Each quoted line is found again in its station's log by its fields,
so that both checkers' verdicts sit on one line: a station and the line's
number in the file as sent, the numbering of the robot's ubn.csv.

Usage:
  compare.py CONTEST-DIR UBN-CSV
      prints every difference as station,line,ours,theirs, then the figures
      on standard error;
  compare.py CONTEST-DIR UBN-CSV --expected ADJUDICATED-CSV
      holds the differences to the adjudicated list: the same lines with the
      same verdicts on both sides, no more and no fewer (exit 1 otherwise).
"""

import csv
import glob
import os
import sys

# The robot's verdicts that stand for each of the second checker's. That
# checker has no busted calls: a call the station got wrong is not in the
# other log. OK-OTHER-ERROR is an OK whose detail names the other station's
# error (it logged this station's call or exchange wrong).
AGREE = {
    "NOT_IN_LOG": {"NIL", "BUSTED"},
    "RECEIVE": {"BAD-EXCHANGE"},
    "PARTNER_RECEIVE": {"OK-OTHER-ERROR"},
    "DUPE": {"DUPE"},
    "PARTNER_LOG_MISSING": {"NO-LOG", "UNIQUE"},
    "DATE_TIME": {"OUT"},
    "OK": {"OK"},
}


def qso_fields(line):
    """The fields after QSO: (any Unicode space separates them), or None."""
    fields = line.split()
    if not fields or fields[0].upper() != "QSO:":
        return None
    return [f.upper() for f in fields[1:]]


def same_field(a, b):
    # A frequency or a number written with leading zeros (07133, 007).
    if a.isdigit() and b.isdigit():
        return int(a) == int(b)
    return a == b


def read_logs(log_dir):
    """{station: [(line number, fields)]} for every QSO line of every log."""
    logs = {}
    for path in sorted(glob.glob(os.path.join(log_dir, "*"))):
        with open(path, "rb") as f:
            text = f.read().decode("cp1251")
        call = None
        lines = []
        for number, line in enumerate(text.split("\n"), start=1):
            if line.upper().startswith("CALLSIGN:"):
                call = line.split(":", 1)[1].strip().upper()
            fields = qso_fields(line)
            if fields is not None:
                lines.append((number, fields))
        if call is None:
            sys.exit(f"{path}: no CALLSIGN: line")
        logs[call] = lines
    return logs


def find_line(lines, quoted, where):
    """The number of the log line that the second checker quoted."""
    exact = [
        n
        for n, fields in lines
        if len(fields) >= len(quoted) and all(same_field(a, b) for a, b in zip(fields, quoted))
    ]
    if len(exact) == 1:
        return exact[0]
    sys.exit(f"{where}: {len(exact)} log lines for the quoted line {' '.join(quoted)}")


def read_theirs(ubn_dir, logs):
    """{(station, line): heading} from the second checker's UBN reports."""
    theirs = {}
    for path in sorted(glob.glob(os.path.join(ubn_dir, "*.UBN"))):
        with open(path, encoding="utf-8") as f:
            text = f.read().split("\n")
        station = text[0].split(":", 1)[1].strip().upper()
        heading = None
        first = False
        for number, line in enumerate(text, start=1):
            stripped = line.strip()
            if stripped.startswith("ERROR_") and stripped.endswith(":"):
                heading = stripped[len("ERROR_") : -1]
                first = True
                continue
            fields = qso_fields(line)
            if fields is None:
                heading = None if not stripped else heading
                continue
            # The first line under a heading is this station's; a second one
            # (RECEIVE, PARTNER_RECEIVE, DUPE) shows the other line.
            if heading is None or not first:
                continue
            first = False
            if heading not in AGREE:
                sys.exit(f"{path}:{number}: unknown heading ERROR_{heading}")
            key = (station, find_line(logs[station], fields, f"{path}:{number}"))
            if theirs.get(key, heading) != heading:
                sys.exit(f"{path}:{number}: the line is under two headings")
            theirs[key] = heading
    return theirs


def read_ours(ubn_csv):
    """{(station, line): verdict} from the robot's ubn.csv."""
    ours = {}
    with open(ubn_csv, newline="", encoding="utf-8") as f:
        for row in csv.DictReader(f):
            verdict = row["verdict"]
            if verdict == "OK" and row["detail"]:
                verdict = "OK-OTHER-ERROR"
            ours[(row["station"], int(row["line"]))] = verdict
    return ours


def differences(contest_dir, ubn_csv):
    logs = read_logs(os.path.join(contest_dir, "logs"))
    theirs = read_theirs(os.path.join(contest_dir, "second-checker", "UBN"), logs)
    ours = read_ours(ubn_csv)
    for key in theirs:
        if key not in ours:
            sys.exit(f"{key[0]} line {key[1]}: quoted by the second checker, not in ubn.csv")
    expected_lines = sum(len(lines) for lines in logs.values())
    if len(ours) != expected_lines:
        sys.exit(f"ubn.csv has {len(ours)} lines, the logs {expected_lines} QSO lines")
    rows = []
    for (station, line), verdict in sorted(ours.items()):
        their = theirs.get((station, line), "OK")
        if verdict not in AGREE[their]:
            rows.append((station, line, verdict, their))
    return len(ours), rows


def main(argv):
    if len(argv) not in (3, 5) or (len(argv) == 5 and argv[3] != "--expected"):
        sys.exit(__doc__)
    total, rows = differences(argv[1], argv[2])
    if len(argv) == 3:
        print("station,line,ours,theirs")
        for row in rows:
            print(",".join(str(f) for f in row))
        print(f"{total} lines, {total - len(rows)} agree, {len(rows)} differ", file=sys.stderr)
        return 0
    with open(argv[4], newline="", encoding="utf-8") as f:
        listed = list(csv.DictReader(f))
    expected = {(r["station"], int(r["line"]), r["ours"], r["theirs"]) for r in listed}
    found = set(rows)
    judgements = {}
    for r in listed:
        judgements[r["judgement"]] = judgements.get(r["judgement"], 0) + 1
        if r["judgement"] not in ("rules differ", "ours wrong", "theirs wrong") or not r["why"]:
            print(f"{r['station']},{r['line']}: no judgement with its why", file=sys.stderr)
            return 1
    failed = False
    for row in sorted(found - expected):
        print("a difference not in the list: " + ",".join(str(f) for f in row), file=sys.stderr)
        failed = True
    for row in sorted(expected - found):
        print("listed, not found: " + ",".join(str(f) for f in row), file=sys.stderr)
        failed = True
    figures = ", ".join(f"{n} {j}" for j, n in sorted(judgements.items()))
    print(f"{total} lines, {total - len(rows)} agree, {len(rows)} differ ({figures})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
