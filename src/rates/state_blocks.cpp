// The one definition of the electron push's own block: the ceilings of its store.
#include "state_registry.h"
#include "workvok.h"

namespace duvo {

DUVO_STATE_BLOCK(VokCeilings, vok_ceilings)

}  // namespace duvo
