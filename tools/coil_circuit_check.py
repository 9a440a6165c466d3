#!/usr/bin/python3
"""Independent lumped-circuit figures of a flat coil of coaxial turns, for
comparison with the antenna circuit report of a run
(examples/icp_argon_circuit).

    tools/coil_circuit_check.py [--radii CM,CM,...] [--section CM]
                                [--freq HZ] [--zgen OHM] [--rcoil OHM]
                                [--load R,X] [--current A] [--power W]

Inductance: the turns are square conductors of side `section` at the mean
radii `radii`, all in one plane. Their mutual inductances are Maxwell's for
coaxial circular filaments, mu0 sqrt(a b) [(2/k - k) K(k) - (2/k) E(k)],
k^2 = 4ab / ((a + b)^2 + d^2), averaged over 7 x 7 filaments of each
section; the self term of a turn is mu0 a (ln(8a / g) - 2) with g = 0.447 c
the geometric mean distance of a square of side c (F. W. Grover,
Inductance Calculations, 1946, chapters 2 and 13; E. B. Rosa and
F. W. Grover, Bull. Bur. Standards 8 (1912) 1). K and E by the
arithmetic-geometric mean.

Matching: for a load R + jX seen from the matchbox (the run's ZTOTL), the
L-network with the parallel capacitor at the generator of resistance
`zgen` and the series capacitor to the load: Q = sqrt(zgen / R - 1),
Cp = Q / (w zgen), series reactance R Q - X = -1 / (w Cs).

Powers: the antenna loss rcoil I^2 / 2 at the coil current amplitude I;
the plasma's resistance seen at the coil, 2 P / I^2, for the plasma power P.
"""
import argparse
import math

MU0 = 4.0e-9 * math.pi  # H/cm


def ellipke(m):
    """Complete elliptic integrals K(m), E(m) of parameter m = k^2 (AGM)."""
    a, b, c = 1.0, math.sqrt(1.0 - m), math.sqrt(m)
    total, power = c * c / 2.0, 0.5
    while abs(c) > 1e-15:
        a, b, c = (a + b) / 2.0, math.sqrt(a * b), (a - b) / 2.0
        power *= 2.0
        total += power * c * c
    K = math.pi / (2.0 * a)
    return K, K * (1.0 - total)


def mutual(a, b, d):
    m = 4.0 * a * b / ((a + b) ** 2 + d * d)
    k = math.sqrt(m)
    K, E = ellipke(m)
    return MU0 * math.sqrt(a * b) * ((2.0 / k - k) * K - 2.0 / k * E)


def thick_mutual(a, b, c, n=7):
    offsets = [(i + 0.5) / n * c - c / 2.0 for i in range(n)]
    s = 0.0
    for r1 in offsets:
        for z1 in offsets:
            for r2 in offsets:
                for z2 in offsets:
                    s += mutual(a + r1, b + r2, z1 - z2)
    return s / n ** 4


def flat_coil_inductance(radii, c):
    L = sum(MU0 * a * (math.log(8.0 * a / (0.447 * c)) - 2.0) for a in radii)
    for i, a in enumerate(radii):
        for b in radii[i + 1:]:
            L += 2.0 * thick_mutual(a, b, c)
    return L


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--radii", default="2.5,5.0,7.5,10.0", help="mean radii of the turns (cm)")
    p.add_argument("--section", type=float, default=1.0, help="side of the square conductor (cm)")
    p.add_argument("--freq", type=float, default=13.56e6, help="frequency (Hz)")
    p.add_argument("--zgen", type=float, default=50.0, help="generator resistance (ohm)")
    p.add_argument("--rcoil", type=float, default=1.0, help="resistance of the whole coil (ohm)")
    p.add_argument("--load", default=None, help="R,X of the load seen from the matchbox (ohm), the run's ZTOTL")
    p.add_argument("--current", type=float, default=None, help="coil current amplitude (A)")
    p.add_argument("--power", type=float, default=300.0, help="plasma power (W)")
    args = p.parse_args()
    w = 2.0 * math.pi * args.freq
    radii = [float(r) for r in args.radii.split(",")]
    L = flat_coil_inductance(radii, args.section)
    print("inductance of the flat coil           %.4e H  (w L = %.1f ohm)" % (L, w * L))
    if args.load:
        R, X = (float(v) for v in args.load.split(","))
        Q = math.sqrt(args.zgen / R - 1.0)
        Cp = Q / (w * args.zgen)
        Cs = -1.0 / (w * (R * Q - X))
        print("matching L-network: parallel cap      %.4e F, series cap %.4e F" % (Cp, Cs))
    if args.current:
        I = args.current
        print("antenna loss rcoil I^2/2              %.2f W" % (0.5 * args.rcoil * I * I))
        print("plasma resistance at the coil 2P/I^2  %.3f ohm" % (2.0 * args.power / (I * I)))
        print("coil current RMS                      %.3f A" % (I / math.sqrt(2.0)))


if __name__ == "__main__":
    main()
