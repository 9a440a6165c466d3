// Atomic hydrogen and its lumped excited levels ("H", "H*", "H**", "H***"),
// its ions ("H^", "H-"), molecular hydrogen ("H2"), a lumped excited molecule
// ("H2*") and the molecular ions ("H2^", "H3^").
#include <algorithm>
#include <cmath>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// ------------------------------------------------------------ atomic forms
// Elastic scattering of the atom and its excited levels: a polynomial in
// x = 0.5927 sqrt(E) up to 8 eV (E clamped at 0.001 eV), a power law above.
float atomic_elastic(float E) {
  if (E <= 8.0f) {
    const float x = 0.5927f * std::sqrt(std::max(E, 0.001f));
    const float x2 = x * x;
    const float x3 = x2 * x;
    const float x4 = x3 * x;
    const float x5 = x4 * x;
    return (39.48f + 44.96f * x - 258.3f * x2 + 341.0f * x3 - 189.3f * x4 + 38.19f * x5) * 1e-16f;
  }
  return 3.068e-15f / std::pow(E, 0.819f);
}

// Optically allowed excitation (Drawin form) above its threshold T.
float atomic_excitation(float E, float T, float F, float ALPHA, float BETA) {
  if (!(E / T > 1.0f)) return 0.0f;
  return drawin_xs(E, T, F, ALPHA, BETA);
}

// Ionisation of the ground state: 2.34e-16 (u - 1) ln(1.25 u) / u^2, u = E / T.
float ground_ionisation(float E, float T) {
  const float u = E / T;
  if (!(u > 1.0f)) return 0.0f;
  return 2.34e-16f * (u - 1.0f) * std::log(1.25f * u) / (u * u);
}

// Ionisation of an excited level of binding energy T (Vriens, one shell).
float excited_ionisation(float E, float T) { return E > T ? vriens(E, T, 1.0f) : 0.0f; }

// One excited level: its rows, the lower states its de-excitations borrow
// (function and process, rows 2 .. 1 + ndown) and the excitation strength of
// its upward rows.
struct AtomLevel {
  std::span<const XsRow> rows;
  SpeciesXsFn lower[3];
  int lower_process[3];
  int ndown;
};

constexpr XsRow kH[5] = {
    {"H -ELASTIC", "H", 25, 0.0f, 0.0f},
    {"H > H*", "H*", 26, 10.09f, 2.5f},
    {"H > H**", "H**", 27, 11.96f, 2.5f},
    {"H > H***", "H***", 28, 12.71f, 2.5f},
    {"H > H+", "H^", 29, 13.56f, 2.5f, {}, {}, 1, 12.0f, 13.56f},
};
constexpr XsRow kHs[5] = {
    {"H* -ELASTIC", "H*", 2386, 0.0f, 0.0f},
    {"H*  > H", "H", 2387, -10.09f, 2.5f},
    {"H*  > H**", "H**", 2388, 1.87f, 2.5f},
    {"H*  > H***", "H***", 2510, 2.62f, 2.5f},
    {"H*  > H^", "H^", 2389, 3.47f, 2.5f, {}, {}, 1, 12.0f, 3.47f},
};
constexpr XsRow kHss[5] = {
    {"H** -ELASTIC", "H**", 2390, 0.0f, 0.0f},
    {"H**  > H", "H", 2391, -11.96f, 2.5f},
    {"H**  > H*", "H*", 2392, -1.87f, 2.5f},
    {"H**  > H***", "H***", 2511, 0.75f, 2.5f},
    {"H**  > H^", "H^", 2393, 1.6f, 2.5f, {}, {}, 1, 12.0f, 1.6f},
};
constexpr XsRow kHsss[5] = {
    {"H*** -ELASTIC", "H***", 2512, 0.0f, 0.0f},
    {"H***  > H", "H", 2513, -12.71f, 2.5f},
    {"H***  > H*", "H*", 2514, -2.62f, 2.5f},
    {"H***  > H**", "H**", 2515, -0.75f, 2.5f},
    {"H***  > H^", "H^", 2516, 0.85f, 2.5f, {}, {}, 1, 12.0f, 0.85f},
};

// The excited levels: elastic (row 1), de-excitations to the lower states
// (rows 2 .. 1 + ndown, detailed balance with the guard 0.001 eV), upward
// excitations (F = 0.08, ALPHA = 1, BETA = 1.25), ionisation (row 5).
float excited_atom(float E, int I, XsDescriptor& d, const AtomLevel& L) {
  if (!xs_start(I, d, L.rows)) return 0.0f;
  if (I == 1) return atomic_elastic(E);
  if (I == 5) return excited_ionisation(E, d.THRESH);
  if (I - 2 < L.ndown) {
    const int k = I - 2;
    return superelastic(L.lower[k], L.lower_process[k], E, -d.THRESH, 0.001f);
  }
  return atomic_excitation(E, d.THRESH, 0.08f, 1.0f, 1.25f);
}

