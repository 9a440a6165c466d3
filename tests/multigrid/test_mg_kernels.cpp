// Smoothers, boundaries, residuals, restriction and blending, trace and the
// final pass of the multigrid library, on small hand-made levels.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "multigrid/mg_level.h"
#include "multigrid/multigrid.h"
#include "common/errors.h"

namespace duvo {
namespace {

// One or more levels with random couplings (summing to the factor w), a
// random field and source; Sten = 1 inside, a few held points.
class MgKernel : public ::testing::Test {
 protected:
  void make(bool nine, int nx, int ny, int nlev = 1, double w = 1.0, int nb = 1) {
    nine ? mg_init_vars_9pt() : mg_init_vars();
    int nsize = 0;
    gen_level_offsets(nlev, nx, ny, nb, nsize);
    mg_set_subregion(0, nx + 2 * nb - 1, 0, ny + 2 * nb - 1);
    st.assign(nsize, 0.0);
    mg_1st_touch(st);
    mg_set_sor_factor(w);
    mg_set_2d_boundaries(-1, -1, -1, -1);
    mg_select_level(1);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0.2, 1.0);
    const MgLevel a = lev();
    const int nc = nine ? 8 : 4;
    static constexpr int vars[8] = {MG_VFXR, MG_VFXL, MG_VFYR, MG_VFYL, MG_VFXPYP, MG_FVXPYM, MG_FVXMYP, MG_FVXMYM};
    for (int j = 1 - nb; j <= ny + nb; ++j)
      for (int i = 1 - nb; i <= nx + nb; ++i) {
        a(i, j, MG_PHI) = u(rng) - 0.5;
        a(i, j, MG_S) = 0.1 * (u(rng) - 0.5);
        a(i, j, MG_STEN) = 1.0;
        double c[8], sum = 0;
        for (int k = 0; k < nc; ++k) sum += (c[k] = u(rng));
        for (int k = 0; k < nc; ++k) a(i, j, vars[k]) = w * c[k] / sum;
      }
  }
  MgLevel lev(int l = 1) { return MgLevel(mg_level(st, l), work_mgi.nx_l(l), work_mgi.ny_l(l)); }
  std::vector<double> phi() {
    const MgLevel a = lev();
    return {a.var(MG_PHI), a.var(MG_PHI) + a.plane};
  }
  std::vector<double> st;
};

TEST_F(MgKernel, RedBlackHalfSweepUsesOnlyTheOtherColour) {
  make(false, 8, 6);
  const MgLevel a = lev();
  std::vector<double> old = phi();
  const auto o = [&](int i, int j) { return old[(j) * a.ld + i]; };
  sor_rb_iterate(a.p, 1);
  // With w = 1 and Sten = 1 a point of colour 0 becomes S + sum c*PHI of its
  // neighbours' old values; colour 1 then uses the new colour-0 values.
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 8; ++i) {
      if ((i + j) % 2) continue;
      const double want = a(i, j, MG_S) + a(i, j, MG_VFXR) * o(i - 1, j) + a(i, j, MG_VFXL) * o(i + 1, j) +
                          a(i, j, MG_VFYR) * o(i, j - 1) + a(i, j, MG_VFYL) * o(i, j + 1);
      EXPECT_NEAR(a(i, j, MG_PHI), want, 1e-15);
    }
  EXPECT_EQ(work_mgi.iter, 1);
}

TEST_F(MgKernel, HeldPointsKeepTheirValueInEverySmoother) {
  for (int type : {1, 2, 3, 4}) {
    make(type == 4, 8, 8);
    mg_set_iter_type(type);
    const MgLevel a = lev();
    a(3, 4, MG_STEN) = 0.0;
    const double held = a(3, 4, MG_PHI);
    mg_iterate(a.p, 3, 1, 1);
    EXPECT_EQ(a(3, 4, MG_PHI), held) << "type " << type;
    EXPECT_NE(a(4, 4, MG_PHI), phi()[0]);
    if (type == 1) {
      EXPECT_EQ(a(3, 4, MG_ERROR), 0.0);
    }
  }
}

