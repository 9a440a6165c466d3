// The first chlorine-molecule set: "CL2" (tables), its vibrationally
// excited state "CL2V" (every row through "CL2") and ion "CL2^"; carbon
// tetrachloride "CCL4" (low-energy tables kept as logarithms, partial
// ionisation tables linear) and its ion "CCL3^".
#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

constexpr XsRow kCl2[7] = {
    {"CL2-MOMENTUM TRANSFER", "CL2", 770, 0.0f, 0.0f},
    {"CL2-DIS ATTACHMENT", "CL-", 771, 1e-06f, 0.0f, "CL", {}, -1},
    {"CL2-VIBRATIONAL EXCITATION", "CL2V", 772, 0.0689f, 1.5f},
    {"CL2-EL1 (B 3 PI)", "CL2", 773, 2.49f, 2.5f},
    {"CL2-EL2 (C 1 PI)", "CL", 774, 3.119f, 3.0f, "CL"},
    {"CL2-EL 3 (2 1 PI, 2 1 SIG)", "CL2", 775, 9.249f, 3.0f},
    {"CL2-IONIZATION", "CL2^", 776, 11.47f, 3.0f, {}, {}, 1, 15.0f, 11.47f},
};
// "CL2V": XNSCAT, ICOLION, XLIFE, IUNK, EBAR and EBION come from the "CL2"
// row it calls; rows 4 to 7 report the thresholds of "CL2" less the
// vibrational energy, 0.0689 eV (formed in single precision).
constexpr float kCl2Vib = 0.0689f;
constexpr XsRow kCl2v[7] = {
    {"CL2V-MOMENTUM TRANSFER", "CL2V", 2503, 0.0f, 0.0f}, {"CL2V-DIS ATTACHMENT", "CL-", 2504, 1e-06f, 0.0f},
    {"CL2V-SUPER", "CL2", 2505, -0.0689f, 0.0f},          {"CL2-EL1 (B 3 PI)", "CL2V", 2506, 2.49f, 0.0f},
    {"CL2-EL2 (C 1 PI)", "CL", 2507, 3.119f, 0.0f, "CL"}, {"CL2-EL 3 (2 1 PI, 2 1 SIG)", "CL2V", 2508, 9.249f, 0.0f},
    {"CL2-IONIZATION", "CL2^", 2509, 11.47f, 0.0f},
};
// The recombination rows leave XNSCAT as on the elastic row.
constexpr XsRow kCl2p[2] = {
    {"CL2+ -ELASTIC", "CL2^", 789, 0.0f, 0.0f},
    {"CL2+ -RECOMBINATION", "CL32", 790, 0.001f, 0.0f, "CL12", {}, -1},
};
constexpr XsRow kCcl3p[2] = {
    {"CCL3+ -ELASTIC", "CCL3^", 2233, 0.0f, 0.0f},
    {"CCL3+ -RECOMBINATION", "CCL3", 2234, 0.001f, 0.0f, "CL", {}, -1},
};
constexpr XsRow kCcl4[15] = {
    {"CCL4-MOMENTUM TRANSFER", "CCL4", 858, 0.0f, 0.0f},
    {"CCL4-ATTACHMENT", "CL-", 859, 0.001f, 0.0f, "CCL3", {}, -1},
    {"CCL4-VIBRATIONAL 2", "CCL4", 860, 0.027f, 0.0f},
    {"CCL4-VIBRATIONAL 4", "CCL4", 861, 0.0389f, 0.0f},
    {"CCL4-VIBRATIONAL 1", "CCL4", 862, 0.0567f, 0.0f},
    {"CCL4-VIBRATIONAL 3", "CCL4", 863, 0.096f, 0.0f},
    {"CCL4-ELECTRONIC", "CCL3", 864, 7.14f, 1.5f, "CL"},
    {"CCL4-IONIZATION (CCL3+)", "CCL3^", 865, 12.0f, 2.5f, "CL", {}, 1, 15.0f, 12.0f},
    {"CCL4-IONIZATION (CCL2+)", "CCL3^", 866, 17.0f, 2.5f, "CL", {}, 1, 15.0f, 17.0f},
    {"CCL4-IONIZATION (CCL+)", "CCL3^", 867, 19.0f, 2.5f, "CL", {}, 1, 15.0f, 19.0f},
    {"CCL4-IONIZATION (CL+)", "CCL3^", 868, 24.0f, 2.5f, "CL", {}, 1, 15.0f, 24.0f},
    {"CCL4-IONIZATION (CL2+)", "CCL3^", 869, 28.0f, 2.5f, "CL", {}, 1, 15.0f, 28.0f},
    {"CCL4-IONIZATION (C+)", "CCL3^", 870, 29.0f, 2.5f, "CL", {}, 1, 15.0f, 29.0f},
    {"CCL4-IONIZATION (CCL3+2)", "CCL3^", 871, 33.0f, 2.5f, "CL", {}, 2, 15.0f, 33.0f},
    {"CCL4-IONIZATION (CCL2+2)", "CCL3^", 872, 34.5f, 2.5f, "CL", {}, 2, 15.0f, 34.5f},
};

