// Aluminium ("AL", "AL*", "AL**", "AL^") and titanium ("TI", "TI*"), whose
// ten excitations are those of aluminium's ground state.
#include <algorithm>
#include <cmath>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

constexpr XsRow kAl[12] = {
    {"AL-MOMENTUM TRANSFER", "AL", 984, 0.0f, 0.05f}, {"AL > AL*", "AL*", 985, 3.14f, 2.0f},
    {"AL > AL** 1", "AL**", 986, 3.6f, 2.0f},         {"AL > AL** 2", "AL**", 987, 4.02f, 2.0f},
    {"AL > AL** 3", "AL**", 988, 4.08f, 2.0f},        {"AL-HIGHER LEVELS 1", "AL**", 989, 4.67f, 2.0f},
    {"AL-HIGHER LEVELS 2", "AL**", 990, 4.77f, 2.0f}, {"AL-HIGHER LEVELS 3", "AL**", 991, 4.99f, 2.0f},
    {"AL-HIGHER LEVELS 4", "AL**", 992, 5.22f, 2.0f}, {"AL-HIGHER LEVELS 5", "AL**", 993, 5.24f, 2.0f},
    {"AL-HIGHER LEVELS 6", "AL**", 994, 5.37f, 2.0f}, {"AL-ION", "AL^", 995, 5.9859f, 2.0f},
};
constexpr XsRow kAls[5] = {
    {"AL*-MOMENTUM TRANSFER", "AL*", 996, 0.0f, 0.05f},  {"AL* > AL SUPERELASTIC", "AL", 997, -3.14f, 2.0f},
    {"AL* > AL^", "AL^", 998, 2.843f, 2.0f},             {"AL* > AL**", "AL**", 1016, 0.944f, 2.0f},
    {"AL* > HIGHER LEVELS", "AL**", 1017, 1.85f, 2.0f},
};
constexpr XsRow kAlss[3] = {
    {"AL**-MOMENTUM TRANSFER", "AL**", 1000, 0.0f, 0.05f},
    {"AL** > AL SUPERELASTIC", "AL", 1001, -3.6f, 2.0f},
    {"AL** > AL^", "AL^", 1002, 2.388f, 2.0f},
};
constexpr XsRow kAlp[2] = {
    {"AL^-ELASTIC", "AL^", 1003, 0.0f, 0.0f},
    {"AL^ > AL", "AL", 1004, 1e-4f, 2.5f},
};
constexpr XsRow kTi[12] = {
    {"TI-MOMENTUM TRANSFER", "TI", 1087, 0.0f, 0.05f}, {"TI > TI*", "TI*", 1088, 3.14f, 2.0f},
    {"TI > TI** 1", "TI**", 1089, 3.6f, 2.0f},         {"TI > TI** 2", "TI**", 1090, 4.02f, 2.0f},
    {"TI > TI** 3", "TI**", 1091, 4.08f, 2.0f},        {"TI-HIGHER LEVELS 1", "TI**", 1092, 4.67f, 2.0f},
    {"TI-HIGHER LEVELS 2", "TI**", 1093, 4.77f, 2.0f}, {"TI-HIGHER LEVELS 3", "TI**", 1094, 4.99f, 2.0f},
    {"TI-HIGHER LEVELS 4", "TI**", 1095, 5.22f, 2.0f}, {"TI-HIGHER LEVELS 5", "TI**", 1096, 5.24f, 2.0f},
    {"TI-HIGHER LEVELS 6", "TI**", 1097, 5.37f, 2.0f}, {"TI-ION", "TI^", 1098, 6.8f, 2.0f},
};
constexpr XsRow kTis[3] = {
    {"TI*-MOMENTUM TRANSFER", "TI*", 2211, 0.0f, 0.05f},
    {"TI* > TI SUPERELASTIC", "TI", 1170, -3.14f, 2.0f},
    {"TI* > TI^", "TI^", 1171, 3.56f, 2.0f},
};
// Ionisation energy and coefficients of titanium's ionisation formula.
constexpr float TIPARAM[7] = {6.8f, 0.827f, 1.27f, -8.806f, 24.52f, -26.76f, 10.04f};

