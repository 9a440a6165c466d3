// The surface kinetics module is not built yet: its entry records its call,
// and its state block is defined here.
#include "surface/photon_sources_surface.h"

#include "jex/calltrace.h"
#include "worksf.h"

namespace duvo {

Worksfi1 worksfi1;

void photon_sources_surface(int MODE) {
  (void)MODE;
  trace_call("photon_sources_surface");
}

}  // namespace duvo
