// Fluorine: the molecule "F2" (tables), its ions "F2^", "F-", "F^", and the
// atom "F" and its excited level "F*", whose processes are closed-form fits
// evaluated in segments; the three fit formulas.
#include <cmath>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// S = A + B X^ALPHA + C X^BETA, or NaN where it is not defined (X <= 0).
float fit_sum(float X, float A, float B, float C, float ALPHA, float BETA) {
  if (!(X > 0.0f)) return NAN;
  return A + B * std::pow(X, ALPHA) + C * std::pow(X, BETA);
}

}  // namespace

// The fits are meant for X > 0 and S away from 0 over their segments; a
// cross section is never negative, infinite or NaN, so X <= 0, and S <= 0
// where S itself (or its inverse) is the cross section, give 0.
float skipxs1(float X, float A, float B, float C, float ALPHA, float BETA) {
  const float S = fit_sum(X, A, B, C, ALPHA, BETA);
  return S > 0.0f ? 1e-16f * S : 0.0f;
}

float skipxs2(float X, float A, float B, float C, float ALPHA, float BETA) {
  const float S = fit_sum(X, A, B, C, ALPHA, BETA);
  return S > 0.0f ? 1e-16f / S : 0.0f;
}

float skipxs3(float X, float A, float B, float C, float ALPHA, float BETA) {
  const float S = fit_sum(X, A, B, C, ALPHA, BETA);
  return std::isfinite(S) ? 1e-16f * std::exp(S) : 0.0f;
}

namespace {

using FitFn = float (*)(float, float, float, float, float, float);

// One fit: the formula and its coefficients.
struct Fit {
  FitFn fn;
  float A, B, C, ALPHA, BETA;
  float operator()(float X) const { return fn(X, A, B, C, ALPHA, BETA); }
};

// Continuation above the upper limit: fit(ELIM) (ELIM/E)^k ln(E) / L.
float continuation(float fitted, float ELIM, float E, float k, float L) {
  return fitted * power_ratio(ELIM / E, k) * std::log(E) / L;
}

// Rows 2 to 9 of "F": 0 up to the threshold, a ramp to the fit at ELIM0, the
// fit up to ELIM, then the continuation of order k.
float ramp_fit_row(float E, float T, const Fit& fit, float k) {
  constexpr float ELIM0 = 16.3268f, ELIM = 40.8171f, L = 3.7091012f;
  if (E <= T) return 0.0f;
  if (E < ELIM0) return fit(ELIM0) * (E - T) / (ELIM0 - T);
  if (E <= ELIM) return fit(E);
  return continuation(fit(ELIM), ELIM, E, k, L);
}

// Momentum transfer of "F" and "F*": held below 0.07 eV, the fit up to
// 12.2 eV, then the continuation of order 2.
float f_momentum(float E) {
  constexpr Fit fit{skipxs2, 0.0f, 0.1426f, 0.0001487f, 2.0f, -1.0f};
  if (E < 0.07f) return fit(0.07f);
  if (E <= 12.2f) return fit(E);
  return continuation(fit(12.2f), 12.2f, E, 2.0f, 2.501436f);
}

constexpr Fit kFitEl1{skipxs2, -16.0f, 0.115f, 4890.0f, 2.0f, -2.0f};

constexpr XsRow kF[12] = {
    {"F-MOMENTUM TRANSFER", "F", 1018, 0.0f, 0.0f},
    {"F-EL1", "F*", 1019, 12.7045f, 2.5f},
    {"F-EL2", "F*", 1020, 12.986f, 2.5f},
    {"F-EL3", "F*", 1021, 14.3693f, 2.5f},
    {"F-EL4", "F*", 1022, 14.5116f, 2.5f},
    {"F-EL5", "F*", 1023, 14.5833f, 2.5f},
    {"F-EL6", "F*", 1024, 14.6679f, 2.5f},
    {"F-EL7", "F*", 1025, 14.6706f, 2.5f},
    {"F-EL8", "F*", 1026, 14.7397f, 2.5f},
    {"F-EL9", "F*", 1027, 15.3523f, 2.5f},
    {"F-EL10", "F*", 1028, 15.8679f, 2.5f},
    {"F-IONIZATION", "F^", 1029, 17.42f, 2.5f, {}, {}, 1, 12.0f, 17.42f},
};

constexpr XsRow kFs[3] = {
    {"F* MOM TRANSFER", "F*", 1030, 0.0f, 0.0f},
    {"F* > F", "F", 1031, -12.7045f, 2.5f},
    {"F* > F^", "F^", 1032, 4.7155f, 0.0f, {}, {}, 1, 12.0f, 4.7155f},
};

constexpr XsRow kF2[8] = {
    {"F2-ELASTIC", "F2", 924, 0.0f, 0.0f},
    {"F2-ATTACHMENT", "F-", 925, 0.0f, 2.5f, {}, {}, -1},
    {"F2-VIBRATION", "F2V", 926, 0.11f, 2.5f},
    {"F2-A 3PIU 3.16 EV", "F", 927, 3.16f, 2.5f, "F"},
    {"F2-A 1PIU 4.34 EV", "F", 928, 4.34f, 2.5f, "F"},
    {"F2-C 1SIG+U 11.57 EV", "F2", 929, 11.57f, 2.5f},
    {"F2-H 1PIU 13.08 EV", "F2", 930, 13.08f, 2.5f},
    {"F2-IONIZATION", "F2^", 931, 15.69f, 2.5f, {}, {}, 1, 15.0f, 15.69f},
};

constexpr XsRow kF2p[2] = {
    {"F2+ -MOMTIC", "F2^", 932, 0.0f, 0.0f},
    {"F2+ -RECOMBINATION", "F", 933, 0.0001f, 2.5f, "F", {}, -1},
};
constexpr XsRow kFm[1] = {{"F- MOM TRANS", "F-", 999, 0.0f, 0.0f}};
constexpr XsRow kFp[2] = {
    {"F+ -ELASTIC", "F^", 1033, 0.0f, 0.0f},
    {"F+ -RECOMBINATION", "F", 1034, 0.0001f, 2.5f, {}, {}, -1},
};

}  // namespace

float fxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kF)) return 0.0f;
  const float T = d.THRESH;
  switch (I) {
    case 1:
      return f_momentum(E);
    case 2:
      return ramp_fit_row(E, T, kFitEl1, 2.0f);
    case 3:
      return ramp_fit_row(E, T, {skipxs3, -2.86f, 355.0f, -1490.0f, -1.5f, -2.0f}, 2.0f);
    case 4:
      return ramp_fit_row(E, T, {skipxs2, 931.0f, 0.665f, -243.0f, 2.0f, 0.5f}, 2.5f);
    case 5:
      return ramp_fit_row(E, T, {skipxs3, -9.29f, 1790.0f, -6030.0f, -1.5f, -2.0f}, 2.5f);
    case 6:
      return ramp_fit_row(E, T, {skipxs2, 222.0f, -66800.0f, 230000.0f, -1.5f, -2.0f}, 2.0f);
    case 7:
      return ramp_fit_row(E, T, {skipxs2, 1900.0f, -661000.0f, 2360000.0f, -1.5f, -2.0f}, 2.0f);
    case 8:
      return ramp_fit_row(E, T, {skipxs2, -8100.0f, 1500.0f, 636000.0f, 0.5f, -2.0f}, 2.0f);
    case 9:
      return ramp_fit_row(E, T, {skipxs1, 0.00177f, 33.7f, -125.0f, -1.5f, -2.0f}, 2.0f);
    case 10: {
      // Two fits joined at 24.4903 eV.
      constexpr Fit fit1{skipxs1, 0.0318f, -0.000294f, 7.48e-07f, 2.0f, 4.0f};
      constexpr Fit fit2{skipxs2, -49.0f, 60500.0f, -265000.0f, -1.5f, -2.0f};
      constexpr float ELIM0 = 16.3268f, ELIM2 = 40.8171f;
      if (E <= T) return 0.0f;
      if (E < ELIM0) return fit1(ELIM0) * (E - T) / (ELIM0 - T);
      if (E <= 24.4903f) return fit1(E);
      if (E <= ELIM2) return fit2(E);
      return continuation(fit2(ELIM2), ELIM2, E, 2.0f, 3.7091012f);
    }
    case 11: {
      constexpr Fit fit{skipxs3, -12.2f, 2610.0f, -8850.0f, -1.5f, -2.0f};
      if (E <= T) return 0.0f;
      if (E <= 40.8171f) return fit(E);
      return continuation(fit(40.8171f), 40.8171f, E, 2.0f, 3.7091012f);
    }
    default: {
      constexpr Fit fit{skipxs3, 0.4231f, -0.00216f, -246.2f, 1.0f, -1.5f};
      if (E <= T) return 0.0f;
      if (E <= 200.0f) return fit(E);
      return continuation(fit(200.0f), 200.0f, E, 1.0f, 5.2983174f);
    }
  }
}

float fsxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kFs)) return 0.0f;
  switch (I) {
    case 1:
      return f_momentum(E);
    case 2: {
      // De-excitation to F by detailed balance with the upward fit of "F"
      // row 2 at EE = (E + 0.01) + 12.7045 eV. Above EE = 40.8171 eV the
      // upward value continues from the limit in the first power of
      // 40.8171/E with the incoming E, as this row always has (about 30 %
      // above the value just below the limit).
      constexpr float D = 12.7045f, ELIM0 = 16.3268f, ELIM = 40.8171f;
      const float EE = (E + 0.01f) + D;
      float g;
      if (EE < ELIM0) {
        g = kFitEl1(ELIM0) * (EE - D) / (ELIM0 - D);
      } else if (EE <= ELIM) {
        g = kFitEl1(EE);
      } else {
        g = continuation(kFitEl1(ELIM), ELIM, E, 1.0f, 3.7091012f);
      }
      return detailed_balance(g, EE, E);
    }
    default:
      return vriens(E, d.THRESH, 1.0f);
  }
}

float f2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kF2)) return 0.0f;
  switch (I) {
    case 1:
      return xs_table(E, t::F2_EF2MT_E, t::F2_EF2MT_X, Tail::LnE) * 1e-16f;
    case 2:
      return xs_table(E, t::F2_EF2A_E, t::F2_EF2A_X, Tail::Clamp) * 1e-16f;
    case 3:
      return xs_table(E, t::F2_EF2VIB_E, t::F2_EF2VIB_X, Tail::Clamp) * 1e-16f;
    case 4:
      return xs_table(E, t::F2_EF2E1_E, t::F2_EF2E1_X, Tail::LnE) * 1e-16f;
    case 5:
      return xs_table(E, t::F2_EF2E2_E, t::F2_EF2E2_X, Tail::LnE) * 1e-16f;
    case 6:
      return xs_table(E, t::F2_EF2E3_E, t::F2_EF2E3_X, Tail::LnE) * 1e-16f;
    case 7:
      return xs_table(E, t::F2_EF2E4_E, t::F2_EF2E4_X, Tail::LnE) * 1e-16f;
    default:
      return xs_table(E, t::F2_EF2ION_E, t::F2_EF2ION_X, Tail::LnE) * 1e-16f;
  }
}

float f2pxs(float E, int I, XsDescriptor& d) {
  return xs_ion(E, I, d, kF2p, [](float e, int) { return inverse_energy_xs(3.37e-15f, e); });
}
float fmxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kFm, nullptr); }
float fpxs(float E, int I, XsDescriptor& d) {
  return xs_ion(E, I, d, kFp, [](float e, int) { return inverse_energy_xs(7.21e-21f, e); });
}

}  // namespace duvo
