// Consistent inputs for the tests that run the whole program (in-process
// through jex() or the built duvo binary): the small chamber's mesh file, a
// deck that agrees with it and a small argon mechanism whose species the
// deck's table names; and the bundled example prepared the way a user
// prepares it (the mesh generator run on its map with its answers).
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "call_trace.h"
#include "chem/heavy_species.h"
#include "common/errors.h"
#include "common/units.h"
#include "deck_builder.h"
#include "jex/jex_main.h"
#include "jex/stand_ins.h"
#include "mesh_fixture.h"
#include "potential_arrays.h"
#include "test_support.h"
#include "workjexi1.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workkin.h"
#include "workkinrates.h"

namespace duvo::test {

// The small argon mechanism (AR, AR^, E) of tests/fixtures/mechanisms.
inline std::string argon_mechanism() {
  return read_file(source_path("tests/fixtures/mechanisms/argon.dat"));
}

// A deck that agrees with small_chamber(): the metals Z and S, a plasma zone
// of 4 cm by 3 cm (0.5 cm cells), argon at 10 mTorr and 300 K, the species of
// argon_mechanism(), and electrons for the electron Monte Carlo (on by
// default, IVOK = 1).
inline Deck meshed_deck() {
  Deck d = Deck::minimal();
  d.groups["DATAIN_CONTROL"] = "IPINIT = 100, IPARTMAX = 1000";
  d.species = {species_record("AR", "1.0"), species_record("AR^", "1.0E-6"), species_record("E", "1.0E-6"), "*"};
  d.groups["DATAIN_CONDITIONS"] = "PRES = 0.01, TGAS = 300.0";
  d.groups["DATAIN_MATERIAL"] = "IMETALS = 2, CMETAL = 'Z', 'S'";
  d.groups["DATAIN_GEOMETRY"] = "RADIUS = 4.0, HEIGHT = 3.0";
  return d;
}

// A surface kinetics input that agrees with small_chamber() and
// argon_mechanism(): the path along the substrate S and the focus ring F where
// they border the plasma, argon ions neutralised on the sites "M_".
inline std::string small_chamber_surface() {
  return "Surface kinetics of the small chamber\n"
         " &DATAIN_DIAGNOSTICS IDIAG = 2, CDIAG = 'S', 'F' /\n"
         " &DATAIN_SURFACE ISURFMATS = 2, CSURFMAT = 'S', 'F', TINTERVAL = 1.0, ISTEP = 100 /\n"
         "$INIT_SF\n"
         "F focus ring\n"
         "SI:0.8;\n"
         "#\n"
         "$END_INIT\n"
         "$START_CHEM\n"
         "AR:G ; 0.0 !\n"
         "AR^:G ; 0.0 !\n"
         "M_:S ; 1.0 !\n"
         "SI:S ; 2.0 !\n"
         "*\n"
         "AR^ + M_ > AR + M_ : 1.0 0.0 0.0 1.0 ; 0 !\n"
         "AR + SI > AR + SI : 0.1 0.0 0.0 1.0 ; 0 !\n"
         "$END_CHEM\n";
}

// Writes a whole small run into the current directory: zoneplan.out of the
// small chamber, jex.nam of `deck` and jex.dat of the argon mechanism.
inline void write_small_run(const Deck& deck) {
  write_mesh(make_mesh(small_chamber()));
  write_file("jex.nam", deck.text());
  write_file("jex.dat", argon_mechanism());
}

// A closed argon chamber: eight columns by seven rows of cells (0.5 cm), the
// plasma (r < 3.5 cm, 0.5 < z < 2.5 cm) bounded by the axis and by the wall
// material W on every other side, the grounded metal Z behind it (its letter
// wins the vertices it shares with W).
inline MeshSpec closed_chamber() {
  MeshSpec s;
  s.rows = {"ZZZZZZZZZ",   // z = 7
            "WWWWWWWWZ",   // z = 6
            ".......WZ",   // z = 5
            ".......WZ",   // z = 4
            ".......WZ",   // z = 3
            ".......WZ",   // z = 2
            "WWWWWWWWZ",   // z = 1
            "ZZZZZZZZZ"};  // z = 0
  s.irmin = 1;
  s.izmin = 0;
  s.irbins = 9;
  s.izbins = 7;
  s.eps = {{'W', 11.7f}};
  s.cond = {{'W', 0.1f}};
  return s;
}

// Its deck, meshed, in the current directory: argon (AR, AR^, E) at
// 10 mTorr from a 3 eV start, two short iterations of the fluid step with
// Maxwellian rate tables; `modules` joins DATAIN_MODULES and `groups` (whole
// namelist groups) follows the others.
inline void write_closed_chamber_run(const std::string& title, const std::string& modules, const std::string& groups) {
  std::string d = title + "\n"
                  " &DATAIN IRANGES = 1 /\n"
                  "AR               1.0        1.0 N\n"
                  "AR^           1.0E-6\n"
                  "E             1.0E-6\n"
                  "*\n"
                  " &DATAIN_MODULES IVOK = -1, IKINETICS = 1, ITERATIONS = 2, " + modules + " /\n"
                  " &DATAIN_MODELS ITEVOK = 2, IBOLTZ = -1, ISHEATH = 0 /\n"
                  " &DATAIN_CONDITIONS PRES = 0.010, TGAS = 300.0, FREQ = 13.56E6 /\n"
                  " &DATAIN_MATERIAL IMETALS = 1, CMETAL = 'Z' /\n"
                  " &DATAIN_INITIAL TE = 3.0, XNEINIT = 1.0E10 /\n"
                  " &DATAIN_GEOMETRY RADIUS = 4.0, HEIGHT = 3.0 /\n"
                  " &DATAIN_IO /\n"
                  " &DATAIN_CONTROL DTKINMAX = 1.0E-8 /\n"
                  " &DATAIN_KIN DTPOS = 1.0E-7, DTPOSFIRST = 1.0E-7, DTPOSLAST = 1.0E-7 /\n"
                  " &DATAIN_VOK IEE = 0, EMAX = 100.0, IBINS = 100 /\n" + groups +
                  " &DATAIN_BOLTZCODE IENBOLTZ = 6 /\n";
  for (const char* te : {"5.000E-01", "1.000E+00", "2.000E+00", "3.000E+00", "5.000E+00", "1.000E+01"})
    d += std::string("   1.000E-16   ") + te + "   1.000E-08   1.200E+02\n";
  write_mesh(make_mesh(closed_chamber()));
  write_file("jex.nam", d);
  write_file("jex.dat", argon_mechanism());
}

// Copies an example's deck, mechanism and map (and its transport data, where
// it has them) into the current directory and runs the built mesh generator
// on the map with the example's answers, leaving zoneplan.out beside the deck
// (zoneplan's dialogue in zoneplan.log).
inline void prepare_example(const std::string& name = "icp_argon") {
  const std::string from = "examples/" + name + "/";
  for (const char* f : {"jex.nam", "jex.dat", "zoneplan.dat"})
    std::filesystem::copy_file(source_path(from + f), f, std::filesystem::copy_options::overwrite_existing);
  if (std::filesystem::exists(source_path(from + "transport.dat")))
    std::filesystem::copy_file(source_path(from + "transport.dat"), "transport.dat",
                               std::filesystem::copy_options::overwrite_existing);
  const std::string answers = source_path(from + "zoneplan.answers").string();
  const int rc = std::system((std::string(ZONEPLAN_EXE) + " < " + answers + " > zoneplan.log 2>&1").c_str());
  ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << read_file("zoneplan.log");
  ASSERT_TRUE(std::filesystem::exists("zoneplan.out")) << read_file("zoneplan.log");
}

// The files of the current directory with their contents; the program's
// terminal output (stdout.txt, stderr.txt) left out.
inline std::map<std::string, std::string> directory_files() {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator("."))
    if (e.is_regular_file()) files[e.path().filename().string()] = read_file(e.path());
  files.erase("stdout.txt");
  files.erase("stderr.txt");
  return files;
}

