#!/usr/bin/python3
"""Figures of a finished run of the O2/Ar or Cl2/Ar example: convergence,
power, the plasma centre (electron temperature and density, the negative
ion and alpha0 = n-/ne, the positive ions, the atoms and the share of the
feed dissociated, the gas temperature), the peak electron density and where
it sits, the bulk quasi-neutrality, and a radial profile through the
electronegative core, and how far the atoms still change per outer
iteration; with --model, the centre values over those of
tools/electronegative_global_model.py for the same run.

    tools/electronegative_summary.py o2ar|cl2ar RUNDIR [--model] [--z CM]

The centre is the axis (r = 0) midway between the wafer and the window
(z = 6.5 cm on the examples' mesh). Reads RUNDIR/TECPLOT2D.PDT and jex.out;
pure Python."""
import argparse
import os
import re
import subprocess
import sys

SPECIES = {
    "o2ar": dict(neg="O-", atom="O", atom_excited="O*", mol="O2", pos=["AR+", "O2+", "O+"]),
    "cl2ar": dict(neg="CL-", atom="CL", atom_excited="CL*", mol="CL2", pos=["AR+", "CL2+", "CL+"]),
}


def numbers(text):
    return [float(re.sub(r"(\d)([+-]\d{3})$", r"\1E\2", v)) for v in text.split()]


def read_tecplot2d(path):
    text = open(path).read()
    head, _ = text.split("ZONE", 1)
    names = [n.strip() for n in re.findall(r'"([^"]*)"', head.split("VARIABLES", 1)[1])]
    zone = re.search(r"ZONE\s+I=\s*(\d+),\s*J=\s*(\d+)", text)
    ni, nj = int(zone.group(1)), int(zone.group(2))
    body = text[zone.end():].split("\n", 2)[2]
    geometry = body.find("GEOMETRY")
    values = numbers(body if geometry < 0 else body[:geometry])[: ni * nj * len(names)]
    blocks = {}
    for v, name in enumerate(names):
        flat = values[v * ni * nj:(v + 1) * ni * nj]
        blocks[name] = [flat[j * ni:(j + 1) * ni] for j in range(nj)]
    return blocks, ni, nj


def density_tables(path):
    """Every density table of jex.out, in order: (iteration, {species:
    (reactor average, its fractional change, density and fractional change
    at the most varying location)})."""
    tables, iteration, current = [], 0, None
    for l in open(path).read().splitlines():
        m = re.match(r"^  ITERATION=\s*(\d+):", l)
        if m:
            iteration = int(m.group(1))
        if "REACTOR AVERAGE" in l:
            current = {}
            tables.append((iteration, current))
            continue
        if current is None:
            continue
        m = re.match(r"^   (\S+)\s+([0-9.E+-]+),\s*([0-9.E+-]+)(?:\s+\(R,Z=[^)]*\)\s+([0-9.E+-]+),\s*([0-9.E+-]+))?", l)
        if m:
            current[m.group(1)] = tuple(float(m.group(k) or "nan") for k in range(2, 6))
        elif current:
            current = None
    return tables


def last_averages(path):
    """Reactor average and its fractional change per iteration of each
    species in the density table of the last full iteration of jex.out (the
    one before the last: the last iteration of a run spans only DTPOSLAST,
    or ten rf periods)."""
    tables = density_tables(path)
    _, table = tables[-2] if len(tables) > 1 else tables[-1]
    return {name: (v[0], v[1]) for name, v in table.items()}


def last_changes(path):
    """Reactor-average fractional change per iteration of each species in
    the last full iteration of jex.out."""
    return {name: change for name, (_, change) in last_averages(path).items()}


def dtpos(rundir):
    return float(re.search(r"DTPOS\s*=\s*([0-9.Ee+-]+)", open(os.path.join(rundir, "jex.nam")).read()).group(1))


def neutral_time(rundir):
    """Neutral time of the last full iteration (the one before the last):
    DTPOS, or XMULTDTN times it while the neutrals were still advanced
    faster (up to iteration IACCELN)."""
    nam = open(os.path.join(rundir, "jex.nam")).read()
    opt = lambda key, default: float(m.group(1)) if (m := re.search(r"\b%s\s*=\s*([0-9.Ee+-]+)" % key, nam)) else default
    its = report_lines(os.path.join(rundir, "jex.out"))[2]
    faster = its - 1 <= opt("IACCELN", 0.0)
    return dtpos(rundir) * (opt("XMULTDTN", 1.0) if faster else 1.0)


