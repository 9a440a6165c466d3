// The sparse-solver binding on a 2-D system of 50,176 unknowns (224 x 224
// nodes, 5-point, variable diffusivity, convection of cell Peclet number up
// to 5; see tests/solverlink/solver_systems.h):
//
//   direct   factor + solve (pattern analysis included) and refactor + solve
//            (the next step's values, 1 % apart, on the kept analysis), the
//            binding (KLU) against Eigen's SparseLU (COLAMD) and UMFPACK
//            (default controls: scaling and two refinement steps, as the
//            binding);
//   iterative FGMRES with ILUT (MAXFIL 20) against Eigen's GMRES with
//            IncompleteLUT (the same drop tolerance, fill factor 4 = 20
//            entries each side of the diagonal for five per row), both
//            restarted after 30 vectors and asked for the same true
//            relative residual 1e-8.
//
// Everything runs on one thread and is timed in thread CPU time. The
// summary after the benchmark table prints the times and the ratios
// binding / peer (below 1: the binding is faster).
#include <benchmark/benchmark.h>
#include <suitesparse/umfpack.h>

#include <Eigen/Sparse>
#include <Eigen/SparseLU>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <unsupported/Eigen/IterativeSolvers>
#include <vector>

#include "solver_systems.h"
#include "sparse_oracle.h"
#include "sparse_solver.h"

