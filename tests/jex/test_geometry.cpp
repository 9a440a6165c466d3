// Geometry set-up: cell sizes and coordinates, control-volume faces and
// volumes checked against the exact volume of the plasma zone and the
// divergence theorem, the material map, node lists, the wafer locator and
// the prescribed flow field.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/fortran_format.h"
#include "jex/geometry.h"
#include "jex/readmesh.h"
#include "mesh_fixture.h"
#include "test_support.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr6.h"
#include "workjexr7.h"

namespace duvo {
namespace {

constexpr double kPi = 3.14159265358979323846;

class Geometry : public ::testing::Test {
 protected:
  void TearDown() override { zero_state_blocks(); }
  test::ScratchDir dir;
};

// Options and mesh extents only, for the steps that need no mesh file.
void extents(int irmin, int irmax, int izmin, int izmax, int irbins, int izbins) {
  zero_state_blocks();
  setdefault(jexmain.CONVERGE);
  workjexi2.IRMIN = irmin;
  workjexi2.IRMAX = irmax;
  workjexi2.IZMIN = izmin;
  workjexi2.IZMAX = izmax;
  workjexi1.IRBINS = irbins;
  workjexi1.IZBINS = izbins;
}

// The bundled example meshed by the built generator and read with its deck
// (changed by `change` after it is read).
void read_example(void (*change)() = [] {}) {
  for (const char* f : {"zoneplan.dat", "jex.nam"})
    std::filesystem::copy_file(test::source_path(std::string("examples/icp_argon/") + f), f);
  const std::string answers = test::source_path("examples/icp_argon/zoneplan.answers").string();
  const int rc = std::system((std::string(ZONEPLAN_EXE) + " < " + answers + " > zoneplan.log 2>&1").c_str());
  ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << test::read_file("zoneplan.log");
  zero_state_blocks();
  static void (*deck_change)() = nullptr;
  deck_change = change;
  const auto r = test::run_step([] {
    open_unit(5, "jex.nam", FileStatus::Old);
    setdefault(jexmain.CONVERGE);
    read_input_deck();
    deck_change();
    readmesh();
    geomjex();
    wafer(jexmain.TWAFER);
  });
  ASSERT_EQ(r.status, 0) << r.error << r.report;
}

TEST_F(Geometry, CellSizesFromThePlasmaZone) {
  extents(1, 11, 1, 21, 11, 21);
  workjexr4.RADIUS = 10.0f;
  workjexr4.HEIGHT = 20.0f;
  ASSERT_EQ(test::run_step(geomjex).status, 0);
  const auto& g = workjexr2;
  EXPECT_EQ(g.DR, 1.0f);
  EXPECT_EQ(g.DZ, 1.0f);
  for (int i = 1; i <= 11; ++i) {
    EXPECT_EQ(g.RNODE(i), static_cast<float>(i - 1));
    EXPECT_EQ(g.DRC(i), 1.0f);
  }
  for (int j = 1; j <= 21; ++j) EXPECT_EQ(g.ZNODE(j), static_cast<float>(j - 1));
  // The outermost face lies on the outermost node, the innermost on the axis.
  EXPECT_EQ(g.RPF(11), g.RNODE(11));
  EXPECT_EQ(g.RMF(1), 0.0f);
  EXPECT_EQ(g.RPF(1), 0.5f);
  EXPECT_EQ(g.RMF(2), 0.5f);
  for (int j = 1; j <= 21; ++j) EXPECT_EQ(g.AREARM(1, j), 0.0f);
  EXPECT_EQ(g.RNODE(0), 0.0f);
  EXPECT_EQ(g.DRC(0), 1.0f);
  EXPECT_EQ(g.DZC(0), 1.0f);
  EXPECT_EQ(workjexi2.ISYMFAC, 1);
}

TEST_F(Geometry, CellSizesFromTheWholeMesh) {
  extents(1, 13, -2, 6, 11, 5);
  workjexr4.RADIUST = 12.0f;
  workjexr4.HEIGHTT = 4.0f;
  ASSERT_EQ(test::run_step(geomjex).status, 0);
  EXPECT_EQ(workjexr2.DR, 1.0f);
  EXPECT_EQ(workjexr2.DZ, 0.5f);
  EXPECT_EQ(workjexr4.RADIUS, 10.0f);
  EXPECT_EQ(workjexr4.HEIGHT, 2.0f);
  EXPECT_EQ(workjexr2.DZC(-3), 0.5f);  // the row below the mesh
}

TEST_F(Geometry, SizeGivenTwiceOrNoCellToSizeStops) {
  struct Case {
    const char* name;
    int irmin, irmax, izmin, izmax, irbins, izbins;
    float radius, height, radiust, heightt;
    std::vector<std::string> report;  // the report's lines; the terminal stays empty when empty
    bool terminal;
  };
  const Case cases[] = {
      {"both sizes", 1, 11, 1, 21, 11, 21, 10.0f, 20.0f, 12.0f, 22.0f,
       {"", "     *** VALUES FOR BOTH (RADIUS,HEIGHT) AND  (RADIUST,HEIGHTT) HAVE BEEN GIVEN. ENTER ONE SET ONLY ***"},
       false},
      {"one node across", 1, 3, 0, 5, 1, 4, 1.0f, 2.0f, 0.0f, 0.0f,
       {"", "", "     **** ERROR: THE PLASMA ZONE HAS IRBINS =  1 AND IZBINS =  4 VERTICES ****",
        "     **** AT LEAST 2 ARE NEEDED IN EACH DIRECTION TO SET DR AND DZ FROM RADIUS AND HEIGHT ****"},
       true},
      {"one node up", 1, 3, 0, 5, 3, 1, 1.0f, 2.0f, 0.0f, 0.0f,
       {"", "", "     **** ERROR: THE PLASMA ZONE HAS IRBINS =  3 AND IZBINS =  1 VERTICES ****",
        "     **** AT LEAST 2 ARE NEEDED IN EACH DIRECTION TO SET DR AND DZ FROM RADIUS AND HEIGHT ****"},
       true},
      {"a mesh one node high", 1, 3, 2, 2, 3, 1, 0.0f, 0.0f, 2.0f, 2.0f,
       {"", "", "     **** ERROR: THE MESH EXTENTS IRMIN, IRMAX, IZMIN, IZMAX =   1   3   2   2 ****",
        "     **** SPAN NO CELL IN ONE DIRECTION: DR AND DZ CANNOT BE SET FROM RADIUST AND HEIGHTT ****"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    extents(c.irmin, c.irmax, c.izmin, c.izmax, c.irbins, c.izbins);
    workjexr4.RADIUS = c.radius;
    workjexr4.HEIGHT = c.height;
    workjexr4.RADIUST = c.radiust;
    workjexr4.HEIGHTT = c.heightt;
    const auto r = test::run_step(geomjex);
    EXPECT_EQ(r.status, 1);
    std::string text;
    for (const auto& l : c.report) text += l + "\n";
    EXPECT_EQ(r.report, text);
    EXPECT_EQ(r.terminal, c.terminal ? text : "");
    EXPECT_TRUE(std::isfinite(workjexr2.DR) && std::isfinite(workjexr2.DZ));
  }
}

// The control volumes of the plasma zone's nodes fill the zone: radially the
// faces run from the axis to the outermost node, axially each node owns one
// cell height, so the bottom and top rows reach half a cell outside the zone
// and count half.
TEST_F(Geometry, VolumesFillTheCylinderOfTheExample) {
  read_example();
  const auto& g = workjexr2;
  const int nr = workjexi1.IRBINS, nz = workjexi1.IZBINS;
  ASSERT_EQ(nr, 31);
  ASSERT_EQ(nz, 28);
  ASSERT_EQ(workjexi2.IRMAX, nr);  // the outer wall vertex column closes the zone
  EXPECT_FLOAT_EQ(g.DR, 0.5f);
  EXPECT_FLOAT_EQ(g.DZ, 0.5f);
  const double R = 15.0, H = 13.5;
  double volume = 0.0, disk = 0.0, annuli = 0.0;
  for (int i = 1; i <= nr; ++i) disk += g.AREAZ(i, 5);
  for (int i = 1; i <= nr - 1; ++i) annuli += g.AREAZN(i, 5);
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) volume += (j == 1 || j == nz ? 0.5 : 1.0) * g.VOLC(i, j);
  EXPECT_NEAR(disk, kPi * R * R, 1e-5 * kPi * R * R);
  EXPECT_NEAR(annuli, kPi * R * R, 1e-5 * kPi * R * R);
  EXPECT_NEAR(volume, kPi * R * R * H, 1e-5 * kPi * R * R * H);
  EXPECT_EQ(workjexi2.ISYMFAC, 1);
}

TEST_F(Geometry, VolumesFillTheSlabOfACartesianMesh) {
  extents(0, 10, -1, 8, 9, 7);
  workjexi2.IXZ = 1;
  workjexr2.DEPTH = 3.0f;
  workjexr4.RADIUS = 4.0f;
  workjexr4.HEIGHT = 3.0f;
  ASSERT_EQ(test::run_step(geomjex).status, 0);
  double volume = 0.0;
  for (int j = 1; j <= 7; ++j)
    for (int i = 1; i <= 9; ++i)
      volume += (j == 1 || j == 7 ? 0.5 : 1.0) * (i == 1 || i == 9 ? 0.5 : 1.0) * workjexr2.VOLC(i, j);
  EXPECT_NEAR(volume, 4.0 * 3.0 * 3.0, 1e-5);
  EXPECT_EQ(workjexi2.ISYMFAC, 1);
}

// Gauss: the outward flux of F through the faces of a control volume equals
// div F times its volume. With F = (r, z) in cylindrical coordinates (div 3)
// and F = (x, y) in a Cartesian slab (div 2), face areas, face positions and
// volumes must agree; a uniform field has no net flux; neighbouring volumes
// share their faces.
TEST_F(Geometry, FacesAndVolumesObeyTheDivergenceTheorem) {
  struct Case {
    const char* name;
    int ixz;
    double div;
  };
  for (const Case c : {Case{"cylindrical", 0, 3.0}, Case{"Cartesian", 1, 2.0}}) {
    SCOPED_TRACE(c.name);
    extents(1, 13, 0, 10, 12, 9);
    workjexi2.IXZ = c.ixz;
    workjexr2.DEPTH = 2.5f;
    workjexr4.RADIUS = 5.5f;
    workjexr4.HEIGHT = 3.2f;
    ASSERT_EQ(test::run_step(geomjex).status, 0);
    const auto& g = workjexr2;
    for (int j = 2; j <= 8; ++j)
      for (int i = 2; i <= 11; ++i) {
        const double dz = g.DZC(j);
        const double zlo = g.ZNODE(j) - dz / 2, zhi = g.ZNODE(j) + dz / 2;
        const double flux = g.AREARP(i, j) * g.RPF(i) - g.AREARM(i, j) * g.RMF(i) + g.AREAZ(i, j) * (zhi - zlo);
        const double v = g.VOLC(i, j);
        EXPECT_NEAR(flux, c.div * v, 2e-5 * c.div * v) << i << "," << j;
        // A uniform field along z passes through; along r (in the slab) too.
        EXPECT_EQ(g.AREAZ(i, j) - g.AREAZ(i, j + 1), 0.0f);
        if (c.ixz == 1) {
          EXPECT_EQ(g.AREARP(i, j) - g.AREARM(i, j), 0.0f);
        }
        EXPECT_NEAR(g.AREARP(i, j), g.AREARM(i + 1, j), 1e-6 * g.AREARP(i, j));
        EXPECT_NEAR(g.AREAR1(i, j), g.AREAR(i + 1, j), 1e-6 * g.AREAR1(i, j));
        EXPECT_FLOAT_EQ(g.RPF(i), g.RMF(i + 1));
      }
  }
}

TEST_F(Geometry, SymmetryPlaneOfACartesianMesh) {
  extents(1, 6, 0, 5, 5, 4);
  workjexi2.IXZ = 1;
  workjexi2.ISYM = 1;
  workjexr2.DEPTH = 2.0f;
  workjexr4.RADIUS = 2.0f;
  workjexr4.HEIGHT = 1.5f;
  ASSERT_EQ(test::run_step(geomjex).status, 0);
  for (int j = 0; j <= 5; ++j) {
    EXPECT_EQ(workjexr2.AREARM(1, j), 0.0f);
    EXPECT_FLOAT_EQ(workjexr2.AREARP(1, j), 2.0f * 2.0f * 0.5f);
    EXPECT_FLOAT_EQ(workjexr2.AREARP(2, j), 2.0f * 0.5f);
  }
  EXPECT_EQ(workjexi2.ISYMFAC, 2);
}

TEST_F(Geometry, MaterialIndexMapAndRFDrivenMetals) {
  test::write_mesh(test::make_mesh(test::small_chamber()));
  test::chamber_deck();
  workjexd1.VRFM(2) = 150.0;
  ASSERT_EQ(test::run_step([] {
              readmesh();
              geomjex();
            }).status,
            0);
  const auto& i3 = workjexi3;
  for (int j = 0; j <= 7; ++j)
    for (int i = 1; i <= 9; ++i) {
      const int k = i3.IMESHK(i, j);
      if (i3.IMESHM(i, j) == 0) {
        EXPECT_EQ(k, 0);
      } else {
        ASSERT_GE(k, 1);
        EXPECT_EQ(i3.IMATSA(k), i3.IMESHM(i, j));
      }
    }
  EXPECT_EQ(workjexi1.IRFMETAL(1), 0);
  EXPECT_EQ(workjexi1.IRFMETAL(2), 1);
}

TEST_F(Geometry, NodeListsOfAnIsolatedNodeAndACornerNode) {
  extents(0, 6, 0, 6, 5, 5);
  workjexi1.IPLASMA(3, 3) = 1;
  workjexi1.IPLASMA(1, 1) = 1;
  ASSERT_EQ(test::run_step(stencils_nodelist).status, 0);
  const auto& i1 = workjexi1;
  const auto& i2 = workjexi2;
  using P = std::pair<int, int>;
  std::vector<P> nodes;
  for (int n = 1; n <= i2.NNODE_ALL; ++n) nodes.emplace_back(i1.INODE(n), i1.JNODE(n));
  EXPECT_EQ(i2.NNODE_PLASMA, 2);
  // Row by row, then the solid neighbours in the order i+1, i-1, j+1, j-1;
  // the corner node's clamped neighbours are itself and are not listed.
  const std::vector<P> want{{1, 1}, {3, 3}, {2, 1}, {1, 2}, {4, 3}, {2, 3}, {3, 4}, {3, 2}};
  EXPECT_EQ(nodes, want);
  std::vector<P> fr, fz, fc;
  for (int n = 1; n <= i2.NFACE_R; ++n) fr.emplace_back(i1.IFACE_R(n), i1.JFACE_R(n));
  for (int n = 1; n <= i2.NFACE_Z; ++n) fz.emplace_back(i1.IFACE_Z(n), i1.JFACE_Z(n));
  for (int n = 1; n <= i2.NFACE_CELL; ++n) fc.emplace_back(i1.ICELL_F(n), i1.JCELL_F(n));
  EXPECT_EQ(fr, (std::vector<P>{{1, 1}, {2, 3}, {3, 3}}));
  EXPECT_EQ(fz, (std::vector<P>{{1, 1}, {3, 2}, {3, 3}}));
  EXPECT_EQ(fc, (std::vector<P>{{1, 1}, {3, 2}, {2, 3}, {3, 3}}));
}

TEST_F(Geometry, WaferLocatedOnTheExampleMesh) {
  read_example();
  const auto& i3 = workjexi3;
  int kw = 0;
  for (int k = 1; k <= i3.IMATS; ++k)
    if (workjexc3.CMATSA(k) == "W") kw = k;
  ASSERT_GT(kw, 0);
  EXPECT_EQ(workjexi2.IWAFERMAT, 1);
  EXPECT_EQ(workjexi5.IWAFER_MATIDX(1), kw);
  EXPECT_EQ(KWAFERM(1), zoneplan::material_number('W'));
  // The wafer's upper face: sixteen vertices r = 1..16 (0 to 7.5 cm) on the
  // row z = 6 (2.5 cm), plasma above.
  const int first = workjexi2.IWAFER_FIRST, last = workjexi2.IWAFER_LAST;
  EXPECT_EQ(workjexi4.NWAFER_PTS, 16);
  EXPECT_EQ(workjexi2.IWAFER_MID, (first + last) / 2);
  for (int s = first; s <= last; ++s) {
    EXPECT_EQ(i3.IPFLUXA(s, 1), s - first + 1);
    EXPECT_EQ(i3.IPFLUXA(s, 2), 6);
    EXPECT_EQ(i3.IPFLUXA(s, 3), 3);
    EXPECT_EQ(i3.IPFLUXA(s, 4), kw);
    EXPECT_EQ(workjexi1.IPLASMA(s - first + 1, 7), 1);
  }
  // A 1 mm wafer in 5 mm cells: its permittivity grows fivefold.
  int cells = 0;
  for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
    for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i)
      if (i3.IMESHM(i, j) == KWAFERM(1)) {
        ++cells;
        EXPECT_NEAR(workjexr7.EPSRM(i, j), 11.7f * 5.0f, 1e-4f);
      }
  EXPECT_EQ(cells, 15);
}

// A second wafer code that names no material holds material number 0, the
// plasma's: the thin-wafer scaling leaves the plasma cells alone.
TEST_F(Geometry, UnmatchedWaferCodeScalesNoPlasmaCell) {
  read_example([] {
    workjexi2.IWAFERMAT = 2;
    workjexc3.CWAFER(2) = "X";
  });
  EXPECT_EQ(KWAFERM(2), 0);
  int plasma = 0;
  for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
    for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i) {
      if (workjexi3.IMESHM(i, j) != 0) continue;
      ++plasma;
      EXPECT_EQ(workjexr7.EPSRM(i, j), 1.0f) << i << "," << j;
    }
  EXPECT_GT(plasma, 400);
}

TEST_F(Geometry, WaferNotFoundOrWithoutAnUpperFace) {
  struct Case {
    const char* code;
    bool found;
  };
  for (const Case c : {Case{"X", false}, Case{"D", true}}) {
    SCOPED_TRACE(c.code);
    test::write_mesh(test::make_mesh(test::small_chamber()));
    test::chamber_deck();
    workjexc3.CWAFER(1) = c.code;
    const auto r = test::run_step([] {
      readmesh();
      geomjex();
      wafer(jexmain.TWAFER);
    });
    ASSERT_EQ(r.status, 0) << r.error;
    if (!c.found) {
      const std::string text = "\n\n     *** COULD NOT FIND WAFER IN SUBROUTINE WAFER ***\n\n\n";
      EXPECT_EQ(r.report, text);
      EXPECT_EQ(r.terminal, text);
      EXPECT_EQ(workjexi2.IWAFERMAT, 0);
    } else {
      // The window has plasma below it only: no row faces up.
      EXPECT_EQ(r.report, "");
      EXPECT_EQ(workjexi2.IWAFERMAT, 1);
      EXPECT_EQ(workjexi2.IWAFER_FIRST, 1000);
      EXPECT_EQ(workjexi2.IWAFER_LAST, 0);
      EXPECT_EQ(workjexi4.NWAFER_PTS, -999);
      EXPECT_EQ(workjexi2.IWAFER_MID, 500);
    }
  }
}

TEST_F(Geometry, PrescribedFlowFieldFromFluidvDat) {
  extents(1, 9, 0, 7, 9, 7);
  constexpr int n = 9 * 8;
  std::vector<int> f1(n), f2(n);
  std::vector<float> v1(n), v2(n);
  for (int k = 0; k < n; ++k) {
    f1[k] = k % 10;
    f2[k] = (k / 9) % 3;
    v1[k] = 1.5e3f * static_cast<float>(k);
    v2[k] = -2.25e-2f * static_cast<float>(k);
  }
  const std::string text = fformat("(75I1)", f1) + "\n" + fformat("(75I1)", f2) + "\n" + fformat("(7E11.3)", v1) +
                           "\n" + fformat("(7E11.3)", v2) + "\n";
  test::write_file("fluidv.dat", text);
  workjexi2.IKINETICS = 1;
  workjexi4.IFLOW = 1;
  ASSERT_EQ(test::run_step(readflow).status, 0);
  for (int j = 0; j <= 7; ++j)
    for (int i = 1; i <= 9; ++i) {
      const int k = (i - 1) + 9 * j;
      EXPECT_EQ(workjexi5.IFLOWFLAG1(i, j), f1[k]);
      EXPECT_EQ(workjexi5.IFLOWFLAG2(i, j), f2[k]);
      EXPECT_NEAR(workjexr6.FLOWV1(i, j), v1[k], 5e-3 * std::abs(v1[k]));
      EXPECT_NEAR(workjexr6.FLOWV2(i, j), v2[k], 5e-3 * std::abs(v2[k]));
    }

  // A file that ends inside the last map, and no file.
  test::write_file("fluidv.dat", text.substr(0, text.size() - 30));
  auto r = test::run_step(readflow);
  EXPECT_EQ(r.status, -1);
  EXPECT_NE(r.error.find("fluidv.dat"), std::string::npos) << r.error;
  std::filesystem::remove("fluidv.dat");
  r = test::run_step(readflow);
  EXPECT_EQ(r.status, -1);
  EXPECT_NE(r.error.find("fluidv.dat"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace duvo
