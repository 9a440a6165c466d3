// Trifluoromethane "CHF3": momentum transfer from a table of logarithms,
// three vibrational excitations of one analytic shape, attachment, an ion
// pair, six neutral dissociations and seven ionisations.
#include <cmath>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

float xsvibchf3(float E, float W, float XSPEAK) {
  if (!(W > 0.0f) || E <= W || E > 50.0f * W) return 0.0f;
  const auto f = [W](float e) { return ((e - W) / W) * std::exp(-(e - W) / (4.0f * W)); };
  return XSPEAK * f(E) / f(5.0f * W);
}

namespace {

// Neutral dissociations (rows 7 to 12) and ionisations (rows 13 to 19),
// 1e-16 cm^2, each continued as ln(E)/E.
const XsTab kNeu[5] = {{t::CHF3_ENEU1_E, t::CHF3_ENEU1_X},
                       {t::CHF3_ENEU2_E, t::CHF3_ENEU2_X},
                       {t::CHF3_ENEU3_E, t::CHF3_ENEU3_X},
                       {t::CHF3_ENEU4_E, t::CHF3_ENEU4_X},
                       {t::CHF3_ENEU5_E, t::CHF3_ENEU5_X}};
const XsTab kIon[7] = {{t::CHF3_EION1_E, t::CHF3_EION1_X}, {t::CHF3_EION2_E, t::CHF3_EION2_X},
                       {t::CHF3_EION3_E, t::CHF3_EION3_X}, {t::CHF3_EION4_E, t::CHF3_EION4_X},
                       {t::CHF3_EION5_E, t::CHF3_EION5_X}, {t::CHF3_EION6_E, t::CHF3_EION6_X},
                       {t::CHF3_EION7_E, t::CHF3_EION7_X}};

constexpr XsRow kChf3[19] = {
    {"CHF3-MOMENTUM TRANSFER", "CHF3", 1889, 0.0f, 0.0f},
    {"CHF3-VIB 1,4", "CHF3v14", 1890, 0.37f, 2.0f},
    {"CHF3-VIB 2,5", "CHF3v25", 1891, 0.18f, 2.0f},
    {"CHF3-VIB 3,6", "CHF3v36", 1892, 0.13f, 2.0f},
    {"CHF3 + E > CHF2 + F-", "F-", 1893, 0.05f, 2.0f, "CHF2", {}, -1},
    {"CHF3 + E > CHF2+ + F- + E", "F-", 1894, 11.5f, 2.0f, "CHF2^"},
    {"CHF3 + E > CF3 + H + E", "CF3", 1895, 11.0f, 2.0f, "H"},
    {"CHF3 + E > CHF2 + F + E", "CHF2", 1896, 13.0f, 2.0f, "F"},
    {"CHF3 + E > CF2 + H + F + E", "CF2", 1897, 23.6f, 2.0f, "F", "H"},
    {"CHF3 + E > CHF + F + F + E", "CHF", 1898, 35.0f, 2.0f, "F", "F"},
    {"CHF3 + E > CF + H + F + F + E", "CF", 1899, 19.5f, 2.0f, "H", "F2"},
    {"CHF3 + E > CF + H + F2 + E", "CF", 1900, 19.5f, 2.0f, "H", "F2"},
    {"CHF3 + E > CF3^ + H + E + E", "CF3^", 1901, 15.2f, 2.0f, "H", {}, 1, 10.0f, 15.2f},
    {"CHF3 + E > CHF2^ + F + E + E", "CHF2^", 1902, 16.8f, 2.0f, "F", {}, 1, 10.0f, 16.8f},
    {"CHF3 + E > CF2^ + HF + E + E", "CF2^", 1903, 17.6f, 2.0f, "HF", {}, 1, 10.0f, 17.6f},
    {"CHF3 + E > CHF^ + F+F + E + E", "CHF^", 1904, 19.8f, 2.0f, "F", "F", 1, 10.0f, 19.8f},
    {"CHF3 + E > CF^ + HF +F+ E + E", "CF^", 1905, 20.9f, 2.0f, "HF", "F", 1, 10.0f, 20.9f},
    {"CHF3 + E > CH^ + F2 +F+ E + E", "CH^", 1906, 33.5f, 2.0f, "F", "F2", 1, 10.0f, 33.5f},
    {"CHF3 + E > F^ + CHF2 + E + E", "F^", 1907, 37.0f, 2.0f, "CHF2", {}, 1, 10.0f, 37.0f},
};

// Peak cross sections of the three vibrational rows (cm^2).
constexpr float kVibPeak[3] = {1.5e-16f, 2e-16f, 4e-16f};

}  // namespace

float chf3xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kChf3)) return 0.0f;
  switch (I) {
    case 1:
      return log_table_xs(E, t::CHF3_EMOM_E, t::CHF3_EMOM_X, 1e-30f, false, Tail::InvE);
    case 2:
    case 3:
    case 4:
      return 2.0f * xsvibchf3(E, d.THRESH, kVibPeak[I - 2]);
    case 5:
      return 5e-20f * xintrp(E, t::CHF3_EATT1_E, t::CHF3_EATT1_X);
    case 6:
      return 1e-19f * xintrp(E, t::CHF3_EATT2_E, t::CHF3_EATT2_X);
    case 7:
      return 0.65f * xintrp(E, t::CHF3_EELEC1_E, t::CHF3_EELEC1_X) + 5.0f * 1e-16f * xs_table(E, kNeu[0], Tail::LnE);
    case 8:
    case 9:
    case 10:
      return 5.0f * 1e-16f * xs_table(E, kNeu[I - 7], Tail::LnE);
    case 11:
    case 12:
      // Both halves of the CF + H + 2F channel.
      return 5.0f * 0.5f * 1e-16f * xs_table(E, kNeu[4], Tail::LnE);
    default:
      return 1e-16f * xs_table(E, kIon[I - 13], Tail::LnE);
  }
}

}  // namespace duvo
