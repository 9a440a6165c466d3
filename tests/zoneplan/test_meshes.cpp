// Cell and vertex meshes, regions, permittivities and flux paths, built from
// small cell pictures without going through the map file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zoneplan/generator.h"

namespace duvo::zoneplan {
namespace {

// Paints the cell mesh from rows of map characters (top row first): the
// left column is r = irmin, the bottom row z = izmin. Characters outside the
// code table are plasma. The plasma zone is given by its vertex counts.
void paint(Generator& g, const std::vector<std::string>& rows, int irmin, int izmin, int irbins, int izbins) {
  g.IRMIN = irmin;
  g.IRMAX = irmin + static_cast<int>(rows[0].size()) - 1;
  g.IZMIN = izmin;
  g.IZMAX = izmin + static_cast<int>(rows.size()) - 1;
  g.IRBINS = irbins;
  g.IZBINS = izbins;
  for (std::size_t j = 0; j < rows.size(); ++j)
    for (std::size_t i = 0; i < rows[j].size(); ++i)
      g.IMESHM(irmin + static_cast<int>(i), g.IZMAX - static_cast<int>(j)) = std::max(material_number(rows[j][i]), 0);
  // the material table in order of first appearance
  g.NMATS = 0;
  for (const auto& row : rows)
    for (char c : row) {
      const int m = std::max(material_number(c), 0);
      bool known = false;
      for (int k = 1; k <= g.NMATS; ++k) known = known || g.IMATS(k) == m;
      if (!known) {
        ++g.NMATS;
        g.IMATS(g.NMATS) = m;
        g.CMATS(g.NMATS) = c;
      }
    }
}

// The vertex rows as characters, top row (z = z_hi) first.
std::vector<std::string> vertices(const Generator& g, int r_lo, int r_hi, int z_lo, int z_hi) {
  std::vector<std::string> v;
  for (int z = z_hi; z >= z_lo; --z) {
    std::string s;
    for (int r = r_lo; r <= r_hi; ++r) s += material_char(g.IMESH(r, z));
    v.push_back(s);
  }
  return v;
}

TEST(VertexMesh, PlasmaGapOneCellWideLeavesNoPlasmaVertex) {
  auto g = std::make_unique<Generator>();
  paint(*g, {"AAA", "A0B", "AAA"}, 1, 1, 3, 3);
  build_vertex_mesh(*g);
  // Vertices of the middle cell (2,2): (2,2), (3,2), (2,3), (3,3).
  EXPECT_EQ(g->IMESH(2, 2), 10);
  EXPECT_EQ(g->IMESH(3, 2), 11);  // touches B and A: B (11) is the higher
  EXPECT_EQ(g->IMESH(2, 3), 10);
  EXPECT_EQ(g->IMESH(3, 3), 11);
}

TEST(VertexMesh, SharedVertexTakesHighestMaterialAndPlasmaStaysPlasma) {
  auto g = std::make_unique<Generator>();
  // C (12) over A (10) at the right; a large plasma area on the left.
  paint(*g, {"000C", "000A", "0000", "0000"}, 1, 1, 5, 5);
  build_vertex_mesh(*g);
  EXPECT_EQ(g->IMESH(4, 4), 12);  // lower-left of C, upper-left of A
  EXPECT_EQ(g->IMESH(5, 4), 12);
  EXPECT_EQ(g->IMESH(4, 3), 10);
  EXPECT_EQ(g->IMESH(3, 3), 0);  // all four cells plasma
  EXPECT_EQ(g->IMESH(2, 2), 0);
  // The vertex column right of the map and the row above it are filled.
  EXPECT_EQ(g->IMESH(5, 5), 12);
}

TEST(VertexMesh, DiagonalHalfCellGivesItsCutCornersTheSolidSide) {
  auto g = std::make_unique<Generator>();
  // "/" at (2,2): A to its right and below, plasma left and above.
  paint(*g, {"000", "0/A", "0AA"}, 1, 1, 4, 4);
  build_vertex_mesh(*g);
  EXPECT_EQ(g->IMESH(2, 2), 10);
  EXPECT_EQ(g->IMESH(3, 3), 10);
  EXPECT_EQ(g->IMESH(2, 3), 0);  // the plasma side of the cut
  // "\" at (2,2): A left and below: its corners (3,2) and (2,3) take A.
  auto h = std::make_unique<Generator>();
  paint(*h, {"000", "A\\0", "AA0"}, 1, 1, 4, 4);
  build_vertex_mesh(*h);
  EXPECT_EQ(h->IMESH(3, 2), 10);
  EXPECT_EQ(h->IMESH(2, 3), 10);
  EXPECT_EQ(h->IMESH(3, 3), 0);
}

TEST(VertexMesh, BottomRowAndLeftColumnStartFromTheirCells) {
  auto g = std::make_unique<Generator>();
  // Left column: plasma cell above a solid one keeps the solid below;
  // bottom row copies its cells.
  paint(*g, {"00", "00", "A0"}, 0, 0, 2, 2);
  build_vertex_mesh(*g);
  EXPECT_EQ(vertices(*g, 0, 2, 0, 3), (std::vector<std::string>{"000", "000", "AA0", "AA0"}));
}

// A pocket of plasma inside walls: its paths name the edges between wall
// and plasma vertices.
TEST(FluxPaths, PocketInsideWalls) {
  auto g = std::make_unique<Generator>();
  // Cells r = 0..5, z = 0..4; the plasma zone is vertices 1..5 by 1..4.
  paint(*g, {"AAAAAA", "A0000A", "A0000A", "A0000A", "AAAAAA"}, 0, 0, 5, 4);
  build_vertex_mesh(*g);
  // Plasma vertices: r = 2..4, z = 2..3.
  EXPECT_EQ(vertices(*g, 1, 5, 1, 4), (std::vector<std::string>{"AAAAA", "A000A", "A000A", "AAAAA"}));
  find_flux_paths(*g);
  const auto& f = g->IPFLUX[1];  // slot 1 is A
  using P = std::vector<MeshPoint>;
  EXPECT_EQ(f[0], (P{{1, 2}, {1, 3}}));                  // A at r, plasma at r+1
  EXPECT_EQ(f[1], (P{{4, 2}, {4, 3}}));                  // plasma at r, A at r+1
  EXPECT_EQ(f[2], (P{{2, 1}, {3, 1}, {4, 1}}));          // A below plasma
  EXPECT_EQ(f[3], (P{{2, 3}, {3, 3}, {4, 3}}));          // plasma below A
  for (const auto& fam : g->IPFLUX[2]) EXPECT_TRUE(fam.empty());  // slot 2 is plasma
}

TEST(FluxPaths, MaterialAwayFromPlasmaHasNoPath) {
  auto g = std::make_unique<Generator>();
  paint(*g, {"AAAAAA", "A0000A", "A0000A", "ABBAAA", "AAAAAA"}, 0, 0, 5, 4);
  build_vertex_mesh(*g);
  find_flux_paths(*g);
  // B cells sit in the bottom wall; their top vertices touch plasma.
  EXPECT_FALSE(g->IPFLUX[3][2].empty());
  auto h = std::make_unique<Generator>();
  paint(*h, {"AAAAAA", "A0000A", "A0000A", "AAAAAA", "ABBAAA"}, 0, 0, 5, 4);
  build_vertex_mesh(*h);
  find_flux_paths(*h);
  int b = 0;
  for (int k = 1; k <= h->NMATS; ++k)
    if (h->IMATS(k) == 11) b = k;
  ASSERT_GT(b, 0);
  for (const auto& fam : h->IPFLUX[b]) EXPECT_TRUE(fam.empty());
}

// A rectangular plasma pocket has one corner of each kind, at the solid
// vertices diagonal to its four corner vertices; a pocket that reaches the
// axis (r = 1) has no kind 2 or 4.
TEST(Corners, RectangularPocket) {
  using P = std::vector<MeshPoint>;
  auto g = std::make_unique<Generator>();
  paint(*g, {"AAAAAA", "A0000A", "A0000A", "A0000A", "AAAAAA"}, 0, 0, 5, 4);
  build_vertex_mesh(*g);  // plasma vertices r = 2..4, z = 2..3
  testing::internal::CaptureStdout();
  find_corners(*g);
  const std::string echo = testing::internal::GetCapturedStdout();
  EXPECT_EQ(g->ICORNER[0], (P{{5, 4}}));
  EXPECT_EQ(g->ICORNER[1], (P{{1, 4}}));
  EXPECT_EQ(g->ICORNER[2], (P{{5, 1}}));
  EXPECT_EQ(g->ICORNER[3], (P{{1, 1}}));
  // Each corner is echoed with its kind, number and point, in the order found.
  EXPECT_EQ(echo.substr(0, 5), " 4   ");  // found first, at the lower-left plasma vertex
  EXPECT_NE(echo.find(" 1              1           5           4"), std::string::npos) << echo;

  auto h = std::make_unique<Generator>();
  paint(*h, {"AAAAA", "0000A", "0000A", "0000A", "AAAAA"}, 1, 0, 5, 4);
  build_vertex_mesh(*h);  // plasma vertices r = 1..4, z = 2..3
  testing::internal::CaptureStdout();
  find_corners(*h);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(h->ICORNER[0], (P{{5, 4}}));
  EXPECT_TRUE(h->ICORNER[1].empty());
  EXPECT_EQ(h->ICORNER[2], (P{{5, 1}}));
  EXPECT_TRUE(h->ICORNER[3].empty());
}

TEST(Regions, ReassignedMaterialBecomesPlasmaAndItsRegion) {
  auto g = std::make_unique<Generator>();
  paint(*g, {"AAAAAA", "A0BB0A", "A0BB0A", "A0000A", "AAAAAA"}, 0, 0, 5, 4);
  g->EPS(0) = 0.5f;
  g->EPS(10) = 4.0f;
  g->EPS(11) = 7.0f;
  build_vertex_mesh(*g);
  // Vertices of the B block before reassignment.
  std::vector<MeshPoint> b_vertices;
  for (int z = g->IZMIN; z <= g->IZMAX; ++z)
    for (int r = g->IRMIN; r <= g->IRMAX; ++r)
      if (g->IMESH(r, z) == 11) b_vertices.push_back({r, z});
  ASSERT_FALSE(b_vertices.empty());
  g->NREGION = 2;
  g->CREGION(1) = '0';
  g->CREGION(2) = 'B';
  assign_regions(*g);
  fill_permittivities(*g);
  for (int z = g->IZMIN; z <= g->IZMAX; ++z)
    for (int r = g->IRMIN; r <= g->IRMAX; ++r) {
      const bool was_b = std::find(b_vertices.begin(), b_vertices.end(), MeshPoint{r, z}) != b_vertices.end();
      EXPECT_EQ(g->IREGION(r, z), was_b ? 2 : 1) << r << "," << z;
      EXPECT_NE(g->IMESHM(r, z), 11);
      if (was_b) {
        EXPECT_EQ(g->IMESH(r, z), 0);
        EXPECT_EQ(g->EPSR(r, z), 0.5f);
      }
    }
  EXPECT_EQ(g->EPSRM(2, 2), 0.5f);  // a former B cell
  EXPECT_EQ(g->EPSRM(0, 0), 4.0f);
  // Outside the map positions the permittivity keeps 1.0.
  EXPECT_EQ(g->EPSR(g->IRMAX + 1, 0), 1.0f);
}

TEST(Regions, PlasmaEnteredLastCollectsEveryPlasmaVertex) {
  auto g = std::make_unique<Generator>();
  paint(*g, {"AAAAAA", "A0BB0A", "A0BB0A", "A0000A", "AAAAAA"}, 0, 0, 5, 4);
  build_vertex_mesh(*g);
  g->NREGION = 3;
  g->CREGION(1) = '0';
  g->CREGION(2) = 'B';
  g->CREGION(3) = '0';
  assign_regions(*g);
  for (int z = g->IZMIN; z <= g->IZMAX; ++z)
    for (int r = g->IRMIN; r <= g->IRMAX; ++r)
      EXPECT_EQ(g->IREGION(r, z), g->IMESH(r, z) == 0 ? 3 : 1) << r << "," << z;
}

TEST(Permittivity, HalfCellTakesTheSolidSide) {
  auto g = std::make_unique<Generator>();
  paint(*g, {"000", "0/A", "0AA"}, 1, 1, 4, 4);
  g->EPS(10) = 9.0f;
  g->EPS(36) = 0.0f;
  build_vertex_mesh(*g);
  fill_permittivities(*g);
  EXPECT_EQ(g->EPSRM(2, 2), 9.0f);
  // No matching pair: the cell keeps the permittivity of "/" itself.
  auto h = std::make_unique<Generator>();
  paint(*h, {"0B0", "0/A", "0BB"}, 1, 1, 4, 4);
  h->EPS(36) = 2.5f;
  build_vertex_mesh(*h);
  fill_permittivities(*h);
  EXPECT_EQ(h->EPSRM(2, 2), 2.5f);
}

}  // namespace
}  // namespace duvo::zoneplan
