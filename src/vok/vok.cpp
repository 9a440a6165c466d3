// The electron Monte Carlo is not built yet: its entry records its call.
#include "vok/vok.h"

#include "jex/calltrace.h"

namespace duvo {

void vok() { trace_stand_in("vok"); }

}  // namespace duvo
