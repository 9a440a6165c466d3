// Hydrogen bromide, two independent sets. The first, "HBR", "HBRV1" and the
// ion "HBR^", keeps log10 tables interpolated log-log; the vibrational
// excitations are cut off above 5 eV. The second, "HBRA" and its levels
// "HBRAV1" to "HBRAV3" (0.3 eV apart), keeps linear tables up to 10 keV
// whose tails fall as integer powers of the energy; a level borrows its
// momentum transfer, dissociations and ionisation from "HBRA" at the energy
// raised by its vibrational energy, and de-excites by detailed balance.
#include <cmath>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// ---------------------------------------------------------------- first set

// Lookup in a log10 table with the energy raised to the first table energy.
float hbr_log(float E, std::span<const float> LE, std::span<const float> LX, Tail tail, bool cut) {
  return log_table_xs(E, LE, LX, std::pow(10.0f, LE.front()), cut, tail);
}

// A row that gives nothing below its threshold, then the cut lookup.
float hbr_above(float E, float T, std::span<const float> LE, std::span<const float> LX) {
  return E < T ? 0.0f : hbr_log(E, LE, LX, Tail::Clamp, true);
}

// A vibrational excitation: nothing below the threshold or above 5 eV.
float hbr_window(float E, float T, std::span<const float> LE, std::span<const float> LX) {
  return E > 5.0f ? 0.0f : hbr_above(E, T, LE, LX);
}

// Rows 1, 5, 6, 7 and 9, the same in "HBR" and "HBRV1".
float hbr_shared(float E, int I, float T) {
  switch (I) {
    case 1:
      return hbr_log(E, t::HBR_EHBRMT_E, t::HBR_EHBRMT_X, Tail::LnE, false);
    case 5:
      return hbr_above(E, T, t::HBR_EHBRDA3PI_E, t::HBR_EHBRDA3PI_X);
    case 6:
      return hbr_above(E, T, t::HBR_EHBRDA1PI_E, t::HBR_EHBRDA1PI_X);
    case 7:
      return hbr_above(E, T, t::HBR_EHBRDT3S_E, t::HBR_EHBRDT3S_X);
    default:
      return hbr_log(E, t::HF_EHFI_E, t::HF_EHFI_X, Tail::LnE, true);  // row 9: HF's ionisation table
  }
}

constexpr XsRow kHbr[9] = {
    {"HBR-MOMENTUM TRANSFER", "HBR", 964, 0.0f, 0.0f},
    {"HBR-VIBRATIONAL EXCITE 0-1", "HBRV1", 965, 0.303f, 1.5f},
    {"HBR-VIBRATIONAL EXCITE 0-2", "HBRV2", 966, 0.603f, 1.5f},
    {"HBR-VIBRATIONAL EXCITE 0-3", "HBRV3", 967, 0.903f, 1.5f},
    {"HBR-DIS EXCITE a3PI", "BR", 968, 6.6f, 2.5f, "H"},
    {"HBR-DIS EXCITE A1PI", "BR", 969, 4.34f, 2.5f, "H"},
    {"HBR-DIS EXCITE t3SIGMA^", "BR", 970, 9.3f, 2.5f, "H"},
    {"HBR-DIS ATTACHMENT BR-", "BR-", 971, 0.0791f, 0.0f, "H", {}, -1},
    {"HBR-IONIZATION", "HBR^", 972, 12.74f, 5.0f, {}, {}, 1, 15.0f, 12.74f},
};
constexpr XsRow kHbrv1[9] = {
    {"HBR-MOMENTUM TRANSFER", "HBRV1", 973, 0.0f, 0.0f},
    {"HBR-VIBRATIONAL DEXCITE 1-0", "HBR", 974, -0.303f, 0.0f},
    {"HBR-VIBRATIONAL EXCITE 1-2", "HBRV2", 975, 0.306f, 1.5f},
    {"HBR-VIBRATIONAL EXCITE 1-3", "HBRV3", 976, 0.58f, 1.5f},
    {"HBR-DIS EXCITE a3PI", "BR", 977, 6.6f, 2.5f, "H"},
    {"HBR-DIS EXCITE A1PI", "BR", 978, 4.34f, 2.5f, "H"},
    {"HBR-DIS EXCITE t3SIGMA^", "BR", 979, 9.3f, 2.5f, "H"},
    {"HBR-DIS ATTACHMENT V1", "BR-", 980, 0.0791f, 0.0f, "H", {}, -1},
    {"HBR-IONIZATION", "HBR^", 981, 12.74f, 5.0f, {}, {}, 1, 15.0f, 12.74f},
};
// The recombination row leaves XNSCAT as on the elastic row.
constexpr XsRow kHbrp[2] = {
    {"HBR+ -ELASTIC", "HBR^", 1005, 0.0f, 0.0f},
    {"HBR+ -RECOMBINATION", "BR", 1006, 0.001f, 0.0f, "H", {}, -1},
};

