#include "vok/restart_views.h"

namespace duvo {

VokRestartViews vok_restart_views() {
  return {vok_store.NPUSED,
          vok_store.RESTARTSPARE,
          vok_store.WPART,
          vok_store.EPART,
          vok_store.TCOLL,
          vok_store.RPART,
          vok_store.PART,
          vok_store.WTAVG,
          vok_store.VRMS,
          vok_store.IALIVE,
          vok_store.IRANGEP,
          vokworkbi.NPUSEDSV,
          vok_cell_results.TEFL2,
          vok_cell_results.RATEEB,
          vok_cell_results.EBSRC,
          vok_cell_results.EBRATE,
          vok_cell_results.HARMPHA,
          vok_cell_results.TEMCREL,
          vok_cell_results.COLFMCREL,
          vok_cell_results.RATEMCREL,
          vok_cell_results.HARMSRC,
          vok_electron_rates.RATEEI,
          vok_electron_rates.ELHEAT,
          vok_electron_temperature.TEFL};
}

}  // namespace duvo
