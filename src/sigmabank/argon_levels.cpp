// Argon, level-resolved models: the AR3S set (ground level with analytic
// excitations) and the AR0 set (ground level with tabulated excitations).
// Each set has six excited species: the four 4s levels and the 4p and 4d
// groups, with elastic scattering, superelastic transitions to every lower
// species (detailed balance of the reverse excitation), upward transitions
// and ionisation.
#include <algorithm>
#include <array>
#include <cmath>

#include "common/messages.h"
#include "sigmabank/species.h"
#include "sigmabank/xsec_tables.h"
#include "sigmabank/xsformulas.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// Species of a set, in the order of their processes: ground, 4s (metastable),
// 4s (resonant), 4s' (metastable), 4s' (resonant), 4p group, 4d group.
constexpr int kGround = 0, k4P = 5, k4D = 6;

// A term of an upward transition to a group: Drawin (allowed, with FOSC) or
// forbidden, to a level of the given energy.
struct GroupTerm {
  float level;
  bool drawin;
};

struct LevelSet {
  std::string_view names[7];
  SpeciesXsFn fns[7];
  int ground_process[7];   // process of the ground level that excites each species
  int ispcol_first[7];     // AR0 set: consecutive special numbers (0: table below)
  int ispcol[7][8];        // AR3S set: special numbers
  float ethresha[7][8];    // thresholds of the excited species, process 1..8
  float energy[7];         // level energies
  float G[7][7];           // detailed-balance factor: [own][lower]
  float C4s[7][7];         // upward 4s-4s power-law constants: [own][target]
  float fosc;
  // Terms of the group transitions: 4s -> 4p, 4s -> 4d, 4p -> 4d.
  GroupTerm to4p[4];
  int n_to4p;
  GroupTerm to4d[4];
  int n_to4d;
  GroupTerm p_to4d[4];
  int n_p_to4d;
  bool threshold_test_all;  // every group transition returns 0 below THRESH
  std::string_view title_to4p;       // appended to NAME
  std::string_view title_to4d;       // appended to NAME (truncated to 30 characters)
  std::string_view title_4d_to4p;    // full title of the 4d group's process 7
  std::string_view title_ion;        // appended to NAME
  std::string_view ion_product;
};

// a + b + c as a title (truncated to 30 characters), without allocating.
ProcessTitle join(std::string_view a, std::string_view b, std::string_view c = {}) {
  std::array<char, 96> buf{};
  std::size_t n = 0;
  for (std::string_view part : {a, b, c}) {
    const std::size_t m = std::min<std::size_t>(part.size(), 32);
    std::copy_n(part.data(), m, buf.data() + n);
    n += m;
  }
  return ProcessTitle(std::string_view(buf.data(), n));
}

// Target species of process p (2..7) of species s: the other species in order.
int target_of(int s, int p) {
  const int k = p - 2;
  return k < s ? k : k + 1;
}
// Process of species `lower` that leads to species s.
int process_to(int lower, int s, const LevelSet& L) {
  if (lower == kGround) return L.ground_process[s];
  return (s < lower ? s : s - 1) + 2;
}

float group_sum(float E, float own, const GroupTerm* terms, int n, float fosc) {
  float xs = 0.0f;
  for (int k = 0; k < n; ++k) {
    const float T = terms[k].level - own;
    xs += terms[k].drawin ? drawin_xs(E, T, fosc, 1.0f, 1.0f) : general_forbidden_xs(E, T, 1.0f);
  }
  return xs;
}

