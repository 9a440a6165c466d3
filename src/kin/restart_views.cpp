#include "kin/restart_views.h"

namespace duvo {

KinRestartViews kin_restart_views() {
  return {workkin2.INV1INIT,
          workkini1.NSPUTLOC};
}

}  // namespace duvo
