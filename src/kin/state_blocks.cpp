// The one definition of the kinetics driver's own blocks.
#include "state_registry.h"
#include "workkin.h"

namespace duvo {

DUVO_STATE_BLOCK(Workkinc2, workkinc2)
DUVO_STATE_BLOCK(Workkinc3, workkinc3)

}  // namespace duvo
