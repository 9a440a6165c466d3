"""Where each built-in cross-section table comes from.

source: ("lxcat", file under shared/data/xsec, block kind, regular expression
         on the block's target line: every matching block is summed)
     or ("formula", shape, threshold eV) where no published set exists.
tail:   continuation of the source beyond its last energy (bethe = ln(E)/E,
        power = power law of its last decade, E-n = E^-n).
d:      grid density constant (eV) of the threshold region, see fit_tables.py.
"""

CITATIONS = {
    "Biagi_Xe.txt": "Biagi database, www.lxcat.net (MAGBOLTZ 8.97, S.F. Biagi; file from lanl/ThunderBoltz, GPL-3.0)",
    "BSR_Xe.txt": "BSR database, www.lxcat.net; O. Zatsarinny, Comp. Phys. Commun. 174, 273 (2006) "
    "(file from lanl/ThunderBoltz, GPL-3.0)",
    "Puech_Xe.txt": "Puech database (V. Puech, LPGP Orsay), www.lxcat.net (file from lanl/ThunderBoltz, GPL-3.0)",
    "IST-Lisbon_Ar.txt": "IST-Lisbon database, www.lxcat.net; L.L. Alves, J. Phys. Conf. Series 565, 012007 (2014) "
    "(file from IST-Lisbon/LoKI, GPL-3.0; original references in its COMMENT lines)",
    "IST-Lisbon_He.txt": "IST-Lisbon database, www.lxcat.net; L.L. Alves, J. Phys. Conf. Series 565, 012007 (2014) "
    "(file from IST-Lisbon/LoKI, GPL-3.0; original references in its COMMENT lines)",
    "Phelps_Ar.txt": "Phelps database, www.lxcat.net/Phelps; Yamabe, Buckman and Phelps, Phys. Rev. A 27, 1345 (1983), "
    "revised 1997 (file from lcpp-org/crane, LGPL-2.1)",
    "Morgan_Ar.txt": "Morgan database (W.L. Morgan, Kinema Research & Software), www.lxcat.net/Morgan "
    "(file from lcpp-org/crane, LGPL-2.1)",
    "Phelps_He.txt": "Phelps database, www.lxcat.net/Phelps (file from bchaber/iskra, GPL-3.0)",
    "Biagi-v7.1_He.txt": "Biagi-v7.1 database, www.lxcat.net (cross sections of MAGBOLTZ 7.1, S.F. Biagi, June 2004; "
    "file from bchaber/iskra, GPL-3.0)",
}

IST_AR = "IST-Lisbon_Ar.txt"
IST_HE = "IST-Lisbon_He.txt"

