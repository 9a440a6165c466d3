// The one definition of the heavy-particle Monte Carlo state blocks.
#include "state_registry.h"
#include "workpcmc.h"

namespace duvo {

DUVO_STATE_BLOCK(Workpcmc, workpcmc)

}  // namespace duvo
