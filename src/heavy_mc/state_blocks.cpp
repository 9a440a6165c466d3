// The one definition of the heavy-particle Monte Carlo's own blocks: its collision tables, random
// streams, ion tallies, sputter-hit tallies and the plasma-chemistry Monte Carlo's
// options.
#include "state_registry.h"
#include "workiivok.h"
#include "workjexpc.h"
#include "workkin.h"
#include "workpcmc.h"

namespace duvo {

DUVO_STATE_BLOCK(Workpcmcfreq, workpcmcfreq)
DUVO_STATE_BLOCK(Workpcmckin, workpcmckin)
DUVO_STATE_BLOCK(Workranpcmc, workranpcmc)
DUVO_STATE_BLOCK(Workiivok4, workiivok4)
DUVO_STATE_BLOCK(Workivokkin, workivokkin)
DUVO_STATE_BLOCK(Workjexpc, workjexpc)
DUVO_STATE_BLOCK(Worksputhits, worksputhits)
DUVO_STATE_BLOCK(Workpcmc, workpcmc)

}  // namespace duvo
