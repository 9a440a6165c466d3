// Stand-in: the neutral momentum, flow and neutral-only paths are not built yet; its entries record their calls.
#include "jex/calltrace.h"
#include "kin/neutral_transport.h"

namespace duvo {

void nmupdate() { trace_call("nmupdate"); }
void neutrflow() { trace_call("neutrflow"); }
void neutral_noplasma() { trace_call("neutral_noplasma"); }

}  // namespace duvo
