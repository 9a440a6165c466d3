// The result file jex.pdt against the file an independent Fortran writer
// makes from the same fields (preamble, material record, coil passes with
// their suffixes, point and cell blocks, end marker, sheath tail with the
// phase fractions of four phases), the names of the electron-impact source
// blocks, and its Tecplot conversion read back by VTK's Tecplot reader.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "common/fstring.h"
#include "common/units.h"
#include "jexbig.h"
#include "output/output_writers.h"
#include "test_support.h"
#include "workiivok.h"
#include "workjexc1.h"
#include "workjexc2.h"
#include "workjexd1.h"
#include "workcf.h"
#include "workjexfields.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr6.h"
#include "worktarsel.h"
#include "worksputter.h"
#include "chem/heavy_species.h"
#include "potential_arrays.h"
#include "workkin.h"
#include "workkinrates.h"
#include "workjexc3.h"
#include "workvok.h"
#include "workservices.h"

namespace duvo {
void zero_state_blocks();
// Named, not anonymous: the suite compiles its files in batches.
namespace write70_cases {

namespace fs = std::filesystem;

// The run's mesh variables, as the main program hands them to the conversion.
PlotMeshView plot_mesh() {
  return {workjexi2.IRMIN,  workjexi2.IRMAX,  workjexi2.IZMIN,  workjexi2.IZMAX,  workjexr4.RADIUS,
          workjexr4.HEIGHT, workjexi3.IMESHM, workjexi1.IRBINS, workjexi1.IZBINS};
}
const fs::path kData = DUVO_TEST_DATA;
constexpr int kUnit = 70;

// The pattern of the Fortran writer: (i + 10 j + 100 n) * 1.2345e-3 * f.
float pat(int i, int j, int n, float f) { return static_cast<float>(i + 10 * j + 100 * n) * 1.2345e-3f * f; }

// The blocks of a result file whose names start with one of the prefixes:
// each its name record and the two value records of a 3 x 2 point mesh.
std::string blocks_named(const std::string& text, std::initializer_list<const char*> prefixes) {
  std::istringstream in(text);
  std::string line, blocks;
  int take = 0;
  while (std::getline(in, line)) {
    for (const char* p : prefixes)
      if (line.starts_with(p)) take = 3;
    if (take > 0) {
      blocks += line + "\n";
      --take;
    }
  }
  return blocks;
}

class ResultFile : public ::testing::Test {
 protected:
  void SetUp() override {
    zero_state_blocks();
    Workjexi2& i2 = workjexi2;
    workjexi1.IRBINS = 3;
    workjexi1.IZBINS = 2;
    i2.IRMIN = 1;
    i2.IRMAX = 3;
    i2.IZMIN = 1;
    i2.IZMAX = 2;
    i2.ITER = 3;
    workjexr4.RADIUS = 12.5f;
    workjexr4.HEIGHT = 20.25f;
    workjexi3.IMESHM(3, 1) = 5;
    workjexi3.IMESHM(3, 2) = 12;
    workjexc2.RunTitle = "Argon ICP, 10 mTorr, 300 W: two coils, result file conversion";
  }
  void TearDown() override {
    close_all_units();
    zero_state_blocks();
  }
  // Species AR and AR^, kinetics on, one sputter pair (AR^ sputters AR off
  // "W"), both species marked as made in flight.
  static void sputter_case() {
    Workjexi2& i2 = workjexi2;
    i2.IKINETICS = 1;
    workjexi4.ISNUM = 2;
    workjexc1.SPNAME(1) = "AR";
    workjexc1.SPNAME(2) = "AR^";
    workjexi1.ICHARGE(2) = 1;
    i2.ISPUTTER = 1;
    i2.ISPUTSPECS = 1;
    workjexc1.CSPUTSPEC(1) = "AR";
    workjexc1.CSPUTION(1) = "AR^";
    workjexc3.CSPUTMAT(1) = "W";
    worksputter.ISPUTFLAG(1) = worksputter.ISPUTFLAG(2) = 1;
  }
  void fill_rf_case() {
    Workjexi2& i2 = workjexi2;
    i2.ITARSEL = 1;
    i2.ICOILP = 2;
    i2.IWAFERMAT = 1;
    i2.IRIE = 1;
    i2.ISHEATH = 1;
    i2.ITRF = 4;
    workservicesi1.IESPEC = 1;
    i2.IWAFER_MID = 1;
    for (int j = 1; j <= 2; ++j)
      for (int i = 1; i <= 3; ++i) {
        for (int n = 1; n <= 2; ++n) {
          worktarselr1.ETHAMP(i, j, n) = pat(i, j, n, 1.0f);
          worktarselr1.ETHPHS(i, j, n) = pat(i, j, n, 2.0f);
          worktarselr2.POWCELL(i, j, n) = pat(i, j, n, 3.0f);
          worktarselr1.BRAMP(i, j, n) = pat(i, j, n, 4.0f);
          worktarselr1.BRPHS(i, j, n) = pat(i, j, n, 5.0f);
          worktarselr1.BZAMP(i, j, n) = pat(i, j, n, 6.0f);
          worktarselr1.BZPHS(i, j, n) = pat(i, j, n, 7.0f);
        }
        worktarselr3.POWPLASTOT(i, j) = pat(i, j, 0, 8.0f);
        worktarselr3.POWCELLTOT(i, j) = pat(i, j, 0, 9.0f);
        worktarselr1.SIGMAP(i, j) = pat(i, j, 0, 1.0e12f);
        worktarselr1.JMCNE(i, j) = pat(i, j, 0, 11.0f);
        workjexr1.DENS(i, j, 1) = pat(i, j, 0, 1.0e9f);
        worktarselr1.JMCPH(i, j) = pat(i, j, 0, 12.0f);
      }
    // Three wafer points along the first row; the flux of AR^ and its
    // sheath data.
    i2.IWAFER_FIRST = 1;
    i2.IWAFER_LAST = 3;
    workjexi4.ISNUM = 2;
    workjexc1.SPNAME(2) = "AR^";
    workjexi1.ICHARGE(2) = 1;
    workjexi5.ITRANSP(2) = 1;
    for (int n = 1; n <= 3; ++n) {
      const auto v = static_cast<float>(n);
      workjexi3.IPFLUXA(n, 1) = n;
      workjexi3.IPFLUXA(n, 2) = 1;
      workjexi3.IPFLUXA(n, 3) = 3;
      workchemr2.WFLUXAVE(n, 2) = -1.5e15f * v;
      workcffields.SPOTMAX(n) = -50.0f * v;
      workcffields.SPOTAVE(n) = -25.0f * v;
      workcffields.STHKMAX(n) = 0.02f * v;
      workcffields.STHKAVE(n) = 0.01f * v;
      workcffields.POWSHEATH(n) = 1.5 * n;
    }
    for (int k = 1; k <= 4; ++k) {
      workcffields.SHEATHPOTW(1, k) = -100.0f * static_cast<float>(k);
      workcffields.SHEATHTHKW(1, k) = 0.01f * static_cast<float>(k);
    }
  }
  std::string write_file() {
    open_unit(kUnit, "jex.pdt", FileStatus::Replace);
    write70(0);
    close_unit(kUnit);
    return test::read_file("jex.pdt");
  }
  test::ScratchDir dir_;
};

TEST_F(ResultFile, MatchesTheIndependentWriter) {
  fill_rf_case();
  EXPECT_EQ(write_file(), test::read_file(kData / "jex_small.pdt"));
}

TEST_F(ResultFile, PreambleOfAFullMesh) {
  workjexi1.IRBINS = 75;
  workjexi1.IZBINS = 65;
  workjexi2.ITER = 12;
  const std::string text = write_file();
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), test::read_file(kData / "jexpdt_preamble_75x65.txt"));
}

