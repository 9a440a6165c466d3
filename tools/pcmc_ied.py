#!/usr/bin/env python3
"""Energy distributions of the plasma-chemistry Monte Carlo's surface tallies.

Reads pcmc.prof or a case file pcmc_zolt_NNN.prof and prints, for each
statistics material and species block, the tallied flux (weight per cm^2 per
second, both sides and every angle summed), the mean energy and the share of
the flux below a given energy; --bins prints the energy distribution itself.

    tools/pcmc_ied.py RUNDIR/pcmc.prof [--below 2] [--bins]
"""
import argparse
import sys


def read_profile(path):
    """The profile's header and blocks: [(material letter, species, energy
    bin width, values)], values over energy (fastest), angle, side."""
    with open(path) as f:
        lines = f.read().split("\n")
    at = 0

    def nxt():
        nonlocal at
        line = lines[at]
        at += 1
        return line

    it = int(nxt())
    nspec = int(nxt())
    nmat = int(nxt())
    w = nxt().split()
    nang = int(w[0])
    w = nxt().split()
    nen, emax_n, emax_i = int(w[0]), float(w[1]), float(w[2])
    blocks = []
    for _ in range(nmat):
        letter = nxt().split()[-1]
        for _ in range(nspec):
            name = nxt().strip()
            values = []
            want = 2 * nang * nen
            while len(values) < want:
                line = nxt()
                values += [float(line[k:k + 11]) for k in range(0, len(line) - 10, 11)]
            blocks.append((letter, name, nen, nang, emax_n, emax_i, values))
    return it, blocks


def energy_distribution(nen, nang, values):
    dist = [0.0] * nen
    for side in range(2):
        for a in range(nang):
            for e in range(nen):
                dist[e] += values[(side * nang + a) * nen + e]
    return dist


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("profile")
    p.add_argument("--below", type=float, default=2.0, help="report the share of the flux below this energy (eV)")
    p.add_argument("--bins", action="store_true", help="print the energy distribution")
    p.add_argument("--neutral", action="append", default=[],
                   help="species name to read with the neutral energy range (default: a name without ^ or -)")
    a = p.parse_args()
    it, blocks = read_profile(a.profile)
    print(f"{a.profile}: iteration {it}")
    for letter, name, nen, nang, emax_n, emax_i, values in blocks:
        charged = name == "ION-TOT" or "^" in name or (name.endswith("-") and name not in a.neutral)
        if name in a.neutral:
            charged = False
        de = (emax_i if charged else emax_n) / nen
        dist = energy_distribution(nen, nang, values)
        total = sum(dist)
        if total <= 0.0:
            print(f"  {letter} {name:10s} flux 0")
            continue
        mean = sum((e + 0.5) * de * d for e, d in enumerate(dist)) / total
        below = sum(d for e, d in enumerate(dist) if (e + 1) * de <= a.below + 1e-9) / total
        peak = max(range(nen), key=lambda e: dist[e])
        print(f"  {letter} {name:10s} flux {total:.4e} /cm2/s  mean {mean:.3f} eV  "
              f"below {a.below:g} eV {100 * below:.1f} %  peak bin {peak * de:.2f}-{(peak + 1) * de:.2f} eV")
        if a.bins:
            for e, d in enumerate(dist):
                print(f"    {e * de:8.3f} {(e + 1) * de:8.3f} {d / total:.4e}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
