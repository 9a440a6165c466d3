#!/usr/bin/env python3
"""Assemble data/species/vavuzeror.tsv, the built-in species property table.

Inputs (all committed under data/species/ except the public transport data):
  names_1_723.txt        the named species, in table order
  process_counts.tsv     electron-impact process count of every name that the
                         cross-section library serves, with its function
  metal_estimates.tsv    boiling points and liquid densities of the metal atoms
                         that no transport database covers
  --shared DIR           public transport data (lj_parameters.tsv,
                         gdtk_M_gamma.tsv, raw/chemicals_MagalhaesLJ.tsv), see
                         data/species/README.md for their provenance

Every row of the output carries the rule or the database row each value came
from, so the table can be audited line by line. Run:
  python3 tools/species/assemble_vavuzeror_tsv.py --shared /work/shared/data/species
then regenerate the C++ table with tools/species/gen_vavuzeror_data.py.
"""
import argparse
import csv
import math
import re
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
DATA = ROOT / "data" / "species"

# Standard atomic weights (IUPAC 2021, conventional/abridged values); D is the
# deuterium atomic mass.
ATOMIC_WEIGHT = {
    "H": 1.008, "D": 2.01410, "HE": 4.0026, "B": 10.81, "BE": 9.0122, "C": 12.011,
    "N": 14.007, "O": 15.999, "F": 18.998, "NE": 20.180, "NA": 22.990, "AL": 26.982,
    "SI": 28.085, "S": 32.06, "CL": 35.45, "AR": 39.95, "TI": 47.867, "CU": 63.546,
    "GE": 72.630, "BR": 79.904, "KR": 83.798, "XE": 131.29, "CS": 132.905, "HG": 200.59,
}
# Mercury isotopes: atomic masses (AME2020), rounded to 0.01 u.
HG_ISOTOPE = {"196": 195.97, "198": 197.97, "199": 198.97, "200": 199.97, "201": 200.97,
              "202": 201.97, "204": 203.97}

# Values fixed by the table's own definition (entry number: values). These are
# reproduced exactly; "source" says so.
TELLING = {
    1: ("AR", 93.30, 3.5420, 0.000, 1.670, 5, 0, 39.95),
    2: ("AR*", 93.30, 3.5420, 1.000, 1.670, 5, 0, 39.95),
    5: ("AR^", 93.30, 3.5420, 1.000, 1.670, 2, 1, 39.95),
    7: ("AR2^", 93.30, 3.5400, 1.000, 1.400, 2, 1, 80.00),
    8: ("HE", 10.22, 2.5800, 0.000, 1.670, 5, 0, 4.00),
    13: ("N2", 71.40, 3.8000, 0.000, 1.400, 18, 0, 28.00),
    14: ("N2V", 71.40, 3.8000, 1.000, 1.400, 4, 0, 28.00),
    24: ("H2", 35.60, 2.9400, 0.000, 1.400, 11, 0, 2.00),
    33: ("H-", 37.00, 2.7100, 1.000, 1.670, 2, -1, 1.00),
    34: ("CF4", 152.10, 4.7000, 0.000, 1.200, 14, 0, 88.00),
    35: ("CF3", 121.00, 4.3200, 0.010, 1.200, 9, 0, 69.00),
    48: ("O2", 106.70, 3.4700, 0.000, 1.400, 18, 0, 32.00),
    50: ("O2-", 106.70, 3.4700, 1.000, 1.400, 2, -1, 32.00),
    59: ("O", 106.70, 3.0500, 0.100, 1.670, 8, 0, 16.00),
    62: ("O3-", 2750.00, 4.0000, 1.000, 1.400, 1, -1, 48.00),
    117: ("CL", 130.80, 3.6130, 0.050, 1.670, 10, 0, 35.50),
    196: ("SIH2", 133.10, 3.8000, 0.300, 1.200, 1, 0, 30.00),
    227: ("H2V0", 35.60, 2.9400, 0.000, 1.400, 22, 0, 2.00),
    242: ("D2V0", 39.30, 2.9480, 0.000, 1.400, 56, 0, 4.00),
    279: ("CL2O", 207.60, 4.0800, 1.000, 1.200, 0, 0, 86.90),
    351: ("M", 200.00, 2.0000, 0.000, 1.200, 0, 0, 40.00),
    359: ("CL2O", 450.00, 4.7000, 0.000, 1.200, 0, 0, 87.00),
    424: ("DU", 1000.00, 5.0000, 0.000, 1.670, 2, 0, 10.00),
    467: ("SF6", 221.00, 5.1280, 1.000, 1.100, 9, 0, 146.00),
    490: ("AR3S", 93.30, 3.5420, 1.000, 1.670, 13, 0, 39.95),
    539: ("QZ", 150.00, 4.0000, 0.000, 1.200, 5, 0, 10.00),
    652: ("SI10H21", 207.60, 4.0800, 1.000, 1.200, 2, 0, 301.0),
    723: ("AE", 207.60, 4.0800, 1.000, 1.200, 0, 0, 400.00),
}
TELLING_BY_NAME = {}
for _i, _t in sorted(TELLING.items()):
    TELLING_BY_NAME.setdefault(_t[0], _i)
