// The one definition of the sputtering module's own blocks: the yields, in-flight reactions
// and hand-over of the sputtered atoms.
#include "state_registry.h"
#include "workcf.h"
#include "worksputter.h"

namespace duvo {

DUVO_STATE_BLOCK(Worksputter1, worksputter1)
DUVO_STATE_BLOCK(Worksputter2a, worksputter2a)
DUVO_STATE_BLOCK(Worksputter2b, worksputter2b)
DUVO_STATE_BLOCK(Workcfsputter, workcfsputter)

}  // namespace duvo
