#!/usr/bin/env python3
"""The hydrogen and deuterium cross-section tables: what is fixed for each and
how each is built.

Covers the species "H2", "H2^", "H3^", "H-" (tables H2_*, H2P_*, H3P_*, HM_*)
and the vibrational ladder of H2 (levels 0 to 14), D2 (levels 0 to 20) and
the atoms "H1" and "D" (tables H2V<v>_*, D2V<v>_*, H1_*, D_*; one family, that
is one generated source file, per level).

No published H2 or D2 data set is at hand (shared/data/PROVENANCE.md lists
what was searched), so every table but the atomic ones is a documented
construction: an analytic shape of the physical kind of the process
(fit_tables.formula_curve) on the fixed grid, fitted to every fixed value.
The atomic tables of "H1" and "D" take the shape of the Morgan atomic-hydrogen
set. Where the statement fixes no size, the size is chosen here and marked
CHOSEN in the table's header with its reason; across the ladder the chosen
sizes follow one rule per process kind (`trend`): geometric in v, peak energy
linear in v, between a v = 0 size of the kind's published order of magnitude
and the stated sizes of the highest levels.

    tools/xsec/hydrogen.py            prints the facts section of data/xsec/stated.txt
    tools/xsec/hydrogen.py --write    rewrites that section in place (between its markers)

recipes.py adds RECIPES from here.
"""
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
STATED = os.path.join(ROOT, "data", "xsec", "stated.txt")
BEGIN = "# ============================================ hydrogen, deuterium and the H2/D2 ladder"
END = "# ============================================ end of hydrogen, deuterium and the H2/D2 ladder"

MORGAN_H = "Morgan_H.txt"
CITATIONS = {
    MORGAN_H: ("Morgan database (W.L. Morgan, Kinema Research & Software), www.lxcat.net, atomic H "
               "(file from lanl/ThunderBoltz, GPL-3.0)"),
}

# Published sizes the chosen v = 0 values follow (orders of magnitude; the
# tables are constructions, not these data).
YOON = "Yoon et al., J. Phys. Chem. Ref. Data 37, 913 (2008)"
CELIBERTO = "Celiberto et al., At. Data Nucl. Data Tables 77, 161 (2001)"

FACTS = []     # (name, [fact lines]) in file order, with section comments as (None, [comment lines])
RECIPES = {}


def g(x):
    """A number as the facts write it."""
    return x if isinstance(x, str) else f"{x:.6g}"


def add(name, what, shape, count, e1, en, kind="threshold", unit="1", first="0", last=None, peak=None,
        at=(), values=(), chosen_peak=None, why=None, second=None, second_why=None, end_cut=False,
        chosen=(), note=None, source=None, extra=None, comment=None):
    """One table: its fixed facts (peak = (value, [energies], remark or None);
    at = [(k, E, V or None)]; values = [(E, V)]) and its recipe."""
    lines = [f"{name} unit {unit}", f"{name} kind {kind}", f"{name} count {count}",
             f"{name} range {g(e1)} {g(en)}"]
    if first is not None:
        lines.append(f"{name} first {g(first)}")
    for k, e, v in at:
        lines.append(f"{name} at {k} {g(e)}" + (f" {g(v)}" if v is not None else ""))
    for e, v in values:
        lines.append(f"{name} value {g(e)} {g(v)}")
    if peak is not None:
        v, es, remark = peak
        lines.append(f"{name} peak {g(v)} " + " ".join(g(e) for e in es) + (f"  # {remark}" if remark else ""))
    if last is not None:
        lines.append(f"{name} last {g(last)}")
    if comment:
        FACTS.append((None, [f"# {c}" for c in comment]))
    FACTS.append((name, lines))
    e0 = float(g(e1))
    rec = dict(what=what, source=source or ("formula", shape, e0))
    if note:
        rec["note"] = note
    elif source is None:
        rec["note"] = SHAPE_NOTE[shape]
    if chosen_peak is not None:
        rec["chosen_peak"] = chosen_peak
        rec["why"] = why
    if chosen:
        rec["anchors"] = list(chosen)
        rec["why"] = why
    if second is not None:
        rec["second"] = second
        rec["second_why"] = second_why
    if end_cut:
        rec["end_cut"] = True
    if extra:
        rec.update(extra)
    RECIPES[name] = rec


SHAPE_NOTE = {
    "drawin": "Drawin form (u-1) ln(1.25u)/u^2 of an optically allowed transition",
    "forbidden": "form (1 - 1/u)/u of an optically forbidden transition",
    "exchange": "exchange form (u-1)/u^4 of a spin-changing (triplet) excitation",
    "lotz": "Lotz form ln(u)/u of an ionisation",
    "vibrational": "vibrational shape through a short-lived negative ion, peak close above threshold",
    "attachment": "dissociative-attachment shape (1 - E0/E)^1/2 exp(-(E - E0)/1 eV): onset at the threshold E0, "
                  "falling over about 1 eV (the short-lived 2Sigma_u+ resonance)",
    "elastic": "momentum-transfer shape: finite at 0, one broad maximum, ~ln(E)/E far above",
    "falling": "smooth monotone fall (1 + E/E0)^-1, E0 the first energy or 1 eV",
}

END_NOTE = ("the last value is the table's end marker: the shape is fitted to the values before it and the "
            "marker is written as stated")


def trend(v, lo, hi):
    """Size and peak energy at level v between (v0, size, energy) and
    (v1, size, energy): geometric in v for the size, linear for the energy."""
    (v0, p0, e0), (v1, p1, e1) = lo, hi
    t = (v - v0) / (v1 - v0)
    return float(f"{p0 * (p1 / p0) ** t:.4g}"), float(f"{e0 + (e1 - e0) * t:.4g}")


