// Stand-in: the ion and gas temperature updates are not built yet; the entry records its call.
#include <string>

#include "jex/calltrace.h"
#include "kin/heavy_species.h"

namespace duvo {

void tiontgas(int MODE) { trace_call("tiontgas(" + std::to_string(MODE) + ")"); }

}  // namespace duvo
