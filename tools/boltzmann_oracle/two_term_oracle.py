#!/usr/bin/python3
"""Independent two-term Boltzmann solver, the reference of the C++ solver's tests.

It solves the same physical model as the program's solver (two-term
approximation; field heating without growth correction; elastic energy
exchange with the gas; excitation, de-excitation and ionisation with the
secondary sharing the energy left with the weight 1/(1 + (s/W)^2); a swarm
growing at the rate of its net ionisation; the momentum-transfer cross
section of a species raised to the sum of its other processes weighted by
4/(a + 4)), with a different discretisation:

* the unknown is the isotropic part f0(e) (eV^-3/2), normalised to
  int sqrt(e) f0 de = 1, on uniform cells of a fine grid;
* the flux in energy J = -(D + kT Q) f0' - Q f0, D = (2/3)(e/m) E^2 e^(3/2)/nu,
  Q = (2m/M) nu e^(3/2), uses Scharfetter-Gummel exponential fitting at the
  faces, coefficients taken at the face energies;
* collision terms are cell averages (sub-sampled cross sections); scattered
  electrons land on the cells their energy interval overlaps, by overlap
  fractions; the secondary and primary energies of an ionisation are spread
  over the target cells with the exact integral of the sharing law;
* the growth rate is an eigenvalue found by fixed-point iteration: the
  linear system (A - lambda diag(sqrt e)) f0 = 0 with one row replaced by the
  normalisation, lambda updated to the net electron production.

Input: the cross-section dump of tests/quenor/xsec_dump.cpp. Output: mean
energy, reduced mobility mu N, ionisation rate coefficient and ionisation
coefficient alpha/N at each reduced field.

Usage:
  two_term_oracle.py DUMP --gas AR:1.0 [--gas HE:0.5 ...] --mass AR:39.95 ...
                     --td 10 30 100 300 --emax 80 --cells 2000 --tgas 300
"""
import argparse
import sys
import time

import numpy as np

E_OVER_M = 1.7563e15          # cm^2 s^-2 V^-1 (e/m in the program's units)
V2_PER_EV = 2.0 * E_OVER_M    # squared speed per eV
ELASTIC_LOSS = 0.001091       # 2m/M per amu of the target
KELVIN_PER_EV = 11594.2
TD = 1.0e-17                  # V cm^2


def read_dump(path):
    """species -> list of processes {i, thresh, xnscat, ionize, ebar, title, e, sigma}."""
    species = {}
    with open(path) as f:
        lines = f.read().split("\n")
    k = 0
    while k < len(lines):
        line = lines[k]
        if line.startswith("process"):
            parts = line.split(None, 8)
            name = parts[1]
            proc = dict(i=int(parts[2]), thresh=float(parts[3]), xnscat=float(parts[4]), ionize=int(parts[5]),
                        ebar=float(parts[6]), ispcol=int(parts[7]), title=parts[8] if len(parts) > 8 else "")
            e, s = [], []
            k += 1
            while lines[k] != "end":
                a, b = lines[k].split()
                e.append(float(a))
                s.append(float(b))
                k += 1
            proc["e"] = np.array(e)
            proc["sigma"] = np.array(s)
            species.setdefault(name, []).append(proc)
        k += 1
    return species


def cell_average(func, lo, hi, sub=8):
    """Average of func over each cell [lo, hi] by the midpoint rule on sub points."""
    t = (np.arange(sub) + 0.5) / sub
    pts = lo[:, None] + (hi - lo)[:, None] * t[None, :]
    return func(pts).mean(axis=1)


