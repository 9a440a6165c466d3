#include "tarsel/restart_views.h"

namespace duvo {

TarselRestartViews tarsel_restart_views() {
  return {worktarselr5.PCAPAVE,
          worktarselr5.SRCMIN,
          worktarselr2.POWCELL,
          worktarselp1.ERT,
          worktarselp1.ETHT,
          worktarselp1.EZT,
          worktarselr1.ERAMP,
          worktarselr1.ERPHS,
          worktarselr1.ETHPHS,
          worktarselr1.EZAMP,
          worktarselr1.EZPHS,
          worktarselr1.BTHAMP,
          worktarselr1.BTHPHS,
          worktarselr1.ETHAMP,
          worktarselr1.SIGMAP,
          worktarselr1.COLFREQ,
          worktarselr3.POWPLASTOT};
}

}  // namespace duvo
