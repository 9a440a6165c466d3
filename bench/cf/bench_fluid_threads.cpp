// The fluid step of the argon example (examples/icp_argon) on its chamber
// meshed at 0.25 cm (4 times the cells), at 1, 2, 4 and 8 threads.
//
// The finer map is made at run time from the example's zoneplan.dat: every
// map cell of the plasma zone becomes 2 x 2 cells, the "#" rows and column
// of the enclosure stay one cell. zoneplan then meshes it with the example's
// answers. Each thread count is a case in a process of its own: the
// example's deck runs there in-process for two iterations (the plot and
// restart writes off), then ten calls of the fluid loop `coeffsa` of 0.2 us
// of plasma time each are timed. The counter `ms_per_step` is the wall time
// per fluid step; the hash of the densities after the timed calls shows that
// the thread count changes no bit of the result.
//
//   OMP_NUM_THREADS unset: build/bench/bench/cf/bench_fluid_threads
//
// DUVO_FLUID_PARALLEL=n runs the deck with IPARALLEL_OPENMP = n (1: the
// temperature sweeps red-black, shared by the team), DUVO_FLUID_PTYPE=n with
// IPOISSON_SPARSE_TYPE = n (4: the direct solve) in place of the example's
// incomplete LU.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <omp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cf/fluid.h"
#include "common/errors.h"
#include "common/threads.h"
#include "common/units.h"
#include "jex/jex_main.h"
#include "scratch_main.h"
#include "workcf.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "potential_arrays.h"
#include "workchem.h"
#include "workkin.h"
#include "zoneplan/dialogue.h"
#include "workjexr1.h"