# ============================================================ the species "H2", "H2^", "H3^", "H-"
def hydrogen_species():
    FACTS.append((None, ["# ---------------------------------------------- molecular hydrogen and its ions",
                         "# (\"H2\", \"H2^\", \"H3^\", \"H-\"; the analytic forms of \"H\" and its levels need no",
                         "# table). Values in cm^2 except the 1e-17 cm^2 tables of the ions."]))
    w = ("no H2 data set is at hand: the size of the recommended H2 cross sections "
         f"({YOON}), approximate")
    add("H2_MT", "H2 momentum transfer (\"H2\" process 1, \"H2*\" process 1)", "elastic", 71, "0.009595", "975.3",
        kind="elastic", first="7.32e-16", last="3.172e-19", chosen_peak=(1.6, 1.8e-15),
        why=w + ": about 1.8e-15 cm2 near 1.5 eV", extra=dict(source=("formula", "elastic", 2.0)))
    add("H2_R02", "H2 rotational excitation J = 0 -> 2 (\"H2\" process 2)", "vibrational", 62, "0.0439", "46.51",
        last="0", chosen_peak=(3.0, 3.0e-17), why=w + ": order of magnitude of the J = 0 -> 2 excitation")
    add("H2_R13", "H2 rotational excitation J = 1 -> 3 (\"H2\" process 3)", "vibrational", 48, "0.0727", "34.9",
        last="0", chosen_peak=(3.5, 2.0e-17), why=w + ": order of magnitude of the J = 1 -> 3 excitation")
    add("H2_V01", "H2 vibrational excitation v = 0 -> 1 (\"H2\" process 4)", "vibrational", 57, "0.5827", "38.06",
        last="0", chosen_peak=(3.0, 4.5e-17), why=w + ": the v = 0 -> 1 resonance peak, about 4.5e-17 cm2 near 3 eV")
    add("H2_V02", "H2 vibrational excitation v = 0 -> 2 (\"H2\" process 5)", "vibrational", 29, "2.027", "11.04",
        last="0", chosen_peak=(4.5, 4.0e-18), why=w + ": about a tenth of v = 0 -> 1")
    add("H2_B3S", "H2 excitation of b3Sigma (\"H2\" process 6)", "exchange", 44, "8.8", "89.47", last="0",
        chosen_peak=(16.0, 3.0e-17), why=w + ": the b3Sigma dissociation, about 3e-17 cm2 near 16 eV")
    add("H2_C3P", "H2 excitation of c3Pi (\"H2\" process 7, times 0.464)", "exchange", 51, "11.88", "60.68",
        last="0", chosen_peak=(15.0, 2.5e-17), why=w + ": order of magnitude of the c3Pi excitation")
    add("H2_DN", "H2 neutral dissociation to H + H (\"H2\" process 8)", "exchange", 62, "8.8", "91.32", last="0",
        chosen_peak=(16.0, 4.5e-17), why=w + ": total neutral dissociation through the triplet states")
    add("H2_ION", "H2 ionisation to H2+ (\"H2\" process 9)", "lotz", 64, "15.43", "947.3", last="2.393e-17",
        chosen_peak=(70.0, 9.6e-17), why=w + ": H2+ production, about 9.6e-17 cm2 near 70 eV")
    add("H2_HA", "H2 dissociative excitation of the Balmer-alpha line (\"H2\" process 10)", "drawin", 83, "16.6",
        "400.9", last="3.655e-19", chosen_peak=(80.0, 9.0e-19),
        why="no data set at hand: Balmer-alpha emission from H2 is about 1e-18 cm2 near 100 eV (order of magnitude)")
    add("H2_B1S", "H2 excitation of B1Sigma, dissociating (\"H2\" process 11, times 0.995)", "drawin", 46, "11.37",
        "975.6", last="8.376e-18", chosen_peak=(40.0, 4.0e-17), why=w + ": the B1Sigma excitation near 40 eV")
    # the ions, in 1e-17 cm^2 where stated
    add("H2P_PDIS", "H2+ dissociative excitation to H+ + H (\"H2^\" process 2, 1e-17 cm^2)", "falling", 28, "3.45",
        "715", kind="elastic", unit="1e-17", first="102", last="4",
        extra=dict(source=("formula", "falling", 3.45)))
    add("H2P_PDR", "H2+ dissociative recombination to H + H (\"H2^\" process 3, 1e-17 cm^2)", "falling", 23,
        "0.33", "4.01", kind="elastic", unit="1e-17", first="223", last="19",
        extra=dict(source=("formula", "falling", 0.33)))
    add("H2P_PDA", "H2+ dissociation to H+ + H- (\"H2^\" process 4)", "falling", 18, "0", "3.831", kind="elastic",
        first="5e-17", last="1e-18", extra=dict(source=("formula", "falling", 1.0)))
    add("H3P_PDIS", "H3+ dissociation to H+ + H2 (\"H3^\" process 2, 1e-17 cm^2)", "lotz", 39, "14.9", "611",
        unit="1e-17", last="29.9")
    add("H3P_PDR", "H3+ dissociative recombination to H + H2 (\"H3^\" process 3, 1e-17 cm^2)", "falling", 11,
        "0.38", "4", kind="elastic", unit="1e-17", first="238", last="27",
        extra=dict(source=("formula", "falling", 0.38)))
    add("H3P_PDR2", "H3+ dissociative recombination to H2 + H (\"H3^\" process 4)", "falling", 32, "0", "1.284",
        kind="elastic", first="1e-17", last="2.868e-18", extra=dict(source=("formula", "falling", 1.0)))
    add("H3P_PDR3", "H3+ dissociative recombination to H + H + H (\"H3^\" process 5)", "falling", 32, "0",
        "1.284", kind="elastic", first="2e-15", last="7.17e-18", extra=dict(source=("formula", "falling", 1.0)),
        note=SHAPE_NOTE["falling"] + "; the fit puts it on the grid of H3P_PDR2 (same count, range and spacing)")
    FACTS[-1][1].append("H3P_PDR3 grid H3P_PDR2")
    add("H3P_PDISS", "H3+ dissociative ionisation to H+ + H + H (\"H3^\" process 6)", "lotz", 31, "0", "928.9",
        last="3.849e-18", extra=dict(lead=2, origin=17.8, source=("formula", "lotz", 17.8)),
        note="Lotz form ln(u)/u, 0 up to the 17.8 eV threshold")
    add("HM_DETACH", "H- detachment (\"H-\" process 2)", "lotz", 72, "1.55", "458.8", last="4.297e-16",
        chosen_peak=(15.0, 4.0e-15),
        why="no data set at hand: electron detachment from H- is a few 1e-15 cm2 near 15 eV (order of magnitude)")


