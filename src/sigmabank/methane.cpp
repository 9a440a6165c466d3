// Methane "CH4" (tables), the radicals "CH2" and "CH3" (the CH4 elastic and
// vibrational processes, and fitted dissociation and ionisation formulas),
// the lumped radical "CHX" and its ion "CHX^".
#include <algorithm>
#include <cmath>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// Channel thresholds (eV) and branching weights of the CHx dissociation,
// indexed [NH - 1][channel - 1].
constexpr float kNdEth[3][3] = {{0.0f, 0.0f, 0.0f}, {8.2f, 8.5f, 14.0f}, {9.5f, 10.0f, 15.0f}};
constexpr float kNdRb[3][3] = {{0.0f, 0.0f, 0.0f}, {0.9f, 0.08f, 0.02f}, {0.83f, 0.14f, 0.03f}};

// Ionisation channels of CH2 (5) and CH3 (6): threshold (eV) and the six
// coefficients of the fit.
struct IonFit {
  float ETH;
  float A[6];
};
constexpr IonFit kCh2Ion[5] = {
    {10.4f, {1.7159f, -1.7164f, -0.65529f, 2.1724f, -5.4186f, 3.1616f}},
    {15.53f, {0.81919f, -0.75016f, -0.0038063f, 1.4065f, -3.6447f, 2.622f}},
    {17.1f, {0.0384f, -0.0291786f, -0.09849f, 0.73008f, -1.2111f, 0.85722f}},
    {22.3f, {-0.058168f, 0.082064f, 0.052048f, 0.31915f, -0.13363f, 0.23477f}},
    {24.8f, {0.027682f, 0.050215f, 0.00037494f, 0.513f, -0.61525f, 0.62835f}},
};
constexpr IonFit kCh3Ion[6] = {
    {9.8f, {1.9725f, -2.1011f, 1.0593f, -6.3438f, 8.014f, -4.244f}},
    {14.0f, {1.2824f, -1.3906f, 0.62993f, 0.94521f, -5.3629f, 4.3087f}},
    {16.0f, {0.11666f, -0.11254f, 0.15594f, -0.073177f, -0.21307f, 0.5529f}},
    {18.48f, {-0.021667f, 0.032699f, -0.13308f, 1.1473f, -1.9437f, 1.5827f}},
    {19.54f, {-0.0095279f, 0.017251f, -0.051275f, 0.40755f, -0.65843f, 0.51835f}},
    {20.18f, {-0.0044067f, 0.0086072f, -0.02148f, 0.16728f, -0.26542f, 0.2111f}},
};

}  // namespace

float chx_neut_dis(float E, int KCHAN, int NH) {
  if (NH < 1 || NH > 3 || KCHAN < 1 || KCHAN > 3) return 0.0f;
  const float* ETH = kNdEth[NH - 1];
  const float* RB = kNdRb[NH - 1];
  if (E <= ETH[0]) return 0.0f;
  const float A = (1.0f + 0.29f * static_cast<float>(NH)) * 3.46e-15f;
  const float L = std::log(0.15f * E + 2.71827f);
  float XS[3];
  for (int j = 0; j < 3; ++j) {
    const float p = 1.0f - ETH[j] / E;
    XS[j] = E >= ETH[j] ? A * RB[j] * (p * p * p) * L / E : 0.0f;
  }
  // Every channel closed (or no weights): nothing to share out. The share
  // is formed first: the product of two cross sections near threshold lies
  // below the smallest normal float and would be flushed to 0.
  const float sum = XS[0] + XS[1] + XS[2];
  if (!(sum > 0.0f)) return 0.0f;
  return XS[0] * (XS[KCHAN - 1] / sum);
}

float chx_ionization(float E, int KCHAN, int NH) {
  const IonFit* fit = nullptr;
  if (NH == 2 && KCHAN >= 1 && KCHAN <= 5) fit = &kCh2Ion[KCHAN - 1];
  if (NH == 3 && KCHAN >= 1 && KCHAN <= 6) fit = &kCh3Ion[KCHAN - 1];
  if (fit == nullptr || E <= fit->ETH) return 0.0f;
  const float Eth = fit->ETH;
  const float p = 1.0f - Eth / E;
  float sum = fit->A[0] * std::log(E / Eth);
  float pw = 1.0f;
  for (int j = 1; j < 6; ++j) {
    pw *= p;
    sum += fit->A[j] * pw;
  }
  // Just above some thresholds the fit dips below zero (CH3+ up to about
  // 10.63 eV, CH2+ + H from CH3 up to 15.22 eV, CH2+ from CH2 up to
  // 10.42 eV): a cross section is never negative.
  return std::max(1e-13f / (E * Eth) * sum, 0.0f);
}

