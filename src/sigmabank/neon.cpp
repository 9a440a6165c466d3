// Neon: the lumped model ("NE", "NE*"), the ion "NE^" and the resolved model
// ("NE0" with the 1s3/1s5, 1s2/1s4 and 2p groups).
#include <algorithm>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

constexpr XsRow kNe[4] = {
    {"NE-ELASTIC", "NE", 1052, 0.0f, 0.0f},
    {"NE-ELECT1", "NE*", 1053, 16.62f, 2.5f},
    {"NE-ELECT2", "NE*", 1054, 18.95f, 2.5f},
    {"NE-IONIZATION", "NE^", 1055, 21.56f, 2.5f},
};
constexpr XsRow kNes[3] = {
    {"NE*-ELASTIC", "NE*", 1071, 0.0f, 0.5f},
    {"NE* > NE", "NE", 1072, -16.62f, 2.0f},
    {"NE*-IONIZATION", "NE^", 1073, 4.94f, 2.5f},
};
constexpr XsRow kNep[2] = {
    {"NE+ -ELASTIC", "NE^", 1056, 0.0f, 0.0f},
    {"NE+ -RECOMBINATION", "NE", 1057, 1.0e-4f, 2.5f},
};
constexpr XsRow kNe0[6] = {
    {"NE0-ELASTIC", "NE0", 2034, 0.0f, 0.0f},          {"NE0-NE1S35", "NE1S35", 2035, 16.61f, 0.5f},
    {"NE0-NE1S24", "NE1S24", 2036, 16.67f, 0.5f},      {"NE0-NE2P", "NE2P", 2037, 18.28f, 0.5f},
    {"NE0-IONIZATION", "NE^", 2038, 21.56f, 2.5f},     {"NE0-DOUBLE ION*2", "NE^^", 2052, 41.07f, 2.5f},
};
constexpr XsRow kNe1s35[4] = {
    {"NE1S35-ELASTIC", "NE1S35", 2039, 0.0f, 0.0f},
    {"NE1S35 > NE2P", "NE2P", 2040, 1.94f, 0.5f},
    {"NE1S35 > NE0", "NE0", 2041, -16.61f, 2.0f},
    {"NE1S35-IONIZATION", "NE^", 2042, 4.95f, 2.0f},
};
constexpr XsRow kNe1s24[4] = {
    {"NE1S24-ELASTIC", "NE1S24", 2043, 0.0f, 0.0f},
    {"NE1S24 > NE2P", "NE2P", 2044, 1.88f, 0.5f},
    {"NE1S24 > NE0", "NE0", 2045, -16.67f, 2.0f},
    {"NE1S24-IONIZATION", "NE^", 2046, 4.89f, 2.0f},
};
constexpr XsRow kNe2p[5] = {
    {"NE2P-ELASTIC", "NE2P", 2047, 0.0f, 0.0f},     {"NE2P-NE0", "NE0", 2048, -18.38f, 2.0f},
    {"NE2P-NE1S35", "NE1S35", 2049, -1.94f, 2.0f},  {"NE2P-NE1S24", "NE1S24", 2050, -1.88f, 2.0f},
    {"NE2P-IONIZATION", "NE^", 2051, 3.18f, 2.5f},
};

constexpr float kEbarNe = 24.2f;

// Ground-state momentum transfer, shared by "NE" and "NE0".
float ne_elastic(float E) { return xs_table(E, t::NE_EELAS_E, t::NE_EELAS_X, Tail::LnE) * 1e-16f; }

// Elastic scattering of the resolved excited groups: a constant 1e-14 cm^2
// up to 20 eV, falling as 1/E above.
float ne_level_elastic(float E) { return E <= 20.0f ? 1e-14f : 1e-14f * 20.0f / E; }

// Excitation of the 2p group from a 1s group; the 1s3/1s5 and 1s2/1s4
// tables share their values and differ in their thresholds.
struct Ne1sTables {
  std::span<const float> e4, x4, e6, x6, e8, x8, e9, x9, eion, xion;
};
const Ne1sTables kT1s35 = {t::NE1S35_E2P4_E, t::NE1S35_E2P4_X, t::NE1S35_E2P6_E,  t::NE1S35_E2P6_X,
                           t::NE1S35_E2P8_E, t::NE1S35_E2P8_X, t::NE1S35_E2P9_E,  t::NE1S35_E2P9_X,
                           t::NE1S35_EIONM_E, t::NE1S35_EIONM_X};
const Ne1sTables kT1s24 = {t::NE1S24_E2P4_E, t::NE1S24_E2P4_X, t::NE1S24_E2P6_E,  t::NE1S24_E2P6_X,
                           t::NE1S24_E2P8_E, t::NE1S24_E2P8_X, t::NE1S24_E2P9_E,  t::NE1S24_E2P9_X,
                           t::NE1S24_EIONM_E, t::NE1S24_EIONM_X};

float ne_1s_level(float E, int I, XsDescriptor& d, const XsRow (&rows)[4], const Ne1sTables& tb, int k0) {
  if (!xs_start(I, d, rows, 1.0f)) return 0.0f;
  if (I == 4) xs_ionising(d, kEbarNe, d.THRESH);
  if (d.THRESH > E) return 0.0f;
  switch (I) {
    case 1: return ne_level_elastic(E);
    case 2: {
      float s = xs_table(E, tb.e4, tb.x4, Tail::InvE);
      s += xs_table(E, tb.e6, tb.x6, Tail::InvE);
      s += xs_table(E, tb.e8, tb.x8, Tail::InvE);
      s += xs_table(E, tb.e9, tb.x9, Tail::InvE);
      return s * 1e-16f;
    }
    case 3: return downward(xne0xs, k0, E, -d.THRESH, 1.0f);
    case 4: return xs_table(E, tb.eion, tb.xion, Tail::InvE) * 1e-18f;
  }
  return 0.0f;
}

}  // namespace

