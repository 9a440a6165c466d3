#!/usr/bin/python3
"""Global (volume-averaged) model of a cylindrical argon discharge, for
comparison with the two-dimensional results of an inductively coupled
argon run.

    tools/argon_global_model.py [--radius CM] [--length CM] [--mtorr P]
                                [--tgas K] [--power W]

Source: M. A. Lieberman and A. J. Lichtenberg, Principles of Plasma
Discharges and Materials Processing, 2nd ed. (Wiley, 2005), chapter 10,
section 10.2 (particle balance eq. 10.2.11 with the effective area of
eq. 10.2.13, edge-to-centre ratios eqs. 10.2.1-10.2.2, energy balance
eq. 10.2.15 with E_T = E_c + E_e + E_i, E_e = 2 Te, E_i = Te/2 + the
sheath drop Te ln(M/(2 pi m))^(1/2)); argon rate coefficients of Table 3.3
(ionisation, excitation, elastic scattering) and the ion mean free path
lambda_i = 1/(330 p) cm with p in Torr (section 10.2).

The defaults are the example chamber's plasma zone (radius 14 cm, 8 cm
between the window and the substrate), 10 mTorr, 325 K and 300 W absorbed.
Prints the electron temperature and the central electron density."""
import argparse
import math

E = 1.602176634e-19   # C
ME = 9.1093837e-31    # kg
AMU = 1.66053907e-27  # kg
KB = 1.380649e-23     # J/K
M_AR = 39.948 * AMU

E_IZ, E_EX = 15.76, 12.14  # eV: ionisation and (lumped) excitation energies of Table 3.3


def k_iz(te):  # m^3/s
    return 2.34e-14 * te ** 0.59 * math.exp(-17.44 / te)


def k_ex(te):
    return 2.48e-14 * te ** 0.33 * math.exp(-12.78 / te)


def k_el(te):
    lt = math.log(te)
    return 2.336e-14 * te ** 1.609 * math.exp(0.0618 * lt ** 2 - 0.1171 * lt ** 3)


def bohm(te):  # m/s
    return math.sqrt(E * te / M_AR)


def collisional_loss(te):  # eV per electron-ion pair created
    return E_IZ + E_EX * k_ex(te) / k_iz(te) + k_el(te) / k_iz(te) * 3.0 * ME / M_AR * te


def solve(radius_cm, length_cm, mtorr, tgas, power):
    ng = mtorr * 1e-3 * 133.322 / (KB * tgas)           # m^-3
    lam_i = 1.0 / (330.0 * mtorr * 1e-3) * 1e-2          # m
    R, L = radius_cm * 1e-2, length_cm * 1e-2
    h_l = 0.86 / math.sqrt(3.0 + L / (2.0 * lam_i))
    h_r = 0.80 / math.sqrt(4.0 + R / lam_i)
    a_eff = 2.0 * math.pi * R * R * h_l + 2.0 * math.pi * R * L * h_r
    d_eff = math.pi * R * R * L / a_eff
    # Particle balance K_iz(Te) / u_B(Te) = 1 / (ng d_eff), by bisection.
    target = 1.0 / (ng * d_eff)
    lo, hi = 0.5, 20.0
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        if k_iz(mid) / bohm(mid) > target:
            hi = mid
        else:
            lo = mid
    te = 0.5 * (lo + hi)
    e_i = te * (0.5 + 0.5 * math.log(M_AR / (2.0 * math.pi * ME)))
    e_t = collisional_loss(te) + 2.0 * te + e_i
    n0 = power / (E * bohm(te) * a_eff * e_t)             # m^-3
    return dict(ng=ng, lam_i=lam_i, h_l=h_l, h_r=h_r, a_eff=a_eff, d_eff=d_eff, te=te,
                e_c=collisional_loss(te), e_t=e_t, n0=n0)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--radius", type=float, default=14.0, help="plasma radius (cm)")
    ap.add_argument("--length", type=float, default=8.0, help="plasma length (cm)")
    ap.add_argument("--mtorr", type=float, default=10.0, help="pressure (mTorr)")
    ap.add_argument("--tgas", type=float, default=325.0, help="gas temperature (K)")
    ap.add_argument("--power", type=float, default=300.0, help="absorbed power (W)")
    a = ap.parse_args()
    r = solve(a.radius, a.length, a.mtorr, a.tgas, a.power)
    print("inputs: R = %.1f cm, l = %.1f cm, p = %.1f mTorr, Tgas = %.0f K, P = %.0f W"
          % (a.radius, a.length, a.mtorr, a.tgas, a.power))
    print("gas density %.3e cm^-3, ion mean free path %.2f cm, hl = %.3f, hR = %.3f, d_eff = %.2f cm"
          % (r["ng"] * 1e-6, r["lam_i"] * 1e2, r["h_l"], r["h_r"], r["d_eff"] * 1e2))
    print("Te = %.2f eV, E_c = %.1f eV, E_T = %.1f eV" % (r["te"], r["e_c"], r["e_t"]))
    print("central electron density n0 = %.3e cm^-3" % (r["n0"] * 1e-6))


if __name__ == "__main__":
    main()
