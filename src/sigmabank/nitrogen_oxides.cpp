// Nitric oxide ("NO"), nitrogen dioxide ("NO2") and nitrous oxide ("N2O",
// "N2OV").
#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// ------------------------------------------------------------------------ NO
const XsTab kNOMT{t::NO_MT_E, t::NO_MT_X};
const XsTab kNOB4S{t::NO_B4S_E, t::NO_B4S_X};
const XsTab kNODIS{t::NO_DIS_E, t::NO_DIS_X};

// Table and continuation of the processes 2 to 15 looked up plainly.
const XsTailedTab kNOTab[16] = {
    {},
    {},
    {{t::NO_V1_E, t::NO_V1_X}, Tail::InvE},
    {{t::NO_V2_E, t::NO_V2_X}, Tail::InvE},
    {{t::NO_V3_E, t::NO_V3_X}, Tail::InvE},
    {{t::NO_V4_E, t::NO_V4_X}, Tail::Clamp},
    {{t::NO_V5_E, t::NO_V5_X}, Tail::Clamp},
    {{t::NO_ADS_E, t::NO_ADS_X}, Tail::Sqrt},
    {{t::NO_DP_E, t::NO_DP_X}, Tail::InvE},
    {},
    {{t::NO_AT_E, t::NO_AT_X}, Tail::InvE},
    {},
    {{t::NO_EDS_E, t::NO_EDS_X}, Tail::InvE},
    {{t::NO_IZ_E, t::NO_IZ_X}, Tail::InvE},
    {{t::NO_OP_E, t::NO_OP_X}, Tail::InvE},
    {{t::NO_NP_E, t::NO_NP_X}, Tail::InvE},
};

constexpr XsRow kNO[15] = {
    {"NO-MOMENTUM", "NO", 2272, 0.0f, 0.5f},
    {"NO-VIB 1", "NOV1", 2298, 0.233f, 0.5f},
    {"NO-VIB 2", "NOV2", 2299, 0.462f, 0.5f},
    {"NO-VIB 3", "NOV3", 2300, 0.687f, 0.5f},
    {"NO-VIB 4", "NOV4", 2301, 0.909f, 0.5f},
    {"NO-VIB 5", "NOV5", 2302, 1.128f, 0.5f},
    {"NO > NO*A2S", "NO*A2S", 2303, 5.484f, 0.5f},
    {"NO > NO*2P", "NO*2P", 2304, 6.499f, 0.5f},
    {"NO > NO*b4S", "NO*B4S", 2305, 6.58f, 0.5f},
    {"NO > N + O-", "N", 2306, 6.6f, 0.5f, "O-", {}, -1},
    {"NO > N + O", "N", 2307, 6.77f, 0.5f, "O"},
    {"NO > NO*E2S", "NO*E2S", 2308, 7.58f, 0.5f},
    {"NO > NO^", "NO^", 2269, 9.26f, 0.5f, {}, {}, 1, 13.89f, 9.26f},
    {"NO > N + O^", "N", 2270, 20.17f, 0.5f, "O^", {}, 1, 13.89f, 20.17f},
    {"NO > N^ + O", "N^", 2271, 21.09f, 0.5f, "O", {}, 1, 13.89f, 21.09f},
};

// Linear interpolation up to a switch energy, log-log strictly above it, and
// the continuation of `tail` beyond the table.
float lin_then_log(float E, const XsTab& tab, float switch_at, Tail tail) {
  const float EN = tab.E.back();
  if (E > EN) return tab.X.back() * falloff(tail, EN, E);
  return E > switch_at ? xintrp_log(E, tab.E, tab.X) : xs_lookup(E, tab);
}

// ----------------------------------------------------------------------- NO2
const XsTab kNO2MT{t::NO2_MT_E, t::NO2_MT_X};
const XsTab kNO2Ion{t::NO2_ION_E, t::NO2_ION_X};
const XsTab kNO2Ion2{t::NO2_ION2_E, t::NO2_ION2_X};

constexpr XsRow kNO2[3] = {
    {"NO2-ELASTIC", "NO2", 2734, 0.0f, 0.0f},
    {"NO2-IONIZATION", "NO2^", 2735, 10.0f, 2.0f, {}, {}, 1, 10.0f, 10.0f},
    {"NO2 > NO+ + O", "NO^", 2736, 13.0f, 2.0f, "O", {}, 1, 10.0f, 13.0f},
};

// ----------------------------------------------------------------------- N2O
// Tables and units of processes 1 to 13 (cm^2, the ionisations 1e-16 cm^2).
struct N2oProcess {
  XsTab tab;
  float unit;
};
const N2oProcess kN2OTab[13] = {
    {{t::N2O_MT_E, t::N2O_MT_X}, 1.0f},   {{t::N2O_V2_E, t::N2O_V2_X}, 1.0f}, {{t::N2O_V3_E, t::N2O_V3_X}, 1.0f},
    {{t::N2O_V1_E, t::N2O_V1_X}, 1.0f},   {{t::N2O_A_E, t::N2O_A_X}, 1.0f},   {{t::N2O_E1_E, t::N2O_E1_X}, 1.0f},
    {{t::N2O_E2_E, t::N2O_E2_X}, 1.0f},   {{t::N2O_E3_E, t::N2O_E3_X}, 1.0f}, {{t::N2O_I1_E, t::N2O_I1_X}, 1e-16f},
    {{t::N2O_I2_E, t::N2O_I2_X}, 1e-16f}, {{t::N2O_I3_E, t::N2O_I3_X}, 1e-16f}, {{t::N2O_I4_E, t::N2O_I4_X}, 1e-16f},
    {{t::N2O_I5_E, t::N2O_I5_X}, 1e-16f},
};

