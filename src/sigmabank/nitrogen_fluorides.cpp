// The nitrogen fluorides, four alternative sets of NF3, NF2 and NF: the
// plain set "NF3", "NF2", "NF"; the A set "NF3A", "NF2A", "NFA"; the B set
// "NF3B", "NF2B", "NFB" with the metastable radicals "NF1D" (a 1Delta) and
// "NF1S" (b 1Sigma+); the C set "NF3C", "NF2C", "NFC". Each set names its
// neutral fragments with its own letter; the ions, atoms and F- are common.
// Tables in units of 1e-16 cm^2 (two A-set attachments in cm^2). Curves the
// Parts name as shared are one table each (NF3_*, NF3A_EVIB, NFB_EDA).
#include <algorithm>
#include <cmath>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// The ln(E)/E continuation written as XS(N) r ln(E) / ln(E(N)).
constexpr Tail kLn = Tail::PowerLog;

// A table row of these sets: the lookup at EE = max(0, E - shift) with its
// continuation above the last point; 0 for EE below the cut T (and at T
// itself where `at_cut`); where `ramp`, a straight rise from 0 at T to the
// first table value in place of the clamped lookup below the first energy;
// the result times 1e-16 cm^2 and a factor.
struct NfRow {
  XsTab tab;
  Tail tail = Tail::InvE;
  float k = 0.0f;  // the order of a Power continuation
  float T = 0.0f;  // the cut; 0: none
  bool at_cut = false;
  bool ramp = false;
  float shift = 0.0f;
  float factor = 1.0f;
};

float nf_row(float E, const NfRow& r) {
  const float EE = r.shift > 0.0f ? std::max(0.0f, E - r.shift) : E;
  if (r.T > 0.0f && (EE < r.T || (r.at_cut && EE <= r.T))) return 0.0f;
  const float E1 = r.tab.E.front();
  const float s = r.ramp && EE <= E1 ? r.tab.X.front() * (EE - r.T) / (E1 - r.T)
                                     : xs_table(EE, r.tab.E, r.tab.X, r.tail, r.k);
  return 1e-16f * s * r.factor;
}

// The table row with a plain continuation.
NfRow tab(const XsTab& x, Tail tail, float k = 0.0f) { return {x, tail, k}; }
// 0 below T (at_cut: also at T), continued as 1/E.
NfRow cut(const XsTab& x, float T, bool at_cut) { return {x, Tail::InvE, 0.0f, T, at_cut}; }
// 0 below T, a ramp from T to the first point, continued as 1/E.
NfRow ramp(const XsTab& x, float T) { return {x, Tail::InvE, 0.0f, T, false, true}; }
// Looked up at E - shift: 0 for E - shift <= T, continued as 1/E.
NfRow shifted(const XsTab& x, float T, float shift) { return {x, Tail::InvE, 0.0f, T, true, false, shift}; }

// ------------------------------------------------------------- plain set

const XsTab kEmomt{t::NF3_EMOMT_E, t::NF3_EMOMT_X};
const XsTab kEv1{t::NF3_EV1_E, t::NF3_EV1_X};
const XsTab kEv2{t::NF3_EV2_E, t::NF3_EV2_X};
const XsTab kEe1{t::NF3_EE1_E, t::NF3_EE1_X};
const XsTab kEe2{t::NF3_EE2_E, t::NF3_EE2_X};
const XsTab kNf2Ion{t::NF2_EION_E, t::NF2_EION_X};
const XsTab kNfIon{t::NF_EION_E, t::NF_EION_X};