// Process numbers 7, 123, 1234 and 12345 name their blocks "SOURCE   7" to
// "SOURCE9999"; only the zero-rate reactions get a block.
TEST_F(ResultFile, SourceBlockNames) {
  Workjexi2& i2 = workjexi2;
  workjexi4.IVOK = 1;
  i2.IKINETICS = 1;
  workservicesi1.IESPEC = 1;
  i2.IRNUM = 5;
  const int numbers[] = {7, 123, 1234, 12345, 55};
  for (int l = 1; l <= 5; ++l) {
    workjexi1.ISPECNUM(l) = numbers[l - 1];
    workjexi1.IRXSPEC(1, l) = 1;
    workjexi1.IRXSPEC(2, l) = 2;
  }
  workjexd1.RATEA(5) = 1.0e-10;
  open_unit(kUnit, "jex.pdt", FileStatus::Replace);
  write70(1);
  close_unit(kUnit);
  std::istringstream in(test::read_file("jex.pdt"));
  std::string line, names;
  while (std::getline(in, line))
    if (line.starts_with("SOURCE")) names += line.substr(0, 10) + "\n";
  EXPECT_EQ(names, test::read_file(kData / "jexpdt_source_names.txt"));
}

// The harmonics of the electron Monte Carlo, from IHARMONIC on: after "TE"
// the amplitude and phase of each temperature harmonic ("TE-HARM-K",
// "TE-PHAS-K"); after the sources, for the listed reaction 12 that the
// temperature-reaction list names, its mean source "SH-0-12" (the values of
// its "SOURCE  12" block, which sets the partner), then per harmonic the
// source amplitude (the modulus times the partner's density, "SH-K-12") and
// phase ("SP-K-12"). Each block has code 1 and the 3 x 2 point values; the
// names and header columns as the layout (A14, 2I5, A10) gives them.
TEST_F(ResultFile, MonteCarloHarmonicBlocks) {
  if (NHARDIM < 2) GTEST_SKIP() << "the harmonic arrays are sized out of this build";
  Workjexi2& i2 = workjexi2;
  workjexi4.IVOK = 1;
  i2.IKINETICS = 1;
  workservicesi1.IESPEC = 1;
  workjexi4.ISNUM = 2;
  workjexc1.SPNAME(1) = "E";
  workjexc1.SPNAME(2) = "AR";
  i2.IHARMONIC = 2;
  i2.INHARMONICS = 2;
  i2.INUMBREACS = 1;
  workjexi3.IREACNUMB(1) = 12;
  i2.ITEC_REACS = 2;
  workjexi3.IREACS_TEC(1) = 5;
  workjexi3.IREACS_TEC(2) = 12;
  i2.IRNUM = 2;
  const int numbers[] = {12, 7};
  for (int l = 1; l <= 2; ++l) {
    workjexi1.ISPECNUM(l) = numbers[l - 1];
    workjexi1.IRXSPEC(1, l) = 1;
    workjexi1.IRXSPEC(2, l) = 2;
  }
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) {
      workjexr1.DENS(i, j, 2) = pat(i, j, 0, 1.0e12f);
      vok_electron_rates.RATEEI(i, j, 1) = pat(i, j, 1, 1.0e-9f);
      for (int K = 1; K <= 2; ++K) {
        vok_cell_results.TEHARM(i, j, K) = std::complex<float>(3.0f, -4.0f) * pat(i, j, K, 1.0f);
        vok_cell_results.TEHARMPHA(i, j, K) = pat(i, j, K, 2.0f);
        vok_cell_results.HARMSRC(i, j, 1, K) = std::polar(pat(i, j, K, 1.0e-7f), 0.7f);
        vok_cell_results.HARMPHA(i, j, 1, K) = pat(i, j, K, 3.0f);
      }
    }
  auto written = [&](int IWSOURCE) {
    open_unit(kUnit, "jex.pdt", FileStatus::Replace);
    write70(IWSOURCE);
    close_unit(kUnit);
    return test::read_file("jex.pdt");
  };
  // The header lines from "TE" to the last source harmonic, and the values
  // of each block.
  struct Block {
    std::string header;
    std::vector<double> values;
  };
  auto blocks = [](const std::string& text) {
    std::vector<Block> out;
    std::istringstream in(text);
    bool on = false;
    for (std::string line; std::getline(in, line);) {
      if (line.empty()) continue;
      if (line[0] != ' ') {
        if (line.starts_with("TE ")) on = true;
        if (line.starts_with("STOCH") || line.starts_with("E ") || line.starts_with("AR")) on = false;
        if (on) out.push_back({line, {}});
      } else if (on && !out.empty()) {
        std::istringstream v(line);
        for (double x; v >> x;) out.back().values.push_back(x);
      }
    }
    return out;
  };
  const std::vector<Block> b = blocks(written(1));
  std::vector<std::string> names;
  for (const Block& x : b) names.push_back(x.header);
  const std::string tail = "    1    1          ";
  const std::vector<std::string> expected{
      "TE            " + tail, "TE-HARM-1     " + tail, "TE-PHAS-1     " + tail, "TE-HARM-2     " + tail,
      "TE-PHAS-2     " + tail, "COLF          " + tail, "PRESSURE      1    1          ",
      "SOURCE  12    " + tail, "SOURCE   7    " + tail, "SH-0-12       " + tail, "SH-1-12       " + tail,
      "SP-1-12       " + tail, "SH-2-12       " + tail, "SP-2-12       " + tail};
  ASSERT_EQ(names, expected);
  auto values = [&](const std::string& name) {
    for (const Block& x : b)
      if (x.header.starts_with(name + " ")) return x.values;
    return std::vector<double>{};
  };
  // Printed with five significant digits.
  auto expect_values = [&](const std::string& name, auto f) {
    const std::vector<double> v = values(name);
    ASSERT_EQ(v.size(), 6u) << name;
    for (int j = 1, q = 0; j <= 2; ++j)
      for (int i = 1; i <= 3; ++i, ++q) EXPECT_NEAR(v[q], f(i, j), 6.0e-5 * std::abs(f(i, j))) << name << " " << i << j;
  };
  for (int K = 1; K <= 2; ++K) {
    const std::string k = std::to_string(K);
    expect_values("TE-HARM-" + k, [K](int i, int j) { return 5.0 * pat(i, j, K, 1.0f); });
    expect_values("TE-PHAS-" + k, [K](int i, int j) { return static_cast<double>(pat(i, j, K, 2.0f)); });
    expect_values("SH-" + k + "-12",
                  [K](int i, int j) { return static_cast<double>(pat(i, j, K, 1.0e-7f)) * pat(i, j, 0, 1.0e12f); });
    expect_values("SP-" + k + "-12", [K](int i, int j) { return static_cast<double>(pat(i, j, K, 3.0f)); });
  }
  EXPECT_EQ(values("SH-0-12"), values("SOURCE  12"));
  expect_values("SH-0-12",
                [](int i, int j) { return static_cast<double>(pat(i, j, 1, 1.0e-9f)) * pat(i, j, 0, 1.0e12f); });
  // Without the source blocks only the temperature harmonics; before
  // IHARMONIC none.
  const std::string plain = written(0);
  EXPECT_NE(plain.find("\nTE-HARM-2 "), std::string::npos);
  EXPECT_EQ(plain.find("\nSH-"), std::string::npos);
  i2.ITER = 1;
  const std::string early = written(1);
  EXPECT_EQ(early.find("\nTE-HARM-"), std::string::npos);
  EXPECT_EQ(early.find("\nSH-"), std::string::npos);
  EXPECT_NE(early.find("\nSOURCE  12"), std::string::npos);
}