TEST_F(MgKernel, ZeroSweepsOnlyCountWork) {
  make(true, 8, 8);
  const auto before = phi();
  work_mgr8.work_tot = 0.0;
  mg_iterate(lev().p, 0, 1, 4);
  EXPECT_EQ(phi(), before);
  EXPECT_EQ(work_mgi.iter, 0);
  EXPECT_EQ(work_mgr8.work_tot, 0.25);
  for (int k = 0; k < 3; ++k) mg_iterate(lev().p, 2, 2, 4);
  EXPECT_NEAR(work_mgr8.work_tot, 1.0, 1e-15);
  EXPECT_EQ(work_mgi.nsweeps_tot, 0);  // sweeps count on level 1 only
}

TEST_F(MgKernel, ZebraSweepMatchesTheSerialRowOrder) {
  make(true, 12, 9);
  const MgLevel a = lev();
  std::vector<double> ref = phi();
  const auto r = [&](int i, int j) -> double& { return ref[j * a.ld + i]; };
  for (int c = 0; c <= 1; ++c)
    for (int j = 1 + c; j <= 9; j += 2)  // odd rows, then even rows
      for (int i = 1; i <= 12; ++i) {
        const double res = a(i, j, MG_S) - r(i, j) + a(i, j, MG_VFXR) * r(i - 1, j) + a(i, j, MG_VFXL) * r(i + 1, j) +
                           a(i, j, MG_VFYR) * r(i, j - 1) + a(i, j, MG_VFYL) * r(i, j + 1) +
                           a(i, j, MG_VFXPYP) * r(i + 1, j + 1) + a(i, j, MG_FVXPYM) * r(i + 1, j - 1) +
                           a(i, j, MG_FVXMYP) * r(i - 1, j + 1) + a(i, j, MG_FVXMYM) * r(i - 1, j - 1);
        r(i, j) = r(i, j) + res;
      }
  const int saved = omp_get_max_threads(), min_points = mg_parallel_min_points;
  omp_set_num_threads(4);
  mg_parallel_min_points = 0;  // share even this small level among the threads
  mg_sor_strip_iterate_9pt(a.p, 1);
  omp_set_num_threads(saved);
  mg_parallel_min_points = min_points;
  EXPECT_EQ(phi(), ref);
}

TEST_F(MgKernel, SmoothersGiveTheSameResultForAnyThreadCount) {
  const int saved = omp_get_max_threads(), min_points = mg_parallel_min_points;
  mg_parallel_min_points = 0;
  for (int type : {1, 3, 4}) {
    std::vector<double> out[2];
    for (int t : {1, 8}) {
      omp_set_num_threads(t);
      make(type == 4, 20, 14);
      mg_set_iter_type(type);
      mg_iterate(lev().p, 3, 1, 1);
      out[t == 8] = phi();
    }
    EXPECT_EQ(out[0], out[1]) << "type " << type;
  }
  omp_set_num_threads(saved);
  mg_parallel_min_points = min_points;
}

TEST_F(MgKernel, JacobiSweepsUseTheWholeOldLevel) {
  make(false, 6, 5);
  mg_set_iter_type(1);
  const MgLevel a = lev();
  std::vector<double> ref = phi();
  for (int s = 0; s < 2; ++s) {
    const std::vector<double> old = ref;
    const auto o = [&](int i, int j) { return old[j * a.ld + i]; };
    for (int j = 1; j <= 5; ++j)
      for (int i = 1; i <= 6; ++i)
        ref[j * a.ld + i] = o(i, j) + (a(i, j, MG_S) - o(i, j) + a(i, j, MG_VFXR) * o(i - 1, j) +
                                       a(i, j, MG_VFXL) * o(i + 1, j) + a(i, j, MG_VFYR) * o(i, j - 1) +
                                       a(i, j, MG_VFYL) * o(i, j + 1));
  }
  mg_iterate(a.p, 2, 1, 1);
  EXPECT_EQ(phi(), ref);
  EXPECT_EQ(work_mgi.iter, 2);
  // The Jacobi pass knows no 9-point stencil.
  make(true, 6, 5);
  mg_set_iter_type(1);
  EXPECT_THROW(mg_iterate(lev().p, 1, 1, 1), RunStop);
}

