// The main program's values and the clearing of the option blocks (the
// blocks themselves are defined in src/include/state_blocks.cpp).
#include <type_traits>

#include "jex/jex_main.h"
#include "workcon.h"
#include "workcs.h"
#include "workiivok.h"
#include "workjex.h"
#include "workjexplot.h"
#include "state_registry.h"

namespace duvo {

DUVO_STATE_BLOCK(JexMain, jexmain)
// The block that holds only the names of the surface return species.
DUVO_STATE_BLOCK(Workjexc4, workjexc4)
// Fields the output writers and the restart file carry until their owners land.
DUVO_STATE_BLOCK(Workjexfields, workjexfields)
DUVO_STATE_BLOCK(Workjexplot, workjexplot)

static_assert(std::is_trivially_copyable_v<Workjexi2> && std::is_trivially_copyable_v<Workjexc3> &&
              std::is_trivially_copyable_v<JexMain>);

void zero_state_blocks() {
  // Blocks are plain data: all-zero bytes is their state at process start
  // (0 for numbers, zero bytes for strings). Every option block is a
  // registered state block, so the registry clears them with the rest
  // (handing the pages of a large block back rather than writing them).
  reset_all_state();
}

}  // namespace duvo