// The densities of the ion Monte Carlo's species: one "ivok" block each,
// named by the Monte Carlo's species names, as gfortran writes them
// (tests/output/data/ivok_blocks.f90).
TEST_F(ResultFile, IonMonteCarloDensityBlocks) {
  workjexi2.IKINETICS = 1;
  workjexi4.ISNUM = 2;
  workjexc1.SPNAME(1) = "AR^";
  workjexc1.SPNAME(2) = "AR";
  workjexi1.ICHARGE(1) = 1;
  workiivok2.IIVOK_ITER = 1;
  workiivok2.ISPEC_IVOK = 2;
  workiivok3.CSPEC_IVOK(1) = "AR^";
  workiivok3.CSPEC_IVOK(2) = "AR";
  for (int L = 1; L <= 2; ++L)
    for (int j = 1; j <= 2; ++j)
      for (int i = 1; i <= 3; ++i) workiivok4.DENS_IVOK(i, j, L) = pat(i, j, L, 1.0e9f);
  EXPECT_EQ(blocks_named(write_file(), {"ivok"}), test::read_file(kData / "ivok_blocks.golden"));
  // Without the ion Monte Carlo no such block.
  workiivok2.IIVOK_ITER = 0;
  EXPECT_EQ(write_file().find("\nivok"), std::string::npos);
}

