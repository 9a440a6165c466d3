// Sparse systems in triad form for the solver-binding tests and benchmark:
// steady convection-diffusion on a 2-D mesh with variable diffusivity, and a
// constrained (saddle-point) system whose constraint rows have no diagonal.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "test_systems.h"

namespace duvo::test {

// -div(k grad u) + v . grad u = f on the nx x ny interior nodes of the unit
// square (zero Dirichlet boundary), 5-point diffusion, first-order upwind
// convection. k = 1 + 0.9 sin(3x) cos(2y); v is a rotating flow of cell
// Peclet number up to about `peclet`. Every diagonal value is multiplied by
// 1 + change * sin(7 p) (p the node number): a small change gives the "next
// time step" of the same pattern. Rows are scaled by h^2.
inline TriadSystem convection_diffusion(int nx, int ny, double peclet, double change = 0.0) {
  TriadSystem s;
  s.n = nx * ny;
  const double h = 1.0 / (std::max(nx, ny) + 1);
  const double pi = std::numbers::pi;
  const auto k = [](double x, double y) { return 1.0 + 0.9 * std::sin(3.0 * x) * std::cos(2.0 * y); };
  const auto id = [nx](int i, int j) { return j * nx + i + 1; };
  const double v0 = peclet / h;
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      const int p = id(i, j);
      const double x = (i + 1) * h, y = (j + 1) * h;
      const double ke = k(x + h / 2, y), kw = k(x - h / 2, y), kn = k(x, y + h / 2), ks = k(x, y - h / 2);
      const double vx = v0 * std::cos(pi * y), vy = -v0 * std::sin(pi * x);
      const double diag = ke + kw + kn + ks + (std::fabs(vx) + std::fabs(vy)) * h;
      s.add(p, p, diag * (1.0 + change * std::sin(7.0 * p)));
      if (i < nx - 1) s.add(p, id(i + 1, j), -ke + std::min(vx, 0.0) * h);
      if (i > 0) s.add(p, id(i - 1, j), -kw - std::max(vx, 0.0) * h);
      if (j < ny - 1) s.add(p, id(i, j + 1), -kn + std::min(vy, 0.0) * h);
      if (j > 0) s.add(p, id(i, j - 1), -ks - std::max(vy, 0.0) * h);
      const double r2 = (x - 0.3) * (x - 0.3) + (y - 0.6) * (y - 0.6);
      s.b.push_back(h * h * (r2 < 0.02 ? 50.0 : 1.0));
    }
  }
  s.finish();
  return s;
}

// [K C^T; C 0] (x; lambda) = (f; g): the convection-diffusion matrix K of an
// nx x ny mesh (nx, ny even) with one constraint per 2 x 2 block of nodes
// fixing the block's sum. The constraint rows hold no diagonal entry; with
// `constraints_first` they come first, so that the first pivot of the
// natural order is zero.
inline TriadSystem constrained(int nx, int ny, bool constraints_first) {
  const TriadSystem k = convection_diffusion(nx, ny, 2.0);
  const int m = k.n, nc = (nx / 2) * (ny / 2);
  const int off_k = constraints_first ? nc : 0, off_c = constraints_first ? 0 : m;
  TriadSystem s;
  s.n = m + nc;
  s.b.assign(static_cast<std::size_t>(s.n), 0.0);
  for (std::size_t e = 0; e < k.a.size(); ++e) s.add(k.ia[e] + off_k, k.ja[e] + off_k, k.a[e]);
  for (int p = 0; p < m; ++p) s.b[static_cast<std::size_t>(p + off_k)] = k.b[static_cast<std::size_t>(p)];
  int c = 0;
  for (int bj = 0; bj < ny / 2; ++bj) {
    for (int bi = 0; bi < nx / 2; ++bi, ++c) {
      for (int dj = 0; dj < 2; ++dj) {
        for (int di = 0; di < 2; ++di) {
          const int node = (2 * bj + dj) * nx + 2 * bi + di + 1 + off_k;
          s.add(c + 1 + off_c, node, 1.0);
          s.add(node, c + 1 + off_c, 1.0);
        }
      }
      s.b[static_cast<std::size_t>(c + off_c)] = 1e-3 * (1.0 + 0.5 * std::sin(c));
    }
  }
  s.finish();
  return s;
}

// The same matrix with its entries shuffled and every third one split into
// two parts that add up to it (triads come in any order, repeated positions
// are summed).
inline TriadSystem scrambled(const TriadSystem& s, unsigned seed = 7) {
  TriadSystem t;
  t.n = s.n;
  t.b = s.b;
  for (std::size_t e = 0; e < s.a.size(); ++e) {
    if (e % 3 == 0) {
      t.add(s.ia[e], s.ja[e], 0.25 * s.a[e]);
      t.add(s.ia[e], s.ja[e], 0.75 * s.a[e]);
    } else {
      t.add(s.ia[e], s.ja[e], s.a[e]);
    }
  }
  std::vector<std::size_t> order(t.a.size());
  for (std::size_t e = 0; e < order.size(); ++e) order[e] = e;
  std::shuffle(order.begin(), order.end(), std::mt19937(seed));
  TriadSystem u;
  u.n = t.n;
  u.b = t.b;
  for (std::size_t e : order) u.add(t.ia[e], t.ja[e], t.a[e]);
  u.finish();
  return u;
}

}  // namespace duvo::test
