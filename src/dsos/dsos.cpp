#include "dsos/dsos.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "common/farray.h"
#include "common/fortran_format.h"
#include "dsos/xermsg.h"

namespace duvo {

void dsossl(int k, int n, int l, std::span<double> x_, std::span<const double> c_, std::span<const double> b_, int m) {
  const FView<double, 1> x(x_);
  const FView<const double, 1> c(c_);
  const FView<const double, 1> b(b_);
  const int lk = l == k ? k : k - 1;
  int kn = m;
  for (int j = 1; j <= k - 1; ++j) {
    const int kj = k - j;  // the row
    kn = kn - (n + 1) + kj;  // its diagonal slot
    x(kj) = b(kj);
    int km = kn;
    for (int i = kj + 1; i <= lk; ++i) {
      ++km;
      x(kj) = x(kj) + c(km) * x(i);
    }
    if (l > k) x(kj) = x(kj) + c(kn + l - kj) * x(l);
  }
}

namespace {

// The difference quotients p(k..n) of equation k (value f) with respect to
// the variables of columns k .. n, the earlier variables following through
// the equations already eliminated; returns the number of quotients too
// small to tell from rounding.
int row_quotients(const DsosFunction& fnc, int k, int n, int kn, double f, const FView<double, 1>& x,
                  const FView<double, 1>& y, const FView<double, 1>& temp, const FView<double, 1>& fac,
                  const FView<double, 1>& p, const FView<int, 1>& is, std::span<double> y_, std::span<double> c_,
                  std::span<double> b_) {
  const double uro = d1mach(4);
  const double tiny = d1mach(1);
  const std::span<const double> xs(x.data(), static_cast<std::size_t>(n));
  const double test = uro * std::fabs(f);
  int nnull = 0;
  for (int j = k; j <= n; ++j) {
    const int i = is(j);
    const double w = x(i);
    double h = fac(i) * w;
    if (std::fabs(h) <= tiny) h = fac(i);
    x(i) = w + h;
    if (k > 1) {
      y(j) = h;
      dsossl(k, n, j, y_, c_, b_, kn);
      for (int l = 1; l <= k - 1; ++l) x(is(l)) = temp(is(l)) + y(l);
    }
    const double fp = fnc(xs, k);
    x(i) = w;
    double d = fp - f;
    if (std::fabs(d) <= test) {
      d = 0.0;
      ++nnull;
    }
    p(j) = d / h;
  }
  return nnull;
}

// Row k of the elimination (k < n): the largest quotient becomes the pivot
// p(k), its column swapped into place, and the other quotients over it the
// row's coefficients from slot kn on. False when every quotient is zero.
bool eliminate_row(int k, int n, int kn, const FView<double, 1>& p, const FView<double, 1>& c,
                   const FView<int, 1>& is) {
  double pmax = 0.0;
  int isv = k;
  for (int j = k; j <= n; ++j) {
    const double t = std::fabs(p(j));
    if (t > pmax) {
      pmax = t;
      isv = j;
    }
  }
  if (pmax == 0.0) return false;
  pmax = p(isv);
  int kk = kn;
  for (int j = k; j <= n; ++j) {
    if (j != isv) c(kk) = -p(j) / pmax;
    ++kk;
  }
  p(k) = pmax;
  if (isv != k) {
    std::swap(is(k), is(isv));
    const int kd = isv - k;
    int kj = k;
    for (int j = 1; j <= k; ++j) {
      std::swap(c(kj), c(kj + kd));
      kj += n - j;
    }
  }
  return true;
}

// The progress of the iteration from its second step on: the norms of the
// previous step, the smallest residual and the records of its step, the
// stall and divergence counters.
struct Progress {
  double fmxs = 0.0;    // residual norm of the previous iteration
  double ynorms = 0.0;  // step norm of the previous iteration
  double fmin = 0.0;    // smallest residual norm so far
  int icr = 0, isj = 0;  // stall and divergence counters
  double s1 = 0.0, s2 = 0.0, s3 = 0.0, f1 = 0.0, f2 = 0.0;  // records of the last new minimum
  int mit = 0;  // follow-up iteration of the last new minimum

