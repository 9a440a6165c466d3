// A hand-made slab zone for the neutral transport and temperature kernels:
// uniform spacings, Cartesian face factors (every face area over node volume
// 1/spacing), node volumes dr dz, and the boundary paths of every plasma-solid
// face between nodes 1..IRBINS and 1..IZBINS.
#pragma once

#include <gtest/gtest.h>
#include <omp.h>

#include <string>
#include <vector>

#include "kin_fixture.h"
#include "potential_arrays.h"
#include "workchem.h"
#include "workjexi1.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workkin.h"

namespace duvo::test {

// Many short steps on a small zone: one thread, so that a test does not wait
// on thread start-ups (a thread test sets its own counts); the state blocks
// are cleared afterwards.
class OneThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    threads_ = omp_get_max_threads();
    omp_set_num_threads(1);
  }
  void TearDown() override {
    omp_set_num_threads(threads_);
    zero_state_blocks();
  }
  int threads_ = 1;
};

inline void neutral_zone(const std::vector<std::string>& rows, const std::string& codes, float dr = 1.0f,
                         float dz = 1.0f) {
  hand_zone(rows, codes, dr, dz, true);
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  Workkind1& k1 = workkind1;
  for (int j = 0; j <= nz + 1; ++j)
    for (int i = 0; i <= nr + 1; ++i) {
      k1.DIVW_IP(i, j) = k1.DIVW_IM(i, j) = 1.0 / static_cast<double>(dr);
      k1.DIVW_JP(i, j) = k1.DIVW_JM(i, j) = 1.0 / static_cast<double>(dz);
      k1.CONDW_IP(i, j) = k1.CONDW_IM(i, j) = 1.0 / (static_cast<double>(dr) * static_cast<double>(dr));
      k1.CONDW_JP(i, j) = k1.CONDW_JM(i, j) = 1.0 / (static_cast<double>(dz) * static_cast<double>(dz));
    }
  Workjexi3& i3 = workjexi3;
  const auto add = [&](int m, int path, int i, int j) {
    const int l = ++i3.IPATHLOCS(m, path);
    i3.IPFLUX(l, 1, m, path) = i;
    i3.IPFLUX(l, 2, m, path) = j;
  };
  const auto& P = workjexi1.IPLASMA;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      // Path 1: wall node (i, j), gas (i+1, j); path 2 the reverse; 3 and 4 axially.
      if (i < nr && P(i, j) != P(i + 1, j))
        P(i, j) == 0 ? add(i3.IMESH(i, j), 1, i, j) : add(i3.IMESH(i + 1, j), 2, i, j);
      if (j < nz && P(i, j) != P(i, j + 1))
        P(i, j) == 0 ? add(i3.IMESH(i, j), 3, i, j) : add(i3.IMESH(i, j + 1), 4, i, j);
    }
}

// Species k: charge, transport switch, mass; NSPEC follows the largest k.
inline void neutral_species(int k, int charge, int transported, float mass = 40.0f) {
  workjexi1.ICHARGE(k) = charge;
  workjexi5.ITRANSP(k) = transported;
  workjexr6.SPMASS(k) = mass;
  workjexi4.ISNUM = std::max(workjexi4.ISNUM, k);
}

// Total particles of species k on the plasma nodes.
inline double inventory(int k) {
  double sum = 0.0;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i)
      sum += static_cast<double>(workjexr2.VOLC(i, j)) * workchemd3.DEN(i, j, k) * workjexi1.IPLASMA(i, j);
  return sum;
}

}  // namespace duvo::test
