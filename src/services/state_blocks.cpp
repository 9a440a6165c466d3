// The definitions of the services' own blocks (the statistics-material
// areas, the electron species number).
#include "state_registry.h"
#include "workservices.h"

namespace duvo {

DUVO_STATE_BLOCK(Workservicesp1, workservicesp1)
DUVO_STATE_BLOCK(Workservicesi1, workservicesi1)

}  // namespace duvo
