// Copper: the ground state "CU" (2S), the metastable state "CU*" (both 2D
// levels), the resonance state "CU**" (both 2P levels) and the ion "CU^".
#include <algorithm>
#include <cmath>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

constexpr XsRow kCu[7] = {
    {"CU-MOMENTUM TRANSFER", "CU", 881, 0.0f, 0.05f}, {"CU-2D5/2", "CU*", 882, 1.39f, 2.0f},
    {"CU-2D3/2", "CU*", 883, 1.64f, 2.0f},            {"CU-2P1/2", "CU**", 884, 3.79f, 2.0f},
    {"CU-2P3/2", "CU**", 885, 3.81f, 2.0f},           {"CU-HIGHER LEVELS", "CU**", 886, 5.7f, 2.0f},
    {"CU-ION", "CU^", 887, 7.726f, 2.0f},
};
constexpr XsRow kCu2d[12] = {
    {"CU2D-MOMENTUM TRANSFER", "CU*", 888, 0.0f, 0.05f},
    {"CU2D5/2-SUPERELASTIC1", "CU", 889, -1.39f, 2.0f},
    {"CU2D5/2-2P1/2", "CU**", 890, 2.39f, 2.0f},
    {"CU2D5/2-2P3/2", "CU**", 891, 2.42f, 2.0f},
    {"CU2D5/2-HIGHER LEVELS", "CU**", 892, 4.31f, 2.0f},
    {"CU2D5/2-ION", "CU^", 893, 6.335f, 2.0f},
    {"CU2D3/2-SUPERELASTIC1", "CU", 894, -1.64f, 2.0f},
    {"CU2D3/2-CU2D5/2 SUPERELASTIC2", "CU*", 895, -0.25f, 2.0f},
    {"CU2D3/2-2P1/2", "CU**", 896, 2.14f, 2.0f},
    {"CU2D3/2-2P3/2", "CU**", 897, 2.17f, 2.0f},
    {"CU2D3/2-HIGHER LEVELS", "CU**", 898, 4.06f, 2.0f},
    {"CU2D3/2-ION", "CU^", 899, 6.082f, 2.0f},
};
constexpr XsRow kCu2p[11] = {
    {"CU2P-MOMENTUM TRANSFER", "CU**", 900, 0.0f, 0.05f},
    {"CU2P1/2-CU2S-SUPERELASTIC1", "CU", 901, -3.79f, 2.0f},
    {"CU2P1/2-CU2D3/2-SUPERELASTIC2", "CU*", 902, -2.14f, 2.0f},
    {"CU2P1/2-CU2D5/2-SUPERELASTIC3", "CU*", 903, -2.39f, 2.0f},
    {"CU2P1/2-CU HIGHER LEVELS", "CU**", 904, 1.92f, 2.0f},
    {"CU2P1/2-CU^", "CU^", 905, 3.936f, 2.0f},
    {"CU2P3/2-CU2S-SUPERELASTIC1", "CU", 906, -3.81f, 2.0f},
    {"CU2P3/2-CU2D3/2-SUPERELASTIC2", "CU*", 907, -2.17f, 2.0f},
    {"CU2P3/2-CU2D5/2-SUPERELASTIC3", "CU*", 908, -2.42f, 2.0f},
    {"CU2P1/2-CU HIGHER LEVELS", "CU**", 909, 1.89f, 2.0f},  // stored with "2P1/2"
    {"CU2P3/2-CU^", "CU^", 910, 3.905f, 2.0f},
};
constexpr XsRow kCup[2] = {
    {"CU+ -ELASTIC", "CU^", 2209, 0.0f, 0.0f},
    {"CU+ -RECOMBINATION", "CU", 2210, 1e-4f, 2.5f},
};

