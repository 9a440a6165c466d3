// The one definition of the block the radiation transport hands to the
// modules below it.
#include "state_registry.h"
#include "workrad.h"

namespace duvo {

DUVO_STATE_BLOCK(Workradwall, workradwall)

}  // namespace duvo
