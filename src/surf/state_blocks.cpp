// The one definition of the surface-cell model's state blocks.
#include "state_registry.h"
#include "worksurf.h"

namespace duvo {

DUVO_STATE_BLOCK(Worksurfi1, worksurfi1)
DUVO_STATE_BLOCK(Worksurfr1, worksurfr1)
DUVO_STATE_BLOCK(Worksurfd1, worksurfd1)
DUVO_STATE_BLOCK(Worksurfc1, worksurfc1)
DUVO_STATE_BLOCK(Worksurfrun, worksurfrun)

}  // namespace duvo
