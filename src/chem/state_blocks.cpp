// The one definition of the heavy-species transport and chemistry module's own blocks: the region
// numbers, pressures, reaction rates, the kept end-of-call values, the
// 64-bit transport coefficients and the sputtered-atom rates of the target
// faces.
#include "state_registry.h"
#include "workchem.h"
#include "workchemsputter.h"
#include "workkin.h"
#include "workkinrates.h"

namespace duvo {

DUVO_STATE_BLOCK(RegionNumber, region_number)
DUVO_STATE_BLOCK(Workkineq, workkineq)
DUVO_STATE_BLOCK(Workkinpres, workkinpres)
DUVO_STATE_BLOCK(Workkinrates, workkinrates)
DUVO_STATE_BLOCK(Workkinkept, workkinkept)
DUVO_STATE_BLOCK(Workchemsputter, workchemsputter)
DUVO_STATE_BLOCK(Workchemd2, workchemd2)

}  // namespace duvo
