// The heavy-particle Monte Carlo, sputtering and radiation transport are not
// built yet: their entries record their calls.
#include "kin/heavy_particles.h"

#include "jex/calltrace.h"

namespace duvo {

void valint1_pcmc() { trace_call("valint1_pcmc"); }
void chargex() { trace_call("chargex"); }
void pcmcm() { trace_call("pcmcm"); }
void writeprof() { trace_call("writeprof"); }
void writezoltprof() { trace_call("writezoltprof"); }
void ivok_transport() { trace_call("ivok_transport"); }
void plot_ivok_distributions() { trace_call("plot_ivok_distributions"); }
void yieldsub() { trace_call("yieldsub"); }
void inflightsub() { trace_call("inflightsub"); }
void sputter() { trace_call("sputter"); }
void sputter_fluxsub() { trace_call("sputter_fluxsub"); }
void radiation_trapping() { trace_call("radiation_trapping"); }

}  // namespace duvo
