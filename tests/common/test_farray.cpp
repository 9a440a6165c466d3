/*
 * Checks the fixed, dynamic and view array types for Fortran index bounds, column-major storage
 * and zeroed start. Sections and views are tested by writing through one object and reading
 * through another, which shows that they share storage.
 */
#include <gtest/gtest.h>

#include "common/farray.h"
#include "jexa.h"

namespace duvo {
namespace {

// The first dimension runs from -2 to 3, six elements, so a step in the second index moves 6
// places. a(3, 4) therefore lies at 5 + 4 * 6 = 29, the last of 30.
TEST(FArray, ColumnMajorWithFortranBounds) {
  static FArray<int, -2, 3, 0, 4> a;
  EXPECT_EQ(a.size(), 6u * 5u);
  EXPECT_EQ(a.lbound(1), -2);
  EXPECT_EQ(a.ubound(2), 4);
  a(-2, 0) = 1;
  a(-1, 0) = 2;
  a(-2, 1) = 3;
  a(3, 4) = 4;
  EXPECT_EQ(a.data()[0], 1);
  EXPECT_EQ(a.data()[1], 2);  // first index fastest
  EXPECT_EQ(a.data()[6], 3);
  EXPECT_EQ(a.data()[29], 4);
}

TEST(FArray, MeshArrayShape) {
  static MeshArray<float> m;
  EXPECT_EQ(m.lbound(1), -5);
  EXPECT_EQ(m.ubound(1), 80);
  EXPECT_EQ(m.lbound(2), -5);
  EXPECT_EQ(m.ubound(2), 70);
  EXPECT_EQ(m.size(), 86u * 76u);
  static PotentialArray<double> p;
  EXPECT_EQ(p.extent(1), 82);
  EXPECT_EQ(p.extent(2), 77);
  static NodeArray<double> n;
  EXPECT_EQ(n.extent(1), 77);
  EXPECT_EQ(n.extent(2), 67);
}

// Element values encode their indices as 100k + 10j + i. Fixing k = 3 makes plane(2, 3) equal 332,
// and then fixing j = 2 makes row(0) equal 320.
TEST(FArray, LastIndexSectionIsAView) {
  static FArray<double, 0, 2, 1, 3, 1, 4> a;
  for (int k = 1; k <= 4; ++k)
    for (int j = 1; j <= 3; ++j)
      for (int i = 0; i <= 2; ++i) a(i, j, k) = 100 * k + 10 * j + i;
  auto plane = a.last(3);
  EXPECT_EQ(plane.lbound(1), 0);
  EXPECT_EQ(plane.ubound(2), 3);
  EXPECT_EQ(plane(2, 3), 332);
  plane(1, 1) = -1;
  EXPECT_EQ(a(1, 1, 3), -1);
  auto row = plane.last(2);
  EXPECT_EQ(row(0), 320);
}

// The two lists are lower and upper bounds, so the extents are 4 and 3 and d(4, 1) is the last of
// 12 elements. The view over raw starts at 0, so its upper bound is 4.
TEST(FArray, DynamicArrayAndView) {
  FDynArray<float, 2> d({1, -1}, {4, 1});
  EXPECT_EQ(d.size(), 12u);
  d(4, 1) = 7.0f;
  EXPECT_EQ(d.flat().back(), 7.0f);
  auto v = d.view();
  EXPECT_EQ(v(4, 1), 7.0f);
  std::vector<int> raw(5, 0);
  FView<int, 1> r(std::span<int>(raw), 0);
  r(4) = 9;
  EXPECT_EQ(raw[4], 9);
  EXPECT_EQ(r.ubound(1), 4);
}

TEST(FArray, StartsZeroed) {
  static FArray<double, 1, 10> z;
  for (double x : z) EXPECT_EQ(x, 0.0);
}

#ifdef DUVO_BOUNDS_CHECK
TEST(FArrayDeathTest, OutOfBoundsCaughtInCheckedBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  static MeshArray<float> m;
  volatile int i = 81;
  EXPECT_DEATH(m(i, 0) = 1.0f, "index 81 of dimension 1 outside its bounds \\(-5:80\\)");
  volatile int j = -6;
  EXPECT_DEATH(m(0, j) = 1.0f, "dimension 2");
  FDynArray<int, 1> d({1}, {3});
  volatile int k = 0;
  EXPECT_DEATH(d(k) = 1, "outside its bounds \\(1:3\\)");
  static FArray<int, 1, 2, 1, 3> a;
  EXPECT_DEATH(a.last(4), "dimension 2");
}
#endif

}  // namespace
}  // namespace duvo
