/*
 * Hands the restart writer and reader one bundle of references to the module's own arrays and
 * scalars. Nothing is copied, so a value read back through the view lands directly in the state
 * blocks that the kinetics uses.
 */
#include "chem/restart_views.h"
#include "workkinrates.h"

namespace duvo {

ChemRestartViews chem_restart_views() {
  // The list binds by position to the members of ChemRestartViews. Swapping two entries of the
  // same type still compiles but crosses their data, so a new member goes in at the same place in
  // both.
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
          workchemr1.TFACZ,
          workchemr1.TFACR,
          workchemr1.XMOBZ0,
          workchemr1.XMOBR0,
          workchemr1.XMOBZ,
          workchemr1.XMOBR,
          workchemr1.XMOBXZ,
          workchemr1.XMOBXR,
          workchemr1.DIFXZ,
          workchemr1.DIFXR,
          workchemr1.DIFZ,
          workchemr1.DIFR,
          workchemsputter.SPUTFLUX,
          workchemsputter.SPUTEION,
          workchemsputter.SPUTMION,
          workchemd2.VISCSP,
          workchemd3.DEN,
          workchemd3.DENPREV,
          workchemd3.COLFREQ_SP,
          workchemd3.FLOWFACREG,
          workchemd3.TGASN,
          workchemp1.CAPBIAS,
          workchemp1.VDCBIAS,
          workchemp1.QBIAS,
          workchemp1.PCOILACC};
}

}  // namespace duvo