TEST_F(MgKernel, PeriodicSweepWrapsAroundASingleColumn) {
  make(false, 1, 4);
  const MgLevel a = lev();
  const double p0 = a(1, 1, MG_PHI), p4 = a(1, 4, MG_PHI), p2 = a(1, 2, MG_PHI);
  const double r = a(1, 1, MG_S) - p0 + a(1, 1, MG_VFYR) * p4 + a(1, 1, MG_VFYL) * p2 + a(1, 1, MG_VFXR) * p0 +
                   a(1, 1, MG_VFXL) * p0;
  sor_iterate(a.p);
  EXPECT_EQ(a(1, 1, MG_PHI), p0 + r);
}

TEST_F(MgKernel, BoundaryTypes) {
  make(false, 4, 3, 1, 1.0, 2);
  const MgLevel a = lev();
  a(-1, -1, MG_PHI) = 42.0;  // a corner ghost
  // Periodic on the high x side only: nothing on either x side.
  const double g0 = a(0, 2, MG_PHI), g5 = a(5, 2, MG_PHI);
  mg_set_2d_boundaries(1, 0, -1, -1);
  work_mgi.ibtype(1, 1) = -1;
  mg_boundaries(a.var(MG_PHI), MG_PHI);
  EXPECT_EQ(a(0, 2, MG_PHI), g0);
  EXPECT_EQ(a(5, 2, MG_PHI), g5);
  // Periodic on the low x side fills both.
  mg_set_2d_boundaries(0, -1, -1, -1);
  mg_boundaries(a.var(MG_PHI), MG_PHI);
  EXPECT_EQ(a(0, 2, MG_PHI), a(4, 2, MG_PHI));
  EXPECT_EQ(a(-1, 2, MG_PHI), a(3, 2, MG_PHI));
  EXPECT_EQ(a(5, 2, MG_PHI), a(1, 2, MG_PHI));
  // Mirror with a two-cell ghost layer.
  mg_set_2d_boundaries(1, 1, 1, 1);
  mg_boundaries(a.var(MG_PHI), MG_PHI);
  EXPECT_EQ(a(0, 2, MG_PHI), a(1, 2, MG_PHI));
  EXPECT_EQ(a(-1, 2, MG_PHI), a(2, 2, MG_PHI));
  EXPECT_EQ(a(3, 4, MG_PHI), a(3, 3, MG_PHI));
  // Fixed values; corners never written.
  mg_set_boundaries({2, 2, 2, 2}, {5, 6, 7, 8});
  mg_boundaries(a.var(MG_PHI), MG_PHI);
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(a(-1, j, MG_PHI) + a(0, j, MG_PHI), 10.0);
  EXPECT_EQ(a(2, 5, MG_PHI), 8.0);
  EXPECT_EQ(a(-1, -1, MG_PHI), 42.0);
  // A row range that misses the bottom or the top row leaves those ghosts.
  a(2, 0, MG_PHI) = -1;
  a(2, 4, MG_PHI) = -1;
  mg_boundaries_par(a.var(MG_PHI), MG_PHI, 2, 2);
  EXPECT_EQ(a(2, 0, MG_PHI), -1);
  EXPECT_EQ(a(2, 4, MG_PHI), -1);
}

TEST_F(MgKernel, ResidualNormsAndRelativeDifference) {
  make(false, 4, 4);
  const MgLevel a = lev();
  for (int j = 0; j <= 5; ++j)
    for (int i = 0; i <= 5; ++i) a(i, j, MG_PHI) = 0.0;
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 4; ++i) a(i, j, MG_S) = -1.0;
  double rmax = 1, rrms = 0;
  mg_get_residual_max_rms(a.p, rmax, rrms);
  EXPECT_EQ(rmax, 0.0);  // signed maximum: all residuals negative
  EXPECT_DOUBLE_EQ(rrms, 1.0);
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 4; ++i) a(i, j, MG_S) = 0.0;
  a(2, 3, MG_S) = 3.0;
  mg_get_residual_max_rms(a.p, rmax, rrms);
  EXPECT_EQ(rmax, 3.0);
  EXPECT_DOUBLE_EQ(rrms, 3.0 / 4.0);

  FArray<double, 0, 3, 0, 2> x{}, y{};
  EXPECT_EQ(mg_max_diff(std::as_const(x).view(), std::as_const(y).view(), 0, 3, 0, 2), 0.0);
  x(1, 1) = 1.0;
  y(1, 1) = -1.0;
  EXPECT_DOUBLE_EQ(mg_max_diff(std::as_const(x).view(), std::as_const(y).view(), 0, 3, 0, 2), 2.0e10);
  EXPECT_EQ(mg_max_diff(std::as_const(x).view(), std::as_const(y).view(), 0, 3, 2, 1), 0.0);
  x(2, 2) = NAN;
  EXPECT_DOUBLE_EQ(mg_max_diff(std::as_const(x).view(), std::as_const(y).view(), 0, 3, 0, 2), 2.0e10);
}

