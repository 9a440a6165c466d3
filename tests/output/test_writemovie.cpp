// Movie frames: three frames of an iteration movie against the files an
// independent Fortran writer makes from the same fields (headers, zones
// sharing the coordinates of the first, seven values to a line, the axial
// line), the variable list the options make, the placement of the axial
// line, the files a movie refuses to overwrite or finds missing, a reaction
// source with its harmonics in a time-resolved frame, and the frames read
// back by VTK's Tecplot reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/fstring.h"
#include "common/units.h"
#include "output/output_writers.h"
#include "output/writemovie.h"
#include "potential_arrays.h"
#include "test_support.h"
#include "workcf.h"
#include "workjexc1.h"
#include "workjexc2.h"
#include "workjexd1.h"
#include "workjexfields.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr4.h"
#include "workjexplot.h"
#include "worktarsel.h"
#include "workvok.h"
#include "workservices.h"

namespace duvo {
void zero_state_blocks();
// Named, not anonymous: the suite compiles its files in batches.
namespace writemovie_cases {

namespace fs = std::filesystem;
const fs::path kData = DUVO_TEST_DATA;

// The pattern of the Fortran writer: (i + 10 j + 100 n) * 1.2345e-3 * f * iter.
float pat(int i, int j, int n, float f, int iter) {
  return static_cast<float>(i + 10 * j + 100 * n) * 1.2345e-3f * f * static_cast<float>(iter);
}

class Movie : public ::testing::Test {
 protected:
  void SetUp() override {
    zero_state_blocks();
    Workjexi2& i2 = workjexi2;
    workjexi1.IRBINS = 3;
    workjexi1.IZBINS = 2;
    i2.IRMIN = 0;
    i2.IRMAX = 3;
    i2.IZMIN = 1;
    i2.IZMAX = 2;
    workjexr4.RADIUS = 12.5f;
    workjexr4.HEIGHT = 20.25f;
    workjexc2.RunTitle = "Argon ICP, 10 mTorr, 300 W: two coils, a movie of three frames and more text";
    workjexi4.ISNUM = 2;
    workjexc1.SPNAME(1) = "E";
    workjexc1.SPNAME(2) = "AR^";
    workjexr1.SPSCALE(1) = 1.0f;
    workjexr1.SPSCALE(2) = 1.0e20f;
  }
  void TearDown() override {
    close_all_units();
    zero_state_blocks();
  }
  // The golden case: the densities of E and AR^, TE, PPOT, TIME and two
  // coils, with an axial line at column 2.
  void select_golden_variables() {
    Workjexc1& c1 = workjexc1;
    const char* names[] = {"E", "AR^", "TE", "PPOT", "TIME", "ETHETA"};
    for (int k = 1; k <= 6; ++k) c1.CMOVIE_JEX(k + 3) = names[k - 1];  // leading blank entries match nothing
    workjexi2.ITARSEL = 1;
    workjexi2.ICOILP = 2;
    workjexr4.RPLOTLOC_MOVIE = 6.0f;
    workcfgas.TIMEKIN = 2.5e-3;
  }
  void fill(int iter) {
    workjexi2.ITER = iter;
    for (int j = 1; j <= 2; ++j)
      for (int i = 0; i <= 3; ++i) {
        if (i >= 1) {
          workjexr1.DENS(i, j, 1) = pat(i, j, 1, 1.0e9f, iter);
          workjexr1.DENS(i, j, 2) = pat(i, j, 2, 1.0e9f, iter);
          vok_electron_temperature.TEFL(i, j) = pat(i, j, 3, 2.0f, iter);
        }
        workcfdiag.POTEN(i, j) = pat(i, j, 4, 3.0f, iter);
        for (int c = 1; c <= 2; ++c) {
          worktarselr1.ETHAMP(i, j, c) = pat(i, j, 10 + c, 1.0f, iter);
          worktarselr1.ETHPHS(i, j, c) = pat(i, j, 10 + c, 2.0f, iter);
          worktarselr2.POWCELL(i, j, c) = pat(i, j, 10 + c, 3.0f, iter);
        }
      }
  }
  // The 2-D file without its geometry records (written by the boundary
  // writer, tested with it): the lines between the variable names and the
  // first zone.
  static std::string without_geometry(const std::string& text, bool* had_geometry) {
    std::istringstream in(text);
    std::string line, out;
    bool names_done = false, zone_seen = false;
    *had_geometry = false;
    while (std::getline(in, line)) {
      const bool zone = line.starts_with("     ZONE");
      zone_seen = zone_seen || zone;
      if (names_done && !zone_seen) {
        *had_geometry = *had_geometry || line.starts_with(" GEOMETRY");
        continue;
      }
      if (line.starts_with("        \"") && line.back() == '"') names_done = true;  // the last name
      out += line + "\n";
    }
    return out;
  }
  test::ScratchDir dir_;
};

TEST_F(Movie, ThreeFramesMatchTheIndependentWriter) {
  select_golden_variables();
  int IMOVIEA = 0;
  for (int iter : {5, 8, 11}) {
    fill(iter);
    writemovie(1, IMOVIEA);
  }
  EXPECT_EQ(IMOVIEA, 3);
  bool geometry = false;
  EXPECT_EQ(without_geometry(test::read_file("movie_jex.pdt"), &geometry),
            test::read_file(kData / "movie_jex.golden"));
  EXPECT_TRUE(geometry) << "the material outlines follow the variable names";
  EXPECT_EQ(test::read_file("movie_jex_1d.pdt"), test::read_file(kData / "movie_jex_1d.golden"));
  EXPECT_FALSE(unit_is_open(71));
  EXPECT_FALSE(unit_is_open(72));
}

// Both movies of a run carry the same names; the time-resolved one is
// titled by frame number ("CYCL=   7") and its later frames append.
TEST_F(Movie, TimeResolvedFramesAreTitledByFrameNumber) {
  select_golden_variables();
  fill(3);
  int frame = 1;
  writemovie(2, frame);
  frame = 7;
  writemovie(2, frame);
  const std::string text = test::read_file("movie1_1d.pdt");
  EXPECT_NE(text.find("           T=\"CYCL=   1\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("           T=\"CYCL=   7\", D=(1)\n"), std::string::npos) << text;
  int IMOVIEA = 0;
  writemovie(1, IMOVIEA);
  const std::string jex = test::read_file("movie_jex_1d.pdt");
  const auto header = [](const std::string& t) { return t.substr(0, t.find("     ZONE")); };
  EXPECT_EQ(header(jex), header(text));
}

TEST_F(Movie, VariableListFromTheOptions) {
  Workjexc1& c1 = workjexc1;
  Workjexi2& i2 = workjexi2;
  struct Case {
    const char* what;
    std::vector<const char*> jex, flux, temp, source;
    std::vector<int> special;
    int coils;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases{
      {"a species listed twice gives two densities; TE listed twice gives one",
       {"AR^", "TE", "AR^", "TE"}, {}, {}, {}, {}, 0, {"AR+", "AR+", "TE"}},
      {"names are matched exactly: lower case and unknown names add nothing",
       {"ar^", "XE", "te", "PPOT"}, {}, {}, {}, {}, 0, {"PPOT"}},
      {"fluxes come in pairs; temperatures close with the gas temperature",
       {}, {"E"}, {"AR^"}, {}, {}, 0, {"FR-E", "FZ-E", "T-AR+", "TG-AVE"}},
      {"the groups follow their fixed order, not the order listed",
       {"EZ", "ER", "COLF", "RHO", "TIME", "E"}, {}, {}, {"E"}, {}, 0,
       {"E", "TIME", "S-E", "RHO", "COLF", "ER", "EZ"}},
      {"process numbers in list order with their digits; zero entries skipped",
       {}, {}, {}, {}, {7, 0, 42, 512, 12345}, 0, {"SRCE-7", "SRCE-42", "SRCE-512", "SRCE-9999"}},
      {"one coil: its field and phase", {"ETHETA"}, {}, {}, {}, {}, 1, {"ETHETA", "PHASE"}},
      {"two coils: each with its power",
       {"ETHETA"}, {}, {}, {}, {}, 2, {"ETHETA", "PHASE", "POWJEX-1", "ETHETA-2", "PHASE-2", "POWJEX-2"}},
      {"full-wave fields only with the full-wave solver", {"BTHETA", "ERM"}, {}, {}, {}, {}, 0, {}},
  };
  for (const Case& c : cases) {
    zero_state_blocks();
    SetUp();
    const auto put = [](auto& list, const std::vector<const char*>& v) {
      for (std::size_t k = 0; k < v.size(); ++k) list(static_cast<int>(k) + 1) = v[k];
    };
    put(c1.CMOVIE_JEX, c.jex);
    put(c1.CMOVIE_JEXFLUX, c.flux);
    put(c1.CMOVIE_JEXTEMP, c.temp);
    put(c1.CMOVIE_SOURCE, c.source);
    for (std::size_t k = 0; k < c.special.size(); ++k) workjexi1.IMOVIE_SPECIALNUM(static_cast<int>(k) + 1) = c.special[k];
    i2.ITARSEL = c.coils > 0 ? 1 : 0;
    i2.ICOILP = c.coils;
    std::vector<std::string> expected{"R (cm)", "Z (cm)"};
    for (const std::string& e : c.expected) {
      std::string padded = e;
      padded.resize(20, ' ');
      expected.push_back(padded);
    }
    std::vector<std::string> got = movie_variable_names();
    for (std::string& g : got) g.resize(20, ' ');
    expected[0].resize(20, ' ');
    expected[1].resize(20, ' ');
    EXPECT_EQ(got, expected) << c.what;
  }
}

// A sputtered species shows its sputter flux next to its density, and a
// source species its beam and photon sources when those switches are on.
TEST_F(Movie, SputterAndBeamVariablesJoinTheirSpecies) {
  Workjexc1& c1 = workjexc1;
  workjexi2.ISPUTTER = 1;
  workjexi2.ISPUTSPECS = 1;
  c1.CSPUTSPEC(1) = "AR^";
  c1.CMOVIE_JEX(1) = "AR^";
  c1.CMOVIE_SOURCE(1) = "E";
  workjexi2.IEBEAM = 1;
  const std::vector<std::string> names = movie_variable_names();
  ASSERT_EQ(names.size(), 6U);
  EXPECT_EQ(names[2].substr(0, 3), "AR+");
  EXPECT_EQ(names[3].substr(0, 7), "SPF-AR+");
  EXPECT_EQ(names[4].substr(0, 3), "S-E");
  EXPECT_EQ(names[5].substr(0, 5), "SEB-E");
}

// Lists longer than a frame holds stop the run, naming the option.
TEST_F(Movie, ListsBeyondTheirLimitsStopTheRun) {
  struct Case {
    const char* option;
    void (*ask)();
  };
  const Case cases[] = {
      {"CMOVIE_JEX", [] { for (int k = 1; k <= 27; ++k) workjexc1.CMOVIE_JEX(k) = "E"; }},
      {"CMOVIE_JEXFLUX", [] { for (int k = 1; k <= 26; ++k) workjexc1.CMOVIE_JEXFLUX(k) = "E"; }},
      {"CMOVIE_JEXTEMP", [] { for (int k = 1; k <= 26; ++k) workjexc1.CMOVIE_JEXTEMP(k) = "E"; }},
      {"CMOVIE_SOURCE", [] { for (int k = 1; k <= 26; ++k) workjexc1.CMOVIE_SOURCE(k) = "E"; }},
      {"CMOVIE_JEX (ETHETA)",
       [] {
         workjexi2.ITARSEL = 1;
         workjexi2.ICOILP = 1;
         for (int k = 1; k <= ICOILPDIM + 1; ++k) workjexc1.CMOVIE_JEX(k) = "ETHETA";
       }},
      {"The movie options", [] { for (int k = 1; k <= 1000; ++k) workjexi1.IMOVIE_SPECIALNUM(k) = k; }},
      {"IMOVIE_SPECIALNUM(2)", [] { workjexi1.IMOVIE_SPECIALNUM(2) = -4; }},
  };
  for (const Case& c : cases) {
    zero_state_blocks();
    SetUp();
    c.ask();
    const std::string out = test::output_of_stop([] { movie_variable_names(); });
    EXPECT_NE(out.find(c.option), std::string::npos) << out;
  }
}

// The axial line: RPLOTLOC_MOVIE 0 and negative values give column 1, a
// value at or beyond the radius gives the last column.
TEST_F(Movie, AxialLineColumn) {
  workjexc1.CMOVIE_JEX(1) = "PPOT";
  workjexi2.IRMIN = 1;
  struct Case {
    float r;
    int column;
  };
  for (const Case c : {Case{0.0f, 1}, Case{-3.0f, 1}, Case{6.0f, 2}, Case{12.5f, 3}, Case{40.0f, 3}}) {
    zero_state_blocks();
    SetUp();
    workjexc1.CMOVIE_JEX(1) = "PPOT";
    workjexi2.IRMIN = 1;
    workjexr4.RPLOTLOC_MOVIE = c.r;
    for (int j = 1; j <= 2; ++j)
      for (int i = 1; i <= 3; ++i) workcfdiag.POTEN(i, j) = static_cast<float>(i);
    fs::remove("movie_jex.pdt");
    fs::remove("movie_jex_1d.pdt");
    int IMOVIEA = 0;
    writemovie(1, IMOVIEA);
    const std::string text = test::read_file("movie_jex_1d.pdt");
    const std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
    EXPECT_EQ(last, c.column == 1 ? "  1.000E+00  1.000E+00\n" : c.column == 2 ? "  2.000E+00  2.000E+00\n"
                                                                              : "  3.000E+00  3.000E+00\n")
        << c.r;
  }
}

// A movie never overwrites a file of an earlier run, and a later frame
// whose file has gone stops the run; a frame numbered below 1 (a
// time-resolved movie that never started) stops it with a message.
TEST_F(Movie, FilesOfAnEarlierRunOrMissingFilesStopTheRun) {
  workjexc1.CMOVIE_JEX(1) = "PPOT";
  test::write_file("movie_jex_1d.pdt", "earlier run\n");
  int IMOVIEA = 0;
  EXPECT_THROW(writemovie(1, IMOVIEA), IoError);
  EXPECT_EQ(test::read_file("movie_jex_1d.pdt"), "earlier run\n");
  close_all_units();
  int frame = 2;
  EXPECT_THROW(writemovie(2, frame), IoError);
  const std::string out = test::output_of_stop([] {
    int zero = 0;
    writemovie(2, zero);
  });
  EXPECT_NE(out.find("IMOVIE_START"), std::string::npos) << out;
}

// The source of a listed process number: the rate of its electron-impact
// reaction (the one whose rate comes from the electron modules) times the
// density of its partner; a number that no reaction has gives zeros.
TEST_F(Movie, ReactionSourceOfAProcessNumber) {
  workjexi2.IRMIN = 1;
  workservicesi1.IESPEC = 1;
  workjexi2.IRNUM = 2;
  workjexd1.RATEA(1) = 1.0e-9;  // a rate of its own: not an electron-impact reaction
  workjexi1.ISPECNUM(1) = 7;
  workjexi1.ISPECNUM(2) = 7;
  workjexi1.IRXSPEC(1, 2) = 1;  // E + AR^
  workjexi1.IRXSPEC(2, 2) = 2;
  workjexi1.IMOVIE_SPECIALNUM(3) = 7;
  workjexi1.IMOVIE_SPECIALNUM(5) = 8;
  for (int j = 1; j <= 2; ++j) {
    vok_electron_rates.RATEEI(1, j, 1) = 5.0f;
    vok_electron_rates.RATEEI(1, j, 2) = 0.5f;
    workjexr1.DENS(1, j, 2) = 400.0f * static_cast<float>(j);
  }
  int IMOVIEA = 0;
  writemovie(1, IMOVIEA);
  const std::string text = test::read_file("movie_jex_1d.pdt");
  const std::string tail = "  2.000E+02  4.000E+02\n  0.000E+00  0.000E+00\n";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
}

// In a time-resolved frame, once the harmonics are tallied (ITER at least
// IHARMONIC), the reaction's rate carries its harmonic at the frame's time:
// at t = 0 a phase of pi (the mean of the rate times exp(-i omega t) real and
// positive) adds twice the mean's modulus (0.5 + 2 x 0.5 = 1.5 at row 1) and
// a phase of 0 takes twice its modulus away (0.5 - 2, clipped to 0 at row
// 2); times the partner densities 400 and 800. The iteration movie and an earlier
// iteration show the rate alone (0.5).
TEST_F(Movie, TimeResolvedReactionSourceCarriesItsHarmonics) {
  Workjexi2& i2 = workjexi2;
  i2.IRMIN = 1;
  workservicesi1.IESPEC = 1;
  i2.IRNUM = 1;
  workjexi1.ISPECNUM(1) = 7;
  workjexi1.IRXSPEC(1, 1) = 1;  // E + AR^
  workjexi1.IRXSPEC(2, 1) = 2;
  workjexi1.IMOVIE_SPECIALNUM(1) = 7;
  i2.INUMBREACS = 1;
  i2.INHARMONICS = 1;
  workjexi3.IREACNUMB(1) = 7;
  workjexd1.FREQ = 13.56e6;
  const float half_pi = std::numbers::pi_v<float> / 2.0f;
  vok_cell_results.HARMSRC(1, 1, 1, 1) = {0.3f, 0.4f};
  vok_cell_results.HARMPHA(1, 1, 1, 1) = 2.0f * half_pi;
  vok_cell_results.HARMSRC(1, 2, 1, 1) = {0.6f, 0.8f};
  vok_cell_results.HARMPHA(1, 2, 1, 1) = 0.0f;
  for (int j = 1; j <= 2; ++j) {
    workjexi1.IPLASMA(1, j) = 1;
    vok_electron_rates.RATEEI(1, j, 1) = 0.5f;
    workjexr1.DENS(1, j, 2) = 400.0f * static_cast<float>(j);
  }
  struct Case {
    int MODE, IHARMONIC;
    const char* tail;
  };
  const Case cases[] = {{2, 1, "  6.000E+02  0.000E+00\n"},
                        {2, 5, "  2.000E+02  4.000E+02\n"},
                        {1, 1, "  2.000E+02  4.000E+02\n"}};
  int frame = 0, IMOVIEA = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.MODE * 10 + c.IHARMONIC);
    i2.ITER = 3;
    i2.IHARMONIC = c.IHARMONIC;
    ++frame;
    writemovie(c.MODE, c.MODE == 2 ? frame : IMOVIEA);
    const std::string text = test::read_file(c.MODE == 2 ? "movie1_1d.pdt" : "movie_jex_1d.pdt");
    EXPECT_EQ(text.substr(text.size() - std::string(c.tail).size()), c.tail) << text;
  }
}

// With no variable selected the frames hold the coordinates only, and the
// variable line closes without a comma.
TEST_F(Movie, NoVariableSelected) {
  int IMOVIEA = 0;
  writemovie(1, IMOVIEA);
  EXPECT_NE(test::read_file("movie_jex.pdt").find("     VARIABLES=\"R (cm)\",\"Z (cm)\"\n"), std::string::npos);
  EXPECT_NE(test::read_file("movie_jex_1d.pdt").find("     VARIABLES=\"Z (cm)\"\n"), std::string::npos);
}

// VTK's reader, independent of the writer, finds the names and the zone
// titles of both files and the first zone over the mesh. (VTK 9.1 reads
// no zone that shares coordinates, D=(...).)
TEST_F(Movie, FramesOpenInVtkTecplotReader) {
  select_golden_variables();
  int IMOVIEA = 0;
  for (int iter : {5, 8}) {
    fill(iter);
    writemovie(1, IMOVIEA);
  }
  for (const char* file : {"movie_jex.pdt", "movie_jex_1d.pdt"}) {
    const std::string cmd = std::string("/usr/bin/python3 ") + DUVO_SOURCE_DIR + "/tools/tecplot_vtk_summary.py " +
                            file + " > vtk.txt 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "python3-vtk9 is installed by scripts/deps.sh";
    const std::string vtk = test::read_file("vtk.txt");
    std::size_t at = 0;
    for (const char* name : {"E", "AR+", "TE", "PPOT", "TIME", "ETHETA", "PHASE", "POWJEX-1", "POWJEX-2"}) {
      std::string line = std::string("VAR ") + name;
      line.resize(24, ' ');
      at = vtk.find(line + "\n", at);
      ASSERT_NE(at, std::string::npos) << file << " " << name << "\n" << vtk;
    }
    EXPECT_NE(vtk.find("TITLE ITER=   5\nTITLE ITER=   8\n"), std::string::npos) << vtk;
    // The first zone over the mesh: 4 x 2 points, the first at r = -DR
    // (column 0). VTK builds no points for a zone whose only coordinate is
    // one axis, so the 1-D file shows its names and titles only.
    if (std::string(file) == "movie_jex.pdt") {
      EXPECT_NE(vtk.find("ZONE ITER=   5|8|-6.25 "), std::string::npos) << vtk;
    }
  }
}

}  // namespace
}  // namespace duvo
