// Exposed coil faces with their coupling capacitance factors, and the
// absorber cells paired with an outside neighbour.
#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "common/errors.h"
#include "rf_fixture.h"
#include "tarsel/tarsel_state.h"
#include "workjexc3.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr7.h"

namespace duvo {
namespace {

constexpr double kHalfEps0 = 4.425e-14;

// Permittivities that tell the corners apart.
float eps(int i, int j) { return 1.0f + static_cast<float>(i) + 10.0f * static_cast<float>(j); }

void distinct_permittivities() {
  for (int j = workjexi2.IZMIN - 1; j <= workjexi2.IZMAX; ++j)
    for (int i = workjexi2.IRMIN - 1; i <= workjexi2.IRMAX; ++i) workjexr7.EPSRM(i, j) = eps(i, j);
}

TEST(CoilBoundary, OneCellCoilHasFourHalfFaces) {
  test::RfChamber c;
  c.rows = test::plasma_map(5, 5);
  c.rows[2][2] = 'C';  // cell (3, 3): r = 1 cm, z = 1 cm
  test::set_chamber(c);
  test::add_coil(1, 'C');
  distinct_permittivities();
  coilbound();
  const Worktarseli1& t = worktarseli1;
  for (int s = 1; s <= 4; ++s) ASSERT_EQ(t.NCOILBND(1, s), 1) << s;
  // Faces of the cell around r = 1, z = 1 with DR = DZ = 0.5 cm.
  const double pi = std::numbers::pi;
  const double inner = 2.0 * pi * 0.75 * 0.5, outer = 2.0 * pi * 1.25 * 0.5, flat = pi * (1.25 * 1.25 - 0.75 * 0.75);
  struct Face {
    int side, i, j;
    double cap;
  };
  const Face faces[] = {
      {1, 2, 3, 0.5 * kHalfEps0 * (eps(2, 3) + eps(2, 2)) * inner},
      {2, 3, 3, -0.5 * kHalfEps0 * (eps(3, 3) + eps(3, 2)) * outer},
      {3, 3, 2, 0.5 * kHalfEps0 * (eps(2, 2) + eps(3, 2)) * flat},
      {4, 3, 3, -0.5 * kHalfEps0 * (eps(2, 3) + eps(3, 3)) * flat},
  };
  for (const Face& f : faces) {
    EXPECT_EQ(t.ICOILBND(1, 1, 1, f.side), f.i) << f.side;
    EXPECT_EQ(t.ICOILBND(1, 2, 1, f.side), f.j) << f.side;
    EXPECT_NEAR(worktarselr2.CAPCOILBND(1, 1, f.side), f.cap, 1e-5 * std::abs(f.cap)) << f.side;
  }
}

TEST(CoilBoundary, BlockCoilHalvesItsCornerFaces) {
  test::RfChamber c;
  c.rows = test::plasma_map(7, 7);
  for (int r = 2; r <= 4; ++r) c.rows[static_cast<std::size_t>(r)].replace(2, 3, "CCC");
  test::set_chamber(c);
  test::add_coil(1, 'C');
  test::add_coil(2, 'C');  // a second coil on the same material
  coilbound();
  const Worktarseli1& t = worktarseli1;
  const auto cap = [](int n, int k, int s) { return worktarselr2.CAPCOILBND(n, k, s); };
  // Faces in scan order: corner, middle, corner, the corners at half factor.
  // The radial faces of one column have equal areas; the axial faces grow
  // with the radius of their cell (r = 1, 1.5, 2 cm).
  const double ratio2[] = {2.0, 2.0, 3.0, 3.0}, ratio3[] = {1.0, 1.0, 2.0, 2.0};
  for (int s = 1; s <= 4; ++s) {
    ASSERT_EQ(t.NCOILBND(1, s), 3) << s;
    EXPECT_NEAR(cap(2, 1, s) / cap(1, 1, s), ratio2[s - 1], 1e-5) << s;
    EXPECT_NEAR(cap(3, 1, s) / cap(1, 1, s), ratio3[s - 1], 1e-5) << s;
    ASSERT_EQ(t.NCOILBND(2, s), 3) << s;
    for (int n = 1; n <= 3; ++n) {
      EXPECT_EQ(cap(n, 2, s), cap(n, 1, s));
      EXPECT_EQ(t.ICOILBND(n, 1, 2, s), t.ICOILBND(n, 1, 1, s));
      EXPECT_EQ(t.ICOILBND(n, 2, 2, s), t.ICOILBND(n, 2, 1, s));
    }
  }
  EXPECT_EQ(t.ICOILBND(2, 2, 1, 1), 4);  // the middle face of the left side
}

TEST(AbsorberBoundary, EachExposedAbsorberCellPairsWithOneOutsideNeighbour) {
  test::RfChamber c;
  c.rows = {".....", "BB...", "BBB..", "BBB.."};  // absorber B in the lower left
  test::set_chamber(c);
  workjexc3.CABSORB(1) = "B";
  find_absorb();
  const Worktarseli1& t = worktarseli1;
  // Scan order: rows upward, columns rightward; the cells surrounded by
  // absorber and the window edge give no entry.
  struct Pair {
    int i, j, si, sj;
  };
  const Pair expected[] = {
      {3, 1, 4, 1},  // right neighbour gas
      {3, 2, 4, 2},
      {1, 3, 1, 4},  // first column: the clamped left neighbour is itself, gas above
      {2, 3, 3, 3},  // gas on the right (tested before the top)
  };
  ASSERT_EQ(t.NABS, 4);
  for (int p = 1; p <= 4; ++p) {
    const Pair& e = expected[p - 1];
    EXPECT_EQ(t.IABSDST(p), e.i) << p;
    EXPECT_EQ(t.JABSDST(p), e.j) << p;
    EXPECT_EQ(t.IABSSRC(p), e.si) << p;
    EXPECT_EQ(t.JABSSRC(p), e.sj) << p;
  }
  // No materials: no lists.
  workjexi3.IMATS = 0;
  worktarseli1.NCOILBND(1, 1) = 5;
  coilbound();
  find_absorb();
  EXPECT_EQ(worktarseli1.NABS, 0);
  EXPECT_EQ(worktarseli1.NCOILBND(1, 1), 0);
}

TEST(AbsorberBoundary, FullListsStopWithTheirLimit) {
  // A chequerboard of isolated cells: every one exposed on every side.
  test::RfChamber c;
  c.rows = test::plasma_map(70, 65);
  for (std::size_t r = 0; r < c.rows.size(); ++r)
    for (std::size_t i = r % 2; i < 70; i += 2) c.rows[r][i] = 'X';
  test::set_chamber(c);
  test::add_coil(1, 'X');
  testing::internal::CaptureStdout();
  EXPECT_THROW(coilbound(), RunStop);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("holds 1000 per coil and side"), std::string::npos);
  workjexc3.CABSORB(1) = "X";
  testing::internal::CaptureStdout();
  EXPECT_THROW(find_absorb(), RunStop);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("holds 435 cells"), std::string::npos);
}

}  // namespace
}  // namespace duvo
