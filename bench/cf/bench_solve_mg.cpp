// The 9-point multigrid solve against plain optimal SOR and a sparse direct
// solve (Eigen SparseLU), on the manufactured Poisson problem of the tests
// with 75 x 65 interior nodes (the fluid mesh) and 300 x 260.
//
// Work unit: one relaxation sweep over the finest level. A multigrid cycle
// costs the sum over its steps of (sweeps x points of the step's level /
// points of level 1). All three solvers stop at the same accuracy: the
// iterative ones when the largest relative change per cycle (sweep) falls
// below 1e-8, which leaves an algebraic error far below the discretisation
// error. The multigrid factor is tuned once outside the timing, as a run
// tunes once per 1000 solves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <numbers>
#include <vector>

#include "multigrid/multigrid.h"
#include "mg_problem.h"

namespace {

using duvo::test::PoissonProblem;
constexpr double kTol = 1e-8;

struct MgRun {
  double omega = 0;
  int maxlevels = 4;
  int cycles = 0;
  double work_units = 0;
};

// Fine-sweep equivalents of one cycle of the configured hierarchy.
double cycle_work() {
  const auto& g = duvo::work_mgi;
  const double fine = static_cast<double>(g.nxa_l(1)) * g.nya_l(1);
  double w = 0;
  for (int k = 1; k <= g.ncycle; ++k) {
    const int l = g.icycle(k);
    w += g.nsweeps(k) * static_cast<double>(g.nxa_l(l)) * g.nya_l(l) / fine;
  }
  return w;
}

double tune(int n, int m, int maxlevels) {
  // Tuned once per case (a run tunes once per 1000 solves).
  static std::map<std::tuple<int, int, int>, double> tuned;
  if (auto it = tuned.find({n, m, maxlevels}); it != tuned.end()) return it->second;
  PoissonProblem pb(n, m, true);
  auto st = pb.storage(maxlevels);
  duvo::mg_load_problem(1.0, maxlevels, pb.problem(kTol), st);
  double omega = 0;
  duvo::mg_autotune_sorfac(omega, kTol, st, 0, n + 1, 0, m + 1, 0, n + 1, 0, m + 1);
  return tuned[{n, m, maxlevels}] = omega;
}

void solve_mg_once(PoissonProblem& pb, std::vector<double>& st, MgRun& run) {
  duvo::work_mgi.nsolves_tune = 0;
  duvo::work_mgi.ncycles_sum = 0;
  duvo::work_mgr8.omega_new = run.omega;
  if (!duvo::solve_mg_region(1.0, run.maxlevels, pb.problem(kTol), st)) std::fprintf(stderr, "no convergence\n");
  run.cycles = duvo::work_mgi.ncycles_sum;
  run.work_units = run.cycles * cycle_work();
}

// Lexicographic point SOR of the same normalised 9-point equation with the
// optimal factor of the model problem, 2 / (1 + sin(pi h)).
int solve_sor_once(PoissonProblem& pb) {
  const int n = pb.n, m = pb.m;
  const double w = 2.0 / (1.0 + std::sin(std::numbers::pi / (std::max(n, m) + 1)));
  static constexpr int di[8] = {1, -1, 0, 0, 1, 1, -1, -1};
  static constexpr int dj[8] = {0, 0, 1, -1, 1, -1, 1, -1};
  for (int it = 1; it <= 100000; ++it) {
    double d = 0;
    for (int j = 1; j <= m; ++j)
      for (int i = 1; i <= n; ++i) {
        double s = pb.src(i, j);
        for (int k = 0; k < 8; ++k) s += pb.coef[k](i, j) * pb.phi(i + di[k], j + dj[k]);
        const double old = pb.phi(i, j), nw = old + w * (s - old);
        d = std::max(d, std::abs(nw - old) / (std::abs(0.5 * (nw + old)) + 1e-10));
        pb.phi(i, j) = nw;
      }
    if (d < kTol) return it;
  }
  return -1;
}

struct Case {
  int n, m, maxlevels;
};
const Case kCases[] = {{75, 65, 4}, {300, 260, 4}, {300, 260, 8}};

void BM_SolveMg(benchmark::State& state) {
  const Case c = kCases[state.range(0)];
  MgRun run;
  run.maxlevels = c.maxlevels;
  run.omega = tune(c.n, c.m, c.maxlevels);
  PoissonProblem pb(c.n, c.m, true);
  auto st = pb.storage(c.maxlevels);
  for (auto _ : state) {
    state.PauseTiming();
    PoissonProblem fresh(c.n, c.m, true);
    pb.phi = fresh.phi;
    state.ResumeTiming();
    solve_mg_once(pb, st, run);
  }
  state.counters["omega"] = run.omega;
  state.counters["levels"] = duvo::work_mgi.nlevels;
  state.counters["cycles"] = run.cycles;
  state.counters["work_units"] = run.work_units;
}
BENCHMARK(BM_SolveMg)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A solve as a run makes most: from the last step's potential (here the
// solution with a one-per-mille disturbance) to the drivers' tolerance, on
// the fluid mesh, with the levels loaded afresh (storage of the benchmark's
// own: keep 0) or kept from the last solve of the same operator (the
// drivers' storage: keep 1).
void BM_SolveMgWarm(benchmark::State& state) {
  const Case c = kCases[0];
  const bool keep = state.range(0) != 0;
  MgRun run;
  run.maxlevels = c.maxlevels;
  run.omega = tune(c.n, c.m, c.maxlevels);
  PoissonProblem pb(c.n, c.m, true);
  auto own = pb.storage(c.maxlevels);
  const std::span<double> st = keep ? duvo::work_mgr8.store9.flat() : std::span<double>(own);
  duvo::work_mgr8.omega_new = run.omega;
  duvo::work_mgi.nsolves_tune = 0;
  (void)duvo::solve_mg_region(1.0, run.maxlevels, pb.problem(kTol), st);
  const auto solved = pb.phi;
  constexpr double kRunTol = 1e-6;
  const long loads = duvo::work_mg_kept.kept_loads;
  for (auto _ : state) {
    state.PauseTiming();
    for (int j = 1; j <= c.m; ++j)
      for (int i = 1; i <= c.n; ++i) pb.phi(i, j) = solved(i, j) * (1.0 + 1e-3 * std::sin(0.37 * i + 0.11 * j));
    duvo::work_mgi.nsolves_tune = 0;
    duvo::work_mgi.ncycles_sum = 0;
    state.ResumeTiming();
    if (!duvo::solve_mg_region(1.0, run.maxlevels, pb.problem(kRunTol), st)) std::fprintf(stderr, "no convergence\n");
  }
  state.counters["cycles"] = duvo::work_mgi.ncycles_sum;
  state.counters["kept"] = static_cast<double>(duvo::work_mg_kept.kept_loads - loads) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SolveMgWarm)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_OptimalSor(benchmark::State& state) {
  const Case c = kCases[state.range(0)];
  int iters = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PoissonProblem pb(c.n, c.m, true);
    state.ResumeTiming();
    iters = solve_sor_once(pb);
  }
  state.counters["work_units"] = iters;
}
BENCHMARK(BM_OptimalSor)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SparseLU(benchmark::State& state) {
  const Case c = kCases[state.range(0)];
  PoissonProblem pb(c.n, c.m, true);
  for (auto _ : state) benchmark::DoNotOptimize(pb.direct());
}
BENCHMARK(BM_SparseLU)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// One timed solve of each kind per case, the ratios, and the agreement.
double seconds(auto&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The fastest of three runs: the machine is shared.
double best_of_3(auto&& f) {
  double t = 1e30;
  for (int k = 0; k < 3; ++k) t = std::min(t, seconds(f));
  return t;
}

void summary() {
  std::printf("%-10s %6s %6s %7s %8s %8s %9s %8s %8s %10s %10s\n", "interior", "levels", "omega", "cycles",
              "mg WU", "SOR WU", "mg ms", "SOR/mg", "LU/mg", "|mg-LU|", "|SOR-LU|");
  for (const Case& c : kCases) {
    MgRun run;
    run.maxlevels = c.maxlevels;
    run.omega = tune(c.n, c.m, c.maxlevels);
    PoissonProblem mg(c.n, c.m, true), sor(c.n, c.m, true), lu(c.n, c.m, true);
    auto st = mg.storage(c.maxlevels);
    const PoissonProblem start(c.n, c.m, true);
    const double t_mg = best_of_3([&] {
      mg.phi = start.phi;
      solve_mg_once(mg, st, run);
    });
    int iters = 0;
    const double t_sor = best_of_3([&] {
      sor.phi = start.phi;
      iters = solve_sor_once(sor);
    });
    duvo::FDynArray<double, 2> x;
    const double t_lu = best_of_3([&] { x = lu.direct(); });
    std::printf("%4dx%-5d %6d %6.2f %7d %8.1f %8d %9.2f %8.2f %8.2f %10.2e %10.2e\n", c.n, c.m,
                duvo::work_mgi.nlevels, run.omega, run.cycles, run.work_units, iters, 1e3 * t_mg, t_sor / t_mg,
                t_lu / t_mg, mg.max_error(x), sor.max_error(x));
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  summary();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
