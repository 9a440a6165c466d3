#!/usr/bin/python3
"""Per-iteration fractional changes of one species' density in jex.out: the
reactor average and the most varying location of each iteration's density
table, and their RMS over the iterations after the first SKIP ones. With
several run directories (the same deck at different Monte Carlo ensemble
sizes) it also prints the ratios of the RMS changes of each run to the
next, with an uncertainty from the number of iterations (a sample RMS of n
values scatters by about 1/sqrt(2n) of itself).

    tools/density_changes.py RUNDIR [RUNDIR ...] [--species E] [--skip 1]

The last table of a converged or finished run is left out when its
iteration is shorter (DTPOSLAST); pure Python."""
import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from electronegative_summary import density_tables  # noqa: E402


def rms(values):
    return math.sqrt(sum(v * v for v in values) / len(values)) if values else float("nan")


def spread(values):
    """Mean and standard deviation about it: a steady drift of the density
    shows in the mean, the noise of the iterations in the deviation."""
    if len(values) < 2:
        return float("nan"), float("nan")
    m = sum(values) / len(values)
    return m, math.sqrt(sum((v - m) ** 2 for v in values) / (len(values) - 1))


def changes(rundir, species, skip, keep_last):
    """(iteration, average change, change at the most varying location) of
    the tables after the first SKIP."""
    tables = density_tables(os.path.join(rundir, "jex.out"))
    if not keep_last and len(tables) > 1:
        tables = tables[:-1]
    out = [(it, t[species][1], t[species][3]) for it, t in tables if species in t]
    return out[skip:]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("rundirs", nargs="+")
    ap.add_argument("--species", default="E")
    ap.add_argument("--skip", type=int, default=1, help="tables left out at the start (default 1)")
    ap.add_argument("--keep-last", action="store_true", help="keep the run's last table")
    a = ap.parse_args()
    summary = []
    for rundir in a.rundirs:
        rows = changes(rundir, a.species, a.skip, a.keep_last)
        print("%s: %s, %d iterations after the first %d tables" % (rundir, a.species, len(rows), a.skip))
        print("  iteration  average change  change at the most varying location")
        for it, avg, loc in rows:
            print("  %9d  %+14.3e  %+14.3e" % (it, avg, loc))
        ra, rl = rms([r[1] for r in rows]), rms([r[2] for r in rows])
        print("  RMS        %14.3e  %14.3e" % (ra, rl))
        ma, sa = spread([r[1] for r in rows])
        ml, sl = spread([r[2] for r in rows])
        print("  mean       %+14.3e  %+14.3e" % (ma, ml))
        print("  deviation  %14.3e  %14.3e" % (sa, sl))
        summary.append((rundir, ra, rl, len(rows)))
    for (d0, a0, l0, n0), (d1, a1, l1, n1) in zip(summary, summary[1:]):
        err = math.sqrt(1.0 / (2 * n0) + 1.0 / (2 * n1)) if n0 and n1 else float("nan")
        print("RMS ratio %s / %s: average %.2f, most varying location %.2f (each +-%.0f %%; sqrt(2) = 1.41)"
              % (d0, d1, a0 / a1, l0 / l1, 100 * err))


if __name__ == "__main__":
    main()
