// Charge-transfer partners, the production source handed to the launch, and
// the collision frequencies of the heavy Monte Carlo species.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "heavy_mc/chargex.h"
#include "heavy_mc/collision_freq.h"
#include "potential_arrays.h"
#include "state_registry.h"
#include "workcf.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexpc.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workkinrates.h"
#include "workpcmc.h"
#include "workservices.h"
#include "workvok.h"

namespace duvo {
namespace {

// Species 1 AR^, 2 AR, 3 AR3S, 4 XE, 5 XE^, 6 E on a 4 x 3 mesh whose node
// (4, 3) is a wall node; the Monte Carlo follows AR^.
class HeavyCollisions : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_state();
    const char* names[] = {"AR^", "AR", "AR3S", "XE", "XE^", "E"};
    const int charge[] = {1, 0, 0, 0, 1, -1};
    const float mass[] = {40.0f, 40.0f, 40.0f, 131.0f, 131.0f, 5.5e-4f};
    workjexi4.ISNUM = 6;
    for (int s = 1; s <= 6; ++s) {
      workjexc1.SPNAME(s) = names[s - 1];
      workjexi1.ICHARGE(s) = charge[s - 1];
      workjexr6.SPMASS(s) = mass[s - 1];
    }
    workservicesi1.IESPEC = 6;
    workjexi1.IRBINS = 4;
    workjexi1.IZBINS = 3;
    for (int i = 1; i <= 4; ++i)
      for (int j = 1; j <= 3; ++j) {
        workjexi1.IPLASMA(i, j) = 1;
        workjexi1.IREGION(i, j) = 1;
        for (int s = 1; s <= 6; ++s) {
          workcfgas.TSPEC(i, j, s) = 300.0;
          workjexr1.DENS(i, j, s) = 1.0e12f * s;
        }
      }
    workjexi1.IPLASMA(4, 3) = 0;
    workjexi2.IPCMCSPEC = 1;
    workpcmci1.PCMCMAP(1) = 1;
    workpcmc.ISPEC_PCMC(1) = 1;
    workjexpc.EMAXIPCMC = 100.0f;
    workjexpc.EMAXNPCMC = 10.0f;
  }
  void TearDown() override { reset_all_state(); }

  // Adds reaction k: reactants r1 + r2 -> p1 + p2 with coefficient c.
  void reaction(int k, int r1, int r2, int p1, int p2, double c) {
    workjexi2.IRNUM = std::max(workjexi2.IRNUM, k);
    workjexi1.IRXSPEC(1, k) = r1;
    workjexi1.IRXSPEC(2, k) = r2;
    workjexi1.IRXSPEC(6, k) = p1;
    workjexi1.IRXSPEC(7, k) = p2;
    workjexi1.NRXREAC(k) = 2;
    workjexi1.NRXPEND(k) = 7;
    workjexd1.RATEA(k) = c;
  }
};

TEST_F(HeavyCollisions, ChargeTransfersOfTheMonteCarloIon) {
  struct Case {
    int r1, r2, p1, p2;
    double coef;
    int flagged, partner;
  };
  const Case cases[] = {
      {1, 3, 2, 1, 1e-9, 1, -2},  // AR^ + AR3S -> AR + AR^: resonant through the normalised name
      {1, 4, 2, 5, 1e-9, 1, -2},  // AR^ + XE -> AR + XE^: non-resonant transfer
      {1, 2, 1, 2, 1e-9, 1, -2},  // AR^ + AR -> AR^ + AR: products the other way round
      {3, 1, 2, 1, 1e-9, 1, -2},  // the ion as the second reactant
      {1, 4, 2, 4, 1e-9, 0, 0},   // two neutral products: no transfer
      {1, 3, 2, 1, 0.0, 0, 0},    // no rate coefficient
      {1, 4, 5, 2, 1e-9, 1, -2},  // AR^ + XE -> XE^ + AR: the products the other way round
      {1, 4, 5, 4, 1e-9, 0, 0},   // AR^ + XE -> XE^ + XE: the ion's own atom is not among the products
  };
  for (const Case& c : cases) {
    reaction(1, c.r1, c.r2, c.p1, c.p2, c.coef);
    chargex();
    EXPECT_EQ(workpcmc.IPCMC_CXREAC(1, 1), c.flagged) << c.r1 << " " << c.r2 << " " << c.p1 << " " << c.p2;
    EXPECT_EQ(workpcmc.IPCMC_CXPART(1), c.partner) << c.r1 << " " << c.r2 << " " << c.p1 << " " << c.p2;
  }
}

TEST_F(HeavyCollisions, NameNormalisation) {
  const std::pair<std::string, std::string> cases[] = {
      {"AR3S      ", "AR        "}, {"XEG", "XE "}, {"CL0^", "CL^ "}, {"CL20", "CL2 "}, {"AR^", "AR^"}, {"", ""}};
  for (const auto& [in, out] : cases) {
    std::string n = in;
    check_name(n);
    EXPECT_EQ(n, out) << in;
  }
}

