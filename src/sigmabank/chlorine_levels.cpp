// The second chlorine-molecule set: the ground vibrational level "CL20",
// the levels "CL20V1" to "CL20V5", the electronically excited molecule
// "CL20*", and the ions "CL32-" and "CL0^" whose products are the atom's
// fine-structure levels. "CL20" is the data source of the whole molecule:
// its row numbers are an interface (the levels and "BR2" call them).
#include <algorithm>
#include <array>
#include <string_view>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

constexpr XsRow kCl20[20] = {
    {"CL20-MOMENTUM TRANSFER", "CL20", 2642, 0.0f, 0.0f},
    {"CL20 > CL20(V1)", "CL20V1", 2643, 0.069f, 1.5f},
    {"CL20 > CL20(V2)", "CL20V2", 2644, 0.137f, 1.5f},
    {"CL20-DIS 3PI_U", "CL32", 2645, 3.36f, 0.0f, "CL32"},
    {"CL20-DIS 1PI_U", "CL32", 2646, 4.3f, 0.0f, "CL32"},
    {"CL20-DIS 3PI_G", "CL32", 2647, 6.38f, 0.0f, "CL32"},
    {"CL20-DIS 1PI_G", "CL32", 2648, 7.01f, 0.0f, "CL32"},
    {"CL20-DIS 3SIG_U", "CL32", 2649, 7.02f, 0.0f, "CL12"},
    {"CL20-EXC 1PI_UB", "CL20*", 2650, 10.54f, 2.5f},
    {"CL20-EXC 1SIG_UB", "CL20*", 2651, 10.7f, 2.5f},
    {"CL20 > CL32- + CL^", "CL32-", 2652, 11.0f, 0.0f, "CL^"},
    {"CL20 > CL2^", "CL2^", 2653, 11.49f, 3.0f, {}, {}, 1, 15.0f, 11.49f},
    {"CL20 > CL^ + CL32", "CL^", 2654, 11.49f, 3.0f, "CL32", {}, 1, 15.0f, 11.49f},
    {"CL20 > CL2^^", "CL2^", 2655, 35.5f, 3.0f, {}, {}, 1, 15.0f, 35.5f},
    {"CL20 > CL^^ + CL32", "CL^", 2656, 43.5f, 3.0f, "CL32", {}, 1, 15.0f, 43.5f},
    {"CL20 > CL32 + CL32-", "CL32-", 2657, 0.0f, 0.0f, "CL32", {}, -1},
    {"CL20-DIS 3PI_Ua", "CL32", 2884, 3.36f, 0.0f, "CL12"},
    {"CL20 > CL20(V3)", "CL20V3", 3047, 0.204f, 1.5f},
    {"CL20 > CL20(V4)", "CL20V4", 3048, 0.271f, 1.5f},
    {"CL20 > CL20(V5)", "CL20V5", 3049, 0.337f, 1.5f},
};
constexpr XsRow kCl20s[3] = {
    {"CL20* - Momentum transfer", "CL20*", 2674, 0.0f, 2.5f},
    {"CL20* > CL20", "CL20", 2675, -10.7f, 2.5f},
    {"CL20* > CL2^", "CL2^", 2676, 0.79f, 2.5f, {}, {}, 1, 15.0f, 0.79f},
};
constexpr XsRow kCl32m[3] = {
    {"CL32- ELASTIC", "CL32-", 2722, 0.0f, 0.0f},
    {"CL32- > CL32", "CL32", 2723, 3.613f, 5.0f, {}, {}, 1, 15.0f, 3.613f},
    {"CL32- > CL12", "CL12", 2724, 3.613f + 0.11f, 5.0f, {}, {}, 1, 15.0f, 3.613f + 0.11f},
};
constexpr XsRow kCl0p[3] = {
    {"CL0+ -ELASTIC", "CL0^", 2703, 0.0f, 0.0f},
    {"CL0+ -RECOMBINE > CL32", "CL32", 2704, 0.0001f, 2.5f, {}, {}, -1},
    {"CL0+ -RECOMBINE CL12", "CL12", 2705, 0.0001f, 2.5f, {}, {}, -1},
};

// Half of the 3Pi_u dissociation table (rows 4 and 17 share it).
float cl20_dis1_half(float E) { return 0.5f * xs_table(E, t::CL20_ECL20DIS1_E, t::CL20_ECL20DIS1_X, Tail::LnE); }

// ------------------------------------------------------------ the levels

