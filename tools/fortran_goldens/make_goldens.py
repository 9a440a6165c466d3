#!/usr/bin/env python3
"""Golden outputs of gfortran for the formatter's case tables.

Reads tests/common/data/fortran_write_cases.txt and fortran_read_cases.txt,
writes the Fortran program goldens.f90 beside this script, compiles it with
gfortran and runs it; the program writes fortran_write_golden.txt and
fortran_read_golden.txt into tests/common/data. Run from anywhere:

    python3 tools/fortran_goldens/make_goldens.py

The seeded random tables (fortran_*_random_cases.txt) are written first;
GOLDEN_SEED, GOLDEN_RANDOM_WRITES and GOLDEN_RANDOM_READS change the seed and
their sizes for a wider one-off comparison (commit only the default ones).

Case tables: fields are separated by " | " (blank, bar, blank), so values and
input lines keep every other blank. The C++ tests read the same tables.
"""
import os
import pathlib
import random
import struct
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
DATA = ROOT / "tests" / "common" / "data"
SEP = " | "


def case_lines(path):
    for raw in path.read_text().split("\n"):
        if not raw.strip() or raw.startswith("#"):
            continue
        yield raw


def fstr(s):
    return "'" + s.replace("'", "''") + "'"


def wrapped(fmt):
    """The layout with outer parentheses (Fortran needs them)."""
    f = fmt.strip()
    if f.startswith("("):
        depth = 0
        quote = None
        for k, c in enumerate(f):
            if quote:
                if c == quote:
                    quote = None
                continue
            if c in "'\"":
                quote = c
            elif c == "(":
                depth += 1
            elif c == ")":
                depth -= 1
                if depth == 0:
                    if k == len(f) - 1:
                        return f
                    break
    return "(" + f + ")"


def real_literal(text, kind):
    t = text.strip()
    if t in ("inf", "-inf"):
        v = "ieee_value(1.0_%d, ieee_positive_inf)" % kind
        return "(-" + v + ")" if t.startswith("-") else v
    if t == "-0":
        return "sign(0.0_%d, -1.0_%d)" % (kind, kind)
    if not any(c in t for c in ".eE"):
        t += ".0"
    return "(" + t + "_%d)" % kind


def write_value(v):
    tag, text = v[:2], v[2:]
    if tag == "i:":
        n = int(text)
        if -2**31 <= n < 2**31:
            return "(%d_4)" % n if n != -2**31 else "(-2147483647_4-1)"
        return "(%d_8)" % n if n != -2**63 else "(-9223372036854775807_8-1)"
    if tag == "r:":
        return real_literal(text, 4)
    if tag == "d:":
        return real_literal(text, 8)
    if tag == "a:":
        return fstr(text)
    if tag == "l:":
        return ".true." if text.strip().upper() == "T" else ".false."
    raise SystemExit("bad value " + v)


def write_cases(table):
    out = []
    for n, raw in enumerate(case_lines(DATA / table), 1):
        parts = raw.split(SEP)
        fmt = parts[0].strip()
        vals = ", ".join(write_value(v) for v in parts[1:])
        out.append("  write(10,'(A)') '@@ %d'" % n)
        target = "*" if fmt == "*" else fstr(wrapped(fmt))
        out.append("  write(10,%s) %s" % (target, vals))
    return out


def read_cases(table):
    out = []
    decl = {"i": "integer(4)", "j": "integer(8)", "r": "real(4)", "d": "real(8)", "l": "logical"}
    show = {"i": "'(I0)'", "j": "'(I0)'", "r": "'(ES17.9E3)'", "d": "'(ES26.17E3)'", "l": "'(L1)'"}
    for n, raw in enumerate(case_lines(DATA / table), 1):
        parts = raw.split(SEP)
        fmt, types, lines = parts[0].strip(), parts[1].split(), parts[2:]
        out.append("  block")
        names = []
        for k, t in enumerate(types):
            name = "v%d" % k
            names.append(name)
            if t[0] == "a":
                out.append("    character(len=%d) :: %s" % (int(t[1:]), name))
            else:
                out.append("    %s :: %s" % (decl[t], name))
        out.append("    open(11, file='rd.txt', status='replace')")
        for ln in lines:
            out.append("    write(11,'(A)') %s" % fstr(ln))
        out.append("    close(11)")
        out.append("    open(11, file='rd.txt', status='old')")
        out.append("    read(11,%s) %s" % (fstr(wrapped(fmt)), ", ".join(names)))
        out.append("    close(11)")
        out.append("    write(10,'(A)') '@@ %d'" % n)
        for name, t in zip(names, types):
            if t[0] == "a":
                out.append("    write(10,'(A)') '[' // %s // ']'" % name)
            else:
                out.append("    write(10,%s) %s" % (show[t[0]], name))
        out.append("  end block")
    return out


