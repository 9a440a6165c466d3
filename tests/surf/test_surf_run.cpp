// The surface-cell model run by the main program from a deck, surf.dat beside
// jex.nam: the small chamber with a wafer W under the plasma, and the argon
// example's wafer.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "call_trace.h"
#include "potential_arrays.h"
#include "workkin.h"
#include "run_fixture.h"
#include "surf_fixture.h"

namespace duvo::test {
namespace {

// Argon ions return from the wafer as neutrals; neutrals are reflected with
// probability 0.5 on material A, adsorb on B.
std::string chamber_surf_dat() {
  return surf_dat("SRADIUS = 0.75, NPART = 2000, DISTX = 0.1, DISTY = 0.1",
                  "AAB#\nABB#\n", "AR^ > AR : 1.0 ; #\nAR > AR : 0.5 ; A #\nAR > sAR : 0.3 ; B #\n");
}

void write_chamber_run(int isurf, int iterations, const std::string& extra_modules = "") {
  for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(e.path());
  Deck d = meshed_deck();
  d.groups["DATAIN_MODULES"] = "ISURF = " + std::to_string(isurf) + ", ITERATIONS = " + std::to_string(iterations) +
                               ", IVOK = 0, IKINETICS = 1, CONVERGE = -1.0" + extra_modules;
  // Short fluid calls: the model needs the plasma's fluxes, not its steady state.
  d.groups["DATAIN_KIN"] = "DTPOS = 1.0E-7, DTPOSFIRST = 1.0E-7, DTPOSLAST = 1.0E-7";
  d.groups["DATAIN_MATERIAL"] = "IMETALS = 2, CMETAL = 'Z', 'S', IWAFERMAT = 1, CWAFER = 'W'";
  d.groups["DATAIN_IO"] = "ITECPLOT = 2";
  write_small_run(d);
  write_file("surf.dat", chamber_surf_dat());
}

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

using SurfRun = SurfTest;

TEST_F(SurfRun, RunsFromItsIterationAndWritesItsFiles) {
  write_chamber_run(3, 5);
  CallTraceRecorder trace;
  std::string error;
  const int status = run_jex_in_place(error);
  ASSERT_EQ(status, 0) << error;
  ASSERT_GE(workjexi2.ITER, 5) << "the run ended early";
  EXPECT_TRUE(trace.stand_ins().empty());
  std::vector<int> iterations;
  int iter = 0;
  for (const std::string& c : trace.calls()) {
    if (c.rfind("iteration ", 0) == 0) iter = std::stoi(c.substr(10));
    if (c == "surf") iterations.push_back(iter);
  }
  EXPECT_EQ(iterations, (std::vector<int>{3, 4}));
  const std::string report = read_file("surf.out");
  EXPECT_EQ(count_of(report, "RETURN FRACTIONS ON WAFER AFTER ITERATION #"), 2);
  EXPECT_NE(report.find("ITERATION #    3"), std::string::npos);
  EXPECT_NE(report.find("ITERATION #    4"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists("TECPLOT2D_SURF.PDT"));
  // The short fluid calls of this chamber leave no averaged flux on the
  // wafer: the model launches nothing, says so, and the wafer's tables keep
  // the values of jex.dat (argon ions stick and return as argon).
  EXPECT_EQ(count_of(read_file("jex.out"), "NO FLUX AT SRADIUS = 7.500E-01 CM;"), 2);
  const int wafer = workjexi5.IWAFER_MATIDX(1);
  ASSERT_GE(wafer, 1);
  const int ion = worksurfi1.ISPPLASMA(surf_species("AR^"));
  EXPECT_FLOAT_EQ(workjexr6.STICK(ion, wafer), 1.0f);
  // A second run in the same process writes the same state file.
  const std::string first = read_file("surf.pdt");
  write_chamber_run(3, 5);
  ASSERT_EQ(run_jex_in_place(error), 0) << error;
  EXPECT_EQ(read_file("surf.pdt"), first);
}

TEST_F(SurfRun, StartUpRefusesLeftoversAndBadInput) {
  write_chamber_run(2, 3);
  std::string error;
  ASSERT_EQ(run_jex_in_place(error), 0) << error;
  EXPECT_TRUE(std::filesystem::exists("surf.pdt"));
  EXPECT_EQ(count_of(read_file("surf.out"), "RETURN FRACTIONS ON WAFER AFTER ITERATION #"), 1);
  // The files of that run stop the next one before it starts.
  std::filesystem::remove("jex.out");
  std::string terminal;
  EXPECT_NE(run_jex_in_place(error, &terminal), 0);
  EXPECT_NE((error + terminal).find("surf.out"), std::string::npos) << error << terminal;
  EXPECT_NE((error + terminal).find("surf.pdt"), std::string::npos) << error << terminal;
  // A bad surf.dat stops the start, naming the file and the line; no file
  // of the model is made.
  write_chamber_run(2, 3);
  write_file("surf.dat", surf_dat("SRADIUS = 0.75", "A#\n", "AR > AR : x ; #\n"));
  EXPECT_NE(run_jex_in_place(error), 0);
  EXPECT_NE(error.find("surf.dat, line 7"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists("surf.out"));
  EXPECT_FALSE(std::filesystem::exists("jex.out"));
}

// The argon example with the model on its wafer: its ions and metastables
// strike the patch at SRADIUS with the fluxes of the fluid module's last call.
// Ions come back as argon; a metastable is quenched to argon on half of its
// hits and reflected on the other half, so nothing stays on the surface.
// The model runs in iteration 2, hands its tables to every wafer material,
// and the fluid module's call of iteration 3 applies them.
TEST_F(SurfRun, TheExampleWaferFeedsTheModelAndTheFluidTakesItsTables) {
  prepare_example();
  if (HasFatalFailure()) return;
  set_deck_option("ITERATIONS", "3, ISURF = 2");
  shorten_fluid_calls();
  if (HasFatalFailure()) return;
  write_file("surf.dat", surf_dat("SRADIUS = 3.0, NPART = 4000, DISTX = 0.1, DISTY = 0.1", "A#\n",
                                  "AR^ > AR : 1.0 ; #\nAR* > AR : 0.5 ; #\nAR* > AR* : 0.5 ; #\n"));
  CallTraceRecorder trace;
  std::string error;
  ASSERT_EQ(run_jex_in_place(error), 0) << error;
  EXPECT_TRUE(trace.stand_ins().empty());
  const std::string report = read_file("jex.out");
  EXPECT_EQ(report.find("NO FLUX AT SRADIUS"), std::string::npos) << "the wafer saw no flux at the patch";
  EXPECT_EQ(count_of(read_file("surf.out"), "RETURN FRACTIONS ON WAFER AFTER ITERATION #"), 1);

  const int wafer = workjexi5.IWAFER_MATIDX(1);
  ASSERT_GE(wafer, 1);
  const int ion = worksurfi1.ISPPLASMA(surf_species("AR^"));
  const int metastable = worksurfi1.ISPPLASMA(surf_species("AR*"));
  const int argon = worksurfi1.ISPPLASMA(surf_species("AR"));
  ASSERT_GT(ion, 0);
  ASSERT_GT(metastable, 0);
  ASSERT_GT(argon, 0);
  // Every ion returns as argon: none comes back as an ion.
  EXPECT_FLOAT_EQ(workjexr6.STICK(ion, wafer), 1.0f);
  ASSERT_EQ(workjexi5.NRETURN(ion, wafer), 1);
  EXPECT_EQ(workjexi4.IRETURN(ion, wafer, 1), argon);
  EXPECT_NEAR(workjexr6.FRACRET(ion, wafer, 1), 1.0, 1e-6);
  // Metastables: the two reactions split each impact's weight evenly, so
  // what does not come back as a metastable comes back as argon (no weight
  // stays on the patch). A metastable that collides in the gas layer on its
  // way down may return unquenched, one that bounces back may hit again: the
  // quenched share stays near the half of a single impact.
  const float stick = workjexr6.STICK(metastable, wafer);
  ASSERT_EQ(workjexi5.NRETURN(metastable, wafer), 1);
  EXPECT_EQ(workjexi4.IRETURN(metastable, wafer, 1), argon);
  EXPECT_NEAR(workjexr6.FRACRET(metastable, wafer, 1), stick, 1e-5);
  EXPECT_NEAR(stick, 0.5, 0.1);

  // The fluid module's last call applied the handed-back sticking on every
  // wafer point: the metastable flux into the wafer is that share of the flux
  // striking it.
  int points = 0;
  for (int p = workjexi2.IWAFER_FIRST; p <= workjexi2.IWAFER_LAST; ++p) {
    const int i = workjexi3.IPFLUXA(p, 1), j = workjexi3.IPFLUXA(p, 2);
    const double striking = workglobal.FLUXZW(i, j, metastable);
    if (!(std::abs(striking) > 0.0)) continue;
    EXPECT_NEAR(workfluidcircuit.FLUXZ(i, j, metastable) / striking, stick, 1e-5) << "wafer point " << p;
    ++points;
  }
  EXPECT_GT(points, 0);
}

TEST_F(SurfRun, TheBuiltProgramRunsTheModel) {
  write_chamber_run(2, 3);
  ASSERT_EQ(run_duvo(), 0) << read_file("stdout.txt");
  EXPECT_EQ(count_of(read_file("surf.out"), "RETURN FRACTIONS ON WAFER AFTER ITERATION #"), 1);
  EXPECT_TRUE(std::filesystem::exists("surf.pdt"));
  EXPECT_TRUE(std::filesystem::exists("TECPLOT2D_SURF.PDT"));
}

}  // namespace
}  // namespace duvo::test