// The sputtering blocks of the species section: per sputter pair its source
// ("P-" spec-ion-target in 14 characters), or with in-flight excitation per
// species made ("SPS-"); the wall flux density; the neutral atoms in flight
// ("SPF-"); with sputter heating every species' heating ("SPH-").
TEST_F(ResultFile, SputterBlocksFollowTheElectronSource) {
  sputter_case();  // the ion made in flight gets no in-flight density block
  const auto names = [&] {
    std::istringstream in(write_file());
    std::string line, out;
    while (std::getline(in, line))
      for (const char* p : {"P-AR", "SPS-", "SPUT-SURF", "SPF-", "SPH-", "E-SOURCE"})
        if (line.starts_with(p)) out += line.substr(0, 14) + "|";
    return out;
  };
  EXPECT_EQ(names(), "E-SOURCE      |P-AR   -AR^ -W|SPUT-SURF     |SPF-AR        |");
  workkini2.ISPUTEXC_ON = 1;
  workkini2.ISPUTHEAT_ON = 1;
  EXPECT_EQ(names(), "E-SOURCE      |SPS-AR        |SPS-AR^       |SPUT-SURF     |SPF-AR        |SPH-AR        |"
                     "SPH-AR^       |");
}

// "E-SOURCE" prints the production of the positive ions that the end of the
// kinetics call keeps (the gross rate of every reaction that makes an ion,
// summed over the ions), not what the electron modules leave in the density
// slot after the species (their set-up's total density).
TEST_F(ResultFile, ElectronSourceIsTheIonProductionTheKineticsKeeps) {
  sputter_case();
  workjexi2.ISPUTTER = 0;
  workjexi2.IRNUM = 2;
  // AR + E > AR^ + E + E and AR^ + AR > AR + AR^ (charge exchange: its
  // product counts as made too).
  for (int r = 1; r <= 2; ++r) {
    workjexi1.NRXREAC(r) = 2;
    workjexi1.NRXPEND(r) = 7;
    workjexi1.IRXSPEC(1, r) = r == 1 ? 1 : 2;
    workjexi1.IRXSPEC(2, r) = 1;
    workjexi1.IRXSPEC(6, r) = 2;
    workjexi1.IRXSPEC(7, r) = 1;
  }
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) {
      workkinrates.RATE(i, j, 1) = 1.0e15 * (i + 10 * j);
      workkinrates.RATE(i, j, 2) = 3.0e14 * i;
      workjexr1.DENS(i, j, 3) = 3.0e14f;  // the slot after the species
    }
  resetparam();
  std::istringstream in(blocks_named(write_file(), {"E-SOURCE"}));
  std::string header;
  std::getline(in, header);
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) {
      double v = 0.0;
      in >> v;
      const double made = 1.0e15 * (i + 10 * j) + 3.0e14 * i;
      EXPECT_NEAR(v, made, 1e-4 * made) << i << " " << j;
    }
}

