// The one definition of the kinetics state blocks.
#include "state_registry.h"
#include "workkin.h"

namespace duvo {

DUVO_STATE_BLOCK(Workkini1, workkini1)
DUVO_STATE_BLOCK(Workkin1, workkin1)
DUVO_STATE_BLOCK(Workkin2, workkin2)
DUVO_STATE_BLOCK(Workkind1, workkind1)
DUVO_STATE_BLOCK(Workkind3, workkind3)
DUVO_STATE_BLOCK(Workkinc1, workkinc1)
DUVO_STATE_BLOCK(Workkinc2, workkinc2)
DUVO_STATE_BLOCK(Workranpcmc, workranpcmc)

// Declared by the electrode circuit model until the fluid module and the bias
// routine own these fields (see workkin.h).
DUVO_STATE_BLOCK(Workfluidcircuit, workfluidcircuit)
DUVO_STATE_BLOCK(Workkinneutral, workkinneutral)

}  // namespace duvo
