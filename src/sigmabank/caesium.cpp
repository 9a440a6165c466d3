// Caesium, lumped levels: "CS" (6S), "CS6P", "CS5D", "CS7S", "CS7P" (each
// standing for one fine-structure level) and the ion "CS^".
#include <algorithm>
#include <cmath>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

constexpr XsRow kCs[6] = {
    {"CS-ELASTIC", "CS", 2887, 0.0f, 0.05f},
    {"CS > CS6P (6S-6P3/2)", "CS6P", 2888, 1.45f, 3.0f},
    {"CS > CS5D (6S-5D3/2)", "CS5D", 2889, 1.79f, 3.0f},
    {"CS > CS7S (6S-7S1/2)", "CS7S", 2890, 2.29f, 3.0f},
    {"CS > CS7P (6S-7P3/2)", "CS7P", 2891, 2.72f, 3.0f},
    {"CS > CS^", "CS^", 2892, 3.89f, 3.0f},
};
constexpr XsRow kCs6p[6] = {
    {"CS6P-ELASTIC", "CS6P", 2893, 0.0f, 0.05f},          {"CS6P > CS", "CS", 2894, -1.45f, 3.0f},
    {"CS6P > CS5D (6S-5D3/2)", "CS5D", 2895, 0.34f, 3.0f}, {"CS6P > CS7S (6S-7S1/2)", "CS7S", 2896, 0.84f, 3.0f},
    {"CS6P > CS7P (6S-7P3/2)", "CS7P", 2897, 1.27f, 3.0f}, {"CS6P > CS^", "CS^", 2898, 2.44f, 3.0f},
};
constexpr XsRow kCs5d[6] = {
    {"CS5D-ELASTIC", "CS5D", 2899, 0.0f, 0.05f},
    {"CS5D > CS6P (6S-6P3/2)", "CS6P", 2900, -0.34f, 3.0f},
    {"CS5D > CS", "CS", 2901, -1.79f, 3.0f},
    {"CS5D > CS7S (6S-7S1/2)", "CS7S", 2902, 0.5f, 3.0f},
    {"CS5D > CS7P (6S-7P3/2)", "CS7P", 2903, 0.93f, 3.0f},
    {"CS5D > CS^", "CS^", 2904, 2.1f, 3.0f},
};
constexpr XsRow kCs7s[6] = {
    {"CS7S-ELASTIC", "CS7S", 2905, 0.0f, 0.05f},
    {"CS7S > CS6P (6S-6P3/2)", "CS6P", 2906, -0.84f, 3.0f},
    {"CS7S > CS5D (6S-5D3/2)", "CS5D", 2907, -0.5f, 3.0f},
    {"CS7S > CS", "CS", 2908, -2.29f, 3.0f},
    {"CS7S > CS7P (6S-7P3/2)", "CS7P", 2909, 0.43f, 3.0f},
    {"CS7S > CS^", "CS^", 2910, 1.6f, 3.0f},
};
constexpr XsRow kCs7p[6] = {
    {"CS7P-ELASTIC", "CS7P", 2911, 0.0f, 0.05f},
    {"CS7P > CS6P (6S-6P3/2)", "CS6P", 2912, -1.27f, 3.0f},
    {"CS7P > CS5D (6S-5D3/2)", "CS5D", 2913, -0.93f, 3.0f},
    {"CS7P > CS7S (6S-7S1/2)", "CS7S", 2914, -0.43f, 3.0f},
    {"CS7P > CS", "CS", 2915, -2.72f, 3.0f},
    {"CS7P > CS^", "CS^", 2916, 1.17f, 3.0f},
};
constexpr XsRow kCsp[2] = {
    {"CS+ -ELASTIC", "CS^", 2917, 0.0f, 0.0f},
    {"CS+ -RECOMBINATION", "CS6P", 2918, 0.0001f, 2.5f},
};

// Downward transition: the lower level's excitation of this level (its
// process L) at EE = (E + 0.0001) + gap, times (EE / (E + 0.001)) r.
float cs_down(SpeciesXsFn lower, int L, float E, float gap, float r) {
  XsDescriptor scratch;
  const float EE = (E + 0.0001f) + gap;
  return lower(EE, L, scratch) * ((EE / (E + 0.001f)) * r);
}

// Allowed transition between excited levels, with the oscillator strength
// of its line.
float cs_allowed(float E, float T, float A, float XL, float gu, float gl) {
  return drawin_xs(E, T, fosc_function(A, XL, gu, gl), 1.0f, 1.0f);
}

