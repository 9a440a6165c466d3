// The static magnetic field and the microwave field solver on the bundled
// example chamber (30 x 27 cells of 0.5 cm) and on the same chamber with
// cells of 0.25 cm.
//  - BM_Microwave: one call of the microwave solver, the region above the
//    window (air, A) the waveguide at 2.45 GHz, 0.05 S/cm in every plasma
//    cell; counter: cell-steps per second.
//  - BM_StaticFieldRelaxation: the static field of a 1000 A-turn coil (C)
//    by the solver's over-relaxation on the extended mesh, set-up included;
//  - BM_StaticFieldSparseLu: the same extended-mesh system solved directly
//    (Eigen SparseLU), with the largest difference of the potentials
//    relative to the largest potential.
#include <benchmark/benchmark.h>

#include <Eigen/SparseLU>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "example_rf_chamber.h"
#include "rf_fixture.h"
#include "tarsel/microwave_state.h"
#include "tarsel/static_field.h"
#include "tarsel/tarsel.h"
#include "workjexc3.h"
#include "workjexi2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workjexr7.h"
#include "worktarsel.h"

namespace {

using namespace duvo;

void example_chamber(int refine) {
  bench::set_example_rf_chamber(refine);
  workjexi2.IMETALS = 2;
  workjexc3.CMETAL(1) = "M";
  workjexc3.CMETAL(2) = "S";
}

void BM_Microwave(benchmark::State& state) {
  example_chamber(static_cast<int>(state.range(0)));
  workjexi2.ITARSEL = 0;
  workjexi2.IMICW = 1;
  workjexi2.ICOILP = 1;
  workjexi2.NMODE = 1;
  workjexi2.IMWSOURCE = 1;
  workjexc3.CMWSOURCE(1) = "A";
  workjexr4.FREQMW = 2.45e9f;
  workjexr4.PERCENTC = 0.3f;
  workjexr5.PWRNORM(1) = 300.0f;
  worktarselr3.DEPFAC(1) = 1.0f;
  workjexi2.ITER = 1;
  microwave();  // the first call fills the source and starts the field
  workjexi2.ITER = 2;
  test::plasma_conductivity(0.05f, 5.0e7f);
  double cell_steps = 0.0;
  for (auto _ : state) {
    microwave();
    const double cells = double(workjexi2.IRMAX - workjexi2.IRMIN + 1) * (workjexi2.IZMAX - workjexi2.IZMIN + 1);
    cell_steps += cells * microwave_saved.PERIODS * microwave_saved.STEPS;
  }
  state.counters["cell_steps"] = benchmark::Counter(cell_steps, benchmark::Counter::kIsRate);
  state.counters["periods"] = microwave_saved.PERIODS;
}

void dc_coil() {
  workjexi2.IMAGM = 1;
  workjexc3.CMAGM(1) = "C";
  workjexc3.CMAGTYPE(1) = "C";
  workjexr7.RMAGM(1) = 1000.0f;
}

void BM_StaticFieldRelaxation(benchmark::State& state) {
  example_chamber(static_cast<int>(state.range(0)));
  dc_coil();
  for (auto _ : state) bfield();
  state.counters["sweeps"] = bfield_work.sweeps;
}

void BM_StaticFieldSparseLu(benchmark::State& state) {
  example_chamber(static_cast<int>(state.range(0)));
  dc_coil();
  bfield();
  const BfieldWork& w = bfield_work;
  const int ni = w.i1 - w.i0 + 1, nj = w.j1 - w.j0 + 1;
  std::vector<int> index(static_cast<std::size_t>(ni * nj), -1);
  int n = 0;
  const auto at = [&](int i, int j) -> int& { return index[static_cast<std::size_t>((i - w.i0) + (j - w.j0) * ni)]; };
  for (int j = w.j0; j <= w.j1; ++j)
    for (int i = w.i0; i <= w.i1; ++i)
      if (w.CBDIAG(i, j) != 0.0f) at(i, j) = n++;
  const auto inside = [&](int i, int j) { return i >= w.i0 && i <= w.i1 && j >= w.j0 && j <= w.j1 && at(i, j) >= 0; };
  Eigen::VectorXd x;
  for (auto _ : state) {
    std::vector<Eigen::Triplet<double>> t;
    Eigen::VectorXd b(n);
    for (int j = w.j0; j <= w.j1; ++j)
      for (int i = w.i0; i <= w.i1; ++i) {
        if (!inside(i, j)) continue;
        const int r = at(i, j);
        t.emplace_back(r, r, w.CBDIAG(i, j));
        b(r) = w.FSRCB(i, j);
        const int nb[4][2] = {{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}};
        const float c[4] = {w.CBE(i, j), w.CBW(i, j), w.CBN(i, j), w.CBS(i, j)};
        for (int k = 0; k < 4; ++k)
          if (inside(nb[k][0], nb[k][1])) t.emplace_back(r, at(nb[k][0], nb[k][1]), -c[k]);
      }
    Eigen::SparseMatrix<double> A(n, n);
    A.setFromTriplets(t.begin(), t.end());
    Eigen::SparseLU<Eigen::SparseMatrix<double>> lu;
    lu.compute(A);
    x = lu.solve(b);
    benchmark::DoNotOptimize(x.data());
  }
  double amax = 0.0, dmax = 0.0;
  for (int j = w.j0; j <= w.j1; ++j)
    for (int i = w.i0; i <= w.i1; ++i)
      if (inside(i, j)) {
        amax = std::max(amax, std::abs(x(at(i, j))));
        dmax = std::max(dmax, std::abs(x(at(i, j)) - w.APOT(i, j)));
      }
  state.counters["unknowns"] = n;
  state.counters["max_rel_diff"] = amax > 0.0 ? dmax / amax : 0.0;
}

BENCHMARK(BM_Microwave)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StaticFieldRelaxation)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StaticFieldSparseLu)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
