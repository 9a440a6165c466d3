#!/usr/bin/python3
"""Power and ion balances of a finished run of an argon deck (the table-path
or the Monte Carlo example), its bulk electron temperature and peak
electron density, from the run's output files alone (TECPLOT2D.PDT,
jex.out) and its deck (jex.nam, jex.dat); with --ref, the same figures of a
second run and the ratios of the two.

    tools/argon_balances.py RUNDIR [--ref RUNDIR]

Sums run over the plasma cells (a node with argon in TECPLOT2D.PDT, its cell
half a spacing to each side) and over the faces between a plasma node and
a solid one:

  power  sum of POW-TOT x cell volume (the field solve's 0.5 sigma E^2 plus
         the electrons' J.E in the static field) and, on the Monte Carlo
         path, of STOCH HEAT x cell volume (the heating the push tallies from
         v.a of its electrons, per electron times the density: collisional
         and collisionless), against PWRNORM and jex.out's last "J x E FROM
         TARSEL" and "KINETIC" FROM VOK;
  ions   the volume production of AR+ (S-AR+, electron impact, and the
         heavy-particle reactions of the deck: metastable pooling) against
         its wall loss and its growth in the chamber (jex.out's last
         reactor average and its change over DTPOS). The wall loss of AR+ is
         that of the electrons (E FLUX-R/Z through the wall faces): the
         walls draw no net current in the steady state (the metals are
         grounded, the window is a dielectric) and AR+ is the only ion. The
         ion mass flux (I MFLUX-R/Z over the AR+ mass) is used instead when
         the file holds a nonzero one;
  bulk   the electron temperature weighted by the density over the nodes
         where it is above half its peak; the peak density and its place.

Pure Python."""
import argparse
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from electronegative_balances import Mesh, heavy_gain, read_deck, read_heavy  # noqa: E402
from electronegative_summary import density_tables, dtpos, read_tecplot2d, report_lines  # noqa: E402

AMU = 1.67e-24  # g, as the program's ion mass flux


def last_power(path, key):
    """The value of the last jex.out line that starts with KEY (after its
    leading blanks), or nan."""
    found = [l for l in open(path).read().splitlines() if l.strip().startswith(key)]
    return float(found[-1].split()[-2]) if found else float("nan")


def figures(rundir):
    d, ni, nj = read_tecplot2d(os.path.join(rundir, "TECPLOT2D.PDT"))
    _, species, _, requested = read_deck(rundir)
    heavy = read_heavy(os.path.join(rundir, "jex.dat"))
    mesh = Mesh(d, ni, nj, ["AR"])
    cells, faces = mesh.cells(), mesh.wall_faces()
    integral = lambda name: sum(d[name][j][i] * mesh.volume(i, j) for i, j in cells) if name in d else float("nan")
    out_through = lambda fr, fz: sum(mesh.outflow(fr, fz, i, j, key) * area for i, j, key, area in faces)
    jex_out = os.path.join(rundir, "jex.out")
    _, _, its, converged = report_lines(jex_out)
    f = dict(iterations=its, converged=converged, requested=requested, cells=len(cells),
             volume=sum(mesh.volume(i, j) for i, j in cells))
    f["pow_tot"] = integral("POW-TOT")
    f["stoch"] = integral("STOCH HEAT")
    f["tarsel"] = last_power(jex_out, "J x E FROM TARSEL")
    f["kinetic"] = last_power(jex_out, '"KINETIC" FROM VOK')
    f["ionisation"] = integral("S-AR+")
    f["pooling"] = sum(heavy_gain(heavy, d, i, j, {"AR+": 1}) * mesh.volume(i, j) for i, j in cells)
    f["ion_wall"] = out_through(d["I MFLUX-R"], d["I MFLUX-Z"]) / (AMU * species["AR+"][0])
    f["e_wall"] = out_through(d["E FLUX-R"], d["E FLUX-Z"])
    _, last = density_tables(jex_out)[-1]
    f["growth"] = last["AR^"][0] * last["AR^"][1] * f["volume"] / dtpos(rundir) if "AR^" in last else 0.0
    ne, te, R, Z = d["E"], d["TE"], d["R (cm)"], d["Z (cm)"]
    jm, im = max(((j, i) for j in range(nj) for i in range(ni)), key=lambda p: ne[p[0]][p[1]])
    f["peak"], f["peak_at"] = ne[jm][im], (R[jm][im], Z[jm][im])
    bulk = [(j, i) for j in range(nj) for i in range(ni) if ne[j][i] > 0.5 * f["peak"]]
    f["bulk_te"] = sum(ne[j][i] * te[j][i] for j, i in bulk) / sum(ne[j][i] for j, i in bulk)
    f["bulk_nodes"] = len(bulk)
    f["mean_ne"] = integral("E") / f["volume"]
    return f


def show(rundir, f):
    pct = lambda x, ref: 100.0 * (x / ref - 1.0)
    print("%s: %d iterations, %s; %d plasma cells, %.0f cm^3" % (rundir, f["iterations"], "converged" if f[
        "converged"] else "NOT converged", f["cells"], f["volume"]))
    print("  power, requested PWRNORM %.2f W:" % f["requested"])
    print("    sum POW-TOT x V     %8.2f W (%+.2f %%)   jex.out J x E FROM TARSEL %8.2f W"
          % (f["pow_tot"], pct(f["pow_tot"], f["requested"]), f["tarsel"]))
    if not math.isnan(f["stoch"]):
        print("    sum STOCH HEAT x V  %8.2f W (%+.2f %%)   jex.out \"KINETIC\" FROM VOK %8.2f W (%+.2f %%)"
              % (f["stoch"], pct(f["stoch"], f["requested"]), f["kinetic"], pct(f["kinetic"], f["requested"])))
    gain = f["ionisation"] + f["pooling"]
    print("  AR+ balance: production %.4e /s (electron impact %.4e, pooling %.4e)" % (gain, f["ionisation"],
                                                                                    f["pooling"]))
    wall, how = (f["ion_wall"], "AR+ mass flux") if f["ion_wall"] != 0.0 else (f["e_wall"], "electron flux")
    print("    wall loss %.4e /s (%s), growth %+.4e /s: production / (loss + growth) - 1 = %+.2f %%"
          % (wall, how, f["growth"], pct(gain, wall + f["growth"])))
    print("  peak ne %.3e cm^-3 at r = %.1f, z = %.1f cm; mean ne %.3e cm^-3; bulk Te %.3f eV (%d nodes, "
          "ne > half the peak)" % (f["peak"], *f["peak_at"], f["mean_ne"], f["bulk_te"], f["bulk_nodes"]))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("rundir")
    ap.add_argument("--ref", help="a second run (the table-path example) to compare with")
    a = ap.parse_args()
    f = figures(a.rundir)
    show(a.rundir, f)
    if a.ref:
        g = figures(a.ref)
        show(a.ref, g)
        print("ratios %s / %s: bulk Te %.3f, peak ne %.3f, mean ne %.3f"
              % (a.rundir, a.ref, f["bulk_te"] / g["bulk_te"], f["peak"] / g["peak"], f["mean_ne"] / g["mean_ne"]))


if __name__ == "__main__":
    main()
