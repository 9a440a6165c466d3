// The one definition of the fluid module's state blocks: the multigrid
// library, the potential-solve arrays, the shared work arrays and the
// implicit-electron index store.
#include "potential_arrays.h"
#include "state_registry.h"
#include "work_eimplicit.h"
#include "work_emom.h"
#include "work_mg.h"
#include "workcf.h"
#include "workpulse.h"
#include "worksputter.h"

namespace duvo {

DUVO_STATE_BLOCK(WorkMgi, work_mgi)
DUVO_STATE_BLOCK(WorkMgr8, work_mgr8)
DUVO_STATE_BLOCK(WorkMgc, work_mgc)
DUVO_STATE_BLOCK(WorkMgKept, work_mg_kept)
DUVO_STATE_BLOCK(TraceComData, trace_com_data)
DUVO_STATE_BLOCK(Workpulse, workpulse)
DUVO_STATE_BLOCK(Worksputter, worksputter)
DUVO_STATE_BLOCK(Worksputter1, worksputter1)
DUVO_STATE_BLOCK(Worksputter2a, worksputter2a)
DUVO_STATE_BLOCK(Worksputter2b, worksputter2b)
// The two start values that are not zero: tune the SOR factor on the first
// solve, and no convergence-trace reference measured yet.
DUVO_STATE_RESET(work_mg_start, [] {
  work_mgi.nsolves_tune = WorkMgi{}.nsolves_tune;
  trace_com_data.trace_ref = TraceComData{}.trace_ref;
})

DUVO_STATE_BLOCK(Workkind2, workkind2)
DUVO_STATE_BLOCK(Workglobal, workglobal)
DUVO_STATE_BLOCK(WorkEimpliciti, work_eimpliciti)
DUVO_STATE_BLOCK(Workpotential, workpotential)
DUVO_STATE_BLOCK(WorkEmom, work_emom)
DUVO_STATE_BLOCK(Worksheathpts, worksheathpts)
DUVO_STATE_BLOCK(WorkEimplicitr, work_eimplicitr)

DUVO_STATE_BLOCK(Workcfcharged, workcfcharged)
DUVO_STATE_BLOCK(Workcfratee, workcfratee)
DUVO_STATE_BLOCK(Workcfsputter, workcfsputter)

}  // namespace duvo