constexpr XsRow kNf3[10] = {
    {"NF3-MOMENTUM TRANSFER", "NF3", 1149, 0.0f, 0.0f},
    {"NF3-VIB 1", "NF3", 1150, 0.0643f, 0.0f},
    {"NF3-VIB 2", "NF3", 1151, 0.1371f, 0.0f},
    {"NF3-EXC", "NF3", 1152, 7.7f, 0.0f},
    {"NF3 > NF2 + F", "NF2", 1153, 5.6f, 0.0f, "F"},
    {"NF3 > NF+2F", "NF", 1154, 8.9f, 2.5f, "F", "F"},
    {"NF3 > NF2 + F-", "NF2", 1155, 0.1f, 0.0f, "F-", {}, -1},
    {"NF3 > NF3+", "NF3^", 1156, 13.0f, 2.5f, {}, {}, 1, 13.0f, 13.0f},
    {"NF3 > NF2+", "NF2^", 1157, 14.0f, 2.5f, "F", {}, 1, 14.0f, 14.0f},
    {"NF3 > NF+", "NF^", 1158, 20.0f, 2.5f, "F", "F", 1, 20.0f, 20.0f},
};
const NfRow kNf3Tab[10] = {
    tab({t::NF3_EMT_E, t::NF3_EMT_X}, Tail::InvE),
    tab(kEv1, Tail::Power, 2.0f),
    tab(kEv2, kLn, 1.0f),
    tab({t::NF3_EV13_E, t::NF3_EV13_X}, kLn, 1.0f),
    tab(kEe1, kLn, 1.0f),
    tab(kEe2, kLn, 1.0f),
    tab({t::NF3_EAT_E, t::NF3_EAT_X}, Tail::Clamp),
    tab({t::NF3_EION_E, t::NF3_EION_X}, kLn, 1.0f),
    tab({t::NF3_EIONNH2_E, t::NF3_EIONNH2_X}, kLn, 1.0f),
    tab({t::NF3_EIONNH3_E, t::NF3_EIONNH3_X}, kLn, 1.0f),
};

// The dissociation into NF and two F reports XNSCAT 0 here (2.5 in NF3).
constexpr XsRow kNf2[7] = {
    {"NF2-MOM", "NF2", 1159, 0.0f, 0.0f},
    {"NF2-VIB1", "NF2", 1160, 0.0643f, 0.0f},
    {"NF2-VIB2", "NF2", 1161, 0.1371f, 0.0f},
    {"NF2 > NF + F", "NF", 1162, 5.6f, 0.0f, "F"},
    {"NF2 > N + F + F", "N", 1163, 8.9f, 0.0f, "F", "F"},
    {"NF2 > NF2^", "NF2^", 1164, 11.8f, 2.5f, {}, {}, 1, 11.8f, 11.8f},
    {"NF2 > NF + F-", "NF", 1165, 0.15f, 0.0f, "F-", {}, -1},
};
const NfRow kNf2Tab[7] = {
    tab(kEmomt, Tail::InvE),    tab(kEv1, Tail::Power, 2.0f), tab(kEv2, kLn, 1.0f),
    tab(kEe1, kLn, 1.0f),       tab(kEe2, kLn, 1.0f),         tab(kNf2Ion, kLn, 1.0f),
    tab({t::NF2_EAT_E, t::NF2_EAT_X}, Tail::Clamp),
};

constexpr XsRow kNf[4] = {
    {"NF-MOM", "NF", 1166, 0.0f, 0.0f},
    {"NF-VIB2", "NF", 1167, 0.1371f, 0.0f},
    {"NF > N + F", "N", 1168, 5.6f, 0.0f, "F"},
    {"NF > NF^", "NF^", 1169, 15.7f, 2.5f, {}, {}, 1, 15.7f, 15.7f},
};
const NfRow kNfTab[4] = {tab(kEmomt, Tail::InvE), tab(kEv2, kLn, 1.0f), tab(kEe1, kLn, 1.0f), tab(kNfIon, kLn, 1.0f)};

// ----------------------------------------------------------------- A set

