// dslugm (ILU(0) + restarted GMRES) against dslucs (ILU(0) + CGS) and
// against Eigen's restarted GMRES with IncompleteLUT, on the same sparse
// systems: the 5-point Poisson equation and an implicit Scharfetter-Gummel
// drift-diffusion step, about 5,000 and 50,000 unknowns.
//
// Equal residual: every solver's own tolerance is halved (outside the
// timings) until its solution reaches the true relative residual
// |Ax - b| / |b| <= 1e-8; the timed solves then run at that tolerance. A
// solver that cannot reach it is timed at its best tolerance and named.
// GMRES keeps 20 vectors per cycle in both implementations. The summary
// after the run prints the time ratios dslugm / dslucs and dslugm / Eigen
// per system (below 1: dslugm is faster).
#include <benchmark/benchmark.h>

#include <Eigen/Sparse>
#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <unsupported/Eigen/IterativeSolvers>
#include <vector>

#include "dsos/dslucs.h"
#include "dsos/dslugm.h"
#include "test_systems.h"

namespace {

using duvo::test::TriadSystem;

constexpr double kTarget = 1e-8;  // true relative residual every solver reaches
constexpr int kRestart = 20;

struct Case {
  const char* name;
  bool drift;
  int nx, ny;
};
const Case kCases[] = {{"Poisson5k", false, 70, 72},
                       {"Poisson50k", false, 224, 224},
                       {"DriftDiffusion5k", true, 70, 72},
                       {"DriftDiffusion50k", true, 224, 224}};

TriadSystem make(const Case& c) {
  return c.drift ? duvo::test::scharfetter_gummel(c.nx, c.ny, 4.0) : duvo::test::poisson5(c.nx, c.ny);
}

double true_residual(const TriadSystem& s, const double* x) {
  std::vector<double> r(static_cast<std::size_t>(s.n), 0.0);
  for (std::size_t k = 0; k < s.a.size(); ++k)
    r[static_cast<std::size_t>(s.ia[k] - 1)] += s.a[k] * x[s.ja[k] - 1];
  double num = 0, den = 0;
  for (std::size_t i = 0; i < r.size(); ++i) {
    num += (r[i] - s.b[i]) * (r[i] - s.b[i]);
    den += s.b[i] * s.b[i];
  }
  return std::sqrt(num / den);
}

struct Outcome {
  int iter = 0, ierr = 0;
  double residual = 0;
};

// One solve from a fresh copy of the triad (the conversion and the
// factorisation are part of every call, as for every caller).
Outcome run_dslugm(const TriadSystem& s0, double tol, std::vector<double>& x) {
  TriadSystem s = s0;
  const auto len = duvo::dslugm_work_lengths(s.n, s.nelt(), kRestart, 0);
  std::vector<double> rw(static_cast<std::size_t>(len.lenw));
  std::vector<int> iw(static_cast<std::size_t>(len.leniw));
  x.assign(static_cast<std::size_t>(s.n), 0.0);
  double err = 0;
  Outcome o;
  duvo::dslugm(s.n, s.b, x, s.nelt(), s.ia, s.ja, s.a, 0, kRestart, 2, tol, 100000, o.iter, err, o.ierr, 0, rw,
               len.lenw, iw, len.leniw);
  return o;
}

Outcome run_dslucs(const TriadSystem& s0, double tol, std::vector<double>& x) {
  TriadSystem s = s0;
  const auto len = duvo::dslucs_work_lengths(s.n, s.nelt(), 0);
  std::vector<double> rw(static_cast<std::size_t>(len.lenw));
  std::vector<int> iw(static_cast<std::size_t>(len.leniw));
  x.assign(static_cast<std::size_t>(s.n), 0.0);
  double err = 0;
  Outcome o;
  duvo::dslucs(s.n, s.b, x, s.nelt(), s.ia, s.ja, s.a, 0, 2, tol, 100000, o.iter, err, o.ierr, 0, rw, len.lenw, iw,
               len.leniw);
  return o;
}

using EigenMatrix = Eigen::SparseMatrix<double, Eigen::RowMajor>;

EigenMatrix to_eigen(const TriadSystem& s) {
  std::vector<Eigen::Triplet<double>> t;
  for (std::size_t k = 0; k < s.a.size(); ++k) t.emplace_back(s.ia[k] - 1, s.ja[k] - 1, s.a[k]);
  EigenMatrix m(s.n, s.n);
  m.setFromTriplets(t.begin(), t.end());
  m.makeCompressed();
  return m;
}

Outcome run_eigen(const EigenMatrix& m, const Eigen::VectorXd& b, double tol, Eigen::VectorXd& x) {
  Eigen::GMRES<EigenMatrix, Eigen::IncompleteLUT<double>> solver;
  solver.set_restart(kRestart);
  solver.setTolerance(tol);
  solver.setMaxIterations(100000);
  solver.compute(m);
  x = solver.solve(b);
  Outcome o;
  o.iter = static_cast<int>(solver.iterations());
  o.ierr = solver.info() == Eigen::Success ? 0 : 1;
  return o;
}

enum class Solver { kDslugm, kDslucs, kEigen };

// One solve by the chosen solver at tolerance tol; the true residual out.
Outcome solve(Solver which, const TriadSystem& s, const EigenMatrix& m, double tol) {
  Outcome o;
  if (which == Solver::kEigen) {
    const Eigen::Map<const Eigen::VectorXd> b(s.b.data(), s.n);
    Eigen::VectorXd x;
    o = run_eigen(m, b, tol, x);
    o.residual = true_residual(s, x.data());
  } else {
    std::vector<double> x;
    o = which == Solver::kDslugm ? run_dslugm(s, tol, x) : run_dslucs(s, tol, x);
    o.residual = true_residual(s, x.data());
  }
  return o;
}

// The loosest tolerance (target / 2^k) at which the solver reaches the
// target true residual; cached per solver and system.
std::map<std::pair<int, std::string>, double> g_tol;
double calibrated_tol(Solver which, const Case& c, const TriadSystem& s, const EigenMatrix& m) {
  const auto key = std::make_pair(static_cast<int>(which), std::string(c.name));
  if (const auto it = g_tol.find(key); it != g_tol.end()) return it->second;
  // Below 500 eps the library solvers raise the tolerance again; the
  // tolerance giving the smallest residual is kept when none reaches the
  // target.
  double tol = kTarget, best_tol = kTarget, best = 1e300;
  for (int k = 0; k < 30 && tol >= 500.0 * 0x1p-53; ++k, tol *= 0.5) {
    const double r = solve(which, s, m, tol).residual;
    if (r < best) {
      best = r;
      best_tol = tol;
    }
    if (r <= kTarget) break;
  }
  g_tol[key] = best_tol;
  return best_tol;
}

void BM_solve(benchmark::State& state, Solver which, Case c) {
  const TriadSystem s = make(c);
  const EigenMatrix m = to_eigen(s);
  const double tol = calibrated_tol(which, c, s, m);
  Outcome o;
  for (auto _ : state) {
    o = solve(which, s, m, tol);
    // A copy: DoNotOptimize may store a value back altered (seen with a
    // float of the Boltzmann table), and the residual is reported below.
    double kept = o.residual;
    benchmark::DoNotOptimize(kept);
  }
  state.counters["iterations"] = o.iter;
  state.counters["residual"] = o.residual;
  state.counters["tol"] = tol;
  state.counters["status"] = o.ierr;
}

// CPU time of the calling thread (every solver here runs on one thread), so
// that the ratios do not depend on the load of a shared machine.
double thread_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// Best of a few timings of f, in seconds of thread CPU time.
double best_time(const std::function<void()>& f, int reps = 3) {
  double best = 1e300;
  for (int i = 0; i < reps; ++i) {
    const double t0 = thread_seconds();
    f();
    best = std::min(best, thread_seconds() - t0);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  Eigen::setNbThreads(1);  // one thread for every solver
  for (const Case& c : kCases) {
    benchmark::RegisterBenchmark((std::string("dslugm/") + c.name).c_str(), BM_solve, Solver::kDslugm, c)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("dslucs/") + c.name).c_str(), BM_solve, Solver::kDslucs, c)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("eigen_gmres_ilut/") + c.name).c_str(), BM_solve, Solver::kEigen, c)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // Time ratios at equal true residual.
  std::printf("\nall solves reach |Ax - b| / |b| <= %.0e; GMRES restart %d\n", kTarget, kRestart);
  std::printf("(times: best of 3, thread CPU; residual reached in brackets when a solver misses the target)\n");
  std::printf("%-18s %10s %8s %10s %8s %10s %8s %8s %8s\n", "system", "gm [ms]", "gm iter", "cs [ms]", "cs iter",
              "eigen [ms]", "eig iter", "gm/cs", "gm/eigen");
  for (const Case& c : kCases) {
    const TriadSystem s = make(c);
    const EigenMatrix m = to_eigen(s);
    double t[3];
    Outcome o[3];
    for (const Solver w : {Solver::kDslugm, Solver::kDslucs, Solver::kEigen}) {
      const int i = static_cast<int>(w);
      const double tol = calibrated_tol(w, c, s, m);
      t[i] = best_time([&] { o[i] = solve(w, s, m, tol); });
    }
    std::string missed;
    const char* names[3] = {"dslugm", "dslucs", "eigen"};
    for (int i = 0; i < 3; ++i) {
      if (o[i].residual > kTarget) {
        char buf[80];
        std::snprintf(buf, sizeof buf, "  [%s reached only %.2e]", names[i], o[i].residual);
        missed += buf;
      }
    }
    std::printf("%-18s %10.2f %8d %10.2f %8d %10.2f %8d %8.3f %8.3f%s\n", c.name, 1e3 * t[0], o[0].iter, 1e3 * t[1],
                o[1].iter, 1e3 * t[2], o[2].iter, t[0] / t[1], t[0] / t[2], missed.c_str());
  }
  return 0;
}
