// The one definition of the heavy-species transport and chemistry blocks
// that modules below chem read (see workchem.h).
#include "state_registry.h"
#include "workchem.h"

namespace duvo {

DUVO_STATE_BLOCK(Workchemr1, workchemr1)
DUVO_STATE_BLOCK(Workchemd1, workchemd1)
DUVO_STATE_BLOCK(Workchemp1, workchemp1)
DUVO_STATE_BLOCK(Workchemr2, workchemr2)
DUVO_STATE_BLOCK(Workchemd3, workchemd3)

}  // namespace duvo
