#!/usr/bin/env python3
"""Builds the built-in ion mobility tables (data/mobility/tables/*.dat).

Every table named in data/mobility/stated.txt gets a grid of reduced field
E/N, a reduced-mobility column K0, a drift-velocity column (unless stated
absent), the two cross sections of the pair and its ion name. Where a value
is stated it is written verbatim. The low-field mobility, the one value the
transport coefficients read, comes in this order of preference:

1. stated: the value stated for the table;
2. measured: the chosen published value of the pair (data/mobility/measured.tsv);
3. constructed: the polarisation (Langevin) limit
       K_pol = 13.876 / sqrt(alpha * mu)   cm^2/(V s)
   (alpha the gas polarisability in A^3, mu the reduced mass in amu) times
   the measured ratio K0/K_pol of a like pair (see like_pair()).

The rest of each table follows one documented model (see mobility_at()), and
the cross sections follow the relation the stated tables satisfy (see
cross_sections()). Each .dat header records which of the three sources gave
the table, the like pair and every number the construction used.

Two summaries are written next to the tables for the validator test:
  construction.tsv  one row per table and per measured pair: masses, alpha,
                    K_pol, source kind, like pair;
  held_out.tsv      the construction applied to every measured pair with all
                    of that pair's rows held out, against each published row.

Usage: tools/mobility/build_tables.py        (then tools/mobility/gen_cpp.py)
"""
import csv
import math
import os
import re
import sys
from decimal import Decimal

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "data", "mobility")
OUTDIR = os.path.join(DATA, "tables")

# Standard atomic weights, IUPAC 2007 (M.E. Wieser, M. Berglund, Pure Appl.
# Chem. 81, 2131 (2009)); D is the atomic mass of 2H. The gas masses of
# polarisability.tsv follow from the same values. Mercury isotopes are taken
# at their mass numbers (within 2e-4 of the isotope masses).
ATOMIC_WEIGHT = {
    "H": 1.00794, "D": 2.01410178, "He": 4.002602, "Li": 6.941, "C": 12.0107,
    "N": 14.0067, "O": 15.9994, "F": 18.9984032, "Ne": 20.1797, "Na": 22.98976928,
    "Si": 28.0855, "S": 32.065, "Cl": 35.453, "Ar": 39.948, "K": 39.0983,
    "Br": 79.904, "Kr": 83.798, "I": 126.90447, "Xe": 131.293, "Cs": 132.9054519,
    "Hg": 200.59, "Hg196": 196.0, "Hg198": 198.0, "Hg199": 199.0, "Hg200": 200.0,
    "Hg201": 201.0, "Hg202": 202.0, "Hg204": 204.0,
}

# Chemical formula of every ion and gas name (the species names are upper
# case, which leaves CS, CO, SI, NO ambiguous: the formula settles it).
FORMULA = {
    "H^": "H", "H-": "H", "N^": "N", "HE^": "He", "H2^": "H2", "N2^": "N2", "NE^": "Ne",
    "KR^": "Kr", "XE^": "Xe", "CS^": "Cs", "HEH^": "HeH", "N2O^": "N2O", "H2O^": "H2O",
    "H3O^": "H3O", "F-": "F", "CL-": "Cl", "BR-": "Br", "I-": "I", "AR^": "Ar",
    "O^*": "O", "SI^": "Si", "HE2^": "He2", "CH^": "CH", "CH2^": "CH2", "CH3^": "CH3",
    "CH4^": "CH4", "NO2-": "NO2", "SF6-": "SF6", "SF5-": "SF5", "O-": "O", "O2-": "O2",
    "OH-": "OH", "O3-": "O3", "CH5^": "CH5", "NH4^": "NH4", "CO2^": "CO2", "NH3^": "NH3",
    "NO^": "NO", "O2^": "O2", "ARH^": "ArH", "CO^": "CO", "O^": "O", "HG^": "Hg",
    "NA^": "Na", "K^": "K", "F^": "F", "CL^": "Cl", "BR^": "Br", "I^": "I", "NH2^": "NH2",
    "NO2^": "NO2", "SO2^": "SO2", "N4^": "N4", "AR^^": "Ar", "HG196^": "Hg196",
    "HG198^": "Hg198", "HG199^": "Hg199", "HG200^": "Hg200", "HG201^": "Hg201",
    "HG202^": "Hg202", "HG204^": "Hg204", "AR2^": "Ar2", "COH^": "COH", "O2^^": "O2",
    "NE2^": "Ne2", "LI^": "Li", "N3^": "N3", "O4^": "O4", "OH^": "OH", "H3^": "H3",
    "HO2^": "HO2", "KR2^": "Kr2", "SF2^": "SF2", "SF3^": "SF3", "SF4^": "SF4",
    "SF5^": "SF5", "S2F7^": "S2F7", "C2H5^": "C2H5", "C3H5^": "C3H5", "C3H7^": "C3H7",
    "CF3^": "CF3", "CHF2^": "CHF2",
    # gases
    "HE": "He", "AR": "Ar", "NE": "Ne", "N2": "N2", "H2O": "H2O", "KR": "Kr", "SF6": "SF6",
    "O2": "O2", "XE": "Xe", "H2": "H2", "CH4": "CH4", "CO2": "CO2", "CO": "CO", "D2": "D2",
    "NO": "NO", "CF4": "CF4", "CHF3": "CHF3",
}

