#!/usr/bin/python3
"""Draws maps of the two-dimensional Tecplot result file (TECPLOT2D.PDT) as
PNG images: the electron density, the electron temperature, the power
deposition and the potential by default (those the file holds), or the
variables named on the command line.

    tools/tecplot_maps.py TECPLOT2D.PDT [outdir] [--vars NAME ...]

The file holds one zone in block form: the variables "R (cm)" and "Z (cm)"
and then one block per quantity, I values along r for each of J rows. The
material outlines (GEOMETRY records after the zone) are drawn over the maps.
Needs python3-matplotlib (scripts/deps.sh --tools)."""
import argparse
import os
import re

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

DEFAULT = [("E", "electron density (cm$^{-3}$)"), ("TE", "electron temperature (eV)"),
           ("POW-TOT", "power deposition (W cm$^{-3}$)"), ("POW-JEX", "inductive power deposition (W cm$^{-3}$)"),
           ("P-POT", "potential (V)")]


def numbers(text):
    """Values of a block; a three-digit exponent is written without its E."""
    return [float(re.sub(r"(\d)([+-]\d{3})$", r"\1E\2", v)) for v in text.split()]


def read_tecplot2d(path):
    with open(path) as f:
        text = f.read()
    head, _ = text.split("ZONE", 1)
    names = re.findall(r'"([^"]*)"', head.split("VARIABLES", 1)[1])
    zone = re.search(r"ZONE\s+I=\s*(\d+),\s*J=\s*(\d+)", text)
    ni, nj = int(zone.group(1)), int(zone.group(2))
    body = text[zone.end():].split("\n", 2)[2]  # after the zone and its title line
    geometry = body.find("GEOMETRY")
    values = np.array(numbers(body if geometry < 0 else body[:geometry])[: ni * nj * len(names)])
    blocks = values.reshape(len(names), nj, ni)
    segments = []
    if geometry >= 0:
        # Each GEOMETRY record: the number of lines, then for each line its
        # point count and one "r z" line per point.
        lines = [ln for ln in body[geometry:].splitlines() if ln.strip()]
        k = 0
        while k < len(lines):
            if not lines[k].lstrip().startswith("GEOMETRY"):
                k += 1
                continue
            count = int(lines[k + 1])
            k += 2
            for _ in range(count):
                npts = int(lines[k])
                pts = [numbers(lines[k + 1 + p])[:2] for p in range(npts)]
                segments.extend(zip(pts[:-1], pts[1:]))
                k += 1 + npts
    return {n.strip(): b for n, b in zip(names, blocks)}, segments


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("file")
    ap.add_argument("outdir", nargs="?", default=".")
    ap.add_argument("--vars", nargs="*")
    a = ap.parse_args()
    data, segments = read_tecplot2d(a.file)
    r, z = data["R (cm)"], data["Z (cm)"]
    wanted = [(v, v) for v in a.vars] if a.vars else DEFAULT
    os.makedirs(a.outdir, exist_ok=True)
    for name, label in wanted:
        if name not in data:
            if a.vars:
                print("no variable %r in %s" % (name, a.file))
            continue
        fig, ax = plt.subplots(figsize=(6, 5))
        mesh = ax.pcolormesh(r, z, data[name], shading="auto", cmap="viridis")
        for (x1, y1), (x2, y2) in segments:
            ax.plot([x1, x2], [y1, y2], color="white", linewidth=0.8)
        fig.colorbar(mesh, ax=ax, label=label)
        ax.set_xlabel("r (cm)")
        ax.set_ylabel("z (cm)")
        ax.set_aspect("equal")
        out = os.path.join(a.outdir, re.sub(r"[^A-Za-z0-9+-]", "_", name) + ".png")
        fig.savefig(out, dpi=120, bbox_inches="tight")
        plt.close(fig)
        print(out)


if __name__ == "__main__":
    main()