// Ionisation of a copper level with threshold T: a fitted power form up to
// 100 eV, the ln(E)/E fall-off from its 100 eV value above.
float cu_ionisation(float E, float A, XsDescriptor& d) {
  const float T = d.THRESH;
  xs_ionising(d, 15.0f, T);
  if (T > E) return 0.0f;
  const float x = std::min(E, 100.0f);
  float s = A * 1e4f * std::pow(1.0f - T / x, 1.205f) / std::pow(x, 0.4353f);
  if (E > 100.0f) s *= 21.714724f * std::log(E) / E;
  return s;
}

float cu_momentum(float E) {
  XsDescriptor scratch;
  return cuxs(E, 1, scratch);
}

}  // namespace

float cuxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCu)) return 0.0f;
  switch (I) {
    case 1: return xs_table(E, t::CU_EMT_E, t::CU_EMT_X, Tail::LnE);
    case 2: return xs_table(E, t::CU_E2D5_E, t::CU_E2D5_X, Tail::InvE);
    case 3: return xs_table(E, t::CU_E2D3_E, t::CU_E2D3_X, Tail::InvE);
    case 4: return xs_table(E, t::CU_E2P1_E, t::CU_E2P1_X, Tail::LnE);
    case 5: return xs_table(E, t::CU_E2P3_E, t::CU_E2P3_X, Tail::LnE);
    case 6: return xs_table(E, t::CU_EX_E, t::CU_EX_X, Tail::LnE);
    case 7: return cu_ionisation(E, 2.5097e-19f, d);
  }
  return 0.0f;
}

float cu2dxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCu2d)) return 0.0f;
  switch (I) {
    case 1: return cu_momentum(E);
    case 2: return downward_over_e(cuxs, 2, E, 1.39f, 0.33333334f);
    case 3: return xs_table(E, t::CU2D_E52P1_E, t::CU2D_E52P1_X, Tail::LnE);
    case 4: return xs_table(E, t::CU2D_E52P3_E, t::CU2D_E52P3_X, Tail::LnE);
    case 5: return xs_table(E, t::CU2D_E5X_E, t::CU2D_E5X_X, Tail::LnE);
    case 6: return cu_ionisation(E, 1.736e-19f, d);
    case 7: return downward_over_e(cuxs, 3, E, 1.64f, 0.5f);
    case 8: return 0.0f;  // no excitation between the two 2D levels is modelled
    case 9: return xs_table(E, t::CU2D_E32P1_E, t::CU2D_E32P1_X, Tail::LnE);
    case 10: return xs_table(E, t::CU2D_E32P3_E, t::CU2D_E32P3_X, Tail::LnE);
    case 11: return xs_table(E, t::CU2D_E3X_E, t::CU2D_E3X_X, Tail::LnE);
    case 12: return cu_ionisation(E, 1.853e-19f, d);
  }
  return 0.0f;
}

float cu2pxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCu2p)) return 0.0f;
  switch (I) {
    case 1: return cu_momentum(E);
    case 2: return downward_over_e(cuxs, 4, E, 3.79f, 1.0f);
    case 3: return downward_over_e(cu2dxs, 9, E, 2.14f, 2.0f);
    case 4: return downward_over_e(cu2dxs, 3, E, 2.39f, 3.0f);
    case 5: return xs_table(E, t::CU2P_E1X_E, t::CU2P_E1X_X, Tail::LnE);
    case 6: return cu_ionisation(E, 3.658e-19f, d);
    case 7: return downward_over_e(cuxs, 5, E, 3.81f, 0.5f);
    case 8: return downward_over_e(cu2dxs, 10, E, 2.17f, 1.0f);
    case 9: return downward_over_e(cu2dxs, 4, E, 2.42f, 0.6666667f);
    case 10: return xs_table(E, t::CU2P_E3X_E, t::CU2P_E3X_X, Tail::LnE);
    case 11: return cu_ionisation(E, 3.706e-19f, d);
  }
  return 0.0f;
}

float cupxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCup)) return 0.0f;
  if (I == 1) return coulomb_momentum_xs(E);
  d.ICOLION = -1;
  return inverse_energy_xs(7.21e-21f, E);
}

}  // namespace duvo
