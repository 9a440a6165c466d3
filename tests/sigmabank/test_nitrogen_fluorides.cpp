// The four nitrogen-fluoride sets: stated figures and the shapes around
// them (cuts, ramps, shifted lookups, continuations), curves shared between
// species, rows borrowed from another set with the caller's own descriptors,
// and the continuity of every continued row at its table end.
#include <gtest/gtest.h>

#include <cmath>

#include "sigmabank/species.h"
#include "sigmabank/xsec_tables.h"
#include "xs_cases.h"

namespace duvo {
namespace {

namespace t = xsec_tables;
using test::call;
using test::XsCase;

float above(float E) { return std::nextafter(E, 1e30f); }
float below(float E) { return std::nextafter(E, 0.0f); }

TEST(NitrogenFluorides, StatedFiguresAndShapes) {
  const double a17 = 0.45 * 2.2e-16;  // A-set attachment at its 1.7 eV peak
  const XsCase cases[] = {
      // plain set
      {"NF3 > NF+ from 0.313 at the repeated 33.92 eV", xnf3xs, 10, 33.92f, 0.313e-16},
      {"NF3 > NF+ peak", xnf3xs, 10, 65.34f, 0.7006e-16},
      {"NF3 momentum transfer held below 0.1391 eV", xnf3xs, 1, 0.05f, 94.64e-16},
      {"NF2 momentum transfer held below 0.1391 eV", xnf2xs, 1, 0.05f, 94.64e-16},
      {"NF3 momentum transfer, its own fifth point", xnf3xs, 1, 0.2809f, 46.7e-16},
      {"NF momentum transfer, the shared fifth point", xnfxs, 1, 0.2809f, 42.67e-16},
      {"NF3 first vibration as (200/E)^2", xnf3xs, 2, 400.0f, 0.0002738e-16 / 4},
      {"NF2 first vibration as (200/E)^2", xnf2xs, 2, 800.0f, 0.0002738e-16 / 16},
      {"NF3 attachment peak", xnf3xs, 7, 1.693f, 1.376e-16},
      {"NF3 > NF3+ ln(E)/E beyond 199.3 eV", xnf3xs, 8, 398.6f, 0.2579e-16 * test::lnfall(199.3, 398.6)},
      {"NF2 > NF2^ ln(E)/E beyond 200 eV", xnf2xs, 6, 400.0f, 1.05e-16 * test::lnfall(200, 400)},
      {"NF > NF^ peak", xnfxs, 4, 90.0f, 0.79e-16},
      // A set
      {"NF3A attachment at its peak", xnf3axs, 2, 1.7f, a17},
      {"NF3A attachment as (1.7/E)^1.5", xnf3axs, 2, 3.4f, a17 * std::pow(0.5, 1.5)},
      {"NF3A attachment at 5 eV: divisor 1", xnf3axs, 2, 5.0f, a17 * std::pow(1.7 / 5, 1.5)},
      {"NF3A attachment at 10 eV: divided by 1 + 1", xnf3axs, 2, 10.0f, a17 * std::pow(0.17, 1.5) / 2},
      {"NFA attachment = NF3A's", xnfaxs, 2, 10.0f, a17 * std::pow(0.17, 1.5) / 2},
      {"NF3A F2- attachment peak, in cm^2", xnf3axs, 3, 2.0f, 1.65e-19},
      {"NF3A NF2- attachment peak, in cm^2", xnf3axs, 4, 1.9f, 4.93e-20},
      {"vibration: half the first value halfway up the ramp", xnf3axs, 5, 0.564f, 0.26e-16},
      {"vibration peak", xnf3axs, 5, 3.0f, 2.2e-16},
      {"vibration as (9/E)^3.3", xnf3axs, 5, 18.0f, 0.15e-16 * std::pow(0.5, 3.3)},
      {"NF3A elastic as sqrt(1000/E)", xnf3axs, 1, 4000.0f, 2.039e-16 / 2},
      {"NF3A F+ as (1000/E)^0.35", xnf3axs, 11, 2000.0f, 0.1476e-16 * std::pow(0.5, 0.35)},
      {"NF3A > NF2A + F at 8.3 eV", xnf3axs, 6, 8.3f, 0.26e-16},
      {"NF3A > NFA + 2F as 1/E", xnf3axs, 7, 1990.0f, 0.09574e-16 / 2},
      // B set and the metastables
      {"NF3B dissociation ramp at 9.75 eV", xnf3bxs, 4, 9.75f, 0.385055e-16},
      {"NF3B dissociation ramp halfway", xnf3bxs, 4, 8.975f, 0.385055e-16 / 2, 1e-4},
      {"NF3B attachment at its last point", xnf3bxs, 2, 12.99f, 0.052e-16},
      {"NF3B > NF3^ looked up 0.56 eV lower", xnf3bxs, 7, 150.76f, 0.5312e-16},
      {"NF3B > NF^ looked up 1.33 eV lower", xnf3bxs, 9, 151.53f, 0.611783e-16},
      {"NF3B > NF3^ 1/E in the shifted energy", xnf3bxs, 7, 1993.36f, 0.2464e-16 / 2},
      {"NF2B > NF^ looked up 0.25 eV lower", xnf2bxs, 7, 117.95f, 0.903e-16},
      {"NFB attachment at its last point", xnfbxs, 2, 11.99f, 2.15736e-07 * 1e-16},
      {"NFB > NF(1D) peak", xnfbxs, 4, 2.85f, 0.5638e-16},
      {"NFB > NF(1S) as 1/E", xnfbxs, 5, 39.94f, 0.01753e-16 / 2},
      {"NFB > N + F: the first point 2.6 eV higher", xnfbxs, 6, 6.89f, 0.4368e-16},
      {"NFB > N + F: halfway up its ramp", xnfbxs, 6, 6.845f, 0.4368e-16 / 2, 1e-3},
      {"NFB > N + F as 150/(E - 2.6)", xnfbxs, 6, 302.6f, 0.05271e-16 / 2},
      {"NF(1S) dissociation just above 3.17 eV", xnf1sxs, 2, above(3.17f), 621.4e-16, 1e-3},
      {"NF(1D) dissociation just above 2.95 eV", xnf1dxs, 2, above(2.95f), 0.576748e-16, 1e-4},
      {"NF(1D) dissociation after its step", xnf1dxs, 2, 3.17f, 4.437e-16},
      {"NF(1D) dissociation as 1/E", xnf1dxs, 2, 21.18f, 1.45e-16 / 2},
      {"NF(1D) de-excitation peak", xnf1dxs, 1, 1.32f, 3.312e-16},
      {"NF(1S) de-excitation as 1/E", xnf1sxs, 1, 35.32f, 0.05955e-16 / 2},
      // C set
      {"NF3C attachment as (9.99/E)^4", xnf3cxs, 2, 19.98f, 0.0003208e-16 / 16},
      {"NF2C attachment as (9.99/E)^4", xnf2cxs, 2, 19.98f, 1.55e-05 * 1e-16 / 16},
      {"NFC attachment (NFB's table) as (11.99/E)^4", xnfcxs, 2, 23.98f, 2.15736e-07 * 1e-16 / 16},
      {"NF3C > NFC + F2 as (19.97/E)^3", xnf3cxs, 4, 39.94f, 0.3416e-16 / 8},
      {"NF2C > NF1D + F as (19.99/E)^2", xnf2cxs, 5, 39.98f, 0.06987e-16 / 4},
      {"NFC > N* + F as (19.99/E)^6", xnfcxs, 7, 39.98f, 0.06454e-16 / 64},
      {"NFC > NF^ as sqrt(4904/E)", xnfcxs, 8, 19616.0f, 0.2641e-16 / 2},
      {"NF3C > F^ peak", xnf3cxs, 11, 112.6f, 0.1715e-16},
      {"NFC momentum transfer held below 0.01 eV", xnfcxs, 1, 0.001f, 834.9e-16},
  };
  test::expect_cases(cases);

  struct Zero {
    const char* what;
    SpeciesXsFn fn;
    int I;
    float E;
  };
  const Zero zeros[] = {
      {"NF3 attachment above 4 eV", xnf3xs, 7, 5.0f},
      {"NF2 attachment above 4 eV", xnf2xs, 7, 5.0f},
      {"NF3A F2- attachment above 5.3 eV", xnf3axs, 3, above(5.3f)},
      {"NF3A NF2- attachment above 4.8 eV", xnf3axs, 4, above(4.8f)},
      {"vibration at its threshold", xnf3axs, 5, 0.128f},
      {"vibration from 30 eV on", xnf2axs, 3, 30.0f},
      {"NF3B dissociation at 8.2 eV", xnf3bxs, 4, 8.2f},
      {"NF3B attachment above 12.99 eV", xnf3bxs, 2, 13.0f},
      {"NF2B attachment above 11.99 eV", xnf2bxs, 2, 12.0f},
      {"NFB attachment above 11.99 eV", xnfbxs, 2, 12.0f},
      {"NF3B > NF3^ up to 13.5 eV", xnf3bxs, 7, 13.5f},
      {"NF3B > NF^ up to 17.7 eV", xnf3bxs, 9, 17.7f},
      {"NF2B > NF^ up to 15.3 eV", xnf2bxs, 7, 15.3f},
      {"NFB > N + F below 6.8 eV", xnfbxs, 6, below(6.8f)},
      {"NFB > NF(1D) at its threshold", xnfbxs, 4, 1.37f},
      {"NF(1S) dissociation at 3.17 eV", xnf1sxs, 2, 3.17f},
      {"NF(1D) dissociation at 2.95 eV", xnf1dxs, 2, 2.95f},
      {"NF3C vibration at 0.128 eV", xnf3cxs, 3, 0.128f},
      {"NF3C > NF3^ at its first point", xnf3cxs, 7, 12.93f},
  };
  for (const auto& z : zeros) EXPECT_EQ(call(z.fn, z.E, z.I), 0.0f) << z.what;

  // Just below the repeated 33.92 eV, NF3 > NF+ approaches 0.246e-16.
  const float just_below = call(xnf3xs, below(33.92f), 10);
  EXPECT_NEAR(just_below, 0.246e-16f, 1e-5f * 0.246e-16f);
  EXPECT_LT(just_below, 0.246e-16f);
  // The channels kept at 1e-30 times their tables are below anything a
  // 32-bit cross section in cm^2 can hold: they vanish.
  const Zero negligible[] = {{"NF3B > N + 3F", xnf3bxs, 6, 50.0f},
                             {"NF3B > N^ + 3F", xnf3bxs, 11, 150.0f},
                             {"NF2B > N + 2F", xnf2bxs, 5, 50.0f},
                             {"NF2B > N^ + 2F", xnf2bxs, 8, 150.0f}};
  for (const auto& z : negligible) {
    const float s = call(z.fn, z.E, z.I);
    EXPECT_TRUE(s >= 0.0f && s < 1e-44f) << z.what;
  }
}

// Shared curves give one value in every species that reads them; borrowed
// rows return exactly the lender's value with the borrower's descriptors.
TEST(NitrogenFluorides, SharedCurvesAndBorrowedRows) {
  struct Same {
    const char* what;
    SpeciesXsFn fn;
    int I;
    SpeciesXsFn other;
    int J;
    float lo;  // compared from this energy on (below: both held)
  };
  const Same same[] = {
      {"NF2 first vibration = NF3's", xnf2xs, 2, xnf3xs, 2, 0.0f},
      {"NF second vibration = NF3's", xnfxs, 2, xnf3xs, 3, 0.0f},
      {"NF2 > NF + F = NF3 > NF2 + F", xnf2xs, 4, xnf3xs, 5, 0.0f},
      {"NF > N + F = NF3 > NF2 + F", xnfxs, 3, xnf3xs, 5, 0.0f},
      {"NF2 > N + 2F = NF3 > NF + 2F", xnf2xs, 5, xnf3xs, 6, 0.0f},
      {"NF3 momentum transfer = NF2's above the fifth point", xnf3xs, 1, xnf2xs, 1, 0.36f},
      {"NF2 attachment = NF3's from 0.1532 eV", xnf2xs, 7, xnf3xs, 7, 0.1532f},
      {"NF2A elastic = NF3A's", xnf2axs, 1, xnf3axs, 1, 0.0f},
      {"NF2A attachment = NF3A's", xnf2axs, 2, xnf3axs, 2, 0.0f},
      {"NF2A vibration = NF3A's", xnf2axs, 3, xnf3axs, 5, 0.0f},
      {"NF2A > NFA + F = NF3A's", xnf2axs, 4, xnf3axs, 6, 0.0f},
      {"NF2A > N + 2F = NF3A > NFA + 2F", xnf2axs, 5, xnf3axs, 7, 0.0f},
      {"NF2A ionisation = NF2's", xnf2axs, 6, xnf2xs, 6, 0.0f},
      {"NFA elastic = NF3A's", xnfaxs, 1, xnf3axs, 1, 0.0f},
      {"NFA vibration = NF3A's", xnfaxs, 3, xnf3axs, 5, 0.0f},
      {"NFA > N + F = NF3A > NF2A + F", xnfaxs, 4, xnf3axs, 6, 0.0f},
      {"NFA ionisation = NF's", xnfaxs, 5, xnfxs, 4, 0.0f},
      {"NF3B vibration = NF3A's", xnf3bxs, 3, xnf3axs, 5, 0.0f},
      {"NFB vibration = NF3A's", xnfbxs, 3, xnf3axs, 5, 0.0f},
      {"NF3C vibration = NF3B's", xnf3cxs, 3, xnf3bxs, 3, 0.0f},
      {"NF2C vibration = NF3B's", xnf2cxs, 3, xnf3bxs, 3, 0.0f},
      {"NFC vibration = NF3B's", xnfcxs, 3, xnf3bxs, 3, 0.0f},
      {"NFC > NF1D = NFB > NF(1D)", xnfcxs, 4, xnfbxs, 4, 0.0f},
      {"NFC > NF1S = NFB > NF(1S)", xnfcxs, 5, xnfbxs, 5, 0.0f},
  };
  for (const auto& c : same) {
    for (float E = 0.01f; E < 3e4f; E *= 1.013f) {
      if (E < c.lo) continue;
      ASSERT_EQ(call(c.fn, E, c.I), call(c.other, E, c.J)) << c.what << " at " << E;
    }
  }
  // The NFC attachment reads NFB's table: equal up to its end, then it
  // keeps falling where NFB's is 0.
  for (float E : {0.01f, 0.5f, 1.21f, 7.0f, 11.99f}) EXPECT_EQ(call(xnfcxs, E, 2), call(xnfbxs, E, 2)) << E;
  EXPECT_GT(call(xnfcxs, 12.5f, 2), 0.0f);
  EXPECT_EQ(call(xnfbxs, 12.5f, 2), 0.0f);

  // Descriptors of the borrowing rows are their own.
  XsDescriptor d = test::stale();
  xnfcxs(5.0f, 4, d);
  EXPECT_EQ(d.PRODUCTS[0], "NF1D");
  EXPECT_EQ(d.NPROD, 1);
  EXPECT_EQ(d.XNSCAT, 2.5f);
  EXPECT_EQ(d.THRESH, 1.37f);
  EXPECT_EQ(d.TITLE, "NFC-METASTABLE NF1D");
  EXPECT_EQ(d.ISPCOL, 3295);
  d = test::stale();
  xnfbxs(5.0f, 4, d);
  EXPECT_EQ(d.PRODUCTS[0], "NF");  // the lender names "NF" for NF(1D)
  EXPECT_EQ(d.XNSCAT, 0.0f);
  d = test::stale();
  xnf2axs(5.0f, 3, d);
  EXPECT_EQ(d.XNSCAT, 2.0f);  // NF3A's vibration reports 2.5
  EXPECT_EQ(d.THRESH, 0.128f);
  EXPECT_EQ(d.TITLE, "E + NF2A > NF2A(V) + E");
  d = test::stale();
  xnf3cxs(5.0f, 3, d);
  EXPECT_EQ(d.THRESH, 0.13f);
  EXPECT_EQ(d.PRODUCTS[0], "NF3C");
}

TEST(NitrogenFluorides, ProcessDescriptors) {
  struct Row {
    SpeciesXsFn fn;
    int I;
    const char* title;
    const char* products[3];
    int nprod;
    int ispcol;
    float thresh;
    float xnscat;
    int icolion;
    float ebar;
  };
  const Row rows[] = {
      {xnf3xs, 6, "NF3 > NF+2F", {"NF", "F", "F"}, 3, 1154, 8.9f, 2.5f, 0, 0.0f},
      {xnf2xs, 5, "NF2 > N + F + F", {"N", "F", "F"}, 3, 1163, 8.9f, 0.0f, 0, 0.0f},
      {xnf3xs, 8, "NF3 > NF3+", {"NF3^", "", ""}, 1, 1156, 13.0f, 2.5f, 1, 13.0f},
      {xnf3xs, 10, "NF3 > NF+", {"NF^", "F", "F"}, 3, 1158, 20.0f, 2.5f, 1, 20.0f},
      {xnf3xs, 7, "NF3 > NF2 + F-", {"NF2", "F-", ""}, 2, 1155, 0.1f, 0.0f, -1, 0.0f},
      {xnf2xs, 7, "NF2 > NF + F-", {"NF", "F-", ""}, 2, 1165, 0.15f, 0.0f, -1, 0.0f},
      {xnf3axs, 4, "E + NF3A > F + NF2-", {"F", "NF2-", ""}, 2, 3174, 0.0f, 0.0f, -1, 0.0f},
      {xnf3axs, 11, "E + NF3A > NF2A + F^ + E + E", {"NF2A", "F^", ""}, 2, 3138, 36.5f, 2.5f, 1, 36.5f},
      {xnf3bxs, 11, "E + NF3B > N^ + F + F + F + E", {"N^", "F", "2F"}, 3, 3186, 23.38f, 2.5f, 1, 23.38f},
      {xnfbxs, 6, "E + NFB > N + F + E", {"N", "F", ""}, 2, 3205, 4.29f, 2.5f, 0, 0.0f},
      {xnf1sxs, 1, "E + NF1S > NFB + E", {"NFB", "", ""}, 1, 3211, 0.0f, 0.0f, 0, 0.0f},
      {xnf3cxs, 10, "NF3C-IONIZATION N^", {"N^", "F", "2F"}, 3, 3280, 21.88f, 2.5f, 1, 21.88f},
      {xnfcxs, 7, "NFC-DISS N(2D)", {"N*", "F", ""}, 2, 3298, 5.75f, 2.5f, 0, 0.0f},
  };
  for (const auto& r : rows) {
    XsDescriptor d = test::stale();
    r.fn(30.0f, r.I, d);
    EXPECT_EQ(d.TITLE, r.title);
    EXPECT_EQ(d.NPROD, r.nprod) << r.title;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(d.PRODUCTS[k], r.products[k]) << r.title;
    EXPECT_EQ(d.ISPCOL, r.ispcol) << r.title;
    EXPECT_EQ(d.THRESH, r.thresh) << r.title;
    EXPECT_EQ(d.XNSCAT, r.xnscat) << r.title;
    EXPECT_EQ(d.ICOLION, r.icolion) << r.title;
    EXPECT_EQ(d.EBAR, r.ebar) << r.title;
    EXPECT_EQ(d.EBION, r.ebar) << r.title;
    EXPECT_EQ(d.XLIFE, 1e10f) << r.title;
    EXPECT_EQ(d.IUNK, 0) << r.title;
  }
}

// The de-excitations of NF(a 1Delta) and NF(b 1Sigma+) to the B-set ground
// state and the excitations of NFB into them obey detailed balance with the
// weight ratio 3 their stated end points imply: sigma_down(E) = 3
// sigma_up(E + dE) (E + dE) / E, dE the energy the electron gains (1.35 and
// 2.31 eV on the tables' 0.02 eV grids). The stated first values (0.721 and
// 0.08706 at 0.02 eV) lie off that law; two points next to the stated
// NF(1D) peak are held just below it.
TEST(NitrogenFluorides, DeExcitationsFollowDetailedBalance) {
  struct Pair {
    SpeciesXsFn down;
    SpeciesXsFn up;
    int J;
    double dE;
    double last;  // the last energy of the de-excitation table
  };
  for (const Pair& p : {Pair{xnf1dxs, xnfbxs, 4, 1.35, 18.62}, Pair{xnf1sxs, xnfbxs, 5, 2.31, 17.66}}) {
    for (int k = 2; 0.02 * k < p.last - 0.01; ++k) {
      const double E = 0.02 * k;
      const double up = call(p.up, static_cast<float>(E + p.dE), p.J);
      const double expected = 3.0 * up * (E + p.dE) / E;
      EXPECT_NEAR(call(p.down, static_cast<float>(E), 1), expected, 2e-3 * expected) << "J=" << p.J << " E=" << E;
    }
  }
}

// Every row continued beyond its table meets it at the last point and falls.
TEST(NitrogenFluorides, ContinuationsMeetTheirTables) {
  using test::TableEnd;
  const TableEnd ends[] = {
      {"NF3", xnf3xs, 1, t::NF3_EMT_E},          {"NF3", xnf3xs, 2, t::NF3_EV1_E},
      {"NF3", xnf3xs, 3, t::NF3_EV2_E},          {"NF3", xnf3xs, 4, t::NF3_EV13_E},
      {"NF3", xnf3xs, 6, t::NF3_EE2_E},          {"NF3", xnf3xs, 9, t::NF3_EIONNH2_E},
      {"NF3", xnf3xs, 10, t::NF3_EIONNH3_E},     {"NF", xnfxs, 4, t::NF_EION_E},
      {"NF3A", xnf3axs, 1, t::NF3A_EELQW_E},     {"NF3A", xnf3axs, 6, t::NF3A_EEXC3_E},
      {"NF3A", xnf3axs, 8, t::NF3A_ENF3P_E},     {"NF3A", xnf3axs, 9, t::NF3A_ENF2P_E},
      {"NF3A", xnf3axs, 10, t::NF3A_ENFP0_E},    {"NF3A", xnf3axs, 11, t::NF3A_EFP00_E},
      {"NF3A", xnf3axs, 5, t::NF3A_EVIB_E},      {"NF3B", xnf3bxs, 1, t::NF3B_EMT_E},
      {"NF3B", xnf3bxs, 4, t::NF3B_EDISS1_E},    {"NF3B", xnf3bxs, 5, t::NF3B_EDISS2_E},
      {"NF3B", xnf3bxs, 7, t::NF3B_EIZ_E, false, 0.56f},
      {"NF3B", xnf3bxs, 9, t::NF3B_EDISSIZ2_E, false, 1.33f},
      {"NF3B", xnf3bxs, 10, t::NF3B_EDISSIZ3_E}, {"NF2B", xnf2bxs, 1, t::NF2B_EMT_E},
      {"NF2B", xnf2bxs, 4, t::NF2B_EDISS1_E},    {"NF2B", xnf2bxs, 6, t::NF2B_EIZ_E},
      {"NF2B", xnf2bxs, 7, t::NF2B_EDISSIZ1_E, false, 0.25f},
      {"NF2B", xnf2bxs, 9, t::NF2B_EDISSIZ3_E},  {"NFB", xnfbxs, 1, t::NFB_EMT_E},
      {"NFB", xnfbxs, 4, t::NFB_EEXC1_E},        {"NFB", xnfbxs, 5, t::NFB_EEXC2_E},
      {"NFB", xnfbxs, 6, t::NFB_EDISS_E, false, 2.6f},
      {"NFB", xnfbxs, 7, t::NFB_EIZ_E},          {"NFB", xnfbxs, 8, t::NFB_EDISSIZ1_E},
      {"NFB", xnfbxs, 9, t::NFB_EDISSIZ2_E},     {"NF1D", xnf1dxs, 1, t::NF1D_ESUPEL_E},
      {"NF1D", xnf1dxs, 2, t::NF1D_EDISS_E},     {"NF1S", xnf1sxs, 1, t::NF1S_ESUPEL_E},
      {"NF1S", xnf1sxs, 2, t::NF1S_EDISS_E},     {"NF3C", xnf3cxs, 1, t::NF3C_EMT_E},
      {"NF3C", xnf3cxs, 2, t::NF3C_EDA_E},       {"NF3C", xnf3cxs, 5, t::NF3C_EDISS2_E},
      {"NF3C", xnf3cxs, 6, t::NF3C_EDISS3_E},    {"NF3C", xnf3cxs, 7, t::NF3C_EIZ_E},
      {"NF3C", xnf3cxs, 8, t::NF3C_EDISSIZ1_E},  {"NF3C", xnf3cxs, 9, t::NF3C_EDISSIZ2_E},
      {"NF3C", xnf3cxs, 10, t::NF3C_EDISSIZ3_E}, {"NF3C", xnf3cxs, 11, t::NF3C_EDISSIZ4_E},
      {"NF2C", xnf2cxs, 1, t::NF2C_EMT_E},       {"NF2C", xnf2cxs, 2, t::NF2C_EDA_E},
      {"NF2C", xnf2cxs, 4, t::NF2C_EDISS1_E},    {"NF2C", xnf2cxs, 6, t::NF2C_EDISS3_E},
      {"NF2C", xnf2cxs, 7, t::NF2C_EIZ_E},       {"NF2C", xnf2cxs, 8, t::NF2C_EDISSIZ1_E},
      {"NF2C", xnf2cxs, 9, t::NF2C_EDISSIZ2_E},  {"NF2C", xnf2cxs, 10, t::NF2C_EDISSIZ3_E},
      {"NFC", xnfcxs, 1, t::NFC_EMT_E},          {"NFC", xnfcxs, 2, t::NFB_EDA_E},
      {"NFC", xnfcxs, 6, t::NFC_EDISS1_E},       {"NFC", xnfcxs, 8, t::NFC_EIZ_E},
      {"NFC", xnfcxs, 9, t::NFC_EDISSIZ1_E},     {"NFC", xnfcxs, 10, t::NFC_EDISSIZ2_E},
  };
  test::expect_continuous_ends(ends);
}

}  // namespace
}  // namespace duvo