  // Iteration m (residual fmax, step ynorm, iterate xnorm) against the
  // previous one: 0 to go on, 4 when it stalled nsrrc times in a row, 7 when
  // it grew nsri times. A new minimum is recorded first.
  int follow(int m, double fmax, double ynorm, double xnorm, double sruro, int nsrrc, int nsri) {
    if (fmax < fmin) {
      fmin = fmax;
      isj = 0;
      s1 = ynorm;
      s2 = ynorms;
      f1 = fmxs;
      mit = m + 1;
    }
    const bool stalled = ynorm <= sruro * xnorm && fmax >= 0.2 * fmxs && fmax <= 5.0 * fmxs &&
                         ynorm >= 0.2 * ynorms && ynorm <= 5.0 * ynorms;
    if (stalled) {
      ++icr;
      if (icr >= nsrrc) return 4;
      isj = 0;
      return 0;
    }
    icr = 0;
    if (ynorm > 2.0 * ynorms || fmax > 2.0 * fmxs) {
      ++isj;
      if (isj >= nsri) return 7;
    } else {
      isj = 0;
    }
    return 0;
  }
};

// The residual norm and the iterate m on unit loun.
void write_iterate(int loun, double fmax, int m, std::span<const double> xs) {
  slatec_write(loun, "0RESIDUAL NORM =" + fformat("(D9.2)", fmax));
  slatec_write(loun, " SOLUTION ITERATE (" + fformat("(I3)", m) + ")");
  for (const auto& line : format_lines("(1X,5D26.14)", xs)) slatec_write(loun, line);
}

// Whether every variable changed by at most its tolerance in the last step.
bool step_converged(int n, const FView<double, 1>& x, const FView<double, 1>& y, const FView<int, 1>& is, double re,
                    double atolx) {
  bool conv = true;
  for (int j = 1; j <= n; ++j)
    if (!(std::fabs(y(j)) <= re * std::fabs(x(is(j))) + atolx)) conv = false;
  return conv;
}

// The variables x = temp + y of the correction y (its columns in the order
// is): sets ynorm, the largest correction, and returns the largest variable.
double apply_correction(int n, const FView<double, 1>& x, const FView<double, 1>& y, const FView<double, 1>& temp,
                        const FView<int, 1>& is, double& ynorm) {
  ynorm = 0.0;
  double xnorm = 0.0;
  for (int j = 1; j <= n; ++j) {
    const int js = is(j);
    x(js) = temp(js) + y(j);
    ynorm = std::max(ynorm, std::fabs(y(j)));
    xnorm = std::max(xnorm, std::fabs(x(js)));
  }
  return xnorm;
}

// A flat row k: larger difference steps for the variables of its columns,
// false once a step factor would pass its limit (the factors before it
// already grown).
bool widen_steps(int k, int n, const FView<double, 1>& fac, const FView<int, 1>& is) {
  constexpr double kStepGrowth = 100.0, kStepMax = 1.0e10;
  for (int j = k; j <= n; ++j) {
    const int js = is(j);
    const double fact = kStepGrowth * fac(js);
    if (fact > kStepMax) return false;
    fac(js) = fact;
  }
  return true;
}

}  // namespace

void dsoseq(const DsosFunction& fnc, int n, std::span<double> s_, double rtolx, double atolx, double tolf, int& iflag,
            int& mxit, int ncjs, int nsrrc, int nsri, int iprint, double& fmax, std::span<double> c_, int nc,
            std::span<double> b_, std::span<double> p_, std::span<double> temp_, std::span<double> x_,
            std::span<double> y_, std::span<double> fac_, std::span<int> is_) {
  const FView<double, 1> s(s_.first(static_cast<std::size_t>(n))), c(c_.first(static_cast<std::size_t>(nc))),
      b(b_.first(static_cast<std::size_t>(n))), p(p_.first(static_cast<std::size_t>(n))),
      temp(temp_.first(static_cast<std::size_t>(n))), x(x_.first(static_cast<std::size_t>(n))),
      y(y_.first(static_cast<std::size_t>(n))), fac(fac_.first(static_cast<std::size_t>(n)));
  const FView<int, 1> is(is_.first(static_cast<std::size_t>(n)));
  const std::span<const double> xs(x_.first(static_cast<std::size_t>(n)));

  const double uro = d1mach(4);
  const double sruro = std::sqrt(uro);
  const double re = std::max(rtolx, uro);
  const int loun = i1mach(2);

  iflag = 0;
  for (int j = 1; j <= n; ++j) {
    x(j) = s(j);
    is(j) = j;
    temp(j) = x(j);
  }
  Progress pr;
  double& fmxs = pr.fmxs;
  double& ynorms = pr.ynorms;
  double& fmin = pr.fmin;
  int itry = ncjs;  // linearisation age
  double ynorm = 0.0;

  // Status 8: no usable derivative; the base point of the iteration.
  const auto no_derivative = [&](int m) {
    iflag = 8;
    for (int j = 1; j <= n; ++j) s(j) = temp(j);
    mxit = m;
  };

  for (int m = 1; m <= mxit; ++m) {
    for (int j = 1; j <= n; ++j) fac(j) = sruro;
    bool restart = true;
    while (restart) {
      restart = false;
      int kn = 1;
      fmax = 0.0;
      for (int k = 1; k <= n; ++k) {
        if (k > 1) {
          dsossl(k, n, k - 1, y_, c_, b_, kn);
          for (int j = 1; j <= k - 1; ++j) x(is(j)) = temp(is(j)) + y(j);
        }
        const double f = fnc(xs, k);
        if (!std::isfinite(f)) {
          // The iterate left the domain of the equations: a divergence,
          // never a small residual. The variables keep the best iterate.
          iflag = 7;
          fmax = m > 1 ? fmin : std::numeric_limits<double>::infinity();
          mxit = m;
          return;
        }
        fmax = std::max(fmax, std::fabs(f));

        double pivot = 0.0;
        if (itry < ncjs) {
          pivot = p(k);
        } else {
          // Difference quotients of f_k with respect to the variables of
          // columns k .. N, the earlier variables following through the
          // equations already eliminated.
          const int nnull = row_quotients(fnc, k, n, kn, f, x, y, temp, fac, p, is, y_, c_, b_);
          if (nnull > n - k) {
            // A flat row: larger steps for its variables and a new sweep,
            // until a step factor would pass its limit.
            if (!widen_steps(k, n, fac, is)) {
              no_derivative(m);
              return;
            }
            restart = true;
            break;
          }
          if (k < n && !eliminate_row(k, n, kn, p, c, is)) {
            no_derivative(m);
            return;
          }
          pivot = p(k);
        }
        // A derivative that underflowed to zero is no pivot.
        if (pivot == 0.0 || !std::isfinite(pivot)) {
          no_derivative(m);
          return;
        }
        b(k) = -f / pivot;
        kn += n - k + 1;
      }
    }

    // The correction of all variables from the triangular system.
    y(n) = b(n);
    if (n > 1) dsossl(n, n, n, y_, c_, b_, nc);
    const double xnorm = apply_correction(n, x, y, temp, is, ynorm);

    if (iprint == -1) write_iterate(loun, fmax, m - 1, xs);

    // Convergence.
    iflag = (step_converged(n, x, y, is, re, atolx) && fmax <= fmxs) ? 1 : 0;
    if (fmax <= tolf) iflag += 2;
    if (iflag > 0) {
      for (int j = 1; j <= n; ++j) s(j) = x(j);
      mxit = m;
      return;
    }

    if (m == 1) {
      fmin = fmax;
    } else {
      if (fmax < fmin)
        for (int j = 1; j <= n; ++j) s(j) = x(j);
      const int stop = pr.follow(m, fmax, ynorm, xnorm, sruro, nsrrc, nsri);
      if (stop == 4) fmax = fmin;
      if (stop == 7)
        for (int j = 1; j <= n; ++j) s(j) = x(j);
      if (stop != 0) {
        iflag = stop;
        mxit = m;
        return;
      }
    }

    // Age of the linearisation.
    --itry;
    if (itry == 0 || 20.0 * ynorm > xnorm || ynorm > 2.0 * ynorms || fmax >= 2.0 * fmxs) itry = ncjs;

    for (int j = 1; j <= n; ++j) temp(j) = x(j);
    if (m == pr.mit) {
      pr.s3 = ynorm;
      pr.f2 = fmax;
    }
    fmxs = fmax;
    ynorms = ynorm;
  }

  // Iteration limit.
  iflag = 5;
  if (pr.s1 > 10.0 * pr.s2 || pr.s3 > 10.0 * pr.s1 || pr.f1 > 5.0 * fmin || pr.f2 > 5.0 * fmin || fmax > 5.0 * fmin)
    iflag = 6;
  for (int j = 1; j <= n; ++j) s(j) = x(j);
}

namespace {

// A real in 16 characters: 1PE15.6 and a blank.
std::string real16(double v) { return fformat("(1PE15.6)", v) + " "; }
std::string int8(long v) { return fformat("(I8)", v); }

}  // namespace

void dsos(const DsosFunction& fnc, int neq, std::span<double> x, double rtolx, double atolx, double tolf, int& iflag,
          std::span<double> rw, int lrw, std::span<int> iw, int liw) {
  if (rw.size() < static_cast<std::size_t>(std::max(lrw, 0)) || iw.size() < static_cast<std::size_t>(std::max(liw, 0)) ||
      x.size() < static_cast<std::size_t>(std::max(neq, 0)))
    throw std::logic_error("dsos: an array holds fewer values than its stated length");

  bool failed = false;
  const auto fail = [&](const std::string& msg, int nerr) {
    failed = true;
    xermsg("SLATEC", "DSOS", msg, nerr, 1);
  };
  if (neq <= 0)
    fail("THE NUMBER OF EQUATIONS MUST BE A POSITIVE INTEGER.  YOU HAVE CALLED THE CODE WITH NEQ = " + int8(neq), 1);
  if (rtolx < 0.0 || atolx < 0.0)
    fail("THE ERROR TOLERANCES FOR THE SOLUTION ITERATES CANNOT BE NEGATIVE. YOU HAVE CALLED THE CODE WITH  RTOLX = " +
             real16(rtolx) + " AND ATOLX = " + real16(atolx),
         2);
  if (tolf < 0.0)
    fail("THE RESIDUAL ERROR TOLERANCE MUST BE NON-NEGATIVE.  YOU HAVE CALLED THE CODE WITH TOLF = " + real16(tolf), 3);

  int iprint = 0;
  int mxit = 50;
  if (iflag == -1) {
    const int iw2 = iw.size() >= 2 ? iw[1] : 0;
    if (iw.size() >= 1 && iw[0] == -1) iprint = -1;
    mxit = iw2;
    if (mxit <= 0)
      fail("YOU HAVE TOLD THE CODE TO USE OPTIONAL INPUT ITEMS BY SETTING IFLAG=-1. HOWEVER YOU HAVE CALLED THE CODE "
           "WITH THE MAXIMUM ALLOWABLE NUMBER OF ITERATIONS SET TO IW(2) = " +
               int8(mxit),
           4);
  }
  // Lengths in 64 bits: N(N+1)/2 overflows 32 bits above N = 65535.
  const long long n = neq;
  const long long nc = n * (n + 1) / 2;
  if (static_cast<long long>(lrw) < 1 + 6 * n + nc)
    fail("DIMENSION OF THE RW ARRAY MUST BE AT LEAST 1 + 6*NEQ + NEQ*(NEQ+1)/2 .  YOU HAVE CALLED THE CODE WITH LRW = " +
             int8(lrw),
         5);
  if (static_cast<long long>(liw) < 3 + n)
    fail("DIMENSION OF THE IW ARRAY MUST BE AT LEAST 3 + NEQ.  YOU HAVE CALLED THE CODE WITH  LIW = " + int8(liw), 6);
  if (failed) {
    iflag = 9;
    return;
  }

  const std::size_t un = static_cast<std::size_t>(n), unc = static_cast<std::size_t>(nc);
  const std::size_t k1 = unc + 1;  // 0-based start of B
  const std::size_t k2 = k1 + un, k3 = k2 + un, k4 = k3 + un, k5 = k4 + un, k6 = k5 + un;
  double fmax = rw[0];
  dsoseq(fnc, neq, x, rtolx, atolx, tolf, iflag, mxit, 6, 4, 5, iprint, fmax, rw.subspan(1, unc), static_cast<int>(nc),
         rw.subspan(k1, un), rw.subspan(k2, un), rw.subspan(k3, un), rw.subspan(k4, un), rw.subspan(k5, un),
         rw.subspan(k6, un), iw.subspan(3, un));
  rw[0] = fmax;
  iw[2] = mxit;
}

}  // namespace duvo
