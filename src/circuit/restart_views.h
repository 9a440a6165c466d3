// The circuit model's members that the restart file carries: the restart
// writer and reader take them through this view, one call at a time, and
// change nothing else of this module. The record layout is the restart
// file's own (jex/restart.cpp); this list says what the module lets it
// restore.
#pragma once

#include "workcs.h"

namespace duvo {

struct CircuitRestartViews {
  // workcsd2
  decltype(Workcsd2::VDCMETAL)& VDCMETAL;
};

CircuitRestartViews circuit_restart_views();

}  // namespace duvo
