// Krypton: the lumped model ("KR", "KR*"), the ions "KR^" and "KR2^", and
// the level-resolved model ("KR0" and seven excited levels).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// ------------------------------------------------------------------ lumped
constexpr XsRow kKr[4] = {
    {"KR-ELASTIC", "KR", 1099, 0.0f, 0.0f},
    {"KR-ELECT1", "KR*", 1100, 9.98f, 2.5f},
    {"KR-ELECT2", "KR**", 1101, 11.47f, 2.5f},
    {"KR-IONIZATION", "KR^", 1102, 14.0f, 2.5f},
};
constexpr XsRow kKrs[4] = {
    {"KR* > KR**", "KR**", 1103, 1.49f, 2.5f},
    {"KR* > KR+", "KR^", 1104, 4.02f, 2.5f},
    {"KR** > KR+", "KR^", 1105, 2.53f, 2.5f},
    {"KR* > KR", "KR", 1106, -9.98f, 1.5f},
};
constexpr XsRow kKrp[2] = {
    {"KR+ -ELASTIC", "KR^", 1107, 0.0f, 0.0f},
    {"KR+ -RECOMBINATION", "KR", 1108, 1e-4f, 2.5f},
};
constexpr XsRow kKr2p[3] = {
    {"KR2+ -MOMTIC", "KR2^", 2821, 0.0f, 0.0f},
    {"KR2+ > KR0,KR5SM", "KR0", 2822, 1e-4f, 0.0f},
    {"KR2+ > KR0,KR5SR", "KR0", 2823, 1e-4f, 0.0f},
};

// Ground-state ionisation, shared with "KR0": ln(E)/E beyond 1000 eV.
float kr_ionisation(float E) { return xs_table(E, t::KR_EION_E, t::KR_EION_X, Tail::LnE); }

// ------------------------------------------------------------------ resolved
constexpr int kKrLevels = 8;
constexpr float EKRLEVELS[9] = {0.0f, 9.915f, 10.033f, 10.563f, 10.644f, 11.303f, 12.04f, 12.35f, 14.0f};
constexpr std::string_view kKrNames[kKrLevels] = {"KR0", "KR5SM", "KR5SR", "KR5SPM", "KR5SPR", "KR5P", "KR4D", "KR6S"};
constexpr std::string_view kKr0Titles[9] = {
    "KR0-MOMENTUM TRANSFER",   "KR0  >  KR5SM [KR(1P5)]", "KR0  >  KR5SR [KR(1P4)]",
    "KR0  >  KR5SPM [KR(1P3)]", "KR0  >  KR4SPR [KR(1P2)]", "KR0  >  KR5P   [KR(5P)]",
    "KR0  >  KR4D   [KR(4D)]",  "KR0  >  KR6S   [KR(6S,6P,5D,7S", "KR0  >  KR+"};
// Thresholds as stored, by level and process.
constexpr float kKrThresh[kKrLevels][9] = {
    {0.0f, 9.915f, 10.033f, 10.563f, 10.644f, 11.303f, 12.04f, 12.35f, 14.0f},
    {0.0f, -9.915f, 0.118f, 0.648f, 0.729f, 1.388f, 2.125f, 2.435f, 4.085f},
    {0.0f, -0.118f, -10.033f, 0.53f, 0.611f, 1.27f, 2.007f, 2.317f, 3.967f},
    {0.0f, -0.648f, -0.53f, -10.563f, 0.081f, 0.74f, 1.477f, 1.787f, 3.437f},
    {0.0f, -0.729f, -0.611f, -0.081f, -10.644f, 0.659f, 1.396f, 1.706f, 3.356f},
    {0.0f, -1.388f, -1.27f, -0.74f, -0.659f, -11.303f, 0.737f, 1.047f, 2.697f},
    {0.0f, -2.125f, -2.007f, -1.477f, -1.396f, -0.737f, -12.04f, 0.31f, 1.96f},
    {0.0f, -2.435f, -2.317f, -1.787f, -1.706f, -1.047f, -0.31f, -12.35f, 1.65f},
};
// Weight ratios g_m / g_n of the downward transitions, by level n and target m.
constexpr float kKrWeight[kKrLevels][7] = {
    {},
    {0.2f},
    {0.33333334f, 1.6666666f},
    {1.0f, 5.0f, 3.0f},
    {0.33333334f, 1.6666666f, 1.0f, 0.33333334f},
    {0.05f, 0.25f, 0.15f, 0.05f, 0.15f},
    {0.05f, 0.25f, 0.15f, 0.05f, 0.15f, 1.0f},
    {0.05f, 0.25f, 0.15f, 0.05f, 0.15f, 1.0f, 1.0f},
};
// The five groups of the lump "KR6S".
constexpr float kKr6sGroups[5] = {12.35f, 12.5f, 12.87f, 13.11f, 13.3f};

