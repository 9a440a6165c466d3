// Chlorine atom: the unresolved ground atom "CL", its fine-structure levels
// "CL32" (2P3/2) and "CL12" (2P1/2), the lumped excited levels "CL*" (4s),
// "CL**" (4p), "CL***" (3d and above) and the ion "CL^". The tables live with
// the ground levels; the upper levels reach them through the levels below
// (their de-excitations by detailed balance), so the set stays consistent.
#include <cmath>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// Excitation and ionisation of the ground level, shared by "CL" and "CL32":
// rows 2 to 7 and 10 (rows 8 and 9 are kept but give nothing).
float cl_ground_row(float E, int I) {
  switch (I) {
    case 2:
      return xs_table(E, t::CL_ECL1_E, t::CL_ECL1_X, Tail::LnE) * 1e-16f;
    case 3:
      return xs_table(E, t::CL_ECL2_E, t::CL_ECL2_X, Tail::LnE) * 1e-16f;
    case 4:
      return xs_table(E, t::CL_ECL3_E, t::CL_ECL3_X, Tail::LnE) * 1e-16f;
    case 5:
      return xs_table(E, t::CL_ECL4_E, t::CL_ECL4_X, Tail::LnE) * 1e-16f;
    case 6:
      return xs_table(E, t::CL_ECL5_E, t::CL_ECL5_X, Tail::LnE) * 1e-16f;
    case 7:
      return xs_table(E, t::CL_ECL6_E, t::CL_ECL6_X, Tail::LnE) * 1e-16f;
    case 10:
      return xs_table(E, t::CL_ECLI_E, t::CL_ECLI_X, Tail::LnE) * 1e-16f;
  }
  return 0.0f;
}

constexpr XsRow kCl[10] = {
    {"CL-MOMENTUM TRANSFER", "CL", 777, 0.0f, 0.0f},
    {"CL-EL1 4S", "CL*", 778, 8.9f, 1.5f},
    {"CL-EL2 4P", "CL**", 779, 10.4f, 1.5f},
    {"CL-EL3 3D", "CL***", 780, 10.9f, 1.5f},
    {"CL-EL4 5P", "CL***", 781, 11.8f, 1.5f},
    {"CL-EL5 4D", "CL***", 782, 12.0f, 1.5f},
    {"CL-EL6 5D", "CL***", 783, 12.4f, 1.5f},
    {"CL-NOT USED1", "CL***", 805, 12.5f, 1.5f},
    {"CL-NOT USED2", "CL***", 806, 12.6f, 1.5f},
    {"CL-IONIZATION", "CL^", 784, 12.99f, 3.0f, {}, {}, 1, 15.0f, 12.99f},
};
constexpr XsRow kCl32[11] = {
    {"CL32-MOMENTUM TRANSFER", "CL32", 2677, 0.0f, 0.0f},
    {"CL32-EL1 4S", "CL*", 2678, 8.9f, 1.5f},
    {"CL32-EL2 4P", "CL**", 2679, 10.4f, 1.5f},
    {"CL32-EL3 3D", "CL***", 2680, 10.9f, 1.5f},
    {"CL32-EL4 5P", "CL***", 2681, 11.8f, 1.5f},
    {"CL32-EL5 4D", "CL***", 2682, 12.0f, 1.5f},
    {"CL32-EL6 5D", "CL***", 2683, 12.4f, 1.5f},
    {"CL32-NOT USED1", "CL***", 2684, 12.5f, 1.5f},
    {"CL32-NOT-USED2", "CL***", 2685, 12.6f, 1.5f},
    {"CL32-CL^", "CL^", 2686, 12.99f, 3.0f, {}, {}, 1, 15.0f, 12.99f},
    {"CL32-CL12", "CL12", 2687, 0.109f, 1.5f},
};
// "CL12" rows 2 to 10 report the thresholds of "CL32" less the level
// energy, 0.109 eV (formed in single precision from these entries).
constexpr XsRow kCl12[11] = {
    {"CL12-MOMENTUM TRANSFER", "CL12", 2688, 0.0f, 0.0f}, {"CL12-EL1 4S", "CL*", 2689, 8.9f, 1.5f},
    {"CL12-EL2 4P", "CL**", 2690, 10.4f, 1.5f},           {"CL12-EL3 3D", "CL***", 2691, 10.9f, 1.5f},
    {"CL12-EL4 5P", "CL***", 2692, 11.8f, 1.5f},          {"CL12-EL5 4D", "CL***", 2693, 12.0f, 1.5f},
    {"CL12-EL6 5D", "CL***", 2694, 12.4f, 1.5f},          {"CL12-NOT USED1", "CL***", 2695, 12.5f, 1.5f},
    {"CL12-NOT USED2", "CL***", 2697, 12.6f, 1.5f},       {"CL12-CL^", "CL^", 2698, 12.99f, 3.0f, {}, {}, 1, 12.99f},
    {"CL12-CL32", "CL32", 2699, -0.109f, 0.0f},
};
// The excited levels report XNSCAT 2.5 on every row; their ionisation rows
// report EBAR 12 and EBION the threshold at every energy.
constexpr XsRow kCls[6] = {
    {"CL* MOMT", "CL*", 2522, 0.0f, 2.5f},
    {"CL* > CL**", "CL**", 2523, 1.5f, 2.5f},
    {"CL* > CL***", "CL***", 2524, 2.0f, 2.5f},
    {"CL* > CL", "CL32", 2525, -8.9f, 2.5f},
    {"CL* > CL^", "CL^", 785, 4.09f, 2.5f, {}, {}, 1, 12.0f, 4.09f},
    {"CL* > CL12", "CL12", 2700, -8.79f, 2.5f},
};
constexpr XsRow kClss[6] = {
    {"CL** MOMT", "CL**", 2526, 0.0f, 2.5f},
    {"CL** > CL***", "CL***", 2527, 0.5f, 2.5f},
    {"CL** > CL*", "CL*", 2528, -1.5f, 2.5f},
    {"CL** > CL", "CL32", 2529, -10.4f, 2.5f},
    {"CL** > CL^", "CL^", 2530, 2.59f, 2.5f, {}, {}, 1, 12.0f, 2.59f},
    {"CL** > CL12", "CL12", 2701, -10.29f, 2.5f},
};
constexpr XsRow kClsss[6] = {
    {"CL*** MOMT", "CL***", 2531, 0.0f, 2.5f},
    {"CL*** > CL**", "CL**", 2532, -0.5f, 2.5f},
    {"CL*** > CL*", "CL*", 2533, -2.0f, 2.5f},
    {"CL*** > CL", "CL32", 2534, -10.9f, 2.5f},
    {"CL*** > CL^", "CL^", 2535, 2.09f, 2.5f, {}, {}, 1, 12.0f, 2.09f},
    {"CL*** > CLP", "CL12", 2702, -10.79f, 2.5f},
};
constexpr XsRow kClp[2] = {
    {"CL+ -ELASTIC", "CL^", 791, 0.0f, 0.0f},
    {"CL+ -RECOMBINATION", "CL", 792, 0.0001f, 2.5f, {}, {}, -1},
};