# The vibrational ladders take the values of their ground levels.
TELLING_BY_NAME["D2"] = 242

# Text of a telling value that the record keeps with fewer decimals.
TELLING_TEXT = {652: {"mass": "301.0"}}

# The table's default for a species that no database and no analogue covers:
# the silane values (Svehla 1962: 207.6 K, 4.084 A, here 4.08 as the telling
# entries write it), sticking coefficient 1, ratio of specific heats 1.2.
TEMPLATE_LJ = (207.60, 4.0800)

ALLOWED_STICK = [0.0, 0.01, 0.05, 0.1, 0.2, 0.3, 0.5, 1.0]
ALLOWED_GAMMA = [1.100, 1.180, 1.200, 1.210, 1.230, 1.260, 1.280, 1.300, 1.320, 1.330, 1.400, 1.670]
EPS_MAX, SIG_MIN, SIG_MAX = 3603.00, 2.0, 5.977

# ---------------------------------------------------------------------------
# Species names: the base molecule (for Lennard-Jones, gamma, sticking) and
# the composition (for the mass).

# State labels that do not change the molecule.
EXPLICIT_BASE = {
    "N2V": "N2", "N20": "N2", "N20V": "N2", "N20*": "N2", "N2AP1S": "N2", "N2**": "N2",
    "O2V": "O2", "O2*1S": "O2", "O1S": "O", "O3P3P": "O", "N2OV": "N2O", "NH3V": "NH3",
    "HCLV1": "HCL", "HCLV2": "HCL", "CL2V": "CL2", "CL20": "CL2", "CL20*": "CL2",
    "CL32": "CL", "CL12": "CL", "CL32-": "CL", "CL0^": "CL", "C2H6V24": "C2H6",
    "C2H6V13": "C2H6", "H1": "H", "HBRA": "HBR", "HBRV1": "HBR", "H2OL": "H2O", "H2OV": "H2O",
    "ARL": "AR", "ARL*": "AR", "C2F40": "C2F4", "HEZ": "HE", "HEZ*": "HE", "HEZ^": "HE",
    "CF4Z": "CF4", "BCL3V": "BCL3", "HFV1": "HF", "HFV2": "HF", "BR2V": "BR2",
    "SI2H4A": "SI2H4", "SI2H4B": "SI2H4", "SI2H4B-": "SI2H4", "C4F8-*": "C4F8",
    "XEG": "XE", "NA3P": "NA", "F2*": "F2", "NF1D": "NF", "NF1S": "NF",
    # Lumped species: CHx and the negative SiHx cluster are given x = 2.
    "CHX": "CH2", "CHX^": "CH2", "SIHX-": "SIH2",
    # SiH3N+ and SiH4N+ carry a state label N on the silyl/silane ions.
    "SIH3N^": "SIH3", "SIH4N^": "SIH4",
}
LEVEL_FAMILIES = [
    (r"(H2|D2)V\d+", None),
    (r"AR(3S|4SM|4SR|4SPM|4SPR|4P|4D|0|04SM|04SR|04SPM|04SPR|04P|04D)", "AR"),
    (r"HG(61S0|63P0|63P1|63P2|61P1|63DJ|73S1)", "HG"),
    (r"XE(6SM|6SR|6SPM|6SPR|6P|5D|7S|7P)", "XE"),
    (r"NE(0|1S24|1S35|2P)", "NE"),
    (r"KR(0|5SM|5SR|5SPM|5SPR|5P|4D|6S)", "KR"),
    (r"HE(0|23S|21S|23P|21P|3S|3P)", "HE"),
    (r"CS(6P|5D|7S|7P|6S|6P12|6P32|5D32|5D52|7S12|7P12|7P32|RYD)", "CS"),
    (r"BE\d", "BE"),
    (r"HBRAV\d", "HBR"),
    (r"CL20V\d", "CL2"),
    (r"NF3[ABC]", "NF3"),
    (r"NF2[ABC]", "NF2"),
    (r"NF[ABC]", "NF"),
]
# Lennard-Jones parent when it differs from the composition: cluster and
# protonated ions take the values of the neutral they are built on.
LJ_PARENT = {
    "AR2": "AR", "HE2": "HE", "NE2": "NE", "KR2": "KR", "XE2": "XE", "N4": "N2", "N3": "N2",
    "H3": "H2", "HEH": "HE", "ARH": "AR", "HN2": "N2", "HN": "NH", "H2N": "NH2", "NH4": "NH3",
    "H3O": "H2O", "CH5": "CH4", "CH3OH2": "CH3OH", "C2": "C2", "HG202": "HG",
}
PSEUDO = {"M", "DU", "DDU", "QZ", "QZ^", "AE"}


