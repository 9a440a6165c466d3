// The one definition of the full-wave solver's blocks: its edge and node
// flags, its field store and the work arrays of its set-up.
#include "state_registry.h"
#include "work_maxwell.h"

namespace duvo {

DUVO_STATE_BLOCK(Work_maxwelli, work_maxwelli)
DUVO_STATE_BLOCK(Work_maxwellr1, work_maxwellr1)
DUVO_STATE_BLOCK(Work_maxwellwork, work_maxwellwork)

}  // namespace duvo
