// The one definition of the RF electromagnetics module's state blocks and of
// the inductive field solver's kept state and work arrays (the field tables
// the electron push reads are defined with the shared blocks).
#include "state_registry.h"
#include "tarsel/tarsel.h"
#include "tarsel/tarsel_state.h"
#include "workkin.h"
#include "worktarsel.h"

namespace duvo {

DUVO_STATE_BLOCK(Worktarselr2, worktarselr2)
DUVO_STATE_BLOCK(Worktarselr3, worktarselr3)
DUVO_STATE_BLOCK(Worktarselr5, worktarselr5)
DUVO_STATE_BLOCK(Worktarselr7, worktarselr7)
DUVO_STATE_BLOCK(Worktarseli1, worktarseli1)
DUVO_STATE_BLOCK(Worktarseld1, worktarseld1)
DUVO_STATE_BLOCK(Worktarselp1, worktarselp1)

DUVO_STATE_BLOCK(TarselSaved, tarsel_saved)
DUVO_STATE_BLOCK(TarselWork, tarsel_work)
// The tensor solver's conductivity, which the heavy-species transport
// reads.
DUVO_STATE_BLOCK(Workkinelec, workkinelec)

RfCurrentArrays rf_current_arrays() { return {worktarselr1.JMCNE, worktarselr1.JMCPH}; }
RfPowerMaps rf_power_maps() { return {worktarselr3.POWPLASTOT, worktarselr3.POWCELLTOT}; }
StaticFieldArrays static_field_arrays() { return {worktarselr1.BRS, worktarselr1.BZS}; }
PlasmaConductivityArrays plasma_conductivity_arrays() { return {worktarselr1.SIGMAP, worktarselr1.COLFREQ}; }

}  // namespace duvo