// Two reactions: AR^ + AR -> AR + AR^ (a charge transfer, rate 3 per cm^3 s)
// and E + AR -> AR^ + E + E (ionisation, rate 5). The net sources of the
// fluid step are AR^ +5, AR -5, E +5; the production source hands the
// ionisation's rate back to its reactants: AR^ 5, AR 0, E 10.
TEST_F(HeavyCollisions, ProductionSourceByHand) {
  reaction(1, 1, 2, 2, 1, 1e-9);
  reaction(2, 6, 2, 1, 6, 0.0);
  workjexi1.IRXSPEC(8, 2) = 6;
  workjexi1.NRXPEND(2) = 8;
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 3; ++j) {
      workkinrates.RATE(i, j, 1) = 3.0;
      workkinrates.RATE(i, j, 2) = 5.0;
      workkinrates.SRC(i, j, 1) = 5.0;
      workkinrates.SRC(i, j, 2) = -5.0;
      workkinrates.SRC(i, j, 6) = 5.0;
    }
  chargex();
  EXPECT_DOUBLE_EQ(workkinrates.SRC(2, 2, 1), 5.0);
  EXPECT_DOUBLE_EQ(workkinrates.SRC(2, 2, 2), 0.0);
  EXPECT_DOUBLE_EQ(workkinrates.SRC(2, 2, 6), 10.0);
}

TEST_F(HeavyCollisions, BuiltInCrossSections) {
  const float E = 5.0f;
  EXPECT_FLOAT_EQ(special_heavy_crossx(E, FString<10>("AR0"), FString<10>("CU^")), 6.8734e-16f / std::pow(E, 0.331f));
  EXPECT_FLOAT_EQ(special_heavy_crossx(E, FString<10>("AR^"), FString<10>("AR3S")), 6.362e-16f / std::pow(E, 0.3416f));
  EXPECT_EQ(special_heavy_crossx(E, FString<10>("AR^"), FString<10>("AR^")), 0.0f);
  EXPECT_EQ(special_heavy_crossx(E, FString<10>("XE"), FString<10>("AR")), 0.0f);
}

// Resonant charge exchange with rate coefficient sigma v_th: the Monte Carlo's
// frequency at speed v, RATECX g(v)/g(v0), is the cross section times the flux,
// sigma n v, when the speed law is linear (large TT0).
TEST_F(HeavyCollisions, ChargeExchangeFrequencyIsCrossSectionTimesFlux) {
  workjexr2.TT0 = 1.0e12f;
  const double sigma = 5.0e-15;
  const double vth = 14506.0 * std::sqrt(300.0 / 40.0);
  reaction(1, 1, 2, 2, 1, sigma * vth);
  chargex();
  int flag[ISPECDIM] = {1};
  sumcolf(flag, 1, workjexr1.DENS);
  const SpeedLaw law = speed_law(40.0, 100.0, 1.0e12);
  const Workpcmcfreq& f = workpcmcfreq;
  const double n = workjexr1.DENS(2, 2, 2);
  for (const double v : {1.0e4, 1.0e5, 1.0e6}) {
    const double nu = f.RATECX(2, 2, 1) * law.g(v) / law.g0;
    EXPECT_NEAR(nu / (sigma * n * v), 1.0, 1e-5) << v;
  }
  EXPECT_FLOAT_EQ(f.RATEL(2, 2, 1), f.RATECX(2, 2, 1));
  // The wall node (4, 3) takes the larger of its plasma neighbours' values.
  EXPECT_FLOAT_EQ(f.RATECX(4, 3, 1), std::max(f.RATECX(3, 3, 1), f.RATECX(4, 2, 1)));
  EXPECT_FLOAT_EQ(workjexr1.DENS(4, 3, 2), 2.0e12f);
}

TEST_F(HeavyCollisions, ReactionFrequencyRules) {
  workjexr2.TT0 = 300.0f;
  reaction(1, 1, 4, 1, 4, 2.0e-10);  // not a transfer: counts in RATEL only
  reaction(2, 1, 2, 2, 2, 1.0e-30);  // three-body: scaled by the heavy density
  workjexi1.NRXREAC(2) = 3;
  reaction(3, 6, 1, 2, 0, 0.0);     // recombination from the electron table, not scaled
  workjexi1.NRXPEND(3) = 6;
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 3; ++j) vok_electron_rates.RATEE(i, j, 3) = 700.0f;
  chargex();
  int flag[ISPECDIM] = {1};
  sumcolf(flag, 1, workjexr1.DENS);
  const SpeedLaw law = speed_law(40.0, 100.0, 300.0);
  const double AP = static_cast<float>(law.g0 / (14506.0 * std::sqrt(300.0 / 40.0)));
  const auto& D = workjexr1.DENS;
  double heavy = 0.0;
  for (int s = 1; s <= 5; ++s) heavy += D(2, 2, s);
  const double expected = 2.0e-10 * AP * D(2, 2, 4) + 1.0e-30 * AP * D(2, 2, 2) * heavy + 700.0;
  EXPECT_NEAR(workpcmcfreq.RATEL(2, 2, 1) / expected, 1.0, 1e-5);
  EXPECT_EQ(workpcmcfreq.RATECX(2, 2, 1), 0.0f);
  EXPECT_EQ(workpcmcfreq.NCOLREAC(1), 3);
  // A species nobody asked for has no entries, and never collides.
  EXPECT_EQ(workpcmcfreq.NCOLREAC(2), 0);
  EXPECT_EQ(workpcmcfreq.COLFMAX(2), 0.0f);
}

}  // namespace
}  // namespace duvo