// -------------------------------------------------------------- atomic ions
float rec_hp(float E, int) { return inverse_energy_xs(9.45e-21f, E); }
const XsTab kDetach{t::HM_DETACH_E, t::HM_DETACH_X};
float detach_hm(float E, int) { return xs_table(E, kDetach, Tail::LnE); }

constexpr XsRow kHp[2] = {{"H+ -ELASTIC", "H^", 30, 0.0f, 0.0f},
                          {"H+ -RECOMBINATION", "H", 31, 1.0e-4f, 0.0f, {}, {}, -1}};
constexpr XsRow kHm[2] = {{"H- -ELASTIC", "H-", 2742, 0.0f, 0.5f},
                          {"H- -DETACHMENT", "H", 2743, 1.55f, 2.0f, {}, {}, 1}};

// ---------------------------------------------------------- molecular hydrogen
// Process tables of "H2" with their weights; every table keeps its last value
// above its last energy.
struct H2Process {
  XsTab tab;
  float weight;
};
const H2Process kH2Tab[11] = {
    {{t::H2_MT_E, t::H2_MT_X}, 0.85f},     {{t::H2_R02_E, t::H2_R02_X}, 1.0f},
    {{t::H2_R13_E, t::H2_R13_X}, 1.0f},    {{t::H2_V01_E, t::H2_V01_X}, 1.0f},
    {{t::H2_V02_E, t::H2_V02_X}, 1.0f},    {{t::H2_B3S_E, t::H2_B3S_X}, 1.0f},
    {{t::H2_C3P_E, t::H2_C3P_X}, 0.464f},  {{t::H2_DN_E, t::H2_DN_X}, 1.0f},
    {{t::H2_ION_E, t::H2_ION_X}, 1.0f},    {{t::H2_HA_E, t::H2_HA_X}, 1.0f},
    {{t::H2_B1S_E, t::H2_B1S_X}, 0.995f},
};
constexpr XsRow kH2[11] = {
    {"H2-ELASTIC", "H2", 10, 0.0f, 0.0f},
    {"H2-ROTATIONAL (0-2)", "H2R1", 11, 0.0439f, 2.0f},
    {"H2-ROTATIONAL (1-3)", "H2R2", 12, 0.0727f, 2.0f},
    {"H2 > H2(V=1)", "H2V1", 13, 0.516f, 2.0f},
    {"H2 > H2(V=2)", "H2V2", 14, 1.003f, 2.0f},
    {"H2 > H2(b 3 SIGMA)", "H2*", 15, 8.8f, 2.0f},
    {"H2 > H2(c 3 PI)", "H2*", 16, 11.87f, 2.0f},
    {"H2 > H + H", "H", 17, 8.8f, 2.0f, "H"},
    {"H2 > H2+", "H2^", 18, 15.425f, 2.0f, {}, {}, 1, 8.3f, 15.425f},
    {"H2 > H*(ALPHA)", "H*", 19, 16.6f, 2.0f, "H"},
    {"H2 > H + H", "H", 20, 11.37f, 2.0f, "H"},
};
constexpr XsRow kH2s[3] = {
    {"H2* -ELASTIC", "H2*", 2394, 0.0f, 0.0f},
    {"H2*  > H2", "H2", 2395, -8.8f, 2.5f},
    {"H2*  > H2^", "H2^", 2396, 6.63f, 2.5f, {}, {}, 1, 12.0f, 6.63f},
};

// ----------------------------------------------------------- molecular ions
const XsTab kH2pDis{t::H2P_PDIS_E, t::H2P_PDIS_X};
const XsTab kH2pDr{t::H2P_PDR_E, t::H2P_PDR_X};
const XsTab kH2pDa{t::H2P_PDA_E, t::H2P_PDA_X};
const XsTab kH3pDis{t::H3P_PDIS_E, t::H3P_PDIS_X};
const XsTab kH3pDr{t::H3P_PDR_E, t::H3P_PDR_X};
const XsTab kH3pDr2{t::H3P_PDR2_E, t::H3P_PDR2_X};
const XsTab kH3pDr3{t::H3P_PDR3_E, t::H3P_PDR3_X};
const XsTab kH3pDiss{t::H3P_PDISS_E, t::H3P_PDISS_X};

