#!/usr/bin/env python3
"""Write the option catalogue listing (tests/jex/data/option_catalogue.txt)
from the published option key lists, independently of the catalogue the
program compiles (src/jex/option_catalogue.def), so that the test comparing
the two checks the catalogue against its source.

Input: the text of the option key lists, one numbered entry per namelist
group, as published:

  N. `GROUP` (K keys; ...). Block `block` unless another is named: `KEY` T, `KEY` T(n) `other`, ...
     Defaults: `KEY` = v, `KEY`: all n = v, `KEY` (i) = v, `KEY` (i to j) = v, (k) = v, ...

T is I, R, D or Cn; "(main program)" after a type puts the key in the main
program's values (block jexmain). A default "the 32-bit float nearest x,
widened to 64 bits" is that float; "blank" fills a string with blanks.

Output, one line per key in reading order: group, key, type, element count
(0 for a scalar), block, then the value after setdefault (runs "i-j=v" for
arrays): integers in decimal, 32-bit floats with 9 significant digits, 64-bit
floats with 17, strings quoted with zero bytes written \\0.

  python3 tools/options/catalogue_listing.py KEY_LISTS.md > tests/jex/data/option_catalogue.txt
"""
import re
import struct
import sys

GROUP = re.compile(r"^\d+\. `(DATAIN[A-Z_]*)` \(.*?\)\. Block `(\w+)` unless another is named: (.*)$")
KEY = re.compile(r"`(\w+)` (I|R|D|C\d+)(?:\((\d+)\))?(?: `(\w+)`| \(main program\))?")
DEFAULT_ITEM = re.compile(r", (?=`)")


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def value_text(kind, length, raw):
    raw = raw.strip()
    nearest = re.match(r"the 32-bit float nearest (\S+), widened to 64 bits", raw)
    if kind.startswith("C"):
        if raw == "blank":
            return "'" + " " * length + "'"
        m = re.match(r'"(.*?)"', raw)
        return "'" + m.group(1).ljust(length) + "'"
    number = float(f32(float(nearest.group(1)))) if nearest else float(raw.split()[0])
    if kind == "I":
        return str(int(number))
    if kind == "R":
        return "%.9g" % f32(number)
    return "%.17g" % number


def zero_text(kind, length):
    if kind.startswith("C"):
        return "'" + "\\0" * length + "'"
    return {"I": "0", "R": "0", "D": "0"}[kind]


def main(path):
    lines = open(path, encoding="utf-8").read().splitlines()
    out = []
    i = 0
    while i < len(lines):
        g = GROUP.match(lines[i].strip())
        i += 1
        if not g:
            continue
        group, block, keys_text = g.groups()
        keys = []
        for m in KEY.finditer(keys_text):
            name, kind, count, other = m.group(1), m.group(2), int(m.group(3) or 0), m.group(4)
            owner = "jexmain" if m.group(0).endswith("(main program)") else (other or block)
            length = int(kind[1:]) if kind.startswith("C") else 0
            n = max(count, 1)
            keys.append([name, kind, count, owner, length, [zero_text(kind, length)] * n])
        by_name = {k[0]: k for k in keys}
        defaults = lines[i].strip()
        i += 1
        assert defaults.startswith("Defaults:"), group
        body = defaults[len("Defaults:"):].strip().rstrip(".")
        if body != "none":
            for item in DEFAULT_ITEM.split(body):
                m = re.match(r"`(\w+)`(.*)$", item)
                k = by_name[m.group(1)]
                rest = m.group(2)
                kind, length, values = k[1], k[4], k[5]
                if rest.startswith(": all"):
                    n, v = re.match(r": all (\d+) = (.*)$", rest).groups()
                    assert int(n) == len(values), k[0]
                    values[:] = [value_text(kind, length, v)] * len(values)
                elif rest.startswith(" = "):
                    values[0] = value_text(kind, length, rest[3:])
                else:
                    for a, b, v in re.findall(r"\((\d+)(?: to (\d+))?\) = ([^,]+)", rest):
                        for e in range(int(a), int(b or a) + 1):
                            values[e - 1] = value_text(kind, length, v)
        for name, kind, count, owner, length, values in keys:
            line = f"{group} {name} {kind} {count} {owner}"
            if count == 0:
                line += " " + values[0]
            else:
                e = 0
                while e < count:
                    f = e
                    while f + 1 < count and values[f + 1] == values[e]:
                        f += 1
                    line += f" {e + 1}-{f + 1}={values[e]}"
                    e = f + 1
            out.append(line)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
