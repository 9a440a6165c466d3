// Independent references for the solver tests, computed by Eigen. Eigen is
// compiled once, in oracles.cpp; a test includes only this header.
#pragma once

#include <span>
#include <vector>

namespace duvo::test {

// One entry (row, column, value) of a sparse matrix, indices from 0;
// repeated positions add up.
struct SparseEntry {
  int row;
  int col;
  double value;
};

// x = A^-1 b for the n x n matrix A, by a direct sparse LU factorisation
// (column approximate minimum degree ordering); empty when A is singular.
std::vector<double> direct_sparse_solve(int n, std::span<const SparseEntry> a, std::span<const double> b);

// The least-squares solution of the rows x cols system A y = b (A stored
// column by column), by a column-pivoted Householder QR.
std::vector<double> least_squares(int rows, int cols, std::span<const double> a, std::span<const double> b);

}  // namespace duvo::test
