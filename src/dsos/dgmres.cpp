// Driver of restarted GMRES: controls, work-space layout, restart loop.
#include "dsos/dgmres.h"

#include <algorithm>
#include <cmath>

#include "dsos/blas_dum.h"
#include "dsos/sparse_util.h"
#include "dsos/xermsg.h"
#include "dsos_blocks.h"

namespace duvo {

void dgmres(int n, std::span<const double> b, std::span<double> x, int nelt, std::span<const int> ia,
            std::span<const int> ja, std::span<const double> a, int isym, SlapMatVec matvec, SlapMSolve msolve,
            int itol, double& tol, int itmax, int& iter, double& err, int& ierr, int iunit, std::span<const double> sb,
            std::span<const double> sx, std::span<double> rgwk, int lrgw, std::span<int> igwk, int ligw,
            std::span<const double> rwork, std::span<const int> iwork) {
  (void)itmax;
  (void)ligw;
  // Controls.
  int maxl = igwk[0];
  if (maxl == 0) maxl = 10;
  maxl = std::min(maxl, n);
  int kmp = igwk[1];
  if (kmp == 0 || kmp > maxl) kmp = maxl;
  const int jscal = igwk[2];
  const int jpre = igwk[3];

  const bool itol_ok = !(itol < 0 || (itol > 3 && itol != 11) || (itol == 1 && jpre < 0) || (itol == 2 && jpre >= 0));
  // The true-error measure needs the true solution of these N unknowns.
  const bool truth_ok = itol != 11 || dslblk.SOLN.size() >= sz_(n);
  if (!itol_ok || !truth_ok) {
    err = tol;
    ierr = -2;
    return;
  }
  ierr = 0;

  int nrmax = igwk[4];
  if (nrmax == 0) nrmax = 10;
  if (nrmax == -1) nrmax = 0;

  if (tol == 0.0) tol = 500.0 * d1mach(3);

  iter = 0;
  int nms = 0, nrsts = 0;
  const int maxlp1 = maxl + 1;
  // Segments of RGWK (1-based starts).
  const int lv = 1, lr = lv + n * maxlp1, lhes = lr + n + 1, lq = lhes + maxl * maxlp1, ldl = lq + 2 * maxl,
            lw = ldl + n, lxl = lw + n, lz = lxl + n;
  igwk[5] = lz + n - 1;
  if (lz + n - 1 > lrgw || rgwk.size() < sz_(lz + n - 1)) {
    err = tol;
    ierr = -1;
    return;
  }
  const auto seg = [&](int loc, int len) { return rgwk.subspan(sz_(loc - 1), sz_(len)); };
  const auto v = seg(lv, n * maxlp1), r = seg(lr, n + 1), hes = seg(lhes, maxl * maxlp1), q = seg(lq, 2 * maxl),
             dl = seg(ldl, n), w = seg(lw, n), xl = seg(lxl, n), z = seg(lz, n);

  // Norm of the prepared right-hand side.
  if (jpre < 0) {
    msolve(n, b, r, nelt, ia, ja, a, isym, rwork, iwork);
    nms = 1;
  } else {
    dcopy_dum(n, b, 1, r, 1);
  }
  double bnrm = 0.0;
  if (jscal == 2 || jscal == 3) {
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += (r[sz_(i)] * sb[sz_(i)]) * (r[sz_(i)] * sb[sz_(i)]);
    bnrm = std::sqrt(s);
  } else {
    bnrm = dnrm2_dum(n, r, 1);
  }

  double rhol = 0.0;
  const auto finish = [&] {
    igwk[6] = nms;
    rgwk[0] = rhol;
  };
  if (bnrm == 0.0) {
    // A zero prepared right-hand side is solved by x = 0; every relative
    // measure would divide by its zero norm.
    for (int i = 0; i < n; ++i) x[sz_(i)] = 0.0;
    err = 0.0;
    finish();
    return;
  }

  // Unpreconditioned initial residual; the cycle prepares it.
  matvec(n, x, r, nelt, ia, ja, a, isym);
  for (int i = 0; i < n; ++i) r[sz_(i)] = b[sz_(i)] - r[sz_(i)];

  // At most NRMAX + 1 cycles.
  for (;;) {
    if (nrsts > nrmax) {
      ierr = 1;
      break;
    }
    if (nrsts > 0) dcopy_dum(n, dl, 1, r, 1);
    int lgmr = 0, nmsl = 0, iflag = 0;
    dpigmr(n, r, sb, sx, jscal, maxl, maxlp1, kmp, nrsts, jpre, matvec, msolve, nmsl, z, v, hes, q, lgmr, rwork, iwork,
           w, dl, rhol, nrmax, b, bnrm, x, xl, itol, tol, nelt, ia, ja, a, isym, iunit, iflag, err);
    iter = iter + lgmr;
    nms = nms + nmsl;
    for (int i = 0; i < n; ++i) x[sz_(i)] = x[sz_(i)] + z[sz_(i)];
    if (iflag == 1) {
      nrsts = nrsts + 1;
      continue;
    }
    if (iflag == 2) ierr = 2;
    break;
  }
  finish();
}

}  // namespace duvo