N0 = 2.68756e19          # standard gas density (cm^-3) of the reduced mobility
KB = 1.380649e-23         # J/K
AMU = 1.66053907e-27      # kg
T0 = 300.0                # K: the room temperature of the measurements
LANGEVIN = 13.876         # K_pol = LANGEVIN / sqrt(alpha[A^3] * mu[amu])
# sigma = SIGMA_CONST * sqrt(mu) / (m_ion * K0): the relation 8 of the 11
# stated tables satisfy to 2e-4 (see cross_sections()).
SIGMA_CONST = 1.4188e-13
# The short-range (hard-core or charge-exchange) share of the low-field
# collision cross section is at least this much in the high-field model.
MIN_CORE_SHARE = 0.2
# Grid of every table whose grid is not stated (Td).
DEFAULT_GRID = [2, 3, 5, 7, 10, 15, 20, 30, 50, 70, 100, 150, 200, 300, 500, 700, 1000]
RESONANT_ATOMIC = {"HE^", "NE^", "AR^", "KR^", "XE^", "AR^^"}


def mass(formula):
    parts = re.findall(r"([A-Z][a-z]?(?:\d{3})?)(\d*)", formula)
    assert "".join(a + b for a, b in parts) == formula, formula
    return sum(ATOMIC_WEIGHT[e] * (int(n) if n else 1) for e, n in parts)


def sig(x, n):
    """x rounded to n significant digits, as the text written to the table
    (plain decimals from 1e-4 to 1e7, exponent form outside)."""
    d = Decimal(f"{x:.{n}g}")
    return format(d, "f") if d == 0 or Decimal("1e-4") <= abs(d) < Decimal("1e7") else f"{x:.{n}g}"


# ---------------------------------------------------------------- inputs

def read_stated():
    tables, order, facts_all = {}, [], {}
    for raw in open(os.path.join(DATA, "stated.txt")):
        line = raw.split("#")[0].split()
        if not line:
            continue
        name, key, args = line[0], line[1], line[2:]
        if name == "ALL":
            facts_all[key] = args
            continue
        t = tables.setdefault(name, {"points": {}})
        if key == "pair":
            t["selector"], t["gas"] = args
            order.append(name)
        elif key == "point":
            t["points"][int(args[0])] = args[1:]
        elif key == "symmetric":
            t["symmetric"] = True
        else:
            t[key] = args[0] if len(args) == 1 else args
    return tables, order, facts_all


def read_tsv(name):
    with open(os.path.join(DATA, name)) as f:
        return list(csv.DictReader(f, delimiter="\t"))


def klass(ion, gas, symmetric):
    """Interaction class of a pair: resonant charge exchange of an atomic or a
    molecular ion in its parent gas, or non-resonant (polarisation-dominated)."""
    if symmetric:
        return "resonant-atomic" if ion in RESONANT_ATOMIC else "resonant-molecular"
    return "non-resonant"


