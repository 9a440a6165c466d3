// The fuller C2F4 set "C2F40", and "C2F5" and "C2F6", which share one set of
// momentum-transfer, vibrational, attachment, electronic and dissociation
// tables (C2F5 has two ionisation tables of its own). Tables in cm^2.
#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// The ln(E)/E continuation written as XS(N) r ln(E) / ln(E(N)).
constexpr Tail kLn = Tail::PowerLog;

const XsTailedTab kC2f40Tab[30] = {
    {{t::C2F40_EMT_E, t::C2F40_EMT_X}, Tail::InvE},
    {{t::C2F40_EAT7_E, t::C2F40_EAT7_X}, Tail::Clamp},
    {{t::C2F40_EV1_E, t::C2F40_EV1_X}, Tail::Clamp},
    {{t::C2F40_EV2_E, t::C2F40_EV2_X}, Tail::Clamp},
    {{t::C2F40_EAT5_E, t::C2F40_EAT5_X}, Tail::Clamp},
    {{t::C2F40_EAT4_E, t::C2F40_EAT4_X}, Tail::Clamp},
    {{t::C2F40_EAT6_E, t::C2F40_EAT6_X}, Tail::Clamp},
    {{t::C2F40_EAT3_E, t::C2F40_EAT3_X}, Tail::Clamp},
    {{t::C2F40_E3B1UT_E, t::C2F40_E3B1UT_X}, Tail::Power, 2.0f},
    {{t::C2F40_E3B1G_E, t::C2F40_E3B1G_X}, Tail::Pow15},
    {{t::C2F40_E3B3U_E, t::C2F40_E3B3U_X}, Tail::Power, 2.0f},
    {{t::C2F40_E1B1G_E, t::C2F40_E1B1G_X}, Tail::InvE},
    {{t::C2F40_E1B3U_E, t::C2F40_E1B3U_X}, Tail::Power, 2.0f},
    {{t::C2F40_E3B2G_E, t::C2F40_E3B2G_X}, Tail::Power, 2.0f},
    {{t::C2F40_E3AG_E, t::C2F40_E3AG_X}, Tail::InvE},
    {{t::C2F40_E1B2G_E, t::C2F40_E1B2G_X}, Tail::Power, 2.0f},
    {{t::C2F40_E1AG_E, t::C2F40_E1AG_X}, Tail::Pow15},
    {{t::C2F40_EAT2_E, t::C2F40_EAT2_X}, Tail::Clamp},
    {{t::C2F40_E1B1UV_E, t::C2F40_E1B1UV_X}, kLn, 1.0f},
    {{t::C2F40_EION1_E, t::C2F40_EION1_X}, kLn, 1.0f},
    {{t::C2F40_EION8_E, t::C2F40_EION8_X}, kLn, 1.0f},
    {{t::C2F40_EION7_E, t::C2F40_EION7_X}, kLn, 1.0f},
    {{t::C2F40_EION9_E, t::C2F40_EION9_X}, kLn, 1.0f},
    {{t::C2F40_EAT1_E, t::C2F40_EAT1_X}, Tail::Clamp},
    {{t::C2F40_EION10_E, t::C2F40_EION10_X}, kLn, 1.0f},
    {{t::C2F40_EION5_E, t::C2F40_EION5_X}, Tail::InvE},
    {{t::C2F40_EION4_E, t::C2F40_EION4_X}, kLn, 1.0f},
    {{t::C2F40_EION3_E, t::C2F40_EION3_X}, kLn, 1.0f},
    {{t::C2F40_EION2_E, t::C2F40_EION2_X}, kLn, 1.0f},
    {{t::C2F40_EION6_E, t::C2F40_EION6_X}, kLn, 1.0f},
};

