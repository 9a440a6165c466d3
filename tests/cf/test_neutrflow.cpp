// The gas-flow integration: a fed channel pumped at a set pressure reaches
// the flow balance, the step count without a feed or without flowing gas,
// an empty chamber filling from its inlet, and thread independence.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <string>
#include <vector>

#include "call_trace.h"
#include "cf/neutral_transport.h"
#include "neutral_fixture.h"
#include "workchem.h"
#include "workjexi1.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"

namespace duvo {
namespace {

class Neutrflow : public test::OneThreadTest {
 protected:
  void SetUp() override {
    OneThreadTest::SetUp();
    pressure_calls = 0;
  }

 public:
  static inline int pressure_calls = 0;
};

constexpr double kT = 300.0;
constexpr double kSetDensity = 9.654e18 * 0.1 / kT;  // 100 mTorr at 300 K
constexpr double kFeed = kSetDensity * 100.0;        // fed at 100 cm/s

void ideal_gas_pressure() {
  ++Neutrflow::pressure_calls;
  for (int k = 1; k <= workjexi4.ISNUM; ++k)
    for (int j = 0; j <= workjexi1.IZBINS + 1; ++j)
      for (int i = 0; i <= workjexi1.IRBINS + 1; ++i) workkinpres.PSPEC(i, j, k) = workchemd3.DEN(i, j, k) * kT;
}

// Inlet at the top face of the channel (gas node (2, 9), inlet node (2, 10))
// feeding kFeed downward; the pump node (2, 1) held at the set density, the
// flux through the outlet face left to the momentum equation.
void inlet_and_pump() {
  for (int k = 1; k <= workjexi4.ISNUM; ++k) {
    const double share = k == 1 ? 1.0 : 0.1;
    workfluidcircuit.FLUXZ(2, 9, k) = -share * kFeed;
    workchemd3.DEN(2, 1, k) = share * kSetDensity;
  }
}

// A channel of eight gas nodes (2, 2..9) between walls, an inlet I above and
// a pump port P below: argon with its viscosity, which damps the sound waves
// of the start; pressure-controlled outlet. HEIGHT sets the number of steps
// (4000 of 2 us: the sound crosses the channel some thirty times).
void channel(double n0) {
  test::neutral_zone({"WIW", "W.W", "W.W", "W.W", "W.W", "W.W", "W.W", "W.W", "W.W", "WPW"}, "WIP");
  test::neutral_species(1, 0, 1, 40.0f);
  for (int i = 0; i <= IMESHRDIM + 1; ++i)
    workkin2.RFACP(i) = workkin2.RFACM(i) = workkin2.RFFACP(i) = workkin2.RFFACM(i) = 1.0f;
  workkini1.IWALLMAT(1) = workkini1.IWALLMAT(2) = 1;  // the pump port is no wall
  workkini1.IFLOWSPEC(1) = 1;
  workjexr2.TGAS(1) = static_cast<float>(kT);
  workkin2.DENGASREG(1) = static_cast<float>(kSetDensity);
  workkin1.FLUXIN(1) = static_cast<float>(kFeed);
  workkin1.DRUNIF = workkin1.DZUNIF = 1.0f;
  workjexr5.FRACCOUR = 0.05f;
  workjexr5.FACFLOW = 0.5f;
  workjexr4.HEIGHT = 0.02f;
  workjexr4.RADIUS = 0.01f;
  workjexi4.IFLOW = 4;
  workjexi4.IPRESSTYPE = 4;
  workkin2.FLOWFACEZ(2, 1) = workkin2.FLOWFACEZ(2, 9) = 1.0f;
  for (int j = 1; j <= 10; ++j) workchemd3.DEN(2, j, 1) = n0 * workjexi1.IPLASMA(2, j);
  // Argon's viscosity at 300 K, 2.2e-4 g/(cm s): the kinetic estimate
  // n (vbar / 2) lambda = 7255 sqrt(T / m) / sigma equals mu / m for this
  // cross section.
  const double mu_over_m = 2.2e-4 / (40.0 * 1.66e-24);
  workchemr1.SIGPAIR(1, 1, 1) = static_cast<float>(7255.0 * std::sqrt(kT / 40.0) / mu_over_m);
  workkini1.IVISCFLAG(1) = 1;
  workkind2.XLAMMAX = 1.0e30;
  workchemd3.DEN(2, 1, 1) = kSetDensity;
  set_neutral_hooks(ideal_gas_pressure, inlet_and_pump);
}

// Mass balance of the steady channel: what the pump takes equals the feed,
// the gas stands at the set pressure, and the feed scale is back as it was.
TEST_F(Neutrflow, FedChannelReachesFlowBalanceAtSetPressure) {
  channel(0.5 * kSetDensity);
  neutrflow();
  const double pumped = -workfluidcircuit.FLUXZ(2, 1, 1);
  EXPECT_NEAR(pumped / kFeed, 1.0, 0.01);
  for (int j = 2; j <= 9; ++j) EXPECT_NEAR(workchemd3.DEN(2, j, 1) / kSetDensity, 1.0, 0.01) << j;
  EXPECT_EQ(workjexr5.FACFLOW, 0.5f);
  EXPECT_EQ(workglobal.FLUXZH(2, 1, 1), workfluidcircuit.FLUXZ(2, 1, 1));
}

// Without a feed the thermal speed sets the count: 4 L / (dz FRACCOUR) =
// 640 steps of four stages; with nothing flowing and no feed the least count,
// 100 steps, and the gas is left as it was.
TEST_F(Neutrflow, StepCountWithoutFeedOrFlowingGas) {
  channel(kSetDensity);
  workkin1.FLUXIN(1) = 0.0f;
  workjexi4.IFLOW = 0;
  workjexr4.HEIGHT = 8.0f;
  neutrflow();
  EXPECT_NEAR(pressure_calls, 4 * 640, 4);
  EXPECT_EQ(neutral_flow_step_count(8.0f, 0.0f, 0.0f, 0.0f), 100);
  EXPECT_EQ(neutral_flow_step_count(8.0f, 0.0f, 5.0f, 1.0e-6f), 100);
  EXPECT_EQ(neutral_flow_step_count(1.0e6f, 2.0e4f, 1.0e-30f, 1.0e-9f), 25000);

  channel(kSetDensity);
  workkini1.IFLOWSPEC(1) = 0;
  workkin1.FLUXIN(1) = 0.0f;
  workfluidcircuit.FLUXZ(2, 5, 1) = 3.0e14;
  workglobal.FLUXZH(2, 5, 1) = -1.0;
  pressure_calls = 0;
  neutrflow();
  EXPECT_EQ(pressure_calls, 400);
  EXPECT_EQ(workchemd3.DEN(2, 5, 1), kSetDensity);
  EXPECT_EQ(workfluidcircuit.FLUXZ(2, 5, 1), 3.0e14);
  EXPECT_EQ(workglobal.FLUXZH(2, 5, 1), -1.0);
}

// A chamber whose flowing gas has not arrived (inventory zero at entry, the
// inventory relaxation on, no feed): the relaxation of the empty region stays
// off and the chamber stays empty, with no undefined values.
TEST_F(Neutrflow, EmptyRegionKeepsItsRelaxationOff) {
  channel(0.0);
  workjexi4.IFLOW = 3;
  workjexr4.HEIGHT = 1.0e-4f;  // the least count of steps
  workchemd3.DEN(2, 1, 1) = 0.0;
  set_neutral_hooks(ideal_gas_pressure, [] {});
  neutrflow();
  for (int j = 1; j <= 10; ++j) EXPECT_EQ(workchemd3.DEN(2, j, 1), 0.0) << j;
}

// Two flowing species with drag: the same fields with one and eight threads.
TEST_F(Neutrflow, SameResultWithOneAndManyThreads) {
  const auto run = [](int threads) {
    const int saved = omp_get_max_threads();
    omp_set_num_threads(threads);
    channel(0.7 * kSetDensity);
    test::neutral_species(2, 0, 1, 32.0f);
    workkini1.IFLOWSPEC(2) = 1;
    workchemr1.CFMOM(1, 1, 2) = workchemr1.CFMOM(1, 2, 1) = 1.0e-10f;
    for (int j = 2; j <= 9; ++j) workchemd3.DEN(2, j, 2) = 1.0e14 * j;
    workjexr4.HEIGHT = 1.0e-4f;  // the least count of steps
    neutrflow();
    omp_set_num_threads(saved);
    std::vector<double> out;
    for (int k = 1; k <= 2; ++k)
      for (int j = 1; j <= 10; ++j) {
        out.push_back(workchemd3.DEN(2, j, k));
        out.push_back(workfluidcircuit.FLUXZ(2, j, k));
      }
    return out;
  };
  const std::vector<double> one = run(1);
  EXPECT_EQ(one, run(3));
}

}  // namespace
}  // namespace duvo
