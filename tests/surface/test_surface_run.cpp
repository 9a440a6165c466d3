// The surface kinetics set-up run by the main program from a deck: the start
// of a run with jex_surface.dat beside jex.nam, its one-step surface pass, and
// the stops of bad input before the first iteration.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "call_trace.h"
#include "potential_arrays.h"
#include "run_fixture.h"
#include "surface/surface.h"
#include "workjexc3.h"
#include "workjexi3.h"
#include "workjexr6.h"
#include "workkin.h"
#include "worksf.h"

namespace duvo::test {
namespace {

struct SurfaceRun {
  int status = 0;
  std::string error;
  std::vector<std::string> calls;
  bool report_made = false;
  std::string report;
  std::string terminal;
};

// The small chamber with `surface` as jex_surface.dat and ISURFACE = -1 (one
// surface step after the set-up, then the end of the run).
SurfaceRun run_surface_deck(const std::string& surface, const std::map<std::string, std::string>& files = {}) {
  // Each run starts in an empty directory, as a user's fresh run does.
  for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(e.path());
  Deck d = meshed_deck();
  d.groups["DATAIN_MODULES"] = "ISURFACE = -1, ITERATIONS = 4";
  write_small_run(d);
  if (!surface.empty()) write_file("jex_surface.dat", surface);
  for (const auto& [name, text] : files) write_file(name, text);
  CallTraceRecorder trace;
  SurfaceRun r;
  r.status = run_jex_in_place(r.error, &r.terminal);
  r.calls = trace.calls();
  r.report_made = std::filesystem::exists("jex.out");
  if (r.report_made) r.report = read_file("jex.out");
  return r;
}

// Key fields of the surface blocks after a run.
struct SurfaceState {
  std::vector<int> path;  // i, j, face of every point
  std::vector<double> densities;
  int nspec = 0, nrxn = 0;
  bool operator==(const SurfaceState&) const = default;
};

SurfaceState state() {
  SurfaceState s;
  for (int n = 1; n <= worksfi1.NPATH_SF; ++n) {
    s.path.insert(s.path.end(), {worksfi1.IPATH_R(n), worksfi1.IPATH_Z(n), worksfi1.IDIREC(n)});
    for (int k = 1; k <= worksfi1.NSPEC_SF; ++k) s.densities.push_back(worksfd1.DENS_SF(n, k));
  }
  s.nspec = worksfi1.NSPEC_SF;
  s.nrxn = worksfi1.NRXN_SF;
  return s;
}

TEST(SurfaceRun, StartUpBuildsThePathAndTheMechanism) {
  ScratchDir dir;
  const SurfaceRun r = run_surface_deck(small_chamber_surface());
  ASSERT_EQ(r.status, 0) << r.error;
  const std::vector<std::string> expected{"readmesh", "siftit",  "check_input", "geomjex", "diag_path",
                                          "read_sf",  "wafer", "rerate_sf",   "diag_tec"};
  EXPECT_EQ(r.calls, expected);
  EXPECT_TRUE(r.report_made);
  // The substrate S borders the plasma at radial cells 5 and 6 (the wafer
  // covers 1-4), the focus ring F at 7 and 8: one chain of top faces.
  const SurfaceState first = state();
  EXPECT_EQ(first.path, (std::vector<int>{5, 1, 3, 6, 1, 3, 7, 1, 3, 8, 1, 3}));
  EXPECT_EQ(first.nspec, 4);
  EXPECT_EQ(first.nrxn, 2);
  // Silicon starts at 0.8 on the ring only, "M_" at 1 everywhere. The
  // step's reactions give back what they take; silicon, the one site
  // species, is normalised to the whole of the ring's sites.
  EXPECT_EQ(worksfd1.DENS_SF(1, 4), 0.0);
  EXPECT_EQ(worksfd1.DENS_SF(3, 4), 1.0);
  EXPECT_EQ(worksfd1.DENS_SF(2, 3), 1.0);
  EXPECT_EQ(worksfi1.ISFMAT(4), 2);
  // The plasma species of the deck's mechanism.
  EXPECT_EQ(worksfi1.IPLASMA_SF(2), 2);
  EXPECT_EQ(worksfi1.ICHARGE_SF(2), 1);

  // A second run in the same process builds the same path and mechanism.
  const SurfaceRun again = run_surface_deck(small_chamber_surface());
  ASSERT_EQ(again.status, 0) << again.error << again.terminal;
  EXPECT_EQ(state(), first);
}

TEST(SurfaceRun, ListingOfReturnSpeciesIsAPlannedEnd) {
  ScratchDir dir;
  std::string file = small_chamber_surface();
  file.replace(file.find("ISTEP = 100"), 11, "ISTEP = 100, IDEBUG_SF = 3");
  const SurfaceRun r = run_surface_deck(file);
  EXPECT_EQ(r.status, 0) << r.error;
  ASSERT_TRUE(r.report_made);
  EXPECT_NE(r.report.find(">                        :S        &    1.0          [ 1.000   @AR        !"),
            std::string::npos)
      << r.report;
  EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "rerate_sf"), 0);
}

