// Water ("H2O", its vibrationally excited form "H2OV", the second water
// species "H2OL" and the ion "H2O^"), hydrogen peroxide ("H2O2") and the
// hydroxyl radical and anion ("OH", "OH-").
#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// ---------------------------------------------------------------------- water
// Tables of processes 2 to 19 (1e-16 cm^2), their weight, continuation and
// whether they are interpolated in log-log.
struct H2oProcess {
  XsTab tab;
  float weight;
  Tail tail;
  bool loglog;
};
const H2oProcess kH2OTab[20] = {
    {},
    {},
    {{t::H2O_V1_E, t::H2O_V1_X}, 0.5f, Tail::LnE, false},
    {{t::H2O_V2_E, t::H2O_V2_X}, 1.0f, Tail::LnE, true},
    {{t::H2O_V3_E, t::H2O_V3_X}, 0.5f, Tail::LnE, false},
    {{t::H2O_A1_E, t::H2O_A1_X}, 1.0f, Tail::Clamp, false},
    {{t::H2O_A2_E, t::H2O_A2_X}, 1.0f, Tail::Clamp, false},
    {{t::H2O_A3_E, t::H2O_A3_X}, 1.0f, Tail::Clamp, false},
    {{t::H2O_EL1_E, t::H2O_EL1_X}, 1.0f, Tail::LnE, false},
    {{t::H2O_EL2_E, t::H2O_EL2_X}, 1.0f, Tail::LnE, false},
    {{t::H2O_ION1_E, t::H2O_ION1_X}, 1.0f, Tail::LnE, false},
    {{t::H2O_ION2_E, t::H2O_ION2_X}, 1.0f, Tail::LnE, false},
    {{t::H2O_ION3_E, t::H2O_ION3_X}, 1.0f, Tail::LnE, false},
    {{t::H2O_ION4_E, t::H2O_ION4_X}, 1.0f, Tail::LnE, false},
    {{t::H2O_ION5_E, t::H2O_ION5_X}, 1.0f, Tail::LnE, false},
    {{t::H2O_DISOHA_E, t::H2O_DISOHA_X}, 1.0f, Tail::LnE, false},
    {{t::H2O_DISHN2_E, t::H2O_DISHN2_X}, 1.0f, Tail::LnE, false},
    {{t::H2O_DISHN3_E, t::H2O_DISHN3_X}, 1.0f, Tail::LnE, false},
    {{t::H2O_DISHN4_E, t::H2O_DISHN4_X}, 1.0f, Tail::LnE, false},
    {{t::H2O_DISOS_E, t::H2O_DISOS_X}, 1.0f, Tail::LnE, false},
};
const XsTab kMT{t::H2O_MT_E, t::H2O_MT_X};

