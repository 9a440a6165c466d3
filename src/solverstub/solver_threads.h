// Thread count of the sparse-solver library.
//
// The program links either the stub (solverstub, the default), which only
// tells the user how to set the thread count, or the binding to the solver
// library (solverlink), which passes the count on to it.
#pragma once

#include <cstdint>

namespace duvo {

// Asks the solver library to use N threads. Never fails.
void mkl_set_num_threads(std::int32_t N);

}  // namespace duvo