TEST_F(MgKernel, ResidualStaysInTheActiveRegionAndZeroingKeepsGhosts) {
  make(true, 8, 8);
  work_mgi.nxa = 5;
  work_mgi.nya = 4;
  const MgLevel a = lev();
  a(6, 2, MG_ERROR) = 9.0;
  a(2, 5, MG_ERROR) = 9.0;
  calc_residual1(a.p);
  EXPECT_EQ(a(6, 2, MG_ERROR), 9.0);
  EXPECT_EQ(a(2, 5, MG_ERROR), 9.0);
  EXPECT_NE(a(5, 4, MG_ERROR), 9.0);
  const double ghost = a(0, 3, MG_PHI);
  set_to_zero(a.p);
  EXPECT_EQ(a(8, 8, MG_PHI), 0.0);
  EXPECT_EQ(a(0, 3, MG_PHI), ghost);
}

TEST_F(MgKernel, UniformBlockBlendsToQuarterCouplings) {
  const double w = 1.6, wc = 1.1;
  make(false, 4, 4, 2, w);
  work_mgr8.omega(2) = wc;
  const MgLevel f = lev(1);
  for (int j = 0; j <= 5; ++j)
    for (int i = 0; i <= 5; ++i) {
      for (int v = MG_VFXR; v <= MG_VFYL; ++v) f(i, j, v) = w / 4;
      f(i, j, MG_ERROR) = i + 10.0 * j;
    }
  mg_blend_factors_all(st);
  const MgLevel c = lev(2);
  for (int v = MG_VFXR; v <= MG_VFYL; ++v) EXPECT_DOUBLE_EQ(c(1, 1, v), wc / 4);
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 4; ++i) EXPECT_DOUBLE_EQ(f(i, j, MG_WEIGHT), wc / w);
  mg_select_level(2);
  mg_blend_fld(c.p, f.p);
  EXPECT_DOUBLE_EQ(c(2, 1, MG_S), wc / w * (13 + 14 + 23 + 24));
}

TEST_F(MgKernel, OperatorWeightsFollowTheCouplingRatios) {
  make(false, 2, 2, 2, 1.0);
  const MgLevel f = lev(1);
  // One block: VFxL(1,1)/VFxR(2,1) = 2, VFyL/VFyR = 3 up both columns.
  f(1, 1, MG_VFXL) = 0.4;
  f(2, 1, MG_VFXR) = 0.2;
  for (int i = 1; i <= 2; ++i) {
    f(i, 1, MG_VFYL) = 0.3;
    f(i, 2, MG_VFYR) = 0.1;
  }
  mg_select_level(2);
  mg_gen_weights(f.p, 1, 1);
  const double w[4] = {1, 2, 3, 6}, t = 12;
  EXPECT_DOUBLE_EQ(f(1, 1, MG_WEIGHT), w[0] / t);
  EXPECT_DOUBLE_EQ(f(2, 1, MG_WEIGHT), w[1] / t);
  EXPECT_DOUBLE_EQ(f(1, 2, MG_WEIGHT), w[2] / t);
  EXPECT_DOUBLE_EQ(f(2, 2, MG_WEIGHT), w[3] / t);
  // A zero divisor inside the block keeps the weight instead of dividing by 0.
  f(2, 1, MG_VFXR) = 0.0;
  mg_gen_weights(f.p, 1, 1);
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 2; ++i) EXPECT_TRUE(std::isfinite(f(i, j, MG_WEIGHT)));
}

