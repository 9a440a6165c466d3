// Ethane "C2H6" (tables of log10 sigma over log10 E) and its vibrational
// levels "C2H6V24" (0.155 eV) and "C2H6V13" (0.367 eV), which take every
// process from the ground state at a shifted energy or by detailed balance.
#include <algorithm>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// Every row but the momentum transfer and V1,3 cuts below 1e-29 cm^2; the
// attachment table holds 1e4 times the cross section.
const XsLogTab kC2h6Tab[7] = {
    {t::C2H6_EC2H6MT_E, t::C2H6_EC2H6MT_X, false, Tail::PowerLog, 1.5f, 1.0f},
    {t::C2H6_EC2H6A_E, t::C2H6_EC2H6A_X, true, Tail::Clamp, 0.0f, 1e-4f},
    {t::C2H6_EC2H6V24_E, t::C2H6_EC2H6V24_X, true, Tail::Power, 2.0f, 1.0f},
    {t::C2H6_EC2H6V13_E, t::C2H6_EC2H6V13_X, false, Tail::Power, 2.0f, 1.0f},
    {t::C2H6_EC2H6E1_E, t::C2H6_EC2H6E1_X, true, Tail::PowerLog, 1.0f, 1.0f},
    {t::C2H6_EC2H6E2_E, t::C2H6_EC2H6E2_X, true, Tail::PowerLog, 1.0f, 1.0f},
    {t::C2H6_EC2H6I_E, t::C2H6_EC2H6I_X, true, Tail::PowerLog, 1.0f, 1.0f},
};

constexpr XsRow kC2h6[7] = {
    {"C2H6-MOMENTUM TRANSFER", "C2H6", 2027, 0.0f, 0.5f},
    {"C2H6-DIS ATTACHMENT", "H-", 2028, 7.608f, 0.0f, "C2H5", {}, -1},
    {"C2H6-VIB EXCITATION V24", "C2H6V24", 2029, 0.155f, 1.5f},
    {"C2H6-VIB EXCITATION V13", "C2H6V13", 2030, 0.367f, 1.5f},
    {"C2H6-ELECTRONIC 1", "C2H6", 2031, 7.627f, 3.5f},
    {"C2H6-ELECTRONIC 2", "C2H6", 2032, 10.11f, 3.5f},
    {"C2H6-IONIZATION", "C2H6^", 2033, 12.0f, 5.0f, {}, {}, 1, 15.0f, 12.0f},
};

// Level energies (eV) and the shift that puts the ground-state V2,4
// excitation on the V2,4 -> V1,3 threshold.
constexpr float kV24 = 0.155f, kV13 = 0.367f;
constexpr float kV24toV13 = (kV13 - kV24) - kV24;

constexpr XsRow kC2h6v24[7] = {
    {"C2H6V24-MOMENTUM TRANSFER", "C2H6V24", 3116, 0.0f, 0.5f},
    {"C2H6V24-DIS ATTACHMENT", "H-", 3117, 7.608f - kV24, 0.0f, "C2H5", {}, -1},
    {"C2H6V24 > C2H6", "C2H6", 3118, -kV24, 0.0f},
    {"C2H6V24 > C2H6V13", "C2H6V13", 3119, kV13 - kV24, 1.5f},
    {"C2H6V24-ELECTRONIC 1", "C2H6*", 3120, 7.627f - kV24, 3.5f},
    {"C2H6V24-ELECTRONIC 2", "C2H6*", 3121, 10.11f - kV24, 3.5f},
    {"C2H6V24-IONIZATION", "C2H6^", 3122, 12.0f - kV24, 5.0f, {}, {}, 1, 15.0f, 12.0f - kV24},
};
constexpr XsRow kC2h6v13[7] = {
    {"C2H6V13-MOMENTUM TRANSFER", "C2H6V13", 3123, 0.0f, 0.5f},
    {"C2H6V13-DIS ATTACHMENT", "H-", 3124, 7.608f - kV13, 0.0f, "C2H5", {}, -1},
    {"C2H6V13 > C2H6V24", "C2H6V24", 3125, -(kV13 - kV24), 0.0f},
    {"C2H6V13 > C2H6", "C2H6", 3126, -kV13, 0.0f},
    {"C2H6V13-ELECTRONIC 1", "C2H6*", 3127, 7.627f - kV13, 3.5f},
    {"C2H6V13-ELECTRONIC 2", "C2H6*", 3128, 10.11f - kV13, 3.5f},
    {"C2H6V13-IONIZATION", "C2H6^", 3129, 12.0f - kV13, 5.0f, {}, {}, 1, 15.0f, 12.0f - kV13},
};

// The detailed-balance divisor of the de-excitations is E + 1e-10 eV.
constexpr float kGuard = 1e-10f;

}  // namespace

float c2h6xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kC2h6)) return 0.0f;
  const float s = xs_table(E, kC2h6Tab[I - 1]);
  return I >= 2 && d.THRESH > E ? 0.0f : s;
}

float c2h6v24xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kC2h6v24)) return 0.0f;
  switch (I) {
    case 1:
      return borrowed(c2h6xs, 1, E);
    case 3:
      return superelastic(c2h6xs, 3, E, kV24, kGuard);
    case 4:
      return borrowed(c2h6xs, 3, std::max(E - kV24toV13, 0.0f));
    default:  // attachment, electronic excitations, ionisation of the ground state
      return borrowed(c2h6xs, I, E + kV24);
  }
}

float c2h6v13xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kC2h6v13)) return 0.0f;
  switch (I) {
    case 1:
      return borrowed(c2h6xs, 1, E);
    case 3:
      return superelastic_at(c2h6v24xs, 4, E - d.THRESH, E, kGuard);
    case 4:
      return superelastic(c2h6xs, 4, E, kV13, kGuard);
    default:
      return borrowed(c2h6xs, I, E + kV13);
  }
}

}  // namespace duvo
