#!/usr/bin/python3
"""Where a microwave run deposits its power, against the cold plasma's
evanescent depth: reads the two-dimensional result file of a run
(TECPLOT2D.PDT) and prints

- the critical density n_c = eps0 m w^2 / e^2 at the microwave frequency;
- the peak electron density and the mean density of the top `--layer` cm of
  the plasma under the window (the plasma nodes within that depth of the
  highest plasma node of each column), in units of n_c;
- the evanescent depth c / sqrt(w_p^2 - w^2) of that mean density, and the
  power's e-folding length it implies, half of it (the power goes as E^2);
- the share of the deposited power within `--layer` cm of the plasma's edge
  under the window, the power-weighted mean depth below the edge, and the
  e-folding length of the power summed over each row, fitted over the top
  `--layer` cm.

    tools/microwave_deposit.py TECPLOT2D.PDT [--freq HZ] [--layer CM] [--rmax CM]

Volumes are 2 pi r dr dz about each node (half a cell on the axis). Needs
python3-numpy and python3-matplotlib (scripts/deps.sh --tools), for the
file reader of tools/tecplot_maps.py."""
import argparse
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tecplot_maps import read_tecplot2d  # noqa: E402

EPS0, ME, QE, C = 8.8541878e-12, 9.1093837e-31, 1.602176634e-19, 2.99792458e10


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("file")
    p.add_argument("--freq", type=float, default=2.45e9, help="microwave frequency (Hz)")
    p.add_argument("--layer", type=float, default=2.0, help="depth of the layer under the window (cm)")
    p.add_argument("--rmax", type=float, default=14.0, help="largest radius of the window (cm)")
    args = p.parse_args()
    get, _ = read_tecplot2d(args.file)
    r, z, ne, pw = get["R (cm)"], get["Z (cm)"], get["E"], get["POW-TOT"]
    w = 2.0 * math.pi * args.freq
    nc = EPS0 * ME * w * w / QE ** 2 / 1e6
    dr = r[0, 1] - r[0, 0]
    dz = z[1, 0] - z[0, 0]
    vol = 2.0 * math.pi * np.where(r > 0, r, dr / 4.0) * dr * dz
    nj, ni = ne.shape
    plasma = ne > 0
    total = layer = depth_sum = 0.0
    rows = {}
    dens = []
    for i in range(ni):
        if r[0, i] > args.rmax:
            continue
        col = [j for j in range(nj) if plasma[j, i]]
        if not col:
            continue
        top = max(col)
        for j in col:
            depth = z[top, i] - z[j, i]
            pj = pw[j, i] * vol[j, i]
            total += pj
            depth_sum += pj * depth
            rows[round(depth / dz)] = rows.get(round(depth / dz), 0.0) + pj
            if depth <= args.layer + 1e-6:
                layer += pj
                dens.append((ne[j, i], vol[j, i]))
    n_layer = sum(n * v for n, v in dens) / sum(v for _, v in dens)
    print("critical density at %.3g Hz            %.3e cm^-3" % (args.freq, nc))
    print("peak electron density                  %.3e cm^-3 (%.1f n_c)" % (ne.max(), ne.max() / nc))
    print("mean density of the top %.1f cm         %.3e cm^-3 (%.1f n_c)" % (args.layer, n_layer, n_layer / nc))
    if n_layer > nc:
        delta = C / (w * math.sqrt(n_layer / nc - 1.0))
        print("evanescent depth c/sqrt(wp^2 - w^2)    %.2f cm (power e-folding %.2f cm)" % (delta, delta / 2.0))
    print("share of the power within %.1f cm       %.3f" % (args.layer, layer / total))
    print("power-weighted mean depth              %.2f cm" % (depth_sum / total))
    top_rows = [(k * dz, v) for k, v in sorted(rows.items()) if k * dz <= args.layer + 1e-6 and v > 0]
    if len(top_rows) >= 2:
        d = np.array([a for a, _ in top_rows])
        lp = np.log([b for _, b in top_rows])
        slope = np.polyfit(d, lp, 1)[0]
        print("e-folding length of the row powers     %.2f cm" % (-1.0 / slope))


if __name__ == "__main__":
    main()
