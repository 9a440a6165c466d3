// The node balance over four faces: each order reproduces, to the bit and
// to the sign of a zero, the expression its callers in the potential and
// continuity rows were written with, and the three orders agree in value.
#include <gtest/gtest.h>

#include <cmath>
#include <bit>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "cf/node_balance.h"

namespace duvo {
namespace {

struct Draw {
  FaceWeights w;
  NodeFaces f;
  double src, scale;
  float fe, fw, fn, fs;  // single-precision face values (the ion current changes)
};

// Values over many decades and both signs, with exact zeros and equal
// pairs, where a change of order shows in the last bit or a zero's sign.
Draw draw(std::mt19937_64& g) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::uniform_int_distribution<int> ex(-30, 30), pick(0, 9);
  const auto value = [&] {
    const int p = pick(g);
    if (p == 0) return 0.0;
    if (p == 1) return -0.0;
    return std::ldexp(u(g), ex(g));
  };
  Draw d;
  d.w = {value(), value(), value(), value()};
  d.f = {value(), value(), value(), value()};
  if (pick(g) == 0) d.f.west = d.f.east, d.w.im = d.w.ip;  // a balanced radial pair
  d.src = value();
  d.scale = value();
  d.fe = static_cast<float>(value()), d.fw = static_cast<float>(value());
  d.fn = static_cast<float>(value()), d.fs = static_cast<float>(value());
  return d;
}

std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

TEST(NodeBalance, EachOrderIsItsCallersExpressionToTheBit) {
  // The callers' expressions as they were written, against the kernel call
  // each of them makes now.
  struct Case {
    std::string where;
    std::function<double(const Draw&)> written, kernel;
  };
  const Case cases[] = {
      {"species change of the full-wave and momentum potential",
       [](const Draw& d) {
         return d.scale * (d.w.im * d.f.west - d.w.ip * d.f.east - d.w.jp * d.f.north + d.w.jm * d.f.south + d.src);
       },
       [](const Draw& d) { return d.scale * (net_inflow(d.w, d.f) + d.src); }},
      {"stored fluxes of the momentum-branch ions",
       [](const Draw& d) {
         return d.scale * (d.src - d.w.ip * d.f.east + d.w.im * d.f.west - d.w.jp * d.f.north + d.w.jm * d.f.south);
       },
       [](const Draw& d) { return d.scale * source_and_inflow(d.src, d.w, d.f); }},
      {"ion acceleration (single-precision current changes)",
       [](const Draw& d) {
         return d.scale * (d.w.im * d.fw - d.w.ip * d.fe - d.w.jp * d.fn + d.w.jm * d.fs);
       },
       [](const Draw& d) { return d.scale * net_inflow(d.w, {d.fe, d.fw, d.fn, d.fs}); }},
      {"wall charge and continuity divergence of the implicit electrons",
       [](const Draw& d) {
         return d.scale * (d.w.ip * d.f.east - d.w.im * d.f.west + d.w.jp * d.f.north - d.w.jm * d.f.south);
       },
       [](const Draw& d) { return d.scale * net_outflow(d.w, d.f); }},
      {"acceleration wall term of the implicit electrons",
       [](const Draw& d) {
         return d.scale * (d.w.ip * d.fe - d.w.im * d.fw + d.w.jp * d.fn - d.w.jm * d.fs);
       },
       [](const Draw& d) { return d.scale * net_outflow(d.w, {d.fe, d.fw, d.fn, d.fs}); }},
  };
  std::mt19937_64 g(20261217);
  for (int n = 0; n < 20000; ++n) {
    const Draw d = draw(g);
    for (const Case& c : cases) {
      const double a = c.written(d), b = c.kernel(d);
      if (a != a) {
        EXPECT_NE(b, b) << c.where;
        continue;
      }
      ASSERT_EQ(bits(a), bits(b)) << c.where << " at draw " << n << ": " << a << " against " << b;
    }
  }
}

TEST(NodeBalance, OrdersAgreeOnExactValues) {
  // Powers of two: every product and sum is exact, so each order gives the
  // value worked by hand.
  const FaceWeights w{2.0, 0.5, 4.0, 0.25};
  const NodeFaces f{8.0, -16.0, 1.0, 32.0};
  // In: 0.5(-16) - 2(8) - 4(1) + 0.25(32) = -8 - 16 - 4 + 8 = -20.
  EXPECT_EQ(net_inflow(w, f), -20.0);
  EXPECT_EQ(net_outflow(w, f), 20.0);
  EXPECT_EQ(source_and_inflow(64.0, w, f), 44.0);
  // A face shared by two nodes of equal weights: what one loses the other
  // gains.
  const FaceWeights unit{1.0, 1.0, 1.0, 1.0};
  const double shared = 3.0;
  EXPECT_EQ(net_outflow(unit, {shared, 0.0, 0.0, 0.0}) + net_outflow(unit, {0.0, shared, 0.0, 0.0}), 0.0);
}

}  // namespace
}  // namespace duvo
