#include "chem/restart_views.h"

namespace duvo {

ChemRestartViews chem_restart_views() {
  return {workkinkept.QDENS,
          workkinkept.EFRLAST,
          workkinkept.EFZLAST,
          workkinkept.FLUXRAVE,
          workkinkept.FLUXZAVE,
          workkinrates.COLEI};
}

}  // namespace duvo
