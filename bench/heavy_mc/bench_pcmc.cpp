// Histories per second of a statistics run of the plasma-chemistry Monte
// Carlo on the example chamber (bench/example_chamber.h, 0.5 cm nodes):
// argon ions born uniformly in the plasma, a 10 V potential hill that falls
// to the walls, resonant charge exchange in argon at 10 mTorr, the wafer the
// statistics surface.
#include <benchmark/benchmark.h>

#include "heavy_chamber.h"
#include "heavy_mc/pcmc.h"
#include "workjexr1.h"

namespace duvo {
namespace {

using bench::chamber;

void BM_StatisticsRun(benchmark::State& state) {
  chamber();
  long histories = 0;
  for (auto _ : state) {
    pcmcm(workjexr1.DENS);
    histories += pcmc_last_counts().NL;
  }
  state.counters["histories/s"] = benchmark::Counter(static_cast<double>(histories), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StatisticsRun)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace duvo

BENCHMARK_MAIN();
