// Every carbon-compound row that continues its table beyond the last point
// does so from the last value: the cross section is continuous at the table
// end and falls beyond it.
#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "sigmabank/species.h"
#include "sigmabank/xsec_tables.h"
#include "xs_cases.h"

namespace duvo {
namespace {

namespace t = xsec_tables;

TEST(CarbonTails, ContinuousAtTheTableEnds) {
  const test::TableEnd ends[] = {
      {"CF4Z", cf4zxs, 1, t::CF4Z_EMT_E},           {"CF4Z", cf4zxs, 5, t::CF4Z_EELEC_E},
      {"CF4Z", cf4zxs, 6, t::CF4Z_END_E},           {"CF4Z", cf4zxs, 7, t::CF4Z_EION_E},
      {"CF3", cf3xs, 6, t::CF3_ECF3I1_E},           {"CF3", cf3xs, 9, t::CF3_ECF3I4_E},
      {"C2F4", c2f4xs, 1, t::C2F4_EMT_E},           {"C2F4", c2f4xs, 4, t::C2F4_EDN1_E},
      {"C2F4", c2f4xs, 5, t::C2F4_EION1_E},         {"C2F4", c2f4xs, 7, t::C2F4_EION3_E},
      {"CF4", cf4xs, 1, t::CF4_EMT_E},              {"CF4", cf4xs, 2, t::CF4_EV24_E},
      {"CF4", cf4xs, 3, t::CF4_EV13_E},             {"CF4", cf4xs, 7, t::CF4_EHION1_E},
      {"CF4", cf4xs, 8, t::CF4_EHION2_E},           {"CF4", cf4xs, 9, t::CF4_EHION4_E},
      {"CF4", cf4xs, 10, t::CF4_ELION1_E},          {"CF4", cf4xs, 11, t::CF4_ELION5_E},
      {"CF4", cf4xs, 12, t::CF4_ENP1_E},            {"CF4", cf4xs, 14, t::CF4_ENP3_E},
      {"CHF3", chf3xs, 1, t::CHF3_EMOM_E, true},    {"CHF3", chf3xs, 7, t::CHF3_ENEU1_E},
      {"CHF3", chf3xs, 10, t::CHF3_ENEU4_E},        {"CHF3", chf3xs, 11, t::CHF3_ENEU5_E},
      {"CHF3", chf3xs, 13, t::CHF3_EION1_E},        {"CHF3", chf3xs, 18, t::CHF3_EION6_E},
      {"C2F40", c2f40xs, 1, t::C2F40_EMT_E},        {"C2F40", c2f40xs, 9, t::C2F40_E3B1UT_E},
      {"C2F40", c2f40xs, 10, t::C2F40_E3B1G_E},     {"C2F40", c2f40xs, 12, t::C2F40_E1B1G_E},
      {"C2F40", c2f40xs, 17, t::C2F40_E1AG_E},      {"C2F40", c2f40xs, 19, t::C2F40_E1B1UV_E},
      {"C2F40", c2f40xs, 20, t::C2F40_EION1_E},     {"C2F40", c2f40xs, 26, t::C2F40_EION5_E},
      {"C2F40", c2f40xs, 30, t::C2F40_EION6_E},     {"C2F6", c2f6xs, 1, t::C2F6_EMT_E},
      {"C2F6", c2f6xs, 2, t::C2F6_EV1_E},           {"C2F6", c2f6xs, 4, t::C2F6_EV3_E},
      {"C2F6", c2f6xs, 7, t::C2F6_EE2_E},           {"C2F6", c2f6xs, 8, t::C2F6_EDN_E},
      {"C2F6", c2f6xs, 9, t::C2F6_EION_E},          {"C2F5", c2f5xs, 9, t::C2F5_EION_E},
      {"C2F5", c2f5xs, 10, t::C2F5_C2F5PEION_E},    {"C4F6", c4f6xs, 1, t::C4F6_EMT_E},
      {"C4F6", c4f6xs, 6, t::C4F6_EE2_E},           {"C4F6", c4f6xs, 8, t::C4F6_EEHIGH_E},
      {"C4F6", c4f6xs, 10, t::C4F6_EION1_E},        {"C4F6", c4f6xs, 15, t::C4F6_EION4_E},
      {"C4F8", c4f8xs, 1, t::C4F8_EMT_E},           {"C4F8", c4f8xs, 6, t::C4F8_EION1_E},
      {"C4F8", c4f8xs, 11, t::C4F8_EION6_E},        {"CF2", cf2xs, 5, t::CF2_EELEC_E},
      {"CF2", cf2xs, 8, t::CF2_ECF2I3_E},           {"CF", cfxs, 1, t::NF3_EMOMT_E},
      {"CF", cfxs, 2, t::CF_EV2_E},                 {"CF", cfxs, 3, t::NF3_EE1_E},
      {"CF", cfxs, 4, t::CF_ECFI_E},                {"CH2F2", ch2f2xs, 1, t::CH2F2_EMT_E},
      {"CH2F2", ch2f2xs, 2, t::CH2F2_EEX1_E},       {"CH2F2", ch2f2xs, 3, t::CH2F2_EEX2_E},
      {"CH2F2", ch2f2xs, 4, t::CH2F2_EION1_E},      {"CH2F2", ch2f2xs, 8, t::CH2F2_EION5_E},
      {"C2H6", c2h6xs, 1, t::C2H6_EC2H6MT_E, true}, {"C2H6", c2h6xs, 3, t::C2H6_EC2H6V24_E, true},
      {"C2H6", c2h6xs, 4, t::C2H6_EC2H6V13_E, true}, {"C2H6", c2h6xs, 5, t::C2H6_EC2H6E1_E, true},
      {"C2H6", c2h6xs, 7, t::C2H6_EC2H6I_E, true},  {"C2H4", c2h4xs, 1, t::C2H4_EC2H4MT_E, true},
      {"C2H4", c2h4xs, 2, t::C2H4_EC2H4V4_E, true}, {"C2H4", c2h4xs, 4, t::C2H4_EC2H4E1_E, true},
      {"C2H4", c2h4xs, 7, t::C2H4_EC2H4I_E, true},  {"C2H2", c2h2xs, 1, t::C2H2_EC2H2MT_E, true},
      {"C2H2", c2h2xs, 2, t::C2H2_EC2H2V5_E, true}, {"C2H2", c2h2xs, 3, t::C2H2_EC2H2V2_E, true},
      {"C2H2", c2h2xs, 5, t::C2H2_EC2H2E1_E, true}, {"C2H2", c2h2xs, 7, t::C2H2_EC2H2E3_E, true},
      {"C2H2", c2h2xs, 8, t::C2H2_EC2H2I_E, true},  {"CH4", ch4xs, 1, t::CH4_ECH4EL_E},
      {"CH4", ch4xs, 5, t::CH4_ECH4ND_E},           {"CH4", ch4xs, 8, t::CH4_ECH4P_E},
      {"CH4", ch4xs, 12, t::CH4_ECHP_E},
  };
  test::expect_continuous_ends(ends);
}

}  // namespace
}  // namespace duvo
