// Ethylene "C2H4" and acetylene "C2H2" (tables of log10 sigma over log10 E,
// no threshold test), their ions, and the model molecule "QZ" with box-shaped
// cross sections and its ion.
#include <algorithm>
#include <cmath>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// Every row but the momentum transfer cuts values below 1e-29 cm^2 (before
// the continuation, so a table that ends at -30 gives 0 above it).
const XsLogTab kC2h4Tab[7] = {
    {t::C2H4_EC2H4MT_E, t::C2H4_EC2H4MT_X, false, Tail::PowerLog, 1.5f},
    {t::C2H4_EC2H4V4_E, t::C2H4_EC2H4V4_X, true, Tail::Power, 2.0f},
    {t::C2H4_EC2H4V11_E, t::C2H4_EC2H4V11_X, true, Tail::Power, 2.0f},
    {t::C2H4_EC2H4E1_E, t::C2H4_EC2H4E1_X, true, Tail::PowerLog, 1.0f},
    {t::C2H4_EC2H4E2_E, t::C2H4_EC2H4E2_X, true, Tail::PowerLog, 1.0f},
    {t::C2H4_EC2H4E3_E, t::C2H4_EC2H4E3_X, true, Tail::PowerLog, 1.0f},
    {t::C2H4_EC2H4I_E, t::C2H4_EC2H4I_X, true, Tail::PowerLog, 1.0f},
};
const XsLogTab kC2h2Tab[9] = {
    {t::C2H2_EC2H2MT_E, t::C2H2_EC2H2MT_X, false, Tail::PowerLog, 1.5f},
    {t::C2H2_EC2H2V5_E, t::C2H2_EC2H2V5_X, true, Tail::Pow15},
    {t::C2H2_EC2H2V2_E, t::C2H2_EC2H2V2_X, true, Tail::Cube},
    {t::C2H2_EC2H2V3_E, t::C2H2_EC2H2V3_X, true, Tail::Cube},
    {t::C2H2_EC2H2E1_E, t::C2H2_EC2H2E1_X, true, Tail::InvE},
    {t::C2H2_EC2H2E2_E, t::C2H2_EC2H2E2_X, true, Tail::PowerLog, 1.0f},
    {t::C2H2_EC2H2E3_E, t::C2H2_EC2H2E3_X, true, Tail::InvE},
    {t::C2H2_EC2H2I_E, t::C2H2_EC2H2I_X, true, Tail::PowerLog, 1.0f},
    {t::C2H2_EC2H2DA_E, t::C2H2_EC2H2DA_X, true, Tail::PowerLog, 1.0f},
};

constexpr XsRow kC2h4[7] = {
    {"C2H4-MOMENTUM TRANSFER", "C2H4", 2018, 0.0f, 0.0f},
    {"C2H4-VIB EXCITATION V4", "C2H4", 2019, 0.102f, 1.5f},
    {"C2H4-VIB EXCITATION V11", "C2H4", 2020, 0.371f, 1.5f},
    {"C2H4-ELECTRONIC 1", "C2H4", 2021, 3.92f, 3.5f},
    {"C2H4-ELECTRONIC 2", "C2H4", 2022, 5.129f, 3.5f},
    {"C2H4-ELECTRONIC 3", "C2H4", 2023, 7.38f, 3.5f},
    {"C2H4-IONIZATION", "C2H4^", 2024, 10.507f, 5.0f, {}, {}, 1, 15.0f, 10.507f},
};
constexpr XsRow kC2h2[9] = {
    {"C2H2-MOMENTUM TRANSFER", "C2H2", 2008, 0.0f, 0.0f},
    {"C2H2-VIBRATIONAL EXCITATION V5", "C2H2", 2009, 0.091f, 1.5f},
    {"C2H2-VIBRATIONAL EXCITATION V2", "C2H2", 2010, 0.25f, 1.5f},
    {"C2H2-VIBRATIONAL EXCITATION V3", "C2H2", 2011, 0.42f, 1.5f},
    {"C2H2-ELECTRONIC 1", "C2H2", 2012, 2.0f, 3.5f},
    {"C2H2-ELECTRONIC 2", "C2H2", 2013, 5.1f, 3.5f},
    {"C2H2-ELECTRONIC 3", "C2H2", 2014, 8.07f, 3.5f},
    {"C2H2-IONIZATION", "C2H2^", 2015, 11.4f, 5.0f, {}, {}, 1, 15.0f, 11.4f},
    {"C2H2-ATTACHMENT", "C2H2-", 2477, 2.72f, 0.5f, {}, {}, -1},
};

// The recombination rows report the XNSCAT of the elastic row.
constexpr XsRow kC2h4p[2] = {
    {"C2H4+ -ELASTIC", "C2H4^", 2025, 0.0f, 0.5f},
    {"C2H4+ -RECOMBINATION", "C2H4", 2026, 0.001f, 0.5f, {}, {}, -1},
};
constexpr XsRow kC2h2p[2] = {
    {"C2H2+ -ELASTIC", "C2H2^", 2016, 0.0f, 0.5f},
    {"C2H2+ -RECOMBINATION", "C2H2", 2017, 0.001f, 0.5f, {}, {}, -1},
};
constexpr XsRow kQzp[2] = {
    {"QZ^ -ELASTIC", "QZ^", 999, 0.0f, 0.5f},
    {"QZ^ -RECOMBINATION", "QZ", 999, 0.001f, 0.5f, {}, {}, -1},
};
// Ionisation row 5 reports EBAR = EBION = 0.
constexpr XsRow kQz[5] = {
    {"QZ-MOMENTUM TRANSFER", "QZ", 999, 0.0f, 0.0f},
    {"QZ-DIS ATTACHMENT", "QZ-", 999, 4.0f, 0.0f, {}, {}, -1},
    {"QZ-VIBRATIONAL EXCITATION", "QZ", 999, 0.5f, 0.0f},
    {"QZ-ELECTRONIC  EXCITATION", "QZ", 999, 8.0f, 0.0f},
    {"QZ-IONIZATION", "QZ^", 999, 14.0f, 0.0f, {}, {}, 1},
};

// Recombination of C2H2+: 7e-15 (0.1/E) up to 0.1 eV, 3.0469e-15 (0.2/E)^1.2
// above (the two meet at 0.1 eV).
float c2h2p_recombination(float E, int) {
  return E <= 0.1f ? power_law_xs(7e-15f, 0.1f, 1.0f, E) : power_law_xs(3.0469e-15f, 0.2f, 1.2f, E);
}

}  // namespace

float c2h4xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kC2h4)) return 0.0f;
  return xs_table(E, kC2h4Tab[I - 1]);
}

float c2h2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kC2h2)) return 0.0f;
  return xs_table(E, kC2h2Tab[I - 1]);
}

float c2h4pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kC2h4p, molecular_recombination); }
float c2h2pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kC2h2p, c2h2p_recombination); }
float xqzpxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kQzp, molecular_recombination); }

float xqzxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kQz)) return 0.0f;
  switch (I) {
    case 1:  // E taken no lower than 1e-10 eV, as in the recombination laws
      return 2e-15f / std::sqrt(std::max(E, 1e-10f));
    case 2:
      return E >= 4.0f && E <= 9.0f ? 4e-19f : 0.0f;
    case 3:
      return E >= 1.0f && E <= 5.0f ? 5e-17f : 0.0f;
    case 4:
      return E >= 8.0f ? 1e-16f : 0.0f;
    default:
      return E >= 14.0f ? 1.2e-16f : 0.0f;
  }
}

}  // namespace duvo
