// Cost of Fortran-bounds indexing: a 5-point stencil relaxation swept over
// mesh-shaped arrays, once through FArray/FDynArray indexing and once through
// plain pointer arithmetic on the same storage. The two versions do the same
// arithmetic in the same order, so their times should agree; the summary at
// the end prints the ratio FArray time / raw time for every case.
//
// Each case does a Jacobi sweep from one array into a second one and back
//   out(i,j) = 0.25 * (in(i-1,j) + in(i+1,j) + in(i,j-1) + in(i,j+1) - h2 * rho(i,j))
// over the interior nodes, like the inner loop of the potential solve.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "common/farray.h"
#include "jexa.h"

namespace duvo {
namespace {

// Element type of any of the array types (FView and FDynArray have no value_type).
template <class A>
using elem_t = std::remove_cvref_t<decltype(*std::declval<A&>().data())>;

// ----------------------------------------------------------------------------
// The two kernels. Both take the arrays by reference/pointer from outside the
// function (noinline) so the compiler knows no more about aliasing in one
// than in the other.

template <class A>
[[gnu::noinline]] void sweep_indexed(const A& in, A& out, const A& rho, elem_t<A> h2) {
  using T = elem_t<A>;
  const int i0 = in.lbound(1) + 1, i1 = in.ubound(1) - 1;
  const int j0 = in.lbound(2) + 1, j1 = in.ubound(2) - 1;
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i)
      out(i, j) = T(0.25) * (in(i - 1, j) + in(i + 1, j) + in(i, j - 1) + in(i, j + 1) - h2 * rho(i, j));
}

template <class T>
[[gnu::noinline]] void sweep_raw(const T* in, T* out, const T* rho, int n1, int n2, T h2) {
  for (int j = 1; j < n2 - 1; ++j) {
    const T* c = in + static_cast<std::ptrdiff_t>(j) * n1;
    T* o = out + static_cast<std::ptrdiff_t>(j) * n1;
    const T* r = rho + static_cast<std::ptrdiff_t>(j) * n1;
    for (int i = 1; i < n1 - 1; ++i)
      o[i] = T(0.25) * (c[i - 1] + c[i + 1] + c[i - n1] + c[i + n1] - h2 * r[i]);
  }
}

template <class A>
void fill_start(A& a, A& b, A& rho) {
  const std::size_t n = a.size();
  for (std::size_t k = 0; k < n; ++k) {
    a.data()[k] = static_cast<elem_t<A>>(std::sin(0.01 * static_cast<double>(k)));
    b.data()[k] = a.data()[k];
    rho.data()[k] = static_cast<elem_t<A>>(std::cos(0.003 * static_cast<double>(k)));
  }
}

template <class A>
double interior_points(const A& a) {
  return static_cast<double>(a.extent(1) - 2) * static_cast<double>(a.extent(2) - 2);
}

// ----------------------------------------------------------------------------
// Cases. The fixed-size arrays live in static storage, as state blocks do.

MeshArray<float> mesh_a, mesh_b, mesh_rho;
PotentialArray<double> pot_a, pot_b, pot_rho;

template <class A>
void run_indexed(benchmark::State& state, A& a, A& b, A& rho) {
  fill_start(a, b, rho);
  using T = elem_t<A>;
  const T h2 = T(1e-3);
  for (auto _ : state) {
    sweep_indexed(a, b, rho, h2);
    sweep_indexed(b, a, rho, h2);
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2 *
                          static_cast<std::int64_t>(interior_points(a)));
}

template <class A>
void run_raw(benchmark::State& state, A& a, A& b, A& rho) {
  fill_start(a, b, rho);
  using T = elem_t<A>;
  const T h2 = T(1e-3);
  const int n1 = a.extent(1), n2 = a.extent(2);
  for (auto _ : state) {
    sweep_raw(a.data(), b.data(), rho.data(), n1, n2, h2);
    sweep_raw(b.data(), a.data(), rho.data(), n1, n2, h2);
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2 *
                          static_cast<std::int64_t>(interior_points(a)));
}

// The run-time-bounds arrays: 600 x 500 nodes with Fortran bounds (0:599, -5:494).
struct Dyn {
  FDynArray<double, 2> a{{0, -5}, {599, 494}}, b{{0, -5}, {599, 494}}, rho{{0, -5}, {599, 494}};
};
Dyn& dyn() {
  static Dyn d;
  return d;
}

// The same arrays through views (what a routine receives as an argument).
void run_view_indexed(benchmark::State& state) {
  Dyn& d = dyn();
  fill_start(d.a, d.b, d.rho);
  auto a = d.a.view(), b = d.b.view();
  auto rho = d.rho.view();
  const double h2 = 1e-3;
  for (auto _ : state) {
    sweep_indexed(a, b, rho, h2);
    sweep_indexed(b, a, rho, h2);
    benchmark::DoNotOptimize(d.a.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2 *
                          static_cast<std::int64_t>(interior_points(d.a)));
}

// ----------------------------------------------------------------------------
// A console reporter that also keeps the fastest time of every case, so the
// FArray/raw ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      const std::string name = r.run_name.function_name;
      const double t = r.GetAdjustedRealTime();
      auto it = best_.find(name);
      if (it == best_.end() || t < it->second) best_[name] = t;
    }
  }
  void print_ratios(const std::vector<std::pair<std::string, std::string>>& pairs) const {
    std::printf("\nFArray indexing time / raw pointer time (fastest run of each):\n");
    for (const auto& [indexed, raw] : pairs) {
      auto a = best_.find(indexed), b = best_.find(raw);
      if (a == best_.end() || b == best_.end()) continue;
      std::printf("  %-34s %6.3f\n", indexed.c_str(), a->second / b->second);
    }
  }

 private:
  std::map<std::string, double> best_;
};

}  // namespace
}  // namespace duvo

int main(int argc, char** argv) {
  using namespace duvo;
  benchmark::RegisterBenchmark("PotentialArray<double>/FArray",
                               [](benchmark::State& s) { run_indexed(s, pot_a, pot_b, pot_rho); });
  benchmark::RegisterBenchmark("PotentialArray<double>/raw",
                               [](benchmark::State& s) { run_raw(s, pot_a, pot_b, pot_rho); });
  benchmark::RegisterBenchmark("MeshArray<float>/FArray",
                               [](benchmark::State& s) { run_indexed(s, mesh_a, mesh_b, mesh_rho); });
  benchmark::RegisterBenchmark("MeshArray<float>/raw",
                               [](benchmark::State& s) { run_raw(s, mesh_a, mesh_b, mesh_rho); });
  benchmark::RegisterBenchmark("FDynArray<double>600x500/FArray",
                               [](benchmark::State& s) { run_indexed(s, dyn().a, dyn().b, dyn().rho); });
  benchmark::RegisterBenchmark("FDynArray<double>600x500/FView", run_view_indexed);
  benchmark::RegisterBenchmark("FDynArray<double>600x500/raw",
                               [](benchmark::State& s) { run_raw(s, dyn().a, dyn().b, dyn().rho); });

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios({
      {"PotentialArray<double>/FArray", "PotentialArray<double>/raw"},
      {"MeshArray<float>/FArray", "MeshArray<float>/raw"},
      {"FDynArray<double>600x500/FArray", "FDynArray<double>600x500/raw"},
      {"FDynArray<double>600x500/FView", "FDynArray<double>600x500/raw"},
  });
  benchmark::Shutdown();
  return 0;
}
