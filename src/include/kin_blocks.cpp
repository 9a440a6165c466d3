// The one definition of the kinetics state blocks.
#include "state_registry.h"
#include "work_freq_lf.h"
#include "work_maxwell.h"
#include "workkin.h"

namespace duvo {

DUVO_STATE_BLOCK(Workkini1, workkini1)
DUVO_STATE_BLOCK(Workkin1, workkin1)
DUVO_STATE_BLOCK(Workkin2, workkin2)
DUVO_STATE_BLOCK(Workkind1, workkind1)
DUVO_STATE_BLOCK(Workkind3, workkind3)
DUVO_STATE_BLOCK(Workkinc1, workkinc1)
DUVO_STATE_BLOCK(Workkinc2, workkinc2)
DUVO_STATE_BLOCK(Workranpcmc, workranpcmc)

// The fluid and electrode fields the electrode circuit model reads and
// writes, and the neutral transport's fields (see workkin.h).
DUVO_STATE_BLOCK(Workfluidcircuit, workfluidcircuit)
DUVO_STATE_BLOCK(Workkinneutral, workkinneutral)

// Heavy-species transport coefficients and pressures.
DUVO_STATE_BLOCK(RegionNumber, region_number)
DUVO_STATE_BLOCK(Workkinpres, workkinpres)
DUVO_STATE_BLOCK(Workkinelec, workkinelec)
DUVO_STATE_BLOCK(Workkinfields, workkinfields)

// Reaction rates, the fields they read from other modules, and the
// end-of-call bookkeeping.
DUVO_STATE_BLOCK(Workkinrates, workkinrates)
DUVO_STATE_BLOCK(Workkineq, workkineq)
DUVO_STATE_BLOCK(Workkinfluidin, workkinfluidin)
DUVO_STATE_BLOCK(Workkinkept, workkinkept)

// The full-wave solver's fields, which the transport coefficients read too.
DUVO_STATE_BLOCK(Work_maxwelldp1, work_maxwelldp1)
DUVO_STATE_BLOCK(Work_maxwelli, work_maxwelli)
DUVO_STATE_BLOCK(Work_maxwellr1, work_maxwellr1)
DUVO_STATE_BLOCK(Work_maxwellwork, work_maxwellwork)
DUVO_STATE_BLOCK(Work_freq_lf, work_freq_lf)
DUVO_STATE_BLOCK(Work_freq_lf_dp, work_freq_lf_dp)
DUVO_STATE_BLOCK(Work_freq_lf_int, work_freq_lf_int)

}  // namespace duvo