// Runs the built program in the current directory, its terminal output in
// stdout.txt and stderr.txt and no terminal input; returns the status of
// std::system. The sanitised build's state blocks are over a gigabyte of
// static data, which the leak checker would scan at every exit of the program
// (some five seconds a run): the child runs without it. Leaks are still
// checked where the program runs inside the test process (MainProgramTwice
// and the other in-process runs).
inline int run_duvo() {
  const std::string cmd = std::string("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" ") + DUVO_EXE +
                          " > stdout.txt 2> stderr.txt < /dev/null";
  return std::system(cmd.c_str());
}

// The built program run in the scratch directory: its exit status (128 + the
// signal when killed) and what it wrote to stdout and stderr.
struct ProcessRun {
  int status;
  std::string out, err;
};

inline ProcessRun run_program() {
  const int rc = run_duvo();
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + WTERMSIG(rc), read_file("stdout.txt"), read_file("stderr.txt")};
}

// Replaces the text `from` of jex.nam in the current directory by `to` (a
// test failure when the deck does not hold it).
inline void edit_deck(const std::string& from, const std::string& to) {
  std::string deck = read_file("jex.nam");
  const auto at = deck.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  deck.replace(at, from.size(), to);
  std::filesystem::remove("jex.nam");
  write_file("jex.nam", deck);
}

