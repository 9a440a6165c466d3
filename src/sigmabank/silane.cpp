// Silane "SIH4", its radicals "SIH3", "SIH2" and ions, and germane "GEH4"
// with its fragments, whose cross sections are those of silane under
// germanium names. Tables in cm^2.
#include "common/messages.h"
#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

constexpr XsTab kMt{t::SIH4_EMT_E, t::SIH4_EMT_X};
constexpr XsTab kV24{t::SIH4_EV24_E, t::SIH4_EV24_X};
constexpr XsTab kV13{t::SIH4_EV13_E, t::SIH4_EV13_X};
constexpr XsTab kDis{t::SIH4_EDIS_E, t::SIH4_EDIS_X};
constexpr XsTab kSih2{t::SIH4_ESIH2_E, t::SIH4_ESIH2_X};
constexpr XsTab kSih3{t::SIH4_ESIH3_E, t::SIH4_ESIH3_X};
constexpr XsTab kSih{t::SIH4_ESIH_E, t::SIH4_ESIH_X};
constexpr XsTab kAdelta{t::SIH4_EADELTA_E, t::SIH4_EADELTA_X};
constexpr XsTab kSi{t::SIH4_ESI_E, t::SIH4_ESI_X};
// The three negative-ion tables share the grid of the SiH3- table.
constexpr XsTab kSih3m{t::SIH4_ESIH3M_E, t::SIH4_ESIH3M_X};
constexpr XsTab kSih2m{t::SIH4_ESIH3M_E, t::SIH4_ESIH2M_X};
constexpr XsTab kSihm{t::SIH4_ESIH3M_E, t::SIH4_ESIHM_X};
constexpr XsTab kHalpha{t::SIH4_ESIH4HA_E, t::SIH4_ESIH4HA_X};

// The attachment rows leave XNSCAT as they find it: they report 0.
constexpr XsRow kSih4[14] = {
    {"SIH4-MOMENTUM TRANSFER", "SIH4", 32, 0.0f, 0.0f},
    {"SIH4-V2,4", "SIH4V24", 33, 0.11f, 2.0f},
    {"SIH4-V1,3", "SIH4V13", 34, 0.24f, 2.0f},
    {"SIH4 > SIH2+H+H", "SIH2", 35, 6.5f, 2.0f, "H", "H"},
    {"SIH4-ELECT (SIH)", "SIH", 36, 9.6f, 2.0f},
    {"SIH4 > SIH2+", "SIH2^", 37, 11.6f, 2.0f, "H", "H", 1, 12.0f, 11.6f},
    {"SIH4 > SIH3+", "SIH3^", 38, 12.2f, 2.0f, "H", {}, 1, 12.0f, 12.2f},
    {"SIH4 > SIH+", "SIH2^", 39, 15.3f, 2.0f, "H", "H", 1, 12.0f, 15.3f},
    {"SIH4 > SI+", "SIH2^", 40, 13.5f, 2.0f, "H", "H", 1, 12.0f, 13.5f},
    {"SIH4 > SIH3-", "SIHX-", 41, 5.7f, 0.0f, "H", {}, -1},
    {"SIH4 > SIH2-", "SIHX-", 42, 5.7f, 0.0f, "H", "H", -1},
    {"SIH4 > H- + SIH3", "H-", 43, 8.0f, 0.0f, "SIH3", {}, -1},
    {"SIH4 > H*(ALPHA)", "H*", 44, 16.5f, 2.0f, "SIH3"},
    {"SIH4 > SIH3 + H", "SIH3", 233, 6.5f, 2.0f, "H"},
};
constexpr XsRow kGeh4[14] = {
    {"GEH4-MOMENTUM TRANSFER", "GEH4", 3630, 0.0f, 0.0f},
    {"GEH4-V2,4", "GEH4V24", 3631, 0.11f, 2.0f},
    {"GEH4-V1,3", "GEH4V13", 3632, 0.24f, 2.0f},
    {"GEH4 > GEH2+H+H", "GEH2", 3633, 6.5f, 2.0f, "H", "H"},
    {"GEH4-ELECT (GEH)", "GEH", 3634, 9.6f, 2.0f},
    {"GEH4 > GEH2+", "GEH2^", 3635, 11.6f, 2.0f, "H", "H", 1, 12.0f, 11.6f},
    {"GEH4 > GEH3+", "GEH3^", 3636, 12.2f, 2.0f, "H", {}, 1, 12.0f, 12.2f},
    {"GEH4 > GEH+", "GEH2^", 3637, 15.3f, 2.0f, "H", "H", 1, 12.0f, 15.3f},
    {"GEH4 > GE+", "GEH2^", 3638, 13.5f, 2.0f, "H", "H", 1, 12.0f, 13.5f},
    {"GEH4 > GEH3-", "GEHX-", 3639, 5.7f, 0.0f, "H", {}, -1},
    {"GEH4 > GEH2-", "GEHX-", 3640, 5.7f, 0.0f, "H", "H", -1},
    {"GEH4 > H- + GEH3", "H-", 3641, 8.0f, 0.0f, "GEH3", {}, -1},
    {"GEH4 > H*(ALPHA)", "H*", 3642, 16.5f, 2.0f, "GEH3"},
    {"GEH4 > GEH3 + H", "GEH3", 3643, 6.5f, 2.0f, "H"},
};

