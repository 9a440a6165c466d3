// The boron fluorides "BF3", "BF2", "BF", the boron atom "B" and the ions
// "BF2^", "BF^", "B^". Tables in units of 1e-16 cm^2. The radicals BF2 and BF
// are modelled on NF2 and NF: every process but the ionisation takes the
// nitrogen fluoride's curve, its threshold and its tail, under the radical's
// own titles, products and special numbers. Boron takes the nitrogen atom's
// momentum transfer.
#include <cmath>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// The ln(E)/E continuation written as XS(N) r ln(E) / ln(E(N)).
constexpr Tail kLn = Tail::PowerLog;

constexpr XsRow kBf3[9] = {
    {"BF3-MOMENTUM TRANSFER", "BF3", 2172, 0.0f, 0.0f},
    {"E + BF3 > BF3-V4 + E", "BF3v4", 2173, 0.06f, 1.5f},
    {"E + BF3 > BF3-V2 + E", "BF3v2", 2174, 0.087f, 1.5f},
    {"E + BF3 > BF3-V1 + E", "BF3v1", 2175, 0.11f, 1.5f},
    {"E + BF3 > BF3-V3 + E", "BF3v3", 2176, 0.18f, 1.5f},
    {"E + BF3 > BF3-Vibharm + E", "BF3vh", 2177, 1.1f, 1.5f},
    {"E + BF3 > BF2 + F-", "F-", 2178, 10.0f, 0.0f, "BF2", {}, -1},
    {"E + BF3 > BF2 + F + E", "BF2", 2179, 11.0f, 2.5f, "F"},
    {"E + BF3 > BF2^ + F + E + E", "BF2^", 2180, 16.0f, 3.0f, "F", {}, 1, 15.0f, 16.0f},
};
// Every BF3 table is read log-log; the vibrational and attachment tables end
// in 0.
const XsTailedTab kBf3Tab[9] = {
    {{t::BF3_EBF3MT_E, t::BF3_EBF3MT_X}, Tail::Pow15},
    {{t::BF3_EBF3V4_E, t::BF3_EBF3V4_X}, Tail::InvE},
    {{t::BF3_EBF3V2_E, t::BF3_EBF3V2_X}, Tail::InvE},
    {{t::BF3_EBF3V1_E, t::BF3_EBF3V1_X}, Tail::InvE},
    {{t::BF3_EBF3V3_E, t::BF3_EBF3V3_X}, Tail::InvE},
    {{t::BF3_EBF3VH_E, t::BF3_EBF3VH_X}, Tail::InvE},
    {{t::BF3_EBF3A_E, t::BF3_EBF3A_X}, Tail::Clamp},
    {{t::BF3_EBF3E1_E, t::BF3_EBF3E1_X}, Tail::Power, 2.0f},
    {{t::BF3_EBF3I_E, t::BF3_EBF3I_X}, kLn, 1.0f},
};

// BF2: processes 1 to 5 and 7 are NF2's (thresholds and XNSCAT included),
// process 6 is its own ionisation.
constexpr XsRow kBf2[7] = {
    {"BF2-MOM", "BF2", 2183, 0.0f, 0.0f},
    {"BF2-VIB1", "BF2", 2184, 0.0643f, 0.0f},
    {"BF2-VIB2", "BF2", 2185, 0.1371f, 0.0f},
    {"BF2 > BF + F", "BF", 2186, 5.6f, 0.0f, "F"},
    {"BF2 > B + F + F", "B", 2187, 8.9f, 0.0f, "F", "F"},
    {"BF2 > BF2^", "BF2^", 2188, 9.4f, 2.5f, {}, {}, 1, 9.4f, 9.4f},
    {"BF2 > BF + F-", "BF", 2189, 0.15f, 0.0f, "F-", {}, -1},
};
// NF2's curves of its processes 1 to 5 and 7 (units of 1e-16 cm^2).
const XsTailedTab kNf2Tab[7] = {
    {{t::NF3_EMOMT_E, t::NF3_EMOMT_X}, Tail::InvE},
    {{t::NF3_EV1_E, t::NF3_EV1_X}, Tail::Power, 2.0f},
    {{t::NF3_EV2_E, t::NF3_EV2_X}, kLn, 1.0f},
    {{t::NF3_EE1_E, t::NF3_EE1_X}, kLn, 1.0f},
    {{t::NF3_EE2_E, t::NF3_EE2_X}, kLn, 1.0f},
    {},
    {{t::NF2_EAT_E, t::NF2_EAT_X}, Tail::Clamp},
};