constexpr XsRow kH2O[19] = {
    {"E + H2O-MOMENTUM TRANSFER", "H2O", 1040, 0.0f, 0.0f},
    {"E + H2O > H2OV(100) + E", "H2Ov(100)", 1041, 0.4534f, 2.5f},
    {"E + H2O > H2OV(010) + E", "H2Ov(010)", 1042, 0.1977f, 2.5f},
    {"E + H2O > H2OV(001) + E", "H2Ov(001)", 1043, 0.4657f, 2.5f},
    {"E + H2O > H- + OH + E", "H-", 1044, 5.3f, 2.5f, "OH", {}, -1},
    {"E + H2O > O- + H2 + E", "O-", 2314, 4.43f, 2.5f, "H2", {}, -1},
    {"E + H2O > OH- + H + E", "OH-", 2315, 4.3f, 2.5f, "H", {}, -1},
    {"E + H2O > OH + H + E", "OH", 1045, 7.624f, 2.5f, "H"},
    {"E + H2O > O + 2H + E", "O", 1046, 13.5f, 2.5f, "H", "H"},
    {"E + H2O > H2O^ + 2E", "H2O^", 1047, 13.5f, 2.5f, {}, {}, 1, 12.6f, 13.5f},
    {"E + H2O > OH^ + H + E", "OH^", 2316, 17.5f, 2.5f, "H", {}, 1, 12.6f, 17.5f},
    {"E + H2O > O^ + 2H + 2E", "O^", 2317, 25.0f, 2.5f, "H", "H", 1, 12.6f, 25.0f},
    {"E + H2O > H2^ + O + E", "H2^", 2318, 30.0f, 2.5f, "O", {}, 1, 12.6f, 30.0f},
    {"E + H2O > H^ + OH + 2E", "H^", 2319, 20.0f, 2.5f, "OH", {}, 1, 12.6f, 20.0f},
    {"E + H2O > H + OH(A) + E", "OH*", 2517, 9.0f, 2.5f, "H"},
    {"E + H2O > H(2) [121.6nm] +OH+E", "H*", 2518, 15.4f, 2.5f, "OH"},
    {"E + H2O > H(3) [656.3nm] +OH+E", "H**", 2519, 18.5f, 2.5f, "OH"},
    {"E + H2O > H(4) [486.1nm] +OH+E", "H***", 2520, 19.25f, 2.5f, "OH"},
    {"E + H2O >O(3p5P)[777.4nm]+H2+E", "O****", 2521, 18.0f, 2.5f, "H2"},
};

// Thresholds of processes 5 to 19 are water's, lowered by the mean
// vibrational energy on each call.
constexpr float kVibMean = 0.372f;
constexpr XsRow kH2OV[20] = {
    {"E + H2OV-MOMENTUM TRANSFER", "H2OV", 3302, 0.0f, 0.0f},
    {"E + H2OV(100) > H2O+E x 1e-10", "H2O", 3303, -0.4534f, 2.5f},
    {"E + H2OV(010) > H2O+E x 1e-10", "H2O", 3304, -0.1977f, 2.5f},
    {"E + H2OV(001) > H2O+E x 1e-10", "H2O", 3305, -0.4657f, 2.5f},
    {"E + H2OV > H- + OH + E", "H-", 3306, 5.3f, 2.5f, "OH", {}, -1},
    {"E + H2OV > O- + H2 + E", "O-", 3307, 4.43f, 2.5f, "H2", {}, -1},
    {"E + H2OV > OH- + H + E", "OH-", 3308, 4.3f, 2.5f, "H", {}, -1},
    {"E + H2OV > OH + H + E", "OH", 3309, 7.624f, 2.5f, "H"},
    {"E + H2OV > O + 2H + E", "O", 3310, 13.5f, 2.5f, "H", "H"},
    {"E + H2OV > H2O^ + 2E", "H2O^", 3311, 13.5f, 2.5f, {}, {}, 1, 12.6f, 0.0f},
    {"E + H2OV > OH^ + H + E", "OH^", 3312, 17.5f, 2.5f, "H", {}, 1, 12.6f, 0.0f},
    {"E + H2OV > O^ + 2H + 2E", "O^", 3313, 25.0f, 2.5f, "H", "H", 1, 12.6f, 0.0f},
    {"E + H2OV > H2^ + O + E", "H2^", 3314, 30.0f, 2.5f, "O", {}, 1, 12.6f, 0.0f},
    {"E + H2OV > H^ + OH + 2E", "H^", 3315, 20.0f, 2.5f, "OH", {}, 1, 12.6f, 0.0f},
    {"E + H2OV > H + OH(A) + E", "OH*", 3316, 9.0f, 2.5f, "H"},
    {"E + H2OV > H(2)[121.6nm] +OH+E", "H*", 3317, 15.4f, 2.5f, "OH"},
    {"E + H2OV > H(3)[656.3nm] +OH+E", "H**", 3318, 18.5f, 2.5f, "OH"},
    {"E + H2OV > H(4)[486.1nm] +OH+E", "H***", 3319, 19.25f, 2.5f, "OH"},
    {"E + H2OV>O(3p5P)[777.4nm]+H2+E", "O****", 3320, 18.0f, 2.5f, "H2"},
    {"E + H2OV > H2O+E (average)", "H2O", 3321, -0.372f, 2.5f},
};