TEST(SurfaceRun, BadInputStopsTheStartWithoutAReport) {
  ScratchDir dir;
  const std::string good = small_chamber_surface();
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  struct Case {
    const char* what;
    std::string file;
    std::string error;   // the error's text (or the terminal's), when the stop carries one
    std::string report;  // empty: the start is refused and leaves no report; else a line of it
    std::map<std::string, std::string> files = {};  // beside the deck
  };
  const std::string restart_2 = replaced("CDIAG = 'S', 'F'", "CDIAG = 'S', 'F', IRESTART_SF = 2");
  // One record of one value where the path of four points needs 32 bytes.
  const std::string short_record("\x08\0\0\0\0\0\0\0\0\0\0\0\x08\0\0\0", 16);
  const std::vector<Case> cases = {
      {"no jex_surface.dat", "", "jex_surface.dat", ""},
      {"an unknown key", replaced("ISTEP = 100", "ISTEPS = 100"), "ISTEPS", ""},
      {"an empty value field", replaced("SI:S ; 2.0 !", "SI:S ; !"), "jex_surface.dat, line 13", ""},
      {"a gas species the plasma does not know", replaced("AR^:G", "XE^:G"), "", ""},
      // The roles are checked by the surface step itself, after the start.
      {"no polymer for special number 195", replaced("0.1 0.0 0.0 1.0 ; 0 !", "0.1 0.0 0.0 1.0 ; 195 !"), "",
       "     BUT THERE IS NO POLYMER SPECIES ***"},
      {"a path material that is not in the mesh", replaced("CDIAG = 'S', 'F'", "CDIAG = 'S', 'Q'"), "", ""},
      // The surface restart file to be read is checked before the first
      // iteration, against this run's path and mechanism.
      {"no surface_old.res", restart_2, "surface_old.res: IRESTART_SF = 2 in jex_surface.dat reads", ""},
      {"a surface_old.res of another path", restart_2,
       "surface_old.res: record 1 (density of AR) holds 8 bytes; this run's path of 4 points needs 32", "",
       {{"surface_old.res", short_record}}},
      // The profiles file that the surface step creates is already there.
      {"a leftover profiles file", good, "TECPLOT_SURFACE.PDT  (surface kinetics profiles)", "",
       {{"TECPLOT_SURFACE.PDT", "old\n"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SurfaceRun r = run_surface_deck(c.file, c.files);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE((r.error + r.terminal).find(c.error), std::string::npos) << r.error << r.terminal;
    if (c.report.empty()) {
      EXPECT_FALSE(r.report_made) << "a refused start leaves no report";
    } else {
      EXPECT_NE(r.report.find(c.report), std::string::npos) << r.report;
    }
    EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "run_iterations"), 0);
  }
}

// Metastable argon adsorbed on the wafer's sites and desorbed again as
// ground-state argon: a coverage that changes from step to step.
std::string adsorbing_wafer(const std::string& restart = "") {
  return "Metastable argon adsorbed on the wafer\n"
         " &DATAIN_DIAGNOSTICS IDIAG = 2, CDIAG = 'W', 'F'" + restart + " /\n"
         " &DATAIN_SURFACE ISURFMATS = 1, CSURFMAT = 'W', TINTERVAL = 1.0E-3, ISTEP = 100,\n"
         "    XRELAXATION_FREQ = 100.0 /\n"
         "$INIT_SF\nW wafer\nSI:1.0;\n#\n$END_INIT\n"
         "$START_CHEM\nAR:G ; 0.0 !\nAR*:G ; 0.0 !\nSI:S ; 1.0 !\nARS:S ; 1.0 !\n*\n"
         "AR* + SI > ARS : 0.5 0.0 0.0 1.0 ; 0 !\nARS > AR + SI : 1.0 0.0 0.0 1.0 ; 203 !\n$END_CHEM\n";
}

// The wafer's coverage after a short run of the example with `iterations`
// (and the run restart file `restart` when given); the run's jex1.res.
std::vector<double> wafer_coverage(const std::string& iterations, const std::string& restart, std::string& written) {
  std::vector<double> theta;
  ScratchDir dir;
  prepare_example();
  set_deck_option("ITERATIONS", iterations + ", ISURFACE = 1");
  shorten_fluid_calls();
  write_file("jex_surface.dat", adsorbing_wafer());
  if (!restart.empty()) write_file("restart.file", restart);
  std::string error;
  EXPECT_EQ(run_jex_in_place(error), 0) << error;
  for (int p = 1; p <= worksfi1.NPATH_SF; ++p) theta.push_back(worksfd1.DENS_SF(p, 4));
  written = std::filesystem::exists("jex1.res") ? read_file("jex1.res") : "";
  return theta;
}

// A run continued from the run restart file of a saved run starts from the
// saved surface coverage, not from the one its own first step gave.
TEST(SurfaceRun, RestartedRunContinuesWithTheSavedCoverage) {
  std::string restart, unused;
  const std::vector<double> saved = wafer_coverage("3", "", restart);
  ASSERT_FALSE(restart.empty());
  const std::vector<double> fresh = wafer_coverage("2", "", unused);
  const std::vector<double> continued = wafer_coverage("2, IRESTART = 1", restart, unused);
  ASSERT_EQ(saved.size(), 15u);
  ASSERT_EQ(continued.size(), saved.size());
  for (std::size_t p = 0; p < saved.size(); ++p) {
    EXPECT_GT(saved[p], 0.0);
    EXPECT_EQ(continued[p], saved[p]) << p;
    EXPECT_NE(fresh[p], saved[p]) << "the saved coverage must differ from a first step's for the test to tell";
  }
}

// In the rf-bias mode the fluid call averages the surface fluxes over its
// window (the last rf period): modes 1, 2 at every step of the window, 3 at
// the end, and no mode 4.
TEST(SurfaceRun, RfBiasedCallAveragesTheSurfaceFluxes) {
  ScratchDir dir;
  prepare_example();
  if (HasFatalFailure()) return;
  set_deck_option("ITERATIONS", "2, ISURFACE = 1, IRIE = 1");
  set_deck_option("DTPOS", "1.4749262536873156E-7");
  if (HasFatalFailure()) return;
  write_file("jex_surface.dat", adsorbing_wafer());
  std::string error;
  CallTraceRecorder trace;
  ASSERT_EQ(run_jex_in_place(error), 0) << error;
  EXPECT_TRUE(trace.stand_ins().empty());
  std::vector<std::string> steps;
  int averaged = 0;
  for (const auto& c : trace.calls()) {
    if (c == "flux_sf_calc(2)") {
      if (averaged++ == 0) steps.push_back(c);
    } else if (c.starts_with("flux_sf_calc") || c == "rerate_sf") {
      steps.push_back(c);
    }
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"flux_sf_calc(1)", "flux_sf_calc(2)", "flux_sf_calc(3)", "rerate_sf"}));
  EXPECT_GT(averaged, 1);
  // The averages of a flux that reaches every wafer point.
  for (int p = 1; p <= worksfi1.NPATH_SF; ++p) EXPECT_GT(worksfd1.FLUX_SF(p, 2), 0.0) << p;
}

