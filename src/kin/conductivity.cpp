// Stand-in: the plasma conductivity is not built yet; the entry records its call.
#include "jex/calltrace.h"
#include "kin/heavy_species.h"

namespace duvo {

void conductivity() { trace_call("conductivity"); }

}  // namespace duvo
