// The converged plasma of the table-path argon example (examples/icp_argon)
// with the electron Monte Carlo of the Monte Carlo example
// (examples/icp_argon_mc) on it, for the benchmarks of the electron push and
// the electron Monte Carlo. The table-path deck, given the Monte Carlo
// example's energy ranges and ensemble, runs in-process in the current
// folder for one iteration restarted from the converged run's restart file,
// which replaces that iteration's state: afterwards the state blocks hold
// the converged fields (inductive field and its phase, the fluid's
// electrostatic field per RF phase, densities, temperatures). A Monte Carlo
// iteration on them is then the program's own call of the Monte Carlo with
// the example's options (monte_carlo_iteration).
//
// The converged run is made once by bench/rates/argon_restart.sh; its folder
// is named by the environment variable DUVO_ARGON_RESTART.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "common/errors.h"
#include "common/units.h"
#include "jex/jex_main.h"
#include "vok/monte_carlo.h"
#include "vok/vok.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr1.h"

namespace duvo::bench {

// The folder of the converged table-path run, or "" when not given.
inline std::string argon_restart_folder() {
  const char* dir = std::getenv("DUVO_ARGON_RESTART");
  return dir != nullptr ? std::string(dir) : std::string();
}

// Replaces the one occurrence of `from` in `text` by `to`.
inline void replace_once(std::string& text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at == std::string::npos || text.find(from, at + 1) != std::string::npos)
    throw std::runtime_error("the Monte Carlo example's deck has no single \"" + from + "\"");
  text.replace(at, from.size(), to);
}

// Loads the converged plasma with room for the Monte Carlo example's
// options, `electrons` electrons (twice that room) and `tenditer` seconds
// of electron time per iteration; returns the run's exit status (and the
// reason in `error`).
inline int load_argon_state(int electrons, double tenditer, std::string& error) {
  namespace fs = std::filesystem;
  const fs::path example = fs::path(DUVO_SOURCE_DIR) / "examples" / "icp_argon";
  const fs::path converged = argon_restart_folder();
  if (converged.empty() || !fs::exists(converged / "jex1.res")) {
    error = "set DUVO_ARGON_RESTART to the folder of bench/rates/argon_restart.sh";
    return 1;
  }
  for (const char* f : {"jex.out", "jex1.res", "VOK.OUT", "VOK.PDT", "jex.pdt", "TECPLOT2D.PDT", "restart.file"})
    fs::remove(f);
  fs::copy_file(example / "jex.dat", "jex.dat", fs::copy_options::overwrite_existing);
  fs::copy_file(converged / "zoneplan.out", "zoneplan.out", fs::copy_options::overwrite_existing);
  fs::copy_file(converged / "jex1.res", "restart.file", fs::copy_options::overwrite_existing);
  std::ifstream in(example / "jex.nam");
  std::stringstream s;
  s << in.rdbuf();
  std::string deck = s.str();
  replace_once(deck, "IRANGES = 1", "IRANGES = 3");
  replace_once(deck, "ITERATIONS = 300", "ITERATIONS = 1, IRESTART = 1");
  std::ostringstream vok;
  vok << "IEE = 0, EMAX = 2.0, 20.0, 100.0, IBINS = 100, 100, 80, TENDITER = " << tenditer
      << ", ISBACK = 3, FSBACK = 0.5";
  replace_once(deck, "IEE = 0, EMAX = 100.0, IBINS = 100", vok.str());
  replace_once(deck, "IACCEL = 30", "IACCEL = 30, IPINIT = " + std::to_string(electrons) +
                                        ", IPARTMAX = " + std::to_string(2 * electrons));
  replace_once(deck, "IWJEX = 50, ITECPLOT = 50", "IWJEX = 0, ITECPLOT = 0");
  std::ofstream("jex.nam") << deck;
  // The program's terminal output goes to a file: the benchmark's own
  // table stays readable.
  std::fflush(stdout);
  const int saved = ::dup(1);
  const int terminal = ::open("duvo.terminal", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (terminal >= 0) ::dup2(terminal, 1);
  const int status = run_program(jex);
  std::fflush(stdout);
  if (saved >= 0) ::dup2(saved, 1);
  for (int fd : {saved, terminal})
    if (fd >= 0) ::close(fd);
  close_all_units();
  if (status != 0) error = "the argon deck stopped with status " + std::to_string(status) + " (see jex.out)";
  return status;
}

// One Monte Carlo iteration on the loaded plasma as the Monte Carlo example
// runs its second and later iterations: the electrons placed (or kept from
// the last call), pushed for TENDITER and turned into the fluid's rates;
// the heating tally of the example (ISTOCH = 2) on when `heating`.
inline void monte_carlo_iteration(bool heating) {
  Workjexi2& i2 = workjexi2;
  const bool first = workjexi4.IVOK != 1;
  workjexi4.IVOK = 1;
  i2.ITER = 2;
  i2.ITERATIONS = 300;
  i2.IRIE_PURE = 0;
  i2.ISTOCH = heating ? 2 : 0;
  i2.ISTOCH_AVE = 3;
  if (first) {
    // The table path's Boltzmann module leaves its own report under the
    // Monte Carlo's name.
    std::filesystem::remove("VOK.OUT");
    set_random_generators();
  }
  vok(workjexr1.DENS);
}

}  // namespace duvo::bench
