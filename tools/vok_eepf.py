#!/usr/bin/python3
"""The bulk electron energy probability function of an electron Monte Carlo
run beside a Maxwellian of the same mean energy, from the run's formatted
VOK.PDT (IWVOK > 0): the bulk is the cells whose Monte Carlo density is
above half its peak, weighted by density and cell volume. Prints the mean
energy, the slope temperatures of three energy windows and the share of
electrons above the argon excitation and ionisation thresholds; --png draws
the two functions. With --axis it prints the density and 2/3 of the mean
energy of each cell on the axis.

    tools/vok_eepf.py RUNDIR [--png FILE] [--axis]

Pure Python (matplotlib for --png)."""
import argparse
import math


def read_vok_pdt(path):
    """The header and the last group of a formatted VOK.PDT: records of
    (10I5) integers and (1P,5E15.4) reals."""
    lines = open(path).read().split("\n")
    pos = 0

    def take(n, width, conv):
        nonlocal pos
        out = []
        while len(out) < n:
            line = lines[pos].rstrip()
            pos += 1
            out += [conv(line[k:k + width]) for k in range(0, len(line), width)]
        return out

    nr, nz, nb = take(3, 5, int)
    nb = -nb
    take(3, 15, float)
    r, z, e = take(nr, 15, float), take(nz, 15, float), take(nb, 15, float)
    irmin, irmax, izmin, izmax = take(4, 5, int)
    ni = min(irmax, nr) - max(irmin, 1) + 1
    nj = min(izmax, nz) - max(izmin, 1) + 1
    take(ni, 15, float), take(nj, 15, float), take(ni * nj, 5, int), take(ni * nj, 5, int)
    eed = take(nb * nr * nz, 15, float)
    ne = take(nr * nz, 15, float)
    return dict(nr=nr, nz=nz, nb=nb, r=r, z=z, e=e, eed=eed, ne=ne)


def bin_widths(e):
    """Widths of bins given their centres, the first starting at 0."""
    de, edge = [], 0.0
    for c in e:
        de.append(2.0 * (c - edge))
        edge += de[-1]
    return de


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("rundir")
    ap.add_argument("--png")
    ap.add_argument("--axis", action="store_true")
    a = ap.parse_args()
    d = read_vok_pdt(a.rundir + "/VOK.PDT")
    nr, nz, nb, r, z, e, eed, ne = (d[k] for k in ("nr", "nz", "nb", "r", "z", "e", "eed", "ne"))
    de = bin_widths(e)
    cell = lambda i, j, k: eed[k * nr * nz + j * nr + i]  # noqa: E731
    peak = max(ne)
    f, wsum = [0.0] * nb, 0.0
    for j in range(nz):
        for i in range(nr):
            n = ne[j * nr + i]
            if n < 0.5 * peak:
                continue
            w = n * (r[i] + 0.5 * (r[1] - r[0]))  # cell volume ~ its centre radius
            wsum += w
            for k in range(nb):
                f[k] += w * cell(i, j, k)
    norm = sum(f[k] * math.sqrt(e[k]) * de[k] for k in range(nb))
    f = [x / norm for x in f]
    mean = sum(f[k] * e[k] ** 1.5 * de[k] for k in range(nb))
    T = 2.0 * mean / 3.0
    fm = [2.0 / math.sqrt(math.pi) * T ** -1.5 * math.exp(-x / T) for x in e]

    def above(g, eps):
        return sum(g[k] * math.sqrt(e[k]) * de[k] for k in range(nb) if e[k] >= eps)

    def slope(lo, hi):
        pts = [(e[k], math.log(f[k])) for k in range(nb) if lo <= e[k] <= hi and f[k] > 0]
        if len(pts) < 3:
            return float("nan")
        mx = sum(p[0] for p in pts) / len(pts)
        my = sum(p[1] for p in pts) / len(pts)
        sxx = sum((p[0] - mx) ** 2 for p in pts)
        sxy = sum((p[0] - mx) * (p[1] - my) for p in pts)
        return -sxx / sxy

    print(f"bulk: cells with ne > {0.5 * peak:.3e} cm^-3 (half the peak)")
    print(f"mean energy {mean:.3f} eV, 2/3 of it {T:.3f} eV")
    print(f"slope temperatures: 0.1-5 eV {slope(0.1, 5):.2f}, 5-11 eV {slope(5, 11):.2f}, "
          f"11.5-20 eV {slope(11.5, 20):.2f} eV")
    for eps in (11.55, 15.76):
        print(f"share above {eps} eV: Monte Carlo {above(f, eps):.3e}, Maxwellian {above(fm, eps):.3e}")
    if a.axis:
        print("axis: z (cm), ne (cm^-3), 2/3 mean energy (eV)")
        for j in range(nz):
            n = sum(cell(0, j, k) * math.sqrt(e[k]) * de[k] for k in range(nb))
            m = sum(cell(0, j, k) * e[k] ** 1.5 * de[k] for k in range(nb))
            if ne[j * nr] > 0 and n > 0:
                print(f"{z[j]:6.2f} {ne[j * nr]:10.3e} {2.0 / 3.0 * m / n:6.2f}")
    if a.png:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
        fig, ax = plt.subplots(figsize=(6, 4))
        ax.semilogy(e, [max(x, 1e-12) for x in f], label="Monte Carlo, bulk")
        ax.semilogy(e, fm, "--", label=f"Maxwellian of the same mean energy ({T:.2f} eV)")
        ax.set_xlim(0, 30)
        ax.set_ylim(1e-7, 2)
        ax.set_xlabel("energy (eV)")
        ax.set_ylabel("EEPF (eV$^{-3/2}$)")
        ax.legend()
        fig.tight_layout()
        fig.savefig(a.png, dpi=100)


if __name__ == "__main__":
    main()
