// The silicon atom "SI", disilane "SI2H6" and the disilane ions. Tables in
// cm^2.
#include <cmath>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

constexpr XsRow kSi[10] = {
    {"SI-MOM TRANSF", "SI", 1998, 0.0f, 0.0f},
    {"SI(3P)-SI(4S)", "SI*", 1999, 4.928f, 2.5f},
    {"SI(3P)-SI(3D)", "SI*", 2000, 5.668f, 2.5f},
    {"SI(3P)-SI(4P)", "SI*", 2001, 5.861f, 2.5f},
    {"SI(3P)-SI(4D)", "SI*", 2002, 6.716f, 2.5f},
    {"SI(3P)-SI(5S)", "SI*", 2003, 6.732f, 2.5f},
    {"SI(3P)-SI(5P)", "SI*", 2004, 6.994f, 2.5f},
    {"SI(3P)-SI(5D)", "SI*", 2005, 7.32f, 2.5f},
    {"SI(3P)-SI(6S)", "SI*", 2006, 7.347f, 2.5f},
    {"SI-SI^", "SI^", 2007, 8.151f, 4.5f, {}, {}, 1, 12.0f, 8.151f},
};
// The excitation tables of rows 2 to 9 (row 2 reads table 2, row 3 table 1).
const XsTab kSiExc[8] = {
    {t::SI_EE2_E, t::SI_EE2_X}, {t::SI_EE1_E, t::SI_EE1_X}, {t::SI_EE3_E, t::SI_EE3_X},
    {t::SI_EE4_E, t::SI_EE4_X}, {t::SI_EE5_E, t::SI_EE5_X}, {t::SI_EE6_E, t::SI_EE6_X},
    {t::SI_EE7_E, t::SI_EE7_X}, {t::SI_EE8_E, t::SI_EE8_X},
};

// Row 8 names its third product "H2": Si2H6 -> Si2H2+ + 2 H2.
constexpr XsRow kSi2h6[12] = {
    {"SI2H6 ELASTIC", "SI2H6", 47, 0.0f, 2.0f},
    {"SI2H6 > SI2H6(V2,4)", "SI2H6V24", 48, 0.1f, 2.0f},
    {"SI2H6 > SI2H6(V1,3)", "SI2H6V13", 49, 0.25f, 2.0f},
    {"SI2H6 > SIH4 + SIH2", "SIH4", 50, 7.0f, 2.0f, "SIH2"},
    {"SI2H6 > SI2H6+", "SI2H6^", 51, 9.9f, 2.0f, {}, {}, 1, 12.0f, 9.9f},
    {"SI2H6 > SI2H4+", "SI2H4^", 52, 10.8f, 2.0f, "H", "H", 1, 12.0f, 10.8f},
    {"SI2H6 > SIH3+", "SIH3^", 53, 11.0f, 2.0f, "SIH3", {}, 1, 12.0f, 11.0f},
    {"SI2H6 > SI2H2+", "SI2H2^", 54, 11.5f, 2.0f, "H2", "H2", 1, 12.0f, 11.5f},
    {"SI2H6 > SIH3-", "SIH3-", 55, 5.6f, 2.0f, "SIH3", {}, -1},
    {"SI2H6 > SI2H4 + H2", "SI2H4", 235, 7.0f, 2.0f, "H", "H"},
    {"SI2H6 > SI2H5^", "SI2H5^", 236, 11.0f, 2.0f, "H", {}, 1, 12.0f, 11.0f},
    {"SI2H6 > SIH2-", "SIH2-", 238, 5.6f, 2.0f, "SIH4", {}, -1},
};

// The ions: Coulomb elastic row and, for two of them, the power-law
// recombination; the recombination leaves XNSCAT as it finds it (0 here).
constexpr XsRow kSi2h6p[1] = {{"SI2H6+ -ELASTIC", "SI2H6^", 999, 0.0f, 0.0f}};
constexpr XsRow kSi2h5p[2] = {{"SI2H5+ -ELASTIC", "SI2H5^", 999, 0.0f, 0.0f},
                              {"SI2H5+ -RECOMBINATION", "SIH2", 999, 0.001f, 0.0f, "SIH3", {}, -1}};