# ================================================================== the H2 ladder
def ladder_h2():
    FACTS.append((None, ["# ------------------------------------------------------- the H2 ladder, level 0",
                         "# Tables of h2v0xs (cm^2; H2V0_DS6 in units of 1e4 cm^2, i.e. stored 1e4 smaller)."]))
    w0 = f"no H2 data set is at hand: the size of the recommended H2(v=0) cross section ({YOON}), approximate"
    v0 = "H2V0"
    add(f"{v0}_MT1", "H2(v=0) momentum transfer (\"H2V0\" process 1, every H2 level and D2 level)", "elastic",
        133, "0", "200", kind="elastic", first="7.25e-16", chosen_peak=(1.6, 1.8e-15),
        why=w0 + ": about 1.8e-15 cm2 near 1.5 eV", extra=dict(source=("formula", "elastic", 2.0)))
    for k, (n, en, pk) in enumerate(((89, "12.2", (3.0, 4.5e-17)), (60, "16", (4.0, 4.0e-18)),
                                     (33, "12.2", (4.5, 5.0e-19)), (9, "12", (5.0, 7.0e-20)),
                                     (9, "12", (5.5, 1.0e-20))), 1):
        thr = ("0.51", "1.0", "1.45", "1.88", "2.27")[k - 1]
        add(f"{v0}_V{k}", f"H2 vibrational excitation v = 0 -> {k} (\"H2V0\" process {k + 1})", "vibrational", n,
            thr, en, last="1e-25", end_cut=True, chosen_peak=pk,
            why=(w0 + ": the v = 0 -> 1 resonance peak, about 4.5e-17 cm2 near 3 eV" if k == 1 else
                 "no data set at hand: each further quantum about an order of magnitude less than the one "
                 "before (resonant vibrational excitation of H2)"),
            note=SHAPE_NOTE["vibrational"] + "; " + END_NOTE)
    singlets = (("EL1", "B1Sigma", 188, "11.9", "199", "drawin", (40.0, 4.0e-17), 7),
                ("EL2", "C1Pi", 187, "12.6", "199", "drawin", (40.0, 3.8e-17), 8),
                ("EL3", "EF1Sigma", 59, "13.1", "198", "forbidden", (20.0, 5.0e-18), 9),
                ("EL4", "B'1Sigma", 118, "14.8", "199", "drawin", (40.0, 6.0e-18), 10),
                ("EL5", "D1Pi", 118, "14.9", "199", "drawin", (40.0, 6.0e-18), 11),
                ("EL6", "B''1Sigma", 117, "15.5", "199", "drawin", (40.0, 3.0e-18), 12))
    for tag, state, n, e1, en, shape, pk, proc in singlets:
        add(f"{v0}_{tag}", f"H2(v=0) excitation of {state} (\"H2V0\" process {proc})", shape, n, e1, en,
            chosen_peak=pk, why=w0)
    add(f"{v0}_IN1", "H2(v=0) ionisation to H2+ (\"H2V0\" process 13)", "lotz", 184, "15.4", "199",
        chosen_peak=H2_V0["IN1"], why=w0 + ": H2+ production, about 9.6e-17 cm2 near 70 eV")
    for tag, state, n, e1, en, shape, proc in (("DS1", "a3Sigma", 139, "12", "199", "exchange", 14),
                                               ("DS2", "e3Sigma", 107, "13", "198", "exchange", 15),
                                               ("DS3", "c3Pi", 108, "11.8", "198", "exchange", 16),
                                               ("DS4", "b3Sigma (times 0.15 in use)", 128, "4.57", "200",
                                                "exchange", 17),
                                               ("DS5", "X2Sigma_g+ (dissociative ionisation)", 182, "18.1", "199",
                                                "lotz", 18)):
        why = w0
        if tag == "DS4":
            why = (w0 + ": 2.0e-16 cm2, so that with the factor 0.15 of the process the b3Sigma dissociation of "
                   "H2(v=0) has its measured size, about 3e-17 cm2 near 16 eV")
        add(f"{v0}_{tag}", f"H2(v=0) dissociation through {state} (\"H2V0\" process {proc})", shape, n, e1, en,
            chosen_peak=H2_V0[tag], why=why)
    add(f"{v0}_DS6", "H2(v=0) dissociative ionisation through X2Sigma_u+ (\"H2V0\" process 19, times 1e4)",
        "lotz", 58, "41.1", "935.1", unit="1e4", peak=("7.393e-22", [120], "energy chosen"),
        note=SHAPE_NOTE["lotz"] + "; stored 1e4 times smaller than cm^2; the energy of its largest value, "
        "120 eV, is chosen (fast protons from the repulsive X2Sigma_u+ state peak near 100 to 150 eV)")
    add(f"{v0}_DS7", "H2(v=0) dissociation to H + H(n=2) (\"H2V0\" process 20)", "drawin", 118, "14.7", "199",
        chosen_peak=(25.0, 1.0e-17), why=w0 + ": H(n=2) production by dissociative excitation")
    add(f"{v0}_DS8", "H2(v=0) dissociation to H + H(n=3) (\"H2V0\" process 21)", "drawin", 117, "16.6", "199",
        chosen_peak=(35.0, 2.0e-18), why=w0 + ": H(n=3) production, a fifth of H(n=2)")
    add(f"{v0}_DA1", "H2(v=0) dissociative attachment to H + H- (\"H2V0\" process 22)", "attachment", 6, "3.72",
        "9", last="1e-25", end_cut=True, chosen_peak=(3.75, 1.6e-21),
        why="the measured H2(v=0) dissociative attachment peak, 1.6e-21 cm2 at 3.75 eV "
            "(Schulz and Asundi, Phys. Rev. 158, 25 (1967))",
        note=SHAPE_NOTE["attachment"] + "; " + END_NOTE)

    # --- levels 1 to 8, 11 to 14: their own tables; sizes by the trends below
    own = {
        "IN1": {1: (185, "14.9", "199"), 2: (185, "14.4", "199"), 3: (186, "13.9", "199"), 4: (186, "14", "199"),
                5: (186, "14", "199"), 6: (187, "13", "199"), 7: (187, "13", "199"), 8: (187, "13", "199"),
                11: (187, "12", "199"), 12: (187, "12", "199"), 13: (188, "11", "199"), 14: (188, "11", "199")},
        "DS1": {1: (139, "12", "198"), 2: (140, "11", "199"), 3: (140, "11", "198"), 4: (141, "9.99", "199"),
                5: (141, "9.99", "199"), 6: (141, "9.99", "198"), 7: (141, "9", "199"), 8: (141, "9", "199"),
                11: (142, "8", "199"), 12: (142, "8", "199"), 13: (142, "8", "199"), 14: (142, "8", "198")},
        "DS2": {1: (107, "12.6", "198"), 2: (108, "12", "198"), 3: (108, "11.7", "198"), 4: (109, "11", "198"),
                5: (109, "10.9", "198"), 6: (109, "10.5", "198"), 7: (109, "10.2", "198"), 8: (110, "9.85", "198"),
                11: (137, "14", "199"), 12: (138, "13.8", "200"), 13: (187, "13.7", "200")},
        "DS3": {1: (109, "11", "199"), 2: (109, "10.8", "198"), 3: (109, "10.3", "198"), 4: (110, "9.79", "198"),
                5: (110, "9.48", "198"), 6: (111, "9", "199"), 7: (111, "8.79", "198"), 8: (111, "8.48", "198"),
                11: (186, "14", "199"), 12: (187, "13.8", "200"), 13: (187, "13.7", "200")},
        "DS4": {1: (113, "4.06", "198"), 2: (115, "3.57", "198"), 3: (31, "3.12", "39"), 4: (113, "2.69", "200"),
                5: (112, "2.3", "198"), 6: (109, "1.93", "198"), 7: (106, "1.6", "198"), 8: (103, "1.29", "198")},
        "DS5": {1: (183, "17.5", "200"), 2: (134, "17", "199"), 3: (184, "16.6", "200"), 4: (184, "16.2", "199"),
                5: (185, "15.8", "200"), 6: (185, "15.4", "199"), 7: (185, "15.1", "199"), 8: (186, "14.8", "200")},
        "DS6": {4: (184, "16.2", "199"), 5: (185, "15.8", "200"), 6: (185, "15.4", "199"), 7: (136, "15.1", "199"),
                8: (137, "14.8", "200")},
        "DA1": {1: (7, "3.2", "11"), 2: (7, "2.72", "11"), 3: (7, "2.26", "11"), 4: (7, "1.83", "11"),
                5: (7, "1.43", "11"), 6: (7, "1.05", "11"), 7: (7, "0.712", "11"), 8: (7, "0.392", "11"),
                11: (43, "0.004", "4.2"), 12: (43, "0.004", "4.2"), 13: (43, "0.004", "4.2"),
                14: (43, "0.004", "4.2")},
    }
    # The kind of process each tag holds, by level (levels 11 to 14 reuse DS2, DS3 for X2Sigma_g+, _u+).
    kinds = {"IN1": ("ionisation to H2+", "lotz", "IN1"), "DS1": ("dissociation through a3Sigma", "exchange", "DS1"),
             "DS2": ("dissociation through e3Sigma", "exchange", "DS2"),
             "DS3": ("dissociation through c3Pi", "exchange", "DS3"),
             "DS4": ("dissociation through b3Sigma (times 0.15 in use)", "exchange", "DS4"),
             "DS5": ("dissociative ionisation through X2Sigma_g+", "lotz", "DS5"),
             "DS6": ("dissociative ionisation through X2Sigma_u+", "lotz", "DS6"),
             "DA1": ("dissociative attachment to H + H-", "attachment", "DA1")}
    high = {"DS2": ("dissociative ionisation through X2Sigma_g+", "lotz", "SG"),
            "DS3": ("dissociative ionisation through X2Sigma_u+", "lotz", "SU")}
    FACTS.append((None, ["# ----------------------------------------------- the H2 ladder, levels 1 to 14",
                         "# Levels 9 and 10 are given with their telling points; the sizes of the other levels",
                         "# are chosen by the trends of tools/xsec/hydrogen.py (not stated)."]))
    for v in (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14):
        if v in (9, 10):
            h2_level_9_10(v)
            continue
        for tag in ("IN1", "DS1", "DS2", "DS3", "DS4", "DS5", "DS6", "DA1"):
            if v not in own[tag]:
                continue
            n, e1, en = own[tag][v]
            what, shape, key = (high[tag] if v >= 11 and tag in high else kinds[tag])
            pk, why = h2_trend(key, v, float(e1))
            name = f"H2V{v}_{tag}"
            if tag == "DA1":
                add(name, f"H2(v={v}) {what}", shape, n, e1, en, last="1e-25", end_cut=True, chosen_peak=pk,
                    why=why, note=SHAPE_NOTE[shape] + "; " + END_NOTE)
            else:
                add(name, f"H2(v={v}) {what}", shape, n, e1, en, chosen_peak=pk, why=why)


