#!/usr/bin/python3
"""Writes the Phelps argon set (tests/quenor/data/phelps_argon.txt) in the
cross-section dump layout that two_term_oracle.py reads, on a 0.01 eV grid
to 200 eV: momentum transfer (the set's effective cross section), the
excitation lump and the ionisation (secondary-energy width 10 eV, as the
program's argon ionisation).

Usage: phelps_dump.py tests/quenor/data/phelps_argon.txt > /tmp/phelps_dump.txt
"""
import sys

import numpy as np


def main():
    tables = []
    for line in open(sys.argv[1]):
        if line.startswith("#") or not line.strip():
            continue
        w = line.split()
        if w[0] in ("EFFECTIVE", "EXCITATION", "IONIZATION"):
            tables.append((w[0], float(w[1]), [], []))
        elif w[0] != "end":
            tables[-1][2].append(float(w[0]))
            tables[-1][3].append(float(w[1]) * 1.0e4)  # m2 -> cm2
    grid = np.arange(0, 20001) * 0.01
    for k, (kind, thresh, e, s) in enumerate(tables):
        sigma = np.interp(grid, e, s)
        if kind == "EFFECTIVE":
            thresh = 0.0
        else:
            sigma[grid <= thresh] = 0.0
        ionize = 1 if kind == "IONIZATION" else 0
        print(f"process AR {k + 1} {thresh} {3.5 if ionize else 2.5} {ionize} {10.0 if ionize else 0.0} 0 {kind}")
        for a, b in zip(grid, sigma):
            print(f"{a:.2f} {b:.6e}")
        print("end")


main()
