#!/usr/bin/env python3
"""Writes a large made-up Velmora log of UA3VLM as ADIF, for playing a log of
any size through Stats.dll: N QSOs over the contest weekend on 160m, 80m and
40m in CW, SSB and PSK63, mostly home-country stations with their regions,
some foreign ones, and among them the records a real log holds that do not
count: RTTY and FM QSOs, a missing exchange, home-country calls that name no
region, records without a CALL, the same QSO logged twice, and frequencies
written in kHz.

The log is the same for the same N and seed. It is written as it is made, so
a million QSOs (about 190 MB) cost no memory.

    tools/gen-large-log.py 1000000 big.adi --expect big.expect

--expect writes what the player must count (records, accepted, already held,
refused with and without a line, not played, stored), one "name value" a
line.
"""

import argparse
import importlib.util
import os
import random
import re

# The station lists and the ADIF field writer of the sample's generator.
_spec = importlib.util.spec_from_file_location(
    "gen_sample_log", os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                   "gen-sample-log.py"))
sample = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(sample)

OWN_CALL = sample.OWN_CALL
WEEKEND_START = (2024, 2, 17, 12)  # Saturday 12:00 UTC
WEEKEND_SECONDS = 2 * 86400 - 12 * 3600 - 60  # to Sunday 23:59
# Keys (digit and letter after the prefix) of the home-country calls of the
# sample that name no region.
NO_REGION_KEYS = sorted(re.search(r"[0-9][A-Z]", call).group(0) for call, _ in sample.NO_REGION)
LETTERS = "ABCDEFGHIKLMNOPRSTUVWXYZ"
BANDS = ["160m", "80m", "40m"]

# What becomes of a record, by share of the log.
SHARES = [
    ("rtty", 0.004),        # refused with a line: no contest mode
    ("fm", 0.002),          # the same
    ("no-rx", 0.006),       # refused with a line: no exchange received
    ("no-region", 0.004),   # refused without a line
    ("no-call", 0.001),     # not played
    ("again", 0.004),       # the previous stored QSO logged once more: already held
    ("khz", 0.002),         # stored; FREQ written in kHz
]


def date_time(second):
    """QSO_DATE and TIME_ON of a second of the weekend."""
    year, month, day, hour = WEEKEND_START
    total = hour * 3600 + second
    day += total // 86400
    total %= 86400
    return ("%04d%02d%02d" % (year, month, day),
            "%02d%02d%02d" % (total // 3600, total // 60 % 60, total % 60))


def home_call(rng, key):
    return rng.choice(sample.PREFIXES) + key + "".join(
        rng.choice(LETTERS) for _ in range(rng.choice([2, 3, 3])))


def write(count, path, seed):
    rng = random.Random(seed)
    keys = list(sample.HOME_KEYS)
    expect = dict(records=0, accepted=0, already_held=0, refused_with_line=0,
                  refused_no_region=0, not_played=0)
    serial = 0
    previous = None  # the last stored QSO's record
    with open(path, "wb") as out:
        out.write(("Velmora championship 2024, %s: a made-up log of %d QSOs\r\n"
                   % (OWN_CALL, count)).encode("ascii"))
        out.write(sample.field("ADIF_VER", "3.1.4") + b" " +
                  sample.field("PROGRAMID", "gen-large-log") + b" " +
                  sample.field("STATION_CALLSIGN", OWN_CALL) + b"\r\n<EOH>\r\n")
        for i in range(count):
            expect["records"] += 1
            roll = rng.random()
            kind = "qso"
            for name, share in SHARES:
                if roll < share:
                    kind = name
                    break
                roll -= share
            if kind == "again" and previous is not None:
                out.write(previous)
                expect["accepted"] += 1
                expect["already_held"] += 1
                continue
            if kind == "again":
                kind = "qso"

            second = i * WEEKEND_SECONDS // max(count, 1)
            qso_date, time_on = date_time(second)
            mode = rng.choices(["CW", "SSB", "BPSK63"], [50, 35, 15])[0]
            if kind in ("rtty", "fm"):
                mode = kind.upper()
            # No PSK on 160m.
            band = rng.choice(BANDS[1:] if mode == "BPSK63" else BANDS)
            if rng.random() < 0.15 and kind not in ("no-region",):
                # The sample's foreign stations' prefixes, with suffixes of
                # their own: a big contest has many more.
                prefix, dxcc = rng.choice(sample.FOREIGN)
                call = prefix[:3] + "".join(rng.choice(LETTERS)
                                            for _ in range(rng.choice([2, 3, 3])))
            else:
                key = rng.choice(NO_REGION_KEYS if kind == "no-region" else keys)
                call, dxcc = home_call(rng, key), sample.dxcc_of_home(key)
            if mode in ("CW", "SSB", "BPSK63"):
                low, high = sample.SEGMENTS[(band, mode)]
            else:
                low, high = {"160m": (1838, 1840), "80m": (3590, 3600),
                             "40m": (7040, 7045)}[band]
            freq_hz = rng.randint(low * 10, high * 10) * 100
            freq = ("%.1f" % (freq_hz / 1000) if kind == "khz"
                    else "%d.%06d" % (freq_hz // 1000000, freq_hz % 1000000))
            serial += 1
            phone = mode in ("SSB", "FM")
            parts = []
            if kind != "no-call":
                parts.append(sample.field("CALL", call))
            parts += [sample.field("QSO_DATE", qso_date), sample.field("TIME_ON", time_on),
                      sample.field("BAND", band), sample.field("FREQ", freq)]
            if mode == "SSB":
                parts += [sample.field("MODE", "SSB"), sample.field("SUBMODE", "USB")]
            elif mode == "BPSK63":
                parts += [sample.field("MODE", "PSK"), sample.field("SUBMODE", "PSK63")]
            else:
                parts.append(sample.field("MODE", mode))
            parts += [sample.field("RST_SENT", "59" if phone else "599"),
                      sample.field("RST_RCVD", "59" if phone else "599"),
                      sample.field("STX", "%05d" % (serial % 100000))]
            if kind != "no-rx":
                parts.append(sample.field("SRX", "%05d" % rng.randint(1, 99999)))
            parts.append(sample.field("DXCC", str(dxcc)))
            record = b" ".join(parts) + b" <EOR>\r\n"
            out.write(record)

            if kind == "no-call":
                expect["not_played"] += 1
            elif kind in ("rtty", "fm", "no-rx"):
                expect["refused_with_line"] += 1
            elif kind == "no-region":
                expect["refused_no_region"] += 1
            else:
                expect["accepted"] += 1
                previous = record
    expect["refused"] = expect["refused_with_line"] + expect["refused_no_region"]
    expect["stored"] = expect["accepted"] - expect["already_held"]
    return expect


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("count", type=int, help="QSO records to write")
    parser.add_argument("log", help="the .adi file to write")
    parser.add_argument("--seed", type=int, default=19)
    parser.add_argument("--expect", help="write the counts the player must give to this file")
    args = parser.parse_args()
    expect = write(args.count, args.log, args.seed)
    if args.expect:
        with open(args.expect, "w") as f:
            for name, value in expect.items():
                f.write("%s %d\n" % (name, value))


if __name__ == "__main__":
    main()
