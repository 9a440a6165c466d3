// Every built-in cross-section table against the facts stated for it
// (data/xsec/stated.txt): point count, energy range, first, last, peak and
// minimum values, and every stated point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sigmabank/xsec_tables.h"
#include "test_support.h"

namespace duvo {
namespace {

struct Fact {
  std::string key;
  std::vector<std::string> args;
  int line;
};

std::map<std::string, std::vector<Fact>> read_stated() {
  std::map<std::string, std::vector<Fact>> facts;
  std::ifstream in(test::source_path("data/xsec/stated.txt"));
  EXPECT_TRUE(in.good()) << "cannot open data/xsec/stated.txt";
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    line = line.substr(0, line.find('#'));
    std::istringstream s(line);
    std::string name, key, a;
    if (!(s >> name >> key)) continue;
    Fact f{key, {}, n};
    while (s >> a) f.args.push_back(a);
    facts[name].push_back(f);
  }
  return facts;
}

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
