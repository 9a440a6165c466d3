// Ozone ("O3", "O3-") and atomic oxygen: the ground state ("O"), five excited
// levels ("O*" 1D, "O**" 3s 5S0, "O***" 3s 3S0, "O****" 3p 5P, "O3P3P" 3p 3P),
// the 1S level ("O1S") and the ions ("O^", "O-").
#include <cmath>
#include <string_view>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// --------------------------------------------------------------------- ozone
const XsTab kAttOm{t::O3_ATTOM_E, t::O3_ATTOM_X};
const XsTab kAttO2m{t::O3_ATTO2M_E, t::O3_ATTO2M_X};
const XsTab kDissO3{t::O3_DISS_E, t::O3_DISS_X};
const XsTab kIonO3{t::O3_ION_E, t::O3_ION_X};
const XsTab kIon2O3{t::O3_ION2_E, t::O3_ION2_X};

constexpr XsRow kO3[6] = {
    {"O3 MOM TRANSFER", "O3", 1977, 0.0f, 0.0f},
    {"O3 > O- + O2", "O-", 1978, 0.0f, 0.0f, "O2", {}, -1},
    {"O3 > O2- + O", "O2-", 1979, 0.25f, 0.0f, "O", {}, -1},
    {"O3 > O2 + O", "O2", 2731, 1.0f, 2.0f, "O"},
    {"O3 > O2^ + O", "O2^", 2732, 13.14f, 2.0f, "O", {}, 1, 10.0f, 13.14f},
    // An ion pair: one electron attached and one set free, so no change.
    {"O3 > O^ + O- + O", "O^", 2733, 18.35f, 2.0f, "O-", "O"},
};

float coulomb(float E, int) { return coulomb_momentum_xs(E); }
constexpr XsRow kO3m[1] = {{"O3- MOMENTUM TRANSFER", "O3-", 1980, 0.0f, 0.0f}};

// -------------------------------------------------------------- atomic oxygen
const XsTab kElas{t::O_ELAS_E, t::O_ELAS_X};
const XsTab kO1D{t::O_1D_E, t::O_1D_X};
const XsTab kO1S{t::O_1S_E, t::O_1S_X};
const XsTab kO5S0{t::O_5S0_E, t::O_5S0_X};
const XsTab kO3S0{t::O_3S0_E, t::O_3S0_X};
const XsTab kO3P5P{t::O_3P5P_E, t::O_3P5P_X};
const XsTab kO3P3P{t::O_3P3P_E, t::O_3P3P_X};
const XsTab kOIon{t::O_ION_E, t::O_ION_X};

constexpr XsRow kO[8] = {
    {"O-MOMENTUM", "O", 934, 0.0f, 0.5f},
    {"O-1D", "O*", 935, 1.967f, 0.5f},
    {"O-1S", "O*", 936, 4.19f, 0.5f},
    {"O-3s 5S0", "O**", 937, 9.146f, 0.5f},
    {"O-3s 3S0", "O***", 938, 9.51f, 0.5f},
    {"O-3p 5P", "O****", 939, 10.73f, 0.5f},
    {"O-3p 3P", "O3P3P", 940, 10.98f, 0.5f},
    {"O-ION", "O^", 941, 13.618f, 0.5f, {}, {}, 1, 15.0f, 13.618f},
};

// Excitation k of the atom: the table up to 200 eV, the closed form above.
float excitation(float E, const XsTab& tab, int k) {
  if (E <= 200.0f) return 1e-16f * xs_lookup(E, tab);
  const float E3 = E * E * E;
  switch (k) {
    case 2: return 4000.0f / E3 * 1e-16f;
    case 3: return 6400.0f / E3 * 1e-16f;
    case 4: return 38800.0f / E3 * 1e-18f;
    case 5: return (329.0f * std::log(E) - 869.0f) * 1e-18f / E;
    case 6: return 18100.0f / E3 * 1e-18f;
    default: return 110.0f / E * 1e-18f;
  }
}