namespace {

using duvo::test::TriadSystem;

constexpr int kNodes = 224;
constexpr double kPeclet = 5.0;
constexpr double kTarget = 1e-8;  // true relative residual of the iterative solves

const TriadSystem& step0() {
  static const TriadSystem s = duvo::test::convection_diffusion(kNodes, kNodes, kPeclet);
  return s;
}
const TriadSystem& step1() {
  static const TriadSystem s = duvo::test::convection_diffusion(kNodes, kNodes, kPeclet, 0.01);
  return s;
}

double norm(const std::vector<double>& v) {
  double s = 0.0;
  for (double e : v) s += e * e;
  return std::sqrt(s);
}

// --- the binding --------------------------------------------------------

std::vector<double> binding_direct(const TriadSystem& s, int mode) {
  std::vector<double> x(static_cast<std::size_t>(s.n));
  std::array<int, 64> iparm{};
  int ierr = 0;
  duvo::sparse_direct(s.n, s.b, x, s.nelt(), s.ia, s.ja, s.a, mode, ierr, iparm, 0);
  if (ierr != 0) std::printf("binding direct failed: %d\n", ierr);
  return x;
}

std::vector<double> binding_fgmres(const TriadSystem& s, int& iterations) {
  std::vector<double> x(static_cast<std::size_t>(s.n), 0.0), rwork(1);
  std::array<int, 128> ipar{};
  int ierr = 0;
  duvo::sparse_fgmres(s.n, s.b, x, s.nelt(), s.ia, s.ja, s.a, kTarget * norm(s.b), 10000, 20, rwork, 1, ierr, ipar);
  if (ierr != 0) std::printf("binding FGMRES failed: %d\n", ierr);
  iterations = ipar[3];
  return x;
}

// --- Eigen --------------------------------------------------------------

using ColMatrix = Eigen::SparseMatrix<double>;
using RowMatrix = Eigen::SparseMatrix<double, Eigen::RowMajor>;

using EigenLu = Eigen::SparseLU<ColMatrix, Eigen::COLAMDOrdering<int>>;

std::vector<double> eigen_lu_solve(EigenLu& lu, const ColMatrix& m, const TriadSystem& s, bool analyse) {
  if (analyse) lu.analyzePattern(m);
  lu.factorize(m);
  const Eigen::VectorXd x = lu.solve(Eigen::Map<const Eigen::VectorXd>(s.b.data(), s.n));
  return {x.data(), x.data() + s.n};
}

// Eigen's GMRES stops on its own residual measure: its tolerance is halved
// (outside the timings) until the true residual reaches the target.
std::vector<double> eigen_gmres(const RowMatrix& m, const TriadSystem& s, double tol, int& iterations) {
  Eigen::GMRES<RowMatrix, Eigen::IncompleteLUT<double>> solver;
  solver.set_restart(30);
  solver.preconditioner().setDroptol(kTarget * norm(s.b));
  solver.preconditioner().setFillfactor(4);
  solver.setTolerance(tol);
  solver.setMaxIterations(10000);
  solver.compute(m);
  const Eigen::VectorXd x = solver.solve(Eigen::Map<const Eigen::VectorXd>(s.b.data(), s.n));
  iterations = static_cast<int>(solver.iterations());
  return {x.data(), x.data() + s.n};
}

double eigen_tolerance(const RowMatrix& m, const TriadSystem& s) {
  int its = 0;
  double tol = kTarget;
  for (; tol > 1e-14; tol *= 0.5)
    if (duvo::test::relative_residual(s, eigen_gmres(m, s, tol, its)) <= kTarget) break;
  return tol;
}

// --- UMFPACK, the alternative LU ----------------------------------------

// Both steps share one pattern; the symbolic analysis is kept between
// numeric factorisations.
struct Umfpack {
  std::vector<int> ap, ai;
  std::array<std::vector<double>, 2> ax;
  void* symbolic = nullptr;
  void* numeric = nullptr;
  std::array<double, UMFPACK_CONTROL> control{};
  std::array<double, UMFPACK_INFO> info{};
  Umfpack() {
    umfpack_di_defaults(control.data());
    for (int k : {0, 1}) {
      const ColMatrix m = duvo::test::to_eigen(k == 0 ? step0() : step1());
      ap.assign(m.outerIndexPtr(), m.outerIndexPtr() + m.cols() + 1);
      ai.assign(m.innerIndexPtr(), m.innerIndexPtr() + m.nonZeros());
      ax[k].assign(m.valuePtr(), m.valuePtr() + m.nonZeros());
    }
  }
  ~Umfpack() {
    if (numeric) umfpack_di_free_numeric(&numeric);
    if (symbolic) umfpack_di_free_symbolic(&symbolic);
  }
  Umfpack(const Umfpack&) = delete;
  Umfpack& operator=(const Umfpack&) = delete;
  std::vector<double> solve(const TriadSystem& s, int step, bool analyse) {
    const double* values = ax[step].data();
    if (analyse) {
      if (symbolic) umfpack_di_free_symbolic(&symbolic);
      umfpack_di_symbolic(s.n, s.n, ap.data(), ai.data(), values, &symbolic, control.data(), info.data());
    }
    if (numeric) umfpack_di_free_numeric(&numeric);
    umfpack_di_numeric(ap.data(), ai.data(), values, symbolic, &numeric, control.data(), info.data());
    std::vector<double> x(static_cast<std::size_t>(s.n));
    umfpack_di_solve(UMFPACK_A, ap.data(), ai.data(), values, x.data(), s.b.data(), numeric, control.data(),
                     info.data());
    return x;
  }
};

// --- the cases ----------------------------------------------------------

enum Case { kBindingFactor, kUmfpackFactor, kEigenFactor, kBindingRefactor, kUmfpackRefactor, kEigenRefactor,
            kBindingFgmres, kEigenGmres, kCases };
constexpr const char* kNames[kCases] = {"direct_factor_solve/binding",   "direct_factor_solve/umfpack",
                                        "direct_factor_solve/eigen_sparselu", "direct_refactor_solve/binding",
                                        "direct_refactor_solve/umfpack", "direct_refactor_solve/eigen_sparselu",
                                        "iterative/binding_fgmres_ilut", "iterative/eigen_gmres_ilut"};

struct Runner {
  ColMatrix c0 = duvo::test::to_eigen(step0()), c1 = duvo::test::to_eigen(step1());
  RowMatrix r0 = duvo::test::to_eigen(step0());
  EigenLu lu;
  Umfpack umf;
  double eigen_tol = eigen_tolerance(r0, step0());
  int flip = 0;
  int iterations = 0;
  double residual = 0.0;