# v = 0 sizes (peak energy eV, peak cm^2) chosen after the published order of magnitude
H2_V0 = {"IN1": (70.0, 9.6e-17), "DS1": (16.0, 8.0e-18), "DS2": (16.0, 5.0e-18), "DS3": (15.0, 2.5e-17),
         "DS4": (16.0, 2.0e-16), "DS5": (70.0, 6.0e-18), "DS6": (120.0, 7.393e-18), "DA1": (3.75, 1.6e-21)}
# stated sizes of the levels 9 and 10 (energy, size)
H2_V9 = {"IN1": (48.0, 1.24e-16), "DS1": (15.0, 2.36e-17), "DS2": (15.0, 2.82e-17), "DS3": (15.0, 3.55e-17),
         "DS4": (7.95, 1.34e-16), "DS5": (61.5, 1.57e-17), "DS6": (76.5, 8.71e-17), "DA1": (0.14, 4.3e-16),
         "SG": (61.5, 1.57e-17), "SU": (76.5, 8.71e-17)}
H2_V10 = {"IN1": (47.0, 1.27e-16), "DS1": (15.0, 2.44e-17), "SG": (60.3, 1.42e-17), "SU": (73.3, 9.75e-17),
          "DA1": (0.005, 1.47e-15)}


def h2_trend(key, v, e1):
    """Chosen size of an H2 level's table: levels 1 to 8 between the v = 0 size and the stated v = 9 one,
    levels 11 to 14 continuing the stated step from v = 9 to v = 10."""
    if key == "DA1":
        if v >= 11:
            return (0.005, 1.47e-15), ("the stated v = 10 peak, 1.47e-15 cm2 at 0.005 eV, held (no size is "
                                       "stated for the highest levels)")
        p, _ = trend(v, (0, H2_V0["DA1"][1], 0), (9, H2_V9["DA1"][1], 0))
        return (float(f"{e1 + 0.03:.6g}"), p), (
            "dissociative attachment grows steeply with v (" + CELIBERTO + "): geometric in v between the "
            "measured v = 0 peak (1.6e-21 cm2) and the stated v = 9 one (4.3e-16 cm2), 0.03 eV above "
            "threshold as at v = 0 and v = 9")
    if v <= 8:
        (e0, p0), (e9, p9) = H2_V0[key], H2_V9[key]
        p, e = trend(v, (0, p0, e0), (9, p9, e9))
        return (e, p), (f"geometric in v between the v = 0 size chosen after {YOON} ({p0:g} cm2 at {e0:g} eV) "
                        f"and the stated v = 9 size ({p9:g} cm2 at {e9:g} eV)")
    (e9, p9), (e10, p10) = H2_V9[key], H2_V10[key]
    p, e = trend(v, (9, p9, e9), (10, p10, e10))
    return (e, p), (f"the stated step from v = 9 ({p9:g} cm2 at {e9:g} eV) to v = 10 ({p10:g} cm2 at "
                    f"{e10:g} eV) continued geometrically")