constexpr XsRow kNf3a[11] = {
    {"E + NF3A > NF3A + E", "NF3A", 3130, 0.0f, 0.0f},
    {"E + NF3A > NF2A + F-", "NF2A", 3131, 0.0f, 0.0f, "F-", {}, -1},
    {"E + NF3A > NFA + F2-", "NFA", 3173, 0.0f, 0.0f, "F2-", {}, -1},
    {"E + NF3A > F + NF2-", "F", 3174, 0.0f, 0.0f, "NF2-", {}, -1},
    {"E + NF3A > NF3A(V) + E", "NF3A", 3132, 0.128f, 2.5f},
    {"E + NF3A > NF2A + F + E", "NF2A", 3133, 8.2f, 2.5f, "F"},
    {"E + NF3A > NFA + 2F + E", "NFA", 3134, 11.4f, 2.5f, "F", "F"},
    {"E + NF3A > NF3^ + E + E", "NF3^", 3135, 13.5f, 2.5f, {}, {}, 1, 13.5f, 13.5f},
    {"E + NF3A > NF2^ + F + E + E", "NF2^", 3136, 14.5f, 2.5f, "F", {}, 1, 14.5f, 14.5f},
    {"E + NF3A > NF^ + F + F + E + E", "NF^", 3137, 21.8f, 2.5f, "F", "F", 1, 21.8f, 21.8f},
    {"E + NF3A > NF2A + F^ + E + E", "NF2A", 3138, 36.5f, 2.5f, "F^", {}, 1, 36.5f, 36.5f},
};
// Rows 1 and 6 to 11 (rows 2 to 5 are formulas or cut lookups).
const NfRow kNf3aTab[11] = {
    tab({t::NF3A_EELQW_E, t::NF3A_EELQW_X}, Tail::Sqrt),
    {}, {}, {}, {},
    tab({t::NF3A_EEXC3_E, t::NF3A_EEXC3_X}, Tail::InvE),
    tab({t::NF3A_EEXC1_E, t::NF3A_EEXC1_X}, Tail::InvE),
    tab({t::NF3A_ENF3P_E, t::NF3A_ENF3P_X}, Tail::Sqrt),
    tab({t::NF3A_ENF2P_E, t::NF3A_ENF2P_X}, Tail::Sqrt),
    tab({t::NF3A_ENFP0_E, t::NF3A_ENFP0_X}, Tail::Sqrt),
    tab({t::NF3A_EFP00_E, t::NF3A_EFP00_X}, Tail::Power, 0.35f),
};

// Dissociative attachment NF3 -> NF2 + F- of the A set: the table up to
// 1.7 eV, then (1.7/E)^1.5 from its value there, divided above 5 eV by
// 1 + q^1.5 with q = (E - 5)/5; 0.45 of the whole.
float nf3a_attachment(float E) {
  const float EEE = std::min(E, 1.7f);
  float s = 1e-16f * xintrp(EEE, t::NF3A_EATTA_E, t::NF3A_EATTA_X);
  if (E > 1.7f) {
    const float r = 1.7f / E;
    s = s * r * std::sqrt(r);
  }
  if (E > 5.0f) {
    const float q = (E - 5.0f) / 5.0f;
    s = s / (1.0f + q * std::sqrt(q));
  }
  return 0.45f * s;
}

// Vibrational excitation of the A and B sets: 0 up to 0.128 eV, a straight
// rise to the first table value at 1 eV, the table up to 9 eV, (9/E)^3.3
// beyond and nothing from 30 eV on.
float nf3_vibration(float E) {
  constexpr float T = 0.128f;
  const auto& EV = t::NF3A_EVIB_E;
  const auto& XV = t::NF3A_EVIB_X;
  if (E <= T) return 0.0f;
  if (E < EV.front()) return 1e-16f * (XV.front() * (E - T) / (EV.front() - T));
  if (E <= EV.back()) return 1e-16f * xintrp(E, EV, XV);
  if (E < 30.0f) return 1e-16f * (XV.back() * std::pow(EV.back() / E, 3.3f));
  return 0.0f;
}

float nf3a_process(float E, int I) {
  switch (I) {
    case 2: return nf3a_attachment(E);
    case 3: return E > 5.3f ? 0.0f : xintrp(E, t::NF3A_EATTA2_E, t::NF3A_EATTA2_X);  // cm^2
    case 4: return E > 4.8f ? 0.0f : xintrp(E, t::NF3A_EATTA3_E, t::NF3A_EATTA3_X);  // cm^2
    case 5: return nf3_vibration(E);
    default: return nf_row(E, kNf3aTab[I - 1]);
  }
}

