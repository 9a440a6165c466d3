#include "dsos/blas_dum.h"

#include <cmath>

#include "common/farray.h"

namespace duvo {

namespace {

// First position (1-based) of a walk of n elements with increment inc.
inline int start_of(int n, int inc) { return inc < 0 ? (1 - n) * inc + 1 : 1; }

}  // namespace

void dcopy_dum(int n, std::span<const double> dx_, int incx, std::span<double> dy_, int incy) {
  if (n <= 0) return;
  const FView<const double, 1> dx(dx_);
  const FView<double, 1> dy(dy_);
  if (incx == incy && incx >= 1) {
    for (int i = 1; i <= n * incx; i += incx) dy(i) = dx(i);
    return;
  }
  int ix = start_of(n, incx), iy = start_of(n, incy);
  for (int i = 1; i <= n; ++i, ix += incx, iy += incy) dy(iy) = dx(ix);
}

void dscal_dum(int n, double da, std::span<double> dx_, int incx) {
  if (n <= 0) return;
  const FView<double, 1> dx(dx_);
  int ix = start_of(n, incx);
  for (int i = 1; i <= n; ++i, ix += incx) dx(ix) = da * dx(ix);
}

namespace {

constexpr double kNrm2CutLo = 8.232e-11, kNrm2CutHi = 1.304e19;

// The scaled loop of dnrm2_dum.
double dnrm2_scaled(int n, std::span<const double> dx_, int incx);

}  // namespace

double dnrm2_of_plain_sum(int n, std::span<const double> dx, double sum) {
  if (n <= 0) return 0.0;
  // Leading zeros leave the scaled loop's sum at zero; the first nonzero
  // element above CUTLO switches it to the plain sum of squares, which it
  // keeps unless an element reaches HITEST = CUTHI / N. Every rounded square
  // is at most the rounded sum of the squares, so a sum below HITEST^2
  // (rounded) has no element at HITEST or above; a sum that is not finite
  // takes the scaled loop.
  int i = 0;
  while (i < n && dx[static_cast<std::size_t>(i)] == 0.0) ++i;
  if (i == n) return 0.0;
  const double hitest = kNrm2CutHi / static_cast<double>(n);
  if (std::fabs(dx[static_cast<std::size_t>(i)]) > kNrm2CutLo && sum < hitest * hitest) return std::sqrt(sum);
  return dnrm2_scaled(n, dx, 1);
}

double dnrm2_dum(int n, std::span<const double> dx_, int incx) {
  if (n > 0 && incx == 1) {
    const double* dx = dx_.data();
#ifdef DUVO_BOUNDS_CHECK
    if (dx_.size() < static_cast<std::size_t>(n)) bounds_failure(1, n, 1, static_cast<long>(dx_.size()));
#endif
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum = sum + dx[i] * dx[i];
    return dnrm2_of_plain_sum(n, dx_, sum);
  }
  return dnrm2_scaled(n, dx_, incx);
}

namespace {

double dnrm2_scaled(int n, std::span<const double> dx_, int incx) {
  // The scaled sum of squares of the 1979 Level 1 BLAS: small values are
  // summed relative to the largest seen (XMAX), mid-range values plainly, and
  // values near overflow relative to the largest again, so that no square
  // overflows or underflows.
  constexpr double zero = 0.0, one = 1.0, cutlo = kNrm2CutLo, cuthi = kNrm2CutHi;
  if (n <= 0 || incx <= 0) return zero;
  const FView<const double, 1> dx(dx_);
  const int nn = n * incx;
  double sum = zero, xmax = zero;
  enum Phase { kStart, kZero, kSmall, kLarge } phase = kStart;
  int i = 1;
  while (i <= nn) {
    const double x = dx(i);
    bool mid = false;
    switch (phase) {
      case kStart:
        if (std::fabs(x) > cutlo) {
          mid = true;
          break;
        }
        xmax = zero;
        phase = kZero;
        [[fallthrough]];
      case kZero:
        if (x == zero) break;
        if (std::fabs(x) > cutlo) {
          mid = true;
          break;
        }
        phase = kSmall;
        xmax = std::fabs(x);
        sum = sum + (x / xmax) * (x / xmax);
        break;
      case kSmall:
        if (std::fabs(x) > cutlo) {
          sum = (sum * xmax) * xmax;
          mid = true;
          break;
        }
        [[fallthrough]];
      case kLarge:
        if (std::fabs(x) <= xmax) {
          sum = sum + (x / xmax) * (x / xmax);
        } else {
          const double t = xmax / x;
          sum = one + sum * (t * t);
          xmax = std::fabs(x);
        }
        break;
    }
    if (mid) {
      // Mid-range: plain sum of squares until a value reaches CUTHI / N.
      const double hitest = cuthi / static_cast<double>(n);
      int j = i;
      for (; j <= nn; j += incx) {
        const double y = dx(j);
        if (std::fabs(y) >= hitest) break;
        sum = sum + y * y;
      }
      if (j > nn) return std::sqrt(sum);
      i = j;
      const double y = dx(i);
      phase = kLarge;
      sum = (sum / y) / y;
      xmax = std::fabs(y);
      sum = sum + (y / xmax) * (y / xmax);
    }
    i += incx;
  }
  return xmax * std::sqrt(sum);
}

}  // namespace

void daxpy_dum(int n, double da, std::span<const double> dx_, int incx, std::span<double> dy_, int incy) {
  if (n <= 0 || da == 0.0) return;
  if (incx == 1 && incy == 1) {
    const double* dx = dx_.data();
    double* dy = dy_.data();
#ifdef DUVO_BOUNDS_CHECK
    if (dx_.size() < static_cast<std::size_t>(n)) bounds_failure(1, n, 1, static_cast<long>(dx_.size()));
    if (dy_.size() < static_cast<std::size_t>(n)) bounds_failure(1, n, 1, static_cast<long>(dy_.size()));
#endif
    for (int i = 0; i < n; ++i) dy[i] = dy[i] + da * dx[i];
    return;
  }
  const FView<const double, 1> dx(dx_);
  const FView<double, 1> dy(dy_);
  int ix = start_of(n, incx), iy = start_of(n, incy);
  for (int i = 1; i <= n; ++i, ix += incx, iy += incy) dy(iy) = dy(iy) + da * dx(ix);
}

double ddot_dum(int n, std::span<const double> dx_, int incx, std::span<const double> dy_, int incy) {
  double dtemp = 0.0;
  if (n <= 0) return dtemp;
  if (incx == 1 && incy == 1) {
    // The reference kernel sums in groups of five, left to right: the same
    // order of additions as this plain loop.
    const double* dx = dx_.data();
    const double* dy = dy_.data();
#ifdef DUVO_BOUNDS_CHECK
    if (dx_.size() < static_cast<std::size_t>(n)) bounds_failure(1, n, 1, static_cast<long>(dx_.size()));
    if (dy_.size() < static_cast<std::size_t>(n)) bounds_failure(1, n, 1, static_cast<long>(dy_.size()));
#endif
    for (int i = 0; i < n; ++i) dtemp = dtemp + dx[i] * dy[i];
    return dtemp;
  }
  const FView<const double, 1> dx(dx_);
  const FView<const double, 1> dy(dy_);
  int ix = start_of(n, incx), iy = start_of(n, incy);
  for (int i = 1; i <= n; ++i, ix += incx, iy += incy) dtemp = dtemp + dx(ix) * dy(iy);
  return dtemp;
}

}  // namespace duvo
