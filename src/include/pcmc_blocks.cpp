// The one definition of the heavy-particle Monte Carlo state blocks that a
// module below it reads.
#include "state_registry.h"
#include "workpcmc.h"

namespace duvo {

DUVO_STATE_BLOCK(Workpcmci1, workpcmci1)

}  // namespace duvo