class Pairs:
    """Masses, polarisabilities and Langevin limits of ion-gas pairs."""

    def __init__(self):
        self.alpha = {r["gas"]: float(r["alpha_A3"]) for r in read_tsv("polarisability.tsv")}
        for r in read_tsv("polarisability.tsv"):
            m = mass(FORMULA[r["gas"]])
            assert abs(m - float(r["mass_amu"])) < 2e-3, (r["gas"], m, r["mass_amu"])

    def k_pol(self, ion_formula, gas):
        if gas not in self.alpha:
            return None
        mi, mg = mass(ion_formula), mass(FORMULA[gas])
        return LANGEVIN / math.sqrt(self.alpha[gas] * mi * mg / (mi + mg))


def read_measured(pairs):
    rows = read_tsv("measured.tsv")
    chosen = {}
    for r in rows:
        r["K0"] = float(r["K0_cm2_per_Vs"])
        r["K_pol"] = pairs.k_pol(r["formula"], r["gas"])
        if r["use"] == "chosen":
            key = (r["ion"], r["gas"])
            assert key not in chosen, key
            chosen[key] = r
    return rows, chosen


def like_pair(ion, ion_formula, gas, cls, chosen, pairs, exclude=None):
    """The measured pair whose ratio K0/K_pol scales the Langevin limit.

    Candidates are the chosen measured pairs of the same class, without the
    excluded pair; when a resonant class has none left, those of the other
    resonant class (charge exchange dominates both). Among them:
    those in the same gas if there are any, otherwise those in the gas of
    nearest polarisability (in ln alpha); then the one of nearest ion mass
    (in ln m)."""
    def of(c):
        return [r for k, r in chosen.items() if k != exclude and r["class"] == c]

    cands = of(cls)
    if not cands and cls.startswith("resonant"):
        cands = of("resonant-atomic" if cls == "resonant-molecular" else "resonant-molecular")
    same = [r for r in cands if r["gas"] == gas]
    if not same:
        a = pairs.alpha[gas]
        best = min(abs(math.log(pairs.alpha[r["gas"]] / a)) for r in cands)
        same = [r for r in cands if abs(math.log(pairs.alpha[r["gas"]] / a)) == best]
    m = mass(ion_formula)
    return min(same, key=lambda r: (abs(math.log(mass(r["formula"]) / m)), r["ion"]))


# ---------------------------------------------------------------- model

def mobility_at(kzf, w, m_gas, en):
    """Reduced mobility at E/N = en (Td) for the zero-field value kzf.

    Two-temperature momentum-transfer model: the ion's effective temperature
    follows Wannier's relation T_eff = T0 + m_gas v^2 / (3 k), and the
    collision cross section is a polarisation part (which leaves K constant)
    plus a short-range part of constant size (which makes K fall as
    T_eff^-1/2); w is the polarisation share at T0:
        K(T_eff) = kzf / (w + (1 - w) sqrt(T_eff / T0)).
    The drift velocity v = K N0 E/N is solved by bisection."""
    if en <= 0.0:
        return kzf
    field = N0 * en * 1e-17  # V/cm at standard density

    def k_of(v):
        teff = T0 + m_gas * AMU * (v * 1e-2) ** 2 / (3.0 * KB)
        return kzf / (w + (1.0 - w) * math.sqrt(teff / T0))

    lo, hi = 0.0, kzf * field
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        if mid - k_of(mid) * field > 0.0:
            hi = mid
        else:
            lo = mid
    return 0.5 * (lo + hi) / field


def zero_field(k1, w, m_gas, e1):
    """The zero-field mobility whose model value at e1 is k1."""
    if e1 <= 0.0:
        return k1
    lo, hi = k1, 100.0 * k1
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        if mobility_at(mid, w, m_gas, e1) > k1:
            hi = mid
        else:
            lo = mid
    return 0.5 * (lo + hi)