// "H2OL": water's processes 1 to 14 under its own title, first product and
// special number.
struct OwnName {
  std::string_view CTIT;
  std::string_view SPCGIVEA;
  int ISPCOL;
};
constexpr OwnName kH2OL[14] = {
    {"H2OL-MOMENTUM TRANSFER", "H2OL", 2408}, {"H2OL-V(100)", "H2OLv(100)", 2409},
    {"H2OL-V(010)", "H2OLv(010)", 2410},      {"H2OL-V(001)", "H2OLv(001)", 2411},
    {"H2OL > H- + OH", "H-", 2412},           {"H2OL > O- + H2", "O-", 2413},
    {"H2OL > OH- + H", "OH-", 2414},          {"H2OL > OH + H", "OH", 2415},
    {"H2OL > O + 2H", "O", 2416},             {"H2OL > H2OL^", "H2OL^", 2417},
    {"H2OL > OH^ + H", "OH^", 2418},          {"H2OL > O^ + 2H", "O^", 2419},
    {"H2OL > H2^ + O", "H2^", 2420},          {"H2OL > H^ + OH", "H^", 2421},
};

float rec_h2op(float E, int) { return inverse_energy_xs(3.37e-15f, E); }
constexpr XsRow kH2Op[2] = {{"H2O+ -MOMTIC", "H2O^", 2824, 0.0f, 0.0f},
                            {"H2O+ -RECOMBINATION", "H2O", 2825, 0.0001f, 0.0f, {}, {}, -1}};

// ------------------------------------------------------- peroxide, hydroxyl
const XsTab kDA1{t::H2O2_DA1_E, t::H2O2_DA1_X};
const XsTab kDA2{t::H2O2_DA2_E, t::H2O2_DA2_X};
constexpr XsRow kH2O2[3] = {
    {"H2O2-MOM", "H2O2", 2739, 0.0f, 0.0f},
    {"H2O2 > H2O + O-", "H2O", 2740, 0.0001f, 0.0f, "O-", {}, -1},
    {"H2O2 > OH + OH-", "OH", 2741, 0.0001f, 0.0f, "OH-", {}, -1},
};

const XsTab kOHMD{t::OH_MD_E, t::OH_MD_X};
float det_ohm(float E, int) { return xs_table(E, kOHMD, Tail::LnE); }
constexpr XsRow kOHm[2] = {{"OH- -MOM", "OH-", 2744, 0.0f, 0.5f},
                           {"OH- -DETACH", "OH", 2745, 3.37f, 2.0f, {}, {}, 1, 0.0f, 0.0f}};

