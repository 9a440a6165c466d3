// One rate table of the Boltzmann solver: 60 cases of reduced field from 3 to
// 1000 Td on the 500-bin grid of five ranges up to 75 eV, for argon and for
// an argon-helium mixture (1 Torr, 300 K). Each benchmark iteration is one
// call of the driver (set-up, 60 distribution solves, transport coefficients,
// rates, report and the lookup tables). The CPU time per table is printed at
// the end: over all tables, of the first table of each benchmark (which
// follows a clearing of every state block, as the first table of a run
// follows the program's start: its work arrays are touched for the first
// time) and of the tables after it, with the least and the median CPU time
// of a later table (the least is the table's cost with the least
// interference from other work on the machine). --tables=N sets the tables
// of each benchmark (3 by default).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "boltzmann_state.h"
#include "common/fpmode.h"
#include "common/units.h"
#include "jex/jex_main.h"
#include "services/vavuzeror.h"
#include "quenor/quenor.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workquenor.h"
#include "workvok.h"
#include "workjexr1.h"

namespace {

using namespace duvo;

constexpr int kCases = 60;

// Reduced fields 3..1000 Td, log-spaced; the time step of each case below the
// reciprocal of its ionisation growth at 1 Torr (1e-23 V cm^2 s / (E/N)).
std::vector<std::string> case_records() {
  std::vector<std::string> r;
  for (int c = 0; c < kCases; ++c) {
    const double td = 3.0 * std::pow(1000.0 / 3.0, c / (kCases - 1.0));
    const double en = td * 1.0e-17;
    r.push_back(test::boltz_case(en, 3.0, 1.0e-23 / en, 0.0));
  }
  return r;
}

void prepare(const std::vector<test::BoltzmannSpecies>& species) {
  zero_state_blocks();
  vavuzeror_reset();
  std::filesystem::remove("vavuzeror.scr");
  test::BoltzmannSetup s;
  s.species = species;
  s.pres = 1.0f;
  s.bins = {100, 100, 100, 100, 100};
  s.emax = {1.0f, 3.0f, 8.0f, 30.0f, 75.0f};
  s.group = "IENBOLTZ = 60, IUPDATBOLTZ = 5000";
  s.cases = case_records();
  test::boltzmann_state(s);
  vokworkbi.IDENSVAR = 1;
  workjexi4.IVOK = -1;
  workjexi2.IBOLTZ = 2;
  workjexi2.ITER = 2;  // VOK.OUT rewritten on every call
  std::ofstream("VOK.OUT") << "\n";
}

struct Timing {
  const char* gas;
  double seconds_per_table;
  double first_table;    // s
  double later_tables;   // s per table
  double later_least;    // s, the least of the later tables
  double later_median;   // s
};
std::vector<Timing> timings;
// With --table_out=FILE the rate table of each gas (all columns of region 1,
// 17 digits) is written to FILE, to compare two builds' tables.
std::string table_out;
int tables_per_benchmark = 3;

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1.0e-9 * static_cast<double>(t.tv_nsec);
}

void write_table(const char* gas) {
  if (table_out.empty()) return;
  std::ofstream out(table_out, std::ios::app);
  out.precision(17);
  for (int c = 1; c <= kCases; ++c) {
    out << gas << ' ' << c;
    for (int p = 1; p <= IRATECOLDIM; ++p) out << ' ' << quenorworkr.RATETAB(c, p, 1);
    out << '\n';
  }
}

void run_tables(benchmark::State& state, const char* gas, const std::vector<test::BoltzmannSpecies>& species) {
  prepare(species);
  // The solver's warnings go to a null standard output while it runs.
  std::fflush(stdout);
  const int terminal = dup(1);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  int tables = 0;
  const std::clock_t t0 = std::clock();
  std::clock_t after_first = t0;
  std::vector<double> later;  // CPU time of each table after the first
  for (auto _ : state) {
    const double c0 = cpu_seconds();
    boltzcode(workjexr1.DENS);
    if (tables > 0) later.push_back(cpu_seconds() - c0);
    ++tables;
    // A copy: given the table's entry itself (a read-write operand),
    // DoNotOptimize stored it back altered, 0 in one build and a NaN in
    // another.
    float last = quenorworkr.RATETAB(kCases, 1, 1);
    benchmark::DoNotOptimize(last);
    if (tables == 1) after_first = std::clock();
  }
  const std::clock_t t1 = std::clock();
  const double s = static_cast<double>(t1 - t0) / CLOCKS_PER_SEC;
  std::fflush(stdout);
  dup2(terminal, 1);
  close(terminal);
  close(null);
  close_all_units();
  std::sort(later.begin(), later.end());
  timings.push_back({gas, s / std::max(tables, 1), static_cast<double>(after_first - t0) / CLOCKS_PER_SEC,
                     tables > 1 ? static_cast<double>(t1 - after_first) / CLOCKS_PER_SEC / (tables - 1) : 0.0,
                     later.empty() ? 0.0 : later.front(), later.empty() ? 0.0 : later[later.size() / 2]});
  write_table(gas);
  state.counters["cases"] = kCases;
  state.counters["bins"] = quenorworki.NBINBOLTZ;
}

void BM_ArgonTable(benchmark::State& state) {
  run_tables(state, "argon", {{"AR", 1.0f, 3.218e16f}, {"E", 1.0e-6f, 1.0e8f}});
}
void BM_ArgonHeliumTable(benchmark::State& state) {
  run_tables(state, "argon-helium 1:1",
             {{"AR", 0.5f, 1.609e16f}, {"HE", 0.5f, 1.609e16f}, {"E", 1.0e-6f, 1.0e8f}});
}

}  // namespace

int main(int argc, char** argv) {
  // The floating-point mode of the program (denormal results flushed).
  set_flush_to_zero();
  // A scratch directory: the driver reads jex.nam and writes its reports there.
  // One per process: two runs at once (two builds compared) do not share it.
  const auto dir =
      std::filesystem::temp_directory_path() / ("duvo_bench_boltzcode_" + std::to_string(static_cast<long>(getpid())));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto home = std::filesystem::current_path();
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]).rfind("--table_out=", 0) == 0)
      table_out = std::filesystem::absolute(std::string(argv[i]).substr(12)).string();
    else if (std::string(argv[i]).rfind("--tables=", 0) == 0)
      tables_per_benchmark = std::max(1, std::atoi(argv[i] + 9));
  benchmark::RegisterBenchmark("BM_ArgonTable", BM_ArgonTable)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(tables_per_benchmark);
  benchmark::RegisterBenchmark("BM_ArgonHeliumTable", BM_ArgonHeliumTable)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(tables_per_benchmark);
  std::filesystem::current_path(dir);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::current_path(home);
  std::filesystem::remove_all(dir);
  std::printf("\nCPU time per rate table of %d cases (500 bins):   all   first  later  (later: least, median)\n",
              kCases);
  for (const auto& t : timings)
    std::printf("  %-18s %8.3f s %6.3f %6.3f  (%6.4f %6.4f)\n", t.gas, t.seconds_per_table, t.first_table,
                t.later_tables, t.later_least, t.later_median);
  return 0;
}