def polarisation_share(k1, e1, kpol, m_gas):
    """w = K0/K_pol (the polarisation share of the low-field cross section),
    at most 1 - MIN_CORE_SHARE; without a polarisability, its cap."""
    cap = 1.0 - MIN_CORE_SHARE
    if kpol is None:
        return cap
    w = min(k1 / kpol, cap)
    for _ in range(20):
        w = min(zero_field(k1, w, m_gas, e1) / kpol, cap)
    return w


def fit_share(k1, e1, klast, elast, m_gas):
    """The polarisation share that takes the model from k1 at e1 to klast at elast."""
    lo, hi = 0.0, 1.0
    for _ in range(100):
        w = 0.5 * (lo + hi)
        if mobility_at(zero_field(k1, w, m_gas, e1), w, m_gas, elast) > klast:
            hi = w
        else:
            lo = w
    return 0.5 * (lo + hi)


def grid(t):
    """E/N points: stated ones pinned, the others log-uniform between pins."""
    if "count" not in t:
        return [str(e) for e in DEFAULT_GRID]
    n = int(t["count"])
    pins = {1: t["range"][0], n: t["range"][1]}
    for k, p in t["points"].items():
        pins[k] = p[0]
    keys = sorted(pins)
    out = [None] * (n + 1)
    for k in keys:
        out[k] = pins[k]
    for a, b in zip(keys, keys[1:]):
        m = b - a - 1
        if m == 0:
            continue
        ea, eb = float(pins[a]), float(pins[b])
        if ea == 0.0:  # start half-decade steps m/2 decades below the next pin
            start, q = eb / 10 ** (m / 2), 10 ** 0.5
            vals = [start * q ** i for i in range(m)]
        else:
            q = (eb / ea) ** (1.0 / (m + 1))
            vals = [ea * q ** (i + 1) for i in range(m)]
        for digits in (3, 4, 5):
            text = [sig(v, digits) for v in vals]
            seq = [ea] + [float(x) for x in text] + [eb]
            if all(x < y for x, y in zip(seq, seq[1:])):
                break
        else:
            sys.exit(f"grid of {t} cannot be rounded")
        for i, x in enumerate(text):
            out[a + 1 + i] = x
    return out[1:]


def cross_sections(k0, mi, mg, symmetric):
    """SIGMOM and SIGCX from the low-field mobility.

    sigma = SIGMA_CONST sqrt(mu) / (m_i K0) is the collision cross section
    of K = e / (m_i nu), nu = N0 sigma v_rel, v_rel = sqrt(8 k T / (pi mu))
    at room temperature; the stated symmetric tables split it into one tenth
    momentum transfer and nine tenths charge exchange."""
    mu = mi * mg / (mi + mg)
    total = SIGMA_CONST * math.sqrt(mu) / (mi * k0)
    if symmetric:
        mom = float(sig(total / 10.0, 8))
        return sig(mom, 8), sig(9.0 * mom, 8)
    return sig(total, 8), "0"


# ---------------------------------------------------------------- tables

