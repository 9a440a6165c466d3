#!/usr/bin/env python3
"""The option tables of docs/input.md, written from the option catalogue
(src/jex/option_catalogue.def: group, key, type, size, default) and the
meanings of tools/options/option_meanings.txt (unit, reading module, meaning),
so that the page and the program cannot drift apart.

  input_doc.py --root ROOT --write     rewrite the tables in docs/input.md
  input_doc.py --root ROOT --check     fail when docs/input.md differs from what
                                       --write would make, or when a key of the
                                       catalogue has no meaning (or a meaning no key)
  input_doc.py --root ROOT --examples  fail when a key that a deck of examples/
                                       gives (its *.nam, jex_surface.dat, surf.dat)
                                       is not documented in its group's table of
                                       docs/input.md; with --list, print each
                                       deck's keys
"""
import argparse
import os
import re
import sys

BEGIN = "<!-- option tables: written by tools/options/input_doc.py from the catalogue and tools/options/option_meanings.txt; edit those -->"
END = "<!-- end of option tables -->"

# The modules named in the "read by" column (docs/input.md explains them).
READERS = {
    "run", "checks", "geometry", "output", "kinetics", "fluid", "tarsel", "tensor", "bfield", "microwave",
    "antenna", "boltzmann", "emc", "ebeam", "photon", "pcmc", "ionmc", "sputter", "radtrans", "surface",
    "surf", "fullwave", "circuit", "controller", "none",
}

OPTION = re.compile(r"^OPTION\((\w+),\s*(\w+),\s*([IRDC]),\s*(\d+),\s*([\w *]+?),\s*(\w+)(.*)\)\s*$")
DEF = re.compile(r"DEF\(([\w *]+?),\s*([\w *]+?),\s*(.*?)\)(?=,?\s*DEF\(|$)")


def default_value(text):
    """The value of one DEF run as the page shows it."""
    text = text.strip()
    m = re.match(r"static_cast<double>\((.*)\)$", text)
    if m:
        text = m.group(1)
    m = re.match(r'std::string_view\{"(.*)"\}$', text)
    if m:
        return "blank" if m.group(1).strip() == "" else "'" + m.group(1) + "'"
    m = re.match(r"std::int32_t\{(-?\d+)\}$", text)
    if m:
        return m.group(1)
    m = re.match(r"(-?[0-9.]+(?:[eE][-+]?\d+)?)f?$", text)
    if m:
        return m.group(1).upper()
    raise ValueError("default not understood: " + text)


def size(text):
    """A count or bound: a number, or the name of a compiled limit (kept as text)."""
    text = text.strip()
    return int(text) if text.isdigit() else text.replace(" * ", "*")


def read_catalogue(root):
    entries = []
    path = os.path.join(root, "src", "jex", "option_catalogue.def")
    for n, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.strip()
        if not line.startswith("OPTION("):
            continue
        m = OPTION.match(line)
        if not m:
            sys.exit(f"{path}:{n}: line not understood")
        group, key, kind, length, count, block, rest = m.groups()
        runs = [(size(a), size(b), default_value(v)) for a, b, v in DEF.findall(rest.lstrip(", "))]
        entries.append({"group": group, "key": key, "kind": kind, "length": int(length), "count": size(count),
                        "runs": runs})
    return entries


def read_meanings(root):
    path = os.path.join(root, "tools", "options", "option_meanings.txt")
    groups, keys, errors = {}, {}, []
    group = None
    for n, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = raw.rstrip("\n")
        if not line.strip() or line.startswith("#"):
            continue
        if line.startswith("= "):
            name, _, text = line[2:].partition("|")
            group = name.strip()
            groups[group] = text.strip()
            continue
        parts = [p.strip() for p in line.split("|", 3)]
        if len(parts) != 4 or not parts[3]:
            errors.append(f"{path}:{n}: expected KEY | unit | read by | meaning")
            continue
        key, unit, readers, meaning = parts
        for r in readers.split(","):
            if r.strip() not in READERS:
                errors.append(f"{path}:{n}: {key}: unknown module '{r.strip()}' in the read-by column")
        if group is None:
            errors.append(f"{path}:{n}: {key} stands before the first group line")
        elif (group, key) in keys:
            errors.append(f"{path}:{n}: {key} given twice in {group}")
        keys[(group, key)] = (unit, readers, meaning)
    return groups, keys, errors


def type_text(e):
    t = e["kind"] + (str(e["length"]) if e["kind"] == "C" else "")
    return t + (f"({e['count']})" if e["count"] else "")


def zero_text(e):
    return "unset" if e["kind"] == "C" else ("0" if e["kind"] == "I" else "0.0")


def default_text(e):
    n = e["count"] if e["count"] else 1
    if not e["runs"]:
        return zero_text(e) if e["count"] == 0 or e["kind"] == "C" else "all " + zero_text(e)
    if e["count"] == 0:
        return e["runs"][0][2]
    if len(e["runs"]) == 1 and e["runs"][0][:2] == (1, n):
        return "all " + e["runs"][0][2]
    parts = []
    for a, b, v in e["runs"]:
        parts.append((f"({a})" if a == b else f"({a}-{b})") + " " + v)
    numeric = all(isinstance(x, int) for a, b, _ in e["runs"] for x in (a, b)) and isinstance(n, int)
    covered = sum(b - a + 1 for a, b, _ in e["runs"]) if numeric else None
    if (covered < n) if numeric else e["runs"][-1][1] != n:
        parts.append("others " + zero_text(e))
    return ", ".join(parts)


