// One call of the ion Monte Carlo on the example chamber
// (heavy_chamber.h): argon ions and atoms followed from a production of
// 1e15 cm^-3 s^-1 in the plasma, through the potential hill, resonant
// charge exchange and the walls (atoms re-emitted at 300 K).
#include <benchmark/benchmark.h>

#include "heavy_chamber.h"
#include "heavy_mc/ivok.h"
#include "heavy_mc/rnset1d.h"
#include "workcf.h"
#include "workchem.h"
#include "workiivok.h"
#include "workjexr1.h"
#include "workkinrates.h"

namespace duvo {
namespace {

void ion_chamber() {
  bench::chamber();
  // The collision streams seeded as the kinetics seeds them (seeds 104729
  // apart made a collision's deviates dependent).
  int seed = 7654321;
  for (int k = 150; k <= 156; ++k) {
    seed += k + 56;
    rnset1d(seed += k + 56, k);
  }
  workjexi2.ITER = 3;
  workiivok2.IIVOK_ITER = 2;  // a later call: the kept reaction rates
  workiivok2.ISPEC_IVOK = 2;
  workiivok3.CSPEC_IVOK(1) = "AR^";
  workiivok3.CSPEC_IVOK(2) = "AR";
  workiivok2.NMAX_IVOK(1) = workiivok2.NMAX_IVOK(2) = 20;
  workiivok2.IEBINS_IVOK = 100;
  workiivok1.EMAXI_IVOK = 50.0f;
  workiivok1.EMAXN_IVOK = 0.5f;
  workiivok1.DTMIN_IVOK = 1.0e-10f;
  workiivok1.XICFAC_IVOK = 0.25f;
  workiivok1.XNCFAC_IVOK = 0.5f;
  workiivok1.TIMEMAX_IVOK = 1.0e-4f;
  workiivok1.STICKMIN_IVOK = 0.001f;
  workiivok4.DPUMPPROB_IVOK = 0.5f;
  // AR + AR -> AR^ + AR: the production of both followed species.
  workjexi2.IRNUM = 2;
  workjexi1.IRXSPEC(1, 2) = workjexi1.IRXSPEC(2, 2) = 2;
  workjexi1.IRXSPEC(6, 2) = 1;
  workjexi1.IRXSPEC(7, 2) = 2;
  workjexi1.NRXREAC(2) = 2;
  workjexi1.NRXPEND(2) = 7;
  for (int J = 1; J <= workjexi1.IZBINS; ++J)
    for (int I = 1; I <= workjexi1.IRBINS; ++I) {
      if (workjexi1.IPLASMA(I, J) == 1) workkinrates.RATE(I, J, 2) = 1.0e15;
      workchemd3.TGASN(I, J) = 300.0;
      workcfgas.TSPEC(I, J, 1) = workcfgas.TSPEC(I, J, 2) = 300.0;
    }
}

void BM_IonMonteCarloCall(benchmark::State& state) {
  ion_chamber();
  long histories = 0;
  for (auto _ : state) {
    ivok_transport(workjexr1.DENS);
    histories += ivok_launched();
  }
  state.counters["histories/s"] = benchmark::Counter(static_cast<double>(histories), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IonMonteCarloCall)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace duvo

BENCHMARK_MAIN();