// Rewrites the value of `key` in the first "KEY = value" of jex.nam in the
// current directory (a test failure when the deck has no such key).
inline void set_deck_option(const std::string& key, const std::string& value) {
  std::string deck = read_file("jex.nam");
  const std::string from = key + " = ";
  const auto at = deck.find(from);
  ASSERT_NE(at, std::string::npos) << key;
  const auto end = deck.find_first_of(",/\n", at + from.size());
  deck.replace(at + from.size(), end - at - from.size(), value);
  std::filesystem::remove("jex.nam");
  write_file("jex.nam", deck);
}

// Cuts every fluid call of the example deck in the current directory to a
// span of 1e-7 s (about one rf period, a hundred fluid steps instead of
// thousands): for tests of the whole program that need its calls, not its
// steady state.
inline void shorten_fluid_calls() { set_deck_option("DTPOS", "1.0E-7, DTPOSFIRST = 1.0E-7, DTPOSLAST = 1.0E-7 "); }

// Runs the main program in-process in the current directory, from the state
// of a fresh process (every block cleared: an earlier in-process run's options,
// such as IRESTART, would otherwise carry over), with standard output
// captured (into `terminal` when given), and closes every unit after it. Returns the exit status the program would have; `error` receives the
// text of an input or I/O error.
// The start-up refusal of modules that are still stand-ins is off here, so
// that the tests can follow the calls of every module (the built program
// always refuses them).
inline int run_jex_in_place(std::string& error, std::string* terminal = nullptr) {
  int status = 0;
  zero_state_blocks();
  set_stand_ins_allowed(true);
  testing::internal::CaptureStdout();
  try {
    jex();
  } catch (const RunStop& s) {
    status = s.status;
  } catch (const std::exception& e) {
    status = 1;
    error = e.what();
  }
  const std::string out = testing::internal::GetCapturedStdout();
  if (terminal) *terminal = out;
  set_stand_ins_allowed(false);
  close_all_units();
  return status;
}

// The 2-D block of a Tecplot file written with F=BLOCK: each variable's
// values over the I x J nodes, by variable name (blanks trimmed).
inline std::map<std::string, std::vector<double>> tecplot_block(const std::string& file) {
  const std::string text = test::read_file(file);
  const auto zone = text.find("ZONE  I=");
  const auto data = text.find("T=\"2-D DATA\"");
  std::vector<std::string> names;
  for (auto q = text.find('"', text.find("VARIABLES")); q < zone; q = text.find('"', q + 1)) {
    const auto end = text.find('"', q + 1);
    std::string name = text.substr(q + 1, end - q - 1);
    names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
    q = end;
  }
  int I = 0, J = 0;
  std::sscanf(text.c_str() + zone, "ZONE  I=%d, J=%d", &I, &J);
  std::istringstream in(text.substr(text.find('\n', data) + 1));
  std::map<std::string, std::vector<double>> block;
  for (const std::string& name : names) {
    std::vector<double>& v = block[name];
    v.resize(static_cast<std::size_t>(I) * static_cast<std::size_t>(J));
    for (double& x : v) in >> x;
  }
  return block;
}

// The ions of the final state: their production (the volume integral of the
// source the fluid loop's own source routine forms) and their loss through
// the faces between plasma nodes and the nodes outside the plasma (with the
// divergence weights of the transport), the loss through the radial faces
// (toward the side wall) apart.
struct IonLoss {
  double produced = 0.0, lost = 0.0, radial = 0.0;
};
inline IonLoss ion_loss() {
  const Workjexi1& i1 = workjexi1;
  const Workkind1& k1 = workkind1;
  refresh_sources();
  int ion = 0;
  for (int k = 1; k <= workjexi4.ISNUM; ++k)
    if (i1.ICHARGE(k) == 1) ion = k;
  IonLoss l;
  if (ion == 0) return l;
  const auto& FR = workfluidcircuit.FLUXR;
  const auto& FZ = workfluidcircuit.FLUXZ;
  const auto outside = [&](int i, int j) { return i1.IPLASMA(i, j) != 1; };
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i) {
      if (i1.IPLASMA(i, j) != 1) continue;
      const double V = workjexr2.VOLC(i, j);
      l.produced += V * workkinrates.SRC(i, j, ion);
      double r = 0.0;
      if (outside(i + 1, j)) r += V * k1.DIVW_IP(i, j) * FR(i, j, ion);
      if (i > 1 && outside(i - 1, j)) r -= V * k1.DIVW_IM(i, j) * FR(i - 1, j, ion);
      l.radial += r;
      l.lost += r;
      if (outside(i, j + 1)) l.lost += V * k1.DIVW_JP(i, j) * FZ(i, j, ion);
      if (outside(i, j - 1)) l.lost -= V * k1.DIVW_JM(i, j) * FZ(i, j - 1, ion);
    }
  return l;
}

}  // namespace duvo::test
