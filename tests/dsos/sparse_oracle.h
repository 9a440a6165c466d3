// Independent references for the sparse solver tests: a direct sparse LU
// solve (tests/support/oracles.h) and relative vector differences.
#pragma once

#include <cmath>
#include <vector>

#include "oracles.h"
#include "test_systems.h"

namespace duvo::test {

// x = A^-1 b by a direct sparse LU factorisation; empty when A is singular.
inline std::vector<double> direct_solve(const TriadSystem& s) {
  std::vector<SparseEntry> a;
  a.reserve(s.a.size());
  for (std::size_t k = 0; k < s.a.size(); ++k) a.push_back({s.ia[k] - 1, s.ja[k] - 1, s.a[k]});
  return direct_sparse_solve(s.n, a, s.b);
}

// |x - y| / |y| in the Euclidean norm.
inline double relative_difference(const std::vector<double>& x, const std::vector<double>& y) {
  double num = 0, den = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    num += (x[i] - y[i]) * (x[i] - y[i]);
    den += y[i] * y[i];
  }
  return std::sqrt(num / den);
}

// |A x - b| / |b| straight from the triad (independent of the solver's
// own product).
inline double relative_residual(const TriadSystem& s, const std::vector<double>& x) {
  std::vector<double> ax(static_cast<std::size_t>(s.n), 0.0);
  for (std::size_t k = 0; k < s.a.size(); ++k)
    ax[static_cast<std::size_t>(s.ia[k] - 1)] += s.a[k] * x[static_cast<std::size_t>(s.ja[k] - 1)];
  return relative_difference(ax, s.b);
}

}  // namespace duvo::test
