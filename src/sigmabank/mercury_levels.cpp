// Mercury: the level-resolved model (6 1S0, 6 3P0, 6 3P1, 6 3P2, 6 1P1,
// the 6 3D group and 7 3S1) and mercury bromide "HGBR2".
#include <cmath>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// Continuation of a level's table above 50 eV: ln(E)/E, a power E^-p, or 1/E^2.
enum class HgRule { L, P, Q };

struct HgProcess {
  int level;  // 0 = 6 1S0, ..., 6 = 7 3S1
  int I;
  XsRow row;
  std::span<const float> e, x;
  HgRule rule;
  float p;
};

// Every transition of a level is a table of that level on the shared grid;
// none is derived from another level, so no threshold is negative. The
// excitation of 6 3P0 from the ground level has the threshold of the last
// zero point of its table, 4.6 eV, like every other excitation of that level.
const HgProcess kHgLevels[] = {
    {0, 1, {"HG61S0-MOMENTUM TRANSFER", "HG61S0", 1910, 0.0f, 0.5f}, t::HGR_MT_E, t::HGR_MT_X, HgRule::L, 0.0f},
    {0, 2, {"HG61S0-3P0", "HG63P0", 1911, 4.6f, 0.01f}, t::HGR_61S0_XS3P0_E, t::HGR_61S0_XS3P0_X, HgRule::L, 0.0f},
    {0, 3, {"HG61S0-3P1", "HG63P1", 1912, 4.8f, 2.0f}, t::HGR_61S0_XS3P1_E, t::HGR_61S0_XS3P1_X, HgRule::L, 0.0f},
    {0, 4, {"HG61S0-3P2", "HG63P2", 1913, 5.4f, 0.5f}, t::HGR_61S0_XS3P2_E, t::HGR_61S0_XS3P2_X, HgRule::L, 0.0f},
    {0, 5, {"HG61S0-1P1", "HG61P1", 1914, 6.6f, 0.5f}, t::HGR_61S0_XS1P1_E, t::HGR_61S0_XS1P1_X, HgRule::L, 0.0f},
    {0, 6, {"HG61S0-HIGHER LEVELS", "HG*", 1915, 10.2226f, 0.5f}, t::HG_ECOMB_E, t::HG_ECOMB_X, HgRule::L, 0.0f},
    {0, 7, {"HG61S0-ION", "HG^", 1916, 10.4f, 0.5f}, t::HGR_61S0_XSION_E, t::HGR_61S0_XSION_X, HgRule::L, 0.0f},
    {1, 1, {"HG63P0-MOMENTUM TRANSFER", "HG63P0", 1917, 0.0f, 0.5f}, t::HGR_MT_E, t::HGR_MT_X, HgRule::P, 0.375f},
    {1, 2, {"HG63P0-1S0", "HG61S0", 1918, 0.03f, 0.5f}, t::HGR_63P0_XS1S0_E, t::HGR_63P0_XS1S0_X, HgRule::L, 0.0f},
    {1, 3, {"HG63P0-3P1", "HG63P1", 1919, 0.25f, 0.5f}, t::HGR_63P0_XS3P1_E, t::HGR_63P0_XS3P1_X, HgRule::L, 0.0f},
    {1, 4, {"HG63P0-3P2", "HG63P2", 1920, 0.9f, 0.5f}, t::HGR_63P0_XS3P2_E, t::HGR_63P0_XS3P2_X, HgRule::L, 0.0f},
    {1, 5, {"HG63P0-1P1", "HG61P1", 1921, 2.0f, 0.5f}, t::HGR_63P0_XS1P1_E, t::HGR_63P0_XS1P1_X, HgRule::L, 0.0f},
    {1, 6, {"HG63P0-63DJ", "HG63DJ", 1922, 4.2f, 0.5f}, t::HGR_63P0_XS3DJ_E, t::HGR_63P0_XS3DJ_X, HgRule::P, 1.75f},
    {1, 7, {"HG63P0-73S1", "HG73S1", 1923, 3.0f, 0.5f}, t::HGR_63P0_XS73S1_E, t::HGR_63P0_XS73S1_X, HgRule::Q, 0.0f},
    {1, 8, {"HG63P0-ION", "HG^", 1924, 5.7f, 0.5f}, t::HGR_63P0_XSION_E, t::HGR_63P0_XSION_X, HgRule::L, 0.0f},
    {2, 1, {"HG*-MOMENTUM TRANSFER", "HG63P1", 1925, 0.0f, 0.5f}, t::HGR_MT_E, t::HGR_MT_X, HgRule::P, 0.375f},
    {2, 2, {"HG-1S0", "HG61S0", 1926, 0.02f, 0.5f}, t::HGR_63P1_XS1S0_E, t::HGR_63P1_XS1S0_X, HgRule::L, 0.0f},
    {2, 3, {"HG-3P0", "HG63P0", 1927, 0.4f, 0.5f}, t::HGR_63P1_XS3P0_E, t::HGR_63P1_XS3P0_X, HgRule::L, 0.0f},
    {2, 4, {"HG-3P2", "HG63P2", 1928, 0.5f, 0.5f}, t::HGR_63P1_XS3P2_E, t::HGR_63P1_XS3P2_X, HgRule::L, 0.0f},
    {2, 5, {"HG-1P1", "HG61P1", 1929, 1.8f, 0.5f}, t::HGR_63P1_XS1P1_E, t::HGR_63P1_XS1P1_X, HgRule::L, 0.0f},
    {2, 6, {"HG-63DJ", "HG63DJ", 1930, 3.9f, 0.5f}, t::HGR_63P1_XS3DJ_E, t::HGR_63P1_XS3DJ_X, HgRule::P, 1.75f},
    {2, 7, {"HG-73S1", "HG73S1", 1931, 2.8f, 0.5f}, t::HGR_63P1_XS73S1_E, t::HGR_63P1_XS73S1_X, HgRule::P, 2.25f},
    {2, 8, {"HG-ION", "HG^", 1932, 5.5f, 0.5f}, t::HGR_63P1_XSION_E, t::HGR_63P1_XSION_X, HgRule::L, 0.0f},
    {3, 1, {"HG*-MOMENTUM TRANSFER", "HG63P2", 1933, 0.0f, 0.5f}, t::HGR_MT_E, t::HGR_MT_X, HgRule::P, 0.375f},
    {3, 2, {"HG-1S0", "HG61S0", 1934, 0.03f, 0.5f}, t::HGR_63P2_XS1S0_E, t::HGR_63P2_XS1S0_X, HgRule::L, 0.0f},
    {3, 3, {"HG-3P0", "HG63P0", 1935, 0.01f, 0.5f}, t::HGR_63P2_XS3P0_E, t::HGR_63P2_XS3P0_X, HgRule::L, 0.0f},
    {3, 4, {"HG-3P1", "HG63P1", 1936, 0.02f, 0.5f}, t::HGR_63P2_XS3P1_E, t::HGR_63P2_XS3P1_X, HgRule::L, 0.0f},
    {3, 5, {"HG-1P1", "HG61P1", 1937, 1.2f, 0.5f}, t::HGR_63P2_XS1P1_E, t::HGR_63P2_XS1P1_X, HgRule::L, 0.0f},
    {3, 6, {"HG-63DJ", "HG63DJ", 1938, 3.4f, 0.5f}, t::HGR_63P2_XS3DJ_E, t::HGR_63P2_XS3DJ_X, HgRule::P, 2.25f},
    {3, 7, {"HG-73S1", "HG73S1", 1939, 2.3f, 0.5f}, t::HGR_63P2_XS73S1_E, t::HGR_63P2_XS73S1_X, HgRule::L, 0.0f},
    {3, 8, {"HG-ION", "HG^", 1940, 4.9f, 0.5f}, t::HGR_63P2_XSION_E, t::HGR_63P2_XSION_X, HgRule::L, 0.0f},
    {4, 1, {"HG*-MOMENTUM TRANSFER", "HG61P1", 1941, 0.0f, 0.5f}, t::HGR_MT_E, t::HGR_MT_X, HgRule::P, 0.375f},
    {4, 2, {"HG-1S0", "HG61S0", 1942, 0.0f, 0.5f}, t::HGR_61P1_XS1S0_E, t::HGR_61P1_XS1S0_X, HgRule::L, 0.0f},
    {4, 3, {"HG-3P0", "HG63P0", 1943, 1.0f, 0.5f}, t::HGR_61P1_XS3P0_E, t::HGR_61P1_XS3P0_X, HgRule::L, 0.0f},
    {4, 4, {"HG-3P1", "HG63P1", 1944, 1.2f, 0.5f}, t::HGR_61P1_XS3P1_E, t::HGR_61P1_XS3P1_X, HgRule::L, 0.0f},
    {4, 5, {"HG-3P2", "HG63P2", 1945, 1.8f, 0.5f}, t::HGR_61P1_XS3P2_E, t::HGR_61P1_XS3P2_X, HgRule::L, 0.0f},
    {4, 6, {"HG-ION", "HG^", 1946, 3.7f, 0.5f}, t::HGR_61P1_XSION_E, t::HGR_61P1_XSION_X, HgRule::L, 0.0f},
    {5, 1, {"HG*-MOMENTUM TRANSFER", "HG63DJ", 1947, 0.0f, 0.5f}, t::HGR_MT_E, t::HGR_MT_X, HgRule::P, 0.375f},
    {5, 2, {"HG-3P0", "HG63P0", 1948, 0.0f, 0.5f}, t::HGR_63DJ_XS3P0_E, t::HGR_63DJ_XS3P0_X, HgRule::L, 0.0f},
    {5, 3, {"HG-3P1", "HG63P1", 1949, 0.0f, 0.5f}, t::HGR_63DJ_XS3P1_E, t::HGR_63DJ_XS3P1_X, HgRule::L, 0.0f},
    {5, 4, {"HG-3P2", "HG63P2", 1950, 0.0f, 0.5f}, t::HGR_63DJ_XS3P2_E, t::HGR_63DJ_XS3P2_X, HgRule::L, 0.0f},
    {5, 5, {"HG-ION", "HG^", 1951, 1.5f, 0.5f}, t::HGR_63DJ_XSION_E, t::HGR_63DJ_XSION_X, HgRule::L, 0.0f},
    {6, 1, {"HG-MOMENTUM TRANSFER", "HG73S1", 1952, 0.0f, 0.5f}, t::HGR_MT_E, t::HGR_MT_X, HgRule::P, 0.375f},
    {6, 2, {"HG-3P0", "HG63P0", 1953, 0.03f, 0.5f}, t::HGR_73S1_XS3P0_E, t::HGR_73S1_XS3P0_X, HgRule::L, 0.0f},
    {6, 3, {"HG-3P1", "HG63P1", 1954, 0.25f, 0.5f}, t::HGR_73S1_XS3P1_E, t::HGR_73S1_XS3P1_X, HgRule::L, 0.0f},
    {6, 4, {"HG-3P2", "HG63P2", 1955, 0.8f, 0.5f}, t::HGR_73S1_XS3P2_E, t::HGR_73S1_XS3P2_X, HgRule::L, 0.0f},
    {6, 5, {"HG-ION", "HG^", 1956, 2.6f, 0.5f}, t::HGR_73S1_XSION_E, t::HGR_73S1_XSION_X, HgRule::L, 0.0f},
};
constexpr int kHgNproc[7] = {7, 8, 8, 8, 6, 5, 5};

