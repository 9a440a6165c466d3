// Sulphur hexafluoride "SF6", its fragments "SF5" to "SF" and the sulphur
// atom "S". Tables in units of 1e-16 cm^2 (the F- attachment in 1e-18 cm^2);
// SF6's momentum transfer serves every SFn; sulphur reads atomic oxygen's
// momentum-transfer and ionisation tables, whose facts it shares.
#include <array>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// The ln(E)/E continuation written as XS(N) r ln(E) / ln(E(N)).
constexpr Tail kLn = Tail::PowerLog;

const XsTailedTab kMt{{t::SF6_EMT_E, t::SF6_EMT_X}, Tail::Power, 2.0f};
const XsTailedTab kElec{{t::SF6_EELEC1_E, t::SF6_EELEC1_X}, kLn, 1.0f};
const XsTailedTab kSf6Ion{{t::SF6_EION_E, t::SF6_EION_X}, kLn, 1.0f};
const XsTailedTab kSf5Ion{{t::SF5_EION_E, t::SF5_EION_X}, kLn, 1.0f};

constexpr XsRow kSf6[9] = {
    {"SF6-MOM TRANS", "SF6", 2349, 0.0f, 0.0f},
    {"ELEC EXT", "SF3", 2350, 10.0f, 0.0f, "F"},
    {"ATTACH SF6-", "SF6-", 2351, 0.0f, 0.0f, {}, {}, -1},
    {"DISATT SF5-", "SF5-", 2352, 0.0f, 0.0f, "F", {}, -1},
    {"DISATT F-", "F-", 2353, 0.0f, 0.0f, "SF5", {}, -1},
    {"VIB EXT", "SF6", 2354, 0.08f, 0.0f},
    {"DISION SF5+", "SF5^", 2355, 15.7f, 0.0f, "F", {}, 1, 12.0f, 15.7f},
    {"DISS SF2", "SF2", 2356, 10.0f, 0.0f, "F"},
    {"DISION SF3+", "SF3^", 2357, 15.7f, 0.0f, "F", {}, 1, 12.0f, 15.7f},
};
constexpr XsRow kSf5[4] = {
    {"SF5-MOM TRANS", "SF5", 2358, 0.0f, 0.0f},
    {"ELEC EXT", "SF4", 2359, 10.0f, 0.0f, "F"},
    {"ION SF5+", "SF5^", 2360, 11.7f, 0.0f, {}, {}, 1, 12.0f, 11.7f},
    {"DISION SF4+", "SF4^", 2361, 11.7f, 0.0f, "F", {}, 1, 12.0f, 11.7f},
};

// A fragment SFn (n = 4 to 1): momentum transfer, the dissociative
// excitation summed over five vibrational levels with weights w (on the
// molecule's common grid) times F, and one ionisation.
struct Fragment {
  std::array<XsRow, 3> rows;
  std::array<std::span<const float>, 5> curves;  // empty where a level is absent
  std::span<const float> grid;
  std::array<float, 5> w;
  float F;
  XsTailedTab ion;
};

const Fragment kSf4{
    {{{"SF4-MOM TRANS", "SF4", 2362, 0.0f, 0.0f},
      {"ELEC EXT", "SF3", 2363, 10.0f, 0.0f, "F"},
      {"DISION SF3+", "SF4^", 2364, 12.82f, 0.0f, {}, {}, 1, 12.0f, 12.82f}}},
    {t::SF4_EDISV0_X, t::SF4_EDISV1_X, t::SF4_EDISV2_X, t::SF4_EDISV3_X, t::SF4_EDISV4_X},
    t::SF4_EDISV0_E,
    {1.0f, 0.96078944f, 0.9231163f, 0.9048374f, 0.88692045f},
    1.0f,
    {{t::SF4_EION_E, t::SF4_EION_X}, kLn, 1.0f}};
const Fragment kSf3{
    {{{"SF3-MOM TRANS", "SF3", 2365, 0.0f, 0.0f},
      {"ELEC EXT", "SF2", 2366, 10.0f, 0.0f, "F"},
      {"IONIZATION", "SF3^", 2367, 11.08f, 0.0f, {}, {}, 1, 12.0f, 11.08f}}},
    {t::SF3_EDISV0_X, t::SF3_EDISV1_X, t::SF3_EDISV2_X, t::SF3_EDISV3_X, t::SF3_EDISV4_X},
    t::SF3_EDISV0_E,
    {1.0f, 1.0f, 0.9231163f, 0.9048374f, 0.88692045f},
    0.1f,
    {{t::SF3_EION_E, t::SF3_EION_X}, kLn, 1.0f}};
