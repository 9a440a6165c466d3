// The electron Monte Carlo is not built yet: its entry records its call.
#include "vok/vok.h"

#include "common/test_seams.h"

namespace duvo {

void vok() { trace_stand_in("vok"); }

}  // namespace duvo