def build(name, t, pairs, chosen):
    sel, gas = t["selector"], t["gas"]
    ion = t.get("ion", sel)
    sym = t.get("symmetric", False)
    cls = klass(ion, gas, sym)
    mi, mg = mass(FORMULA[ion]), mass(FORMULA[gas])
    kpol = pairs.k_pol(FORMULA[ion], gas)
    ens = grid(t)
    e1 = float(ens[0])
    info = {"routine": name, "ion": ion, "gas": gas, "class": cls, "ion_mass": mi, "gas_mass": mg,
            "alpha": pairs.alpha.get(gas), "k_pol": kpol, "like_ion": "-", "like_gas": "-",
            "like_ratio": None}
    lines = []
    if "k0first" in t:
        k1_text = t["k0first"]
        info["kind"] = "stated"
        lines.append(f"K0 at the first point: {k1_text} cm^2/(V s), the stated value of the table.")
        m = chosen.get((ion, gas))
        if m:
            lines.append(f"Published for the pair: {m['K0_cm2_per_Vs']} ({m['source'][:80]}...); "
                         "the stated value is kept.")
    elif (ion, gas) in chosen:
        m = chosen[(ion, gas)]
        k1_text = m["K0_cm2_per_Vs"]
        info["kind"] = "measured"
        lines.append(f"K0 at the first point: {k1_text} cm^2/(V s), MEASURED zero-field value: "
                     f"{m['source']}; read at {m['where_read']}; conditions: {m['conditions']}.")
        if m["notes"]:
            lines.append(f"Note on the value: {m['notes']}")
    else:
        if kpol is None:
            sys.exit(f"{name}: no polarisability for gas {gas} and no stated or measured K0")
        like = like_pair(ion, FORMULA[ion], gas, cls, chosen, pairs)
        ratio = like["K0"] / like["K_pol"]
        k1_text = sig(ratio * kpol, 3)
        info.update(kind="constructed", like_ion=like["ion"], like_gas=like["gas"], like_ratio=ratio)
        lines.append(f"K0 at the first point: {k1_text} cm^2/(V s), CONSTRUCTED (no published value at hand): "
                     f"Langevin limit K_pol = 13.876/sqrt(alpha mu) = {kpol:.5g} (alpha({gas}) = "
                     f"{pairs.alpha[gas]} A^3, mu = {mi * mg / (mi + mg):.5g} amu) times the measured ratio "
                     f"K0/K_pol = {like['K0_cm2_per_Vs']}/{like['K_pol']:.5g} = {ratio:.4f} of the like pair "
                     f"{like['ion']} in {like['gas']} ({cls}; {like['source'][:90]}...).")
    k1 = float(k1_text)
    if "k0last" in t:
        w = fit_share(k1, e1, float(t["k0last"]), float(ens[-1]), mg)
        how = f"polarisation share w = {w:.4f} fitted to the stated last K0 {t['k0last']}"
    else:
        w = polarisation_share(k1, e1, kpol, mg)
        how = (f"polarisation share w = min(K0/K_pol, {1 - MIN_CORE_SHARE}) = {w:.4f}" if kpol
               else f"polarisation share w = {w} (no polarisability of {gas} at hand)")
    kzf = zero_field(k1, w, mg, e1)
    lines.append("K0 at the other points: two-temperature momentum-transfer model, K(T_eff) = "
                 "K(0)/(w + (1-w) sqrt(T_eff/300 K)), T_eff = 300 K + m_gas v^2/(3k) (Wannier), "
                 f"{how}; rounded to 3 digits; stated points kept.")
    k0s = []
    for i, e in enumerate(ens, start=1):
        if i == 1:
            k0s.append(k1_text)
        elif i in t["points"]:
            k0s.append(t["points"][i][1])
        elif "k0last" in t and i == len(ens):
            k0s.append(t["k0last"])
        else:
            k0s.append(sig(mobility_at(kzf, w, mg, float(e)), 3))
    drift_kind = t.get("drift", "yes")
    if drift_kind == "yes":
        vds = [t["points"][i][2] if i in t["points"] else sig(float(k) * float(e) * N0 * 1e-21, 4)
               for i, (e, k) in enumerate(zip(ens, k0s), start=1)]
        lines.append("Drift velocity (1e4 cm/s): K0 x E/N x N0 with N0 = 2.68756e19 cm^-3, 4 digits; "
                     "stated points kept.")
    elif drift_kind == "zero":
        vds = ["0"] * len(ens)
        lines.append("Drift velocity: no drift data for this pair; the column is zero.")
    else:
        vds = None
        lines.append("Drift velocity: no column; the evaluation derives it from K0.")
    if "sigmom" in t:
        sm, sc = t["sigmom"], t["sigcx"]
        lines.append("Cross sections: the stated values.")
    else:
        sm, sc = cross_sections(k1, mi, mg, sym)
        lines.append("Cross sections: sigma = 1.4188e-13 sqrt(mu)/(m_ion K0) cm^2 (mu, m_ion in amu), "
                     "the relation of the stated tables"
                     + ("; symmetric pair: SIGMOM = sigma/10, SIGCX = 9 SIGMOM." if sym else "; SIGCX = 0."))
    grid_text = ("E/N grid: the stated count and range, stated points pinned, the others log-uniform, 3 digits."
                 if "count" in t else "E/N grid: the common grid of the tables whose grid is not stated, "
                 "2 to 1000 Td in 1-1.5-2-3-5-7 steps.")
    lines.append(grid_text)
    info["k0"] = k1_text
    head = [f"# {name}: {ion} in {gas}, selected by ion \"{sel}\" in gas \"{gas}\"",
            f"# ion: {ion}", f"# gas: {gas}", f"# selector: {sel}", f"# kind: {info['kind']}",
            f"# sigmom: {sm}", f"# sigcx: {sc}", f"# drift: {drift_kind}"]
    head += ["# " + l for l in lines]
    head.append("# columns: E/N_Td K0_cm2/(V s)" + (" drift_1e4cm/s" if vds else ""))
    body = [" ".join([e, k] + ([vds[i]] if vds else [])) for i, (e, k) in enumerate(zip(ens, k0s))]
    with open(os.path.join(OUTDIR, name + ".dat"), "w") as f:
        f.write("\n".join(head + body) + "\n")
    return info


