// The bundled example deck: the iteration banners, the report blocks and the
// CPU time lines of every iteration in jex.out of the built program, and the
// balances of its converged plasma.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/fortran_format.h"
#include "call_trace.h"
#include "cf/charged.h"
#include "chem/heavy_species.h"
#include "potential_arrays.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workkin.h"
#include "worktarsel.h"
#include "workvok.h"
#include "run_fixture.h"
#include "test_support.h"
#include "workservices.h"

namespace duvo {
namespace {

using test::ProcessRun;

// The iteration numbers of the CPU time lines, in order.
std::vector<std::string> cpu_lines(const std::vector<std::string>& lines) {
  std::vector<std::string> its;
  const std::string head = "     ITERATION ";
  for (const auto& l : lines) {
    if (l.rfind(head, 0) == 0 && l.find("- CPU TIME THIS ITERATION=") == head.size() + 4)
      its.push_back(l.substr(head.size(), 4));
  }
  return its;
}

// The last line of the report. A run takes seconds (more under the
// sanitizers): its layout, not its figure, is what holds.
bool time_used_line(const std::string& line) {
  return std::regex_match(line, std::regex(R"(     COMPUTER TIME USED:  0: 0:[ \d]\d:[ \d]\d \(DAYS:HOURS:MINS:SECS\))"));
}

TEST(ExampleRun, ShortRunReportsEveryIteration) {
  test::ScratchDir dir;
  test::prepare_example();
  if (HasFatalFailure()) return;
  test::set_deck_option("ITERATIONS", "3");
  test::shorten_fluid_calls();
  if (HasFatalFailure()) return;
  const ProcessRun p = test::run_program();
  ASSERT_EQ(p.status, 0) << p.err;
  const auto lines = test::read_lines("jex.out");
  EXPECT_EQ(cpu_lines(lines), (std::vector<std::string>{"   1", "   2", "   3"}));
  int banners = 0, totals = 0;
  for (const auto& l : lines) {
    banners += l.rfind("  ITERATION=", 0) == 0;
    totals += l == "   TOTAL POWER DEPOSITION              ";
  }
  EXPECT_EQ(banners, 3);
  EXPECT_EQ(totals, 3);
  EXPECT_NE(p.out.find("     ITERATION    3- CPU TIME THIS ITERATION="), std::string::npos);
  EXPECT_TRUE(time_used_line(lines.back())) << lines.back();
}

// The end of the report counts the potential solves that stopped at their
// iteration limit: none with the example's sparse potential solve, and
// some when point relaxation gets ten iterations a solve. (A single one
// leaves the potential so far from a solution that the electrons heat out
// of physics within the first iteration, and the run is stopped for that.)
TEST(ExampleRun, EndOfRunCountsUnconvergedPotentialSolves) {
  const std::string warning = " potential solves of the run did not converge;";
  for (const bool relaxation : {false, true}) {
    test::ScratchDir dir;
    test::prepare_example();
    if (HasFatalFailure()) return;
    test::set_deck_option("ITERATIONS", "1");
    test::shorten_fluid_calls();
    if (relaxation) {
      test::set_deck_option("IPOISSON_SPARSE", "0");
      test::set_deck_option("DTKINMAX", "1.0E-8, ITMAX = 10");
    }
    if (HasFatalFailure()) return;
    const ProcessRun p = test::run_program();
    ASSERT_EQ(p.status, 0) << p.err;
    const std::string report = test::read_file("jex.out");
    const auto at = report.find(warning);
    if (!relaxation) {
      EXPECT_EQ(at, std::string::npos) << report.substr(report.size() > 600 ? report.size() - 600 : 0);
      continue;
    }
    ASSERT_NE(at, std::string::npos) << report.substr(report.size() > 600 ? report.size() - 600 : 0);
    // "     N of      M": solves of the run stopped at ITMAX = 10.
    const std::string line = report.substr(report.rfind('\n', at) + 1, at - report.rfind('\n', at) - 1);
    std::istringstream in(line);
    long unconverged = 0, solves = 0;
    std::string of;
    in >> unconverged >> of >> solves;
    EXPECT_EQ(of, "of") << line;
    EXPECT_GT(solves, 10) << line;
    EXPECT_GT(unconverged, 0) << line;
    EXPECT_LE(unconverged, solves) << line;
  }
}

// The example's argon plasma run in-process to a looser convergence than the
// bundled deck asks: it converges, calls no stand-in, and at the end keeps
// the balances a steady plasma must keep.
//  - Power: the collisional power of the fluid electrons equals the
//    requested 300 W within 1 %.
//  - Ions: the volume integral of the ion source equals the ion flux leaving
//    the plasma through its boundary faces within 2 %.
//  - Against the global model of an argon discharge of the same plasma zone
//    (Lieberman & Lichtenberg, Principles of Plasma Discharges and Materials
//    Processing, 2nd ed., sec. 10.2; tools/argon_global_model.py gives
//    Te = 2.66 eV and n0 = 2.33e11 cm^-3 for R = 14 cm, l = 8 cm, 10 mTorr,
//    325 K, 300 W): bulk Te within 2 to 4.5 eV, the peak electron density
//    within a third and three times n0.
// Under the sanitizers the run is ten times slower and more: there three
// short iterations are run, for the memory and arithmetic checks and the
// calls.
TEST(ExampleRun, ConvergedArgonPlasmaKeepsItsBalances) {
  test::ScratchDir dir;
  test::prepare_example();
  if (HasFatalFailure()) return;
#ifdef DUVO_BOUNDS_CHECK
  constexpr bool kWholeRun = false;
#else
  constexpr bool kWholeRun = true;
#endif
  test::set_deck_option("CONVERGE", "1.0E-3");
  test::set_deck_option("ITERATIONS", kWholeRun ? "80" : "3");
  if (!kWholeRun) test::shorten_fluid_calls();
  if (HasFatalFailure()) return;
  std::string error;
  CallTraceRecorder trace;
  ASSERT_EQ(test::run_jex_in_place(error), 0) << error;
  std::string stand_ins;
  for (const auto& s : trace.stand_ins()) stand_ins += s + " ";
  EXPECT_TRUE(trace.stand_ins().empty()) << stand_ins;
  if (!kWholeRun) return;

  const auto lines = test::read_lines("jex.out");
  bool converged = false;
  double requested = 0.0, collisional = 0.0;
  for (const auto& l : lines) {
    converged |= l.find("DUVO IS ENDING BASED ON GLOBAL CONVERGENCE") != std::string::npos;
    if (l.rfind("     NORMALIZATION POWER", 0) == 0) requested = std::stod(l.substr(40));
    if (l.rfind("     J x E (COLLISIONAL) FROM KINETICS", 0) == 0) collisional = std::stod(l.substr(40));
  }
  EXPECT_TRUE(converged);
  EXPECT_DOUBLE_EQ(requested, 300.0);
  EXPECT_NEAR(collisional, requested, 0.01 * requested);

  // Ions: production against the loss through the plasma's boundary faces.
  const test::IonLoss ions_balance = test::ion_loss();
  ASSERT_GT(ions_balance.produced, 0.0);
  EXPECT_NEAR(ions_balance.lost, ions_balance.produced, 0.02 * ions_balance.produced)
      << "ions produced " << ions_balance.produced << " /s, lost " << ions_balance.lost << " /s";
  const Workjexi1& i1 = workjexi1;
  const Workchemd3& k1 = workchemd3;
  int ion = 0;
  for (int k = 1; k <= workjexi4.ISNUM; ++k)
    if (i1.ICHARGE(k) == 1) ion = k;
  const auto& FR = workfluidcircuit.FLUXR;
  const auto& FZ = workfluidcircuit.FLUXZ;
  ASSERT_GT(ion, 0);

  // Charge: the electrode count of the last step takes the conduction
  // current of each face beside a material from the step's species fluxes
  // (e sum q flux, sign +1 into a material on the +r or +z side); and in the
  // steady state the walls that collect charge (every material but the
  // floating window) take as many electrons as ions: their net charge is a
  // small part of the ions' alone.
  const Workkini1& ki = workkini1;
  const double dt = workkind3.DTSTEP;
  double net = 0.0, ions = 0.0;
  for (int n = 1; n <= 16; ++n) {
    double expected = 0.0;
    for (int s = 1; s <= 4; ++s)
      for (int l = 1; l <= std::clamp(ki.NBIASLOCS(s, n), 0, IPATHDIM); ++l) {
        const int i = ki.IBIASLOCS(1, l, s, n), j = ki.IBIASLOCS(2, l, s, n);
        const bool radial = s <= 2;
        const double A = radial ? workjexr2.AREARP(i, j) : workjexr2.AREAZ(i, j);
        const double sigma = s == 1 || s == 3 ? 1.0 : -1.0;
        double current = 0.0;
        for (int k = 1; k <= workjexi4.ISNUM; ++k)
          current += i1.ICHARGE(k) * 1.6e-19 * (radial ? FR(i, j, k) : FZ(i, j, k));
        expected += sigma * A * dt * current;
        ions += std::abs(A * dt * 1.6e-19 * (radial ? FR(i, j, ion) : FZ(i, j, ion)));
      }
    EXPECT_NEAR(workchemd1.QMAT(n), expected, 1e-9 * std::abs(expected) + 1e-30) << "material " << n;
    net += workchemd1.QMAT(n);
  }
  ASSERT_GT(ions, 0.0);
  EXPECT_LT(std::abs(net), 0.05 * ions) << "net " << net << " C, ions " << ions << " C in the step";

  // The bulk: nodes at more than half the peak electron density.
  double ne_max = 0.0, te_sum = 0.0, te_weight = 0.0;
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i)
      if (i1.IPLASMA(i, j) == 1) ne_max = std::max(ne_max, k1.DEN(i, j, workservicesi1.IESPEC));
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i) {
      const double ne = k1.DEN(i, j, workservicesi1.IESPEC);
      if (i1.IPLASMA(i, j) != 1 || ne < 0.5 * ne_max) continue;
      te_sum += ne * vok_electron_temperature.TEFL(i, j);
      te_weight += ne;
    }
  ASSERT_GT(te_weight, 0.0);
  const double te_bulk = te_sum / te_weight;
  EXPECT_GE(te_bulk, 2.0);
  EXPECT_LE(te_bulk, 4.5);
  EXPECT_GE(ne_max, 2.33e11 / 3.0);
  EXPECT_LE(ne_max, 2.33e11 * 3.0);