float excited(float E, int I, XsDescriptor& d, int s, const LevelSet& L) {
  d.XNSCAT = 0.0f;
  d.ICOLION = 0;
  if (I < 1 || I > 8) {
    no_process(d);
    return 0.0f;
  }
  const std::string_view name = L.names[s];
  const int ispcol = L.ispcol_first[s] != 0 ? L.ispcol_first[s] + I - 1 : L.ispcol[s][I - 1];
  const float THRESH = L.ethresha[s][I - 1];
  ProcessTitle title;
  std::string_view product;
  if (I == 1) {
    title = join(name, "-ELASTIC");
    product = L.names[s];
  } else if (I == 8) {
    title = join(name, L.title_ion);
    product = L.ion_product;
  } else {
    const int tg = target_of(s, I);
    product = L.names[tg];
    if (s <= 4 && tg == k4P) {
      title = join(name, L.title_to4p);
    } else if (tg == k4D) {
      title = join(name, L.title_to4d);
    } else if (s == k4D && tg == k4P) {
      title = L.title_4d_to4p;
    } else {
      title = join(name, " > ", L.names[tg]);
    }
  }
  set_process(d, title.view(), product, ispcol);
  d.THRESH = THRESH;
  if (I <= 7) {
    d.EBAR = 0.0f;
    d.EBION = 0.0f;
  }
  if (I == 1) return 5e-15f;
  if (I == 8) {
    d.XNSCAT = 2.5f;
    d.ICOLION = 1;
    d.EBAR = 12.0f;
    d.EBION = THRESH;
    if (THRESH > E) return 0.0f;
    return vriens(E, THRESH, 1.0f);
  }
  const int tg = target_of(s, I);
  if (tg < s) {
    // Superelastic: the lower species' excitation of this one at the energy
    // raised by the gap (and 0.0001 eV, to stay above its threshold at E = 0).
    XsDescriptor scratch;
    const float EE = 0.0001f + E + std::fabs(THRESH);
    const float lower = L.fns[tg](EE, process_to(tg, s, L), scratch);
    float xs = lower * (EE / (E + 0.001f));
    if (L.G[s][tg] != 1.0f) xs *= L.G[s][tg];
    return xs;
  }
  if (tg <= 4) {  // upward between the 4s levels
    d.XNSCAT = 2.0f;
    if (E <= THRESH) return 0.0f;
    if (L.C4s[s][tg] < 0.0f) {  // the 4s' pair of the AR3S set
      return 2.4333e-15f * (E - THRESH) / (E * std::pow(0.025f + E - THRESH, 1.04f));
    }
    return L.C4s[s][tg] * std::pow(E - THRESH, 0.46f) / E;
  }
  d.XNSCAT = 2.5f;
  const float own = L.energy[s];
  if (tg == k4P) {
    if ((L.threshold_test_all || s != 1) && THRESH > E) return 0.0f;
    return group_sum(E, own, L.to4p, L.n_to4p, L.fosc);
  }
  if (L.threshold_test_all && THRESH > E) return 0.0f;
  if (s == k4P) return group_sum(E, own, L.p_to4d, L.n_p_to4d, L.fosc);
  return group_sum(E, own, L.to4d, L.n_to4d, L.fosc);
}

// Level energies of the two sets.
constexpr float kE4SM = 11.548f, kE4SR = 11.624f, kE4SPM = 11.723f, kE4SPR = 11.828f, kE4P = 12.907f;
constexpr float kE3D = 13.845f, kE5S = 14.068f, kE5P = 14.164f, kE4D = 14.711f, kE6S = 14.839f, kERYD = 15.0f;
constexpr float kE06S = 14.214f, kE07S = 15.004f, kE0RYD = 15.66f;
constexpr float kThird = 0.33333334f, kFiveThirds = 1.6666666f;

const LevelSet kAr3s = {
    {"AR3S", "AR4SM", "AR4SR", "AR4SPM", "AR4SPR", "AR4P", "AR4D"},
    {ar3sxs, ar4smxs, ar4srxs, ar4spmxs, ar4sprxs, ar4pxs, ar4dxs},
    {0, 2, 3, 4, 5, 6, 10},
    {0, 0, 0, 0, 0, 0, 0},
    {{},
     {2439, 2440, 2441, 2442, 2443, 2444, 2629, 2445},
     {2446, 2447, 2448, 2449, 2450, 2451, 2630, 2452},
     {2453, 2454, 2455, 2456, 2457, 2458, 2631, 2459},
     {2460, 2461, 2462, 2463, 2464, 2465, 2632, 2466},
     {2467, 2468, 2469, 2470, 2471, 2472, 2633, 2473},
     {2634, 2635, 2636, 2637, 2638, 2639, 2640, 2641}},
    {{},
     {0.0f, -11.548f, 0.076f, 0.175f, 0.28f, 1.359f, 3.163f, 4.452f},
     {0.0f, -11.624f, -0.076f, 0.099f, 0.204f, 1.283f, 3.087f, 4.376f},
     {0.0f, -11.723f, -0.175f, -0.099f, 0.105f, 1.184f, 2.988f, 4.277f},
     {0.0f, -11.828f, -0.28f, -0.204f, -0.105f, 1.079f, 2.883f, 4.172f},
     {0.0f, -12.907f, -1.359f, -1.283f, -1.184f, -1.079f, 1.804f, 3.093f},
     {0.0f, -14.711f, -3.163f, -3.087f, -2.988f, -2.883f, -1.804f, 1.289f}},
    {0.0f, kE4SM, kE4SR, kE4SPM, kE4SPR, kE4P, kE4D},
    {{},
     {0.2f},
     {kThird, kFiveThirds},
     {1.0f, 5.0f, 3.0f},
     {kThird, kFiveThirds, 1.0f, kThird},
     {0.05f, 0.25f, 0.15f, 0.05f, 0.15f},
     {0.05f, 0.25f, 0.15f, 0.05f, 0.15f, 0.15f}},
    {{},
     {0, 0, 3.4782e-15f, 1.1594e-16f, 3.4782e-16f},
     {0, 0, 0, 1.9323334e-16f, 5.797e-16f},
     {0, 0, 0, 0, -1.0f}},
    0.1f,
    {{kE4P, true}, {kE3D, false}, {kE5S, false}, {kE5P, true}},
    4,
    {{kE4D, false}, {kE6S, true}, {kERYD, false}},
    3,
    {{kE4D, true}, {kE6S, true}, {kERYD, false}},
    3,
    false,
    ">AR4P,3D,5S,5P",
    " > AR4D,6S,RYD",
    "AR4D > AR4P,3D,5S,5P",
    " > AR^",
    "AR^",
};

