// Helium: the lumped model ("HE", "HE*", "HE**", "HE***"), the reduced
// analytic model "HEZ", the ions "HE^" and "HE2^", and the level-resolved
// model ("HE0" and six excited levels).
#include <algorithm>
#include <cmath>

#include "sigmabank/species.h"
#include "sigmabank/xsec_tables.h"
#include "sigmabank/xsformulas.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// Downward process of the lumped model: the lower state's excitation of this
// state at E + D, times (E + D) / (E + 0.001); no weight factor.
float lumped_downward(SpeciesXsFn lower, int k, float E, float D) {
  XsDescriptor scratch;
  const float EE = E + D;
  return lower(EE, k, scratch) * EE / (E + 0.001f);
}

// Elastic process of the lumped excited states: the ground-state table with
// no fall-off beyond its last point.
float lumped_elastic(float E, XsDescriptor& d) {
  d.XNSCAT = 0.75f;
  d.IUNK = 11;
  return xintrp(E, t::HE_EELAS_E, t::HE_EELAS_X) * 1e-16f;
}

float lumped_ionisation(float E, float EJ, XsDescriptor& d) {
  d.ICOLION = 1;
  d.EBAR = 12.0f;
  d.EBION = EJ;
  if (E <= EJ) return 0.0f;
  return vriens(E, EJ, 1.0f);
}

// Common start of the lumped excited states; false for a process number
// beyond the species' five.
bool lumped_start(int I, XsDescriptor& d, const ProcessRow (&rows)[5]) {
  if (I < 1 || I > 5) {
    no_process(d);
    return false;
  }
  const ProcessRow& r = rows[I - 1];
  set_process(d, r.CTIT, r.SPCGIVEA, r.ISPCOL);
  d.ICOLION = 0;
  d.XNSCAT = 2.5f;
  d.THRESH = r.THRESH;
  d.EBAR = 0.0f;
  d.EBION = 0.0f;
  if (r.THRESH < 0.0f) d.XNSCAT = 1.5f;
  return true;
}

constexpr ProcessRow kHeRows[5] = {
    {"HE-ELASTIC", "HE", 1048, 0.0f},
    {"HE > HE*  (3S(j1))", "HE*", 461, 19.8f},
    {"HE > HE** (1P0(j1)", "HE**", 462, 21.2f},
    {"HE > HE***(3P)", "HE***", 2397, 23.0f},
    {"HE > HE^", "HE^", 463, 24.58f},
};
constexpr ProcessRow kHesRows[5] = {
    {"HE* MOMT", "HE*", 1049, 0.0f},      {"HE* > HE**", "HE**", 464, 1.4f}, {"HE* > HE***", "HE***", 2398, 3.2f},
    {"HE* > HE", "HE", 468, -19.8f},      {"HE* > HE^", "HE^", 465, 4.78f},
};
constexpr ProcessRow kHessRows[5] = {
    {"HE** MOMT", "HE**", 2399, 0.0f},    {"HE** > HE***", "HE***", 2400, 1.8f}, {"HE** > HE*", "HE*", 2401, -1.4f},
    {"HE** > HE", "HE", 2402, -21.2f},    {"HE** > HE^", "HE^", 466, 3.38f},
};
constexpr ProcessRow kHesssRows[5] = {
    {"HE*** MOMT", "HE***", 2403, 0.0f}, {"HE*** > HE**", "HE**", 2404, -1.8f}, {"HE*** > HE*", "HE*", 2405, -3.2f},
    {"HE*** > HE", "HE", 2406, -23.0f},  {"HE*** > HE^", "HE^", 2407, 1.58f},
};
constexpr ProcessRow kHezRows[3] = {
    {"HEZ-MOMENTUM TRANSFER", "HEZ", 1048, 0.0f},
    {"HEZ-EXCITATION", "HEZ*", 461, 19.8f},
    {"HEZ-IONIZATION", "HEZ^", 463, 24.5f},
};

// Ground-state table with the ln(E)/E fall-off beyond its last point, in
// 32-bit reals as XN u (EN / ln EN) (ln E / E).
float he_table(float E, std::span<const float> EARR, std::span<const float> XARR, float unit) {
  const float EN = EARR.back();
  if (E <= EN) return xintrp(E, EARR, XARR) * unit;
  return XARR.back() * unit * (EN / std::log(EN)) * (std::log(E) / E);
}