def strip_charge(name):
    return name.rstrip("*^-")


def base_of(name):
    """Composition of the species (element string) with state labels removed."""
    if name in EXPLICIT_BASE:
        return EXPLICIT_BASE[name]
    for pat, base in LEVEL_FAMILIES:
        if re.fullmatch(pat, name):
            return base if base else name[:2]
    m = re.fullmatch(r"HG(\d{3})[*^]?", name)
    if m:
        return "HG" + m.group(1)
    return strip_charge(name)


def lj_parent(base):
    if re.fullmatch(r"HG\d{3}", base):
        return "HG"
    return LJ_PARENT.get(base, base)


TWO_LETTER = ["HE", "NE", "AR", "KR", "XE", "BE", "NA", "CL", "BR", "SI", "GE", "HG", "CU", "AL", "TI"]


def parse_formula(base):
    """Element counts of a composition written in upper case ("SICL4", "C2HF3")."""
    if re.fullmatch(r"HG\d{3}", base):
        return {"HG" + base[2:]: 1}
    counts = {}
    i = 0
    s = base
    while i < len(s):
        if s.startswith("CS") and i == 0:
            el = "CS"
        elif s[i:i + 2] in TWO_LETTER:
            el = s[i:i + 2]
        elif s[i] in "HBCNOFSD":
            el = s[i]
        else:
            raise ValueError(f"cannot parse {base!r} at {s[i:]!r}")
        i += len(el)
        m = re.match(r"\d+", s[i:])
        n = int(m.group(0)) if m else 1
        i += len(m.group(0)) if m else 0
        counts[el] = counts.get(el, 0) + n
    return counts


def formula_mass(base):
    total = 0.0
    for el, n in parse_formula(base).items():
        w = HG_ISOTOPE[el[2:]] if el.startswith("HG") and len(el) > 2 else ATOMIC_WEIGHT[el]
        total += n * w
    return total


def atom_count(base):
    return sum(parse_formula(base).values())


def charge_of(name):
    if name.endswith("^"):
        return 1
    if name.rstrip("*").endswith("-"):
        return -1
    return 0


# ---------------------------------------------------------------------------
# Lennard-Jones parameters.

