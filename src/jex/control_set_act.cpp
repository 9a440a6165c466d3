// The actuator hook of the feedback controller: it returns at once.
#include "jex/control_set_act.h"

#include "jex/calltrace.h"

namespace duvo {

void control_set_act() { trace_call("control_set_act"); }

}  // namespace duvo