def h2_level_9_10(v):
    tabs = {9: [("IN1", "ionisation to H2+", "lotz", 187, "12", "199",
                 dict(at=[(2, "13", "2.87e-19")], peak=("1.24e-16", ["48"], None), last="6.8e-17")),
                ("DS1", "dissociation through a3Sigma", "exchange", 142, "8.99", "198",
                 dict(values=[("9", "1.8e-23")], peak=("2.36e-17", ["15"], None), last="7.27e-22")),
                ("DS2", "dissociation through e3Sigma", "exchange", 110, "9.58", "198",
                 dict(values=[("10", "1.95e-22")], peak=("2.82e-17", ["15"], None), last="1.12e-24")),
                ("DS3", "dissociation through c3Pi", "exchange", 111, "8.21", "199",
                 dict(values=[("9", "2.8e-19")], peak=("3.55e-17", ["15"], None), last="1.16e-24")),
                ("DS4", "dissociation through b3Sigma (times 0.15 in use)", "exchange", 105, "1.02", "198",
                 dict(at=[(2, "7.95", "1.34e-16")], peak=("1.34e-16", ["7.95"], None), last="1.15e-22")),
                ("DS5", "dissociative ionisation through X2Sigma_g+", "lotz", 186, "14.5", "200",
                 dict(at=[(2, "14.5", "2.33e-21")], peak=("1.57e-17", ["61.5"], None), last="1.19e-17")),
                ("DS6", "dissociative ionisation through X2Sigma_u+", "lotz", 186, "14.5", "200",
                 dict(at=[(2, "14.5", "0")], values=[("15.5", "3.9e-24")], peak=("8.71e-17", ["76.5"], None),
                      last="7.65e-17")),
                ("DA1", "dissociative attachment to H + H-", "attachment", 7, "0.112", "11",
                 dict(peak=("4.3e-16", ["0.14"], None), last="1e-25", end_cut=True))],
            10: [("IN1", "ionisation to H2+", "lotz", 138, "12", "198",
                  dict(values=[("13", "4.55e-19")], peak=("1.27e-16", ["47"], None), last="7.81e-17")),
                 ("DS1", "dissociation through a3Sigma", "exchange", 142, "8", "199",
                  dict(values=[("9", "1.44e-23")], peak=("2.44e-17", ["15"], None), last="6.71e-22")),
                 ("DS2", "dissociation through e3Sigma", "exchange", 110, "9.34", "198",
                  dict(values=[("10", "2.39e-21")], peak=("2.95e-17", ["15"], None))),
                 ("DS3", "dissociation through c3Pi", "exchange", 111, "7.97", "199",
                  dict(values=[("9", "5e-19")], peak=("3.66e-17", ["15"], None))),
                 ("DS4", "dissociative ionisation through X2Sigma_g+", "lotz", 186, "14.2", "199",
                  dict(peak=("1.42e-17", ["60.3"], None))),
                 ("DS5", "dissociative ionisation through X2Sigma_u+", "lotz", 186, "14.2", "199",
                  dict(peak=("9.75e-17", ["73.3"], None))),
                 ("DA1", "dissociative attachment to H + H-", "attachment", 43, "0.004", "4.2",
                  dict(peak=("1.47e-15", ["0.005"], None), last="1e-25", end_cut=True))]}
    for tag, what, shape, n, e1, en, facts in tabs[v]:
        note = SHAPE_NOTE[shape] + ("; " + END_NOTE if facts.get("end_cut") else "")
        add(f"H2V{v}_{tag}", f"H2(v={v}) {what}", shape, n, e1, en, note=note, **facts)


# ================================================================ the atoms "H1" and "D"
def atoms():
    FACTS.append((None, ["# ------------------------------------------------- the atoms of the ladder, H1 and D"]))
    mor_el = ("lxcat", MORGAN_H, "ELASTIC", r"^H$")
    mor_n2 = ("lxcat", MORGAN_H, "EXCITATION", r"H\(2[ps]\)")
    mor_ion = ("lxcat", MORGAN_H, "IONIZATION", r"H \-> H\^\+")
    add("H1_MT1", "atomic hydrogen momentum transfer (\"H1\" process 1)", None, 106, "0", "201", kind="elastic",
        first=None, source=mor_el, note="the Morgan set's values, resampled (nothing about them is stated)")
    add("H1_EL1", "atomic hydrogen excitation 1s -> n=3 (\"H1\" process 2)", "drawin", 118, "12", "199",
        chosen_peak=(50.0, 1.06e-17),
        why="no n = 3 excitation in the Morgan set: the stated n = 3 peak of the deuterium atom (isotope "
            "effects on electron impact are far below 1 %)")
    add("H1_EL2", "atomic hydrogen excitation 1s -> n=2 (\"H1\" process 3)", None, 118, "10.2", "199",
        source=mor_n2, note="sum of the Morgan 2s and 2p excitations")
    add("H1_IN1", "atomic hydrogen ionisation (\"H1\" process 4)", None, 68, "13.6", "198", source=mor_ion,
        note="the Morgan set's ionisation")
    add("D_MT1", "deuterium atom momentum transfer (\"D\" process 1)", None, 106, "0", "201", kind="elastic",
        first="9.6e-16", values=[("3", "9.6e-16")], peak=("9.6e-16", ["0", "3"], None), last="3.22e-20",
        source=mor_el, note="shape of the Morgan atomic-hydrogen momentum transfer (the isotope changes it little)")
    add("D_EL1", "deuterium atom excitation 1s -> n=3 (\"D\" process 2)", "drawin", 119, "12", "199",
        values=[("15", "2.41e-18")], peak=("1.06e-17", ["50"], None), last="5.123e-18")
    add("D_EL2", "deuterium atom excitation 1s -> n=2 (\"D\" process 3)", None, 119, "10.2", "199",
        values=[("15", "3.44e-17")], peak=("7.85e-17", ["40"], None), last="2.945e-17", source=mor_n2,
        note="shape of the sum of the Morgan atomic-hydrogen 2s and 2p excitations")
    add("D_IN1", "deuterium atom ionisation (\"D\" process 4)", None, 68, "13.6", "198",
        values=[("15", "2e-18")], peak=("7.02e-17", ["60"], None), last="5.033e-17", source=mor_ion,
        note="shape of the Morgan atomic-hydrogen ionisation")


# ================================================================== the D2 ladder
D2_V0 = {"EL1": (40.0, 4.0e-17), "EL2": (40.0, 3.6e-17), "IN1": (70.0, 9.6e-17), "B": (16.0, 3.0e-17),
         "SG": (70.0, 6.0e-18), "SU": (120.0, 7.4e-18), "DN2": (25.0, 1.0e-17), "DN3": (35.0, 2.0e-18),
         "DA1": (None, 8.0e-24)}
D2_V9 = {"EL1": (30.0, 7.634e-17), "EL2": (31.0, 4.257e-17), "IN1": (53.0, 1.103e-16), "B": (12.87, 8.547e-17),
         "SG": (67.0, 1.989e-17), "SU": (95.31, 6.531e-17), "DN2": (20.0, 2.114e-17), "DN3": (32.0, 3.708e-18),
         "DA1": (1.0, 2.329e-16)}


def d2_low_trend(key, v, e1):
    """Chosen size of a D2 table of levels 0 to 8: geometric in v between the v = 0 size and the stated v = 9
    one (the dissociative attachment 0.03 eV above threshold)."""
    e0, p0 = D2_V0[key]
    e9, p9 = D2_V9[key]
    if key == "DA1":
        p, _ = trend(v, (0, p0, 0), (9, p9, 0))
        why = (f"geometric in v between about 1/200 of the H2(v=0) peak at v = 0 ({p0:g} cm2; the strong isotope "
               f"effect of dissociative attachment, order of magnitude) and the stated v = 9 peak ({p9:g} cm2)")
        return (float(f"{e1 + 0.03:.6g}"), p), why
    p, e = trend(v, (0, p0, e0), (9, p9, e9))
    src = f"chosen after the H2 size of {YOON}" if key not in ("SU",) else "chosen like H2(v=0)'s X2Sigma_u+"
    return (e, p), (f"geometric in v between the v = 0 size ({p0:g} cm2 at {e0:g} eV, {src}) and the stated "
                    f"v = 9 size ({p9:g} cm2 at {e9:g} eV)")