// The log-log table rows of CCl4: log10 E taken no lower than log10(1e-30).
float ccl4_log(float E, std::span<const float> LE, std::span<const float> LX, Tail tail, bool cut) {
  return log_table_xs(E, LE, LX, 1e-30f, cut, tail);
}

}  // namespace

float cl2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCl2)) return 0.0f;
  switch (I) {
    case 1:
      return xs_table(E, t::CL2_ECL2MT_E, t::CL2_ECL2MT_X, Tail::LnE) * 1e-16f;
    case 2:
      return xs_table(E, t::CL2_ECL2A_E, t::CL2_ECL2A_X, Tail::Clamp) * 1e-16f;
    case 3:
      return xs_table(E, t::CL2_ECL2V_E, t::CL2_ECL2V_X, Tail::InvE) * 1e-16f;
    case 4:
      return xs_table(E, t::CL2_ECL2E1_E, t::CL2_ECL2E1_X, Tail::Cube) * 1e-16f;
    case 5:
      return xs_table(E, t::CL2_ECL2E2_E, t::CL2_ECL2E2_X, Tail::LnE) * 1e-16f;
    case 6:
      return xs_table(E, t::CL2_ECL2E3_E, t::CL2_ECL2E3_X, Tail::LnE) * 1e-16f;
    default:
      return xs_table(E, t::CL2_ECL2I_E, t::CL2_ECL2I_X, Tail::LnE) * 1e-16f;
  }
}

float cl2vxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCl2v)) return 0.0f;
  switch (I) {
    case 1:
    case 2:
      return borrowed_outputs(cl2xs, I, E, d);
    case 3: {
      const float EE = E + kCl2Vib;
      return detailed_balance(borrowed_outputs(cl2xs, 3, EE, d), EE, E);
    }
    default: {
      d.THRESH = d.THRESH - kCl2Vib;
      const float xs = borrowed_outputs(cl2xs, I, E + kCl2Vib, d);
      if (I == 7) xs_ionising(d, 15.0f, d.THRESH);
      return xs;
    }
  }
}

float cl2pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kCl2p, molecular_recombination); }
float ccl3pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kCcl3p, molecular_recombination); }

float ccl4xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCcl4)) return 0.0f;
  switch (I) {
    case 1:
      return ccl4_log(E, t::CCL4_ECCL4MT_E, t::CCL4_ECCL4MT_X, Tail::LnE, false);
    case 2:
      return ccl4_log(E, t::CCL4_ECCL4A_E, t::CCL4_ECCL4A_X, Tail::Clamp, true);
    case 3:
      return ccl4_log(E, t::CCL4_ECCL4V2_E, t::CCL4_ECCL4V2_X, Tail::InvE, true);
    case 4:
      return ccl4_log(E, t::CCL4_ECCL4V4_E, t::CCL4_ECCL4V4_X, Tail::InvE, true);
    case 5:
      return ccl4_log(E, t::CCL4_ECCL4V1_E, t::CCL4_ECCL4V1_X, Tail::Pow15, true);
    case 6:
      return ccl4_log(E, t::CCL4_ECCL4V3_E, t::CCL4_ECCL4V3_X, Tail::Clamp, true);
    case 7:
      return ccl4_log(E, t::CCL4_ECCL4E_E, t::CCL4_ECCL4E_X, Tail::LnE, true);
    case 8:
      return xs_table(E, t::CCL4_ECCL4I1_E, t::CCL4_ECCL4I1_X, Tail::LnE) * 1e-16f;
    case 9:
      return xs_table(E, t::CCL4_ECCL4I2_E, t::CCL4_ECCL4I2_X, Tail::LnE) * 1e-17f;
    case 10:
      return xs_table(E, t::CCL4_ECCL4I3_E, t::CCL4_ECCL4I3_X, Tail::LnE) * 1e-17f;
    case 11:
      return xs_table(E, t::CCL4_ECCL4I5_E, t::CCL4_ECCL4I5_X, Tail::LnE) * 1e-17f;
    case 12:
      return xs_table(E, t::CCL4_ECCL4I4_E, t::CCL4_ECCL4I4_X, Tail::LnE) * 1e-18f;
    case 13:
      return xs_table(E, t::CCL4_ECCL4I6_E, t::CCL4_ECCL4I6_X, Tail::LnE) * 1e-18f;
    case 14:
      return xs_table(E, t::CCL4_ECCL4I7_E, t::CCL4_ECCL4I7_X, Tail::LnE) * 1e-17f;
    default:
      return xs_table(E, t::CCL4_ECCL4I8_E, t::CCL4_ECCL4I8_X, Tail::LnE) * 1e-18f;
  }
}

}  // namespace duvo
