#!/usr/bin/env python3
"""Checks the record table of the restart file in docs/input.md (section
"Restart file", subsection "Record layout") against src/jex/restart.cpp,
which defines the layout: the record names the table gives (the code spans
of its "Name in the code" column, row by row) must be the names the code
gives its records (the strings of the first argument of each io.record / io.counts call:
records 1 and 2 of write_restart, then the functions restart_records calls,
in its order), in the same order; and a row numbered in its first column
must carry the records of those numbers.

  restart_doc_check.py --root ROOT   exit 1 and print the difference when they differ
"""
import argparse
import difflib
import os
import re
import sys

CALL = re.compile(r"io\.(?:record|counts)\(")


def names_in(body):
    """The record names of the calls in `body`: the string literals of each
    call's first argument, joined (a name's run-dependent part, a species or
    region number, left out); a name that the writing and the reading branch
    both give, or the two branches of a choice, counts once."""
    names = []
    for m in CALL.finditer(body):
        depth, i, literals = 0, m.end(), []
        while i < len(body):
            c = body[i]
            if c == '"':
                j = body.index('"', i + 1)
                literals.append(body[i + 1:j])
                i = j
            elif c in "([{":
                depth += 1
            elif c in ")]}":
                depth -= 1
            elif c == "," and depth == 0:
                break
            i += 1
        name = " ".join("".join(literals).split())
        if not names or names[-1] != name:
            names.append(name)
    return names


def function_body(src, name):
    m = re.search(r"^void " + re.escape(name) + r"\([^)]*\)\s*\{", src, re.M)
    if not m:
        sys.exit(f"src/jex/restart.cpp: function {name} not found")
    end = src.find("\n}\n", m.end())
    return src[m.end():end]


def code_names(root):
    src = open(os.path.join(root, "src", "jex", "restart.cpp"), encoding="utf-8").read()
    names = names_in(function_body(src, "write_restart"))
    for fn in re.findall(r"\b(restart_\w+)\(io\);", function_body(src, "restart_records")):
        names += names_in(function_body(src, fn))
    return names


def doc_rows(root):
    text = open(os.path.join(root, "docs", "input.md"), encoding="utf-8").read()
    start = text.find("\n### Record layout\n", text.find("\n## Restart file: `restart.file`\n"))
    if start < 0:
        sys.exit("docs/input.md: section \"Restart file\" has no subsection \"Record layout\"")
    end = text.find("\n## ", start)
    rows = []
    for line in text[start:end].split("\n"):
        if not line.startswith("|") or line.startswith("|---") or line.startswith("| Record |"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        numbers = [int(x) for x in re.findall(r"\d+", cells[0])] if re.fullmatch(r"[\d, ]+", cells[0]) else []
        rows.append((numbers, re.findall(r"`([^`]*)`", cells[1])))
    return rows


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--root", required=True)
    args = ap.parse_args()
    code = code_names(args.root)
    rows = doc_rows(args.root)
    doc = [n for _, names in rows for n in names]
    errors = []
    if doc != code:
        errors += list(difflib.unified_diff([n + "\n" for n in doc], [n + "\n" for n in code],
                                            "docs/input.md", "src/jex/restart.cpp", n=1))
    else:
        at = 0
        for numbers, names in rows:
            if numbers and numbers != list(range(at + 1, at + 1 + len(names))):
                errors.append(f"docs/input.md: the row of {', '.join(names)} is numbered {numbers}; "
                              f"in the code they are records {at + 1}..{at + len(names)}\n")
            if not numbers:
                break  # past the fixed records: the counts depend on the run
            at += len(names)
    if errors:
        sys.stdout.writelines(errors)
        print("docs/input.md's restart-file records differ from src/jex/restart.cpp")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