const LevelSet kAr0 = {
    {"AR0", "AR04SM", "AR04SR", "AR04SPM", "AR04SPR", "AR04P", "AR04D"},
    {ar0xs, ar04smxs, ar04srxs, ar04spmxs, ar04sprxs, ar04pxs, ar04dxs},
    {0, 2, 3, 4, 5, 6, 10},
    {0, 3335, 3343, 3351, 3359, 3367, 3375},
    {},
    {{},
     {0.0f, -11.548f, 0.076f, 0.175f, 0.28f, 1.359f, 3.163f, 4.212f},
     {0.0f, -11.624f, -0.076f, 0.099f, 0.204f, 1.283f, 3.087f, 4.136f},
     {0.0f, -11.723f, -0.175f, -0.099f, 0.105f, 1.184f, 2.988f, 4.037f},
     {0.0f, -11.828f, -0.28f, -0.204f, -0.105f, 1.079f, 2.883f, 3.932f},
     {0.0f, -12.907f, -1.359f, -1.283f, -1.184f, -1.079f, 1.804f, 2.853f},
     {0.0f, -14.711f, -3.163f, -3.087f, -2.988f, -2.883f, -1.804f, 1.049f}},
    {0.0f, kE4SM, kE4SR, kE4SPM, kE4SPR, kE4P, kE4D},
    {{},
     {0.2f},
     {kThird, kFiveThirds},
     {1.0f, 5.0f, 3.0f},
     {kThird, kFiveThirds, 1.0f, kThird},
     {0.05f, 0.25f, 0.15f, 0.05f, 0.15f},
     {0.05f, 0.25f, 0.15f, 0.05f, 0.15f, 1.0f}},
    {{},
     {0, 0, 5.797e-16f, 9.661666e-16f, 2.8985e-15f},
     {0, 0, 0, 5.797e-16f, 1.7391e-15f},
     {0, 0, 0, 0, 5.797e-16f}},
    0.01f,
    {{kE4P, true}, {kE3D, false}, {kE5S, true}},
    3,
    {{kE4D, false}, {kE06S, true}, {kE07S, true}, {kE0RYD, false}},
    4,
    {{kE4D, true}, {kE06S, false}, {kE07S, false}, {kE0RYD, false}},
    4,
    true,
    " > AR04P,AR03D,AR05S",
    " > AR04D,AR06S,AR07S,AR0RYD",
    "AR04D > AR04P,AR03D,AR05S",
    " > AR0^",
    "AR0^ + E",
};

// ---------------------------------------------------------------- AR3S
constexpr ProcessRow kAr3sRows[13] = {
    {"AR3S-ELASTIC", "AR3S", 2432, 0.0f},      {"AR3S > AR4SM", "AR4SM", 2433, 11.548f},
    {"AR3S > AR4SR", "AR4SR", 2434, 11.624f},   {"AR3S > AR4SPM", "AR4SPM", 2435, 11.723f},
    {"AR3S > AR4SPR", "AR4SPR", 2436, 11.828f}, {"AR3S > AR4P", "AR4P", 2437, 12.907f},
    {"AR3S > AR3D", "AR3D", 2474, 13.845f},     {"AR3S > AR5S", "AR5S", 2475, 14.068f},
    {"AR3S > AR5P", "AR5P", 2476, 14.164f},     {"AR3S > AR4D", "AR4D", 2626, 14.711f},
    {"AR3S > AR6S", "AR6S", 2627, 14.839f},     {"AR3S > AR-RYD", "AR-RYD", 2628, 15.0f},
    {"AR3S > AR^", "AR^", 2438, 16.0f},
};