// --------------------------------------------------------------- second set

constexpr float kM2 = 1e4f;     // tables stored in m^2
constexpr float kE16 = 1e-16f;  // tables stored in 1e-16 cm^2

// An own table row: 0 below the threshold (E equal to it passes), the
// lookup times the unit, the row's tail above the last energy.
float hbra_table(float E, float T, std::span<const float> EARR, std::span<const float> XARR, float unit, Tail tail,
                 float k = 0.0f) {
  return E < T ? 0.0f : xs_table(E, EARR, XARR, tail, k) * unit;
}

constexpr XsRow kHbra[10] = {
    {"HBRA-MOMENTUM TRANSFER", "HBRA", 3231, 0.0f, 0.0f},
    {"HBRA-DISS ATTACHMENT", "BR-", 3232, 0.38f, 0.0f, "H1", {}, -1},
    {"HBRA-VIB 1", "HBRAV1", 3233, 0.3f, 1.5f},
    {"HBRA-VIB 2", "HBRAV2", 3234, 0.6f, 1.5f},
    {"HBRA-VIB 3", "HBRAV3", 3235, 0.9f, 1.5f},
    {"HBRA-DISS EXC a 3PI", "BR", 3236, 6.56f, 2.5f, "H1"},
    {"HBRA-DISS EXC A 1PI", "BR", 3237, 7.5f, 2.5f, "H1"},
    {"HBRA-DISS EXC t 3SIGMA+", "BR", 3238, 12.96f, 2.5f, "H1"},
    {"HBRA-EFFECTIVE DISS EXC", "BR", 3239, 8.75f, 2.5f, "H1"},
    {"HBRA-IONIZATION", "HBR^", 3240, 11.67f, 2.5f, {}, {}, 1},
};
constexpr XsRow kHbrav1[10] = {
    {"HBRAV1-MOMENTUM TRANSFER", "HBRAV1", 3241, 0.0f, 0.0f},
    {"HBRAV1-DISS ATTACHMENT", "BR-", 3242, 0.09f, 0.0f, "H1", {}, -1},
    {"HBRAV1-VIB 1->2", "HBRAV2", 3243, 0.3f, 1.5f},
    {"HBRAV1-VIB 1->3", "HBRAV3", 3244, 0.6f, 1.5f},
    {"HBRAV1-SUPER ELASTIC TO HBRA", "HBRA", 3245, -0.3f, 1.5f},
    {"HBRAV1-DISS EXC a 3PI", "BR", 3246, 6.26f, 2.5f, "H1"},
    {"HBRAV1-DISS EXC A 1PI", "BR", 3247, 7.2f, 2.5f, "H1"},
    {"HBRAV1-DISS EXC t 3SIGMA+", "BR", 3248, 12.66f, 2.5f, "H1"},
    {"HBRAV1-EFFECTIVE DISS EXC", "BR", 3249, 8.45f, 2.5f, "H1"},
    {"HBRAV1-IONIZATION", "HBR^", 3250, 11.37f, 2.5f, {}, {}, 1},
};
constexpr XsRow kHbrav2[10] = {
    {"HBRAV2-MOMENTUM TRANSFER", "HBRAV2", 3251, 0.0f, 0.0f},
    {"HBRAV2-DISS ATTACHMENT", "BR-", 3252, 0.0f, 0.0f, "H1", {}, -1},
    {"HBRAV2-VIB 2->3", "HBRAV3", 3253, 0.3f, 1.5f},
    {"HBRAV2-SUPER ELASTIC TO HBRAV1", "HBRAV1", 3254, -0.3f, 1.5f},
    {"HBRAV2-SUPER ELASTIC TO HBRA", "HBRA", 3255, -0.6f, 1.5f},
    {"HBRAV2-DISS EXC a 3PI", "BR", 3256, 5.96f, 2.5f, "H1"},
    {"HBRAV2-DISS EXC A 1PI", "BR", 3257, 6.9f, 2.5f, "H1"},
    {"HBRAV2-DISS EXC t 3SIGMA+", "BR", 3258, 12.36f, 2.5f, "H1"},
    {"HBRAV2-EFFECTIVE DISS EXC", "BR", 3259, 8.15f, 2.5f, "H1"},
    {"HBRAV2-IONIZATION", "HBR^", 3260, 11.07f, 2.5f, {}, {}, 1},
};
constexpr XsRow kHbrav3[10] = {
    {"HBRAV3-MOMENTUM TRANSFER", "HBRAV3", 3261, 0.0f, 0.0f},
    {"HBRAV3-DISS ATTACHMENT", "BR-", 3262, 0.0f, 0.0f, "H1", {}, -1},
    {"HBRAV3-SUPER ELASTIC TO HBRAV2", "HBRAV2", 3263, -0.3f, 1.5f},
    {"HBRAV3-SUPER ELASTIC TO HBRAV1", "HBRAV1", 3264, -0.6f, 1.5f},
    {"HBRAV3-SUPER ELASTIC TO HBRA", "HBRA", 3265, -0.9f, 1.5f},
    {"HBRAV3-DISS EXC a 3PI", "BR", 3266, 5.66f, 2.5f, "H1"},
    {"HBRAV3-DISS EXC A 1PI", "BR", 3267, 6.6f, 2.5f, "H1"},
    {"HBRAV3-DISS EXC t 3SIGMA+", "BR", 3268, 12.06f, 2.5f, "H1"},
    {"HBRAV3-EFFECTIVE DISS EXC", "BR", 3269, 7.85f, 2.5f, "H1"},
    {"HBRAV3-IONIZATION", "HBR^", 3270, 10.77f, 2.5f, {}, {}, 1},
};

