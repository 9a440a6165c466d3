#!/usr/bin/env python3
"""The tables of the special numbers in docs/input.md (section "Reaction
lines"), written from the listing that the program special_numbers_listing
(tests/examples/special_numbers_listing.cpp, linked to the cross sections)
makes by asking every process of every built-in species through the
dispatcher, so that the page and the cross sections cannot drift apart.

  special_numbers_doc.py --root ROOT --listing EXE --write   rewrite the tables
  special_numbers_doc.py --root ROOT --listing EXE --check   fail when the
                          tables of docs/input.md differ from what --write makes
"""
import argparse
import difflib
import os
import subprocess
import sys
import tempfile

BEGIN = ("<!-- special-number tables: written by tools/species/special_numbers_doc.py from the built-in "
         "cross sections; do not edit -->")
END = "<!-- end of special-number tables -->"


def read_listing(exe):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "listing.tsv")
        run = subprocess.run([exe, path], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            sys.exit(f"{exe} failed ({run.returncode}): {run.stderr}")
        species = []
        for n, line in enumerate(open(path, encoding="utf-8"), 1):
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 5:
                sys.exit(f"listing line {n} not understood: {line!r}")
            name, _process, special, thresh, title = parts
            if not species or species[-1][0] != name:
                species.append((name, []))
            species[-1][1].append((int(special), thresh, title))
    return species


def cell(text):
    return text.replace("|", "\\|")


def tables(species):
    out = [BEGIN, ""]
    for name, rows in species:
        out.append(f"`{name}`:")
        out.append("")
        out.append("| n | process | threshold (eV) |")
        out.append("|---|---|---|")
        for special, thresh, title in rows:
            n = str(special) if special != 0 else "(none)"
            # A code span: the titles hold *, ^, < and > that Markdown would read.
            out.append(f"| {n} | {'`' + cell(title) + '`' if title else '(untitled)'} | {thresh} |")
        out.append("")
    out.append(END)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--root", required=True)
    ap.add_argument("--listing", required=True, help="the special_numbers_listing program")
    mode = ap.add_mutually_exclusive_group(required=True)
    mode.add_argument("--write", action="store_true")
    mode.add_argument("--check", action="store_true")
    args = ap.parse_args()

    doc = os.path.join(args.root, "docs", "input.md")
    lines = open(doc, encoding="utf-8").read().split("\n")
    try:
        first = lines.index(BEGIN)
        last = lines.index(END, first)
    except ValueError:
        sys.exit(f"{doc}: the markers of the special-number tables are missing:\n  {BEGIN}\n  {END}")
    made = tables(read_listing(args.listing))
    if args.write:
        lines[first:last + 1] = made
        with open(doc, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))
        return 0
    have = lines[first:last + 1]
    if have != made:
        sys.stdout.writelines(difflib.unified_diff([l + "\n" for l in have], [l + "\n" for l in made],
                                                   "docs/input.md", "the cross sections", n=1))
        print("docs/input.md's special-number tables differ from the cross sections; run "
              "tools/species/special_numbers_doc.py --root . --listing build/default/tests/examples/"
              "special_numbers_listing --write")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
