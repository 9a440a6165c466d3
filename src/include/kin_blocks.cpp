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

// The fluid and electrode fields the electrode circuit model reads and
// writes, and the neutral transport's fields (see workkin.h).
DUVO_STATE_BLOCK(Workfluidcircuit, workfluidcircuit)
DUVO_STATE_BLOCK(Workkinneutral, workkinneutral)

// Reaction rates, the fields they read from other modules, and the
// end-of-call bookkeeping.
DUVO_STATE_BLOCK(Workkinfluidin, workkinfluidin)

// The full-wave solver's fields, which the transport coefficients read too.
DUVO_STATE_BLOCK(Work_maxwelldp1, work_maxwelldp1)
// Its current harmonics, which the electron Monte Carlo and the plot files read.
DUVO_STATE_BLOCK(Work_maxwellcur, work_maxwellcur)

// The kinetics driver's per-iteration switches and set-up results, and its
// 64-bit conductivity table and beam volume sources.
DUVO_STATE_BLOCK(Workkini2, workkini2)
DUVO_STATE_BLOCK(Workkind4, workkind4)

}  // namespace duvo
