#include "dsos/sparse_more.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "common/farray.h"
#include "common/fortran_format.h"
#include "common/fstring.h"
#include "common/units.h"
#include "dsos/dslucs.h"
#include "dsos/sparse_storage.h"
#include "dsos/xermsg.h"
#include "dsos_blocks.h"

namespace duvo {

namespace {

std::size_t sz(int n) { return static_cast<std::size_t>(std::max(n, 0)); }

// The unit a library routine writes to or reads from (6: the terminal).
int lib_unit(int unit) { return unit == 6 ? kTerminal : unit; }

void require(bool ok, const std::string& what) {
  if (!ok) throw std::logic_error(what);
}

}  // namespace

// ---------------------------------------------------------------------------
// Diagonal preconditioner and its CGS driver.

int dsds(int n, int nelt, std::span<const int> ia, std::span<const int> ja_, std::span<const double> a_, int isym,
         std::span<double> dinv_) {
  const FView<const int, 1> ja(ja_);
  const FView<const double, 1> a(a_);
  const FView<double, 1> dinv(dinv_);
  int bad = 0;
  for (int icol = 1; icol <= n; ++icol) {
    const double d = a(ja(icol));
    if (d == 0.0 || !std::isfinite(d)) {
      // No inverse: reported, never divided by.
      if (bad == 0) bad = icol;
      dinv(icol) = 0.0;
    } else {
      dinv(icol) = 1.0 / d;
    }
  }
  (void)nelt;
  (void)ia;
  (void)isym;
  return bad;
}

void dsdi(int n, std::span<const double> b, std::span<double> x, int nelt, std::span<const int> ia,
          std::span<const int> ja, std::span<const double> a, int isym, std::span<const double> rwork,
          std::span<const int> iwork) {
  const int locd = iwork[3];
  require(rwork.size() >= sz(locd - 1 + n), "dsdi: RWORK shorter than its header says");
  for (int i = 0; i < n; ++i) x[sz(i)] = rwork[sz(locd - 1 + i)] * b[sz(i)];
  (void)nelt;
  (void)ia;
  (void)ja;
  (void)a;
  (void)isym;
}

void dsdcgs(int n, std::span<const double> b, std::span<double> x, int nelt, std::span<int> ia, std::span<int> ja,
            std::span<double> a, int isym, int itol, double& tol, int itmax, int& iter, double& err, int& ierr,
            int iunit, std::span<double> rwork, int lenw, std::span<int> iwork, int leniw) {
  if (n < 1 || nelt < 1) {
    ierr = 3;
    return;
  }
  require(b.size() >= sz(n) && x.size() >= sz(n) && ia.size() >= sz(nelt) && a.size() >= sz(nelt) &&
              ja.size() >= sz(std::max(nelt, n + 2)) && rwork.size() >= sz(lenw) && iwork.size() >= sz(leniw),
          "dsdcgs: an array holds fewer values than its stated length");
  ierr = 0;
  if (!sparse_matrix_is_valid(n, nelt, ia, ja)) {
    ierr = 3;
    return;
  }
  ds2y(n, nelt, ia, ja, a, isym);
  const int lociw = 11;
  const int locd = 1, locr = locd + n, locr0 = locr + n, locp = locr0 + n, locq = locp + n, locu = locq + n,
            locv1 = locu + n, locv2 = locv1 + n, locw = locv2 + n;
  dchkw("DSDCGS", lociw, leniw, locw, lenw, ierr, iter, err);
  if (ierr != 0) return;
  iwork[3] = locd;
  iwork[8] = lociw;
  iwork[9] = locw;
  const auto rsub = [&](int loc) { return rwork.subspan(sz(loc - 1), sz(n)); };
  if (dsds(n, nelt, ia, ja, a, isym, rsub(locd)) != 0) {
    iter = 0;
    err = d1mach(2);
    ierr = 7;
    return;
  }
  dcgs(n, b, x, nelt, ia, ja, a, isym, dsmv, dsdi, itol, tol, itmax, iter, err, ierr, iunit, rsub(locr), rsub(locr0),
       rsub(locp), rsub(locq), rsub(locu), rsub(locv1), rsub(locv2), rwork, iwork);
}

int dsd2s(int n, int nelt, std::span<const int> ia_, std::span<const int> ja_, std::span<const double> a_, int isym,
          std::span<double> dinv_) {
  const FView<const int, 1> ia(ia_), ja(ja_);
  const FView<const double, 1> a(a_);
  const FView<double, 1> dinv(dinv_);
  for (int i = 1; i <= n; ++i) dinv(i) = 0.0;
  for (int icol = 1; icol <= n; ++icol)
    for (int j = ja(icol); j <= ja(icol + 1) - 1; ++j) dinv(ia(j)) = dinv(ia(j)) + a(j) * a(j);
  if (isym == 1) {
    for (int icol = 1; icol <= n; ++icol)
      for (int j = ja(icol) + 1; j <= ja(icol + 1) - 1; ++j) dinv(icol) = dinv(icol) + a(j) * a(j);
  }
  int bad = 0;
  for (int i = 1; i <= n; ++i) {
    if (dinv(i) == 0.0) {
      if (bad == 0) bad = i;
    } else {
      dinv(i) = 1.0 / dinv(i);
    }
  }
  (void)nelt;
  return bad;
}

int dsdscl(int n, int nelt, std::span<const int> ia_, std::span<const int> ja_, std::span<double> a_, int isym,
           std::span<double> x_, std::span<double> b_, std::span<double> dinv_, int job, int itol) {
  const FView<const int, 1> ia(ia_), ja(ja_);
  const FView<double, 1> a(a_), x(x_), b(b_), dinv(dinv_);
  if (job != 0) {
    for (int icol = 1; icol <= n; ++icol)
      if (!(a(ja(icol)) > 0.0) || !std::isfinite(a(ja(icol)))) return icol;
    for (int icol = 1; icol <= n; ++icol) dinv(icol) = 1.0 / std::sqrt(a(ja(icol)));
  } else {
    for (int icol = 1; icol <= n; ++icol) dinv(icol) = 1.0 / dinv(icol);
  }
  for (int icol = 1; icol <= n; ++icol) {
    const double di = dinv(icol);
    for (int j = ja(icol); j <= ja(icol + 1) - 1; ++j) a(j) = dinv(ia(j)) * a(j) * di;
  }
  for (int icol = 1; icol <= n; ++icol) {
    b(icol) = b(icol) * dinv(icol);
    x(icol) = x(icol) / dinv(icol);
  }
  if (itol == 11 && dslblk.SOLN.size() >= sz(n))
    for (int icol = 1; icol <= n; ++icol) dslblk.SOLN[sz(icol - 1)] /= dinv(icol);
  (void)nelt;
  (void)isym;
  return 0;
}

// ---------------------------------------------------------------------------
// Lower triangle.

void ds2lt(int n, int nelt, std::span<const int> ia_, std::span<const int> ja_, std::span<const double> a_, int isym,
           int& nel, std::span<int> iel_, std::span<int> jel_, std::span<double> el_) {
  const FView<const int, 1> ia(ia_), ja(ja_);
  const FView<const double, 1> a(a_);
  const FView<int, 1> iel(iel_), jel(jel_);
  const FView<double, 1> el(el_);
  if (isym == 0) {
    nel = 0;
    for (int icol = 1; icol <= n; ++icol) {
      jel(icol) = nel + 1;
      for (int j = ja(icol); j <= ja(icol + 1) - 1; ++j) {
        if (ia(j) >= icol) {
          ++nel;
          iel(nel) = ia(j);
          el(nel) = a(j);
        }
      }
    }
    jel(n + 1) = nel + 1;
  } else {
    for (int i = 1; i <= nelt; ++i) {
      iel(i) = ia(i);
      el(i) = a(i);
    }
    for (int i = 1; i <= n + 1; ++i) jel(i) = ja(i);
    nel = nelt;
  }
}

void dsli2(int n, std::span<const double> b_, std::span<double> x_, int nel, std::span<const int> iel_,
           std::span<const int> jel_, std::span<const double> el_) {
  const FView<const double, 1> b(b_), el(el_);
  const FView<double, 1> x(x_);
  const FView<const int, 1> iel(iel_), jel(jel_);
  for (int i = 1; i <= n; ++i) x(i) = b(i);
  for (int icol = 1; icol <= n; ++icol) {
    x(icol) = x(icol) / el(jel(icol));
    for (int j = jel(icol) + 1; j <= jel(icol + 1) - 1; ++j) x(iel(j)) = x(iel(j)) - el(j) * x(icol);
  }
  (void)nel;
}

void dsli(int n, std::span<const double> b, std::span<double> x, int nelt, std::span<const int> ia,
          std::span<const int> ja, std::span<const double> a, int isym, std::span<const double> rwork,
          std::span<const int> iwork) {
  const int nel = iwork[0], lociel = iwork[1], locjel = iwork[2], locel = iwork[3];
  dsli2(n, b, x, nel, iwork.subspan(sz(lociel - 1)), iwork.subspan(sz(locjel - 1), sz(n + 1)),
        rwork.subspan(sz(locel - 1)));
  (void)nelt;
  (void)ia;
  (void)ja;
  (void)a;
  (void)isym;
}

// ---------------------------------------------------------------------------
// Incomplete Cholesky.

void dsics(int n, int nelt, std::span<const int> ia_, std::span<const int> ja_, std::span<const double> a_, int isym,
           int& nel, std::span<int> iel_, std::span<int> jel_, std::span<double> el_, std::span<double> d_,
           std::span<double> r_, int& iwarn) {
  const FView<const int, 1> ia(ia_), ja(ja_);
  const FView<const double, 1> a(a_);
  const FView<int, 1> iel(iel_), jel(jel_);
  const FView<double, 1> el(el_), d(d_), r(r_);

  // Pivots: the diagonal of A. A zero pivot (possible only in a row without
  // entries left of the diagonal, which are never updated) is replaced by 1
  // and reported like a negative one, so that nothing divides by it.
  iwarn = 0;
  const auto guard_zero = [&](int i) {
    if (d(i) == 0.0 || !std::isfinite(d(i))) {
      if (iwarn == 0) iwarn = i;
      d(i) = 1.0;
    }
  };
  iel(1) = 1;
  jel(1) = 1;
  el(1) = 1.0;
  nel = 1;
  for (int i = 1; i <= n; ++i) d(i) = a(ja(i));

  // The pattern of L: row i gathers the entries (i, col), col < i.
  for (int irow = 2; irow <= n; ++irow) {
    iel(irow) = nel + 1;
    ++nel;
    jel(nel) = irow;
    el(nel) = 1.0;
    const int icbgn = isym == 0 ? ja(irow) : 1;
    const int icend = isym == 0 ? ja(irow + 1) - 1 : irow - 1;
    for (int ic = icbgn; ic <= icend; ++ic) {
      int icol = ic;
      if (isym == 0) {
        icol = ia(ic);
        if (icol >= irow) continue;
      }
      const int jbgn = ja(icol) + 1, jend = ja(icol + 1) - 1;
      if (jbgn <= jend && ia(jend) >= irow) {
        for (int j = jbgn; j <= jend; ++j) {
          if (ia(j) == irow) {
            ++nel;
            jel(nel) = icol;
            el(nel) = a(j);
            break;
          }
        }
      }
    }
  }
  iel(n + 1) = nel + 1;

  // Each row after its diagonal in increasing column order.
  for (int irow = 2; irow <= n; ++irow) {
    const int ibgn = iel(irow) + 1, iend = iel(irow + 1) - 1;
    if (ibgn < iend) {
      for (int i = ibgn; i <= iend - 1; ++i) {
        for (int j = i + 1; j <= iend; ++j) {
          if (jel(i) > jel(j)) {
            std::swap(jel(i), jel(j));
            std::swap(el(i), el(j));
          }
        }
      }
    }
  }

  // Column 1 of L.
  if (n >= 1) guard_zero(1);
  for (int j = ja(1) + 1; j <= ja(2) - 1; ++j) {
    const int irow = ia(j);
    const int ibgn = iel(irow) + 1;
    if (ibgn <= iel(irow + 1) - 1 && jel(ibgn) == 1) el(ibgn) = el(ibgn) / d(1);
  }

  // Rows 2 .. N.
  for (int irow = 2; irow <= n; ++irow) {
    for (int i = 1; i <= irow - 1; ++i) r(i) = 0.0;
    const int ibgn = iel(irow) + 1, iend = iel(irow + 1) - 1;
    if (ibgn <= iend) {
      for (int i = ibgn; i <= iend; ++i) {
        r(jel(i)) = el(i) * d(jel(i));
        d(irow) = d(irow) - el(i) * r(jel(i));
      }
      if (d(irow) <= 0.0) {
        if (iwarn == 0) iwarn = irow;
        d(irow) = 1.0;
      }
    }
    guard_zero(irow);
    // Column irow of L below the diagonal, on the pattern of A.
    for (int j = ja(irow) + 1; j <= ja(irow + 1) - 1; ++j) {
      const int row = ia(j);
      if (row <= irow) continue;
      const int rbgn = iel(row) + 1, rend = iel(row + 1) - 1;
      if (rbgn <= rend && jel(rbgn) > irow) continue;
      int found = 0;
      for (int ic = rbgn; ic <= rend; ++ic) {
        if (jel(ic) == irow) {
          found = ic;
          break;
        }
      }
      if (found == 0) {
        xermsg("SLATEC", "DSICS", "A and EL data structure mismatch in row " + fformat("(I8)", irow), 1, 2);
        continue;
      }
      for (int ic = rbgn; ic <= rend; ++ic)
        if (jel(ic) < irow) el(found) = el(found) - el(ic) * r(jel(ic));
      el(found) = el(found) / d(irow);
    }
  }
  for (int i = 1; i <= n; ++i) d(i) = 1.0 / d(i);
  (void)nelt;
}

namespace {

template <class T>
void llti2(int n, std::span<const T> b_, std::span<T> x_, std::span<const int> iel_, std::span<const int> jel_,
           std::span<const T> el_, std::span<const T> dinv_) {
  const FView<const T, 1> b(b_), el(el_), dinv(dinv_);
  const FView<T, 1> x(x_);
  const FView<const int, 1> iel(iel_), jel(jel_);
  for (int i = 1; i <= n; ++i) x(i) = b(i);
  for (int irow = 1; irow <= n; ++irow)
    for (int j = iel(irow) + 1; j <= iel(irow + 1) - 1; ++j) x(irow) = x(irow) - el(j) * x(jel(j));
  for (int i = 1; i <= n; ++i) x(i) = x(i) * dinv(i);
  for (int irow = n; irow >= 2; --irow)
    for (int j = iel(irow) + 1; j <= iel(irow + 1) - 1; ++j) x(jel(j)) = x(jel(j)) - el(j) * x(irow);
}

}  // namespace

void dllti2(int n, std::span<const double> b, std::span<double> x, int nel, std::span<const int> iel,
            std::span<const int> jel, std::span<const double> el, std::span<const double> dinv) {
  llti2<double>(n, b, x, iel, jel, el, dinv);
  (void)nel;
}

void sllti2(int n, std::span<const float> b, std::span<float> x, int nel, std::span<const int> iel,
            std::span<const int> jel, std::span<const float> el, std::span<const float> dinv) {
  llti2<float>(n, b, x, iel, jel, el, dinv);
  (void)nel;
}

void dsllti(int n, std::span<const double> b, std::span<double> x, int nelt, std::span<const int> ia,
            std::span<const int> ja, std::span<const double> a, int isym, std::span<const double> rwork,
            std::span<const int> iwork) {
  const int nel = iwork[0], locjel = iwork[1], lociel = iwork[2], locel = iwork[3], locdin = iwork[4];
  dllti2(n, b, x, nel, iwork.subspan(sz(lociel - 1), sz(n + 1)), iwork.subspan(sz(locjel - 1)),
         rwork.subspan(sz(locel - 1)), rwork.subspan(sz(locdin - 1), sz(n)));
  (void)nelt;
  (void)ia;
  (void)ja;
  (void)a;
  (void)isym;
}

// ---------------------------------------------------------------------------
// Transposed forms of the incomplete LU factor.

void dslui4(int n, std::span<const double> b_, std::span<double> x_, std::span<const int> il_,
            std::span<const int> jl_, std::span<const double> l_, std::span<const double> dinv_,
            std::span<const int> iu_, std::span<const int> ju_, std::span<const double> u_) {
  const FView<const double, 1> l(l_), dinv(dinv_), u(u_);
  const FView<const int, 1> il(il_), jl(jl_), iu(iu_), ju(ju_);
  const FView<double, 1> x(x_);
  if (x_.data() != b_.data())
    for (int i = 1; i <= n; ++i) x(i) = b_[sz(i - 1)];
  // Solve U^T: column i of U is row i of U^T.
  for (int irow = 2; irow <= n; ++irow)
    for (int j = ju(irow); j <= ju(irow + 1) - 1; ++j) x(irow) = x(irow) - u(j) * x(iu(j));
  for (int i = 1; i <= n; ++i) x(i) = x(i) * dinv(i);
  // Solve L^T: row col of L is column col of L^T.
  for (int icol = n; icol >= 2; --icol)
    for (int j = il(icol); j <= il(icol + 1) - 1; ++j) x(jl(j)) = x(jl(j)) - l(j) * x(icol);
}

void dsmmi2(int n, std::span<const double> b, std::span<double> x, std::span<const int> il, std::span<const int> jl,
            std::span<const double> l, std::span<const double> dinv, std::span<const int> iu, std::span<const int> ju,
            std::span<const double> u) {
  dslui2(n, b, x, il, jl, l, dinv, iu, ju, u);
  dslui4(n, x, x, il, jl, l, dinv, iu, ju, u);
}

namespace {

// The seven factor arrays that IWORK(1..7) locate.
template <class F>
void with_ilu_factor(int n, std::span<const double> rwork, std::span<const int> iwork, F&& f) {
  const int locil = iwork[0], locjl = iwork[1], lociu = iwork[2], locju = iwork[3];
  const int locl = iwork[4], locdin = iwork[5], locu = iwork[6];
  const auto il = iwork.subspan(sz(locil - 1), sz(n + 1));
  const auto ju = iwork.subspan(sz(locju - 1), sz(n + 1));
  const int nl = il[sz(n)] - 1, nu = ju[sz(n)] - 1;
  f(il, iwork.subspan(sz(locjl - 1), sz(nl)), rwork.subspan(sz(locl - 1), sz(nl)), rwork.subspan(sz(locdin - 1), sz(n)),
    iwork.subspan(sz(lociu - 1), sz(nu)), ju, rwork.subspan(sz(locu - 1), sz(nu)));
}

}  // namespace

void dsluti(int n, std::span<const double> b, std::span<double> x, int nelt, std::span<const int> ia,
            std::span<const int> ja, std::span<const double> a, int isym, std::span<const double> rwork,
            std::span<const int> iwork) {
  with_ilu_factor(n, rwork, iwork, [&](auto il, auto jl, auto l, auto dinv, auto iu, auto ju, auto u) {
    dslui4(n, b, x, il, jl, l, dinv, iu, ju, u);
  });
  (void)nelt;
  (void)ia;
  (void)ja;
  (void)a;
  (void)isym;
}

void dsmmti(int n, std::span<const double> b, std::span<double> x, int nelt, std::span<const int> ia,
            std::span<const int> ja, std::span<const double> a, int isym, std::span<const double> rwork,
            std::span<const int> iwork) {
  with_ilu_factor(n, rwork, iwork, [&](auto il, auto jl, auto l, auto dinv, auto iu, auto ju, auto u) {
    dsmmi2(n, b, x, il, jl, l, dinv, iu, ju, u);
  });
  (void)nelt;
  (void)ia;
  (void)ja;
  (void)a;
  (void)isym;
}

void dsmtv(int n, std::span<const double> x_, std::span<double> y_, int nelt, std::span<const int> ia_,
           std::span<const int> ja_, std::span<const double> a_, int isym) {
  const FView<const double, 1> x(x_), a(a_);
  const FView<double, 1> y(y_);
  const FView<const int, 1> ia(ia_), ja(ja_);
  for (int i = 1; i <= n; ++i) y(i) = 0.0;
  for (int irow = 1; irow <= n; ++irow)
    for (int j = ja(irow); j <= ja(irow + 1) - 1; ++j) y(irow) = y(irow) + a(j) * x(ia(j));
  if (isym == 1) {
    for (int icol = 1; icol <= n; ++icol)
      for (int j = ja(icol) + 1; j <= ja(icol + 1) - 1; ++j) y(ia(j)) = y(ia(j)) + a(j) * x(icol);
  }
  (void)nelt;
}

// ---------------------------------------------------------------------------
// Files.

namespace {

[[noreturn]] void file_error(int unit, const std::string& what) {
  throw InputError("\"" + unit_file_name(unit) + "\": " + what);
}

}  // namespace

void dbhin(int& n, int& nelt, std::span<int> ia, std::span<int> ja, std::span<double> a, int& isym,
           std::span<double> soln, std::span<double> rhs, int iunit, int& job) {
  const int u = lib_unit(iunit);
  FString<80> title;
  int nline = 0, npls = 0, nrils = 0, nnvls = 0, nrhsls = 0;
  FString<3> code;
  int nrow = 0, ncol = 0, nind = 0, nele = 0;
  FString<16> pntfmt, rinfmt;
  FString<20> nvlfmt, rhsfmt;
  read_fmt(u, "(A80)", title);
  read_fmt(u, "(5I14)", nline, npls, nrils, nnvls, nrhsls);
  read_fmt(u, "(A3,11X,4I14)", code, nrow, ncol, nind, nele);
  read_fmt(u, "(2A16,2A20)", pntfmt, rinfmt, nvlfmt, rhsfmt);

  if (nrow > n) {
    n = nrow;
    job = -1;
    return;
  }
  if (nind > nelt) {
    nelt = nind;
    job = -2;
    return;
  }
  n = nrow;
  nelt = nind;
  if (code.view() == "RUA") {
    isym = 0;
  } else if (code.view() == "RSA") {
    isym = 1;
  } else {
    job = -3;
    return;
  }
  if (nrow < 0 || nind < 0) file_error(u, "negative matrix size in the Harwell-Boeing header");
  if (ja.size() < sz(nrow + 1) || ia.size() < sz(nind) || a.size() < sz(nind))
    file_error(u, "the matrix of " + std::to_string(nrow) + " columns and " + std::to_string(nind) +
                      " entries does not fit the arrays given");

  std::span<int> pointers = ja.first(sz(nrow + 1)), rows = ia.first(sz(nind));
  std::span<double> values = a.first(sz(nind));
  read_fmt(u, trim_right(pntfmt.view()), pointers);
  read_fmt(u, trim_right(rinfmt.view()), rows);
  int status = 10;
  if (nnvls > 0) {
    read_fmt(u, trim_right(nvlfmt.view()), values);
    status = 0;
  }
  // The pointers and row indices must describe a matrix of this size.
  if (nrow >= 1 && (ja[0] != 1 || ja[sz(nrow)] != nind + 1)) file_error(u, "column pointers do not match the entry count");
  for (int i = 0; i < nrow; ++i)
    if (ja[sz(i + 1)] < ja[sz(i)]) file_error(u, "column pointers decrease at column " + std::to_string(i + 1));
  for (int k = 0; k < nind; ++k)
    if (ia[sz(k)] < 1 || ia[sz(k)] > nrow) file_error(u, "row index out of range in entry " + std::to_string(k + 1));

  if (job > 0 && job % 2 == 1) {
    if (rhs.size() < sz(nrow)) file_error(u, "the right-hand side of " + std::to_string(nrow) + " values does not fit");
    if (nrhsls > 0) {
      std::span<double> right = rhs.first(sz(nrow));
      read_fmt(u, trim_right(rhsfmt.view()), right);
      status += 1;
    } else {
      std::fill_n(rhs.begin(), nrow, 0.0);
    }
  }
  if (job == 2 || job == 3) {
    if (soln.size() < sz(nrow)) file_error(u, "the solution of " + std::to_string(nrow) + " values does not fit");
    std::fill_n(soln.begin(), nrow, 0.0);
  }
  column_diagonal_first(nrow, ia, ja, a);
  job = status;
  (void)nline;
  (void)npls;
  (void)nrils;
  (void)ncol;
  (void)nele;
}

void dtout(int n, int nelt, std::span<const int> ia, std::span<const int> ja, std::span<const double> a, int isym,
           std::span<const double> soln, std::span<const double> rhs, int iunit, int job) {
  const int u = lib_unit(iunit);
  const int irhs = (job == 1 || job == 3) ? 1 : 0;
  const int isoln = job > 1 ? 1 : 0;
  write_fmt(u, "(5I10)", n, nelt, isym, irhs, isoln);
  for (int k = 0; k < nelt; ++k) write_fmt(u, "(1X,I5,1X,I5,1X,D16.7)", ia[sz(k)], ja[sz(k)], a[sz(k)]);
  if (irhs == 1)
    for (int i = 0; i < n; ++i) write_fmt(u, "(1X,D16.7)", rhs[sz(i)]);
  if (isoln == 1)
    for (int i = 0; i < n; ++i) write_fmt(u, "(1X,D16.7)", soln[sz(i)]);
}

void dtin(int& n, int& nelt, std::span<int> ia, std::span<int> ja, std::span<double> a, int& isym,
          std::span<double> soln, std::span<double> rhs, int iunit, int& job) {
  const int u = lib_unit(iunit);
  int nfile = 0, neltf = 0, irhs = 0, isoln = 0;
  read_fmt(u, "(5I10)", nfile, neltf, isym, irhs, isoln);
  n = nfile;
  nelt = std::min(neltf, nelt);
  if (n < 0 || nelt < 0) file_error(u, "negative size in the triad header");
  if (ia.size() < sz(nelt) || ja.size() < sz(nelt) || a.size() < sz(nelt))
    file_error(u, std::to_string(nelt) + " entries do not fit the arrays given");
  for (int k = 0; k < nelt; ++k) read_fmt(u, "(1X,I5,1X,I5,1X,D16.7)", ia[sz(k)], ja[sz(k)], a[sz(k)]);
  // Entries beyond the caller's NELT are skipped.
  const auto skip = [&](int lines, const char* where) {
    std::string line;
    for (int k = 0; k < lines; ++k)
      if (!read_line(u, line)) file_error(u, std::string("ends inside its ") + where);
  };
  int status = 0;
  const bool want_rhs = job == 1 || job == 3, want_soln = job > 1;
  if (want_rhs && rhs.size() < sz(n)) file_error(u, "the right-hand side of " + std::to_string(n) + " values does not fit");
  if (want_soln && soln.size() < sz(n)) file_error(u, "the solution of " + std::to_string(n) + " values does not fit");
  if ((want_rhs && irhs == 1) || (want_soln && isoln == 1)) skip(neltf - nelt, "entries");
  if (want_rhs) {
    if (irhs == 1) {
      for (int i = 0; i < n; ++i) read_fmt(u, "(1X,D16.7)", rhs[sz(i)]);
      status = 1;
    } else {
      std::fill_n(rhs.begin(), n, 0.0);
    }
  }
  if (want_soln) {
    if (isoln == 1) {
      if (irhs == 1 && !want_rhs) skip(n, "right-hand side");
      for (int i = 0; i < n; ++i) read_fmt(u, "(1X,D16.7)", soln[sz(i)]);
      status += 2;
    } else {
      std::fill_n(soln.begin(), n, 0.0);
    }
  }
  job = status;
}

void dcpplt(int n, int nelt, std::span<const int> ia_, std::span<const int> ja_, std::span<const double> a_, int isym,
            int iunit) {
  const int u = lib_unit(iunit);
  const FView<const int, 1> ia(ia_), ja(ja_);
  const FView<const double, 1> a(a_);
  constexpr int kMax = 225;
  const int m = std::min(n, kMax);
  std::vector<std::string> chmat(sz(m), std::string(sz(m), ' '));
  for (int icol = 1; icol <= m; ++icol) {
    for (int j = ja(icol); j <= ja(icol + 1) - 1; ++j) {
      const int irow = ia(j);
      if (irow > m) continue;
      char c;
      if (irow == icol) {
        c = a(j) == 0.0 ? '0' : (a(j) > 0.0 ? 'D' : 'N');
      } else {
        c = a(j) == 0.0 ? '0' : (a(j) > 0.0 ? '#' : '*');
      }
      chmat[sz(irow - 1)][sz(icol - 1)] = c;
    }
  }
  // Density in single precision.
  const float density = static_cast<float>(nelt) / (static_cast<float>(n) * static_cast<float>(n));
  write_line(u, "");
  write_line(u, "**** Picture of Column SLAP matrix follows ****");
  write_line(u, " N, NELT and Density = " + fformat("(2I10,D16.7)", n, nelt, density));
  std::string digits = "    ";
  for (int i = 1; i <= m; ++i) digits += static_cast<char>('0' + i % 10);
  write_line(u, digits);
  for (int irow = 1; irow <= m; ++irow) {
    std::string line = fformat("(1X,I3)", irow);
    line += chmat[sz(irow - 1)];
    write_line(u, line);
  }
  (void)isym;
}

}  // namespace duvo
