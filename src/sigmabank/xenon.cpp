// Xenon: the lumped model ("XE", "XE*", "XE**", "XE***"), the ions "XE^" and
// "XE2^", and the level-resolved model ("XEG" and eight excited levels).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// ------------------------------------------------------------------ lumped
constexpr XsRow kXe[5] = {
    {"XE-MOMTRANS", "XE", 1058, 0.0f, 0.0f},         {"XE-XE(6s)", "XE*", 1059, 8.32f, 2.5f},
    {"XE-XE(6p)", "XE**", 1060, 9.45f, 2.5f},        {"XE-XE(6s-prime)", "XE***", 1074, 9.44f, 2.5f},
    {"XE-IONIZATION", "XE^", 1061, 12.13f, 2.5f},
};
constexpr XsRow kXes[4] = {
    {"XE(6s)-MOMTRANS", "XE*", 1062, 0.0f, 0.0f},
    {"XE(6s) > XE(6p)", "XE**", 1063, 1.13f, 2.5f},
    {"XE(6s) > XE+", "XE^", 1064, 3.8f, 2.5f},
    {"XE(6s) > XE", "XE", 1066, -8.32f, 1.5f},
};
constexpr XsRow kXess[4] = {
    {"XE(6p)-MOMTRANS", "XE**", 2053, 0.0f, 0.0f},
    {"XE(6p) > XE+", "XE^", 1065, 2.68f, 2.5f},
    {"XE(6p) > XE", "XE", 1075, -9.45f, 0.0f},
    {"XE(6p) > XE(6s)", "XE*", 2054, -1.13f, 0.0f},
};
constexpr XsRow kXesss[3] = {
    {"XE(6s-prime)-MOMTRANS", "XE***", 2055, 0.0f, 0.0f},
    {"XE(6s-prime) > XE^", "XE^", 2056, 2.85f, 2.5f},
    {"XE(6s-prime) > XE", "XE", 1077, -9.44f, 1.5f},
};
constexpr XsRow kXep[2] = {
    {"XE+ -ELASTIC", "XE^", 1067, 0.0f, 0.0f},
    {"XE+ -RECOMBINATION", "XE", 1068, 1e-4f, 2.5f},
};
constexpr XsRow kXe2p[2] = {
    {"XE2+ -MOMTIC", "XE2^", 1069, 0.0f, 0.0f},
    {"XE2+ -RECOMBINATION", "XE*", 1070, 1e-4f, 0.0f},
};
constexpr float kEbarXe = 8.7f;

// Ground-state momentum transfer with the ln(E)/E fall-off as xstrap.
float xe_momentum(float E) {
  const float EN = t::XE_EM_E.back();
  float s = xintrp(E, t::XE_EM_E, t::XE_EM_X);
  if (E > EN) s *= xstrap(EN, E);
  return s;
}
float xe_ionisation(float E) { return xs_table(E, t::XE_EION_E, t::XE_EION_X, Tail::LnE); }

// 6s -> 6p excitation of the lumped model.
float xe_formula_a(float E) { return 3.1e-13f * (1.0f - 1.13f / E) / (E + 15.0f); }

// ------------------------------------------------------------------ resolved
constexpr int kXeLevels = 9;
constexpr float ETHRESH0[10] = {0.0f,    8.3153f, 8.4365f, 9.4471f, 9.5697f,
                                9.5802f, 9.8904f, 10.562f, 10.902f, 12.13f};
constexpr float kXeWeight[kXeLevels] = {1.0f, 5.0f, 3.0f, 1.0f, 3.0f, 5.0f, 5.0f, 5.0f, 5.0f};
constexpr std::string_view kXeNames[kXeLevels] = {"XEG",  "XE6SM", "XE6SR", "XE6SPM", "XE6SPR",
                                                  "XE6P", "XE5D",  "XE7S",  "XE7P"};
