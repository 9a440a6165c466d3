// Extra smoothing sweeps of the finest level outside a cycle.
#include "multigrid/mg_level.h"
#include "multigrid/multigrid.h"

namespace duvo {

void mg_finish(int nsweeps, std::span<double> storage) {
  auto& g = work_mgi;
  g.ivar_u = MG_PHI;
  g.ivar_s = g.ivar_s0;
  g.ivar_r = g.ivar_r0;
  double* level = mg_level(storage, 1);
  if (g.itrace >= 2) mg_trace(level);
  mg_run_smoother(level, nsweeps);
  g.nsweeps_tot += nsweeps;
  work_mgr8.work_tot += 1.0;
  if (g.itrace >= 3) mg_trace(level);
}

}  // namespace duvo
