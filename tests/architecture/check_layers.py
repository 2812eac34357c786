#!/usr/bin/env python3
"""Fails when the product's folders include each other against the layering.

  check_layers.py MODULE_ROOT

Each folder may include its own headers and those of the layers below it,
never one beside or above it, so that no include cycle can form:

  base < rules < platform < log < scoring, report < plugin < resources < win32 < dll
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
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path):
    """The most specific layer folder that holds a path, or None."""
    parts = path.split("/")
    for n in range(len(parts) - 1, 0, -1):
        folder = "/".join(parts[:n])
        if folder in RANK:
            return folder
    return None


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
                    target = layer_of(included)
                    if target is None or target == folder:
                        continue
                    if RANK[target] >= RANK[folder]:
                        found.append(f"{path} includes {included}: {target} is not below {folder}")
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    found = violations(sys.argv[1])
    if found:
        sys.exit("include against the layering:\n" + "\n".join(found))
    print("every include points down the layers: " + " < ".join(", ".join(l) for l in LAYERS))


if __name__ == "__main__":
    main()
