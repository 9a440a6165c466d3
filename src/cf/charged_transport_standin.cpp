// Stand-in: the combined ion and neutral momentum update is not built yet;
// its entry records its call.
#include "cf/charged_transport.h"
#include "jex/calltrace.h"

namespace duvo {

void cpmupdate_nmupdate() { trace_call("cpmupdate_nmupdate"); }

}  // namespace duvo
