// Stand-in: the potential solve is not built yet; its entries record their
// calls and leave the fields as they are.
#include "cf/potential_solve.h"
#include "jex/calltrace.h"

namespace duvo {

void sorfactors() { trace_call("sorfactors"); }
void poisson_sparse(int&, int, int) { trace_call("poisson_sparse"); }
void emom_es_sparse(int&, int, int) { trace_call("emom_es_sparse"); }
void maxwell_sparse_solver(int&, int, int) { trace_call("maxwell_sparse_solver"); }
void sor() { trace_call("sor"); }
void rhosub() { trace_call("rhosub"); }
double df_rflux(int, int, int, double) { return 0.0; }
double df_zflux(int, int, int, double) { return 0.0; }
double sg_rflux(int, int, int, double) { return 0.0; }
double sg_zflux(int, int, int, double) { return 0.0; }
double bf_rfluxa(int, int, int) { return 0.0; }
double bf_zfluxa(int, int, int) { return 0.0; }

}  // namespace duvo