def report_lines(path):
    lines = open(path).read().splitlines()
    last = lambda key: [l for l in lines if l.startswith(key)][-1]
    requested = float(last("     NORMALIZATION POWER").split()[-2])
    collisional = float(last("     J x E (COLLISIONAL) FROM KINETICS").split()[-2])
    its = [int(m.group(1)) for m in (re.match(r"  ITERATION=\s*(\d+):", l) for l in lines) if m]
    converged = any("ENDING BASED ON GLOBAL CONVERGENCE" in l for l in lines)
    return requested, collisional, (its[-1] if its else 0), converged


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("mix", choices=sorted(SPECIES))
    ap.add_argument("rundir")
    ap.add_argument("--z", type=float, default=6.5, help="height of the centre (cm)")
    ap.add_argument("--model", action="store_true", help="print the ratios to the global model")
    a = ap.parse_args()
    s = SPECIES[a.mix]
    d, ni, nj = read_tecplot2d(os.path.join(a.rundir, "TECPLOT2D.PDT"))
    requested, collisional, its, converged = report_lines(os.path.join(a.rundir, "jex.out"))
    R, Z = d["R (cm)"], d["Z (cm)"]
    jc = min(range(nj), key=lambda j: abs(Z[j][0] - a.z))
    at = lambda name, i=0, j=jc: d[name][j][i] if name in d else float("nan")
    ne, te = at("E"), at("TE")
    npos = sum(at(p) for p in s["pos"])
    neg = at(s["neg"])
    atom = at(s["atom"]) + at(s["atom_excited"])
    mol = at(s["mol"])
    print("run: %d iterations, %s; collisional power %.1f W of %.1f W requested (%.2f %%)"
          % (its, "converged" if converged else "NOT converged", collisional, requested,
             100 * (collisional / requested - 1)))
    print("centre (r = 0, z = %.1f cm):" % Z[jc][0])
    print("  Te = %.2f eV, ne = %.3e cm^-3, %s = %.3e cm^-3, alpha0 = %.3f" % (te, ne, s["neg"], neg, neg / ne))
    print("  positive ions = %.3e cm^-3 (%s), n+ / (ne + n-) = %.4f"
          % (npos, ", ".join("%s %.3e" % (p, at(p)) for p in s["pos"]), npos / (ne + neg)))
    print("  %s (with %s) = %.3e cm^-3, %s = %.3e cm^-3, dissociated %.1f %%"
          % (s["atom"], s["atom_excited"], atom, s["mol"], mol, 100 * 0.5 * atom / (mol + 0.5 * atom)))
    for name in ("TG-AVE", "TG", "TGAS"):
        if name in d:
            print("  gas temperature = %.0f K" % at(name))
    jm, im = max(((j, i) for j in range(nj) for i in range(ni)), key=lambda p: d["E"][p[0]][p[1]])
    print("peak ne = %.3e cm^-3 at r = %.1f, z = %.1f cm" % (d["E"][jm][im], R[jm][im], Z[jm][im]))
    # The bulk: ne above half its peak, not beside a wall (no zero neighbour).
    inside = lambda j, i: 0 < j < nj - 1 and i < ni - 1 and all(
        d["E"][jj][ii] > 0 for jj, ii in ((j - 1, i), (j + 1, i), (j, i + 1), (j, max(i - 1, 0))))
    bulk = [(j, i) for j in range(nj) for i in range(ni) if d["E"][j][i] > 0.5 * d["E"][jm][im] and inside(j, i)]
    worst = max(abs(sum(d[p][j][i] for p in s["pos"]) / (d["E"][j][i] + d[s["neg"]][j][i]) - 1) for j, i in bulk)
    print("bulk (ne above half its peak, not beside a wall, %d nodes): largest |n+ / (ne + n-) - 1| = %.2e" % (len(bulk), worst))
    # Atoms: still settling while their reactor-average density changes
    # from one outer iteration (DTPOS of plasma time) to the next.
    change = last_changes(os.path.join(a.rundir, "jex.out"))
    print("atoms: reactor-average change in the last full iteration (%.1e s): %s %+.2e, %s %+.2e"
          % (neutral_time(a.rundir), s["atom"], change.get(s["atom"], float("nan")), s["mol"],
             change.get(s["mol"], float("nan"))))
    print("radial profile at z = %.1f cm (r, ne, %s, alpha, Te):" % (Z[jc][0], s["neg"]))
    for i in range(0, ni, 2):
        e = at("E", i)
        if e <= 0:
            continue
        print("  %5.1f  %.3e  %.3e  %6.2f  %.2f" % (R[jc][i], e, at(s["neg"], i), at(s["neg"], i) / e, at("TE", i)))
    if a.model:
        # The model at the gas temperature of the 2-D centre: the decks hold
        # the pressure of the gas as it is, not as it started.
        tgas = ["--tgas", "%.1f" % at("TG-AVE")] if "TG-AVE" in d else []
        out = subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__), "electronegative_global_model.py"),
                              a.mix, a.rundir] + tgas, capture_output=True, text=True, check=True).stdout
        val = lambda key: float(re.search(re.escape(key) + r" = ([0-9.e+-]+)", out).group(1))
        print("global model: " + " ".join(out.splitlines()[1:]))
        for label, two_d, model in (("Te", te, val("Te")), ("ne", ne, val("ne")), ("alpha0", neg / ne, val("alpha0")),
                                    (s["atom"], atom, val(s["atom"]))):
            print("  %-7s 2-D centre / global model = %.2f" % (label, two_d / model))


if __name__ == "__main__":
    main()
