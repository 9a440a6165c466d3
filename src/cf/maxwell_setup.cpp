// Stand-in: the full-wave Maxwell set-up is not built yet; its entries record their calls.
#include "cf/fluid.h"
#include "common/test_seams.h"

namespace duvo {

void set_maxwell() { trace_stand_in("set_maxwell"); }
void geomjex_maxwell() { trace_stand_in("geomjex_maxwell"); }

}  // namespace duvo
