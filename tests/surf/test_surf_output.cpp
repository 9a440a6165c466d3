// The state file surf.pdt and its restart, the hand-back into the wall
// tables with the report surf.out, and the Tecplot view of the state file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/errors.h"
#include "jex/wall_returns.h"
#include "surf_fixture.h"
#include "workjexc2.h"
#include "workjexc4.h"

namespace duvo::test {
namespace {

using SurfState = SurfTest;
using SurfHandBack = SurfTest;
using SurfPlot = SurfTest;

TEST_F(SurfState, LayoutOfTheStateFile) {
  start(surf_dat("SRADIUS = 1.0", "A#\n", "A + sSiF2 > A : 0.5 ; #\n"));
  worksurfd1.COVERAGE(1, 1, 0) = 0.75;
  worksurfd1.COVERAGE(1, 1, surf_species("sSiF2")) = 0.25;
  workjexi2.ITER = 7;
  writesurf();
  // 1 x 1 cells: the materials record is one line of two columns, each values
  // record one value; the species block drops the leading "s".
  EXPECT_EQ(read_file("surf.pdt"),
            "    1    1    7\n"
            "    1    1    1    1\n"
            "     1.0000E-01     1.0000E-01\n"
            " 1\n"
            "UNCOVERED     1    1          \n"
            "     7.5000E-01\n"
            "SiF2          1    1          \n"
            "     2.5000E-01\n");
  EXPECT_FALSE(std::filesystem::exists("surf.pdt.tmp"));
}

TEST_F(SurfState, RestartReproducesTheState) {
  const std::string text = surf_dat("SRADIUS = 1.0, NPART = 3000, DISTX = 0.1, DISTY = 0.07", "ABA#\nBBA#\n",
                                    "A > sA : 0.4 ; #\nB + sA > AB : 0.8 ; A #\nA + sA > sC : 0.3 ; B #\n");
  start(text);
  surftrack();
  workjexi2.ITER = 4;
  writesurf();
  const std::string written = read_file("surf.pdt");
  std::vector<double> before;
  for (int k = 0; k <= worksurfi1.NUMSPECS; ++k)
    for (int iy = 1; iy <= 2; ++iy)
      for (int ix = 1; ix <= 3; ++ix) before.push_back(worksurfd1.COVERAGE(ix, iy, k));
  // A new run that restarts: its coverages are those of the file (to the
  // file's five digits), and writing them again gives the same file.
  reset_all_state();
  set_plasma({1.0e15, 1.0e15, 0.0, 1.0e15, 1.0e15}, {1.0e14, 1.0e14, 0.0, 1.0e10, 1.0e10}, 0.0f);
  workjexi2.IRESTART = 1;
  start(text);
  std::size_t v = 0;
  for (int k = 0; k <= worksurfi1.NUMSPECS; ++k)
    for (int iy = 1; iy <= 2; ++iy)
      for (int ix = 1; ix <= 3; ++ix, ++v) EXPECT_NEAR(worksurfd1.COVERAGE(ix, iy, k), before[v], 5e-5);
  EXPECT_GT(before[static_cast<std::size_t>(6 * surf_species("sA"))], 0.01);
  workjexi2.ITER = 4;
  writesurf();
  EXPECT_EQ(read_file("surf.pdt"), written);
}

TEST_F(SurfState, RestartChecksMeshPatchAndSpecies) {
  const std::string chem = "A + sF > A : 0.5 ; #\n";
  // DISTX 0.1 survives the file's five digits; 0.123456 does not.
  for (const char* distx : {"0.1", "0.123456"}) {
    SCOPED_TRACE(distx);
    reset_all_state();
    set_plasma({1.0e15, 1.0e15, 0.0, 1.0e15, 1.0e15}, {1.0e14, 1.0e14, 0.0, 1.0e10, 1.0e10}, 0.0f);
    const std::string text = surf_dat(std::string("SRADIUS = 1.0, DISTX = ") + distx, "AB#\n", chem);
    start(text);
    workjexi2.ITER = 2;
    writesurf();
    workjexi2.IRESTART = 1;
    if (std::string(distx) == "0.1") {
      EXPECT_NO_THROW(start(text));
    } else {
      const std::string out = output_of_stop([&] { start(text); });
      EXPECT_NE(out.find(" **** ERROR IN SURFACE RESTART ****\n     SURFACE DIMENSIONS DO NOT MATCH\n"
                         "     XNEW= 1.235E-01 XOLD= 1.235E-01\n"),
                std::string::npos)
          << out;
    }
    std::filesystem::remove("surf.pdt");
  }
  // Another mesh, or other surface species.
  workjexi2.IRESTART = 0;
  start(surf_dat("SRADIUS = 1.0", "AB#\n", chem));
  workjexi2.ITER = 2;
  writesurf();
  workjexi2.IRESTART = 1;
  std::string out = output_of_stop([&] { start(surf_dat("SRADIUS = 1.0", "ABA#\n", chem)); });
  EXPECT_NE(out.find("SURFACE MESH POINTS DO NOT MATCH\n     IXNEW=   3 IXOLD=   2 IYNEW=   1 IYOLD=   1"),
            std::string::npos)
      << out;
  out = output_of_stop([&] { start(surf_dat("SRADIUS = 1.0", "AB#\n", "A + sG > A : 0.5 ; #\n")); });
  // The file's name in 12 columns, 10 blanks, the model's species.
  EXPECT_NE(out.find("SURFACE SPECIES DO NOT MATCH\n       F" + std::string(19, ' ') + "sG"), std::string::npos) << out;
  // The materials of the file replace those of the mesh.
  write_file("surf.pdt", "    2    1    2\n    1    2    1    1\n     1.0000E-01     1.0000E-01\n 2 1\n"
                         "UNCOVERED     1    1          \n     1.0000E+00     5.0000E-01\n"
                         "F             1    1          \n     0.0000E+00     5.0000E-01\n");
  start(surf_dat("SRADIUS = 1.0", "AB#\n", chem));
  EXPECT_EQ(worksurfi1.IMATSURF(1, 1), 2);
  EXPECT_EQ(worksurfi1.IMATSURF(2, 1), 1);
  EXPECT_EQ(worksurfd1.COVERAGE(2, 1, surf_species("sF")), 0.5);
  // A file cut inside a block is an error naming it.
  write_file("surf.pdt", "    2    1    2\n    1    2    1    1\n     1.0000E-01     1.0000E-01\n 2 1\n"
                         "UNCOVERED     1    1          \n     1.0000E+00     5.0000E-01\n");
  try {
    start(surf_dat("SRADIUS = 1.0", "AB#\n", chem));
    ADD_FAILURE() << "no error";
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find("surf.pdt"), std::string::npos) << e.what();
  }
}

TEST_F(SurfHandBack, ReturnsLandInTheTablesOfEveryWaferMaterial) {
  start(surf_dat("SRADIUS = 1.0", "A#\n", "A > A + AB : 0.5 ; #\nB > : 0.5 ; #\n"));
  setup();
  const int a = surf_species("A"), ab = surf_species("AB");
  worksurfd1.WINCIDENT(a) = 10.0;
  worksurfd1.WRETURN(a, a) = 3.0;
  worksurfd1.WRETURN(ab, a) = 2.0;
  // B never returns: sticking 1, its earlier return entries stay.
  workjexi5.NRETURN(kB, 3) = 1;
  workjexc4.CRETURN(kB, 3, 1) = "AB";
  workjexr6.FRACRET(kB, 3, 1) = 0.25f;
  workjexr6.STICK(kA, 4) = 0.125f;
  update_stick(wall_return_tables());
  for (int m : {3, 5}) {
    SCOPED_TRACE(m);
    EXPECT_FLOAT_EQ(workjexr6.STICK(kA, m), 0.7f);
    EXPECT_EQ(workjexi5.NRETURN(kA, m), 1);
    EXPECT_EQ(workjexc4.CRETURN(kA, m, 1), "AB");
    EXPECT_EQ(workjexi4.IRETURN(kA, m, 1), kAB);
    EXPECT_FLOAT_EQ(workjexr6.FRACRET(kA, m, 1), 0.2f);
    EXPECT_FLOAT_EQ(workjexr6.STICK(kB, m), 1.0f);
  }
  EXPECT_EQ(workjexi5.NRETURN(kB, 3), 1);
  EXPECT_FLOAT_EQ(workjexr6.FRACRET(kB, 3, 1), 0.25f);
  EXPECT_FLOAT_EQ(workjexr6.STICK(kA, 4), 0.125f);  // not a wafer material
  // The report shows the wafer tables; each call appends its block.
  workjexi2.ITER = 3;
  writesurf();
  workjexi2.ITER = 4;
  writesurf();
  const auto head = [](const char* name, const char* stick) {
    return "     RETURN FRACTIONS FOR " + std::string(name) + std::string(10 - std::string(name).size(), ' ') +
           "    (STICK =      " + stick + " )\n";
  };
  const std::string entry = std::string(10, ' ') + "AB" + std::string(8 + 5 + 5, ' ');
  const std::string block3 = "\n\n RETURN FRACTIONS ON WAFER AFTER ITERATION #    3\n\n" + head("A", "7.0000E-01") +
                             entry + "2.0000E-01\n" + head("A", "7.0000E-01") + entry + "2.0000E-01\n" +
                             head("B", "1.0000E+00") + entry + "2.5000E-01\n" + head("B", "1.0000E+00");
  const std::string report = read_file("surf.out");
  EXPECT_EQ(report.substr(0, block3.size()), block3);
  EXPECT_NE(report.find("AFTER ITERATION #    4"), std::string::npos);
  EXPECT_EQ(report.size(), 2 * block3.size());
}

TEST_F(SurfPlot, MatchesTheTextGfortranWrites) {
  // 1 x 1 patch of 0.1 cm: one point at 500 um, four frame segments of
  // 1000 um; 3 x 3 patch: only cell (2, 2) is examined.
  workjexc2.RunTitle = "SURFACE PATCH TEST";
  struct Case {
    const char* pdt;
    int iter;
    const char* golden;
  };
  const Case cases[] = {
      {"    1    1    3\n    1    1    1    1\n     1.0000E-01     1.0000E-01\n 1\n"
       "UNCOVERED     1    1          \n     7.5000E-01\nF             1    1          \n     2.5000E-01\n",
       3, "plot_1x1.txt"},
      {"    3    3 1234\n    1    3    1    3\n     3.0000E-01     6.0000E-01\n 1 2 1 3 1 1 1 1 1\n"
       "UNCOVERED     1    1          \n"
       "     7.5000E-01     7.5000E-01     7.5000E-01     7.5000E-01     7.5000E-01\n"
       "     7.5000E-01     7.5000E-01     7.5000E-01     7.5000E-01\n",
       1234, "plot_3x3.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    write_file("surf.pdt", c.pdt);
    workjexi2.ITER = c.iter;
    convertec_surf(c.iter);
    EXPECT_EQ(read_file("TECPLOT2D_SURF.PDT"), read_file(std::string(SURF_GOLDEN_DIR) + "/" + c.golden));
  }
  EXPECT_EQ(worksurfi1.ISXMAX, 3);
  EXPECT_EQ(worksurfi1.IMATSURF(2, 1), 2);
  EXPECT_FLOAT_EQ(worksurfr1.DISTY, 0.6f);
  // A missing state file is an error naming it.
  std::filesystem::remove("surf.pdt");
  try {
    convertec_surf(1);
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("surf.pdt"), std::string::npos);
  }
}

}  // namespace
}  // namespace duvo::test
