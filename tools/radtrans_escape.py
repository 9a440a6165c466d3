#!/usr/bin/python3
"""Trapping of a resonance line in the plasma of a run, computed apart from
the program: photons emitted where the run's upper level lives, absorbed and
re-emitted by the ground state until they leave the plasma, with complete
frequency redistribution (each emission draws a new frequency from the
line's Voigt profile). The mean number of emissions per photon is the
trapping factor, the ratio of the trapped to the natural lifetime, which
the program reports as TRAP-FACTOR ("RADIATION TRAPPING RESULTS" in
jex.out). Holstein's asymptotic escape factors of a Doppler line in an
infinite slab and cylinder of the plasma's size are printed beside it.

  /usr/bin/python3 tools/radtrans_escape.py RUNDIR [--upper AR*] [--lower AR]
      [--wavelength 106.7] [--lifetime 8.4e-9] [--g-ratio 3] [--mass 39.95]
      [--photons 20000]

RUNDIR holds the run's jex.nam (pressure, gas temperature), zoneplan.dat (the
plasma cells: the blanks of the map's plasma zone) and jex.pdt (the upper
level's node densities, the emission weights). Needs numpy.

Line: Doppler width from the gas temperature, natural (Lorentz) damping
a = A / (4 pi dnu_D); absorption k(x) = k0 H(a, x) with H ~ exp(-x^2) +
a / (sqrt(pi) max(x^2, 1)) (exact to order a for small a), k0 = lambda^3
n0 (g2/g1) A / (8 pi^1.5 v0), v0 = sqrt(2 k T / M). Holstein (Phys. Rev. 83,
1159 (1951)): slab of thickness L, g = 1.875 / (k0 L sqrt(pi ln(k0 L / 2)));
infinite cylinder of radius R, g = 1.60 / (k0 R sqrt(pi ln(k0 R))).
"""
import argparse
import math
import os
import re
import sys

import numpy as np


def deck_value(text, key, default):
    m = re.search(r"\b" + key + r"\s*=\s*([-+0-9.EeDd]+)", text)
    return float(m.group(1).replace("D", "E")) if m else default


def plasma_cells(path):
    """Plasma cells (i, j) of the map, i from the axis, j from the bottom, and the zone's size."""
    lines = open(path).read().splitlines()
    header = lines[0]
    last = header.rfind("*")
    cols = [c for c in header[1:last]]
    plasma_cols = [k for k, c in enumerate(cols) if c != "#"]
    rows = []
    for l in lines[1:]:
        if l.startswith("*"):
            break
        rows.append(l)
    plasma_rows = [n for n, l in enumerate(rows) if not l.startswith("#")]
    nr, nz = len(plasma_cols), len(plasma_rows)
    cell = np.zeros((nr, nz), dtype=bool)
    for jj, n in enumerate(plasma_rows):
        line = rows[n].ljust(len(cols) + 1)
        for ii, k in enumerate(plasma_cols):
            cell[ii, nz - 1 - jj] = line[k + 1] == " "
    return cell


