// Restarted generalised minimal residual method (GMRES) for sparse systems.
//
// dgmres is the general driver: the matrix-vector product and the
// preconditioner solve come in as procedures, RGWK and IGWK hold its work
// space and its controls. One cycle (dpigmr) builds an orthonormal Krylov
// basis by the Arnoldi process with modified Gram-Schmidt (dorth), keeps the
// Hessenberg matrix triangularised by Givens rotations (dheqr), estimates the
// residual norm from the rotation sines without forming the residual, and at
// the end solves the small least-squares problem (dhels) for the correction.
// isdgmr is the stop test and the iteration report.
//
// IGWK (LIGW = 20 words; 1-based word numbers):
//   1 MAXL   Krylov vectors per cycle (0: 10; at most N)
//   2 KMP    vectors each new one is orthogonalised against (0 or > MAXL: MAXL)
//   3 JSCAL  0 none, 1 solution scaling SX, 2 residual scaling SB, 3 both
//   4 JPRE   < 0 left, 0 none, > 0 right preconditioning
//   5 NRMAX  restarts allowed (0: 10, -1: none)
//   6 (out)  length of RGWK these settings need: N(MAXL+6) + MAXL(MAXL+3) + 1
//   7 (out)  preconditioner solves done
// ITOL: 0 the cycle's residual estimate relative to the prepared right-hand
// side, 1 |b - Ax| / |b| (JPRE >= 0), 2 |M^-1(b - Ax)| / |M^-1 b| (JPRE < 0),
// 3 largest relative change of a component, 11 error against the true
// solution stored by dslblk_set_solution.
// IERR: 0 converged, 1 restart limit reached, 2 a cycle stalled, -1 RGWK too
// short, -2 ITOL not allowed with JPRE (or 11 without a true solution).
// A zero prepared right-hand side gives X = 0 at once (IERR 0, ERR 0).
#pragma once

#include <span>

#include "dsos/dslucs.h"

namespace duvo {

inline constexpr int kGmresIgwkLength = 20;

// Length of RGWK for N unknowns and MAXL vectors per cycle.
constexpr int dgmres_rgwk_length(int n, int maxl) { return n * (maxl + 6) + maxl * (maxl + 3) + 1; }

void dgmres(int n, std::span<const double> b, std::span<double> x, int nelt, std::span<const int> ia,
            std::span<const int> ja, std::span<const double> a, int isym, SlapMatVec matvec, SlapMSolve msolve,
            int itol, double& tol, int itmax, int& iter, double& err, int& ierr, int iunit, std::span<const double> sb,
            std::span<const double> sx, std::span<double> rgwk, int lrgw, std::span<int> igwk, int ligw,
            std::span<const double> rwork, std::span<const int> iwork);

// One cycle. V is N x MAXLP1, HES MAXLP1 x MAXL (column-major), Q 2 MAXL.
// IFLAG: 0 converged, 1 residual reduced but not converged (DL then holds
// the residual to restart from when NRMAX > 0), 2 stalled (Z = 0).
void dpigmr(int n, std::span<double> r0, std::span<const double> sr, std::span<const double> sz, int jscal, int maxl,
            int maxlp1, int kmp, int nrsts, int jpre, SlapMatVec matvec, SlapMSolve msolve, int& nmsl,
            std::span<double> z, std::span<double> v, std::span<double> hes, std::span<double> q, int& lgmr,
            std::span<const double> rwork, std::span<const int> iwork, std::span<double> wk, std::span<double> dl,
            double& rhol, int nrmax, std::span<const double> b, double bnrm, std::span<const double> x,
            std::span<double> xl, int itol, double tol, int nelt, std::span<const int> ia, std::span<const int> ja,
            std::span<const double> a, int isym, int iunit, int& iflag, double& err);

// Orthogonalises V(.,LL+1) against V(.,I0..LL), I0 = max(1, LL-KMP+1);
// writes column LL of HES; returns the new vector's norm in SNORMW.
void dorth(std::span<double> vnew, std::span<const double> v, std::span<double> hes, int n, int ll, int ldhes,
           int kmp, double& snormw);

// Givens QR of an (N+1) x N Hessenberg matrix (IJOB = 1) or its update after
// column N was added (IJOB >= 2). INFO: 0, or the index of a zero diagonal
// element of the triangular factor.
void dheqr(std::span<double> hes, int ldhes, int n, std::span<double> q, int& info, int ijob);

// Least squares min |B - HES y| with the factors of dheqr; y in B(1..N).
void dhels(std::span<const double> hes, int ldhes, int n, std::span<const double> q, std::span<double> b);

// Residual vector after LL steps of a cycle, from the basis and rotations.
void drlcal(int n, int kmp, int ll, int maxl, std::span<const double> v, std::span<const double> q,
            std::span<double> rl, double snormw, double prod, double r0nrm);

// Approximate solution XL = X + ZL after LGMR steps (ZL and XL may be the
// same array).
void dxlcal(int n, int lgmr, std::span<const double> x, std::span<double> xl, std::span<double> zl,
            std::span<const double> hes, int maxlp1, std::span<const double> q, std::span<const double> v,
            double r0nrm, std::span<double> wk, std::span<const double> sz, int jscal, int jpre, SlapMSolve msolve,
            int& nmsl, std::span<const double> rwork, std::span<const int> iwork, int nelt, std::span<const int> ia,
            std::span<const int> ja, std::span<const double> a, int isym);

// Stop test: 1 stop, 0 go on. Sets ERR; writes the report on IUNIT != 0.
int isdgmr(int n, std::span<const double> b, std::span<const double> x, std::span<double> xl, int nelt,
           std::span<const int> ia, std::span<const int> ja, std::span<const double> a, int isym, SlapMSolve msolve,
           int& nmsl, int itol, double tol, int itmax, int iter, double& err, int iunit, std::span<double> r,
           std::span<double> z, std::span<double> dz, std::span<const double> rwork, std::span<const int> iwork,
           double rnrm, double bnrm, std::span<const double> sb, std::span<const double> sx, int jscal, int kmp,
           int lgmr, int maxl, int maxlp1, std::span<const double> v, std::span<const double> q, double snormw,
           double prod, double r0nrm, std::span<const double> hes, int jpre);

}  // namespace duvo