const Fragment kSf2{
    {{{"SF2-MOM TRANS", "SF2", 2368, 0.0f, 0.0f},
      {"ELEC EXT", "SF", 2369, 10.0f, 0.0f, "F"},
      {"IONIZATION", "SF2^", 2370, 10.28f, 0.0f, {}, {}, 1, 12.0f, 10.28f}}},
    {t::SF2_EDISV0_X, {}, {}, {}, {}},
    t::SF2_EDISV0_E,
    {1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    2.0f,
    {{t::SF2_EION_E, t::SF2_EION_X}, kLn, 1.0f}};
const Fragment kSf{
    {{{"SF-MOM TRANS", "SF", 2371, 0.0f, 0.0f},
      {"ELEC EXT", "S", 2372, 10.0f, 0.0f, "F"},
      {"IONIZATION", "SF^", 2373, 10.82f, 0.0f, {}, {}, 1, 12.0f, 10.82f}}},
    {t::SF_EDISV0_X, t::SF_EDISV1_X, t::SF_EDISV2_X, t::SF_EDISV3_X, t::SF_EDISV4_X},
    t::SF_EDISV0_E,
    {1.0f, 0.96078944f, 0.94176453f, 0.9231163f, 0.9048374f},
    0.25f,
    {{t::SF_EION_E, t::SF_EION_X}, kLn, 1.0f}};

float fragment_xs(float E, int I, XsDescriptor& d, const Fragment& f) {
  if (!xs_start(I, d, f.rows)) return 0.0f;
  if (I == 1) return 1e-16f * xs_table(E, kMt);
  if (I == 3) return 1e-16f * xs_table(E, f.ion);
  float sum = 0.0f;  // the weights are not normalised
  for (int k = 0; k < 5; ++k) {
    if (f.curves[k].empty()) continue;
    sum += f.w[k] * xs_table(E, f.grid, f.curves[k], kLn, 1.0f);
  }
  return 1e-16f * f.F * sum;
}

constexpr XsRow kS[2] = {
    {"S-MOMENTUM", "S", 2374, 0.0f, 0.5f},
    {"S-ION", "S^", 2375, 13.618f, 0.5f, {}, {}, 1, 15.0f, 13.618f},
};

}  // namespace

float sf6xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kSf6)) return 0.0f;
  switch (I) {
    case 1: return 1e-16f * xs_table(E, kMt);
    case 2: return 1e-16f * xs_table(E, kElec) / 1.5f;
    case 3: return 1e-16f * xs_lookup(E, {t::SF6_EATT_E, t::SF6_EATT_X});
    case 4: return 1e-16f * xs_lookup(E, {t::SF6_EDATT1_E, t::SF6_EDATT1_X});
    case 5: return 1e-18f * xs_lookup(E, {t::SF6_EDATT2_E, t::SF6_EDATT2_X});
    case 6: return 1e-16f * xs_table(E, t::SF6_EVEXT_E, t::SF6_EVEXT_X, kLn, 1.0f);
    case 7: return 1e-16f * xs_table(E, kSf6Ion) * 3.52f / 4.45f;
    case 8: return 1e-16f * xs_table(E, kElec) * 0.5f / 1.5f;
    default: return 1e-16f * xs_table(E, kSf6Ion) * 0.93f / 4.45f;  // 9
  }
}

float sf5xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kSf5)) return 0.0f;
  switch (I) {
    case 1: return 1e-16f * xs_table(E, kMt);
    case 2: return 1e-16f * xs_table(E, kElec);
    default: return 1e-16f * xs_table(E, kSf5Ion) * 0.5f;  // 3 and 4: two equal halves
  }
}

float sf4xs(float E, int I, XsDescriptor& d) { return fragment_xs(E, I, d, kSf4); }
float sf3xs(float E, int I, XsDescriptor& d) { return fragment_xs(E, I, d, kSf3); }
float sf2xs(float E, int I, XsDescriptor& d) { return fragment_xs(E, I, d, kSf2); }
float sfxs(float E, int I, XsDescriptor& d) { return fragment_xs(E, I, d, kSf); }

float sxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kS)) return 0.0f;
  if (I == 1) return xs_lookup(E, {t::O_ELAS_E, t::O_ELAS_X});
  // Four times the table up to 1000 eV, then four times the Bethe-type form
  // that meets it there.
  const float s = E <= 1000.0f ? 1e-16f * xs_lookup(E, {t::O_ION_E, t::O_ION_X})
                               : (1.32e-14f * std::log(E) - 4.31e-14f) / E;
  return 4.0f * s;
}

}  // namespace duvo