float xnexs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNe)) return 0.0f;
  switch (I) {
    case 1: return ne_elastic(E);
    case 2: return xs_table(E, t::NE_EEL1_E, t::NE_EEL1_X, Tail::LnE) * 8.79e-19f;
    case 3: {
      // The second table is the total of both groups; this process keeps
      // what the first group does not take.
      const float S2 = xs_table(E, t::NE_EEL2_E, t::NE_EEL2_X, Tail::LnE) * 2.8e-17f;
      const float S1 = xs_table(E, t::NE_EEL1_E, t::NE_EEL1_X, Tail::LnE) * 8.79e-19f;
      return std::max(S2 - S1, 0.0f);
    }
    case 4:
      xs_ionising(d, kEbarNe, 21.56f);
      return xs_table(E, t::NE_EION_E, t::NE_EION_X, Tail::LnE) * 8.79e-17f;
  }
  return 0.0f;
}

float xnesxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNes, 1.0f)) return 0.0f;
  if (I == 3) xs_ionising(d, kEbarNe, 4.94f);
  if (d.THRESH > E) return 0.0f;
  switch (I) {
    case 1: return xs_table(E, t::NE_EELAS_E, t::NE_EELAS_X, Tail::Zero) * 1e-16f;
    case 2: return downward(xnexs, 2, E, 16.62f, 0.33333334f);
    case 3: return vriens(E, 4.94f, 1.0f);
  }
  return 0.0f;
}

// Ion: Coulomb momentum transfer and recombination 7.21e-21 / E, held finite
// at E = 0 by taking E no lower than 1e-10 eV (the descriptor-call energy).
float xnepxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNep)) return 0.0f;
  if (I == 1) return coulomb_momentum_xs(E);
  d.ICOLION = -1;
  return inverse_energy_xs(7.21e-21f, E);
}

float xne0xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNe0)) return 0.0f;
  switch (I) {
    case 1: return ne_elastic(E);
    case 2:
      return (xs_table(E, t::NE0_E1S3_E, t::NE0_E1S3_X, Tail::Fourth) +
              xs_table(E, t::NE0_E1S5_E, t::NE0_E1S5_X, Tail::Fourth)) *
             1e-19f;
    case 3:
      return (xs_table(E, t::NE0_E1S2_E, t::NE0_E1S2_X, Tail::Sqrt) +
              xs_table(E, t::NE0_E1S4_E, t::NE0_E1S4_X, Tail::Sqrt)) *
             1e-19f;
    case 4: {
      float s = xs_table(E, t::NE0_E2P1_E, t::NE0_E2P1_X, Tail::Sqrt);
      s += xs_table(E, t::NE0_E2P2_E, t::NE0_E2P2_X, Tail::Sqrt);
      s += xs_table(E, t::NE0_E2P3_E, t::NE0_E2P3_X, Tail::InvE);
      s += xs_table(E, t::NE0_E2P4_E, t::NE0_E2P4_X, Tail::InvE);
      s += xs_table(E, t::NE0_E2P5_E, t::NE0_E2P5_X, Tail::InvE);
      s += xs_table(E, t::NE0_E2P6_E, t::NE0_E2P6_X, Tail::LnE);
      s += xs_table(E, t::NE0_E2P7_E, t::NE0_E2P7_X, Tail::InvE);
      s += xs_table(E, t::NE0_E2P8_E, t::NE0_E2P8_X, Tail::InvE);
      s += xs_table(E, t::NE0_E2P9_E, t::NE0_E2P9_X, Tail::LnE);
      s += xs_table(E, t::NE0_E2P10_E, t::NE0_E2P10_X, Tail::InvE);
      return s * 1e-20f;
    }
    case 5:
      xs_ionising(d, kEbarNe, 21.56f);
      return xs_table(E, t::NE0_EIONA1_E, t::NE0_EIONA1_X, Tail::LnE) * 1e-18f;
    case 6:
      xs_ionising(d, kEbarNe, 41.07f);
      return xs_table(E, t::NE0_EIONA2_E, t::NE0_EIONA2_X, Tail::LnE) * 1e-18f * 2.0f;
  }
  return 0.0f;
}

float xne1s35xs(float E, int I, XsDescriptor& d) { return ne_1s_level(E, I, d, kNe1s35, kT1s35, 2); }
float xne1s24xs(float E, int I, XsDescriptor& d) { return ne_1s_level(E, I, d, kNe1s24, kT1s24, 3); }

float xne2pxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNe2p, 1.0f)) return 0.0f;
  if (I == 5) xs_ionising(d, kEbarNe, 3.18f);
  if (d.THRESH > E) return 0.0f;
  switch (I) {
    case 1: return ne_level_elastic(E);
    case 2: return downward(xne0xs, 4, E, 18.38f, 1.0f);
    case 3: return downward(xne1s35xs, 2, E, 1.94f, 1.0f);
    case 4: return downward(xne1s24xs, 2, E, 1.88f, 1.0f);
    case 5: return vriens(E, 3.18f, 1.0f);
  }
  return 0.0f;
}

}  // namespace duvo
