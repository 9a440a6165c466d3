// Coordinate to compressed-row conversion and column sorting in place.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "common/farray.h"
#include "dsos/sparse_util.h"

namespace duvo {

namespace {

void require(bool ok, const std::string& what) {
  if (!ok) throw std::invalid_argument(what);
}


}  // namespace

void coicsr(int n, int nnz, int job, std::span<double> a_, std::span<int> ja_, std::span<int> ia_,
            std::span<int> iwk_) {
  require(n >= 0 && nnz >= 0, "coicsr: negative order or entry count");
  require(ia_.size() >= sz_(std::max(nnz, n + 1)) && ja_.size() >= sz_(nnz) && iwk_.size() >= sz_(n + 1) &&
              (job != 1 || a_.size() >= sz_(nnz)),
          "coicsr: arrays shorter than N and NNZ need");
  const FView<int, 1> ia(ia_), ja(ja_), iwk(iwk_);
  const FView<double, 1> a(a_);
  const bool values = job == 1;

  // Entries per row, then the first position of every row.
  for (int i = 1; i <= n + 1; ++i) iwk(i) = 0;
  for (int k = 1; k <= nnz; ++k) {
    require(ia(k) >= 1 && ia(k) <= n, "coicsr: entry " + std::to_string(k) + " has row " + std::to_string(ia(k)) +
                                          " outside 1.." + std::to_string(n));
    iwk(ia(k) + 1) += 1;
  }
  iwk(1) = 1;
  for (int i = 2; i <= n; ++i) iwk(i) = iwk(i - 1) + iwk(i);

  // Move every entry to the next free place of its row, carrying along the
  // entry found there; a visited place is marked by row -1.
  if (nnz > 0) {
    int init = 1, k = 0;
    double t = 0.0, tnext = 0.0;
    int i = 0, j = 0;
    const auto start = [&] {
      if (values) t = a(init);
      i = ia(init);
      j = ja(init);
      ia(init) = -1;
    };
    start();
    for (;;) {
      k = k + 1;
      const int ipos = iwk(i);
      if (values) tnext = a(ipos);
      const int inext = ia(ipos), jnext = ja(ipos);
      if (values) a(ipos) = t;
      ja(ipos) = j;
      iwk(i) = ipos + 1;
      if (inext < 0) {
        // Cycle closed: the next position not yet visited starts another.
        do ++init;
        while (init <= nnz && ia(init) < 0);
        if (init > nnz) break;
        start();
        continue;
      }
      t = tnext;
      i = inext;
      j = jnext;
      ia(ipos) = -1;
      if (k >= nnz) break;
    }
  }
  for (int i = n; i >= 1; --i) ia(i + 1) = iwk(i);
  ia(1) = 1;
}

void csort(int n, std::span<double> a_, std::span<int> ja_, std::span<int> ia_, std::span<int> iwork_, bool values) {
  require(n >= 0 && ia_.size() >= sz_(n + 1), "csort: IA shorter than N+1");
  const FView<int, 1> ia(ia_);
  const int ifirst = ia(1);
  const int nnz = ia(n + 1) - ifirst;
  require(nnz >= 0 && ifirst >= 1 && ja_.size() >= sz_(ifirst - 1 + nnz) &&
              (!values || a_.size() >= sz_(ifirst - 1 + nnz)),
          "csort: JA or A shorter than the row pointers say");
  // The column pointers (N+1) and the entries in column order (NNZ) must not
  // overlap while both are in use.
  const int list = std::max(n + 1, nnz);
  require(iwork_.size() >= sz_(list + nnz), "csort: IWORK holds " + std::to_string(iwork_.size()) + " integers, " +
                                                std::to_string(list + nnz) + " needed");
  const FView<int, 1> ja(ja_), iwork(iwork_);
  // Entry positions are counted from the first entry (relative position r
  // is absolute position ifirst - 1 + r).
  const int off = ifirst - 1;

  for (int i = 1; i <= n + 1; ++i) iwork(i) = 0;
  for (int r = 1; r <= nnz; ++r) {
    const int j = ja(off + r);
    require(j >= 1 && j <= n, "csort: entry " + std::to_string(off + r) + " has column " + std::to_string(j) +
                                  " outside 1.." + std::to_string(n));
    iwork(j + 1) += 1;
  }
  iwork(1) = 1;
  for (int i = 1; i <= n; ++i) iwork(i + 1) = iwork(i) + iwork(i + 1);

  // The entries listed in column order, rows in order within a column.
  for (int i = 1; i <= n; ++i) {
    for (int k = ia(i); k <= ia(i + 1) - 1; ++k) {
      const int j = ja(k);
      const int next = iwork(j);
      iwork(list + next) = k - off;
      iwork(j) = next + 1;
    }
  }
  // Row of every entry, then each entry's new place: the next free one of
  // its row, taken in column order.
  for (int i = 1; i <= n; ++i)
    for (int k = ia(i); k <= ia(i + 1) - 1; ++k) iwork(k - off) = i;
  for (int m = 1; m <= nnz; ++m) {
    const int ko = iwork(list + m);
    const int irow = iwork(ko);
    iwork(ko) = ia(irow) - off;
    ia(irow) = ia(irow) + 1;
  }
  ivperm(nnz, ja_.subspan(sz_(off)), iwork_);
  if (values) dvperm(nnz, a_.subspan(sz_(off)), iwork_);
  for (int i = n; i >= 1; --i) ia(i + 1) = ia(i);
  ia(1) = ifirst;
}

}  // namespace duvo
