// Incomplete LU factorisation with threshold dropping (ILUT) and the
// preconditioner solve built on it.
#pragma once

#include <span>
#include <vector>

#include "solverlink/csr_matrix.h"

namespace duvo {

// L (unit diagonal, not stored) and U by rows; the diagonal of U apart.
struct IlutFactors {
  int n = 0;
  std::vector<int> lptr, lcol, uptr, ucol;
  std::vector<double> lval, uval, diag;
};

// Factors the rows of a in order. In row i an entry below tol * |a_i|_2 (the
// Euclidean norm of row i of a) is dropped, and of the rest at most maxfil
// entries left of the diagonal and maxfil right of it are kept, the largest
// in magnitude (at most 2 maxfil + 1 per row with the diagonal). A pivot
// smaller in magnitude than 10 tol |a_i|_2 is replaced by that value (with
// its sign). Returns 0; -105 when maxfil < 0; -104 when memory runs out; the
// 1-based row when a row of a holds no non-zero value (a zero pivot). The
// storage of f is reused.
int ilut_factor(const CsrMatrix& a, double tol, int maxfil, IlutFactors& f);

// z = U^-1 L^-1 r (r and z may not overlap).
void ilut_solve(const IlutFactors& f, std::span<const double> r, std::span<double> z);

}  // namespace duvo
