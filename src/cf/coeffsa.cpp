// Stand-in: the fluid time loop is not built yet; its entry records its call.
#include "cf/fluid.h"
#include "jex/calltrace.h"

namespace duvo {

void coeffsa() { trace_call("coeffsa"); }

}  // namespace duvo
