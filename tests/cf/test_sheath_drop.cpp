// The sheath drop's Newton solve with its shared exponentials and its floor
// told without the logarithm, against the solve as the model writes it (a
// logarithm for the floor at every call, an exponential at every Newton step
// and for every electron current), bit for bit: the drop alone from every
// kind of start, the chains of drops of wall-field steps, and whole steps
// (Runge-Kutta and implicit) through runge. Then the floor test on its own
// at the edge of its bound, and the kept exponential.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "cf/charged.h"
#include "cf/increasing_root.h"
#include "cf/sheath_drop.h"

namespace duvo::test {
namespace {

constexpr double kEps0 = 8.85e-14;

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// The drop as the model writes it.
double plain_drop(const SheathBalance& p, double E, double TE, double NE, double VP, double VW, const double* start) {
  if (E <= 0.0) return 0.0;
  const double D = p.D;
  const auto [B, G, V0] = sheath_terms(p, E);
  if (!(G > 0.0)) return 0.0;
  const double C = p.C;
  if (C < 1.0e-25) return V0;
  const double L = std::max({0.0, V0, TE * std::log(static_cast<double>(1.6e-19f) * NE / (D * G))});
  double V = start ? std::max(std::min(*start, VP - VW), L) : V0;
  for (int cycle = 1; cycle <= 50; ++cycle) {
    const double before = V;
    for (int s = 0; s < 3; ++s) {
      const double x = std::exp(-V / TE);
      const double F = G * V - B + C * (x - 1.0);
      const double dF = G + 1.0e-10 - NE * x / D;
      const double last = V;
      V -= F / dF;
      V = std::min(V, VP - VW);
      V = std::max(V, L);
      if (std::abs(V - last) <= 1.0e-9 * (V + 1.0e-5)) break;
    }
    if (std::abs(before - V) / (V + 1.0e-5 + before) < 1.0e-4) return V;
  }
  return V;
}

// The floor max(0, V0, TE log q) of the plain drop at field E; `by_log`
// tells whether the logarithm sets it.
double plain_floor(const SheathBalance& p, double E, double TE, double NE, bool& by_log) {
  const auto [B, G, V0] = sheath_terms(p, E);
  const double T = TE * std::log(static_cast<double>(1.6e-19f) * NE / (p.D * G));
  by_log = T > V0;
  return std::max({0.0, V0, T});
}

// The wall-field step with every exponential taken anew and the plain drop;
// `fields` gets the fields the drop was taken at.
double plain_runge(double SD, double SN, double E, double TE, float DX, double VP, double VW, double NE, double JE,
                   double JTH, double DT, double VA, std::vector<double>& fields) {
  double drop = 0.0;
  bool have_drop = false;
  const SheathBalance point(SD, SN, TE, NE, VP, VW, DX, VA);
  fields.clear();
  const auto f = [&](double x) {
    fields.push_back(x);
    drop = plain_drop(point, x, TE, NE, VP, VW, have_drop ? &drop : nullptr);
    have_drop = true;
    return DT * (JE + JTH * std::exp(-drop / TE)) / kEps0;
  };
  return advance_wall_field(f, E, static_cast<double>(1.81e-6f * DX) * SN);
}

// One plasma-wall point and the field it is solved at.
struct PointState {
  double SD, SN, TE, NE, VP, VW, VA, E;
  float DX;
};

double log_uniform(std::mt19937_64& g, double lo, double hi) {
  return std::exp(std::uniform_real_distribution<double>(std::log(lo), std::log(hi))(g));
}

// Points over the ranges a reactor run meets and beyond: densities from
// 1e5 to 1e14 cm^-3, electron temperatures of 0.05 to 30 eV, potential
// steps of either sign, fields from 1e-3 to 1e6 V/cm, and a third of them
// at fields down to 1e-40 V/cm, where with no averaged drop the floor
// TE log q of the drop lies above the drop without electrons.
std::vector<PointState> random_points(int n, std::uint64_t seed) {
  std::mt19937_64 g(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<PointState> out;
  for (int k = 0; k < n; ++k) {
    PointState s{};
    s.SN = log_uniform(g, 1.0e5, 1.0e14);
    s.SD = s.SN * log_uniform(g, 1.0e-2, 1.0e3);
    s.TE = log_uniform(g, 0.05, 30.0);
    s.NE = u(g) < 0.1 ? 0.0 : s.SN * log_uniform(g, 1.0e-3, 10.0);
    s.VW = 20.0 * u(g) - 10.0;
    s.VP = s.VW + (u(g) < 0.2 ? -5.0 * u(g) : log_uniform(g, 1.0e-3, 500.0));
    s.VA = u(g) < 0.3 ? 0.0 : log_uniform(g, 1.0e-3, 100.0);
    s.E = u(g) < 0.33 ? log_uniform(g, 1.0e-40, 1.0e-3) : log_uniform(g, 1.0e-3, 1.0e6);
    s.DX = static_cast<float>(log_uniform(g, 0.01, 2.0));
    out.push_back(s);
  }
  return out;
}

SheathBalance balance(const PointState& s) { return {s.SD, s.SN, s.TE, s.NE, s.VP, s.VW, s.DX, s.VA}; }

// The drop from every kind of start: none, the plain drop itself and values
// beside it, zero and values just under the floor (which the floor lifts),
// above the potential step, infinities and NaN; each start with a fresh kept
// exponential and with one holding the start's exponential. A solve that
// ran its Newton steps leaves the exponential of the drop it returns kept
// (the wall-field step's electron current and the next solve take it).
TEST(SheathDropShared, SameBitsAsThePlainSolveFromEveryStart) {
  int lifted = 0, held = 0, cases = 0;
  for (const PointState& s : random_points(3000, 11)) {
    const SheathBalance p = balance(s);
    const double V = plain_drop(p, s.E, s.TE, s.NE, s.VP, s.VW, nullptr);
    bool by_log = false;
    const double L = plain_floor(p, s.E, s.TE, s.NE, by_log);
    std::vector<double> starts = {V, 1.001 * V, 0.7 * V, 0.0, -1.0, L, std::nextafter(L, -HUGE_VAL),
                                  s.VP - s.VW + 1.0, HUGE_VAL, -HUGE_VAL, std::numeric_limits<double>::quiet_NaN()};
    double below = L;
    for (int k = 0; k < 8; ++k) starts.push_back(below = std::nextafter(below, -HUGE_VAL));
    {
      KeptExp ex;
      ASSERT_EQ(bits(sheath_drop(p, s.E, s.TE, s.NE, s.VP, s.VW, nullptr, ex)), bits(V));
    }
    for (const double start : starts) {
      const double want = plain_drop(p, s.E, s.TE, s.NE, s.VP, s.VW, &start);
      KeptExp fresh, holding;
      holding(-start / s.TE);
      ASSERT_EQ(bits(sheath_drop(p, s.E, s.TE, s.NE, s.VP, s.VW, &start, fresh)), bits(want))
          << "start " << start << " E " << s.E << " TE " << s.TE << " NE " << s.NE;
      if (fresh.kept) {
        ASSERT_EQ(fresh.bits, bits(-want / s.TE)) << start;
      }
      ASSERT_EQ(bits(sheath_drop(p, s.E, s.TE, s.NE, s.VP, s.VW, &start, holding)), bits(want)) << start;
      ++cases;
      if (by_log && start < L) ++lifted;
      if (by_log && bits(want) == bits(L)) ++held;
    }
  }
  // The logarithm's floor lifted the start, and held the result, in a good
  // share of the cases.
  EXPECT_GT(lifted, cases / 50);
  EXPECT_GT(held, cases / 100);
}

// Degenerate points: no field, a field whose terms underflow, no electrons,
// temperatures of zero, below zero, infinite and NaN, densities infinite,
// NaN and below zero.
TEST(SheathDropShared, SameBitsOnDegeneratePoints) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const PointState base{2.1455e10, 1.79631e9, 2.53, 1.79107e9, 1.23889, 0.0, 1.84e-15, 40.0, 0.5f};
  std::vector<PointState> table;
  for (double E : {0.0, -3.0, 4.9e-324, 1.0e-300, nan, HUGE_VAL}) {
    PointState s = base;
    s.E = E;
    table.push_back(s);
  }
  for (double TE : {0.0, -2.0, 1.0e-300, 1.0e300, HUGE_VAL, nan}) {
    PointState s = base;
    s.TE = TE;
    table.push_back(s);
  }
  for (double NE : {0.0, 1.0e-30, 1.0e300, HUGE_VAL, nan}) {
    PointState s = base;
    s.NE = NE;
    table.push_back(s);
  }
  // A temperature and an electron density both below zero: the electron
  // term's weight TE NE / D is positive and the solve runs.
  for (double TE : {-2.0, -0.5}) {
    PointState s = base;
    s.TE = TE;
    s.NE = -1.79107e9;
    table.push_back(s);
  }
  for (const PointState& s : table) {
    const SheathBalance p = balance(s);
    for (const double start : {0.0, 1.0, 25.0, nan}) {
      const double want = plain_drop(p, s.E, s.TE, s.NE, s.VP, s.VW, &start);
      KeptExp ex;
      EXPECT_EQ(bits(sheath_drop(p, s.E, s.TE, s.NE, s.VP, s.VW, &start, ex)), bits(want))
          << "E " << s.E << " TE " << s.TE << " NE " << s.NE << " start " << start;
    }
    KeptExp ex;
    EXPECT_EQ(bits(sheath_drop(p, s.E, s.TE, s.NE, s.VP, s.VW, nullptr, ex)),
              bits(plain_drop(p, s.E, s.TE, s.NE, s.VP, s.VW, nullptr)));
  }
}

// The drops of a wall-field step share one kept exponential, each starting
// from the one before, over fields that rise, fall and jump.
TEST(SheathDropShared, ChainsOfDropsKeepTheirBits) {
  for (const PointState& s : random_points(1000, 23)) {
    const SheathBalance p = balance(s);
    KeptExp ex;
    double plain = 0.0, shared = 0.0;
    bool started = false;
    for (double m : {1.0, 1.000001, 0.9, 1.3, 1.3, 1.0e-3, 50.0, 1.0}) {
      const double E = s.E * m;
      plain = plain_drop(p, E, s.TE, s.NE, s.VP, s.VW, started ? &plain : nullptr);
      shared = sheath_drop(p, E, s.TE, s.NE, s.VP, s.VW, started ? &shared : nullptr, ex);
      started = true;
      ASSERT_EQ(bits(shared), bits(plain)) << "E " << E << " TE " << s.TE << " NE " << s.NE;
      ASSERT_EQ(bits(ex(-shared / s.TE)), bits(std::exp(-plain / s.TE)));
    }
  }
}

// Whole wall-field steps: the field after runge against the plain step,
// over steps that stay explicit and steps long against the sheath's
// charging time, which go implicit.
TEST(SheathDropShared, WallFieldStepsKeepTheirBits) {
  std::mt19937_64 g(5);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  int implicit = 0, explicit_steps = 0;
  for (const PointState& s : random_points(800, 37)) {
    double JE = -1.6e-19 * s.NE * log_uniform(g, 1.0e3, 1.0e8) * (u(g) < 0.8 ? 1.0 : -1.0);
    double JTH = 4.0e-20 * s.NE * std::sqrt(s.TE * 7.6e12 / 3.14159274 / 5.4858e-4);
    double DT = log_uniform(g, 1.0e-12, 1.0e-7);
    const double E0 = std::min(s.E, 0.5 * static_cast<double>(1.81e-6f * s.DX) * s.SN);
    std::vector<double> fields;
    const double want = plain_runge(s.SD, s.SN, E0, s.TE, s.DX, s.VP, s.VW, s.NE, JE, JTH, DT, s.VA, fields);
    PointState t = s;
    double E = E0;
    runge(t.SD, t.SN, E, t.TE, t.DX, t.VP, t.VW, t.NE, JE, JTH, DT, t.VA);
    ASSERT_EQ(bits(E), bits(want)) << "E0 " << E0 << " TE " << s.TE << " NE " << s.NE << " DT " << DT;
    // An explicit step ends on its stability test at E + d and E.
    const bool backward =
        !(fields.size() == 7 && fields[6] == want && fields[5] == want + 1.0e-6 * std::max(want, 1.0));
    ++(backward ? implicit : explicit_steps);
  }
  EXPECT_GT(implicit, 50);
  EXPECT_GT(explicit_steps, 50);
}

// The floor test never says "above" for an iterate under TE log q as
// rounded: iterates a few units of the last place either side of the floor
// and at relative distances down to the test's margin, over the whole range
// of q and temperatures.
TEST(SheathDropShared, FloorTestNeverPassesAnIterateUnderTheFloor) {
  std::mt19937_64 g(3);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  int passed = 0, refused = 0;
  for (int k = 0; k < 200000; ++k) {
    const double TE = log_uniform(g, 1.0e-3, 1.0e3);
    const double q = log_uniform(g, 1.0, 1.0e300);
    const double T = TE * std::log(q);
    double V = T;
    const int kind = k % 4;
    if (kind == 0) {
      for (int n = static_cast<int>(40 * u(g)); n > 0; --n) V = std::nextafter(V, HUGE_VAL);
    } else if (kind == 1) {
      for (int n = static_cast<int>(40 * u(g)); n > 0; --n) V = std::nextafter(V, -HUGE_VAL);
    } else {
      V = T + TE * (kind == 2 ? 1.0 : -1.0) * log_uniform(g, 1.0e-16, 1.0e-9);
    }
    if (!(V >= 0.0)) continue;
    if (above_log_floor(std::exp(-V / TE), q)) {
      ++passed;
      ASSERT_FALSE(V < T) << "V " << V << " TE " << TE << " q " << q;
    } else {
      ++refused;
    }
  }
  // Both answers occur: iterates well above the floor pass.
  EXPECT_GT(passed, 10000);
  EXPECT_GT(refused, 10000);
  // Far above the floor the test passes; q of zero, below zero and below
  // the normal range pass (their logarithm is -inf or NaN, which the floor
  // passes over); NaN and infinite q and an exponential under the normal
  // range do not.
  EXPECT_TRUE(above_log_floor(std::exp(-10.0), 100.0));
  EXPECT_TRUE(above_log_floor(0.5, 0.0));
  EXPECT_TRUE(above_log_floor(0.5, -3.0));
  EXPECT_TRUE(above_log_floor(0.5, 4.9e-324));
  EXPECT_FALSE(above_log_floor(0.5, std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(above_log_floor(0.5, HUGE_VAL));
  EXPECT_FALSE(above_log_floor(1.0e-310, 1.0));
  EXPECT_FALSE(above_log_floor(std::numeric_limits<double>::quiet_NaN(), 1.0));
}

// The kept exponential: the first call, the same argument again, a changed
// argument after a kept one, signed zeros, infinities and NaN.
TEST(SheathDropShared, KeptExponentialIsTheExponentialOfItsArgument) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  KeptExp ex;
  const double args[] = {-1.5, -1.5, -2.0, -1.5, 0.0, -0.0, 0.0, -HUGE_VAL, HUGE_VAL, nan, nan, 3.0, -745.2, -1.5};
  for (const double a : args) EXPECT_EQ(bits(ex(a)), bits(std::exp(a))) << a;
  KeptExp first;
  EXPECT_EQ(bits(first(0.0)), bits(1.0));
}

}  // namespace
}  // namespace duvo::test
