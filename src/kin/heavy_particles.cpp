// The ion Monte Carlo and radiation transport are not built yet: their
// entries record their calls.
#include "kin/heavy_particles.h"

#include "common/test_seams.h"

namespace duvo {

void ivok_transport() { trace_stand_in("ivok_transport"); }
void plot_ivok_distributions() { trace_stand_in("plot_ivok_distributions"); }
void radiation_trapping() { trace_stand_in("radiation_trapping"); }

}  // namespace duvo
