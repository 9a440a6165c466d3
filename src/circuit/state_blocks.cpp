// The one definition of the circuit model's own blocks (its options and
// values, and its work area).
#include "circuit/circuit_work.h"
#include "state_registry.h"
#include "workcs.h"

namespace duvo {

DUVO_STATE_BLOCK(CirTemp, cir_temp)
DUVO_STATE_BLOCK(CircuitWork, circuit_work)


DUVO_STATE_BLOCK(Workcsi1, workcsi1)
DUVO_STATE_BLOCK(Workcsd1, workcsd1)
DUVO_STATE_BLOCK(Workcsc1, workcsc1)
DUVO_STATE_BLOCK(Workcsd2, workcsd2)

}  // namespace duvo
