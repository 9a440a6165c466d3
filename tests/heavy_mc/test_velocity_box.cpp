// The velocity-statistics box: its fit to the mesh, the refusal of
// inconsistent options, the energy, speed and angle bins of one step, and
// velocity.prof against a gfortran transcript
// (tests/heavy_mc/data/velocity_prof.f90).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors.h"
#include "heavy_mc/velocity_box.h"
#include "mesh_fixture.h"
#include "state_registry.h"
#include "test_support.h"
#include "workjexc1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexpc.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workpcmc.h"

namespace duvo {
namespace velocity_box_cases {

// A mesh of 20 columns of DELR and 20 rows of DELZ and a box that passes
// every check; each case changes what it shows.
void valid_box(float DELR, float DELZ) {
  reset_all_state();
  workjexi1.IRBINS = workjexi1.IZBINS = 20;
  workjexr2.DR = DELR;
  workjexr2.DZ = DELZ;
  Workjexpc& pc = workjexpc;
  pc.VDISRMIN_SH = 2.5f * DELR;
  pc.VDISRMAX_SH = 5.5f * DELR;
  pc.VDISZMIN_SH = 2.5f * DELZ;
  pc.VDISZMAX_SH = 6.5f * DELZ;
  pc.DRRPCMC_SH = DELR;
  pc.DZZPCMC_SH = DELZ;
  pc.VDIS_MAX_SH = 100.0f;
  pc.VELO_MAX_SH = 1.0e6f;
  pc.VDISANGMAX_SH = 30.0f;
  workjexi2.IENG_BINS_SH = 101;
  workjexi2.IVELO_BINS_SH = 11;
  workjexi2.IVDISANGBINS_SH = 3;
}

// The check of a box that must pass (nothing reported), or of one whose
// fitted spacing alone is looked at.
void fit(bool must_pass = true) {
  test::ScratchDir dir;
  const test::StepRun r = test::run_step(check_pcmcvelo);
  if (must_pass) {
    EXPECT_EQ(r.status, 0) << r.report;
  }
}

TEST(VelocityBoxFit, LimitsAndSpacingsFitTheMesh) {
  // Radial upper limit: down to the face below it (on a face: one cell lower).
  valid_box(0.1f, 0.2f);
  workjexpc.VDISRMAX_SH = 1.05f;
  workjexpc.VDISRMIN_SH = 0.75f;
  fit();
  EXPECT_NEAR(workjexpc.VDISRMAX_SH, 1.0f, 1e-6f);
  EXPECT_EQ(workpcmcvelo.IVDISRMAX_SH, 11);
  valid_box(0.1f, 0.2f);
  workjexpc.VDISRMAX_SH = 1.0f;
  workjexpc.VDISRMIN_SH = 0.75f;
  fit();
  EXPECT_NEAR(workjexpc.VDISRMAX_SH, 0.9f, 1e-6f);
  EXPECT_EQ(workpcmcvelo.IVDISRMAX_SH, 10);
  // Spacings: radially the next multiple of a column above or fraction below,
  // axially a fraction below a row and unchanged above it.
  const std::vector<std::pair<float, float>> radial{{0.25f, 0.3f}, {0.2f, 0.2f}, {0.04f, 0.1f / 3.0f}, {0.05f, 0.05f}};
  for (const auto& [in, out] : radial) {
    valid_box(0.1f, 0.2f);
    workjexpc.DRRPCMC_SH = in;
    fit(false);
    EXPECT_NEAR(workjexpc.DRRPCMC_SH, out, 1e-6f) << in;
  }
  const std::vector<std::pair<float, float>> axial{{0.25f, 0.25f}, {0.15f, 0.1f}};
  for (const auto& [in, out] : axial) {
    valid_box(0.1f, 0.2f);
    workjexpc.DZZPCMC_SH = in;
    fit(false);
    EXPECT_NEAR(workjexpc.DZZPCMC_SH, out, 1e-6f) << in;
  }
  // Box counts: a box 1.0 wide on 0.05 columns.
  for (const auto& [dr, n] : std::vector<std::pair<float, int>>{{0.3f, 4}, {0.25f, 5}}) {
    valid_box(0.05f, 0.05f);
    workjexi1.IRBINS = 40;
    workjexpc.VDISRMIN_SH = 0.52f;
    workjexpc.VDISRMAX_SH = 1.52f;
    workjexpc.DRRPCMC_SH = dr;
    fit();
    EXPECT_NEAR(workjexpc.VDISRMIN_SH, 0.5f, 1e-6f);
    EXPECT_NEAR(workjexpc.VDISRMAX_SH, 1.5f, 1e-6f);
    EXPECT_EQ(workpcmcvelo.IDELR_SH, n) << dr;
  }
}

// Every inconsistent option is reported before the one stop, status 1.
TEST(VelocityBoxFit, InconsistentOptionsAreAllReported) {
  struct Case {
    const char* what;
    void (*set)();
    std::vector<std::string> says;
  };
  const std::vector<Case> cases{
      {"a lower limit within a cell of the axis", [] { workjexpc.VDISRMIN_SH = 0.05f; }, {"     VDISRMIN_SH= 0."}},
      {"a box wider than five columns", [] { workjexpc.DRRPCMC_SH = 0.06f; },
       {"     IDELR_SH =     7 > IDELRDIM_SH =    5", "     DRRPCMC_SH= 5.000E-02< maximum resolution = 7.500E-02"}},
      {"nine phase bins",
       [] {
         workjexi2.IPCMCPHASE = 1;
         workjexi2.IPHASE_BINS_SH = 9;
       },
       {"option, IPHASE_BINS_SH =      9", "     must lie between   1 and   8."}},
      {"one energy bin", [] { workjexi2.IENG_BINS_SH = 1; }, {"option, IENG_BINS_SH =      1"}},
      {"301 speed bins", [] { workjexi2.IVELO_BINS_SH = 301; }, {"option, IVELO_BINS_SH =    301"}},
      {"an angle scale beyond 90 degrees and no speed scale",
       [] {
         workjexpc.VDISANGMAX_SH = 95.0f;
         workjexpc.VELO_MAX_SH = 0.0f;
       },
       {"     VDISANGMAX_SH= 9.500E+01 > 90.0 which is not allowed.", "     VELO_MAX_SH = 0."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    valid_box(0.1f, 0.1f);
    c.set();
    test::ScratchDir dir;
    const test::StepRun r = test::run_step(check_pcmcvelo);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.report.find("****ERROR****"), std::string::npos);
    for (const std::string& line : c.says) EXPECT_NE(r.report.find(line + "\n"), std::string::npos) << line << "\n" << r.report;
    EXPECT_EQ(r.report, r.terminal);
  }
  reset_all_state();
}

// One species, a box of one cell: the bins of single steps.
class VelocityBins : public ::testing::Test {
 protected:
  void SetUp() override {
    valid_box(0.1f, 0.1f);
    workjexi2.IXZ = 1;
    workjexi2.IPCMCSPEC = 1;
    workjexpc.VDISRMAX_SH = workjexpc.VDISRMIN_SH + 0.01f;
    workjexpc.VDISZMAX_SH = workjexpc.VDISZMIN_SH + 0.01f;
    check_pcmcvelo();
    valint_pcmcvelo();
  }
  void TearDown() override { reset_all_state(); }
  // Tallies of energy bin e, speed bin v and angle bin k after the step.
  float energy(int e, int k) { return workpcmcvelo.edist(1, 1, e, k, 1); }
  float speed(int v, int k) { return workpcmcvelo.vdist(1, 1, v, k, 1); }
  // A step of weight 2 and length 0.5 at angle theta (degrees) from the
  // axis, moving towards the axis (vx < 0) or away from it.
  void step(double E, double theta_deg, bool away = false, double v = 5.0e4) {
    const double th = theta_deg * 3.141592653589793 / 180.0;
    PART p{0.25, 0.0, 0.25, (away ? 1.0 : -1.0) * v * std::sin(th), 0.0, v * std::cos(th)};
    pcmcvelo(1, 1, p, 0.0, v * v, E, 2.0f, 0.5, 1);
  }
};

TEST_F(VelocityBins, EnergySpeedAndAngleBins) {
  // 1 eV energy bins (100 eV over 101 bins), 1e5 cm/s speed bins.
  for (const auto& [E, bin] : std::vector<std::pair<double, int>>{{0.5, 1}, {1.0, 1}, {100.0, 100}, {101.0, 101}}) {
    step(E, 0.0);
    EXPECT_FLOAT_EQ(energy(bin, 0), 1.0f) << E;
    workpcmcvelo.EDIST_SH.assign(workpcmcvelo.EDIST_SH.size(), 0.0f);
  }
  // Beyond the last energy bin only the speed tally counts the step.
  workpcmcvelo.VDIST_SH.assign(workpcmcvelo.VDIST_SH.size(), 0.0f);
  step(101.1, 0.0);
  float all = 0.0f;
  for (float x : workpcmcvelo.EDIST_SH) all += x;
  EXPECT_EQ(all, 0.0f);
  EXPECT_FLOAT_EQ(speed(1, 0), 1.0f);
  // 10 degree angle bins (30 over 3 a side): bin 0 takes up to 5 degrees,
  // steps towards the axis fill the positive bins in Cartesian runs (vx <= 0
  // is side 1: the negative bins), and beyond 35 degrees nothing counts.
  struct A {
    double theta;
    bool away;
    int k;
  };
  for (const A& a : std::vector<A>{{4.9, false, 0}, {5.1, false, -1}, {15.0, true, 1}, {34.9, true, 3}, {34.9, false, -3}}) {
    workpcmcvelo.EDIST_SH.assign(workpcmcvelo.EDIST_SH.size(), 0.0f);
    step(10.0, a.theta, a.away);
    EXPECT_FLOAT_EQ(energy(10, a.k), 1.0f) << a.theta << (a.away ? " away" : " towards");
  }
  workpcmcvelo.EDIST_SH.assign(workpcmcvelo.EDIST_SH.size(), 0.0f);
  workpcmcvelo.VDIST_SH.assign(workpcmcvelo.VDIST_SH.size(), 0.0f);
  step(10.0, 35.1);
  all = 0.0f;
  for (float x : workpcmcvelo.EDIST_SH) all += x;
  for (float x : workpcmcvelo.VDIST_SH) all += x;
  EXPECT_EQ(all, 0.0f);
}

// In a cylindrical run the side follows the horizontal velocity relative to
// the radius: moving away from the axis fills the negative bins.
TEST_F(VelocityBins, CylindricalSideFollowsTheRadius) {
  workjexi2.IXZ = 0;
  const double v = 5.0e4, th = 20.0 * 3.141592653589793 / 180.0;
  // At (0, 0.25): away from the axis is +y.
  PART p{0.0, 0.25, 0.25, 0.0, v * std::sin(th), v * std::cos(th)};
  pcmcvelo(1, 1, p, 0.0, v * v, 10.0, 2.0f, 0.5, 1);
  EXPECT_FLOAT_EQ(energy(10, -2), 1.0f);
  p.vy = -p.vy;
  pcmcvelo(1, 1, p, 0.0, v * v, 10.0, 2.0f, 0.5, 1);
  EXPECT_FLOAT_EQ(energy(10, 2), 1.0f);
}

TEST(VelocityProfile, FileMatchesTheFortranTranscript) {
  reset_all_state();
  test::ScratchDir dir;
  Workjexi2& i2 = workjexi2;
  workjexi1.IRBINS = 10;
  workjexi1.IZBINS = 12;
  i2.IPCMCSPEC = 1;
  i2.IENG_BINS_SH = 4;
  i2.IVELO_BINS_SH = 3;
  i2.IVDISANGBINS_SH = 1;
  i2.IPHASE_BINS_SH = 2;
  workjexpc.VDISRMAX_SH = 0.8f;
  workjexpc.VDISRMIN_SH = 0.4f;
  workjexpc.VDISZMAX_SH = 1.2f;
  workjexpc.VDISZMIN_SH = 0.6f;
  workjexpc.DRRPCMC_SH = workjexpc.DZZPCMC_SH = 0.2f;
  workjexpc.VDIS_MAX_SH = 100.0f;
  workjexpc.VELO_MAX_SH = 1.0e6f;
  workjexpc.VDISANGMAX_SH = 30.0f;
  VelocityBox& b = workpcmcvelo;
  b.IVDISRMAX_SH = 8;
  b.IVDISRMIN_SH = 5;
  b.IVDISZMAX_SH = 6;
  b.IVDISZMIN_SH = 4;
  b.IDELR_SH = 2;
  b.IDELZ_SH = 3;
  workjexc1.CPCMCSPEC(1) = "AR^";
  workpcmci1.PCMCMAP(1) = 1;
  workjexr6.SPMASS(1) = 39.948f;
  valint_pcmcvelo();
  for (int k = -1; k <= 1; ++k)
    for (int iz = 1; iz <= 3; ++iz) {
      for (int ie = 1; ie <= 4; ++ie) {
        for (int ir = 1; ir <= 2; ++ir)
          b.edist(ir, iz, ie, k, 1) = (ir + 10.0f * iz + 100.0f * ie + 1000.0f * (k + 2)) * 1.37e-9f;
        for (int p = 1; p <= 2; ++p) b.ephdist(iz, ie, k, p, 1) = (iz + 10.0f * ie + 100.0f * (k + 2) + 1000.0f * p) * 2.11e-9f;
      }
      for (int iv = 1; iv <= 3; ++iv) {
        for (int ir = 1; ir <= 2; ++ir)
          b.vdist(ir, iz, iv, k, 1) = (ir + 10.0f * iz + 100.0f * iv + 1000.0f * (k + 2)) * 3.07e-9f;
        for (int p = 1; p <= 2; ++p) b.vphdist(iz, iv, k, p, 1) = (iz + 10.0f * iv + 100.0f * (k + 2) + 1000.0f * p) * 4.13e-9f;
      }
    }
  writevelocity();
  EXPECT_EQ(test::read_lines("velocity.prof"), test::read_lines(test::source_path("tests/heavy_mc/data/velocity_prof.golden")));
  // A later call of the run rewrites its own file; a file of an earlier run
  // is refused.
  writevelocity();
  EXPECT_EQ(test::read_lines("velocity.prof").size(), 50u);
  reset_all_state();
  test::write_file("velocity.prof", "an earlier run's\n");
  EXPECT_ANY_THROW(writevelocity());
  EXPECT_EQ(test::read_file("velocity.prof"), "an earlier run's\n");
  reset_all_state();
}

}  // namespace velocity_box_cases
}  // namespace duvo
