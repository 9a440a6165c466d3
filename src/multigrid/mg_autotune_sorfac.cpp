// Search of the SOR factor that makes the multigrid cycles converge in the
// fewest cycles, by complete trial solves from the present solution; and a
// diagnostic listing of a level's coefficients.
#include <algorithm>
#include <string>

#include "multigrid/mg_level.h"
#include "multigrid/multigrid.h"
#include "common/fortran_format.h"

namespace duvo {

void mg_autotune_sorfac(double& optimum, double tolerance, std::span<double> storage, int ilo, int ihi, int jlo,
                        int jhi, int i1, int i2, int j1, int j2) {
  auto& g = work_mgi;
  mg_select_level(1);
  FDynArray<double, 2> saved({ilo, jlo}, {ihi, jhi}), before({ilo, jlo}, {ihi, jhi}), after({ilo, jlo}, {ihi, jhi});
  mg_get_field(saved.view(), i1, i2, j1, j2, storage);
  const MgConstField saved_c(saved.data(), {ilo, jlo}, {ihi, jhi});
  const MgConstField before_c(before.data(), {ilo, jlo}, {ihi, jhi});
  const MgConstField after_c(after.data(), {ilo, jlo}, {ihi, jhi});

  optimum = -1.0;
  g.ncycles_sum = 100;  // trial cycles per candidate
  // Read before the trials, because a reset overwrites the omega entries of all levels.
  const double omega_entry = work_mgr8.omega(1);
  int best = 10000;
  double start = 0.0, step = 0.1;
  for (int pass = 1; pass <= 2; ++pass) {
    int kbest = -1;
    for (int k = 1; k <= 19; ++k) {
      const double f = static_cast<double>(k) * step + start;
      mg_reset_sor_factors_9pt(f, storage);
      mg_set_field(saved_c, i1, i2, j1, j2, storage);
      const MgLevel a = current_level(mg_level(storage, 1));
      mg_boundaries(a.var(g.ivar_u), g.ivar_u);
      // Cycles to the first change within tolerance; never: trial cycles + 100.
      int count = g.ncycles_sum + 100;
      for (int c = 1; c <= g.ncycles_sum; ++c) {
        mg_get_field(before.view(), i1, i2, j1, j2, storage);
        mg_run_cycle(storage);
        mg_get_field(after.view(), i1, i2, j1, j2, storage);
        const double d = mg_max_diff(after_c, before_c, i1, i2, j1, j2);
        // count starts at 200, above the trial limit, so the second test holds only until the
        // first hit: if cycles 7 and 8 both pass, 7 stands.
        if (d <= tolerance && count > g.ncycles_sum) count = c;
      }
      // The first candidate of a pass is taken unconditionally, so kbest is set; on a tie the
      // smaller factor stays.
      if (kbest < 0 || count < best) {
        best = count;
        kbest = k;
        optimum = f;
      }
    }
    // With kbest 12 (factor 1.2) the second pass starts from 1.1 and tries 1.11 to 1.29.
    start = (kbest - 1) * step;
    step = (step + step) / 20.0;
  }
  mg_reset_sor_factors_9pt(omega_entry, storage);
  mg_set_field(saved_c, i1, i2, j1, j2, storage);
}

// The extents come from the level selected in work_mgi, so that level must be selected first; lev
// is only printed.
void mg_report_factors(const double* level, int lev, int unit) {
  const auto& g = work_mgi;
  const MgLevel a = current_level(level);
  const std::string rule(43, '=');
  write_list(unit, rule);
  write_list(unit, "level = ", lev);
  write_list(unit, " ix    vc(,,4), vc(,,9), ...");
  const int j = g.ny / 2;
  for (int ix = std::max(g.nx - 2, 0); ix <= g.nx + 1; ++ix)
    write_fmt(unit, "(I4,6E12.4)", ix, a(ix, j, MG_VFXR), a(ix, j, MG_VFXL), a(ix, j, MG_VFYR), a(ix, j, MG_VFYL),
              a(ix, j, MG_STEN), a(ix, j, MG_WEIGHT));
  write_list(unit, rule);
}

}  // namespace duvo