float hg_level(int level, float E, int I, XsDescriptor& d) {
  const HgProcess* p = nullptr;
  for (const auto& q : kHgLevels) {
    if (q.level == level && q.I == I) p = &q;
  }
  if (p == nullptr) {
    no_process(d);
    return 0.0f;
  }
  if (!xs_start(1, d, std::span<const XsRow>(&p->row, 1))) return 0.0f;
  d.XLIFE = 1e10f;
  if (I == kHgNproc[level]) xs_ionising(d, 15.8f, d.THRESH);
  // Some thresholds lie on a table's first non-zero point, one grid step
  // above its last zero: below the threshold the process cannot occur (the
  // electron would be left with a negative energy), so it gives 0 there.
  if (E < d.THRESH) return 0.0f;
  const float EN = p->e.back();
  if (E <= EN) return xintrp(E, p->e, p->x);
  const float XN = p->x.back();
  switch (p->rule) {
    case HgRule::L: return (EN / std::log(EN)) * XN * std::log(E) / E;
    case HgRule::P: return XN * std::pow(EN, p->p) / std::pow(E, p->p);
    case HgRule::Q: return (EN * EN) * XN / (E * E);
  }
  return 0.0f;
}

// Mercury bromide: short tables in units of 1e-16 cm^2; processes 4 to 7
// break the molecule into two products.
constexpr XsRow kHgBr2[8] = {
    {"HGBR2-MOM TRANS", "HGBR2", 999, 0.0f, 0.5f},
    {"HGBR2-VIBRATION 1", "HGBR2", 999, 0.035f, 0.5f},
    {"HGBR2-VIBRATION 2", "HGBR2", 999, 0.25f, 0.5f},
    {"HGBR2-DIS ATTACH", "HGBR", 999, 3.1f, 0.5f},
    {"HGBR2-ELECTRONIC 1", "HGBR", 999, 5.0f, 0.5f},
    {"HGBR2-DISS EXC TO HGBR(B)", "HGBR(B)", 999, 6.0f, 0.5f},
    {"HGBR2-ELECTRONIC 2", "HGBR", 999, 7.9f, 0.5f},
    {"HGBR2-IONIZATION", "HGBR2^", 999, 10.62f, 0.5f},
};
constexpr float ETRANS[5] = {0.0f, 5.0f, 10.0f, 20.0f, 75.0f};
constexpr float XSTRANS[5] = {100.0f, 100.0f, 100.0f, 100.0f, 100.0f};
constexpr float EVIB1[6] = {0.0f, 0.035f, 0.13f, 1.0f, 3.0f, 75.0f};
constexpr float XSVIB1[6] = {0.0f, 8.0f, 8.0f, 2.0f, 0.0f, 0.0f};
constexpr float EVIB2[6] = {0.0f, 2.5f, 2.9f, 4.2f, 5.0f, 75.0f};
constexpr float XSVIB2[6] = {0.0f, 0.0f, 3.0f, 3.0f, 0.0f, 0.0f};
constexpr float EDISA[6] = {0.0f, 3.1f, 3.5f, 3.7f, 4.5f, 75.0f};
constexpr float XSDISA[6] = {0.0f, 0.0f, 0.1f, 0.1f, 0.0f, 0.0f};
constexpr float EELOSS1[4] = {0.0f, 5.0f, 5.1f, 75.0f};
constexpr float XSELOSS1[4] = {0.0f, 0.0f, 3.0f, 3.0f};
constexpr float ELASER[8] = {0.0f, 6.0f, 7.5f, 9.0f, 10.3f, 13.14f, 16.0f, 75.0f};
constexpr float XSLASER[8] = {0.0f, 0.0f, 0.75f, 1.5f, 1.32f, 1.168f, 0.0f, 0.0f};
constexpr float EELOSS2[4] = {0.0f, 7.9f, 7.91f, 75.0f};
constexpr float XSELOSS2[4] = {0.0f, 0.0f, 10.0f, 10.0f};
constexpr float EION[8] = {0.0f, 10.62f, 19.0f, 25.0f, 35.0f, 50.0f, 70.0f, 100.0f};
constexpr float XSION[8] = {0.0f, 0.0f, 8.0f, 12.0f, 16.0f, 18.5f, 20.0f, 20.0f};