namespace duvo {
namespace {

namespace fs = std::filesystem;

const fs::path kExample = fs::path(DUVO_SOURCE_DIR) / "examples" / "icp_argon";

std::string read_text(const fs::path& p) {
  std::ifstream in(p);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The example's map with every plasma-zone cell split in 2 x 2: the header
// and the map rows are doubled character by character except the columns
// marked "#" in the header; rows marked "#" (and the closing "*" line and
// what follows it) are kept once.
std::string finer_map(const std::string& text) {
  std::istringstream in(text);
  std::string header, line, out;
  std::getline(in, header);
  const auto star = header.rfind('*');
  const auto widen = [&](const std::string& row) {
    std::string w(1, row.empty() ? ' ' : row[0]);
    for (std::size_t i = 1; i < star; ++i) {
      const char c = i < row.size() ? row[i] : ' ';
      w += c;
      if (header[i] != '#') w += c;
    }
    w += star < row.size() ? row.substr(star) : std::string();
    return w;
  };
  out = widen(header) + "\n";
  bool map = true;
  while (std::getline(in, line)) {
    if (map && !line.empty() && line[0] == '*') map = false;
    if (!map || line.empty() || line[0] == '#') {
      out += (map ? widen(line) : line) + "\n";
      continue;
    }
    const std::string w = widen(line);
    out += w + "\n" + w + "\n";
  }
  return out;
}

// Replaces the one occurrence of `from` in `text` by `to`.
void replace_once(std::string& text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at == std::string::npos || text.find(from, at + 1) != std::string::npos)
    throw std::runtime_error("the example's deck has no single \"" + from + "\"");
  text.replace(at, from.size(), to);
}

// Runs `body` as a program with standard input from `input` (or unchanged)
// and standard output to `output`; returns its exit status.
int run_quietly(const std::function<void()>& body, const char* name, const char* input, const char* output) {
  std::fflush(stdout);
  const int saved_out = ::dup(1), saved_in = ::dup(0);
  const int out = ::open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out >= 0) ::dup2(out, 1);
  const int in = input != nullptr ? ::open(input, O_RDONLY) : -1;
  if (in >= 0) ::dup2(in, 0);
  const int status = run_program(body, name);
  std::fflush(stdout);
  ::dup2(saved_out, 1);
  ::dup2(saved_in, 0);
  for (int fd : {saved_out, saved_in, out, in})
    if (fd >= 0) ::close(fd);
  close_all_units();
  return status;
}

// The mesh, made once per process.
std::string make_mesh() {
  if (fs::exists("zoneplan.out")) return {};
  std::ofstream("zoneplan.dat") << finer_map(read_text(kExample / "zoneplan.dat"));
  fs::copy_file(kExample / "zoneplan.answers", "zoneplan.answers", fs::copy_options::overwrite_existing);
  const int status = run_quietly(zoneplan::run_zoneplan, "zoneplan", "zoneplan.answers", "zoneplan.log");
  if (status != 0 || !fs::exists("zoneplan.out")) return "zoneplan failed on the finer map (see zoneplan.log)";
  return {};
}

// The example's deck on the finer mesh for two iterations, in the fresh
// folder "run" that becomes the current one; "" or the reason it failed.
std::string run_deck() {
  if (std::string e = make_mesh(); !e.empty()) return e;
  fs::remove_all("run");
  fs::create_directory("run");
  fs::copy_file("zoneplan.out", "run/zoneplan.out");
  fs::current_path("run");
  fs::copy_file(kExample / "jex.dat", "jex.dat");
  std::string deck = read_text(kExample / "jex.nam");
  replace_once(deck, "ITERATIONS = 300", "ITERATIONS = 2");
  replace_once(deck, "IWJEX = 50, ITECPLOT = 50", "IWJEX = 0, ITECPLOT = 0");
  if (const char* p = std::getenv("DUVO_FLUID_PARALLEL"); p != nullptr && *p != '\0')
    replace_once(deck, "&DATAIN_MODULES ", std::string("&DATAIN_MODULES IPARALLEL_OPENMP = ") + p + ", ");
  if (const char* p = std::getenv("DUVO_FLUID_PTYPE"); p != nullptr && *p != '\0')
    replace_once(deck, "IPOISSON_SPARSE_TYPE = 1 /", std::string("IPOISSON_SPARSE_TYPE = ") + p + " /");
  std::ofstream("jex.nam") << deck;
  const int status = run_quietly(jex, "duvo", nullptr, "duvo.terminal");
  if (status != 0) return "the deck stopped with status " + std::to_string(status) + " (see jex.out)";
  return {};
}

// FNV-1a over the bytes of the species densities of the plasma zone.
std::uint64_t density_hash() {
  std::uint64_t h = 1469598103934665603ULL;
  for (int k = 1; k <= workjexi4.ISNUM; ++k)
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) {
        const double v = workchemd3.DEN(i, j, k);
        unsigned char b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        for (unsigned char c : b) h = (h ^ c) * 1099511628211ULL;
      }
  return h;
}

constexpr int kCalls = 10;
constexpr int kMostCalls = 400;

// The calls timed per case: kCalls, or DUVO_FLUID_CALLS (up to kMostCalls)
// for a profile of the timed part.
int timed_calls() {
  const char* v = std::getenv("DUVO_FLUID_CALLS");
  const int n = v != nullptr ? std::atoi(v) : 0;
  return n > 0 ? std::min(n, kMostCalls) : kCalls;
}

// What one case measured, sent from its process to the benchmark's.
struct CaseResult {
  double seconds[kMostCalls];  // wall time of each call of the fluid loop
  long steps;
  long nodes;
  std::uint64_t hash;
  char error[160];
};

// One case in this process: the deck, then kCalls calls of the fluid loop on
// `threads` threads.
CaseResult run_case(int threads) {
  CaseResult r{};
  omp_set_num_threads(1);
  if (std::string e = run_deck(); !e.empty()) {
    std::snprintf(r.error, sizeof r.error, "%s", e.c_str());
    return r;
  }
  // Calls of the fluid loop as a later iteration makes them, without the
  // density extrapolation between them.
  fs::remove("kin.pdt");
  workjexi2.ITER = 3;
  workjexi4.IACCEL = 0;
  workkind2.DTKIN = 2.0e-7;
  omp_set_num_threads(threads);
  for (int k = 0; k < timed_calls(); ++k) {
    double& t = r.seconds[k];
    const auto start = std::chrono::steady_clock::now();
    coeffsa(workjexr1.DENS);
    t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.steps += workcfloop.NSTEP_FLUID;
  }
  close_all_units();
  r.nodes = static_cast<long>(workjexi1.IRBINS) * workjexi1.IZBINS;
  r.hash = density_hash();
  return r;
}

