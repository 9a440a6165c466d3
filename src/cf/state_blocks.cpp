// The one definition of the fluid module's own blocks, which no other module
// reads.
#include "state_registry.h"
#include "workcf.h"

namespace duvo {

DUVO_STATE_BLOCK(Workcfhold, workcfhold)

}  // namespace duvo
