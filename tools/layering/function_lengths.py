#!/usr/bin/env python3
"""Lengths of the function bodies of the C++ sources under a folder.

    function_lengths.py --source src [--limit 150] [--allowed FILE] [--list N]

A function's length is the count of lines from the line that names it to the
line of its closing brace. Lambdas and local classes count with the function
that holds them; tables at namespace scope are not functions. With --limit,
every function longer than the limit that the allowed list does not name
(a line "path:function  reason", path relative to --source) is printed and
the exit status is 1; an allowed entry that no longer matches a long
function is reported too, so the list stays true. --list N prints the N
longest functions.
"""
import argparse
import bisect
import pathlib
import re
import sys

SCOPE = re.compile(r"\b(namespace|class|struct|union|enum)\b")
AFTER_PARAMS = re.compile(
    r"\)\s*(const|noexcept(\s*\([^()]*\))?|override|final|mutable|volatile|&&?|->\s*[\w:<>,\s*&]+|\s)*$")
CTOR_INIT = re.compile(r"\)\s*(noexcept\s*)?:")


TOKEN = re.compile(
    r"//[^\n]*|/\*.*?\*/|(?<![\w])R\"([^(\s]*)\(.*?\)\1\"|\"(?:\\.|[^\"\\\n])*\"|(?<![\w])'(?:\\.|[^'\\\n])*'",
    re.S)


def blank_comments_and_literals(text: str) -> str:
    """The text with comments, string and character literals blanked (the
    newlines kept, so that positions keep their line)."""
    def blank(m: re.Match) -> str:
        t = m.group(0)
        keep = t[0] if t[0] in "\"'" else ""
        inner = re.sub(r"[^\n]", " ", t[len(keep):len(t) - len(keep)] if keep else t)
        return keep + inner + keep if keep else inner
    return TOKEN.sub(blank, text)


def function_name(header: str) -> str:
    depth = 0
    for k, ch in enumerate(header):
        if ch == "(" and depth == 0:
            m = re.search(r"(operator\s*\S+?|[~\w:]+)\s*$", header[:k])
            return m.group(1) if m else "?"
        depth += ch in "<"
        depth -= ch in ">" and depth > 0
    return "?"


def functions(path: pathlib.Path):
    """(name, first line, last line) of every function defined in the file."""
    text = blank_comments_and_literals(path.read_text(errors="replace"))
    starts = [0]
    for m in re.finditer("\n", text):
        starts.append(m.end())

    def line_of(k: int) -> int:
        return bisect.bisect_right(starts, k)

    # Stack of the open braces: "scope" (namespace, class, ...), "body",
    # "other" (tables, initialisers). Only braces among scopes are examined.
    stack = []
    header_start = 0
    found = []
    body_start = None
    skip_to = -1
    for m in re.finditer(r"[{};]|^[ \t]*#", text, re.M):
        i = m.start()
        if i < skip_to:
            continue
        ch = text[i] if text[i] in "{};" else "#"
        at_scope = all(s == "scope" for s in stack)
        if ch == "{":
            if at_scope:
                header = text[header_start:i]
                flat = " ".join(header.split())
                if SCOPE.search(flat) and "(" not in flat.split("=")[0] and not flat.rstrip().endswith("="):
                    stack.append("scope")
                    header_start = i + 1
                elif AFTER_PARAMS.search(flat) and "=" not in flat.split("(")[0] and not re.match(r"^\s*(if|for|while|switch)\b", flat):
                    name = function_name(flat)
                    named_at = header_start + max(header.find(name.split("::")[-1]), 0)
                    while named_at < i and text[named_at].isspace():
                        named_at += 1
                    stack.append("body")
                    body_start = (name, line_of(named_at))
                elif CTOR_INIT.search(flat) and re.search(r"[\w>]\s*$", flat):
                    # A brace initialiser of a member in a constructor's list.
                    depth, j = 0, i
                    for mm in re.finditer(r"[{}]", text[i:]):
                        depth += 1 if mm.group(0) == "{" else -1
                        if depth == 0:
                            j = i + mm.end()
                            break
                    skip_to = j
                else:
                    stack.append("other")
            else:
                stack.append("other")
        elif ch == "}":
            kind = stack.pop() if stack else "scope"
            if kind == "body" and all(s == "scope" for s in stack):
                name, first = body_start
                found.append((name, first, line_of(i)))
            if all(s == "scope" for s in stack):
                header_start = i + 1
        elif ch == ";" and at_scope:
            header_start = i + 1
        elif ch == "#" and at_scope:
            j = text.find("\n", i)
            while j > 0 and text[j - 1] == "\\":
                j = text.find("\n", j + 1)
            j = len(text) if j < 0 else j
            if text[header_start:i].strip() == "":
                header_start = j
            skip_to = j
    return found


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--limit", type=int)
    ap.add_argument("--allowed")
    ap.add_argument("--list", type=int, default=0)
    a = ap.parse_args()
    root = pathlib.Path(a.source)
    rows = []
    for p in sorted(root.rglob("*")):
        if p.suffix in (".cpp", ".h", ".cc", ".hpp") and p.is_file():
            rel = p.relative_to(root).as_posix()
            rows += [(last - first + 1, rel, name, first) for name, first, last in functions(p)]
    rows.sort(key=lambda r: (-r[0], r[1], r[3]))
    for length, rel, name, first in rows[:a.list]:
        print(f"{length:5d}  {rel}:{first}  {name}")
    if a.limit is None:
        return 0
    allowed = {}
    if a.allowed:
        for raw in pathlib.Path(a.allowed).read_text().splitlines():
            entry = raw.split("#", 1)[0].split()
            if entry:
                allowed[entry[0]] = raw
    long_ones = [r for r in rows if r[0] > a.limit]
    bad = [r for r in long_ones if f"{r[1]}:{r[2]}" not in allowed]
    stale = sorted(set(allowed) - {f"{r[1]}:{r[2]}" for r in long_ones})
    for length, rel, name, first in bad:
        print(f"FAILED: {rel}:{first} {name} is {length} lines (limit {a.limit}): split it into named steps")
    for key in stale:
        print(f"FAILED: {key} is listed as allowed but is no function over {a.limit} lines: take it off the list")
    if not bad and not stale:
        print(f"every function of {root} is within {a.limit} lines but the {len(allowed)} listed")
        return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
