// Potential equation of the electron-momentum branch: which branch runs, the
// charge term without the electrons' own charge plus the ions' charge change
// of the step, the conduction coefficients, and the saved electron state.
#include <gtest/gtest.h>

#include <cmath>

#include "cf/potential.h"
#include "magnetised_fixture.h"

namespace duvo {
namespace {

using test::MagnetisedPlasma;

TEST(ElectronMomentumPotential, BranchSelection) {
  struct Case {
    int maxwell, emom;
    bool runs;
  };
  const Case cases[] = {{0, 0, false}, {0, 1, true}, {1, 1, true}};
  for (const Case& c : cases) {
    MagnetisedPlasma p(0.0f);
    workkini1.IMAXWELL_ON = c.maxwell;
    workkini1.IEMOM_ON = c.emom;
    workkind2.SORSRC(3, 3) = -7.0;
    eimplicit_poisson();
    EXPECT_EQ(workkind2.SORSRC(3, 3) != -7.0, c.runs) << c.maxwell << ' ' << c.emom;
    EXPECT_EQ(workkin1.PI, 3.1415927f);
  }
}

// Electrons and one ion; the ion's flux grows linearly in r so its
// divergence is known, plus a volume source: the source becomes
// e/eps0 [n_ion + q dt (inflow + S)] (the electrons' charge removed), and
// the coefficients the permittivity ones plus the conduction currents.
TEST(ElectronMomentumPotential, SourceAndCoefficients) {
  MagnetisedPlasma p(0.0f);
  workkini1.IEMOM_ON = 1;
  const double dt = 1e-9, a = 3e15;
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
      workpotential.RHO(i, j) = E_OVER_EPS0 * (workkind1.DEN(i, j, 2) - workkind1.DEN(i, j, 1));
    }
  eimplicit_poisson();
  const auto& k1 = workkind1;
  const auto& k2 = workkind2;
  for (int j = 2; j <= p.nz - 1; ++j)
    for (int i = 2; i <= p.nr - 1; ++i) {
      const double inflow = k1.DIVW_IM(i, j) * a * (i - 1) - k1.DIVW_IP(i, j) * a * i;
      const double expected = E_OVER_EPS0 * (k1.DEN(i, j, 2) + dt * (inflow + workglobal.SRC(i, j, 2)));
      EXPECT_NEAR(k2.SORSRC(i, j), expected, 1e-6 * std::abs(expected)) << i << ' ' << j;
      EXPECT_DOUBLE_EQ(k2.CPHI_IP(i, j), k2.CEPS_IP(i, j) + k1.CONDW_IP(i, j) * dt * 2e9);
      EXPECT_DOUBLE_EQ(k2.CPHI_JM(i, j), k2.CEPS_JM(i, j) + k1.CONDW_JM(i, j) * dt * 1e9);
      EXPECT_EQ(k1.DENPREV(i, j, 1), k1.DEN(i, j, 1));
      EXPECT_EQ(workglobal.FLUXRH(i, j, 1), 5.0 * i + j);
    }
}

}  // namespace
}  // namespace duvo
