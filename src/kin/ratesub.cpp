// Stand-in: the reaction rates and species sources are not built yet; the entry records its call.
#include "jex/calltrace.h"
#include "kin/heavy_species.h"

namespace duvo {

void ratesub() { trace_call("ratesub"); }

}  // namespace duvo
