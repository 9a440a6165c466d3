// Sparse test systems in triad form (1-based indices) shared by the solver
// tests and benchmarks: the 5-point Poisson equation and a Scharfetter-
// Gummel discretisation of steady drift-diffusion with loss, both on the
// interior nodes of a uniform nx x ny mesh of the unit square with zero
// Dirichlet values on the boundary.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

namespace duvo::test {

struct TriadSystem {
  int n = 0;
  std::vector<int> ia, ja;
  std::vector<double> a, b;
  int nelt() const { return static_cast<int>(a.size()); }
  void add(int row, int col, double v) {
    ia.push_back(row);
    ja.push_back(col);
    a.push_back(v);
  }
  // JA needs room for N + 2 column pointers after the conversion.
  void finish() {
    if (ja.size() < static_cast<std::size_t>(n) + 2) ja.resize(static_cast<std::size_t>(n) + 2, 0);
  }
};

// -lap(u) = f with f a smooth bump; h^2 is folded into the right-hand side.
inline TriadSystem poisson5(int nx, int ny) {
  TriadSystem s;
  s.n = nx * ny;
  const double hx = 1.0 / (nx + 1), hy = 1.0 / (ny + 1);
  const auto id = [nx](int i, int j) { return j * nx + i + 1; };
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      const int p = id(i, j);
      s.add(p, p, 2.0 / (hx * hx) + 2.0 / (hy * hy));
      if (i > 0) s.add(p, id(i - 1, j), -1.0 / (hx * hx));
      if (i < nx - 1) s.add(p, id(i + 1, j), -1.0 / (hx * hx));
      if (j > 0) s.add(p, id(i, j - 1), -1.0 / (hy * hy));
      if (j < ny - 1) s.add(p, id(i, j + 1), -1.0 / (hy * hy));
      const double x = (i + 1) * hx, y = (j + 1) * hy;
      s.b.push_back(std::sin(std::numbers::pi * x) * std::sin(2.0 * std::numbers::pi * y) + 0.5);
    }
  }
  s.finish();
  return s;
}

// Bernoulli function B(x) = x / (exp(x) - 1).
inline double bernoulli(double x) { return std::fabs(x) < 1e-12 ? 1.0 - 0.5 * x : x / std::expm1(x); }

// One implicit time step of electron drift-diffusion,
// n/dt + div(v n - D grad n) = S + n_old/dt, with a cellular drift plus a
// uniform drift; face fluxes (D/h)[B(-Pe) n_P - B(Pe) n_E], Pe = v h / D.
// The largest cell Peclet number is about pe_max, the step is dt_cells
// diffusion times of one cell (D dt / h^2). Nonsymmetric M-matrix.
inline TriadSystem scharfetter_gummel(int nx, int ny, double pe_max, double dt_cells = 50.0) {
  TriadSystem s;
  s.n = nx * ny;
  const double h = 1.0 / (std::max(nx, ny) + 1);
  const double d = 1.0, k = d / (dt_cells * h * h);  // 1/dt
  const double v0 = pe_max * d / h;
  const auto id = [nx](int i, int j) { return j * nx + i + 1; };
  const double pi = std::numbers::pi;
  const auto vx = [&](double x, double y) { return v0 * (0.7 * std::sin(pi * x) * std::cos(pi * y) + 0.3); };
  const auto vy = [&](double x, double y) { return -v0 * 0.7 * std::cos(pi * x) * std::sin(pi * y); };
  const double c = d / h;
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      const int p = id(i, j);
      const double x = (i + 1) * h, y = (j + 1) * h;
      const double pe_e = vx(x + 0.5 * h, y) * h / d, pe_w = vx(x - 0.5 * h, y) * h / d;
      const double pe_n = vy(x, y + 0.5 * h) * h / d, pe_s = vy(x, y - 0.5 * h) * h / d;
      s.add(p, p, c * (bernoulli(-pe_e) + bernoulli(pe_w) + bernoulli(-pe_n) + bernoulli(pe_s)) + k * h);
      if (i < nx - 1) s.add(p, id(i + 1, j), -c * bernoulli(pe_e));
      if (i > 0) s.add(p, id(i - 1, j), -c * bernoulli(-pe_w));
      if (j < ny - 1) s.add(p, id(i, j + 1), -c * bernoulli(pe_n));
      if (j > 0) s.add(p, id(i, j - 1), -c * bernoulli(-pe_s));
      // Ionisation source in a disc left of centre.
      const double r2 = (x - 0.35) * (x - 0.35) + (y - 0.5) * (y - 0.5);
      s.b.push_back(h * (r2 < 0.04 ? 100.0 : 1.0));
    }
  }
  s.finish();
  return s;
}

}  // namespace duvo::test