// Upward transitions between excited levels, by level L and target m
// (0-based): 0 = general forbidden form, f > 0 = Drawin form with oscillator
// strength f, f < 0 = |f| times the general forbidden form.
constexpr float kXeUp[kXeLevels][kXeLevels] = {
    {},
    {0, 0, 0, 0, 0, 0.1f, 0, 0.1f, 0.1f},
    {0, 0, 0, 0, 0, 0.1f, 0, 0.1f, 0.1f},
    {0, 0, 0, 0, 0, 0.001f, 0, 0.01f, 0.01f},
    {0, 0, 0, 0, 0, 1e-5f, 0, 0.01f, 0.01f},
    {0, 0, 0, 0, 0, 0, 0.005f, -0.1f, 0.01f},
    {0, 0, 0, 0, 0, 0, 0, 1e-4f, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0.01f},
    {},
};
struct XeTable {
  std::span<const float> e, x;
};
const XeTable kXegTables[9] = {
    {t::XE_EM_E, t::XE_EM_X},           {t::XEG_EXE6SM_E, t::XEG_EXE6SM_X}, {t::XEG_EXE6SR_E, t::XEG_EXE6SR_X},
    {t::XEG_EXE6SPM_E, t::XEG_EXE6SPM_X}, {t::XEG_EXE6SPR_E, t::XEG_EXE6SPR_X}, {t::XEG_EXE6P_E, t::XEG_EXE6P_X},
    {t::XEG_EXE5D_E, t::XEG_EXE5D_X},   {t::XEG_EXE7S_E, t::XEG_EXE7S_X},   {t::XEG_EXE7P_E, t::XEG_EXE7P_X},
};

SpeciesXsFn xe_level_fn(int L);

// Target level (0-based) of process I (2..9) of level L (0-based).
int xe_target(int L, int I) { return I - 1 <= L ? I - 2 : I - 1; }

// Descriptor of process I of level L; false for I outside 1..10.
bool xe_start(int L, int I, XsDescriptor& d) {
  if (I < 1 || I > 10) {
    no_process(d);
    return false;
  }
  const std::string_view own = kXeNames[L];
  std::string_view product;
  std::string_view suffix;
  float target_energy = 0.0f;
  if (I == 1) {
    product = own;
    suffix = "MOMTRANS";
    target_energy = ETHRESH0[L];
  } else if (I == 10) {
    product = "XE^";
    suffix = "IONIZATION";
    target_energy = ETHRESH0[9];
  } else {
    const int m = xe_target(L, I);
    product = kXeNames[m];
    suffix = product;
    target_energy = ETHRESH0[m];
  }
  char buf[32];
  std::memcpy(buf, own.data(), own.size());
  buf[own.size()] = '-';
  std::memcpy(buf + own.size() + 1, suffix.data(), suffix.size());
  set_process(d, std::string_view(buf, own.size() + 1 + suffix.size()), product, 2536 + 10 * L + (I - 1));
  d.THRESH = I == 1 ? 0.0f : target_energy - ETHRESH0[L];
  d.XNSCAT = 0.0f;
  d.ICOLION = 0;
  d.EBAR = 0.0f;
  d.EBION = 0.0f;
  return true;
}

float xe_excited(int L, float E, int I, XsDescriptor& d) {
  if (!xe_start(L, I, d)) return 0.0f;
  const float T = d.THRESH;
  if (I == 1) return 5e-15f;
  if (I == 10) {
    d.XNSCAT = 2.5f;
    xs_ionising(d, kEbarXe, T);
    if (T > E) return 0.0f;
    return vriens(E, T, 1.0f);
  }
  const int m = xe_target(L, I);
  if (m < 0 || m >= kXeLevels) return 0.0f;  // not reached for I = 2..9
  if (m < L) {
    // Detailed balance from level m's excitation of this level (its
    // process L + 1 in 1-based numbering).
    const float EE = 0.0001f + E + (ETHRESH0[L] - ETHRESH0[m]);
    XsDescriptor scratch;
    const float up = xe_level_fn(m)(EE, L + 1, scratch);
    const float G = kXeWeight[m] / kXeWeight[L];
    if (G == 1.0f) return up * EE / (E + 0.001f);
    return G * up * EE / (E + 0.001f);
  }
  const float f = kXeUp[L][m];
  if (f > 0.0f) return drawin_xs(E, T, f, 1.0f, 1.0f);
  if (f < 0.0f) return -f * general_forbidden_xs(E, T, 1.0f);
  return general_forbidden_xs(E, T, 1.0f);
}

}  // namespace

float xexs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kXe)) return 0.0f;
  if (I == 1) return xe_momentum(E);
  if (I == 5) xs_ionising(d, kEbarXe, 12.13f);
  if (d.THRESH > E) return 0.0f;
  switch (I) {
    case 2: return xs_table(E, t::XE_EE1_E, t::XE_EE1_X, Tail::LnE);
    case 3: return xs_table(E, t::XE_EE2_E, t::XE_EE2_X, Tail::LnE);
    case 4: return xs_table(E, t::XE_EE3_E, t::XE_EE3_X, Tail::LnE);
    case 5: return xe_ionisation(E);
  }
  return 0.0f;
}

float xesxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kXes)) return 0.0f;
  switch (I) {
    case 1: return 1e-14f;
    case 2: return E > 1.13f ? xe_formula_a(E) : 0.0f;
    case 3:
      xs_ionising(d, kEbarXe, 3.8f);
      return E > 3.8f ? 6.5e-14f * (0.45f - 1.0f / E - 2.5f / (E * E)) / (E + 12.2f) : 0.0f;
    case 4: return downward(xexs, 2, E, 8.33f, 1.0f);
  }
  return 0.0f;
}

float xessxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kXess)) return 0.0f;
  switch (I) {
    case 1: return 1e-14f;
    case 2:
      xs_ionising(d, kEbarXe, 2.68f);
      return E > 2.68f ? 6.5e-14f * (0.67f - 1.0f / E - 2.13f / (E * E)) / (E + 8.0f) : 0.0f;
    case 3: return downward(xexs, 3, E, 9.45f, 1.0f);
    case 4: {
      // Return to the 6s group: the 6s -> 6p form at E + 1.13 eV with the
      // weight 5/3 and the square root of the energy ratio.
      const float EE = E + 1.13f;
      return 1.6666666f * std::sqrt(EE / (E + 0.001f)) * 3.1e-13f * (1.0f - 1.13f / std::max(EE, 1e-5f)) /
             (EE + 15.0f);
    }
  }
  return 0.0f;
}

float xesssxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kXesss)) return 0.0f;
  switch (I) {
    case 1: return 1e-14f;
    case 2:
      xs_ionising(d, kEbarXe, 2.85f);
      return E > 2.85f ? vriens(E, 2.85f, 1.0f) : 0.0f;
    case 3: return downward(xexs, 4, E, 9.44f, 1.0f);
  }
  return 0.0f;
}

float xepxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kXep)) return 0.0f;
  if (I == 1) return coulomb_momentum_xs(E);
  d.ICOLION = -1;
  return inverse_energy_xs(7.21e-21f, E);
}

float xe2pxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kXe2p)) return 0.0f;
  if (I == 1) return coulomb_momentum_xs(E);
  d.ICOLION = -1;
  d.NPROD = 2;
  d.PRODUCTS[1] = "XE";
  return inverse_energy_xs(3.37e-15f, E);
}

float xegxs(float E, int I, XsDescriptor& d) {
  if (!xe_start(0, I, d)) return 0.0f;
  if (I == 10) {
    d.XNSCAT = 2.5f;
    xs_ionising(d, kEbarXe, 12.13f);
    if (d.THRESH > E) return 0.0f;
    return xe_ionisation(E);
  }
  const XeTable& tb = kXegTables[I - 1];
  const float EN = tb.e.back();
  float s = xintrp(E, tb.e, tb.x);
  if (E > EN) s *= xstrap(EN, E);
  return s;
}

float xe6smxs(float E, int I, XsDescriptor& d) { return xe_excited(1, E, I, d); }
float xe6srxs(float E, int I, XsDescriptor& d) { return xe_excited(2, E, I, d); }
float xe6spmxs(float E, int I, XsDescriptor& d) { return xe_excited(3, E, I, d); }
float xe6sprxs(float E, int I, XsDescriptor& d) { return xe_excited(4, E, I, d); }
float xe6pxs(float E, int I, XsDescriptor& d) { return xe_excited(5, E, I, d); }
float xe5dxs(float E, int I, XsDescriptor& d) { return xe_excited(6, E, I, d); }
float xe7sxs(float E, int I, XsDescriptor& d) { return xe_excited(7, E, I, d); }
float xe7pxs(float E, int I, XsDescriptor& d) { return xe_excited(8, E, I, d); }

namespace {
SpeciesXsFn xe_level_fn(int L) {
  constexpr SpeciesXsFn fns[kXeLevels] = {xegxs, xe6smxs, xe6srxs, xe6spmxs, xe6sprxs,
                                          xe6pxs, xe5dxs,  xe7sxs,  xe7pxs};
  return fns[L];
}
}  // namespace

}  // namespace duvo
