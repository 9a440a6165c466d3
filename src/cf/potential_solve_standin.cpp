// Stand-in: the sparse solve of the full-wave field is not built yet; its
// entry records its calls.
#include "cf/potential_solve.h"
#include "common/test_seams.h"

namespace duvo {

void maxwell_sparse_solver(int&, int, int) { trace_stand_in("maxwell_sparse_solver"); }

}  // namespace duvo
