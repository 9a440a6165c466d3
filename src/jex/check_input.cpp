// The option checks are not built yet: the entry records its call.
#include "jex/check_input.h"

#include "jex/calltrace.h"

namespace duvo {

void check_input(int& IHVSFLAG) {
  (void)IHVSFLAG;
  trace_call("check_input");
}

}  // namespace duvo
