// The outer iteration loop is not built yet: it records its call and ends as
// after its last iteration.
#include "jex/iteration_loop.h"

#include "jex/calltrace.h"
#include "workjex.h"

namespace duvo {

void run_iterations(int LAST) {
  trace_call("run_iterations");
  workjexi2.ITER = LAST + 1;
}

}  // namespace duvo