// The argon example with a surface mechanism on its wafer: metastable argon
// is quenched back to ground-state argon on half of its hits there (on every
// hit elsewhere). The whole program runs the surface step in every
// iteration but the last, calls no stand-in, hands the sticking back to the
// wall table that the fluid module's next call applies, and writes the
// profiles file that VTK's Tecplot reader opens.
TEST(SurfaceRun, ArgonExampleRunsWithTheSurfaceKineticsOnItsWafer) {
  ScratchDir dir;
  prepare_example();
  if (HasFatalFailure()) return;
  set_deck_option("ITERATIONS", "3, ISURFACE = 1");
  set_deck_option("ITECPLOT", "1");
  shorten_fluid_calls();
  if (HasFatalFailure()) return;
  write_file("jex_surface.dat",
             "Metastable argon on the wafer\n"
             " &DATAIN_DIAGNOSTICS IDIAG = 2, CDIAG = 'W', 'F' /\n"
             " &DATAIN_SURFACE ISURFMATS = 1, CSURFMAT = 'W', TINTERVAL = 1.0E-3, ISTEP = 100 /\n"
             "$INIT_SF\nW wafer\nSI:1.0;\n#\n$END_INIT\n"
             "$START_CHEM\nAR:G ; 0.0 !\nAR*:G ; 0.0 !\nSI:S ; 1.0 !\n*\n"
             "AR* + SI > AR + SI : 0.5 0.0 0.0 1.0 ; 0 !\n$END_CHEM\n");
  std::string error;
  CallTraceRecorder trace;
  ASSERT_EQ(run_jex_in_place(error), 0) << error;
  std::string stand_ins;
  for (const auto& s : trace.stand_ins()) stand_ins += s + " ";
  EXPECT_TRUE(trace.stand_ins().empty()) << stand_ins;
  // Each kinetics call with the surface step clears the fluxes at the start
  // of its fluid call and, outside the rf averaging, takes those of the last
  // step at its end; the last iteration has no surface step.
  std::vector<std::string> steps;
  for (const auto& c : trace.calls())
    if (c.starts_with("flux_sf_calc") || c == "rerate_sf" || c == "diag_tec" || c.starts_with("iteration"))
      steps.push_back(c);
  const std::vector<std::string> expected{"iteration 1", "flux_sf_calc(1)", "flux_sf_calc(4)", "rerate_sf",
                                          "diag_tec",    "iteration 2",     "flux_sf_calc(1)", "flux_sf_calc(4)",
                                          "rerate_sf",   "diag_tec",        "iteration 3",     "diag_tec"};
  EXPECT_EQ(steps, expected);

  // The wall table of the wafer: AR* sticks on half its hits and comes back
  // as AR for that half; other materials keep the mechanism's values.
  int wafer = 0, ring = 0;
  for (int m = 1; m <= workjexi3.IMATS; ++m) {
    if (workjexc3.CMATSA(m) == "W") wafer = m;
    if (workjexc3.CMATSA(m) == "F") ring = m;
  }
  ASSERT_GT(wafer, 0);
  ASSERT_GT(ring, 0);
  const int arm = 2;
  EXPECT_EQ(workjexr6.STICK(arm, wafer), 0.5f);
  EXPECT_EQ(workjexr6.FRACRET(arm, wafer, 1), 0.5f);
  EXPECT_EQ(workjexr6.STICK(arm, ring), 1.0f);
  // The fluid module's last call took it: the AR* flux into the wafer is half
  // of what strikes it, into the ring all of it.
  auto taken = [&](int p) {
    const PathFace f = path_face(p);
    return workfluidcircuit.FLUXZ(f.fi, f.fj, arm) / workglobal.FLUXZW(f.fi, f.fj, arm);
  };
  int on_wafer = 0;
  for (int p = 1; p <= worksfi1.NPATH_SF; ++p) {
    if (workjexi3.IMESHM(worksfi1.IPATH_R(p), worksfi1.IPATH_Z(p)) != workjexi3.IMATSA(wafer)) continue;
    ASSERT_EQ(worksfi1.IDIREC(p), 3);
    EXPECT_NEAR(taken(p), 0.5, 1e-6) << p;
    ++on_wafer;
  }
  EXPECT_EQ(on_wafer, 15);
  // The ring's top faces, from the fluid module's own list of them.
  const int ring_faces = workjexi3.IPATHLOCS(ring, 3);
  ASSERT_GT(ring_faces, 0);
  for (int l = 1; l <= ring_faces; ++l) {
    const int i = workjexi3.IPFLUX(l, 1, ring, 3), j = workjexi3.IPFLUX(l, 2, ring, 3);
    EXPECT_NEAR(workfluidcircuit.FLUXZ(i, j, arm) / workglobal.FLUXZW(i, j, arm), 1.0, 1e-6) << l;
  }
  EXPECT_NE(read_file("jex.out").find("RESULTS OF SURFACE KINETICS MODULE:"), std::string::npos);

  // The profiles file: VTK's reader finds its variables, in order, and the
  // zone of the last iteration (rewritten by each call). Its one coordinate
  // along the path gives the reader no points, as with the 1-D result file.
  const std::string cmd = std::string("/usr/bin/python3 ") + DUVO_SOURCE_DIR +
                          "/tools/tecplot_vtk_summary.py TECPLOT_SURFACE.PDT > vtk.txt 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "python3-vtk9 is installed by scripts/deps.sh";
  const std::string vtk = read_file("vtk.txt");
  std::size_t at = 0;
  for (std::string name : {"L [CM]", "F-AR", "F-AR*", "F-AR+", "F-E", "SF-SI", "SURFRATE", "POT-SF", "VDROP-SF",
                           "IDIREC", "ISFMAT"}) {
    name.resize(name.starts_with("SF-") ? 13 : name.starts_with("F-") ? 12 : name.starts_with("L ") ? 6 : 10, ' ');
    at = vtk.find("VAR " + name + "\n", at);
    ASSERT_NE(at, std::string::npos) << name << "\n" << vtk;
  }
  EXPECT_NE(vtk.find("TITLE ITER=   3\n"), std::string::npos) << vtk;
}

}  // namespace
}  // namespace duvo::test
