#!/usr/bin/env python3
"""Sums a callgrind profile's own instructions (Ir) by object file.

    callgrind_objects.py PROFILE [SUFFIX...]

Prints one line per object: its own instructions and its name; with SUFFIXes only the objects whose
file name ends in one of them, then their sum as "total". Costs that a call line carries (the
callee's inclusive cost) are not counted: each instruction counts once, where it ran.
"""
import os
import sys


def own_by_object(path):
    names = {}
    totals = {}
    current = None
    after_call = False
    with open(path, encoding="utf-8", errors="replace") as profile:
        for line in profile:
            line = line.rstrip("\n")
            if line.startswith("cob="):
                spec = line[4:]
                if spec.startswith("("):
                    ident, _, name = spec.partition(")")
                    if name.strip():
                        names[ident] = name.strip()
                continue
            if line.startswith("ob="):
                spec = line[3:]
                if spec.startswith("("):
                    ident, _, name = spec.partition(")")
                    name = name.strip()
                    if name:
                        names[ident] = name
                    current = ident
                else:
                    current = spec
                continue
            if line.startswith("calls="):
                after_call = True
                continue
            if not line or not (line[0].isdigit() or line[0] in "+-*"):
                continue
            fields = line.split()
            if len(fields) < 2:
                continue
            if after_call:
                after_call = False
                continue
            try:
                cost = int(fields[1])
            except ValueError:
                continue
            totals[current] = totals.get(current, 0) + cost
    return {names.get(obj, obj): cost for obj, cost in totals.items()}


def main():
    if len(sys.argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    totals = own_by_object(sys.argv[1])
    suffixes = sys.argv[2:]
    chosen = {o: c for o, c in totals.items()
              if not suffixes or any(os.path.basename(o or "").endswith(s) for s in suffixes)}
    for obj, cost in sorted(chosen.items(), key=lambda item: -item[1]):
        print(cost, obj)
    if suffixes:
        print(sum(chosen.values()), "total")
    return 0


if __name__ == "__main__":
    sys.exit(main())