// ----------------------------------------------------------- resolved levels
constexpr float kHeLevels[8] = {0.0f, 19.82f, 20.62f, 20.96f, 21.22f, 22.72f, 23.0f, 24.59f};  // EHELEVELS
constexpr ProcessRow kHe0Rows[8] = {
    {"HE0-ELASTIC", "HE0", 2828, 0.0f},
    {"HE0 > HE23S (2S-3S1)", "HE23S", 2829, 19.82f},
    {"HE0 > HE21S (2S-1S0)", "HE21S", 2830, 20.62f},
    {"HE0 > HE23P (2P-3P)", "HE23P", 2831, 20.96f},
    {"HE0 > HE21P (2P-1P0)", "HE21P", 2832, 21.22f},
    {"HE0 > HE3S  (3S-1S0)", "HE3S", 2833, 22.72f},
    {"HE0 > HE3P  (3P-higher)", "HE3P", 2834, 23.0f},
    {"HE0 > HE^", "HE^", 2835, 24.59f},
};

// How process k of an excited level is computed.
enum class Kind { Elastic, Down, Forbidden, Drawin, ForbiddenDrawin, Vriens };
struct LevelProcess {
  std::string_view CTIT;
  std::string_view SPCGIVEA;
  float THRESH;
  Kind kind;
  SpeciesXsFn lower = nullptr;  // Down: function of the lower level
  float value = 0.0f;           // Down: ratio; Drawin: oscillator strength
  float times = 1.0f;           // Drawin: multiplier
};
struct HeLevel {
  int L;  // index of the level in the ladder (1 = HE0)
  int ispcol_first;
  LevelProcess p[8];
};

const HeLevel kHe23S = {2, 2836,
                        {{"HE23S-ELASTIC", "HE23S", 0.0f, Kind::Elastic},
                         {"HE23S > HE0", "HE0", -19.82f, Kind::Down, he0xs, 0.33333334f},
                         {"HE23S > HE21S (2S-1S0)", "HE21S", 0.8f, Kind::Forbidden},
                         {"HE23S > HE23P (2P-3P)", "HE23P", 1.14f, Kind::Drawin, nullptr, 0.1f},
                         {"HE23S > HE21P (2P-1P0)", "HE21P", 1.4f, Kind::Drawin, nullptr, 0.02f},
                         {"HE23S > HE3S  (3S-1S0)", "HE3S", 2.9f, Kind::Forbidden},
                         {"HE23S > HE3P  (3P-higher)", "HE3P", 3.18f, Kind::Drawin, nullptr, 0.1f, 5.0f},
                         {"HE23S > HE^", "HE^", 4.77f, Kind::Vriens}}};
const HeLevel kHe21S = {3, 2844,
                        {{"HE21S-ELASTIC", "HE21S", 0.0f, Kind::Elastic},
                         {"HE21S > HE23S (2S-3S1)", "HE23S", -0.8f, Kind::Down, he23sxs, 3.0f},
                         {"HE21S > HE0", "HE0", -20.62f, Kind::Down, he0xs, 3.0f},
                         {"HE21S > HE23P (2P-3P)", "HE23P", 0.34f, Kind::Forbidden},
                         {"HE21S > HE21P (2P-1P0)", "HE21P", 0.6f, Kind::Drawin, nullptr, 0.1f},
                         {"HE21S > HE3S  (3S-1S0)", "HE3S", 2.1f, Kind::Forbidden},
                         {"HE21S > HE3P  (3P-higher)", "HE3P", 2.38f, Kind::Drawin, nullptr, 0.1f, 5.0f},
                         {"HE21S > HE^", "HE^", 3.97f, Kind::Vriens}}};
const HeLevel kHe23P = {4, 2852,
                        {{"HE23P-ELASTIC", "HE23P", 0.0f, Kind::Elastic},
                         {"HE23P > HE23S (2S-3S1)", "HE23S", -1.14f, Kind::Down, he23sxs, 0.33333334f},
                         {"HE23P > HE21S (2S-1S0", "HE21S", -0.34f, Kind::Down, he21sxs, 0.11111111f},
                         {"HE23P > HE0", "HE0", -20.96f, Kind::Down, he0xs, 0.11111111f},
                         {"HE23P > HE21P (2P-1P0)", "HE21P", 0.26f, Kind::Forbidden},
                         {"HE23P > HE3S  (3S-1S0)", "HE3S", 1.76f, Kind::Drawin, nullptr, 0.1f},
                         {"HE23P > HE3P  (3P-higher)", "HE3P", 2.04f, Kind::Drawin, nullptr, 0.1f, 5.0f},
                         {"HE23P > HE^", "HE^", 3.63f, Kind::Vriens}}};
