#!/usr/bin/env python3
"""Sums a callgrind profile's instructions (Ir) by object file, or by function.

    callgrind_objects.py PROFILE [SUFFIX...]
    callgrind_objects.py --function TEXT PROFILE

The first form prints one line per object: its own instructions and its name; with SUFFIXes only
the objects whose file name ends in one of them, then their sum as "total". Costs that a call line
carries (the callee's inclusive cost) are not counted: each instruction counts once, where it ran.

The second form prints "<inclusive> <calls>" for the functions whose name holds TEXT: the
instructions they ran and those of everything they called (a call between two such functions
counted once), and how many times they were called.
"""
import os
import sys


def _spec_name(spec, names):
    """The name a compressed "(id) name" or "(id)" reference stands for, noting new ids."""
    if spec.startswith("("):
        ident, _, name = spec.partition(")")
        name = name.strip()
        if name:
            names[ident] = name
        return names.get(ident, ident)
    return spec


def _cost(line):
    """The cost of a cost line (position, then Ir), or None for any other line."""
    if not line or not (line[0].isdigit() or line[0] in "+-*"):
        return None
    fields = line.split()
    if len(fields) < 2:
        return None
    try:
        return int(fields[1])
    except ValueError:
        return None


def own_by_object(path):
    names = {}
    totals = {}
    current = None
    after_call = False
    with open(path, encoding="utf-8", errors="replace") as profile:
        for line in profile:
            line = line.rstrip("\n")
            if line.startswith("cob="):
                _spec_name(line[4:], names)
                continue
            if line.startswith("ob="):
                current = _spec_name(line[3:], names)
                continue
            if line.startswith("calls="):
                after_call = True
                continue
            cost = _cost(line)
            if cost is None:
                continue
            if after_call:
                after_call = False
                continue
            totals[current] = totals.get(current, 0) + cost
    return totals


def inclusive_of_functions(path, text):
    """(inclusive instructions, calls) of the functions whose name holds text."""
    names = {}
    current = None
    callee = None
    after_call = False
    inclusive = 0
    calls = 0
    with open(path, encoding="utf-8", errors="replace") as profile:
        for line in profile:
            line = line.rstrip("\n")
            if line.startswith("fn="):
                current = _spec_name(line[3:], names)
                continue
            if line.startswith("cfn="):
                callee = _spec_name(line[4:], names)
                continue
            if line.startswith("calls="):
                after_call = True
                if callee is not None and text in callee:
                    try:
                        calls += int(line[6:].split()[0])
                    except (ValueError, IndexError):
                        pass
                continue
            cost = _cost(line)
            if cost is None:
                continue
            call_cost = after_call
            after_call = False
            if current is None or text not in current:
                continue
            # A call from one such function into another: the callee's own lines count it.
            if call_cost and callee is not None and text in callee:
                continue
            inclusive += cost
    return inclusive, calls


def main():
    args = sys.argv[1:]
    if len(args) == 3 and args[0] == "--function":
        inclusive, calls = inclusive_of_functions(args[2], args[1])
        print(inclusive, calls)
        return 0
    if not args or args[0].startswith("--"):
        sys.stderr.write(__doc__)
        return 2
    totals = own_by_object(args[0])
    suffixes = args[1:]
    chosen = {o: c for o, c in totals.items()
              if not suffixes or any(os.path.basename(o or "").endswith(s) for s in suffixes)}
    for obj, cost in sorted(chosen.items(), key=lambda item: -item[1]):
        print(cost, obj)
    if suffixes:
        print(sum(chosen.values()), "total")
    return 0


if __name__ == "__main__":
    sys.exit(main())
