// The one definition of the kinetics state blocks.
#include "state_registry.h"
#include "workkin.h"

namespace duvo {

DUVO_STATE_BLOCK(Workkini1, workkini1)
DUVO_STATE_BLOCK(Workkin1, workkin1)
DUVO_STATE_BLOCK(Workkin2, workkin2)

// Declared by the electrode circuit model until the fluid module and the bias
// routine own these fields (see workkin.h).
DUVO_STATE_BLOCK(Workfluidcircuit, workfluidcircuit)

}  // namespace duvo