// The values of the sputtering blocks, as gfortran writes them
// (tests/output/data/sputter_blocks.f90): with in-flight excitation the
// sources per species made, the wall flux density, the neutral atoms in
// flight and the heating of each species (none kept for the ion here), each
// from its own array.
TEST_F(ResultFile, SputterBlockValues) {
  sputter_case();
  workkini2.ISPUTEXC_ON = 1;
  workkini2.ISPUTHEAT_ON = 1;
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) {
      worksputter.SPUTFLUXDEN(i, j) = pat(i, j, 1, 1.0e14f);
      for (int n = 1; n <= 2; ++n) {
        worksputter.SPUTSRC(i, j, n) = pat(i, j, n, 1.0e12f);
        worksputter.DENSPUT(i, j, n) = pat(i, j, n, 1.0e8f);
      }
      worksputter.SPUTHEAT(i, j, 1) = pat(i, j, 1, 1.0e-3f);  // the table may hold one species
    }
  EXPECT_EQ(blocks_named(write_file(), {"SPS-", "SPUT-SURF", "SPF-", "SPH-"}),
            test::read_file(kData / "sputter_blocks.golden"));
}

// The golden result file converted: VTK's reader finds the zone of 3 x 2
// points and the kept variables, and the 1-D file its wafer profiles.
TEST_F(ResultFile, TecplotConversionOpensInVtk) {
  fill_rf_case();
  workjexi2.ITECPLOT = 3;
  for (int i = 1; i <= 4; ++i) workjexr2.RNODE(i) = 0.5f * static_cast<float>(i - 1);
  for (int j = 1; j <= 3; ++j) workjexr2.ZNODE(j) = 1.0f * static_cast<float>(j - 1);
  fs::copy_file(kData / "jex_small.pdt", "jex.pdt");
  convert_tec1(plot_mesh());
  // The wafer profiles: one zone with their quantities.
  {
    const std::string cmd1 = std::string("/usr/bin/python3 ") + DUVO_SOURCE_DIR +
                             "/tools/tecplot_vtk_summary.py TECPLOT1D.PDT > vtk1.txt 2>/dev/null";
    ASSERT_EQ(std::system(cmd1.c_str()), 0) << "python3-vtk9 is installed by scripts/deps.sh";
    const std::string vtk1 = test::read_file("vtk1.txt");
    std::size_t at1 = 0;
    for (const char* name : {"F-AR+", "F-ION TOT", "SPOT-MAX", "SPOT-AVE", "STHICK-MAX", "STHICK-AVE", "POW-SHEATH"}) {
      std::string line = std::string("VAR ") + name;
      line.resize(18, ' ');
      at1 = vtk1.find(line + "\n", at1);
      ASSERT_NE(at1, std::string::npos) << name << "\n" << vtk1;
    }
    // A zone whose only coordinate is "R (cm)" gives VTK no points: it
    // lists the variables and the zone title only.
    EXPECT_NE(vtk1.find("TITLE 1-D DATA\n"), std::string::npos) << vtk1;
  }
  const std::string cmd = std::string("/usr/bin/python3 ") + DUVO_SOURCE_DIR +
                          "/tools/tecplot_vtk_summary.py TECPLOT2D.PDT > vtk.txt 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "python3-vtk9 is installed by scripts/deps.sh";
  const std::string vtk = test::read_file("vtk.txt");
  // The reader shows "(" and ")" as "[" and "]". It takes a variable whose
  // name is one letter and a hyphen ("J-THETA") for a coordinate and then
  // leaves a variable out of its lists, so the names are sought in order
  // rather than as one block.
  std::size_t at = vtk.find("VAR Z [cm]\n");
  ASSERT_NE(at, std::string::npos) << vtk;
  for (const char* name : {"ETHETA", "PHASE", "POWJEX-1", "BR", "BR-PHASE", "BZ", "BZ-PHASE", "BRF", "POW-JEX",
                           "POW-ALL", "J-THETA", "ETHETA-2", "PHASE-2", "POWJEX-2", "BR-2", "BZ-2", "BRF-2", "J-THETA-2",
                           "SIGMA", "J-TH[MAG]", "J-TH[PHA]"}) {
    std::string line = std::string("VAR ") + name;
    line.resize(18, ' ');  // 14-character names keep their blanks
    at = vtk.find(line + "\n", at);
    ASSERT_NE(at, std::string::npos) << name << "\n" << vtk;
  }
  EXPECT_NE(vtk.find("TITLE 2-D DATA\n"), std::string::npos) << vtk;
  // One zone of 3 x 2 points; ETHETA and PHASE start with their (1, 1) values.
  EXPECT_NE(vtk.find("ZONE 2-D DATA|6|"), std::string::npos) << vtk;
  EXPECT_NE(vtk.find(" 0.137 0.2741 0.4111 "), std::string::npos) << vtk;
  // A second conversion replaces the file whole.
  workjexi2.ITER = 4;
  convert_tec1(plot_mesh());
  EXPECT_EQ(test::read_file("TECPLOT2D.PDT").find("ITER=   3"), std::string::npos);
}

