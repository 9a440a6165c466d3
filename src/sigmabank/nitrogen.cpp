// Molecular nitrogen: the standard set ("N2", "N2V", "N2*", "N2AP1S") and the
// fuller set with the Tabata fits ("N20", "N20V", "N20*").
#include <algorithm>
#include <cmath>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// Vibrational levels 1 to 17 (cm^2); levels 1 to 8 are shared by both sets.
const XsTab kVib[17] = {
    {t::N2_V1_E, t::N2_V1_X},     {t::N2_V2_E, t::N2_V2_X},     {t::N2_V3_E, t::N2_V3_X},
    {t::N2_V4_E, t::N2_V4_X},     {t::N2_V5_E, t::N2_V5_X},     {t::N2_V6_E, t::N2_V6_X},
    {t::N2_V7_E, t::N2_V7_X},     {t::N2_V8_E, t::N2_V8_X},     {t::N20_V9_E, t::N20_V9_X},
    {t::N20_V10_E, t::N20_V10_X}, {t::N20_V11_E, t::N20_V11_X}, {t::N20_V12_E, t::N20_V12_X},
    {t::N20_V13_E, t::N20_V13_X}, {t::N20_V14_E, t::N20_V14_X}, {t::N20_V15_E, t::N20_V15_X},
    {t::N20_V16_E, t::N20_V16_X}, {t::N20_V17_E, t::N20_V17_X},
};
const XsTab kElas{t::N2_ELAS_E, t::N2_ELAS_X};
const XsTab kA3S{t::N2_A3S_E, t::N2_A3S_X};
const XsTab kB3P{t::N2_B3P_E, t::N2_B3P_X};
const XsTab kW3D{t::N2_W3D_E, t::N2_W3D_X};
const XsTab kB3S{t::N2_B3S_E, t::N2_B3S_X};
const XsTab kAP1S{t::N2_AP1S_E, t::N2_AP1S_X};
const XsTab kA1P{t::N2_A1P_E, t::N2_A1P_X};
const XsTab kW1D{t::N2_W1D_E, t::N2_W1D_X};
const XsTab kC3P{t::N2_C3P_E, t::N2_C3P_X};
const XsTab kE3S{t::N2_E3S_E, t::N2_E3S_X};
const XsTab kSS{t::N2_SS_E, t::N2_SS_X};
const XsTab kN2P{t::N2_N2P_E, t::N2_N2P_X};
const XsTab kDission{t::N2_DISSION_E, t::N2_DISSION_X};
const XsTab kN2A{t::N2_N2A_E, t::N2_N2A_X};

// Sum of the vibrational levels 1 to 8 (the rotational process): no fall-off.
float vib_sum_1_8(float E) {
  float s = 0.0f;
  for (int k = 0; k < 8; ++k) s += xs_lookup(E, kVib[k]);
  return s;
}

// Tables summed under one (E_N/E)^1.5 fall-off from the first table's end.
float summed_pow15(float E, const XsTab& first, float a, const XsTab& second, const XsTab* third) {
  float s = a * xs_lookup(E, first) + xs_lookup(E, second);
  if (third != nullptr) s += xs_lookup(E, *third);
  return s * falloff(Tail::Pow15, first.E.back(), E);
}

constexpr XsRow kN2[18] = {
    {"N2-ELASTIC", "N2", 618, 0.0f, 0.5f},
    {"N2-ROTATIONAL", "N2(R)", 857, 0.02f, 2.5f},
    {"N2-VIB 1", "N2V", 620, 0.293f, 2.5f},
    {"N2-VIB 2", "N2V", 621, 0.586f, 2.5f},
    {"N2-VIB 3", "N2V", 622, 0.879f, 2.5f},
    {"N2-VIB 4", "N2V", 623, 1.172f, 2.5f},
    {"N2-VIB 5", "N2V", 624, 1.465f, 2.5f},
    {"N2-VIB 6", "N2V", 625, 1.758f, 2.5f},
    {"N2-VIB 7", "N2V", 626, 2.051f, 2.5f},
    {"N2-VIB 8", "N2V", 627, 2.344f, 2.5f},
    {"N2-ELECT A3 SIG", "N2*", 628, 6.17f, 2.5f},
    {"N2-ELECT B3 PI, W3 DEL", "N2*", 629, 7.35f, 2.5f},
    {"N2-ELECT B3 SIG", "N2*", 630, 8.165f, 2.5f},
    {"N2-ELECT AP1SIG, APPI, W1DEL", "N2*", 631, 8.399f, 2.5f},
    {"N2-ELECT C3 PI, E3 SIG", "N2*", 632, 11.032f, 2.5f},
    {"N2-SUM SINGLETS", "N", 633, 12.253f, 2.5f, "N"},
    {"N2-IONIZATION", "N2^", 634, 15.5f, 2.5f, {}, {}, 1, 13.0f, 15.5f},
    {"N2 > N^ + N", "N^", 635, 21.31f, 2.5f, "N", {}, 1, 13.0f, 21.31f},
};

