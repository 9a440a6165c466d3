// Sputtering's members that the restart file carries: the restart writer
// and reader take them through this view, one call at a time, and change
// nothing else of this module. The record layout is the restart file's own
// (jex/restart.cpp); this list says what the module lets it restore.
#pragma once

#include "worksputter.h"

namespace duvo {

struct SputterRestartViews {
  // worksputter
  decltype(Worksputter::SPUTDEP)& SPUTDEP;
  decltype(Worksputter::DENSPUT)& DENSPUT;
  decltype(Worksputter::SPUTSRC)& SPUTSRC;
  // worksputter2b
  decltype(Worksputter2b::NSTACK)& NSTACK;
  decltype(Worksputter2b::NSTACK0)& NSTACK0;
  decltype(Worksputter2b::NINFLIGHT)& NINFLIGHT;
  decltype(Worksputter2b::NPARTLOC)& NPARTLOC;
};

SputterRestartViews sputter_restart_views();

}  // namespace duvo
