// The magnetised semi-implicit potential equation: the field step of its
// linearisation, the zero sum of the cross-field terms, the reduction to the
// drift-diffusion form without a magnetic field, the field derivatives
// against the analytic derivatives of the tensor flux, and the linearised
// equation reproducing the charge change of the fluxes at the current
// potential. Also the face-current derivatives and the field power of the
// electrons.
#include <gtest/gtest.h>

#include <cmath>

#include "cf/potential.h"
#include "magnetised_fixture.h"
#include "workchem.h"
#include "workjexi1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workkinrates.h"

namespace duvo {
namespace {

using test::MagnetisedPlasma;

// The eight normalised neighbour coefficients of a node and their potentials.
double neighbour_sum(int i, int j, bool with_phi) {
  const auto& k2 = workkind2;
  const auto& g = workglobal;
  const auto p = [&](int a, int b) { return with_phi ? k2.PHI(a, b) : 1.0; };
  return k2.CPHI_IP(i, j) * p(i + 1, j) + k2.CPHI_IM(i, j) * p(i - 1, j) + k2.CPHI_JP(i, j) * p(i, j + 1) +
         k2.CPHI_JM(i, j) * p(i, j - 1) + g.CPHI_IPJP(i, j) * p(i + 1, j + 1) + g.CPHI_IPJM(i, j) * p(i + 1, j - 1) +
         g.CPHI_IMJP(i, j) * p(i - 1, j + 1) + g.CPHI_IMJM(i, j) * p(i - 1, j - 1);
}

TEST(MagnetisedLinearisation, FieldStepIsOnePercentWithinItsBounds) {
  struct Case {
    double e, step;
  };
  // The lower bound is the single-precision 0.2 widened.
  const Case cases[] = {{0.0, 0.20000000298023224}, {100.0, 1.0},   {-100.0, 1.0}, {1000.0, 5.0},
                        {-1e6, 5.0},                {30.0, 0.3},     {19.0, 0.20000000298023224}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(bf_field_step(c.e), c.step) << "E = " << c.e;
}

TEST(MagnetisedLinearisation, CrossTermsSumToZeroAtEveryNode) {
  MagnetisedPlasma p(1.0f);
  eimplicit_bf();
  const double alpha = workjexr4.ALPHASOR;
  bool corners = false;
  for (int j = 1; j <= p.nz; ++j)
    for (int i = 1; i <= p.nr; ++i) {
      // CPHI_C is the sum of the direct coefficients before the cross terms:
      // the normalised eight sum to ALPHASOR only if the cross terms cancel.
      EXPECT_NEAR(neighbour_sum(i, j, false), alpha, 1e-12 * alpha) << i << ' ' << j;
      corners = corners || workglobal.CPHI_IPJP(i, j) != 0.0;
    }
  EXPECT_TRUE(corners);  // the case does exercise the corner coefficients
}

TEST(MagnetisedLinearisation, WithoutMagneticFieldReducesToDriftDiffusion) {
  MagnetisedPlasma p(0.0f);
  workkini1.ICROSS_ON = 0;
  eimplicit();
  PotentialArray<double> cip = workkind2.CPHI_IP, cim = workkind2.CPHI_IM, cjp = workkind2.CPHI_JP,
                         cjm = workkind2.CPHI_JM, src = workkind2.SORSRC;
  eimplicit_bf();
  for (int j = 2; j <= p.nz - 1; ++j)
    for (int i = 1; i <= p.nr - 1; ++i) {
      EXPECT_NEAR(workkind2.CPHI_IP(i, j), cip(i, j), 1e-9 * std::abs(cip(i, j))) << i << ' ' << j;
      EXPECT_NEAR(workkind2.CPHI_IM(i, j), cim(i, j), 1e-9 * std::abs(cip(i, j))) << i << ' ' << j;
      EXPECT_NEAR(workkind2.CPHI_JP(i, j), cjp(i, j), 1e-9 * std::abs(cjp(i, j))) << i << ' ' << j;
      EXPECT_NEAR(workkind2.CPHI_JM(i, j), cjm(i, j), 1e-9 * std::abs(cjm(i, j))) << i << ' ' << j;
      EXPECT_NEAR(workkind2.SORSRC(i, j), src(i, j), 1e-8 * std::abs(src(i, j)) + 1e-12) << i << ' ' << j;
      EXPECT_EQ(workglobal.CPHI_IPJP(i, j), 0.0);
      EXPECT_EQ(workglobal.CPHI_IMJM(i, j), 0.0);
    }
}

// The finite-difference field derivatives against the analytic derivatives of
// the tensor flux Gr = q mu_r E_r n + f q mu_rz E_z n - ...: d/dEr = q mu_r n,
// d/dEz = f q mu_rz n (face means), weighted into the node's charge change.
TEST(MagnetisedLinearisation, FieldDerivativesMatchTheTensorFlux) {
  struct Case {
    const char* name;
    float cross;
    int k;        // species
    double dphi;  // added potential step: large fields, perturbation at its cap
  };
  const Case cases[] = {{"electrons, magnetised", 1.0f, 1, 0.0},
                        {"ions, magnetised", 1.0f, 2, 0.0},
                        {"electrons, strong field", 1.0f, 1, 400.0},
                        {"electrons, no cross transport", 0.0f, 1, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MagnetisedPlasma p(c.cross);
    // Only the species under test is charged.
    workjexi1.ICHARGE(c.k == 1 ? 2 : 1) = 0;
    for (int j = 0; j <= p.nz + 1; ++j)
      for (int i = 0; i <= p.nr + 1; ++i) workkind2.PHI(i, j) += c.dphi * i * i;
    for (int j = 0; j <= p.nz; ++j)
      for (int i = 0; i <= p.nr; ++i) workpotential.EFR(i, j) = -(workkind2.PHI(i + 1, j) - workkind2.PHI(i, j)) / p.h;
    eimplicit_bf();
    const auto& g = workchemr1;
    const auto& n = workchemd3.DEN;
    const double q = workjexi1.ICHARGE(c.k);
    const double ck = q * E_OVER_EPS0 * workkind3.DTSTEP;
    const int k = c.k;
    for (int j = 2; j <= p.nz - 1; ++j)
      for (int i = 2; i <= p.nr - 1; ++i) {
        const double mur = 0.5 * (g.XMOBR(i, j, k) + g.XMOBR(i + 1, j, k)), nr_ = 0.5 * (n(i, j, k) + n(i + 1, j, k));
        const double murz = 0.5 * (g.XMOBXR(i, j, k) + g.XMOBXR(i + 1, j, k));
        const double muz = 0.5 * (g.XMOBZ(i, j, k) + g.XMOBZ(i, j + 1, k)), nz_ = 0.5 * (n(i, j, k) + n(i, j + 1, k));
        const double muzr = 0.5 * (g.XMOBXZ(i, j, k) + g.XMOBXZ(i, j + 1, k));
        const double wr = -workkind1.DIVW_IP(i, j) * ck, wz = -workkind1.DIVW_JP(i, j) * ck;
        const struct {
          int plane;
          double expected;
        } d[] = {{1, wr * q * mur * nr_ / p.h},
                 {5, wr * q * murz * nr_ / (4 * p.h)},
                 {3, wz * q * muz * nz_ / p.h},
                 {7, wz * q * muzr * nz_ / (4 * p.h)}};
        for (const auto& e : d) {
          const double got = workpotential.DFLUXDE(i, j, e.plane);
          // Single-precision mobility sums and h: 1e-6 relative.
          EXPECT_NEAR(got, e.expected, 1e-6 * std::abs(e.expected) + 1e-300)
              << "plane " << e.plane << " node " << i << ' ' << j;
        }
      }
  }
}

// A face whose flux is clamped by the wall rule on both sides of the
// perturbation carries no field derivative.
TEST(MagnetisedLinearisation, ClampedWallFaceHasNoDerivative) {
  MagnetisedPlasma p(1.0f);
  workjexi1.ICHARGE(2) = 0;
  // Node (5, 4) solid; the field points to -r, so the electrons drift to +r,
  // out of the solid node across its east face: clamped to 0, also at the
  // perturbed field.
  workjexi1.IPLASMA(5, 4) = 0;
  for (int j = 0; j <= p.nz; ++j)
    for (int i = 0; i <= p.nr; ++i) workpotential.EFR(i, j) = -500.0;
  for (int j = 0; j <= p.nz + 1; ++j)
    for (int i = 0; i <= p.nr + 1; ++i) workchemd3.DEN(i, j, 1) = 1e10;
  eimplicit_bf();
  EXPECT_EQ(workfluidcircuit.FLUXR(5, 4, 1), 0.0);
  EXPECT_EQ(workpotential.DFLUXDE(5, 4, 1), 0.0);
  EXPECT_EQ(workpotential.DFLUXDE(6, 4, 2), 0.0);
  EXPECT_NE(workpotential.DFLUXDE(6, 4, 1), 0.0);
}

// With the fluxes linear in the fields, the linearised equation evaluated at
// the current potential is the Poisson residual plus the charge the fluxes
// at that potential bring in during the step: (CPHI_C / ALPHASOR) (SORSRC +
// sum CPHI_d PHI_d - ALPHASOR PHI) = sum CEPS_d (PHI_d - PHI) + RHO +
// q e/eps0 dt (inflow + source) summed over the species.
TEST(MagnetisedLinearisation, ReproducesTheChargeChangeAtTheCurrentPotential) {
  MagnetisedPlasma p(1.0f);
  const auto& wp = workpotential;
  const auto& k2 = workkind2;
  eimplicit_bf();
  const double alpha = workjexr4.ALPHASOR;
  for (int j = 3; j <= p.nz - 2; ++j)
    for (int i = 2; i <= p.nr - 2; ++i) {
      const double lhs = k2.CPHI_C(i, j) / alpha * (k2.SORSRC(i, j) + neighbour_sum(i, j, true) - alpha * k2.PHI(i, j));
      double rhs = k2.CEPS_IP(i, j) * (k2.PHI(i + 1, j) - k2.PHI(i, j)) +
                   k2.CEPS_IM(i, j) * (k2.PHI(i - 1, j) - k2.PHI(i, j)) +
                   k2.CEPS_JP(i, j) * (k2.PHI(i, j + 1) - k2.PHI(i, j)) +
                   k2.CEPS_JM(i, j) * (k2.PHI(i, j - 1) - k2.PHI(i, j)) + wp.RHOSRC(i, j);
      for (int k = 1; k <= 2; ++k) {
        const auto er = [&](int a, int b) { return -(k2.PHI(a + 1, b) - k2.PHI(a, b)) / p.h; };
        const auto ez = [&](int a, int b) { return -(k2.PHI(a, b + 1) - k2.PHI(a, b)) / p.h; };
        const auto ezr = [&](int a, int b) {
          return -(k2.PHI(a, b + 1) - k2.PHI(a, b - 1) + k2.PHI(a + 1, b + 1) - k2.PHI(a + 1, b - 1)) / (4 * p.h);
        };
        const auto erz = [&](int a, int b) {
          return -(k2.PHI(a + 1, b) - k2.PHI(a - 1, b) + k2.PHI(a + 1, b + 1) - k2.PHI(a - 1, b + 1)) / (4 * p.h);
        };
        const double inflow = workkind1.DIVW_IM(i, j) * bf_rflux(i - 1, j, k, er(i - 1, j), ezr(i - 1, j)) -
                              workkind1.DIVW_IP(i, j) * bf_rflux(i, j, k, er(i, j), ezr(i, j)) +
                              workkind1.DIVW_JM(i, j) * bf_zflux(i, j - 1, k, erz(i, j - 1), ez(i, j - 1)) -
                              workkind1.DIVW_JP(i, j) * bf_zflux(i, j, k, erz(i, j), ez(i, j));
        rhs += workjexi1.ICHARGE(k) * E_OVER_EPS0 * workkind3.DTSTEP * (inflow + workkinrates.SRC(i, j, k));
      }
      EXPECT_NEAR(lhs, rhs, 1e-7 * (std::abs(rhs) + std::abs(wp.RHOSRC(i, j)))) << i << ' ' << j;
    }
}

// The coefficient dispatch selects the magnetised form for the magnetised
// flux option.
TEST(MagnetisedLinearisation, SelectedByTheCoefficientDispatch) {
  MagnetisedPlasma p(1.0f);
  workkini1.ITAVEK_ACT = 3;
  workkini1.ICROSS_ON = 1;
  sorfactors();
  EXPECT_NE(workglobal.CPHI_IPJP(4, 4), 0.0);
  EXPECT_NE(workpotential.DFLUXDE(4, 4, 5), 0.0);
}

TEST(MagnetisedLinearisation, ImplicitElectronsLeaveTheElectronsOut) {
  MagnetisedPlasma p(1.0f);
  workjexi1.ICHARGE(2) = 0;
  workkini1.IEIMPLICIT_ON = 1;
  work_eimpliciti.IWALLE(4, 4) = 1;
  eimplicit_bf();
  for (int j = 2; j <= p.nz - 1; ++j)
    for (int i = 1; i <= p.nr - 1; ++i) {
      const bool wall = i == 4 && j == 4;
      // The electron charge (charge number -1) taken out of the charge term.
      const double rho = workpotential.RHO(i, j) + workchemd3.DEN(i, j, 1) * 1.6e-19 / 8.85e-14;
      const double expected = wall ? 0.0 : rho * workjexr4.ALPHASOR / workkind2.CPHI_C(i, j);
      EXPECT_NEAR(workkind2.SORSRC(i, j), expected, 1e-12 * std::abs(expected)) << i << ' ' << j;
      // Only the permittivity coefficients remain.
      EXPECT_NEAR(workkind2.CPHI_C(i, j),
                  workkind2.CEPS_IP(i, j) + workkind2.CEPS_IM(i, j) + workkind2.CEPS_JP(i, j) + workkind2.CEPS_JM(i, j),
                  1e-12 * workkind2.CPHI_C(i, j));
    }
}

// The derivative of a face current e Gamma, Gamma = mu n dPHI/h (face means),
// with respect to the potential difference dPHI: e mu n / h.
TEST(FaceCurrentDerivatives, DriftCurrentAgainstPotentialDifference) {
  MagnetisedPlasma p(1.0f, 6);
  const int k = 1;
  const double e = 1.6e-19;
  auto& fl = workfluidcircuit;
  for (int j = 1; j <= p.nz; ++j)
    for (int i = 1; i <= p.nr; ++i) fl.FLUXR(i, j, k) = fl.FLUXZ(i, j, k) = 1e15;
  workjexi1.IPLASMA(3, 3) = 0;
  fl.FLUXR(3, 3, k) = 2e15;   // leaves the solid node (3, 3) to +r: no derivative
  fl.FLUXZ(3, 2, k) = -2e15;  // leaves it to -z across (3, 5/2): none either
  fl.FLUXZ(3, 3, k) = 0.0;    // a zero flux keeps its derivative
  fl.FLUXR(2, 3, k) = 2e15;   // enters it: kept

  const auto& g = workchemr1;
  const auto& n = workchemd3.DEN;
  const auto mean = [](double a, double b) { return 0.5 * (a + b); };
  const auto djr = [&](int i, int ip, int j) {
    return e * mean(g.XMOBR(i, j, k), g.XMOBR(ip, j, k)) * mean(n(i, j, k), n(ip, j, k)) / p.h;
  };
  const auto djz = [&](int i, int j, int jp) {
    return e * mean(g.XMOBZ(i, j, k), g.XMOBZ(i, jp, k)) * mean(n(i, j, k), n(i, jp, k)) / p.h;
  };
  const auto djrx = [&](int i, int ip, int j) {
    return 0.25 * e * mean(g.XMOBXR(i, j, k), g.XMOBXR(ip, j, k)) * mean(n(i, j, k), n(ip, j, k)) / p.h;
  };
  struct Case {
    const char* what;
    const PotentialArray<double>& got;
    int i, j;
    double expected;
  };
  for (int cross : {0, 1}) {
    SCOPED_TRACE(cross);
    workkini1.ICROSS_MAX_ON = cross;
    jac_dj_dpot(k);
    const auto& wp = workpotential;
    const Case cases[] = {
        {"radial interior", wp.DJDPR, 2, 2, djr(2, 3, 2)},
        {"axial interior", wp.DJDPZ, 2, 2, djz(2, 2, 3)},
        {"radial out of a solid node", wp.DJDPR, 3, 3, 0.0},
        {"axial out of a solid node", wp.DJDPZ, 3, 2, 0.0},
        {"axial zero flux", wp.DJDPZ, 3, 3, djz(3, 3, 4)},
        {"radial into a solid node", wp.DJDPR, 2, 3, djr(2, 3, 3)},
        {"radial at the last column", wp.DJDPR, p.nr, 2, djr(p.nr, p.nr, 2)},
        {"axial at the last row", wp.DJDPZ, 2, p.nz, djz(2, p.nz, p.nz)},
        {"cross radial", wp.DJDPRX, 2, 2, cross ? djrx(2, 3, 2) : 0.0},
        {"cross radial out of a solid node", wp.DJDPRX, 3, 3, 0.0},
        {"cross axial out of a solid node", wp.DJDPZX, 3, 2, 0.0},
    };
    for (const Case& c : cases)
      EXPECT_NEAR(c.got(c.i, c.j), c.expected, 1e-6 * std::abs(c.expected)) << c.what;
    EXPECT_EQ(wp.DJDPZX(2, 2) != 0.0, cross == 1);
  }
}

// Electrons drifting against a uniform radial field E: flux -a E on every
// face, so each cell takes -e (-a E) E = e a E^2 per volume; the last row and
// column do not count.
TEST(ElectronFieldPower, SumsFluxTimesFieldOverTheCells) {
  MagnetisedPlasma p(0.0f, 5);
  const double E = 30.0, a = 2e14;
  for (int j = 0; j <= p.nz; ++j)
    for (int i = 0; i <= p.nr; ++i) {
      workpotential.EFR(i, j) = E;
      workpotential.EFZ(i, j) = 0.0;
      workfluidcircuit.FLUXR(i, j, 1) = -a * E;
      workfluidcircuit.FLUXZ(i, j, 1) = 0.0;
    }
  double volume = 0.0;
  for (int j = 1; j <= p.nz; ++j)
    for (int i = 1; i <= p.nr; ++i) {
      const float v = 0.01f * static_cast<float>(i + j);
      workjexr2.VOLC(i, j) = v;
      if (i < p.nr && j < p.nz) volume += v;
    }
  rfpe_tot();
  const double expected = 1.6e-19 * a * E * E * volume;
  EXPECT_GT(workkind3.PELAST, 0.0);
  EXPECT_NEAR(workkind3.PELAST, expected, 1e-6 * expected);

  workjexi1.IZBINS = 1;  // a single axial row
  rfpe_tot();
  EXPECT_EQ(workkind3.PELAST, 0.0);
}

}  // namespace
}  // namespace duvo
