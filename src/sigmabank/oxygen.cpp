// Molecular oxygen: the ground state ("O2"), its vibrationally excited form
// ("O2V"), the singlet metastables ("O2*", "O2*1S") and the ions ("O2^",
// "O2-"). The excited states take most processes from the ground state: at
// the same energy, at the energy raised by their excitation energy scaled by
// (T_k / THRESH)^2, or by detailed balance for a de-excitation.
#include <algorithm>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// Tables of o2xs processes 1 to 15 and 17 (1e-16 cm^2) with their continuation.
const XsTailedTab kO2Tab[18] = {
    {{t::O2_MT_E, t::O2_MT_X}, Tail::InvE},   {{t::O2_A2B_E, t::O2_A2B_X}, Tail::Clamp},
    {{t::O2_ROT_E, t::O2_ROT_X}, Tail::Clamp}, {{t::O2_V1_E, t::O2_V1_X}, Tail::Clamp},
    {{t::O2_V2_E, t::O2_V2_X}, Tail::Clamp},   {{t::O2_V3_E, t::O2_V3_X}, Tail::Clamp},
    {{t::O2_V4_E, t::O2_V4_X}, Tail::Clamp},   {{t::O2_SD_E, t::O2_SD_X}, Tail::Clamp},
    {{t::O2_BSS_E, t::O2_BSS_X}, Tail::Clamp}, {{t::O2_V5_E, t::O2_V5_X}, Tail::Clamp},
    {{t::O2_V6_E, t::O2_V6_X}, Tail::Clamp},   {{t::O2_EL1_E, t::O2_EL1_X}, Tail::Clamp},
    {{t::O2_EL2_E, t::O2_EL2_X}, Tail::Clamp}, {{t::O2_EL3_E, t::O2_EL3_X}, Tail::LnE},
    {{t::O2_EL4_E, t::O2_EL4_X}, Tail::LnE},   {},
    {{t::O2_LINE_E, t::O2_LINE_X}, Tail::LnE}, {},
};
const XsTab kIon{t::O2_ION_E, t::O2_ION_X};
const XsTab kOp{t::O2_OP_E, t::O2_OP_X};

constexpr XsRow kO2[18] = {
    {"O2-MOMENTUM", "O2", 400, 0.0f, 0.5f},
    {"O2-ATTACHMENT TWO BODY", "O-", 401, 0.0f, 0.5f, "O", {}, -1},
    {"O2-ROTATIONAL", "O2R", 402, 0.02f, 0.5f},
    {"O2-VIB 1", "O2V1", 403, 0.19f, 0.5f},
    {"O2-VIB 2", "O2V2", 404, 0.38f, 0.5f},
    {"O2-VIB 3", "O2V3", 405, 0.57f, 0.5f},
    {"O2-VIB 4", "O2V4", 406, 0.75f, 0.5f},
    {"O2-SINGLET DELTA", "O2*", 407, 0.977f, 0.5f},
    {"O2-B-SINGLET SIGMA", "O2*1S", 408, 1.627f, 0.5f},
    {"O2-VIB 5", "O2V5", 409, 0.19f, 0.5f},
    {"O2-VIB 6", "O2V6", 410, 0.38f, 0.5f},
    {"O2-ELECTRONIC 4.5EV", "O", 411, 4.5f, 0.5f, "O"},
    {"O2-ELECTRONIC 6EV", "O", 412, 6.0f, 0.5f, "O"},
    {"O2-ELECTRONIC 8.4EV", "O2*", 413, 8.4f, 0.5f},
    {"O2-ELECTRONIC 10EV", "O2*", 414, 10.0f, 0.5f},
    {"O2-IONIZATION", "O2^", 415, 12.06f, 0.5f, {}, {}, 1, 17.4f, 12.06f},
    {"02-130NM LINE EXCITE", "O", 416, 14.7f, 0.5f, "O"},
    {"O + O^ + E + E", "O", 417, 17.0f, 0.5f, "O^", {}, 1, 17.4f, 17.0f},
};

float dissociative_ionisation(float E) { return xs_table(E, kOp, Tail::LnE); }

// The ground-state process at E + D scaled by (T_k / THRESH)^2.
float shifted(SpeciesXsFn fn, int k, float E, float D, float THRESH, std::span<const XsRow> rows) {
  return borrowed_scaled(fn, k, E, D, rows[k - 1].EINEL, THRESH);
}

