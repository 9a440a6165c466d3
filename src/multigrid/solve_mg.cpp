// Multigrid solve of the 9-point potential equation.
//
// Sizes a level hierarchy for the region, loads the normalised coefficients,
// the relax/hold map, the source and the present potential into level 1, and
// repeats V cycles until the largest relative change of the potential between
// two cycles falls below the tolerance. The SOR factor is tuned on the first
// solve, after every 1000 solves and after an attempt that does not converge
// in 200 cycles; such an attempt restarts from the starting potential with the
// new factor, at most MG_MAX_ATTEMPTS times in all.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "multigrid/mg_level.h"
#include "multigrid/multigrid.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/units.h"
#include "potential_arrays.h"
#include "workjexd2.h"
#include "workjexi2.h"

namespace duvo {

namespace {

void tune(const MgProblem& p, std::span<double> storage) {
  mg_autotune_sorfac(work_mgr8.omega_new, p.tolerance, storage, p.phi.lbound(1), p.phi.ubound(1), p.phi.lbound(2),
                     p.phi.ubound(2), p.i1, p.i2, p.j1, p.j2);
  write_list(kTerminal, "NEW optimal SOR factor ==================>", work_mgr8.omega_new);
  work_mgi.nsolves_tune = 0;
}

bool region_finite(MgConstField f, int i1, int i2, int j1, int j2) {
  for (int j = j1; j <= j2; ++j)
    for (int i = i1; i <= i2; ++i)
      if (!std::isfinite(f(i, j))) return false;
  return true;
}

MgConstField cv(const MgField& f) { return MgConstField(f.data(), {f.lbound(1), f.lbound(2)}, {f.ubound(1), f.ubound(2)}); }

// Compares the problem's operator over its region with the kept copy
// (compare) or stores it there; false when the region does not fit the copy
// or (compare) a value differs. Bitwise comparison: -0.0 and 0.0 differ, a
// NaN never matches.
bool kept_operator(const MgProblem& p, bool compare) {
  auto& op = work_mg_kept.op;
  const long n = static_cast<long>(p.i2 - p.i1 + 1) * (p.j2 - p.j1 + 1);
  if (9 * n > MG_KEPT_CAPACITY) return false;
  long w = 1;
  const auto visit = [&](double v) {
    if (!compare) {
      op(w++) = v;
      return true;
    }
    return std::memcmp(&op(w++), &v, sizeof v) == 0;
  };
  for (const auto& c : p.coef)
    for (int j = p.j1; j <= p.j2; ++j)
      for (int i = p.i1; i <= p.i2; ++i)
        if (!visit(c(i, j))) return false;
  for (int j = p.j1; j <= p.j2; ++j)
    for (int i = p.i1; i <= p.i2; ++i)
      if (!visit(static_cast<double>(p.stencil(i, j)))) return false;
  return true;
}

}  // namespace

bool mg_load_problem(double omega_start, int maxlevels, const MgProblem& p, std::span<double> storage) {
  const int i1 = p.i1, i2 = p.i2, j1 = p.j1, j2 = p.j2;
  if (!(omega_start > 0.0))
    mg_fatal({"     ***** ERROR *****", "     solve_mg needs a positive starting SOR factor."});

  // Hierarchy: the finest level is the next power of two above the interior
  // nodes; the coarsest keeps at least four points in its shorter direction.
  // A region too small for that still gets one level (plain relaxation).
  int mx = 0, kx = 0, my = 0, ky = 0;
  mg_calc_min_mesh_1d(i2 - i1 - 1, mx, kx);
  mg_calc_min_mesh_1d(j2 - j1 - 1, my, ky);
  const int nlev = std::max(1, std::min(maxlevels, std::min(kx, ky) - 1));

  auto& k = work_mg_kept;
  const bool keep_levels = storage.data() == work_mgr8.store9.data() && storage.size() == work_mgr8.store9.size();
  const bool keep = keep_levels && k.valid && k.i1 == i1 && k.i2 == i2 && k.j1 == j1 && k.j2 == j2 &&
                    k.nlev == nlev && k.mx == mx && k.my == my && k.omega_start == omega_start &&
                    kept_operator(p, true);
  // The kept level 1 holds the coefficients scaled to the factor the last
  // solve left.
  const double omega_kept = k.omega_levels;

  mg_init_vars_9pt();
  mg_set_2d_boundaries(-1, -1, -1, -1);
  mg_set_cycle("V", nlev, 5);
  int nsize = 0;
  gen_level_offsets(nlev, mx, my, 1, nsize);
  mg_check_capacity(storage.size());
  mg_set_subregion(i1, i2, j1, j2);
  if (keep) {
    ++k.kept_loads;
    mg_set_sor_factor(omega_kept);
    mg_select_level(1);
    mg_set_source(p.source, i1, i2, j1, j2, storage);
    // The source scaled as the kept coefficients are (as the factor reset
    // of a fresh load scales it).
    const double ratio = omega_kept / omega_start;
    if (ratio != 1.0) {
      const MgLevel a = current_level(mg_level(storage, 1));
      for (int j = 1; j <= work_mgi.nya; ++j)
        for (int i = 1; i <= work_mgi.nxa; ++i) a(i, j, MG_S) *= ratio;
    }
  } else {
    // A load into other storage leaves the kept levels alone.
    if (keep_levels) {
      k.valid = 0;
      k.levels_built = 0;
      k.omega_levels = omega_start;
    }
    mg_1st_touch(storage);
    mg_set_sor_factor(omega_start);
    mg_select_level(1);
    mg_set_factors_9pt(p.coef, i1, i2, j1, j2, storage);
    mg_set_istencil(p.stencil, i1, i2, j1, j2, storage);
    mg_set_source(p.source, i1, i2, j1, j2, storage);
    if (keep_levels && kept_operator(p, false)) {
      k.valid = 1;
      k.i1 = i1, k.i2 = i2, k.j1 = j1, k.j2 = j2;
      k.nlev = nlev, k.mx = mx, k.my = my;
      k.omega_start = omega_start;
    }
  }
  mg_set_field(cv(p.phi), i1, i2, j1, j2, storage);
  mg_get_field(p.phi_prev, i1, i2, j1, j2, storage);
  return keep;
}

bool solve_mg_region(double omega_start, int maxlevels, const MgProblem& p, std::span<double> storage) {
  auto& g = work_mgi;
  const int i1 = p.i1, i2 = p.i2, j1 = p.j1, j2 = p.j2;
  mg_load_problem(omega_start, maxlevels, p, storage);

  // A factor is tuned on the first solve and every 1000 solves; also when
  // none has been found yet (a zero factor would wipe out the equation).
  if (g.nsolves_tune >= 1000 || !(work_mgr8.omega_new > 0.0)) tune(p, storage);

  for (int attempt = 1;; ++attempt) {
    mg_reset_sor_factors_9pt(work_mgr8.omega_new, storage);
    int n = 0;
    double errormax = 0.0;
    bool finite = true;
    do {
      ++n;
      for (int j = j1; j <= j2; ++j)
        for (int i = i1 + 1; i <= i2; ++i) p.phi_old(i, j) = p.phi(i, j);
      mg_run_cycle(storage);
      mg_get_field(p.phi, i1, i2, j1, j2, storage);
      errormax = mg_max_diff(cv(p.phi), cv(p.phi_old), i1 + 1, i2 - 1, j1 + 1, j2 - 1);
      // A diverging solve never counts as converged.
      finite = region_finite(cv(p.phi), i1, i2, j1, j2);
      if (!finite) errormax = HUGE_VAL;
    } while (finite && errormax >= p.tolerance && n < MG_MAX_CYCLES);

    if (errormax < p.tolerance) {
      mg_get_field(p.phi, i1, i2, j1, j2, storage);
      g.ncycles_sum += n;
      ++g.nsolves_tune;
      ++g.nsolves;
      if (g.nsolves % 100 == 0) {
        const auto lines = format_lines("(I9,2F8.3,'   =nsolves,alpha,av_cycles')", g.nsolves, work_mgr8.omega_new,
                                        static_cast<float>(g.ncycles_sum) / 100.0f);
        message(Sink::ReportOnly, lines);
        g.ncycles_sum = 0;
      }
      return true;
    }

    write_list(kTerminal, "errormax = ", errormax);
    write_list(kTerminal, "SORERR   = ", p.tolerance);
    mg_set_field(cv(p.phi_prev), i1, i2, j1, j2, storage);
    if (attempt >= MG_MAX_ATTEMPTS) {
      // Give up: the caller gets the potential it passed in and rejects its step.
      for (int j = j1; j <= j2; ++j)
        for (int i = i1; i <= i2; ++i) p.phi(i, j) = p.phi_prev(i, j);
      message(Sink::TerminalFirst,
              {"", "     ***** WARNING *****",
               "     solve_mg: no convergence in " + std::to_string(MG_MAX_ATTEMPTS) + " attempts of " +
                   std::to_string(MG_MAX_CYCLES) + " multigrid cycles;",
               "     the potential is left as it was passed in.", ""});
      return false;
    }
    tune(p, storage);
  }
}

bool solve_mg(double omega_start, int maxlevels) {
  auto& k2 = workkind2;
  auto& wg = workglobal;
  const auto& stencil = workglobal.ISTENCIL;  // read only: 1 = solve, 0 = hold
  const auto c = [](const PotentialArray<double>& a) { return a.view(); };
  MgProblem p{k2.PHI.view(),
              c(k2.SORSRC),
              {c(k2.CPHI_IP), c(k2.CPHI_IM), c(k2.CPHI_JP), c(k2.CPHI_JM), c(wg.CPHI_IPJP), c(wg.CPHI_IPJM),
               c(wg.CPHI_IMJP), c(wg.CPHI_IMJM)},
              stencil.view(),
              wg.PHI_OLD.view(),
              work_mgr8.phi_prev.view(),
              0,
              workjexi2.IRMAX,
              workjexi2.IZMIN,
              workjexi2.IZMAX,
              workjexd2.SORERR};
  return solve_mg_region(omega_start, maxlevels, p, work_mgr8.store9.flat());
}

}  // namespace duvo
