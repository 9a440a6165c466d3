// The area mesh of the kinetics: radial factors, the stencil of the
// potential equation against the cylindrical Laplacian, the plasma mask,
// the electrode tables and custom waveforms, the shortest plasma chord and
// the boundary face list.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "cf/charged.h"
#include "chem/fluid_step.h"
#include "jex/power.h"
#include "kin/kinetics.h"
#include "kin/kinetics_setup.h"
#include "kin_fixture.h"
#include "potential_arrays.h"
#include "work_maxwell.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workkin.h"
#include "workjexr1.h"

namespace duvo {
namespace {

class AreaMesh : public ::testing::Test {
 protected:
  void TearDown() override { zero_state_blocks(); }
  static test::StepRun run() {
    return test::run_step(set_areamesh);
  }
  test::ScratchDir dir_;
};

// Cartesian: every factor is 1/DR; a symmetry plane on the left edge passes
// nothing across it and doubles the dual cell's outer factor.
TEST_F(AreaMesh, CartesianFactorsAtASymmetryPlane) {
  test::hand_zone({"MMMMM", ".....", "....."}, "M", 0.25f, 0.5f, true);
  workjexi2.ISYM = 1;
  ASSERT_EQ(run().status, 0);
  const Workkin2& k2 = workkin2;
  const int i = workjexi2.IRMIN;
  EXPECT_FLOAT_EQ(k2.RFACP(i), 4.0f);
  EXPECT_FLOAT_EQ(k2.RFACM(i), 0.0f);
  EXPECT_FLOAT_EQ(k2.RFFACP(i), 8.0f);
  EXPECT_FLOAT_EQ(k2.RFFACM(i), 0.0f);
  for (const float f : {k2.RFACP(3), k2.RFACM(3), k2.RFFACP(3), k2.RFFACM(3)}) EXPECT_FLOAT_EQ(f, 4.0f);
}

// Cylindrical: face area over volume of the annulus between the radii of
// columns i and i+1, and of the annulus half a cell around column i.
TEST_F(AreaMesh, CylindricalFactorsAreFaceAreaOverVolume) {
  const double dr = 0.5;
  test::hand_zone({"MMMMMM", "......"}, "M", static_cast<float>(dr), 1.0f);
  ASSERT_EQ(run().status, 0);
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    const double r = (i - 1) * dr;
    const double ro = r + dr, ri = r;
    EXPECT_NEAR(workkin2.RFACP(i), 2.0 * ro / (ro * ro - ri * ri), 1e-5);
    EXPECT_NEAR(workkin2.RFACM(i), 2.0 * ri / (ro * ro - ri * ri), 1e-5);
    const double co = r + dr / 2, ci = std::max(r - dr / 2, 0.0);
    EXPECT_NEAR(workkin2.RFFACP(i), 2.0 * co / (co * co - ci * ci), 1e-5);
    EXPECT_NEAR(workkin2.RFFACM(i), 2.0 * ci / (co * co - ci * ci), 1e-5);
  }
}

// The small chamber as the start-up leaves it, with its area mesh built.
class ChamberAreaMesh : public AreaMesh {
 protected:
  void SetUp() override {
    test::start_up(test::kinetics_deck());
    if (HasFatalFailure()) return;
    std::filesystem::remove("vavuzeror.scr");
  }
};

// In a plasma of permittivity 1 the stencil is the cylindrical Laplacian:
// applied to r^2 + z^2 it gives 4 + 2 at every node, on the axis too.
TEST_F(ChamberAreaMesh, StencilIsTheCylindricalLaplacian) {
  workjexi4.ITAVEK = 1;
  ASSERT_EQ(run().status, 0);
  const Workkind2& k2 = workkind2;
  const auto phi = [](int i, int j) {
    const double r = workjexr2.RNODE(i), z = workjexr2.ZNODE(j);
    return r * r + z * z;
  };
  for (const auto& [i, j] : {std::pair{1, 4}, std::pair{4, 4}, std::pair{6, 4}, std::pair{6, 3}}) {
    SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
    const double lap = k2.CEPS_IP(i, j) * (phi(i + 1, j) - phi(i, j)) + k2.CEPS_IM(i, j) * (phi(i - 1, j) - phi(i, j)) +
                       k2.CEPS_JP(i, j) * (phi(i, j + 1) - phi(i, j)) + k2.CEPS_JM(i, j) * (phi(i, j - 1) - phi(i, j));
    EXPECT_NEAR(lap, 6.0, 1e-4);
    EXPECT_DOUBLE_EQ(k2.CPHI_C(i, j), k2.CEPS_IP(i, j) + k2.CEPS_IM(i, j) + k2.CEPS_JP(i, j) + k2.CEPS_JM(i, j));
    EXPECT_DOUBLE_EQ(k2.CPHI_IP(i, j), k2.CEPS_IP(i, j));
    EXPECT_DOUBLE_EQ(workkind1.DIVW_JP(i, j), 2.0) << "1/dz with dz = 0.5 cm";
  }
  // The link below the dielectric window (permittivity 4) weighs the mean of
  // the cells on either side: (4 + 1)/2 of the geometric weight.
  EXPECT_NEAR(k2.CEPS_IP(3, 6) / workkind1.CONDW_IP(3, 6), 2.5, 1e-6);
  EXPECT_NEAR(k2.CEPS_JP(3, 5) / workkind1.CONDW_JP(3, 5), 1.0, 1e-6);
  EXPECT_NEAR(k2.CEPS_JP(3, 6) / workkind1.CONDW_JP(3, 6), 4.0, 1e-6);
}

// For point relaxation the interior coefficients are stored normalised.
TEST_F(ChamberAreaMesh, NormalisedForRelaxationWhenITAVEKIsZero) {
  workjexi4.ITAVEK = 0;
  workjexr4.ALPHASOR = 1.5f;
  ASSERT_EQ(run().status, 0);
  const Workkind2& k2 = workkind2;
  EXPECT_NEAR(k2.CPHI_IP(6, 4), k2.CEPS_IP(6, 4) * 1.5 / k2.CPHI_C(6, 4), 1e-12);
  EXPECT_DOUBLE_EQ(k2.CPHI_IP(6, workjexi2.IZMAX), k2.CEPS_IP(6, workjexi2.IZMAX)) << "edge row not normalised";
}

TEST_F(ChamberAreaMesh, PlasmaMaskAndElectrodeTables) {
  workjexi3.IETRODEM(2) = 3;
  workjexd1.VRFM(2) = 100.0;
  workjexi2.IRIE = 1;
  ASSERT_EQ(run().status, 0);
  const Workkini1& k1 = workkini1;
  EXPECT_EQ(k1.IPOTNODE(9, 4), 0) << "metal wall Z";
  EXPECT_EQ(k1.IPOTNODE(6, 2), 0) << "substrate S";
  EXPECT_EQ(k1.IPOTNODE(3, 6), 1) << "dielectric window";
  EXPECT_EQ(k1.IPOTNODE(5, 4), 1) << "plasma";
  EXPECT_EQ(k1.IHOLDNODE(9, 4), 1);
  EXPECT_EQ(k1.IHOLDNODE(5, 4), 0);
  // The substrate S is metal entry 2 with a voltage: its material is powered
  // and carries electrode 3.
  int s = 0;
  for (int m = 1; m <= workjexi3.IMATS; ++m)
    if (workjexc3.CMATSA(m) == "S") s = m;
  ASSERT_NE(s, 0);
  EXPECT_EQ(workkini2.IMATMET(s), 2);
  EXPECT_EQ(workkini2.IETRODEMAT(s), 3);
  EXPECT_EQ(k1.IMETMAT(2), s);
  EXPECT_EQ(k1.IMATCELL(6, 2), s);
  EXPECT_EQ(k1.IWALLMAT(s), 1);
  EXPECT_EQ(k1.ISLIPMAT(s), 0) << "ISLIP = 0";
}

TEST_F(ChamberAreaMesh, RfBiasWithoutPoweredMetalIsReported) {
  for (const int irie : {0, 1}) {
    SCOPED_TRACE(irie);
    SetUp();
    workjexi2.IRIE = irie;
    workjexi4.IRFPOW = 1;
    const test::StepRun r = run();
    ASSERT_EQ(r.status, 0);
    const std::vector<std::string> notice{"", " **** COULD NOT FIND THE POWERED ELECTRODE ****, ",
                                          " **** NO RF CAPACITIVE POWER CALCULATIONS WILL BE DONE ****", ""};
    EXPECT_EQ(test::has_block(r.report, notice), irie != 0) << r.report;
    EXPECT_EQ(workjexi4.IRFPOW, irie != 0 ? 0 : 1);
    EXPECT_EQ(r.terminal, "");
  }
}

// The custom waveform tables: times in RF periods or seconds with an RF
// bias, in time steps or seconds without one; the points counted up to the
// last positive time.
TEST_F(ChamberAreaMesh, CustomWaveformTables) {
  struct Case {
    const char* name;
    int irie, format, icustom;
    std::vector<double> expected_times;
    int points;
  };
  const std::vector<Case> cases{
      {"rf periods", 1, 0, 2, {1.0e-7, 2.0e-7, 3.0e-7, 4.0e-7, 5.0e-7, 6.0e-7}, 6},
      {"seconds with rf bias", 1, 1, 2, {1.0, 2.0, 3.0, 4.0, 5.0, 6.0}, 6},
      {"time steps", 0, 0, -2, {2.0e-9, 1.2e-8, 2.2e-8, 3.2e-8, 4.2e-8, 5.2e-8}, 10},
      {"seconds without rf bias", 0, 1, -2, {1.0, 2.0, 3.0, 4.0, 5.0, 6.0}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    workjexi2.IRIE = c.irie;
    workjexi2.ITPULSE_FORMAT = c.format;
    workjexi2.ICUSTOM(2) = c.icustom;
    workjexd1.FREQM(2) = 1.0e7;
    workjexr5.DTPOS = 1.0e-8f;
    workjexr5.DTPOSFIRST = 2.0e-9f;
    for (int p = 1; p <= 10; ++p) {
      workjexd2.TPULSE2(p) = p <= 6 ? static_cast<double>(p) : 0.0;
      workjexd2.VPULSE2(p) = 0.5 * p;
      workjexi2.ITPULSE2(p) = p;
    }
    ASSERT_EQ(run().status, 0);
    EXPECT_EQ(workkini1.NCUSTOM, 1);
    EXPECT_EQ(workkini1.NCUSTNEG, c.icustom < 0 ? 1 : 0);
    EXPECT_EQ(workkini1.IWAVE(2), 2);
    for (int p = 1; p <= 6; ++p) {
      EXPECT_NEAR(workkind4.TWAVE(p, 2), c.expected_times[static_cast<std::size_t>(p - 1)],
                  1e-6 * c.expected_times[static_cast<std::size_t>(p - 1)])
          << p;
      EXPECT_EQ(workkind4.VWAVE(p, 2), 0.5 * p);
    }
    EXPECT_EQ(workkini1.NWAVEPTS(2), c.points);
    EXPECT_EQ(workkini1.NWAVEPTS(1), 0) << "a table not built keeps its marks";
  }
}

TEST_F(ChamberAreaMesh, CustomWaveformErrors) {
  struct Case {
    const char* name;
    std::function<void()> options;
    std::vector<std::string> block;  // on the terminal and in the report
  };
  const auto five_metals = [](int customs) {
    workjexi2.IMETALS = 5;
    const char* codes[] = {"Z", "S", "W", "F", "D"};
    for (int k = 1; k <= 5; ++k) {
      workjexc3.CMETAL(k) = codes[k - 1];
      workjexi2.ICUSTOM(k) = k <= customs ? 1 : 0;
    }
  };
  const std::vector<Case> cases{
      {"five custom waveforms", [&] { five_metals(5); },
       {"", " **** ERROR ****", " **** Number of metals with custom waveform given by ",
        "  TPULSE,VPULSE (denoted by ICUSTOM().NE.0) =  5.", "  Maximum permitted value = 4. ****"}},
      {"unknown time format",
       [] {
         workjexi2.IRIE = 1;
         workjexi2.ICUSTOM(2) = 1;
         workjexi2.ITPULSE_FORMAT = 2;
       },
       {" ITPULSE_FORMAT =          2 which is not allowed."}},
      {"rf periods of no frequency",
       [] {
         workjexi2.IRIE = 1;
         workjexi2.ICUSTOM(2) = 3;
         workjexd1.FREQM(2) = 0.0;
       },
       {" FREQM( 2) = 0 for the metal with custom waveform  3 given in RF periods"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.options();
    const test::StepRun r = run();
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(test::has_block(r.report, c.block)) << r.report;
    EXPECT_TRUE(test::has_block(r.terminal, c.block)) << r.terminal;
  }
  // Four custom waveforms are accepted.
  SetUp();
  five_metals(4);
  EXPECT_EQ(run().status, 0);
  EXPECT_EQ(workkini1.NCUSTOM, 4);
}

TEST_F(AreaMesh, ShortestPlasmaChord) {
  struct Case {
    const char* name;
    std::vector<std::string> map;
    double half;
  };
  const std::vector<Case> cases{
      {"rows of six cells, columns of three", {"MMMMMMMM", "......MM", "......MM", "......MM", "MMMMMMMM"}, 3 * 0.5},
      {"no run longer than four cells", {"MMMMM", "....M", "....M", "MMMMM"}, 0.5 * static_cast<double>(1.0e20f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::hand_zone(c.map, "M", 0.5f, 0.5f);
    ASSERT_EQ(run().status, 0);
    EXPECT_DOUBLE_EQ(workkind2.XLAMMAX, c.half);
  }
}

// One face for each plasma neighbour of a non-plasma cell, then the edge
// pairs: a row, a column and the corner.
TEST_F(AreaMesh, BoundaryFaceList) {
  test::hand_zone({"MMM", "M.M", "MMM"}, "M");
  ASSERT_EQ(run().status, 0);
  const Workkini1& k1 = workkini1;
  ASSERT_EQ(k1.NCOPY, 4 + 3 + 3 + 1);
  std::vector<std::array<int, 4>> faces;
  for (int n = 1; n <= k1.NCOPY; ++n) faces.push_back({k1.ICOPY(1, n), k1.ICOPY(2, n), k1.ICOPY(3, n), k1.ICOPY(4, n)});
  EXPECT_EQ(faces, (std::vector<std::array<int, 4>>{{2, 1, 2, 2},
                                                    {1, 2, 2, 2},
                                                    {3, 2, 2, 2},
                                                    {2, 3, 2, 2},
                                                    {0, 1, 1, 1},
                                                    {0, 2, 1, 2},
                                                    {0, 3, 1, 3},
                                                    {1, 0, 1, 1},
                                                    {2, 0, 2, 1},
                                                    {3, 0, 3, 1},
                                                    {0, 0, 1, 1}}));

  // A checkerboard of plasma has far more faces than the list holds.
  std::vector<std::string> board;
  for (int j = 0; j < 30; ++j) {
    std::string row;
    for (int i = 0; i < 40; ++i) row += (i + j) % 2 == 0 ? '.' : 'M';
    board.push_back(row);
  }
  test::hand_zone(board, "M");
  const test::StepRun r = run();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.report.find(" > IPATHDIM =1000 *****"), std::string::npos) << r.report;
  EXPECT_EQ(r.terminal, "");
}

// The emission of a wall under the listed neutrals, from the set-up to the
// charge count: the window D emits 0.2 electrons per argon atom striking it.
// A uniform argon flux of 1e16 cm^-2 s^-1 up into the window, summed by the
// secondary-emission step, leaves on the window the charge of the emitted
// electrons over a fluid step: gamma x flux x e x (the window's area facing
// the gas) x dt.
TEST_F(AreaMesh, WallEmissionUnderNeutralsChargesTheEmittingWall) {
  test::Deck d = test::kinetics_deck();
  d.groups["DATAIN_EBEAM"] = "ISECONDARY = 1, CSECONDARY = 'D', GAMMASEC_NEUT = 0.2, ISPECSEC_NEUT = 1, IPINITEB = 10, "
                             "IPARTMAXEB = 20, "
                             "CSPECSEC_NEUT = 'AR'";
  test::start_up(d);
  if (HasFatalFailure()) return;
  const test::StepRun r = test::run_step([] { valint(workjexr1.DENS); });
  ASSERT_EQ(r.status, 0) << r.error << r.report;

  constexpr double flux = 1.0e16, gamma = 0.2, e = 1.6e-19, dt = 1.0e-9;
  const Workjexi1& i1 = workjexi1;
  for (int j = 0; j <= i1.IZBINS + 1; ++j)
    for (int i = 0; i <= i1.IRBINS + 1; ++i) workfluidcircuit.FLUXZ(i, j, 1) = flux;
  fluxneutralion_gammasub();
  workkind3.DTSTEP = dt;
  workcfgas.TIMEKIN = 1.0;  // well into the run: the step is counted
  bc(workkind2.PHI);

  // The window's faces toward the gas: the axial faces below its cells.
  int window = 0;
  for (int m = 1; m <= workjexi3.IMATS; ++m)
    if (workjexc3.CMATSA(m) == "D") window = m;
  ASSERT_GT(window, 0);
  double area = 0.0;
  for (int j = 1; j <= i1.IZBINS - 1; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i)
      if (workjexi3.IMESH(i, j) == 0 && workjexi3.IMESH(i, j + 1) == workjexi3.IMATSA(window))
        area += static_cast<double>(workjexr2.AREAZ(i, j));
  ASSERT_GT(area, 0.0);
  EXPECT_NEAR(workchemd1.QMAT(window) / (gamma * flux * e * area * dt), 1.0, 0.01);
  // The substrate emits nothing.
  for (int m = 1; m <= workjexi3.IMATS; ++m)
    if (workjexc3.CMATSA(m) == "S") {
      EXPECT_EQ(workchemd1.QMAT(m), 0.0);
    }
}

// The material of a powered metal, from the deck through the set-up to the
// power it delivers at each of its frequencies: the current of the material
// that carries S (as bc records it), 2 A at 13.56 MHz in phase with the 100 V
// of that frequency, gives V I / 2 = 100 W. The other materials carry other
// currents, so that the power tells which one was read; the metal's electrode
// number (IETRODEM 3) plays no part.
TEST_F(AreaMesh, HarmonicPowersReadTheCurrentOfTheMetalsMaterial) {
  test::Deck d = test::kinetics_deck();
  d.groups["DATAIN_MATERIAL"] = "IMETALS = 2, CMETAL = 'Z', 'S', IETRODEM = 0, 3";
  test::start_up(d);
  if (HasFatalFailure()) return;
  const test::StepRun r = test::run_step([] { valint(workjexr1.DENS); });
  ASSERT_EQ(r.status, 0) << r.error << r.report;

  // The currents by frequency (the harmonics of the rf-bias mode).
  Workjexd1& d1 = workjexd1;
  workjexi2.ICUSTOM(2) = -111;
  work_maxwellcur.IFREQ_UNIQUE = 2;
  work_maxwellcur.FREQ_UNIQUE(1) = 2.0e6;
  work_maxwellcur.FREQ_UNIQUE(2) = 13.56e6;
  d1.VRFM(2) = 100.0;
  d1.FREQM(2) = 13.56e6;
  d1.VRFM_2(2) = 50.0;
  d1.FREQM_2(2) = 2.0e6;
  const int mat = workkini1.IMETMAT(2);
  ASSERT_GE(mat, 1);
  ASSERT_NE(mat, 3);
  for (int e = 0; e <= 16; ++e)
    for (int u = 1; u <= 2; ++u) {
      work_maxwellcur.CURAMP(1, u, e) = e == mat ? 2.0 : 7.0;
      work_maxwellcur.CURPHASE(1, u, e) = 0.25;
    }
  harmonic_powers();
  EXPECT_NEAR(d1.PHARM_1(2), 100.0 * 2.0 / 2.0, 1e-9);
  EXPECT_NEAR(d1.PHARM_2(2), 50.0 * 2.0 / 2.0, 1e-9);
}

}  // namespace
}  // namespace duvo
