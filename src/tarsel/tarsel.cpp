// The RF electromagnetics module is not built yet: its entries record their
// calls.
#include "tarsel/tarsel.h"

#include "jex/calltrace.h"

namespace duvo {

void tarsel() { trace_call("tarsel"); }
void tarsel_tensor() { trace_call("tarsel_tensor"); }
void microwave() { trace_call("microwave"); }
void bfield() { trace_call("bfield"); }
void bfield_set() { trace_call("bfield_set"); }
void powerall(float& OMEGA, int& MODE) {
  (void)OMEGA;
  (void)MODE;
  trace_call("powerall");
}

}  // namespace duvo