def cell(text):
    return text.replace("|", "\\|")


def tables(entries, groups, meanings):
    order = []
    for e in entries:
        if e["group"] not in order:
            order.append(e["group"])
    out = [BEGIN, ""]
    for g in order:
        out.append(f"### `{g}`")
        out.append("")
        if g in groups:
            out.append(groups[g])
            out.append("")
        out.append("| Key | Type | Default | Unit | Read by | Meaning |")
        out.append("|---|---|---|---|---|---|")
        for e in entries:
            if e["group"] != g:
                continue
            unit, readers, meaning = meanings[(e["group"], e["key"])]
            out.append(f"| `{e['key']}` | {type_text(e)} | {cell(default_text(e))} | {cell(unit)} | "
                       f"{readers} | {cell(meaning)} |")
        out.append("")
    out.append(END)
    return "\n".join(out)


def page_path(root):
    return os.path.join(root, "docs", "input.md")


def split_page(text):
    a = text.find(BEGIN)
    b = text.find(END)
    if a < 0 or b < a:
        sys.exit("docs/input.md lacks the option-table markers")
    return text[:a], text[a:b + len(END)], text[b + len(END):]


# --- the keys a deck gives ---

def deck_groups(text):
    """(group, key) of every item of every namelist group of a jex.nam."""
    found = []
    i = 0
    while True:
        m = re.compile(r"&(\w+)").search(text, i)
        if not m:
            return found
        group = m.group(1).upper()
        j = m.end()
        body = []
        quote = None
        while j < len(text):
            c = text[j]
            if quote:
                if c == quote:
                    quote = None
                body.append(" ")
            elif c in "'\"":
                quote = c
                body.append(" ")
            elif c == "/":
                break
            else:
                body.append(c)
            j += 1
        for k in re.findall(r"([A-Za-z]\w*)\s*(?:\([^)]*\))?\s*=", "".join(body)):
            found.append((group, k.upper()))
        i = j + 1


def documented(page):
    """group -> keys documented in that group's table of the page."""
    docs = {}
    group = None
    for line in page.splitlines():
        m = re.match(r"^#+ `(DATAIN\w*)`", line)
        if m:
            group = m.group(1)
            docs.setdefault(group, set())
            continue
        m = re.match(r"^\| `(\w+)` \|", line)
        if m and group:
            docs[group].add(m.group(1))
    return docs


def check_examples(root, listing):
    page = open(page_path(root), encoding="utf-8").read()
    docs = documented(page)
    problems = []
    base = os.path.join(root, "examples")
    for case in sorted(os.listdir(base)):
        folder = os.path.join(base, case)
        if not os.path.isdir(folder):
            continue
        # The deck (and other decks of the folder) and the surface models' inputs.
        files = sorted(f for f in os.listdir(folder) if f.endswith(".nam") or f in ("jex_surface.dat", "surf.dat"))
        keys = []
        for f in files:
            items = deck_groups(open(os.path.join(folder, f), encoding="utf-8", errors="replace").read())
            for g, k in items:
                if k not in docs.get(g, set()):
                    problems.append(f"examples/{case}/{f}: {k} of {g} is not documented in docs/input.md")
                if f"{g}.{k}" not in keys:
                    keys.append(f"{g}.{k}")
        if not files:
            continue
        if listing:
            print(f"{case}: " + ", ".join(k.split(".")[1] + (" (" + k.split(".")[0] + ")") for k in keys))
    for p in problems:
        print(p)
    return 1 if problems else 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    mode = ap.add_mutually_exclusive_group(required=True)
    mode.add_argument("--write", action="store_true")
    mode.add_argument("--check", action="store_true")
    mode.add_argument("--examples", action="store_true")
    ap.add_argument("--list", action="store_true", help="with --examples: print each deck's keys")
    a = ap.parse_args()
    root = os.path.abspath(a.root)
    if a.examples:
        return check_examples(root, a.list)
    entries = read_catalogue(root)
    groups, meanings, errors = read_meanings(root)
    keys = {(e["group"], e["key"]) for e in entries}
    for e in entries:
        if (e["group"], e["key"]) not in meanings:
            errors.append(f"{e['key']} ({e['group']}) has no meaning in tools/options/option_meanings.txt")
    for g, k in meanings:
        if (g, k) not in keys:
            errors.append(f"{k} of {g} in tools/options/option_meanings.txt is no key of that group of the catalogue")
    if errors:
        print("\n".join(errors))
        return 1
    made = tables(entries, groups, meanings)
    head, old, tail = split_page(open(page_path(root), encoding="utf-8").read())
    if a.write:
        if old != made:
            open(page_path(root), "w", encoding="utf-8").write(head + made + tail)
        return 0
    if old != made:
        print("docs/input.md's option tables differ from the catalogue and tools/options/option_meanings.txt:")
        print("run tools/options/input_doc.py --write")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
