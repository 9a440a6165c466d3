// The surface kinetics's members that the restart file carries: the restart writer
// and reader take them through this view, one call at a time, and change
// nothing else of this module. The record layout is the restart file's own
// (jex/restart.cpp); this list says what the module lets it restore.
#pragma once

#include "worksf.h"

namespace duvo {

struct SurfaceRestartViews {
  // worksfd1
  decltype(Worksfd1::DENS_SF)& DENS_SF;
  decltype(Worksfd1::FLUX_SF)& FLUX_SF;
};

SurfaceRestartViews surface_restart_views();

}  // namespace duvo
