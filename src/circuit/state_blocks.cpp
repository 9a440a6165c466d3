// The one definition of the circuit model's own block and of its work area.
#include "circuit/circuit_work.h"
#include "state_registry.h"
#include "workcs.h"

namespace duvo {

DUVO_STATE_BLOCK(CirTemp, cir_temp)
DUVO_STATE_BLOCK(CircuitWork, circuit_work)

}  // namespace duvo