  // Walls: the quartz window (Q) and the wafer (W) float. Electrons reach
  // them over the sheath, so each settles where the electron flux over the
  // drop equals the ions' Bohm flux: some (kTe/2e) ln(M/(2 pi m)) = 4.7 kTe/e
  // below its plasma node in argon (Lieberman & Lichtenberg, eq. (10.2.4)),
  // with Te the plasma mean the sheath model takes. Every such point stays
  // below its plasma node by a few kTe/e, not by none and not by tens.
  const double te = workcfcharged.TEAVG;
  ASSERT_GT(te, 0.0);
  int floating = 0;
  double spot_max = 0.0;
  for (int b = 1; b <= workjexi3.NBNDPT; ++b) {
    SheathFace f;
    ASSERT_TRUE(sheath_face(b, f));
    spot_max = std::max(spot_max, static_cast<double>(workcffields.SPOTMAX(b)));
    // The material code of the wall vertex: its material number's index.
    std::string code;
    for (int k = 1; k <= workjexi3.IMATS; ++k)
      if (workjexi3.IMATSA(k) == workjexi3.IMESH(f.iw, f.jw)) code = workjexc3.CMATSA(k).str();
    if (code != "Q" && code != "W") continue;
    ++floating;
    const double drop = workkind2.PHI(f.ip, f.jp) - workkind2.PHI(f.iw, f.jw);
    // The output's sheath tables carry the sheath model's drop of the point
    // (what the potential solve put between its nodes), the largest drop of
    // the call at least the mean, and a thickness within the point's cell.
    const Workcffields& tab = workcffields;
    EXPECT_NEAR(tab.SPOTAVE(b), drop, 1e-4 * drop) << code << " point " << b;
    EXPECT_GE(tab.SPOTMAX(b), tab.SPOTAVE(b)) << code << " point " << b;
    EXPECT_GT(tab.STHKAVE(b), 0.0f) << code << " point " << b;
    EXPECT_LE(tab.STHKAVE(b), std::max(workjexr2.DRC(f.iw), workjexr2.DZC(f.jw))) << code << " point " << b;
    EXPECT_GT(drop, 3.0 * te) << code << " wall node (" << f.iw << ", " << f.jw << ")";
    EXPECT_LT(drop, 6.5 * te) << code << " wall node (" << f.iw << ", " << f.jw << ")";
  }
  EXPECT_GT(floating, 20);