constexpr XsRow kN2O[13] = {
    {"N2O-ELASTIC", "N2O", 651, 0.0f, 0.5f},
    {"N2O-V2", "N2OV2", 652, 0.072076f, 0.5f},
    {"N2O-V3", "N2OV3", 653, 0.15894f, 0.5f},
    {"N2O-V1", "N2OV1", 654, 0.27214f, 0.5f},
    {"N2O-ATTACHMENT", "O-", 655, 0.38161f, 0.5f, "N2", {}, -1},
    {"N2O-E1", "N2(X)", 656, 3.93389f, 2.5f, "O"},
    {"N2O-E2", "N2(X)", 657, 8.27337f, 2.5f, "O(1D)"},
    {"N2O-E3", "N2(A)", 658, 9.48272f, 2.5f, "O"},
    {"N2O > N2O+", "N2O^", 659, 12.88f, 2.5f, {}, {}, 1, 12.0f, 12.88f},
    {"N2O > NO+ + N", "NO^", 660, 14.7f, 2.5f, "N", {}, 1, 12.0f, 14.7f},
    {"N2O > O+ + N2", "O^", 661, 15.2f, 2.5f, "N2", {}, 1, 12.0f, 15.2f},
    {"N2O > N2+ + O", "N2^", 662, 17.25f, 2.5f, "O", {}, 1, 12.0f, 17.25f},
    {"N2O > N+ + NO", "N^", 663, 19.5f, 2.5f, "NO", {}, 1, 12.0f, 19.5f},
};

// Thresholds of "N2OV" are those of N2O less the vibrational energy,
// lowered on each call; the borrowed processes take E + 0.07 eV.
constexpr float kN2OVib = 0.072076f;
constexpr XsRow kN2OV[13] = {
    {"N2OV-ELASTIC", "N2O", 3429, 0.0f, 0.5f},
    {"N2OV-SUPER", "N2O", 3430, -0.072076f, 0.5f},
    {"N2OV-V3", "N2OV3", 3431, 0.15894f, 0.5f},
    {"N2OV-V1", "N2OV1", 3432, 0.27214f, 0.5f},
    {"N2OV_ATTACHMENT", "O-", 3433, 0.38161f, 0.5f, "N2", {}, -1},
    {"N2OV-E1", "N2(X)", 3434, 3.93389f, 2.5f, "O"},
    {"N2OV-E2", "N2(X)", 3435, 8.27337f, 2.5f, "O(1D)"},
    {"N2OV-E3", "N2(A)", 3436, 9.48272f, 2.5f, "O"},
    {"N2OV > N2O+", "N2O^", 3437, 12.88f, 2.5f, {}, {}, 1, 12.0f, 12.81f},
    {"N2OV > NO+ + N", "NO^", 3438, 14.7f, 2.5f, "N", {}, 1, 12.0f, 14.63f},
    {"N2OV > O+ + N2", "O^", 3439, 15.2f, 2.5f, "N2", {}, 1, 12.0f, 15.13f},
    {"N2OV > N2+ + O", "N2^", 3440, 17.25f, 2.5f, "O", {}, 1, 12.0f, 17.18f},
    {"N2OV > N+ + NO", "N^", 3441, 19.5f, 2.5f, "NO", {}, 1, 12.0f, 19.43f},
};

}  // namespace

float xnoxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNO)) return 0.0f;
  switch (I) {
    case 1: return 1e-16f * lin_then_log(E, kNOMT, 60.0f, Tail::Pow15);
    case 9: return 1e-16f * lin_then_log(E, kNOB4S, 1000.0f, Tail::InvE);
    case 11: return 1e-16f * lin_then_log(E, kNODIS, 1000.0f, Tail::InvE);
    default: return 1e-16f * xs_table(E, kNOTab[I]);
  }
}

float xno2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNO2)) return 0.0f;
  switch (I) {
    case 1: return xs_table(E, kNO2MT, Tail::InvE);
    case 2: return xs_table(E, kNO2Ion, Tail::LnE);
    default: return xs_table(E, kNO2Ion2, Tail::LnE);
  }
}

float xn2oxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kN2O)) return 0.0f;
  const N2oProcess& p = kN2OTab[I - 1];
  if (I == 1) return xs_table(E, p.tab, Tail::InvE);
  if (E < d.THRESH) return 0.0f;
  return p.unit * xs_table(E, p.tab, Tail::LnE);
}

float xn2ovxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kN2OV)) return 0.0f;
  if (I == 1) return borrowed(xn2oxs, 1, E);
  const float EE = E + 0.07f;
  if (I == 2) return superelastic_at(xn2oxs, 2, EE, E, 1.0e-10f);
  d.THRESH = d.THRESH - kN2OVib;
  return borrowed(xn2oxs, I, EE);
}

}  // namespace duvo
