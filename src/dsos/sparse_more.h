// Further members of the sparse solver family: a CGS driver with a diagonal
// preconditioner, preconditioner set-ups and solves (diagonal, lower
// triangle, incomplete Cholesky, transposed and normal-equation forms of the
// incomplete LU factor), symmetric diagonal scaling, the transposed product,
// and readers/writers of Harwell-Boeing and triad files and a character
// picture of a matrix. Same formats and argument names as sparse_storage.h;
// the solves taking RWORK and IWORK find their arrays through IWORK's header
// and can be handed to dcgs as the preconditioner.
#pragma once

#include <span>

namespace duvo {

// CGS preconditioned by the inverse diagonal; arguments and codes as dslucs
// (LENIW >= 11, LENW >= 8N + 1; IERR 7: a zero diagonal entry).
void dsdcgs(int n, std::span<const double> b, std::span<double> x, int nelt, std::span<int> ia, std::span<int> ja,
            std::span<double> a, int isym, int itol, double& tol, int itmax, int& iter, double& err, int& ierr,
            int iunit, std::span<double> rwork, int lenw, std::span<int> iwork, int leniw);

// DINV(i) = 1 / (first entry of column i). Returns the first row whose
// diagonal is zero (its DINV is then 0), else 0.
int dsds(int n, int nelt, std::span<const int> ia, std::span<const int> ja, std::span<const double> a, int isym,
         std::span<double> dinv);
void dsdi(int n, std::span<const double> b, std::span<double> x, int nelt, std::span<const int> ia,
          std::span<const int> ja, std::span<const double> a, int isym, std::span<const double> rwork,
          std::span<const int> iwork);
// Inverse of the diagonal of A A^T. Returns the first empty row (its DINV is
// then 0), else 0.
int dsd2s(int n, int nelt, std::span<const int> ia, std::span<const int> ja, std::span<const double> a, int isym,
          std::span<double> dinv);
// JOB != 0 scales the system by 1/sqrt(diagonal) on both sides, JOB = 0
// undoes an earlier scaling with the same DINV. Returns the first row whose
// diagonal is not positive when scaling (nothing is changed then), else 0.
int dsdscl(int n, int nelt, std::span<const int> ia, std::span<const int> ja, std::span<double> a, int isym,
           std::span<double> x, std::span<double> b, std::span<double> dinv, int job, int itol);

// Lower triangle (diagonal first per column) in column format.
void ds2lt(int n, int nelt, std::span<const int> ia, std::span<const int> ja, std::span<const double> a, int isym,
           int& nel, std::span<int> iel, std::span<int> jel, std::span<double> el);
void dsli(int n, std::span<const double> b, std::span<double> x, int nelt, std::span<const int> ia,
          std::span<const int> ja, std::span<const double> a, int isym, std::span<const double> rwork,
          std::span<const int> iwork);
void dsli2(int n, std::span<const double> b, std::span<double> x, int nel, std::span<const int> iel,
           std::span<const int> jel, std::span<const double> el);

// Incomplete Cholesky L D L^T without fill-in; L by rows (IEL row pointers,
// JEL columns, diagonal first with value 1). IWARN: first row whose pivot was
// not positive (replaced by 1), 0 if none.
void dsics(int n, int nelt, std::span<const int> ia, std::span<const int> ja, std::span<const double> a, int isym,
           int& nel, std::span<int> iel, std::span<int> jel, std::span<double> el, std::span<double> dinv,
           std::span<double> r, int& iwarn);
void dsllti(int n, std::span<const double> b, std::span<double> x, int nelt, std::span<const int> ia,
            std::span<const int> ja, std::span<const double> a, int isym, std::span<const double> rwork,
            std::span<const int> iwork);
void dllti2(int n, std::span<const double> b, std::span<double> x, int nel, std::span<const int> iel,
            std::span<const int> jel, std::span<const double> el, std::span<const double> dinv);
void sllti2(int n, std::span<const float> b, std::span<float> x, int nel, std::span<const int> iel,
            std::span<const int> jel, std::span<const float> el, std::span<const float> dinv);

// Transposed and normal-equation solves with the incomplete LU factor.
void dsluti(int n, std::span<const double> b, std::span<double> x, int nelt, std::span<const int> ia,
            std::span<const int> ja, std::span<const double> a, int isym, std::span<const double> rwork,
            std::span<const int> iwork);
void dslui4(int n, std::span<const double> b, std::span<double> x, std::span<const int> il, std::span<const int> jl,
            std::span<const double> l, std::span<const double> dinv, std::span<const int> iu, std::span<const int> ju,
            std::span<const double> u);
void dsmmti(int n, std::span<const double> b, std::span<double> x, int nelt, std::span<const int> ia,
            std::span<const int> ja, std::span<const double> a, int isym, std::span<const double> rwork,
            std::span<const int> iwork);
void dsmmi2(int n, std::span<const double> b, std::span<double> x, std::span<const int> il, std::span<const int> jl,
            std::span<const double> l, std::span<const double> dinv, std::span<const int> iu, std::span<const int> ju,
            std::span<const double> u);

// y = A^T x.
void dsmtv(int n, std::span<const double> x, std::span<double> y, int nelt, std::span<const int> ia,
           std::span<const int> ja, std::span<const double> a, int isym);

// Harwell-Boeing reader; JOB in: 1/3 right-hand side wanted, 2/3 SOLN
// zeroed; out: 0 matrix read, 10 structure only, +1 with a right-hand side,
// -1 N too small, -2 NELT too small, -3 not "RUA" or "RSA".
void dbhin(int& n, int& nelt, std::span<int> ia, std::span<int> ja, std::span<double> a, int& isym,
           std::span<double> soln, std::span<double> rhs, int iunit, int& job);
// Plain triad file writer and reader (JOB as for dbhin: 1 RHS, 2 SOLN, 3 both).
void dtout(int n, int nelt, std::span<const int> ia, std::span<const int> ja, std::span<const double> a, int isym,
           std::span<const double> soln, std::span<const double> rhs, int iunit, int job);
void dtin(int& n, int& nelt, std::span<int> ia, std::span<int> ja, std::span<double> a, int& isym,
          std::span<double> soln, std::span<double> rhs, int iunit, int& job);
// Character picture of the leading 225 x 225 block of a column-format matrix.
void dcpplt(int n, int nelt, std::span<const int> ia, std::span<const int> ja, std::span<const double> a, int isym,
            int iunit);

}  // namespace duvo