  // The wafer: the steady run hands the ions' flux onto each wafer point to
  // the plot file and the surface models. Ions leave the plasma at about the
  // Bohm speed u_B = sqrt(e Te / M) (Lieberman & Lichtenberg, eq. (6.2.6)):
  // the flux onto each point over the ion density of the plasma node above
  // it is u_B within 10 %.
  const int first = workjexi2.IWAFER_FIRST, last = workjexi2.IWAFER_LAST;
  ASSERT_GE(last, first);
  ASSERT_GT(workjexi2.IWAFERMAT, 0);
  const double u_bohm = std::sqrt(1.602176634e-19 * te / (39.95 * 1.66053907e-27)) * 100.0;  // cm/s
  for (int p = first; p <= last; ++p) {
    const int i = workjexi3.IPFLUXA(p, 1), j = workjexi3.IPFLUXA(p, 2);
    const double flux = -workchemr2.WFLUXAVE(p - first + 1, ion);
    const double speed = flux / k1.DEN(i, j + 1, ion);
    EXPECT_GT(speed, 0.9 * u_bohm) << "wafer point " << p;
    EXPECT_LT(speed, 1.1 * u_bohm) << "wafer point " << p;
  }
  // The plot file shows the sheath tables: its sheath-drop column peaks at
  // the largest drop of any wall point, printed to four digits.
  const auto plot = test::tecplot_block("TECPLOT2D.PDT");
  ASSERT_EQ(plot.count("SPOT-MAX"), 1u);
  const auto& column = plot.at("SPOT-MAX");
  const double plotted = *std::max_element(column.begin(), column.end());
  EXPECT_NEAR(plotted, spot_max, 1e-3 * spot_max);
  // No column of the plot file is zero everywhere but the power the
  // electrostatic field takes over an rf period: the chamber has no
  // rf-biased electrode (IRIE = 0), so its field is static within a call
  // (the coil's power is POW-JEX).
  std::vector<std::string> zero;
  for (const auto& [name, values] : plot)
    if (std::all_of(values.begin(), values.end(), [](double v) { return v == 0.0; })) zero.push_back(name);
  EXPECT_EQ(zero, (std::vector<std::string>{"POW-RF", "POW-RF-E"}));
}