struct AlTable {
  std::span<const float> e, x;
};
const AlTable kAlTables[12] = {
    {t::AL_EMT_E, t::AL_EMT_X},   {t::AL_ES_E, t::AL_ES_X},     {t::AL_ESS1_E, t::AL_ESS1_X},
    {t::AL_ESS2_E, t::AL_ESS2_X}, {t::AL_ESS3_E, t::AL_ESS3_X}, {t::AL_EH1_E, t::AL_EH1_X},
    {t::AL_EH2_E, t::AL_EH2_X},   {t::AL_EH3_E, t::AL_EH3_X},   {t::AL_EH4_E, t::AL_EH4_X},
    {t::AL_EH5_E, t::AL_EH5_X},   {t::AL_EH6_E, t::AL_EH6_X},   {t::AL_EION_E, t::AL_EION_X},
};

// Every table of these metals falls off as 1/E beyond its last point.
float al_momentum(float E) { return 1e-16f * xs_table(E, t::AL_EMT_E, t::AL_EMT_X, Tail::InvE); }
float ti_momentum(float E) { return 2.809e-17f * xs_table(E, t::TI_EMT_E, t::TI_EMT_X, Tail::InvE); }

// Titanium ionisation: a fitted polynomial in y = 1 - x, x = 6.8 / E, plus
// the Bethe term 0.827 ln(1/x); bracket in 32 bits, scaling in 64 bits.
float ti_ionisation(float E) {
  const float I0 = TIPARAM[0];
  if (E <= I0) return 0.0f;
  const float x = I0 / E;
  const float y = 1.0f - x;
  const float y2 = y * y, y3 = y2 * y, y4 = y3 * y, y5 = y4 * y;
  const float bracket = TIPARAM[1] * std::log(1.0f / x) + TIPARAM[2] * y + TIPARAM[3] * y2 + TIPARAM[4] * y3 +
                        TIPARAM[5] * y4 + TIPARAM[6] * y5;
  return static_cast<float>(1e-13 * static_cast<double>(bracket) / (static_cast<double>(I0) * E));
}

}  // namespace

float alxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kAl)) return 0.0f;
  if (I == 12) xs_ionising(d, 15.0f, 5.9859f);
  const AlTable& tb = kAlTables[I - 1];
  return 1e-16f * xs_table(E, tb.e, tb.x, Tail::InvE);
}

float alsxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kAls)) return 0.0f;
  switch (I) {
    case 1: return al_momentum(E);
    case 2: return downward_over_e(alxs, 2, E, 3.14f, 2.0f);
    case 3: xs_ionising(d, 15.0f, 2.843f); return vriens(E, 2.843f, 1.0f);
    case 4: return born_bethe(E, 0.944f, 1.41f, 1.0f, 1.0f);
    case 5: return born_bethe(E, 1.85f, 0.034f, 1.0f, 1.0f);
  }
  return 0.0f;
}

float alssxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kAlss)) return 0.0f;
  switch (I) {
    case 1: return al_momentum(E);
    case 2: return downward_over_e(alxs, 3, E, 3.6f, 0.33333334f);
    case 3:
      // The level energy of "AL*" enters the form, not the own threshold.
      xs_ionising(d, 15.0f, 2.388f);
      return vriens(E, 2.843f, 2.0f);
  }
  return 0.0f;
}

float alpxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kAlp)) return 0.0f;
  if (I == 1) return coulomb_momentum_xs(E);
  d.ICOLION = -1;
  return inverse_energy_xs(7.21e-21f, E);
}

float tixs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kTi)) return 0.0f;
  if (I == 1) return ti_momentum(E);
  if (I == 12) {
    xs_ionising(d, 15.0f, 6.8f);
    return ti_ionisation(E);
  }
  // The excitations are aluminium's, under titanium's own descriptors (the
  // thresholds are the same).
  XsDescriptor scratch;
  return alxs(E, I, scratch);
}

float tisxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kTis)) return 0.0f;
  switch (I) {
    case 1: return ti_momentum(E);
    case 2: return downward_over_e(tixs, 2, E, 3.14f, 2.0f);
    case 3: xs_ionising(d, 15.0f, 3.56f); return vriens(E, 3.56f, 1.0f);
  }
  return 0.0f;
}

}  // namespace duvo