  // Kept analyses for the refactor cases.
  Runner() {
    binding_direct(step0(), 0);
    lu.analyzePattern(c0);
    umf.solve(step0(), 0, true);
  }
  // One timed solve; the refactor cases alternate the values of two steps.
  void run(Case c) {
    const bool odd = (flip++ % 2) == 1;
    const TriadSystem& s = odd ? step0() : step1();
    std::vector<double> x;
    switch (c) {
      case kBindingFactor: x = binding_direct(step0(), 0); break;
      case kUmfpackFactor: x = umf.solve(step0(), 0, true); break;
      case kEigenFactor: {
        EigenLu fresh;
        x = eigen_lu_solve(fresh, c0, step0(), true);
        break;
      }
      case kBindingRefactor: x = binding_direct(s, 1); break;
      case kUmfpackRefactor: x = umf.solve(s, odd ? 0 : 1, false); break;
      case kEigenRefactor: x = eigen_lu_solve(lu, odd ? c0 : c1, s, false); break;
      case kBindingFgmres: x = binding_fgmres(step0(), iterations); break;
      case kEigenGmres: x = eigen_gmres(r0, step0(), eigen_tol, iterations); break;
      case kCases: break;
    }
    const TriadSystem& solved = (c == kBindingRefactor || c == kUmfpackRefactor || c == kEigenRefactor) ? s : step0();
    residual = duvo::test::relative_residual(solved, x);
  }
};

Runner& runner() {
  static Runner r;
  return r;
}

void BM_case(benchmark::State& state, Case c) {
  Runner& r = runner();
  for (auto _ : state) r.run(c);
  state.counters["residual"] = r.residual;
  if (c == kBindingFgmres || c == kEigenGmres) state.counters["iterations"] = r.iterations;
}

double thread_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// Best of seven timings, in seconds of thread CPU time.
double best_time(Case c) {
  double best = 1e300;
  for (int i = 0; i < 7; ++i) {
    const double t0 = thread_seconds();
    runner().run(c);
    best = std::min(best, thread_seconds() - t0);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  Eigen::setNbThreads(1);
  duvo::set_solver_threads(1);
  for (int c = 0; c < kCases; ++c)
    benchmark::RegisterBenchmark(kNames[c], BM_case, static_cast<Case>(c))->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::array<double, kCases> t{};
  std::array<double, kCases> res{};
  std::array<int, kCases> its{};
  for (int c = 0; c < kCases; ++c) {
    t[c] = best_time(static_cast<Case>(c));
    res[c] = runner().residual;
    its[c] = runner().iterations;
  }
  std::printf("\n%d unknowns; best of 7, thread CPU time, one thread\n", step0().n);
  std::printf("%-40s %10s %12s\n", "case", "time [ms]", "|Ax-b|/|b|");
  for (int c = 0; c < kCases; ++c) std::printf("%-40s %10.1f %12.2e\n", kNames[c], 1e3 * t[c], res[c]);
  std::printf("iterations: binding FGMRES %d, Eigen GMRES %d\n", its[kBindingFgmres], its[kEigenGmres]);
  std::printf("ratios binding / peer (below 1: the binding is faster)\n");
  std::printf("  factor + solve    / Eigen SparseLU  %6.2f   / UMFPACK %6.2f\n", t[kBindingFactor] / t[kEigenFactor],
              t[kBindingFactor] / t[kUmfpackFactor]);
  std::printf("  refactor + solve  / Eigen SparseLU  %6.2f   / UMFPACK %6.2f\n",
              t[kBindingRefactor] / t[kEigenRefactor], t[kBindingRefactor] / t[kUmfpackRefactor]);
  std::printf("  FGMRES + ILUT     / Eigen GMRES + IncompleteLUT %6.2f\n", t[kBindingFgmres] / t[kEigenGmres]);
  return 0;
}
