#include "solverlink/ilut.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <queue>

namespace duvo {

namespace {

// Keeps the `keep` largest |w(j)| of cols (ties: the lower column), ordered
// by column.
void keep_largest(std::vector<int>& cols, const std::vector<double>& w, int keep) {
  const auto larger = [&w](int p, int q) {
    const double ap = std::fabs(w[p]), aq = std::fabs(w[q]);
    return ap != aq ? ap > aq : p < q;
  };
  if (static_cast<int>(cols.size()) > keep) {
    std::nth_element(cols.begin(), cols.begin() + keep, cols.end(), larger);
    cols.resize(keep);
  }
  std::sort(cols.begin(), cols.end());
}

int factor_rows(const CsrMatrix& a, double tol, int maxfil, IlutFactors& f) {
  const int n = a.n;
  f.n = n;
  f.lptr.assign(n + 1, 0);
  f.uptr.assign(n + 1, 0);
  f.diag.assign(n, 0.0);
  for (auto* v : {&f.lcol, &f.ucol}) v->clear();
  for (auto* v : {&f.lval, &f.uval}) v->clear();

  std::vector<double> w(n, 0.0);    // the working row
  std::vector<char> present(n, 0);  // w(j) is in the row's pattern
  std::vector<int> touched, lower, upper;
  std::priority_queue<int, std::vector<int>, std::greater<>> pending;  // columns left of the diagonal

  for (int i = 0; i < n; ++i) {
    double norm2 = 0.0;
    for (int p = a.rowptr[i]; p < a.rowptr[i + 1]; ++p) {
      const int j = a.col[p];
      w[j] = a.val[p];
      present[j] = 1;
      touched.push_back(j);
      if (j < i) pending.push(j);
      norm2 += a.val[p] * a.val[p];
    }
    const double norm = std::sqrt(norm2);
    if (norm == 0.0) return i + 1;
    const double drop = tol * norm;

    // Eliminate with the rows of U above, lowest column first; fill-in left
    // of the diagonal joins the queue.
    lower.clear();
    while (!pending.empty()) {
      const int k = pending.top();
      pending.pop();
      const double factor = w[k] / f.diag[k];
      w[k] = 0.0;
      if (std::fabs(factor) < drop) continue;
      w[k] = factor;
      lower.push_back(k);
      for (int p = f.uptr[k]; p < f.uptr[k + 1]; ++p) {
        const int j = f.ucol[p];
        if (!present[j]) {
          present[j] = 1;
          touched.push_back(j);
          if (j < i) pending.push(j);
        }
        w[j] -= factor * f.uval[p];
      }
    }
    upper.clear();
    for (int j : touched)
      if (j > i && std::fabs(w[j]) >= drop) upper.push_back(j);

    keep_largest(lower, w, maxfil);
    keep_largest(upper, w, maxfil);
    for (int j : lower) {
      f.lcol.push_back(j);
      f.lval.push_back(w[j]);
    }
    for (int j : upper) {
      f.ucol.push_back(j);
      f.uval.push_back(w[j]);
    }
    f.lptr[i + 1] = static_cast<int>(f.lcol.size());
    f.uptr[i + 1] = static_cast<int>(f.ucol.size());

    const double tiny = 10.0 * tol * norm;
    double d = w[i];
    if (std::fabs(d) < tiny) d = d < 0.0 ? -tiny : tiny;
    f.diag[i] = d;

    for (int j : touched) {
      w[j] = 0.0;
      present[j] = 0;
    }
    touched.clear();
  }
  return 0;
}

}  // namespace

int ilut_factor(const CsrMatrix& a, double tol, int maxfil, IlutFactors& f) {
  if (maxfil < 0) return -105;
  try {
    return factor_rows(a, tol, maxfil, f);
  } catch (const std::bad_alloc&) {
    f = IlutFactors{};
    return -104;
  }
}

void ilut_solve(const IlutFactors& f, std::span<const double> r, std::span<double> z) {
  for (int i = 0; i < f.n; ++i) {
    double s = r[i];
    for (int p = f.lptr[i]; p < f.lptr[i + 1]; ++p) s -= f.lval[p] * z[f.lcol[p]];
    z[i] = s;
  }
  for (int i = f.n - 1; i >= 0; --i) {
    double s = z[i];
    for (int p = f.uptr[i]; p < f.uptr[i + 1]; ++p) s -= f.uval[p] * z[f.ucol[p]];
    z[i] = s / f.diag[i];
  }
}

}  // namespace duvo
