#!/usr/bin/env python3
"""Writes two large Cabrillo logs of another contest, shaped like real ones:
thousands of distinct calls from many countries, several bands and modes,
two days of QSOs, none of the worked stations sending a log.

  other-contest-logs.py DIR [LINES_A LINES_B]
"""
import os
import random
import sys

BANDS = [(3500, 3600), (7000, 7100), (14000, 14300), (21000, 21300), (28000, 28500)]
PREFIXES = ["DL", "G", "F", "I", "SP", "OK", "HA", "YO", "LZ", "UA", "UR", "EA", "ON", "PA",
            "OH", "SM", "LY", "YL", "ES", "K", "W", "N", "JA", "VK", "ZS", "PY", "LU", "VE"]


def call(rng):
    suffix = "".join(rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ") for _ in range(rng.randint(1, 3)))
    return f"{rng.choice(PREFIXES)}{rng.randint(0, 9)}{suffix}"


def write_log(path, own, lines, rng):
    calls = [call(rng) for _ in range(lines // 2)]
    with open(path, "w") as f:
        f.write(f"START-OF-LOG: 3.0\nCALLSIGN: {own}\nCONTEST: CQ-WW-CW\n"
                "CATEGORY-OPERATOR: SINGLE-OP\n")
        minute = 0
        for n in range(1, lines + 1):
            minute += rng.choice([0, 0, 1, 1, 2, 3])
            day, rest = divmod(minute, 1440)
            low, high = rng.choice(BANDS)
            mode = rng.choice(["CW", "CW", "PH"])
            f.write(f"QSO: {rng.randint(low, high):5d} {mode} 2016-11-{26 + day % 2:02d} "
                    f"{rest // 60:02d}{rest % 60:02d} {own:<13} 599 {n:04d} "
                    f"{rng.choice(calls):<13} 599 {rng.randint(1, 40):04d}\n")
        f.write("END-OF-LOG:\n")


def main():
    out = sys.argv[1]
    sizes = [int(a) for a in sys.argv[2:4]] or [12851, 8407]
    os.makedirs(out, exist_ok=True)
    rng = random.Random(2016)
    write_log(os.path.join(out, "OTHER1.cbr"), "OT1A", sizes[0], rng)
    write_log(os.path.join(out, "OTHER2.cbr"), "OT2B", sizes[1], rng)


if __name__ == "__main__":
    main()