float ar4p_shape(float x) {
  const float x2 = x * x;
  return 1.9e-16f * (x2 * x2 - 1.0f) / (std::pow(x, 7.5f) + 20.0f) + 1.3e-16f * (x - 1.0f) / x2;
}
float bethe_shape(float c, float x) { return c * (x - 1.0f) * std::log(1.25f * x) / (x * x); }

// ---------------------------------------------------------------- AR0
struct Ar0Table {
  std::span<const float> e, x;
};
const Ar0Table kAr0Tables[13] = {
    {t::AR0_EAR0_E, t::AR0_EAR0_X},       {t::AR0_EAR04SM_E, t::AR0_EAR04SM_X},
    {t::AR0_EAR04SR_E, t::AR0_EAR04SR_X}, {t::AR0_EAR04SPM_E, t::AR0_EAR04SPM_X},
    {t::AR0_EAR04SPR_E, t::AR0_EAR04SPR_X}, {t::AR0_EAR04P_E, t::AR0_EAR04P_X},
    {t::AR0_EAR03D_E, t::AR0_EAR03D_X},   {t::AR0_EAR05S_E, t::AR0_EAR05S_X},
    {t::AR0_EAR06S_E, t::AR0_EAR06S_X},   {t::AR0_EAR04D_E, t::AR0_EAR04D_X},
    {t::AR0_EAR07S_E, t::AR0_EAR07S_X},   {t::AR0_EAR0RYD_E, t::AR0_EAR0RYD_X},
    {t::AR0_EAR0P_E, t::AR0_EAR0P_X},
};
constexpr ProcessRow kAr0Rows[13] = {
    {"AR0-MOMTRANS", "AR0", 3322, 0.0f},        {"AR0-AR04SM", "AR04SM", 3323, 11.548f},
    {"AR0-AR04SR", "AR04SR", 3324, 11.624f},    {"AR0-AR04SPM", "AR04SPM", 3325, 11.723f},
    {"AR0-AR04SPR", "AR04SPR", 3326, 11.828f},  {"AR0-AR04P", "AR04P", 3327, 12.907f},
    {"AR0-AR03D", "AR03D", 3328, 13.845f},      {"AR0-AR05S", "AR05S", 3329, 14.068f},
    {"AR0-AR06S", "AR06S", 3330, 14.214f},      {"AR0-AR04D", "AR04D", 3331, 14.711f},
    {"AR0-AR07S", "AR07S", 3332, 15.004f},      {"AR0-AR0RYD", "AR0RYD", 3333, 15.66f},
    {"AR0-IONIZATION", "AR0^", 3334, 15.76f},
};

}  // namespace

