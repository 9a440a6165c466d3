// The team size of a run: the user's count or the processors, capped by the
// mesh at one thread per kNodesPerThread nodes, never below one.
#include <gtest/gtest.h>

#include "common/threads.h"

#include <omp.h>

#include <vector>

namespace duvo {
namespace {

TEST(ThreadsForMesh, CappedByTheMeshAndNeverBelowOne) {
  struct Case {
    long nodes;
    int available, requested, expected;
  };
  const long g = kNodesPerThread;
  const Case cases[] = {
      {868, 8, 0, 1},           // the example chamber: one thread whatever the machine
      {868, 8, 4, 1},           // a request beyond the mesh is cut to what it keeps busy
      {2 * g - 1, 8, 0, 1},     // a second thread only with its own share
      {2 * g, 8, 0, 2},
      {16 * g, 8, 0, 8},        // a large mesh: every processor
      {16 * g, 8, 3, 3},        // the user's smaller count holds
      {16 * g, 0, 0, 1},        // no processor reported: one thread
      {0, 8, 0, 1},             // no mesh yet
      {5 * g / 2, 8, 0, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(threads_for_mesh(c.nodes, c.available, c.requested), c.expected)
        << c.nodes << " nodes, " << c.available << " processors, " << c.requested << " requested";
}

// The threaded push's team: the user's count or the processors, no more than
// the slices; the mesh plays no part.
TEST(ThreadsForParts, TheUsersCountOrTheProcessorsUpToThePieces) {
  struct Case {
    int parts, available, requested, expected;
  };
  const Case cases[] = {
      {8, 8, 0, 8},   // every processor, one slice each
      {8, 8, 4, 4},   // the user's smaller count holds
      {8, 8, 16, 8},  // no more threads than slices
      {24, 8, 0, 8},  // more slices than processors
      {3, 8, 0, 3},
      {8, 0, 0, 1},   // no processor reported
      {0, 8, 0, 1},   // nothing to share
  };
  for (const Case& c : cases)
    EXPECT_EQ(threads_for_parts(c.parts, c.available, c.requested), c.expected)
        << c.parts << " parts, " << c.available << " processors, " << c.requested << " requested";
}

// A loop over a team of one runs in order on the calling thread, without a
// parallel region; a larger team shares it, every index once.
TEST(ParallelFor, OneThreadInOrderATeamEveryIndexOnce) {
  const int saved = omp_get_max_threads();
  for (int threads : {1, 3}) {
    omp_set_num_threads(threads);
    EXPECT_EQ(team_shared(), threads > 1);
    for (bool dynamic : {false, true}) {
      std::vector<int> order, count(40, 0);
      std::vector<int> in_region(40, 0);
      const auto body = [&](int k) {
        in_region[static_cast<std::size_t>(k)] = omp_in_parallel();
#pragma omp critical
        {
          order.push_back(k);
          ++count[static_cast<std::size_t>(k)];
        }
      };
      if (dynamic)
        parallel_for_dynamic(3, 39, body);
      else
        parallel_for(3, 39, body);
      for (int k = 0; k < 40; ++k) EXPECT_EQ(count[static_cast<std::size_t>(k)], k >= 3 ? 1 : 0) << k;
      if (threads == 1) {
        for (std::size_t n = 0; n < order.size(); ++n) EXPECT_EQ(order[n], static_cast<int>(n) + 3);
        EXPECT_EQ(in_region[10], 0);
      }
    }
  }
  omp_set_num_threads(saved);
}

}  // namespace
}  // namespace duvo
