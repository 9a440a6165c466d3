// The one definition of the cross-section module's state blocks.
#include "sigmabank/sigmabank.h"
#include "sigmabank_state.h"
#include "state_registry.h"

namespace duvo {

DUVO_STATE_BLOCK(WorkDeb, workdeb)
DUVO_STATE_BLOCK(WorkChar2, workchar2)
DUVO_STATE_BLOCK(WorkAIDust, workaidust)
DUVO_STATE_BLOCK(WorkADust, workadust)
DUVO_STATE_BLOCK(XsCallCounters, xscalls)

void set_screening_plasma(float TEDEB, float DEBYE2) {
  workdeb.TEDEB = TEDEB;
  workdeb.DEBYE2 = DEBYE2;
}

}  // namespace duvo
