#!/usr/bin/env python3
"""The robot on a real contest: the EP contest of 2016's 43 logs stored and
checked with the contest's rules (rules.txt beside this script), and its
verdicts held to the adjudicated list of its differences with a second
checker's (tests/expected/robot/ep-2016/adjudicated.csv): the same lines
differ, with the same verdicts on both sides. Verdicts, not scores.

Usage: ep2016_test.py STATS-ROBOT WORK-DIR CONTEST-DIR
Exit 77 (skipped) when CONTEST-DIR is absent: the logs are not ours to
commit, CI and this machine keep them beside the repository.
"""

import glob
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import compare  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
EXPECTED = os.path.join(ROOT, "tests", "expected", "robot", "ep-2016", "adjudicated.csv")


def run(args):
    done = subprocess.run(args, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"{' '.join(args[:4])}...: exit {done.returncode}\n{done.stdout}{done.stderr}")
    return done.stdout


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    robot, work, contest = os.path.abspath(argv[1]), argv[2], argv[3]
    if not os.path.isdir(os.path.join(contest, "logs")):
        print(f"skipped: no contest at {contest}")
        return 77
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    store = os.path.join(work, "store.sqlite")
    out = os.path.join(work, "out")
    logs = sorted(glob.glob(os.path.join(contest, "logs", "*")))
    added = run([robot, "--store", store, "add"] + logs)
    if added.count(" stored, ") != len(logs):
        sys.exit(f"not every log stored:\n{added}")
    run([robot, "--store", store, "check", "--rules", os.path.join(HERE, "rules.txt"), "--out", out])
    return compare.main(
        ["compare.py", contest, os.path.join(out, "ubn.csv"), "--expected", EXPECTED]
    )


if __name__ == "__main__":
    sys.exit(main(sys.argv))
