// The banded sweep order: every node once, each after its left and lower
// neighbours and before its right and upper ones, so a five-point update in
// place gives the row-by-row sweep's numbers; and the temperature
// relaxation's sweep in that order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cf/te_relax_sweep.h"
#include "cf/wavefront_sweep.h"

namespace duvo {
namespace {

TEST(SweepInBands, KeepsTheRowByRowDependencies) {
  const int sizes[][2] = {{1, 1}, {31, 28}, {5, 4}, {5, 5}, {2, 9}, {1, 7}, {9, 1}, {3, 3}};
  for (const auto& s : sizes) {
    const int nr = s[0], nz = s[1];
    std::vector<int> when(static_cast<std::size_t>((nr + 2) * (nz + 2)), -1);
    const auto at = [&](int i, int j) -> int& { return when[static_cast<std::size_t>(j * (nr + 2) + i)]; };
    int step = 0;
    sweep_in_bands(nr, nz, [&](int i, int j) {
      ASSERT_TRUE(i >= 1 && i <= nr && j >= 1 && j <= nz) << i << ", " << j;
      ASSERT_EQ(at(i, j), -1) << "node " << i << ", " << j << " visited twice";
      at(i, j) = step++;
    });
    ASSERT_EQ(step, nr * nz) << nr << " x " << nz;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        if (i > 1) {
          EXPECT_LT(at(i - 1, j), at(i, j)) << nr << " x " << nz << " node " << i << ", " << j;
        }
        if (j > 1) {
          EXPECT_LT(at(i, j - 1), at(i, j)) << nr << " x " << nz << " node " << i << ", " << j;
        }
      }
  }
}

// A Gauss-Seidel sweep of a Poisson-like update with unequal coefficients:
// the banded order and the row-by-row order give the same numbers.
TEST(SweepInBands, GivesTheRowByRowIterates) {
  const int nr = 13, nz = 10;
  const auto idx = [&](int i, int j) { return static_cast<std::size_t>(j * (nr + 2) + i); };
  std::vector<double> start(static_cast<std::size_t>((nr + 2) * (nz + 2)));
  for (std::size_t k = 0; k < start.size(); ++k) start[k] = std::sin(0.37 * static_cast<double>(k)) + 2.0;
  std::vector<double> rows = start, bands = start;
  const auto update = [&](std::vector<double>& t) {
    return [&t, &idx](int i, int j) {
      t[idx(i, j)] = (0.7 * t[idx(i + 1, j)] + 1.3 * t[idx(i - 1, j)] + 0.9 * t[idx(i, j + 1)] +
                      1.1 * t[idx(i, j - 1)] + 0.01 * i * j) /
                     4.03;
    };
  };
  for (int sweep = 0; sweep < 3; ++sweep) {
    const auto r = update(rows);
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) r(i, j);
    sweep_in_bands(nr, nz, update(bands));
  }
  EXPECT_EQ(rows, bands);
}

// Start values and terms of word k of a test mesh, unequal from word to
// word; a few sources drive their nodes past the upper clamp (400) and
// below the lower one (-400). The plasma and held factors are the tests'.
double sample_start(std::size_t k) { return 100.0 + 50.0 * std::sin(0.37 * static_cast<double>(k)); }

RelaxNode sample_terms(std::size_t k) {
  const double x = static_cast<double>(k);
  RelaxNode n{};
  n.stored = 3.0 + std::cos(0.11 * x);
  n.crp = 0.5 + 0.25 * std::sin(0.7 * x);
  n.crm = 0.9 + 0.3 * std::cos(1.3 * x);
  n.czp = 0.4 + 0.2 * std::sin(2.1 * x);
  n.czm = 1.1 + 0.1 * std::cos(0.9 * x);
  n.src = k % 13 == 4 ? 400.0 : k % 17 == 8 ? -400.0 : 2.0 * std::sin(0.05 * x);
  n.denom = 0.02 + n.crp + n.crm + n.czp + n.czm;
  return n;
}

