// The tensor field equations as one complex linear system over the window
// cells, never stored as a matrix: the operator products A x and A^T x read
// the per-cell coefficients directly, and conjugate gradients on the normal
// equations solve it.
//
// Nodes are the window cells row by row (i fastest), so node k + 1 is the
// cell (i + 1, j) and node k + NROWT the cell (i, j + 1); a vector holds
// NCOMPT blocks of NNODET values (components r, theta, z, or theta alone).
#include <algorithm>
#include <cmath>
#include <string>

#include "common/errors.h"

#include "common/fortran_format.h"
#include "common/messages.h"
#include "tarsel/tensor_state.h"
#include "workjexi2.h"

namespace duvo {

namespace {

// The stencil component of block c: theta alone, or r, theta, z.
int component(int c) { return tensor_work.NCOMPT == 1 ? 2 : c; }

cplx bilinear(const cplx* u, const cplx* v, int n) {
  cplx s = 0.0;
  for (int k = 0; k < n; ++k) s += u[k] * v[k];
  return s;
}

double norm2(const cplx* u, int n) {
  double s = 0.0;
  for (int k = 0; k < n; ++k) s += std::norm(u[k]);
  return s;
}

// The off-diagonal tensor coupling of both operators at every node, -i omega
// mu0 sum_{l != k} T(k, l) x_l; the transpose reads T(l, k).
void add_coupling(const cplx* X, cplx* Y, bool transpose) {
  const TensorWork& t = tensor_work;
  if (t.NCOMPT < 3) return;
  const auto& S = worktarselp1.SIGTEN;
  const int n = t.NNODET;
  for (int k = 1; k <= n; ++k) {
    const int i = t.ILISTT(k), j = t.JLISTT(k);
    const int p[3] = {k - 1, n + k - 1, t.IOFF3T + k - 1};
    for (int a = 1; a <= 3; ++a) {
      cplx sum = 0.0;
      for (int b = 1; b <= 3; ++b)
        if (b != a) sum += (transpose ? S(b, a, i, j) : S(a, b, i, j)) * X[p[b - 1]];
      Y[p[a - 1]] -= t.CIWMU * sum;
    }
  }
}

}  // namespace

void sparse_singular_stop() {
  message(Sink::ReportOnly, {"", "", " ******* SINGULAR MATRIX \"A\" IN SUBROUTINESPARSE (EXITING...) ******"});
  error_stop();
}

void asub_sparse_1(const cplx* X, cplx* Y, int /*N*/) {
  const TensorWork& t = tensor_work;
  const TarselWork& w = tarsel_work;
  const Workjexi2& i2 = workjexi2;
  const int n = t.NNODET, row = t.NROWT;
  for (int c = 1; c <= t.NCOMPT; ++c) {
    const cplx* x = X + (c - 1) * n - 1;  // x[k] for node k
    cplx* y = Y + (c - 1) * n - 1;
    const int comp = component(c);
    for (int k = 1; k <= n; ++k) {
      const int i = t.ILISTT(k), j = t.JLISTT(k);
      if (t.IMASKT(i, j) == 0) {
        y[k] = x[k];
        continue;
      }
      cplx v = -t.DIAGT(comp, i, j) * x[k];
      if (i < i2.IRMAX) v += static_cast<double>(w.CEFE(i, j)) * x[k + 1];
      if (i > i2.IRMIN) v += static_cast<double>(w.CEFW(i, j)) * x[k - 1];
      if (j < i2.IZMAX) v += static_cast<double>(w.CEFN(i, j)) * x[k + row];
      if (j > i2.IZMIN) v += static_cast<double>(w.CEFS(i, j)) * x[k - row];
      y[k] = v;
    }
  }
  add_coupling(X, Y, false);
}

void atsub_sparse_1(const cplx* X, cplx* Y, int /*N*/) {
  // Column k of A: the rows of the neighbours that reach node k under A's own
  // window tests (a row end's neighbour k +- 1 lies on the next row and is
  // not coupled).
  const TensorWork& t = tensor_work;
  const TarselWork& w = tarsel_work;
  const Workjexi2& i2 = workjexi2;
  const int n = t.NNODET, row = t.NROWT;
  const auto mask = [&t](int k) { return t.IMASKT(t.ILISTT(k), t.JLISTT(k)) != 0; };
  for (int c = 1; c <= t.NCOMPT; ++c) {
    const cplx* x = X + (c - 1) * n - 1;
    cplx* y = Y + (c - 1) * n - 1;
    const int comp = component(c);
    for (int k = 1; k <= n; ++k) {
      const int i = t.ILISTT(k), j = t.JLISTT(k);
      cplx v = t.IMASKT(i, j) == 0 ? x[k] : -t.DIAGT(comp, i, j) * x[k];
      if (i < i2.IRMAX && mask(k + 1)) v += static_cast<double>(w.CEFW(i + 1, j)) * x[k + 1];
      if (i > i2.IRMIN && mask(k - 1)) v += static_cast<double>(w.CEFE(i - 1, j)) * x[k - 1];
      if (j < i2.IZMAX && mask(k + row)) v += static_cast<double>(w.CEFS(i, j + 1)) * x[k + row];
      if (j > i2.IZMIN && mask(k - row)) v += static_cast<double>(w.CEFN(i, j - 1)) * x[k - row];
      y[k] = v;
    }
  }
  add_coupling(X, Y, true);
}

void sparse(const cplx* B, int N, cplx* X, SparseApply APPLY, SparseApply APPLYT, double& RSQ, cplx* G, cplx* H,
            cplx* R, cplx* Q, int& ITERS, double TOL, int IUNIT, int& IERR, int MAXRST) {
  const int n = std::max(N, 0);
  const int itmax = std::min(10 * n, 50000);
  const double eps2 = n * TOL * TOL;
  const auto say = [IUNIT](const char* a, const char* b) {
    if (IUNIT != 0) message(Sink::ReportOnly, {"", "", std::string(" ") + a + b});
  };
  ITERS = 0;
  int irst = 0;
  for (;;) {
    ++irst;
    APPLY(X, R, n);
    for (int j = 0; j < n; ++j) R[j] -= B[j];
    const double bsq = norm2(B, n);
    double rp = norm2(R, n);
    if (n > 0 && rp == 0.0) {
      // The start is the solution.
      RSQ = 0.0;
      IERR = 0;
      return;
    }
    APPLYT(R, G, n);
    for (int j = 0; j < n; ++j) H[j] = G[j] = -G[j];
    if (itmax < 1) {
      RSQ = rp;
      IERR = 3;
      say("******* SUBROUTINE SPARSE DID NOT CONVERGE ", " (RETURNING...)******");
      return;
    }
    for (int k = 1; k <= itmax; ++k) {
      ++ITERS;
      APPLY(H, R, n);
      const cplx num = bilinear(G, H, n);
      const cplx den = bilinear(R, R, n);
      if (den == 0.0) {
        IERR = 4;
        if (IUNIT != 0) sparse_singular_stop();
        return;
      }
      const cplx alpha = num / den;
      for (int j = 0; j < n; ++j) {
        R[j] = X[j];
        X[j] += alpha * H[j];
      }
      APPLY(X, Q, n);
      for (int j = 0; j < n; ++j) Q[j] -= B[j];
      RSQ = norm2(Q, n);
      const bool met = RSQ <= bsq * eps2;
      if (RSQ == rp || met) {
        IERR = 0;
        return;
      }
      if (MAXRST > 0 && RSQ > rp) {
        for (int j = 0; j < n; ++j) X[j] = R[j];
        if (irst < MAXRST) break;  // a new pass
        IERR = 2;
        say("******* TOO MANY RESTARTS IN SPARSE ", " (RETURNING...)******");
        return;
      }
      rp = RSQ;
      APPLYT(Q, R, n);
      const cplx gg = bilinear(G, G, n);
      cplx dgg = 0.0;
      for (int j = 0; j < n; ++j) dgg += (R[j] + G[j]) * R[j];
      if (gg == 0.0) {
        // The bilinear G.G vanishes also for a non-zero complex G: the solve
        // has broken down, and only a residual within the tolerance counts.
        IERR = 3;
        say("******* SUBROUTINE SPARSE DID NOT CONVERGE ", " (RETURNING...)******");
        return;
      }
      const cplx gamma = dgg / gg;
      for (int j = 0; j < n; ++j) {
        G[j] = -R[j];
        H[j] = G[j] + gamma * H[j];
      }
      if (k == itmax) {
        IERR = 3;
        say("******* SUBROUTINE SPARSE DID NOT CONVERGE ", " (RETURNING...)******");
        return;
      }
    }
  }
}

}  // namespace duvo
