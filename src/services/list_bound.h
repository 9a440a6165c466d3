// Loop bounds of the deck's lists.
#pragma once

namespace duvo {

// Loop bound of a list option: its count limited to the list's length.
constexpr int list_bound(int count, int length) { return count < 0 ? 0 : (count > length ? length : count); }

}  // namespace duvo
