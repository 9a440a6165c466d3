// Entries of the sparse-solver binding for the solver choices 3 (FGMRES with
// an ILUT preconditioner) and 4 (direct LU) of IPOISSON_SPARSE_TYPE.
//
// Two libraries supply these names and exactly one is linked into a program:
// solverlink solves the systems (direct LU over SuiteSparse, FGMRES of its
// own), solverstub refuses the two choices and stops the run. The calling
// code is the same with either.
//
// Matrices come in triad form: entry k (k = 1..NELT) is a(k) at the 1-based
// row ia(k) and column ja(k); entries may come in any order and repeated
// positions are summed. b and x hold N values; x is the solution, and for
// FGMRES also the starting guess. ierr is 0 on success, else the failing code
// that fgmres_error_check or direct_error_check explains in jex.out.
#pragma once

#include <cstdint>
#include <span>

namespace duvo {

// Restarted FGMRES (30 vectors per cycle) preconditioned by ILUT with drop
// tolerance tol and at most maxfil entries each side of the diagonal. Stops
// when the true residual |A x - b|_2 is below tol (strictly); at most itmax
// iterations. ipar(4) (ipar[3]) returns the iterations done. rwork and lenw
// are accepted for the callers' sake: the work space is sized from N.
void sparse_fgmres(int n, std::span<const double> b, std::span<double> x, int nelt, std::span<const int> ia,
                   std::span<const int> ja, std::span<const double> a, double tol, int itmax, int maxfil,
                   std::span<double> rwork, int lenw, int& ierr, std::span<int, 128> ipar);

// Direct LU solve. mode 0 analyses the pattern, factors and solves; 1
// refactors on the kept analysis of this system (or, with ipcgs != 0, first
// tries CGS preconditioned by its last factors) and solves; 3
// (kDirectKeptFactors) first tries GMRES preconditioned by the last factors
// of this system, starting from the x given (a non-finite x counts as none),
// to the accuracy of a refactorisation, and refactors when
// that fails or has grown dearer than refactoring; 2 and above 3 refactor
// and solve without CGS; -1 releases every kept factorisation;
// any other negative mode does nothing and leaves ierr alone. One analysis
// and factorisation is kept per system, recognised by N, NELT and the
// pattern (ia, ja). iparm (64 words) is cleared by modes 0, 1 and 3.
inline constexpr int kDirectKeptFactors = 3;
void sparse_direct(int n, std::span<const double> b, std::span<double> x, int nelt, std::span<const int> ia,
                   std::span<const int> ja, std::span<const double> a, int mode, int& ierr, std::span<int, 64> iparm,
                   int ipcgs);

// Explain a non-zero ierr of the solves in jex.out. Only ierr is read.
void fgmres_error_check(int ierr, std::span<const int, 128> ipar);
void direct_error_check(int ierr, std::span<const int, 64> iparm);

// Thread count of the solver's parallel loops. Never fails.
void set_solver_threads(std::int32_t nthreads);

}  // namespace duvo