// Rows 1 and 6 to 10 of a level: "HBRA" at E (momentum transfer) or at E
// raised by the level's vibrational energy.
float hbra_borrowed(float E, int I, float vib) { return borrowed(hbraxs, I, I == 1 ? E : E + vib); }

}  // namespace

float hbrxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kHbr)) return 0.0f;
  const float T = d.THRESH;
  switch (I) {
    case 2:
      return hbr_window(E, T, t::HBR_EHBRV01_E, t::HBR_EHBRV01_X);
    case 3:
      return hbr_window(E, T, t::HBR_EHBRV02_E, t::HBR_EHBRV02_X);
    case 4:
      return hbr_window(E, T, t::HBR_EHBRV03_E, t::HBR_EHBRV03_X);
    case 8:
      return hbr_above(E, T, t::HBR_EHBRDBR_E, t::HBR_EHBRDBR_X);
    default:
      return hbr_shared(E, I, T);
  }
}

float hbrv1xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kHbrv1)) return 0.0f;
  const float T = d.THRESH;
  switch (I) {
    case 2:
      return superelastic_at(hbrxs, 2, E + 0.303f, E, 0.001f);
    case 3:
      return hbr_window(E, T, t::HBR_EHBRV12_E, t::HBR_EHBRV12_X);
    case 4:
      return hbr_window(E, T, t::HBR_EHBRV13_E, t::HBR_EHBRV13_X);
    case 8:
      return hbr_above(E, T, t::HBR_EHBRDV1_E, t::HBR_EHBRDV1_X);
    default:
      return hbr_shared(E, I, T);
  }
}

float hbrpxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kHbrp, molecular_recombination); }

float hbraxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kHbra)) return 0.0f;
  const float T = d.THRESH;
  switch (I) {
    case 1:
      return xs_table(E, t::HBRA_EMT_E, t::HBRA_EMT_X, Tail::InvE) * kM2;
    case 2:
      return hbra_table(E, T, t::HBRA_EDA_E, t::HBRA_EDA_X, kM2, Tail::PowerLog, 7.0f);
    case 3:
      return hbra_table(E, T, t::HBRA_EVIB1_E, t::HBRA_EVIB1_X, kE16, Tail::PowerLog, 5.0f);
    case 4:
      return hbra_table(E, T, t::HBRA_EVIB2_E, t::HBRA_EVIB2_X, kM2, Tail::PowerLog, 5.0f);
    case 5:
      return hbra_table(E, T, t::HBRA_EVIB3_E, t::HBRA_EVIB3_X, kM2, Tail::PowerLog, 5.0f);
    case 6:
      return hbra_table(E, T, t::HBRA_EEXC1_E, t::HBRA_EEXC1_X, kM2, Tail::InvE);
    case 7:
      return hbra_table(E, T, t::HBRA_EEXC2_E, t::HBRA_EEXC2_X, kM2, Tail::InvE);
    case 8:
      return hbra_table(E, T, t::HBRA_EEXC3_E, t::HBRA_EEXC3_X, kM2, Tail::InvE);
    case 9:
      return hbra_table(E, T, t::HBRA_EEFFEXC_E, t::HBRA_EEFFEXC_X, kM2, Tail::InvE);
    default:
      return hbra_table(E, T, t::HBRA_EIZ_E, t::HBRA_EIZ_X, kM2, Tail::InvE);
  }
}

float hbrav1xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kHbrav1)) return 0.0f;
  const float T = d.THRESH;
  switch (I) {
    case 2:
      return hbra_table(E, T, t::HBRA_EDAV1_E, t::HBRA_EDAV1_X, kE16, Tail::PowerLog, 10.0f);
    case 3:
      return hbra_table(E, T, t::HBRA_EV12_E, t::HBRA_EV12_X, kE16, Tail::PowerLog, 10.0f);
    case 4:
      return hbra_table(E, T, t::HBRA_EV13_E, t::HBRA_EV13_X, kE16, Tail::PowerLog, 10.0f);
    case 5:
      return superelastic_at(hbraxs, 3, E + 0.3001f, E, 0.001f);
    default:
      return hbra_borrowed(E, I, 0.3f);
  }
}

float hbrav2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kHbrav2)) return 0.0f;
  const float T = d.THRESH;
  switch (I) {
    case 2:
      // The power-and-log tail beyond 0.89 eV is cut off above 0.99 eV.
      if (E > 0.99f) return 0.0f;
      return hbra_table(E, T, t::HBRA_EDAV2_E, t::HBRA_EDAV2_X, kE16, Tail::PowerLog, 9.0f);
    case 3:
      return hbra_table(E, T, t::HBRA_EV23_E, t::HBRA_EV23_X, kE16, Tail::PowerLog, 7.0f);
    case 4:
      return superelastic_at(hbrav1xs, 3, E + 0.3001f, E, 0.001f);
    case 5:
      return superelastic_at(hbraxs, 4, E + (0.6f + 0.0001f), E, 0.001f);
    default:
      return hbra_borrowed(E, I, 0.6f);
  }
}

float hbrav3xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kHbrav3)) return 0.0f;
  switch (I) {
    case 2:
      return borrowed(hbrav2xs, 2, E);
    case 3:
      return superelastic_at(hbrav2xs, 3, E + 0.3001f, E, 0.001f);
    case 4:
      return superelastic_at(hbrav1xs, 4, E + (0.6f + 0.0001f), E, 0.001f);
    case 5:
      return superelastic_at(hbraxs, 5, E + 0.9001f, E, 0.001f);
    default:
      return hbra_borrowed(E, I, 0.9f);
  }
}

}  // namespace duvo
