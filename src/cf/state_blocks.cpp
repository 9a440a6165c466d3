// The one definition of the fluid module's own blocks, which no module below
// it reads: the momentum electrons', the low-frequency harmonics' and the
// implicit electrons' real store, and the time loop's counters and switches.
#include "state_registry.h"
#include "workcf.h"
#include "work_eimplicit.h"
#include "work_emom.h"
#include "work_freq_lf.h"

namespace duvo {

DUVO_STATE_BLOCK(Workcfhold, workcfhold)
DUVO_STATE_BLOCK(WorkEmom, work_emom)
DUVO_STATE_BLOCK(Work_freq_lf, work_freq_lf)
DUVO_STATE_BLOCK(Work_freq_lf_dp, work_freq_lf_dp)
DUVO_STATE_BLOCK(Work_freq_lf_int, work_freq_lf_int)
DUVO_STATE_BLOCK(WorkEimplicitr, work_eimplicitr)
DUVO_STATE_BLOCK(Workcfloop, workcfloop)

}  // namespace duvo
