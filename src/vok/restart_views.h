// The electron Monte Carlo's members that the restart file carries: the restart writer
// and reader take them through this view, one call at a time, and change
// nothing else of this module. The record layout is the restart file's own
// (jex/restart.cpp); this list says what the module lets it restore.
#pragma once

#include "workvok.h"

namespace duvo {

struct VokRestartViews {
  // vok_store
  decltype(VokStore::NPUSED)& NPUSED;
  decltype(VokStore::RESTARTSPARE)& RESTARTSPARE;
  decltype(VokStore::WPART)& WPART;
  decltype(VokStore::EPART)& EPART;
  decltype(VokStore::TCOLL)& TCOLL;
  decltype(VokStore::RPART)& RPART;
  decltype(VokStore::PART)& PART;
  decltype(VokStore::WTAVG)& WTAVG;
  decltype(VokStore::VRMS)& VRMS;
  decltype(VokStore::IALIVE)& IALIVE;
  decltype(VokStore::IRANGEP)& IRANGEP;
  // vokworkbi
  decltype(Vokworkbi::NPUSEDSV)& NPUSEDSV;
  // vok_cell_results
  decltype(VokCellResults::TEFL2)& TEFL2;
  decltype(VokCellResults::RATEEB)& RATEEB;
  decltype(VokCellResults::EBSRC)& EBSRC;
  decltype(VokCellResults::EBRATE)& EBRATE;
  decltype(VokCellResults::HARMPHA)& HARMPHA;
  decltype(VokCellResults::TEMCREL)& TEMCREL;
  decltype(VokCellResults::COLFMCREL)& COLFMCREL;
  decltype(VokCellResults::RATEMCREL)& RATEMCREL;
  decltype(VokCellResults::HARMSRC)& HARMSRC;
  // vok_electron_rates
  decltype(VokElectronRates::RATEEI)& RATEEI;
  decltype(VokElectronRates::ELHEAT)& ELHEAT;
  // vok_electron_temperature
  decltype(VokElectronTemperature::TEFL)& TEFL;
};

VokRestartViews vok_restart_views();

}  // namespace duvo
