// The fluid step's members that the restart file carries: the restart writer
// and reader take them through this view, one call at a time, and change
// nothing else of this module. The record layout is the restart file's own
// (jex/restart.cpp); this list says what the module lets it restore.
#pragma once

#include "potential_arrays.h"
#include "work_eimplicit.h"
#include "workcf.h"
#include "workkin.h"

namespace duvo {

struct CfRestartViews {
  // workfluidcircuit
  decltype(Workfluidcircuit::FLUXR)& FLUXR;
  decltype(Workfluidcircuit::FLUXZ)& FLUXZ;
  // workpotential
  decltype(Workpotential::RHO)& RHO;
  decltype(Workpotential::RHOSRC)& RHOSRC;
  decltype(Workpotential::EFR)& EFR;
  decltype(Workpotential::EFZ)& EFZ;
  // work_eimplicitr
  decltype(WorkEimplicitr::QSURF)& QSURF;
  // workglobal
  decltype(Workglobal::TEKIN)& TEKIN;
  decltype(Workglobal::COLFKIN)& COLFKIN;
  decltype(Workglobal::DENAVE)& DENAVE;
  decltype(Workglobal::FLUXRH)& FLUXRH;
  decltype(Workglobal::FLUXZH)& FLUXZH;
  decltype(Workglobal::FLUXRAVE)& FLUXRAVE;
  decltype(Workglobal::FLUXZAVE)& FLUXZAVE;
  // workkind1
  decltype(Workkind1::REGFLOW)& REGFLOW;
  // workkind2
  decltype(Workkind2::PHI)& PHI;
  decltype(Workkind2::ER)& ER;
  decltype(Workkind2::EZ)& EZ;
  // workkind3
  decltype(Workkind3::TGASKIN)& TGASKIN;
  decltype(Workkind3::TIONKIN)& TIONKIN;
  decltype(Workkind3::TCELLMAT)& TCELLMAT;
  // workcfcharged
  decltype(Workcfcharged::EWALL)& EWALL;
  decltype(Workcfcharged::VSHDROP)& VSHDROP;
  // workcffields
  decltype(Workcffields::ERPHASE)& ERPHASE;
  decltype(Workcffields::EZPHASE)& EZPHASE;
  decltype(Workcffields::SHEATHPOTW)& SHEATHPOTW;
  // workcfloop
  decltype(Workcfloop::INV1)& INV1;
  // workcfgas
  decltype(Workcfgas::TIMEKIN)& TIMEKIN;
  decltype(Workcfgas::TSPEC)& TSPEC;
};

CfRestartViews cf_restart_views();

}  // namespace duvo
