// Convergence trace: the largest normalised point residual of a level.
#include <algorithm>
#include <cmath>

#include "multigrid/mg_level.h"
#include "multigrid/multigrid.h"

namespace duvo {

namespace {

// Refreshes the ghost cells of the solved variable and returns |m|, m the
// largest signed point residual Sten*r over the active region (at least 0).
double measure(double* level) {
  const auto& g = work_mgi;
  const MgLevel a = current_level(level);
  mg_boundaries(a.var(g.ivar_u), g.ivar_u);
  const double w = work_mgr8.omega(0);
  double m = 0.0;
  for (int j = 1; j <= g.nya; ++j)
    for (int i = 1; i <= g.nxa; ++i) m = std::max(m, residual_of(a, i, j, w) * a(i, j, MG_STEN));
  return std::abs(m);
}

}  // namespace

void mg_set_trace_verbosity(int verbosity) { work_mgi.itrace = verbosity; }

void mg_trace(double* level) {
  const double m = measure(level);
  if (trace_com_data.trace_ref < 0.0) trace_com_data.trace_ref = m;
}

void mg_reset_trace(double* level) { trace_com_data.trace_ref = measure(level); }

}  // namespace duvo
