// The potential at the corners of a dielectric wall, in a run from a deck
// whose electrons reach the walls by drift and diffusion (no sheath model).
// A corner node has no face to the plasma; its neighbours along the wall
// have, and their rows carry the electrons' conduction into the wall. The
// corner row took that conduction over (onto its faces to other solid
// nodes): over a step of 10 ns it was hundreds of times the permittivity,
// so the corner's potential followed currents no charge carries, and a
// different step length moved it. In the argon ICP example run in the
// rf-resolved mode without the sheath model (IRIE = 1, ISHEATH = 0, no
// biased metal) the step of 6.6 ps that lands on the recording window moved
// the corner beside the window by 10 V and the window by 6 V; the electrons
// rushed into the window at 13 times the ion flux, and within the next
// iteration the window's charging ran away and the bulk electrons reached
// 1000 eV. The corner now takes its neighbours' charge and keeps its own
// row: Gauss's law of the step's field holds there as at every other node.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "potential_arrays.h"
#include "run_fixture.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workkin.h"

namespace duvo::test {
namespace {

// The field's flux out of node (i, j) in the potential equation's weights,
// against the charge RHO the node holds (both in units of e/eps0 per cm^3).
struct Gauss {
  double flux = 0.0, charge = 0.0;
};
Gauss gauss_at(int i, int j) {
  const auto& k2 = workkind2;
  const auto& r2 = workjexr2;
  const auto& wp = workpotential;
  const int im = std::max(i - 1, 1);
  return {k2.CEPS_IP(i, j) * r2.DRC(i) * wp.EFR(i, j) - k2.CEPS_IM(i, j) * r2.DRC(im) * wp.EFR(i - 1, j) +
              k2.CEPS_JP(i, j) * r2.DZC(j) * wp.EFZ(i, j) - k2.CEPS_JM(i, j) * r2.DZC(j - 1) * wp.EFZ(i, j - 1),
          wp.RHO(i, j)};
}

// The closed argon chamber (a dielectric box W around the plasma, grounded
// metal behind it) in the rf-resolved mode without a biased metal and
// without the sheath model: two iterations of 0.1 us. At every corner of the
// wall the field encloses the corner's charge; the largest mismatch is
// returned relative to the largest charge of a wall node beside the plasma.
TEST(WallCorners, KeepGaussLawWhileElectronsReachTheWallsByDriftAndDiffusion) {
  ScratchDir dir;
  write_closed_chamber_run("CLOSED ARGON CHAMBER RF-RESOLVED", "IRIE = 1", "");
  std::string error, terminal;
  ASSERT_EQ(run_jex_in_place(error, &terminal), 0) << error << terminal;
  const auto& i3 = workjexi3;
  const auto& pot = workkini1.IPOTNODE;
  const auto& plasma = workjexi1.IPLASMA;
  // The scale: the charge the wall nodes beside the plasma collected.
  double wall_charge = 0.0;
  for (int j = 1; j < workjexi1.IZBINS; ++j)
    for (int i = 1; i < workjexi1.IRBINS; ++i)
      if (plasma(i, j) == 0 && pot(i, j) == 1 &&
          std::max({plasma(i + 1, j), plasma(std::max(i - 1, 1), j), plasma(i, j + 1), plasma(i, j - 1)}) == 1)
        wall_charge = std::max(wall_charge, std::abs(workpotential.RHO(i, j)));
  ASSERT_GT(wall_charge, 0.0);
  int corners = 0;
  double worst = 0.0;
  for (int k = 1; k <= 4; ++k)
    for (int n = 1; n <= std::clamp(i3.ICORNERS(k), 0, IPATHDIM); ++n) {
      const int i = i3.ICORNER(1, n, k), j = i3.ICORNER(2, n, k);
      if (pot(i, j) == 0) continue;
      ++corners;
      const Gauss g = gauss_at(i, j);
      worst = std::max(worst, std::abs(g.flux - g.charge));
    }
  ASSERT_GT(corners, 0);
  EXPECT_LT(worst, 1e-3 * wall_charge) << "wall charge " << wall_charge;
}

}  // namespace
}  // namespace duvo::test