// BF: processes 1 to 3 are NF's, process 4 its own ionisation.
constexpr XsRow kBf[4] = {
    {"BF-MOM", "BF", 2190, 0.0f, 0.0f},
    {"BF-VIB2", "BF", 2191, 0.1371f, 0.0f},
    {"BF > B + F", "B", 2192, 5.6f, 0.0f, "F"},
    {"BF > BF^", "BF^", 2193, 11.1f, 2.5f, {}, {}, 1, 11.1f, 11.1f},
};
const XsTailedTab kNfTab[3] = {
    {{t::NF3_EMOMT_E, t::NF3_EMOMT_X}, Tail::InvE},
    {{t::NF3_EV2_E, t::NF3_EV2_X}, kLn, 1.0f},
    {{t::NF3_EE1_E, t::NF3_EE1_X}, kLn, 1.0f},
};

// Boron: every row, the ionisation included, reports XNSCAT 0.5 and ICOLION
// 0 (no secondary-electron parameters).
constexpr XsRow kB[7] = {
    {"B-MOMENTUM", "B", 2194, 0.0f, 0.5f},     {"B 2P-4P", "B*", 2195, 3.536f, 0.5f},
    {"B 2P-3S", "B*", 2196, 4.904f, 0.5f},     {"B 2P-2D", "B*", 2197, 5.712f, 0.5f},
    {"B 2P-3P", "B*", 2198, 6.017f, 0.5f},     {"B 2P-3D", "B*", 2199, 6.788f, 0.5f},
    {"B ION", "B^", 2200, 8.992f, 0.5f},
};
// The excitations of rows 2, 4, 5 and 6 (row 3 has its own continuation).
const XsTailedTab kBExc[5] = {
    {{t::B_E2P_E, t::B_E2P_X}, Tail::Power, 2.0f},
    {},
    {{t::B_E2D_E, t::B_E2D_X}, Tail::InvE},
    {{t::B_E3P_E, t::B_E3P_X}, Tail::InvE},
    {{t::B_E3D_E, t::B_E3D_X}, Tail::Power, 0.35f},
};

// The recombinations that leave XNSCAT as they find it report the elastic
// row's 0; B+'s elastic row, which leaves ICOLION, reports 0.
constexpr XsRow kBf2p[2] = {{"BF2+ -ELASTIC", "BF2^", 2181, 0.0f, 0.0f},
                            {"BF2+ -RECOMBINATION", "BF2", 2182, 0.001f, 0.0f, {}, {}, -1}};
constexpr XsRow kBfp[2] = {{"BF+ -ELASTIC", "BF^", 2207, 0.0f, 0.0f},
                           {"BF+ -RECOMBINATION", "B", 2208, 0.001f, 0.0f, "F", {}, -1}};
constexpr XsRow kBp[2] = {{"B+ -ELASTIC", "B^", 2203, 0.0f, 0.0f},
                          {"B+ -RECOMBINATION", "B", 2204, 0.0001f, 0.0f, {}, {}, -1}};

float atomic_recombination(float E, int) { return inverse_energy_xs(7.2e-21f, E); }

}  // namespace

float bf3xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kBf3)) return 0.0f;
  return 1e-16f * xs_log_table(E, kBf3Tab[I - 1]);
}

float bf2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kBf2)) return 0.0f;
  if (I == 6) return 1e-16f * xs_log_table(E, {{t::BF2_EION_E, t::BF2_EION_X}, kLn, 1.0f});
  return 1e-16f * xs_table(E, kNf2Tab[I - 1]);
}

float bfxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kBf)) return 0.0f;
  if (I == 4) return 1e-16f * xs_log_table(E, {{t::BF_EION_E, t::BF_EION_X}, kLn, 1.0f});
  return 1e-16f * xs_table(E, kNfTab[I - 1]);
}

float bxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kB)) return 0.0f;
  switch (I) {
    case 1: return borrowed(xnxs, 1, E);
    case 3: {
      // 2P -> 3S: X_N (E_N/E) (ln E / ln E_N)^2 beyond the table.
      const float EN = t::B_E3S_E.back();
      if (E <= EN) return 1e-16f * xintrp(E, t::B_E3S_E, t::B_E3S_X);
      const float g = std::log(E) / std::log(EN);
      return 1e-16f * t::B_E3S_X.back() * (EN / E) * (g * g);
    }
    case 7: {
      // Single plus twice the double ionisation (0 below 40 eV), formed as
      // s2 + (s1 + s2).
      const float s1 = xs_log_table(E, {{t::B_EION_E, t::B_EION_X}, Tail::InvE});
      const float s2 = xs_log_table(E, {{t::B_EDION_E, t::B_EDION_X}, Tail::InvE});
      return 1e-16f * (s2 + (s1 + s2));
    }
    default: return 1e-16f * xs_table(E, kBExc[I - 2]);
  }
}

float bf2pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kBf2p, molecular_recombination); }
float bfpxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kBfp, molecular_recombination); }
float bpxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kBp, atomic_recombination); }

}  // namespace duvo
