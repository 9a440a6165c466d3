// Photon absorptions per second of the resonance-radiation transport on the
// example chamber (bench/example_chamber.h, 0.5 cm nodes, radius 14 cm): the
// argon 104.8 nm line of tests/radiation/resonance_line.h, the ground state
// uniform at the density that makes the line-centre optical depth over the
// chamber radius k0R = 1000, the upper state uniform at 1e10 cm^-3 in the
// plasma; one call of the driver follows every photon until it leaves
// through a wall (a few thousand absorptions each at this depth).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "common/units.h"
#include "example_chamber.h"
#include "radiation/radiation.h"
#include "resonance_line.h"
#include "scratch_main.h"
#include "state_registry.h"
#include "workcf.h"
#include "workjexi3.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workrad.h"

namespace duvo {
namespace {

constexpr double kDel = 0.5;  // cm
constexpr double kRadius = 14.0;

void chamber(double k0R) {
  reset_all_state();
  const double ng = k0R / (test::line_centre_cross_section() * kRadius);
  test::resonance_line_case(2, 5, ng);
  const auto& map = bench::kExampleChamber;
  const int NR = static_cast<int>(map[0].size()), NZ = static_cast<int>(map.size());
  workjexi1.IRBINS = NR;
  workjexi1.IZBINS = NZ;
  workjexr2.DR = workjexr2.DZ = static_cast<float>(kDel);
  workjexr4.RADIUS = static_cast<float>((NR - 1) * kDel);
  workjexr4.HEIGHT = static_cast<float>((NZ - 1) * kDel);
  for (int row = 0; row < NZ; ++row)
    for (int col = 0; col < NR; ++col) {
      const int I = col + 1, J = NZ - row;
      const bool plasma = map[row][col] == '.';
      workjexi3.IMESHM(I, J) = workjexi3.IMESH(I, J) = plasma ? 0 : 3;
      workjexi1.IPLASMA(I, J) = plasma ? 1 : 0;
      workcfgas.TSPEC(I, J, 1) = workcfgas.TSPEC(I, J, 2) = test::kLineTemperature;
      workjexr1.DENS(I, J, 1) = static_cast<float>(ng);
      workjexr1.DENS(I, J, 2) = plasma ? 1.0e10f : 0.0f;
      const double r = (I - 1) * kDel;
      workjexr2.VOLC(I, J) = static_cast<float>(2.0 * M_PI * std::max(r, 0.25 * kDel) * kDel * kDel);
    }
}

void BM_ResonancePhotons(benchmark::State& state) {
  chamber(static_cast<double>(state.range(0)));
  open_unit(kReportUnit, "jex.out", FileStatus::Replace);
  double absorptions = 0.0;
  for (auto _ : state) {
    radiation_trapping(workjexr1.DENS);
    absorptions += static_cast<double>(workrad.NABSORPTIONS);
  }
  close_unit(kReportUnit);
  state.counters["absorptions/s"] = benchmark::Counter(absorptions, benchmark::Counter::kIsRate);
  state.counters["absorptions/call"] = absorptions / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ResonancePhotons)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace duvo

// A scratch folder for the report the driver writes.
int main(int argc, char** argv) { return duvo::bench::run_in_scratch("duvo_bench_radiation", argc, argv); }
