// The kinetics call's members that the restart file carries: the restart writer
// and reader take them through this view, one call at a time, and change
// nothing else of this module. The record layout is the restart file's own
// (jex/restart.cpp); this list says what the module lets it restore.
#pragma once

#include "workkin.h"

namespace duvo {

struct KinRestartViews {
  // workkin1
  decltype(Workkin1::TEAVE)& TEAVE;
  // workkin2
  decltype(Workkin2::REGDEN)& REGDEN;
  decltype(Workkin2::REGK)& REGK;
  decltype(Workkin2::REGD)& REGD;
  decltype(Workkin2::XLAMREG)& XLAMREG;
  decltype(Workkin2::INV1INIT)& INV1INIT;
  decltype(Workkin2::INV1)& INV1;
  decltype(Workkin2::TFACZ)& TFACZ;
  decltype(Workkin2::TFACR)& TFACR;
  decltype(Workkin2::CFMOM)& CFMOM;
  // workkini1
  decltype(Workkini1::NSPUTLOC)& NSPUTLOC;
};

KinRestartViews kin_restart_views();

}  // namespace duvo
