#include "oracles.h"

#include <Eigen/Dense>
#include <Eigen/Sparse>
#include <Eigen/SparseLU>

namespace duvo::test {

std::vector<double> direct_sparse_solve(int n, std::span<const SparseEntry> a, std::span<const double> b) {
  std::vector<Eigen::Triplet<double>> t;
  t.reserve(a.size());
  for (const SparseEntry& e : a) t.emplace_back(e.row, e.col, e.value);
  Eigen::SparseMatrix<double> m(n, n);
  m.setFromTriplets(t.begin(), t.end());
  m.makeCompressed();
  Eigen::SparseLU<Eigen::SparseMatrix<double>, Eigen::COLAMDOrdering<int>> lu;
  lu.compute(m);
  if (lu.info() != Eigen::Success) return {};
  const Eigen::Map<const Eigen::VectorXd> rhs(b.data(), n);
  const Eigen::VectorXd x = lu.solve(rhs);
  return {x.data(), x.data() + n};
}

std::vector<double> least_squares(int rows, int cols, std::span<const double> a, std::span<const double> b) {
  const Eigen::Map<const Eigen::MatrixXd> m(a.data(), rows, cols);
  const Eigen::Map<const Eigen::VectorXd> rhs(b.data(), rows);
  const Eigen::VectorXd y = m.colPivHouseholderQr().solve(rhs);
  return {y.data(), y.data() + cols};
}

}  // namespace duvo::test
