// Carbon monoxide ("CO"), carbon dioxide ("CO2") and their ions ("CO^",
// "CO2^").
#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// Tables of "CO" processes 2 to 19 (cm^2, 1/E beyond their end); process 1
// is in 1e-16 cm^2.
const XsTab kCOTab[20] = {
    {t::CO_MT_E, t::CO_MT_X},         {t::CO_V1_E, t::CO_V1_X},       {t::CO_A1P_E, t::CO_A1P_X},
    {t::CO_DISS_E, t::CO_DISS_X},     {t::CO_C1S_E, t::CO_C1S_X},     {t::CO_E1P_E, t::CO_E1P_X},
    {t::CO_B1S_E, t::CO_B1S_X},       {t::CO_I1S_E, t::CO_I1S_X},     {t::CO_D1D_E, t::CO_D1D_X},
    {t::CO_A3P_E, t::CO_A3P_X},       {t::CO_A3S_E, t::CO_A3S_X},     {t::CO_D3D_E, t::CO_D3D_X},
    {t::CO_E3S_E, t::CO_E3S_X},       {t::CO_B3S_E, t::CO_B3S_X},     {t::CO_PX2S_E, t::CO_PX2S_X},
    {t::CO_PA2P_E, t::CO_PA2P_X},     {t::CO_PB2S_E, t::CO_PB2S_X},   {t::CO_DISSCP_E, t::CO_DISSCP_X},
    {t::CO_DISSOP_E, t::CO_DISSOP_X}, {},
};

constexpr XsRow kCO[20] = {
    {"CO-MOM TRANS", "CO", 945, 0.0f, 0.5f},
    {"CO-V1", "CO", 946, 1.0092f, 0.5f},
    {"CO-A1PI", "CO", 947, 8.4854f, 0.5f},
    {"CO-DISSOC", "C", 948, 12.961f, 0.5f, "O"},
    {"CO-C1SIGMA", "CO", 949, 11.36f, 0.5f},
    {"CO-E1PI", "CO", 950, 14.1465f, 0.5f},
    {"CO-B1SIGMA", "CO", 951, 10.7115f, 0.5f},
    {"CO-I1SIGMA", "CO", 952, 10.0085f, 0.5f},
    {"CO-D1DELTA", "CO", 953, 11.4641f, 0.5f},
    {"CO-A3PI", "CO", 954, 6.1433f, 0.5f},
    {"CO-A3SIGMA", "CO", 955, 8.1236f, 0.5f},
    {"CO-D3DELTA", "CO", 956, 8.7898f, 0.5f},
    {"CO-E3SIGMA", "CO", 957, 9.3691f, 0.5f},
    {"CO-B3SIGMA", "CO", 958, 10.0693f, 0.5f},
    {"CO^-X2SIGMA", "CO^", 959, 14.0314f, 0.5f, {}, {}, 1, 0.0f, 14.0314f},
    {"CO^-A2PI", "CO^", 960, 16.719f, 0.5f, {}, {}, 1, 0.0f, 16.719f},
    {"CO^-B2SIGMA", "CO^", 961, 19.437f, 0.5f, {}, {}, 1, 0.0f, 19.437f},
    {"CO-DISSOC, C^+O", "C^", 962, 21.862f, 0.5f, "O", {}, 1, 0.0f, 21.862f},
    {"CO-DISSOC, C+O^", "O^", 963, 23.7903f, 0.5f, "C", {}, 1, 0.0f, 23.7903f},
    {"TOTAL CO*", "CO*", 964, 6.1433f, 0.5f},
};

