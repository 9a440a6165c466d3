// Wafer profiles: the record set of the 1-D movie frame and of the result
// file (count, positions, name/value pairs, end record), written out by hand
// from the layout; the reordering of two wafer materials by radius, the
// wafer currents before and after their start, the beam flux of each wall
// side, the sputter name forms, the photon-flux smoothing, and the runs
// that no wafer or too large a wafer gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/fstring.h"
#include "common/units.h"
#include "output/output_writers.h"
#include "output/write1d.h"
#include "potential_arrays.h"
#include "test_support.h"
#include "workchem.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexc8.h"
#include "workcf.h"
#include "workjexfields.h"
#include "workjexi1.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr2.h"
#include "workkin.h"
#include "workrad.h"
#include "workjexr4.h"
#include "workjexr6.h"
#include "workvok.h"
#include "workservices.h"

namespace duvo {
void zero_state_blocks();
namespace {

constexpr int kUnit = 998;

class Profiles : public ::testing::Test {
 protected:
  // Five columns over 10 cm (radii 0, 2.5, 5, 7.5, 10); the wafer points
  // are rows 3..6 of the boundary list, the outer material (columns 4, 5)
  // listed before the inner one (columns 1, 2).
  void SetUp() override {
    zero_state_blocks();
    Workjexi2& i2 = workjexi2;
    workjexi1.IRBINS = 5;
    workjexr4.RADIUS = 10.0f;
    i2.ITER = 7;
    i2.ITERATIONS = 20;
    i2.IWAFERMAT = 2;
    i2.IWAFER_FIRST = 3;
    i2.IWAFER_LAST = 6;
    const int columns[] = {4, 5, 1, 2};
    workjexi3.IPATHLOCSA = 6;
    for (int n = 1; n <= 6; ++n) {
      workjexi3.IPFLUXA(n, 1) = n >= 3 ? columns[n - 3] : 3;
      workjexi3.IPFLUXA(n, 2) = 2;
      workjexi3.IPFLUXA(n, 3) = 3;
    }
    workjexi4.ISNUM = 2;
    workjexc1.SPNAME(1) = "E";
    workjexc1.SPNAME(2) = "AR^";
    workjexi1.ICHARGE(1) = -1;
    workjexi1.ICHARGE(2) = 1;
    workservicesi1.IESPEC = 1;
    workjexi5.ITRANSP(2) = 1;
    for (int k = 1; k <= 4; ++k) workchemr2.WFLUXAVE(k, 2) = -1.0e15f * static_cast<float>(k);
  }
  void TearDown() override {
    close_all_units();
    zero_state_blocks();
  }
  std::string frame(int mode = 1) {
    open_unit(kUnit, "profiles.txt", FileStatus::Replace);
    write1d(kUnit, mode);
    close_unit(kUnit);
    return test::read_file("profiles.txt");
  }
  test::ScratchDir dir_;
};

TEST_F(Profiles, TwoMaterialsComeOutInOrderOfRadius) {
  Workjexi2& i2 = workjexi2;
  i2.IRIE = -3;
  i2.ISHEATH = 5;
  for (int n = 3; n <= 6; ++n) {
    const float v = static_cast<float>(n - 2);  // 1..4 in list order
    workcffields.ITOTAVE(n) = 10.0f * v;
    workcffields.DISPAVE(n, 2) = 20.0f * v;
    workcffields.ICONDAVE(n) = 30.0f * v;
    workcffields.SPOTMAX(n) = 40.0f * v;
    workcffields.SPOTAVE(n) = 50.0f * v;
    workcffields.STHKMAX(n) = 60.0f * v;
    workcffields.STHKAVE(n) = 70.0f * v;
    workcffields.POWSHEATH(n) = 80.0 * v;
  }
  workcffields.SDXMESH(4, 2) = 1.0f;  // point 1 (outer material)
  workcffields.SDXMESH(5, 2) = 2.0f;
  workcffields.SDXMESH(1, 2) = 3.0f;
  workcffields.SDXMESH(2, 2) = 4.0f;
  // Points 1..4 lie at 7.5, 10, 0, 2.5 cm: in order of radius 3, 4, 1, 2.
  const std::string expected = std::string("    4    7\n") +
                               "     0.0000E+00     2.5000E+00     7.5000E+00     1.0000E+01\n" +
                               "F-AR^         \n" + "     3.0000E+15     4.0000E+15     1.0000E+15     2.0000E+15\n" +
                               "F-ION TOT     \n" + "     3.0000E+15     4.0000E+15     1.0000E+15     2.0000E+15\n" +
                               "JWAF-TOT      \n" + "     3.0000E+01     4.0000E+01     1.0000E+01     2.0000E+01\n" +
                               "JWAF-DIS      \n" + "     6.0000E+01     8.0000E+01     2.0000E+01     4.0000E+01\n" +
                               "JWAF-CON      \n" + "     9.0000E+01     1.2000E+02     3.0000E+01     6.0000E+01\n" +
                               "S/DX          \n" + "     3.0000E+00     4.0000E+00     1.0000E+00     2.0000E+00\n" +
                               "SPOT-MAX      \n" + "     1.2000E+02     1.6000E+02     4.0000E+01     8.0000E+01\n" +
                               "SPOT-AVE      \n" + "     1.5000E+02     2.0000E+02     5.0000E+01     1.0000E+02\n" +
                               "STHICK-MAX    \n" + "     1.8000E+02     2.4000E+02     6.0000E+01     1.2000E+02\n" +
                               "STHICK-AVE    \n" + "     2.1000E+02     2.8000E+02     7.0000E+01     1.4000E+02\n" +
                               "POW-SHEATH    \n" + "     2.4000E+02     3.2000E+02     8.0000E+01     1.6000E+02\n" +
                               "*             \n";
  EXPECT_EQ(frame(1), expected);
  // The result file's set has no end record.
  EXPECT_EQ(frame(0), expected.substr(0, expected.size() - 15));
}

// One material: list order, even where the radii fall.
TEST_F(Profiles, OneMaterialKeepsListOrder) {
  workjexi2.IWAFERMAT = 1;
  EXPECT_EQ(frame(), std::string("    4    7\n") +
                         "     7.5000E+00     1.0000E+01     0.0000E+00     2.5000E+00\n" +
                         "F-AR^         \n" + "     1.0000E+15     2.0000E+15     3.0000E+15     4.0000E+15\n" +
                         "F-ION TOT     \n" + "     1.0000E+15     2.0000E+15     3.0000E+15     4.0000E+15\n" +
                         "*             \n");
}

// Two points at one radius both show the value of the first in list order.
TEST_F(Profiles, SharedRadiusTakesTheFirstPoint) {
  workjexi3.IPFLUXA(6, 1) = 4;  // point 4 moves onto point 1's column
  const std::string text = frame();
  EXPECT_NE(text.find("F-AR^         \n     3.0000E+15     1.0000E+15     1.0000E+15     2.0000E+15\n"),
            std::string::npos)
      << text;
}

// The wafer currents: zeros before |IRIE|, none when |IRIE| is beyond the run.
TEST_F(Profiles, WaferCurrentsBeforeTheirStartAndBeyondTheRun) {
  Workjexi2& i2 = workjexi2;
  i2.IRIE = 9;
  std::string text = frame();
  for (const char* name : {"JWAF-TOT      ", "JWAF-DIS      ", "JWAF-CON      ", "S/DX          "})
    EXPECT_NE(text.find(std::string(name) + "\n" + std::string(4, ' ') +
                        " 0.0000E+00     0.0000E+00     0.0000E+00     0.0000E+00\n"),
              std::string::npos)
        << name << "\n" << text;
  i2.IRIE = 21;
  text = frame();
  EXPECT_EQ(text.find("JWAF"), std::string::npos) << text;
}

TEST_F(Profiles, NoWaferPoints) {
  workjexi2.IWAFER_FIRST = 1000;  // what the wafer search leaves when it finds none
  workjexi2.IWAFER_LAST = 0;
  EXPECT_EQ(frame(), "    0    7\n\nF-AR^         \n\nF-ION TOT     \n\n*             \n");
}

// Beam flux: the source of the plasma cell beside the wall times the cell
// width normal to it; a negative source counts as none. With a wafer count
// below 1 the flux is still written, in list order, so that every name has
// its values.
TEST_F(Profiles, BeamFluxOfEachWallSide) {
  Workjexi3& i3 = workjexi3;
  i3.IPATHLOCSA = 5;
  const int path[] = {1, 2, 3, 4, 0};
  for (int n = 1; n <= 5; ++n) {
    i3.IPFLUXA(n, 1) = 2;
    i3.IPFLUXA(n, 2) = 3;
    i3.IPFLUXA(n, 3) = path[n - 1];
  }
  workjexr2.DRC(2) = 0.5f;
  workjexr2.DZC(3) = 0.25f;
  vok_cell_results.EBSRC(2, 3) = 8.0f;
  vok_cell_results.EBSRC(3, 3) = 16.0f;
  vok_cell_results.EBSRC(2, 4) = -4.0f;
  std::vector<float> flux(IPATHDIM);
  flux[4] = 99.0f;
  calc_ebflux(flux);
  EXPECT_EQ(flux[0], 4.0f);   // 8 x 0.5
  EXPECT_EQ(flux[1], 8.0f);   // 16 x 0.5, the cell at larger radius
  EXPECT_EQ(flux[2], 2.0f);   // 8 x 0.25
  EXPECT_EQ(flux[3], 0.0f);   // the cell above holds a negative source
  EXPECT_EQ(flux[4], 0.0f);   // no wall side: cleared

  SetUp();
  workjexi2.IWAFERMAT = 0;
  workjexi2.IEBEAM = 1;
  vok_cell_results.EBSRC(4, 2) = 2.0f;  // beside wafer point 1
  workjexr2.DZC(2) = 0.5f;
  const std::string text = frame();
  EXPECT_NE(text.find("F-EB          \n     1.0000E+00     0.0000E+00     0.0000E+00     0.0000E+00\n"),
            std::string::npos)
      << text;
}

// The sputter names: "P-" with the species, ion and target material before
// the sputter excitation; "SP-" with the species in the movie whenever the
// excitation falls in the run.
TEST_F(Profiles, SputterNameForms) {
  Workjexi2& i2 = workjexi2;
  i2.ISPUTTER = 1;
  i2.ISPUTSPECS = 1;
  workjexc1.CSPUTSPEC(1) = "AR^";
  workjexc1.CSPUTION(1) = "AR^";
  workjexc3.CSPUTMAT(1) = "M";
  i2.ISPUTEXC = 12;
  EXPECT_NE(frame(0).find("P-AR^  -AR^ -M\n"), std::string::npos);
  EXPECT_NE(frame(1).find("SP-AR^        \n"), std::string::npos);
  i2.ISPUTEXC = 0;
  EXPECT_NE(frame(1).find("P-AR^  -AR^ -M\n"), std::string::npos);
}

// Three passes of (1/4, 1/2, 1/4) over points 2..N, worked out by hand for
// three points, then the first point by linear extrapolation.
TEST(PhotonSmoothing, Profiles) {
  struct Case {
    std::vector<float> in, out;
  };
  const Case cases[] = {
      {{9.0f, 0.0f, 4.0f}, {1.25f, 1.75f, 2.25f}},
      {{5.0f, 3.0f, 3.0f, 3.0f, 3.0f}, {3.0f, 3.0f, 3.0f, 3.0f, 3.0f}},  // a flat profile stays flat
      {{5.0f, 2.0f}, {2.0f, 2.0f}},  // two points: the first takes the second's value
      {{5.0f}, {5.0f}},
  };
  for (const Case& c : cases) {
    std::vector<float> f = c.in;
    smooth_profile(f);
    EXPECT_EQ(f, c.out);
  }
}

// Photon fluxes per unit wafer area and radiation iteration; the smoothing
// warning once per run, whichever caller smooths first; none summed yet
// gives zeros.
TEST_F(Profiles, PhotonFluxesAndTheirWarning) {
  workjexi2.IWAFERMAT = 1;
  workjexi10.IRADTRANS = 1;
  workjexi10.IHVTRANSITION = 1;
  workjexc8.CHVTRANS(1) = "AR-RES";
  workradwall.NRADAVE = 2;
  for (int k = 1; k <= 4; ++k) {
    workradwall.PHOTFLUXW(k, 1) = 8.0;
    workjexr2.AREAZ(workjexi3.IPFLUXA(k + 2, 1), 2) = 0.5f;
  }
  testing::internal::CaptureStdout();
  std::string text = frame(1);
  text += frame(0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(text.find("AR-RES        \n     8.0000E+00     8.0000E+00     8.0000E+00     8.0000E+00\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(out, "\n     ***** WARNING *****\n     Photon fluxes to wafer are being smoothed.\n\n");
  workradwall.NRADAVE = 0;
  text = frame(1);
  EXPECT_NE(text.find("AR-RES        \n     0.0000E+00     0.0000E+00     0.0000E+00     0.0000E+00\n"),
            std::string::npos)
      << text;
}

TEST_F(Profiles, WaferLargerThanTheProfilesHoldStopsTheRun) {
  workjexi2.IWAFER_FIRST = 1;
  workjexi2.IWAFER_LAST = 200;
  const std::string out = test::output_of_stop([this] { frame(); });
  EXPECT_NE(out.find("The wafer has 200 boundary points"), std::string::npos) << out;
}

}  // namespace
}  // namespace duvo
