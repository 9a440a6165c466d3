// The one definition of the fluid module's own blocks, which no module below
// it reads: the multigrid library's, the momentum electrons', the full-wave
// solver's and the implicit electrons' real store.
#include "state_registry.h"
#include "workcf.h"
#include "work_eimplicit.h"
#include "work_emom.h"
#include "work_freq_lf.h"
#include "work_maxwell.h"
#include "work_mg.h"

namespace duvo {

DUVO_STATE_BLOCK(Workcfhold, workcfhold)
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
DUVO_STATE_BLOCK(WorkEmom, work_emom)
DUVO_STATE_BLOCK(Work_maxwelli, work_maxwelli)
DUVO_STATE_BLOCK(Work_maxwellr1, work_maxwellr1)
DUVO_STATE_BLOCK(Work_maxwellwork, work_maxwellwork)
DUVO_STATE_BLOCK(Work_freq_lf, work_freq_lf)
DUVO_STATE_BLOCK(Work_freq_lf_dp, work_freq_lf_dp)
DUVO_STATE_BLOCK(Work_freq_lf_int, work_freq_lf_int)
DUVO_STATE_BLOCK(WorkEimplicitr, work_eimplicitr)

}  // namespace duvo
