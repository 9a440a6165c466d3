// Electrode bias numbering and its checks, the faces and points bordering
// materials, the link conductivities and the implicit-electron index store.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kin/kinetics_setup.h"
#include "kin_fixture.h"
#include "work_eimplicit.h"
#include "workchem.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workjexr7.h"
#include "workkin.h"

namespace duvo {
namespace {

class Electrodes : public ::testing::Test {
 protected:
  void TearDown() override { zero_state_blocks(); }
  // Wall M, two electrodes S and T, a dielectric D beside the plasma.
  static void zone() {
    test::hand_zone({"MMMMMM", "D....M", "D....M", "SSSTTM"}, "MSTD");
    workjexi2.IMETALS = 3;
    for (int k = 1; k <= 3; ++k) {
      workjexc3.CMETAL(k) = std::string(1, "MST"[k - 1]);
      workkini1.IMETMAT(k) = k;
    }
    workjexi3.IDIE = 1;
    workjexc3.CDIE(1) = "D";
    workkini1.IDIEMAT(1) = 4;
    workkini1.IDIEFLAG(4) = 1;
  }
  static void bias(int k, int number, int electrode) {
    workjexi3.IBIAS(k) = number;
    workjexi3.IETRODEM(k) = electrode;
  }
  test::ScratchDir dir_;
};

TEST_F(Electrodes, BiasNumberChecks) {
  struct Case {
    const char* name;
    std::function<void()> options;
    std::vector<std::vector<std::string>> errors;  // each an error block after the blank line and the header
  };
  const std::vector<Case> cases{
      {"two biased electrodes", [] { bias(2, 1, 1), bias(3, 2, 2); }, {}},
      {"two biased electrodes normalised to one power",
       [] {
         bias(2, 1, 1), bias(3, 2, 2);
         workjexi4.IRFPOW = 1;
         workjexr5.RFPNORM = 100.0f;
       },
       {{"     The number of rf biased electrodes generating a",
         "     dc-bias =  2 > 1 while IRFPOW > 0 and RFPNORM >0.",
         "     For such conditions, set RFPNORM=0. and set values", "     for RFPNORMA(M)."}}},
      {"a gap in the numbers", [] { bias(2, 1, 1), bias(3, 3, 2); },
       {{"     The bias numbers for metals are not sequentially", "     numbered from 1 to   2."}}},
      {"one number twice", [] { bias(2, 1, 1), bias(3, 1, 2); },
       {{"     The bias numbers for metals are not sequentially", "     numbered from 1 to   2."},
        {"     Multiple metals have the same bias number."}}},
      {"negative capacitance", [] { bias(2, 1, 1), workjexr5.CAPMIN(1) = -1.0f; },
       {{"     Improper values of CAPMIN/CAPMAX for bias   1."}}},
      {"zero capacitance", [] { bias(2, 1, 1), workjexr5.CAPMIN(1) = 0.0f; }, {}},
      // With the RF bias on, a capacitor of 0 F would block nothing and
      // divide the self-bias by zero: refused, at the start or the end of
      // the ramp.
      {"zero capacitance with the RF bias",
       [] {
         bias(2, 1, 1), workjexr5.CAPMIN(1) = 0.0f;
         workjexi2.IRIE = 2;
       },
       {{"     CAPMIN = 0 for bias   1 while IRIE is non-zero: the RF-biased",
         "     electrode needs a blocking capacitor of positive capacitance."}}},
      {"ramp to zero capacitance",
       [] {
         bias(2, 1, 1), workjexr5.CAPMIN(1) = 1e-9f;
         workjexi2.IRIE = 2;
         workjexr5.TCAP = 1e-6f;
       },
       {{"     CAPMAX = 0 for bias   1 while IRIE is non-zero: the RF-biased",
         "     electrode needs a blocking capacitor of positive capacitance."}}},
      {"no ramp", [] { bias(2, 1, 1), workjexr5.CAPMIN(1) = 1e-9f, workjexi2.IRIE = 2; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zone();
    c.options();
    const test::StepRun r = test::run_step(initbias);
    EXPECT_EQ(r.status, c.errors.empty() ? 0 : 1);
    for (const auto& e : c.errors) {
      std::vector<std::string> block{"", "     ****ERROR****"};
      block.insert(block.end(), e.begin(), e.end());
      block.emplace_back("");
      EXPECT_TRUE(test::has_block(r.report, block)) << r.report;
    }
    EXPECT_EQ(r.terminal, "");
  }
  // The carriers of the bias numbers; an electrode without a bias number.
  zone();
  bias(2, 2, 1);
  bias(3, 1, 4);
  bias(1, 0, -1);
  ASSERT_EQ(test::run_step(initbias).status, 0);
  EXPECT_EQ(workkini2.NBIASMET, 2);
  EXPECT_EQ(workkini2.IBIASMET(1), 3);
  EXPECT_EQ(workkini2.IBIASMET(2), 2);
  EXPECT_EQ(workkini1.IBIASMATK(1), 3);
  EXPECT_EQ(workkini1.NUNBIAS, 1);
  EXPECT_EQ(workkini1.IUNBIAS(1), 1);
  // A fresh run's capacitors start at CAPMIN with the RF bias on.
  zone();
  bias(2, 1, 1);
  workjexr5.CAPMIN(1) = 2e-9f;
  workjexr5.CAPMAX(1) = 5e-9f;
  workjexi2.IRIE = 1;
  ASSERT_EQ(test::run_step(initbias).status, 0);
  EXPECT_EQ(workchemp1.CAPBIAS(1), 2e-9f);
}

TEST_F(Electrodes, BorderingFacesAndPoints) {
  zone();
  ASSERT_EQ(test::run_step(initbias).status, 0);
  const Workkini1& k1 = workkini1;
  // T (cells (4, 1), (5, 1)) has the rim below it (side 3) and the plasma
  // above it (side 4); a face is named by the lower of its two cells.
  ASSERT_EQ(k1.NBIASLOCS(3, 3), 2);
  ASSERT_EQ(k1.NBIASLOCS(4, 3), 2);
  EXPECT_EQ(std::pair(k1.IBIASLOCS(1, 1, 3, 3), k1.IBIASLOCS(2, 1, 3, 3)), std::pair(4, 0));
  EXPECT_EQ(std::pair(k1.IBIASLOCS(1, 2, 4, 3), k1.IBIASLOCS(2, 2, 4, 3)), std::pair(5, 1));
  EXPECT_EQ(k1.NBIASLOCS(1, 3), 1) << "the S cell on its left sees T at +r";
  EXPECT_EQ(k1.NBIASLOCS(2, 3), 1) << "the M column on its right sees T at -r";
  EXPECT_EQ(k1.NBIASLOCS(1, 4) + k1.NBIASLOCS(2, 4) + k1.NBIASLOCS(3, 4) + k1.NBIASLOCS(4, 4), 0)
      << "a dielectric has no bordering faces";
  // Every metal cell with plasma in its block is a bounding metal point,
  // once; the dielectric cells likewise.
  int s = 0, t = 0;
  for (int n = 1; n <= k1.NMETPTS; ++n) {
    s += k1.IMETPTS(3, n) == 2;
    t += k1.IMETPTS(3, n) == 3;
  }
  EXPECT_EQ(s, 3);
  EXPECT_EQ(t, 2);
  EXPECT_EQ(k1.NDIELPTS, 2);
}

// A checkerboard of metal and plasma: more bounding points than the list
// holds, reported with the other errors before the stop.
TEST_F(Electrodes, TooManyBoundingPoints) {
  std::vector<std::string> board;
  for (int j = 0; j < 40; ++j) {
    std::string row;
    for (int i = 0; i < 60; ++i) row += (i + j) % 2 == 0 ? '.' : 'S';
    board.push_back(row);
  }
  test::hand_zone(board, "MS");
  workjexi2.IMETALS = 1;
  workjexc3.CMETAL(1) = "S";
  workkini1.IMETMAT(1) = 2;
  const test::StepRun r = test::run_step(initbias);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(test::has_block(r.report, {"", "     ****ERROR****", "     Number of bounding metal points= 1200",
                                         "     which exceeds THAN IPATHDIM = 1000.", ""}))
      << r.report;
  EXPECT_NE(r.report.find("IBIASLOCS(2,1) = 1180 IS GREATER THAN IPATHDIM = 1000"), std::string::npos) << r.report;
  EXPECT_EQ(workkini1.NMETPTS, 1000);
}

TEST_F(Electrodes, LinkConductivities) {
  test::hand_zone({"MMMMM", "W...M", "W...M", "MMMMM"}, "MW");
  workjexi2.IMETALS = 1;
  workjexc3.CMETAL(1) = "M";
  workjexr4.CONDMETAL = 1.0e3f;
  workjexr7.CONDMAT(2) = 0.1f;
  for (int j = 0; j <= 5; ++j)
    for (int i = 1; i <= 6; ++i) workkini1.IPOTNODE(i, j) = workjexi3.IMESH(i, j) == 1 ? 0 : 1;
  ASSERT_EQ(test::run_step(set_conduct).status, 0);
  EXPECT_EQ(workkind4.CONDMATD(1), 1.0e3) << "metal";
  EXPECT_EQ(workkind4.CONDMATD(2), static_cast<double>(0.1f));
  // The radial link (1, 3)-(2, 3) lies between the W cells (1, 2) and (1, 3);
  // the link (1, 2)-(2, 2) has the metal cell (1, 1) below it.
  EXPECT_FLOAT_EQ(workkin2.SIGR(1, 3), static_cast<float>(static_cast<double>(0.1f) / 8.85e-14));
  EXPECT_FLOAT_EQ(workkin2.SIGR(1, 2), static_cast<float>(1.0e3 / 8.85e-14));
  EXPECT_FLOAT_EQ(workkin2.SIGR(2, 3), 0.0f) << "plasma cells on both sides";
  EXPECT_FLOAT_EQ(workkin2.SIGR(1, 0), 0.0f) << "inside the metal";
  EXPECT_FLOAT_EQ(workkin2.SIGZ(5, 1), 0.0f);
}

// A dielectric cell beside plasma joins the implicit region, a metal cell
// does not; a wall cell marks its faces to non-plasma cells.
TEST_F(Electrodes, ImplicitElectronRegion) {
  test::hand_zone({"MMMMM", "..DDM", "MMMMM"}, "MD");
  for (int j = 0; j <= 4; ++j)
    for (int i = 1; i <= 6; ++i) workkini1.IPOTNODE(i, j) = workjexi3.IMESH(i, j) == 1 ? 0 : 1;
  ASSERT_EQ(test::run_step(set_eimplicit).status, 0);
  const WorkEimpliciti& e = work_eimpliciti;
  EXPECT_EQ(e.IEIMPNODE(2, 2), 1) << "plasma";
  EXPECT_EQ(e.IEIMPNODE(3, 2), 1) << "dielectric beside plasma";
  EXPECT_EQ(e.IWALLE(3, 2), 1);
  EXPECT_EQ(e.IEIMPNODE(4, 2), 0) << "dielectric without plasma beside it";
  EXPECT_EQ(e.IEIMPNODE(2, 1), 0) << "metal beside plasma";
  EXPECT_EQ(e.IWALLE(2, 2), 0);
  EXPECT_EQ(e.IWFACER(3, 2), 1) << "east face, to the dielectric";
  EXPECT_EQ(e.IWFACER(2, 2), 0) << "west face, to the plasma";
  EXPECT_EQ(e.IWFACEZ(3, 2), 1);
  EXPECT_EQ(e.IWFACEZ(3, 1), 1);
}

}  // namespace
}  // namespace duvo
