// Sparse storage, conversion, product and the vector kernels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "dsos/blas_dum.h"
#include "dsos/sparse_storage.h"
#include "dsos_test_util.h"

namespace duvo {
namespace {

using test::captured;
class SparseStorage : public test::XerTest {};

// A 4 x 4 nonsymmetric matrix in triad form, with (row, col, value).
struct Triad {
  std::vector<int> ia, ja;
  std::vector<double> a;
};
// Builds eleven entries whose columns are interleaved and whose diagonals are not first. The
// reversed form gives ds2y the same matrix in the opposite input order, and both must convert to
// the same arrays.
Triad sample(bool reversed) {
  Triad t;
  const int rc[][2] = {{1, 1}, {3, 1}, {2, 1}, {2, 2}, {4, 2}, {1, 2}, {3, 3}, {4, 4}, {1, 4}, {3, 4}, {2, 4}};
  for (const auto& e : rc) {
    t.ia.push_back(e[0]);
    t.ja.push_back(e[1]);
    // For example, (3, 1) carries 31, so a value parted from its indices in the conversion shows
    // up.
    t.a.push_back(10.0 * e[0] + e[1]);  // value names its position
  }
  if (reversed) {
    std::reverse(t.ia.begin(), t.ia.end());
    std::reverse(t.ja.begin(), t.ja.end());
    std::reverse(t.a.begin(), t.a.end());
  }
  // ja has to hold n + 2 = 6 pointers after conversion. Eleven entries already exceed that, so the
  // resize changes nothing unless the list above shrinks below six.
  t.ja.resize(std::max<std::size_t>(t.ja.size(), 6), 0);
  return t;
}

TEST_F(SparseStorage, TriadToColumnFormatDiagonalFirstRowsSorted) {
  for (bool reversed : {false, true}) {
    Triad t = sample(reversed);
    ds2y(4, 11, t.ia, t.ja, t.a, 0);
    // Columns 1 to 4 hold 3, 3, 1 and 4 entries, so they start at 1, 4, 7 and 8, and 12 is nelt +
    // 1. The sixth element was 2 on input, so the 0 shows that the conversion writes it.
    EXPECT_EQ(std::vector<int>(t.ja.begin(), t.ja.begin() + 6), (std::vector<int>{1, 4, 7, 8, 12, 0}));
    // Column 2 reads 2, 1, 4: its diagonal first, then the other rows ascending.
    EXPECT_EQ(t.ia, (std::vector<int>{1, 2, 3, 2, 1, 4, 3, 4, 1, 2, 3}));
    for (std::size_t k = 0; k < 11; ++k) {
      // The number of column pointers not above the 1-based position k + 1 is the column itself.
      // For k = 3, two of 1, 4, 7, 8, 12 are at most 4, so the entry lies in column 2 and its
      // value must be 22.
      const int col = static_cast<int>(std::upper_bound(t.ja.begin(), t.ja.begin() + 5, static_cast<int>(k) + 1) -
                                       t.ja.begin());
      EXPECT_EQ(t.a[k], 10.0 * t.ia[k] + col) << "entry " << k;
    }
  }
}

TEST_F(SparseStorage, ColumnFormatPassesUntouched) {
  // Rows after the diagonal deliberately out of order.
  std::vector<int> ia{1, 3, 2, 2, 3}, ja{1, 4, 5, 6, 0};
  // ja[3] = 6 equals nelt + 1, which no column index of a 3 x 3 triad can reach, so it marks the
  // arrays as already converted.
  std::vector<double> a{1, 2, 3, 4, 5};
  const auto ia0 = ia, ja0 = ja;
  const auto a0 = a;
  ds2y(3, 5, ia, ja, a, 0);
  EXPECT_EQ(ia, ia0);
  EXPECT_EQ(ja, ja0);
  EXPECT_EQ(a, a0);
}

TEST_F(SparseStorage, OneEntryAndRepeatedPositionsAndMissingDiagonal) {
  // Even a single entry needs n + 2 = 3 elements in ja.
  std::vector<int> ia{1}, ja{1, 0, 0};
  std::vector<double> a{5};
  ds2y(1, 1, ia, ja, a, 0);
  EXPECT_EQ(ja, (std::vector<int>{1, 2, 0}));

  // Two entries at (2,1): both kept, and the product adds both.
  std::vector<int> ib{2, 1, 2, 2}, jb{1, 1, 1, 2};
  std::vector<double> b{3, 1, 4, 7};
  ds2y(2, 4, ib, jb, b, 0);
  EXPECT_EQ(std::vector<int>(jb.begin(), jb.begin() + 3), (std::vector<int>{1, 4, 5}));
  std::vector<double> x{1, 2}, y(2);
  dsmv(2, x, y, 4, ib, jb, b, 0);
  // Row 2 receives 3 * 1 and 4 * 1 from the repeated position and 7 * 2 from the diagonal, 21 in
  // all.
  EXPECT_EQ(y, (std::vector<double>{1, 3 + 4 + 14}));

  // Column 2 without its diagonal: rows 3 and 1 sorted, 1 first.
  std::vector<int> ic{1, 3, 1, 3}, jc{1, 2, 2, 3, 0};
  std::vector<double> c{1, 2, 3, 4};
  ds2y(3, 4, ic, jc, c, 0);
  EXPECT_EQ(ic, (std::vector<int>{1, 1, 3, 3}));
}

TEST_F(SparseStorage, ProductMirrorsOnlyForIsymOne) {
  // Lower triangle of [[4,1,0],[1,4,2],[0,2,4]] in column format.
  std::vector<int> ia{1, 2, 2, 3, 3}, ja{1, 3, 5, 6, 0};
  std::vector<double> a{4, 1, 4, 2, 4}, x{1, 2, 3}, y(3);
  dsmv(3, x, y, 5, ia, ja, a, 1);
  // Row 2 is 1 * 1 + 4 * 2 + 2 * 3 = 15, where the last term comes from the mirrored (3, 2) entry.
  EXPECT_EQ(y, (std::vector<double>{6, 15, 16}));
  dsmv(3, x, y, 5, ia, ja, a, 2);  // stored entries only
  // Without mirroring, row 1 loses 1 * 2 and row 2 loses 2 * 3, while row 3 has its whole row
  // stored and stays at 16.
  EXPECT_EQ(y, (std::vector<double>{4, 9, 16}));
}

TEST_F(SparseStorage, SortAscendingDescendingAndLarge) {
  std::mt19937 gen(7);
  for (int n : {2, 3, 17, 1000, 20000}) {
    std::vector<int> key(static_cast<std::size_t>(n)), c1(key.size());
    std::vector<double> c2(key.size());
    // Only 101 distinct keys exist, so the larger arrays are certain to contain ties.
    std::uniform_int_distribution<int> d(-50, 50);
    for (int i = 0; i < n; ++i) {
      key[static_cast<std::size_t>(i)] = d(gen);
      // Both companions are functions of the key, so the pairing can be checked whatever order
      // tied keys end up in.
      c1[static_cast<std::size_t>(i)] = key[static_cast<std::size_t>(i)] * 3;
      c2[static_cast<std::size_t>(i)] = key[static_cast<std::size_t>(i)] * 0.5;
    }
    // The descending pass receives the array the ascending pass left, so it also covers input in
    // exactly the opposite order.
    for (int kflag : {1, -1}) {
      qs2i1d(key, c1, c2, n, kflag);
      for (int i = 0; i + 1 < n; ++i) {
        const auto u = static_cast<std::size_t>(i);
        EXPECT_TRUE(kflag == 1 ? key[u] <= key[u + 1] : key[u] >= key[u + 1]) << n;
      }
      for (std::size_t i = 0; i < key.size(); ++i) {
        ASSERT_EQ(c1[i], key[i] * 3);
        ASSERT_EQ(c2[i], key[i] * 0.5);
      }
    }
  }
  // Already sorted and all equal keys.
  std::vector<int> k(5000, 3), c(5000, 1);
  std::vector<double> v(5000, 2.0);
  // With equal keys every order is correct, so what counts here is that the call comes back.
  qs2i1d(k, c, v, 5000, 1);
  std::iota(k.begin(), k.end(), 0);
  qs2i1d(k, c, v, 5000, 1);
  EXPECT_TRUE(std::is_sorted(k.begin(), k.end()));
}

TEST_F(SparseStorage, WorkLengthCheckPassesAtExactLengths) {
  // Starting at -1 makes the zeros below proof that dchkw wrote both values.
  int ierr = -1, iter = -1;
  double err = 0;
  dchkw("DSLUCS", 29, 29, 41, 41, ierr, iter, err);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(iter, 0);
  // On success err is set to the smallest normal double, 2^-1022.
  EXPECT_EQ(err, std::ldexp(1.0, -1022));
}

TEST_F(SparseStorage, MatrixValidation) {
  // ja[2] = 2 differs from nelt + 1 = 4, so these arrays are read as a triad.
  std::vector<int> ia{1, 2, 2}, ja{1, 1, 2, 0};
  EXPECT_TRUE(sparse_matrix_is_valid(2, 3, ia, ja));
  std::vector<int> ib{1, 3, 2}, jb{1, 1, 2, 0};  // row 3 of a 2 x 2
  EXPECT_FALSE(sparse_matrix_is_valid(2, 3, ib, jb));
  std::vector<int> ic{1, 2, 1}, jc{1, 1, 1, 0};  // column 2 empty
  EXPECT_FALSE(sparse_matrix_is_valid(2, 3, ic, jc));
  std::vector<int> id{1, 2, 2}, jd{1, 3, 4};  // column format
  EXPECT_TRUE(sparse_matrix_is_valid(2, 3, id, jd));
  std::vector<int> ie{1, 9, 2}, je{1, 3, 4};
  EXPECT_FALSE(sparse_matrix_is_valid(2, 3, ie, je));
}

TEST(VectorKernels, NormScalesWithoutOverflowOrUnderflow) {
  EXPECT_EQ(dnrm2_dum(3, std::vector<double>{0, 0, 0}, 1), 0.0);
  // A count of zero gives 0 even though the vector holds a 1.
  EXPECT_EQ(dnrm2_dum(0, std::vector<double>{1}, 1), 0.0);
  EXPECT_DOUBLE_EQ(dnrm2_dum(2, std::vector<double>{3, 4}, 1), 5.0);
  // Each square would be 1e-400 and vanish, so a plain sum would give 0.
  EXPECT_DOUBLE_EQ(dnrm2_dum(3, std::vector<double>{1e-200, 1e-200, 1e-200}, 1), std::sqrt(3.0) * 1e-200);
  // Here the squares would be 1e600, beyond the double range.
  EXPECT_DOUBLE_EQ(dnrm2_dum(2, std::vector<double>{1e300, 1e300}, 1), std::sqrt(2.0) * 1e300);
  // Small, then mid-range, then large values in one vector.
  EXPECT_DOUBLE_EQ(dnrm2_dum(4, std::vector<double>{0, 1e-20, 3, 4}, 1), 5.0);
  EXPECT_DOUBLE_EQ(dnrm2_dum(3, std::vector<double>{3, 4, 1e200}, 1), 1e200);
  EXPECT_DOUBLE_EQ(dnrm2_dum(3, std::vector<double>{1e200, 3e-300, 1e200}, 1), std::sqrt(2.0) * 1e200);
  // Stride 2 reads every other element.
  EXPECT_DOUBLE_EQ(dnrm2_dum(2, std::vector<double>{3, 100, 4}, 2), 5.0);
}

TEST(VectorKernels, AxpyDotCopyScaleWithIncrements) {
  std::vector<double> x{1, 2, 3}, y{10, 20, 30};
  daxpy_dum(3, 2.0, x, 1, y, 1);
  EXPECT_EQ(y, (std::vector<double>{12, 24, 36}));
  daxpy_dum(3, 1.0, x, 1, y, -1);  // y walked from its far end
  // x runs forwards while y runs backwards, so y[0] gains x[2] and becomes 12 + 3 = 15.
  EXPECT_EQ(y, (std::vector<double>{15, 26, 37}));
  daxpy_dum(3, 0.0, x, 1, y, 1);
  EXPECT_EQ(y, (std::vector<double>{15, 26, 37}));
  EXPECT_EQ(ddot_dum(3, x, 1, x, 1), 14.0);
  EXPECT_EQ(ddot_dum(3, x, 1, x, -1), 1 * 3 + 2 * 2 + 3 * 1);
  EXPECT_EQ(ddot_dum(0, x, 1, x, 1), 0.0);
  std::vector<double> z(3);
  dcopy_dum(3, x, 1, z, -1);
  EXPECT_EQ(z, (std::vector<double>{3, 2, 1}));
  dscal_dum(3, 2.0, z, 1);
  EXPECT_EQ(z, (std::vector<double>{6, 4, 2}));
}

}  // namespace
}  // namespace duvo
