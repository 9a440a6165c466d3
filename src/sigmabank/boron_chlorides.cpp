// The boron chlorides "BCL3", its vibrationally excited form "BCL3V", the
// radical "BCL2" and the ions "BCL3^" and "BCL2^". Tables in units of
// 1e-16 cm^2, the dissociative attachment in cm^2.
#include <cmath>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// Thresholds of BCl3 (eV); the excited form's are 0.03 eV (its vibrational
// quantum) lower.
constexpr float kBcl3Thresh[10] = {0.0f, 0.0f, 0.143f, 0.03f, 0.0574f, 0.118f, 4.61f, 5.65f, 12.03f, 13.01f};
constexpr float kQuantum = 0.03f;
constexpr float lowered(int I) { return kBcl3Thresh[I - 1] - kQuantum; }

constexpr XsRow kBcl3[10] = {
    {"BCL3-MOMENTUM TRANSFER", "BCL3", 3562, kBcl3Thresh[0], 0.0f},
    {"BCL3-", "BCL3-", 797, kBcl3Thresh[1], 0.0f, {}, {}, -1},
    {"BCL3-DISS ATT", "CL-", 3563, kBcl3Thresh[2], 0.0f, "BCL2", {}, -1},
    {"BCL3-VIB 1 (NU 4)", "BCL3v1", 3564, kBcl3Thresh[3], 1.5f},
    {"BCL3-VIB 2 (NU 2,1)", "BCL3v2", 3565, kBcl3Thresh[4], 1.5f},
    {"BCL3-VIB 3 (NU 3)", "BCL3v3", 3566, kBcl3Thresh[5], 1.5f},
    {"BCL3-DIS BCL2,CL", "CL", 798, kBcl3Thresh[6], 2.5f, "BCL2"},
    {"BCL3-DIS BCL,CL2", "CL", 799, kBcl3Thresh[7], 2.5f, "BCL2"},
    {"BCL3-BCL3^", "BCL3^", 803, kBcl3Thresh[8], 3.0f, {}, {}, 1, 15.0f, kBcl3Thresh[8]},
    {"BCL3-BCL2^", "BCL2^", 812, kBcl3Thresh[9], 3.0f, "CL", {}, 1, 15.0f, kBcl3Thresh[9]},
};

// Rows 1 to 8 of BCl3 that read a table (row 2 is a closed form).
const XsTailedTab kBcl3Tab[8] = {
    {{t::BCL3_EMT_E, t::BCL3_EMT_X}, Tail::InvE},
    {},
    {{t::BCL3_EAT_E, t::BCL3_EAT_X}, Tail::Power, 2.0f},
    {{t::BCL3_EVIB1_E, t::BCL3_EVIB1_X}, Tail::InvE},
    {{t::BCL3_EVIB2_E, t::BCL3_EVIB2_X}, Tail::InvE},
    {{t::BCL3_EVIB3_E, t::BCL3_EVIB3_X}, Tail::Pow15},
    {{t::BCL3_EDIS1_E, t::BCL3_EDIS1_X}, Tail::Power, 2.0f},
    {{t::BCL3_EDIS2_E, t::BCL3_EDIS2_X}, Tail::Power, 2.0f},
};

constexpr XsRow kBcl3v[10] = {
    {"BCL3V-MOMENTUM TRANSFER", "BCL3V", 3567, 0.0f, 0.0f},
    {"BCL3-", "CL-", 3568, 0.0f, 0.0f, {}, {}, -1},
    {"BCL3V-DISS ATT", "CL-", 3569, lowered(3), 0.0f, "BCL2", {}, -1},
    {"BCL3V-BCL3", "BCL3", 3570, -kQuantum, 0.0f},
    {"BCL3V-VIB 2 (NU 2,1)", "BCL3v2", 3571, lowered(5), 1.5f},
    {"BCL3V-VIB 3 (NU 3)", "BCL3v3", 3572, lowered(6), 1.5f},
    {"BCL3V-DIS BCL2,CL", "CL", 3573, lowered(7), 2.5f, "BCL2"},
    {"BCL3V-DIS BCL,CL2", "CL2", 3574, lowered(8), 2.5f, "BCL"},
    {"BCL3V-BCL3^", "BCL3^", 3575, lowered(9), 3.0f, {}, {}, 1, 15.0f, lowered(9)},
    {"BCL3V-BCL2^", "BCL2^", 3576, lowered(10), 3.0f, "CL", {}, 1, 15.0f, lowered(10)},
};

const MomentumAndIonisation kBcl2{{{{"BCL2-MOMENTUM TRANSFER", "BCL2", 2226, 0.0f, 0.0f},
                                    {"BCL2-IONIZATION", "BCL2^", 802, 7.8f, 3.0f, {}, {}, 1, 15.0f, 7.8f}}},
                                  {t::BCL2_EMT_E, t::BCL2_EMT_X},
                                  6};

// The recombinations leave XNSCAT as they find it: they report the elastic
// row's 0.
constexpr XsRow kBcl3p[2] = {{"BCL3+ -ELASTIC", "BCL3^", 2227, 0.0f, 0.0f},
                             {"BCL3+ -RECOMBINATION", "BCL2", 813, 0.001f, 0.0f, "CL", {}, -1}};
constexpr XsRow kBcl2p[2] = {{"BCL2+ -ELASTIC", "BCL2^", 2225, 0.0f, 0.0f},
                             {"BCL2+ -RECOMBINATION", "BCL2", 804, 0.001f, 0.0f, {}, {}, -1}};

}  // namespace

float bcl3xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kBcl3)) return 0.0f;
  switch (I) {
    case 2:
      // Capture into BCl3- near zero energy: 5.4e-14 exp(-(E/0.01)^5) cm^2,
      // cut above 0.015 eV.
      if (E > 0.015f) return 0.0f;
      return 540e-16f * std::exp(-std::pow(E / 0.01f, 5.0f));
    case 3: return xs_table(E, kBcl3Tab[2]);
    case 9: return gryzinski(E, d.THRESH, 3);
    case 10: return gryzinski(E, d.THRESH, 7);
    default: return 1e-16f * xs_table(E, kBcl3Tab[I - 1]);
  }
}

float bcl3vxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kBcl3v)) return 0.0f;
  switch (I) {
    case 1:
    case 2: return borrowed(bcl3xs, I, E);
    case 4: {
      // De-excitation to the ground state by detailed balance with BCl3's
      // nu4 excitation at the energy after the reverse collision.
      const float EE = (E + 0.0001f) + kQuantum;
      return superelastic_at(bcl3xs, 4, EE, E, 0.001f);
    }
    case 9: return gryzinski(E + kQuantum, d.THRESH, 3);
    case 10: return gryzinski(E + kQuantum, d.THRESH, 7);
    default: return borrowed(bcl3xs, I, E + kQuantum);
  }
}

float bcl2xs(float E, int I, XsDescriptor& d) { return momentum_and_ionisation(E, I, d, kBcl2); }
float bcl3pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kBcl3p, molecular_recombination); }
float bcl2pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kBcl2p, molecular_recombination); }

}  // namespace duvo