// "OH" takes processes 1 to 19 from carbon monoxide (with its thresholds);
// the ionisations 15 to 19 keep their descriptors but carry nothing, the one
// hydroxyl ionisation is process 20.
const XsTab kOHIon{t::OH_ION_E, t::OH_ION_X};
constexpr XsRow kOH[20] = {
    {"OH-MOM TRANS", "OH", 2320, 0.0f, 0.5f},
    {"OH-V1", "OH", 2321, 1.0092f, 0.5f},
    {"OH-A1PI", "OH", 2322, 8.4854f, 0.5f},
    {"OH-DISSOC", "H", 2323, 12.961f, 0.5f, "O"},
    {"OH-C1SIGMA", "OH", 2324, 11.36f, 0.5f},
    {"OH-E1PI", "OH", 2325, 14.1465f, 0.5f},
    {"OH-B1SIGMA", "OH", 2326, 10.7115f, 0.5f},
    {"OH-I1SIGMA", "OH", 2327, 10.0085f, 0.5f},
    {"OH-D1DELTA", "OH", 2328, 11.4641f, 0.5f},
    {"OH-A3PI", "OH", 2329, 6.1433f, 0.5f},
    {"OH-A3SIGMA", "OH", 2330, 8.1236f, 0.5f},
    {"OH-D3DELTA", "OH", 2331, 8.7898f, 0.5f},
    {"OH-E3SIGMA", "OH", 2332, 9.3691f, 0.5f},
    {"OH-B3SIGMA", "OH", 2333, 10.0693f, 0.5f},
    {"OH^-X2SIGMA--Not Used", "OH^", 2334, 14.0314f, 0.5f, {}, {}, 1, 0.0f, 14.0314f},
    {"OH^-A2PI--Not Used", "OH^", 2335, 16.719f, 0.5f, {}, {}, 1, 0.0f, 16.719f},
    {"OH^-B2SIGMA--Not Used", "OH^", 2336, 19.437f, 0.5f, {}, {}, 1, 0.0f, 19.437f},
    {"OH-DISSOC, C^+O--Not Used", "H^", 2337, 21.862f, 0.5f, "O", {}, 1, 0.0f, 21.862f},
    {"OH-DISSOC,C+O^--Not used", "O^", 2338, 23.7903f, 0.5f, "H", {}, 1, 0.0f, 23.7903f},
    {"OH-Ionization", "OH^", 2737, 13.5f, 0.5f, {}, {}, 1, 0.0f, 13.5f},
};

}  // namespace

float h2oxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kH2O)) return 0.0f;
  if (I == 1) {
    // Log-log between the points, E_N / E above the last.
    const float EN = kMT.E.back();
    if (E > EN) return 1e-16f * kMT.X.back() * (EN / E);
    return 1e-16f * xintrp_log(E, kMT.E, kMT.X);
  }
  const H2oProcess& p = kH2OTab[I];
  float s = 0.0f;
  if (p.loglog) {
    const float EN = p.tab.E.back();
    s = E > EN ? p.tab.X.back() * falloff(p.tail, EN, E) : xintrp_log(E, p.tab.E, p.tab.X);
  } else {
    s = xs_table(E, p.tab, p.tail);
  }
  return p.weight == 1.0f ? 1e-16f * s : p.weight * (1e-16f * s);
}

float h2ovxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kH2OV)) return 0.0f;
  if (I == 1) return borrowed(h2oxs, 1, E);
  if (I <= 4) {
    // De-excitations kept in the list with no weight: x 1e-10.
    const float EE = (E + 0.0001f) + (-d.THRESH);
    return borrowed(h2oxs, I, EE) * (EE / (E + 0.001f)) * 1e-10f;
  }
  if (I == 20) {
    const float EE = (E + 0.0001f) + kVibMean;
    const float up = borrowed(h2oxs, 2, EE) + borrowed(h2oxs, 3, EE) + borrowed(h2oxs, 4, EE);
    return up * (EE / (E + 0.001f)) * 0.33333334f;
  }
  d.THRESH = d.THRESH - kVibMean;
  if (d.ICOLION == 1) d.EBION = d.THRESH;
  return borrowed(h2oxs, I, E + kVibMean);
}

float h2olxs(float E, int I, XsDescriptor& d) {
  if (I < 1 || I > 14) {
    no_process(d);
    return 0.0f;
  }
  const float xs = h2oxs(E, I, d);
  const OwnName& own = kH2OL[I - 1];
  d.TITLE = own.CTIT;
  d.PRODUCTS[0] = own.SPCGIVEA;
  d.ISPCOL = own.ISPCOL;
  return xs;
}

float h2opxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kH2Op, rec_h2op); }

float h2o2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kH2O2)) return 0.0f;
  switch (I) {
    case 1: return 5.0e-15f;
    case 2: return xs_lookup(E, kDA1);
    default: return xs_lookup(E, kDA2);
  }
}

float ohmxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kOHm, det_ohm); }

float ohxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kOH)) return 0.0f;
  if (I == 20) return xs_table(E, kOHIon, Tail::LnE);
  const float xs = borrowed(coxs, I, E);
  return I <= 14 ? xs : 0.0f;
}

}  // namespace duvo
