// Potential equation of the electron-momentum and full-wave branches: which
// branch runs; the charge term without the electrons' own charge plus the
// ions' charge change of the step, the conduction coefficients and the saved
// electron state; the electron conductivity of the faces and the currents of
// the full-wave potential.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "work_maxwell.h"
#include "workcf.h"
#include "workchem.h"

#include "cf/potential.h"
#include "magnetised_fixture.h"
#include "workjexi1.h"
#include "workjexi4.h"
#include "workkinrates.h"

namespace duvo {
namespace {

using test::MagnetisedPlasma;

TEST(ElectronMomentumPotential, BranchSelection) {
  struct Case {
    int maxwell, emom;
    bool runs;
  };
  const Case cases[] = {{0, 0, false}, {0, 1, true}, {1, 0, true}, {1, 1, true}};
  for (const Case& c : cases) {
    MagnetisedPlasma p(0.0f);
    workkini1.IMAXWELL_ON = c.maxwell;
    workkini1.IEMOM_ON = c.emom;
    workkind2.SORSRC(3, 3) = -7.0;
    eimplicit_poisson();
    EXPECT_EQ(workkind2.SORSRC(3, 3) != -7.0, c.runs) << c.maxwell << ' ' << c.emom;
  }
}

// Electrons and one ion; the ion's flux grows linearly in r so its
// divergence is known, plus a volume source: the source becomes
// e/eps0 [n_ion + q dt (inflow + S)] (the electrons' charge removed), and
// the coefficients the permittivity ones plus the conduction currents. The
// ion current change the momentum update left (DJIONR, also linear in r)
// adds the second-order term e/eps0 dt^2/2 (inflow of DJIONR).
TEST(ElectronMomentumPotential, SourceAndCoefficients) {
  MagnetisedPlasma p(0.0f);
  workkini1.IEMOM_ON = 1;
  const double dt = 1e-9, a = 3e15, b = 4e24;
  workkind3.DTSTEP = dt;       // one fluid step
  workkind2.DTKIN = 1000 * dt;  // the span of the whole fluid call
  workjexi4.ICONDUCTION = 1;
  for (int j = 0; j <= p.nz + 1; ++j)
    for (int i = 0; i <= p.nr + 1; ++i) {
      workfluidcircuit.FLUXR(i, j, 2) = a * i;
      workfluidcircuit.FLUXZ(i, j, 2) = 0.0;
      workkin2.SIGR(i, j) = 2e9f;
      workkin2.SIGZ(i, j) = 1e9f;
      workfluidcircuit.FLUXR(i, j, 1) = 5.0 * i + j;
      workcfcharged.DJIONR(i, j) = static_cast<float>(b * i);
      workpotential.RHO(i, j) = E_OVER_EPS0 * (workchemd3.DEN(i, j, 2) - workchemd3.DEN(i, j, 1));
    }
  eimplicit_poisson();
  const auto& k1 = workkind1;
  const auto& k2 = workkind2;
  for (int j = 2; j <= p.nz - 1; ++j)
    for (int i = 2; i <= p.nr - 1; ++i) {
      const double inflow = k1.DIVW_IM(i, j) * a * (i - 1) - k1.DIVW_IP(i, j) * a * i;
      const double accel = k1.DIVW_IM(i, j) * b * (i - 1) - k1.DIVW_IP(i, j) * b * i;
      const double expected =
          E_OVER_EPS0 * (workchemd3.DEN(i, j, 2) + dt * (inflow + workkinrates.SRC(i, j, 2)) + 0.5 * dt * dt * accel);
      EXPECT_NEAR(k2.SORSRC(i, j), expected, 1e-6 * std::abs(expected)) << i << ' ' << j;
      EXPECT_DOUBLE_EQ(k2.CPHI_IP(i, j), k2.CEPS_IP(i, j) + k1.CONDW_IP(i, j) * dt * 2e9);
      EXPECT_DOUBLE_EQ(k2.CPHI_JM(i, j), k2.CEPS_JM(i, j) + k1.CONDW_JM(i, j) * dt * 1e9);
      EXPECT_EQ(workchemd3.DENPREV(i, j, 1), workchemd3.DEN(i, j, 1));
      EXPECT_EQ(workglobal.FLUXRH(i, j, 1), 5.0 * i + j);
    }
}

// The full-wave branch on the magnetised test plasma with electrons only.
struct FullWave : ::testing::Test {
  MagnetisedPlasma p{1.0f};
  void SetUp() override {
    workjexi4.ISNUM = 1;
    workkini1.IMAXWELL_ON = 1;
    workkind3.DTSTEP = 1e-10;
  }
};

// Uniform density and mobilities: the face conductivity is e n mu over the
// node spacing; a face whose upwind node is outside the plasma conducts
// nothing; the cross conductivities only with the cross-field terms on; a
// face of conducting material carries the material's conductivity.
TEST_F(FullWave, FaceConductivity) {
  const double n = 2e10, mu = 3e5, h = p.h;
  auto& g = workchemr1;
  for (int j = 0; j <= p.nz + 1; ++j)
    for (int i = 0; i <= p.nr + 1; ++i) {
      workchemd3.DEN(i, j, 1) = n;
      g.XMOBR(i, j, 1) = g.XMOBZ(i, j, 1) = static_cast<float>(mu);
      g.XMOBXR(i, j, 1) = g.XMOBXZ(i, j, 1) = static_cast<float>(mu);
    }
  workjexi1.IPLASMA(4, 4) = 0;
  workglobal.FLUXRH(4, 4, 1) = 1e14;  // out of the non-plasma node
  workglobal.FLUXZH(4, 3, 1) = -1e14;  // into (4, 3) from the non-plasma node above
  workglobal.FLUXZH(4, 4, 1) = -1e14;  // into the non-plasma node from above
  work_maxwelli.IDIEL_FACE_R(2, 6) = 1;
  workkin2.SIGR(2, 6) = 1e12f;  // conductivity over eps0 (1/s)
  eimplicit_poisson();
  const auto& w = workpotential;
  // n e mu with CODATA's e; the program's e is 1.6e-19, 0.14 % lower.
  const double sigma = n * 1.602176634e-19 * mu / h, tol = 2e-3 * sigma;
  EXPECT_NEAR(w.SIGER(3, 3), sigma, tol);
  EXPECT_NEAR(w.SIGEZ(3, 3), sigma, tol);
  EXPECT_EQ(w.SIGERZ(3, 3), 0.0);
  EXPECT_EQ(w.SIGEZR(3, 3), 0.0);
  EXPECT_EQ(w.SIGER(4, 4), 0.0);
  EXPECT_EQ(w.SIGEZ(4, 3), 0.0);
  EXPECT_NEAR(w.SIGEZ(4, 4), sigma, tol) << "its upwind node above is plasma";
  EXPECT_NEAR(w.SIGER(2, 6), 1e12 * 8.85e-14 / h, 1e-6 * 1e12 * 8.85e-14 / h);
  workkini1.ICROSS_ON = 1;
  eimplicit_poisson();
  EXPECT_NEAR(w.SIGERZ(3, 3), 0.25 * sigma, tol);
  EXPECT_NEAR(w.SIGEZR(3, 3), 0.25 * sigma, tol);
  EXPECT_EQ(w.SIGERZ(4, 4), 0.0);
}

// The currents only move charge between nodes: in a closed box without a
// volume source the change of the source summed over the node volumes is
// zero, whatever the potentials, the electrons' present fluxes, the tensor
// conductivity and the conducting faces; a uniform full-wave potential with
// the electrons at rest (no field, a uniform density) moves no charge at all.
TEST_F(FullWave, CurrentsConserveCharge) {
  auto& k1 = workkind1;
  const int nr = p.nr, nz = p.nz;
  // Close the box: no faces beyond its last column or its end rows.
  for (int j = 1; j <= nz; ++j) k1.DIVW_IP(nr, j) = 0.0;
  for (int i = 1; i <= nr; ++i) k1.DIVW_JM(i, 1) = k1.DIVW_JP(i, nz) = 0.0;
  workkini1.ICROSS_ON = 1;
  workjexi1.IPLASMA(5, 2) = 0;
  for (int j = 0; j <= nz + 1; ++j)
    for (int i = 0; i <= nr + 1; ++i) {
      workglobal.FLUXRH(i, j, 1) = (i + j) % 3 == 0 ? -1e14 : 1e14;
      workglobal.FLUXZH(i, j, 1) = (i * j) % 2 == 0 ? -1e14 : 1e14;
      workfluidcircuit.FLUXR(i, j, 1) = 1e13 * ((i + 2 * j) % 5);
      workfluidcircuit.FLUXZ(i, j, 1) = -1e13 * ((3 * i + j) % 4);
      workkinrates.SRC(i, j, 1) = 0.0;
    }
  for (auto [i, j] : {std::pair{2, 3}, {6, 5}, {3, 7}}) {
    work_maxwelli.IDIEL_FACE_R(i, j) = work_maxwelli.IDIEL_FACE_Z(i, j) = 1;
    workkin2.SIGR(i, j) = workkin2.SIGZ(i, j) = 5e11f;
  }
  const auto volume = [&](int i) { return 0.5 * (p.r_east(i) * p.r_east(i) - p.r_west(i) * p.r_west(i)) * p.h; };
  const auto moved = [&] {
    double net = 0.0, gross = 0.0;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const double d = (workkind2.SORSRC(i, j) - workpotential.RHO(i, j)) * volume(i);
        net += d;
        gross += std::abs(d);
      }
    return std::pair{net, gross};
  };
  auto& mw = work_maxwelldp1.PHI_MW;
  for (int j = 0; j <= nz + 1; ++j)
    for (int i = 0; i <= nr + 1; ++i) mw(i, j) = test::phi_of(i, j) + 0.3 * ((7 * i + 3 * j) % 5);
  eimplicit_poisson();
  const auto [net, gross] = moved();
  EXPECT_GT(gross, 0.0);
  EXPECT_NEAR(net, 0.0, 1e-12 * gross);

  // A uniform potential, no field, a uniform density: no current, the
  // source is the charge.
  for (int j = 0; j <= nz + 1; ++j)
    for (int i = 0; i <= nr + 1; ++i) {
      mw(i, j) = workkind2.PHI(i, j) = 40.0;
      workchemd3.DEN(i, j, 1) = 1e10;
      workpotential.EFR(i, j) = workpotential.EFZ(i, j) = 0.0;
      workfluidcircuit.FLUXR(i, j, 1) = workfluidcircuit.FLUXZ(i, j, 1) = 0.0;
    }
  eimplicit_poisson();
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) ASSERT_EQ(workkind2.SORSRC(i, j), workpotential.RHO(i, j)) << i << ' ' << j;
}

}  // namespace
}  // namespace duvo
