// The one definition of the services' own block (the statistics-material
// areas).
#include "state_registry.h"
#include "workservices.h"

namespace duvo {

DUVO_STATE_BLOCK(Workservicesp1, workservicesp1)

}  // namespace duvo
