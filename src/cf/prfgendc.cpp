// Stand-in: the conduction currents of electrostatic runs are not built yet;
// the entry records its call.
#include "cf/fluid_loop.h"
#include "jex/calltrace.h"

namespace duvo {

void prfgendc() { trace_call("prfgendc"); }

}  // namespace duvo
