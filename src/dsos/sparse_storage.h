// Sparse matrices of the solver library and the routines every sparse driver
// shares.
//
// Triad format: entry k is A(k) at row IA(k), column JA(k), in any order.
// Column format: column icol occupies positions JA(icol) .. JA(icol+1)-1 of
// IA (rows) and A (values), its diagonal entry first; JA(N+1) = NELT+1, and
// after a conversion JA(N+2) = 0. JA needs room for max(NELT, N+2) entries.
// ISYM = 0: every entry is stored; ISYM != 0: only the lower triangle of a
// symmetric matrix, diagonal included.
//
// Positions are 1-based as in the formats (IA, JA hold 1-based indices; the
// spans hold element 1 at index 0).
#pragma once

#include <span>
#include <string_view>

namespace duvo {

// Triad to column format in place (nothing when JA(N+1) = NELT+1).
void ds2y(int n, int nelt, std::span<int> ia, std::span<int> ja, std::span<double> a, int isym);
// In each column of a column-format matrix: the diagonal entry first, the
// others in increasing row order (the last step of ds2y).
void column_diagonal_first(int n, std::span<int> ia, std::span<const int> ja, std::span<double> a);
// Sorts the keys ia (kflag 1 ascending, -1 descending), moving ja and a alike.
void qs2i1d(std::span<int> ia, std::span<int> ja, std::span<double> a, int n, int kflag);
// Work-array length check: lociw/locw are the first locations past what will
// be used; a message through xermsg and ierr = 1 when an array is short.
void dchkw(std::string_view name, int lociw, int leniw, int locw, int lenw, int& ierr, int& iter, double& err);
// y = A x for a column-format matrix (isym = 1: the mirrored upper half too).
void dsmv(int n, std::span<const double> x, std::span<double> y, int nelt, std::span<const int> ia,
          std::span<const int> ja, std::span<const double> a, int isym);

// Whether the indices of a matrix in triad or column format stay inside
// 1..N, every column holds an entry and the column pointers increase.
bool sparse_matrix_is_valid(int n, int nelt, std::span<const int> ia, std::span<const int> ja);

// Whether the arrays are already in column format.
inline bool in_column_format(int n, int nelt, std::span<const int> ja) {
  return ja[static_cast<std::size_t>(n)] == nelt + 1;
}

}  // namespace duvo
