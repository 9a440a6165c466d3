// The one definition of each global state block that holds options, and of
// the main program's values.
#include <cstring>
#include <type_traits>

#include "jex/jex_main.h"
#include "jex/option_catalogue.h"
#include "workcon.h"
#include "workcs.h"
#include "workiivok.h"
#include "workjex.h"

namespace duvo {

Workjexi1 workjexi1;
Workjexi2 workjexi2;
Workjexi3 workjexi3;
Workjexi4 workjexi4;
Workjexi7 workjexi7;
Workjexi10 workjexi10;
Workjexr1 workjexr1;
Workjexr2 workjexr2;
Workjexr4 workjexr4;
Workjexr5 workjexr5;
Workjexr6 workjexr6;
Workjexr7 workjexr7;
Workjexr8 workjexr8;
Workjexd1 workjexd1;
Workjexd2 workjexd2;
Workjexd8 workjexd8;
Workjexc1 workjexc1;
Workjexc2 workjexc2;
Workjexc3 workjexc3;
Workjexc5 workjexc5;
Workjexc8 workjexc8;
Workjexpc workjexpc;
Workcsi1 workcsi1;
Workcsd1 workcsd1;
Workcsc1 workcsc1;
Workconi1 workconi1;
Workcond1 workcond1;
Workconc1 workconc1;
Workiivok1 workiivok1;
Workiivok2 workiivok2;
Workiivok3 workiivok3;
Workiivok4 workiivok4;
JexMain jexmain;

static_assert(std::is_trivially_copyable_v<Workjexi2> && std::is_trivially_copyable_v<Workjexc3> &&
              std::is_trivially_copyable_v<JexMain>);

void zero_state_blocks() {
  // Blocks are plain data: all-zero bytes is their state at process start
  // (0 for numbers, zero bytes for strings). Cleared in place: some are too
  // big for a temporary on the stack.
  for (const auto& b : option_blocks()) std::memset(b.address, 0, b.size);
}

}  // namespace duvo
