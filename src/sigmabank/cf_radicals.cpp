// The CFx radicals "CF2" and "CF" and the ions "CF3^", "CF3-", "CF2^". CF2
// takes its momentum transfer, vibrational and attachment processes from the
// CF4Z tables; CF reads the momentum-transfer and dissociation curves of the
// nitrogen fluorides and a copy of their second vibrational table. Tables in
// units of 1e-16 cm^2.
#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// The ln(E)/E continuation written as XS(N) r ln(E) / ln(E(N)).
constexpr Tail kLn = Tail::PowerLog;

const XsTailedTab kCf2Tab[4] = {
    {{t::CF2_EELEC_E, t::CF2_EELEC_X}, Tail::InvE},
    {{t::CF2_ECF2I1_E, t::CF2_ECF2I1_X}, kLn, 1.0f},
    {{t::CF2_ECF2I2_E, t::CF2_ECF2I2_X}, kLn, 1.0f},
    {{t::CF2_ECF2I3_E, t::CF2_ECF2I3_X}, kLn, 1.0f},
};
const XsTailedTab kCfTab[4] = {
    {{t::NF3_EMOMT_E, t::NF3_EMOMT_X}, Tail::InvE},
    {{t::CF_EV2_E, t::CF_EV2_X}, kLn, 1.0f},
    {{t::NF3_EE1_E, t::NF3_EE1_X}, kLn, 1.0f},
    {{t::CF_ECFI_E, t::CF_ECFI_X}, kLn, 1.0f},
};

constexpr XsRow kCf2[8] = {
    {"CF2-MOMENTUM TRANSFER", "CF2", 1109, 0.0f, 0.5f},
    {"CF2-VIB 2,4", "CF2V24", 1110, 0.054f, 2.0f},
    {"CF2-VIB 1,3", "CF2V13", 1111, 0.11f, 2.0f},
    {"CF2-ATTACHMENT", "F-", 1112, 4.4f, 2.0f, "CF", {}, -1},
    {"CF + F", "CF", 1113, 8.7f, 2.0f, "F"},
    {"CF2^ + 2E", "CF2^", 1114, 11.0f, 2.0f, {}, {}, 1, 12.0f, 11.0f},
    {"CF^ + F + 2E", "CF^", 1115, 14.0f, 2.0f, "F", {}, 1, 12.0f, 14.0f},
    {"F^ + CF + 2E", "F^", 1116, 30.0f, 2.0f, "CF", {}, 1, 12.0f, 30.0f},
};
// The CF ionisation reports EBAR = its threshold and EBION = 0. The
// vibrational row keeps its threshold 0.1371 eV above the table's first
// energy 0.11371 eV.
constexpr XsRow kCf[4] = {
    {"CF-MOM", "CF", 1185, 0.0f, 0.0f},
    {"CF-VIB2", "CF", 1186, 0.1371f, 0.0f},
    {"CF > C + F", "C", 1187, 5.6f, 0.0f, "F"},
    {"CF > CF^", "CF^", 1188, 10.38f, 2.5f, {}, {}, 1, 10.38f, 0.0f},
};
// The recombination rows report the XNSCAT of the elastic row.
constexpr XsRow kCf3p[2] = {
    {"CF3+ -MOMENTUM TRANSFER", "CF3^", 2228, 0.0f, 0.0f},
    {"CF3+ DISS RECOMBINATION", "CF2", 2229, 0.001f, 0.0f, "F", {}, -1},
};
constexpr XsRow kCf3m[1] = {{"CF3- -MOMENTUM TRANSFER", "CF3-", 2230, 0.0f, 0.0f}};
constexpr XsRow kCf2p[2] = {
    {"CF2+ -MOMENTUM TRANSFER", "CF2^", 2238, 0.0f, 0.0f},
    {"CF2+ DISS RECOM", "CF", 2239, 0.001f, 0.0f, "F", {}, -1},
};

// Dissociative recombination 9e-16 Te^0.11 / E of the CFx ions.
float te_recombination(float E, int) { return te_recombination_xs(E); }

}  // namespace

float cf2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCf2)) return 0.0f;
  if (I <= 4) return borrowed(cf4zxs, I, E);  // the CF4Z tables and continuations
  return 1e-16f * xs_table(E, kCf2Tab[I - 5]);
}

float cfxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCf)) return 0.0f;
  return 1e-16f * xs_table(E, kCfTab[I - 1]);
}

float cf3pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kCf3p, te_recombination); }
float cf3mxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kCf3m, no_other_process); }
float cf2pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kCf2p, te_recombination); }

}  // namespace duvo
