#!/usr/bin/env python3
"""Fails when the product's folders include each other against the layering.

  check_layers.py MODULE_ROOT

Each folder may include its own headers and those of the layers below it,
never one beside or above it, so that no include cycle can form:

  base < rules < platform < log < scoring, report < plugin < resources < win32 < dll

Nothing in the module includes the host side, the tests or the benchmarks.
The folders beside the module (its parent) may include what USES lists for
them: their own folder, the module's layers they are built on, and the
folders of the repository they link.
"""
import os
import re
import sys

LAYERS = [
    ["base"],
    ["rules"],
    ["platform"],
    ["log"],
    ["scoring", "report"],
    ["plugin"],
    ["resources"],
    ["win32"],
    ["dll"],
]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}

# The layers a native program outside the DLL may build on: everything
# below the module's state and its exports.
PORTABLE = [folder for folders in LAYERS for folder in folders if RANK[folder] < RANK["plugin"]]
EVERY_LAYER = list(RANK)
# The exports' argument lists: what a host needs to call the DLL.
ARGUMENT_LISTS = ["plugin/export_list.h", "plugin/stats_exports.h"]
OUTSIDE = ("host/", "tests/", "bench/")

# Each folder beside the module (the most specific one listed holds a file)
# and what it may include besides itself.
USES = {
    # The host library knows only the exports: the argument lists and the DLL.
    "host/library": ["base"] + ARGUMENT_LISTS,
    "host/logs": PORTABLE + ["host/library"],
    # The pages' one escaping function, over the readers' code page.
    "host/html": PORTABLE + ["host/logs"],
    "host/player": PORTABLE + ["host/library", "host/logs", "host/html"],
    # The robot in layers: threads < check < store < outputs < simulate, web
    # < its command line (host/robot itself), so that no folder includes one
    # that includes it.
    "host/robot": PORTABLE + ["host/logs", "host/html"],
    "host/robot/threads": [],
    "host/robot/check": PORTABLE + ["host/logs", "host/robot/threads"],
    "host/robot/store": PORTABLE + ["host/logs", "host/robot/threads", "host/robot/check"],
    "host/robot/outputs": PORTABLE + ["host/logs", "host/html", "host/robot/threads",
                                      "host/robot/check", "host/robot/store"],
    "host/robot/simulate": PORTABLE + ["host/logs", "host/robot/threads", "host/robot/check",
                                       "host/robot/outputs"],
    "host/robot/web": PORTABLE + ["host/logs", "host/html", "host/robot/check", "host/robot/store",
                                  "host/robot/outputs"],
    # Tests may reach every layer and the host side, and share the support
    # folder and the reference model.
    "tests": EVERY_LAYER + ["host", "tests/support", "tests/reference"],
    # The module's request for a host QSO has one home, the player's, which
    # asks the module's rules about the QSOs it plays.
    "tests/support": EVERY_LAYER + ["host/library", "host/player/module_report.h"],
    # The reference model is a second writing: the platform's interfaces, the
    # exports' shell and the request it is handed, none of the module's logic.
    "tests/reference": ["base", "platform", "win32", "log/qso_report.h", "dll/export_target.h",
                        "dll/dll_instance.h", "host/library", "tests/support"],
    # The fuzzer compares the way the differential test does.
    "tests/fuzz": EVERY_LAYER + ["host", "tests/support", "tests/reference", "tests/differential"],
    "bench": EVERY_LAYER + ["host/library", "bench/workload", "tests/support", "tests/reference"],
    "bench/wine": ["base", "host/library", "bench/workload"],
    "bench/workload": ["base", "host/library"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def most_specific(path, folders):
    """The most specific of the folders that holds a path, or None."""
    parts = path.split("/")
    for n in range(len(parts) - 1, 0, -1):
        folder = "/".join(parts[:n])
        if folder in folders:
            return folder
    return None


def layer_of(path):
    """The module layer that holds a path, or None."""
    return most_specific(path, RANK)


def violations(root):
    found = []
    for folder in RANK:
        top = os.path.join(root, folder)
        for name in sorted(os.listdir(top)) if os.path.isdir(top) else []:
            path = f"{folder}/{name}"
            if not name.endswith((".h", ".cpp", ".rc")) or layer_of(path) != folder:
                continue
            with open(os.path.join(root, path), encoding="latin-1") as f:
                for included in INCLUDE.findall(f.read()):
                    if included.startswith(OUTSIDE):
                        found.append(f"{path} includes {included}: the module stands alone")
                        continue
                    target = layer_of(included)
                    if target is None or target == folder:
                        continue
                    if RANK[target] >= RANK[folder]:
                        found.append(f"{path} includes {included}: {target} is not below {folder}")
    return found


def allowed(included, uses):
    """True when an include names a folder, file or module layer of `uses`."""
    for use in uses:
        if included == use or included.startswith(use + "/"):
            return True
    return False


def outside_violations(repository):
    found = []
    for top in ("host", "tests", "bench"):
        for directory, folders, names in os.walk(os.path.join(repository, top)):
            folders.sort()
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(directory, name), repository)
                owner = most_specific(path, USES)
                if owner is None:
                    continue
                with open(os.path.join(repository, path), encoding="latin-1") as f:
                    for included in INCLUDE.findall(f.read()):
                        known = included.startswith(OUTSIDE) or layer_of(included) is not None
                        if not known or allowed(included, [owner] + USES[owner]):
                            continue
                        found.append(f"{path} includes {included}: not among what {owner} uses")
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    found = violations(sys.argv[1])
    found += outside_violations(os.path.dirname(os.path.abspath(sys.argv[1])))
    if found:
        sys.exit("include against the layering:\n" + "\n".join(found))
    print("every include points down the layers: " + " < ".join(", ".join(l) for l in LAYERS))
    print("and every folder beside the module includes only what it uses: " + ", ".join(USES))


if __name__ == "__main__":
    main()
