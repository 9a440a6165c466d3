#!/usr/bin/python3
"""Global (volume-averaged) model of the O2/Ar and Cl2/Ar inductively coupled
examples, for comparison with the centre of a two-dimensional run.

    tools/electronegative_global_model.py o2ar|cl2ar RUNDIR [--power W]
        [--mtorr P] [--tgas K] [--radius CM] [--length CM] [--gamma G]

RUNDIR is a finished run of the example (examples/icp_o2ar or icp_cl2ar):
the model takes its electron-impact rate coefficients and the electrons'
collisional energy loss per species from the run's rate tables (VOK.OUT,
the Maxwellian or two-term cases of its last iteration), its heavy-particle rates and
the atoms' wall sticking from the run's jex.dat, and its mixture and
pressure from jex.nam. So the model has the run's rate set and table
choice, and none of its transport or geometry: the comparison tests the
2-D solution, not the data.

Balances (Lieberman & Lichtenberg, Principles of Plasma Discharges and
Materials Processing, 2nd ed., Wiley 2005, sections 10.2-10.3; the
electronegative O2/Ar and Cl2/Ar forms of Lee & Lieberman, J. Vac. Sci.
Technol. A 13, 368 (1995)):
  - electrons: ionisation and detachment = attachment, dissociative
    recombination and the positive-ion flux to the walls (the negative ions
    stay inside; the electron flux to the walls equals the positive ions');
  - each positive ion: its production (ionisation, charge transfer) = its
    wall flux h n u_B A / V (u_B at the ion's own mass, the edge-to-centre
    factors h_l, h_R of eqs. 10.2.1-10.2.2 divided by 1 + alpha, the
    reduction of the edge density by the negative ions), ion-ion
    neutralisation and charge transfer out;
  - the negative ion: attachment = ion-ion neutralisation, electron-impact
    and associative detachment;
  - the atoms: electron-impact dissociation (into two atoms), attachment
    and dissociative ionisation (one), dissociative recombination (two) =
    wall recombination with the loss rate of Chantry,
    k = [Lambda^2/D + 2 V (2 - gamma)/(A v gamma)]^-1 (Lambda the
    cylinder's diffusion length, D the atoms' free-molecule-limited
    diffusion coefficient), and, with the deck's gas flow on (IFLOW > 0),
    pumping with the residence time tau = N V / Q of the feed Q (SCCM) in
    the chamber's plasma volume V at the deck's density N, the molecules fed
    at the feed's share of Q; without flow the chamber is closed and
    n(molecule) + n(atom)/2 stays the feed's molecule density;
  - power: P = e V ne sum_s n_s L_s(Te) + e (2 Te + Te/2 + V_s) x the
    positive-ion flux to the walls, with L_s the run's loss coefficient of
    species s (elastic and inelastic) and V_s = (Te/2) ln(M/(2 pi m)).
The excited species (AR*, O2*, O2 b, O*, CL*) are not tracked: O* and
CL* count as atoms, step-wise ionisation and detachment by O2(a) are left
out. Prints Te, ne, alpha0 = n-/ne, the positive ions and the atom density
at the centre (ne and n+ times the centre-to-average ratio 1 of a
volume-averaged model: the densities are the model's averages)."""
import argparse
import math
import os
import re

E = 1.602176634e-19   # C
ME = 9.1093837e-31    # kg
AMU = 1.66053907e-27  # kg
KB = 1.380649e-23     # J/K