// The inductive power map of the field solve (plasma power density of all
// coil sets, power density and field amplitude of the coil set) over the
// plasma zone's cells, in one list.
std::vector<float> power_map() {
  std::vector<float> v;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) {
      v.push_back(worktarselr3.POWPLASTOT(i, j));
      v.push_back(worktarselr2.POWCELL(i, j, 1));
      v.push_back(worktarselr1.ETHAMP(i, j, 1));
    }
  return v;
}

// A run of three short iterations, then a run continued from its jex1.res:
// at the end of its first iteration (where it reads the file) the continued
// run holds the power map of the saved run, and not the one its own first
// field solve gave it.
TEST(ExampleRun, RestartedRunHasThePowerMapOfTheSavedRun) {
  // Runs the example's short calls for `iterations` (with the restart file
  // of `restart` when it is given) in a fresh folder; returns its power map
  // and its jex1.res.
  const auto run = [&](const std::string& iterations, const std::string& restart, std::vector<float>& map,
                       std::string& written) {
    test::ScratchDir dir;
    test::prepare_example();
    if (HasFatalFailure()) return;
    test::set_deck_option("ITERATIONS", iterations);
    test::shorten_fluid_calls();
    if (HasFatalFailure()) return;
    if (!restart.empty()) test::write_file("restart.file", restart);
    std::string error;
    ASSERT_EQ(test::run_jex_in_place(error), 0) << error;
    map = power_map();
    written = test::read_file("jex1.res");
  };
  std::vector<float> saved, fresh, continued;
  std::string restart, unused;
  run("3", "", saved, restart);
  if (HasFatalFailure()) return;
  run("1", "", fresh, unused);
  if (HasFatalFailure()) return;
  run("1, IRESTART = 1", restart, continued, unused);
  if (HasFatalFailure()) return;
  ASSERT_EQ(continued.size(), saved.size());
  // Each of the three quantities against its own peak.
  for (std::size_t q = 0; q < 3; ++q) {
    SCOPED_TRACE(q == 0 ? "POWPLASTOT" : q == 1 ? "POWCELL" : "ETHAMP");
    float peak = 0.0f, off_saved = 0.0f, off_fresh = 0.0f;
    for (std::size_t k = q; k < saved.size(); k += 3) {
      peak = std::max(peak, std::abs(saved[k]));
      off_saved = std::max(off_saved, std::abs(continued[k] - saved[k]));
      off_fresh = std::max(off_fresh, std::abs(fresh[k] - saved[k]));
    }
    ASSERT_GT(peak, 0.0f);
    EXPECT_LE(off_saved, 1e-6f * peak);
    EXPECT_GT(off_fresh, 1e-3f * peak) << "the saved map must differ from a first iteration's for the test to tell";
  }
}