// The radicals borrow every process but their ionisation from NF3A (the
// process of NF3A each row takes); their own rows give every descriptor,
// which are those the borrowed rows report (thresholds, EBAR, EBION 0).
constexpr XsRow kNf2a[6] = {
    {"E + NF2A-MOMENTUM TRANSFER", "NF2A", 3139, 0.0f, 0.0f},
    {"E + NF2A > NFA + F-", "NFA", 3140, 0.0f, 0.0f, "F-", {}, -1},
    {"E + NF2A > NF2A(V) + E", "NF2A", 3141, 0.128f, 2.0f},
    {"E + NF2A > NFA + F + E", "NFA", 3142, 8.2f, 2.5f, "F"},
    {"E + NF2A > N + F + F + E", "N", 3143, 11.4f, 2.5f, "F", "F"},
    {"E + NF2A > NF2^ + E + E", "NF2^", 3144, 11.8f, 2.5f, {}, {}, 1, 11.8f, 11.8f},
};
constexpr int kNf2aFrom[5] = {1, 2, 5, 6, 7};
constexpr XsRow kNfa[5] = {
    {"E + NFA > NFA + E", "NFA", 3145, 0.0f, 0.0f},
    {"E + NFA > N + F-", "N", 3146, 0.0f, 0.0f, "F-", {}, -1},
    {"E + NFA > NFA(v) + E", "NFA", 3147, 0.128f, 2.0f},
    {"E + NFA > N + F + E", "N", 3148, 8.2f, 2.5f, "F"},
    {"E + NFA > NF^ + E + E", "NF^", 3149, 15.7f, 2.5f, {}, {}, 1, 15.7f, 15.7f},
};
constexpr int kNfaFrom[4] = {1, 2, 5, 6};

// ----------------------------------------------------------------- B set

constexpr XsRow kNf3b[11] = {
    {"E + NF3B > NF3B + E", "NF3B", 3176, 0.0f, 0.0f},
    {"E + NF3B > NF2B + F-", "NF2B", 3177, 0.0f, 0.0f, "F-", {}, -1},
    {"E + NF3B > NF3B(V) + E", "NF3B", 3178, 0.128f, 2.5f},
    {"E + NF3B > NF2B + F + E", "NF2B", 3179, 8.2f, 2.5f, "F"},
    {"E + NF3B > NFB + F + F + E", "NFB", 3180, 11.4f, 2.5f, "F", "F"},
    {"E + NF3B > N + F + F + F + E", "N", 3181, 15.61f, 2.5f, "F", "2F"},
    {"E + NF3B > NF3^ + E + E", "NF3^", 3182, 12.94f, 2.5f, {}, {}, 1, 12.94f, 12.94f},
    {"E + NF3B > NF2^ + F + E + E", "NF2^", 3183, 14.5f, 2.5f, "F", {}, 1, 14.5f, 14.5f},
    {"E + NF3B > NF^ + F + F + E + E", "NF^", 3184, 16.37f, 2.5f, "F", "F", 1, 16.37f, 16.37f},
    {"E + NF3B > F^ + NF2B + E + E", "NF2B", 3185, 19.8f, 2.5f, "F^", {}, 1, 19.8f, 19.8f},
    {"E + NF3B > N^ + F + F + F + E", "N^", 3186, 23.38f, 2.5f, "F", "2F", 1, 23.38f, 23.38f},
};
// Row 3 is the vibrational formula. The channels that leave N or N+ with
// three separate F (rows 6 and 11) are kept at 1e-30 times their tables.
const NfRow kNf3bTab[11] = {
    tab({t::NF3B_EMT_E, t::NF3B_EMT_X}, Tail::InvE),
    tab({t::NF3B_EDA1_E, t::NF3B_EDA1_X}, Tail::Zero),
    {},
    ramp({t::NF3B_EDISS1_E, t::NF3B_EDISS1_X}, 8.2f),
    ramp({t::NF3B_EDISS2_E, t::NF3B_EDISS2_X}, 11.4f),
    {{t::NF3B_EDISS3_E, t::NF3B_EDISS3_X}, Tail::InvE, 0.0f, 15.61f, false, false, 0.0f, 1e-30f},
    shifted({t::NF3B_EIZ_E, t::NF3B_EIZ_X}, 12.94f, 0.56f),
    ramp({t::NF3B_EDISSIZ1_E, t::NF3B_EDISSIZ1_X}, 14.5f),
    shifted({t::NF3B_EDISSIZ2_E, t::NF3B_EDISSIZ2_X}, 16.37f, 1.33f),
    ramp({t::NF3B_EDISSIZ3_E, t::NF3B_EDISSIZ3_X}, 19.8f),
    {{t::NF3B_EDISSIZ4_E, t::NF3B_EDISSIZ4_X}, Tail::InvE, 0.0f, 23.38f, false, false, 0.0f, 1e-30f},
};

