// The surface kinetics module is not built yet: its entry records its call.
#include "surface/photon_sources_surface.h"

#include "common/test_seams.h"

namespace duvo {

void photon_sources_surface(int MODE) {
  (void)MODE;
  trace_stand_in("photon_sources_surface");
}

}  // namespace duvo