float ar3sxs(float E, int I, XsDescriptor& d) {
  ++xscalls.ar3sxs_INUMCALL;
  if (xscalls.ar3sxs_INUMCALL == 1) {
    message(Sink::TerminalOnly, {"", " WARNING!!! The cross section set for Ar3s has been",
                                 " revised effective 10-Aug-2012 to include Ar4d.",
                                 " This includes revisions to AR4SM,AR4SR,AR4SPM,",
                                 " AR4SPR, AR4P. If you are using this version of",
                                 " SIGMABANK, you must use a version of VAVUZEROR",
                                 " dated at least 8/10/12. The species table built into",
                                 " this program is that version: nothing to do.", ""});
  }
  if (I < 1 || I > 13) {
    no_process(d);
    return 0.0f;
  }
  const ProcessRow& r = kAr3sRows[I - 1];
  set_process(d, r.CTIT, r.SPCGIVEA, r.ISPCOL);
  const float THRESH = r.THRESH;
  d.THRESH = THRESH;
  d.ICOLION = 0;
  d.EBAR = 0.0f;
  d.EBION = 0.0f;
  if (I == 1) {
    d.XNSCAT = 0.0f;
    return xintrp_log(E, t::AR_EMOM_E, t::AR_EMOM_X);
  }
  if (I == 13) {
    d.XNSCAT = 3.5f;
    d.ICOLION = 1;
    d.EBAR = 10.0f;
    d.EBION = THRESH;
    const float EN = t::AR_EION_E.back();
    if (E <= EN) return xintrp(E, t::AR_EION_E, t::AR_EION_X) * 8.7915e-17f;
    return (EN / std::log(EN)) * t::AR_EION_X.back() * std::log(E) / E * 8.7915e-17f;
  }
  d.XNSCAT = 2.5f;
  if (THRESH > E) return 0.0f;
  const float x = E / THRESH;
  const float x2 = x * x;
  switch (I) {
    case 2: return 4e-16f * (x2 - 1.0f) / (x2 * x2 * x2 + 50.0f);
    case 3: return 7e-18f * (x - 1.0f) * (std::log(1.25f * x) + 5.0f) / x2;
    case 4: return 6.5e-17f * (x2 - 1.0f) / (x2 * x2 * x2 + 40.0f);
    case 5: return bethe_shape(8.9e-17f, x);
    case 6: return ar4p_shape(x);
    case 7: return bethe_shape(6.9e-17f, x) + 6.5e-17f * (x2 - 1.0f) / (std::pow(x, 4.2f) + 0.2f);
    case 8: return bethe_shape(1.3e-17f, x) + 1.6e-17f * (x2 - 1.0f) / (std::pow(x, 4.5f) + 0.7f);
    case 9: return 0.35f * ar4p_shape(x);
    case 10: return bethe_shape(2e-17f, x);
    case 11: return bethe_shape(9.3e-18f, x);
    default: return bethe_shape(1.4e-17f, x);
  }
}

float ar4smxs(float E, int I, XsDescriptor& d) { return excited(E, I, d, 1, kAr3s); }
float ar4srxs(float E, int I, XsDescriptor& d) { return excited(E, I, d, 2, kAr3s); }
float ar4spmxs(float E, int I, XsDescriptor& d) { return excited(E, I, d, 3, kAr3s); }
float ar4sprxs(float E, int I, XsDescriptor& d) { return excited(E, I, d, 4, kAr3s); }
float ar4pxs(float E, int I, XsDescriptor& d) { return excited(E, I, d, 5, kAr3s); }
float ar4dxs(float E, int I, XsDescriptor& d) { return excited(E, I, d, 6, kAr3s); }

float ar0xs(float E, int I, XsDescriptor& d) {
  if (I < 1 || I > 13) {
    no_process(d);
    return 0.0f;
  }
  const ProcessRow& r = kAr0Rows[I - 1];
  set_process(d, r.CTIT, r.SPCGIVEA, r.ISPCOL);
  d.THRESH = r.THRESH;
  d.ICOLION = 0;
  d.EBAR = 0.0f;
  d.EBION = 0.0f;
  // Forward-scattering exponent of the tabulated processes: isotropic
  // momentum transfer, 2.5 for the excitations (as the AR3S ground level).
  d.XNSCAT = I == 1 ? 0.0f : 2.5f;
  const Ar0Table& tab = kAr0Tables[I - 1];
  const float EN = tab.e.back();
  if (I == 13) {
    d.XNSCAT = 3.5f;
    d.ICOLION = 1;
    d.EBAR = 10.0f;
    d.EBION = d.THRESH;
    if (d.THRESH > E) return 0.0f;
    if (E < EN) return xintrp(E, tab.e, tab.x);
    return (EN / std::log(EN)) * tab.x.back() * std::log(E) / E;
  }
  float xs = xintrp(E, tab.e, tab.x);
  if (E > EN) xs *= xstrap(EN, E);
  return xs;
}

float ar04smxs(float E, int I, XsDescriptor& d) { return excited(E, I, d, 1, kAr0); }
float ar04srxs(float E, int I, XsDescriptor& d) { return excited(E, I, d, 2, kAr0); }
float ar04spmxs(float E, int I, XsDescriptor& d) { return excited(E, I, d, 3, kAr0); }
float ar04sprxs(float E, int I, XsDescriptor& d) { return excited(E, I, d, 4, kAr0); }
float ar04pxs(float E, int I, XsDescriptor& d) { return excited(E, I, d, 5, kAr0); }
float ar04dxs(float E, int I, XsDescriptor& d) { return excited(E, I, d, 6, kAr0); }

}  // namespace duvo
