// The species dispatcher: name matching, the special routes, the names this
// build does not serve, the neutral outputs, and a sweep of every served
// species over 0 to 1e4 eV.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "common/errors.h"
#include "sigmabank/sigmabank.h"
#include "sigmabank/species.h"
#include "sigmabank/xsformulas.h"
#include "sigmabank_state.h"
#include "xs_cases.h"

namespace duvo {
namespace {

using test::stale;

void expect_neutral(const XsDescriptor& d) {
  EXPECT_EQ(d.THRESH, 0.0f);
  EXPECT_EQ(d.XNSCAT, 0.0f);
  EXPECT_EQ(d.ICOLION, 0);
  EXPECT_TRUE(d.TITLE.is_blank());
  EXPECT_EQ(d.XLIFE, 1e10f);
  EXPECT_EQ(d.IUNK, 0);
  EXPECT_EQ(d.ISPCOL, 0);
  for (const auto& p : d.PRODUCTS) EXPECT_TRUE(p.is_blank());
  EXPECT_EQ(d.EBAR, 0.0f);
  EXPECT_EQ(d.EBION, 0.0f);
  EXPECT_EQ(d.NPROD, 0);
}

TEST(Xsection, NamesMatchWholeBlankPaddedAndCaseSensitive) {
  XsDescriptor a, b;
  const float x1 = xsection(20.0f, 2, a, SpeciesName("AR"));
  const float x2 = xsection(20.0f, 2, b, SpeciesName("AR        "));
  EXPECT_GT(x1, 0.0f);
  EXPECT_EQ(x1, x2);
  EXPECT_EQ(a.TITLE, "AR > AR*");
  XsDescriptor s;
  EXPECT_EQ(xsection(20.0f, 2, s, SpeciesName("AR*")), arsxs(20.0f, 2, s));
  EXPECT_EQ(s.TITLE, "AR* > AR");
  XsDescriptor lower = stale();
  EXPECT_EQ(xsection(20.0f, 2, lower, SpeciesName("ar")), 0.0f);
  expect_neutral(lower);
}

TEST(Xsection, RoutingTableIsCompleteAndDistinct) {
  std::set<std::string> names;
  for (const auto& r : xsection_routes()) names.insert(std::string(r.name));
  for (const auto& r : h2d2_routes()) names.insert(std::string(r.name));
  names.insert("SIHX-");
  names.insert("GEHX-");
  names.insert("DU");
  EXPECT_EQ(xsection_routes().size(), 345u);
  EXPECT_EQ(h2d2_routes().size(), 38u);
  EXPECT_EQ(names.size(), 345u + 38u + 3u);
  for (const auto& r : xsection_routes()) {
    EXPECT_LE(r.name.size(), 10u);
    EXPECT_EQ(r.fn == nullptr, r.nproc == 0) << r.name;
  }
}

TEST(Xsection, EveryServedNameReachesItsOwnFunction) {
  // The dispatcher returns exactly what the named function returns.
  struct Case {
    const char* name;
    SpeciesXsFn fn;
  };
  const Case cases[] = {{"AR", arxs},       {"AR***", arsssxs}, {"AR^", arpxs},     {"AR2^", ar2pxs},
                        {"ARH^", arhpxs},   {"ARL", arlxs},     {"ARL*", arlsxs},   {"AR3S", ar3sxs},
                        {"AR4D", ar4dxs},   {"AR0", ar0xs},     {"AR04SPR", ar04sprxs}, {"HE", hexs},
                        {"HEZ", hezxs},     {"HE**", hessxs},   {"HE0", he0xs},     {"HE3P", he3pxs},
                        {"HE^", hepxs},     {"HE2^", he2pxs},   {"NE", xnexs},      {"NE*", xnesxs},
                        {"NE^", xnepxs},    {"NE0", xne0xs},    {"NE1S35", xne1s35xs}, {"NE1S24", xne1s24xs},
                        {"NE2P", xne2pxs},  {"KR", xkrxs},      {"KR*", xkrsxs},    {"KR^", xkrpxs},
                        {"KR2^", xkr2pxs},  {"KR0", xkr0xs},    {"KR5SPR", xkr5sprxs}, {"KR6S", xkr6sxs},
                        {"XE", xexs},       {"XE***", xesssxs}, {"XE^", xepxs},     {"XE2^", xe2pxs},
                        {"XEG", xegxs},     {"XE6SPM", xe6spmxs}, {"XE7P", xe7pxs},
                        {"NA", xnaxs},      {"NA3P", xna3pxs},  {"NA^", xnapxs},
                        {"CU", cuxs},       {"CU*", cu2dxs},    {"CU**", cu2pxs},   {"CU^", cupxs},
                        {"AL", alxs},       {"AL**", alssxs},   {"TI", tixs},       {"TI*", tisxs},
                        {"BE", bexs},       {"BE1", be1xs},     {"BE9", be9xs},
                        {"HG", hgxs},       {"HG*", hgsxs},     {"HG202", hg202xs}, {"HG198*", hg198sxs},
                        {"HG61S0", hg61s0xs}, {"HG63DJ", hg63djxs}, {"HGBR2", hgbr2xs},
                        {"CS", csxs},       {"CS7P", cs7pxs},   {"CS^", cspxs},
                        {"CS6S", cs6sxs},   {"CSRYD", csrydxs},
                        {"F2", f2xs},       {"F*", fsxs},       {"F-", fmxs},       {"CL", clxs},
                        {"CL12", cl12xs},   {"CL***", clsssxs}, {"CL^", clpxs},     {"CL2V", cl2vxs},
                        {"CCL4", ccl4xs},   {"CCL3^", ccl3pxs}, {"CL20", cl20xs},   {"CL20V4", cl20v4xs},
                        {"CL20*", cl20sxs}, {"CL32-", cl32mxs}, {"CL0^", cl0pxs},   {"HFV2", hfv2xs},
                        {"HCLV1", hclv1xs}, {"CL-", clmxs},     {"HBRV1", hbrv1xs}, {"HBRAV3", hbrav3xs},
                        {"BR", brxs},       {"BR*", brsxs},     {"BR-", brmxs},     {"BR2V", br2vxs},
                        {"CCL2F2^", ccl2f2pxs}, {"SO2", so2xs},
                        {"CF4Z", cf4zxs},   {"CF4", cf4xs},     {"CF3O2", cf3o2xs}, {"COF2", cof2xs},
                        {"CF3", cf3xs},     {"C2F4", c2f4xs},   {"C2F40", c2f40xs}, {"C2F5", c2f5xs},
                        {"C2F6", c2f6xs},   {"C4F6", c4f6xs},   {"C4F8", c4f8xs},   {"C5F8", c5f8xs},
                        {"CF3^", cf3pxs},   {"CF3-", cf3mxs},   {"CF2", cf2xs},     {"CF2^", cf2pxs},
                        {"CF", cfxs},       {"CHF3", chf3xs},   {"CH2F2", ch2f2xs}, {"C2H6", c2h6xs},
                        {"C2H6V24", c2h6v24xs}, {"C2H6V13", c2h6v13xs}, {"C2H4", c2h4xs}, {"C2H4^", c2h4pxs},
                        {"QZ", xqzxs},      {"QZ^", xqzpxs},    {"C2H2", c2h2xs},   {"C2H2^", c2h2pxs},
                        {"CH4", ch4xs},     {"CH3", ch3xs},     {"CH2", ch2xs},     {"CHX", chxxs},
                        {"CHX^", chxpxs},   {"CH3OH", ch3ohxs},
                        {"BCL3", bcl3xs},   {"BCL3V", bcl3vxs}, {"BCL3^", bcl3pxs}, {"BCL2", bcl2xs},
                        {"BCL2^", bcl2pxs}, {"BF3", bf3xs},     {"BF2", bf2xs},     {"BF2^", bf2pxs},
                        {"BF", bfxs},       {"BF^", bfpxs},     {"B", bxs},         {"B^", bpxs},
                        {"SIF4", sif4xs},   {"SIF3", sif3xs},   {"SIF2", sif2xs},   {"SIF3^", sif3pxs},
                        {"SIF3-", sif3nxs},
                        {"NF3", xnf3xs},    {"NF2", xnf2xs},    {"NF", xnfxs},      {"NF2A", xnf2axs},
                        {"NF3B", xnf3bxs},  {"NFB", xnfbxs},    {"NF1D", xnf1dxs},  {"NF1S", xnf1sxs},
                        {"NF2C", xnf2cxs},  {"NFC", xnfcxs}};
  for (const auto& c : cases) {
    for (int I = 1; I <= 2; ++I) {
      XsDescriptor d1, d2;
      EXPECT_EQ(xsection(30.0f, I, d1, SpeciesName(c.name)), c.fn(30.0f, I, d2)) << c.name << " " << I;
      EXPECT_EQ(d1.TITLE, d2.TITLE.view()) << c.name;
    }
  }
}

TEST(Xsection, ChargedClustersTakeTheCoulombCrossSectionAndTheirName) {
  const WorkDeb saved = workdeb;
  workdeb.DEBYE2 = 552000.0f * 2.0f / 1e10f;
  for (const char* name : {"SIHX-", "GEHX-"}) {
    XsDescriptor d = stale();
    EXPECT_EQ(xsection(3.0f, 1, d, SpeciesName(name)), coulomb_momentum_xs(3.0f));
    EXPECT_GT(coulomb_momentum_xs(3.0f), 0.0f);
    EXPECT_EQ(d.PRODUCTS[0], name);
    EXPECT_EQ(d.XNSCAT, 0.5f);
    EXPECT_EQ(d.ISPCOL, 999);
    EXPECT_EQ(d.TITLE, "ION-ELASTIC");
    EXPECT_EQ(d.NPROD, 1);
    EXPECT_EQ(d.THRESH, 0.0f);
  }
  workdeb = saved;
}

TEST(Xsection, DustSpeciesFollowsTheDustParameters) {
  const WorkDeb saved = workdeb;
  workdeb = WorkDeb{};
  XsDescriptor d;
  for (float E : {0.0f, 1.0f, 100.0f}) {
    EXPECT_EQ(xsection(E, 1, d, SpeciesName("DU")), 0.0f);
    EXPECT_EQ(xsection(E, 2, d, SpeciesName("DU")), 0.0f);
    EXPECT_EQ(d.ICOLION, -1);
    EXPECT_EQ(d.ISPCOL, 1982);
  }
  workdeb.RDUST = 1e-4f;
  for (float E : {0.0f, 0.5f, 50.0f}) {
    EXPECT_FLOAT_EQ(xsection(E, 1, d, SpeciesName("DU")), 3.14159f * 1e-8f);
    EXPECT_FLOAT_EQ(xsection(E, 2, d, SpeciesName("DU")), 3.14159f * 1e-8f);
  }
  workdeb.PHIDUST = -2.0f;
  EXPECT_EQ(xsection(1.5f, 2, d, SpeciesName("DU")), 0.0f);
  EXPECT_FLOAT_EQ(xsection(4.0f, 2, d, SpeciesName("DU")), 3.14159f * 1e-8f * 0.5f);
  workdeb = saved;
}

TEST(Xsection, DustListTablesAndItsEmptiness) {
  // The dust list is empty: a dust-looking name is an unknown name.
  XsDescriptor d = stale();
  EXPECT_EQ(xsection(10.0f, 1, d, SpeciesName("DUST1")), 0.0f);
  expect_neutral(d);
  // The dust-list function itself: collection starts at 4.9 eV for small
  // particles, 9.9 eV for large ones (from 2e-6 cm).
  XsDescriptor e;
  EXPECT_EQ(dustmxs(4.0f, 2, e, 0, 1e-6f), 0.0f);
  EXPECT_EQ(e.ICOLION, -1);
  EXPECT_EQ(dustmxs(5.0f, 2, e, 0, 1e-6f), 8.25e-10f);
  EXPECT_EQ(dustmxs(5.0f, 2, e, 0, 2e-6f), 0.0f);
  EXPECT_EQ(dustmxs(10.0f, 2, e, 0, 2e-6f), 2.42e-9f);
  EXPECT_EQ(dustmxs(0.1f, 1, e, 0, 2e-6f), 4.96e-5f);
  EXPECT_FLOAT_EQ(dustmxs(200.0f, 1, e, 0, 1e-6f), 5.59e-11f * 0.25f);
}

TEST(Xsection, UnlistedAndAerosolNamesGiveZeroAndTheNeutralDescriptor) {
  for (const char* name : {"AE0101^", "AE0100", "AE0101-", "XX", ""}) {
    XsDescriptor d = stale();
    EXPECT_EQ(xsection(5.0f, 1, d, SpeciesName(name)), 0.0f) << name;
    expect_neutral(d);
  }
}

TEST(Xsection, NoOutputOfAnEarlierCallLeaksIntoTheNext) {
  // Process 2 of "AR2^" writes two products; the next call must not keep the
  // second, nor an earlier ionisation's EBAR.
  XsDescriptor d;
  xsection(1.0f, 2, d, SpeciesName("AR2^"));
  EXPECT_EQ(d.NPROD, 2);
  EXPECT_EQ(d.PRODUCTS[1], "AR");
  xsection(1.0f, 1, d, SpeciesName("AR2^"));
  EXPECT_EQ(d.NPROD, 1);
  EXPECT_TRUE(d.PRODUCTS[1].is_blank());
  xsection(50.0f, 5, d, SpeciesName("AR"));
  EXPECT_EQ(d.EBAR, 10.0f);
  xsection(50.0f, 1, d, SpeciesName("AR"));
  EXPECT_EQ(d.EBAR, 0.0f);
  EXPECT_EQ(d.ICOLION, 0);
  // The argument-list form writes every output too.
  float THRESH = 9, XNSCAT = 9, XLIFE = 9, EBAR = 9, EBION = 9;
  int ICOLION = 9, IUNK = 9, ISPCOL = 9, NPROD = 9;
  ProcessTitle TITLE("OLD");
  std::array<SpeciesName, 3> PRODUCTS{SpeciesName("A"), SpeciesName("B"), SpeciesName("C")};
  const float xs = xsection(90.0f, 5, THRESH, XNSCAT, ICOLION, TITLE, XLIFE, SpeciesName("AR"), IUNK, ISPCOL,
                            PRODUCTS, EBAR, EBION, NPROD);
  EXPECT_FLOAT_EQ(xs, 3.25f * 8.7915e-17f);
  EXPECT_EQ(ICOLION, 1);
  EXPECT_EQ(TITLE, "AR-IONIZATION");
  EXPECT_EQ(PRODUCTS[0], "AR^");
  EXPECT_TRUE(PRODUCTS[1].is_blank());
  EXPECT_EQ(NPROD, 1);
  EXPECT_EQ(XLIFE, 1e10f);
}

TEST(Xsection, DoublePrecisionEntryMatchesTheSinglePrecisionOne) {
  XsDescriptor d;
  XsDescriptorD dd;
  const float xs = xsection(40.0f, 4, d, SpeciesName("AR"));
  EXPECT_EQ(xsectiond(40.0, 4, dd, SpeciesName("AR")), static_cast<double>(xs));
  EXPECT_EQ(dd.THRESH, static_cast<double>(d.THRESH));
  EXPECT_EQ(dd.ISPCOL, d.ISPCOL);
  EXPECT_EQ(dd.TITLE, d.TITLE);
}

// Nitrogen-fluoride rows whose tables start below the threshold they
// report: the second vibrational table of "NF3", "NF2" (row 3) and "NF"
// (row 2) from 0.1137 eV under 0.1371 eV; the C-set vibration (row 3, NF3B's
// from 0.128 eV under 0.13 eV); and the C-set dissociations and ionisations,
// whose tables start 0.01 to 0.02 eV under their thresholds ("NF3C" rows 4
// to 11, "NF2C" rows 4 to 10, "NFC" rows 6 to 10).
bool nf_below_threshold(const std::string& name, int I) {
  if (name == "NF3" || name == "NF2") return I == 3;
  if (name == "NF") return I == 2;
  if (name == "NF3C" || name == "NF2C") return I >= 3;
  if (name == "NFC") return I == 3 || I >= 6;
  return false;
}

// Every species served by this build, every process, energies 0 to 1e4 eV:
// finite non-negative cross sections, valid descriptors that do not depend
// on the energy, and nothing beyond the last process.
TEST(Xsection, SweepOfEveryServedSpecies) {
  const WorkDeb saved = workdeb;
  workdeb.DEBYE2 = 552000.0f * 3.0f / 1e10f;
  std::vector<std::pair<std::string, int>> species;
  for (const auto& r : xsection_routes()) {
    if (r.fn != nullptr) species.emplace_back(std::string(r.name), r.nproc);
  }
  for (const auto& r : h2d2_routes()) species.emplace_back(std::string(r.name), r.nproc);
  species.emplace_back("SIHX-", 1);
  species.emplace_back("GEHX-", 1);
  species.emplace_back("DU", 2);
  std::vector<float> energies{0.0f, 1e-10f, 1e-3f};
  for (float e = 0.01f; e <= 1e4f; e *= 1.07f) energies.push_back(e);
  for (float e : {0.075f, 0.0751f, 1.4f, 1.58f, 2.9f, 4.425f, 11.548f, 11.6f, 13.1f, 15.76f, 16.0f, 19.8f, 24.58f,
                  24.59f, 100.84f, 291.5f, 964.27f, 1000.0f, 10000.0f, 1.88f, 1.94f, 2.53f, 2.5301f, 9.915f,
                  9.98f, 9.99f, 4.667f, 10.43f, 5.1124f, 28.8403f, 108.8f, 108.81f, 111.6f, 3.14f, 6.8f, 2.843f, 1.39f, 7.726f, 2.104f, 3.036f, 5.14f, 3000.0f, 8.32f, 8.33f, 9.4471f, 9.4472f, 12.13f, 300.0f, 12.35f, 13.3f, 14.0f, 16.61f, 16.62f, 18.38f, 2914.0f, 20000.0f,
                  // halogens: around thresholds, shifted borrowings and the ends of tables
                  0.0395f, 0.0689f, 0.109f, 0.303f, 0.3001f, 0.99f, 0.9901f, 4.09f, 4.3f, 5.0f, 5.0001f, 8.79f,
                  8.9f, 9.01f, 12.881f, 12.99f, 16.3268f, 24.4903f, 28.1f, 40.8171f, 180.0f, 986.3f,
                  // carbon compounds: around thresholds, tables that start below them and table ends
                  0.057f, 0.1019f, 0.1371f, 0.212f, 8.2f, 8.3f, 9.8f, 10.42f, 10.63f, 14.382f, 15.2f, 15.475f,
                  16.3f, 16.5f, 75.0f, 120.0f, 170.0f, 680.2f, 1364.0f, 6079.0f, 8760.0f, 9081.0f,
                  // silicon, germanium and boron compounds, nitrogen fluorides, SF6
                  5.7f, 6.5f, 6.552f, 8.14f, 8.92f, 9.5f, 9.6f, 11.0f, 12.7f, 15.29f, 481.8f, 967.8f,
                  // boron and silicon halides: cuts, raised thresholds and table ends
                  0.015f, 0.0151f, 0.113f, 0.1137f, 0.15f, 0.9805f, 4.58f, 8.992f, 11.97f, 11.98f, 12.95f,
                  12.97f, 16.8f, 16.9f, 35.0f, 40.0f, 60.0f, 4968.0f,
                  // nitrogen fluorides: cuts, ramps, shifted lookups and steps
                  0.1137f, 0.12f, 0.128f, 0.129f, 0.13f, 1.37f, 1.7f, 2.33f, 2.95f, 3.17f, 3.1701f, 4.8f, 5.3f,
                  6.8f, 6.85f, 8.62f, 9.75f, 11.99f, 12.94f, 12.99f, 13.5f, 14.91f, 15.3f, 17.7f, 33.92f, 996.4f,
                  4864.0f})
    energies.push_back(e);
  int served = 0;
  for (const auto& entry : species) {
    const auto& name = entry.first;  // a named reference: a lambda captures it
    const auto nproc = entry.second;
    SCOPED_TRACE(name);
    ++served;
    const bool is_ladder = std::any_of(h2d2_routes().begin(), h2d2_routes().end(),
                                       [&name](const H2D2Route& r) { return r.name == name; });
    for (int I = 1; I <= nproc; ++I) {
      XsDescriptor ref;
      xsection(1e-10f, I, ref, SpeciesName(name));
      EXPECT_FALSE(ref.TITLE.is_blank()) << I;
      EXPECT_GE(ref.NPROD, 1);
      EXPECT_LE(ref.NPROD, 3);
      for (int k = 0; k < ref.NPROD; ++k) EXPECT_FALSE(ref.PRODUCTS[k].is_blank()) << I;
      for (int k = ref.NPROD; k < 3; ++k) EXPECT_TRUE(ref.PRODUCTS[k].is_blank()) << I;
      EXPECT_TRUE(ref.ICOLION >= -1 && ref.ICOLION <= 2) << I;  // 2: double ionisation
      EXPECT_TRUE(ref.IUNK >= 0 && ref.IUNK <= 11) << I;
      // "O^" and "CHX" report the special number 0.
      if (name != "O^" && name != "CHX") {
        EXPECT_GT(ref.ISPCOL, 0) << I;
      }
      EXPECT_TRUE(std::isfinite(ref.XNSCAT) && ref.XNSCAT >= 0.0f) << I;
      EXPECT_TRUE(std::isfinite(ref.THRESH)) << I;
      EXPECT_TRUE(ref.XLIFE == 1e10f || ref.XLIFE == 1.0f) << I;
      if (ref.ICOLION >= 1) {
        // "KR*" ionises with EBAR 0 (no spread), "HEZ" with EBION 0.
        EXPECT_GE(ref.EBAR, 0.0f) << I;
        EXPECT_GE(ref.EBION, 0.0f) << I;
      } else if (!(ref.ICOLION == -1 && (name == "C2F40" || name == "C4F6"))) {
        // (the attachments of "C2F40" and "C4F6" report EBAR 12 and EBION
        // equal to their thresholds, as the ionisations do)
        EXPECT_EQ(ref.EBAR, 0.0f) << I;
        EXPECT_EQ(ref.EBION, 0.0f) << I;
      }
      // Some functions raise XNSCAT only at and above the threshold (where
      // the cross section may be nonzero); it never varies otherwise.
      float xnscat_above = -1.0f;
      for (float E : energies) {
        XsDescriptor d = stale();
        const float xs = xsection(E, I, d, SpeciesName(name));
        ASSERT_TRUE(std::isfinite(xs) && xs >= 0.0f) << "I=" << I << " E=" << E << " xs=" << xs;
        // Below its threshold an inelastic process gives nothing. Exceptions:
        // the resolved helium levels; "CO2" process 4, whose table starts at
        // 0.167 eV below its 0.291 eV threshold with no gate; "F2" row 5,
        // whose table starts at 4.048 eV below its reported threshold of
        // 4.34 eV; "BR2" row 3, the Cl2 v = 0 -> 1 excitation (threshold
        // 0.069 eV) taken at E + 0.03 eV, which starts at 0.039 eV below its
        // reported 0.04 eV; "CF4Z" row 7, whose table starts at 16.25 eV below
        // its 16.5 eV threshold; "CF" row 2, whose table starts at 0.11371 eV
        // below its 0.1371 eV threshold; "C2H4" row 2, whose table starts at
        // 0.1002 eV below its 0.102 eV threshold (above the 1e-29 cut from
        // about 0.1019 eV); "H2^" process 2, which rises towards E = 0 below
        // its 0.001 eV threshold; "H2V0" process 37, "H2(0) >B> H2(14)", which
        // reports the C threshold 12.6 eV on the B table from 11.9 eV; "SIH4"
        // and "GEH4" row 8, whose SiH+ table starts at 15.28 eV below the
        // 15.3 eV threshold; "SF2" row 2, whose dissociation table holds
        // 2.9e-21 cm^2 at 4.9 eV, below the 10 eV threshold; "BCL3V" rows 9
        // and 10, the Gryzinski ionisations taken at E + 0.03 eV and bound by
        // the lowered threshold, which start 0.03 eV below it; "BF2" row 3
        // and "BF" row 2, NF's second vibrational table, which starts at
        // 0.1137 eV below the 0.1371 eV threshold (as "CF" row 2).
        const bool below_allowed = name.rfind("HE0", 0) == 0 || (name == "CO2" && I == 4) ||
                                   (name == "F2" && I == 5) || (name == "BR2" && I == 3) ||
                                   (name == "CF4Z" && I == 7) || (name == "CF" && I == 2) ||
                                   (name == "C2H4" && I == 2) || (name == "H2^" && I == 2) ||
                                   (name == "H2V0" && I == 37) ||
                                   ((name == "SIH4" || name == "GEH4") && I == 8) || (name == "SF2" && I == 2) ||
                                   (name == "BCL3V" && I >= 9) || (name == "BF2" && I == 3) ||
                                   (name == "BF" && I == 2) ||
                                   nf_below_threshold(name, I);
        // The ladder's thresholds are rounded, and a borrowed process starts
        // where the lender's does: up to 0.15 eV lower.
        const float margin = is_ladder ? 0.15f : 0.0f;
        if (ref.THRESH > 0.0f && E < ref.THRESH - margin && ref.ICOLION != -1 && !below_allowed) {
          EXPECT_EQ(xs, 0.0f) << "I=" << I << " E=" << E;
        }
        EXPECT_EQ(d.THRESH, ref.THRESH);
        if (E < ref.THRESH) {
          EXPECT_EQ(d.XNSCAT, ref.XNSCAT) << "I=" << I << " E=" << E;
        } else {
          if (xnscat_above < 0.0f) xnscat_above = d.XNSCAT;
          EXPECT_EQ(d.XNSCAT, xnscat_above) << "I=" << I << " E=" << E;
          EXPECT_TRUE(std::isfinite(d.XNSCAT) && d.XNSCAT >= 0.0f);
        }
        EXPECT_EQ(d.ICOLION, ref.ICOLION);
        EXPECT_EQ(d.TITLE, ref.TITLE);
        EXPECT_EQ(d.IUNK, ref.IUNK);
        EXPECT_EQ(d.ISPCOL, ref.ISPCOL);
        EXPECT_EQ(d.NPROD, ref.NPROD);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(d.PRODUCTS[k], ref.PRODUCTS[k]);
        EXPECT_EQ(d.EBAR, ref.EBAR);
        EXPECT_EQ(d.EBION, ref.EBION);
        EXPECT_EQ(d.XLIFE, ref.XLIFE);
      }
    }
    for (int I : {nproc + 1, nproc + 5, 0, -1}) {
      XsDescriptor d = stale();
      EXPECT_EQ(xsection(50.0f, I, d, SpeciesName(name)), 0.0f) << "I=" << I;
      expect_neutral(d);
    }
  }
  EXPECT_EQ(served, 37 + 7 + 12 + 15 + 3 + 4 + 6 + 10 + 16 + 8 + 6 + 9 + 3 + 55
                        + 52    // the halogens
                        + 34    // the carbon compounds
                        + 10 + 38   // hydrogen and the H2/D2 ladder
                        + 12    // silane and germane
                        + 7     // SF6 to S
                        + 6     // Si, Si2H6 and its ions
                        + 5     // the silicon chlorides
                        + 5     // the boron chlorides
                        + 7     // the boron fluorides and boron
                        + 5     // the silicon fluorides
                        + 14);  // the nitrogen fluorides
  workdeb = saved;
}

}  // namespace
}  // namespace duvo
