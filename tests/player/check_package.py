#!/usr/bin/env python3
"""Checks a release zip: it holds Stats.dll, stats-player.exe and README.txt
in a folder named after the release, each program carries the version of the
file VERSION in its version resource, and the text names the version.

    check_package.py RELEASE.zip VERSION_FILE
"""
import struct
import sys
import zipfile

FIXED_INFO_SIGNATURE = 0xFEEF04BD


def version_resource(pe_bytes):
    """The file version of the fixed part and the FileVersion and
    FileDescription strings of a PE file's version resource."""
    at = pe_bytes.find(struct.pack("<I", FIXED_INFO_SIGNATURE))
    if at < 0 or pe_bytes.find("VS_VERSION_INFO".encode("utf-16-le")) < 0:
        return None
    _, _, ms, ls = struct.unpack_from("<IIII", pe_bytes, at)
    numbers = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)

    def string(key):
        # A String's key is followed by NULs up to a 4-byte boundary, then
        # its value up to a NUL character.
        key_at = pe_bytes.find((key + "\0").encode("utf-16-le"))
        if key_at < 0:
            return None
        value_at = key_at + 2 * (len(key) + 1)
        while pe_bytes[value_at : value_at + 2] == b"\0\0":
            value_at += 2
        end = value_at
        while pe_bytes[end : end + 2] != b"\0\0":
            end += 2
        return pe_bytes[value_at:end].decode("utf-16-le")

    return numbers, string("FileVersion"), string("FileDescription")


def main():
    release, version_file = sys.argv[1], sys.argv[2]
    version = open(version_file, encoding="ascii").readline().strip()
    folder = "velmora-stats-" + version
    wanted = {f"{folder}/{name}" for name in ("Stats.dll", "stats-player.exe", "README.txt")}
    problems = []
    with zipfile.ZipFile(release) as archive:
        names = {n for n in archive.namelist() if not n.endswith("/")}
        if names != wanted:
            problems.append(f"the zip holds {sorted(names)}, not {sorted(wanted)}")
        for program in ("Stats.dll", "stats-player.exe"):
            path = f"{folder}/{program}"
            if path not in names:
                continue
            info = version_resource(archive.read(path))
            want = tuple(int(n) for n in version.split(".")) + (0,)
            if info is None:
                problems.append(f"{program} has no version resource")
            elif info[0] != want or info[1] != version or not info[2]:
                problems.append(f"{program}: version resource {info}, wanted {want} and {version!r}")
        if f"{folder}/README.txt" in names:
            text = archive.read(f"{folder}/README.txt").decode("utf-8-sig")
            for needed in (version, "Plugins", "Velmora", "Установка"):
                if needed not in text:
                    problems.append(f"README.txt does not say {needed!r}")
    for problem in problems:
        print("FAILED: " + problem, file=sys.stderr)
    if problems:
        return 1
    print(f"{release}: the programs and README.txt of version {version}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