// The temperature relaxation's sweep with its edge cases taken out of the
// loop: bit for bit the row-by-row sweep of the update as written here, on
// meshes whose sides are and are not multiples of the band, with nodes
// outside the plasma, held nodes and both clamps reached, and boundary
// values that differ from every node (a read of a missing neighbour shows).
TEST(RelaxSweep, GivesTheRowByRowSweepOfTheUpdate) {
  const int sizes[][2] = {{1, 1}, {31, 28}, {5, 4}, {4, 5}, {5, 8}, {2, 9}, {1, 7}, {9, 1}, {3, 3}, {4, 4}, {7, 13}};
  for (const auto& s : sizes) {
    const int nr = s[0], nz = s[1];
    SCOPED_TRACE(std::to_string(nr) + " x " + std::to_string(nz));
    const std::ptrdiff_t row = nr + 3;  // a spare word at the end of every row
    const std::size_t words = static_cast<std::size_t>(row * (nz + 2));
    std::vector<RelaxNode> terms(words);
    std::vector<double> start(words);
    for (std::size_t k = 0; k < words; ++k) {
      start[k] = sample_start(k);  // boundary words too
      RelaxNode& n = terms[k] = sample_terms(k);
      n.plasma = k % 7 == 3 ? 0.0 : 1.0;
      n.hold = k % 11 == 7 ? 1.0 : 0.0;
      if (n.hold == 1.0) n.plasma = 0.0;
    }
    const double dt = 0.3, lo = 60.0, up = 160.0;
    std::vector<double> rows = start, bands = start;
    const auto at = [row](int i, int j) { return static_cast<std::size_t>(i + j * row); };
    for (int sweep = 0; sweep < 4; ++sweep) {
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) {
          // A missing left or lower neighbour is the node itself.
          const RelaxNode& k = terms[at(i, j)];
          const double t = rows[at(i, j)], west = rows[at(i > 1 ? i - 1 : i, j)];
          const double south = rows[at(i, j > 1 ? j - 1 : j)];
          const double num =
              k.stored + dt * (k.crp * rows[at(i + 1, j)] + k.crm * west + k.czp * rows[at(i, j + 1)] + k.czm * south + k.src);
          const double v = k.plasma * ((1.0 - 1.45) * t + 1.45 * num / k.denom) + k.hold * t;
          rows[at(i, j)] = std::min(std::max(v, lo), up);
        }
      relax_sweep_in_bands(RelaxGrid{bands.data(), terms.data(), row, dt, lo, up}, nr, nz);
      ASSERT_EQ(std::memcmp(rows.data(), bands.data(), words * sizeof(double)), 0) << "sweep " << sweep;
    }
    // The clamps were reached and the sweeps moved the nodes.
    int clamped = 0, moved = 0;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        clamped += rows[at(i, j)] == lo || rows[at(i, j)] == up;
        moved += rows[at(i, j)] != start[at(i, j)];
      }
    if (nr * nz >= 20) {
      EXPECT_GT(clamped, 0);
    }
    EXPECT_GT(moved, 0);
    // The same through the node-at-a-time form the other sweep orders use.
    std::vector<double> single = start;
    for (int sweep = 0; sweep < 4; ++sweep)
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) relax_node(RelaxGrid{single.data(), terms.data(), row, dt, lo, up}, i, j);
    EXPECT_EQ(std::memcmp(single.data(), rows.data(), words * sizeof(double)), 0);
  }
}