def node_block(path, name):
    txt = open(path).read().splitlines()
    h = txt[0].split()
    nr, nz = abs(int(h[0])), int(h[1])
    vals, on = [], False
    for line in txt[3:]:
        if re.match(r"^[A-Za-z]", line):
            if on:
                break
            on = line[:10].strip() == name
            continue
        if on:
            vals += [float(t) for t in line.split()]
    if not vals:
        sys.exit(f"{path}: no block {name}")
    return np.array(vals[:nr * nz]).reshape(nz, nr).T


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("run")
    ap.add_argument("--upper", default="AR*")
    ap.add_argument("--wavelength", type=float, default=106.7, help="nm")
    ap.add_argument("--lifetime", type=float, default=8.4e-9, help="s")
    ap.add_argument("--g-ratio", type=float, default=3.0)
    ap.add_argument("--mass", type=float, default=39.95, help="amu")
    ap.add_argument("--photons", type=int, default=20000)
    ap.add_argument("--seed", type=int, default=1)
    a = ap.parse_args()
    deck = open(os.path.join(a.run, "jex.nam")).read()
    pres, tgas = deck_value(deck, "PRES", 0.01), deck_value(deck, "TGAS", 300.0)
    radius, height = deck_value(deck, "RADIUS", 15.0), deck_value(deck, "HEIGHT", 13.5)
    n0 = pres * 9.654e18 / tgas
    lam = a.wavelength * 1e-7
    A = 1.0 / a.lifetime
    v0 = math.sqrt(2 * 1.380649e-16 * tgas / (a.mass * 1.66054e-24))
    k0 = lam ** 3 * n0 * a.g_ratio * A / (8 * math.pi ** 1.5 * v0)
    damping = A / (4 * math.pi * v0 / lam)
    cell = plasma_cells(os.path.join(a.run, "zoneplan.dat"))
    nr, nz = cell.shape
    dr, dz = radius / nr, height / nz
    upper = node_block(os.path.join(a.run, "jex.pdt"), a.upper)
    # Emission weight of a cell: mean of its four nodes times its volume.
    w = np.zeros((nr, nz))
    for i in range(nr):
        for j in range(nz):
            if cell[i, j]:
                dens = 0.25 * (upper[i, j] + upper[i + 1, j] + upper[i, j + 1] + upper[i + 1, j + 1])
                w[i, j] = dens * math.pi * ((i + 1) ** 2 - i ** 2) * dr * dr * dz
    rng = np.random.default_rng(a.seed)
    flat = w.ravel() / w.sum()
    pick = rng.choice(flat.size, size=a.photons, p=flat)
    ci, cj = np.unravel_index(pick, w.shape)
    # Uniform in the annulus area and the height of the cell.
    r = dr * np.sqrt(ci ** 2 + rng.random(a.photons) * (2 * ci + 1))
    phi = 2 * math.pi * rng.random(a.photons)
    pos = np.stack([r * np.cos(phi), r * np.sin(phi), dz * (cj + rng.random(a.photons))], axis=1)
    emissions = np.ones(a.photons)
    alive = np.ones(a.photons, dtype=bool)

    def inside(p):
        rr = np.hypot(p[:, 0], p[:, 1])
        i = np.floor(rr / dr).astype(int)
        j = np.floor(p[:, 2] / dz).astype(int)
        ok = (i >= 0) & (i < nr) & (j >= 0) & (j < nz)
        res = np.zeros(len(p), dtype=bool)
        res[ok] = cell[i[ok], j[ok]]
        return res

    step = 0.1 * min(dr, dz)
    while alive.any():
        idx = np.nonzero(alive)[0]
        n = idx.size
        x = rng.normal(0.0, 1.0 / math.sqrt(2.0), n) + damping * np.tan(math.pi * (rng.random(n) - 0.5))
        h = np.exp(-x * x) + damping / (math.sqrt(math.pi) * np.maximum(x * x, 1.0))
        length = -np.log(rng.random(n)) / (k0 * h)
        mu = 2 * rng.random(n) - 1
        ph = 2 * math.pi * rng.random(n)
        s = np.sqrt(1 - mu * mu)
        d = np.stack([s * np.cos(ph), s * np.sin(ph), mu], axis=1)
        p = pos[idx]
        escaped = np.zeros(n, dtype=bool)
        done = np.zeros(n, dtype=bool)
        travelled = np.zeros(n)
        while not done.all():
            go = ~done
            stepl = np.minimum(step, length[go] - travelled[go])
            p[go] += d[go] * stepl[:, None]
            travelled[go] += stepl
            out = ~inside(p[go])
            gi = np.nonzero(go)[0]
            escaped[gi[out]] = True
            done[gi[out]] = True
            done[gi[travelled[gi] >= length[gi] - 1e-12]] = True
        pos[idx] = p
        alive[idx[escaped]] = False
        emissions[idx[~escaped]] += 1
    trap = emissions.mean()
    err = emissions.std() / math.sqrt(a.photons)
    print(f"gas {n0:.3e} cm^-3 at {tgas:.0f} K: k0 = {k0:.1f} /cm, Doppler speed {v0:.3e} cm/s, damping a = {damping:.2e}")
    print(f"trapping factor (mean emissions per photon, {a.photons} photons): {trap:.1f} +- {err:.1f}")
    for label, size, c, arg in (("slab of the 8 cm gap", 8.0, 1.875, 4.0), ("cylinder of radius 14 cm", 14.0, 1.60, 14.0)):
        kl = k0 * size
        g = c / (kl * math.sqrt(math.pi * math.log(k0 * arg)))
        print(f"Holstein, {label}: escape factor {g:.3e}, trapping factor {1 / g:.0f}")


if __name__ == "__main__":
    main()
