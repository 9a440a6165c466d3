// Stand-in: the charged-species updates are not built yet; their entries
// record their calls.
#include "cf/charged_transport.h"
#include "jex/calltrace.h"

namespace duvo {

void fluxneutralion_gammasub() { trace_call("fluxneutralion_gammasub"); }
void cpupdate() { trace_call("cpupdate"); }
void cpmupdate() { trace_call("cpmupdate"); }
void cpmupdate_nmupdate() { trace_call("cpmupdate_nmupdate"); }
void electron_update() { trace_call("electron_update"); }
void sheathsub() { trace_call("sheathsub"); }
void te_update(int& IFIRST) {
  trace_call(IFIRST == 1 ? "te_update(1)" : "te_update");
  IFIRST = 0;
}

}  // namespace duvo
