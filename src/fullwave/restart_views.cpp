/*
 * Hands the restart code a live reference to the solver's array, not a copy.
 */
#include "fullwave/restart_views.h"

namespace duvo {

FullwaveRestartViews fullwave_restart_views() {
  return {work_maxwelldp1.BTHETA_MAXWELL};
}

}  // namespace duvo
