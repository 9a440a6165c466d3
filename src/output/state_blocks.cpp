// The one definition of the plot writers' own block.
#include "state_registry.h"
#include "workjexplot.h"

namespace duvo {

DUVO_STATE_BLOCK(Workjexplot, workjexplot)

}  // namespace duvo