constexpr XsRow kNf2b[9] = {
    {"E + NF2B > NF2B + E", "NF2B", 3189, 0.0f, 0.0f},
    {"E + NF2B > NFB + F-", "NFB", 3190, 0.0f, 0.0f, "F-", {}, -1},
    {"E + NF2B > NF2B(V) + E", "NF2B", 3191, 0.128f, 2.5f},
    {"E + NF2B > NFB + F + E", "NFB", 3192, 8.0f, 2.5f, "F"},
    {"E + NF2B > N + F + F + E", "N", 3193, 11.07f, 2.5f, "F", "F"},
    {"E + NF2B > NF2^ + E + E", "NF2^", 3194, 11.63f, 2.5f, {}, {}, 1, 11.63f, 11.63f},
    {"E + NF2B > NF^ + F + E + E", "NF^", 3195, 15.05f, 2.5f, "F", {}, 1, 15.05f, 15.05f},
    {"E + NF2B > N^ + F + F + E + E", "N^", 3196, 18.8f, 2.5f, "F", "F", 1, 18.8f, 18.8f},
    {"E + NF2B > F^ + NFB + E + E", "NFB", 3197, 20.4f, 2.5f, "F^", {}, 1, 20.4f, 20.4f},
};
const NfRow kNf2bTab[9] = {
    tab({t::NF2B_EMT_E, t::NF2B_EMT_X}, Tail::InvE),
    tab({t::NF2B_EDA1_E, t::NF2B_EDA1_X}, Tail::Zero),
    {},
    ramp({t::NF2B_EDISS1_E, t::NF2B_EDISS1_X}, 8.0f),
    {{t::NF2B_EDISS2_E, t::NF2B_EDISS2_X}, Tail::InvE, 0.0f, 11.07f, false, false, 0.0f, 1e-30f},
    cut({t::NF2B_EIZ_E, t::NF2B_EIZ_X}, 11.63f, true),
    shifted({t::NF2B_EDISSIZ1_E, t::NF2B_EDISSIZ1_X}, 15.05f, 0.25f),
    {{t::NF2B_EDISSIZ2_E, t::NF2B_EDISSIZ2_X}, Tail::InvE, 0.0f, 18.8f, true, false, 0.0f, 1e-30f},
    cut({t::NF2B_EDISSIZ3_E, t::NF2B_EDISSIZ3_X}, 20.4f, true),
};

// The excitations into NF(1D) and NF(1S) name the product "NF".
constexpr XsRow kNfb[9] = {
    {"E + NFB > NFB + E", "NFB", 3200, 0.0f, 0.0f},
    {"E + NFB > N + F-", "N", 3201, 0.0f, 0.0f, "F-", {}, -1},
    {"E + NFB > NFB(V) + E", "NFB", 3202, 0.128f, 2.5f},
    {"E + NFB > NF(1D) + E", "NF", 3203, 1.37f, 0.0f},
    {"E + NFB > NF(1S) + E", "NF", 3204, 2.33f, 0.0f},
    {"E + NFB > N + F + E", "N", 3205, 4.29f, 2.5f, "F"},
    {"E + NFB > NF^ + E + E", "NF^", 3206, 12.29f, 2.5f, {}, {}, 1, 12.29f, 12.29f},
    {"E + NFB > N^ + F + E + E", "N^", 3207, 17.3f, 2.5f, "F", {}, 1, 17.3f, 17.3f},
    {"E + NFB > F^ + N + E + E", "N", 3208, 20.2f, 2.5f, "F^", {}, 1, 20.2f, 20.2f},
};
const XsTab kNfbDa{t::NFB_EDA_E, t::NFB_EDA_X};
// Rows 3 and 6 are formulas.
const NfRow kNfbTab[9] = {
    tab({t::NFB_EMT_E, t::NFB_EMT_X}, Tail::InvE),
    tab(kNfbDa, Tail::Zero),
    {},
    cut({t::NFB_EEXC1_E, t::NFB_EEXC1_X}, 1.37f, true),
    cut({t::NFB_EEXC2_E, t::NFB_EEXC2_X}, 2.33f, true),
    {},
    cut({t::NFB_EIZ_E, t::NFB_EIZ_X}, 12.29f, true),
    ramp({t::NFB_EDISSIZ1_E, t::NFB_EDISSIZ1_X}, 17.3f),
    ramp({t::NFB_EDISSIZ2_E, t::NFB_EDISSIZ2_X}, 20.2f),
};

