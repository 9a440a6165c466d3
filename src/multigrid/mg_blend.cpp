// Restriction from a fine level to the next coarser one, and the coarse
// equations built from the finest level.
//
// Coarse point (I, J) covers the R x R fine block i = R(I-1)+1..RI,
// j = R(J-1)+1..RJ (R = nratio). The coarse couplings are weighted sums of the
// fine couplings across the block's edges, scaled so that they sum to the
// coarse SOR factor: every level then has the same normalised form, and the
// weights that carried the scaling restrict the fine residual into the coarse
// source in that normalisation. Rows of coarse points are independent, so each
// is handled by one thread and the result does not depend on the thread count.
#include <algorithm>

#include "multigrid/mg_level.h"
#include "multigrid/multigrid.h"

namespace duvo {

namespace {

// The fine level under the current (coarse) one.
MgLevel fine_level(const double* fine) {
  const int r = work_mgi.nratio;
  return MgLevel(const_cast<double*>(fine), r * work_mgi.nx, r * work_mgi.ny);
}

double coarse_factor() {
  const double w = work_mgr8.omega(0);
  return w > 0.0 ? w : 0.9;
}

// The factor pass of the 5-point blending for coarse row J.
void factors_w_row(const MgLevel& c, const MgLevel& f, int jc, double wc) {
  const int r = work_mgi.nratio;
  for (int ic = 1; ic <= work_mgi.nxa; ++ic) {
    const int i0 = r * (ic - 1) + 1, j0 = r * (jc - 1) + 1;
    const int il = i0 + r - 1, jl = j0 + r - 1;
    double a = 0.0, b = 0.0, cs = 0.0, d = 0.0;
    for (int k = 0; k < r; ++k) {
      a += f(i0, j0 + k, MG_VFXR) * f(i0, j0 + k, MG_WEIGHT);
      b += f(il, j0 + k, MG_VFXL) * f(il, j0 + k, MG_WEIGHT);
      cs += f(i0 + k, j0, MG_VFYR) * f(i0 + k, j0, MG_WEIGHT);
      d += f(i0 + k, jl, MG_VFYL) * f(i0 + k, jl, MG_WEIGHT);
    }
    a /= r;
    b /= r;
    cs /= r;
    d /= r;
    const double sum = a + b + cs + d;
    // A block with no coupling across its edges passes no correction.
    const double s = sum != 0.0 ? wc / sum : 0.0;
    c(ic, jc, MG_VFXR) = a * s;
    c(ic, jc, MG_VFXL) = b * s;
    c(ic, jc, MG_VFYR) = cs * s;
    c(ic, jc, MG_VFYL) = d * s;
    for (int jj = j0; jj <= jl; ++jj)
      for (int ii = i0; ii <= il; ++ii) f(ii, jj, MG_WEIGHT) *= s;
  }
}

// The factor pass of the 9-point blending for coarse row J.
void factors_9pt_row(const MgLevel& c, const MgLevel& f, int jc, double wc) {
  const int r = work_mgi.nratio;
  const double q = 1.0 / r;
  for (int ic = 1; ic <= work_mgi.nxa; ++ic) {
    const int i0 = r * (ic - 1) + 1, j0 = r * (jc - 1) + 1;
    const int il = i0 + r - 1, jl = j0 + r - 1;
    double ew = 0.0, ee = 0.0, es = 0.0, en = 0.0;
    for (int k = 0; k < r; ++k) {
      ew += f(i0, j0 + k, MG_VFXR) * f(i0, j0 + k, MG_WEIGHT);
      ee += f(il, j0 + k, MG_VFXL) * f(il, j0 + k, MG_WEIGHT);
      es += f(i0 + k, j0, MG_VFYR) * f(i0 + k, j0, MG_WEIGHT);
      en += f(i0 + k, jl, MG_VFYL) * f(i0 + k, jl, MG_WEIGHT);
    }
    ew *= q;
    ee *= q;
    es *= q;
    en *= q;
    double cpp = 0.0, cpm = 0.0, cmp = 0.0, cmm = 0.0;
    for (int jj = j0; jj <= jl; ++jj)
      for (int ii = i0; ii <= il; ++ii) {
        const double wt = f(ii, jj, MG_WEIGHT);
        cpp += f(ii, jj, MG_VFXPYP) * wt;
        cpm += f(ii, jj, MG_FVXPYM) * wt;
        cmp += f(ii, jj, MG_FVXMYP) * wt;
        cmm += f(ii, jj, MG_FVXMYM) * wt;
      }
    cpp *= q * q;
    cpm *= q * q;
    cmp *= q * q;
    cmm *= q * q;
    const double sum = ew + ee + es + en + cpp + cpm + cmp + cmm;
    const double s = sum != 0.0 ? wc / sum : 0.0;
    c(ic, jc, MG_VFXR) = ew * s;
    c(ic, jc, MG_VFXL) = ee * s;
    c(ic, jc, MG_VFYR) = es * s;
    c(ic, jc, MG_VFYL) = en * s;
    c(ic, jc, MG_VFXPYP) = cpp * s;
    c(ic, jc, MG_FVXPYM) = cpm * s;
    c(ic, jc, MG_FVXMYP) = cmp * s;
    c(ic, jc, MG_FVXMYM) = cmm * s;
    for (int jj = j0; jj <= jl; ++jj)
      for (int ii = i0; ii <= il; ++ii) f(ii, jj, MG_WEIGHT) *= s;
  }
}

// Coarse levels 2..nlevels from level 1, then level 1 selected again.
void rebuild_coarse_levels(std::span<double> storage) {
  auto& g = work_mgi;
  for (int l = 2; l <= g.nlevels; ++l) {
    g.nxa_l(l) = g.nxa_l(l - 1) / g.nratio;
    g.nya_l(l) = g.nya_l(l - 1) / g.nratio;
    mg_check_halving(l);
    mg_select_level(l);
    double* coarse = mg_level(storage, l);
    double* fine = mg_level(storage, l - 1);
    if (g.nstencil == 5)
      mg_blend_factors_w(coarse, fine);
    else
      mg_blend_factors_9pt(coarse, fine);
  }
  mg_select_level(1);
}

}  // namespace

void mg_blend_fld(double* coarse, const double* fine) {
  const auto& g = work_mgi;
  const MgLevel c = current_level(coarse);
  const MgLevel f = fine_level(fine);
  const int r = g.nratio, nxa = g.nxa, nya = g.nya, vs = g.ivar_s, vr = g.ivar_r, vw = g.ivar_w;
#pragma omp parallel for schedule(static) if (mg_threaded(4L * nxa * nya))
  for (int jc = 1; jc <= nya; ++jc)
    for (int ic = 1; ic <= nxa; ++ic) {
      double s = 0.0;
      for (int j = r * (jc - 1) + 1; j <= r * jc; ++j)
        for (int i = r * (ic - 1) + 1; i <= r * ic; ++i) s += f(i, j, vr) * f(i, j, vw);
      c(ic, jc, vs) = s;
    }
}

void mg_blend_const_fld(double* coarse, const double* fine, int v) {
  const auto& g = work_mgi;
  const MgLevel c = current_level(coarse);
  const MgLevel f = fine_level(fine);
  const int r = g.nratio, nx = g.nx, ny = g.ny;
#pragma omp parallel for schedule(static) if (mg_threaded(4L * nx * ny))
  for (int jc = 1; jc <= ny; ++jc)
    for (int ic = 1; ic <= nx; ++ic) {
      double s = 0.0;
      for (int j = r * (jc - 1) + 1; j <= r * jc; ++j)
        for (int i = r * (ic - 1) + 1; i <= r * ic; ++i) s += f(i, j, v);
      c(ic, jc, v) = s / (r * r);
    }
  mg_boundaries(c.var(v), v);
}

void mg_gen_weights(double* fine, int jc1, int jc2) {
  const auto& g = work_mgi;
  const MgLevel f = fine_level(fine);
  const int r = g.nratio;
  // Ratio of two weights along a coupling; a zero divisor keeps the weight.
  const auto step = [](double num, double den) { return den != 0.0 ? num / den : 1.0; };
  for (int jc = jc1; jc <= jc2; ++jc)
    for (int ic = 1; ic <= g.nx; ++ic) {
      const int i0 = r * (ic - 1) + 1, j0 = r * (jc - 1) + 1;
      f(i0, j0, MG_WEIGHT) = 1.0;
      for (int k = 1; k < r; ++k)
        f(i0 + k, j0, MG_WEIGHT) = f(i0 + k - 1, j0, MG_WEIGHT) *
                                   step(f(i0 + k - 1, j0, MG_VFXL), f(i0 + k, j0, MG_VFXR));
      for (int rr = 1; rr < r; ++rr)
        for (int k = 0; k < r; ++k)
          f(i0 + k, j0 + rr, MG_WEIGHT) = f(i0 + k, j0 + rr - 1, MG_WEIGHT) *
                                          step(f(i0 + k, j0 + rr - 1, MG_VFYL), f(i0 + k, j0 + rr, MG_VFYR));
      double t = 0.0;
      for (int j = j0; j < j0 + r; ++j)
        for (int i = i0; i < i0 + r; ++i) t += f(i, j, MG_WEIGHT);
      for (int j = j0; j < j0 + r; ++j)
        for (int i = i0; i < i0 + r; ++i) f(i, j, MG_WEIGHT) = t != 0.0 ? f(i, j, MG_WEIGHT) / t : 1.0 / (r * r);
    }
}

void mg_gen_weights_9pt(double* fine, int jc1, int jc2) {
  const auto& g = work_mgi;
  const MgLevel f = fine_level(fine);
  const int r = g.nratio;
  const double w = 1.0 / (r * r);
  for (int jc = jc1; jc <= jc2; ++jc)
    for (int j = r * (jc - 1) + 1; j <= r * jc; ++j)
      for (int i = 1; i <= r * g.nx; ++i) f(i, j, MG_WEIGHT) = w;
}

void mg_blend_stencil(double* coarse, const double* fine) {
  const auto& g = work_mgi;
  const MgLevel c = current_level(coarse);
  const MgLevel f = fine_level(fine);
  const int r = g.nratio, nx = g.nx, ny = g.ny;
#pragma omp parallel for schedule(static) if (mg_threaded(4L * nx * ny))
  for (int jc = 1; jc <= ny; ++jc)
    for (int ic = 1; ic <= nx; ++ic) {
      double s = 1.0;
      for (int j = r * (jc - 1) + 1; j <= r * jc; ++j)
        for (int i = r * (ic - 1) + 1; i <= r * ic; ++i) s = std::min(s, f(i, j, MG_STEN));
      c(ic, jc, MG_STEN) = s;
    }
}

void mg_blend_factors_w(double* coarse, double* fine) {
  const MgLevel c = current_level(coarse);
  const MgLevel f = fine_level(fine);
  const double wc = coarse_factor();
  int j1 = 0, j2 = 0;
  mg_gen_iy_limits(j1, j2);
#pragma omp parallel if (mg_threaded(4L * work_mgi.nx * (j2 - j1 + 1)))
  {
#pragma omp for schedule(static)
    for (int jc = j1; jc <= j2; ++jc) mg_gen_weights(fine, jc, jc);
#pragma omp for schedule(static)
    for (int jc = j1; jc <= j2; ++jc) factors_w_row(c, f, jc, wc);
  }
  mg_blend_stencil(coarse, fine);
}

void mg_blend_factors_9pt(double* coarse, double* fine) {
  if (work_mgi.nvar < 13)
    mg_fatal({"     ***** ERROR *****", "     The 9-point blending needs the 9-point configuration."});
  const MgLevel c = current_level(coarse);
  const MgLevel f = fine_level(fine);
  const double wc = coarse_factor();
  const int nya = work_mgi.nya;
#pragma omp parallel if (mg_threaded(4L * work_mgi.nx * nya))
  {
#pragma omp for schedule(static)
    for (int jc = 1; jc <= nya; ++jc) mg_gen_weights_9pt(fine, jc, jc);
#pragma omp for schedule(static)
    for (int jc = 1; jc <= nya; ++jc) factors_9pt_row(c, f, jc, wc);
  }
  mg_blend_stencil(coarse, fine);
}

void mg_blend_factors_all(std::span<double> storage) { rebuild_coarse_levels(storage); }

void mg_reset_sor_factors_9pt(double omega_new, std::span<double> storage) {
  auto& g = work_mgi;
  if (g.nvar < 13)
    mg_fatal({"     ***** ERROR *****", "     The SOR-factor reset needs the 9-point configuration."});
  const double ratio = omega_new / work_mgr8.omega(1);
  // Kept levels already built at this factor: nothing to scale or build.
  auto& kept = work_mg_kept;
  const bool kept_storage = storage.data() == work_mgr8.store9.data() && storage.size() == work_mgr8.store9.size();
  if (ratio == 1.0 && kept_storage && kept.valid && kept.levels_built) return;
  for (int l = 0; l <= MG_MAXLEVELS; ++l) work_mgr8.omega(l) = omega_new;
  if (g.nlevels >= 1) {
    const MgLevel a = current_level(mg_level(storage, 1));
    const int nxa = g.nxa, nya = g.nya;
    static constexpr int scaled[] = {MG_S,      MG_VFXR,   MG_VFXL,   MG_VFYR,  MG_VFYL,
                                     MG_VFXPYP, MG_FVXPYM, MG_FVXMYP, MG_FVXMYM};
#pragma omp parallel for schedule(static) if (mg_threaded(static_cast<long>(nxa) * nya))
    for (int j = 1; j <= nya; ++j)
      for (int v : scaled)
        for (int i = 1; i <= nxa; ++i) a(i, j, v) *= ratio;
  }
  rebuild_coarse_levels(storage);
  if (kept_storage) {
    kept.omega_levels = omega_new;
    kept.levels_built = 1;
  }
}

}  // namespace duvo
