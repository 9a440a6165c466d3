// The thread count of the binding's parallel loops (the matrix-vector
// products of the iterative solves), set once at start-up.
#include "solverlink/csr_matrix.h"
#include "sparse_solver.h"
#include "state_registry.h"

namespace duvo {

namespace {
int thread_count = 0;
}  // namespace
DUVO_STATE_RESET(set_solver_threads_saved, [] { thread_count = 0; })

void set_solver_threads(std::int32_t nthreads) { thread_count = nthreads > 0 ? nthreads : 0; }

int solver_thread_count() { return thread_count; }

}  // namespace duvo