# rows of the D2 tables of levels 0 to 8: tag -> {v: (count, first, last)}
D2_LOW = {
    "EL1": ["104 12 114", "93 11 102", "131 11 140", "143 11 152", "121 10 129", "141 10 149", "146 10 154",
            "112 9 119", "125 9 132"],
    "EL2": ["137 13 148", "109 12 119", "135 12 145", "164 12 174", "105 11 114", "126 11 135", "140 11 149",
            "160 11 169", "93 10 101"],
    "IN1": ["185 16 199", "185 16 199", "186 15 199", "136 15 198", "187 14 199", "187 14 199", "187 14 199",
            "187 14 199", "188 13 199"],
    "DS4": ["146 4.656 199.7", "146 4.285 199.3", "147 3.93 199.9", "147 3.589 199.6", "147 3.264 199.3",
            "148 2.955 200", "148 2.661 199.7", "149 2.382 199.4", "149 2.118 199.1"],
    "DS5": ["183 18.1 199.1", "184 17.73 199.7", "184 17.37 199.4", "184 17.03 199", "185 16.71 199.7",
            "185 16.4 199.4", "185 16.1 199.1", "186 15.82 199.8", "136 15.56 199.6"],
    "DS6": ["182 18.1 199.1", "182 18.73 199.7", "182 18.37 199.4", "177 17.03 199", "133 17.71 199.7",
            "183 17.4 199.4", "133 17.1 199.1", "135 15.82 199.8", "135 15.56 199.6"],
    "DS7": ["187 14.78 199.8", "137 14.4 199.4", "137 14.05 199", "138 13.71 199.7", "138 13.38 199.4",
            "138 13.07 199.1", "138 12.78 198.8", "139 12.5 199.5", "139 12.24 199.2"],
    "DS8": ["185 16.76 199.8", "185 16.39 199.4", "185 16.03 199", "186 15.69 199.7", "186 15.36 199.4",
            "186 15.05 199.1", "187 14.76 199.8", "187 14.48 199.5", "187 14.22 199.2"],
    "DA1": ["17 3.899 11", "21 3.499 11", "25 3.099 11", "28 2.799 11", "31 2.499 11", "36 2.099 13",
            "39 1.799 13", "40 1.599 12", "43 1.299 12"],
}
# vibrational tables D2V<k> of levels 0 to 7: k -> list over v of "count first last" (or None)
D2_VIB = {
    1: ["50 0.3712 16", "53 0.3564 19", "50 0.3419 16", "48 0.3276 14", "47 0.3135 13", "47 0.2993 12",
        "47 0.2854 12", "46 0.2712 11"],
    2: ["46 0.7276 16", "47 0.6983 16", "44 0.6695 13", "43 0.6411 12", "43 0.6128 12", "43 0.5847 11",
        "43 0.5566 11", "43 0.5282 11"],
    3: ["43 1.069 16", "45 1.026 18", "42 0.983 14", "40 0.9404 12", "41 0.8982 12", "40 0.8559 11",
        "40 0.8136 11", "41 0.7707 11"],
    4: ["40 1.397 16", "40 1.339 16", "38 1.282 13", "37 1.226 12", "37 1.169 11", "37 1.113 11", "38 1.056 11",
        "39 0.9984 11"],
    5: ["36 1.711 16", "37 1.639 16", "35 1.568 13", "34 1.497 11", "34 1.426 11", "35 1.355 11", "36 1.284 11",
        "36 1.211 11"],
    6: ["33 2.01 16", "33 1.924 15", "31 1.839 12", "31 1.754 11", "32 1.669 11", "33 1.583 11", "34 1.496 11",
        "34 1.408 11"],
    7: ["31 2.295 16", "30 2.195 14", "29 2.096 12", "29 1.997 11", "30 1.897 11", "31 1.796 11", "32 1.693 11",
        "33 1.588 11"],
    8: ["28 2.566 16", "26 2.452 13", "25 2.338 11", "26 2.224 11", "27 2.109 11", "29 1.992 11", "30 1.873 11",
        "31 1.75 11"],
    9: ["25 2.823 16", "23 2.695 12", "23 2.566 11", "24 2.437 11", "25 2.306 11", "27 2.172 11", "28 2.036 11",
        "30 1.894 11"],
    10: ["22 3.066 15", "20 2.922 12", "22 2.779 12", "22 2.633 11", "24 2.486 11", "25 2.335 11", "27 2.179 11",
         "28 2.017 11"],
    11: ["22 3.294 17", "19 3.135 13", "20 2.975 12", "20 2.813 11", "22 2.648 11", "24 2.479 11", "25 2.303 11",
         "27 2.118 11"],
    12: ["18 3.506 16", "18 3.332 14", "18 3.155 12", "19 2.976 11", "21 2.792 11", "22 2.602 11", "24 2.404 11",
         "27 2.195 11"],
    13: ["18 3.703 18", "17 3.512 15", "16 3.318 12", "18 3.12 12", "19 2.915 11", "21 2.703 11", "24 2.48 11",
         None],
    14: ["15 3.883 16", "17 3.674 16", "16 3.462 13", "17 3.243 12", "18 3.017 11", "21 2.78 11", None, None],
    15: ["13 4.045 16", "15 3.818 16", "16 3.585 14", "16 3.344 12", "18 3.093 11", None, None, None],
    16: ["12 4.189 16", "14 3.941 16", "16 3.686 15", "15 3.421 12", None, None, None, None],
    17: [None, "13 4.043 16", "16 3.763 16", None, None, None, None, None],
    18: [None, "12 4.119 16", None, None, None, None, None, None],
}
# chosen vibrational sizes: v -> v+1 peak 2e-17 cm2 at v = 0, growing by 1.25 a level, each further quantum
# 0.35 of the one before; peak 2.5 eV above threshold
VIB_WHY = ("no D2 data set at hand: the D2 v -> v+1 resonant excitation chosen at 2e-17 cm2 for v = 0 (below the "
           "H2 size, as the heavier isotope's), growing by 1.25 a level, each further quantum 0.35 of the one "
           f"before (multi-quantum excitation through the 2Sigma_u+ resonance, {CELIBERTO}), 2.5 eV above threshold")


