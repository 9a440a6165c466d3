// One coil-set solve of the tensor-conductivity field solver on the bundled
// example chamber (30 x 28 cells of 0.5 cm) in a uniform axial static field,
// by the solver's two methods and by Eigen on the same complex system:
//   - relaxation of the three components (from a zero field),
//   - conjugate gradients on the normal equations (from a zero field),
//   - Eigen SparseLU and BiCGSTAB (incomplete-LU preconditioner) of the
//     operator's matrix.
// The plasma is a fixture: 0.05 S/cm with a collision frequency of 5e7/s in
// every plasma cell, at 13.56 MHz; Arg is the field in gauss. Counters:
// sweeps or iterations, unknowns, and the largest difference from the
// SparseLU field relative to its largest value (a relaxation that diverged
// shows diverged = 1).
#include <benchmark/benchmark.h>

#include <Eigen/IterativeLinearSolvers>
#include <Eigen/SparseLU>
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <vector>

#include "example_rf_chamber.h"
#include "rf_fixture.h"
#include "tarsel/tensor_state.h"
#include "workjexc3.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "worktarsel.h"

namespace {

using namespace duvo;

void magnetised_chamber(float gauss, float sigma = 0.05f) {
  bench::set_example_rf_deck(1);
  if (sigma != 0.05f) test::plasma_conductivity(sigma, 5.0e7f);
  workjexi2.ITARSEL_TENSOR = 1;
  workjexi2.IBFIELD = 2;
  for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
    for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i) worktarselr1.BZS(i, j) = worktarselr3.BS(i, j) = gauss;
  zeroglobal_eftensor();
  tensor_setup();
  coil_source(1);
  tensor_number_nodes(1);
}

void zero_field() {
  worktarselp1.ERT.fill(0.0);
  worktarselp1.ETHT.fill(0.0);
  worktarselp1.EZT.fill(0.0);
}

// The operator's matrix (column by column) and the right-hand side.
struct System {
  Eigen::SparseMatrix<cplx> A;
  Eigen::VectorXcd b;
};
System assemble() {
  const int n = tensor_saved.NODESTOT;
  std::vector<Eigen::Triplet<cplx>> trip;
  std::vector<cplx> e(static_cast<std::size_t>(n)), col(static_cast<std::size_t>(n));
  for (int c = 0; c < n; ++c) {
    std::fill(e.begin(), e.end(), cplx(0.0));
    e[static_cast<std::size_t>(c)] = 1.0;
    asub_sparse_1(e.data(), col.data(), n);
    for (int r = 0; r < n; ++r)
      if (col[static_cast<std::size_t>(r)] != 0.0) trip.emplace_back(r, c, col[static_cast<std::size_t>(r)]);
  }
  System s;
  s.A.resize(n, n);
  s.A.setFromTriplets(trip.begin(), trip.end());
  s.A.makeCompressed();
  s.b.resize(n);
  for (int k = 0; k < n; ++k) s.b(k) = tensor_work.B0SP(k + 1);
  return s;
}

// Largest difference of the solver's field (in the phasor arrays) from x.
double difference(const Eigen::VectorXcd& x) {
  const TensorWork& t = tensor_work;
  const Worktarselp1& p = worktarselp1;
  double d = 0.0, m = 0.0;
  for (int k = 1; k <= t.NNODET; ++k) {
    const int i = t.ILISTT(k), j = t.JLISTT(k);
    const cplx e[3] = {p.ERT(i, j, 1), p.ETHT(i, j, 1), p.EZT(i, j, 1)};
    for (int c = 0; c < 3; ++c) {
      d = std::max(d, std::abs(e[c] - x(c * t.NNODET + k - 1)));
      m = std::max(m, std::abs(x(c * t.NNODET + k - 1)));
    }
  }
  return d / m;
}

Eigen::VectorXcd reference() {
  const System s = assemble();
  Eigen::SparseLU<Eigen::SparseMatrix<cplx>> lu;
  lu.compute(s.A);
  return lu.solve(s.b);
}

void BM_TensorRelaxation(benchmark::State& state) {
  magnetised_chamber(static_cast<float>(state.range(0)));
  const Eigen::VectorXcd ref = reference();
  bool ok = true;
  for (auto _ : state) {
    state.PauseTiming();
    zero_field();
    state.ResumeTiming();
    ok = tensor_relax(1);
  }
  state.counters["sweeps"] = tarsel_saved.ITERSTOT;
  state.counters["diverged"] = ok ? 0 : 1;
  if (ok) state.counters["max_rel_diff"] = difference(ref);
}

void BM_TensorConjugateGradients(benchmark::State& state) {
  magnetised_chamber(static_cast<float>(state.range(0)));
  const Eigen::VectorXcd ref = reference();
  for (auto _ : state) {
    state.PauseTiming();
    zero_field();
    state.ResumeTiming();
    tensor_sparse_solve(1);
  }
  state.counters["iterations"] = tensor_saved.ITERS_SPARSE;
  state.counters["unknowns"] = tensor_saved.NODESTOT;
  state.counters["code"] = tensor_saved.IERROR_SPARSE;
  state.counters["max_rel_diff"] = difference(ref);
}

