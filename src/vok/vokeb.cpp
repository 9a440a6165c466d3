// The beam electron Monte Carlo is not built yet: its entries record their
// calls.
#include "vok/vokeb.h"

#include "common/test_seams.h"

namespace duvo {

void vokeb(int IVOK) {
  (void)IVOK;
  trace_stand_in("vokeb");
}
void vokhv(int IVOK) {
  (void)IVOK;
  trace_stand_in("vokhv");
}

}  // namespace duvo
