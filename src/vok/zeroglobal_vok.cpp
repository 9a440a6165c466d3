// Clearing of the electron Monte Carlo slice of the shared work block.
#include <cstring>

#include "vok/electron_setup.h"
#include "workvok.h"

namespace duvo {

void zeroglobal_vok() { std::memset(static_cast<void*>(&workglobal_vok), 0, sizeof workglobal_vok); }

}  // namespace duvo
