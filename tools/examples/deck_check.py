#!/usr/bin/env python3
"""Runs a deck of examples/ for a few iterations and checks what a user relies
on. A deck folder takes part when it holds ci.txt, two lines:

  preset default|checked   the build whose programs run it (checked: the
                           deck needs the full sizes)
  iterations N             its ITERATIONS is replaced by N for this run

and, only where one iteration of the deck itself would take minutes in the
checked build, lines that make the run smaller (a Monte Carlo ensemble):

  option KEY VALUE         the deck's first "KEY = value" becomes KEY = VALUE

The run: the deck's files are copied to a fresh temporary folder, zoneplan
meshes zoneplan.dat from zoneplan.answers, duvo runs with ITERATIONS = N.
Checked afterwards:

  1. both programs end with exit status 0;
  2. every number of jex.pdt and of the report jex.out is finite (no NaN,
     no Infinity, no field of asterisks in jex.pdt);
  3. every species density of jex.pdt (the blocks that carry a mass) is
     below the gas density PRES x 9.654e18 / T, T the lowest of the deck's
     gas and wall temperatures (TGAS, TMAT0, TMAT), with 10 % to spare for
     the pressure control;
  4. the powers of the report balance within 2 %:
     - in every iteration's block but the first (whose field is solved
       before the plasma has a conductivity) with a positive
       "NORMALIZATION POWER" (the coil power the deck asks for, PWRNORM),
       the field solve's "J x E FROM TARSEL" equals it, unless the coil is
       normalised to the electron Monte Carlo's own heating ("KINETIC" FROM
       VOK not zero, ISTOCH = 2, relaxed over iterations);
     - when the run ends on its convergence criterion ("DUVO IS ENDING
       BASED ON GLOBAL"), in its last block the fluid electrons'
       collisional power "J x E (COLLISIONAL) FROM KINETICS" equals
       "J x E FROM TARSEL" (the plasma takes what the field deposits), or,
       with ISTOCH = 2, "KINETIC" FROM VOK equals the normalization power;
  5. every warning that the run prints (jex.out and the terminal; an error
     message of a run that ends with status 0 counts as one) is explained
     in the deck's README.md: a section "## Warnings" lists each
     expected warning as a line "- `FIRST WORDS`: explanation", FIRST WORDS
     being the beginning of the warning's text (the text after the warning
     mark on its line, or its next line when the mark stands alone, blanks
     collapsed); "..." in FIRST WORDS stands for any text, such as a count. The heading of the report's density table, "(WARNING: LOCAL
     VALUE SUBJECT TO RF VARIATION)", is part of every report and no warning.

  deck_check.py --deck examples/CASE --zoneplan ZP --duvo DUVO [--keep]
  deck_check.py --validate ROOT      every ci.txt and its README's section
  deck_check.py --self-test          the checks on made-up reports
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

GAS_DENSITY_PER_TORR_K = 9.654e18
DENSITY_SLACK = 1.10
POWER_TOLERANCE = 0.02
NOT_A_WARNING = "(WARNING: LOCAL VALUE SUBJECT TO RF VARIATION)"
SKIPPED_FILES = {"README.md", "ci.txt", "preset", "zoneplan.answers"}


class DeckError(Exception):
    pass


# --- ci.txt and the README ---

def read_ci(deck, options=None):
    path = os.path.join(deck, "ci.txt")
    values = {}
    for n, line in enumerate(open(path, encoding="utf-8"), 1):
        words = line.split()
        if not words:
            continue
        if len(words) == 3 and words[0] == "option" and re.fullmatch(r"[A-Z][A-Z0-9_]*", words[1]):
            if options is not None:
                options.append((words[1], words[2]))
            continue
        if len(words) != 2 or words[0] not in ("preset", "iterations"):
            raise DeckError(f"{path}:{n}: expected 'preset default|checked', 'iterations N' or 'option KEY VALUE', "
                            f"found: {line.strip()}")
        values[words[0]] = words[1]
    if values.get("preset") not in ("default", "checked"):
        raise DeckError(f"{path}: the line 'preset default' or 'preset checked' is missing")
    if not values.get("iterations", "").isdigit() or int(values["iterations"]) < 1:
        raise DeckError(f"{path}: the line 'iterations N' (N >= 1) is missing")
    return values["preset"], int(values["iterations"])


def collapse(text):
    return " ".join(text.split())


def expected_warnings(deck):
    """The first words of each warning the README explains."""
    path = os.path.join(deck, "README.md")
    if not os.path.isfile(path):
        raise DeckError(f"{deck}: README.md is missing")
    found, inside, section = [], False, False
    for line in open(path, encoding="utf-8"):
        if line.startswith("## "):
            inside = line.strip() == "## Warnings"
            section = section or inside
            continue
        if inside:
            m = re.match(r"^- `([^`]+)`", line)
            if m:
                found.append(collapse(m.group(1)))
    if not section:
        raise DeckError(f"{path}: the section '## Warnings' is missing (it lists the warnings the run prints, "
                        "or says that it prints none)")
    return found


# --- what the run printed ---

def warnings_in(text):
    """The text of every warning of a report or terminal log; in a run that
    ends well, an error message is one too."""
    lines = text.splitlines()
    found = []
    for i, line in enumerate(lines):
        if not re.search(r"\b(WARNING|ERROR)\b", line) or NOT_A_WARNING in line:
            continue
        rest = re.sub(r"^[\s*]*WARNING[\s*!:]*", "", line).strip().strip("*").strip()
        if rest == "ERROR":
            rest = ""
        if not rest:
            for nxt in lines[i + 1:]:
                if nxt.strip():
                    rest = nxt.strip()
                    break
        found.append(collapse(rest))
    return found


def explains(listed, warning):
    """A listed text explains a warning that starts with it; "..." in it stands for any text (a count, a name)."""
    pattern = ".*".join(re.escape(part) for part in listed.split("..."))
    return re.match(pattern, warning) is not None


def unexplained(printed, expected):
    return sorted({w for w in printed if not any(explains(e, w) for e in expected)})


def non_finite(text, asterisks):
    bad = []
    for n, line in enumerate(text.splitlines(), 1):
        if re.search(r"(?i)\b(nan|inf|infinity)\b", line) or (asterisks and re.search(r"\*{2,}", line)):
            bad.append(f"line {n}: {line.strip()[:100]}")
    return bad


def pdt_species(text):
    """(name, largest value) of every species block of jex.pdt."""
    head = re.compile(r"^(\S.{9})\s*(\d+)\s+(\d+)\s*(.*)$")
    blocks, name, values = [], None, []
    for line in text.splitlines():
        m = head.match(line)
        if m and re.match(r"^[A-Za-z]", line):
            if name is not None:
                blocks.append((name, max(values) if values else 0.0))
            mass = m.group(4).strip()
            name = m.group(1).strip() if re.fullmatch(r"-?[0-9.]+(E[-+]?\d+)?", mass) else None
            values = []
            continue
        if name is not None:
            for tok in line.split():
                try:
                    values.append(float(tok))
                except ValueError:
                    pass
    if name is not None:
        blocks.append((name, max(values) if values else 0.0))
    return blocks


def deck_value(deck_text, key, default):
    m = re.search(r"\b" + key + r"\s*(?:\(\s*1\s*\))?\s*=\s*([-+0-9.EeDd]+)", deck_text)
    return float(m.group(1).replace("D", "E").replace("d", "e")) if m else default


def deck_values(deck_text, key):
    m = re.search(r"\b" + key + r"\s*=\s*((?:[-+0-9.EeDd*]+\s*,?\s*)+)", deck_text)
    if not m:
        return []
    out = []
    for tok in re.split(r"[\s,]+", m.group(1).strip()):
        if not tok:
            continue
        if "*" in tok:
            count, value = tok.split("*", 1)
            out += [float(value.replace("D", "E"))] * int(count)
        else:
            out.append(float(tok.replace("D", "E")))
    return out


def gas_density_bound(deck_text):
    pres = deck_value(deck_text, "PRES", 0.0)
    temps = [deck_value(deck_text, "TGAS", 300.0), deck_value(deck_text, "TMAT0", 300.0)]
    temps += [t for t in deck_values(deck_text, "TMAT") if t > 0.0]
    return pres * GAS_DENSITY_PER_TORR_K / min(temps)


def iteration_blocks(report):
    return re.split(r"\n\s*\*+\n\s*ITERATION=\s*\d+:", report)[1:]


def power(block, label):
    m = re.search(re.escape(label) + r"\s+(-?[0-9.]+E[-+]\d+)\s+W", block)
    return float(m.group(1)) if m else None


def power_problems(report):
    problems = []
    blocks = iteration_blocks(report)
    for n, b in enumerate(blocks, 1):
        norm = power(b, "NORMALIZATION POWER")
        field = power(b, "J x E FROM TARSEL")
        kinetic = power(b, '"KINETIC" FROM VOK (ISTOCH > 0)')
        if n == 1 or not norm or norm <= 0.0 or field is None or kinetic:
            continue
        if abs(field - norm) > POWER_TOLERANCE * norm:
            problems.append(f"iteration {n}: J x E FROM TARSEL {field:.4g} W against the normalization power "
                            f"{norm:.4g} W")
    if blocks and "DUVO IS ENDING BASED ON GLOBAL" in report:
        last = blocks[-1]
        norm = power(last, "NORMALIZATION POWER")
        field = power(last, "J x E FROM TARSEL")
        collisional = power(last, "J x E (COLLISIONAL) FROM KINETICS")
        kinetic = power(last, '"KINETIC" FROM VOK (ISTOCH > 0)')
        if kinetic:
            if norm and abs(kinetic - norm) > POWER_TOLERANCE * norm:
                problems.append(f"converged run: \"KINETIC\" FROM VOK {kinetic:.4g} W against the normalization "
                                f"power {norm:.4g} W")
        elif field and collisional is not None and abs(collisional - field) > POWER_TOLERANCE * field:
            problems.append(f"converged run: J x E (COLLISIONAL) FROM KINETICS {collisional:.4g} W against "
                            f"J x E FROM TARSEL {field:.4g} W")
    return problems


def check_outputs(folder, deck, expected, status_zp, status_duvo):
    problems = []
    if status_zp != 0:
        problems.append(f"zoneplan ended with status {status_zp}")
    if status_duvo != 0:
        problems.append(f"duvo ended with status {status_duvo}")
    read = lambda f: open(os.path.join(folder, f), encoding="utf-8", errors="replace").read() \
        if os.path.isfile(os.path.join(folder, f)) else None
    report, pdt, terminal = read("jex.out"), read("jex.pdt"), read("duvo.log") or ""
    deck_text = read("jex.nam") or ""
    if report is None:
        problems.append("no jex.out")
        return problems
    problems += ["jex.out " + b for b in non_finite(report, False)]
    if pdt is None:
        problems.append("no jex.pdt")
    else:
        problems += ["jex.pdt " + b for b in non_finite(pdt, True)]
        bound = DENSITY_SLACK * gas_density_bound(deck_text)
        for name, top in pdt_species(pdt):
            if not top < bound:
                problems.append(f"jex.pdt: {name} reaches {top:.3e} cm^-3, at or above the gas density bound "
                                f"{bound:.3e} cm^-3")
    problems += power_problems(report)
    for w in unexplained(warnings_in(report) + warnings_in(terminal), expected):
        problems.append(f"a warning that {deck}/README.md does not explain: \"{w}\"")
    return problems


def run_deck(deck, zoneplan, duvo, keep):
    deck = os.path.normpath(deck)
    zoneplan, duvo = os.path.abspath(zoneplan), os.path.abspath(duvo)
    options = []
    preset, iterations = read_ci(deck, options)
    expected = expected_warnings(deck)
    folder = tempfile.mkdtemp(prefix="deck_" + os.path.basename(deck) + "_")
    for f in sorted(os.listdir(deck)):
        src = os.path.join(deck, f)
        if f not in SKIPPED_FILES and os.path.isfile(src):
            shutil.copyfile(src, os.path.join(folder, f))
    nam = os.path.join(folder, "jex.nam")
    text = open(nam, encoding="utf-8").read()
    text, count = re.subn(r"\bITERATIONS(\s*)=(\s*)\d+", lambda m: f"ITERATIONS{m.group(1)}={m.group(2)}{iterations}",
                          text, count=1)
    if count != 1:
        raise DeckError(f"{deck}/jex.nam sets no ITERATIONS to replace")
    for key, value in options:
        text, count = re.subn(r"\b" + key + r"(\s*)=(\s*)[^,/\s]+", lambda m: f"{key}{m.group(1)}={m.group(2)}{value}",
                              text, count=1)
        if count != 1:
            raise DeckError(f"{deck}/ci.txt: option {key}: the deck sets no {key} to replace")
    open(nam, "w", encoding="utf-8").write(text)
    status_zp = 0
    start = time.time()
    if os.path.isfile(os.path.join(folder, "zoneplan.dat")):
        with open(os.path.join(deck, "zoneplan.answers"), "rb") as answers, \
                open(os.path.join(folder, "zoneplan.log"), "wb") as log:
            status_zp = subprocess.call([zoneplan], cwd=folder, stdin=answers, stdout=log, stderr=subprocess.STDOUT)
    with open(os.path.join(folder, "duvo.log"), "wb") as log:
        status_duvo = subprocess.call([duvo], cwd=folder, stdin=subprocess.DEVNULL, stdout=log,
                                      stderr=subprocess.STDOUT)
    seconds = time.time() - start
    problems = check_outputs(folder, deck, expected, status_zp, status_duvo)
    print(f"{deck}: {iterations} iterations ({preset} build) in {seconds:.1f} s")
    if problems:
        print("\n".join("  " + p for p in problems))
        print(f"  the run is kept in {folder}")
        return 1
    if keep:
        print(f"  the run is in {folder}")
    else:
        shutil.rmtree(folder, ignore_errors=True)
    return 0


def validate(root):
    problems = 0
    base = os.path.join(root, "examples")
    for case in sorted(os.listdir(base)):
        deck = os.path.join(base, case)
        if not os.path.isfile(os.path.join(deck, "ci.txt")):
            continue
        try:
            read_ci(deck)
            expected_warnings(deck)
            for f in ("jex.nam", "jex.dat"):
                if not os.path.isfile(os.path.join(deck, f)):
                    raise DeckError(f"{deck}: {f} is missing")
            if os.path.isfile(os.path.join(deck, "zoneplan.dat")) and \
                    not os.path.isfile(os.path.join(deck, "zoneplan.answers")):
                raise DeckError(f"{deck}: zoneplan.dat without zoneplan.answers")
        except DeckError as e:
            print(e)
            problems += 1
    return 1 if problems else 0


def self_test():
    """The checks on made-up text: each must find what it is there for."""
    failures = []

    def expect(what, cond):
        if not cond:
            failures.append(what)

    report = """
