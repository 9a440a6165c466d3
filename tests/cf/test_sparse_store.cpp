// The sparse store's solve by the two ILU solvers: they turn the triads into
// columns in place, which needs n + 2 words of JA even when the system has
// fewer entries than that (a diagonal system, as the field system is where
// no field is active).
#include <gtest/gtest.h>

#include <vector>

#include "cf/sparse_store.h"

namespace duvo::test {
namespace {

struct Entry {
  int row, col;
  double v;
};

// The store filled with the entries and right-hand side b.
void fill(SparseStore& s, const std::vector<Entry>& entries, const std::vector<double>& b) {
  s.start(static_cast<int>(b.size()), entries.size());
  for (const Entry& e : entries) s.add(e.row, e.col, e.v);
  s.b = b;
}

TEST(SparseStore, SystemsWithFewerEntriesThanColumnStartsSolve) {
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    std::vector<double> b, x;  // right-hand side and exact solution
  };
  const Case cases[] = {
      {"one unknown", {{1, 1, 4.0}}, {2.0}, {0.5}},
      {"identity rows", {{1, 1, 1.0}, {2, 2, 1.0}, {3, 3, 1.0}, {4, 4, 1.0}}, {1.0, -2.0, 3.0, 0.0}, {1.0, -2.0, 3.0, 0.0}},
      {"scaled diagonal", {{3, 3, -2.0}, {1, 1, 0.5}, {2, 2, 8.0}}, {1.0, 4.0, 6.0}, {2.0, 0.5, -3.0}},
      // n + 1 entries: one coupling below the diagonal.
      {"one coupling", {{1, 1, 2.0}, {2, 2, 1.0}, {2, 1, 1.0}}, {2.0, 3.0}, {1.0, 2.0}},
  };
  for (const int type : {1, 2}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << ", solver type " << type);
      SparseStore s;
      // Twice on one store: the second assembly starts from the arrays the
      // first solve left in column form.
      for (int pass = 0; pass < 2; ++pass) {
        fill(s, c.entries, c.b);
        const SparseSolve r = solve_sparse_store(s, type, 1e-12, 100, 10, 0);
        ASSERT_EQ(r.ierr, 0);
        ASSERT_EQ(s.x.size(), c.x.size());
        for (std::size_t k = 0; k < c.x.size(); ++k) EXPECT_NEAR(s.x[k], c.x[k], 1e-12) << "unknown " << k + 1;
      }
    }
  }
}

}  // namespace
}  // namespace duvo::test