// A link of a level to another level: up (its own table, power tail of
// order 2) or down (the lower level's upward row k by detailed balance).
struct Cl20Link {
  std::string_view target;      // the other level's species name
  float gap;                    // energy difference, eV
  SpeciesXsFn lower;            // the lower level's function (down links)
  int k;                        // its row of the excitation to this level
  std::span<const float> E, X;  // own excitation table (up links)
};

struct Cl20Level {
  std::string_view name;
  float eps, eps17;  // energy added to E in rows 4 to 15, and in row 17
  int isp, isp17, isp18;
  std::span<const float> DA_E, DA_X;
  std::array<Cl20Link, 5> links;  // rows 2, 3, 18, 19, 20
};

// Rows 1 and 4 to 17 of every level: title after the level's name, products,
// special number offset from the level's base, threshold of "CL20".
struct Cl20Common {
  std::string_view suffix;
  std::array<std::string_view, 3> products;
  float ground_thresh;
};
constexpr std::array<Cl20Common, 17> kCommon = {{
    {"-MOMENTUM TRANSFER", {""}, 0.0f},
    {},
    {},
    {"-DIS 3PI_U", {"CL32", "CL32"}, 3.36f},
    {"-DIS 1PI_U", {"CL32", "CL32"}, 4.3f},
    {"-DIS 3PI_G", {"CL32", "CL32"}, 6.38f},
    {"-DIS 1PI_G", {"CL32", "CL32"}, 7.01f},
    {"-DIS 3SIG_U", {"CL32", "CL12"}, 7.02f},
    {"-EXC 1PI_UB", {"CL20*"}, 10.54f},
    {"-ESC 1SIG_UB", {"CL20*"}, 10.7f},
    {" > CL32- + CL^", {"CL32-", "CL^"}, 11.0f},
    {" > CL2^", {"CL2^"}, 11.49f},
    {" > CL^ + CL32", {"CL^", "CL32"}, 11.49f},
    {" > CL2^^", {"CL2^"}, 35.5f},
    {" > CL^^ + CL", {"CL^", "CL32"}, 43.5f},
    {" > CL32 + CL32-", {"CL32-", "CL32"}, 0.0f},
    {"-DIS 3PI_Ua", {"CL32", "CL32"}, 3.36f},
}};

void level_process(XsDescriptor& d, std::string_view name, std::string_view suffix,
                   const std::array<std::string_view, 3>& products, int ispcol, float thresh) {
  std::array<char, 40> title{};
  const std::size_t n = std::min(name.size() + suffix.size(), title.size());
  std::copy(name.begin(), name.end(), title.begin());
  std::copy(suffix.begin(), suffix.begin() + static_cast<long>(n - name.size()), title.begin() + name.size());
  set_process(d, std::string_view(title.data(), n), products[0].empty() ? name : products[0], ispcol);
  for (int k = 1; k < 3; ++k) {
    if (!products[k].empty()) {
      d.PRODUCTS[k] = products[k];
      d.NPROD = k + 1;
    }
  }
  d.THRESH = thresh;
  d.XNSCAT = 0.0f;
  d.ICOLION = 0;
  d.EBAR = 0.0f;
  d.EBION = 0.0f;
}

float cl20_level(const Cl20Level& L, float E, int I, XsDescriptor& d) {
  if (I < 1 || I > 20) {
    no_process(d);
    return 0.0f;
  }
  const int ispcol = I <= 16 ? L.isp + I - 1 : (I == 17 ? L.isp17 : L.isp18 + I - 18);
  if (I == 2 || I == 3 || I >= 18) {
    const Cl20Link& k = L.links[I <= 3 ? I - 2 : I - 16];
    const std::string_view suffix = " > ";
    std::array<char, 12> tail{};
    std::copy(suffix.begin(), suffix.end(), tail.begin());
    std::copy(k.target.begin(), k.target.end(), tail.begin() + suffix.size());
    const std::string_view title_tail(tail.data(), suffix.size() + k.target.size());
    if (k.lower == nullptr) {  // upward: own table
      level_process(d, L.name, title_tail, {k.target}, ispcol, k.gap);
      d.XNSCAT = 1.5f;
      return xs_table(E, k.E, k.X, Tail::Power, 2.0f);
    }
    level_process(d, L.name, title_tail, {k.target}, ispcol, -k.gap);
    const float EE = E + k.gap;
    return detailed_balance(borrowed_outputs(k.lower, k.k, EE, d), EE, E);
  }
  const Cl20Common& c = kCommon[I == 17 ? 16 : I - 1];
  if (I == 16) {  // own dissociative attachment
    level_process(d, L.name, c.suffix, c.products, ispcol, 0.0f);
    d.ICOLION = -1;
    return xs_table(E, L.DA_E, L.DA_X, Tail::LnE);
  }
  const float eps = I == 1 ? 0.0f : (I == 17 ? L.eps17 : L.eps);
  level_process(d, L.name, c.suffix, c.products, ispcol, I == 1 ? 0.0f : c.ground_thresh - eps);
  const float xs = borrowed_outputs(cl20xs, I == 17 ? 4 : I, E + eps, d);
  return I == 4 || I == 17 ? 0.5f * xs : xs;
}

