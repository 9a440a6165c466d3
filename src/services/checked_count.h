// A count read from a file or the deck, checked against its compiled limit.
#pragma once

#include <string_view>

namespace duvo {

// A count that drives a loop over a fixed array, checked against the array's
// size: beyond it the run stops with a message naming the limit.
int checked_count(std::string_view name, int value, int limit, std::string_view limit_name);

}  // namespace duvo
