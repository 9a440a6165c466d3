#include "chem/restart_views.h"

namespace duvo {

ChemRestartViews chem_restart_views() {
  return {workkinkept.QDENS,
          workkinkept.EFRLAST,
          workkinkept.EFZLAST,
          workkinkept.FLUXRAVE,
          workkinkept.FLUXZAVE,
          workkinrates.COLEI,
          workchemr1.TEAVE,
          workchemr1.REGDEN,
          workchemr1.REGK,
          workchemr1.REGD,
          workchemr1.XLAMREG,
          workchemr1.CFMOM,
          workchemp1.CAPBIAS,
          workchemp1.VDCBIAS,
          workchemp1.QBIAS,
          workchemp1.PCOILACC};
}

}  // namespace duvo