// De-excitation of an excited level: the upward row k of `lower` at
// EE = E - THRESH (E plus the gap), by detailed balance.
float cl_down(const XsDescriptor& d, SpeciesXsFn lower, int k, float E) {
  return superelastic_at(lower, k, E - d.THRESH, E, 0.001f);
}

// Excitation between two excited levels: the Drawin form with ALPHA = BETA = 1.
float cl_between(const XsDescriptor& d, float E, float FOSC) { return drawin_xs(E, d.THRESH, FOSC, 1.0f, 1.0f); }

}  // namespace

float clxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCl)) return 0.0f;
  if (I != 1) return cl_ground_row(E, I);
  // Momentum transfer: a fit in E held below 0.2 eV, with the ln(E)/E
  // continuation above 10 eV.
  const auto fit = [](float X) { return skipxs1(X, -5.822f, 7.45f, 3.004f, 0.5f, -1.5f); };
  if (E < 0.2f) return fit(0.2f);
  if (E <= 10.0f) return fit(E);
  return fit(10.0f) * (10.0f / E) * std::log(E) / 2.3025851f;
}

float cl32xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCl32)) return 0.0f;
  if (I == 1) return xs_table(E, t::CL32_ECLMT_E, t::CL32_ECLMT_X, Tail::LnE) * 1e-16f;
  if (I == 11) return xs_table(E, t::CL32_ECL32_CL12_E, t::CL32_ECL32_CL12_X, Tail::LnE) * 1e-16f;
  return cl_ground_row(E, I);
}

float cl12xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCl12)) return 0.0f;
  if (I == 1) return xs_table(E, t::CL12_ECLMT_E, t::CL12_ECLMT_X, Tail::LnE) * 1e-16f;
  if (I == 11) return superelastic_at(cl32xs, 11, E + 0.109f, E, 0.001f);
  // Rows 2 to 10: the process of "CL32" at E + 0.109 eV, unscaled.
  d.THRESH = d.THRESH - 0.109f;
  return borrowed(cl32xs, I, E + 0.109f);
}

float clsxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCls)) return 0.0f;
  switch (I) {
    case 1:
      return borrowed(cl32xs, 1, E);
    case 2:
      return cl_between(d, E, 0.1142f);
    case 3:
      return cl_between(d, E, 0.0579f);
    case 4:
      return cl_down(d, cl32xs, 2, E);
    case 5:
      return vriens(E, d.THRESH, 1.0f);
    default:
      return cl_down(d, cl12xs, 2, E);
  }
}

float clssxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kClss)) return 0.0f;
  switch (I) {
    case 1:
      return borrowed(cl32xs, 1, E);
    case 2:
      return cl_between(d, E, 0.0927f);
    case 3:
      return cl_down(d, clsxs, 2, E);
    case 4:
      return cl_down(d, cl32xs, 3, E);
    case 5:
      return vriens(E, d.THRESH, 1.0f);
    default:
      return cl_down(d, cl12xs, 3, E);
  }
}

float clsssxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kClsss)) return 0.0f;
  switch (I) {
    case 1:
      return borrowed(cl32xs, 1, E);
    case 2:
      return cl_down(d, clssxs, 2, E);
    case 3:
      return cl_down(d, clsxs, 3, E);
    case 4:
      return cl_down(d, cl32xs, 4, E);
    case 5:
      return vriens(E, d.THRESH, 1.0f);
    default:
      return cl_down(d, cl12xs, 4, E);
  }
}

float clpxs(float E, int I, XsDescriptor& d) {
  return xs_ion(E, I, d, kClp, [](float e, int) { return inverse_energy_xs(7.21e-21f, e); });
}

}  // namespace duvo
