// dslucs (ILU(0) + CGS) against Eigen's BiCGSTAB with IncompleteLUT on the
// same sparse systems: the 5-point Poisson equation and an implicit
// Scharfetter-Gummel drift-diffusion step, about 5,000 and 50,000 unknowns.
//
// dslucs runs to its own stop test (ITOL = 2, TOL = 1e-10); Eigen is then
// asked for the true relative residual |Ax - b| / |b| that dslucs reached,
// so that both solves end at equal residual. Each case reports the residual
// and iteration count; the summary after the run prints the time ratio
// dslucs / Eigen per system (below 1: dslucs is faster).
//
// dslucs_columnwise runs the same solve through the public column-wise
// product and preconditioner (dsmv, dslui) that dslucs's iteration by rows
// reproduces bit for bit: the ratio of the two is what the row forms gain.
// The 900-unknown cases are the size of the example chamber's potential
// system (31 x 29 nodes).
#include <benchmark/benchmark.h>

#include <Eigen/IterativeLinearSolvers>
#include <Eigen/Sparse>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "dsos/dslucs.h"
#include "dsos/sparse_storage.h"
#include "test_systems.h"

namespace {

using duvo::test::TriadSystem;

struct Case {
  const char* name;
  bool drift;
  int nx, ny;
};
const Case kCases[] = {{"Poisson900", false, 31, 29},
                       {"DriftDiffusion900", true, 31, 29},
                       {"Poisson5k", false, 70, 72},
                       {"Poisson50k", false, 224, 224},
                       {"DriftDiffusion5k", true, 70, 72},
                       {"DriftDiffusion50k", true, 224, 224}};

TriadSystem make(const Case& c) { return c.drift ? duvo::test::scharfetter_gummel(c.nx, c.ny, 4.0) : duvo::test::poisson5(c.nx, c.ny); }

double true_residual(const TriadSystem& s, const std::vector<double>& x) {
  std::vector<double> r(static_cast<std::size_t>(s.n), 0.0);
  for (std::size_t k = 0; k < s.a.size(); ++k) r[static_cast<std::size_t>(s.ia[k] - 1)] += s.a[k] * x[static_cast<std::size_t>(s.ja[k] - 1)];
  double num = 0, den = 0;
  for (std::size_t i = 0; i < r.size(); ++i) {
    num += (r[i] - s.b[i]) * (r[i] - s.b[i]);
    den += s.b[i] * s.b[i];
  }
  return std::sqrt(num / den);
}

// One dslucs solve from a fresh copy of the triad (conversion included, as
// every caller pays it). Returns iterations; x and the residual out.
struct DslucsRun {
  int iter = 0, ierr = 0;
  double residual = 0;
};
DslucsRun run_dslucs(const TriadSystem& s0, std::vector<double>& x) {
  TriadSystem s = s0;
  const auto len = duvo::dslucs_work_lengths(s.n, s.nelt(), 0);
  std::vector<double> rw(static_cast<std::size_t>(len.lenw));
  std::vector<int> iw(static_cast<std::size_t>(len.leniw));
  x.assign(static_cast<std::size_t>(s.n), 0.0);
  double tol = 1e-10, err = 0;
  DslucsRun r;
  duvo::dslucs(s.n, s.b, x, s.nelt(), s.ia, s.ja, s.a, 0, 2, tol, 10000, r.iter, err, r.ierr, 0, rw,
               static_cast<int>(rw.size()), iw, static_cast<int>(iw.size()));
  return r;
}

// The same solve through the column-wise kernels: conversion, factor,
// then the CGS iteration with dsmv and dslui.
DslucsRun run_columnwise(const TriadSystem& s0, std::vector<double>& x) {
  TriadSystem s = s0;
  const int n = s.n;
  duvo::ds2y(n, s.nelt(), s.ia, s.ja, s.a, 0);
  int nl = 0, nu = 0;
  duvo::ilu_entry_counts(n, s.ia, s.ja, 0, nl, nu);
  const duvo::IluWorkLayout f = duvo::ilu_work_layout(n, nl, nu, 11);
  std::vector<double> rw(static_cast<std::size_t>(f.locrfree - 1 + 7 * n));
  std::vector<int> iw(static_cast<std::size_t>(f.lociw));
  x.assign(static_cast<std::size_t>(n), 0.0);
  double tol = 1e-10, err = 0;
  DslucsRun r;
  if (!duvo::ilu_factor_in_work(f, f.locrfree + 7 * n, n, s.nelt(), s.ia, s.ja, s.a, 0, nl, nu, rw, iw, r.iter, err,
                                r.ierr))
    return r;
  const std::span<double> w(rw);
  const std::size_t z = static_cast<std::size_t>(f.locrfree - 1), zn = static_cast<std::size_t>(n);
  duvo::dcgs(n, s.b, x, s.nelt(), s.ia, s.ja, s.a, 0, duvo::dsmv, duvo::dslui, 2, tol, 10000, r.iter, err, r.ierr, 0,
             w.subspan(z, zn), w.subspan(z + zn, zn), w.subspan(z + 2 * zn, zn), w.subspan(z + 3 * zn, zn),
             w.subspan(z + 4 * zn, zn), w.subspan(z + 5 * zn, zn), w.subspan(z + 6 * zn, zn), rw, iw);
  return r;
}

Eigen::SparseMatrix<double, Eigen::RowMajor> to_eigen(const TriadSystem& s) {
  std::vector<Eigen::Triplet<double>> t;
  for (std::size_t k = 0; k < s.a.size(); ++k) t.emplace_back(s.ia[k] - 1, s.ja[k] - 1, s.a[k]);
  Eigen::SparseMatrix<double, Eigen::RowMajor> m(s.n, s.n);
  m.setFromTriplets(t.begin(), t.end());
  m.makeCompressed();
  return m;
}

struct EigenRun {
  int iter = 0;
  bool ok = false;
  double residual = 0;
};
EigenRun run_eigen(const Eigen::SparseMatrix<double, Eigen::RowMajor>& m, const Eigen::VectorXd& b, double tol,
                   Eigen::VectorXd& x) {
  Eigen::BiCGSTAB<Eigen::SparseMatrix<double, Eigen::RowMajor>, Eigen::IncompleteLUT<double>> solver;
  solver.setTolerance(tol);
  solver.setMaxIterations(10000);
  solver.compute(m);
  x = solver.solve(b);
  EigenRun r;
  r.iter = static_cast<int>(solver.iterations());
  r.ok = solver.info() == Eigen::Success;
  r.residual = (m * x - b).norm() / b.norm();
  return r;
}

std::map<std::string, double> g_target;  // residual dslucs reached, per case

// Times one way of the solve; the solve by dslucs itself records the
// residual that Eigen is asked for.
template <DslucsRun (*Run)(const TriadSystem&, std::vector<double>&), bool Record>
void BM_solve(benchmark::State& state, Case c) {
  const TriadSystem s = make(c);
  std::vector<double> x;
  DslucsRun r;
  for (auto _ : state) {
    r = Run(s, x);
    benchmark::DoNotOptimize(x.data());
  }
  r.residual = true_residual(s, x);
  if (Record) g_target[c.name] = r.residual;
  state.counters["iterations"] = r.iter;
  state.counters["residual"] = r.residual;
  state.counters["ierr"] = r.ierr;
}

void BM_eigen_bicgstab_ilut(benchmark::State& state, Case c) {
  const TriadSystem s = make(c);
  const auto m = to_eigen(s);
  const Eigen::Map<const Eigen::VectorXd> b(s.b.data(), s.n);
  if (!g_target.count(c.name)) {
    std::vector<double> x;
    run_dslucs(s, x);
    g_target[c.name] = true_residual(s, x);
  }
  const double tol = g_target[c.name];
  Eigen::VectorXd x;
  EigenRun r;
  for (auto _ : state) {
    r = run_eigen(m, b, tol, x);
    benchmark::DoNotOptimize(x.data());
  }
  state.counters["iterations"] = r.iter;
  state.counters["residual"] = r.residual;
  state.counters["converged"] = r.ok;
}

// Best of a few wall-clock timings of f, in seconds.
double best_time(const std::function<void()>& f, int reps = 3) {
  double best = 1e300;
  for (int i = 0; i < reps; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  for (const Case& c : kCases) {
    benchmark::RegisterBenchmark((std::string("dslucs/") + c.name).c_str(), BM_solve<run_dslucs, true>, c)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("dslucs_columnwise/") + c.name).c_str(), BM_solve<run_columnwise, false>, c)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("eigen_bicgstab_ilut/") + c.name).c_str(), BM_eigen_bicgstab_ilut, c)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // Time ratio at equal residual.
  std::printf("\n%-20s %12s %12s %12s %14s %10s\n", "system", "residual", "dslucs [ms]", "eigen [ms]", "eigen residual",
              "ratio");
  for (const Case& c : kCases) {
    const TriadSystem s = make(c);
    std::vector<double> x;
    DslucsRun d;
    const double td = best_time([&] { d = run_dslucs(s, x); });
    const double target = true_residual(s, x);
    const auto m = to_eigen(s);
    const Eigen::Map<const Eigen::VectorXd> b(s.b.data(), s.n);
    Eigen::VectorXd xe;
    EigenRun e;
    const double te = best_time([&] { e = run_eigen(m, b, target, xe); });
    std::printf("%-20s %12.3e %12.2f %12.2f %14.3e %10.3f%s\n", c.name, target, 1e3 * td, 1e3 * te, e.residual, td / te,
                e.ok ? "" : "  (eigen did not converge)");
  }
  return 0;
}
