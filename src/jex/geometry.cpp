// The geometry set-up is not built yet: its entries record their calls.
#include "jex/geometry.h"

#include "jex/calltrace.h"

namespace duvo {

void stencils_nodelist() { trace_call("stencils_nodelist"); }
void geomjex() { trace_call("geomjex"); }
void wafer(float& TWAFER) {
  (void)TWAFER;
  trace_call("wafer");
}
void readflow() { trace_call("readflow"); }

}  // namespace duvo