RECIPES = {
    # ---------------------------------------------------------------- argon, lumped
    "AR_EMOM": dict(what="argon momentum transfer (lumped model \"AR\", also \"AR3S\")",
                    source=("lxcat", "Phelps_Ar.txt", "EFFECTIVE", r"^Ar$"),
                    note="below 11.5 eV the effective set is the elastic momentum transfer"),
    "AR_EEL1": dict(what="argon excitation of the 4s manifold (lumped \"AR*\" + \"AR***\")",
                    source=("lxcat", IST_AR, "EXCITATION", r"Ar\((3P2|3P1|3P0|1P1)\)$"),
                    note="sum of the four 4s levels"),
    "AR_EEL2": dict(what="argon excitation of the levels above the 4s manifold (lumped \"AR**\")",
                    source=("lxcat", IST_AR, "EXCITATION", r"Ar\((4p|3d|5p|4d|6s)"),
                    note="sum of every IST-Lisbon level above the 4s manifold"),
    "AR_EION": dict(what="argon ionisation (lumped model \"AR\", also \"AR3S\")",
                    source=("lxcat", "Phelps_Ar.txt", "IONIZATION", r"Ar -> Ar\+")),
    "ARL_EMOM": dict(what="argon momentum transfer of the second argon \"ARL\"",
                     source=("lxcat", "Morgan_Ar.txt", "ELASTIC", r"^Ar$")),
    "AR_ESS": dict(what="argon excitation 4s -> 4p (lumped \"AR*\" -> \"AR**\")",
                   source=("formula", "drawin", 1.58),
                   note="Drawin form (u-1) ln(1.25u)/u^2 of an optically allowed transition"),
    "AR_ESION": dict(what="argon ionisation of the 4s manifold (lumped \"AR*\")",
                     source=("formula", "vriens", 4.425),
                     note="Vriens form of the ionisation of an excited level"),
    # ------------------------------------------------------- argon, resolved AR0 set
    "AR0_EAR0": dict(what="argon momentum transfer, resolved set \"AR0\"",
                     source=("lxcat", IST_AR, "ELASTIC", r"^Ar$")),
    "AR0_EAR04SM": dict(what="argon excitation of 4s[3/2]2 (1s5), \"AR04SM\"",
                        source=("lxcat", IST_AR, "EXCITATION", r"Ar\(3P2\)$"), tail="power"),
    "AR0_EAR04SR": dict(what="argon excitation of 4s[3/2]1 (1s4), \"AR04SR\"",
                        source=("lxcat", IST_AR, "EXCITATION", r"Ar\(3P1\)$")),
    "AR0_EAR04SPM": dict(what="argon excitation of 4s'[1/2]0 (1s3), \"AR04SPM\"",
                         source=("lxcat", IST_AR, "EXCITATION", r"Ar\(3P0\)$"), tail="power"),
    "AR0_EAR04SPR": dict(what="argon excitation of 4s'[1/2]1 (1s2), \"AR04SPR\"",
                         source=("lxcat", IST_AR, "EXCITATION", r"Ar\(1P1\)$")),
    "AR0_EAR04P": dict(what="argon excitation of the 4p manifold, \"AR04P\"",
                       source=("lxcat", IST_AR, "EXCITATION", r"Ar\(4p"), note="sum of the ten 4p levels"),
    "AR0_EAR03D": dict(what="argon excitation of the 3d manifold, \"AR03D\"",
                       source=("lxcat", IST_AR, "EXCITATION", r"Ar\(3d"),
                       note="sum of the 3d levels (two IST-Lisbon blocks include a 5s level)"),
    "AR0_EAR05S": dict(what="argon excitation of the 5s levels, \"AR05S\"",
                       source=("lxcat", IST_AR, "EXCITATION", r"5s"),
                       note="IST-Lisbon holds the 5s levels only lumped with 3d levels: the shape of those blocks"),
    "AR0_EAR06S": dict(what="argon excitation of the 6s levels, \"AR06S\"",
                       source=("lxcat", IST_AR, "EXCITATION", r"Ar\(6s\)$")),
    "AR0_EAR04D": dict(what="argon excitation of the 4d levels, \"AR04D\"",
                       source=("lxcat", IST_AR, "EXCITATION", r"Ar\(4d\)$")),
    "AR0_EAR07S": dict(what="argon excitation of the 7s levels, \"AR07S\"",
                       source=("lxcat", IST_AR, "EXCITATION", r"Ar\(4d'\)$"),
                       note="no 7s data in the set: shape of the neighbouring 4d' levels (Drawin estimate)"),
    "AR0_EAR0RYD": dict(what="argon excitation of the higher (Rydberg) levels, \"AR0RYD\"",
                        source=("lxcat", IST_AR, "EXCITATION", r"Ar\(5p"),
                        note="no Rydberg-series data in the set: shape of the summed 5p levels"),
    "AR0_EAR0P": dict(what="argon ionisation, resolved set \"AR0\"",
                      source=("lxcat", IST_AR, "IONIZATION", r"Ar -> Ar\+")),
    # --------------------------------------------------------------- helium, lumped
    "HE_EELAS": dict(what="helium momentum transfer (\"HE\", its lumped excited states and \"HE0\")",
                     source=("lxcat", IST_HE, "ELASTIC", r"^He$")),
    "HE_EEL1": dict(what="helium excitation with the 19.8 eV threshold (lumped \"HE*\")",
                    source=("lxcat", "Phelps_He.txt", "EXCITATION", r"He\*\(19.8eV\)"), tail="power",
                    note="the total excitation of the Phelps set, whose size matches the stated values"),
    "HE_EEL2": dict(what="helium excitation of the singlet levels (lumped \"HE**\")",
                    source=("lxcat", "Biagi-v7.1_He.txt", "EXCITATION", r"Singlet")),
    "HE_E31P": dict(what="helium excitation of 3 1P (lumped \"HE***\")",
                    source=("lxcat", IST_HE, "EXCITATION", r"He\(3P1\)$")),
    "HE_EION": dict(what="helium ionisation (lumped model \"HE\")",
                    source=("lxcat", "Phelps_He.txt", "IONIZATION", r"He")),
    "HE_E23S23P": dict(what="helium excitation 2 3S -> 2 3P (lumped \"HE*\" -> \"HE**\")",
                       source=("formula", "drawin", 1.4),
                       note="Drawin form (u-1) ln(1.25u)/u^2 of an optically allowed transition"),
    "HE_E23S21P": dict(what="helium excitation 2 3S -> 2 1P (lumped \"HE*\" -> \"HE***\")",
                       source=("formula", "exchange", 3.02),
                       note="exchange form (u-1)/u^4 of a spin-changing transition"),
    # ------------------------------------------------------------- helium, resolved
    "HE0_EHE23S": dict(what="helium excitation of 2 3S, \"HE23S\"",
                       source=("lxcat", IST_HE, "EXCITATION", r"He\(2S3\)$"), tail="power"),
    "HE0_EHE21S": dict(what="helium excitation of 2 1S, \"HE21S\"",
                       source=("lxcat", IST_HE, "EXCITATION", r"He\(2S1\)$")),
    "HE0_EHE23P": dict(what="helium excitation of 2 3P, \"HE23P\"",
                       source=("lxcat", IST_HE, "EXCITATION", r"He\(2P3\)$"), tail="power"),
    "HE0_EHE21P": dict(what="helium excitation of 2 1P, \"HE21P\"",
                       source=("lxcat", IST_HE, "EXCITATION", r"He\(2P1\)$")),
    "HE0_EHE3S": dict(what="helium excitation of the n = 3 S levels, \"HE3S\"",
                      source=("lxcat", IST_HE, "EXCITATION", r"He\(3S[13]\)$"), note="sum of 3 3S and 3 1S"),
    "HE0_EHE3P": dict(what="helium excitation of 3P and every higher level, \"HE3P\"",
                      source=("lxcat", IST_HE, "EXCITATION", r"He\(([3-7][PDF]|[4-7]S)"),
                      note="sum of every IST-Lisbon level of n >= 3 except the 3S levels"),
    "HE0_EHEION": dict(what="helium ionisation, resolved set \"HE0\"",
                       source=("lxcat", IST_HE, "IONIZATION", r"He")),
    # ------------------------------------------------------------ dust particles
    "DUST_MT": dict(what="electron momentum transfer on a small dust particle (cm^2 per particle)",
                    source=("powerlaw",), note="power law in E through the stated first and last values"),
    "DUST_MT4": dict(what="electron momentum transfer on a large dust particle (cm^2 per particle)",
                     source=("powerlaw",), note="power law in E through the stated first and last values"),
    "DUST_COL": dict(what="electron collection by a small dust particle (cm^2 per particle)",
                     source=("powerlaw",), note="0 up to 4.9 eV, then a power law in E through the stated "
                     "values at 5 and 100 eV"),
    "DUST_COL4": dict(what="electron collection by a large dust particle (cm^2 per particle)",
                      source=("powerlaw",), note="0 up to 9.9 eV, then a power law in E through the stated "
                      "values at 10 and 100 eV"),
    # ---------------------------------------------------------------------- neon
    # No published neon set is at hand: analytic shapes of the physical kind of
    # each transition, fitted to the stated points.
    "NE_EELAS": dict(what="neon momentum transfer (\"NE\", \"NE*\" and \"NE0\")",
                     source=("formula", "elastic", 25.0),
                     note="smooth momentum-transfer shape, finite at 0, one broad maximum, ~ln(E)/E far above"),
    "NE_EEL1": dict(what="neon excitation of the 1s manifold (lumped \"NE*\", first group)",
                    source=("formula", "forbidden", 16.62),
                    note="form (1 - 1/u)/u of the mostly dipole-forbidden 1s group"),
    "NE_EEL2": dict(what="neon total excitation of both groups (lumped \"NE*\")",
                    source=("formula", "drawin", 18.95),
                    note="Drawin form (u-1) ln(1.25u)/u^2, dominated by allowed transitions"),
    "NE_EION": dict(what="neon ionisation (lumped \"NE\")", source=("formula", "lotz", 21.56),
                    note="Lotz form ln(u)/u of the ionisation of a ground state"),
    "NE0_E1S3": dict(what="neon excitation of 1s3 (J=0 metastable, part of \"NE1S35\")",
                     source=("formula", "exchange", 16.71), note="exchange form (u-1)/u^4 of a spin-changing transition"),
    "NE0_E1S5": dict(what="neon excitation of 1s5 (J=2 metastable, part of \"NE1S35\")",
                     source=("powerlaw",), given=True),
    "NE0_E1S2": dict(what="neon excitation of 1s2 (resonant, part of \"NE1S24\")",
                     source=("formula", "drawin", 16.84), note="Drawin form of an optically allowed transition"),
    "NE0_E1S4": dict(what="neon excitation of 1s4 (resonant, part of \"NE1S24\")",
                     source=("formula", "drawin", 16.67), note="Drawin form of an optically allowed transition"),
    "NE0_EIONA1": dict(what="neon single ionisation, resolved set \"NE0\"", source=("formula", "lotz", 21.56),
                       note="Lotz form ln(u)/u of the ionisation of a ground state"),
    "NE0_EIONA2": dict(what="neon double ionisation, resolved set \"NE0\"", source=("formula", "lotz", 41.07),
                       note="Lotz form ln(u)/u"),
}
for _k, _e in (("1", 18.96), ("2", 18.72), ("3", 18.71), ("4", 18.7), ("5", 18.69), ("6", 18.63), ("7", 18.61),
               ("8", 18.57), ("9", 18.55), ("10", 18.38)):
    RECIPES[f"NE0_E2P{_k}"] = dict(what=f"neon excitation of 2p{_k} from the ground level (part of \"NE2P\")",
                                   source=("formula", "forbidden", _e),
                                   note="form (1 - 1/u)/u of a dipole-forbidden excitation")
