#include "surface/restart_views.h"

namespace duvo {

SurfaceRestartViews surface_restart_views() {
  return {worksfd1.DENS_SF,
          worksfd1.FLUX_SF};
}

}  // namespace duvo
