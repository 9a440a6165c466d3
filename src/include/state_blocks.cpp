// The definitions of the main module's blocks that the modules below it read
// (the input deck's values and the fields derived from them); their owners are
// listed in tools/layering/owners.txt.
// They live in their own library so that every module can link them without
// linking the main program.
#include "common/messages.h"
#include "workcon.h"
#include "workcs.h"
#include "workiivok.h"
#include "workjexc1.h"
#include "workjexc2.h"
#include "workjexc3.h"
#include "workjexc4.h"
#include "workjexc5.h"
#include "workjexc8.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexd8.h"
#include "workjexfields.h"
#include "workjexi1.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexi7.h"
#include "workjexpc.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workjexr7.h"
#include "workjexr8.h"
#include "workjexplot.h"
#include "state_registry.h"

namespace duvo {

// The message blocks kept of the current stage (the foundation registers
// no state of its own: the registry sits above it).
DUVO_STATE_RESET(message_stage, [] { begin_message_stage(); })

// The block that holds only the names of the surface return species.
DUVO_STATE_BLOCK(Workjexc4, workjexc4)
// Fields the output writers and the restart file carry until their owners land.
DUVO_STATE_BLOCK(Workjexfields, workjexfields)
DUVO_STATE_BLOCK(Workjexi1, workjexi1)
DUVO_STATE_BLOCK(Workjexi2, workjexi2)
DUVO_STATE_BLOCK(Workjexi3, workjexi3)
DUVO_STATE_BLOCK(Workjexi4, workjexi4)
DUVO_STATE_BLOCK(Workjexi5, workjexi5)
DUVO_STATE_BLOCK(Workjexi10, workjexi10)
DUVO_STATE_BLOCK(Workjexr1, workjexr1)
DUVO_STATE_BLOCK(Workjexr2, workjexr2)
DUVO_STATE_BLOCK(Workjexr4, workjexr4)
DUVO_STATE_BLOCK(Workjexr5, workjexr5)
DUVO_STATE_BLOCK(Workjexr6, workjexr6)
DUVO_STATE_BLOCK(Workjexr7, workjexr7)
DUVO_STATE_BLOCK(Workjexr8, workjexr8)
DUVO_STATE_BLOCK(Workjexd1, workjexd1)
DUVO_STATE_BLOCK(Workjexd2, workjexd2)
DUVO_STATE_BLOCK(Workjexd8, workjexd8)
DUVO_STATE_BLOCK(Workjexc1, workjexc1)
DUVO_STATE_BLOCK(Workjexc2, workjexc2)
DUVO_STATE_BLOCK(Workjexc3, workjexc3)
DUVO_STATE_BLOCK(Workjexc8, workjexc8)
DUVO_STATE_BLOCK(Workconi1, workconi1)
DUVO_STATE_BLOCK(Workcond1, workcond1)
DUVO_STATE_BLOCK(Workiivok1, workiivok1)
DUVO_STATE_BLOCK(Workiivok2, workiivok2)
DUVO_STATE_BLOCK(Workiivok3, workiivok3)

}  // namespace duvo