def random_tables():
    """Seeded random cases: many values through the real descriptors and
    list-directed output, and many numeric read fields."""
    rng = random.Random(int(os.environ.get("GOLDEN_SEED", "20261213")))

    def value():
        kind = rng.choice("rd")
        mag = 10.0 ** rng.uniform(-12, 12) if rng.random() < 0.9 else 10.0 ** rng.uniform(-300, 300)
        if rng.random() < 0.15:  # halfway-looking decimals
            mag = rng.randint(0, 99999) / 10 ** rng.randint(0, 5) + 5 * 10.0 ** -rng.randint(1, 6)
        x = rng.choice((-1, 1)) * mag
        if kind == "r":
            if abs(x) > 3e38 or abs(x) < 1e-37:
                x = rng.uniform(-1e3, 1e3)
            return "r:%.9g" % struct.unpack("f", struct.pack("f", x))[0]
        return "d:%r" % x

    wl = ["# Generated by tools/fortran_goldens/make_goldens.py (seeded random cases)."]
    for _ in range(int(os.environ.get("GOLDEN_RANDOM_WRITES", "150"))):
        w = rng.randint(1, 26)
        d = rng.randint(0, max(0, min(w - 1, 17)))
        code = rng.choice(["F", "E", "ES", "D", "G", "1P,E", "1P,F", "-1P,E", "2P,E", "F0."])
        if code == "F0.":
            desc = "F0.%d" % d
        elif code in ("E", "ES", "D", "G", "1P,E", "2P,E", "-1P,E"):
            d = max(d, 3)
            desc = "%s%d.%d" % (code, max(w, d + 1), d)
        else:
            desc = "%s%d.%d" % (code, w, d)
        wl.append("(%s)" % desc + "".join(SEP + value() for _ in range(rng.randint(1, 4))))
    for _ in range(20):
        wl.append("*" + "".join(SEP + value() for _ in range(rng.randint(1, 5))))
    (DATA / "fortran_write_random_cases.txt").write_text("\n".join(wl) + "\n")

    rl = ["# Generated by tools/fortran_goldens/make_goldens.py (seeded random cases)."]
    for _ in range(int(os.environ.get("GOLDEN_RANDOM_READS", "80"))):
        digits = "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 9)))
        if rng.random() < 0.6:
            k = rng.randint(0, len(digits))
            digits = digits[:k] + "." + digits[k:]
        sign = rng.choice(["", "", "-", "+"])
        expo = ""
        if rng.random() < 0.4:
            expo = rng.choice(["E", "e", "D", "d", ""]) + rng.choice(["", "+", "-"]) + str(rng.randint(0, 30))
            if expo[0] not in "EeDd" and expo[0] not in "+-":
                expo = "E" + expo
        text = sign + digits + expo
        if rng.random() < 0.2:  # blanks inside the field
            k = rng.randint(1, len(text))
            text = text[:k] + " " + text[k:]
        w = len(text) + rng.randint(0, 4)
        lead = rng.randint(0, w - len(text))
        field = " " * lead + text + " " * (w - len(text) - lead)
        d = rng.randint(0, 5)
        rl.append("(F%d.%d)%s%s%s%s" % (w, d, SEP, rng.choice("rd"), SEP, field))
    (DATA / "fortran_read_random_cases.txt").write_text("\n".join(rl) + "\n")


def main():
    random_tables()
    src = ["! Generated by make_goldens.py: golden outputs of gfortran's formatted I/O.",
           "program goldens", "  use, intrinsic :: ieee_arithmetic", "  implicit none"]
    for table, golden, gen in (("fortran_write_cases.txt", "fortran_write_golden.txt", write_cases),
                               ("fortran_write_random_cases.txt", "fortran_write_random_golden.txt", write_cases),
                               ("fortran_read_cases.txt", "fortran_read_golden.txt", read_cases),
                               ("fortran_read_random_cases.txt", "fortran_read_random_golden.txt", read_cases)):
        src += ["  open(10, file='%s', status='replace')" % golden]
        src += gen(table)
        src += ["  close(10)"]
    src += ["end program goldens", ""]
    (HERE / "goldens.f90").write_text("\n".join(src))
    with tempfile.TemporaryDirectory() as tmp:
        exe = os.path.join(tmp, "goldens")
        subprocess.run(["gfortran", "-O0", "-ffree-line-length-none", str(HERE / "goldens.f90"), "-o", exe],
                       check=True)
        subprocess.run([exe], cwd=tmp, check=True)
        for name in ("fortran_write_golden.txt", "fortran_read_golden.txt", "fortran_write_random_golden.txt",
                     "fortran_read_random_golden.txt"):
            (DATA / name).write_bytes(pathlib.Path(tmp, name).read_bytes())
    print("goldens written to", DATA)


if __name__ == "__main__":
    sys.exit(main())
