#include "solverlink/transposed_lu.h"

#include <cstddef>

namespace duvo {

bool transposed_lu_build(const ExtractedLu& f, TransposedLu& t) {
  const int n = f.n;
  t.n = n;
  t.block.assign(f.r.begin(), f.r.begin() + f.nblocks + 1);
  t.p.assign(f.p.begin(), f.p.begin() + n);
  t.q.assign(f.q.begin(), f.q.begin() + n);
  t.inv_scale.resize(static_cast<std::size_t>(n));
  t.inv_diag.assign(static_cast<std::size_t>(n), 0.0);
  for (int k = 0; k < n; ++k) t.inv_scale[k] = 1.0 / f.rs[k];
  // Row k of the forward sweep: column k of F, then column k of U without
  // its diagonal; row k of the backward sweep: column k of L without its
  // diagonal.
  t.fwd_ptr.resize(static_cast<std::size_t>(n) + 1);
  t.back_ptr.resize(static_cast<std::size_t>(n) + 1);
  const std::size_t fwd = static_cast<std::size_t>(f.fp[n] + f.up[n]), back = static_cast<std::size_t>(f.lp[n]);
  t.fwd_idx.resize(fwd);
  t.fwd_val.resize(fwd);
  t.back_idx.resize(back);
  t.back_val.resize(back);
  int a = 0, b = 0;
  for (int k = 0; k < n; ++k) {
    t.fwd_ptr[k] = a;
    for (int e = f.fp[k]; e < f.fp[k + 1]; ++e, ++a) {
      t.fwd_idx[a] = f.fi[e];
      t.fwd_val[a] = f.fx[e];
    }
    for (int e = f.up[k]; e < f.up[k + 1]; ++e) {
      if (f.ui[e] == k) {
        t.inv_diag[k] = 1.0 / f.ux[e];
        continue;
      }
      t.fwd_idx[a] = f.ui[e];
      t.fwd_val[a++] = f.ux[e];
    }
    if (t.inv_diag[k] == 0.0) return false;
    t.back_ptr[k] = b;
    for (int e = f.lp[k]; e < f.lp[k + 1]; ++e) {
      if (f.li[e] == k) continue;
      t.back_idx[b] = f.li[e];
      t.back_val[b++] = f.lx[e];
    }
  }
  t.fwd_ptr[n] = a;
  t.back_ptr[n] = b;
  t.fwd_idx.resize(static_cast<std::size_t>(a));
  t.fwd_val.resize(static_cast<std::size_t>(a));
  t.back_idx.resize(static_cast<std::size_t>(b));
  t.back_val.resize(static_cast<std::size_t>(b));
  t.y.resize(static_cast<std::size_t>(n));
  return true;
}

namespace {

// Two doubles in one SSE2 register (the x86-64 baseline; other targets
// split it into scalars).
typedef double Pair __attribute__((vector_size(16)));

// sum of v[e] * y[idx[e]] over e in [first, last), in four partial sums:
// entry first + 4m + l goes to sum l, the entries after the last group of
// four to sum 0, and the sums are added as (0 + 1) + (2 + 3). Sums 0 and 1
// are the lanes of one register, 2 and 3 of another: one multiplication and
// one addition for two entries.
inline double row_sum(const int* __restrict idx, const double* __restrict v, int first, int last,
                      const double* __restrict y) {
  Pair lo = {0.0, 0.0}, hi = {0.0, 0.0};
  int e = first;
  for (; e + 4 <= last; e += 4) {
    Pair vlo, vhi;
    __builtin_memcpy(&vlo, v + e, sizeof vlo);
    __builtin_memcpy(&vhi, v + e + 2, sizeof vhi);
    const Pair ylo = {y[idx[e]], y[idx[e + 1]]}, yhi = {y[idx[e + 2]], y[idx[e + 3]]};
    lo += vlo * ylo;
    hi += vhi * yhi;
  }
  double s0 = lo[0];
  for (; e < last; ++e) s0 += v[e] * y[idx[e]];
  return (s0 + lo[1]) + (hi[0] + hi[1]);
}

}  // namespace

void transposed_lu_solve(TransposedLu& t, std::span<double> z) { transposed_lu_solve(t, z, z); }

void transposed_lu_solve(TransposedLu& t, std::span<const double> b, std::span<double> z) {
  const int n = t.n;
  double* y = t.y.data();
  const int *fp = t.fwd_ptr.data(), *fi = t.fwd_idx.data(), *bp = t.back_ptr.data(), *bi = t.back_idx.data();
  const double *fv = t.fwd_val.data(), *bv = t.back_val.data(), *d = t.inv_diag.data();
  for (int k = 0; k < n; ++k) y[k] = b[t.q[k]];
  const int nblocks = static_cast<int>(t.block.size()) - 1;
  for (int blk = 0; blk < nblocks; ++blk) {
    const int k1 = t.block[blk], k2 = t.block[blk + 1];
    for (int k = k1; k < k2; ++k) y[k] = (y[k] - row_sum(fi, fv, fp[k], fp[k + 1], y)) * d[k];
    for (int k = k2 - 1; k >= k1; --k) y[k] -= row_sum(bi, bv, bp[k], bp[k + 1], y);
  }
  for (int k = 0; k < n; ++k) z[t.p[k]] = y[k] * t.inv_scale[k];
}

}  // namespace duvo