def ladder_d2():
    FACTS.append((None, ["# ---------------------------------------------------- the D2 ladder, levels 0 to 8",
                         "# Tables of d2v0xs ... d2v8xs (cm^2). Vibrational tables D2V<v>_V<k> (v -> v+k),",
                         "# EL1/EL2 and DA1 end with the marker 1e-30."]))
    for v in range(9):
        for k, rows in D2_VIB.items():
            if v >= 8 or rows[v] is None:
                continue
            n, e1, en = rows[v].split()
            pk = 2.0e-17 * 1.25 ** v * 0.35 ** (k - 1)
            add(f"D2V{v}_V{k}", f"D2 vibrational excitation v = {v} -> {v + k}", "vibrational", int(n), e1, en,
                last="1e-30", end_cut=True, chosen_peak=(float(f"{float(e1) + 2.5:.6g}"), float(f"{pk:.4g}")),
                why=VIB_WHY, note=SHAPE_NOTE["vibrational"] + "; " + END_NOTE)
        for tag, key, what, shape in (("EL1", "EL1", "excitation of B1Sigma", "drawin"),
                                      ("EL2", "EL2", "excitation of C1Pi", "drawin"),
                                      ("IN1", "IN1", "ionisation to D2+", "lotz"),
                                      ("DS4", "B", "dissociation through b3Sigma", "exchange"),
                                      ("DS5", "SG", "dissociative ionisation through X2Sigma_g+", "lotz"),
                                      ("DS6", "SU", "dissociative ionisation through X2Sigma_u+", "lotz"),
                                      ("DS7", "DN2", "dissociation to D + D(n=2)", "drawin"),
                                      ("DS8", "DN3", "dissociation to D + D(n=3)", "drawin"),
                                      ("DA1", "DA1", "dissociative attachment to D + D-", "attachment")):
            n, e1, en = D2_LOW[tag][v].split()
            pk, why = d2_low_trend(key, v, float(e1))
            marker = tag in ("EL1", "EL2", "DA1")
            what_v = f"D2(v={v}) {what}"
            if tag == "DS6" and v == 0:
                what_v += " (own table: no values are stated for it)"
            add(f"D2V{v}_{tag}", what_v, shape, int(n), e1, en, last="1e-30" if marker else None,
                end_cut=marker, chosen_peak=pk, why=why,
                note=SHAPE_NOTE[shape] + ("; " + END_NOTE if marker else ""))
    # cascade of D2(v=0) through B and C into X(w)
    fb = [0.083, 0.048, 0.039, 0.036, 0.034, 0.034, 0.035, 0.035, 0.036, 0.038, 0.040, 0.044, 0.023, 0.043, 0.025]
    fc = [0.16, 0.10, 0.096, 0.097, 0.10, 0.096, 0.085, 0.071, 0.056, 0.042, 0.030, 0.021, 0.011, 0.0092, 0.0048]
    f = [b + c for b, c in zip(fb, fc)]
    for w in range(21):
        x = w * 14 / 20
        i = min(int(x), 13)
        share = (f[i] + (f[i + 1] - f[i]) * (x - i)) / sum(f)
        share *= 15 / 21  # the D2 levels are 21 where H2's are 15
        pk = float(f"{7.6e-17 * share:.4g}")
        add(f"D2V0_EV{w + 1}", f"D2(v=0) excitation of B and C followed by emission into X(v={w}) (\"D2V0\" "
            f"process {36 + w})", "drawin", 189, "12" if w == 0 else "11", "199", chosen_peak=(40.0, pk),
            why=("no D2 data set at hand: the B plus C excitation of D2(v=0) (7.6e-17 cm2 at 40 eV, the sum of the "
                 "chosen D2V0_EL1 and D2V0_EL2 sizes) shared among the 21 levels as H2's cascade factors share "
                 "it among 15, the factors taken at the same fraction of the well"))


