// Stand-in: the sparse solves of the electron momentum equation and of the
// full-wave field are not built yet; their entries record their calls.
#include "cf/potential_solve.h"
#include "jex/calltrace.h"

namespace duvo {

void emom_es_sparse(int&, int, int) { trace_stand_in("emom_es_sparse"); }
void maxwell_sparse_solver(int&, int, int) { trace_stand_in("maxwell_sparse_solver"); }

}  // namespace duvo