const HeLevel kHe21P = {5, 2860,
                        {{"HE21P-ELASTIC", "HE21P", 0.0f, Kind::Elastic},
                         {"HE21P > HE23S (2S-3S1)", "HE23S", -1.4f, Kind::Down, he23sxs, 1.0f},
                         {"HE21P > HE21S (2S-1S0", "HE21S", -0.6f, Kind::Down, he21sxs, 0.33333334f},
                         {"HE21P > HE23P (2P-3P)", "HE23P", -0.26f, Kind::Down, he23pxs, 3.0f},
                         {"HE21P > HE0", "HE0", -21.22f, Kind::Down, he0xs, 0.33333334f},
                         {"HE21P > HE3S  (3S-1S0)", "HE3S", 1.5f, Kind::ForbiddenDrawin, nullptr, 0.1f},
                         {"HE21P > HE3P  (3P-higher)", "HE3P", 1.78f, Kind::Drawin, nullptr, 0.1f, 5.0f},
                         {"HE21P > HE^", "HE^", 3.37f, Kind::Vriens}}};
const HeLevel kHe3S = {6, 2868,
                       {{"HE3S-ELASTIC", "HE3S", 0.0f, Kind::Elastic},
                        {"HE3S > HE23S (2S-3S1)", "HE23S", -2.9f, Kind::Down, he23sxs, 0.75f},
                        {"HE3S > HE21S (2S-1S0", "HE21S", -2.1f, Kind::Down, he21sxs, 0.25f},
                        {"HE3S > HE23P (2P-3P)", "HE23P", -1.76f, Kind::Down, he23pxs, 2.25f},
                        {"HE3S > HE21P (EP-1P0)", "HE21P", -1.5f, Kind::Down, he21pxs, 0.75f},
                        {"HE3S > HE0", "HE0", -22.72f, Kind::Down, he0xs, 0.25f},
                        {"HE3S > HE3P  (3P-higher)", "HE3P", 0.28f, Kind::Drawin, nullptr, 0.01f, 2.0f},
                        {"HE3S > HE^", "HE^", 1.87f, Kind::Vriens}}};
const HeLevel kHe3P = {7, 2876,
                       {{"HE3P-ELASTIC", "HE3P", 0.0f, Kind::Elastic},
                        {"HE3P > HE23S (2S-3S1)", "HE23S", -3.18f, Kind::Down, he23sxs, 0.15f},
                        {"HE3P > HE21S (2S-1S0", "HE21S", -2.38f, Kind::Down, he21sxs, 0.05f},
                        {"HE3P > HE23P (2P-3P)", "HE23P", -2.04f, Kind::Down, he23pxs, 0.45f},
                        {"HE3P > HE21P (2P-1P0)", "HE21P", -1.78f, Kind::Down, he21pxs, 0.15f},
                        {"HE3P > HE3S  (3S-1S0)", "HE3S", -0.28f, Kind::Down, he3sxs, 0.2f},
                        {"HE3P > HE0", "HE0", -23.0f, Kind::Down, he0xs, 0.05f},
                        {"HE3P > HE^", "HE^", 1.59f, Kind::Vriens}}};

float he_level(float E, int I, XsDescriptor& d, const HeLevel& lev) {
  if (I < 1 || I > 8) {
    no_process(d);
    return 0.0f;
  }
  const LevelProcess& p = lev.p[I - 1];
  set_process(d, p.CTIT, p.SPCGIVEA, lev.ispcol_first + I - 1);
  d.ICOLION = 0;
  d.THRESH = p.THRESH;
  d.XNSCAT = I == 1 ? 0.05f : 3.0f;
  d.EBAR = 0.0f;
  d.EBION = 0.0f;
  const float THRESH = p.THRESH;
  switch (p.kind) {
    case Kind::Elastic: return 5e-15f;
    case Kind::Down: {
      // Detailed balance: the lower level's excitation of this level (its
      // process L) at the energy raised by the gap and 0.0001 eV.
      XsDescriptor scratch;
      const float EE = (E + 0.0001f) + std::fabs(THRESH);
      const float low = p.lower(EE, lev.L, scratch);
      if (p.value == 1.0f) return low * EE / (E + 0.001f);
      return low * ((EE / (E + 0.001f)) * p.value);
    }
    case Kind::Forbidden: return general_forbidden_xs(E, THRESH, 1.0f);
    case Kind::Drawin: {
      const float xs = drawin_xs(E, THRESH, p.value, 1.0f, 1.0f);
      return p.times == 1.0f ? xs : xs * p.times;
    }
    case Kind::ForbiddenDrawin: {
      const float THRESHA = THRESH + 0.2f;
      return general_forbidden_xs(E, THRESH, 1.0f) + drawin_xs(E, THRESHA, p.value, 1.0f, 1.0f);
    }
    case Kind::Vriens:
    default:
      d.ICOLION = 1;
      d.EBAR = 15.8f;
      d.EBION = THRESH;
      if (THRESH > E) return 0.0f;
      return vriens(E, THRESH, 1.0f);
  }
}

}  // namespace

