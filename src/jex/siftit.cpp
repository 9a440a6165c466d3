// The mechanism reader is not built yet: its entry records its call.
#include "jex/siftit.h"

#include "jex/calltrace.h"

namespace duvo {

void siftit(int& IUSIFT, int& IHVSFLAG) {
  (void)IUSIFT;
  IHVSFLAG = 0;
  trace_call("siftit");
}

}  // namespace duvo
