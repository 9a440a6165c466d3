/*
 * Binds references to seven members of the live sputtering blocks, so writing through the view
 * changes them directly.
 */
#include "sputter/restart_views.h"

namespace duvo {

SputterRestartViews sputter_restart_views() {
  return {worksputter.SPUTDEP,
          worksputter.DENSPUT,
          worksputter.SPUTSRC,
          worksputter2b.NSTACK,
          worksputter2b.NSTACK0,
          worksputter2b.NINFLIGHT,
          worksputter2b.NPARTLOC};
}

}  // namespace duvo
