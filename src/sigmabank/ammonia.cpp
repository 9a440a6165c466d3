// Ammonia ("NH3", "NH3V") and its radicals ("NH2", "NH"). The radicals use
// the ammonia tables for momentum transfer, vibration, attachment and
// dissociation, with ionisation tables of their own.
#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

const XsTab kMT{t::NH3_MT_E, t::NH3_MT_X};
const XsTab kV2{t::NH3_V2_E, t::NH3_V2_X};
const XsTab kV4{t::NH3_V4_E, t::NH3_V4_X};
const XsTab kV13{t::NH3_V13_E, t::NH3_V13_X};
const XsTab kAT{t::NH3_AT_E, t::NH3_AT_X};
const XsTab kE1{t::NH3_E1_E, t::NH3_E1_X};
const XsTab kE2{t::NH3_E2_E, t::NH3_E2_X};

// Processes 1 to 7 shared by the three molecules (cm^2; momentum transfer in
// 1e-16 cm^2 with the log fall-off, vibration and attachment without).
float ammonia_common(float E, int k) {
  switch (k) {
    case 1: return 1e-16f * xs_table(E, kMT, Tail::LnE);
    case 2: return xs_lookup(E, kV2);
    case 3: return xs_lookup(E, kV4);
    case 4: return xs_lookup(E, kV13);
    case 5: return xs_lookup(E, kAT);
    case 6: return xs_table(E, kE1, Tail::LnE);
    default: return xs_table(E, kE2, Tail::LnE);
  }
}

float ionisation(float E, const XsTab& tab) { return 1e-16f * xs_table(E, tab, Tail::LnE); }

constexpr XsRow kNH3[9] = {
    {"NH3-MOMENTUM TRANSFER", "NH3", 2244, 0.0f, 0.0f},
    {"NH3-VIB 2", "NH3V", 2245, 0.1162f, 0.0f},
    {"NH3-VIB 4", "NH3V", 2246, 0.196f, 0.0f},
    {"NH3-VIB 1,3", "NH3V", 2247, 0.405f, 0.0f},
    {"NH3-ATTACHMENT", "H-", 605, 4.5f, 0.0f, "NH2", {}, -1},
    {"NH3 > NH2 + H (E1)", "NH2", 606, 5.6f, 2.5f, "H"},
    {"NH3 > NH + 2H (E2)", "NH", 607, 8.9f, 2.5f, "H", "H"},
    {"NH3 > NH3+", "NH3^", 608, 10.2f, 2.5f, {}, {}, 1, 10.0f, 10.2f},
    {"NH3 > NH2+", "NH2^", 609, 16.0f, 2.5f, "H", {}, 1, 10.0f, 16.0f},
};

// The ammonia process that each process of "NH3V" takes; processes 4 to 7
// take it at E + 0.1162 eV, scaled by (E0 / THRESH)^2 with E0 its ammonia
// threshold.
constexpr int kNH3VFrom[8] = {0, 1, 2, 5, 6, 7, 8, 9};
constexpr XsRow kNH3V[7] = {
    {"NH3V-MOMENTUM TRANSFER", "NH3V", 2273, 0.0f, 0.5f},
    {"NH3V-NH3", "NH3", 2274, -0.1162f, 0.5f},
    {"NH3V-ATTACHMENT", "H-", 2275, 4.3938f, 0.5f, "NH2", {}, -1},
    {"NH3V > NH2 + H (E1)", "NH2", 2276, 5.4838f, 2.5f, "H"},
    {"NH3V > NH + 2H (E2)", "NH", 2277, 8.7838f, 2.5f, "H", "H"},
    {"NH3V > NH3+", "NH3^", 2278, 10.0838f, 2.5f, {}, {}, 1, 10.0f, 10.0838f},
    {"NH3V > NH2+", "NH2^", 2279, 15.8838f, 2.5f, "H", {}, 1, 10.0f, 15.8838f},
};

const XsTab kNH2IonNH2{t::NH2_IONNH2_E, t::NH2_IONNH2_X};
const XsTab kNH2IonNH{t::NH2_IONNH_E, t::NH2_IONNH_X};
constexpr XsRow kNH2[9] = {
    {"NH2-MOMENTUM TRANSFER", "NH2", 2280, 0.0f, 0.0f},
    {"NH2-VIB 2", "NH2V", 2281, 0.1162f, 0.0f},
    {"NH2-VIB 4", "NH2V", 2282, 0.196f, 0.0f},
    {"NH2-VIB 1,3", "NH2V", 2283, 0.405f, 0.0f},
    {"NH2-ATTACHMENT", "H-", 2284, 4.5f, 0.0f, "NH", {}, -1},
    {"NH2 > NH + H (E1)", "NH", 2285, 5.6f, 2.5f, "H"},
    {"NH2 > N + 2H (E2)", "N", 2286, 8.9f, 2.5f, "H", "H"},
    {"NH2 > NH2+", "NH2^", 2287, 11.14f, 2.5f, {}, {}, 1, 10.0f, 11.14f},
    {"NH2 > NH+", "NH^", 2288, 17.6f, 2.5f, "H", {}, 1, 10.0f, 17.6f},
};

const XsTab kNHIonNH{t::NH_IONNH_E, t::NH_IONNH_X};
const XsTab kNHIonN{t::NH_IONN_E, t::NH_IONN_X};
constexpr XsRow kNH[7] = {
    {"NH-MOMENTUM TRANSFER", "NH", 2289, 0.0f, 0.0f},
    {"NH-VIBRATIONAL-2", "NHV", 2290, 0.1162f, 0.0f},
    {"NH-VIBRATIONAL-4", "NHV", 2291, 0.196f, 0.0f},
    {"NH-VIBRATIONAL-1,3", "NHV", 2292, 0.405f, 0.0f},
    {"NH-ELECTRONIC", "N", 2293, 5.6f, 2.5f, "H"},
    {"NH > NH+", "NH^", 2294, 13.49f, 2.5f, {}, {}, 1, 10.0f, 13.49f},
    {"NH > N+", "N^", 2295, 17.7f, 2.5f, "H", {}, 1, 10.0f, 17.7f},
};

}  // namespace

float xnh3xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNH3)) return 0.0f;
  if (I == 8) return ionisation(E, {t::NH3_IONNH3_E, t::NH3_IONNH3_X});
  if (I == 9) return ionisation(E, {t::NH3_IONNH2_E, t::NH3_IONNH2_X});
  return ammonia_common(E, I);
}

float xnh3vxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNH3V)) return 0.0f;
  switch (I) {
    case 1: return borrowed(xnh3xs, 1, E);
    case 2: return superelastic(xnh3xs, 2, E, 0.1162f, 0.001f);
    case 3: return borrowed(xnh3xs, 5, E);
    default: {
      const int k = kNH3VFrom[I];
      return borrowed_scaled(xnh3xs, k, E, 0.1162f, kNH3[k - 1].EINEL, d.THRESH);
    }
  }
}

float xnh2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNH2)) return 0.0f;
  if (I == 8) return ionisation(E, kNH2IonNH2);
  if (I == 9) return ionisation(E, kNH2IonNH);
  return ammonia_common(E, I);
}

float xnhxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNH)) return 0.0f;
  switch (I) {
    case 5: return ammonia_common(E, 6);
    case 6: return ionisation(E, kNHIonNH);
    case 7: return ionisation(E, kNHIonN);
    default: return ammonia_common(E, I);
  }
}

}  // namespace duvo