****WARNING****
     ITHINSHEATH=0 WHILE ISHEATH > 0. THIS IS INCONSISTENT.
     ***** WARNING: DID NOT FIND DATAIN_RARE ****
 WARNING!!! The cross section set for Ar has been
 ************************************************
  ERROR IN surface.dat, INITIAL SPECIES COVERAGE
     **** ERROR ****
     ITARSEL=1 and ITARSEL_TENSOR=1 which is not allowed.
     ***** WARNING *****
     16 further potential solves of iteration 1 did not converge either.
     DENSITY,FRACTIONAL CHANGE/ITERATION
     (WARNING: LOCAL VALUE SUBJECT TO RF VARIATION)
"""
    printed = warnings_in(report)
    expect("three warnings found, the table heading not among them",
           printed == ["ITHINSHEATH=0 WHILE ISHEATH > 0. THIS IS INCONSISTENT.", "DID NOT FIND DATAIN_RARE",
                       "The cross section set for Ar has been", "ERROR IN surface.dat, INITIAL SPECIES COVERAGE",
                       "ITARSEL=1 and ITARSEL_TENSOR=1 which is not allowed.",
                       "16 further potential solves of iteration 1 did not converge either."])
    expect("a listed warning is explained, an unlisted one is not",
           unexplained(printed, ["ITHINSHEATH=0 WHILE", "DID NOT FIND DATAIN_", "ERROR IN surface.dat",
                                 "ITARSEL=1 and ITARSEL_TENSOR=1", "... further potential solves of iteration ..."]) ==
           ["The cross section set for Ar has been"])
    expect("a wildcard does not explain a warning that only ends alike",
           unexplained(["The potential solve did not converge"], ["... did not converge either."]) ==
           ["The potential solve did not converge"])

    def block(n, norm, field, collisional, kinetic):
        return (f"\n  ****************\n  ITERATION=   {n}:\n  ****************\n"
                f"     NORMALIZATION POWER                {norm:.3E} W\n"
                f"     J x E FROM TARSEL                  {field:.3E} W\n"
                f"     J x E (COLLISIONAL) FROM KINETICS  {collisional:.3E} W\n"
                f"     \"KINETIC\" FROM VOK (ISTOCH > 0)    {kinetic:.3E} W\n")

    balanced = block(1, 300.0, 300.0, 150.0, 0.0) + block(2, 300.0, 300.0, 299.0, 0.0)
    expect("a normalised field balances", power_problems(balanced) == [])
    expect("a field 5 % off its request is found, but not in the first iteration",
           len(power_problems(block(1, 300.0, 426.0, 300.0, 0.0) + block(2, 300.0, 315.0, 300.0, 0.0))) == 1)
    converged = block(1, 300.0, 300.0, 150.0, 0.0) + block(2, 300.0, 300.0, 250.0, 0.0) + \
        "\n ******* DUVO IS ENDING BASED ON GLOBAL\n"
    expect("a converged run whose electrons take 250 of 300 W is found", len(power_problems(converged)) == 1)
    stochastic = block(1, 300.0, 160.0, 150.0, 1691.0) + block(2, 300.0, 161.0, 160.0, 270.0) + \
        block(3, 300.0, 161.0, 160.0, 299.0)
    expect("with the Monte Carlo's heating normalised nothing balances before the run converges",
           power_problems(stochastic) == [])
    ended = stochastic + "\n ******* DUVO IS ENDING BASED ON GLOBAL\n"
    expect("and at its convergence the heating balances", power_problems(ended) == [])
    expect("or is found when off", len(power_problems(ended.replace("2.990E+02", "2.800E+02"))) == 1)

    pdt = ("AR                1    1    39.950\n     2.9000E+14     3.0000E+14\n"
           "TE                1    1          \n     1.0000E+16\n"
           "E                 1    1     0.001\n     1.0000E+11     NaN\n")
    expect("species blocks are those with a mass", [n for n, _ in pdt_species(pdt)] == ["AR", "E"])
    expect("a NaN is found", len(non_finite(pdt, True)) == 1)
    expect("asterisks of an overflowed field are found", len(non_finite("  1.0E+00 **********", True)) == 1)
    deck = " &DATAIN_CONDITIONS PRES = 0.010, TGAS = 325.0 /\n &DATAIN_MATERIAL TMAT = 2*250.0 /\n"
    expect("the gas density bound takes the coldest wall",
           abs(gas_density_bound(deck) - 0.010 * 9.654e18 / 250.0) < 1e6)
    for f in failures:
        print("self-test failed:", f)
    return 1 if failures else 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--deck")
    ap.add_argument("--zoneplan")
    ap.add_argument("--duvo")
    ap.add_argument("--keep", action="store_true")
    ap.add_argument("--validate", metavar="ROOT")
    ap.add_argument("--self-test", action="store_true")
    a = ap.parse_args()
    try:
        if a.self_test:
            return self_test()
        if a.validate:
            return validate(a.validate)
        if not (a.deck and a.zoneplan and a.duvo):
            ap.error("--deck, --zoneplan and --duvo are needed")
        return run_deck(a.deck, a.zoneplan, a.duvo, a.keep)
    except DeckError as e:
        print(e)
        return 1


if __name__ == "__main__":
    sys.exit(main())
