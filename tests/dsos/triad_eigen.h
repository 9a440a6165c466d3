// A triad system as an Eigen sparse matrix, for the benchmarks that compare
// the solvers with Eigen's (the tests take their references from
// tests/support/oracles.h, which compiles Eigen once).
#pragma once

#include <Eigen/Sparse>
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

}  // namespace duvo::test
