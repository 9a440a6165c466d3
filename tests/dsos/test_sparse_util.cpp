// Sparse-format, permutation and random-number utilities, and the norm
// kernel at the ends of the double range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "dsos/blas_dum.h"
#include "dsos/sparse_util.h"

namespace duvo {
namespace {

// Entries (row, column) -> value of a CSR matrix, and a check of its
// pointers.
std::map<std::pair<int, int>, double> csr_entries(int n, const std::vector<int>& ia, const std::vector<int>& ja,
                                                  const std::vector<double>& a) {
  std::map<std::pair<int, int>, double> m;
  EXPECT_EQ(ia[0], 1);
  for (int i = 1; i <= n; ++i) {
    EXPECT_LE(ia[i - 1], ia[i]);
    for (int k = ia[i - 1]; k < ia[i]; ++k) m[{i, ja[k - 1]}] = a.empty() ? 0.0 : a[k - 1];
  }
  return m;
}

TEST(Coicsr, ReverseRowOrderEmptyRowsAndStructureOnly) {
  // 5 rows, row 3 empty, entries given from the last row up.
  const int n = 5;
  const std::vector<std::tuple<int, int, double>> entries{{5, 1, 51}, {5, 5, 55}, {4, 2, 42}, {4, 4, 44},
                                                          {2, 3, 23}, {2, 1, 21}, {1, 1, 11}, {1, 5, 15}};
  std::vector<int> ia, ja;
  std::vector<double> a;
  std::map<std::pair<int, int>, double> want;
  for (const auto& [i, j, v] : entries) {
    ia.push_back(i);
    ja.push_back(j);
    a.push_back(v);
    want[{i, j}] = v;
  }
  const int nnz = static_cast<int>(a.size());
  std::vector<int> iwk(n + 1);
  {
    auto ia1 = ia, ja1 = ja;
    auto a1 = a;
    coicsr(n, nnz, 1, a1, ja1, ia1, iwk);
    EXPECT_EQ(std::vector<int>(ia1.begin(), ia1.begin() + n + 1), (std::vector<int>{1, 3, 5, 5, 7, 9}));
    ia1.resize(n + 1);
    EXPECT_EQ(csr_entries(n, ia1, ja1, a1), want);
  }
  {
    auto ia2 = ia, ja2 = ja;
    auto a2 = a;
    coicsr(n, nnz, 0, a2, ja2, ia2, iwk);
    EXPECT_EQ(a2, a) << "JOB != 1 leaves the values";
    ia2.resize(n + 1);
    std::map<std::pair<int, int>, double> structure;
    for (const auto& e : want) structure[e.first] = 0.0;
    EXPECT_EQ(csr_entries(n, ia2, ja2, {}), structure);
  }
  // Large random matrix: the same entries come out, row by row.
  std::mt19937 gen(3);
  const int big = 300;
  std::vector<int> ib, jb;
  std::vector<double> ab;
  std::map<std::pair<int, int>, double> wb;
  for (int k = 0; k < 2000; ++k) {
    const int i = static_cast<int>(gen() % big) + 1, j = static_cast<int>(gen() % big) + 1;
    if (wb.count({i, j})) continue;
    ib.push_back(i);
    jb.push_back(j);
    ab.push_back(k + 0.5);
    wb[{i, j}] = k + 0.5;
  }
  std::vector<int> iwb(big + 1);
  coicsr(big, static_cast<int>(ab.size()), 1, ab, jb, ib, iwb);
  ib.resize(big + 1);
  EXPECT_EQ(csr_entries(big, ib, jb, ab), wb);

  std::vector<int> bad{7}, jbad{1};
  std::vector<double> abad{1.0};
  std::vector<int> iwbad(3);
  bad.resize(3);
  EXPECT_THROW(coicsr(2, 1, 1, abad, jbad, bad, iwbad), std::invalid_argument);
}

TEST(Csort, SortsColumnsWithinRowsAndReturnsThePermutation) {
  // Row 1 sorted, row 2 descending, row 3 empty, row 4 mixed.
  std::vector<int> ia{1, 3, 6, 6, 9};
  std::vector<int> ja{1, 4, 4, 2, 1, 3, 1, 2};
  std::vector<double> a{11, 14, 24, 22, 21, 43, 41, 42};
  std::vector<int> iw(16);
  csort(4, a, ja, ia, iw, true);
  EXPECT_EQ(ia, (std::vector<int>{1, 3, 6, 6, 9}));
  EXPECT_EQ(ja, (std::vector<int>{1, 4, 1, 2, 4, 1, 2, 3}));
  EXPECT_EQ(a, (std::vector<double>{11, 14, 21, 22, 24, 41, 42, 43}));
  EXPECT_EQ(std::vector<int>(iw.begin(), iw.begin() + 8), (std::vector<int>{1, 2, 5, 4, 3, 8, 6, 7}));
  // Sorted already: identity, values untouched when not asked for.
  std::vector<double> b = a;
  csort(4, b, ja, ia, iw, false);
  EXPECT_EQ(std::vector<int>(iw.begin(), iw.begin() + 8), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(ja, (std::vector<int>{1, 4, 1, 2, 4, 1, 2, 3}));
  // More rows than entries: the column pointers and the column-order list
  // would share IWORK; the length needed is asked for.
  std::vector<int> ic{1, 2, 2, 2, 2, 3, 3};
  std::vector<int> jc{6, 1};
  std::vector<double> c{1, 2};
  std::vector<int> short_iw(4);
  EXPECT_THROW(csort(6, c, jc, ic, short_iw, true), std::invalid_argument);
  std::vector<int> iw9(9);
  csort(6, c, jc, ic, iw9, true);
  EXPECT_EQ(jc, (std::vector<int>{6, 1}));
}

TEST(Perm, IdentityRotationAndRestoredSigns) {
  std::vector<double> x{1, 2, 3, 4, 5};
  std::vector<int> id{1, 2, 3, 4, 5};
  dvperm(5, x, id);
  EXPECT_EQ(x, (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(id, (std::vector<int>{1, 2, 3, 4, 5}));
  // One 5-cycle: element j moves to j+1.
  std::vector<int> rot{2, 3, 4, 5, 1};
  dvperm(5, x, rot);
  EXPECT_EQ(x, (std::vector<double>{5, 1, 2, 3, 4}));
  EXPECT_EQ(rot, (std::vector<int>{2, 3, 4, 5, 1}));
  // Several cycles, integer version, against X(PERM(j)) = old X(j).
  std::mt19937 gen(11);
  std::vector<int> perm(40);
  for (int j = 0; j < 40; ++j) perm[j] = j + 1;
  std::shuffle(perm.begin(), perm.end(), gen);
  std::vector<int> ix(40), want(40);
  for (int j = 0; j < 40; ++j) ix[j] = 100 + j;
  for (int j = 0; j < 40; ++j) want[perm[j] - 1] = ix[j];
  const auto p0 = perm;
  ivperm(40, ix, perm);
  EXPECT_EQ(ix, want);
  EXPECT_EQ(perm, p0);
  std::vector<int> badp{1, 3};
  EXPECT_THROW(ivperm(2, ix, badp), std::invalid_argument);
}

TEST(Rand, SequenceReseedAndRepeat) {
  // The recurrence in 64-bit arithmetic as the reference.
  const auto next = [](std::uint64_t x) { return (3146757u * x + 1731u) % 4194304u; };
  EXPECT_EQ(rand(1.0f), 0.0f);  // integer seed: fraction 0, state 0
  EXPECT_EQ(rand(0.0f), 1731.0f / 4194304.0f);
  std::uint64_t x = 1731;
  for (int k = 0; k < 5000; ++k) {
    x = next(x);
    const float r = rand(0.0f);
    ASSERT_EQ(r, static_cast<float>(x) / 4194304.0f) << "step " << k;
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
  }
  EXPECT_EQ(rand(-1.0f), static_cast<float>(x) / 4194304.0f);  // repeats, no advance
  EXPECT_EQ(rand(-3.0f), static_cast<float>(x) / 4194304.0f);
  // Reseed with 0.25: seed 1048576, then the sequence continues from it.
  EXPECT_EQ(rand(0.25f), 0.25f);
  EXPECT_EQ(rand(0.0f), static_cast<float>(next(1048576)) / 4194304.0f);
  EXPECT_EQ(rand(7.25f), 0.25f) << "only the fraction counts";
  // A fraction that rounds up to a whole seed range wraps to 0.
  EXPECT_EQ(rand(std::nextafter(1.0f, 0.0f)), 0.0f);
}

TEST(MachineWords, AssemblyWrapsAt32Bits) {
  int a = 0, a1 = 0;
  i1mcry(a, a1, 0, 0, 5);
  EXPECT_EQ(a1, 0);
  EXPECT_EQ(a, 5);
  i1mcry(a, a1, 1, 2, 3);
  EXPECT_EQ(a1, (1 << 24) + 2);
  EXPECT_EQ(a, static_cast<int>((static_cast<std::uint32_t>(a1) << 24) + 3u));
  EXPECT_EQ(a, (2 << 24) + 3);  // the high word wraps away
  int b = 0, b1 = 0;
  i1mcr1(b, b1, 1, 2, 3);
  EXPECT_EQ(b, a);
  EXPECT_EQ(b1, a1);
  // 127 * 2^24 + 255 then * 2^24 + 255 (the largest integer's words).
  i1mcry(a, a1, 0, 127, 16777215);
  EXPECT_EQ(a, static_cast<int>((127u << 24) + 16777215u));
  fdump();
}

TEST(Dnrm2, ExtremeMagnitudesNeitherOverflowNorUnderflow) {
  // Reference: scale by the largest magnitude in long double.
  const auto ref = [](const std::vector<double>& v) {
    long double m = 0;
    for (double x : v) m = std::max(m, std::fabs(static_cast<long double>(x)));
    if (m == 0) return 0.0;
    long double s = 0;
    for (double x : v) s += (x / m) * (x / m);
    return static_cast<double>(m * std::sqrt(s));
  };
  const double big = std::numeric_limits<double>::max() / 4;
  const double tiny = std::numeric_limits<double>::denorm_min();
  std::vector<std::vector<double>> cases{
      std::vector<double>(1000, 1e300),                    // sum of squares would overflow
      std::vector<double>(1000, 1e-300),                   // squares would underflow
      std::vector<double>(3, big),                         // near the top of the range
      {tiny, 2 * tiny, 0.0, 3 * tiny},                     // subnormal values
      {1e-300, 1e300, 1e-300},                             // small, then large
      {1e300, 1.0, 1e-300, -1e300},                        // large first
      {3.0, -4.0, 8.232e-11, 1.304e19 / 4.0, 12.0},        // at the phase limits
      {0.0, 0.0, 1e-200, -1e-150, 5.0, 1e10, 2e18 / 3.0},  // every phase in turn
  };
  for (const auto& v : cases) {
    const double r = dnrm2_dum(static_cast<int>(v.size()), v, 1);
    EXPECT_TRUE(std::isfinite(r));
    EXPECT_NEAR(r / ref(v), 1.0, 1e-14) << "first value " << v[0] << ", " << v.size() << " values";
  }
  EXPECT_EQ(dnrm2_dum(2, std::vector<double>{1e300, 1e300}, 1), std::sqrt(2.0) * 1e300);
}

// The unit-stride norm sums plainly where the scaled loop would: the same
// value to the last bit as the scaled loop itself (taken through a stride of
// 2), for vectors in and out of the plain range.
TEST(Dnrm2, UnitStrideEqualsTheScaledLoopBitForBit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> mid(900);
  for (std::size_t i = 0; i < mid.size(); ++i) mid[i] = (i % 7 == 0) ? 0.0 : 1e-5 * std::sin(0.37 * i + 0.1);
  std::vector<std::vector<double>> cases{
      mid,                                       // zeros (held nodes) among mid-range values
      {0.0, 0.0, 3.0, 1e-20, 4.0},               // leading zeros, then a tiny value inside the plain sum
      {0.0, 1e-20, 3.0, 4.0},                    // a tiny first nonzero value: scaled
      {8.232e-11, 3.0, 4.0},                     // at the small-value cut: scaled
      {3.0, 1.304e19 / 3.0, 4.0},                // at CUTHI / N: scaled from there
      {3.0, 1.304e19 / 3.0 * 0.999, 4.0},        // just below it: plain
      {0.0, 0.0, 0.0},
      {2.0, nan, 1.0},
      {nan, 2.0},
      {1.0, inf},
  };
  for (const auto& v : cases) {
    const int n = static_cast<int>(v.size());
    std::vector<double> strided(2 * v.size(), 7.0);
    for (std::size_t i = 0; i < v.size(); ++i) strided[2 * i] = v[i];
    const double plain = dnrm2_dum(n, v, 1), scaled = dnrm2_dum(n, strided, 2);
    if (std::isnan(scaled)) {
      EXPECT_TRUE(std::isnan(plain)) << "first value " << v[0];
    } else {
      EXPECT_EQ(plain, scaled) << "first value " << v[0] << ", " << n << " values";
    }
  }
  // The sum a caller formed is taken only where the scaled loop forms it.
  const std::vector<double> v{0.0, 3.0, 4.0}, tiny_first{1e-20, 3.0, 4.0};
  const double hitest = 1.304e19 / 3.0;
  EXPECT_EQ(dnrm2_of_plain_sum(3, v, 36.0), 6.0);
  EXPECT_EQ(dnrm2_of_plain_sum(3, tiny_first, 36.0), dnrm2_dum(3, tiny_first, 1));
  EXPECT_EQ(dnrm2_of_plain_sum(3, v, hitest * hitest), 5.0);
  EXPECT_EQ(dnrm2_of_plain_sum(3, v, std::numeric_limits<double>::infinity()), 5.0);
  EXPECT_EQ(dnrm2_of_plain_sum(3, std::vector<double>(3, 0.0), 36.0), 0.0);
}

TEST(Dcopy, NegativeIncrementReversesAndStridesMatch) {
  const std::vector<double> x{1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<double> y(9, 0.0);
  dcopy_dum(9, x, -1, y, 1);
  EXPECT_EQ(y, (std::vector<double>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
  std::vector<double> z(9, 0.0);
  dcopy_dum(3, x, 3, z, 3);
  EXPECT_EQ(z, (std::vector<double>{1, 0, 0, 4, 0, 0, 7, 0, 0}));
  std::vector<double> s{1, 2, 3, 4, 5, 6, 7};
  dscal_dum(7, 2.0, s, 1);
  EXPECT_EQ(s, (std::vector<double>{2, 4, 6, 8, 10, 12, 14}));
  dscal_dum(3, -1.0, s, -2);
  EXPECT_EQ(s, (std::vector<double>{-2, 4, -6, 8, -10, 12, 14}));
}

}  // namespace
}  // namespace duvo
