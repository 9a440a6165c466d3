// The surface-cell Monte Carlo is not built yet: its entries record their
// calls.
#include "surf/surf.h"

#include "common/test_seams.h"

namespace duvo {

void surf() { trace_stand_in("surf"); }
void convertec_surf(int ITEC) {
  (void)ITEC;
  trace_stand_in("convertec_surf");
}

}  // namespace duvo