SOURCE_RANK = [
    "PolingLJ", "NIST_Fluorine", "PrimaryTransportLibrary", "GRI-Mech.py", "gri30.yaml",
    "SiF4_NH3_mec", "NOx2018", "LoKI", "gdtk", "OneDMinN2",
]
# Names of our species in the databases where they are written differently.
DB_ALIAS = {
    "C2F6": "CF3-CF3", "C2F4": "CF2CF2", "C2F5": "CF3-CF2", "C2F3": "CF2CF", "COF2": "CF2O",
    "COF": "CFO", "C2HF3": "CHFCF2", "C2HF4": "CHF2-CF2", "C2HF5": "CHF2-CF3",
    "C2H2F4": "CH2F-CF3", "C2H2F3": "CH2F-CF2", "C2H2F2": "CH2CF2", "C2H2F": "CH2CF",
    "CHO": "HCO", "CH3O": "CH3O",
}
# Estimation by a similar species (no published value for the species itself).
ANALOGUE = {
    # Radicals and fragments: the nearest closed-shell or tabulated relative.
    "SIH3": "SIH4", "SIH": "SIH4", "SI2H4": "SIH4", "SI2H2": "SIH4", "SI2H3": "SIH4",
    "SI2H5": "SIH4", "SI2": "SIH4", "SIH2O": "SIH4",
    "GEH4": "SIH4", "GEH3": "SIH4", "GEH2": "SIH4", "GEH": "SIH4",
    "SI2H6": "SIH4", "C3H": "C3H2", "C3H4": "PC3H4", "C3H5": "AC3H5", "C2F2O4": "CF3-CF3",
    "CF4O": "CF3O", "CFO2": "CF3O", "CFO3": "CF3O", "CF2O2": "CF3O", "CF3O2": "CF3O",
    "F2O2": "F2", "FO": "F2", "FO2": "F2", "FNO": "NO",
    "CCL3": "CCL4", "CCL2F2": "CCL4",
    "C2F": "C2HF", "C2HF2": "C2HF",
    "C3F5": "CF3-CF3", "C3F7": "CF3-CF3", "C3F6": "CF3-CF3", "C3F2": "C2F2", "C3F3": "CF2CF",
    "C3F4": "CF2CF2", "C4F5": "CF3-CF3", "C4F6": "CF3-CF3", "C4F7": "CF3-CF3", "C4F8": "CF3-CF3",
    "C3H8": "C3H8", "C3": "C3",
    "CL2": "CL2", "CL2O": "CL2", "CLO": "CL2", "CLOO": "CL2", "OCLO": "CL2", "CLOOCL": "CL2",
    "HOCL": "HCL", "BRCL": "BR2", "HOBR": "HBR", "BR": "BR2", "BRO": "BR2", "OBRO": "BR2",
    "BRO2": "BR2", "HGBR2": "HGBR2",
    "BCL2": "BCL3", "BCL": "BCL3", "BF2": "BF3", "BF": "BF3",
    "SICL4": "CCL4", "SICL3": "CCL4", "SICL2": "CCL4", "SICL": "CCL4",
    "SIF2": "SIF3", "SOF": "SO2", "SOF2": "SO2", "SOF3": "SO2", "SOF4": "SO2", "SO2F2": "SO2",
    "SF5": "SF6", "SF4": "SF6", "SF3": "SF6", "SF2": "SF6", "SF": "SO",
    "NF3": "CHF3", "NF2": "CHF2", "NF": "CHF", "F": "F",
    "CN": "CN", "SIO2": "CO2", "SI3N4": "SIH4", "N2H2": "N2H2",
    "H": "H", "D2": "H2", "D": "H",
}
SIHYDRIDE_CLUSTER = re.compile(r"SI(\d+)H(\d+)")


def load_lj(shared):
    rows = {}
    with open(shared / "lj_parameters.tsv", newline="") as f:
        for r in csv.DictReader(f, delimiter="\t"):
            rows.setdefault(r["name"].upper(), []).append(r)
    # Magalhaes et al. (2013) list CAS and chemical name only: the one species
    # of ours that they cover is matched by hand.
    with open(shared / "raw" / "chemicals_MagalhaesLJ.tsv", newline="") as f:
        for r in csv.DictReader(f, delimiter="\t"):
            if r["Chemical"] == "Methyl fluoride":
                rows.setdefault("CH3F", []).append({
                    "name": "CH3F", "eps_over_k_K": r["Stockmayer"], "sigma_A": r["molecular_diameter"],
                    "source": "chemicals:chemicals/Viscosity/MagalhaesLJ.tsv (Magalhaes et al. 2013, CAS "
                              + r["CAS"] + ")"})
    return rows


def rank(src):
    for i, key in enumerate(SOURCE_RANK):
        if key in src:
            return i
    return len(SOURCE_RANK)


def published(rows, name):
    key = DB_ALIAS.get(name, name)
    cands = rows.get(key, [])
    if not cands:
        return None
    best = min(cands, key=lambda r: rank(r["source"]))
    src = best["source"].split(" (")[0]
    return float(best["eps_over_k_K"]), float(best["sigma_A"]), f"{src} row {key}"