// NF -> N + F of the B set, looked up 2.6 eV lower: 0 below 4.2 eV there,
// a rise from 4.2 eV to the first point (4.29 eV), 1/E beyond 150 eV. The
// row reports the threshold 4.29 eV; its cross section starts at 6.8 eV.
float nfb_dissociation(float E) {
  const auto& ED = t::NFB_EDISS_E;
  const auto& XD = t::NFB_EDISS_X;
  const float EE = std::max(0.0f, E - 2.6f);
  if (EE < 4.2f) return 0.0f;
  if (EE <= ED.front()) return 1e-16f * (XD.front() * ((EE + 0.09f) - 4.29f) / ((ED.front() + 0.09f) - 4.29f));
  if (EE <= ED.back()) return 1e-16f * xintrp(EE, ED, XD);
  return 1e-16f * (XD.back() * ED.back() / EE);
}

// The metastable radicals: de-excitation to the B-set ground state, a table
// of its own with THRESH 0 (no detailed balance is applied to it), and
// dissociation into N + F above the row's threshold.
constexpr XsRow kNf1d[2] = {
    {"E + NF1D > NFB + E", "NFB", 3209, 0.0f, 0.0f},
    {"E + NF1D > N + F + E", "N", 3210, 2.95f, 2.5f, "F"},
};
const NfRow kNf1dTab[2] = {
    tab({t::NF1D_ESUPEL_E, t::NF1D_ESUPEL_X}, Tail::InvE),
    cut({t::NF1D_EDISS_E, t::NF1D_EDISS_X}, 2.95f, true),
};
constexpr XsRow kNf1s[2] = {
    {"E + NF1S > NFB + E", "NFB", 3211, 0.0f, 0.0f},
    {"E + NF1S > N + F + E", "N", 3212, 3.17f, 2.5f, "F"},
};
const NfRow kNf1sTab[2] = {
    tab({t::NF1S_ESUPEL_E, t::NF1S_ESUPEL_X}, Tail::InvE),
    cut({t::NF1S_EDISS_E, t::NF1S_EDISS_X}, 3.17f, true),
};

// ----------------------------------------------------------------- C set
// The vibrational rows (3) take NF3B process 3 (0 up to 0.128 eV, although
// they report 0.13 eV); NFC rows 4 and 5 take NFB processes 4 and 5.

