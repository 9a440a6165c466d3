// Level hierarchy, storage layout, the set/get interface and the cycle lists
// of the multigrid library.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "multigrid/multigrid.h"
#include "common/errors.h"
#include "mg_problem.h"

namespace duvo {
namespace {

// Checks that multigrid levels are sized, stored, filled and visited in the expected order. The
// level tables, relaxation factors and cycle list live in shared globals (work_mgi, work_mgr8,
// work_mgc), so a test that depends on them first calls an initialiser, which fixes the number of
// variables per point. Generating the offsets comes next, then setting the active subregion, and
// only then can storage be touched or loaded. The last fixture loads a whole problem and runs
// cycles on it, comparing the counters, the field or the stop raised.
TEST(MgLevels, SmallestPowerOfTwoMesh) {
  struct Case {
    int n, m, k;
  };
  // The mesh size is the smallest power of two not below n, but at least 2, and k is its exponent:
  // 64 stays 64 with k = 6, while 65 needs 128 with k = 7.
  for (const auto& c : {Case{1, 2, 1}, Case{2, 2, 1}, Case{3, 4, 2}, Case{64, 64, 6}, Case{65, 128, 7}}) {
    int m = 0, k = 0;
    mg_calc_min_mesh_1d(c.n, m, k);
    EXPECT_EQ(m, c.m) << c.n;
    EXPECT_EQ(k, c.k) << c.n;
  }
  int mx = 0, my = 0, k = 0;
  // Each direction is rounded up on its own, 74 to 128 = 2^7 and 20 to 32 = 2^5. The returned k is
  // the smaller exponent, since the shorter side limits the halvings.
  mg_calc_min_mesh_2d(74, 20, mx, my, k);
  EXPECT_EQ(mx, 128);
  EXPECT_EQ(my, 32);
  EXPECT_EQ(k, 5);
}

TEST(MgLevels, OffsetsOfThreeLevelsWithThirteenVariables) {
  mg_init_vars_9pt();
  int nsize = 0;
  gen_level_offsets(3, 64, 32, 1, nsize);
  const auto& g = work_mgi;
  EXPECT_EQ(nsize, 40960);
  EXPECT_EQ(g.maxvsize, 40960);
  // A level has (nx + 2) * (ny + 2) points per variable, so level 1 has 66 * 34 = 2244. Thirteen
  // variables take 29172 words, padded to 29 * 1024 = 29696, which puts level 2 at the 1-based
  // offset 29697.
  const int isize[] = {2244, 612, 180}, ioff[] = {1, 29697, 37889, 40961}, nx[] = {64, 32, 16}, ny[] = {32, 16, 8};
  for (int l = 1; l <= 3; ++l) {
    EXPECT_EQ(g.isize_l(l), isize[l - 1]);
    EXPECT_EQ(g.nx_l(l), nx[l - 1]);
    EXPECT_EQ(g.ny_l(l), ny[l - 1]);
    EXPECT_EQ((g.ioffset(l) - 1) % 1024, 0);
  }
  // The entry after the last level is filled too and points one past the storage, 40961 for a size
  // of 40960.
  for (int l = 1; l <= 4; ++l) EXPECT_EQ(g.ioffset(l), ioff[l - 1]);
  EXPECT_EQ(g.nx, 64);
  EXPECT_EQ(g.ny, 32);
  // Odd sizes truncate; zero levels need no storage.
  gen_level_offsets(4, 10, 10, 1, nsize);
  EXPECT_EQ(g.nx_l(2), 5);
  EXPECT_EQ(g.nx_l(3), 2);
  EXPECT_EQ(g.nx_l(4), 1);
  gen_level_offsets(0, 10, 10, 1, nsize);
  EXPECT_EQ(nsize, 0);
  mg_check_capacity(0);  // fits: no stop
  EXPECT_THROW(gen_level_offsets(100, 10, 10, 1, nsize), RunStop);
}

TEST(MgLevels, DeliveredStorageHoldsTheDeepestHierarchyOfTheLargestMesh) {
  // The largest region of the (0:81, -5:71) node arrays has 80 x 75 interior
  // nodes: a 128 x 128 finest level and 6 levels down to 4 x 4.
  int nsize = 0;
  mg_init_vars();
  // The same mesh is sized twice because the need depends on the variable count set by the
  // initialiser: nine per point here, thirteen after mg_init_vars_9pt.
  gen_level_offsets(6, 128, 128, 1, nsize);
  EXPECT_EQ(nsize, ISORMGDIM1);
  mg_init_vars_9pt();
  gen_level_offsets(6, 128, 128, 1, nsize);
  EXPECT_EQ(nsize, ISORMGDIM2);
  mg_check_capacity(work_mgr8.store9.size());
  EXPECT_EQ(work_mgr8.store9.size(), static_cast<std::size_t>(ISORMGDIM2));
}

TEST(MgLevels, ActiveSizesOfTheSubregion) {
  mg_init_vars_9pt();
  int nsize = 0;
  gen_level_offsets(3, 128, 128, 1, nsize);
  mg_set_subregion(0, 75, -5, 70);
  // The bounds include the boundary nodes: 0 to 75 is 76 nodes and 74 interior ones, as is -5 to
  // 70. Each coarser level halves that with truncation, 74 to 37 to 18.
  const int want[] = {74, 37, 18};
  for (int l = 1; l <= 3; ++l) {
    EXPECT_EQ(work_mgi.nxa_l(l), want[l - 1]);
    EXPECT_EQ(work_mgi.nya_l(l), want[l - 1]);
  }
}

TEST(MgLevels, InitialiserResetsFactorsAndCycleButKeepsCounters) {
  work_mgi.nsolves = 7;
  work_mgi.ncycles_sum = 5;
  work_mgi.nsolves_tune = 3;
  work_mgi.ncycle = 12;
  // Moves the factors away from their default, so that the check below can tell a reset from
  // values that were there already.
  mg_set_sor_factor(1.7);
  mg_init_vars();
  EXPECT_EQ(work_mgi.nvar, 9);
  EXPECT_EQ(work_mgi.nstencil, 5);
  EXPECT_EQ(work_mgi.iter_type, 3);
  EXPECT_EQ(work_mgi.ncycle, -1);
  // This is 0.95 rounded to single precision and widened to double; a literal 0.95 would fail the
  // exact comparison.
  for (int l = 0; l <= MG_MAXLEVELS; ++l) ASSERT_EQ(work_mgr8.omega(l), 0.949999988079071);
  EXPECT_EQ(work_mgi.nsolves, 7);
  EXPECT_EQ(work_mgi.ncycles_sum, 5);
  EXPECT_EQ(work_mgi.nsolves_tune, 3);
  EXPECT_TRUE(work_mgc.names(9) == "Weight");
  EXPECT_TRUE(work_mgc.names(10) == "");
  mg_init_vars_9pt();
  EXPECT_EQ(work_mgi.nvar, 13);
  EXPECT_TRUE(work_mgc.names(11) == "FVxpym");
  FString<4> four;
  mg_get_var_name(13, four);
  EXPECT_TRUE(four == "FVxm");
}

TEST(MgLevels, FirstTouchZeroesEveryLevel) {
  mg_init_vars_9pt();
  int nsize = 0;
  gen_level_offsets(3, 16, 8, 1, nsize);
  mg_set_subregion(0, 17, 0, 9);
  // A nonzero fill makes both outcomes visible: words that were cleared and words that were left
  // alone.
  std::vector<double> st(nsize, 7.0);
  mg_1st_touch(st);
  for (int l = 1; l <= 3; ++l) {
    // Offsets count from 1 and the vector from 0, hence the - 1. Level 1 is 18 * 10 = 180 points,
    // so 2340 words are cleared out of a padded 3072, and word 2340 must still hold 7.
    const int first = work_mgi.ioffset(l) - 1, words = 13 * work_mgi.isize_l(l);
    for (int w = first; w < first + words; ++w) ASSERT_EQ(st[w], 0.0) << "level " << l;
    EXPECT_EQ(st[first + words], 7.0);  // the padding up to 1024 words is no part of the level
  }
  EXPECT_EQ(work_mgi.nx, 16);  // level 1 current again
}

// A 128 x 128 level loaded over the region (0, 75, -5, 70).
class MgInterface : public ::testing::Test {
 protected:
  void SetUp() override {
    mg_init_vars_9pt();
    int nsize = 0;
    gen_level_offsets(1, 128, 128, 1, nsize);
    mg_set_subregion(0, 75, -5, 70);
    st.assign(nsize, 0.0);
    mg_1st_touch(st);
    for (int j = -5; j <= 71; ++j)
      for (int i = 0; i <= 81; ++i) f(i, j) = 1000.0 * i + j;
  }
  // Reads level 1 only, which starts at word 0. Points run from 0 to 129 in both directions with i
  // fastest, and v counts from 1.
  double level(int i, int j, int v) {
    const int ld = 130;
    return st[(v - 1) * 130 * 130 + j * ld + i];
  }
  std::vector<double> st;
  PotentialArray<double> f;
};

TEST_F(MgInterface, LevelPointsMapOntoClampedCallerNodes) {
  mg_set_field(std::as_const(f).view(), 0, 75, -5, 70, st);
  // Level point (0, 0) is the region's lower corner, so level j is the caller's j + 5.
  EXPECT_EQ(level(0, 0, MG_PHI), f(0, -5));
  EXPECT_EQ(level(74, 74, MG_PHI), f(74, 69));
  // The level is wider than the region; points past its last node repeat that node's value, here i
  // = 75.
  for (int i : {76, 100, 129}) EXPECT_EQ(level(i, 10, MG_PHI), f(75, 5));
  for (int j : {76, 129}) EXPECT_EQ(level(3, j, MG_PHI), f(3, 70));
  PotentialArray<double> back;
  mg_get_field(back.view(), 0, 75, -5, 70, st);
  for (int j = -5; j <= 70; ++j)
    for (int i = 0; i <= 75; ++i) ASSERT_EQ(back(i, j), f(i, j));
  EXPECT_EQ(back(76, 0), 0.0);  // outside the region: untouched
}

TEST_F(MgInterface, ZeroCouplingSumsGetAShareOfTheFinestFactor) {
  PotentialArray<double> zero;
  mg_set_sor_factor(1.6);
  work_mgr8.omega(0) = 0.5;  // the current factor plays no part
  mg_set_factors(std::as_const(zero).view(), std::as_const(zero).view(), std::as_const(zero).view(), std::as_const(zero).view(), 0, 75, -5, 70, st);
  // With no coupling to scale, the four neighbours share level 1's factor equally, 1.6 / 4 = 0.4;
  // with eight neighbours each gets 0.2.
  EXPECT_EQ(level(5, 5, MG_VFXR), 0.25 * 1.6);
  EXPECT_EQ(level(5, 5, MG_STEN), 1.0);
  std::array<MgConstField, 8> eight;
  eight.fill(std::as_const(zero).view());
  mg_set_factors_9pt(eight, 0, 75, -5, 70, st);
  EXPECT_EQ(level(5, 5, MG_FVXMYM), 0.125 * 1.6);
  // Caller order IP, IM, JP, JM lands on VFxL, VFxR, VFyL, VFyR.
  PotentialArray<double> a1, a2, a3, a4;
  a1.fill(1);
  a2.fill(2);
  a3.fill(3);
  a4.fill(4);
  mg_set_factors(std::as_const(a1).view(), std::as_const(a2).view(), std::as_const(a3).view(), std::as_const(a4).view(), 0, 75, -5, 70, st);
  // A nonzero sum is stored as given: 1 to 4 add up to 10 and are not rescaled.
  EXPECT_EQ(level(5, 5, MG_VFXL), 1);
  EXPECT_EQ(level(5, 5, MG_VFXR), 2);
  EXPECT_EQ(level(5, 5, MG_VFYL), 3);
  EXPECT_EQ(level(5, 5, MG_VFYR), 4);
}

TEST(MgParameters, PerLevelFactorsAndBoundaryTypes) {
  mg_init_vars_9pt();
  std::array<double, MG_MAXLEVELS> f{};
  f[0] = 1.5;
  f[3] = 1.2;
  mg_set_sor_factors(f);
  EXPECT_EQ(work_mgr8.omega(0), 1.5);
  // A zero entry takes the factor of the nearest finer level that has one. f[0] is level 1 and
  // serves levels 1 to 3; f[3] is level 4 and serves the rest.
  for (int l = 1; l <= 3; ++l) EXPECT_EQ(work_mgr8.omega(l), 1.5);
  for (int l = 4; l <= 100; ++l) ASSERT_EQ(work_mgr8.omega(l), 1.2);
  mg_set_boundaries({2, 1, 0, 2}, {1, 2, 3, 4});
  // Second index 1 keeps the types as passed. The others checked hold 1 where 2 was given, while 0
  // and 1 stay.
  const int phi[] = {2, 1, 0, 2}, other[] = {1, 1, 0, 1};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(work_mgi.ibtype(k, 1), phi[k - 1]);
    EXPECT_EQ(work_mgi.ibtype(k, 2), other[k - 1]);
    EXPECT_EQ(work_mgi.ibtype(k, 100), other[k - 1]);
  }
  EXPECT_EQ(work_mgr8.bval(3), 3.0);
}

std::vector<int> cycle_of(std::string_view name, int nlev) {
  std::vector<int> levels(100, 0);
  int n = 0;
  mg_gen_cycle(name, nlev, n, levels);
  // A negative count must become an empty list, because resize would turn it into a huge unsigned
  // size.
  levels.resize(n < 0 ? 0 : n);
  return levels;
}

TEST(MgCycles, NamedCycleLists) {
  using V = std::vector<int>;
  EXPECT_EQ(cycle_of("V", 4), (V{1, 2, 3, 4, 3, 2, 1}));
  EXPECT_EQ(cycle_of("TV", 4), (V{2, 3, 4, 3, 2, 1}));
  // The digit names the level at which the W cycle turns back down. That level appears twice in a
  // row, once ending the climb and once starting the next descent; W5 on one level and W9 on two
  // fall back to the plain V.
  EXPECT_EQ(cycle_of("W2", 4), (V{1, 2, 3, 4, 3, 2, 2, 3, 4, 3, 2, 1}));
  EXPECT_EQ(cycle_of("W3", 4), (V{1, 2, 3, 4, 3, 3, 4, 3, 2, 1}));
  EXPECT_EQ(cycle_of("V", 1), (V{1, 1}));
  EXPECT_EQ(cycle_of("TV", 1), (V{1}));
  EXPECT_EQ(cycle_of("W5", 1), (V{1, 1}));
  EXPECT_EQ(cycle_of("W9", 2), (V{1, 2, 1}));
  EXPECT_EQ(cycle_of("V", 0), (V{1}));
  EXPECT_EQ(cycle_of("TV", 0), (V{}));
  mg_init_vars_9pt();
  mg_set_cycle("V", 3, 5);
  EXPECT_EQ(work_mgi.ncycle, 5);
  EXPECT_EQ(work_mgi.nsweeps(5), 5);
}

TEST(MgCycles, CycleNotSetStops) {
  mg_init_vars_9pt();
  std::vector<double> st(1);
  EXPECT_THROW(mg_run_cycle(st), RunStop);
}

// A small loaded 9-point problem with three levels.
class MgCycleRun : public ::testing::Test {
 protected:
  void SetUp() override {
    test::reset_mg_counters();
    st = pb.storage(3);
    mg_load_problem(1.0, 3, pb.problem(1e-9), st);
    mg_reset_sor_factors_9pt(1.0, st);
  }
  test::PoissonProblem pb{15, 15, true};
  std::vector<double> st;
};

TEST_F(MgCycleRun, ExplicitCycleCountsSweepsAndWork) {
  const int lev[] = {1, 2, 1}, sw[] = {2, 4, 2};
  mg_set_cycle_explicit(3, lev, sw);
  // Starting from zero makes the totals those of this one cycle; iter is then the sum of all
  // sweeps, 2 + 4 + 2 = 8.
  work_mgi.iter = 0;
  work_mgi.nsweeps_tot = 0;
  work_mgr8.work_tot = 0.0;
  mg_run_cycle(st);
  EXPECT_EQ(work_mgi.iter, 8);
  EXPECT_EQ(work_mgi.nsweeps_tot, 4);
  EXPECT_NEAR(work_mgr8.work_tot, 1.0, 1e-15);
  EXPECT_EQ(work_mgi.nx, 16);  // ends on level 1
}

TEST_F(MgCycleRun, TvCycleRestrictsBeforeSmoothingTheFinestLevel) {
  // A TV cycle whose only smoothing is on level 2 changes level 1 by the
  // prolonged correction alone: constant over each 2 x 2 block.
  const int lev[] = {2, 1}, sw[] = {3, 0};
  mg_set_cycle_explicit(2, lev, sw);
  // The copy keeps the starting field, since mg_get_field overwrites pb.phi with the result.
  test::PoissonProblem before = pb;
  mg_run_cycle(st);
  mg_get_field(pb.phi.view(), 0, 16, 0, 16, st);
  // Coarse point ic covers fine points 2 * ic - 1 and 2 * ic. Stopping at 7 covers fine points 1
  // to 14; point 15 would pair with boundary node 16.
  for (int jc = 1; jc <= 7; ++jc)
    for (int ic = 1; ic <= 7; ++ic) {
      const double d = pb.phi(2 * ic - 1, 2 * jc - 1) - before.phi(2 * ic - 1, 2 * jc - 1);
      EXPECT_NE(d, 0.0);
      EXPECT_DOUBLE_EQ(pb.phi(2 * ic, 2 * jc) - before.phi(2 * ic, 2 * jc), d);
    }
}

TEST_F(MgCycleRun, StepsThatSkipALevelOrLeaveTheHierarchyStop) {
  const int skip[] = {1, 3, 1}, out[] = {1, 2, 3, 4}, sw[] = {1, 1, 1, 1};
  // Setting the list succeeds even with a bad step; the stop comes when the cycle runs. Only a
  // list longer than MG_MAXSTEPS is refused while being set.
  mg_set_cycle_explicit(3, skip, sw);
  EXPECT_THROW(mg_run_cycle(st), RunStop);
  mg_set_cycle_explicit(4, out, sw);
  EXPECT_THROW(mg_run_cycle(st), RunStop);
  std::vector<int> long_list(MG_MAXSTEPS + 1, 1);
  EXPECT_THROW(mg_set_cycle_explicit(MG_MAXSTEPS + 1, long_list, long_list), RunStop);
}

}  // namespace
}  // namespace duvo
