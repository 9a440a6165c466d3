// The one definition of the multigrid library's blocks: its levels, its
// tuning counters, the solution kept between solves and the convergence
// trace.
#include "state_registry.h"
#include "work_mg.h"

namespace duvo {

DUVO_STATE_BLOCK(WorkMgi, work_mgi)
DUVO_STATE_BLOCK(WorkMgr8, work_mgr8)
DUVO_STATE_BLOCK(WorkMgc, work_mgc)
DUVO_STATE_BLOCK(WorkMgKept, work_mg_kept)
DUVO_STATE_BLOCK(TraceComData, trace_com_data)
// The two start values that are not zero: tune the SOR factor on the first
// solve, and no convergence-trace reference measured yet.
DUVO_STATE_RESET(work_mg_start, [] {
  work_mgi.nsolves_tune = WorkMgi{}.nsolves_tune;
  trace_com_data.trace_ref = TraceComData{}.trace_ref;
})

}  // namespace duvo