MIX = {
    # molecule, atom, molecular ion, atomic ion, negative ion, masses (amu)
    "o2ar": dict(mol="O2", atom="O", mol_ion="O2^", atom_ion="O^", neg="O-", m_mol=32.0, m_atom=16.0,
                 # rate-table titles: ionisation of the molecule, of the atom,
                 # dissociative ionisation, attachment, detachment,
                 # dissociative recombination, dissociation (two atoms each)
                 iz_mol=["O2-IONIZATION"], iz_atom=["O-ION"], diz=["O + O^ + E + E"],
                 att=["O2-ATTACHMENT TWO BODY"], det=["O- Detachment"], dr=["O2+ -RECOMBINATION"],
                 dis=["O2-ELECTRONIC 4.5EV", "O2-ELECTRONIC 6EV", "O2-ELECTRONIC 8.4EV"],
                 lump={"O*": "O"}),
    "cl2ar": dict(mol="CL2", atom="CL", mol_ion="CL2^", atom_ion="CL^", neg="CL-", m_mol=70.9, m_atom=35.45,
                  iz_mol=["CL2-IONIZATION"], iz_atom=["CL-IONIZATION"], diz=[],
                  att=["CL2-DIS ATTACHMENT"], det=["CL- DETTACHMENT"], dr=["CL2+ -RECOMBINATION"],
                  dis=["CL2-EL2 (C 1 PI)"], lump={"CL*": "CL"}),
}
M_AR = 39.948


def read_tables(path):
    """The rate cases of the last iteration of VOK.OUT, Maxwellian or
    two-term: a list of (Te, {title: rate}, {species: loss coefficient
    eV cm^3/s}), Te being the Maxwellian's temperature or two thirds of the
    two-term distribution's mean energy."""
    with open(path) as f:
        text = f.read()
    last = text.split("ITERATION,IREGION")[-1]
    cases = []
    for block in last.split("CASE=")[1:]:
        m = re.search(r"EQUIVALENT ELECTRON TEMPERATURE=\s*([0-9.Ee+-]+)", block)
        te = float((m or re.search(r"ELECTRON TEMPERATURE=\s*([0-9.Ee+-]+)", block)).group(1))
        fracs = dict(re.findall(r"^\s+\d+\s+(\S+)\s+([0-9.Ee+-]+)\s*$",
                                block.split("TRANSPORT COEFFICIENTS")[0], re.M))
        rates = {}
        for m in re.finditer(r"^\s+([0-9.Ee+-]+)\s+([0-9.Ee+-]+)\s+([0-9.Ee+-]+)\s{5}(.+?)\s*$",
                             block.split("TOTAL POWER LOSS")[0], re.M):
            rates[m.group(4)] = rates.get(m.group(4), 0.0) + float(m.group(1))
        total = float(re.search(r"TOTAL POWER LOSS BY ELECTRONS \(eV-cm3/s\)=\s*([0-9.Ee+-]+)", block).group(1))
        share = dict(re.findall(r"^\s{10}(\S+)\s+([0-9.Ee+-]+)\s*$",
                                block.split("FRACTIONAL POWER DEPOSITION BY SPECIES")[1], re.M))
        loss = {s: float(share[s]) * total / float(x) for s, x in fracs.items() if s in share and float(x) > 0}
        cases.append((te, rates, loss))
    if not cases:
        raise SystemExit("%s: no rate cases" % path)
    return sorted(cases)


def interpolate(cases, te, pick):
    """Log-linear interpolation in Te of pick(case) between the cases."""
    te = min(max(te, cases[0][0]), cases[-1][0])
    for (t1, *c1), (t2, *c2) in zip(cases, cases[1:]):
        if t1 <= te <= t2:
            a, b = pick(c1), pick(c2)
            if a <= 0 or b <= 0:
                return a + (b - a) * (te - t1) / (t2 - t1)
            return math.exp(math.log(a) + math.log(b / a) * (te - t1) / (t2 - t1))
    return pick(cases[-1][1:])


def heavy_reactions(path):
    """Heavy-particle reactions of jex.dat: (reactants, products, A, B, C),
    k = A (T/298)^B exp(-C/T)."""
    out = []
    for line in open(path):
        m = re.match(r"^([A-Z0-9*^+ -]+?)\s*>\s*([A-Z0-9*^+ -]+?)\s*:\s*([0-9.Ee+-]+)\s*;\s*([0-9.Ee+-]+)\s*&\s*"
                     r"([0-9.Ee+-]+)\s*\]", line)
        if not m or float(m.group(3)) == 0.0:
            continue
        out.append(([s.strip() for s in m.group(1).split(" + ")], [s.strip() for s in m.group(2).split(" + ")],
                    float(m.group(3)), float(m.group(4)), float(m.group(5))))
    return out