// ----------------------------------------------------------- lumped model
float hexs(float E, int I, XsDescriptor& d) {
  if (I < 1 || I > 5) {
    no_process(d);
    return 0.0f;
  }
  const ProcessRow& r = kHeRows[I - 1];
  set_process(d, r.CTIT, r.SPCGIVEA, r.ISPCOL);
  d.THRESH = r.THRESH;
  d.XNSCAT = 0.0f;
  d.ICOLION = 0;
  d.EBAR = 0.0f;
  d.EBION = 0.0f;
  switch (I) {
    case 1:
      d.XNSCAT = 0.75f;
      d.IUNK = 11;
      return he_table(E, t::HE_EELAS_E, t::HE_EELAS_X, 1e-16f);
    case 2: d.XNSCAT = 3.0f; return he_table(E, t::HE_EEL1_E, t::HE_EEL1_X, 1.0f);
    case 3: d.XNSCAT = 3.0f; return he_table(E, t::HE_EEL2_E, t::HE_EEL2_X, 1.0f);
    case 4: d.XNSCAT = 3.0f; return he_table(E, t::HE_E31P_E, t::HE_E31P_X, 1.0f);
    default:
      d.XNSCAT = 3.0f;
      d.ICOLION = 1;
      d.EBAR = 15.8f;
      d.EBION = 24.58f;
      return he_table(E, t::HE_EION_E, t::HE_EION_X, 8.79e-17f);
  }
}

float hesxs(float E, int I, XsDescriptor& d) {
  if (!lumped_start(I, d, kHesRows)) return 0.0f;
  switch (I) {
    case 1: return lumped_elastic(E, d);
    case 2: {
      float xs = xintrp(E, t::HE_E23S23P_E, t::HE_E23S23P_X);
      if (E > 291.5f) xs *= 291.5f / E;
      return xs;
    }
    case 3: {
      const float EE = E - 0.18f;
      float xs = xintrp(EE, t::HE_E23S21P_E, t::HE_E23S21P_X);
      if (EE > 96.28f) {
        const float q = 96.28f / EE;
        xs *= q * q;
      }
      return xs;
    }
    case 4: return lumped_downward(hexs, 2, E, 19.81f);
    default: return lumped_ionisation(E, 4.78f, d);
  }
}

float hessxs(float E, int I, XsDescriptor& d) {
  if (!lumped_start(I, d, kHessRows)) return 0.0f;
  switch (I) {
    case 1: return lumped_elastic(E, d);
    case 2: {
      const float u = E / 1.8f;
      if (u <= 1.0f) return 0.0f;
      return 2.6442002e-16f * (u - 1.0f) * std::log(1.25f * u) / (u * u);
    }
    case 3: return lumped_downward(hesxs, 2, E, 1.51f);
    case 4: return lumped_downward(hexs, 3, E, 21.21f);
    default: return lumped_ionisation(E, 3.38f, d);
  }
}

float hesssxs(float E, int I, XsDescriptor& d) {
  if (!lumped_start(I, d, kHesssRows)) return 0.0f;
  switch (I) {
    case 1: return lumped_elastic(E, d);
    case 2: return lumped_downward(hessxs, 2, E, 1.81f);
    case 3: return lumped_downward(hesxs, 3, E, 3.21f);
    case 4: return lumped_downward(hexs, 4, E, 23.01f);
    default: return lumped_ionisation(E, 1.58f, d);
  }
}

float hezxs(float E, int I, XsDescriptor& d) {
  if (I < 1 || I > 3) {
    no_process(d);
    return 0.0f;
  }
  const ProcessRow& r = kHezRows[I - 1];
  set_process(d, r.CTIT, r.SPCGIVEA, r.ISPCOL);
  d.XNSCAT = 0.0f;
  d.THRESH = r.THRESH;
  d.ICOLION = 0;
  d.EBION = 0.0f;
  d.EBAR = 0.0f;
  switch (I) {
    case 1: return 8.5e-15f * std::pow(E + 10.0f, -1.1f);
    case 2:
      if (E < 19.8f) return 0.0f;
      if (E < 27.0f) return (E - 19.8f) * 2.08e-18f;
      return 3.4e-15f / (E + 200.0f);
    default:
      d.ICOLION = 1;
      d.EBAR = 15.8f;
      if (E < 24.5f) return 0.0f;
      return std::pow(E + 300.0f, -1.2f) * (1e-13f * (E - 24.5f) / (E + 50.0f));
  }
}