def load_metals():
    out = {}
    with open(DATA / "metal_estimates.tsv", newline="") as f:
        for r in csv.DictReader((l for l in f if not l.startswith("#")), delimiter="\t"):
            out[r["element"]] = (float(r["boiling_point_K"]), float(r["liquid_density_g_cm3"]), r["source"])
    return out


def lj_for(rows, metals, parent):
    """(eps/k, sigma, source) for a base molecule."""
    if parent in TELLING_BY_NAME:
        i = TELLING_BY_NAME[parent]
        return TELLING[i][1], TELLING[i][2], f"given: values of entry {i} {parent}"
    p = published(rows, parent)
    if p:
        return p[0], p[1], "published: " + p[2]
    if parent in metals:
        tb, rho, src = metals[parent]
        vb = ATOMIC_WEIGHT[parent] / rho
        eps = min(1.15 * tb, EPS_MAX)
        sig = 1.166 * vb ** (1.0 / 3.0)
        return eps, sig, (f"estimated: eps/k = 1.15 Tb, sigma = 1.166 Vb^(1/3) (Bird, Stewart and Lightfoot)"
                          f" with Tb = {tb:g} K, Vb = M/rho_liquid = {vb:.2f} cm3/mol ({src})"
                          + ("; eps/k capped at the table maximum 3603 K" if 1.15 * tb > EPS_MAX else ""))
    if SIHYDRIDE_CLUSTER.fullmatch(parent) and int(SIHYDRIDE_CLUSTER.fullmatch(parent).group(1)) >= 3:
        return TEMPLATE_LJ[0], TEMPLATE_LJ[1], "estimated: silane template of the silicon hydride clusters (as SI10H21)"
    if parent in ANALOGUE:
        a = ANALOGUE[parent]
        p = published(rows, a)
        if p:
            return p[0], p[1], f"estimated: values of the similar species {a} ({p[2]})"
    return TEMPLATE_LJ[0], TEMPLATE_LJ[1], "estimated: table default (silane values, as entries 279 and 723)"


# ---------------------------------------------------------------------------
# Ratio of specific heats and sticking coefficient.

def load_gamma(shared):
    g = {}
    with open(shared / "gdtk_M_gamma.tsv", newline="") as f:
        for r in csv.DictReader(f, delimiter="\t"):
            if r["charge"] == "0":
                g[r["name"].upper()] = float(r["gamma"])
    return g


def nearest(value, allowed):
    return min(allowed, key=lambda a: (abs(a - value), a))


def gamma_for(gammas, parent, natoms):
    if natoms == 1:
        return 1.670, "rule: monatomic 5/3"
    if natoms == 2:
        return 1.400, "rule: diatomic 7/5"
    if parent in gammas and parent != "SF6":
        v = gammas[parent]
        return nearest(v, ALLOWED_GAMMA), f"published: gdtk CEA2 300 K gamma {v:g} of {parent}, nearest table value"
    if SIHYDRIDE_CLUSTER.fullmatch(parent):
        return 1.200, "rule: polyatomic default 1.2 (as SIH2, SI10H21)"
    if natoms >= 7:
        return 1.100, "rule: polyatomic of 7 or more atoms 1.1 (as SF6)"
    return 1.200, "rule: polyatomic default 1.2 (as CF4, CF3, SIH2)"


# Names that differ from their formula without being an excited state.
LUMPED_OR_ISOMER = {"SI2H4A", "SI2H4B", "CHX"}
HALOGEN_ATOMS = {"F", "CL", "BR"}
LIGHT_ATOMS = {"O", "N", "H", "D", "S", "C"}
CONDENSING_ATOMS = {"AL", "CU", "TI", "SI", "B", "BE", "NA", "CS", "GE"}
FLUOROCARBON_RADICAL = re.compile(r"C\d*F\d*|C\d*HF\d*|C\d*H\d*F\d*")
STABLE = {
    "AR", "HE", "NE", "KR", "XE", "HG", "N2", "H2", "D2", "O2", "CF4", "SF6", "N2O", "NH3", "CO2",
    "CCL4", "HCL", "CL2", "F2", "BR2", "HBR", "HF", "SO2", "SOF2", "SO2F2", "C2H6", "C2H4", "C2H2",
    "C3H8", "SIH4", "GEH4", "SI2H6", "CH4", "CH3OH", "CH2O", "CH3F", "CH2F2", "CHF3", "C2F6",
    "C2F4", "C3F6", "C4F6", "C4F8", "C2H2F2", "C2H2F4", "C2HF3", "C2HF5", "COF2", "CO", "NO",
    "NO2", "O3", "H2O", "H2O2", "BCL3", "BF3", "SICL4", "SIF4", "NF3", "CCL2F2", "COS", "HOCL",
    "HOBR", "BRCL", "CL2O", "N2H4", "SIO2", "SI3N4", "OCLO", "CLOOCL", "N2H2", "HGBR2", "CF3O2",
    "F2O2", "FNO", "CH3OH",
}