// The example with the electron momentum equation from the second
// iteration on (no sheath model, conduction currents in the materials),
// three short fluid calls: the coupled solve runs on
// every step and the plasma stays a plasma. Its bulk is quasi-neutral: the
// Debye length there (about 0.03 mm at 3 eV and 1e11 cm^-3) is far below
// the 0.5 cm cells, so by Gauss's law a field of tens of V/cm across a cell
// is carried by a charge imbalance below 1e-4 of the density; 1 % allows
// for the fields the start from rest drives.
TEST(ExampleRun, ElectronMomentumKeepsTheShortRunQuasiNeutral) {
  if (ISIZEPARAM13 != 1) GTEST_SKIP() << "electron-momentum store not sized in this build (ISIZEPARAM13 = 0)";
  test::ScratchDir dir;
  test::prepare_example();
  if (HasFatalFailure()) return;
  // The momentum equation from iteration 2; in iteration 3 the neutral
  // momentum equation starts and the electrons drag on the moving gas.
  test::set_deck_option("ISHEATH", "0, ICONDUCTION = 1, IEMOM = 2, NMOM = 3");
  test::set_deck_option("ITERATIONS", "3");
  test::shorten_fluid_calls();
  if (HasFatalFailure()) return;
  std::string error;
  CallTraceRecorder trace;
  const int status = test::run_jex_in_place(error);
  if (status != 0) {
    const std::string report = test::read_file("jex.out");
    FAIL() << error << report.substr(report.size() > 2000 ? report.size() - 2000 : 0);
  }
  EXPECT_TRUE(trace.stand_ins().empty());
  EXPECT_NE(std::find(trace.calls().begin(), trace.calls().end(), "emom_es_sparse"), trace.calls().end());

  const Workjexi1& i1 = workjexi1;
  const auto& n = workchemd3.DEN;
  const int e = workservicesi1.IESPEC;
  int ion = 0;
  for (int k = 1; k <= workjexi4.ISNUM; ++k)
    if (i1.ICHARGE(k) == 1) ion = k;
  ASSERT_GT(ion, 0);
  double ne_max = 0.0;
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i) {
      if (i1.IPLASMA(i, j) != 1) continue;
      ASSERT_TRUE(std::isfinite(n(i, j, e)) && n(i, j, e) >= 0.0) << i << " " << j << ": " << n(i, j, e);
      ne_max = std::max(ne_max, n(i, j, e));
    }
  ASSERT_GT(ne_max, 1e10);
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i)
      if (i1.IPLASMA(i, j) == 1 && n(i, j, e) >= 0.5 * ne_max) {
        EXPECT_NEAR(n(i, j, e), n(i, j, ion), 0.01 * n(i, j, ion)) << "node " << i << " " << j;
      }
}

