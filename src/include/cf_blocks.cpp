// The definitions of the fluid module's blocks (and of the sputtering and
// pulsing blocks beside them) that a module below the fluid module reads:
// the shared work arrays, the potential-solve arrays and the implicit-electron
// index store. Their owners are listed in tools/layering/owners.txt; the
// fluid module's own blocks are defined in src/cf/state_blocks.cpp.
#include "potential_arrays.h"
#include "state_registry.h"
#include "work_eimplicit.h"
#include "workcf.h"
#include "workpulse.h"
#include "worksputter.h"

namespace duvo {

DUVO_STATE_BLOCK(Workpulse, workpulse)
DUVO_STATE_BLOCK(Worksputter, worksputter)
DUVO_STATE_BLOCK(Workkind2, workkind2)
DUVO_STATE_BLOCK(Workglobal, workglobal)
DUVO_STATE_BLOCK(WorkEimpliciti, work_eimpliciti)
DUVO_STATE_BLOCK(Workpotential, workpotential)

DUVO_STATE_BLOCK(Workcfcharged, workcfcharged)
DUVO_STATE_BLOCK(Workcffields, workcffields)
DUVO_STATE_BLOCK(Workcfdiag, workcfdiag)
DUVO_STATE_BLOCK(Workcfgas, workcfgas)
DUVO_STATE_BLOCK(Workcfelectrode, workcfelectrode)

}  // namespace duvo