def d2_high():
    FACTS.append((None, ["# --------------------------------------------------- the D2 ladder, levels 9 to 20",
                         "# Every table starts with 0 at its threshold; the repeated first energy (second",
                         "# point) is stated for levels 15 to 20 (all but the X2Su+ table of level 15) and",
                         "# for the D + D- tables; it is chosen for the other tables of levels 9 to 14."]))
    # per level: (tag, count, first, last) of B1S, C1P, ionisation, b3S, X2Sg+, X2Su+, Dn2, Dn3, D-
    rows = {
        9: ["EL1 136 9 143", "EL2 94 10 102", "IN1 188 13 199", "DS4 150 1.87 199.9", "DS5 186 15.31 199.3",
            "DS6 135 15.31 199.3", "DS7 140 11.99 200", "DS8 188 13.97 200", "DA1 45 0.999 9"],
        10: ["EL1 151 9 158", "EL2 95 10 103", "IN1 188 13 199", "DS4 150 1.637 199.6", "DS5 186 15.08 199.1",
             "DS6 135 15.08 199.1", "DS7 140 11.76 199.8", "DS8 188 13.74 199.7", "DA1 47 0.799 9"],
        11: ["EL1 162 9 169", "EL2 98 10 106", "IN1 188 13 199", "DS2 150 1.419 199.4", "DS3 187 14.86 199.9",
             "DS4 136 14.86 199.9", "DS5 140 11.54 199.5", "DS6 188 13.52 199.5", "DA1 49 0.599 9"],
        12: ["EL1 97 8 103", "EL2 94 9 101", "IN1 189 12 199", "DS2 150 1.217 199.2", "DS3 187 14.66 199.7",
             "DS4 136 14.66 199.7", "DS5 140 11.34 199.3", "DS6 188 13.32 199.3", "DA1 53 0.299 12"],
        13: ["EL1 123 8 129", "EL2 94 9 101", "IN1 189 12 199", "DS2 150 1.03 199", "DS3 137 14.47 199.5",
             "DS4 136 14.47 199.5", "DS5 140 11.15 199.1", "DS6 188 13.13 199.1", "DA1 55 0.099 12"],
        14: ["EL1 139 8 145", "EL2 94 9 101", "IN1 189 12 199", "DS2 151 0.8581 199.9", "DS3 187 14.3 199.3",
             "DS4 186 14.3 199.3", "DS5 141 10.98 200", "DS6 189 12.96 200", "DA1 55 0.099 12"],
        15: ["EL1 146 8 152", "EL2 94 9 101", "IN1 189 12 199", "DS1 151 0.7017 199.7", "DS2 187 14.15 199.1",
             "DS3 136 14.15 199.1", "DS4 141 10.82 199.8", "DS5 189 12.8 199.8", "DA1 55 0.099 12"],
        16: ["EL1 169 8 175", "EL2 94 9 101", "IN1 189 12 199", "DS1 151 0.5607 199.6", "DS2 187 14 199",
             "DS3 187 14 199", "DS4 141 10.68 199.7", "DS5 189 12.66 199.7", "DA1 55 0.099 12"],
        17: ["EL1 177 8 183", "EL2 94 9 101", "IN1 189 12 199", "DS1 151 0.4351 199.4", "DS2 188 13.88 199.9",
             "DS3 188 13.88 199.9", "DS4 141 10.56 199.6", "DS5 189 12.53 199.5", "DA1 56 0.099 14"],
        18: ["EL1 96 7 101", "EL2 95 8 101", "IN1 189 12 199", "DS1 151 0.3247 199.3", "DS2 188 13.77 199.8",
             "DS3 188 13.77 199.8", "DS4 141 10.44 199.4", "DS5 189 12.42 199.4", "DA1 55 0.099 12"],
        19: ["EL1 96 7 101", "EL2 95 8 101", "IN1 190 11 199", "DS1 151 0.2297 199.2", "DS2 188 13.67 199.7",
             "DS3 188 13.67 199.7", "DS4 141 10.35 199.3", "DS5 189 12.33 199.3", "DA1 55 0.099 12"],
        20: ["EL1 96 7 101", "EL2 95 8 101", "IN1 190 11 199", "DS1 151 0.15 199.2", "DS2 188 13.59 199.6",
             "DS3 188 13.59 199.6", "DS4 141 10.27 199.3", "DS5 189 12.25 199.2", "DA1 56 0.099 14"],
    }
    # stated ends of each telling-point range: key -> ((v, size, energy), (v, size, energy)) for 9-14 and 15-20
    told = {
        "EL1": (((9, 7.634e-17, 30), (14, 1.141e-16, 29)), ((15, 1.219e-16, 29), (19, 1.485e-16, 29))),
        "EL2": (((9, 4.257e-17, 31), (14, 5.405e-17, 31)), ((15, 5.714e-17, 31), (20, 6.976e-17, 31))),
        "IN1": (((9, 1.103e-16, 53), (14, 1.239e-16, 51)), ((15, 1.295e-16, 52), (20, 1.576e-16, 51))),
        "B": (((9, 8.547e-17, 12.87), (14, 1.023e-16, 11.86)), ((15, 1.053e-16, 11.7), (20, 1.188e-16, 11.15))),
        "SG": (((9, 1.989e-17, 67), (14, 1.291e-17, 67)), ((15, 1.205e-17, 65), (20, 6.342e-18, 65))),
        "SU": (((9, 6.531e-17, 95.31), (14, 9.84e-17, 78.3)), ((15, 1.063e-16, 72.15), (20, 1.532e-16, 59.59))),
        "DN2": (((9, 2.114e-17, 20), (14, 1.535e-17, 20)), ((15, 1.411e-17, 20), (20, 7.213e-18, 20))),
        "DN3": (((9, 3.708e-18, 32), (14, 2.808e-18, 32)), ((15, 2.603e-18, 32), (20, 1.366e-18, 32))),
        "DA1": (((9, 2.329e-16, 1), (13, 4.587e-16, 0.1)), ((15, 3.287e-16, 0.1), (20, 6.607e-17, 0.1))),
    }
    ion_last = {9: "6.273e-17", 14: "6.761e-17", 15: "7.016e-17", 20: "8.65e-17"}
    b_last = {9: "3.3e-21", 14: "4.2e-21"}
    kinds = ["EL1", "EL2", "IN1", "B", "SG", "SU", "DN2", "DN3", "DA1"]
    whats = {"EL1": ("excitation of B1Sigma", "drawin"), "EL2": ("excitation of C1Pi", "drawin"),
             "IN1": ("ionisation to D2+", "lotz"), "B": ("dissociation through b3Sigma", "exchange"),
             "SG": ("dissociative ionisation through X2Sigma_g+", "lotz"),
             "SU": ("dissociative ionisation through X2Sigma_u+", "lotz"),
             "DN2": ("dissociation to D + D(n=2)", "drawin"), "DN3": ("dissociation to D + D(n=3)", "drawin"),
             "DA1": ("dissociative attachment to D + D-", "attachment")}
    near = "near the stated energy"
    energy_remark = ({"EL1": "energy chosen within the stated 29 to 30 eV",
                      "IN1": "energy chosen within the stated 51 to 53 eV", "SG": near, "DN2": near, "DN3": near},
                     {"IN1": "energy chosen within the stated 51 to 52 eV", "SG": near, "DN2": near, "DN3": near})
    for v in range(9, 21):
        for key, row in zip(kinds, rows[v]):
            tag, n, e1, en = row.split()
            what, shape = whats[key]
            lo, hi = told[key][0] if v <= 14 else told[key][1]
            e1f = float(e1)
            facts = {}
            pk_stated = v in (lo[0], hi[0]) or (key == "EL1" and v == 20)
            if key == "EL1" and v == 20:
                size, epk = 1.466e-16, 29
            else:
                size, epk = trend(v, (lo[0], lo[1], lo[2]), (hi[0], hi[1], hi[2]))
            if key == "B":
                epk = {9: 12.87, 14: 11.86, 15: 11.7, 20: 11.15}.get(v, float(f"{e1f + 11:.6g}"))
            if key == "DA1":
                epk = float(f"{e1f + 0.001:.6g}")
                if v == 14:  # between the stated v = 13 and v = 15 peaks
                    size = float(f"{math.sqrt(4.587e-16 * 3.287e-16):.4g}")
            # the repeated first energy and its tiny value
            repeat = not (v == 15 and key == "SU")
            at = []
            second, second_why = None, None
            if repeat:
                if key == "DA1" and v <= 14:
                    at.append((2, e1, "1e-28"))
                else:
                    at.append((2, e1, None))
                    second = 1e-28
                    second_why = ("the value of the repeated first energy is not stated: 1e-28 cm2, as in the "
                                  "D + D- tables")
            if key == "DA1":
                at.append((3, g(epk), g(size) if pk_stated else None))
            marker = key in ("EL1", "EL2", "DA1")
            last = "1e-30" if marker else None
            if key == "IN1" and v in ion_last:
                last = ion_last[v]
            if key == "B" and v in b_last:
                last = b_last[v]
            kw = dict(at=at, last=last, end_cut=marker, second=second, second_why=second_why)
            if pk_stated:
                kw["peak"] = (g(size), [g(epk)], energy_remark[v > 14].get(key))
            else:
                kw["chosen_peak"] = (epk, size)
                where = ("at the stated 11 eV above threshold" if key == "B" else
                         "0.001 eV above threshold, as stated" if key == "DA1" else
                         f"energy linear in v between {lo[2]:g} and {hi[2]:g} eV")
                kw["why"] = (f"size geometric in v between the stated v = {lo[0]} and v = {hi[0]} peaks "
                             f"({lo[1]:g} and {hi[1]:g} cm2), {where}")
                if key == "DA1" and v == 14:
                    kw["why"] = ("between the stated v = 13 and v = 15 peaks (4.587e-16 and 3.287e-16 cm2, "
                                 "their geometric mean), 0.001 eV above threshold, as stated")
            note = SHAPE_NOTE[shape] + ("; " + END_NOTE if marker else "")
            add(f"D2V{v}_{tag}", f"D2(v={v}) {what}", shape, int(n), e1, en, note=note, **kw)


hydrogen_species()
ladder_h2()
atoms()
ladder_d2()
d2_high()


def section():
    out = [BEGIN,
           "# Tables of \"H2\", \"H2^\", \"H3^\", \"H-\" and of the H2/D2 ladder. Written by",
           "# tools/xsec/hydrogen.py (--write): edit there. Facts marked \"chosen\" are not stated."]
    for name, lines in FACTS:
        if name is None:
            out.append("")
            out += lines
        else:
            out += lines
    out.append(END)
    return "\n".join(out) + "\n"


def main():
    text = section()
    if "--write" not in sys.argv:
        sys.stdout.write(text)
        return
    cur = open(STATED).read()
    if BEGIN in cur:
        a = cur.index(BEGIN)
        b = cur.index(END) + len(END) + 1
        cur = cur[:a] + text + cur[b:]
    else:
        cur = cur.rstrip("\n") + "\n\n" + text
    with open(STATED, "w") as f:
        f.write(cur)


if __name__ == "__main__":
    main()
