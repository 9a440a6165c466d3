// Stand-in: the gas-flow terms are not built yet; the entry records its call.
#include "jex/calltrace.h"
#include "kin/heavy_species.h"

namespace duvo {

void flow() { trace_call("flow"); }

}  // namespace duvo