constexpr Cl20Level kV1{"CL20V1",
                        0.069f,
                        0.069f,
                        2658,
                        2885,
                        3050,
                        t::CL20_ECL20V1DA_E,
                        t::CL20_ECL20V1DA_X,
                        {{{"CL20", 0.069f, cl20xs, 2, {}, {}},
                          {"CL20V2", 0.068f, nullptr, 0, t::CL20_ECL20V1V2_E, t::CL20_ECL20V1V2_X},
                          {"CL20V3", 0.135f, nullptr, 0, t::CL20_ECL20V1V3_E, t::CL20_ECL20V1V3_X},
                          {"CL20V4", 0.202f, nullptr, 0, t::CL20_ECL20V1V4_E, t::CL20_ECL20V1V4_X},
                          {"CL20V5", 0.268f, nullptr, 0, t::CL20_ECL20V1V5_E, t::CL20_ECL20V1V5_X}}}};
constexpr Cl20Level kV2{"CL20V2",
                        0.139f,
                        0.137f,
                        2706,
                        2886,
                        3053,
                        t::CL20_ECL20V2DA_E,
                        t::CL20_ECL20V2DA_X,
                        {{{"CL20V1", 0.068f, cl20v1xs, 3, {}, {}},
                          {"CL20", 0.137f, cl20xs, 3, {}, {}},
                          {"CL20V3", 0.067f, nullptr, 0, t::CL20_ECL20V2V3_E, t::CL20_ECL20V2V3_X},
                          {"CL20V4", 0.134f, nullptr, 0, t::CL20_ECL20V2V4_E, t::CL20_ECL20V2V4_X},
                          {"CL20V5", 0.2f, nullptr, 0, t::CL20_ECL20V2V5_E, t::CL20_ECL20V2V5_X}}}};
constexpr Cl20Level kV3{"CL20V3",
                        0.204f,
                        0.204f,
                        3056,
                        3072,
                        3073,
                        t::CL20_ECL20V3DA_E,
                        t::CL20_ECL20V3DA_X,
                        {{{"CL20V1", 0.135f, cl20v1xs, 18, {}, {}},
                          {"CL20", 0.204f, cl20xs, 18, {}, {}},
                          {"CL20V2", 0.067f, cl20v2xs, 18, {}, {}},
                          {"CL20V4", 0.067f, nullptr, 0, t::CL20_ECL20V3V4_E, t::CL20_ECL20V3V4_X},
                          {"CL20V5", 0.133f, nullptr, 0, t::CL20_ECL20V3V5_E, t::CL20_ECL20V3V5_X}}}};
constexpr Cl20Level kV4{"CL20V4",
                        0.271f,
                        0.271f,
                        3076,
                        3092,
                        3093,
                        t::CL20_ECL20V4DA_E,
                        t::CL20_ECL20V4DA_X,
                        {{{"CL20V1", 0.202f, cl20v1xs, 19, {}, {}},
                          {"CL20", 0.271f, cl20xs, 19, {}, {}},
                          {"CL20V2", 0.134f, cl20v2xs, 19, {}, {}},
                          {"CL20V3", 0.067f, cl20v3xs, 19, {}, {}},
                          {"CL20V5", 0.066f, nullptr, 0, t::CL20_ECL20V4V5_E, t::CL20_ECL20V4V5_X}}}};
constexpr Cl20Level kV5{"CL20V5",
                        0.337f,
                        0.337f,
                        3096,
                        3112,
                        3113,
                        t::CL20_ECL20V5DA_E,
                        t::CL20_ECL20V5DA_X,
                        {{{"CL20V1", 0.268f, cl20v1xs, 20, {}, {}},
                          {"CL20", 0.337f, cl20xs, 20, {}, {}},
                          {"CL20V2", 0.2f, cl20v2xs, 20, {}, {}},
                          {"CL20V3", 0.133f, cl20v3xs, 20, {}, {}},
                          {"CL20V4", 0.066f, cl20v4xs, 20, {}, {}}}}};

}  // namespace

