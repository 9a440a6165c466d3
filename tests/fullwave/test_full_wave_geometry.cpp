// Geometry of the full-wave option: the field step, the edge coefficients
// with the mirror at the axis, and the radial factors of the field equations
// against the exact flux balance of an annulus.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "cf/fluid_loop.h"
#include "fullwave/full_wave.h"
#include "full_wave_fixture.h"

namespace duvo::test {
// Named, not anonymous: the suite compiles its files in batches.
namespace full_wave_geometry_cases {

const Work_maxwelldp1& D = work_maxwelldp1;

PointMap chamber() { return {.rows = {"AAAAAAAA", "........", "........", "AAAAAAAA"}, .powered = "A"}; }

// Steps per period: raised to a whole multiple of the records per period, or
// a negative value taken by its magnitude; without a powered metal the
// highest frequency is 1 Hz and the field step is 1/RFFAC_MAX s, which the
// fluid step follows while the option is on.
TEST(FullWaveGeometry, FieldStepFromTheStepsPerPeriod) {
  struct Case {
    float given;
    int itrf;
    float kept;
  };
  for (const Case c : {Case{299.0f, 100, 300.0f}, Case{300.0f, 100, 300.0f}, Case{301.0f, 100, 400.0f},
                       Case{-250.0f, 100, 250.0f}, Case{-301.0f, 100, 301.0f}}) {
    SCOPED_TRACE(c.given);
    install(chamber());
    workjexi2.IMETALS = 0;
    workjexr5.RFFAC_MAX = c.given;
    workjexi2.ITRF = c.itrf;
    geomjex_maxwell();
    EXPECT_EQ(workjexr5.RFFAC_MAX, c.kept);
    EXPECT_DOUBLE_EQ(D.DTRF_MAXWELL, 1.0 / c.kept);
    workkini1.IMAXWELL_ON = 1;
    int itrec = 0, ihit = 0;
    calcdt(itrec, ihit, 0.5, 1);
    EXPECT_DOUBLE_EQ(workkind3.DTSTEP, 0.5 / c.kept);
  }
  // A powered metal at 13.56 MHz beside one at 2 MHz and one without
  // amplitude at 60 MHz: the 13.56 MHz period sets the step.
  install(chamber());
  workjexi2.IMETALS = 3;
  workjexd1.VRFM(1) = 100.0, workjexd1.FREQM(1) = 13.56e6;
  workjexd1.VRFM(2) = 50.0, workjexd1.FREQM(2) = 2.0e6;
  workjexd1.VRFM(3) = 0.0, workjexd1.FREQM(3) = 60.0e6;
  geomjex_maxwell();
  EXPECT_DOUBLE_EQ(D.DTRF_MAXWELL, 1.0 / 13.56e6 / 300.0);
}

// The edge permittivities and conductivities average the two cells beside
// the edge; on the axis the cell beyond it is the mirror of column 2.
TEST(FullWaveGeometry, EdgeCoefficientsMirrorAtTheAxis) {
  install(chamber());
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 8; ++i) {
      workjexr7.EPSRM(i, j) = static_cast<float>(i) + 0.25f * j;
      workjexi3.IMESHM(i, j) = 30 + i;
      workjexr7.CONDMAT(30 + i) = 0.5f * i;
    }
  geomjex_maxwell();
  const double dt = D.DTRF_MAXWELL, e0 = 8.85e-14;
  for (int j = 2; j <= 4; ++j) {
    // Axis: the cell on the other side has the permittivity of column 2.
    EXPECT_NEAR(D.CDIAG_E2(1, j), 0.5 * e0 * (workjexr7.EPSRM(1, j) + workjexr7.EPSRM(2, j)) / dt, 1e-12 * D.CDIAG_E2(1, j));
    EXPECT_DOUBLE_EQ(D.CSIG_E2(1, j), 0.5 * (0.5 + 1.0));
    for (int i = 2; i <= 8; ++i) {
      EXPECT_NEAR(D.CDIAG_E2(i, j), 0.5 * e0 * (workjexr7.EPSRM(i, j) + workjexr7.EPSRM(i - 1, j)) / dt,
                  1e-12 * D.CDIAG_E2(i, j));
      EXPECT_NEAR(D.CDIAG_E1(i, j), 0.5 * e0 * (workjexr7.EPSRM(i, j) + workjexr7.EPSRM(i, j - 1)) / dt,
                  1e-12 * D.CDIAG_E1(i, j));
      EXPECT_DOUBLE_EQ(D.CSIG_E2(i, j), 0.5 * (0.5 * i + 0.5 * (i - 1)));
      EXPECT_DOUBLE_EQ(D.CSIG_E1(i, j), 0.5 * i);
    }
  }
}

// The radial factors turn cell-centred H into (1/r) d(r H)/dr on the E2
// edges, and the absorber factors do the same half a cell inwards: both are
// the flux balance of an annulus, exact for r H linear and quadratic in r
// (H ~ 1/r has no curl, H ~ r has a uniform one of 2).
TEST(FullWaveGeometry, RadialFactorsBalanceTheAnnulusExactly) {
  struct Case {
    const char* name;
    std::function<double(double)> H;
    double curl;
  };
  const Case cases[] = {{"line current", [](double r) { return 1.0 / r; }, 0.0},
                        {"uniform current", [](double r) { return r; }, 2.0},
                        {"mixed", [](double r) { return 3.0 * r - 2.0 / r; }, 6.0}};
  PointMap p = chamber();
  p.dr = 0.37f;
  install(p);
  geomjex_maxwell();
  const auto& R = workjexr2.RNODE;
  const double dr = p.dr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 2; i <= 8; ++i) {
      const double r = R(i);
      EXPECT_NEAR(D.FRP_E2(i) * c.H(r + dr / 2) - D.FRM_E2(i) * c.H(r - dr / 2), c.curl, 1e-9 * (1 + std::abs(c.H(r))));
      // Half a cell inwards, between the points i - 1 and i (the mesh
      // positions are 4-byte values: r - dr differs from them in the 8th digit).
      if (i >= 3) {
        EXPECT_NEAR(D.ABCP_E2(i) * c.H(r) - D.ABCM_E2(i) * c.H(R(i - 1)), c.curl, 1e-6 * (1 + std::abs(c.H(r))));
      }
    }
  }
  EXPECT_EQ(D.FRM_E2(1), 0.0);  // nothing flows in across the axis
  EXPECT_EQ(D.ABCM_E2(1), 0.0);
  // The areas the factors imply add up to the disc: the sum over the
  // annuli of r dr = (R^2 - (dr/2)^2) / 2 for the edges off the axis.
  double area = 0.0;
  for (int i = 2; i <= 8; ++i) area += 1.0 / (D.FRP_E2(i) - D.FRM_E2(i)) * dr;
  const double outer = R(8) + dr / 2;
  EXPECT_NEAR(area, (outer * outer - 0.25 * dr * dr) / 2.0, 1e-6 * area);
}

