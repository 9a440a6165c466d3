// The surface path: wall faces of the path materials that border the plasma,
// chained face to face, kept on the surface materials, with their maps and
// the lists of the moving surfaces.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cf/neutral_transport.h"
#include "surface_fixture.h"
#include "workkin.h"

namespace duvo::test {
namespace {

struct PathPoint {
  int i, j, dir;
  bool operator==(const PathPoint&) const = default;
};

std::vector<PathPoint> path() {
  std::vector<PathPoint> p;
  for (int n = 1; n <= worksfi1.NPATH_SF; ++n)
    p.push_back({worksfi1.IPATH_R(n), worksfi1.IPATH_Z(n), worksfi1.IDIREC(n)});
  return p;
}

void PrintTo(const PathPoint& p, std::ostream* os) { *os << "(" << p.i << "," << p.j << ";" << p.dir << ")"; }

// The path of a cell map with only the two groups of jex_surface.dat read.
StepRun path_of(const std::vector<std::string>& rows, const std::string& diagnostics, const std::string& surface) {
  reset_all_state();
  set_cell_map(rows);
  SurfaceFile f;
  f.diagnostics = diagnostics;
  f.surface = surface;
  write_file(kSurfaceFile, f.text());
  return run_step([] { diag_path(); });
}

const char* kWarningHead = "     IN THE SURFACE MODULE, THE SURFACE PATH DOES NOT";

std::string left_out(int n) {
  return "     INCLUDE ALL SURFACE MATERIALS. THERE ARE " + std::string(n < 10 ? "    " : "   ") + std::to_string(n);
}

TEST(SurfacePath, ChainsFacesAlongTheWall) {
  ScratchDir dir;
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::string cdiag, csurfmat;
    std::vector<PathPoint> expected;
    int left;  // faces the warning reports, -1 for no warning
  };
  const std::vector<Case> cases = {
      {"an open floor, end to end",
       {".....", ".....", "WWWWW"},
       "IDIAG = 1, CDIAG = 'W'",
       "ISURFMATS = 1, CSURFMAT = 'W'",
       {{1, 1, 3}, {2, 1, 3}, {3, 1, 3}, {4, 1, 3}, {5, 1, 3}},
       -1},
      {"an open side wall, bottom to top",
       {"W...", "W...", "W..."},
       "IDIAG = 1, CDIAG = 'W'",
       "ISURFMATS = 1, CSURFMAT = 'W'",
       {{1, 1, 1}, {1, 2, 1}, {1, 3, 1}},
       -1},
      {"a one-face gap with more than three faces left is bridged",
       {".......", ".......", "WW.WWWW"},
       "IDIAG = 1, CDIAG = 'W'",
       "ISURFMATS = 1, CSURFMAT = 'W'",
       {{1, 1, 3}, {2, 1, 3}, {4, 1, 3}, {5, 1, 3}, {6, 1, 3}, {7, 1, 3}},
       -1},
      {"a gap with two faces beyond it ends the chain",
       {".......", ".......", "WWWW.WW"},
       "IDIAG = 1, CDIAG = 'W'",
       "ISURFMATS = 1, CSURFMAT = 'W'",
       {{1, 1, 3}, {2, 1, 3}, {3, 1, 3}, {4, 1, 3}},
       2},
      {"two disjoint walls: the second is left out",
       {"..WWW", ".....", ".....", "WWW.."},
       "IDIAG = 1, CDIAG = 'W'",
       "ISURFMATS = 1, CSURFMAT = 'W'",
       {{1, 1, 3}, {2, 1, 3}, {3, 1, 3}},
       3},
      {"a cell with plasma above and to the right gives its top face only",
       {".....", "WW...", "WWWWW"},
       "IDIAG = 1, CDIAG = 'W'",
       "ISURFMATS = 1, CSURFMAT = 'W'",
       {{1, 2, 3}, {2, 2, 3}},
       3},
      {"a path material outside CSURFMAT links the chain and is dropped",
       {"......", "......", "WWFFWW"},
       "IDIAG = 2, CDIAG = 'W', 'F'",
       "ISURFMATS = 1, CSURFMAT = 'W'",
       {{1, 1, 3}, {2, 1, 3}, {5, 1, 3}, {6, 1, 3}},
       -1},
      {"without it the walls fall apart",
       {"......", "......", "WWFFWW"},
       "IDIAG = 1, CDIAG = 'W'",
       "ISURFMATS = 1, CSURFMAT = 'W'",
       {{1, 1, 3}, {2, 1, 3}},
       2},
      {"IDIAG = 0: no path",
       {".....", ".....", "WWWWW"},
       "IDIAG = 0",
       "ISURFMATS = 1, CSURFMAT = 'W'",
       {},
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StepRun r = path_of(c.rows, c.cdiag, c.csurfmat);
    ASSERT_EQ(r.status, 0) << r.error << r.report;
    EXPECT_EQ(path(), c.expected);
    if (c.left < 0) {
      EXPECT_EQ(r.report.find("WARNING"), std::string::npos) << r.report;
    } else {
      EXPECT_TRUE(has_block(r.report, {"", "", "****WARNING****", "", kWarningHead, left_out(c.left),
                                       "     VERTICES WHICH ARE NOT INCLUDED.", "     CODE IS CONTINUING EXECUTION."}))
          << r.report;
    }
    // Every point is found again from its cell.
    for (int n = 1; n <= worksfi1.NPATH_SF; ++n)
      EXPECT_EQ(worksfi1.IPATHNUM_SF(worksfi1.IPATH_R(n), worksfi1.IPATH_Z(n)), n);
  }
  // With no path every per-point array stays zero.
  EXPECT_EQ(worksfi1.ISFMAT(1), 0);
  EXPECT_EQ(worksfd1.TSURF_SF(1, 1), 0.0);
}

TEST(SurfacePath, SegmentsMapsAndStartValues) {
  ScratchDir dir;
  const StepRun r = path_of({"......", "......", "WWFFWW"}, "IDIAG = 2, CDIAG = 'W', 'F'",
                            "ISURFMATS = 2, CSURFMAT = 'W', 'F'");
  ASSERT_EQ(r.status, 0) << r.error << r.report;
  ASSERT_EQ(worksfi1.NPATH_SF, 6);
  const int segments[] = {1, 1, 2, 2, 3, 3};
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(worksfi1.ISFMAT(n), segments[n - 1]) << n;
    EXPECT_EQ(worksfi1.ISAMECELL_SF(n), 0);
    EXPECT_EQ(worksfd1.TSURF_SF(n, 1), 300.0);
    EXPECT_EQ(worksfd1.TSURF_SF(n, 2), 300.0);
  }
  EXPECT_EQ(worksfi1.IMATSF(1), 11);  // material numbers, not places in the mesh's list
  EXPECT_EQ(worksfi1.IMATSF(2), 12);
  EXPECT_EQ(worksfi1.IPATHNUM_SF(3, 2), 0);  // plasma cell
}

TEST(SurfacePath, MovingSurfacesAreListedAlongTheirMotion) {
  ScratchDir dir;
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int direction;
    std::vector<int> cells;  // radial index (floor) or axial index (side wall) of each listed point
  };
  const std::vector<Case> cases = {
      {"floor moving +r: increasing radial index", {"....", "WWWW"}, 1, {1, 2, 3, 4}},
      {"floor moving -r: decreasing radial index", {"....", "WWWW"}, 2, {4, 3, 2, 1}},
      {"side wall moving +z: increasing axial index", {"W..", "W..", "W.."}, 3, {1, 2, 3}},
      {"side wall moving -z: decreasing axial index", {"W..", "W..", "W.."}, 4, {3, 2, 1}},
      // Equal radial keys are swapped at every comparison: the passes reverse the path order.
      {"side wall moving -r: equal keys reversed", {"W..", "W..", "W.."}, 2, {3, 2, 1}},
      {"side wall moving +r: equal keys reversed", {"W..", "W..", "W.."}, 1, {3, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StepRun r = path_of(c.rows, "IDIAG = 1, CDIAG = 'W'",
                              "ISURFMATS = 1, CSURFMAT = 'W', IMOVINGSUR = " + std::to_string(c.direction) +
                                  ", XMOVING_SPEED = 2.0, IMOVING_EXTRA_STEP = 7");
    ASSERT_EQ(r.status, 0) << r.error << r.report;
    EXPECT_EQ(worksfi1.NMOVSUR_SF, 1);
    ASSERT_EQ(worksfi1.NMOVPTS_SF(1), static_cast<int>(c.cells.size()));
    std::vector<int> got;
    const bool radial = c.rows.size() == 2;
    for (int m = 1; m <= worksfi1.NMOVPTS_SF(1); ++m) {
      const int n = worksfi1.IMOVLIST_SF(m, 1);
      got.push_back(radial ? worksfi1.IPATH_R(n) : worksfi1.IPATH_Z(n));
    }
    EXPECT_EQ(got, c.cells);
    // One cell width (0.5 cm radial, 0.25 cm axial) at 2 cm/s.
    const double width = c.direction <= 2 ? 0.5 : 0.25;
    EXPECT_NEAR(worksfd1.TMOVE_SF(1), width / 2.0, 1e-9);
    EXPECT_EQ(worksfi1.IMOVING_EXTRA_STEP, 7);
  }
  // No moving surface: the extra steps are dropped.
  const StepRun r = path_of({"....", "WWWW"}, "IDIAG = 1, CDIAG = 'W'",
                            "ISURFMATS = 1, CSURFMAT = 'W', IMOVING_EXTRA_STEP = 7");
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(worksfi1.NMOVSUR_SF, 0);
  EXPECT_EQ(worksfi1.IMOVING_EXTRA_STEP, 0);
}

TEST(SurfacePath, ClosedContourStartsAtTheFirstFace) {
  ScratchDir dir;
  // A plasma cell inside W: its four faces form a ring, each with two near
  // neighbours, so no face is an end.
  const StepRun r = path_of({"WWW", "W.W", "WWW"}, "IDIAG = 1, CDIAG = 'W'", "ISURFMATS = 1, CSURFMAT = 'W'");
  ASSERT_EQ(r.status, 0) << r.error << r.report;
  EXPECT_NE(r.report.find("NOTICE"), std::string::npos) << r.report;
  EXPECT_EQ(r.report.find("WARNING"), std::string::npos) << r.report;
  // From the first face collected (the right face of cell (1, 2)) round the ring.
  EXPECT_EQ(path(), (std::vector<PathPoint>{{1, 2, 1}, {2, 1, 3}, {3, 2, 2}, {2, 3, 4}}));
}

TEST(SurfacePath, TooManyFacesStopWithoutOverrunningTheScratch) {
  ScratchDir dir;
  // 75 x 65 cells of alternating W and plasma columns: 38 x 65 faces, more
  // than the path and than the scratch list hold.
  std::vector<std::string> rows(65, std::string());
  for (auto& row : rows)
    for (int c = 0; c < 75; ++c) row += c % 2 == 0 ? 'W' : '.';
  const StepRun r = path_of(rows, "IDIAG = 1, CDIAG = 'W'", "ISURFMATS = 1, CSURFMAT = 'W'");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has_block(r.report, {"     *****ERROR*****", "     The number of mesh points in the path along",
                                   "     materials in the surface module =  2470", "     which exceeds IPATHDIM =  1000."}))
      << r.report;
}

TEST(SurfacePath, UnknownPathMaterialStops) {
  ScratchDir dir;
  const StepRun r = path_of({"....", "WWWW"}, "IDIAG = 2, CDIAG = 'Q', 'W'", "ISURFMATS = 1, CSURFMAT = 'W'");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has_block(r.report, {"", "     ***** ERROR *****", "     Did not find material in mesh for \"IDIAG\"",
                                   "     material = Q for surface model.", ""}))
      << r.report;
  EXPECT_EQ(worksfi1.NPATH_SF, 0);
}

