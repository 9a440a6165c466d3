// The silicon fluorides "SIF4", "SIF3", "SIF2" and the ions "SIF3^" and
// "SIF3-". Tables in cm^2. The dissociations and the ionisation of SiF4
// continue beyond their tables in the Bethe form C (E - E0) E^-2 ln(E/B).
#include <cmath>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// The ionisation (the one row with ICOLION 1) spreads its secondaries with
// EBAR 7.3 eV and EBION its threshold.
constexpr XsRow kSif4[8] = {
    {"SIF4-MOM TRANS", "SIF4", 911, 0.0f, 0.0f},
    {"SIF4-VIBRATION 1", "SIF4V", 912, 0.032f, 3.5f},
    {"SIF4-VIBRATION 2", "SIF4V", 913, 0.052f, 3.5f},
    {"SIF4-VIBRATION 3", "SIF4V", 914, 0.099f, 3.5f},
    {"SIF4-DISS ATT (SIF3-+F)", "SIF3-", 915, 10.2f, 2.5f, "F", {}, -1},
    {"SIF4-DISS EXCITATION (SIF3+F)", "SIF3", 916, 10.8f, 2.5f, "F"},
    {"SIF4-DISS EXCITATION (SIF2+F2)", "SIF2", 917, 13.9f, 2.5f, "F2"},
    {"SIF4-ION (SIF3^+F)", "SIF3^", 918, 16.8f, 2.5f, "F", {}, 1, 7.3f, 16.8f},
};
const XsTab kMT{t::SIF4_EMT_E, t::SIF4_EMT_X};
const XsTailedTab kSif4Tab[5] = {
    {kMT, Tail::Power, 2.0f},
    {{t::SIF4_EV1_E, t::SIF4_EV1_X}, Tail::PowerLog, 4.0f},
    {{t::SIF4_EV2_E, t::SIF4_EV2_X}, Tail::PowerLog, 4.0f},
    {{t::SIF4_EV3_E, t::SIF4_EV3_X}, Tail::PowerLog, 10.0f},
    {{t::SIF4_EATT_E, t::SIF4_EATT_X}, Tail::Clamp},
};

// A table continued in the Bethe form through its points a and b.
struct BetheTab {
  XsTab tab;
  int a, b;
};
const BetheTab kSif4Bethe[3] = {
    {{t::SIF4_ED1_E, t::SIF4_ED1_X}, 4, 7},
    {{t::SIF4_ED2_E, t::SIF4_ED2_X}, 4, 7},
    {{t::SIF4_EION_E, t::SIF4_EION_X}, 5, 10},
};

constexpr XsRow kSif3[1] = {{"SIF3-MOM TRANS", "SIF3", 922, 0.0f, 0.0f}};
constexpr XsRow kSif2[1] = {{"SIF2-MOM TRANS", "SIF2", 923, 0.0f, 0.0f}};

// The recombination leaves XNSCAT as it finds it: it reports the elastic
// row's 0.
constexpr XsRow kSif3p[2] = {{"SIF3+ -ELASTIC", "SIF3^", 919, 0.0f, 0.0f},
                             {"SIF3+ -RECOMBINATION", "SIF2", 920, 0.001f, 0.0f, "F", {}, -1}};
constexpr XsRow kSif3n[1] = {{"SIF3- -ELASTIC", "SIF3-", 921, 0.0f, 0.0f}};

float sif3_recombination(float E, int) { return inverse_energy_xs(1.5e-14f, E); }

}  // namespace

float bethe_continuation(float E, std::span<const float> EARR, std::span<const float> XARR, int a, int b) {
  const float E0 = EARR.front();
  const float Ea = EARR[a - 1], Eb = EARR[b - 1];
  const float P = XARR[b - 1] * (Ea - E0) / (Ea * Ea);
  const float Q = XARR[a - 1] * (Eb - E0) / (Eb * Eb);
  const float L = (Q * std::log(Eb) - P * std::log(Ea)) / (P - Q);
  const float EN = EARR.back();
  const float r = EN / E;
  return XARR.back() * ((E - E0) / (EN - E0)) * (r * r) * (1.0f + std::log(E / EN) / (std::log(EN) + L));
}

float sif4xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kSif4)) return 0.0f;
  if (I <= 5) return xs_table(E, kSif4Tab[I - 1]);
  const BetheTab& c = kSif4Bethe[I - 6];
  if (E <= c.tab.E.back()) return xs_lookup(E, c.tab);
  return bethe_continuation(E, c.tab.E, c.tab.X, c.a, c.b);
}

float sif3xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kSif3)) return 0.0f;
  return xs_table(E, kSif4Tab[0]);
}

float sif2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kSif2)) return 0.0f;
  return xs_table(E, kSif4Tab[0]);
}

float sif3pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kSif3p, sif3_recombination); }
float sif3nxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kSif3n, no_other_process); }

}  // namespace duvo
