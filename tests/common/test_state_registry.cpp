#include <gtest/gtest.h>

#include <cstring>

#include "state_registry.h"

namespace duvo {
namespace {

struct ProbeBlock {
  int counts[4];
  double values[1000];
  char name[8];
};
DUVO_STATE_BLOCK(ProbeBlock, probe_block)

// A block of many pages that starts and ends inside a page: its whole pages
// are cleared otherwise than its ragged ends.
struct LargeProbeBlock {
  char head[37];
  double values[300000];
  char tail[11];
};
DUVO_STATE_BLOCK(LargeProbeBlock, large_probe_block)

int probe_saved_calls = 0;
DUVO_STATE_RESET(probe_saved, [] { probe_saved_calls = 0; })

TEST(StateRegistry, ResetBringsBlocksAndSavedStateBackToProcessStart) {
  probe_block.counts[3] = 7;
  probe_block.values[999] = 2.5;
  probe_block.name[0] = 'A';
  probe_saved_calls = 12;

  const RegisteredBlock* b = find_registered_block("probe_block");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->address, &probe_block);
  EXPECT_EQ(b->size, sizeof(ProbeBlock));

  reset_all_state();
  EXPECT_EQ(probe_block.counts[3], 0);
  EXPECT_EQ(probe_block.values[999], 0.0);
  EXPECT_EQ(probe_block.name[0], '\0');
  EXPECT_EQ(probe_saved_calls, 0);
}

TEST(StateRegistry, LargeBlockIsZeroEverywhereAfterAReset) {
  LargeProbeBlock& b = large_probe_block;
  for (int pass = 0; pass < 2; ++pass) {  // the second pass writes pages handed back by the first
    std::memset(&b, 0xA5, sizeof b);
    reset_all_state();
    const auto* bytes = reinterpret_cast<const unsigned char*>(&b);
    std::size_t nonzero = 0;
    for (std::size_t k = 0; k < sizeof b; ++k) nonzero += bytes[k] != 0;
    EXPECT_EQ(nonzero, 0u) << "pass " << pass;
  }
}

}  // namespace
}  // namespace duvo
