#include "dsos/dslugm.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "dsos/dgmres.h"
#include "dsos/dslucs.h"
#include "dsos/sparse_storage.h"
#include "dsos/sparse_util.h"
#include "dsos/xermsg.h"

namespace duvo {

namespace {


// The arrays a caller hands over must hold what the counts say.
void require_length(std::size_t have, long need, const char* what) {
  if (need > 0 && have < static_cast<std::size_t>(need))
    throw std::logic_error(std::string("dslugm: ") + what + " holds " + std::to_string(have) + " values, " +
                           std::to_string(need) + " needed");
}

}  // namespace

void dslugm(int n, std::span<const double> b, std::span<double> x, int nelt, std::span<int> ia, std::span<int> ja,
            std::span<double> a, int isym, int nsave, int itol, double& tol, int itmax, int& iter, double& err,
            int& ierr, int iunit, std::span<double> rwork, int lenw, std::span<int> iwork, int leniw) {
  (void)itol;  // the solve always uses the cycle's own residual estimate
  err = 0.0;
  if (nsave < 2) {
    ierr = 3;
    return;
  }
  ierr = 0;
  if (n < 1) {
    ierr = 3;
    return;
  }
  require_length(b.size(), n, "B");
  require_length(x.size(), n, "X");
  require_length(ja.size(), std::max(nelt, n + 2), "JA");
  require_length(ia.size(), nelt, "IA");
  require_length(a.size(), nelt, "A");
  require_length(rwork.size(), lenw, "RWORK");
  require_length(iwork.size(), leniw, "IWORK");

  if (nelt < 1 && !in_column_format(n, nelt, ja)) {
    // The conversion reports the empty matrix; there is nothing to solve.
    ds2y(n, nelt, ia, ja, a, isym);
    ierr = 3;
    return;
  }
  if (!sparse_matrix_is_valid(n, nelt, ia, ja)) {
    ierr = 3;
    return;
  }
  ds2y(n, nelt, ia, ja, a, isym);
  // The factorisation takes the first entry of every column as its diagonal.
  for (int icol = 1; icol <= n; ++icol) {
    if (ia[sz_(ja[sz_(icol - 1)] - 1)] != icol) {
      ierr = 3;
      return;
    }
  }

  int nl = 0, nu = 0;
  ilu_entry_counts(n, ia, ja, isym, nl, nu);

  const int locigw = 11;
  const IluWorkLayout f = ilu_work_layout(n, nl, nu, 31);
  const int lociw = f.lociw;
  const int locrgw = f.locrfree, locw = locrgw + dgmres_rgwk_length(n, nsave);

  dchkw("DSLUGM", lociw, leniw, locw, lenw, ierr, iter, err);
  if (ierr != 0) return;

  if (!ilu_factor_in_work(f, locw, n, nelt, ia, ja, a, isym, nl, nu, rwork, iwork, iter, err, ierr)) return;

  const auto isub = [&](int loc, int len) { return iwork.subspan(sz_(loc - 1), sz_(len)); };
  const auto igwk = isub(locigw, kGmresIgwkLength);
  igwk[0] = nsave;  // MAXL
  igwk[1] = nsave;  // KMP: full orthogonalisation
  igwk[2] = 0;      // no scaling
  igwk[3] = -1;     // left preconditioning
  // ITMAX / NSAVE restarts; none (-1) when the budget is below one cycle,
  // since 0 would mean the driver's default of 10.
  igwk[4] = itmax / nsave > 0 ? itmax / nsave : -1;
  const int myitol = 0;
  const int lrgw = lenw - locrgw;
  dgmres(n, b, x, nelt, ia, ja, a, isym, dsmv, dslui, myitol, tol, itmax, iter, err, ierr, iunit, rwork, rwork,
         rwork.subspan(sz_(locrgw - 1), sz_(lrgw)), lrgw, igwk, kGmresIgwkLength, rwork, iwork);
  if (iter > itmax) ierr = 2;
}

}  // namespace duvo
