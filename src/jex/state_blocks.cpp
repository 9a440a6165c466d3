// The main program's values, the option blocks only it reads, and the
// clearing of the option blocks (those the modules below read are defined in
// src/include/state_blocks.cpp).
#include <type_traits>

#include "jex/jex_main.h"
#include "workcon.h"
#include "workcs.h"
#include "workiivok.h"
#include "workjexc3.h"
#include "workjexi2.h"
#include "state_registry.h"
#include "workjexc5.h"
#include "workjexi7.h"

namespace duvo {

DUVO_STATE_BLOCK(JexMain, jexmain)

static_assert(std::is_trivially_copyable_v<Workjexi2> && std::is_trivially_copyable_v<Workjexc3> &&
              std::is_trivially_copyable_v<JexMain>);

void zero_state_blocks() {
  // Blocks are plain data: all-zero bytes is their state at process start
  // (0 for numbers, zero bytes for strings). Every option block is a
  // registered state block, so the registry clears them with the rest
  // (handing the pages of a large block back rather than writing them).
  reset_all_state();
}


DUVO_STATE_BLOCK(Workjexi7, workjexi7)
DUVO_STATE_BLOCK(Workjexc5, workjexc5)
DUVO_STATE_BLOCK(Workconc1, workconc1)

}  // namespace duvo