float cl20xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCl20)) return 0.0f;
  switch (I) {
    case 1:
      return xs_table(E, t::CL20_ECL20MT_E, t::CL20_ECL20MT_X, Tail::LnE);
    case 2:
      return xs_table(E, t::CL20_ECL20V1_E, t::CL20_ECL20V1_X, Tail::Power, 2.0f);
    case 3:
      return xs_table(E, t::CL20_ECL20V2_E, t::CL20_ECL20V2_X, Tail::Power, 2.0f);
    case 4:
    case 17:
      return cl20_dis1_half(E);
    case 5:
      return xs_table(E, t::CL20_ECL20DIS2_E, t::CL20_ECL20DIS2_X, Tail::LnE);
    case 6:
      return xs_table(E, t::CL20_ECL20DIS3_E, t::CL20_ECL20DIS3_X, Tail::LnE);
    case 7:
      return xs_table(E, t::CL20_ECL20DIS4_E, t::CL20_ECL20DIS4_X, Tail::LnE);
    case 8:
      return xs_table(E, t::CL20_ECL20DIS5_E, t::CL20_ECL20DIS5_X, Tail::LnE);
    case 9:
      return xs_table(E, t::CL20_ECL20E1_E, t::CL20_ECL20E1_X, Tail::Cube);
    case 10:
      return xs_table(E, t::CL20_ECL20E2_E, t::CL20_ECL20E2_X, Tail::Cube);
    case 11:
      return xs_table(E, t::CL20_ECL20IP_E, t::CL20_ECL20IP_X, Tail::LnE);
    case 12:
      return xs_table(E, t::CL20_ECL20I1_E, t::CL20_ECL20I1_X, Tail::LnE);
    case 13:
      return xs_table(E, t::CL20_ECL20DI1_E, t::CL20_ECL20DI1_X, Tail::LnE);
    case 14:
      return xs_table(E, t::CL20_ECL20I2_E, t::CL20_ECL20I2_X, Tail::LnE);
    case 15:
      return xs_table(E, t::CL20_ECL20DI2_E, t::CL20_ECL20DI2_X, Tail::LnE);
    case 16:
      return xs_table(E, t::CL20_ECL20DA_E, t::CL20_ECL20DA_X, Tail::LnE);
    case 18:
      return xs_table(E, t::CL20_ECL20V3_E, t::CL20_ECL20V3_X, Tail::Power, 2.0f);
    case 19:
      return xs_table(E, t::CL20_ECL20V4_E, t::CL20_ECL20V4_X, Tail::Power, 2.0f);
    default:
      return xs_table(E, t::CL20_ECL20V5_E, t::CL20_ECL20V5_X, Tail::Power, 2.0f);
  }
}

float cl20v1xs(float E, int I, XsDescriptor& d) { return cl20_level(kV1, E, I, d); }
float cl20v2xs(float E, int I, XsDescriptor& d) { return cl20_level(kV2, E, I, d); }
float cl20v3xs(float E, int I, XsDescriptor& d) { return cl20_level(kV3, E, I, d); }
float cl20v4xs(float E, int I, XsDescriptor& d) { return cl20_level(kV4, E, I, d); }
float cl20v5xs(float E, int I, XsDescriptor& d) { return cl20_level(kV5, E, I, d); }

float cl20sxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCl20s)) return 0.0f;
  switch (I) {
    case 1:
      return borrowed_outputs(cl20xs, 1, E, d);
    case 2: {
      // De-excitation to CL20: the 1Sigma_u(B) excitation (threshold 10.7 eV).
      const float EE = E + 10.7f;
      return detailed_balance(borrowed_outputs(cl20xs, 10, EE, d), EE, E);
    }
    default:
      return vriens(E, d.THRESH, 1.0f);
  }
}

float cl32mxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCl32m)) return 0.0f;
  if (I == 1) return coulomb_momentum_xs(E);
  // Detachment to either fine-structure level: half of the detachment table
  // each, the second 0.11 eV higher.
  const float EE = I == 2 ? E : std::max(E - 0.11f, 0.0f);
  return 0.5f * xs_table(EE, t::CLM_EDET_E, t::CLM_EDET_X, Tail::LnE) * 1e-16f;
}

float cl0pxs(float E, int I, XsDescriptor& d) {
  return xs_ion(E, I, d, kCl0p, [](float e, int) { return inverse_energy_xs(3.605e-21f, e); });
}

}  // namespace duvo