class Gas:
    def __init__(self, dump, fractions, masses):
        self.parts = []
        total = sum(fractions.values())
        for name, x in fractions.items():
            procs = dump[name]
            elastic = [p for p in procs if p["thresh"] == 0.0 and p["ionize"] == 0][0]
            others = [p for p in procs if p is not elastic]
            self.parts.append(dict(name=name, x=x / total, mass=masses[name], elastic=elastic, others=others))

    @staticmethod
    def sigma(p, e):
        return np.interp(e, p["e"], p["sigma"], left=p["sigma"][0], right=p["sigma"][-1])

    def momentum(self, part, e):
        """Momentum transfer of a species, raised to its other processes' weighted sum."""
        floor = sum(4.0 / (p["xnscat"] + 4.0) * self.sigma(p, e) for p in part["others"])
        return np.maximum(self.sigma(part["elastic"], e), floor)


def solve(gas, en_td, emax, cells, tgas_k, tol=1e-8, max_iter=60):
    h = emax / cells
    lo = np.arange(cells) * h
    hi = lo + h
    e = lo + h / 2                       # cell centres
    ef = hi[:-1]                         # inner faces
    kT = tgas_k / KELVIN_PER_EV
    en = en_td * TD
    FH = 2.0 / 3.0 * E_OVER_M * en * en  # per N^2: (2/3)(e/m)(E/N)^2
    v = lambda x: np.sqrt(V2_PER_EV * x)

    # Per unit gas density: nu_m/N, Q/N at the faces.
    num_f = sum(p["x"] * gas.momentum(p, ef) * v(ef) for p in gas.parts)
    qel_f = sum(p["x"] * ELASTIC_LOSS / p["mass"] * gas.momentum(p, ef) * v(ef) for p in gas.parts)
    # Field and elastic coefficients of the face fluxes (per N; N cancels).
    D = FH * ef ** 1.5 / num_f
    Q = qel_f * ef ** 1.5
    a = D + kT * Q
    b = Q
    z = b * h / np.maximum(a, 1e-300)
    # J = c_lo f_j - c_hi f_{j+1} (Scharfetter-Gummel).
    with np.errstate(over="ignore", invalid="ignore", divide="ignore"):
        small = z < 1e-6
        em = np.exp(-z)
        c_lo = np.where(small, a / h - b / 2, b * em / (1 - em))
        c_hi = np.where(small, a / h + b / 2, b / (1 - em))
    # The face above the last cell: f = 0 beyond it, diffusion over half a cell.
    e_top = hi[-1]
    num_top = sum(p["x"] * gas.momentum(p, np.array([e_top])) * v(np.array([e_top])) for p in gas.parts)[0]
    D_top = FH * e_top ** 1.5 / num_top

    A = np.zeros((cells, cells))
    idx = np.arange(cells)
    # Transport: (J_{j-1/2} - J_{j+1/2}) / h.
    A[idx[:-1], idx[:-1]] -= c_lo / h
    A[idx[:-1], idx[1:]] += c_hi / h
    A[idx[1:], idx[:-1]] += c_lo / h
    A[idx[1:], idx[1:]] -= c_hi / h
    A[-1, -1] -= (D_top / (h / 2)) / h

    # Collisions: per cell the rate nu_p sqrt(e) (cell average), its loss, and
    # where the electrons land.
    sqrt_e = cell_average(np.sqrt, lo, hi)
    ion_rate = np.zeros(cells)
    for part in gas.parts:
        for p in part["others"]:
            th = p["thresh"]
            rate = part["x"] * cell_average(lambda x: gas.sigma(p, x) * v(x) * np.sqrt(x), lo, hi)
            if not np.any(rate > 0):
                continue
            A[idx, idx] -= rate
            if p["ionize"] > 0:
                ion_rate += rate
                W = p["ebar"] if p["ebar"] > 0 else 12.5
                for k in np.nonzero(rate)[0]:
                    avail = e[k] - th
                    if avail <= 0:
                        A[0, k] += 2 * rate[k]
                        continue
                    smax = avail / 2
                    norm = W * np.arctan(smax / W)
                    # secondary in [0, smax], primary in [avail - smax, avail]
                    for (s0, s1, mirror) in ((0.0, smax, False), (0.0, smax, True)):
                        lo_t = np.clip(lo, s0, s1) if not mirror else np.clip(avail - hi, s0, s1)
                        hi_t = np.clip(hi, s0, s1) if not mirror else np.clip(avail - lo, s0, s1)
                        mass = np.abs(W * (np.arctan(hi_t / W) - np.arctan(lo_t / W))) / norm
                        A[:, k] += rate[k] * mass
            else:
                # The scattered electron's energy interval, shifted by th.
                for k in np.nonzero(rate)[0]:
                    t_lo, t_hi = lo[k] - th, hi[k] - th
                    if t_hi <= 0:
                        A[0, k] += rate[k]
                        continue
                    overlap = np.clip(np.minimum(hi, t_hi) - np.maximum(lo, max(t_lo, 0.0)), 0, None) / h
                    below = max(0.0, -t_lo) / h  # part of the interval below zero: lowest cell
                    overlap[0] += below
                    A[:, k] += rate[k] * overlap
    # dF/dt = A f with F = sqrt(e) f per unit energy; growth: A f = lam M f.
    M = sqrt_e
    lam = 0.0
    f = None
    for it in range(max_iter):
        S = A - lam * np.diag(M)
        rhs = np.zeros(cells)
        S[0, :] = M * h
        rhs[0] = 1.0
        f = np.linalg.solve(S, rhs)
        net = (A @ f).sum() * h / ((M * f).sum() * h)
        if abs(net - lam) <= tol * abs(net) + 1e-300:
            lam = net
            break
        lam = net
    f = f / ((M * f).sum() * h)
    mean = (e * M * f).sum() * h
    # Drift: v_d = (1/3) sqrt(2e/m) (E/N) int e / sigma_m (-f') de.
    sig_f = num_f / v(ef)
    slope = (f[1:] - f[:-1]) / h
    vd = np.sqrt(V2_PER_EV) / 3.0 * en * np.sum(ef / sig_f * (-slope)) * h
    k_ion = (ion_rate * f).sum() * h
    return dict(td=en_td, mean=mean, mobility_n=vd / en, k_ion=k_ion, alpha_n=k_ion / vd, growth=lam,
                iterations=it + 1)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("dump")
    ap.add_argument("--gas", action="append", required=True, help="NAME:fraction")
    ap.add_argument("--mass", action="append", required=True, help="NAME:amu")
    ap.add_argument("--td", type=float, nargs="+", required=True)
    ap.add_argument("--emax", type=float, default=80.0)
    ap.add_argument("--cells", type=int, default=2000)
    ap.add_argument("--tgas", type=float, default=300.0)
    args = ap.parse_args()
    dump = read_dump(args.dump)
    fractions = {g.split(":")[0]: float(g.split(":")[1]) for g in args.gas}
    masses = {g.split(":")[0]: float(g.split(":")[1]) for g in args.mass}
    gas = Gas(dump, fractions, masses)
    print("# Two-term reference (tools/boltzmann_oracle/two_term_oracle.py): %s, Tg = %g K, %d cells to %g eV"
          % (" ".join(args.gas), args.tgas, args.cells, args.emax))
    print("# E/N(Td)  mean_energy(eV)  mobility_N(1/(V cm s))  k_ion(cm3/s)  alpha/N(cm2)  growth/N(cm3/s)")
    for td in args.td:
        t0 = time.process_time()
        r = solve(gas, td, args.emax, args.cells, args.tgas)
        dt = time.process_time() - t0
        print("%8.3f %14.6e %14.6e %14.6e %14.6e %14.6e" % (r["td"], r["mean"], r["mobility_n"], r["k_ion"],
                                                           r["alpha_n"], r["growth"]))
        print("#   %d growth iterations, %.2f s CPU" % (r["iterations"], dt), file=sys.stderr)


if __name__ == "__main__":
    main()
