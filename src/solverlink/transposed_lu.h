// The LU factors KLU keeps of a matrix M, copied into plain compressed rows
// for solves with M^T: the kept-factor path factors the transpose of the
// caller's compressed rows and solves A x = b with A = M^T many times on one
// factorisation. KLU's own transposed solve takes each unknown as one running
// sum over its column of the factors, a chain of dependent additions; here
// each sum is split in four, and the values and indices lie in the order the
// solve reads them. The result differs from KLU's in rounding only.
//
// KLU's factors satisfy P (Rs^-1 M) Q = L U + F: L unit lower and U upper
// triangular within each diagonal block of the block triangular form, F the
// entries above those blocks, Rs the row scale factors. With y = P Rs x,
// M^T x = b becomes (U^T L^T + F^T) y = Q^T b, solved block by block in
// order: U^T forward (with F^T's entries from the blocks before), then L^T
// backward.
#pragma once

#include <span>
#include <vector>

namespace duvo {

struct TransposedLu {
  int n = 0;
  // Block boundaries; the rows of the forward sweep (F^T and U^T without the
  // diagonal) and of the backward sweep (L^T without the unit diagonal), in
  // the permuted numbering; the reciprocals of U's diagonal; the row
  // permutation and the reciprocal scale of each permuted row, and the
  // column permutation.
  std::vector<int> block, fwd_ptr, fwd_idx, back_ptr, back_idx, p, q;
  std::vector<double> fwd_val, back_val, inv_diag, inv_scale;
  std::vector<double> y;  // work vector of the solve
};

// The factors in the form KLU's extraction gives (compressed columns of L
// with its unit diagonal, of U with its diagonal and of F; P, Q, the scale
// factors Rs in the permuted row order, and the block boundaries R).
struct ExtractedLu {
  int n = 0, nblocks = 0;
  std::span<const int> lp, li, up, ui, fp, fi, p, q, r;
  std::span<const double> lx, ux, fx, rs;
};

// Copies the factors; false when U has a zero or missing diagonal entry.
bool transposed_lu_build(const ExtractedLu& f, TransposedLu& t);

// z = (M^T)^-1 z.
void transposed_lu_solve(TransposedLu& t, std::span<double> z);
// z = (M^T)^-1 b (b may be z).
void transposed_lu_solve(TransposedLu& t, std::span<const double> b, std::span<double> z);

}  // namespace duvo