// A table in units of 1e-17 cm^2 that falls as 1/E above its last energy,
// below its first energy E1 continued by `low` (a factor on the first value).
template <class Low>
float ion_table_1e17(float E, const XsTab& tab, Low low) {
  const float E1 = tab.E.front();
  if (E <= E1) return tab.X.front() * 1e-17f * low(E1);
  return xs_table(E, tab, Tail::InvE) * 1e-17f;
}
// Dissociative recombination: the first value times E1 / (E + 0.01) below E1.
float recombination_1e17(float E, const XsTab& tab) {
  return ion_table_1e17(E, tab, [E](float E1) { return E1 / (E + 0.01f); });
}

float h2p_processes(float E, int I) {
  switch (I) {
    case 2:  // rises linearly by 30 % from E1 down to E = 0
      return ion_table_1e17(E, kH2pDis, [E](float E1) { return 1.0f + 0.3f * (E1 - E) / E1; });
    case 3: return recombination_1e17(E, kH2pDr);
    default: return xs_table(E, kH2pDa, Tail::InvE);
  }
}
float h3p_processes(float E, int I) {
  switch (I) {
    case 2: return xs_table(E, kH3pDis, Tail::InvE) * 1e-17f;
    case 3: return recombination_1e17(E, kH3pDr);
    case 4: return xs_table(E, kH3pDr2.E, kH3pDr2.X, Tail::Power, 2.0f);
    case 5: return xs_table(E, kH3pDr3.E, kH3pDr3.X, Tail::Power, 2.0f);
    default: return xs_table(E, kH3pDiss, Tail::LnE);
  }
}

constexpr XsRow kH2p[4] = {
    {"H2+ -ELASTIC", "H2^", 21, 0.0f, 0.0f},
    {"H2+ > H+ + H", "H^", 22, 0.001f, 0.0f, "H"},
    {"H2+ > H + H", "H", 23, 0.001f, 0.0f, "H", {}, -1},
    {"H2+ > H+ + H-", "H^", 2725, 0.001f, 0.0f, "H-", {}, -1},
};
constexpr XsRow kH3p[6] = {
    {"H3+ -ELASTIC", "H3^", 2240, 0.0f, 0.0f},
    {"H3+ > H+ + H", "H^", 2241, 14.9f, 0.0f, "H2"},
    {"H3+ > H + H2", "H", 24, 0.001f, 0.0f, "H2", {}, -1},
    {"H3+ > H2 + H", "H2", 2726, 0.001f, 0.0f, "H", {}, -1},
    {"H3+ > H + H + H", "H", 2727, 0.001f, 0.0f, "H", "H", -1},
    {"H3+ > H^ + H + H", "H^", 2728, 17.8f, 0.0f, "H", "H"},
};

}  // namespace

float hxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kH)) return 0.0f;
  switch (I) {
    case 1: return atomic_elastic(E);
    case 2: return atomic_excitation(E, d.THRESH, 0.4162f, 1.0f, 1.25f);
    case 3: return atomic_excitation(E, d.THRESH, 0.0791f, 1.0f, 1.77f);
    case 4: return atomic_excitation(E, d.THRESH, 0.02899f, 1.0f, 2.03f);
    default: return ground_ionisation(E, d.THRESH);
  }
}

float hsxs(float E, int I, XsDescriptor& d) {
  static constexpr AtomLevel L{kHs, {hxs}, {2}, 1};
  return excited_atom(E, I, d, L);
}
float hssxs(float E, int I, XsDescriptor& d) {
  static constexpr AtomLevel L{kHss, {hxs, hsxs}, {3, 3}, 2};
  return excited_atom(E, I, d, L);
}
float hsssxs(float E, int I, XsDescriptor& d) {
  static constexpr AtomLevel L{kHsss, {hxs, hsxs, hssxs}, {4, 4, 4}, 3};
  return excited_atom(E, I, d, L);
}

float hpxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kHp, rec_hp); }
float hmxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kHm, detach_hm); }

float h2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kH2)) return 0.0f;
  if (I == 1) d.IUNK = 7;
  const H2Process& p = kH2Tab[I - 1];
  return p.weight * xs_lookup(E, p.tab);
}

float h2sxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kH2s)) return 0.0f;
  switch (I) {
    case 1: return borrowed(h2xs, 1, E);
    case 2: return superelastic(h2xs, 6, E, 8.8f, 0.001f);
    default: return excited_ionisation(E, d.THRESH);
  }
}

float h2pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kH2p, h2p_processes); }
float h3pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kH3p, h3p_processes); }

}  // namespace duvo