def held_out(rows, chosen, pairs):
    """Each measured pair constructed from the others, against its published rows."""
    out = []
    for key, r in chosen.items():
        like = like_pair(r["ion"], r["formula"], r["gas"], r["class"], chosen, pairs, exclude=key)
        built = like["K0"] / like["K_pol"] * r["K_pol"]
        for p in rows:
            if (p["ion"], p["gas"]) == key:
                out.append([p["ion"], p["gas"], p["K0_cm2_per_Vs"], p["use"], like["ion"], like["gas"],
                            f"{built:.4f}", f"{built / p['K0'] - 1:+.3f}"])
    return out


def main():
    tables, order, _ = read_stated()
    pairs = Pairs()
    rows, chosen = read_measured(pairs)
    os.makedirs(OUTDIR, exist_ok=True)
    for f in os.listdir(OUTDIR):
        os.remove(os.path.join(OUTDIR, f))
    infos = [build(name, tables[name], pairs, chosen) for name in order]

    def fmt(x):
        return "-" if x is None else (f"{x:.6g}" if isinstance(x, float) else str(x))

    cols = ["routine", "ion", "gas", "class", "kind", "k0", "ion_mass", "gas_mass", "alpha", "k_pol",
            "like_ion", "like_gas"]
    with open(os.path.join(DATA, "construction.tsv"), "w") as f:
        f.write("# Generated by tools/mobility/build_tables.py: one row per table, then one per measured\n"
                "# pair (routine \"-\"). Masses in amu, alpha in A^3, k_pol = 13.876/sqrt(alpha mu).\n")
        f.write("\t".join(cols) + "\n")
        for i in infos:
            f.write("\t".join(fmt(i[c]) for c in cols) + "\n")
        for (ion, gas), r in chosen.items():
            mi, mg = mass(r["formula"]), mass(FORMULA[gas])
            rec = {"routine": "-", "ion": ion, "gas": gas, "class": r["class"], "kind": "reference",
                   "k0": r["K0_cm2_per_Vs"], "ion_mass": mi, "gas_mass": mg, "alpha": pairs.alpha[gas],
                   "k_pol": r["K_pol"], "like_ion": "-", "like_gas": "-"}
            f.write("\t".join(fmt(rec[c]) for c in cols) + "\n")
    ho = held_out(rows, chosen, pairs)
    with open(os.path.join(DATA, "held_out.tsv"), "w") as f:
        f.write("# Generated by tools/mobility/build_tables.py: every measured pair constructed with all of\n"
                "# its own rows held out (like pair chosen among the others), against each published row.\n")
        f.write("ion\tgas\tpublished_K0\tuse\tlike_ion\tlike_gas\tconstructed_K0\tdeviation\n")
        for r in ho:
            f.write("\t".join(r) + "\n")
    worst = max(abs(float(r[7])) for r in ho)
    kinds = {}
    for i in infos:
        kinds[i["kind"]] = kinds.get(i["kind"], 0) + 1
    print(f"{len(infos)} tables {kinds}; held-out worst deviation {worst:+.3f}")


if __name__ == "__main__":
    main()