def read_heavy(path, tgas):
    """Heavy-particle reactions of jex.dat: (reactants, products, k at tgas)."""
    return [(sorted(reac), prod, a * (tgas / 298.0) ** b * math.exp(-c / tgas))
            for reac, prod, a, b, c in heavy_reactions(path)]


def k_heavy(heavy, r1, r2, product=None):
    return sum(k for reac, prod, k in heavy if reac == sorted([r1, r2]) and (product is None or product in prod))


def read_deck(rundir):
    nam = open(os.path.join(rundir, "jex.nam")).read()
    feed = dict((s, float(x)) for s, x in re.findall(r"^(\S+)\s+([0-9.]+)\s+[0-9.]+\s+\S+\s*$", nam, re.M))
    opt = lambda key: float(re.search(r"\b" + key + r"\s*=\s*([0-9.Ee+-]+)", nam).group(1))
    dat = open(os.path.join(rundir, "jex.dat")).read()
    sticking = dict((s, float(g)) for s, g in re.findall(r"^(\S+)\s*:\s*-?\d+\s*;\s*[0-9.Ee+-]+\s*&\s*([0-9.Ee+-]+)",
                                                        dat, re.M))
    flow = re.search(r"IFLOW\s*=\s*(\d+)", nam)
    sccm = opt("SCCM") if flow and int(flow.group(1)) > 0 else 0.0
    return feed, opt("PRES"), opt("TGAS"), opt("PWRNORM"), sticking, sccm


