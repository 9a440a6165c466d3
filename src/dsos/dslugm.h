// Incomplete-LU preconditioned restarted GMRES solver.
//
// dslugm(N, B, X, NELT, IA, JA, A, ISYM, NSAVE, ITOL, TOL, ITMAX, ITER, ERR,
// IERR, IUNIT, RWORK, LENW, IWORK, LENIW) solves A x = b for a general sparse
// matrix in triad or column format (converted in place to column format),
// preconditioned from the left by the incomplete L D U factor of A without
// fill. NSAVE Krylov vectors are kept per cycle; ITMAX / NSAVE restarts are
// allowed. ITOL is ignored: the stop test is the cycle's estimate of
// |M^-1 (b - A x)| / |M^-1 b| <= TOL. TOL = 0 is replaced by 500 * 2^-53.
//
// Work lengths: LENIW >= NL + NU + 4N + 33, LENW >= NL + NU + N (NSAVE + 7)
// + NSAVE (NSAVE + 3) + 2, NL the entries below the diagonal, NU those above
// (plus NL when ISYM != 0). IWORK(11..30) returns the GMRES controls.
//
// IERR: 0 converged; 1 restart limit reached with ITER <= ITMAX, or a work
// array too short (message, the run ends under the control values this
// system keeps); 2 a cycle stalled or ITER > ITMAX; 3 NSAVE < 2, N < 1, or
// matrix indices out of range; 7 zero pivot in the incomplete factorisation
// (nothing is solved). A zero right-hand side returns X = 0 with IERR 0.
#pragma once

#include <span>

namespace duvo {

void dslugm(int n, std::span<const double> b, std::span<double> x, int nelt, std::span<int> ia, std::span<int> ja,
            std::span<double> a, int isym, int nsave, int itol, double& tol, int itmax, int& iter, double& err,
            int& ierr, int iunit, std::span<double> rwork, int lenw, std::span<int> iwork, int leniw);

// Work lengths that always suffice for order n, nelt stored entries and
// nsave vectors per cycle, every column holding its diagonal.
struct DslugmWorkLengths {
  int lenw;
  int leniw;
};
constexpr DslugmWorkLengths dslugm_work_lengths(int n, int nelt, int nsave, int isym) {
  const int off = (nelt - n) * (isym != 0 ? 2 : 1);
  return {off + n * (nsave + 7) + nsave * (nsave + 3) + 2, off + 4 * n + 33};
}

}  // namespace duvo
