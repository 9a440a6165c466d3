// The larger fluorocarbons "C4F6", "C4F8" and "C5F8" (whose processes carry
// descriptors only), and the allowed-transition formula of the C4F8
// dissociation. Tables in cm^2.
#include <cmath>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

float analytic_allow(float E, float THRESH, float F0, float CJ, float ALPHA, float BETA) {
  if (!(THRESH > 0.0f) || !(E > 0.0f)) return 0.0f;
  const float x = E / THRESH;
  if (x <= 1.0f) return 0.0f;
  const float tt = std::pow(1.0f - std::pow(THRESH / E, ALPHA), BETA);
  const float L = std::log(4.0f * CJ * x + 2.71828f);
  return 1e-16f * F0 * tt * L / (E * THRESH);
}

namespace {

// The ln(E)/E continuation written as XS(N) r ln(E) / ln(E(N)).
constexpr Tail kLn = Tail::PowerLog;

// "C4F6" processes 1 to 15; `log` marks the tables read log-log.
struct C4f6Tab {
  XsTailedTab tab;
  bool log;
};
const C4f6Tab kC4f6Tab[15] = {
    {{{t::C4F6_EMT_E, t::C4F6_EMT_X}, kLn, 1.0f}, true},
    {{{t::C4F6_EAT1_E, t::C4F6_EAT1_X}, Tail::Clamp}, true},
    {{{t::C4F6_EV1_E, t::C4F6_EV1_X}, Tail::InvE}, false},
    {{{t::C4F6_EV2_E, t::C4F6_EV2_X}, Tail::InvE}, false},
    {{{t::C4F6_EE1_E, t::C4F6_EE1_X}, Tail::Clamp}, false},
    {{{t::C4F6_EE2_E, t::C4F6_EE2_X}, Tail::Cube}, true},
    {{{t::C4F6_EE3_E, t::C4F6_EE3_X}, Tail::Cube}, true},
    {{{t::C4F6_EEHIGH_E, t::C4F6_EEHIGH_X}, Tail::Cube}, true},
    {{{t::C4F6_EION2_E, t::C4F6_EION2_X}, kLn, 1.0f}, false},
    {{{t::C4F6_EION1_E, t::C4F6_EION1_X}, kLn, 1.0f}, false},
    {{{t::C4F6_EION5_E, t::C4F6_EION5_X}, kLn, 1.0f}, false},
    {{{t::C4F6_EION7_E, t::C4F6_EION7_X}, kLn, 1.0f}, false},
    {{{t::C4F6_EION3_E, t::C4F6_EION3_X}, kLn, 1.0f}, false},
    {{{t::C4F6_EION6_E, t::C4F6_EION6_X}, kLn, 1.0f}, false},
    {{{t::C4F6_EION4_E, t::C4F6_EION4_X}, kLn, 1.0f}, false},
};
constexpr XsRow kC4f6[15] = {
    {"C4F6-MOM TRANS", "C4F6", 3384, 0.0f, 0.1f},
    {"C4F6-C4F6-", "C4F6-", 3385, 0.0f, 0.5f, {}, {}, -1, 12.0f, 0.0f},
    {"C4F6-C4F6(V1)", "C4F6v1", 3386, 0.25f, 2.0f},
    {"C4F6-C4F6(V2)", "C4F6v2", 3387, 0.35f, 2.0f},
    {"C4F6-C4F6(E1)", "C3F4", 3388, 2.0f, 2.5f, "CF2"},
    {"C4F6-C4F6(E2)", "C4F5", 3389, 3.0f, 2.5f, "F"},
    {"C4F6-C4F6(E3)", "C2F3", 3390, 6.5f, 2.5f, "C2F3"},
    {"C4F6-C4F6(EHIGH)", "C3F4", 3391, 7.0f, 2.5f, "CF", "F"},
    {"C4F6-C4F5^", "C4F5^", 3392, 9.17f, 4.5f, "F", {}, 1, 12.0f, 9.17f},
    {"C4F6-C4F6^", "C4F6^", 3393, 9.5f, 4.5f, {}, {}, 1, 12.0f, 9.5f},
    {"C4F6-CF^", "CF^", 3394, 10.2f, 4.5f, "C3F5", {}, 1, 12.0f, 10.2f},
    {"C4F6-C3F2^", "C3F2^", 3395, 10.779f, 4.5f, "CF4", {}, 1, 12.0f, 10.779f},
    {"C4F6-C3F4^", "C3F4^", 3396, 11.47f, 4.5f, "CF2", {}, 1, 12.0f, 11.47f},
    {"C4F6-C3F3^", "C3F3^", 3397, 14.512f, 4.5f, "CF3", {}, 1, 12.0f, 14.512f},
    {"C4F6-CF3^", "CF3^", 3398, 15.475f, 4.5f, "C3F3", {}, 1, 12.0f, 15.475f},
};

// "C4F8" processes 1, 4 and 5 to 11 (2 and 3 are formulas).
const XsTailedTab kC4f8Tab[11] = {
    {{t::C4F8_EMT_E, t::C4F8_EMT_X}, Tail::Sqrt},
    {},
    {},
    {{t::C4F8_EAT1_E, t::C4F8_EAT1_X}, Tail::Clamp},
    {{t::C4F8_EAT2_E, t::C4F8_EAT2_X}, Tail::Clamp},
    {{t::C4F8_EION1_E, t::C4F8_EION1_X}, kLn, 1.0f},
    {{t::C4F8_EION2_E, t::C4F8_EION2_X}, kLn, 1.0f},
    {{t::C4F8_EION3_E, t::C4F8_EION3_X}, kLn, 1.0f},
    {{t::C4F8_EION4_E, t::C4F8_EION4_X}, kLn, 1.0f},
    {{t::C4F8_EION5_E, t::C4F8_EION5_X}, kLn, 1.0f},
    {{t::C4F8_EION6_E, t::C4F8_EION6_X}, kLn, 1.0f},
};
constexpr XsRow kC4f8[11] = {
    {"C4F8-MOM TRANSF", "C4F8", 1993, 0.0f, 0.1f},
    {"C4F8-VIB 1", "C4F8", 1994, 0.12f, 2.0f},
    {"C4F8-DISS 1", "C2F4", 1984, 8.0f, 2.0f, "C2F4"},
    {"C4F8-C4F8-*", "C4F8-*", 1985, 0.0f, 0.5f, {}, {}, -1},
    {"C4F8-F-", "F-", 1986, 3.0f, 0.5f, "C4F7", {}, -1},
    {"C4F8-C3F5^", "C3F5^", 1987, 11.5f, 4.5f, "CF3", {}, 1, 12.0f, 11.5f},
    {"C4F8-C2F4^", "C2F4^", 1988, 12.3f, 4.5f, "C2F4", {}, 1, 12.0f, 12.3f},
    {"C4F8-F^", "F^", 1989, 12.9f, 4.5f, "C4F7", {}, 1, 12.0f, 12.9f},
    {"C4F8-CF3^", "CF3^", 1990, 12.7f, 4.5f, "C3F5", {}, 1, 12.0f, 12.7f},
    {"C4F8-CF2^", "CF2^", 1991, 13.4f, 4.5f, "C3F6", {}, 1, 12.0f, 13.4f},
    {"C4F8-CF^", "CF^", 1992, 14.1f, 4.5f, "C3F7", {}, 1, 12.0f, 14.1f},
};

// "C5F8" names its processes but has no cross sections; its attachment and
// ionisation rows report ICOLION 0.
constexpr XsRow kC5f8[5] = {
    {"C5F8-MOM TRANSF", "C5F8", 2309, 0.0f, 2.0f},   {"C5F8-VIB", "C5F8", 2310, 0.12f, 2.0f},
    {"C5F8-DISSOCIATION", "C2F4", 2311, 7.2f, 2.0f}, {"C5F8-ATTACHMENT", "C5F8-", 2312, 0.0f, 2.0f},
    {"C5F8-C5F8^", "C5F8^", 2313, 11.1f, 2.0f},
};

}  // namespace

float c4f6xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kC4f6)) return 0.0f;
  const C4f6Tab& c = kC4f6Tab[I - 1];
  return c.log ? xs_log_table(E, c.tab) : xs_table(E, c.tab);
}

float c4f8xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kC4f8)) return 0.0f;
  if (I == 2) {
    // The formula lowers OMEGA in place: the coefficients are set anew on
    // every call.
    float OMEGA = 1.2279f;
    return analytic_forb(E, d.THRESH, 22.0825f, OMEGA, 0.0057f, 0.8252f);
  }
  if (I == 3) return analytic_allow(E, d.THRESH, 466.663f, 0.76f, 0.7426f, 1.016f);
  return xs_table(E, kC4f8Tab[I - 1]);
}

float c5f8xs(float, int I, XsDescriptor& d) {
  xs_start(I, d, kC5f8);
  return 0.0f;
}

}  // namespace duvo
