// Radiation transport's members that the restart file carries: the restart writer
// and reader take them through this view, one call at a time, and change
// nothing else of this module. The record layout is the restart file's own
// (jex/restart.cpp); this list says what the module lets it restore.
#pragma once

#include "workrad.h"

namespace duvo {

struct RadiationRestartViews {
  // workrad
  decltype(Workrad::RRC_AVE)& RRC_AVE;
  decltype(Workrad::INUMRRCAVE)& INUMRRCAVE;
  decltype(Workrad::INUMRRCAVE0)& INUMRRCAVE0;
  // workradtrap
  decltype(Workradtrap::RADTRAP)& RADTRAP;
};

RadiationRestartViews radiation_restart_views();

}  // namespace duvo