// Material outlines: the edge between plasma and material 5/12 along the
// third column joins into one vertical segment; the frame closes the mesh.
TEST_F(ResultFile, BoundarySegments) {
  workjexi2.IRMAX = 3;
  workjexi2.IZMAX = 3;
  workjexi3.IMESHM(3, 3) = 12;
  workjexi3.IMESHM(1, 2) = 36;
  for (int i = 1; i <= 4; ++i) workjexr2.RNODE(i) = static_cast<float>(i);
  for (int j = 1; j <= 4; ++j) workjexr2.ZNODE(j) = 10.0f * static_cast<float>(j);
  const auto seg = boundary_segments();
  ASSERT_EQ(seg.size(), 6U);
  // Vertical: r = 3 from z = 10 to 30 (two edges joined); the cut cell gives
  // its diagonal only.
  EXPECT_EQ(seg[0].r1, 3.0f);
  EXPECT_EQ(seg[0].z1, 10.0f);
  EXPECT_EQ(seg[0].r2, 3.0f);
  EXPECT_EQ(seg[0].z2, 30.0f);
  EXPECT_EQ(seg[1].r1, 1.0f);
  EXPECT_EQ(seg[1].z1, 20.0f);
  EXPECT_EQ(seg[1].r2, 2.0f);
  EXPECT_EQ(seg[1].z2, 30.0f);
  // The frame from (1, 10) round the mesh.
  EXPECT_EQ(seg[2].r1, 1.0f);
  EXPECT_EQ(seg[2].z2, 30.0f);
  EXPECT_EQ(seg[5].r2, 1.0f);
  EXPECT_EQ(seg[5].z2, 10.0f);
}

}  // namespace
}  // namespace duvo
