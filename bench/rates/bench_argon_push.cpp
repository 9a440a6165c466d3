// Electron steps per second of the push on the fields of the converged
// argon example (bench/argon_mc_state.h): argon with the built-in cross
// sections and the Monte Carlo example's process tables, the sheath at the
// walls, 1e5 electrons placed and pushed for 0.3 us by one Monte Carlo
// iteration, no optional tally. Every case starts from that ensemble and
// pushes it over whole RF periods.
// One step is one electron advanced by the nominal step DTMC: the count is
// the electrons live at the end of each period times the period over DTMC,
// a lower bound (collision tests and the sheath shorten some steps).
//
//   bench/rates/argon_restart.sh /tmp/argon_restart
//   DUVO_ARGON_RESTART=/tmp/argon_restart bench_argon_push
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "argon_mc_state.h"
#include "push_counters.h"
#include "rates/pusher.h"
#include "rates/random_streams.h"
#include "scratch_main.h"
#include "vok/monte_carlo.h"
#include "vok/push_tallies.h"
#include "workjexi2.h"
#include "workvok.h"

namespace duvo {
namespace {

constexpr int kElectrons = 100000;

struct Snapshot {
  std::unique_ptr<VokStore> store = std::make_unique<VokStore>();
  double t0 = 0.0;
  std::string error;
  bool made = false;
};

// The example's state, made once: the ensemble as the Monte Carlo left it.
Snapshot& snapshot() {
  static Snapshot s;
  if (s.made) return s;
  s.made = true;
  const auto start = std::chrono::steady_clock::now();
  if (bench::load_argon_state(kElectrons, 0.3e-6, s.error) != 0) return s;
  bench::monte_carlo_iteration(false);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "argon state: %d electrons live, DTMC %.4g s, made in %.1f s\n", vok_store.NLIVE,
               vok_real8.DTMC, seconds);
  *s.store = vok_store;
  for (int p = 1; p <= vok_store.NPUSED; ++p)
    if (vok_store.IALIVE(p) == 1) s.t0 = std::max(s.t0, vok_store.TPART(p));
  return s;
}

// Pushes the snapshot's ensemble over one RF period per iteration with
// `push`; the nominal steps made.
template <class Push>
long periods(benchmark::State& state, const Snapshot& s, Push push) {
  // Every case starts from the same ensemble, an empty energy tally and the
  // same serial random numbers: equal hashes then show that the thread
  // count changes nothing.
  vok_store = *s.store;
  workglobal_vok_cells.EEDMC.fill(0.0f);
  for (int k = 0; k <= 200; ++k) rnset1(1234567 + 7919 * k, k);
  workjexi2.ISTOCH = 0;
  const double f = vok_real8.FREQRF, per_period = 1.0 / f / vok_real8.DTMC;
  double t = s.t0;
  long steps = 0;
  for (auto _ : state) {
    t += 1.0 / f;
    int IRETURN = 0, IACTUAL0 = 0;
    for (int calls = 0; IRETURN == 0 && calls < 10000; ++calls) {
      push(vok_push_tallies(), t, IRETURN, IACTUAL0);
      if (vok_store.NLIVE < 1) break;
    }
    steps += static_cast<long>(static_cast<double>(vok_store.NLIVE) * per_period);
  }
  return steps;
}

// Where the threaded push's time went, per call (ms): the calling thread's
// division before the slices' region and merge after it (its tallies'
// part), the mean slice's thread CPU in the region, and the slowest slice's
// CPU and steps against the mean (the imbalance between slices).
void slice_counters(benchmark::State& state) {
  const ThreadedPushTimes& t = threaded_push_times();
  if (t.calls < 1 || t.slice_cpu.empty()) return;
  const double calls = static_cast<double>(t.calls), n = static_cast<double>(t.slice_cpu.size());
  double cpu = 0.0, cpu_max = 0.0, steps = 0.0, steps_max = 0.0;
  for (std::size_t k = 0; k < t.slice_cpu.size(); ++k) {
    cpu += t.slice_cpu[k];
    cpu_max = std::max(cpu_max, t.slice_cpu[k]);
    steps += static_cast<double>(t.slice_steps[k]);
    steps_max = std::max(steps_max, static_cast<double>(t.slice_steps[k]));
  }
  state.counters["divide_ms"] = 1e3 * t.before / calls;
  state.counters["region_ms"] = 1e3 * t.region / calls;
  state.counters["merge_ms"] = 1e3 * t.after / calls;
  state.counters["tallies_ms"] = 1e3 * t.tallies / calls;
  state.counters["slice_cpu_ms"] = 1e3 * cpu / n / calls;
  state.counters["cpu_max/mean"] = cpu_max * n / cpu;
  state.counters["steps_max/mean"] = steps > 0.0 ? steps_max * n / steps : 0.0;
}

// state.range(0) slices of the threaded push (0: the serial push) on
// state.range(1) threads.
void BM_ArgonPush(benchmark::State& state) {
  Snapshot& s = snapshot();
  if (!s.error.empty()) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  const int slices = static_cast<int>(state.range(0)), threads = static_cast<int>(state.range(1));
  long steps = 0;
  {
    const bench::PushThreads team(threads);
    if (slices == 0) {
      steps = periods(state, s, rates);
    } else {
      bench::seed_slices(slices);
      clear_threaded_push_times();
      steps = periods(state, s, rates_th);
      workjexi2.IVOK_THREADS = 0;
      slice_counters(state);
    }
  }
  bench::push_counters(state, steps, threads);
}
BENCHMARK(BM_ArgonPush)
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({0, 4})
    ->Args({0, 8})
    ->Args({8, 1})
    ->Args({8, 2})
    ->Args({8, 4})
    ->Args({8, 8})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

}  // namespace
}  // namespace duvo

int main(int argc, char** argv) { return duvo::bench::run_in_scratch("duvo_bench_argon_push", argc, argv); }
