// The ion Monte Carlo and sputtering are not built yet:
// their entries record their calls.
#include "kin/heavy_particles.h"

#include "common/test_seams.h"

namespace duvo {

void yieldsub() { trace_stand_in("yieldsub"); }
void inflightsub() { trace_stand_in("inflightsub"); }
void sputter() { trace_stand_in("sputter"); }
void sputter_fluxsub() { trace_stand_in("sputter_fluxsub"); }

}  // namespace duvo