for _k, _e in (("4", 2.09), ("6", 2.02), ("8", 1.96), ("9", 1.94)):
    RECIPES[f"NE1S35_E2P{_k}"] = dict(what=f"neon excitation 1s -> 2p{_k} (\"NE1S35\" > \"NE2P\")",
                                      source=("formula", "drawin", _e),
                                      note="Drawin form of an optically allowed transition", d=0.2)
    RECIPES[f"NE1S24_E2P{_k}"] = dict(what=f"neon excitation 1s -> 2p{_k} (\"NE1S24\" > \"NE2P\")",
                                      source=("copy", f"NE1S35_E2P{_k}"),
                                      note="the same values as from the 1s3/1s5 group, own threshold")
RECIPES["NE1S35_EIONM"] = dict(what="neon ionisation of the 1s levels (\"NE1S35\")", source=("formula", "vriens", 4.95),
                               note="Vriens form of the ionisation of an excited level")
RECIPES["NE1S24_EIONM"] = dict(what="neon ionisation of the 1s levels (\"NE1S24\")", source=("copy", "NE1S35_EIONM"),
                               note="the same values as for the 1s3/1s5 group, own threshold")
RECIPES.update({
    # ------------------------------------------------------------------- krypton
    # No published krypton set is at hand: analytic shapes of the physical kind
    # of each group, fitted to the stated points.
    "KR_EMOM": dict(what="krypton momentum transfer (\"KR\" and \"KR0\")", source=("formula", "ramsauer", 8.0),
                    hump=(8.0,),
                    note="Ramsauer shape: falls from its zero-energy value to the minimum, broad maximum, ~1/E above"),
    "KR_E5S": dict(what="krypton excitation of the 5s group (lumped \"KR*\")", source=("formula", "drawin", 9.98),
                   note="Drawin form (u-1) ln(1.25u)/u^2; the group holds the two resonant levels"),
    "KR_E5P": dict(what="krypton excitation of the 5p levels (part of lumped \"KR**\")",
                   source=("formula", "forbidden", 11.47), note="form (1 - 1/u)/u of a dipole-forbidden excitation"),
    "KR_E4D6S": dict(what="krypton excitation of the 4d and 6s levels (part of lumped \"KR**\")",
                     source=("formula", "drawin", 12.2), note="Drawin form of optically allowed transitions"),
    "KR_EOTHER": dict(what="krypton excitation of the higher levels (part of lumped \"KR**\")",
                      source=("formula", "drawin", 12.85), note="Drawin form of optically allowed transitions"),
    "KR_EION": dict(what="krypton ionisation (\"KR\" and \"KR0\")", source=("formula", "lotz", 14.0),
                    note="Lotz form ln(u)/u of the ionisation of a ground state"),
    # --------------------------------------------------------------------- xenon
    "XE_EM": dict(what="xenon momentum transfer (\"XE\" and \"XEG\")",
                  source=("lxcat", "Biagi_Xe.txt", "ELASTIC", r"^Xe$"), hump=(5.0, 6.0)),
    "XE_EE1": dict(what="xenon excitation of the 6s group (lumped \"XE*\")",
                   source=("lxcat", "Puech_Xe.txt", "EXCITATION", r"Xe\((1s5|1s4)\)$"),
                   note="sum of 1s5 and 1s4; the stated table ends with 0 at 300 eV"),
    "XE_EE2": dict(what="xenon excitation of the 6p group and the levels above (lumped \"XE**\")",
                   source=("lxcat", "Biagi_Xe.txt", "EXCITATION", r"Xe\("), min_threshold=9.6,
                   note="sum of every Biagi level from 2p9 (9.686 eV) up; the stated table ends with 0"),
    "XE_EE3": dict(what="xenon excitation of the 6s' group (lumped \"XE***\")",
                   source=("lxcat", "Biagi_Xe.txt", "EXCITATION", r"Xe\((1S3|1S2)\)"), note="sum of 1s3 and 1s2"),
    "XE_EION": dict(what="xenon ionisation (\"XE\" and \"XEG\")",
                    source=("lxcat", "Biagi_Xe.txt", "IONIZATION", r"Xe")),
    "XEG_EXE6SM": dict(what="xenon excitation of 6s[3/2]2 (1s5), \"XE6SM\"",
                       source=("lxcat", "BSR_Xe.txt", "EXCITATION", r"1s5\)"), tail="power"),
    "XEG_EXE6SR": dict(what="xenon excitation of 6s[3/2]1 (1s4), \"XE6SR\"",
                       source=("lxcat", "Puech_Xe.txt", "EXCITATION", r"Xe\(1s4\)$")),
    "XEG_EXE6SPM": dict(what="xenon excitation of 6s'[1/2]0 (1s3), \"XE6SPM\"",
                        source=("lxcat", "BSR_Xe.txt", "EXCITATION", r"1s3\)"), tail="power"),
    "XEG_EXE6SPR": dict(what="xenon excitation of 6s'[1/2]1 (1s2), \"XE6SPR\"",
                        source=("lxcat", "BSR_Xe.txt", "EXCITATION", r"1s2\)")),
    "XEG_EXE6P": dict(what="xenon excitation of the 6p levels, \"XE6P\"",
                      source=("lxcat", "BSR_Xe.txt", "EXCITATION", r"Xe\(6p\["), note="sum of the 6p levels"),
    "XEG_EXE5D": dict(what="xenon excitation of the 5d levels, \"XE5D\"",
                      source=("lxcat", "BSR_Xe.txt", "EXCITATION", r"Xe\(5d\["), note="sum of the 5d levels"),
    "XEG_EXE7S": dict(what="xenon excitation of the 7s levels, \"XE7S\"",
                      source=("lxcat", "BSR_Xe.txt", "EXCITATION", r"Xe\(7s\["), note="sum of the 7s levels"),
    "XEG_EXE7P": dict(what="xenon excitation of 7p and every higher level, \"XE7P\"",
                      source=("lxcat", "BSR_Xe.txt", "EXCITATION", r"Xe\("), min_threshold=10.9,
                      note="sum of every BSR level from 7p[1/2]1 (10.904 eV) up"),
    # -------------------------------------------------------------------- sodium
    # No published sodium set is at hand: the np excitations are optically
    # allowed (Drawin form), the ionisation of the ground state has the Lotz form.
    "NA_EION": dict(what="sodium ionisation (\"NA\")", source=("formula", "lotz", 5.14),
                    note="Lotz form ln(u)/u of the ionisation of a ground state"),
    # -------------------------------------------------------------------- copper
    # No published copper set is at hand: forms of the physical kind of each
    # transition (2S -> 2D quadrupole: forbidden form; 2S -> 2P and 2D -> 2P
    # resonance lines: Drawin form), fitted to the stated points.
    "CU_EMT": dict(what="copper momentum transfer (\"CU\", also \"CU*\" and \"CU**\")",
                   source=("formula", "elastic", 5.0), hump=(5.0,),
                   note="smooth momentum-transfer shape, flat at the stated value up to 5 eV, falling above"),
    "CU_E2D5": dict(what="copper excitation 2S -> 2D5/2 (\"CU\" > \"CU*\")", source=("formula", "forbidden", 1.39),
                    note="form (1 - 1/u)/u of a dipole-forbidden excitation"),
    "CU_E2D3": dict(what="copper excitation 2S -> 2D3/2 (\"CU\" > \"CU*\")", source=("formula", "forbidden", 1.64),
                    note="form (1 - 1/u)/u of a dipole-forbidden excitation"),
    "CU_E2P1": dict(what="copper excitation 2S -> 2P1/2 (\"CU\" > \"CU**\")", source=("formula", "drawin", 3.79),
                    note="Drawin form of an optically allowed transition"),
    "CU_E2P3": dict(what="copper excitation 2S -> 2P3/2 (\"CU\" > \"CU**\")", source=("formula", "drawin", 3.81),
                    note="Drawin form of an optically allowed transition"),
    "CU_EX": dict(what="copper excitation of the higher levels from 2S (\"CU\")", source=("formula", "drawin", 5.7),
                  note="Drawin form of optically allowed transitions"),
    "CU2D_E52P1": dict(what="copper excitation 2D5/2 -> 2P1/2 (\"CU*\")", source=("powerlaw",), given=True),
    "CU2D_E52P3": dict(what="copper excitation 2D5/2 -> 2P3/2 (\"CU*\")", source=("formula", "drawin", 2.42),
                       note="Drawin form of an optically allowed transition"),
    "CU2D_E5X": dict(what="copper excitation 2D5/2 -> higher levels (\"CU*\")", source=("powerlaw",), given=True),
    "CU2D_E32P1": dict(what="copper excitation 2D3/2 -> 2P1/2 (\"CU*\")", source=("formula", "drawin", 2.14),
                       note="Drawin form of an optically allowed transition"),
    "CU2D_E32P3": dict(what="copper excitation 2D3/2 -> 2P3/2 (\"CU*\")", source=("copy", "CU2D_E52P3"),
                       note="the values of the 2D5/2 -> 2P3/2 table on energies from its own threshold to 50 eV"),
    "CU2D_E3X": dict(what="copper excitation 2D3/2 -> higher levels (\"CU*\")", source=("powerlaw",), given=True),
    "CU2P_E1X": dict(what="copper excitation 2P1/2 -> higher levels (\"CU**\")", source=("formula", "drawin", 1.92),
                     note="Drawin form of optically allowed transitions"),
    "CU2P_E3X": dict(what="copper excitation 2P3/2 -> higher levels (\"CU**\")", source=("copy", "CU2P_E1X"),
                     override={8: "2.25e-15"}, note="the 2P1/2 table with its own threshold and eighth value"),
    # ------------------------------------------------------- aluminium, titanium
    # No published aluminium or titanium set is at hand: forms of the physical
    # kind of each transition, fitted to the stated points.
    "AL_EMT": dict(what="aluminium momentum transfer (\"AL\", \"AL*\", \"AL**\")", source=("powerlaw",), given=True),
    "AL_EION": dict(what="aluminium ionisation (\"AL\")", source=("formula", "lotz", 5.9859),
                    note="Lotz form ln(u)/u of the ionisation of a ground state"),
    "TI_EMT": dict(what="titanium momentum transfer (\"TI\", \"TI*\")", source=("formula", "elastic", 10.0),
                   hump=(10.0,), note="smooth momentum-transfer shape, flat at the stated value up to 10 eV"),
})
for _n, _e, _k, _w in (("ES", 3.14, "drawin", "3p -> 4s"), ("ESS1", 3.6, "drawin", "3p -> 3d"),
                       ("ESS2", 4.02, "drawin", "3p -> 5s"), ("ESS3", 4.08, "forbidden", "3p -> 4p"),
                       ("EH1", 4.67, "drawin", "higher levels 1"), ("EH2", 4.77, "drawin", "higher levels 2"),
                       ("EH3", 4.99, "forbidden", "higher levels 3"), ("EH4", 5.22, "drawin", "higher levels 4"),
                       ("EH5", 5.24, "drawin", "higher levels 5"), ("EH6", 5.37, "forbidden", "higher levels 6")):
    RECIPES[f"AL_{_n}"] = dict(what=f"aluminium excitation {_w} (\"AL\", also \"TI\")",
                               source=("formula", _k, _e),
                               note=("Drawin form of an optically allowed transition" if _k == "drawin" else
                                     "form (1 - 1/u)/u of an excitation whose stated values fall off as 1/E"))