def stick_for(name, base, charge):
    if charge != 0:
        return 1.000, "rule: ions are neutralised at the wall (1)"
    if name != base and not re.fullmatch(r"HG\d{3}", name) and name not in LUMPED_OR_ISOMER:
        return 1.000, "rule: excited or state-resolved species is quenched at the wall (1, as AR*, N2V, AR3S)"
    if base in STABLE:
        return 0.000, "rule: stable closed-shell gas (0)"
    if re.fullmatch(r"HG\d{3}", base):
        return 0.000, "rule: stable closed-shell gas (0)"
    if SIHYDRIDE_CLUSTER.fullmatch(base):
        n = int(SIHYDRIDE_CLUSTER.fullmatch(base).group(1))
        if n >= 3:
            return 1.000, "rule: silicon hydride cluster (1, as SI10H21)"
        return 0.300, "rule: silicon hydride radical (0.3, as SIH2)"
    if base in ("SIH3", "SIH", "SI2", "GEH3", "GEH2", "GEH", "SIH2O"):
        return 0.300, "rule: silicon or germanium hydride radical (0.3, as SIH2)"
    if base in HALOGEN_ATOMS:
        return 0.050, "rule: halogen atom (0.05, as CL)"
    if base in LIGHT_ATOMS:
        return 0.100, "rule: light atom (0.1, as O)"
    if base in CONDENSING_ATOMS:
        return 1.000, "rule: condensing metal or semiconductor atom (1)"
    if FLUOROCARBON_RADICAL.fullmatch(base) and "F" in base:
        return 0.010, "rule: fluorocarbon radical (0.01, as CF3)"
    return 0.100, "rule: other radical (0.1, as O)"


# ---------------------------------------------------------------------------

