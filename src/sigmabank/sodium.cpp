// Sodium: the ground state "NA" (excitation of 3p to 11p, ionisation), the
// 3p level "NA3P" and the ion "NA^".
#include <algorithm>
#include <cmath>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// The position in this table is the process number I: 1 momentum transfer, 2 to 10 the
// excitations, 11 the ionisation. xnaxs branches on these numbers and xna3pxs asks for process 2,
// so a row cannot be inserted or moved alone.
constexpr XsRow kNa[11] = {
    {"NA-MOMENTUM TRANSFER", "NA", 2487, 0.0f, 0.05f}, {"NA > NA(3P)", "NA(3P)", 2488, 2.104f, 2.0f},
    {"NA > NA(4P)", "NA(4P)", 2489, 3.753f, 2.0f},     {"NA > NA(5P)", "NA(5P)", 2490, 4.345f, 2.0f},
    {"NA > NA(6P)", "NA(6P)", 2491, 4.624f, 2.0f},     {"NA > NA(7P)", "NA(7P)", 2492, 4.778f, 2.0f},
    {"NA > NA(8P)", "NA(8P)", 2493, 4.872f, 2.0f},     {"NA > NA(9P)", "NA(9P)", 2494, 4.934f, 2.0f},
    {"NA > NA(10P)", "NA(10P)", 2495, 4.976f, 2.0f},   {"NA > NA(11P)", "NA(11P)", 2496, 5.007f, 2.0f},
    {"NA > NA+", "NA^", 2497, 5.14f, 2.0f},
};
// The thresholds follow from the ground state's: 5.14 - 2.104 = 3.036 eV to ionise, and -2.104 eV
// because the electron gains energy.
constexpr XsRow kNa3p[3] = {
    {"NA(3P)-MOMENTUM TRANSFER", "NA(3P)", 2498, 0.0f, 0.05f},
    {"NA(3P) > NA", "NA", 2499, -2.104f, 1.5f},
    {"NA(3P) > NA+", "NA^", 2500, 3.036f, 2.0f},
};
constexpr XsRow kNap[2] = {
    {"NA+ -ELASTIC", "NA^", 2501, 0.0f, 0.0f},
    {"NA+ -RECOMBINATION", "NA", 2502, 1e-4f, 0.0f},
};

// Excitation 3s -> np: its table up to 3000 eV, a Born form above,
// 4.784344e-15 k (c1 + c0 / E + c2 ln(E / 13.6)) / E.
struct NaExcitation {
  // The table x is in 1e-16 cm^2, while the Born form gives cm^2 directly.
  std::span<const float> e, x;
  float c0, c1, c2, k;
};
const NaExcitation kNaExc[9] = {
    {t::NA_E3P_E, t::NA_E3P_X, -2.80432f, 16.11f, 6.241f, 1.0072539f},
    {t::NA_E4P_E, t::NA_E4P_X, -0.556648f, 0.5477f, 0.04276f, 1.127966f},
    {t::NA_E5P_E, t::NA_E5P_X, -0.1161304f, 0.1396f, 0.004981f, 1.2445003f},
    {t::NA_E6P_E, t::NA_E6P_X, -0.041276f, 0.05822f, 0.001319f, 1.34375f},
    {t::NA_E7P_E, t::NA_E7P_X, -0.0192712f, 0.03037f, 0.000516f, 1.4254143f},
    {t::NA_E8P_E, t::NA_E8P_X, -0.0105808005f, 0.01802f, 0.000253f, 1.4725275f},
    {t::NA_E9P_E, t::NA_E9P_X, -0.0064600003f, 0.01163f, 0.000143f, 1.5192307f},
    {t::NA_E10P_E, t::NA_E10P_X, -0.0042568003f, 0.007972f, 8.9e-5f, 1.5454545f},
    {t::NA_E11P_E, t::NA_E11P_X, -0.0029648f, 0.005714f, 5.9e-5f, 1.5909091f},
};

}  // namespace

float xnaxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNa)) return 0.0f;
  if (I == 1) return 5e-15f;
  if (I == 11) {
    xs_ionising(d, 15.0f, 5.14f);
    const float EN = t::NA_EION_E.back();
    if (E <= EN) return 1e-16f * xintrp(E, t::NA_EION_E, t::NA_EION_X);
    const float XN = t::NA_EION_X.back() * 1e-16f;
    // The factor is 1 at E = EN, so the ln(E)/E tail joins the table without a step.
    return XN * (EN / std::log(EN)) * (std::log(E) / E);
  }
  // Process 2 takes entry 0 (3p), process 10 entry 8 (11p).
  const NaExcitation& p = kNaExc[I - 2];
  if (E <= p.e.back()) return 1e-16f * xintrp(E, p.e, p.x);
  // For 3p at 10000 eV the bracket is about 57.3, giving about 2.76e-17 cm^2.
  return 4.784344e-15f * p.k * (p.c1 + p.c0 / E + p.c2 * std::log(E / 13.6f)) / E;
}

float xna3pxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNa3p)) return 0.0f;
  switch (I) {
    case 1: return 5e-15f;
    // Derived from the 3s to 3p excitation, so changing that table or its tail changes this too.
    case 2: return downward(xnaxs, 2, E, 2.104f, 1.0f);
    case 3:
      xs_ionising(d, 12.0f, 3.036f);
      if (3.036f >= E) return 0.0f;
      return vriens(E, 3.036f, 1.0f);
  }
  return 0.0f;
}

float xnapxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNap)) return 0.0f;
  if (I == 1) return coulomb_momentum_xs(E);
  // The row carries no ICOLION, so the recombination is marked here.
  d.ICOLION = -1;
  return inverse_energy_xs(7.2e-21f, E);
}

}  // namespace duvo
