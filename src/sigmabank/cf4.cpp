// The fourteen-process CF4 set "CF4" and the two oxyfluorides "CF3O2" and
// "COF2", whose one dissociation reads the CF4 dissociation table into
// CF3 + F. Several CF4 rows add tables; the sum continues beyond the last
// energy of its first table as one.
#include <array>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// A process of "CF4": the sum of up to four tables (1e-16 cm^2), continued
// beyond the last energy of the first one by `tail`.
struct TableSum {
  std::array<XsTab, 4> tabs;
  int n;
  Tail tail;
};

float table_sum(float E, const TableSum& s) {
  float sum = 0.0f;
  for (int k = 0; k < s.n; ++k) sum += xs_lookup(E, s.tabs[k]);
  return sum * 1e-16f * falloff(s.tail, s.tabs[0].E.back(), E);
}

const TableSum kCf4Tab[14] = {
    {{XsTab{t::CF4_EMT_E, t::CF4_EMT_X}}, 1, Tail::InvE},
    {{XsTab{t::CF4_EV24_E, t::CF4_EV24_X}, XsTab{t::CF4_ECV24_E, t::CF4_ECV24_X}}, 2, Tail::LnE},
    {{XsTab{t::CF4_EV13_E, t::CF4_EV13_X}, XsTab{t::CF4_ECV13_E, t::CF4_ECV13_X}}, 2, Tail::LnE},
    {{XsTab{t::CF4_EATT1_E, t::CF4_EATT1_X}, XsTab{t::CF4_EATT2_E, t::CF4_EATT2_X}}, 2, Tail::Clamp},
    {{XsTab{t::CF4_EATT3_E, t::CF4_EATT3_X}}, 1, Tail::Clamp},
    {{XsTab{t::CF4_EATT4_E, t::CF4_EATT4_X}, XsTab{t::CF4_EATT5_E, t::CF4_EATT5_X}}, 2, Tail::Clamp},
    {{XsTab{t::CF4_EHION1_E, t::CF4_EHION1_X}, XsTab{t::CF4_EHION3_E, t::CF4_EHION3_X}}, 2, Tail::LnE},
    {{XsTab{t::CF4_EHION2_E, t::CF4_EHION2_X}}, 1, Tail::LnE},
    {{XsTab{t::CF4_EHION4_E, t::CF4_EHION4_X}, XsTab{t::CF4_EHION5_E, t::CF4_EHION5_X}}, 2, Tail::LnE},
    {{XsTab{t::CF4_ELION1_E, t::CF4_ELION1_X}, XsTab{t::CF4_ELION2_E, t::CF4_ELION2_X},
      XsTab{t::CF4_ELION3_E, t::CF4_ELION3_X}, XsTab{t::CF4_ELION4_E, t::CF4_ELION4_X}},
     4, Tail::LnE},
    {{XsTab{t::CF4_ELION5_E, t::CF4_ELION5_X}}, 1, Tail::LnE},
    {{XsTab{t::CF4_ENP1_E, t::CF4_ENP1_X}}, 1, Tail::LnE},
    {{XsTab{t::CF4_ENP2_E, t::CF4_ENP2_X}}, 1, Tail::LnE},
    {{XsTab{t::CF4_ENP3_E, t::CF4_ENP3_X}}, 1, Tail::LnE},
};

// The ionisation rows report EBAR = EBION = 0; row 8 frees two electrons,
// the ion pair (row 6) none.
constexpr XsRow kCf4[14] = {
    {"CF4-MOMENTUM TRANSFER", "CF4", 501, 0.0f, 0.0f},
    {"CF4-VIB W/RES 2,4", "CF4V24", 502, 0.054f, 2.0f},
    {"CF4-VIB W/RES 1,3", "CF4V13", 503, 0.11f, 2.0f},
    {"CF4-ATTACHMENT F-", "F-", 504, 3.0f, 2.0f, "CF3", {}, -1},
    {"CF4-ATTACHMENT CF3-", "CF3-", 538, 4.0f, 2.0f, "F", {}, -1},
    {"CF4-ION PAIR (CF3+,F-)", "CF3^", 824, 11.0f, 2.0f, "F-"},
    {"CF4-IONIZATION CF3^ + F", "CF3^", 507, 16.25f, 2.0f, "F", {}, 1},
    {"CF4-IONIZATION CF3^ + F^", "CF3^", 825, 35.0f, 2.0f, "F^", {}, 2},
    {"CF4-IONIZATION CF2^ + 2F", "CF2^", 826, 20.0f, 2.0f, "F", "F", 1},
    {"CF4-IONIZATION CF^+F+F2", "CF^", 827, 25.0f, 2.0f, "F", "F2", 1},
    {"CF4-IONIZATION F^ + CF3", "F^", 828, 30.0f, 2.0f, "CF3", {}, 1},
    {"CF4-NEUTRAL CF3 + F", "CF3", 506, 12.0f, 2.0f, "F"},
    {"CF4-NEUTRAL CF2 + 2F", "CF2", 533, 14.0f, 2.0f, "F", "F"},
    {"CF4-NEUTRAL CF + F + F2", "CF", 829, 18.0f, 2.0f, "F", "F2"},
};
constexpr XsRow kCf3o2[1] = {{"CF3O2 DISSOCIATION", "CF3", 1117, 12.0f, 2.0f, "O2"}};
constexpr XsRow kCof2[1] = {{"COF2 DISSOCIATION", "COF", 1118, 12.0f, 2.0f, "F"}};

// CF4 > CF3 + F, also the dissociation of the oxyfluorides.
float cf4_dissociation(float E) { return table_sum(E, kCf4Tab[11]); }

}  // namespace

float cf4xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCf4)) return 0.0f;
  return table_sum(E, kCf4Tab[I - 1]);
}

float cf3o2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCf3o2)) return 0.0f;
  return cf4_dissociation(E);
}

float cof2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCof2)) return 0.0f;
  return cf4_dissociation(E);
}

}  // namespace duvo
