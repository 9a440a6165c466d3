// Every built-in cross-section table against the facts stated for it
// (data/xsec/stated.txt): point count, energy range, first, last, peak and
// minimum values, and every stated point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sigmabank/xsec_tables.h"
#include "test_support.h"

namespace duvo {
namespace {

using test::Fact;

std::map<std::string, std::vector<Fact>> read_stated() { return test::read_facts("data/xsec/stated.txt"); }

float f32(const std::string& s) { return std::strtof(s.c_str(), nullptr); }

const xsec_tables::TableRef* find_table(const std::string& name) {
  for (const auto& t : xsec_tables::all_tables()) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

bool has_point(const xsec_tables::TableRef& t, float e, float v) {
  for (std::size_t i = 0; i < t.e.size(); ++i) {
    if (t.e[i] == e && t.x[i] == v) return true;
  }
  return false;
}

TEST(XsecTables, EveryTableMeetsItsStatedFacts) {
  const auto stated = read_stated();
  ASSERT_FALSE(stated.empty());
  for (const auto& [name, facts] : stated) {
    SCOPED_TRACE("table " + name);
    const auto* t = find_table(name);
    ASSERT_NE(t, nullptr) << "stated table missing from the build";
    ASSERT_EQ(t->e.size(), t->x.size());
    const std::size_t n = t->e.size();
    std::set<int> stated_index;  // points whose energy is stated by index
    bool threshold = false;
    bool logarithmic = false;
    for (const auto& f : facts) {
      SCOPED_TRACE("stated.txt line " + std::to_string(f.line));
      const auto& a = f.args;
      if (f.key == "count") {
        EXPECT_EQ(n, static_cast<std::size_t>(std::stoi(a[0])));
      } else if (f.key == "range") {
        EXPECT_EQ(t->e.front(), f32(a[0]));
        EXPECT_EQ(t->e.back(), f32(a[1]));
      } else if (f.key == "first") {
        EXPECT_EQ(t->x.front(), f32(a[0]));
      } else if (f.key == "last") {
        EXPECT_EQ(t->x.back(), f32(a[0]));
      } else if (f.key == "kind") {
        threshold = a[0] == "threshold";
        logarithmic = a[0] == "log";
      } else if (f.key == "peak") {
        EXPECT_EQ(*std::max_element(t->x.begin(), t->x.end()), f32(a[0])) << "stated peak is not the largest value";
        for (std::size_t k = 1; k < a.size(); ++k) {
          EXPECT_TRUE(has_point(*t, f32(a[k]), f32(a[0]))) << "peak at " << a[k];
        }
      } else if (f.key == "min") {
        const float below = f32(a[2]);
        float lo = INFINITY;
        for (std::size_t i = 0; i < n; ++i) {
          if (t->e[i] < below) lo = std::min(lo, t->x[i]);
        }
        EXPECT_EQ(lo, f32(a[0]));
        EXPECT_TRUE(has_point(*t, f32(a[1]), f32(a[0])));
      } else if (f.key == "at") {
        const int k = std::stoi(a[0]);
        ASSERT_GE(k, 1);
        ASSERT_LE(static_cast<std::size_t>(k), n);
        stated_index.insert(k);
        EXPECT_EQ(t->e[k - 1], f32(a[1]));
        if (a.size() > 2) {
          EXPECT_EQ(t->x[k - 1], f32(a[2]));
        }
      } else if (f.key == "value") {
        EXPECT_TRUE(has_point(*t, f32(a[0]), f32(a[1]))) << "no point " << a[0] << " eV = " << a[1];
      } else if (f.key == "grid" || f.key == "ratio") {
        // The same energies as another table (and every value r times its).
        const auto* o = find_table(a[0]);
        ASSERT_NE(o, nullptr) << "no table " << a[0];
        ASSERT_EQ(o->e.size(), n);
        const float r = f.key == "ratio" ? f32(a[1]) : 0.0f;
        for (std::size_t i = 0; i < n; ++i) {
          EXPECT_EQ(t->e[i], o->e[i]) << "energy " << i + 1;
          if (f.key == "ratio") {
            EXPECT_EQ(t->x[i], r * o->x[i]) << "value " << i + 1;
          }
        }
      } else if (f.key == "shift") {
        // The values of another table on its energies raised by dE, except
        // the first and the last energy.
        const auto* o = find_table(a[0]);
        ASSERT_NE(o, nullptr) << "no table " << a[0];
        ASSERT_EQ(o->e.size(), n);
        const float dE = f32(a[1]);
        for (std::size_t i = 0; i < n; ++i) {
          EXPECT_EQ(t->x[i], o->x[i]) << "value " << i + 1;
          const float want = i == 0 || i + 1 == n ? o->e[i] : o->e[i] + dE;
          EXPECT_NEAR(t->e[i], want, 1e-6f * (1.0f + want)) << "energy " << i + 1;
        }
      } else if (f.key == "from") {
        // Points 2 to N are the points K to the end of another table.
        const auto* o = find_table(a[0]);
        ASSERT_NE(o, nullptr) << "no table " << a[0];
        const std::size_t k = static_cast<std::size_t>(std::stoi(a[1]));
        ASSERT_EQ(o->e.size() - (k - 1) + 1, n);
        for (std::size_t i = 1; i < n; ++i) {
          EXPECT_EQ(t->e[i], o->e[k - 2 + i]) << "energy " << i + 1;
          EXPECT_EQ(t->x[i], o->x[k - 2 + i]) << "value " << i + 1;
        }
      } else if (f.key == "bethe") {
        // The continuation X_N (E - E0)/(E_N - E0) (E_N/E)^2 (1 + ln(E/E_N)/(ln E_N + L))
        // through points A and B divides by P - Q and by ln(E_N) + L: both
        // must stay away from 0 (P - Q > 0, ln(E_N) + L within 1.1 to 2.9).
        const std::size_t ia = std::stoul(a[0]) - 1, ib = std::stoul(a[1]) - 1;
        ASSERT_LT(ib, n);
        const double E0 = t->e[0], Ea = t->e[ia], Eb = t->e[ib];
        const double P = t->x[ib] * (Ea - E0) / (Ea * Ea), Q = t->x[ia] * (Eb - E0) / (Eb * Eb);
        EXPECT_GT(P - Q, 0.0);
        const double L = (Q * std::log(Eb) - P * std::log(Ea)) / (P - Q);
        const double lnb = std::log(static_cast<double>(t->e.back())) + L;
        EXPECT_GE(lnb, 1.1);
        EXPECT_LE(lnb, 2.9);
      } else if (f.key != "unit") {
        ADD_FAILURE() << "unknown key " << f.key;
      }
    }
    if (threshold) {
      EXPECT_EQ(t->x.front(), 0.0f);
    }
    for (std::size_t i = 0; i < n; ++i) {
      // A "log" table holds log10 of the cross section: any finite value.
      EXPECT_TRUE(std::isfinite(t->x[i]) && (t->x[i] >= 0.0f || logarithmic)) << "value " << i + 1;
      // Energies increase, except where the stated grid itself steps back.
      if (i > 0 && !stated_index.count(static_cast<int>(i) + 1)) {
        EXPECT_GT(t->e[i], t->e[i - 1]) << "energy " << i + 1;
      }
    }
  }
}

TEST(XsecTables, EveryBuiltInTableHasStatedFacts) {
  const auto stated = read_stated();
  for (const auto& t : xsec_tables::all_tables()) {
    EXPECT_TRUE(stated.count(std::string(t.name))) << t.name << " has no entry in data/xsec/stated.txt";
  }
}

}  // namespace
}  // namespace duvo
