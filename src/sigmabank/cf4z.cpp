// The small CF4 set "CF4Z", the CF3 radical "CF3" (which reads the CF4Z
// momentum-transfer, vibrational, attachment and electronic tables), the
// seven-process C2F4 set "C2F4", and the forbidden-transition formula of
// its vibrational rows.
#include <cmath>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

float analytic_forb(float E, float W, float F0, float& OMEGA, float ALPHA, float BETA) {
  if (!(W > 0.0f) || !(E > 0.0f) || E / W <= 1.0f) return 0.0f;
  const float om = OMEGA;
  OMEGA = om - 1.0f;
  return 1e-16f * F0 * std::pow(1.0f - std::pow(W / E, ALPHA), BETA) / (E * W * std::pow(E / W, om - 1.0f));
}

namespace {

// Tables of CF4Z processes 1 to 7 (1e-16 cm^2) with their continuations;
// "CF3" reads the first five.
const XsTailedTab kCf4zTab[7] = {
    {{t::CF4Z_EMT_E, t::CF4Z_EMT_X}, Tail::Power, 2.0f},
    {{t::CF4Z_EV24_E, t::CF4Z_EV24_X}, Tail::Clamp},
    {{t::CF4Z_EV13_E, t::CF4Z_EV13_X}, Tail::Clamp},
    {{t::CF4Z_EATT_E, t::CF4Z_EATT_X}, Tail::Clamp},
    {{t::CF4Z_EELEC_E, t::CF4Z_EELEC_X}, Tail::InvE},
    {{t::CF4Z_END_E, t::CF4Z_END_X}, Tail::Sqrt},
    {{t::CF4Z_EION_E, t::CF4Z_EION_X}, Tail::LnE},
};
const XsTailedTab kCf3Ion[4] = {
    {{t::CF3_ECF3I1_E, t::CF3_ECF3I1_X}, Tail::LnE},
    {{t::CF3_ECF3I2_E, t::CF3_ECF3I2_X}, Tail::LnE},
    {{t::CF3_ECF3I3_E, t::CF3_ECF3I3_X}, Tail::LnE},
    {{t::CF3_ECF3I4_E, t::CF3_ECF3I4_X}, Tail::LnE},
};
// Tables of "C2F4" processes 1 and 4 to 7 (cm^2).
const XsTailedTab kC2f4Mt{{t::C2F4_EMT_E, t::C2F4_EMT_X}, Tail::Power, 2.0f};
const XsTailedTab kC2f4Tab[4] = {
    {{t::C2F4_EDN1_E, t::C2F4_EDN1_X}, Tail::LnE},
    {{t::C2F4_EION1_E, t::C2F4_EION1_X}, Tail::LnE},
    {{t::C2F4_EION2_E, t::C2F4_EION2_X}, Tail::LnE},
    {{t::C2F4_EION3_E, t::C2F4_EION3_X}, Tail::LnE},
};

constexpr XsRow kCf4z[7] = {
    {"CF4-MOMENTUM TRANSFER", "CF4Z", 501, 0.0f, 0.5f},
    {"CF4-VIB 2,4", "CF4V24", 502, 0.054f, 2.0f},
    {"CF4-VIB 1,3", "CF4V13", 503, 0.11f, 2.0f},
    {"CF4-ATTACHMENT", "F-", 504, 4.4f, 2.0f, "CF3", {}, -1},
    {"CF4-ELECTRONIC", "CF4*", 505, 7.7f, 2.0f},
    {"CF4-NEUTRAL DISSOCIATION", "CF3", 506, 12.5f, 2.0f, "F"},
    {"CF4-IONIZATION", "CF3^", 507, 16.5f, 2.0f, "F", {}, 1, 12.0f, 16.5f},
};
constexpr XsRow kCf3[9] = {
    {"CF3-MOMENTUM TRANSFER", "CF3", 2235, 0.0f, 0.5f},
    {"CF3-VIB 2,4", "CF3V24", 2236, 0.054f, 2.0f},
    {"CF3-VIB 1,3", "CF3V13", 2237, 0.11f, 2.0f},
    {"CF3-ATTACHMENT", "F-", 823, 4.4f, 2.0f, "CF2", {}, -1},
    {"CF3-NEUTRAL DISSOCIATION", "CF2", 821, 7.7f, 2.0f, "F"},
    {"CF3^ + 2E", "CF3^", 1182, 8.9f, 2.0f, {}, {}, 1, 12.0f, 8.9f},
    {"CF2^ + F + 2E", "CF2^", 822, 17.0f, 2.0f, "F", {}, 1, 12.0f, 17.0f},
    {"CF^ + F + F + 2E", "CF^", 1183, 20.0f, 2.0f, "F", "F", 1, 12.0f, 20.0f},
    {"F^ + CF2 + 2E", "F^", 1184, 20.0f, 2.0f, "CF2", {}, 1, 12.0f, 20.0f},
};
constexpr XsRow kC2f4[7] = {
    {"C2F4-MOM TRANSF", "C2F4", 1995, 0.0f, 0.1f},
    {"C2F4-VIB 1", "C2F4", 1996, 0.16f, 2.0f},
    {"C2F4-VIB 2", "C2F4", 1997, 0.23f, 2.0f},
    {"C2F4-NEUT DISS", "CF2", 537, 5.0f, 3.5f, "CF2"},
    {"C2F4-C2F4^", "C2F4^", 831, 9.89f, 4.5f, {}, {}, 1, 12.0f, 9.89f},
    {"C2F4-C2F3^", "C2F3^", 832, 15.85f, 4.5f, "F", {}, 1, 12.0f, 15.85f},
    {"C2F4-CF^", "CF^", 1983, 17.68f, 4.5f, "CF3", {}, 1, 12.0f, 17.68f},
};

// Coefficients F0, OMEGA, ALPHA, BETA of the C2F4 vibrational rows.
struct ForbiddenFit {
  float F0, OMEGA, ALPHA, BETA;
};
constexpr ForbiddenFit kC2f4Vib[2] = {{26.707f, 0.939f, 0.001f, 0.5248f}, {78.56f, 0.937f, 9.15e-05f, 0.519f}};

}  // namespace

float cf4zxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCf4z)) return 0.0f;
  return 1e-16f * xs_table(E, kCf4zTab[I - 1]);
}

float cf3xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCf3)) return 0.0f;
  if (I <= 5) return 1e-16f * xs_table(E, kCf4zTab[I - 1]);
  return 1e-16f * xs_table(E, kCf3Ion[I - 6]);
}

float c2f4xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kC2f4)) return 0.0f;
  if (I == 1) return xs_table(E, kC2f4Mt);
  if (I <= 3) {
    // The formula lowers OMEGA in place: the coefficients are set anew on
    // every call.
    ForbiddenFit c = kC2f4Vib[I - 2];
    return analytic_forb(E, d.THRESH, c.F0, c.OMEGA, c.ALPHA, c.BETA);
  }
  return xs_table(E, kC2f4Tab[I - 4]);
}

}  // namespace duvo
