// What the binding's tests share: a fixture that starts and ends every test
// with nothing kept by the binding, named test systems for tables of cases,
// and the Euclidean norm.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include "state_registry.h"
#include "test_systems.h"

namespace duvo::test {

class BindingTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_all_state(); }
  void TearDown() override { reset_all_state(); }
};

struct SystemCase {
  const char* name;
  std::function<TriadSystem()> make;
};

inline void PrintTo(const SystemCase& c, std::ostream* os) { *os << c.name; }

inline double norm(const std::vector<double>& v) {
  double s = 0.0;
  for (double e : v) s += e * e;
  return std::sqrt(s);
}

}  // namespace duvo::test