constexpr XsRow kO2V[13] = {
    {"O2V-MOMENTUM", "O2V", 2093, 0.0f, 0.5f},
    {"O2V > O- + O", "O-", 2094, 0.0f, 0.5f, "O", {}, -1},
    {"O2V-ROTATIONAL", "O2R", 2095, 0.02f, 0.5f},
    {"O2V > O2", "O2", 2096, -0.19f, 0.5f},
    {"O2V > O2*", "O2*", 2097, 0.787f, 0.5f},
    {"O2V > O2*1S", "O2*1S", 2098, 1.437f, 0.5f},
    {"O2V-ELECTRONIC 4.5eV", "O", 2099, 4.31f, 0.5f, "O"},
    {"O2V-ELECTRONIC 6.0eV", "O", 2100, 5.81f, 0.5f, "O"},
    {"O2V-ELECTRONIC 8.4eV", "O2*", 2101, 8.21f, 0.5f},
    {"O2V-ELECTRONIC 10 eV", "O2*", 2102, 9.81f, 0.5f},
    {"O2V-IONIZATION", "O2^", 2103, 11.87f, 0.5f, {}, {}, 1, 17.4f, 11.87f},
    {"O2V-130nm LINE EXCITE", "O", 2104, 14.51f, 0.5f, "O"},
    {"O2V > O^ + O + E + E", "O^", 2105, 16.81f, 0.5f, "O", {}, 1, 17.4f, 16.81f},
};
// Ground-state process of "O2V" processes 5 to 13 (shifted by 0.19 eV).
constexpr int kO2VFrom[14] = {0, 1, 2, 3, 4, 8, 9, 12, 13, 14, 15, 16, 17, 18};

constexpr XsRow kO2sd[19] = {
    {"O2*-MOMENTUM", "O2*", 2057, 0.0f, 0.5f},
    {"O2* > O- + O", "O-", 2058, 3.5f, 0.5f, "O", {}, -1},
    {"O2*-ROTATIONAL", "O2*", 2059, 0.02f, 0.5f},
    {"O2*-VIB 1", "O2*", 2060, 0.19f, 0.5f},
    {"O2*-VIB 2", "O2*", 2061, 0.38f, 0.5f},
    {"O2*-VIB 3", "O2*", 2062, 0.57f, 0.5f},
    {"O2*-VIB 4", "O2*", 2063, 0.75f, 0.5f},
    {"O2*-VIB 5", "O2*", 2064, 0.19f, 0.5f},
    {"O2*-VIB 6", "O2*", 2065, 0.38f, 0.5f},
    {"O2* > O2*1S", "O2*1S", 2066, 0.65f, 0.5f},
    {"O2* > O2", "O2", 2067, -0.977f, 0.5f},
    {"O2*-ELECTRONIC 4.5eV", "O", 2068, 3.523f, 0.5f, "O"},
    {"O2*-ELECTRONIC 6.0eV", "O", 2069, 5.023f, 0.5f, "O"},
    {"O2*-ELECTRONIC 8.4eV", "O2*", 2070, 7.423f, 0.5f},
    {"O2*-ELECTRONIC 10 eV", "O2*", 2071, 9.023f, 0.5f},
    {"O2*-IONIZATION", "O2^", 2072, 11.083f, 0.5f, {}, {}, 1, 17.4f, 11.083f},
    {"O2*-130nm LINE EXCITE", "O", 2073, 13.723f, 0.5f, "O"},
    {"O2* > O^ + O + E + E", "O^", 2074, 16.023f, 0.5f, "O", {}, 1, 17.4f, 16.023f},
    {"O2* > O2V", "O2V", 3150, -0.787f, 1.5f},
};

constexpr XsRow kO2ss[19] = {
    {"O2*1S-MOMENTUM", "O2*1S", 2075, 0.0f, 0.5f},
    {"O2*1S > O- + O", "O-", 2076, 2.85f, 0.5f, "O", {}, -1},
    {"O2*1S-ROTATIONAL", "O2*1S", 2077, 0.02f, 0.5f},
    {"O2*1S-VIB 1", "O2*1S", 2078, 0.19f, 0.5f},
    {"O2*1S-VIB 2", "O2*1S", 2079, 0.38f, 0.5f},
    {"O2*1S-VIB 3", "O2*1S", 2080, 0.57f, 0.5f},
    {"O2*1S-VIB 4", "O2*1S", 2081, 0.75f, 0.5f},
    {"O2*1S-VIB 5", "O2*1S", 2082, 0.19f, 0.5f},
    {"O2*1S-VIB 6", "O2*1S", 2083, 0.38f, 0.5f},
    {"O2*1S > O2*", "O2*", 2084, -0.65f, 0.5f},
    {"O2*1S > O2", "O2", 2085, -1.627f, 0.5f},
    {"O2*1S-ELECTRONIC 4.5eV", "O", 2086, 2.873f, 0.5f, "O"},
    {"O2*1S-ELECTRONIC 6.0eV", "O", 2087, 4.373f, 0.5f, "O"},
    {"O2*1S-ELECTRONIC 8.4eV", "O2*", 2088, 6.773f, 0.5f},
    {"O2*1S-ELECTRONIC 10 eV", "O2*", 2089, 8.373f, 0.5f},
    {"O2*1S-IONIZATION", "O2^", 2090, 10.433f, 0.5f, {}, {}, 1, 17.4f, 10.433f},
    {"O2*1S-130nm LINE EXCITE", "O", 2091, 13.073f, 0.5f, "O"},
    {"O2*1S > O^ + O + E + E", "O^", 2092, 15.373f, 0.5f, "O", {}, 1, 17.4f, 15.373f},
    {"O2*1S > O2V", "O2V", 3151, -1.437f, 1.5f},
};
// Ground-state process of the metastables' processes 3 to 9 (same energy)
// and 12 to 18 (shifted and scaled).
constexpr int kO2MetaFrom[19] = {0, 0, 0, 3, 4, 5, 6, 7, 10, 11, 0, 0, 12, 13, 14, 15, 16, 17, 18};

