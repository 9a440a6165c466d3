// The surface-cell Monte Carlo is not built yet: its entries record their
// calls.
#include "surf/surf.h"

#include "jex/calltrace.h"

namespace duvo {

void surf() { trace_call("surf"); }
void convertec_surf(int ITEC) {
  (void)ITEC;
  trace_call("convertec_surf");
}

}  // namespace duvo
