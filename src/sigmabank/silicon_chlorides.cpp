// The silicon chlorides "SICL4", "SICL3", "SICL2", "SICL" and the ion
// "SICL2^". Tables in units of 1e-16 cm^2; the ionisations are Gryzinski's
// with the row's threshold as binding energy.
#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// The ln(E)/E continuation written as XS(N) r ln(E) / ln(E(N)).
constexpr Tail kLn = Tail::PowerLog;

// SiCl4 ionises into SiCl2+ and two Cl, with EBAR its own threshold.
const MomentumAndIonisation kSicl4{{{{"SICL4-MOM TRANS", "SICL4", 3554, 0.0f, 0.0f},
                                   {"SICL4 IONIZATION", "SICL2^", 3555, 11.79f, 3.0f, "CL", "CL", 1, 11.79f, 11.79f}}},
                                   {t::SICL4_EMT_E, t::SICL4_EMT_X},
                                   10};
const MomentumAndIonisation kSicl3{{{{"SICL3-MOM TRANS", "SICL3", 3552, 0.0f, 0.0f},
                                   {"SICL3-IONIZATION", "SICL2^", 3553, 12.0f, 3.0f, "CL", {}, 1, 10.93f, 12.0f}}},
                                   {t::SICL3_EMT_E, t::SICL3_EMT_X},
                                   4};
const MomentumAndIonisation kSicl{{{{"SICL-MOM TRANS", "SICL", 842, 0.0f, 0.0f},
                                  {"SICL-IONIZATION", "SICL^", 843, 10.0f, 3.0f, {}, {}, 1, 10.93f, 10.0f}}},
                                  {t::SICL_EMT_E, t::SICL_EMT_X},
                                  4};

constexpr XsRow kSicl2[9] = {
    {"SICL2-MOM TRANS", "SICL2", 833, 0.0f, 0.0f},
    {"SICL2-A3B1", "SICL2", 3556, 2.25f, 2.5f},
    {"SICL2-3A2 (DISS)", "SICL", 834, 4.75f, 2.5f, "CL"},
    {"SICL2-A1B1", "SICL2", 3557, 4.8f, 2.5f},
    {"SICL2-3B2A (DISS)", "SICL", 835, 5.0f, 2.5f, "CL"},
    {"SICL2-3B2 (DISS)", "SICL", 836, 6.5f, 2.5f, "CL"},
    {"SICL2-1B2 (DISS)", "SICL", 837, 6.75f, 2.5f, "CL"},
    {"SICL2-1B1 (DISS)", "SICL", 838, 8.5f, 2.5f, "CL"},
    {"SICL2-IONIZATION", "SICL2^", 839, 10.93f, 3.0f, {}, {}, 1, 10.93f, 10.93f},
};
// The excitation tables of rows 2 to 8.
const XsTab kSicl2Exc[7] = {
    {t::SICL2_EA3B1_E, t::SICL2_EA3B1_X}, {t::SICL2_E3A2_E, t::SICL2_E3A2_X}, {t::SICL2_EA1B1_E, t::SICL2_EA1B1_X},
    {t::SICL2_E3B2A_E, t::SICL2_E3B2A_X}, {t::SICL2_E3B2_E, t::SICL2_E3B2_X}, {t::SICL2_E1B2_E, t::SICL2_E1B2_X},
    {t::SICL2_E1B1_E, t::SICL2_E1B1_X},
};

// The recombination leaves XNSCAT as it finds it: it reports the elastic
// row's 0.
constexpr XsRow kSicl2p[2] = {{"SICL2+ -ELASTIC", "SICL2^", 840, 0.0f, 0.0f},
                              {"SICL2+ -RECOMBINATION", "SICL", 841, 0.001f, 0.0f, {}, {}, -1}};

}  // namespace

float sicl4xs(float E, int I, XsDescriptor& d) { return momentum_and_ionisation(E, I, d, kSicl4); }
float sicl3xs(float E, int I, XsDescriptor& d) { return momentum_and_ionisation(E, I, d, kSicl3); }
float siclxs(float E, int I, XsDescriptor& d) { return momentum_and_ionisation(E, I, d, kSicl); }

float sicl2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kSicl2)) return 0.0f;
  if (I == 1) return 1e-16f * xs_table(E, {t::SICL2_EMT_E, t::SICL2_EMT_X}, Tail::InvE);
  if (I == 9) return gryzinski(E, d.THRESH, 6);
  const XsTab& T = kSicl2Exc[I - 2];
  return 1e-16f * xs_table(E, T.E, T.X, kLn, 1.0f);
}

float sicl2pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kSicl2p, molecular_recombination); }

}  // namespace duvo
