// The inductive field solve's members that the restart file carries: the restart writer
// and reader take them through this view, one call at a time, and change
// nothing else of this module. The record layout is the restart file's own
// (jex/restart.cpp); this list says what the module lets it restore.
#pragma once

#include "worktarsel.h"

namespace duvo {

struct TarselRestartViews {
  // worktarselr5
  decltype(Worktarselr5::PCAPAVE)& PCAPAVE;
  decltype(Worktarselr5::SRCMIN)& SRCMIN;
  // worktarselr2
  decltype(Worktarselr2::POWCELL)& POWCELL;
  // worktarselp1
  decltype(Worktarselp1::ERT)& ERT;
  decltype(Worktarselp1::ETHT)& ETHT;
  decltype(Worktarselp1::EZT)& EZT;
  // worktarselr1
  decltype(Worktarselr1::ERAMP)& ERAMP;
  decltype(Worktarselr1::ERPHS)& ERPHS;
  decltype(Worktarselr1::ETHPHS)& ETHPHS;
  decltype(Worktarselr1::EZAMP)& EZAMP;
  decltype(Worktarselr1::EZPHS)& EZPHS;
  decltype(Worktarselr1::BTHAMP)& BTHAMP;
  decltype(Worktarselr1::BTHPHS)& BTHPHS;
  decltype(Worktarselr1::ETHAMP)& ETHAMP;
  decltype(Worktarselr1::SIGMAP)& SIGMAP;
  decltype(Worktarselr1::COLFREQ)& COLFREQ;
  // worktarselr3
  decltype(Worktarselr3::POWPLASTOT)& POWPLASTOT;
};

TarselRestartViews tarsel_restart_views();

}  // namespace duvo