// Ions: process 1 is Coulomb momentum transfer, process 2 recombination
// 7.21e-21 / E (held finite at E = 0). Fills the descriptors of both rows;
// false for a process the ion does not have.
static bool ion_rows(int I, XsDescriptor& d, const ProcessRow (&kRows)[2]) {
  if (I < 1 || I > 2) {
    no_process(d);
    return false;
  }
  set_process(d, kRows[I - 1].CTIT, kRows[I - 1].SPCGIVEA, kRows[I - 1].ISPCOL);
  d.EBAR = 0.0f;
  d.EBION = 0.0f;
  d.THRESH = kRows[I - 1].THRESH;
  d.XNSCAT = I == 1 ? 0.0f : 2.5f;
  d.ICOLION = I == 1 ? 0 : -1;
  return true;
}

float hepxs(float E, int I, XsDescriptor& d) {
  constexpr ProcessRow kRows[2] = {{"HE+ -ELASTIC", "HE^", 1050, 0.0f}, {"HE+ -RECOMBINATION", "HE*", 1051, 1.0e-4f}};
  if (!ion_rows(I, d, kRows)) return 0.0f;
  return I == 1 ? coulomb_momentum_xs(E) : inverse_energy_xs(7.21e-21f, E);
}

float he2pxs(float E, int I, XsDescriptor& d) {
  constexpr ProcessRow kRows[2] = {{"HE2+ -ELASTIC", "HE2^", 2826, 0.0f},
                                   {"HE2+ -RECOMBINATION", "HE", 2827, 1.0e-4f}};
  if (!ion_rows(I, d, kRows)) return 0.0f;
  if (I == 1) return coulomb_momentum_xs(E);
  // The molecular ion recombines into two atoms, one of them excited.
  d.PRODUCTS[1] = "HE*";
  d.NPROD = 2;
  return inverse_energy_xs(7.21e-21f, E);
}

// ----------------------------------------------------------- resolved levels
float he0xs(float E, int I, XsDescriptor& d) {
  if (I < 1 || I > 8) {
    no_process(d);
    return 0.0f;
  }
  const ProcessRow& r = kHe0Rows[I - 1];
  set_process(d, r.CTIT, r.SPCGIVEA, r.ISPCOL);
  d.THRESH = kHeLevels[I - 1];
  d.XNSCAT = 3.0f;
  d.ICOLION = 0;
  d.EBAR = 0.0f;
  d.EBION = 0.0f;
  struct Tab {
    std::span<const float> e, x;
  };
  static const Tab kTabs[8] = {
      {t::HE_EELAS_E, t::HE_EELAS_X},   {t::HE0_EHE23S_E, t::HE0_EHE23S_X}, {t::HE0_EHE21S_E, t::HE0_EHE21S_X},
      {t::HE0_EHE23P_E, t::HE0_EHE23P_X}, {t::HE0_EHE21P_E, t::HE0_EHE21P_X}, {t::HE0_EHE3S_E, t::HE0_EHE3S_X},
      {t::HE0_EHE3P_E, t::HE0_EHE3P_X},   {t::HE0_EHEION_E, t::HE0_EHEION_X},
  };
  const Tab& tab = kTabs[I - 1];
  const float EN = tab.e.back();
  if (I == 1) {
    d.XNSCAT = 0.05f;
    float xs = xintrp_log(E, tab.e, tab.x) * 1e-16f;
    if (E > 10000.0f) xs *= xstrap(10000.0f, E);
    return xs;
  }
  if (I == 8) {
    d.ICOLION = 1;
    d.EBAR = 15.8f;
    d.EBION = d.THRESH;
  }
  float xs = xintrp(E, tab.e, tab.x);
  if (E > EN) {
    if (I == 2 || I == 4) {
      const float q = EN / E;
      xs *= q * q;
    } else {
      xs *= xstrap(EN, E);
    }
  }
  return xs;
}

float he23sxs(float E, int I, XsDescriptor& d) { return he_level(E, I, d, kHe23S); }
float he21sxs(float E, int I, XsDescriptor& d) { return he_level(E, I, d, kHe21S); }
float he23pxs(float E, int I, XsDescriptor& d) { return he_level(E, I, d, kHe23P); }
float he21pxs(float E, int I, XsDescriptor& d) { return he_level(E, I, d, kHe21P); }
float he3sxs(float E, int I, XsDescriptor& d) { return he_level(E, I, d, kHe3S); }
float he3pxs(float E, int I, XsDescriptor& d) { return he_level(E, I, d, kHe3P); }

}  // namespace duvo
