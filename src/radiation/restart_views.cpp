/*
 * Binds references to the live globals, copying nothing, so restored values land in place.
 */
#include "radiation/restart_views.h"

namespace duvo {

RadiationRestartViews radiation_restart_views() {
  return {workrad.RRC_AVE,
          workrad.INUMRRCAVE,
          workrad.INUMRRCAVE0,
          workradtrap.RADTRAP};
}

}  // namespace duvo
