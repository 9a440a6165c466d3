// The sheath model wired to the potential solve: the mesh reader builds the
// plasma-wall list, the sheath model settles every wall of a small chamber
// at its floating drop, and the face fields of the potential solve carry
// that drop at every wall face, found here by walking the vertex map.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cf/charged.h"
#include "cf/potential.h"
#include "jex/geometry.h"
#include "jex/readmesh.h"
#include "mesh_fixture.h"
#include "potential_arrays.h"
#include "test_support.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workservices.h"

namespace duvo {
namespace {

// A vertex edge between plasma P and wall W: P + s e = W along axis e.
struct WallEdge {
  int i, j;       // lower-index end
  bool radial;    // a radial face (i+1/2, j), else an axial one (i, j+1/2)
  bool wall_low;  // the wall node is (i, j); else (i+1, j) or (i, j+1)
};

std::vector<WallEdge> wall_edges() {
  const auto& i1 = workjexi1;
  const auto& m = workjexi3.IMESH;
  std::vector<WallEdge> edges;
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i) {
      const bool p = m(i, j) == 0;
      if (i < i1.IRBINS && p != (m(i + 1, j) == 0)) edges.push_back({i, j, true, !p});
      if (j < i1.IZBINS && p != (m(i, j + 1) == 0)) edges.push_back({i, j, false, !p});
    }
  return edges;
}

TEST(SheathWiring, FloatingDropOfEveryWallReachesTheFaceFieldsOfThePotentialSolve) {
  test::ScratchDir dir;
  test::write_mesh(test::make_mesh(test::small_chamber()));
  test::chamber_deck();
  workjexi2.ISHEATH = 1;
  ASSERT_EQ(test::run_step([] {
              readmesh();
              geomjex();
            }).status,
            0);
  const auto edges = wall_edges();
  ASSERT_EQ(static_cast<int>(edges.size()), workjexi3.NBNDPT);

  // Electrons (1) and argon ions (2) of one density; both reach every wall
  // at the Bohm speed, so each wall floats (Lieberman & Lichtenberg,
  // Principles of Plasma Discharges and Materials Processing, 2nd ed.,
  // Wiley 2005, Sec. 10.2, eq. (10.2.4)): V_f = (kTe / 2e) ln(M / (2 pi m)).
  const double n = 1.0e10, Te = 3.0, M = 39.95, me = 5.485799e-4, Vp = 200.0;
  workjexi4.ISNUM = 2;
  workservicesi1.IESPEC = 1;
  workjexi1.ICHARGE(1) = -1;
  workjexi1.ICHARGE(2) = 1;
  workjexr6.SPMASS(1) = static_cast<float>(me);
  workjexr6.SPMASS(2) = static_cast<float>(M);
  const double uB = std::sqrt(Te * 1.602176634e-19 / (M * 1.66053907e-27)) * 100.0;  // cm/s
  for (int j = 0; j <= workjexi1.IZBINS + 1; ++j)
    for (int i = 0; i <= workjexi1.IRBINS + 1; ++i) {
      const bool plasma = i >= 1 && j >= 1 && i <= workjexi1.IRBINS && j <= workjexi1.IZBINS &&
                          workjexi3.IMESH(i, j) == 0;
      for (int k = 1; k <= 2; ++k) workchemd3.DEN(i, j, k) = plasma ? n : 0.0;
      workkind2.PHI(i, j) = plasma ? Vp : 0.0;  // grounded walls well below the plasma
    }
  for (const WallEdge& e : edges)
    for (int k = 1; k <= 2; ++k)
      (e.radial ? workfluidcircuit.FLUXR : workfluidcircuit.FLUXZ)(e.i, e.j, k) = (e.wall_low ? -1.0 : 1.0) * n * uB;
  workcfcharged.TEAVG = static_cast<float>(Te);
  workkind3.DTSTEP = 1.0e-10;
  workjexr5.TAUAVE = 7.3746314e-08f;
  workjexi2.ITER = 1;
  workjexi2.IRIE = 1;
  for (int s = 0; s < 5000; ++s) sheathsub();

  compute_tarsels();
  const double Vf = 0.5 * Te * std::log(M / (2.0 * 3.14159265358979 * me));
  for (const WallEdge& e : edges) {
    SCOPED_TRACE(testing::Message() << (e.radial ? "radial" : "axial") << " face at " << e.i << "," << e.j);
    // The field into the wall, times the spacing: the potential difference
    // between plasma and wall node less the sheath drop.
    const double h = e.radial ? workjexr2.DRC(e.i) : workjexr2.DZC(e.j);
    const double E = (e.radial ? workpotential.EFR : workpotential.EFZ)(e.i, e.j);
    const double into_wall = (e.wall_low ? -E : E) * h;
    EXPECT_NEAR(Vp - into_wall, Vf, 0.01 * Vf);
  }
  // Faces inside the plasma keep the plain (zero) difference.
  EXPECT_EQ(workpotential.EFR(3, 4), 0.0);
  EXPECT_EQ(workpotential.EFZ(3, 4), 0.0);
}

}  // namespace
}  // namespace duvo