// The radicals: one Gryzinski ionisation with four equivalent electrons.
constexpr XsRow kSih3Rad[1] = {{"E + SIH3 > SIH3^ + E", "SIH3^", 982, 8.14f, 3.0f, {}, {}, 1, 15.0f, 8.14f}};
constexpr XsRow kSih2Rad[1] = {{"E + SIH2 > SIH2^ + E", "SIH2^", 983, 8.92f, 3.0f, {}, {}, 1, 15.0f, 8.92f}};
constexpr XsRow kGeh3[1] = {{"E + GEH3 > GEH3^ + E", "GEH3^", 3644, 8.14f, 3.0f, {}, {}, 1, 15.0f, 8.14f}};
constexpr XsRow kGeh2[1] = {{"E + GEH2 > GEH2^ + E", "GEH2^", 3645, 8.92f, 3.0f, {}, {}, 1, 15.0f, 8.92f}};

// The hydride ions: Coulomb elastic row and recombination A/E; the
// recombination leaves XNSCAT as it finds it and reports 0.
constexpr XsRow kSih3p[2] = {{"SIH3+ -ELASTIC", "SIH3^", 45, 0.0f, 0.0f},
                             {"SIH3+ -RECOMBINATION", "SIH2", 46, 0.001f, 0.0f, "H", {}, -1}};
constexpr XsRow kSih2p[2] = {{"SIH2+ -ELASTIC", "SIH2^", 999, 0.0f, 0.0f},
                             {"SIH2+ -RECOMBINATION", "SIH", 999, 0.001f, 0.0f, "H", {}, -1}};
constexpr XsRow kSih3np[2] = {{"SIH3N+ -ELASTIC", "SIH3N^", 2212, 0.0f, 0.0f},
                              {"SIH3N+ -RECOMBINATION", "SIH4", 2213, 0.001f, 0.0f, "H", {}, -1}};
constexpr XsRow kSih4np[2] = {{"SIH4N+ -ELASTIC", "SIH4N^", 2214, 0.0f, 0.0f},
                              {"SIH4N+ -RECOMBINATION", "SIH4", 2215, 0.001f, 0.0f, "H", {}, -1}};
constexpr XsRow kGeh3p[2] = {{"GEH3+ -ELASTIC", "GEH3^", 3646, 0.0f, 0.0f},
                             {"GEH3+ -RECOMBINATION", "GEH2", 3647, 0.001f, 0.0f, "H", {}, -1}};
constexpr XsRow kGeh2p[2] = {{"GEH2+ -ELASTIC", "GEH2^", 3648, 0.0f, 0.0f},
                             {"GEH2+ -RECOMBINATION", "GEH", 3649, 0.001f, 0.0f, "H", {}, -1}};