// The attachment rows give EBAR 12 and EBION = THRESH like the ionisations.
// Row 24 keeps its threshold 15.14 eV while its table starts at 1.514 eV.
constexpr XsRow kC2f40[30] = {
    {"C2F4-MOM TRANS", "C2F40", 3399, 0.0f, 0.1f},
    {"C2F4-C2F4-", "C2F4-", 3400, 0.0f, 0.5f, {}, {}, -1, 12.0f, 0.0f},
    {"C2F4-C2F4V1", "C2F40V1", 3401, 0.12f, 2.0f},
    {"C2F4-C2F4V2", "C2F40V2", 3402, 0.23f, 2.0f},
    {"C2F4-CF2-", "CF2-", 3403, 1.995f, 0.5f, "CF2", {}, -1, 12.0f, 1.995f},
    {"C2F4-CF3-", "CF3-", 3404, 2.138f, 0.5f, "CF", {}, -1, 12.0f, 2.138f},
    {"C2F4-C2F3-", "C2F3-", 3405, 2.57f, 0.5f, "F", {}, -1, 12.0f, 2.57f},
    {"C2F4-F2-", "F2-", 3406, 3.715f, 0.5f, "C2F2", {}, -1, 12.0f, 3.715f},
    {"C2F4-3B1uT", "CF2", 3407, 4.48f, 2.5f, "CF2"},
    {"C2F4-3B1g", "CF3", 3408, 6.76f, 2.5f, "CF"},
    {"C2F4-3B3u", "C2F3", 3409, 7.17f, 2.5f, "F"},
    {"C2F4-1B1g", "C2F2", 3410, 7.55f, 2.5f, "F2"},
    {"C2F4-1B3u", "C2F2", 3411, 7.74f, 2.5f, "F2"},
    {"C2F4-3B2g", "C2F2", 3412, 8.55f, 2.5f, "F", "F"},
    {"C2F4-3Ag", "C2F2", 3413, 8.95f, 2.5f, "F", "F"},
    {"C2F4-1B2g", "CF2", 3414, 9.21f, 2.5f, "CF", "F"},
    {"C2F4-1Ag", "CF2", 3415, 9.21f, 2.5f, "CF", "F"},
    {"C2F4-CF-", "CF-", 3416, 9.55f, 0.5f, "CF3", {}, -1, 12.0f, 9.55f},
    {"C2F4-1B1uV", "CF3", 3417, 9.71f, 2.5f},
    {"C2F4-C2F4^", "C2F4^", 3418, 9.89f, 4.5f, {}, {}, 1, 12.0f, 9.89f},
    {"C2F4-CF3^", "CF3^", 3419, 12.88f, 4.5f, "CF", {}, 1, 12.0f, 12.88f},
    {"C2F4-C2F3^", "C2F3^", 3420, 13.8f, 4.5f, "F", {}, 1, 12.0f, 13.8f},
    {"C2F4-CF2^", "CF2^", 3421, 13.8f, 4.5f, "CF2", {}, 1, 12.0f, 13.8f},
    {"C2F4-F-", "F-", 3422, 15.14f, 0.5f, "C2F3", {}, -1, 12.0f, 15.14f},
    {"C2F4-CF^", "CF^", 3423, 15.85f, 4.5f, "CF3", {}, 1, 12.0f, 15.85f},
    {"C2F4-C2F^", "C2F^", 3424, 16.22f, 4.5f, "F2", "F", 1, 12.0f, 16.22f},
    {"C2F4-C2F2^", "C2F2^", 3425, 22.91f, 4.5f, "F2", {}, 1, 12.0f, 22.91f},
    {"C2F4-F^", "F^", 3426, 29.51f, 4.5f, "C2F3", {}, 1, 12.0f, 29.51f},
    {"C2F4-C2^", "C2^", 3427, 34.67f, 4.5f, "F2", "F2", 1, 12.0f, 34.67f},
    {"C2F4-C^", "C^", 3428, 34.67f, 4.5f, "CF2", "F2", 1, 12.0f, 34.67f},
};