def aerosol_entries():
    masses = [90.10, 103.70, 119.20, 137.10, 157.60, 181.30, 208.50, 239.80, 275.70, 317.10, 364.60,
              419.30, 482.20, 554.60, 637.80, 733.40, 843.40, 970.00, 1115.40, 1282.80, 1475.20,
              1696.50, 1950.90, 2243.60, 2580.10, 2967.10, 3412.20, 3924.00, 4512.60, 5189.50,
              5967.90, 6863.10, 7892.60, 9076.50]

    def qmax(c):
        for hi, q in ((36, 1), (39, 3), (46, 4), (52, 5), (57, 6), (61, 7), (65, 8), (68, 9), (70, 10)):
            if c <= hi:
                return q

    out = []
    for c in range(1, 71):
        mass = masses[c - 1] if c <= 34 else 9999.00
        q = qmax(c)
        states = [(1, "^")] + [(0, "")] + [(-k, "-") for k in range(1, q + 1)]
        for chg, sfx in states:
            name = f"AE{c:02d}{abs(chg):02d}{sfx}"
            icoll = 1 if chg == -q else 2
            out.append(dict(name=name, eps=1000.00, sig=5.0000, stick=0.000, gamma=1.670, icoll=icoll,
                            ichg=chg, mass=mass, src_lj="rule: aerosol particle", src_stick="rule: aerosol particle",
                            src_gamma="rule: aerosol particle",
                            src_icoll="rule: aerosol particle, 1 for the most negative charge state of its class",
                            src_mass=f"rule: aerosol size class {c:02d}", src_charge="rule: aerosol charge state"))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--shared", type=Path, required=True, help="directory of the public species data")
    ap.add_argument("--out", type=Path, default=DATA / "vavuzeror.tsv")
    args = ap.parse_args()

    names = [l.strip() for l in open(DATA / "names_1_723.txt") if l.strip()]
    assert len(names) == 723
    counts = {}
    with open(DATA / "process_counts.tsv", newline="") as f:
        for r in csv.DictReader(f, delimiter="\t"):
            counts[r["name"]] = (int(r["processes"]), r["function"])
    rows = load_lj(args.shared)
    metals = load_metals()
    gammas = load_gamma(args.shared)

    out = []
    for i, name in enumerate(names, start=1):
        if i in TELLING:
            t = TELLING[i]
            assert t[0] == name, (i, name)
            e = dict(name=name, eps=t[1], sig=t[2], stick=t[3], gamma=t[4], icoll=t[5], ichg=t[6], mass=t[7])
            for k in ("src_lj", "src_stick", "src_gamma", "src_icoll", "src_mass", "src_charge"):
                e[k] = "given: telling entry"
            out.append(e)
            continue
        base = base_of(name)
        charge = charge_of(name)
        e = dict(name=name, ichg=charge, src_charge="rule: name suffix (^ +1, - -1, otherwise 0)")
        # Process count.
        if name in counts:
            e["icoll"] = counts[name][0]
            e["src_icoll"] = f"cross-section function {counts[name][1]}"
        elif SIHYDRIDE_CLUSTER.fullmatch(strip_charge(base)) and int(SIHYDRIDE_CLUSTER.fullmatch(base).group(1)) >= 2:
            e["icoll"] = 1 if charge < 0 else 2
            e["src_icoll"] = ("rule: silicon hydride cluster anion 1 (as SIHX-)" if charge < 0
                              else "rule: silicon hydride cluster 2 (as SI10H21)")
        else:
            e["icoll"] = 0
            e["src_icoll"] = "rule: no cross-section function serves the name (0)"
        # Pseudo-species.
        if name in PSEUDO:
            ref = {"DDU": "DU", "QZ^": "QZ"}[name]
            r = next(x for x in out if x["name"] == ref)
            for k in ("eps", "sig", "gamma", "mass"):
                e[k] = r[k]
            e["stick"] = 1.000 if charge else r["stick"]
            e["src_lj"] = e["src_gamma"] = e["src_mass"] = f"rule: pseudo-species, values of {ref}"
            e["src_stick"] = "rule: ions are neutralised at the wall (1)" if charge else f"rule: values of {ref}"
            out.append(e)
            continue
        parent = lj_parent(base)
        e["eps"], e["sig"], e["src_lj"] = lj_for(rows, metals, parent)
        if parent != name:
            e["src_lj"] = f"parent {parent}: " + e["src_lj"]
        e["mass"] = formula_mass(base)
        e["src_mass"] = f"formula {base}" + (" (isotope mass)" if re.fullmatch(r"HG\d{3}", base) else
                                              " (standard atomic weights)")
        gparent = parent if parent in gammas else base
        e["gamma"], e["src_gamma"] = gamma_for(gammas, gparent, atom_count(base))
        e["stick"], e["src_stick"] = stick_for(name, base, charge)
        out.append(e)

    out += aerosol_entries()
    assert len(out) == 1103

    for e in out:
        e["eps"] = round(e["eps"], 2)
        e["sig"] = round(e["sig"], 4)
        e["mass"] = round(e["mass"], 2)
        assert 10.22 <= e["eps"] <= EPS_MAX, e
        assert SIG_MIN <= e["sig"] <= SIG_MAX, e
        assert e["stick"] in ALLOWED_STICK, e
        assert e["gamma"] in ALLOWED_GAMMA, e

    with open(args.out, "w", newline="") as f:
        w = csv.writer(f, delimiter="\t", lineterminator="\n")
        w.writerow(["entry", "name", "eps_over_k_K", "sigma_A", "stick", "gamma", "processes", "charge",
                    "mass_u", "src_lj", "src_stick", "src_gamma", "src_processes", "src_charge", "src_mass"])
        for i, e in enumerate(out, start=1):
            txt = TELLING_TEXT.get(i, {})
            w.writerow([i, e["name"], f"{e['eps']:.2f}", f"{e['sig']:.4f}", f"{e['stick']:.3f}",
                        f"{e['gamma']:.3f}", e["icoll"], e["ichg"], txt.get("mass", f"{e['mass']:.2f}"),
                        e["src_lj"], e["src_stick"], e["src_gamma"], e["src_icoll"], e["src_charge"], e["src_mass"]])
    print(f"wrote {args.out} ({len(out)} entries)")


if __name__ == "__main__":
    main()