// Tables of "CO2" processes 1 to 13 (1e-16 cm^2) and their continuation.
const XsTailedTab kCO2Tab[13] = {
    {{t::CO2_MT_E, t::CO2_MT_X}, Tail::InvE},   {{t::CO2_V1_E, t::CO2_V1_X}, Tail::Clamp},
    {{t::CO2_V2_E, t::CO2_V2_X}, Tail::Clamp},  {{t::CO2_V3_E, t::CO2_V3_X}, Tail::Clamp},
    {{t::CO2_V4_E, t::CO2_V4_X}, Tail::Clamp},  {{t::CO2_V5_E, t::CO2_V5_X}, Tail::Clamp},
    {{t::CO2_V6_E, t::CO2_V6_X}, Tail::Clamp},  {{t::CO2_V7_E, t::CO2_V7_X}, Tail::Clamp},
    {{t::CO2_V8_E, t::CO2_V8_X}, Tail::Clamp},  {{t::CO2_A_E, t::CO2_A_X}, Tail::Clamp},
    {{t::CO2_E1_E, t::CO2_E1_X}, Tail::Clamp},  {{t::CO2_E2_E, t::CO2_E2_X}, Tail::LnE},
    {{t::CO2_ION_E, t::CO2_ION_X}, Tail::LnE},
};

// The special numbers are not in process order.
constexpr XsRow kCO2[13] = {
    {"CO2-MOMENTUM TRANSFER", "CO2", 851, 0.0f, 0.0f},
    {"CO2-VIBRATIONAL 1", "CO2", 852, 0.083f, 2.5f},
    {"CO2-VIBRATIONAL 2", "CO2", 853, 0.167f, 2.5f},
    {"CO2-VIBRATIONAL 3", "CO2", 854, 0.291f, 2.5f},
    {"CO2-VIBRATIONAL 4", "CO2", 844, 2.5f, 2.5f},
    {"CO2-VIBRATIONAL 5", "CO2", 845, 1.5f, 2.5f},
    {"CO2-VIBRATIONAL 6", "CO2", 846, 2.5f, 2.5f},
    {"CO2-VIBRATIONAL 7", "CO2", 847, 2.5f, 2.5f},
    {"CO2-VIBRATIONAL 8", "CO2", 848, 2.5f, 2.5f},
    {"CO2-ATTACHMENT", "O-", 855, 3.85f, 2.5f, {}, {}, -1},
    {"CO2-ELECTRONIC 1", "CO2", 849, 7.0f, 2.5f},
    {"CO2-ELECTRONIC 2", "CO2", 850, 10.5f, 2.5f},
    {"CO2-IONIZATION", "CO2^", 856, 13.3f, 2.5f, {}, {}, 1, 13.8f, 13.3f},
};

float rec_co2p(float E, int) { return inverse_energy_xs(3.37e-15f, E); }
float rec_cop(float E, int) { return power_law_xs(2.25e-15f, 0.1f, 1.0f, E); }
constexpr XsRow kCO2p[2] = {{"CO2+ -MOMTIC", "CO2^", 2231, 0.0f, 0.0f},
                            {"CO2+ -RECOMBINATION", "CO", 2232, 0.0001f, 0.0f, "O", {}, -1}};
constexpr XsRow kCOp[2] = {{"CO+ -ELASTIC", "CO^", 999, 0.0f, 0.0f},
                           {"CO+ -RECOMBINATION", "C", 999, 0.001f, 0.0f, "O", {}, -1}};

}  // namespace

float coxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCO)) return 0.0f;
  // Nothing below the threshold, with the row's descriptors.
  if (E < d.THRESH) return 0.0f;
  if (I == 1) return 1e-16f * xs_lookup(E, kCOTab[0]);
  if (I == 20) {
    // The eleven electronic excitations as plain lookups (no fall-off).
    float s = xs_lookup(E, kCOTab[2]);
    for (int k = 5; k <= 14; ++k) s += xs_lookup(E, kCOTab[k - 1]);
    return s;
  }
  return xs_table(E, kCOTab[I - 1], Tail::InvE);
}

float co2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCO2)) return 0.0f;
  return 1e-16f * xs_table(E, kCO2Tab[I - 1]);
}

float co2pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kCO2p, rec_co2p); }
float copxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kCOp, rec_cop); }

}  // namespace duvo
