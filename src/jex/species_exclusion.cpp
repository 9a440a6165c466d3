// The species exclusion is not built yet: its entries record their calls.
#include "jex/species_exclusion.h"

#include "jex/calltrace.h"

namespace duvo {

void siftit_shuffle_dat(int& IUSIFT) {
  (void)IUSIFT;
  trace_call("siftit_shuffle_dat");
}
void shuffle_dat(int& IUEXC, int& IUEXC_DAT, int& IUSIFT) {
  (void)IUEXC;
  (void)IUEXC_DAT;
  (void)IUSIFT;
  trace_call("shuffle_dat");
}

}  // namespace duvo