constexpr XsRow kN2V[4] = {
    {"N2V-ELASTIC", "N2V", 873, 0.0f, 0.5f},
    {"N2V-SUPER", "N2", 874, -0.29f, 0.0f},
    {"N2V-ELECTRONIC", "N2*", 875, 6.17f, 2.5f},
    {"N2V-IONIZATION", "N2^", 876, 15.5f, 0.5f, {}, {}, 1, 15.0f, 15.5f},
};

constexpr XsRow kN2s[5] = {
    {"N2*-ELASTIC", "N2*", 877, 0.0f, 0.5f},
    {"N2*>N2V-SUPER", "N2V", 878, -5.88f, 2.5f},
    {"N2*-SUPER", "N2", 879, -6.17f, 2.5f},
    {"N2*-IONIZATION", "N2^", 880, 9.33f, 2.5f, {}, {}, 1, 12.0f, 9.33f},
    {"N+N Shifted N2-Singlets", "N", 3383, 6.08f, 2.5f, "N"},
};

constexpr XsRow kN2a[3] = {
    {"N2AP1S-ELASTIC", "N2AP1S", 2746, 0.0f, 0.5f},
    {"N2AP1S-IONIZATION", "N2^", 2747, 8.8f, 2.5f, {}, {}, 1, 10.0f, 8.8f},
    {"N2AP1S-SUPERELASTIC", "N2", 2748, -8.4f, 2.5f},
};

constexpr XsRow kN20[27] = {
    {"N2-MOMTRANSFER", "N20", 2919, 0.0f, 0.5f},
    {"N2-ROTATIONAL", "N2(R)", 2920, 0.02f, 2.5f},
    {"N2-VIB 1", "N2V1", 2921, 0.289f, 2.5f},
    {"N2-VIB 2", "N2V2", 2922, 0.574f, 2.5f},
    {"N2-VIB 3", "N2V3", 2923, 0.856f, 2.5f},
    {"N2-VIB 4", "N2V4", 2924, 1.134f, 2.5f},
    {"N2-VIB 5", "N2V5", 2925, 1.409f, 2.5f},
    {"N2-VIB 6", "N2V6", 2926, 1.68f, 2.5f},
    {"N2-VIB 7", "N2V7", 2927, 1.948f, 2.5f},
    {"N2-VIB 8", "N2V8", 2928, 2.212f, 2.5f},
    {"N2-VIB 9", "N2V9", 2929, 2.472f, 2.5f},
    {"N2-VIB 10", "N2V10", 2930, 2.729f, 2.5f},
    {"N2-VIB 11", "N2V11", 2931, 2.983f, 2.5f},
    {"N2-VIB 12", "N2V12", 2932, 3.233f, 2.5f},
    {"N2-VIB 13", "N2V13", 2933, 3.479f, 2.5f},
    {"N2-VIB 14", "N2V14", 2934, 3.722f, 2.5f},
    {"N2-VIB 15", "N2V15", 2935, 3.962f, 2.5f},
    {"N2-VIB 16", "N2V16", 2936, 4.197f, 2.5f},
    {"N2-VIB 17", "N2V17", 2937, 4.43f, 2.5f},
    {"N2-ELECT A3 SIG", "N2(A)", 2938, 6.17f, 2.5f},
    {"N2-ELECT B3 PI, W3 DEL", "N2(BP,W3D)", 2939, 7.35f, 2.5f},
    {"N2-ELECT B3 SIG", "N2(B3S)", 2940, 8.165f, 2.5f},
    {"N2-ELECT AP1SIG, APPI, W1DEL", "N2(AP,W1D)", 2941, 8.399f, 2.5f},
    {"N2-ELECT C3 PI, E3 SIG", "N2(CP,ES)", 2942, 11.1f, 2.5f},
    {"N2-SUM SINGLETS", "N", 2943, 12.253f, 2.5f, "N"},
    {"N2-IONIZATION", "N2^", 2944, 15.5f, 2.5f, {}, {}, 1, 13.0f, 15.5f},
    {"N2 > N^ + N", "N^", 2945, 24.3f, 2.5f, "N", {}, 1, 13.0f, 24.3f},
};