TEST_F(MgKernel, ZeroCoarseFactorNormalisesToPointNine) {
  make(true, 8, 8, 2, 1.0);
  work_mgr8.omega(2) = 0.0;
  mg_blend_factors_all(st);
  const MgLevel c = lev(2);
  double sum = 0;
  for (int v : {MG_VFXR, MG_VFXL, MG_VFYR, MG_VFYL, MG_VFXPYP, MG_FVXPYM, MG_FVXMYP, MG_FVXMYM}) sum += c(2, 3, v);
  EXPECT_NEAR(sum, 0.9, 1e-15);
}

TEST_F(MgKernel, CoarseStencilIsTheBlockMinimumCappedAtOne) {
  make(false, 4, 4, 2);
  const MgLevel f = lev(1);
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 4; ++i) f(i, j, MG_STEN) = 2.0;
  f(4, 4, MG_STEN) = 0.0;
  mg_select_level(2);
  mg_blend_stencil(lev(2).p, f.p);
  EXPECT_EQ(lev(2)(1, 1, MG_STEN), 1.0);
  EXPECT_EQ(lev(2)(2, 2, MG_STEN), 0.0);
}

TEST_F(MgKernel, CoarseActiveSizesDownToOnePoint) {
  make(false, 128, 128, 7);
  mg_set_subregion(0, 76, 0, 66);  // 75 x 65 active points
  mg_blend_factors_all(st);
  const int nx[] = {75, 37, 18, 9, 4, 2, 1}, ny[] = {75 - 10, 32, 16, 8, 4, 2, 1};
  for (int l = 1; l <= 7; ++l) {
    EXPECT_EQ(work_mgi.nxa_l(l), nx[l - 1]) << l;
    EXPECT_EQ(work_mgi.nya_l(l), ny[l - 1]) << l;
  }
  EXPECT_EQ(work_mgi.nx, 128);  // level 1 selected again
}

TEST_F(MgKernel, ResetWithTheSameFactorChangesNothing) {
  make(true, 8, 8, 3, 1.3);
  mg_blend_factors_all(st);
  const std::vector<double> before = st;
  mg_reset_sor_factors_9pt(1.3, st);
  EXPECT_EQ(st, before);
  mg_reset_sor_factors_9pt(2.6, st);
  EXPECT_DOUBLE_EQ(lev(1)(3, 3, MG_S), 2 * before[mg_level(st, 1) - st.data() + 2 * lev(1).plane + 3 * 10 + 3]);
}

TEST_F(MgKernel, TraceRecordsTheFirstProbeOnly) {
  make(false, 6, 6);
  trace_com_data.trace_ref = -1.0;
  mg_iterate(lev().p, 1, 1, 1);
  EXPECT_EQ(trace_com_data.trace_ref, -1.0);  // itrace 0: no probe
  mg_set_trace_verbosity(3);
  const MgLevel a = lev();
  double m = 0;
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) m = std::max(m, a(i, j, MG_STEN) * residual5(a, i, j, 1.0));
  mg_iterate(a.p, 2, 1, 1);
  EXPECT_EQ(trace_com_data.trace_ref, m);  // the probe before the sweeps
  mg_reset_trace(a.p);
  EXPECT_LT(trace_com_data.trace_ref, m);
  // All residuals negative measure 0.
  for (int j = 0; j <= 7; ++j)
    for (int i = 0; i <= 7; ++i) a(i, j, MG_PHI) = 0.0, a(i, j, MG_S) = -1.0;
  mg_reset_trace(a.p);
  EXPECT_EQ(trace_com_data.trace_ref, 0.0);
  mg_set_trace_verbosity(0);
}

TEST_F(MgKernel, FinishCountsOneUnitOfWorkPerCall) {
  make(true, 8, 8);
  work_mgi.ivar_u = 5;  // left over by a caller: reset to the solution
  work_mgr8.work_tot = 0.0;
  const auto before = phi();
  mg_finish(0, st);
  EXPECT_EQ(phi(), before);
  EXPECT_EQ(work_mgr8.work_tot, 1.0);
  EXPECT_EQ(work_mgi.ivar_u, MG_PHI);
  mg_finish(3, st);
  EXPECT_EQ(work_mgr8.work_tot, 2.0);
  EXPECT_EQ(work_mgi.nsweeps_tot, 3);
  EXPECT_EQ(work_mgi.iter, 3);
  EXPECT_NE(phi(), before);
}

}  // namespace
}  // namespace duvo
