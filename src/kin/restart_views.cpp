#include "kin/restart_views.h"

namespace duvo {

KinRestartViews kin_restart_views() {
  return {workkin1.TEAVE,
          workkin2.REGDEN,
          workkin2.REGK,
          workkin2.REGD,
          workkin2.XLAMREG,
          workkin2.INV1INIT,
          workkin2.INV1,
          workkin2.TFACZ,
          workkin2.TFACR,
          workkin2.CFMOM,
          workkini1.NSPUTLOC};
}

}  // namespace duvo