constexpr XsRow kN20V[4] = {
    {"N20V-ELASTIC", "N20V", 2946, 0.0f, 0.5f},
    {"N20V-SUPER", "N20", 2947, -0.289f, 0.0f},
    {"N20V-ELECTRONIC", "N20*", 2948, 5.881f, 2.5f},
    {"N20V-IONIZATION", "N2^", 2949, 15.211f, 0.5f, {}, {}, 1, 15.0f, 15.5f},
};

constexpr XsRow kN20s[4] = {
    {"N20*-ELASTIC", "N20*", 2950, 0.0f, 0.5f},
    {"N20*>N20V-SUPER", "N20V", 2951, -5.881f, 2.5f},
    {"N20*-SUPER", "N20", 2952, -6.17f, 2.5f},
    {"N20*-IONIZATION", "N2^", 2953, 9.33f, 2.5f, {}, {}, 1, 12.0f, 9.33f},
};

// Fits of the fuller set, evaluated up to a cap energy and continued above it
// by (cap/E)^1.5.
float capped_pow15(float E, float cap, float fit) {
  if (E > cap) fit *= falloff(Tail::Pow15, cap, E);
  return fit;
}

constexpr float kMomC[10] = {137.0f, 0.582f, 0.000401f, 0.128f, 0.00929f, 1.545f, 1.96e7f, 7.82f, 0.00237f, 5.87f};
constexpr float kA3C[4] = {0.397f, 0.933f, 0.0133f, 2.503f};
constexpr float kC3C[8] = {682.0f, 4.75f, 0.00306f, 3.62f, 1.0f, 1.212f, 0.00617f, 1.529f};
constexpr float kE3C[12] = {0.0175f, -0.328f, 0.000373f, 9.55f,  7.19e7f, 6.75f,
                            0.000629f, 4.35f, 0.0154f,  1.21f,   0.0123f, 2.05f};

}  // namespace

float xn2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kN2)) return 0.0f;
  switch (I) {
    case 1:
      d.IUNK = 8;
      return 1e-16f * xs_table(E, kElas, Tail::InvE);
    case 2: return vib_sum_1_8(E);
    case 11: return 2.0f * (1e-16f * xs_table(E, kA3S, Tail::Pow15));
    case 12: return 1e-16f * summed_pow15(E, kB3P, 4.0f, kW3D, nullptr);
    case 13: return 1e-16f * xs_table(E, kB3S, Tail::Pow15);
    case 14: return 1e-16f * summed_pow15(E, kAP1S, 1.0f, kA1P, &kW1D);
    case 15: return 1e-16f * xs_table(E, kC3P, Tail::Pow15) + 1e-16f * xs_lookup(E, kE3S);
    case 16: return 1e-16f * xs_table(E, kSS, Tail::Pow15);
    case 17: return 8.791e-17f * xs_table(E, kN2P, Tail::InvE);
    case 18: return xs_table(E, kDission, Tail::InvE);
    default: return xs_lookup(E, kVib[I - 3]);  // 3 to 10: levels 1 to 8
  }
}

float xn2vxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kN2V)) return 0.0f;
  switch (I) {
    case 1: return borrowed(xn2xs, 1, E);
    case 2: return superelastic(xn2xs, 3, E, 0.29f, 1.0e-10f);
    case 3:
      return borrowed(xn2xs, 11, E) + borrowed(xn2xs, 12, E) + borrowed(xn2xs, 13, E) + borrowed(xn2xs, 14, E);
    default: return borrowed(xn2xs, 17, E);
  }
}

