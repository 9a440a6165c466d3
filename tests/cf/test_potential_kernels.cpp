// Kernels of the potential solve: the Scharfetter-Gummel face flux against
// its closed form, the field step of its linearisation, the solver error
// report and its counters, the refusals of unknown and unlinked solver
// types, and the charge balance of chargen against rhosub.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cf/fluid.h"
#include "cf/potential.h"
#include "potential_fixture.h"
#include "test_support.h"
#include "workchem.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workservices.h"

namespace duvo {
namespace {

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// Exponentially fitted flux with the Bernoulli function B(x) = x/(e^x - 1):
// (D/h) [B(-P) na - B(P) nb], evaluated here in long double.
long double bernoulli_flux(long double p, long double h, long double d, long double na, long double nb) {
  const auto b = [](long double x) { return x / std::expm1(x); };
  return d / h * (b(-p) * na - b(p) * nb);
}

TEST(ScharfetterGummel, MatchesTheExponentiallyFittedFluxAndItsLimits) {
  const double h = 0.05, d = 2e5;
  struct Case {
    const char* name;
    double v, na, nb, expected, rel;
  };
  const double na = 3e9, nb = 1e9;
  const Case cases[] = {
      // At zero field the Peclet floor 1e-8 leaves the diffusion flux to ~1e-8
      // (1 - exp(1e-8) itself carries a rounding of that order).
      {"zero field is diffusion", 0.0, na, nb, -d * (nb - na) / h, 5e-8},
      {"zero field and equal densities", 0.0, na, na, 1e-8 * d * na / h, 1e-6},
      {"moderate drift", 40.0, na, nb, static_cast<double>(bernoulli_flux(40.0L * h, h, d, na, nb)), 1e-12},
      {"moderate reverse drift", -25.0, na, nb, static_cast<double>(bernoulli_flux(-25.0L * h, h, d, na, nb)), 1e-12},
      // Beyond |P| = 300 the flux is fully upwind with the drift capped.
      {"strong drift is upwind and capped", 1e5, na, nb, 300.0 / h * d * na, 1e-14},
      {"strong reverse drift", -1e5, na, nb, -300.0 / h * d * nb, 1e-14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double f = scharfetter_gummel(c.v, h, d, c.na, c.nb);
    EXPECT_TRUE(std::isfinite(f));
    EXPECT_NEAR(f, c.expected, c.rel * std::abs(c.expected));
  }
}

TEST(ScharfetterGummel, FieldStepOfTheLinearisation) {
  const double cases[][2] = {{0.0, 0.1}, {5.0, 0.1}, {100.0, 1.0}, {-100.0, 1.0}, {5000.0, 10.0}, {-1e6, 10.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(sg_field_step(c[0]), c[1]) << c[0];
}

// The face functions: the wall rule lets flux into a wall node but never out.
TEST(ElectronFaceFlux, DriftDiffusionObeysTheWallRule) {
  test::CylinderMesh mesh(6, 6, 0.1);
  workjexi4.ISNUM = 1;
  workservicesi1.IESPEC = 1;
  workjexi1.ICHARGE(1) = -1;
  for (int j = 0; j <= 7; ++j)
    for (int i = 0; i <= 7; ++i) {
      workchemr1.XMOBZ(i, j, 1) = workchemr1.XMOBR(i, j, 1) = 1e6f;
      workchemr1.DIFZ(i, j, 1) = workchemr1.DIFR(i, j, 1) = 2e6f;
      workchemd3.DEN(i, j, 1) = 1e9 * (1 + i + j);
    }
  // Interior face: the closed form q mu n E - D dn/dz.
  const double ez = 30.0;
  const double dz = 0.1f;  // the mesh keeps its spacings in single precision
  const double expect = -1e6 * ez * 0.5 * (1e9 * 4 + 1e9 * 5) - 2e6 * (1e9 * 5 - 1e9 * 4) / dz;
  EXPECT_NEAR(df_zflux(2, 1, 1, ez), expect, 1e-9 * std::abs(expect));
  // Upper node without electrons: only a positive (inflowing) flux passes.
  workchemd3.DEN(2, 2, 1) = 0.0;
  EXPECT_EQ(df_zflux(2, 1, 1, 1000.0), 0.0);  // the flux would leave the wall node
  EXPECT_GT(df_zflux(2, 1, 1, -1000.0), 0.0);
}

TEST(SolverErrorReport, FiftyWarningsThenTheRunStops) {
  test::ScratchDir dir;
  const std::string out = test::output_of_stop([] {
    for (int n = 0; n < 50; ++n) dslucs_error_check(2, 500, 1, "DSLUCS");
    for (int n = 0; n < 3; ++n) dslucs_error_check(7, 500, 1, "DSLUGM");
    dslucs_error_check(4, 500, 1, "DSLUCS");
    dslucs_error_check(4, 500, 1, "DSLUCS");
    dslucs_error_check(0, 500, 1, "DSLUCS");
    dslucs_error_check(8, 500, 1, "DSLUCS");
    dslucs_error_check(2, 8000, 5, "DSLUGM");
  });
  EXPECT_EQ(count_of(out, "     IERR=2 from DSLUCS in POISSON_SPARSE.\n     Method failed to converge in   500 steps\n"
                          "     including   1 updates of coefficients.\n"),
            50);
  EXPECT_EQ(count_of(out, "     IERR=7 from DSLUGM in POISSON_SPARSE.\n     Incomplete factorization broke down and was \n"),
            3);
  EXPECT_EQ(count_of(out, "Reset to 500.0*D1MACH(3)."), 1);
  EXPECT_NE(out.find("****ERROR****\n     IERR=2 from DSLUGM in POISSON_SPARSE.\n"
                     "     Method failed to converge in  8000 steps.\n"
                     "     This occurred more than 50 times. Terminating.\n"
                     "     Increase ITMAX_DSLUCS or decrease TOL_DSLUCS.\n"),
            std::string::npos)
      << out;

  // A new run starts counting afresh.
  reset_all_state();
  const std::string again = test::output_of_stop([] {
    for (int n = 0; n < 50; ++n) dslucs_error_check(7, 500, 1, "DSLUCS");
    dslucs_error_check(2, 500, 1, "DSLUCS");
    dslucs_error_check(7, 500, 1, "DSLUCS");
  });
  EXPECT_EQ(count_of(again, "****WARNING****"), 51);
  EXPECT_NE(again.find("     This occurred more than 50 times...Terminating."), std::string::npos);
}

TEST(SolverErrorReport, FatalCodesStopAtOnce) {
  test::ScratchDir dir;
  const struct {
    int ierr;
    const char* line;
  } cases[] = {{1, "     Insufficient storage for RWORK or IWORK."},
               {3, "     Error in user input. Check N, ITOL."},
               {5, "     $(r0,r) approximately 0.0$."},
               {6, "     Stagnation of the method detected."}};
  for (const auto& c : cases) {
    const std::string out = test::output_of_stop([&] { dslucs_error_check(c.ierr, 500, 1, "DSLUCS"); });
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
  }
}

// Solver types the build cannot serve stop the run naming the option.
TEST(SparsePotentialSolve, UnknownAndUnlinkedSolverTypesStop) {
  test::ScratchDir dir;
  const struct {
    int type;
    const char* line;
  } cases[] = {{-1, "     IPOISSON_SPARSE_TYPE = -1 which is not allowed."},
               {7, "     IPOISSON_SPARSE_TYPE = 7 which is not allowed."},
               {3, " IPOISSON_SPARSE_TYPE = 3 but the sparse solver "},
               {4, " IPOISSON_SPARSE_TYPE = 4 but the sparse solver "}};
  for (const auto& c : cases) {
    test::CylinderMesh mesh(6, 6, 0.2);
    mesh.poisson_stencil();
    workjexi4.IPOISSON_SPARSE_TYPE = c.type;
    const std::string out = test::output_of_stop([] {
      int ifail = 0;
      poisson_sparse(ifail, 1, 5);
    });
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
  }
}

// After chargen with IACCTYPE < 0 the species carry exactly the charge term
// RHO (Gauss's law sees the same charge), also where only ions exist.
TEST(ChargeBalance, ChargeCorrectionReproducesTheChargeTerm) {
  test::CylinderMesh mesh(5, 5, 0.2);
  workjexi4.ISNUM = 3;
  workservicesi1.IESPEC = 1;
  workjexi1.ICHARGE(1) = -1;
  workjexi1.ICHARGE(2) = 1;
  workjexi1.ICHARGE(3) = 0;
  workjexi4.IACCTYPE = -1;
  for (int j = 1; j <= 5; ++j)
    for (int i = 1; i <= 5; ++i) {
      workjexi1.IPLASMA(i, j) = 1;
      workchemd3.DEN(i, j, 1) = i == 3 && j == 3 ? 0.0 : 1e9 * (1 + 0.1 * i);
      workchemd3.DEN(i, j, 2) = 1.2e9 * (1 + 0.05 * j);
      workchemd3.DEN(i, j, 3) = 5e14;
      // Target charge term: a small imbalance of either sign.
      workpotential.RHO(i, j) = E_OVER_EPS0 * 1e7 * ((i + j) % 3 - 1);
    }
  PotentialArray<double> target = workpotential.RHO;
  chargen(1);
  rhosub();
  for (int j = 1; j <= 5; ++j)
    for (int i = 1; i <= 5; ++i) {
      if (i == 3 && j == 3 && target(i, j) < 0.0) continue;  // no negative species to correct there
      EXPECT_NEAR(workpotential.RHO(i, j), target(i, j), 1e-9 * E_OVER_EPS0 * 1e9) << i << "," << j;
    }
  EXPECT_EQ(workchemd3.DEN(3, 3, 3), 5e14);
}

}  // namespace
}  // namespace duvo