// state.range(0) threads (the largest team a loop may take). Each case runs
// in a process of its own, forked before this process starts any thread: a
// second run of the deck in one process does not start from the first's
// state, and a fresh process times every thread count on the same work.
void BM_FluidStep(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  CaseResult r{};
  int fds[2];
  if (::pipe(fds) != 0) {
    state.SkipWithError("no pipe");
    return;
  }
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    try {
      r = run_case(threads);
    } catch (const std::exception& e) {
      std::snprintf(r.error, sizeof r.error, "%s", e.what());
    }
    const ssize_t n = ::write(fds[1], &r, sizeof r);
    ::_exit(n == static_cast<ssize_t>(sizeof r) ? 0 : 1);
  }
  ::close(fds[1]);
  std::size_t got = 0;
  auto* bytes = reinterpret_cast<char*>(&r);
  while (got < sizeof r) {
    const ssize_t n = ::read(fds[0], bytes + got, sizeof r - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fds[0]);
  int status = 0;
  if (pid > 0) ::waitpid(pid, &status, 0);
  if (pid < 0 || got != sizeof r) {
    state.SkipWithError("the case's process gave no result");
    return;
  }
  if (r.error[0] != '\0') {
    state.SkipWithError(r.error);
    return;
  }
  int k = 0;
  double total = 0.0;
  for (auto _ : state) {
    state.SetIterationTime(r.seconds[k]);
    total += r.seconds[k++];
  }
  state.counters["nodes"] = static_cast<double>(r.nodes);
  state.counters["steps"] = static_cast<double>(r.steps);
  state.counters["ms_per_step"] = r.steps > 0 ? 1.0e3 * total / static_cast<double>(r.steps) : 0.0;
  state.counters["hash"] = static_cast<double>(r.hash % 1000000007ULL);
}
BENCHMARK(BM_FluidStep)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(timed_calls())->Unit(benchmark::kMillisecond)->UseManualTime();

// The cost of one parallel region of state.range(0) threads whose body does
// nothing, with the wait policy of the program (passive unless set): what
// every shared loop pays before it gains. Run in a process of its own as
// well, so that no thread of it outlives the case.
void BM_EmptyRegion(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  constexpr int kRegions = 2000;
  double seconds = -1.0;
  int fds[2];
  if (::pipe(fds) != 0) {
    state.SkipWithError("no pipe");
    return;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    volatile int sink = 0;
    const auto region = [&] {
#pragma omp parallel num_threads(threads)
      { sink = omp_get_thread_num(); }
    };
    for (int n = 0; n < 100; ++n) region();
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < kRegions; ++n) region();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRegions;
    const ssize_t w = ::write(fds[1], &seconds, sizeof seconds);
    ::_exit(w == static_cast<ssize_t>(sizeof seconds) ? 0 : 1);
  }
  ::close(fds[1]);
  const ssize_t n = ::read(fds[0], &seconds, sizeof seconds);
  ::close(fds[0]);
  if (pid > 0) ::waitpid(pid, nullptr, 0);
  if (n != static_cast<ssize_t>(sizeof seconds) || seconds < 0.0) {
    state.SkipWithError("the case's process gave no result");
    return;
  }
  for (auto _ : state) state.SetIterationTime(seconds);
  state.counters["us_per_region"] = 1.0e6 * seconds;
}
BENCHMARK(BM_EmptyRegion)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace duvo

int main(int argc, char** argv) {
  duvo::wait_passively(argv);
  return duvo::bench::run_in_scratch("duvo_bench_fluid_threads", argc, argv);
}