// Scaled table value with the ln(E)/E fall-off beyond the last point.
float hgbr2_table(float E, std::span<const float> EARR, std::span<const float> XARR) {
  const float EN = EARR.back();
  float s = 1e-16f * xintrp(E, EARR, XARR);
  if (E > EN) s *= (EN / std::log(EN)) * (std::log(E) / E);
  return s;
}

}  // namespace

float hg61s0xs(float E, int I, XsDescriptor& d) { return hg_level(0, E, I, d); }
float hg63p0xs(float E, int I, XsDescriptor& d) { return hg_level(1, E, I, d); }
float hg63p1xs(float E, int I, XsDescriptor& d) { return hg_level(2, E, I, d); }
float hg63p2xs(float E, int I, XsDescriptor& d) { return hg_level(3, E, I, d); }
float hg61p1xs(float E, int I, XsDescriptor& d) { return hg_level(4, E, I, d); }
float hg63djxs(float E, int I, XsDescriptor& d) { return hg_level(5, E, I, d); }
float hg73s1xs(float E, int I, XsDescriptor& d) { return hg_level(6, E, I, d); }

float hgbr2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kHgBr2)) return 0.0f;
  if (I >= 4 && I <= 7) {
    d.NPROD = 2;
    d.PRODUCTS[1] = "BR";
  }
  if (I == 4) d.ICOLION = -1;  // dissociative attachment
  if (I == 8) xs_ionising(d, 12.0f, 10.62f);
  // The first vibrational table rises from 0 eV to its value at the
  // threshold: below the threshold the process cannot occur.
  if (E < d.THRESH) return 0.0f;
  switch (I) {
    case 1: {
      if (E > 75.0f) return (1e-16f * 100.0f) * (75.0f / E);
      return 1e-16f * xintrp(E, ETRANS, XSTRANS);
    }
    case 2: return 1e-16f * xintrp(E, EVIB1, XSVIB1);
    case 3: return 1e-16f * xintrp(E, EVIB2, XSVIB2);
    case 4: return 1e-16f * xintrp(E, EDISA, XSDISA);
    case 5: return hgbr2_table(E, EELOSS1, XSELOSS1);
    case 6: return hgbr2_table(E, ELASER, XSLASER);
    case 7: return hgbr2_table(E, EELOSS2, XSELOSS2);
    case 8: return hgbr2_table(E, EION, XSION);
  }
  return 0.0f;
}

}  // namespace duvo
