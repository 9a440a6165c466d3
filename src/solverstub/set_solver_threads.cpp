// The stub's thread-count call: no solver library is linked, so the count is
// ignored and the user is told that OpenMP threads come from the environment.
#include "common/messages.h"
#include "sparse_solver.h"

namespace duvo {

void set_solver_threads(std::int32_t nthreads) {
  (void)nthreads;
  message(Sink::ReportFirst, {"", "", "****WARNING****", "     IPARRALLEL_OPENMP = 1 and NUM_THREADS > 0 while linking",
                              "     with SOLVERSTUB. This is permitted to execute",
                              "     code that was optimized for use with OpenMP. If the,",
                              "     the code is compiled to run in parallel, the number",
                              "     of threads must be set by setting a system parameter:",
                              "     setenv OMP_NUM_THREADS 4 ", ""});
}

}  // namespace duvo
