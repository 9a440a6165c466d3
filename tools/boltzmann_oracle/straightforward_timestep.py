#!/usr/bin/python3
"""A straightforward Python two-term solver, for timing the program's solver.

The same method as the program (bins of the five-range grid, central
differences of field and elastic fluxes, the scattered and secondary
electrons binned, weighted implicit time steps with an LU factorisation
(scipy) and the swarm rescaled after every step) written plainly: the
operator and the gain kernel are assembled by Python loops, each step is a
scipy LU substitution. It prints the mean energy of every case and the time
per table; bench/quenor/README.md compares it with bench_boltzcode.

Usage:
  straightforward_timestep.py DUMP --gas AR:1.0 [--gas HE:0.5] --mass AR:39.95 ...
"""
import argparse
import time

import numpy as np
import scipy.linalg

from two_term_oracle import read_dump

E_OVER_M = 1.7563e15
V2_PER_EV = 2.0 * E_OVER_M
ELASTIC_LOSS = 0.001091
RANGES = [(1.0, 100), (3.0, 100), (8.0, 100), (30.0, 100), (75.0, 100)]


def grid():
    e, w, lo = [], [], 0.0
    for top, n in RANGES:
        h = (top - lo) / n
        for b in range(n):
            e.append(lo + (b + 0.5) * h)
            w.append(h)
        lo = top
    e += [e[-1] + w[-1], e[-1] + 2 * w[-1]]
    w += [w[-1], w[-1]]
    return np.array(e), np.array(w)


def bin_of(x, e, w):
    for k in range(len(e) - 2):
        if x < e[k] + 0.5 * w[k]:
            return k
    return len(e) - 3


def solve_case(procs, en, gas, tgas_ev, te0, dt, e, w, max_steps=5000):
    N = len(e) - 2
    num = np.zeros(N)
    qel = np.zeros(N)
    loss = np.zeros(N)
    gain = np.zeros((N, N))
    v = np.sqrt(V2_PER_EV * e)
    for (x, mass, p) in procs:
        for k in range(N):
            sig = np.interp(e[k], p["e"], p["sigma"])
            f = gas * x * v[k] * sig
            if p["thresh"] == 0.0 and p["ionize"] == 0:
                num[k] += f
                qel[k] += ELASTIC_LOSS / mass * f
                continue
            if sig <= 0:
                continue
            loss[k] += f
            if p["ionize"] > 0:
                es = max(0.5 * (e[k] - p["thresh"]), 0.0)
                W = p["ebar"] if p["ebar"] > 0 else 12.5
                nb = bin_of(es, e, w)
                z = sum(w[n] / (1 + (e[n] / W) ** 2) for n in range(nb + 1))
                for n in range(nb + 1):
                    g = f * w[n] / (1 + (e[n] / W) ** 2) / z
                    m = bin_of(max(e[k] - p["thresh"] - e[n], 0.0), e, w)
                    gain[m, k] += g * w[k] / w[m]
                    gain[n, k] += g * w[k] / w[n]
            else:
                m = 0 if e[k] - p["thresh"] <= 0 else min(bin_of(e[k] - p["thresh"], e, w), N - 1)
                gain[m, k] += f * w[k] / w[m]
    A = gain.copy()
    FH = 2.0 / 3.0 * E_OVER_M * (gas * en) ** 2
    eh = e + w / 2
    dl = e[1:] - e[:-1]
    for k in range(N):
        DE = FH * eh[k] / num[k]
        fldd = DE * (1 / (2 * eh[k]) + 1 / dl[k])
        A[k, k] -= fldd / w[k] + loss[k]
        if k + 1 < N:
            fldu = -DE / dl[k]
            A[k, k + 1] -= fldu / w[k]
            A[k + 1, k] += fldd / w[k + 1]
            A[k + 1, k + 1] += fldu / w[k + 1]
        pel = qel[k] * (tgas_ev / 2 - eh[k])
        rel = -2 * tgas_ev * qel[k] * eh[k] / (w[k] + w[k + 1])
        if k + 1 < N:  # flux through the face above bin k
            A[k, k] -= (pel / 2 - rel) / w[k]
            A[k, k + 1] -= (pel / 2 + rel) / w[k]
            A[k + 1, k] += (pel / 2 - rel) / w[k + 1]
            A[k + 1, k + 1] += (pel / 2 + rel) / w[k + 1]
    lu = scipy.linalg.lu_factor(np.eye(N) - dt * A)
    F = np.exp(-e[:N] / te0) * np.sqrt(e[:N])
    F /= (F * w[:N]).sum()
    for step in range(max_steps):
        old = F
        F = np.maximum(scipy.linalg.lu_solve(lu, F), 0)
        F /= (F * w[:N]).sum()
        big = F > F.max() / 1e10
        if np.max(np.abs(old[big] - F[big]) / ((old[big] + F[big]) / 2 + 1e-30)) <= 1e-5:
            break
    return (F * w[:N] * e[:N]).sum() / (F * w[:N]).sum()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("dump")
    ap.add_argument("--gas", action="append", required=True)
    ap.add_argument("--mass", action="append", required=True)
    ap.add_argument("--cases", type=int, default=60)
    args = ap.parse_args()
    dump = read_dump(args.dump)
    masses = {g.split(":")[0]: float(g.split(":")[1]) for g in args.mass}
    procs = []
    for g in args.gas:
        name, x = g.split(":")
        for p in dump[name]:
            procs.append((float(x), masses[name], p))
    e, w = grid()
    gas = 3.218e16
    t0 = time.process_time()
    for c in range(args.cases):
        td = 3.0 * (1000.0 / 3.0) ** (c / (args.cases - 1.0))
        en = td * 1e-17
        mean = solve_case(procs, en, gas, 300.0 / 11594.2, 3.0, 1e-23 / en, e, w)
        print("%9.3f Td  mean energy %.4f eV" % (td, mean))
    t = time.process_time() - t0
    print("CPU time per table of %d cases (%d bins): %.1f s" % (args.cases, len(e) - 2, t))


if __name__ == "__main__":
    main()