// One of the five lumped excited levels: momentum transfer of the atom,
// de-excitation from the atom's excitation k with the square root of the
// energy ratio, and Vriens ionisation from the level.
struct OLevel {
  XsRow rows[3];
  float DE;
  int k;
};
constexpr OLevel level(std::string_view own, std::string_view t1, std::string_view t2, std::string_view t3,
                       float DE, int k, float TION, int ispcol) {
  return {{{t1, own, ispcol, 0.0f, 0.5f},
           {t2, "O", ispcol + 1, -DE, 0.5f},
           {t3, "O^", ispcol + 2, TION, 0.5f, {}, {}, 1, 15.0f, TION}},
          DE,
          k};
}
constexpr OLevel kLevel1D = level("O*", "O(1D)-MOMENTUM", "O(1D) > O", "O(1D) > O^", 1.967f, 2, 11.651f, 942);
constexpr OLevel kLevel5S = level("O**", "O(3S 5S0)-MOMENTUM", "O(3S 5S0) > O", "O(3S 5S0) > O^", 9.146f, 4, 4.472f, 2478);
constexpr OLevel kLevel3S = level("O***", "O(3S 3S0)-MOMENTUM", "O(3S 3S0) > O", "O(3S 3S0) > O^", 9.51f, 5, 4.108f, 2481);
constexpr OLevel kLevel5P = level("O****", "O(3P 5P)-MOMENTUM", "O(3P 5P) > O", "O(3P 5P) > O^", 10.73f, 6, 2.89f, 2484);
constexpr OLevel kLevel3P = level("O3P3P", "O(3P 3P)-MOMENTUM", "O(3P 3P) > O", "O(3P 3P) > O^", 10.98f, 7, 2.64f, 3044);

float o_level(float E, int I, XsDescriptor& d, const OLevel& lev) {
  if (!xs_start(I, d, lev.rows)) return 0.0f;
  switch (I) {
    case 1: return borrowed(oxs, 1, E);
    case 2: {
      const float EE = E + lev.DE;
      return borrowed(oxs, lev.k, EE) * std::sqrt(EE / (E + 0.001f));
    }
    default: return vriens(E, d.THRESH, 1.0f);
  }
}

constexpr XsRow kO1SRows[3] = {
    {"O(1S) > O(1S)", "O1S", 3152, 0.0f, 0.5f},
    {"O(1S) > O", "O", 3153, -4.19f, 1.5f},
    {"O(1S) > O^", "O^", 3154, 9.428f, 3.0f, {}, {}, 1, 15.0f, 9.428f},
};

const XsTab kOMD{t::O_MD_E, t::O_MD_X};
float det_om(float E, int) { return xs_table(E, kOMD, Tail::InvE); }
constexpr XsRow kOp[1] = {{"O+ -ELASTIC", "O^", 0, 0.0f, 0.0f}};
constexpr XsRow kOm[2] = {{"O- ELASTIC", "O-", 2260, 0.0f, 0.0f},
                          {"O- Detachment", "O", 2738, 2.7f, 0.0f, {}, {}, 1, 0.0f, 2.7f}};

}  // namespace

float o3xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kO3)) return 0.0f;
  switch (I) {
    case 1: return 1.0e-14f;
    case 2: return 1e-16f * xs_lookup(E, kAttOm);
    case 3: return 1e-16f * xs_lookup(E, kAttO2m);
    case 4: return xs_lookup(E, kDissO3);
    case 5: return xs_table(E, kIonO3, Tail::LnE);
    default: return xs_table(E, kIon2O3, Tail::LnE);
  }
}

float o3mxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kO3m, coulomb); }

float oxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kO)) return 0.0f;
  switch (I) {
    case 1: return xs_table(E, kElas, Tail::LnE);
    case 2: return excitation(E, kO1D, 2);
    case 3: return excitation(E, kO1S, 3);
    case 4: return excitation(E, kO5S0, 4);
    case 5: return excitation(E, kO3S0, 5);
    case 6: return excitation(E, kO3P5P, 6);
    case 7: return excitation(E, kO3P3P, 7);
    default:
      if (E > 1000.0f) return (1.32e-14f * std::log(E) - 4.31e-14f) / E;
      return 1e-16f * xs_lookup(E, kOIon);
  }
}

float osxs(float E, int I, XsDescriptor& d) { return o_level(E, I, d, kLevel1D); }
float ossxs(float E, int I, XsDescriptor& d) { return o_level(E, I, d, kLevel5S); }
float osssxs(float E, int I, XsDescriptor& d) { return o_level(E, I, d, kLevel3S); }
float ossssxs(float E, int I, XsDescriptor& d) { return o_level(E, I, d, kLevel5P); }
float o3p3pxs(float E, int I, XsDescriptor& d) { return o_level(E, I, d, kLevel3P); }

float o1sxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kO1SRows)) return 0.0f;
  switch (I) {
    case 1: return borrowed(oxs, 1, E);
    case 2: return superelastic(oxs, 3, E, 4.19f, 0.001f);
    default: return gryzinski(E, 9.428f, 1);
  }
}

float opxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kOp, coulomb); }
float omxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kOm, det_om); }

}  // namespace duvo