def solve(mix, cases, heavy, feed, mtorr, tgas, power, radius, length, gamma, sccm=0.0, volume=None):
    c = MIX[mix]
    R, L = radius, length                                   # cm
    V = math.pi * R * R * L
    ntot = mtorr * 1e-3 * 133.322 / (KB * tgas) * 1e-6      # cm^-3
    n_ar = feed.get("AR", 0.0) * ntot
    n_feed = feed.get(c["mol"], 0.0) * ntot
    lam_i = 1.0 / (330.0 * mtorr * 1e-3)                    # cm (argon's, as the argon model)
    h_l0 = 0.86 / math.sqrt(3.0 + L / (2.0 * lam_i))
    h_r0 = 0.80 / math.sqrt(4.0 + R / lam_i)
    a_eff0 = 2.0 * math.pi * R * R * h_l0 + 2.0 * math.pi * R * L * h_r0
    area = 2.0 * math.pi * R * R + 2.0 * math.pi * R * L

    def k(titles, te):
        return sum(interpolate(cases, te, lambda cs, t=t: cs[0].get(t, 0.0)) for t in titles)

    def loss(species, te):
        return interpolate(cases, te, lambda cs: cs[1].get(species, 0.0))

    def bohm(te, m):                                        # cm/s
        return math.sqrt(E * te / (m * AMU)) * 1e2

    # Atoms' wall loss (Chantry): free-molecule-limited diffusion, the
    # atom-molecule diffusion coefficient of hard spheres of 3.5 A.
    v_atom = math.sqrt(8 * KB * tgas / (math.pi * c["m_atom"] * AMU)) * 1e2
    lam_n = 1.0 / (ntot * math.pi * (3.5e-8) ** 2)
    d_atom = lam_n * v_atom / 3.0
    Lambda2 = 1.0 / ((2.405 / R) ** 2 + (math.pi / L) ** 2)
    k_wall = 1.0 / (Lambda2 / d_atom + 2.0 * V * (2.0 - gamma) / (area * v_atom * gamma))

    k_nn = {i: k_heavy(heavy, c["neg"], i) for i in ("AR^", c["mol_ion"], c["atom_ion"])}
    k_ad = k_heavy(heavy, c["neg"], c["atom"])
    k_ct_ar_mol = k_heavy(heavy, "AR^", c["mol"])
    k_ct_ar_mol_to_mol = k_heavy(heavy, "AR^", c["mol"], c["mol_ion"])
    k_ct_ar_atom = k_heavy(heavy, "AR^", c["atom"])
    k_ct_atomion_mol = k_heavy(heavy, c["atom_ion"], c["mol"])
    k_arm_mol = 0.0  # Ar* is not tracked
    # Pumping: 1 sccm = 4.07e17 particles/s, as the program feeds and pumps
    # them; the residence time of the whole chamber's gas (volume `volume`,
    # the plasma zone of the mesh).
    pump = sccm * 4.07e17 / (ntot * (volume or V)) if sccm > 0 else 0.0

    n_atom, alpha, ne, te = 0.1 * n_feed, 1.0, 1e10, 3.0
    frac = {"AR^": 0.3, c["mol_ion"]: 0.6, c["atom_ion"]: 0.1}
    mass = {"AR^": M_AR, c["mol_ion"]: c["m_mol"], c["atom_ion"]: c["m_atom"]}
    n_mol = n_feed
    for _ in range(3000):
        if pump == 0.0:
            n_mol = max(n_feed - 0.5 * n_atom, 0.0)
        h = 1.0 / (1.0 + alpha)
        nu_w = {i: bohm(te, mass[i]) * a_eff0 * h / V for i in mass}

        def electron_residual(t):
            nm = alpha * ne
            npos = ne + nm
            prod = k(["AR-IONIZATION"], t) * n_ar + k(c["iz_mol"], t) * n_mol + k(c["iz_atom"], t) * n_atom \
                + k(c["diz"], t) * n_mol + k(c["det"], t) * nm + k_ad * n_atom * nm / ne
            nuw = sum(bohm(t, mass[i]) * a_eff0 * h / V * frac[i] for i in mass)
            lossr = k(c["att"], t) * n_mol + k(c["dr"], t) * frac[c["mol_ion"]] * npos + nuw * npos / ne
            return prod - lossr

        lo, hi = 0.5, 10.0
        for _ in range(80):
            mid = 0.5 * (lo + hi)
            if electron_residual(mid) > 0:
                hi = mid
            else:
                lo = mid
        te_new = 0.5 * (lo + hi)
        # Positive ions: production / loss frequency for each.
        nm = alpha * ne
        p_ar = k(["AR-IONIZATION"], te) * ne * n_ar
        l_ar = nu_w["AR^"] + k_ct_ar_mol * n_mol + k_ct_ar_atom * n_atom + k_nn["AR^"] * nm
        n_arp = p_ar / l_ar
        p_ai = (k(c["iz_atom"], te) * n_atom + k(c["diz"], te) * n_mol) * ne + k_ct_ar_atom * n_arp * n_atom \
            + (k_ct_ar_mol - k_ct_ar_mol_to_mol) * n_arp * n_mol
        l_ai = nu_w[c["atom_ion"]] + k_ct_atomion_mol * n_mol + k_nn[c["atom_ion"]] * nm
        n_ai = p_ai / l_ai
        p_mi = k(c["iz_mol"], te) * ne * n_mol + k_ct_ar_mol_to_mol * n_arp * n_mol + k_ct_atomion_mol * n_ai * n_mol
        l_mi = nu_w[c["mol_ion"]] + k(c["dr"], te) * ne + k_nn[c["mol_ion"]] * nm
        n_mi = p_mi / l_mi
        npos = n_arp + n_ai + n_mi
        frac = {"AR^": n_arp / npos, c["atom_ion"]: n_ai / npos, c["mol_ion"]: n_mi / npos}
        # Negative ion.
        k_nn_mean = sum(k_nn[i] * frac[i] for i in frac)
        nm_new = k(c["att"], te) * ne * n_mol / (k_nn_mean * npos + k(c["det"], te) * ne + k_ad * n_atom)
        # Power: collisions in the volume and the ions' and electrons' energy at the walls.
        coll = ne * V * (loss("AR", te) * n_ar + loss(c["mol"], te) * n_mol + loss(c["atom"], te) * n_atom)
        wall = sum(nu_w[i] * V * frac[i] * npos * (2.5 * te + 0.5 * te * math.log(mass[i] * AMU / (2 * math.pi * ME)))
                   for i in mass)
        ne_new = ne * power / (E * (coll + wall))
        # Atoms.
        p_atom = ne * n_mol * (2.0 * k(c["dis"], te) + k(c["att"], te) + k(c["diz"], te)) \
            + 2.0 * k(c["dr"], te) * ne * n_mi + 2.0 * k_ct_ar_mol * 0.0 + k_arm_mol
        n_atom_new = p_atom / (k_wall + k_ad * nm + pump)
        if pump > 0.0:
            # Molecules: fed and pumped; destroyed by electron impact and
            # charge transfer, restored by wall recombination and associative
            # detachment.
            destroy = ne * (k(c["dis"], te) + k(c["att"], te) + k(c["diz"], te) + k(c["iz_mol"], te)) \
                + k_ct_ar_mol * n_arp + k_ct_atomion_mol * n_ai
            n_mol_new = (pump * n_feed + 0.5 * k_wall * n_atom + k_ad * nm * n_atom) / (pump + destroy)
            n_mol = (1 - 0.2) * n_mol + 0.2 * n_mol_new
        # Damped update.
        w = 0.2
        te = (1 - w) * te + w * te_new
        ne = math.exp((1 - w) * math.log(ne) + w * math.log(ne_new))
        alpha = (1 - w) * alpha + w * nm_new / ne
        n_atom = (1 - w) * n_atom + w * min(n_atom_new, 2.0 * n_feed)
    if pump == 0.0:
        n_mol = max(n_feed - 0.5 * n_atom, 0.0)
    return dict(te=te, ne=ne, alpha=alpha, npos=ne * (1 + alpha), n_atom=n_atom, n_mol=n_mol,
                dissociated=n_atom / (2.0 * n_feed), k_wall=k_wall, frac=frac)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("mix", choices=sorted(MIX))
    ap.add_argument("rundir")
    ap.add_argument("--power", type=float, help="absorbed power (W); the deck's PWRNORM by default")
    ap.add_argument("--mtorr", type=float, help="pressure (mTorr); the deck's PRES by default")
    ap.add_argument("--tgas", type=float, help="gas temperature (K); the deck's TGAS by default")
    ap.add_argument("--radius", type=float, default=14.0, help="plasma radius (cm)")
    ap.add_argument("--length", type=float, default=8.0, help="plasma length (cm)")
    ap.add_argument("--gamma", type=float, help="atoms' wall sticking; the deck's by default")
    ap.add_argument("--volume", type=float, default=math.pi * 14.0 ** 2 * 13.5,
                    help="chamber volume the gas fills, for the residence time (cm^3; the plasma zone of the mesh)")
    a = ap.parse_args()
    c = MIX[a.mix]
    feed, pres, tgas, power, sticking, sccm = read_deck(a.rundir)
    tgas = a.tgas or tgas
    r = solve(a.mix, read_tables(os.path.join(a.rundir, "VOK.OUT")), read_heavy(os.path.join(a.rundir, "jex.dat"), tgas),
              feed, a.mtorr or pres * 1e3, tgas, a.power or power, a.radius, a.length,
              a.gamma or sticking[c["atom"]], sccm, a.volume)
    print("inputs: %s, R = %.1f cm, l = %.1f cm, p = %.1f mTorr, Tgas = %.0f K, P = %.0f W, gamma = %.3g, "
          "feed %.0f sccm" % (a.mix, a.radius, a.length, a.mtorr or pres * 1e3, tgas, a.power or power,
                              a.gamma or sticking[c["atom"]], sccm))
    print("Te = %.2f eV" % r["te"])
    print("ne = %.3e cm^-3" % r["ne"])
    print("alpha0 = %.3f" % r["alpha"])
    print("positive ions = %.3e cm^-3 (%s)" % (r["npos"], ", ".join("%s %.2f" % kv for kv in r["frac"].items())))
    print("%s = %.3e cm^-3, %s = %.3e cm^-3, dissociated %.1f %%"
          % (c["atom"], r["n_atom"], c["mol"], r["n_mol"], 100 * r["dissociated"]))


if __name__ == "__main__":
    main()
