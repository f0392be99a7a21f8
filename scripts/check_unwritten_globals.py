#!/usr/bin/env python3
"""Fails when a gauge module's global holds a value that no code of the module writes.

A module global is a variable of arithmetic type (or an array of them) defined at namespace scope
in a module's own sources (gauges/<module>/, its tests/ folder left out). It is written when the
module's code, outside its definition and outside tests, does any of:
  - assigns it, a compound assignment, ++ or -- (an element or a member of it included);
  - takes its address (a pointer to it, a pointer template argument);
  - passes it (or an element of it) as an argument, a brace initialiser or a template argument
    (a reference parameter, a save/load service filling it, a switch template bound to it);
  - binds a non-const reference to it in a declaration;
  - binds a range-for loop variable to its elements by non-const reference.
Only the module's code counts: a value that only a test, a scenario or a probe sets is a value
nobody in the cockpit can change. Usage: check_unwritten_globals.py [SOURCE_ROOT]
"""

import pathlib
import re
import sys

MODULES = ("navcomplex", "engsystems", "tcasgauge", "soundgauge", "auxgauge")

ARITHMETIC = (
    r"(?:std::)?(?:u?int(?:8|16|32|64)_t|size_t)|double|float|bool|int|unsigned(?:\s+int)?|"
    r"long(?:\s+long)?|short|char|signed\s+char|unsigned\s+char"
)
# A definition at the start of a line: optional static/inline, a type, then declarators.
DEFINITION = re.compile(
    r"^(?:static\s+|inline\s+|volatile\s+)*(?:" + ARITHMETIC + r")\s+(?P<declarators>[^;]*);",
    re.M,
)
DECLARATOR = re.compile(r"^\s*\*?\s*(?P<name>[A-Za-z_]\w*)\s*(?:\[[^\]]*\]\s*)*(?:=.*|\{.*\})?$",
                        re.S)

ASSIGN_AFTER = re.compile(
    r"(?:\s*(?:\[[^\]\[]*(?:\[[^\]\[]*\][^\]\[]*)*\]|\.\s*\w+|->\s*\w+))*\s*"
    r"(?:=(?!=)|\+=|-=|\*=|/=|%=|\|=|&=|\^=|<<=|>>=|\+\+|--)"
)
BEFORE_INC = re.compile(r"(?:\+\+|--)\s*$")
ADDRESS_BEFORE = re.compile(r"(?<!&)&\s*$")
ARG_BEFORE = re.compile(r"[(,{<]\s*$")
SUBSCRIPTS = r"(?:\s*\[[^\]\[]*(?:\[[^\]\[]*\][^\]\[]*)*\])*"
ARG_AFTER = re.compile(SUBSCRIPTS + r"\s*[,)}>]")
# A statement that binds a non-const reference to it (or to one of two by a condition).
REFERENCE_STATEMENT = re.compile(r"^\s*(?!const\b)[\w:<>]+\s*&\s*\w+\s*=[^=]")
# The probe registration beside a definition reads nothing and writes nothing.
PROBE_BEFORE = re.compile(r"VK_PROBE(?:_NAMED\s*\(\s*\"[^\"]*\"\s*,|\s*\()\s*$")
RANGE_FOR_BEFORE = re.compile(r"for\s*\((?:(?!const)[^;:)])*&\s*\w+\s*:\s*$")


def strip(text):
    """The text with comments, string and character literals blanked (offsets kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + " " * (j - i - 2) + (c if j - i >= 2 else ""))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def definitions(text):
    """(name, start, end) of every namespace-scope arithmetic variable defined in text."""
    found = []
    for m in DEFINITION.finditer(text):
        depth, part, parts = 0, [], []
        for ch in m.group("declarators"):
            if ch in "{[(":
                depth += 1
            elif ch in "}])":
                depth -= 1
            if ch == "," and depth == 0:
                parts.append("".join(part))
                part = []
            else:
                part.append(ch)
        parts.append("".join(part))
        for p in parts:
            d = DECLARATOR.match(p)
            if d:
                found.append((d.group("name"), m.start(), m.end()))
    return found


def is_write(text, start, end):
    before = text[max(0, start - 200):start]
    after = text[end:end + 200]
    statement = re.split(r"[;{}]", before)[-1]
    return bool(
        REFERENCE_STATEMENT.match(statement)
        or ASSIGN_AFTER.match(after)
        or BEFORE_INC.search(before)
        or ADDRESS_BEFORE.search(before)
        or (ARG_BEFORE.search(before) and ARG_AFTER.match(after))
        or RANGE_FOR_BEFORE.search(before)
    )


def unwritten(module_dir):
    sources = {}
    for path in sorted(module_dir.rglob("*")):
        if path.suffix not in (".cpp", ".h") or "tests" in path.relative_to(module_dir).parts:
            continue
        sources[path] = strip(path.read_text(encoding="utf-8", errors="replace"))
    globals_ = {}
    for path, text in sources.items():
        if path.suffix != ".cpp":
            continue
        for name, start, end in definitions(text):
            globals_.setdefault(name, []).append((path, start, end))
    written = set()
    for path, text in sources.items():
        for m in re.finditer(r"\b[A-Za-z_]\w*\b", text):
            name = m.group(0)
            if name not in globals_ or name in written:
                continue
            if any(p == path and s <= m.start() < e for p, s, e in globals_[name]):
                continue  # its own definition
            if text[max(0, m.start() - 2):m.start()] in ("::", "->") or (
                    m.start() > 0 and text[m.start() - 1] == "."):
                continue  # a member of something else that happens to share the name
            if PROBE_BEFORE.search(text[max(0, m.start() - 200):m.start()]):
                continue
            if is_write(text, m.start(), m.end()):
                written.add(name)
    missing = []
    for name, places in sorted(globals_.items()):
        if name not in written:
            path, start, _ = places[0]
            line = sources[path].count("\n", 0, start) + 1
            missing.append(f"{path}:{line}: {name}")
    return missing


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    failures = []
    for module in MODULES:
        failures += unwritten(root / "gauges" / module)
    for f in failures:
        print(f"{f}: a module global that no code of the module writes")
    if failures:
        print(f"{len(failures)} unwritten module globals: wire each to the system that writes it, "
              "or remove it with what reads it")
        return 1
    print("every module global is written by its module")
    return 0


if __name__ == "__main__":
    sys.exit(main())