// The sweeps after the first over the listed nodes only: bit for bit the
// sweeps over every node (the sweep over every node in this order gives the
// row-by-row sweep's numbers, test above), on meshes with many nodes outside
// the plasma, held and not held, whose start values differ from the lower
// clamp they take, and plain, held and half-held plasma nodes. The cases:
// terms that keep every outside node's value finite (they leave the list); a
// lower clamp of 0 (the sign of a zero shows: nothing leaves, no node is
// taken as plain); a NaN source at a plasma node
// and a node outside the plasma whose update overflows (0 inf is NaN, which
// its neighbours take, the left-out nodes too): the overflowing node stays
// in the list and the NaN check reports both, so that the caller sweeps
// every node again.
TEST(RelaxSweep, ListedNodesAfterTheFirstSweepGiveTheSweepOverEveryNode) {
  struct Case {
    const char* name;
    int nr, nz;
    double lo;
    bool overflow, nan_source;
  };
  const Case cases[] = {{"outside nodes leave the list", 31, 28, 60.0, false, false},
                        {"small mesh", 5, 4, 60.0, false, false},
                        {"an overflowing node stays", 13, 9, 60.0, true, false},
                        {"a zero lower clamp keeps every node", 13, 9, 0.0, false, false},
                        {"a NaN source is reported", 13, 9, 60.0, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int nr = c.nr, nz = c.nz;
    const std::ptrdiff_t row = nr + 3;
    const std::size_t words = static_cast<std::size_t>(row * (nz + 2));
    const auto at = [row](int i, int j) { return static_cast<std::size_t>(i + j * row); };
    std::vector<RelaxNode> terms(words);
    std::vector<double> start(words);
    for (std::size_t k = 0; k < words; ++k) {
      start[k] = sample_start(k);
      RelaxNode& n = terms[k] = sample_terms(k);
      n.plasma = k % 3 == 0 ? 0.0 : 1.0;  // a third of the nodes outside the plasma
      n.hold = k % 11 == 7 ? 1.0 : k % 19 == 5 ? 0.5 : 0.0;
    }
    // Half the mesh a solid block outside the plasma, as beside a reactor's
    // chamber.
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i)
        if (j <= nz / 2 && i <= nr / 2 + 1) terms[at(i, j)].plasma = 0.0;
    const std::size_t big = at(nr / 2, nz / 4);
    if (c.overflow) terms[big].crp = 1.0e308;
    if (c.nan_source) terms[at(nr - 1, nz - 1)].src = std::nan("");
    terms[at(nr - 1, nz - 1)].plasma = 1.0;
    const double dt = 0.3, up = 160.0;
    std::vector<double> every = start, listed = start;
    const RelaxGrid ge{every.data(), terms.data(), row, dt, c.lo, up};
    const RelaxGrid gl{listed.data(), terms.data(), row, dt, c.lo, up};
    RelaxList list;
    const std::vector<RelaxLink>& live = list.live;
    // The start values of the nodes left out are not those they take (with
    // no node left out, nothing is unsettled).
    EXPECT_EQ(relax_live_nodes(gl, nr, nz, list), c.lo <= 0.0);
    const std::size_t nodes = static_cast<std::size_t>(nr * nz);
    // Every node outside the plasma, held or not, leaves (a factor of 0.5
    // neither holds nor frees a node: it stays), but with a zero lower clamp
    // and the overflowing node.
    std::size_t outside = 0;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const RelaxNode& k = terms[at(i, j)];
        outside += k.plasma == 0.0 && (k.hold == 0.0 || k.hold == 1.0);
      }
    ASSERT_GT(outside, nodes / 3);
    EXPECT_EQ(live.size(), c.lo > 0.0 ? nodes - outside + (c.overflow ? 1 : 0) : nodes);
    if (c.overflow) {
      EXPECT_TRUE(std::any_of(live.begin(), live.end(), [&](const RelaxLink& n) { return n.t == listed.data() + big; }));
    }
    const bool nan = c.overflow || c.nan_source;
    bool settled = false;
    for (int sweep = 1; sweep <= 12; ++sweep) {
      if (sweep == 7) {
        // A step that starts where the last ended: the nodes left out are
        // settled, and the list serves from the first sweep; one node of
        // the solid block joins the plasma (the kept list would miss it).
        if (nan) break;
        listed = every;
        terms[at(1, 1)].plasma = 1.0;
        settled = relax_live_nodes(gl, nr, nz, list);
        EXPECT_TRUE(settled);
        const std::size_t size = live.size();
        EXPECT_TRUE(relax_live_nodes(gl, nr, nz, list));  // kept
        EXPECT_EQ(live.size(), size);
        EXPECT_TRUE(std::any_of(live.begin(), live.end(), [&](const RelaxLink& n) { return n.t == listed.data() + at(1, 1); }));
      }
      relax_sweep_in_bands(ge, nr, nz);
      if (sweep == 1 || (sweep == 7 && !settled))
        relax_sweep_in_bands(gl, nr, nz);
      else
        relax_sweep_list(gl, live);
      if (!nan) {
        ASSERT_EQ(std::memcmp(every.data(), listed.data(), words * sizeof(double)), 0) << "sweep " << sweep;
      }
    }
    EXPECT_EQ(relax_list_left_nan(gl, live), nan);
    if (nan) {
      // The sweeps over every node carry the NaN into the nodes left out.
      const auto nans = [](const std::vector<double>& v) { return std::count_if(v.begin(), v.end(), [](double t) { return std::isnan(t); }); };
      EXPECT_GT(nans(every), nans(listed));
    }
  }
}

}  // namespace
}  // namespace duvo
