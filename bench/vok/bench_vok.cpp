// One Monte Carlo iteration and one call of the results' rate step
// (colratesub) of the Monte Carlo argon example (examples/icp_argon_mc: its
// 20,000 electrons, 2 us of electron time per iteration, energy ranges and
// heating tally) on the converged argon plasma (bench/argon_mc_state.h),
// one thread.
//
//   bench/rates/argon_restart.sh /tmp/argon_restart
//   DUVO_ARGON_RESTART=/tmp/argon_restart OMP_NUM_THREADS=1 bench_vok
#include <benchmark/benchmark.h>

#include <string>

#include "argon_mc_state.h"
#include "scratch_main.h"
#include "vok/monte_carlo.h"
#include "workvok.h"

namespace duvo {
namespace {

// The plasma, loaded once; "" when it loaded.
const std::string& plasma() {
  static std::string error;
  static bool loaded = false;
  if (!loaded) {
    loaded = true;
    bench::load_argon_state(20000, 2.0e-6, error);
  }
  return error;
}

int iterations_run = 0;

// One Monte Carlo iteration per benchmark iteration: the first places the
// ensemble, the later ones push the one the last left.
void BM_MonteCarloIteration(benchmark::State& state) {
  if (const std::string& e = plasma(); !e.empty()) {
    state.SkipWithError(e.c_str());
    return;
  }
  for (auto _ : state) {
    bench::monte_carlo_iteration(true);
    ++iterations_run;
  }
  state.counters["live"] = vok_store.NLIVE;
}
BENCHMARK(BM_MonteCarloIteration)->Unit(benchmark::kMillisecond)->Iterations(3);

// The tallies of the last iteration into each cell's temperature, collision
// frequency and rates.
void BM_Colratesub(benchmark::State& state) {
  if (const std::string& e = plasma(); !e.empty()) {
    state.SkipWithError(e.c_str());
    return;
  }
  if (iterations_run == 0) {
    bench::monte_carlo_iteration(true);
    ++iterations_run;
  }
  float XMEAN = 0.0f, ELOSSR = 0.0f, COLFAVE = 0.0f;
  for (auto _ : state) {
    colratesub(XMEAN, ELOSSR, COLFAVE);
    // A copy: DoNotOptimize may store a float back altered (seen with the
    // Boltzmann table's last entry).
    float kept = XMEAN;
    benchmark::DoNotOptimize(kept);
  }
  state.counters["XMEAN"] = XMEAN;
  state.counters["COLFAVE"] = COLFAVE;
}
BENCHMARK(BM_Colratesub)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace duvo

int main(int argc, char** argv) { return duvo::bench::run_in_scratch("duvo_bench_vok", argc, argv); }