namespace {

const XsTab kCh4Nd{t::CH4_ECH4ND_E, t::CH4_ECH4ND_X};
const XsTailedTab kCh4Tab[14] = {
    {{t::CH4_ECH4EL_E, t::CH4_ECH4EL_X}, Tail::Sqrt},
    {{t::CH4_ECH4V24_E, t::CH4_ECH4V24_X}, Tail::Clamp},
    {{t::CH4_ECH4V13_E, t::CH4_ECH4V13_X}, Tail::Clamp},
    {{t::CH4_ECH4E_E, t::CH4_ECH4E_X}, Tail::LnE},
    {kCh4Nd, Tail::LnE},
    {kCh4Nd, Tail::LnE},
    {kCh4Nd, Tail::LnE},
    {{t::CH4_ECH4P_E, t::CH4_ECH4P_X}, Tail::LnE},
    {{t::CH4_ECH3P_E, t::CH4_ECH3P_X}, Tail::LnE},
    {{t::CH4_ECH2P_E, t::CH4_ECH2P_X}, Tail::LnE},
    {{t::CH4_EHP_E, t::CH4_EHP_X}, Tail::LnE},
    {{t::CH4_ECHP_E, t::CH4_ECHP_X}, Tail::LnE},
    {{t::CH4_EHM_E, t::CH4_EHM_X}, Tail::LnE},
    {{t::CH4_ECH2M_E, t::CH4_ECH2M_X}, Tail::LnE},
};
// Factors on the looked-up value (before the continuation): the excitation
// counted 2.5 times, the neutral dissociation scaled by 1.5 and split into
// three channels.
constexpr float kCh4Scale[14] = {1.0f, 1.0f, 1.0f, 2.5f, 0.067f * 1.5f, 0.133f * 1.5f, 0.8f * 1.5f,
                                 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
constexpr int kCh4Iunk[14] = {1, 0, 0, 2, 0, 3, 3, 0, 0, 0, 0, 0, 0, 0};

constexpr XsRow kCh4[14] = {
    {"CH4-ELASTIC", "CH4", 2106, 0.0f, 0.0f},
    {"CH4-VIBRATION 2,4", "CH4V24", 2107, 0.17f, 2.5f},
    {"CH4-VIBRATION 1,3", "CH4V13", 2108, 0.37f, 2.5f},
    {"CH4-NON DIS ELECT", "CH4*", 2109, 7.5f, 1.5f},
    {"CH4-N DISS (CH+H2+H)", "CHX", 2110, 10.0f, 1.5f, "H2", "H"},
    {"CH4-N DISS (CH2+H2)", "CHX", 2111, 10.0f, 1.5f, "H2"},
    {"CH4-N DISS (CH3+H)", "CHX", 2112, 10.0f, 1.5f, "H"},
    {"CH4-ION (CH4^)", "CHX^", 2113, 12.6f, 1.5f, {}, {}, 1, 7.3f, 12.6f},
    {"CH4-DISS ION (CH3^+H)", "CHX^", 2114, 14.3f, 1.5f, "H", {}, 1, 7.3f, 14.3f},
    {"CH4-DISS ION (CH2^+H2)", "CHX^", 2115, 15.1f, 1.5f, "H2", {}, 1, 7.3f, 15.1f},
    {"CH4-DISS ION (CH3+H^)", "H^", 2116, 18.26f, 1.5f, "CHX", {}, 1, 7.3f, 18.26f},
    {"CH4-DISS ION (CH^+H2+H)", "CHX^", 2117, 22.2f, 1.5f, "H2", "H", 1, 7.3f, 22.2f},
    {"CH4-DISS ATT (CH3 + H-)", "H-", 2118, 8.097f, 1.5f, "CHX", {}, -1},
    {"CH4-DISS ATT (CH2- + H2)", "CH2-", 2119, 8.097f, 1.5f, "H2", {}, -1},
};

// How a CH2 or CH3 process is made: a CH4 process at E + shift, or channel
// k of the dissociation or ionisation formula.
enum class ChxFrom { Ch4, Dissociation, Ionisation };
struct ChxProc {
  ChxFrom from;
  int k;
  float shift = 0.0f;
};

constexpr XsRow kCh2[11] = {
    {"CH2-ELASTIC", "CH2", 3589, 0.0f, 0.0f},
    {"CH2-VIBRATION 2,4", "CH2V24", 3590, 0.12f, 0.5f},
    {"CH2-VIBRATION 1,3", "CH2V13", 3591, 0.37f, 0.5f},
    {"C + H2 + E", "C", 3592, 8.2f, 1.5f, "H2"},
    {"CH + H + E", "CH", 3593, 8.5f, 1.5f, "H"},
    {"CH2^ + 2E", "CH2^", 3594, 10.4f, 1.5f, {}, {}, 1, 7.3f, 10.4f},
    {"C + H + H + E", "C", 3595, 14.0f, 1.5f, "H", "H"},
    {"CH^ + H + 2E", "CH^", 3596, 15.53f, 1.5f, "H", {}, 1, 7.3f, 15.53f},
    {"C^ + H2 + 2E", "C^", 3597, 17.1f, 1.5f, "H2", {}, 1, 7.3f, 17.1f},
    {"CH + H^ + 2E", "CH", 3598, 22.3f, 1.5f, "H^", {}, 1, 7.3f, 22.3f},
    {"C + H2^ + 2E", "C", 3599, 24.8f, 1.5f, "H2^", {}, 1, 7.3f, 24.8f},
};
// CH2's V2,4 row reads the CH4 table 0.05 eV higher (threshold 0.17 -> 0.12 eV).
constexpr ChxProc kCh2From[11] = {
    {ChxFrom::Ch4, 1},          {ChxFrom::Ch4, 2, 0.05f},   {ChxFrom::Ch4, 3},
    {ChxFrom::Dissociation, 1}, {ChxFrom::Dissociation, 2}, {ChxFrom::Ionisation, 1},
    {ChxFrom::Dissociation, 3}, {ChxFrom::Ionisation, 2},   {ChxFrom::Ionisation, 3},
    {ChxFrom::Ionisation, 4},   {ChxFrom::Ionisation, 5},
};
constexpr XsRow kCh3[12] = {
    {"CH3-ELASTIC", "CH3", 3577, 0.0f, 0.0f},
    {"CH3-VIBRATION 2,4", "CH3V24", 3578, 0.17f, 0.5f},
    {"CH3-VIBRATION 1,3", "CH3V13", 3579, 0.37f, 0.5f},
    {"CH2 + H + E", "CH2", 3580, 9.5f, 1.5f, "H"},
    {"CH3^ + 2E", "CH3^", 3581, 9.8f, 1.5f, {}, {}, 1, 7.3f, 9.8f},
    {"CH +H2 +E", "CH", 3582, 10.0f, 1.5f, "H2"},
    {"CH2^ + H + 2E", "CH2^", 3583, 14.0f, 1.5f, "H", {}, 1, 7.3f, 14.0f},
    {"C + H2 + H + E", "C", 3584, 15.0f, 1.5f, "H2", "H"},
    {"CH^ + H2 + 2E", "CH^", 3585, 16.0f, 1.5f, "H2", {}, 1, 7.3f, 16.0f},
    {"CH2 + H^ + 2E", "CH2", 3586, 18.48f, 1.5f, "H^", {}, 1, 7.3f, 18.48f},
    {"C^ + H2 + H + 2E", "C^", 3587, 19.54f, 1.5f, "H2", "H", 1, 7.3f, 19.54f},
    {"CH + H2^ + 2E", "CH", 3588, 20.18f, 1.5f, "H2^", {}, 1, 7.3f, 20.18f},
};
constexpr ChxProc kCh3From[12] = {
    {ChxFrom::Ch4, 1},          {ChxFrom::Ch4, 2},          {ChxFrom::Ch4, 3},
    {ChxFrom::Dissociation, 1}, {ChxFrom::Ionisation, 1},   {ChxFrom::Dissociation, 2},
    {ChxFrom::Ionisation, 2},   {ChxFrom::Dissociation, 3}, {ChxFrom::Ionisation, 3},
    {ChxFrom::Ionisation, 4},   {ChxFrom::Ionisation, 5},   {ChxFrom::Ionisation, 6},
};

float chx_radical(float E, const ChxProc& p, int NH) {
  switch (p.from) {
    case ChxFrom::Ch4:
      return borrowed(ch4xs, p.k, E + p.shift);
    case ChxFrom::Dissociation:
      return chx_neut_dis(E, p.k, NH);
    case ChxFrom::Ionisation:
      break;
  }
  return chx_ionization(E, p.k, NH);
}

// "CHX": rows 2 and 3 are ionisations of binding energy EION.
constexpr XsRow kChx[3] = {
    {"CHX -ELASTIC", "CHX", 0, 0.0f, 0.0f},
    {"CH3-IONIZATION", "CHX^", 0, 14.3f, 2.5f, {}, {}, 1, 12.0f, 14.3f},
    {"CH2-IONIZATION", "CHX^", 0, 15.1f, 2.5f, {}, {}, 1, 12.0f, 15.1f},
};
// The recombination row reports the XNSCAT of the elastic row.
constexpr XsRow kChxp[2] = {
    {"CH4+ -ELASTIC", "CHX^", 2120, 0.0f, 0.0f},
    {"CH4+ -RECOMBINATION", "CHX", 2121, 0.001f, 0.0f, "H", {}, -1},
};
float chxp_recombination(float E, int) { return inverse_energy_xs(1.5e-14f, E); }

}  // namespace

float ch4xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCh4)) return 0.0f;
  d.IUNK = kCh4Iunk[I - 1];
  const XsTailedTab& tb = kCh4Tab[I - 1];
  return kCh4Scale[I - 1] * xs_lookup(E, tb.tab) * falloff(tb.tail, tb.tab.E.back(), E);
}

float ch2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCh2)) return 0.0f;
  return chx_radical(E, kCh2From[I - 1], 2);
}

float ch3xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCh3)) return 0.0f;
  return chx_radical(E, kCh3From[I - 1], 3);
}

float chxxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kChx)) return 0.0f;
  // The elastic row takes XNSCAT, ICOLION, XLIFE and IUNK from CH4's.
  if (I == 1) return borrowed_outputs(ch4xs, 1, E, d);
  const float EION = d.THRESH;
  if (E <= EION) return 0.0f;
  const float x = E / EION;
  return 8.6e-14f * (x - 1.0f) * std::log(1.25f * x) / (E * E);
}

float chxpxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kChxp, chxp_recombination); }

}  // namespace duvo