constexpr XsRow kNf3c[11] = {
    {"NF3C-MOMENTUM TRANSFER", "NF3C", 3271, 0.0f, 0.0f},
    {"NF3C-DISS ATTACHMENT", "NF2C", 3272, 0.0f, 0.0f, "F-", {}, -1},
    {"NF3C-VIB", "NF3C", 3273, 0.13f, 2.5f},
    {"NF3C-DISS NFC + F2", "NFC", 3274, 8.63f, 2.5f, "F2"},
    {"NF3C-DISS NF2C 1", "NF2C", 3275, 10.21f, 2.5f, "F"},
    {"NF3C-DISS NF2C 2", "NF2C", 3276, 12.45f, 2.5f, "F"},
    {"NF3C-IONIZATION NF3^", "NF3^", 3277, 12.94f, 2.5f, {}, {}, 1, 12.94f, 12.94f},
    {"NF3C-IONIZATION NF2^", "NF2^", 3278, 15.47f, 2.5f, "F", {}, 1, 15.47f, 15.47f},
    {"NF3C-IONIZATION NF^", "NF^", 3279, 18.77f, 2.5f, "F", "F", 1, 18.77f, 18.77f},
    {"NF3C-IONIZATION N^", "N^", 3280, 21.88f, 2.5f, "F", "2F", 1, 21.88f, 21.88f},
    {"NF3C-IONIZATION F^", "F^", 3281, 15.47f, 2.5f, "NF2C", {}, 1, 15.47f, 15.47f},
};
const NfRow kNf3cTab[11] = {
    tab({t::NF3C_EMT_E, t::NF3C_EMT_X}, Tail::InvE),
    tab({t::NF3C_EDA_E, t::NF3C_EDA_X}, Tail::Fourth),
    {},
    tab({t::NF3C_EDISS1_E, t::NF3C_EDISS1_X}, Tail::Cube),
    tab({t::NF3C_EDISS2_E, t::NF3C_EDISS2_X}, Tail::Cube),
    tab({t::NF3C_EDISS3_E, t::NF3C_EDISS3_X}, Tail::Cube),
    tab({t::NF3C_EIZ_E, t::NF3C_EIZ_X}, Tail::InvE),
    tab({t::NF3C_EDISSIZ1_E, t::NF3C_EDISSIZ1_X}, Tail::InvE),
    tab({t::NF3C_EDISSIZ2_E, t::NF3C_EDISSIZ2_X}, Tail::InvE),
    tab({t::NF3C_EDISSIZ3_E, t::NF3C_EDISSIZ3_X}, Tail::InvE),
    tab({t::NF3C_EDISSIZ4_E, t::NF3C_EDISSIZ4_X}, Tail::InvE),
};

constexpr XsRow kNf2c[10] = {
    {"NF2C-MOMENTUM TRANSFER", "NF2C", 3282, 0.0f, 0.0f},
    {"NF2C-DISS ATTACHMENT", "NFC", 3283, 0.0f, 0.0f, "F-", {}, -1},
    {"NF2C-VIB", "NF2C", 3284, 0.13f, 2.5f},
    {"NF2C-DISS NFC", "NFC", 3285, 5.21f, 2.5f, "F"},
    {"NF2C-DISS NF1D", "NF1D", 3286, 7.43f, 2.5f, "F"},
    {"NF2C-DISS NF1S", "NF1S", 3287, 8.91f, 2.5f, "F"},
    {"NF2C-IONIZATION NF2^", "NF2^", 3288, 11.63f, 2.5f, {}, {}, 1, 11.63f, 11.63f},
    {"NF2C-IONIZATION NF^", "NF^", 3289, 14.92f, 2.5f, "F", {}, 1, 14.92f, 14.92f},
    {"NF2C-IONIZATION N^", "N^", 3290, 18.05f, 2.5f, "F", "F", 1, 18.05f, 18.05f},
    {"NF2C-IONIZATION F^", "F^", 3291, 14.92f, 2.5f, "NFC", {}, 1, 14.92f, 14.92f},
};
const NfRow kNf2cTab[10] = {
    tab({t::NF2C_EMT_E, t::NF2C_EMT_X}, Tail::InvE),
    tab({t::NF2C_EDA_E, t::NF2C_EDA_X}, Tail::Fourth),
    {},
    tab({t::NF2C_EDISS1_E, t::NF2C_EDISS1_X}, Tail::InvE),
    tab({t::NF2C_EDISS2_E, t::NF2C_EDISS2_X}, Tail::Power, 2.0f),
    tab({t::NF2C_EDISS3_E, t::NF2C_EDISS3_X}, Tail::InvE),
    tab({t::NF2C_EIZ_E, t::NF2C_EIZ_X}, Tail::InvE),
    tab({t::NF2C_EDISSIZ1_E, t::NF2C_EDISSIZ1_X}, Tail::InvE),
    tab({t::NF2C_EDISSIZ2_E, t::NF2C_EDISSIZ2_X}, Tail::InvE),
    tab({t::NF2C_EDISSIZ3_E, t::NF2C_EDISSIZ3_X}, Tail::InvE),
};

