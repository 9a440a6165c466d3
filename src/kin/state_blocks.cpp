// The one definition of the kinetics driver's own block.
#include "state_registry.h"
#include "workkin.h"

namespace duvo {

DUVO_STATE_BLOCK(Workkinc2, workkinc2)

}  // namespace duvo