TEST(SurfacePath, SurfaceMaterialNotInTheMeshIsWarnedAndLeftOut) {
  ScratchDir dir;
  const StepRun r = path_of({"....", "WWWW"}, "IDIAG = 1, CDIAG = 'W'", "ISURFMATS = 2, CSURFMAT = 'Q', 'W'");
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_NE(r.terminal.find("CSURFMAT(1) = \"Q\""), std::string::npos) << r.terminal;
  EXPECT_EQ(worksfi1.IMATSF(1), 0);
  EXPECT_EQ(worksfi1.NPATH_SF, 4);
}

// The neutral flux of the plasma-free cycles lands on this path: the fluid
// module's wall flux of each point's face, convective plus thermal, for the
// neutral species.
TEST(SurfacePath, NeutralFluxesLandOnThePathPoints) {
  ScratchDir dir;
  const StepRun r = path_of({"W...", "W...", "WWWW"}, "IDIAG = 1, CDIAG = 'W'", "ISURFMATS = 1, CSURFMAT = 'W'");
  ASSERT_EQ(r.status, 0) << r.error;
  set_plasma_species({{"AR", 0}, {"AR^", 1}});
  const auto& pts = path();
  ASSERT_FALSE(pts.empty());
  auto& fr = workfluidcircuit.FLUXR;
  auto& fz = workfluidcircuit.FLUXZ;
  // Distinct fluxes on every face near the wall, for both species.
  for (int k = 1; k <= 2; ++k)
    for (int i = 0; i <= 5; ++i)
      for (int j = 0; j <= 4; ++j) {
        fr(i, j, k) = -(100.0 * i + j + 1000.0 * k);
        fz(i, j, k) = 10.0 * i + 7.0 * j + 1000.0 * k;
        workkinneutral.FLUXRTH(i, j, k) = 1.0 + i;
        workkinneutral.FLUXZTH(i, j, k) = 2.0 + j;
      }
  flux_sf_calc_neutral(0.5);
  for (int n = 1; n <= worksfi1.NPATH_SF; ++n) {
    const PathPoint p = pts[static_cast<std::size_t>(n - 1)];
    double expected = 0.0;
    switch (p.dir) {
      // Cell (i, j) spans the vertices i..i+1 and j..j+1: its right face
      // lies on vertex column i+1, its top face on vertex row j+1, and the
      // fluid's wall flux of that face runs from there to the next vertex.
      case 1: expected = std::fabs(fr(p.i + 1, p.j, 1)) + workkinneutral.FLUXRTH(p.i + 1, p.j, 1); break;
      case 3: expected = std::fabs(fz(p.i, p.j + 1, 1)) + workkinneutral.FLUXZTH(p.i, p.j + 1, 1); break;
      default: FAIL() << "unexpected face " << p.dir;
    }
    EXPECT_DOUBLE_EQ(worksfd1.FLUX_SF(n, 1), 0.5 * expected) << n;
    EXPECT_EQ(worksfd1.FLUX_SF(n, 2), 0.0) << "ions are not neutral fluxes";
  }
}

}  // namespace
}  // namespace duvo::test