// A deck without the electron momentum equation, restarted from the file of
// a run that had it: the file's start iteration switches the equation on
// from iteration 2 (restored, not the deck's), so the run checks the options
// and fills the implicit-electron store after the read. Without that store
// the coupled system had no electron unknowns: every solve failed, each step
// was halved to its last attempt, and the run went on in steps of 1e-16 s.
// A deck whose options do not allow the equation stops after the read,
// naming IEMOM and the file.
TEST(ExampleRun, ElectronMomentumSwitchedOnByTheRestartFileIsSetUp) {
  if (ISIZEPARAM13 != 1) GTEST_SKIP() << "electron-momentum store not sized in this build (ISIZEPARAM13 = 0)";
  // The example with `models` (its ISHEATH and what follows on that line)
  // for `iterations`, from `restart` when it is given; returns the status.
  struct Ran {
    int status = 0;
    std::string error, terminal, report, written;
    bool momentum_solved = false;
  };
  const auto run = [&](const std::string& models, const std::string& iterations, const std::string& restart) {
    Ran r;
    test::ScratchDir dir;
    test::prepare_example();
    if (HasFatalFailure()) return r;
    test::set_deck_option("ISHEATH", models);
    test::set_deck_option("ITERATIONS", iterations);
    test::shorten_fluid_calls();
    if (HasFatalFailure()) return r;
    if (!restart.empty()) test::write_file("restart.file", restart);
    CallTraceRecorder trace;
    r.status = test::run_jex_in_place(r.error, &r.terminal);
    r.report = test::read_file("jex.out");
    if (std::filesystem::exists("jex1.res")) r.written = test::read_file("jex1.res");
    r.momentum_solved =
        std::find(trace.calls().begin(), trace.calls().end(), "emom_es_sparse") != trace.calls().end();
    return r;
  };
  const Ran saved = run("0, ICONDUCTION = 1, IEMOM = 2", "2", "");
  ASSERT_EQ(saved.status, 0) << saved.error << saved.terminal;
  ASSERT_TRUE(saved.momentum_solved);

  const Ran continued = run("0, ICONDUCTION = 1", "2, IRESTART = 1", saved.written);
  ASSERT_EQ(continued.status, 0) << continued.error << continued.terminal;
  EXPECT_EQ(workjexi2.IEMOM, 2);
  EXPECT_NE(continued.report.find("IEMOM =   2 from restart.file (   0 in the deck): the electron momentum option "
                                  "is set up."),
            std::string::npos);
  EXPECT_TRUE(continued.momentum_solved);
  EXPECT_EQ(continued.report.find("Solver did not converge"), std::string::npos);
  const Workjexi1& i1 = workjexi1;
  const auto& n = workchemd3.DEN;
  const int e = workservicesi1.IESPEC;
  double ne_max = 0.0;
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i)
      if (i1.IPLASMA(i, j) == 1) {
        ASSERT_TRUE(std::isfinite(n(i, j, e)) && n(i, j, e) >= 0.0) << i << " " << j << ": " << n(i, j, e);
        ne_max = std::max(ne_max, n(i, j, e));
      }
  EXPECT_GT(ne_max, 1e10);

  // Conduction off: the momentum equation needs the materials' currents.
  const Ran refused = run("0, ICONDUCTION = 0", "2, IRESTART = 1", saved.written);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.report.find("ICONDUCTION <= 0 and IEMOM > 0"), std::string::npos);
  EXPECT_NE(refused.report.find("restart.file switches the electron momentum option on: IEMOM =   2 from the file,"),
            std::string::npos);
  EXPECT_FALSE(refused.momentum_solved);
}

// The example (sheath model from iteration 1) continued from its restart
// file by a deck without the sheath model: the file switches the model on
// from iteration 2, and the continued run is the same, to the last bit of its
// own restart file, as one whose deck asks for the model from iteration 2.
// Without the set-up after the read the model ran without its map of wall
// points and its starting sheath voltages (the densities moved by 0.1 % in
// the first iteration) and without the thin-sheath switch that start-up
// turns on with it.
TEST(ExampleRun, SheathModelSwitchedOnByTheRestartFileIsSetUp) {
  const auto run = [&](const std::string& sheath, const std::string& iterations, const std::string& restart,
                       std::string& written, std::string& report) {
    test::ScratchDir dir;
    test::prepare_example();
    if (HasFatalFailure()) return;
    test::set_deck_option("ISHEATH", sheath);
    test::set_deck_option("ITERATIONS", iterations);
    test::shorten_fluid_calls();
    if (HasFatalFailure()) return;
    if (!restart.empty()) test::write_file("restart.file", restart);
    std::string error, terminal;
    ASSERT_EQ(test::run_jex_in_place(error, &terminal), 0) << error << terminal;
    written = test::read_file("jex1.res");
    report = test::read_file("jex.out");
  };
  std::string saved, restored, asked, report, unused;
  run("1", "2", "", saved, unused);
  if (HasFatalFailure()) return;
  run("0", "2, IRESTART = 1", saved, restored, report);
  if (HasFatalFailure()) return;
  EXPECT_EQ(workjexi2.ISHEATH, 2);
  EXPECT_NE(report.find("ISHEATH =   2 from restart.file (   0 in the deck): the sheath model is set up."),
            std::string::npos);
  // The start-up's correction of the thin-sheath switch, made for the
  // restored model.
  EXPECT_NE(report.find("ITHINSHEATH=0 WHILE ISHEATH > 0. THIS IS INCONSISTENT."), std::string::npos);
  EXPECT_EQ(workjexi2.ITHINSHEATH, 1);
  run("2", "2, IRESTART = 1", saved, asked, unused);
  if (HasFatalFailure()) return;
  ASSERT_EQ(restored.size(), asked.size());
  EXPECT_TRUE(restored == asked) << "the restored sheath model's run differs from the deck's";
}

