#include "dsos/sparse_storage.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "common/farray.h"
#include "common/fortran_format.h"
#include "common/fstring.h"
#include "dsos/xermsg.h"

namespace duvo {

void qs2i1d(std::span<int> ia_, std::span<int> ja_, std::span<double> a_, int n, int kflag) {
  if (n < 1) {
    xermsg("SLATEC", "QS2I1D", "The number of values to be sorted was not positive.", 1, 1);
    return;
  }
  if (n == 1) return;
  if (kflag != 1 && kflag != -1) {
    xermsg("SLATEC", "QS2I1D", "The sort control parameter, K, was not 1 or -1.", 2, 1);
    return;
  }
  const FView<int, 1> ia(ia_.first(static_cast<std::size_t>(n)));
  const FView<int, 1> ja(ja_);
  const FView<double, 1> a(a_);
  if (kflag == -1)
    for (int i = 1; i <= n; ++i) ia(i) = -ia(i);

  // Median-of-three quicksort. The pivot fraction starts at 0.375 and is
  // adjusted once before the first partition.
  double r = 0.375;
  if (r <= 0.5898437) {
    r = r + 3.90625e-2;
  } else {
    r = r - 0.21875;
  }
  const auto swap = [&](int p, int q) {
    std::swap(ia(p), ia(q));
    std::swap(ja(p), ja(q));
    std::swap(a(p), a(q));
  };
  // Pending segments. The smaller part is always partitioned first, so the
  // depth stays below log2(n) + 1 <= 32 for any count.
  std::array<int, 40> il{}, iu{};
  int m = 0;
  int i = 1, j = n;
  for (;;) {
    if (j - i >= 1) {
      const int ij = i + static_cast<int>(static_cast<double>(j - i) * r);
      if (ia(i) > ia(ij)) swap(i, ij);
      if (ia(j) < ia(ij)) {
        swap(j, ij);
        if (ia(i) > ia(ij)) swap(i, ij);
      }
      const int t = ia(ij);
      int l = j, k = i;
      for (;;) {
        do --l;
        while (ia(l) > t);
        do ++k;
        while (ia(k) < t);
        if (k > l) break;
        swap(l, k);
      }
      if (l - i > j - k) {
        il[static_cast<std::size_t>(m)] = i;
        iu[static_cast<std::size_t>(m)] = l;
        i = k;
      } else {
        il[static_cast<std::size_t>(m)] = k;
        iu[static_cast<std::size_t>(m)] = j;
        j = l;
      }
      ++m;
      continue;
    }
    // A segment of at most one element: take the next pending one.
    if (m == 0) break;
    --m;
    i = il[static_cast<std::size_t>(m)];
    j = iu[static_cast<std::size_t>(m)];
  }
  if (kflag == -1)
    for (int q = 1; q <= n; ++q) ia(q) = -ia(q);
}

void column_diagonal_first(int n, std::span<int> ia_, std::span<const int> ja_, std::span<double> a_) {
  const FView<int, 1> ia(ia_);
  const FView<const int, 1> ja(ja_);
  const FView<double, 1> a(a_);
  for (int icol = 1; icol <= n; ++icol) {
    int ibgn = ja(icol);
    const int iend = ja(icol + 1) - 1;
    for (int i = ibgn; i <= iend; ++i) {
      if (ia(i) == icol) {
        std::swap(ia(i), ia(ibgn));
        std::swap(a(i), a(ibgn));
        break;
      }
    }
    ++ibgn;
    if (ibgn < iend) {
      for (int i = ibgn; i <= iend; ++i) {
        for (int j = i + 1; j <= iend; ++j) {
          if (ia(i) > ia(j)) {
            std::swap(ia(i), ia(j));
            std::swap(a(i), a(j));
          }
        }
      }
    }
  }
}

void ds2y(int n, int nelt, std::span<int> ia_, std::span<int> ja_, std::span<double> a_, int isym) {
  if (in_column_format(n, nelt, ja_)) return;
  if (nelt < 1) {
    // Nothing to convert; the sort reports the empty count.
    qs2i1d(ia_, ja_, a_, nelt, 1);
    return;
  }
  const FView<int, 1> ia(ia_);
  const FView<int, 1> ja(ja_);
  const FView<double, 1> a(a_);

  // Sort by column, then build the column pointers over the sorted column
  // indices in the same array: the pointer written at icol+1 never lies above
  // a position still to be read.
  qs2i1d(ja_, ia_, a_, nelt, 1);
  ja(1) = 1;
  for (int icol = 1; icol <= n - 1; ++icol) {
    for (int j = ja(icol) + 1; j <= nelt; ++j) {
      if (ja(j) != icol) {
        ja(icol + 1) = j;
        break;
      }
    }
  }
  ja(n + 1) = nelt + 1;
  ja(n + 2) = 0;

  column_diagonal_first(n, ia_, ja_, a_);
}

void dchkw(std::string_view name, int lociw, int leniw, int locw, int lenw, int& ierr, int& iter, double& err) {
  ierr = 0;
  iter = 0;
  err = d1mach(1);
  const FString<8> xernam(name);
  if (lociw > leniw) {
    ierr = 1;
    err = d1mach(2);
    const std::string msg = "In " + std::string(xernam.view()) + ", INTEGER work array too short.  " +
                            "IWORK needs " + fformat("(I8)", lociw) + "; have allocated " + fformat("(I8)", leniw);
    xermsg("SLATEC", "DCHKW", msg, 1, 1);
  }
  if (locw > lenw) {
    ierr = 1;
    err = d1mach(2);
    const std::string msg = "In " + std::string(xernam.view()) + ", DOUBLE PRECISION work array too " +
                            "short.  RWORK needs " + fformat("(I8)", locw) + "; have allocated " + fformat("(I8)", lenw);
    xermsg("SLATEC", "DCHKW", msg, 1, 1);
  }
}

void dsmv(int n, std::span<const double> x_, std::span<double> y_, int nelt, std::span<const int> ia_,
          std::span<const int> ja_, std::span<const double> a_, int isym) {
  const FView<const double, 1> x(x_);
  const FView<double, 1> y(y_);
  const FView<const int, 1> ia(ia_);
  const FView<const int, 1> ja(ja_);
  const FView<const double, 1> a(a_);
  for (int i = 1; i <= n; ++i) y(i) = 0.0;
  for (int icol = 1; icol <= n; ++icol) {
    const int ibgn = ja(icol), iend = ja(icol + 1) - 1;
    const double xc = x(icol);
    for (int i = ibgn; i <= iend; ++i) y(ia(i)) = y(ia(i)) + a(i) * xc;
  }
  if (isym == 1) {
    // The upper triangle as the mirror of the stored lower one.
    for (int irow = 1; irow <= n; ++irow) {
      const int jbgn = ja(irow) + 1, jend = ja(irow + 1) - 1;
      for (int j = jbgn; j <= jend; ++j) y(irow) = y(irow) + a(j) * x(ia(j));
    }
  }
}

// Checks that the matrix indices stay inside 1..N, that every column holds
// at least one entry and, in column format, that the pointers are ordered.
// A matrix that fails would make the conversion, the product and the
// factorisation read and write outside their arrays.
bool sparse_matrix_is_valid(int n, int nelt, std::span<const int> ia_, std::span<const int> ja_) {
  const FView<const int, 1> ia(ia_);
  const FView<const int, 1> ja(ja_);
  if (in_column_format(n, nelt, ja_)) {
    if (ja(1) != 1) return false;
    for (int icol = 1; icol <= n; ++icol)
      if (ja(icol + 1) <= ja(icol)) return false;
    for (int k = 1; k <= nelt; ++k)
      if (ia(k) < 1 || ia(k) > n) return false;
    return true;
  }
  // Scratch kept between calls: allocated once for the largest order seen.
  static thread_local std::vector<char> seen;
  seen.assign(static_cast<std::size_t>(n) + 1, 0);
  for (int k = 1; k <= nelt; ++k) {
    if (ia(k) < 1 || ia(k) > n || ja(k) < 1 || ja(k) > n) return false;
    seen[static_cast<std::size_t>(ja(k))] = 1;
  }
  for (int icol = 1; icol <= n; ++icol)
    if (!seen[static_cast<std::size_t>(icol)]) return false;
  return true;
}

}  // namespace duvo
