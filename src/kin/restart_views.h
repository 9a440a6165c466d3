// The kinetics call's members that the restart file carries: the restart writer
// and reader take them through this view, one call at a time, and change
// nothing else of this module. The record layout is the restart file's own
// (jex/restart.cpp); this list says what the module lets it restore.
#pragma once

#include "workkin.h"

namespace duvo {

struct KinRestartViews {
  // workkin2
  decltype(Workkin2::INV1INIT)& INV1INIT;
  // workkini1
  decltype(Workkini1::NSPUTLOC)& NSPUTLOC;
};

KinRestartViews kin_restart_views();

}  // namespace duvo