constexpr XsRow kSi2h4p[1] = {{"SI2H4+ -ELASTIC", "SI2H4^", 999, 0.0f, 0.0f}};
constexpr XsRow kSi2h2p[2] = {{"SI2H2+ -ELASTIC", "SI2H2^", 999, 0.0f, 0.0f},
                              {"SI2H2+ -RECOMBINATION", "SIH", 999, 0.001f, 0.0f, "SIH", {}, -1}};

}  // namespace

float sixs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kSi)) return 0.0f;
  if (I == 1) {
    const float EN = t::SI_EMT_E.back();
    if (E <= EN) return 0.2024f * xs_lookup(E, {t::SI_EMT_E, t::SI_EMT_X});
    return 0.2024f * t::SI_EMT_X.back() * falloff(Tail::Pow15, EN, E);
  }
  if (I == 10) {
    // Single plus twice the double ionisation, continued as ln(E)/E beyond 200 eV.
    const float a = xs_lookup(E, {t::SI_EION2_E, t::SI_EION2_X});
    const float b = xs_lookup(E, {t::SI_EION3_E, t::SI_EION3_X});
    const float s = (a + b) + b;
    const float EN = t::SI_EION2_E.back();
    if (E <= EN) return s;
    return s * (EN / E) * std::log(E) / std::log(EN);
  }
  // The excitation table slid so that its first point sits on the threshold.
  const XsTab& T = kSiExc[I - 2];
  const float EE = E - (d.THRESH - T.E.front());
  const float EN = T.E.back();
  if (EE <= EN) return xs_lookup(EE, T);
  const float XN = T.X.back();
  // Row 9 takes the unshifted energy in the ratio, the shifted one in the log.
  const float ratio = I == 9 ? EN / E : EN / EE;
  return XN * ratio * std::log(EE) / std::log(EN);
}

float si2h6xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kSi2h6)) return 0.0f;
  const auto inv = [E](float scale, const XsTab& T) {
    if (E <= T.E.back()) return scale * xs_lookup(E, T);
    return scale * T.X.back() * T.E.back() / E;
  };
  const XsTab nd{t::SI2H6_ESI2H6ND_E, t::SI2H6_ESI2H6ND_X};
  const XsTab sih3{t::SI2H6_ESIH3_E, t::SI2H6_ESIH3_X};
  const XsTab att{t::SI2H6_EATT_E, t::SI2H6_EATT_X};
  switch (I) {
    case 1:
      d.IUNK = 10;
      return xs_lookup(E, {t::SI2H6_EELAS_E, t::SI2H6_EELAS_X});
    case 2: return xs_lookup(E, {t::SI2H6_EV24_E, t::SI2H6_EV24_X});
    case 3: return xs_lookup(E, {t::SI2H6_EV13_E, t::SI2H6_EV13_X});
    case 4: return inv(0.7f, nd);
    case 5: return inv(1.0f, {t::SI2H6_ESI2H6_E, t::SI2H6_ESI2H6_X});
    case 6: return inv(1.0f, {t::SI2H6_ESI2H4_E, t::SI2H6_ESI2H4_X});
    case 7:
    case 11: return inv(0.5f, sih3);
    case 8: return inv(1.0f, {t::SI2H6_ESI2H2_E, t::SI2H6_ESI2H2_X});
    case 10: return inv(0.3f, nd);
    default: return 0.5f * xs_lookup(E, att);  // 9 and 12
  }
}

float si2h6pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kSi2h6p, no_other_process); }
float si2h5pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kSi2h5p, molecular_recombination); }
float si2h4pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kSi2h4p, no_other_process); }
float si2h2pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kSi2h2p, molecular_recombination); }

}  // namespace duvo