float xn2sxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kN2s)) return 0.0f;
  switch (I) {
    case 1: return borrowed(xn2xs, 1, E);
    // From N2* to N2V: the A3Sigma excitation at E + 0.29 + 5.88, divided by E + 0.29.
    case 2: return superelastic_at(xn2xs, 11, (E + 0.29f) + 5.88f, E, 0.29f);
    // To the ground state, E'/E without a guard: finite at E = 0 (the
    // excitation is 0 on its threshold).
    case 3: return downward_over_e(xn2xs, 11, E, 6.17f, 1.0f);
    case 4: return vriens(E, 9.33f, 1.0f);
    default: return borrowed(xn20xs, 25, E + 6.17f);
  }
}

float xn2axs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kN2a)) return 0.0f;
  switch (I) {
    case 1: return borrowed(xn2xs, 1, E);
    case 2: return xs_table(E, kN2A, Tail::LnE);
    default: return superelastic(xn2xs, 11, E, 8.4f, 0.001f);
  }
}

float xn20xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kN20)) return 0.0f;
  const float T = d.THRESH;
  switch (I) {
    case 1: {
      const float Em = std::max(E, 0.01f);
      float s = tabata_sigma6(Em, 0.0f, kMomC);
      if (E > 50.0f) s *= 1.0f + 4.5f * (E - 50.0f) / 450.0f;
      if (E > 10000.0f) s *= 10000.0f / E;
      return s;
    }
    case 2: return vib_sum_1_8(E);
    case 20:
      if (E <= T) return 0.0f;
      return capped_pow15(E, 400.0f, tabata_sigma1(std::min(E, 400.0f), T, kA3C));
    case 21:
      return 0.5f * 1e-16f * (xs_table(E, kB3P, Tail::Pow15) + xs_table(E, kW3D, Tail::Pow15));
    case 22: return 0.55f * 1e-16f * xs_table(E, kB3S, Tail::Pow15);
    case 23: return 1e-16f * summed_pow15(E, kAP1S, 1.0f, kA1P, &kW1D);
    case 24: {
      // The E3Sigma term measures its energy from 11.1 eV but starts at 11.9 eV.
      const float Ec = std::min(E, 400.0f);
      const float c3 = E <= T ? 0.0f : capped_pow15(E, 400.0f, tabata_sigma3(Ec, T, kC3C));
      const float e3 = E <= 11.9f ? 0.0f : capped_pow15(E, 400.0f, tabata_sigma4(Ec, T, kE3C));
      return c3 + e3;
    }
    case 25: return 5.0f * 1e-16f * xs_table(E, kSS, Tail::Pow15);
    case 26:
    case 27: {
      if (E <= T) return 0.0f;
      const float Ec = std::min(E, 2000.0f);
      float s = I == 26 ? tabata_sigma7(Ec, T, 0.002639f, 0.0f, 0.0469f, 0.975f)
                        : tabata_sigma7(Ec, T, 0.000506f, 4.46f, 0.0639f, 1.856f);
      if (E > 2000.0f) s *= xstrap(2000.0f, E);
      return s;
    }
    default: return xs_lookup(E, kVib[I - 3]);  // 3 to 19: levels 1 to 17
  }
}

float xn20vxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kN20V)) return 0.0f;
  switch (I) {
    case 1: return borrowed(xn20xs, 1, E);
    // Adds 1.301 eV, not the 0.289 eV of its threshold, and divides by
    // E + 1e-10 (kept as the process is defined).
    case 2: return superelastic_at(xn20xs, 3, E + 1.301f, E, 1.0e-10f);
    case 3: {
      const float EE = E + 0.289f;
      return borrowed(xn20xs, 20, EE) + borrowed(xn20xs, 21, EE) + borrowed(xn20xs, 22, EE) +
             borrowed(xn20xs, 23, EE);
    }
    default: return borrowed(xn20xs, 26, E + 0.289f);
  }
}

float xn20sxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kN20s)) return 0.0f;
  switch (I) {
    case 1: return borrowed(xn20xs, 1, E);
    case 2: return superelastic_at(xn20vxs, 3, E + 5.882f, E, 0.001f);
    case 3: return superelastic_at(xn20xs, 20, E + 6.171f, E, 0.001f);
    default: return vriens(E, 9.33f, 1.0f);
  }
}

}  // namespace duvo
