// The heavy-species chemistry's members that the restart file carries: the restart writer
// and reader take them through this view, one call at a time, and change
// nothing else of this module. The record layout is the restart file's own
// (jex/restart.cpp); this list says what the module lets it restore.
#pragma once

#include "workchem.h"
#include "workchemsputter.h"
#include "workkin.h"
#include "workkinrates.h"

namespace duvo {

struct ChemRestartViews {
  // workkinkept
  decltype(Workkinkept::QDENS)& QDENS;
  decltype(Workkinkept::EFRLAST)& EFRLAST;
  decltype(Workkinkept::EFZLAST)& EFZLAST;
  decltype(Workkinkept::FLUXRAVE)& FLUXRAVE;
  decltype(Workkinkept::FLUXZAVE)& FLUXZAVE;
  // workkinrates
  decltype(Workkinrates::COLEI)& COLEI;
  // workchemr1
  decltype(Workchemr1::TEAVE)& TEAVE;
  decltype(Workchemr1::REGDEN)& REGDEN;
  decltype(Workchemr1::REGK)& REGK;
  decltype(Workchemr1::REGD)& REGD;
  decltype(Workchemr1::XLAMREG)& XLAMREG;
  decltype(Workchemr1::CFMOM)& CFMOM;
  decltype(Workchemr1::TFACZ)& TFACZ;
  decltype(Workchemr1::TFACR)& TFACR;
  decltype(Workchemr1::XMOBZ0)& XMOBZ0;
  decltype(Workchemr1::XMOBR0)& XMOBR0;
  decltype(Workchemr1::XMOBZ)& XMOBZ;
  decltype(Workchemr1::XMOBR)& XMOBR;
  decltype(Workchemr1::XMOBXZ)& XMOBXZ;
  decltype(Workchemr1::XMOBXR)& XMOBXR;
  decltype(Workchemr1::DIFXZ)& DIFXZ;
  decltype(Workchemr1::DIFXR)& DIFXR;
  decltype(Workchemr1::DIFZ)& DIFZ;
  decltype(Workchemr1::DIFR)& DIFR;
  // workchemsputter
  decltype(Workchemsputter::SPUTFLUX)& SPUTFLUX;
  decltype(Workchemsputter::SPUTEION)& SPUTEION;
  decltype(Workchemsputter::SPUTMION)& SPUTMION;
  // workchemd2
  decltype(Workchemd2::VISCSP)& VISCSP;
  // workchemd3
  decltype(Workchemd3::DEN)& DEN;
  decltype(Workchemd3::DENPREV)& DENPREV;
  decltype(Workchemd3::COLFREQ_SP)& COLFREQ_SP;
  decltype(Workchemd3::FLOWFACREG)& FLOWFACREG;
  decltype(Workchemd3::TGASN)& TGASN;
  // workchemp1
  decltype(Workchemp1::CAPBIAS)& CAPBIAS;
  decltype(Workchemp1::VDCBIAS)& VDCBIAS;
  decltype(Workchemp1::QBIAS)& QBIAS;
  decltype(Workchemp1::PCOILACC)& PCOILACC;
};

ChemRestartViews chem_restart_views();

}  // namespace duvo