// In Cartesian geometry every factor is 1/dr.
TEST(FullWaveGeometry, CartesianFactorsAreTheCellWidth) {
  PointMap p = chamber();
  p.dr = 0.25f;
  install(p);
  workjexi2.IXZ = 1;
  geomjex_maxwell();
  for (int i = 1; i <= 8; ++i) {
    EXPECT_DOUBLE_EQ(D.FRM_E2(i), 4.0);
    EXPECT_DOUBLE_EQ(D.ABCM_E2(i), 4.0);
    if (i > 1) {
      EXPECT_DOUBLE_EQ(D.FRP_E2(i), 4.0);
    }
  }
}

// Sub-cells: positions, sizes and the permittivity of the sub-edges inside
// one cell.
TEST(FullWaveGeometry, SubcellPositionsAndInnerEdges) {
  if (IRSPLITDIM_MAX < 2 || IZSPLITDIM_MAX < 2) GTEST_SKIP() << "sub-cells need the full-size build";
  PointMap p = chamber();
  p.izmin = 0;
  p.dr = 0.5f;
  p.dz = 0.4f;
  install(p);
  workjexr7.EPSRM(3, 1) = 4.0f;
  workjexi2.IRSPLIT_MAX = 2;
  workjexi2.IZSPLIT_MAX = 2;
  set_maxwell();
  geomjex_maxwell();
  const auto& W = work_maxwelli;
  EXPECT_DOUBLE_EQ(D.DR_SUB, 0.25);
  EXPECT_DOUBLE_EQ(D.DZ_SUB, static_cast<double>(0.4f) / 2.0);
  // Sub-cell point 2(i-1)+1 lies on mesh column i (the last column keeps its
  // identity entry).
  for (int i = 2; i <= 7; ++i) EXPECT_NEAR(D.R_SUB(W.I_TO_ISUB(i, 1)), workjexr2.RNODE(i), 1e-6);
  const double dt = D.DTRF_MAXWELL;
  const int is2 = W.I_TO_ISUB(3, 2), js2 = W.J_TO_JSUB(1, 2);
  EXPECT_NEAR(D.CDIAG_E2_S(is2, W.J_TO_JSUB(1, 1)), 8.85e-14 * 4.0 / dt, 1e-9 * D.CDIAG_E2_S(is2, W.J_TO_JSUB(1, 1)));
  EXPECT_NEAR(D.CDIAG_E1_S(W.I_TO_ISUB(3, 1), js2), 8.85e-14 * 4.0 / dt, 1e-9 * D.CDIAG_E1_S(W.I_TO_ISUB(3, 1), js2));
  EXPECT_EQ(D.CDIAG_E2_S(W.I_TO_ISUB(3, 1), W.J_TO_JSUB(1, 1)), D.CDIAG_E2(3, 1));
  // The radial sub-cell factors balance the annulus as the mesh ones do.
  for (int k = W.IRMIN_S + 2; k <= W.IRMAX_S; ++k) {
    const double r = D.R_SUB(k), h = D.DR_SUB;
    EXPECT_NEAR(D.FRP_E2_S(k) * (r + h / 2) - D.FRM_E2_S(k) * (r - h / 2), 2.0, 1e-9);
  }
}

}  // namespace
}  // namespace duvo::test