// Excitation table of the ground level with a power fall-off (E_N / E)^p.
float cs_table(float E, std::span<const float> EARR, std::span<const float> XARR, float unit, float p) {
  float s = xintrp(E, EARR, XARR) * unit;
  const float EN = EARR.back();
  if (E > EN) s *= std::pow(EN / E, p);
  return s;
}

bool cs_level_start(int I, XsDescriptor& d, const XsRow (&rows)[6]) {
  if (!xs_start(I, d, rows)) return false;
  if (I == 6) xs_ionising(d, 10.0f, d.THRESH);
  return true;
}

}  // namespace

float csxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCs)) return 0.0f;
  switch (I) {
    case 1: {
      // log10 of the cross section, interpolated in log10 E; E^-0.6 above 10 eV.
      const float ELOG = std::log10(std::max(E, 0.01f));
      float X = xintrp(ELOG, t::CS_EMOM_LOG_E, t::CS_EMOM_LOG_X);
      if (ELOG > t::CS_EMOM_LOG_E.back()) X = X - 0.6f * (ELOG - 1.0f);
      return std::pow(10.0f, X);
    }
    case 2: return cs_table(E, t::CS_ECS6P_E, t::CS_ECS6P_X, 8.806e-17f, 0.7f);
    case 3: return cs_table(E, t::CS_ECS5D_E, t::CS_ECS5D_X, 8.806e-17f, 0.9f);
    case 4: return cs_table(E, t::CS_ECS7S_E, t::CS_ECS7S_X, 8.806e-17f, 0.9f);
    case 5: return cs_table(E, t::CS_ECS7P_E, t::CS_ECS7P_X, 8.806e-17f, 0.9f);
    case 6: xs_ionising(d, 3.89f, 3.89f); return cs_table(E, t::CS_ECSION_E, t::CS_ECSION_X, 1e-16f, 0.9f);
  }
  return 0.0f;
}

float cs6pxs(float E, int I, XsDescriptor& d) {
  if (!cs_level_start(I, d, kCs6p)) return 0.0f;
  switch (I) {
    case 1: return 5e-15f;
    case 2: return cs_down(csxs, 2, E, 1.45f, 0.5f);
    case 3: return cs_allowed(E, 0.34f, 781000.0f, 34909.0f, 4.0f, 4.0f);
    case 4: return cs_allowed(E, 0.84f, 300000.0f, 14694.0f, 2.0f, 4.0f);
    case 5: return general_forbidden_xs(E, 1.27f, 1.0f);
    case 6: return vriens(E, 2.44f, 1.0f);
  }
  return 0.0f;
}

float cs5dxs(float E, int I, XsDescriptor& d) {
  if (!cs_level_start(I, d, kCs5d)) return 0.0f;
  switch (I) {
    case 1: return 5e-15f;
    case 2: return cs_down(cs6pxs, 3, E, 0.34f, 1.0f);
    case 3: return cs_down(csxs, 3, E, 1.79f, 0.5f);
    case 4: return general_forbidden_xs(E, 0.5f, 1.0f);
    case 5: return cs_allowed(E, 0.93f, 300000.0f, 13758.0f, 4.0f, 4.0f);
    case 6: return vriens(E, 2.1f, 1.0f);
  }
  return 0.0f;
}

float cs7sxs(float E, int I, XsDescriptor& d) {
  if (!cs_level_start(I, d, kCs7s)) return 0.0f;
  switch (I) {
    case 1: return 5e-15f;
    case 2: return cs_down(cs6pxs, 4, E, 0.84f, 2.0f);
    case 3: return cs_down(cs5dxs, 4, E, 0.5f, 2.0f);
    case 4: return cs_down(csxs, 4, E, 2.29f, 1.0f);
    case 5: return cs_allowed(E, 0.43f, 100000.0f, 30961.0f, 4.0f, 2.0f);
    case 6: return vriens(E, 1.6f, 1.0f);
  }
  return 0.0f;
}

float cs7pxs(float E, int I, XsDescriptor& d) {
  if (!cs_level_start(I, d, kCs7p)) return 0.0f;
  switch (I) {
    case 1: return 5e-15f;
    case 2: return cs_down(cs6pxs, 5, E, 1.27f, 1.0f);
    case 3: return cs_down(cs5dxs, 5, E, 0.93f, 1.0f);
    case 4: return cs_down(cs7sxs, 5, E, 0.43f, 0.5f);
    case 5: return cs_down(csxs, 5, E, 2.72f, 0.5f);
    case 6: return vriens(E, 1.17f, 1.0f);
  }
  return 0.0f;
}

float cspxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCsp)) return 0.0f;
  if (I == 1) return coulomb_momentum_xs(E);
  d.ICOLION = -1;
  return inverse_energy_xs(7.21e-21f, E);
}

}  // namespace duvo
