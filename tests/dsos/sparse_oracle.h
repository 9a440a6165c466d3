// Independent references for the sparse solver tests: a direct sparse LU
// solve (Eigen) and relative vector differences.
#pragma once

#include <Eigen/Sparse>
#include <Eigen/SparseLU>
#include <cmath>
#include <vector>

#include "test_systems.h"

namespace duvo::test {

inline Eigen::SparseMatrix<double> to_eigen(const TriadSystem& s) {
  std::vector<Eigen::Triplet<double>> t;
  for (std::size_t k = 0; k < s.a.size(); ++k) t.emplace_back(s.ia[k] - 1, s.ja[k] - 1, s.a[k]);
  Eigen::SparseMatrix<double> m(s.n, s.n);
  m.setFromTriplets(t.begin(), t.end());
  m.makeCompressed();
  return m;
}

// x = A^-1 b by a direct sparse LU factorisation; empty when A is singular.
inline std::vector<double> direct_solve(const TriadSystem& s) {
  const Eigen::SparseMatrix<double> m = to_eigen(s);
  Eigen::SparseLU<Eigen::SparseMatrix<double>, Eigen::COLAMDOrdering<int>> lu;
  lu.compute(m);
  if (lu.info() != Eigen::Success) return {};
  const Eigen::Map<const Eigen::VectorXd> b(s.b.data(), s.n);
  const Eigen::VectorXd x = lu.solve(b);
  return {x.data(), x.data() + s.n};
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
