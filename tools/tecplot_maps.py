#!/usr/bin/python3
"""Draws maps of the two-dimensional Tecplot result file (TECPLOT2D.PDT) as
PNG images: the electron density, the electron temperature and the potential
by default, or the variables named on the command line.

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
           ("PHI", "potential (V)")]


def read_tecplot2d(path):
    with open(path) as f:
        text = f.read()
    names = re.findall(r'"([^"]*)"', text.split("ZONE", 1)[0])[1:]  # drop the title
    zone = re.search(r"ZONE\s+I=\s*(\d+),\s*J=\s*(\d+)", text)
    ni, nj = int(zone.group(1)), int(zone.group(2))
    body = text[zone.end():].split("\n", 2)[2]  # after the zone and its title line
    geometry = body.find("GEOMETRY")
    numbers = body if geometry < 0 else body[:geometry]
    values = np.array(numbers.split()[: ni * nj * len(names)], dtype=float)
    blocks = values.reshape(len(names), nj, ni)
    segments = []
    if geometry >= 0:
        for m in re.finditer(r"GEOMETRY[^\n]*\n\s*1\s*\n\s*2\s*\n([^\n]+)\n([^\n]+)", body[geometry:]):
            p1, p2 = (list(map(float, m.group(k).split()[:2])) for k in (1, 2))
            segments.append((p1, p2))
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
