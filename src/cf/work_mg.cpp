// The state blocks of the multigrid library and the potential-solve arrays.
#include "potential_arrays.h"
#include "work_mg.h"

namespace duvo {

WorkMgi work_mgi;
WorkMgr8 work_mgr8;
WorkMgc work_mgc;
TraceComData trace_com_data;

Workkind2 workkind2;
Workglobal workglobal;

}  // namespace duvo
