// One cycle of restarted GMRES and the small dense pieces it is made of.
#include <algorithm>
#include <cmath>
#include <vector>

#include "dsos/blas_dum.h"
#include "dsos/dgmres.h"
#include "dsos/sparse_util.h"

namespace duvo {

namespace {


// Column k (1-based) of an n-row column-major array.
template <class T>
std::span<T> column(std::span<T> m, int n, int k) {
  return m.subspan(sz_(k - 1) * sz_(n), sz_(n));
}

// Element (i, j) (1-based) of a column-major array with leading dimension ld.
template <class T>
T& at(std::span<T> m, int ld, int i, int j) {
  return m[sz_(i - 1) + sz_(j - 1) * sz_(ld)];
}

// c / snormw, where snormw = 0 means the new Krylov vector vanished: its
// coefficient is then 0 (the vector itself is zero), never 0 / 0.
double over(double c, double snormw) { return snormw != 0.0 ? c / snormw : 0.0; }

// Applies the Givens rotation (c, s) to the pair (t1, t2) in place.
inline void rotate(double c, double s, double& t1, double& t2) {
  const double a = t1, b = t2;
  t1 = c * a - s * b;
  t2 = s * a + c * b;
}

}  // namespace

void dorth(std::span<double> vnew, std::span<const double> v, std::span<double> hes, int n, int ll, int ldhes,
           int kmp, double& snormw) {
  const double vnrm = dnrm2_dum(n, vnew, 1);
  const int i0 = std::max(1, ll - kmp + 1);
  for (int i = i0; i <= ll; ++i) {
    const auto vi = column(v, n, i);
    double& h = at(hes, ldhes, i, ll);
    h = ddot_dum(n, vi, 1, vnew, 1);
    daxpy_dum(n, -h, vi, 1, vnew, 1);
  }
  snormw = dnrm2_dum(n, vnew, 1);
  // One more pass only when the projection removed nearly all of the
  // vector: what is left is then dominated by rounding errors of the first.
  if (vnrm + 0.001 * snormw != vnrm) return;
  double sumdsq = 0.0;
  for (int i = i0; i <= ll; ++i) {
    const auto vi = column(v, n, i);
    const double tem = -ddot_dum(n, vi, 1, vnew, 1);
    double& h = at(hes, ldhes, i, ll);
    if (h + 0.001 * tem == h) continue;
    h = h - tem;
    daxpy_dum(n, tem, vi, 1, vnew, 1);
    sumdsq = sumdsq + tem * tem;
  }
  if (sumdsq == 0.0) return;
  snormw = std::sqrt(std::max(0.0, snormw * snormw - sumdsq));
}

void dheqr(std::span<double> hes, int ldhes, int n, std::span<double> q, int& info, int ijob) {
  // The rotation that zeroes HES(k+1, k); INFO = k when the diagonal left
  // behind is zero.
  const auto form = [&](int k) {
    const double t1 = at(hes, ldhes, k, k), t2 = at(hes, ldhes, k + 1, k);
    double c, s;
    if (t2 == 0.0) {
      c = 1.0;
      s = 0.0;
    } else if (std::fabs(t2) >= std::fabs(t1)) {
      const double t = t1 / t2;
      s = -1.0 / std::sqrt(1.0 + t * t);
      c = -s * t;
    } else {
      const double t = t2 / t1;
      c = 1.0 / std::sqrt(1.0 + t * t);
      s = -c * t;
    }
    q[sz_(2 * k - 2)] = c;
    q[sz_(2 * k - 1)] = s;
    at(hes, ldhes, k, k) = c * t1 - s * t2;
    if (at(hes, ldhes, k, k) == 0.0) info = k;
  };
  const auto apply_previous = [&](int col) {
    for (int j = 1; j <= col - 1; ++j)
      rotate(q[sz_(2 * j - 2)], q[sz_(2 * j - 1)], at(hes, ldhes, j, col), at(hes, ldhes, j + 1, col));
  };
  if (ijob <= 1) {
    info = 0;
    for (int k = 1; k <= n; ++k) {
      apply_previous(k);
      form(k);
    }
    return;
  }
  apply_previous(n);
  info = 0;
  form(n);
}

void dhels(std::span<const double> hes, int ldhes, int n, std::span<const double> q, std::span<double> b) {
  for (int k = 1; k <= n; ++k) rotate(q[sz_(2 * k - 2)], q[sz_(2 * k - 1)], b[sz_(k - 1)], b[sz_(k)]);
  for (int k = n; k >= 1; --k) {
    double& bk = b[sz_(k - 1)];
    bk = bk / at(hes, ldhes, k, k);
    if (k == 1 || bk == 0.0) continue;
    const double t = -bk;
    for (int i = 1; i <= k - 1; ++i) b[sz_(i - 1)] = b[sz_(i - 1)] + t * at(hes, ldhes, i, k);
  }
}

void drlcal(int n, int kmp, int ll, int maxl, std::span<const double> v, std::span<const double> q,
            std::span<double> rl, double snormw, double prod, double r0nrm) {
  // With an incomplete orthogonalisation the cycle keeps the vector itself
  // once it has passed KMP steps; before that (and always with a complete
  // one) it is rebuilt here.
  if (kmp == maxl || ll <= kmp) {
    // The residual is r0nrm * prod times the last row of the product of the
    // rotations applied to the basis.
    dcopy_dum(n, column(v, n, 1), 1, rl, 1);
    for (int i = 1; i <= ll - 1; ++i) {
      const double s = q[sz_(2 * i - 1)], c = q[sz_(2 * i - 2)];
      const auto vi = column(v, n, i + 1);
      for (int k = 0; k < n; ++k) rl[sz_(k)] = s * rl[sz_(k)] + c * vi[sz_(k)];
    }
    const double s = q[sz_(2 * ll - 1)], c = over(q[sz_(2 * ll - 2)], snormw);
    const auto vl = column(v, n, ll + 1);
    for (int k = 0; k < n; ++k) rl[sz_(k)] = s * rl[sz_(k)] + c * vl[sz_(k)];
  }
  dscal_dum(n, r0nrm * prod, rl, 1);
}

void dxlcal(int n, int lgmr, std::span<const double> x, std::span<double> xl, std::span<double> zl,
            std::span<const double> hes, int maxlp1, std::span<const double> q, std::span<const double> v,
            double r0nrm, std::span<double> wk, std::span<const double> sz, int jscal, int jpre, SlapMSolve msolve,
            int& nmsl, std::span<const double> rwork, std::span<const int> iwork, int nelt, std::span<const int> ia,
            std::span<const int> ja, std::span<const double> a, int isym) {
  const int ll = lgmr;
  // The least-squares right-hand side needs LL + 1 values, one more than a
  // vector of N when a cycle has used all N directions.
  std::vector<double> spare;
  std::span<double> y = wk;
  if (y.size() < sz_(ll + 1)) {
    spare.assign(sz_(ll + 1), 0.0);
    y = spare;
  }
  for (int i = 0; i <= ll; ++i) y[sz_(i)] = 0.0;
  y[0] = r0nrm;
  dhels(hes, maxlp1, ll, q, y);
  for (int k = 0; k < n; ++k) zl[sz_(k)] = 0.0;
  for (int i = 1; i <= ll; ++i) daxpy_dum(n, y[sz_(i - 1)], column(v, n, i), 1, zl, 1);
  if (jscal == 1 || jscal == 3)
    for (int k = 0; k < n; ++k) zl[sz_(k)] = zl[sz_(k)] / sz[sz_(k)];
  if (jpre > 0) {
    dcopy_dum(n, zl, 1, wk, 1);
    msolve(n, wk, zl, nelt, ia, ja, a, isym, rwork, iwork);
    nmsl = nmsl + 1;
  }
  for (int k = 0; k < n; ++k) xl[sz_(k)] = x[sz_(k)] + zl[sz_(k)];
}

void dpigmr(int n, std::span<double> r0, std::span<const double> sr, std::span<const double> sz, int jscal, int maxl,
            int maxlp1, int kmp, int nrsts, int jpre, SlapMatVec matvec, SlapMSolve msolve, int& nmsl,
            std::span<double> z, std::span<double> v, std::span<double> hes, std::span<double> q, int& lgmr,
            std::span<const double> rwork, std::span<const int> iwork, std::span<double> wk, std::span<double> dl,
            double& rhol, int nrmax, std::span<const double> b, double bnrm, std::span<const double> x,
            std::span<double> xl, int itol, double tol, int nelt, std::span<const int> ia, std::span<const int> ja,
            std::span<const double> a, int isym, int iunit, int& iflag, double& err) {
  for (int k = 0; k < n; ++k) z[sz_(k)] = 0.0;
  iflag = 0;
  lgmr = 0;
  nmsl = 0;

  // Left preconditioning of the first residual (a restart hands over a
  // residual that is already preconditioned and scaled).
  if (jpre < 0 && nrsts == 0) {
    dcopy_dum(n, r0, 1, wk, 1);
    msolve(n, wk, r0, nelt, ia, ja, a, isym, rwork, iwork);
    nmsl = nmsl + 1;
  }
  const auto v1 = column(v, n, 1);
  if ((jscal == 2 || jscal == 3) && nrsts == 0) {
    for (int k = 0; k < n; ++k) v1[sz_(k)] = r0[sz_(k)] * sr[sz_(k)];
  } else {
    for (int k = 0; k < n; ++k) v1[sz_(k)] = r0[sz_(k)];
  }
  const double r0nrm = dnrm2_dum(n, v1, 1);
  int iter = nrsts * maxl;
  double prod = 1.0, snormw = 0.0, rho = r0nrm;

  const auto stop = [&](std::span<double> r, double rnrm) {
    return isdgmr(n, b, x, xl, nelt, ia, ja, a, isym, msolve, nmsl, itol, tol, 0, iter, err, iunit, r, z, wk, rwork,
                  iwork, rnrm, bnrm, sr, sz, jscal, kmp, lgmr, maxl, maxlp1, v, q, snormw, prod, r0nrm, hes, jpre);
  };
  if (stop(v1, r0nrm) != 0) return;
  // A zero residual that the chosen measure does not accept (a true-error
  // test) has no direction to search: the cycle adds nothing.
  if (r0nrm == 0.0) return;

  dscal_dum(n, 1.0 / r0nrm, v1, 1);
  std::fill(hes.begin(), hes.begin() + static_cast<std::ptrdiff_t>(sz_(maxlp1) * sz_(maxl)), 0.0);

  bool converged = false;
  for (int ll = 1; ll <= maxl; ++ll) {
    lgmr = ll;
    const auto vl = column(v, n, ll);
    const auto vnew = column(v, n, ll + 1);
    if (jscal == 1 || jscal == 3) {
      for (int k = 0; k < n; ++k) wk[sz_(k)] = vl[sz_(k)] / sz[sz_(k)];
    } else {
      dcopy_dum(n, vl, 1, wk, 1);
    }
    if (jpre > 0) {
      msolve(n, wk, z, nelt, ia, ja, a, isym, rwork, iwork);
      nmsl = nmsl + 1;
      matvec(n, z, vnew, nelt, ia, ja, a, isym);
    } else {
      matvec(n, wk, vnew, nelt, ia, ja, a, isym);
    }
    if (jpre < 0) {
      dcopy_dum(n, vnew, 1, wk, 1);
      msolve(n, wk, vnew, nelt, ia, ja, a, isym, rwork, iwork);
      nmsl = nmsl + 1;
    }
    if (jscal == 2 || jscal == 3)
      for (int k = 0; k < n; ++k) vnew[sz_(k)] = vnew[sz_(k)] * sr[sz_(k)];

    dorth(vnew, v, hes, n, ll, maxlp1, kmp, snormw);
    at(hes, maxlp1, ll + 1, ll) = snormw;
    int info = 0;
    dheqr(hes, maxlp1, ll, q, info, ll);
    if (info == ll) {
      // Zero pivot of the triangular factor: the cycle cannot go on.
      iflag = 2;
      for (int k = 0; k < n; ++k) z[sz_(k)] = 0.0;
      return;
    }
    prod = prod * q[sz_(2 * ll - 1)];
    rho = std::fabs(prod * r0nrm);

    if (ll > kmp && kmp < maxl) {
      // Incomplete orthogonalisation: the residual direction is carried
      // along explicitly, its norm corrects the estimate.
      if (ll == kmp + 1) {
        dcopy_dum(n, v1, 1, dl, 1);
        for (int i = 1; i <= kmp; ++i) {
          const double s = q[sz_(2 * i - 1)], c = q[sz_(2 * i - 2)];
          const auto vi = column(v, n, i + 1);
          for (int k = 0; k < n; ++k) dl[sz_(k)] = s * dl[sz_(k)] + c * vi[sz_(k)];
        }
      }
      const double s = q[sz_(2 * ll - 1)], c = over(q[sz_(2 * ll - 2)], snormw);
      for (int k = 0; k < n; ++k) dl[sz_(k)] = s * dl[sz_(k)] + c * vnew[sz_(k)];
      rho = rho * dnrm2_dum(n, dl, 1);
    }
    rhol = rho;
    iter = nrsts * maxl + lgmr;
    if (stop(dl, rhol) != 0) {
      converged = true;
      break;
    }
    if (ll == maxl) break;
    // A vanished new vector means the Krylov space is exhausted: the
    // correction of this cycle is exact within it, and the next cycle (or
    // the stop test on its zero residual) decides.
    if (snormw == 0.0) break;
    dscal_dum(n, 1.0 / snormw, vnew, 1);
  }

  if (!converged) {
    if (rho < r0nrm) {
      iflag = 1;
      if (nrmax > 0) drlcal(n, kmp, lgmr, maxl, v, q, dl, snormw, prod, r0nrm);
    } else {
      iflag = 2;
      for (int k = 0; k < n; ++k) z[sz_(k)] = 0.0;
      return;
    }
  }

  // The correction from the least-squares solution of order LGMR.
  const int ll = lgmr;
  for (int i = 0; i <= ll; ++i) r0[sz_(i)] = 0.0;
  r0[0] = r0nrm;
  dhels(hes, maxlp1, ll, q, r0);
  for (int k = 0; k < n; ++k) z[sz_(k)] = 0.0;
  for (int i = 1; i <= ll; ++i) daxpy_dum(n, r0[sz_(i - 1)], column(v, n, i), 1, z, 1);
  if (jscal == 1 || jscal == 3)
    for (int k = 0; k < n; ++k) z[sz_(k)] = z[sz_(k)] / sz[sz_(k)];
  if (jpre > 0) {
    dcopy_dum(n, z, 1, wk, 1);
    msolve(n, wk, z, nelt, ia, ja, a, isym, rwork, iwork);
    nmsl = nmsl + 1;
  }
}

}  // namespace duvo