void BM_TensorSparseLu(benchmark::State& state) {
  magnetised_chamber(static_cast<float>(state.range(0)));
  const System s = assemble();
  for (auto _ : state) {
    Eigen::SparseLU<Eigen::SparseMatrix<cplx>> lu;
    lu.compute(s.A);
    benchmark::DoNotOptimize(lu.solve(s.b));
  }
  state.counters["unknowns"] = static_cast<double>(s.b.size());
}

void BM_TensorBiCgStab(benchmark::State& state) {
  magnetised_chamber(static_cast<float>(state.range(0)));
  const System s = assemble();
  Eigen::BiCGSTAB<Eigen::SparseMatrix<cplx>, Eigen::IncompleteLUT<cplx>> solver;
  Eigen::VectorXcd x;
  for (auto _ : state) {
    solver.compute(s.A);
    x = solver.solve(s.b);
  }
  state.counters["iterations"] = static_cast<double>(solver.iterations());
  state.counters["rel_residual"] = (s.A * x - s.b).norm() / s.b.norm();
}

BENCHMARK(BM_TensorRelaxation)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TensorConjugateGradients)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TensorSparseLu)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TensorBiCgStab)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);

// Why the point relaxation cannot solve the magnetised example: a survey of
// the plasma conductivity at 0 and 100 G. In the static field the Hall
// conductivity sigma_H ~ n e / B couples E_r and E_theta antisymmetrically;
// it makes the operator indefinite (a whistler, or helicon, wave of wave
// number k_H^2 = omega mu0 |sigma_H| propagates) once that wave fits in the
// chamber, and no point relaxation converges on an indefinite system. Per
// case: the relaxation from a zero field (sweeps to its rule, or the sweep
// at which it was found diverging and its growth per sweep), the
// conjugate gradients' iterations, the largest Hall term omega mu0
// |sigma_H| of the plasma against the smallest eigenvalue of the Laplacian
// of the plasma region ((2.405/R)^2 + (pi/H)^2 for a cylinder).
void relaxation_survey() {
  constexpr double kPiD = 3.14159265358979;
  // The plasma's extent: the box around its cells (cm).
  magnetised_chamber(0.0f);
  double r = 0.0, z0 = 1.0e30, z1 = -1.0e30;
  for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
    for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i)
      if (workjexi3.IMESH(i, j) == 0) {
        r = std::max(r, static_cast<double>(workjexr2.RNODE(i) + 0.5f * workjexr2.DRC(i)));
        z0 = std::min(z0, static_cast<double>(workjexr2.ZNODE(j) - 0.5f * workjexr2.DZC(j)));
        z1 = std::max(z1, static_cast<double>(workjexr2.ZNODE(j) + 0.5f * workjexr2.DZC(j)));
      }
  // The lowest eigenvalue of -Laplacian in a cylinder of radius r, height h.
  const double laplacian = std::pow(2.405 / r, 2) + std::pow(kPiD / (z1 - z0), 2);
  std::printf("\nRelaxation survey: plasma radius %.2f cm, height %.2f cm, lowest Laplacian eigenvalue %.4f cm^-2\n",
              r, z1 - z0, laplacian);
  std::printf("%8s %10s %10s %22s %12s %12s %12s\n", "B (G)", "sigma0", "ne (cm-3)", "relaxation", "growth/sweep",
              "CG iters", "w mu0 sH");
  for (float gauss : {0.0f, 100.0f})
    for (float sigma : {0.05f, 1.0f, 2.0f, 5.0f, 20.0f}) {
      magnetised_chamber(gauss, sigma);
      double hall = 0.0;
      for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
        for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i)
          if (workjexi3.IMESH(i, j) == 0)
            hall = std::max(hall, std::abs(tensor_work.CIWMU * worktarselp1.SIGTEN(1, 2, i, j)));
      zero_field();
      const bool ok = tensor_relax(1);
      const int sweeps = tarsel_saved.ITERSTOT;
      // Divergence is declared at 1e8 times the field after the first block.
      const double growth = ok ? 0.0 : std::pow(1.0e8, 1.0 / std::max(sweeps - 50, 1));
      zero_field();
      tensor_sparse_solve(1);
      // The density whose cold-electron conductivity has the real part sigma
      // at the fixture's collision frequency: n = sigma m (nu^2 + w^2) / (e^2 nu).
      const double nu = 5.0e7, w = 2.0 * kPiD * 13.56e6;
      const double ne = sigma * 100.0 * 9.11e-31 * (nu * nu + w * w) / (1.6e-19 * 1.6e-19 * nu) * 1.0e-6;
      char what[32];
      std::snprintf(what, sizeof what, ok ? "settled, %d sweeps" : "diverged at %d", sweeps);
      std::printf("%8.0f %10.2f %10.2e %22s %12.4f %12d %12.4f\n", gauss, sigma, ne, what, growth,
                  tensor_saved.ITERS_SPARSE, hall);
    }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  relaxation_survey();
  return 0;
}
