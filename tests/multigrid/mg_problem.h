// Manufactured elliptic problems for the multigrid tests and benchmarks.
//
// -Laplace(u) = f on the rectangle [0, (n+1)h] x [0, (m+1)h] with Dirichlet
// values of the exact solution u = sin(pi x) cos(2 pi y) + x^2 y on the edge
// nodes, discretised with the 5-point stencil or the compact 9-point stencil
// (20 u_P - 4 sum(edges) - sum(corners) = 6 h^2 f), both second order with a
// point source. Coefficients and source are stored normalised (divided by the
// centre coefficient), the form the multigrid driver takes with factor 1.
#pragma once

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "multigrid/multigrid.h"
#include "common/farray.h"
#include "oracles.h"

namespace duvo::test {

inline double exact_u(double x, double y) {
  return std::sin(std::numbers::pi * x) * std::cos(2 * std::numbers::pi * y) + x * x * y;
}
inline double exact_f(double x, double y) {
  const double pi = std::numbers::pi;
  return 5 * pi * pi * std::sin(pi * x) * std::cos(2 * pi * y) - 2 * y;
}

struct PoissonProblem {
  int n, m;  // interior nodes; the region is 0..n+1 x 0..m+1
  double h;
  bool nine;
  FDynArray<double, 2> phi, src, phi_old, phi_prev, exact;
  std::array<FDynArray<double, 2>, 8> coef;  // IP, IM, JP, JM, IPJP, IPJM, IMJP, IMJM
  FDynArray<int, 2> sten;

  PoissonProblem(int n_, int m_, bool nine_, double h_ = 0.0) : n(n_), m(m_), h(h_ > 0 ? h_ : 1.0 / (n_ + 1)), nine(nine_) {
    const std::array<int, 2> lo{0, 0}, hi{n + 1, m + 1};
    for (auto* a : {&phi, &src, &phi_old, &phi_prev, &exact}) a->allocate(lo, hi);
    for (auto& c : coef) c.allocate(lo, hi);
    sten.allocate(lo, hi);
    for (int j = 0; j <= m + 1; ++j)
      for (int i = 0; i <= n + 1; ++i) {
        const double x = i * h, y = j * h;
        exact(i, j) = exact_u(x, y);
        const bool edge = i == 0 || j == 0 || i == n + 1 || j == m + 1;
        sten(i, j) = edge ? 0 : 1;
        phi(i, j) = edge ? exact(i, j) : 0.0;
        if (edge) continue;
        if (nine) {
          for (int k = 0; k < 4; ++k) coef[k](i, j) = 0.2;
          for (int k = 4; k < 8; ++k) coef[k](i, j) = 0.05;
          src(i, j) = 0.3 * h * h * exact_f(x, y);
        } else {
          for (int k = 0; k < 4; ++k) coef[k](i, j) = 0.25;
          src(i, j) = 0.25 * h * h * exact_f(x, y);
        }
      }
  }

  MgProblem problem(double tolerance) {
    MgProblem p;
    p.phi = phi.view();
    p.source = std::as_const(src).view();
    for (int k = 0; k < 8; ++k) p.coef[k] = std::as_const(coef[k]).view();
    p.stencil = std::as_const(sten).view();
    p.phi_old = phi_old.view();
    p.phi_prev = phi_prev.view();
    p.i1 = 0;
    p.i2 = n + 1;
    p.j1 = 0;
    p.j2 = m + 1;
    p.tolerance = tolerance;
    return p;
  }

  // Storage words the driver needs for this region with up to maxlevels levels.
  std::vector<double> storage(int maxlevels = 4) const {
    int mx = 0, kx = 0, my = 0, ky = 0;
    mg_calc_min_mesh_1d(n, mx, kx);
    mg_calc_min_mesh_1d(m, my, ky);
    long words = 0;
    int a = mx, b = my;
    for (int l = 0; l < maxlevels; ++l, a /= 2, b /= 2) words += 1024L * ((13L * (a + 2) * (b + 2) + 1023) / 1024);
    return std::vector<double>(static_cast<std::size_t>(words), 0.0);
  }

  // The discrete solution by a sparse direct solve, independent of the library.
  FDynArray<double, 2> direct() const {
    const auto id = [&](int i, int j) { return (j - 1) * n + (i - 1); };
    std::vector<SparseEntry> t;
    std::vector<double> b(static_cast<std::size_t>(n * m));
    static constexpr int di[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    static constexpr int dj[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    for (int j = 1; j <= m; ++j)
      for (int i = 1; i <= n; ++i) {
        const int r = id(i, j);
        t.push_back({r, r, 1.0});
        b[static_cast<std::size_t>(r)] = src(i, j);
        for (int k = 0; k < 8; ++k) {
          const double c = coef[k](i, j);
          if (c == 0.0) continue;
          const int ii = i + di[k], jj = j + dj[k];
          if (sten(ii, jj) == 0)
            b[static_cast<std::size_t>(r)] += c * phi(ii, jj);
          else
            t.push_back({r, id(ii, jj), -c});
        }
      }
    const std::vector<double> x = direct_sparse_solve(n * m, t, b);
    FDynArray<double, 2> out({0, 0}, {n + 1, m + 1});
    for (int j = 0; j <= m + 1; ++j)
      for (int i = 0; i <= n + 1; ++i) out(i, j) = sten(i, j) ? x[static_cast<std::size_t>(id(i, j))] : phi(i, j);
    return out;
  }

  // Largest |phi - ref| over the region.
  template <class A>
  double max_error(const A& ref) const {
    double e = 0.0;
    for (int j = 0; j <= m + 1; ++j)
      for (int i = 0; i <= n + 1; ++i) e = std::max(e, std::abs(phi(i, j) - ref(i, j)));
    return e;
  }
};

// Clears the run counters of the library so that a test starts as a run does.
inline void reset_mg_counters() {
  work_mgi.nsolves_tune = 10000000;
  work_mgi.ncycles_sum = 0;
  work_mgi.nsolves = 0;
  work_mgr8.omega_new = 0.0;
  trace_com_data.trace_ref = -1.0;
}

}  // namespace duvo::test