const XsTab kSdMT{t::O2_SDMT_E, t::O2_SDMT_X};
const XsTab kSdAT{t::O2_SDAT_E, t::O2_SDAT_X};
const XsTab kSsMT{t::O2_SSMT_E, t::O2_SSMT_X};
const XsTab kMD{t::O2_MD_E, t::O2_MD_X};

float rec_o2p(float E, int) { return power_law_xs(2.25e-15f, 0.1f, 1.0f, E); }
float det_o2m(float E, int) { return xs_table(E, kMD, Tail::LnE); }
constexpr XsRow kO2p[2] = {{"O2+ -ELASTIC", "O2^", 2258, 0.0f, 0.0f},
                           {"O2+ -RECOMBINATION", "O", 2259, 0.001f, 0.0f, "O", {}, -1}};
constexpr XsRow kO2m[2] = {{"O2- -MOMENTUM TRANSFER", "O2-", 2729, 0.0f, 0.0f},
                           {"E + O2- > O2 + E + E", "O2", 2730, 4.0f, 0.0f, {}, {}, 1, 10.0f, 4.0f}};

}  // namespace

float o2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kO2)) return 0.0f;
  if (I == 16) {
    // Ionisation that leaves the molecule whole: the total less the
    // dissociative part, never below 0.
    const float total = 1e-16f * xs_table(E, kIon, Tail::LnE);
    return std::max(0.0f, total - dissociative_ionisation(E));
  }
  if (I == 18) return dissociative_ionisation(E);
  return 1e-16f * xs_table(E, kO2Tab[I - 1]);
}

float o2vxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kO2V)) return 0.0f;
  if (I <= 3) return borrowed(o2xs, I, E);
  if (I == 4) return superelastic(o2xs, 4, E, 0.19f, 0.001f);
  return shifted(o2xs, kO2VFrom[I], E, 0.19f, d.THRESH, kO2);
}

float o2sdxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kO2sd)) return 0.0f;
  switch (I) {
    case 1: return 1e-16f * xs_table(E, kSdMT, Tail::InvE);
    case 2: return 1e-16f * xs_lookup(E, kSdAT);
    case 10: return born_bethe(E, 0.65f, 0.62f, 1.0f, 1.0f);
    case 11: return superelastic(o2xs, 8, E, 0.977f, 0.001f);
    case 19: return superelastic(o2vxs, 5, E, 0.787f, 0.001f);
    default:
      if (I <= 9) return borrowed(o2xs, kO2MetaFrom[I], E);
      return shifted(o2xs, kO2MetaFrom[I], E, 0.977f, d.THRESH, kO2);
  }
}

float o2ssxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kO2ss)) return 0.0f;
  switch (I) {
    case 1: return 1e-16f * xs_table(E, kSsMT, Tail::InvE);
    // The singlet-delta attachment (threshold 3.5 eV), 0.65 eV higher.
    case 2: return borrowed_scaled(o2sdxs, 2, E, 0.65f, 3.5f, d.THRESH);
    case 10: return superelastic(o2sdxs, 10, E, 0.65f, 0.001f);
    case 11: return superelastic(o2xs, 9, E, 1.627f, 0.001f);
    // Through "O2V" process 6, itself o2xs process 9 a further 0.19 eV up.
    case 19: return superelastic(o2vxs, 6, E, 1.437f, 0.001f);
    default:
      if (I <= 9) return borrowed(o2xs, kO2MetaFrom[I], E);
      return shifted(o2xs, kO2MetaFrom[I], E, 1.627f, d.THRESH, kO2);
  }
}

float o2pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kO2p, rec_o2p); }
float o2mxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kO2m, det_o2m); }

}  // namespace duvo
