// The H2/D2 vibrational ladder: the sub-dispatcher and its special numbers,
// H2(v=0)'s continuations and radiative cascades, the rules by which the
// excited levels borrow from lower ones, the D2 levels, and the stated points
// of the levels whose tables have telling values.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "sigmabank/species.h"
#include "sigmabank/xsec_tables.h"
#include "test_support.h"
#include "xs_cases.h"

namespace duvo {
namespace {

using test::call;
using Case = test::XsCase;
namespace t = xsec_tables;

XsDescriptor describe(SpeciesXsFn fn, float E, int I) {
  XsDescriptor d;
  fn(E, I, d);
  return d;
}

TEST(H2D2Ladder, SubDispatcherServesExactlyTheLevelNames) {
  for (const auto& r : h2d2_routes()) {
    float xs = -1.0f;
    int iret = 0;
    XsDescriptor d, ref;
    h2d2data(xs, iret, 20.0f, 1, d, SpeciesName(std::string(r.name) + "   "));
    EXPECT_EQ(iret, 1) << r.name;
    EXPECT_EQ(xs, r.fn(20.0f, 1, ref)) << r.name;
    EXPECT_EQ(d.ISPCOL, r.base + 1) << r.name;
    EXPECT_EQ(d.TITLE, ref.TITLE.view()) << r.name;
  }
  // Not ladder names: nothing is written.
  for (const char* name : {"h2v0", "H2V00", "H2V", "D2V21", "d", "H2V0X", "H2"}) {
    float xs = -7.0f;
    int iret = 7;
    XsDescriptor d;
    d.ISPCOL = 777;
    d.TITLE = "KEPT";
    h2d2data(xs, iret, 20.0f, 1, d, SpeciesName(name));
    EXPECT_EQ(iret, 7) << name;
    EXPECT_EQ(xs, -7.0f) << name;
    EXPECT_EQ(d.ISPCOL, 777) << name;
    EXPECT_EQ(d.TITLE, "KEPT") << name;
  }
}

TEST(H2D2Ladder, SpecialNumbersAreBasePlusProcess) {
  struct Number {
    const char* name;
    int I;
    int ISPCOL;
  };
  for (const Number n : {Number{"D", 1, 6301}, {"D", 4, 6304}, {"H2V9", 22, 5322}, {"D2V14", 21, 6111},
                         {"D2V20", 14, 6284}, {"H1", 1, 5441}, {"H1", 4, 5444}, {"H2V0", 13, 5013},
                         {"H2V0", 52, 5052}, {"D2V9", 1, 5911}, {"D2V4", 7, 5677}, {"D2V0", 56, 5516}}) {
    XsDescriptor d;
    xsection(30.0f, n.I, d, SpeciesName(n.name));
    EXPECT_EQ(d.ISPCOL, n.ISPCOL) << n.name << " " << n.I;
  }
  // A process number outside the level: the neutral descriptor, no base + I.
  for (const Number n : {Number{"H2V3", 26, 0}, {"D", 5, 0}, {"H2V0", 53, 0}, {"D2V20", 0, 0}, {"H2V14", 13, 0}}) {
    float xs = -1.0f;
    int iret = 0;
    XsDescriptor d;
    h2d2data(xs, iret, 30.0f, n.I, d, SpeciesName(n.name));
    EXPECT_EQ(iret, 1);
    EXPECT_EQ(xs, 0.0f) << n.name << " " << n.I;
    EXPECT_EQ(d.ISPCOL, 0) << n.name << " " << n.I;
    EXPECT_EQ(d.NPROD, 0) << n.name << " " << n.I;
    EXPECT_TRUE(d.TITLE.is_blank());
  }
  // Called directly, the levels with codes of their own report them.
  struct Code {
    SpeciesXsFn fn;
    int I;
    int code;
  };
  for (const Code c : {Code{h2v9xs, 1, 850}, {h2v9xs, 2, 870}, {h2v9xs, 6, 910}, {h2v9xs, 7, 965},
                       {h2v9xs, 13, 1010}, {h2v9xs, 17, 1062}, {h2v9xs, 22, 1130}, {h2v10xs, 5, 901},
                       {h2v10xs, 16, 1073}, {h2v10xs, 20, 1131}, {dxs, 4, 1712}, {d2v9xs, 12, 1376},
                       {d2v9xs, 28, 1676}, {d2v10xs, 14, 1460}, {d2v11xs, 18, 1536}, {d2v12xs, 9, 1367},
                       {d2v13xs, 16, 1538}, {d2v14xs, 7, 1356}, {d2v15xs, 6, 1349}, {d2v17xs, 11, 1521},
                       {d2v19xs, 2, 1311}, {d2v20xs, 2, 1398}, {d2v20xs, 14, 1687}}) {
    EXPECT_EQ(describe(c.fn, 10.0f, c.I).ISPCOL, c.code) << c.I;
  }
}

// The number of processes a level serves is the count its callers take from
// the species table, but for H2(v=0): it serves 52, the table lists the first
// 22 (without the radiative cascades 23 to 52).
TEST(H2D2Ladder, CountsAgreeWithTheSpeciesTable) {
  std::ifstream in(test::source_path("data/species/process_counts.tsv"));
  ASSERT_TRUE(in.good());
  std::map<std::string, int> count;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string name, n;
    if (std::getline(s, name, '\t') && std::getline(s, n, '\t') && name != "name") count[name] = std::stoi(n);
  }
  for (const auto& r : h2d2_routes()) {
    EXPECT_EQ(count.at(std::string(r.name)), r.name == "H2V0" ? 22 : r.nproc) << r.name;
  }
  EXPECT_EQ(h2d2_routes()[0].nproc, 52);
  for (const char* name : {"H", "H*", "H**", "H***", "H^", "H-", "H2", "H2*", "H2^", "H3^"}) {
    for (const auto& r : xsection_routes()) {
      if (r.name == name) {
        EXPECT_EQ(count.at(name), r.nproc) << name;
      }
    }
  }
}

TEST(H2D2Ladder, GroundLevelContinuationsAndDescriptors) {
  const Case cases[] = {
      {"momentum transfer at 400 eV: (200/400)^4", h2v0xs, 1, 400.0f, t::H2V0_MT1_X.back() * 0.0625},
      {"X2Su+ at 1870.2 eV: 1e4 x last x 935.1/1870.2", h2v0xs, 19, 1870.2f, 1e4 * t::H2V0_DS6_X.back() * 0.5},
      {"v=0 -> 1 at its last point", h2v0xs, 2, 12.2f, 1e-25},
      {"v=0 -> 1 above its table (cut)", h2v0xs, 2, 12.3f, 0.0},
      {"v=0 -> 4 above its table (held)", h2v0xs, 5, 100.0f, 1e-25},
      {"attachment above 9 eV (cut)", h2v0xs, 22, 9.5f, 0.0},
      {"B1S above 199 eV: 0.407 x last x (199/E)^2", h2v0xs, 7, 398.0f, 0.407 * t::H2V0_EL1_X.back() * 0.25},
      {"b3S above 200 eV: 0.15 x last x (200/E)^10", h2v0xs, 17, 400.0f,
       0.15 * t::H2V0_DS4_X.back() * std::pow(0.5, 10)},
      {"X2Sg+ above 199 eV: (199/E)^1/2", h2v0xs, 18, 796.0f, t::H2V0_DS5_X.back() * 0.5},
      {"e3S above 198 eV (cut)", h2v0xs, 15, 199.0f, 0.0},
      {"cascade into X(3) above 199 eV (held)", h2v0xs, 26, 1000.0f, 0.036 * t::H2V0_EL1_X.back()},
  };
  test::expect_cases(cases);
  const XsDescriptor ion = describe(h2v0xs, 20.0f, 13);
  EXPECT_EQ(ion.TITLE, "H2(0) > H2+X2S");
  EXPECT_EQ(ion.THRESH, 15.4f);
  EXPECT_EQ(ion.ICOLION, 1);
  EXPECT_EQ(ion.EBAR, 8.3f);
  EXPECT_EQ(ion.EBION, 15.4f);
  EXPECT_EQ(ion.NPROD, 1);
  EXPECT_EQ(ion.PRODUCTS[0], "H2^");
  const XsDescriptor da = describe(h2v0xs, 5.0f, 22);
  EXPECT_EQ(da.ICOLION, -1);
  EXPECT_EQ(da.NPROD, 2);
  EXPECT_EQ(da.PRODUCTS[0], "H1");
  EXPECT_EQ(da.PRODUCTS[1], "H-");
  EXPECT_EQ(describe(h2v0xs, 5.0f, 30).TITLE, "H2(0) >B> H2(7)");
  EXPECT_EQ(describe(h2v0xs, 5.0f, 50).TITLE, "H2(0) >C> H2(12)");
  EXPECT_EQ(describe(h2v0xs, 5.0f, 50).PRODUCTS[0], "H2V12");
}

TEST(H2D2Ladder, GroundLevelCascadesCarryTheWholeBAndCTables) {
  // At every table point up to 199 eV, processes 7 and 23 to 37 give the B
  // table, processes 8 and 38 to 52 the C table (0.407 + 0.593, 0.021 + 0.979).
  for (std::size_t k = 0; k < t::H2V0_EL1_E.size(); k += 7) {
    const float E = t::H2V0_EL1_E[k];
    double sum = call(h2v0xs, E, 7);
    for (int I = 23; I <= 37; ++I) sum += call(h2v0xs, E, I);
    EXPECT_NEAR(sum, t::H2V0_EL1_X[k], 3e-7 * t::H2V0_EL1_X[k] + 1e-30) << E;
  }
  for (std::size_t k = 0; k < t::H2V0_EL2_E.size(); k += 7) {
    const float E = t::H2V0_EL2_E[k];
    double sum = call(h2v0xs, E, 8);
    for (int I = 38; I <= 52; ++I) sum += call(h2v0xs, E, I);
    EXPECT_NEAR(sum, t::H2V0_EL2_X[k], 3e-7 * t::H2V0_EL2_X[k] + 1e-30) << E;
    // Process 8 carries the single-precision 1 - 0.979 = 0.021000028.
    EXPECT_EQ(call(h2v0xs, E, 8), 0.021000028f * t::H2V0_EL2_X[k]) << E;
  }
  // The last B cascade row reports the C threshold but starts with the B table.
  const XsDescriptor last = describe(h2v0xs, 12.3f, 37);
  EXPECT_EQ(last.THRESH, 12.6f);
  EXPECT_EQ(describe(h2v0xs, 12.3f, 36).THRESH, 11.9f);
  EXPECT_GT(call(h2v0xs, 12.3f, 37), 0.0f);
}

// (what, level, process, E, lender, lender's process, energy lent at, factor)
struct Lent {
  const char* what;
  SpeciesXsFn fn;
  int I;
  float E;
  SpeciesXsFn lender;
  int J;
  float EE;
  float factor;
};
void expect_lent(std::span<const Lent> cases) {
  for (const auto& c : cases) {
    const double expected = static_cast<double>(c.factor) * call(c.lender, c.EE, c.J);
    EXPECT_NEAR(call(c.fn, c.E, c.I), expected, 1e-6 * expected + 1e-35) << c.what;
  }
}

TEST(H2D2Ladder, ExcitedH2LevelsBorrowByTheirRules) {
  const Lent cases[] = {
      {"H2(1)>H2(2): 2 x v=0->1 at E + 0.0302851", h2v1xs, 2, 3.0f, h2v0xs, 2, 3.0f + 0.0302851f, 2.0f},
      {"H2(1)>H2(5): 5 x v=0->4 at E + 0.12114", h2v1xs, 5, 6.0f, h2v0xs, 5, 6.0f + 0.12114f, 5.0f},
      {"H2(1)>H2(6): v=0->5 at E", h2v1xs, 6, 6.0f, h2v0xs, 6, 6.0f, 1.0f},
      {"H2(2)>H2(5): 9 x v=0->3 at E + 0.18171", h2v2xs, 4, 5.0f, h2v0xs, 4, 5.0f + 0.18171f, 9.0f},
      {"H2(2)>H2(6): H2(1)>H2(5)", h2v2xs, 5, 5.0f, h2v1xs, 5, 5.0f, 1.0f},
      {"H2(3)>H2(5): 6 x v=0->2 at E + 0.18171", h2v3xs, 3, 4.0f, h2v0xs, 3, 4.0f + 0.18171f, 6.0f},
      {"H2(4)>H2(5): 3.2 x v=0->1 at E + 0.12114", h2v4xs, 2, 3.0f, h2v0xs, 2, 3.0f + 0.12114f, 3.2f},
      {"H2(5)>H2(6) is H2(4)>H2(5)", h2v5xs, 2, 3.0f, h2v4xs, 2, 3.0f, 1.0f},
      {"H2(7)>H2(9) is H2(3)>H2(5)", h2v7xs, 3, 4.0f, h2v3xs, 3, 4.0f, 1.0f},
      {"H2(8)>H2(13) is H2(0)>H2(5)", h2v8xs, 6, 5.0f, h2v0xs, 6, 5.0f, 1.0f},
      {"H2(9)>H2(13) is H2(1)>H2(5)", h2v9xs, 5, 5.0f, h2v1xs, 5, 5.0f, 1.0f},
      {"H2(13)>H2(14) is H2(4)>H2(5)", h2v13xs, 2, 3.0f, h2v4xs, 2, 3.0f, 1.0f},
      {"H2(1) B1S at E + 0.51441", h2v1xs, 7, 20.0f, h2v0xs, 7, 20.0f + 0.51441f, 1.0f},
      {"H2(9) B1S at E + 3.53943", h2v9xs, 7, 20.0f, h2v0xs, 7, 20.0f + 3.53943f, 1.0f},
      {"H2(11) EF at E + 3.99283", h2v11xs, 7, 12.0f, h2v0xs, 9, 12.0f + 3.99283f, 1.0f},
      {"H2(14) B'' at E + 4.4458", h2v14xs, 7, 30.0f, h2v0xs, 12, 30.0f + 4.4458f, 1.0f},
      {"H2(6) H + H(n=2) at E + 2.63219", h2v6xs, 20, 15.0f, h2v0xs, 20, 15.0f + 2.63219f, 1.0f},
      {"H2(10) H + H(n=3) at E + 3.78127", h2v10xs, 19, 20.0f, h2v0xs, 21, 20.0f + 3.78127f, 1.0f},
      {"H2(2) X2Su+ at E + 1.0", h2v2xs, 19, 30.0f, h2v0xs, 19, 31.0f, 1.0f},
      {"H2(3) X2Su+ at E + 1.45", h2v3xs, 19, 30.0f, h2v0xs, 19, 31.45f, 1.0f},
      {"H2(12) momentum transfer", h2v12xs, 1, 2.0f, h2v0xs, 1, 2.0f, 1.0f},
  };
  expect_lent(cases);
  // H2(1)>H2(2) starts and ends 0.0302851 eV below H2(0)>H2(1).
  EXPECT_EQ(call(h2v1xs, 0.479f, 2), 0.0f);
  EXPECT_GT(call(h2v1xs, 0.5f, 2), 0.0f);
  EXPECT_GT(call(h2v1xs, 12.16f, 2), 0.0f);
  EXPECT_EQ(call(h2v1xs, 12.18f, 2), 0.0f);
  EXPECT_EQ(describe(h2v11xs, 12.0f, 7).TITLE, "H2(11) > H2*(EF1S");
  EXPECT_EQ(describe(h2v10xs, 12.0f, 8).TITLE, "H2(10) > H2*(EF1S");
  EXPECT_EQ(describe(h2v9xs, 12.0f, 9).TITLE, "H2(9) > H2*(EF1S)");
  EXPECT_EQ(describe(h2v14xs, 12.0f, 2).TITLE, "H2(14) > H2*(B1S)");
  EXPECT_EQ(describe(h2v14xs, 12.0f, 2).THRESH, 7.45f);
  EXPECT_EQ(describe(h2v10xs, 20.0f, 16).TITLE, "H2(10) > H2*X2Sg+");
}

TEST(H2D2Ladder, DeexcitationsOfTheLowestLevels) {
  // sigma(E') E'/(E + 0.001), E' = E + dE + 0.0001, from the excitation w -> v.
  const test::XsDown downs[] = {
      {"H2(1)>H2(0)", h2v1xs, 23, h2v0xs, 2, 0.51f},  {"H2(2)>H2(1)", h2v2xs, 23, h2v1xs, 2, 0.484f},
      {"H2(2)>H2(0)", h2v2xs, 24, h2v0xs, 3, 1.0f},   {"H2(3)>H2(2)", h2v3xs, 23, h2v2xs, 2, 0.454f},
      {"H2(3)>H2(1)", h2v3xs, 24, h2v1xs, 3, 0.938f}, {"H2(3)>H2(0)", h2v3xs, 25, h2v0xs, 4, 1.45f},
  };
  test::expect_downward(downs, 0.0001f, {0.0f, 0.3f, 2.0f});
  EXPECT_EQ(describe(h2v3xs, 1.0f, 24).PRODUCTS[0], "H2V1");
  for (const auto& c : downs) {
    const XsDescriptor d = describe(c.fn, 1.0f, c.I);
    EXPECT_EQ(d.THRESH, -c.dE) << c.what;
    EXPECT_EQ(d.XNSCAT, 1.5f) << c.what;
  }
  // At E = 0: H2(0)>H2(3) at 1.4501 eV (1.45 + 0.0001 formed in single
  // precision) times 1.4501/0.001.
  const float EE = 1.45f + 0.0001f;
  EXPECT_NEAR(EE, 1.4501, 1e-6);
  const double at0 = static_cast<double>(call(h2v0xs, EE, 4)) * EE / 0.001;
  EXPECT_NEAR(call(h2v3xs, 0.0f, 25), at0, 1e-5 * at0);
  EXPECT_GT(at0, 0.0);
}

TEST(H2D2Ladder, ExcitedH2LevelTails) {
  const Case cases[] = {
      {"H2(3) ionisation above 199 eV: 199/E", h2v3xs, 13, 398.0f, t::H2V3_IN1_X.back() * 0.5},
      {"H2(4) ionisation above 199 eV: held", h2v4xs, 13, 398.0f, t::H2V4_IN1_X.back()},
      {"H2(3) b3S above 39 eV: cut", h2v3xs, 17, 40.0f, 0.0},
      {"H2(2) b3S above 198 eV: (198/E)^10", h2v2xs, 17, 396.0f, 0.15 * t::H2V2_DS4_X.back() * std::pow(0.5, 10)},
      {"H2(1) a3S above 198 eV: (198/E)^10", h2v1xs, 14, 396.0f, t::H2V1_DS1_X.back() * std::pow(0.5, 10)},
      {"H2(1) attachment above 11 eV: cut", h2v1xs, 22, 12.0f, 0.0},
      {"H2(8) attachment above 11 eV: held", h2v8xs, 22, 12.0f, 1e-25},
      {"H1 ionisation above 198 eV: held", h1xs, 4, 500.0f, t::H1_IN1_X.back()},
  };
  test::expect_cases(cases);
  const XsDescriptor h1 = describe(h1xs, 20.0f, 4);
  EXPECT_EQ(h1.EBAR, 12.0f);
  EXPECT_EQ(h1.EBION, 13.6f);
  EXPECT_EQ(describe(h1xs, 20.0f, 3).PRODUCTS[0], "HN2");
}

// The levels 9 and 10 against their stated points.
TEST(H2D2Ladder, H2LevelsNineAndTenStatedPoints) {
  const Case cases[] = {
      {"H2(9) ionisation at 11 eV", h2v9xs, 13, 11.0f, 0.0},
      {"H2(9) ionisation halfway from 12 to 13 eV", h2v9xs, 13, 12.5f, 2.87e-19 / 2},
      {"H2(9) ionisation held at 300 eV", h2v9xs, 13, 300.0f, 6.8e-17},
      {"H2(9) ionisation peak", h2v9xs, 13, 48.0f, 1.24e-16},
      {"H2(9) b3S at 7.95 eV: 0.15 x 1.34e-16", h2v9xs, 17, 7.95f, 2.01e-17},
      {"H2(9) b3S rising linearly", h2v9xs, 17, 4.485f, 2.01e-17 / 2},
      {"H2(9) X2Su+ at 14.5 eV", h2v9xs, 19, 14.5f, 0.0},
      {"H2(9) X2Su+ at 15.5 eV", h2v9xs, 19, 15.5f, 3.9e-24},
      {"H2(9) attachment peak", h2v9xs, 22, 0.14f, 4.3e-16},
      {"H2(10) attachment peak", h2v10xs, 20, 0.005f, 1.47e-15},
      {"H2(10) X2Su+ peak", h2v10xs, 17, 73.3f, 9.75e-17},
      {"H2(9) B1S below 8.36 eV", h2v9xs, 7, 8.3f, 0.0},
  };
  test::expect_cases(cases);
  const XsDescriptor su = describe(h2v9xs, 30.0f, 19);
  EXPECT_EQ(su.ICOLION, 1);
  EXPECT_EQ(su.PRODUCTS[1], "H^");
  EXPECT_EQ(su.EBAR, 0.0f);
  EXPECT_EQ(describe(h2v9xs, 30.0f, 20).ICOLION, 0);
  EXPECT_EQ(describe(h2v9xs, 30.0f, 22).ICOLION, -1);
  // Dissociative attachment grows with v up to the stated v = 9 and 10 peaks.
  const std::span<const float> peaks_of[] = {t::H2V0_DA1_X, t::H2V1_DA1_X, t::H2V2_DA1_X, t::H2V3_DA1_X,
                                             t::H2V4_DA1_X, t::H2V5_DA1_X, t::H2V6_DA1_X, t::H2V7_DA1_X,
                                             t::H2V8_DA1_X, t::H2V9_DA1_X, t::H2V10_DA1_X};
  float before = 0.0f;
  for (std::size_t v = 0; v < std::size(peaks_of); ++v) {
    const float peak = *std::max_element(peaks_of[v].begin(), peaks_of[v].end());
    EXPECT_GT(peak, before) << v;
    before = peak;
  }
  EXPECT_EQ(before, 1.47e-15f);
}

TEST(H2D2Ladder, D2LevelsBorrowByTheirRules) {
  const Lent cases[] = {
      {"D2(0)>D2(17) is D2(1)>D2(18)", d2v0xs, 18, 5.0f, d2v1xs, 18, 5.0f, 1.0f},
      {"D2(0)>D2(18) is D2(1)>D2(19)", d2v0xs, 19, 8.0f, d2v1xs, 19, 8.0f, 1.0f},
      {"D2(4)>D2(20) is D2(3)>D2(19)", d2v4xs, 17, 6.0f, d2v3xs, 17, 6.0f, 1.0f},
      {"D2(2)>D2(20) is D2(1)>D2(19)", d2v2xs, 19, 6.0f, d2v1xs, 19, 6.0f, 1.0f},
      {"D2(5) a3S at E - 0.559416", d2v5xs, 24, 15.0f, h2v5xs, 14, 15.0f - 0.559416f, 1.0f},
      {"D2(0) e3S is H2(0)'s", d2v0xs, 28, 15.0f, h2v0xs, 15, 15.0f, 1.0f},
      {"D2(9) a3S at E - 0.725812", d2v9xs, 20, 12.0f, h2v9xs, 14, 12.0f - 0.725812f, 1.0f},
      {"D2(10) c3P at E - 0.728364", d2v10xs, 21, 12.0f, h2v10xs, 15, 12.0f - 0.728364f, 1.0f},
      {"D2(14) a3S at E - 0.582385", d2v14xs, 15, 12.0f, h2v14xs, 9, 12.0f - 0.582385f, 1.0f},
      {"D2(9)>D2(10) at 1 eV is D2(7)>D2(8)", d2v9xs, 2, 1.0f, d2v7xs, 2, 1.0f, 1.0f},
      {"D2(19)>D2(20) is D2(7)>D2(8)", d2v19xs, 2, 3.0f, d2v7xs, 2, 3.0f, 1.0f},
      {"D2(9) EF at E + 2.8136", d2v9xs, 15, 14.0f, h2v0xs, 9, 14.0f + 2.8136f, 1.0f},
      {"D2(14) EF at E + 3.8634", d2v14xs, 10, 14.0f, h2v0xs, 9, 14.0f + 3.8634f, 1.0f},
      {"D2(15) EF at E + 4.0294", d2v15xs, 9, 14.0f, h2v0xs, 9, 14.0f + 4.0294f, 1.0f},
      {"D2(3) D1P at E + 1.06987", d2v3xs, 23, 20.0f, h2v0xs, 11, 20.0f + 1.06987f, 1.0f},
      {"D2(20) momentum transfer", d2v20xs, 1, 3.0f, h2v0xs, 1, 3.0f, 1.0f},
  };
  expect_lent(cases);
  // "D2(0) > D2(17)" and "(18)" carry the thresholds of what they borrow.
  EXPECT_EQ(describe(d2v0xs, 5.0f, 18).THRESH, 4.043f);
  EXPECT_EQ(describe(d2v0xs, 5.0f, 18).TITLE, "D2(0) > D2(17)");
  EXPECT_EQ(describe(d2v0xs, 5.0f, 18).PRODUCTS[0], "D2V17");
  EXPECT_EQ(describe(d2v0xs, 5.0f, 19).THRESH, 4.119f);
  EXPECT_EQ(describe(d2v0xs, 5.0f, 17).THRESH, 4.189f);
  // Level 8's excitations are level 7's, but for their titles and products.
  for (int I = 2; I <= 13; ++I) {
    for (float E : {0.5f, 1.5f, 3.0f, 8.0f}) EXPECT_EQ(call(d2v8xs, E, I), call(d2v7xs, E, I)) << I << " " << E;
    EXPECT_EQ(describe(d2v8xs, 1.0f, I).THRESH, describe(d2v7xs, 1.0f, I).THRESH) << I;
    EXPECT_EQ(describe(d2v8xs, 1.0f, I).TITLE, "D2(8) > D2(" + std::to_string(7 + I) + ")");
  }
  // D2(9) a3S stays 0 up to 8.99 + 0.725812 eV.
  EXPECT_EQ(call(d2v9xs, 9.715f, 20), 0.0f);
  EXPECT_GT(call(d2v9xs, 9.8f, 20), 0.0f);
  EXPECT_EQ(describe(d2v9xs, 9.0f, 20).THRESH, 9.0f);
  EXPECT_EQ(call(d2v9xs, 0.25f, 2), 0.0f);
  EXPECT_EQ(call(d2v4xs, 10.0f, 20), 0.0f);  // EF at 11.39716 eV, below 13.1 eV
  EXPECT_EQ(describe(d2v19xs, 3.0f, 2).TITLE, "D2(19) >D2(20)");
  EXPECT_EQ(describe(d2v19xs, 3.0f, 2).THRESH, 0.2712f);
}

TEST(H2D2Ladder, D2LevelTablesAndDescriptors) {
  const Case cases[] = {
      {"D2(0)>D2(1) at its last point", d2v0xs, 2, 16.0f, 1e-30},
      {"D2(0)>D2(1) held above", d2v0xs, 2, 100.0f, 1e-30},
      {"D2(18) B1S held above 101 eV", d2v18xs, 4, 150.0f, 1e-30},
      {"D2(9) C1P held above 102 eV", d2v9xs, 14, 300.0f, 1e-30},
      {"D2(20) b3S at its threshold", d2v20xs, 9, 0.15f, 0.0},
      {"D2(9) D + D- at its threshold", d2v9xs, 28, 0.999f, 0.0},
      {"D2(9) D + D- just above the repeated energy", d2v9xs, 28, 0.9995f,
       1e-28 + (double(0.9995f) - double(0.999f)) / (1.0 - double(0.999f)) * (double(2.329e-16f) - 1e-28)},
      {"D2(9) D + D- peak", d2v9xs, 28, 1.0f, 2.329e-16},
      {"D2(13) D + D- peak", d2v13xs, 22, 0.1f, 4.587e-16},
      {"D2(20) D + D- peak", d2v20xs, 14, 0.1f, 6.607e-17},
      {"D2(0) X2Sg+ held above its table", d2v0xs, 31, 300.0f, t::D2V0_DS5_X.back()},
      {"D2(0) X2Su+ at a point of its own table", d2v0xs, 32, t::D2V0_DS6_E[90], t::D2V0_DS6_X[90]},
      {"D momentum transfer at 0", dxs, 1, 0.0f, 9.6e-16},
      {"D momentum transfer held above 201 eV", dxs, 1, 500.0f, 3.22e-20},
      {"D n=2 excitation peak", dxs, 3, 40.0f, 7.85e-17},
  };
  test::expect_cases(cases);
  // Ionisation: EBAR 8.3 and EBION equal to the threshold at every level.
  struct Ion {
    SpeciesXsFn fn;
    int I;
    float thresh;
  };
  for (const Ion c : {Ion{d2v0xs, 26, 16}, {d2v1xs, 26, 16}, {d2v2xs, 26, 15}, {d2v3xs, 25, 15}, {d2v4xs, 24, 14},
                      {d2v5xs, 23, 14}, {d2v6xs, 22, 14}, {d2v7xs, 21, 14}, {d2v8xs, 20, 13}, {d2v9xs, 19, 13},
                      {d2v12xs, 16, 12}, {d2v18xs, 10, 12}, {d2v19xs, 9, 11}, {d2v20xs, 8, 11}}) {
    const XsDescriptor d = describe(c.fn, 30.0f, c.I);
    EXPECT_EQ(d.ICOLION, 1) << d.TITLE.str();
    EXPECT_EQ(d.EBAR, 8.3f) << d.TITLE.str();
    EXPECT_EQ(d.EBION, c.thresh) << d.TITLE.str();
    EXPECT_EQ(d.THRESH, c.thresh) << d.TITLE.str();
  }
  // The dissociative ionisations free an electron, with no secondary-electron
  // parameters.
  struct Pair {
    SpeciesXsFn fn;
    int I;
  };
  for (const Pair c : {Pair{d2v0xs, 31}, {d2v0xs, 32}, {d2v8xs, 25}, {d2v9xs, 24}, {d2v9xs, 25}, {d2v20xs, 11}}) {
    const XsDescriptor d = describe(c.fn, 30.0f, c.I);
    EXPECT_EQ(d.ICOLION, 1) << d.TITLE.str();
    EXPECT_EQ(d.EBAR, 0.0f);
    EXPECT_EQ(d.EBION, 0.0f);
    EXPECT_EQ(d.PRODUCTS[0], "D");
    EXPECT_EQ(d.PRODUCTS[1], "D^");
  }
  EXPECT_EQ(describe(d2v9xs, 1.0f, 28).ICOLION, -1);
  EXPECT_EQ(describe(d2v9xs, 1.0f, 28).PRODUCTS[1], "D-");
  EXPECT_EQ(describe(d2v20xs, 10.0f, 2).TITLE, "D2(20) > D2*(B1S)");
  EXPECT_EQ(describe(d2v20xs, 10.0f, 2).THRESH, 7.0f);
  EXPECT_EQ(describe(d2v20xs, 10.0f, 9).THRESH, 0.15f);
  EXPECT_EQ(describe(d2v9xs, 20.0f, 15).TITLE, "D2(9) > D2*(EF1S)");
  EXPECT_EQ(describe(d2v10xs, 20.0f, 14).TITLE, "D2(10) > D2*(EF1S");
  EXPECT_EQ(describe(d2v3xs, 20.0f, 18).TITLE, "D2(3) > D2(20)");
  EXPECT_EQ(describe(d2v0xs, 20.0f, 36).THRESH, 12.0f);
  EXPECT_EQ(describe(d2v0xs, 20.0f, 43).TITLE, "D2(0) >B,C> D2(7)");
  EXPECT_EQ(describe(d2v0xs, 20.0f, 51).TITLE, "D2(0) >B,C> D2(15");
  EXPECT_EQ(describe(d2v0xs, 20.0f, 51).THRESH, 11.0f);
  EXPECT_EQ(describe(d2v0xs, 20.0f, 56).PRODUCTS[0], "D2V20");
  const XsDescriptor d = describe(dxs, 20.0f, 4);
  EXPECT_EQ(d.EBAR, 12.0f);
  EXPECT_EQ(d.EBION, 13.6f);
  EXPECT_EQ(d.PRODUCTS[0], "D^");
}

}  // namespace
}  // namespace duvo