float gf(float E, float T) { return general_forbidden_xs(E, T, 1.0f); }
float dr(float E, float T) { return drawin_xs(E, T, 0.1f, 1.0f, 1.0f); }
// The allowed-transition shape (u - 1) ln(1.25 u) / u^2 with u = E / T.
float bethe_shape(float E, float T) {
  if (E <= T) return 0.0f;
  const float u = E / T;
  return (u - 1.0f) * std::log(1.25f * u) / (u * u);
}
// The 5p-group shape of the ground-level fit.
float kr5p_shape(float E, float T) {
  if (E <= T) return 0.0f;
  const float u = E / T;
  const float u4 = u * u * u * u;
  return 4e-16f * (u4 - 1.0f) / (std::pow(u, 7.5f) + 30.0f) + 1.3e-16f * (u - 1.0f) / std::pow(u, 2.3f);
}

SpeciesXsFn kr_level_fn(int m);

// Descriptor of process I of level n; false for I outside 1..9.
bool kr_start(int n, int I, XsDescriptor& d) {
  if (I < 1 || I > 9) {
    no_process(d);
    return false;
  }
  std::string_view product;
  if (I == 1) {
    product = kKrNames[n];
  } else if (I == 9) {
    product = "KR^";
  } else {
    const int m = I - 1 == n ? 0 : I - 1;
    product = kKrNames[m];
  }
  if (n == 0) {
    set_process(d, kKr0Titles[I - 1], product, 2749 + (I - 1));
  } else {
    // Own name, then "-ELASTIC", " > target" or " > KR^".
    char buf[32];
    std::size_t k = 0;
    auto put = [&](std::string_view s) {
      std::memcpy(buf + k, s.data(), s.size());
      k += s.size();
    };
    put(kKrNames[n]);
    if (I == 1) {
      put("-ELASTIC");
    } else {
      put(" > ");
      put(product);
    }
    set_process(d, std::string_view(buf, k), product, 2749 + 9 * n + (I - 1));
  }
  d.THRESH = kKrThresh[n][I - 1];
  d.XNSCAT = 0.0f;
  d.ICOLION = 0;
  d.EBAR = 0.0f;
  d.EBION = 0.0f;
  return true;
}

float kr_excited(int n, float E, int I, XsDescriptor& d) {
  if (!kr_start(n, I, d)) return 0.0f;
  const float T = d.THRESH;
  if (I == 1) return 5e-15f;
  if (I == 9) {
    d.XNSCAT = 2.5f;
    xs_ionising(d, 12.0f, T);
    if (T > E) return 0.0f;
    return vriens(E, T, 1.0f);
  }
  const int m = I - 1 == n ? 0 : I - 1;  // target level
  if (T < 0.0f) {
    // Detailed balance from the lower level's excitation of this level.
    const float EE = (E + 0.0001f) + (-T);
    XsDescriptor scratch;
    const float up = kr_level_fn(m)(EE, n + 1, scratch);
    const float w = kKrWeight[n][m];
    if (w == 1.0f) return up * (EE / (E + 0.001f));
    return up * (EE / (E + 0.001f)) * w;
  }
  if (m == 7) {
    // The lump of five groups, each with its own threshold.
    d.XNSCAT = 2.5f;
    float Tk[5];
    Tk[0] = T;
    for (int k = 1; k < 5; ++k) Tk[k] = kKr6sGroups[k] - EKRLEVELS[n];
    if (n <= 4) return 2.0f * (gf(E, Tk[0]) + gf(E, Tk[1]) + gf(E, Tk[2]) + gf(E, Tk[3]) + gf(E, Tk[4]));
    if (n == 5) return dr(E, Tk[0]) + gf(E, Tk[1]) + dr(E, Tk[2]) + dr(E, Tk[3]) + dr(E, Tk[4]);
    return gf(E, Tk[0]) + gf(E, Tk[1]) + gf(E, Tk[2]) + gf(E, Tk[3]) + gf(E, Tk[4]);
  }
  d.XNSCAT = m <= 4 ? 2.0f : 2.5f;
  if (T > E) return 0.0f;
  if (m <= 4) return gf(E, T);
  if (m == 5) return n <= 2 ? 2.0f * dr(E, T) + 2.0f * gf(E, T) : dr(E, T) + gf(E, T);
  return n == 5 ? 3.0f * gf(E, T) : 2.0f * gf(E, T);  // to "KR4D"
}

}  // namespace

float xkrxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kKr)) return 0.0f;
  d.XNSCAT = 0.0f;  // raised to the row's value only at and above the threshold
  if (I == 1) {
    const float EN = t::KR_EMOM_E.back();
    float s = xintrp(E, t::KR_EMOM_E, t::KR_EMOM_X);
    if (E > EN) s *= xstrap(EN, E);
    return s;
  }
  if (I == 4) xs_ionising(d, 9.6f, 14.0f);
  if (d.THRESH > E) return 0.0f;
  d.XNSCAT = 2.5f;
  switch (I) {
    case 2: return xs_table(E, t::KR_E5S_E, t::KR_E5S_X, Tail::LnE);
    case 3:
      return (xs_table(E, t::KR_E5P_E, t::KR_E5P_X, Tail::LnE) + xs_table(E, t::KR_E4D6S_E, t::KR_E4D6S_X, Tail::LnE)) +
             xs_table(E, t::KR_EOTHER_E, t::KR_EOTHER_X, Tail::LnE);
    case 4: return kr_ionisation(E);
  }
  return 0.0f;
}

float xkrsxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kKrs)) return 0.0f;
  switch (I) {
    case 1: return E > 1.49f ? 2.14e-13f * (1.0f - 1.49f / E) / (E + 11.92f) : 0.0f;
    case 2:
      d.ICOLION = 1;  // the secondary electron is given no energy spread
      return E > 4.02f ? 6.5e-14f * (0.42f - 1.0f / E - 2.767f / (E * E)) / (E + 13.0f) : 0.0f;
    case 3:
      d.ICOLION = 1;
      // The fitted bracket has its root at 2.5302 eV, just above the stated
      // threshold: held at 0 there rather than returning a negative value.
      return E > 2.53f ? std::max(1.6e-14f * (0.67f - 1.0f / E - 1.759f / (E * E)) / (E + 8.13f), 0.0f) : 0.0f;
    case 4: return downward(xkrxs, 2, E, 9.99f, 1.0f);
  }
  return 0.0f;
}

float xkrpxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kKrp)) return 0.0f;
  if (I == 1) return coulomb_momentum_xs(E);
  d.ICOLION = -1;
  return inverse_energy_xs(7.21e-21f, E);
}

float xkr2pxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kKr2p)) return 0.0f;
  if (I == 1) return coulomb_momentum_xs(E);
  d.ICOLION = -1;
  d.NPROD = 2;
  d.PRODUCTS[1] = I == 2 ? "KR5SM" : "KR5SR";
  return 1.61e-15f / (E + 0.01f);
}

float xkr0xs(float E, int I, XsDescriptor& d) {
  if (!kr_start(0, I, d)) return 0.0f;
  const float T = d.THRESH;
  if (I == 1) {
    float s = xintrp_log(E, t::KR_EMOM_E, t::KR_EMOM_X);
    if (E > 10000.0f) s *= xstrap(10000.0f, E);
    return s;
  }
  if (I == 9) xs_ionising(d, 9.6f, 14.0f);
  if (T > E) return 0.0f;
  d.XNSCAT = 2.5f;
  const float u = E / T;
  switch (I) {
    case 2: return 1.8e-16f * (u * u * u - 1.0f) / (std::pow(u, 6.5f) + 35.0f);
    case 3: return 1e-16f * bethe_shape(E, T);
    case 4: return 2.8e-17f * (u * u * u - 1.0f) / (std::pow(u, 6.8f) + 70.0f);
    case 5: return 5.3e-17f * bethe_shape(E, T);
    case 6: return kr5p_shape(E, T);
    case 7: return 7.2e-17f * bethe_shape(E, T);
    case 8:
      return 7.7e-17f * bethe_shape(E, kKr6sGroups[0]) + 0.25f * kr5p_shape(E, kKr6sGroups[1]) +
             5.1e-17f * bethe_shape(E, kKr6sGroups[2]) + 4.2e-17f * bethe_shape(E, kKr6sGroups[3]) +
             3.2e-17f * bethe_shape(E, kKr6sGroups[4]);
    case 9: return kr_ionisation(E);
  }
  return 0.0f;
}

float xkr5smxs(float E, int I, XsDescriptor& d) { return kr_excited(1, E, I, d); }
float xkr5srxs(float E, int I, XsDescriptor& d) { return kr_excited(2, E, I, d); }
float xkr5spmxs(float E, int I, XsDescriptor& d) { return kr_excited(3, E, I, d); }
float xkr5sprxs(float E, int I, XsDescriptor& d) { return kr_excited(4, E, I, d); }
float xkr5pxs(float E, int I, XsDescriptor& d) { return kr_excited(5, E, I, d); }
float xkr4dxs(float E, int I, XsDescriptor& d) { return kr_excited(6, E, I, d); }
float xkr6sxs(float E, int I, XsDescriptor& d) { return kr_excited(7, E, I, d); }

namespace {
SpeciesXsFn kr_level_fn(int m) {
  constexpr SpeciesXsFn fns[kKrLevels] = {xkr0xs, xkr5smxs, xkr5srxs, xkr5spmxs, xkr5sprxs, xkr5pxs, xkr4dxs, xkr6sxs};
  return fns[m];
}
}  // namespace

}  // namespace duvo