// The example with the gas and ion temperature equations and the material
// temperature solve (the quartz window conducting 0.014 W/(cm K)), three
// short iterations. The solve has heat sources only (the particles striking
// the walls), so by the minimum principle no node it relaxes falls below the
// coldest node it holds (the mesh edges at 300 K, the plasma at its gas
// temperature, the solids without a conductivity); the walls the ions
// strike warm above 300 K, and every solid cell hands its temperature to
// the gas. A run continued from its jex1.res has, at the end of its first
// iteration (where it reads the file), the material temperatures of the
// saved run over the whole mesh box, not those of its own first solve.
TEST(ExampleRun, MaterialTemperaturesStayAboveTheColdestHeldNode) {
  const auto deck = [](const std::string& iterations) {
    test::prepare_example();
    if (testing::Test::HasFatalFailure()) return;
    test::set_deck_option("ISHEATH", "1, ITEMPMAT = 1, NERG = 1, NMOM = 1, IMOM = 1, IERG = 1");
    test::set_deck_option("TWAFER", "0.1, ITCMAT = 1, CTCMAT = 'Q', TCMAT = 0.014");
    test::set_deck_option("ITERATIONS", iterations);
    test::shorten_fluid_calls();
  };
  test::ScratchDir dir;
  deck("3");
  if (HasFatalFailure()) return;
  std::string error;
  CallTraceRecorder trace;
  ASSERT_EQ(test::run_jex_in_place(error), 0) << error;
  EXPECT_TRUE(trace.stand_ins().empty());
  EXPECT_NE(std::find(trace.calls().begin(), trace.calls().end(), "tempmatsub"), trace.calls().end());

  const Workjexi2& i2 = workjexi2;
  const auto& T = workkind3.TCELLMAT;
  double held_min = HUGE_VAL, solved_min = HUGE_VAL, solved_max = 0.0;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      ASSERT_TRUE(std::isfinite(T(i, j))) << i << " " << j;
      const bool edge = j == i2.IZMIN || j == i2.IZMAX || i == i2.IRMAX;
      if (edge || workkini1.IMATSOLVE(i, j) == 0) {
        held_min = std::min(held_min, T(i, j));
      } else {
        solved_min = std::min(solved_min, T(i, j));
        solved_max = std::max(solved_max, T(i, j));
      }
    }
  EXPECT_GE(held_min, 250.0);
  EXPECT_GE(solved_min, held_min - 1e-6 * held_min);
  EXPECT_GT(solved_max, 300.0) << "the struck walls warm";
  const Workjexi1& i1 = workjexi1;
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i)
      if (workkini1.ISOLIDT(i, j) == 1 && i1.IPLASMA(i, j) == 0) {
        EXPECT_EQ(workcfgas.TSPEC(i, j, 1), T(i, j)) << i << " " << j;
      }

  const auto saved = T;
  const std::string restart = test::read_file("jex1.res");
  test::ScratchDir continued;
  deck("1, IRESTART = 1");
  if (HasFatalFailure()) return;
  test::write_file("restart.file", restart);
  ASSERT_EQ(test::run_jex_in_place(error), 0) << error;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) ASSERT_EQ(T(i, j), saved(i, j)) << i << " " << j;
}

}  // namespace
}  // namespace duvo
