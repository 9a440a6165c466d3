// The mesh reader is not built yet: its entry records its call.
#include "jex/readmesh.h"

#include "jex/calltrace.h"

namespace duvo {

void readmesh() { trace_call("readmesh"); }

}  // namespace duvo