// Recombination A/E with A = 1.5e-14 cm^2 eV (E floored at 1e-10 eV).
float hydride_recombination(float E, int) { return inverse_energy_xs(1.5e-14f, E); }

// The 14 processes of silane (and of germane, under its own rows).
float hydride_xs(float E, int I, XsDescriptor& d, std::span<const XsRow> rows) {
  if (!xs_start(I, d, rows)) return 0.0f;
  const float F = sih4_ionised_share(E);
  switch (I) {
    case 1:
      d.IUNK = 4;
      return xs_table(E, kMt, Tail::InvE);
    case 2: return xs_lookup(E, kV24);
    case 3: return xs_lookup(E, kV13);
    case 4:
    case 14: {
      // Neutral dissociation plus the neutral share of the fragment ions,
      // split 0.83 : 0.17 between the two channels.
      d.IUNK = 5;
      const float EE = E + 1.5f;
      const float D = xs_lookup(EE, kDis);
      const float S = xs_lookup(E, kSih2) + xs_lookup(E, kSih3) + xs_lookup(E, kSih);
      return (D + (1.0f - F) * S) * 1.15f * (I == 4 ? 0.83f : 0.17f);
    }
    case 5: return xs_table(E, kAdelta, Tail::InvE);
    case 6: return F * xs_lookup(E, kSih2);
    case 7: return F * xs_lookup(E, kSih3);
    case 8: return F * xs_lookup(E, kSih);
    case 9: return F * xs_table(E, kSi, Tail::InvE);
    case 10: return xs_lookup(E, kSih3m);
    case 11:
      // A triangle of peak 1.9e-18 cm^2 at 9.5 eV between 8 and 11 eV.
      if (E > 8.0f && E <= 9.5f) return (E - 8.0f) / 1.5f * 1.9e-18f;
      if (E > 9.5f && E <= 11.0f) return (1.0f - (E - 9.5f) / 1.5f) * 1.9e-18f;
      return xs_lookup(E, kSih2m) + xs_lookup(E, kSihm);
    case 12: return 0.0f;
    default: return xs_table(E, kHalpha, Tail::InvE);  // 13
  }
}

float radical_xs(float E, int I, XsDescriptor& d, std::span<const XsRow, 1> row) {
  if (!xs_start(I, d, row)) return 0.0f;
  return gryzinski(E, d.THRESH, 4);
}

}  // namespace

float sih4_ionised_share(float E) { return 0.2f + 0.8f * (1.0f - std::max(0.0f, (100.0f - E) / 90.0f)); }

float sih4xs(float E, int I, XsDescriptor& d) { return hydride_xs(E, I, d, kSih4); }

float geh4xs(float E, int I, XsDescriptor& d) {
  if (xscalls.geh4xs_ICALLS == 0) {
    xscalls.geh4xs_ICALLS = 1;
    message(Sink::TerminalOnly, {"**** WARNING ****", "Electron impact cross sections for GeH4 are simply",
                                 "duplicates of those for SiH4."});
  }
  return hydride_xs(E, I, d, kGeh4);
}

float sih3xs(float E, int I, XsDescriptor& d) { return radical_xs(E, I, d, kSih3Rad); }
float sih2xs(float E, int I, XsDescriptor& d) { return radical_xs(E, I, d, kSih2Rad); }
float geh3xs(float E, int I, XsDescriptor& d) { return radical_xs(E, I, d, kGeh3); }
float geh2xs(float E, int I, XsDescriptor& d) { return radical_xs(E, I, d, kGeh2); }

float sih3pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kSih3p, hydride_recombination); }
float sih2pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kSih2p, hydride_recombination); }
float sih3npxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kSih3np, hydride_recombination); }
float sih4npxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kSih4np, hydride_recombination); }
float geh3pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kGeh3p, hydride_recombination); }
float geh2pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kGeh2p, hydride_recombination); }

}  // namespace duvo