// The set of C2F6 and C2F5: processes 1 to 4 and 6 to 8 (the attachment
// table, process 5, is split by C2F6 into its CF3- and F- channels).
const XsTailedTab kC2f6Tab[8] = {
    {{t::C2F6_EMT_E, t::C2F6_EMT_X}, Tail::Power, 2.0f},
    {{t::C2F6_EV1_E, t::C2F6_EV1_X}, Tail::InvE},
    {{t::C2F6_EV2_E, t::C2F6_EV2_X}, Tail::InvE},
    {{t::C2F6_EV3_E, t::C2F6_EV3_X}, Tail::InvE},
    {{t::C2F6_EAT_E, t::C2F6_EAT_X}, Tail::Clamp},
    {{t::C2F6_EE1_E, t::C2F6_EE1_X}, Tail::Clamp},
    {{t::C2F6_EE2_E, t::C2F6_EE2_X}, kLn, 1.0f},
    {{t::C2F6_EDN_E, t::C2F6_EDN_X}, kLn, 1.0f},
};
const XsTailedTab kC2f6Ion{{t::C2F6_EION_E, t::C2F6_EION_X}, kLn, 1.0f};
const XsTailedTab kC2f5Ion[2] = {{{t::C2F5_EION_E, t::C2F5_EION_X}, kLn, 1.0f},
                                 {{t::C2F5_C2F5PEION_E, t::C2F5_C2F5PEION_X}, kLn, 1.0f}};

constexpr XsRow kC2f6[10] = {
    {"C2F6-MOM TRANSF", "C2F6", 999, 0.0f, 0.1f},
    {"C2F6-VIB 1", "C2F6", 999, 0.089f, 2.0f},
    {"C2F6-VIB 2", "C2F6", 999, 0.1387f, 2.0f},
    {"C2F6-VIB 3", "C2F6", 999, 0.155f, 3.0f},
    {"C2F6-CF3-", "CF3-", 819, 2.494f, 0.5f, "CF3", {}, -1},
    {"C2F6-ELEC 1", "C2F6", 1137, 7.2f, 2.5f},
    {"C2F6-ELEC 2", "C2F6", 1138, 11.1f, 3.5f},
    {"C2F6-NEUT DISS", "CF3", 536, 12.3f, 3.5f, "CF3"},
    {"C2F6-ION", "CF3^", 820, 14.2f, 4.5f, "CF3", {}, 1, 12.0f, 14.2f},
    {"C2F6-F-", "F-", 1148, 2.494f, 0.5f, "C2F5", {}, -1},
};
constexpr XsRow kC2f5[10] = {
    {"C2F5-MOM TRANSF", "C2F5", 1139, 0.0f, 0.1f},
    {"C2F5-VIB 1", "C2F5", 1140, 0.089f, 2.0f},
    {"C2F5-VIB 2", "C2F5", 1141, 0.1387f, 2.0f},
    {"C2F5-VIB 3", "C2F5", 1142, 0.155f, 3.0f},
    {"C2F5-ATT", "CF3-", 1143, 2.494f, 0.5f, "CF2", {}, -1},
    {"C2F5-ELEC 1", "C2F5", 1144, 7.2f, 2.5f},
    {"C2F5-ELEC 2", "C2F5", 1145, 11.1f, 3.5f},
    {"C2F5-NEUT DISS", "CF3", 1146, 12.3f, 3.5f, "CF2"},
    {"C2F5-CF3^", "CF3^", 1147, 14.5f, 4.5f, "CF2", {}, 1, 12.0f, 14.5f},
    {"C2F5-C2F5^", "C2F5^", 1909, 12.5f, 4.5f, {}, {}, 1, 12.0f, 12.5f},
};

}  // namespace

float c2f40xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kC2f40)) return 0.0f;
  return xs_table(E, kC2f40Tab[I - 1]);
}

float c2f6xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kC2f6)) return 0.0f;
  switch (I) {
    case 5:  // one sixth of the attachment: CF3- + CF3
      return 0.16666667f * xs_table(E, kC2f6Tab[4]);
    case 9:
      return xs_table(E, kC2f6Ion);
    case 10:  // five sixths: F- + C2F5
      return 0.8333333f * xs_table(E, kC2f6Tab[4]);
    default:
      return xs_table(E, kC2f6Tab[I - 1]);
  }
}

float c2f5xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kC2f5)) return 0.0f;
  if (I >= 9) return xs_table(E, kC2f5Ion[I - 9]);
  return xs_table(E, kC2f6Tab[I - 1]);
}

}  // namespace duvo
