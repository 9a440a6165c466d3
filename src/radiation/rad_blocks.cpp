// The one definition of the radiation-transport state block.
#include "state_registry.h"
#include "workrad.h"

namespace duvo {

DUVO_STATE_BLOCK(Workrad, workrad)
DUVO_STATE_BLOCK(Workradtrap, workradtrap)

}  // namespace duvo