constexpr XsRow kNfc[10] = {
    {"NFC-MOMENTUM TRANSFER", "NFC", 3292, 0.0f, 0.0f},
    {"NFC-DISS ATTACHMENT", "N", 3293, 0.0f, 0.0f, "F-", {}, -1},
    {"NFC-VIB", "NFC", 3294, 0.13f, 2.5f},
    {"NFC-METASTABLE NF1D", "NF1D", 3295, 1.37f, 2.5f},
    {"NFC-METASTABLE NF1S", "NF1S", 3296, 2.33f, 2.5f},
    {"NFC-DISS N(4S)", "N", 3297, 9.71f, 2.5f, "F"},
    {"NFC-DISS N(2D)", "N*", 3298, 5.75f, 2.5f, "F"},
    {"NFC-IONIZATION NF^", "NF^", 3299, 12.1f, 2.5f, {}, {}, 1, 12.1f, 12.1f},
    {"NFC-IONIZATION N^", "N^", 3300, 15.22f, 2.5f, "F", {}, 1, 15.22f, 15.22f},
    {"NFC-IONIZATION F^", "F^", 3301, 15.22f, 2.5f, "N", {}, 1, 15.22f, 15.22f},
};
// The attachment reads the B set's table, whose own row is 0 above it.
const NfRow kNfcTab[10] = {
    tab({t::NFC_EMT_E, t::NFC_EMT_X}, Tail::InvE),
    tab(kNfbDa, Tail::Fourth),
    {}, {}, {},
    tab({t::NFC_EDISS1_E, t::NFC_EDISS1_X}, Tail::InvE),
    tab({t::NFC_EDISS2_E, t::NFC_EDISS2_X}, Tail::Power, 6.0f),
    tab({t::NFC_EIZ_E, t::NFC_EIZ_X}, Tail::Sqrt),
    tab({t::NFC_EDISSIZ1_E, t::NFC_EDISSIZ1_X}, Tail::InvE),
    tab({t::NFC_EDISSIZ2_E, t::NFC_EDISSIZ2_X}, Tail::InvE),
};

}  // namespace

float xnf3xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNf3)) return 0.0f;
  return nf_row(E, kNf3Tab[I - 1]);
}

float xnf2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNf2)) return 0.0f;
  return nf_row(E, kNf2Tab[I - 1]);
}

float xnfxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNf)) return 0.0f;
  return nf_row(E, kNfTab[I - 1]);
}

float xnf3axs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNf3a)) return 0.0f;
  return nf3a_process(E, I);
}

float xnf2axs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNf2a)) return 0.0f;
  if (I == 6) return nf_row(E, tab(kNf2Ion, kLn, 1.0f));
  return borrowed(xnf3axs, kNf2aFrom[I - 1], E);
}

float xnfaxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNfa)) return 0.0f;
  if (I == 5) return nf_row(E, tab(kNfIon, kLn, 1.0f));
  return borrowed(xnf3axs, kNfaFrom[I - 1], E);
}

float xnf3bxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNf3b)) return 0.0f;
  if (I == 3) return nf3_vibration(E);
  return nf_row(E, kNf3bTab[I - 1]);
}

float xnf2bxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNf2b)) return 0.0f;
  if (I == 3) return nf3_vibration(E);
  return nf_row(E, kNf2bTab[I - 1]);
}

float xnfbxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNfb)) return 0.0f;
  if (I == 3) return nf3_vibration(E);
  if (I == 6) return nfb_dissociation(E);
  return nf_row(E, kNfbTab[I - 1]);
}

float xnf1dxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNf1d)) return 0.0f;
  return nf_row(E, kNf1dTab[I - 1]);
}

float xnf1sxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNf1s)) return 0.0f;
  return nf_row(E, kNf1sTab[I - 1]);
}

float xnf3cxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNf3c)) return 0.0f;
  if (I == 3) return borrowed(xnf3bxs, 3, E);
  return nf_row(E, kNf3cTab[I - 1]);
}

float xnf2cxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNf2c)) return 0.0f;
  if (I == 3) return borrowed(xnf3bxs, 3, E);
  return nf_row(E, kNf2cTab[I - 1]);
}

float xnfcxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNfc)) return 0.0f;
  if (I == 3) return borrowed(xnf3bxs, 3, E);
  if (I == 4 || I == 5) return borrowed(xnfbxs, I, E);
  return nf_row(E, kNfcTab[I - 1]);
}

}  // namespace duvo
