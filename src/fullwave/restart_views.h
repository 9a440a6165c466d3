// The full-wave field option's members that the restart file carries: the restart writer
// and reader take them through this view, one call at a time, and change
// nothing else of this module. The record layout is the restart file's own
// (jex/restart.cpp); this list says what the module lets it restore.
#pragma once

#include "work_maxwell.h"

namespace duvo {

struct FullwaveRestartViews {
  // work_maxwelldp1
  decltype(Work_maxwelldp1::BTHETA_MAXWELL)& BTHETA_MAXWELL;
};

FullwaveRestartViews fullwave_restart_views();

}  // namespace duvo
