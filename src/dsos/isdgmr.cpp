// Stop test and iteration report of the GMRES cycle.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/fortran_format.h"
#include "dsos/blas_dum.h"
#include "dsos/dgmres.h"
#include "dsos/sparse_util.h"
#include "dsos/xermsg.h"
#include "dsos_blocks.h"
#include "state_registry.h"

namespace duvo {

namespace {

// Norm of the true solution, kept from the first call of a solve.
double solnrm = 0.0;
DUVO_STATE_RESET(isdgmr_saved, [] { solnrm = 0.0; })

}  // namespace

int isdgmr(int n, std::span<const double> b, std::span<const double> x, std::span<double> xl, int nelt,
           std::span<const int> ia, std::span<const int> ja, std::span<const double> a, int isym, SlapMSolve msolve,
           int& nmsl, int itol, double tol, int itmax, int iter, double& err, int iunit, std::span<double> r,
           std::span<double> z, std::span<double> dz, std::span<const double> rwork, std::span<const int> iwork,
           double rnrm, double bnrm, std::span<const double> sb, std::span<const double> sx, int jscal, int kmp,
           int lgmr, int maxl, int maxlp1, std::span<const double> v, std::span<const double> q, double snormw,
           double prod, double r0nrm, std::span<const double> hes, int jpre) {
  (void)b;
  (void)z;
  (void)itmax;
  (void)sb;

  // With an incomplete orthogonalisation the cycle keeps DL unscaled: undo
  // the scaling drlcal applied to it.
  const auto unscale = [&] {
    const double s = r0nrm * prod;
    if (kmp < maxl && lgmr != 0 && s != 0.0) dscal_dum(n, 1.0 / s, r, 1);
  };

  if (itol == 0) {
    err = rnrm / bnrm;
  } else if (itol >= 1 && itol <= 3) {
    if (lgmr != 0) drlcal(n, kmp, lgmr, maxl, v, q, r, snormw, prod, r0nrm);
    if (itol <= 2) {
      err = dnrm2_dum(n, r, 1) / bnrm;
      unscale();
    } else {
      // Measure 3: the change the (preconditioned) residual would make to
      // each component. With left or no preconditioning that change is R
      // itself.
      if (jpre > 0) {
        msolve(n, r, dz, nelt, ia, ja, a, isym, rwork, iwork);
        nmsl = nmsl + 1;
      } else {
        dcopy_dum(n, r, 1, dz, 1);
      }
      unscale();
      const double fuzz = d1mach(1);
      int ielmax = 1;
      double ratmax = std::fabs(dz[0]) / std::max(std::fabs(x[0]), fuzz);
      for (int i = 2; i <= n; ++i) {
        const double rat = std::fabs(dz[sz_(i - 1)]) / std::max(std::fabs(x[sz_(i - 1)]), fuzz);
        if (rat > ratmax) {
          ielmax = i;
          ratmax = rat;
        }
      }
      err = ratmax;
      if (iunit > 0)
        slatec_write(iunit, fformat("(1X,' ITER = ',I5,' IELMAX = ',I5,' |R(IELMAX)/X(IELMAX)| = ',D12.5)", iter,
                                    ielmax, ratmax));
      return ratmax <= tol ? 1 : 0;
    }
  } else if (itol == 11) {
    if (lgmr != 0 && iter > 0) {
      dxlcal(n, lgmr, x, xl, xl, hes, maxlp1, q, v, r0nrm, dz, sx, jscal, jpre, msolve, nmsl, rwork, iwork, nelt, ia,
             ja, a, isym);
    } else if (iter == 0) {
      dcopy_dum(n, x, 1, xl, 1);
    } else {
      return 0;
    }
    const std::span<const double> xt(dslblk.SOLN);
    if (jscal == 0 || jscal == 2) {
      if (iter == 0) solnrm = dnrm2_dum(n, xt, 1);
      for (int i = 0; i < n; ++i) dz[sz_(i)] = xl[sz_(i)] - xt[sz_(i)];
      err = dnrm2_dum(n, dz, 1) / solnrm;
    } else {
      if (iter == 0) {
        double s = 0.0;
        for (int i = 0; i < n; ++i) s += (sx[sz_(i)] * xt[sz_(i)]) * (sx[sz_(i)] * xt[sz_(i)]);
        solnrm = std::sqrt(s);
      }
      double s = 0.0;
      for (int i = 0; i < n; ++i) {
        const double d = sx[sz_(i)] * (xl[sz_(i)] - xt[sz_(i)]);
        s += d * d;
      }
      err = std::sqrt(s) / solnrm;
    }
  }

  if (iunit != 0) {
    if (iter == 0) {
      slatec_write(iunit, fformat("(' Generalized Minimum Residual(',2I3,') for ','N, ITOL = ',2I5)", maxl, kmp, n,
                                  itol));
      slatec_write(iunit, " ITER   Natural Err Est   Error Estimate");
    }
    slatec_write(iunit, fformat("(1X,I4,1X,D16.7,1X,D16.7)", iter, rnrm / bnrm, err));
  }
  return err <= tol ? 1 : 0;
}

}  // namespace duvo
