// Face fluxes and continuity of the charged species: the Scharfetter-Gummel
// flux against the exact two-node solution of steady drift-diffusion, ion
// conservation in a closed box, the electron update modes, the quasi-neutral
// floor and the secondary-electron sources; the ion momentum friction at the
// ion Monte Carlo's rates and the full-wave Lorentz force.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "cf/charged.h"
#include "cf/potential.h"
#include "charged_fixture.h"
#include "test_support.h"
#include "work_maxwell.h"
#include "workcf.h"
#include "workchem.h"
#include "workiivok.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workkinrates.h"

namespace duvo::test {
namespace {

// Exact flux between two nodes a distance h apart for constant drift
// velocity v and diffusion coefficient D (the solution of v n - D n' =
// const with n(0) = na, n(h) = nb).
double exact_two_node_flux(double v, double D, double h, double na, double nb) {
  const double p = v * h / D;
  return v * (na - nb * std::exp(-p)) / (1.0 - std::exp(-p));
}

TEST(ScharfetterGummel, MatchesTheExactSteadyFluxAndItsLimits) {
  struct Case {
    double v, D, h, na, nb;
  };
  // v = drift / 2, D = Dsum / 2 (face averages of two nodes).
  for (const Case c : {Case{1.0e4, 1.0e3, 0.1, 1.0e10, 2.0e10}, Case{-3.0e5, 2.0e3, 0.05, 5.0e9, 1.0e9},
                       Case{2.0e5, 1.0e3, 0.1, 1.0e8, 1.0e11}}) {
    const double got = scharfetter_gummel_flux(2.0 * c.v, 2.0 * c.D, c.h, c.na, c.nb);
    EXPECT_NEAR(got, exact_two_node_flux(c.v, c.D, c.h, c.na, c.nb),
                1e-10 * std::abs(exact_two_node_flux(c.v, c.D, c.h, c.na, c.nb)));
  }
  // No field: the central diffusion flux -D (nb - na) / h.
  EXPECT_NEAR(scharfetter_gummel_flux(0.0, 2.0e3, 0.1, 1.0e10, 3.0e10), -1.0e3 * 2.0e10 / 0.1, 1e-6 * 2.0e14);
  // Strong drift, far beyond the range of the exponential: the upwind drift
  // flux carried by the upstream node, not a capped drift velocity.
  EXPECT_NEAR(scharfetter_gummel_flux(2.0e9, 2.0, 0.1, 4.0e9, 7.0e9), 1.0e9 * 4.0e9, 1e-9 * 4.0e18);
  EXPECT_NEAR(scharfetter_gummel_flux(-2.0e9, 2.0, 0.1, 4.0e9, 7.0e9), -1.0e9 * 7.0e9, 1e-9 * 7.0e18);
}

// Ions made uniformly in a box whose ring of solid nodes absorbs them: at
// steady state the volume production equals the loss to the walls.
class IonBox : public ChargedBox {
 protected:
  // Particles (per unit depth and second) entering the solid ring.
  double wall_loss(int k) const {
    const auto& FR = workfluidcircuit.FLUXR;
    const auto& FZ = workfluidcircuit.FLUXZ;
    const int nr = workjexi1.IRBINS, nz = workjexi1.IZBINS;
    double s = 0.0;
    for (int j = 2; j <= nz - 1; ++j) s += (-FR(1, j, k) + FR(nr - 1, j, k)) * h_;
    for (int i = 2; i <= nr - 1; ++i) s += (-FZ(i, 1, k) + FZ(i, nz - 1, k)) * h_;
    return s;
  }
};

TEST_F(IonBox, ProductionEqualsWallLossAtSteadyStateForEveryScheme) {
  struct Case {
    const char* name;
    int scheme;
    double field;
  };
  for (const Case c : {Case{"drift-diffusion", 1, 0.0}, Case{"Scharfetter-Gummel", 2, 0.0},
                       Case{"Scharfetter-Gummel in a field", 2, 3.0}, Case{"drift-diffusion in a field", 1, 5.0}}) {
    SCOPED_TRACE(c.name);
    reset_all_state();
    box(10, 10, 0.1);
    workkini1.ITAVEK_ACT = c.scheme;
    transport(2, 1.0e3f, 100.0f);
    density(2, 0.0);
    const double S = 1.0e14;
    for (int j = 0; j <= 11; ++j)
      for (int i = 0; i <= 11; ++i) {
        workkinrates.SRC(i, j, 2) = S * workjexi1.IPLASMA(i, j);
        workpotential.EFR(i, j) = c.field;
        workpotential.EFZ(i, j) = -0.5 * c.field;
      }
    workkind3.DTSTEP = 1.0e-5;
    for (int step = 0; step < 3000; ++step) cpupdate();
    const double production = S * 64 * h_ * h_;
    EXPECT_NEAR(wall_loss(2), production, 0.01 * production);
    // The step conserves particles exactly: the change of the inventory is
    // production minus wall loss.
    const double before = inventory(2);
    const double loss = wall_loss(2);
    cpupdate();
    EXPECT_NEAR(inventory(2) - before, workkind3.DTSTEP * (production - loss), 1e-6 * before);
    // Solid nodes stay empty; electrons are not touched.
    EXPECT_EQ(workchemd3.DEN(1, 5, 2), 0.0);
    EXPECT_EQ(workchemd3.DEN(5, 5, 1), 0.0);
  }
}

TEST_F(IonBox, EmptyNodesEmitNothingAndNegativeIonsDriftAgainstTheField) {
  box(6, 3, 0.1, false);
  workjexi1.ICHARGE(3) = -1;
  transport(2, 1.0e3f, 10.0f);
  transport(3, 1.0e3f, 10.0f);
  for (int i = 0; i <= 7; ++i) {
    workpotential.EFR(i, 1) = 100.0;
    workchemd3.DEN(i, 1, 2) = workchemd3.DEN(i, 1, 3) = 1.0e9;
  }
  workchemd3.DEN(3, 1, 2) = 0.0;
  workkind3.DTSTEP = 1.0e-9;
  cpupdate();
  // The empty node neither loses ions to +r nor gives any back to -r.
  EXPECT_EQ(workfluidcircuit.FLUXR(3, 1, 2), 0.0);
  EXPECT_GT(workfluidcircuit.FLUXR(2, 1, 2), 0.0);
  EXPECT_GT(workchemd3.DEN(3, 1, 2), 0.0);
  // Positive ions go with the field, negative ions against it.
  EXPECT_GT(workfluidcircuit.FLUXR(4, 1, 2), 0.0);
  EXPECT_LT(workfluidcircuit.FLUXR(4, 1, 3), 0.0);
}

// Ions in a uniform field, dragged by a background gas: the momentum
// equation relaxes to the drift velocity mu E with mu = e / (m nu).
TEST_F(ChargedBox, IonMomentumReachesTheDragLimitedDrift) {
  box(20, 3, 0.1, false);
  workjexr2.TT0 = 1.0e10f;
  workjexd2.XDENMIN = 1.0e4;
  const double nu = 1.0e7, E = 10.0, n0 = 1.0e10;
  for (int j = 0; j <= 4; ++j)
    for (int i = 0; i <= 21; ++i) {
      workchemd3.DEN(i, j, 2) = workchemd3.DENPREV(i, j, 2) = n0;
      workchemd3.COLFREQ_SP(i, j, 2) = nu;
      workpotential.EFR(i, j) = E;
      workcfgas.TSPEC(std::min(i, 20), j, 2) = 300.0;
    }
  for (int i = 0; i <= 21; ++i) workkin2.RFFACP(i) = workkin2.RFFACM(i) = 10.0f;
  workkind3.DTSTEP = 1.0e-8;
  for (int step = 0; step < 300; ++step) cpmupdate();
  // e = 1.602e-19 C, amu = 1.6605e-24 g; the equation's constant e/amu is
  // rounded to 9.5e11 cm^2 V^-1 s^-2, 1.5 % below.
  const double mu = 1.602e-19 / (39.95 * 1.6605e-27 * nu) * 1.0e4;  // cm^2/(V s)
  const double v = workfluidcircuit.FLUXR(10, 1, 2) / workcfcharged.DENFR(10, 1, 2);
  EXPECT_NEAR(v, mu * E, 0.02 * mu * E);
  // The ion current changes no more once the drift is reached.
  EXPECT_NEAR(workcfcharged.DJIONR(10, 1), 0.0, 1e-6 * n0 * mu * E / 1.0e-8);
}

// Sputtered atoms push the ions: without other forces dGamma/dt = S.
TEST_F(ChargedBox, SputterMomentumAddsToTheIonFluxOnlyWhenSwitchedOn) {
  box(5, 5, 0.1, false);
  workjexd2.XDENMIN = 1.0e4;
  workjexr2.TT0 = 1.0e10f;
  for (int j = 0; j <= 6; ++j)
    for (int i = 0; i <= 6; ++i) {
      workchemd3.DEN(i, j, 2) = workchemd3.DENPREV(i, j, 2) = 1.0e10;
      workcfsputter.SPUTMOMR(i, j, 2) = 3.0e12f;
    }
  workkind3.DTSTEP = 1.0e-8;
  cpmupdate();
  EXPECT_EQ(workfluidcircuit.FLUXR(2, 2, 2), 0.0);
  workkini2.ISPUTHEAT_ON = 1;
  cpmupdate();
  EXPECT_NEAR(workfluidcircuit.FLUXR(2, 2, 2), 3.0e12 * 1.0e-8, 1e-6 * 3.0e4);
  EXPECT_EQ(workfluidcircuit.FLUXZ(2, 2, 2), 0.0);
}

TEST_F(ChargedBox, ElectronUpdateConservesInTheExplicitModeAndKeepsTheDensityWhenImplicit) {
  box(8, 8, 0.1);
  transport(1, 1.0e5f, 1.0e5f);
  density(1, 1.0e10);
  workchemd3.DEN(4, 4, 1) = 3.0e10;
  workkind3.DTSTEP = 1.0e-9;
  const double before = inventory(1);
  electron_update();
  // Nothing reaches the ring in one short step from the interior peak except
  // through the edge nodes: the change equals the flux into the ring.
  const auto& FR = workfluidcircuit.FLUXR;
  const auto& FZ = workfluidcircuit.FLUXZ;
  double loss = 0.0;
  for (int j = 2; j <= 7; ++j) loss += (-FR(1, j, 1) + FR(7, j, 1)) * h_;
  for (int i = 2; i <= 7; ++i) loss += (-FZ(i, 1, 1) + FZ(i, 7, 1)) * h_;
  EXPECT_NEAR(inventory(1) - before, -workkind3.DTSTEP * loss, 1e-9 * before);
  EXPECT_EQ(workchemd3.DENPREV(4, 4, 1), 3.0e10);

  // Implicit electrons: the fluxes are rebuilt, the density is not touched.
  workkini1.IEIMPLICIT_ON = 1;
  workchemd3.DEN(4, 4, 1) = 5.0e10;
  electron_update();
  EXPECT_EQ(workchemd3.DEN(4, 4, 1), 5.0e10);
  EXPECT_LT(FR(3, 4, 1), 0.0);
  EXPECT_GT(FR(4, 4, 1), 0.0);
}

TEST_F(ChargedBox, QuasiNeutralFloorRaisesTheFirstIonAtStarvedNodes) {
  box(4, 3, 0.1, false);
  workjexi4.ISNUM = 4;
  workjexi1.ICHARGE(4) = -1;  // a negative ion
  workkini1.IAMBISPEC = 2;
  workkini1.IAMBI_ON = 1;
  auto& DEN = workchemd3.DEN;
  DEN(1, 1, 2) = 5.0e3;  // starved: net positive charge below the floor
  DEN(2, 1, 2) = 1.0e9;
  DEN(2, 1, 3) = 2.0e8;  // doubly charged: 4e8 of charge
  DEN(2, 1, 4) = 3.0e8;
  DEN(3, 1, 2) = 1.0e10;
  workjexi1.IPLASMA(3, 1) = 0;
  force_elec();
  EXPECT_EQ(DEN(1, 1, 1), 1.0e4);
  EXPECT_EQ(DEN(1, 1, 2), 1.0e4);
  EXPECT_DOUBLE_EQ(DEN(2, 1, 1), 1.0e9 + 4.0e8 - 3.0e8);
  EXPECT_EQ(DEN(3, 1, 1), 0.0);

  // Without a positive ion species the electrons still take the floor.
  workkini1.IAMBISPEC = 0;
  DEN(1, 1, 2) = 0.0;
  force_elec();
  EXPECT_EQ(DEN(1, 1, 1), 1.0e4);
  EXPECT_EQ(DEN(1, 1, 2), 0.0);
}

TEST_F(ChargedBox, SecondaryEmissionCountsEachPositiveIonOnceAndOnlyIntoTheWall) {
  box(6, 6, 0.1, false);
  workjexi4.ISNUM = 4;
  workjexi1.ICHARGE(4) = 0;  // a fast neutral listed as an emitter
  Workjexi2& i2 = workjexi2;
  Workjexi3& i3 = workjexi3;
  i2.ISECONDARY = 1;
  workkini1.IMATSEC(1) = 1;
  workjexr2.GAMMASEC(1) = 0.1f;
  workjexr2.GAMMASEC_NEUT(1) = 0.5f;
  i2.ISPECSEC_NEUT = 1;
  workkini1.ISECNEUT(1) = 4;
  // One point on each path; paths 1 and 3 share the wall node (2, 2).
  const int pts[4][2] = {{2, 2}, {4, 3}, {2, 2}, {3, 4}};
  for (int d = 1; d <= 4; ++d) {
    i3.IPATHLOCS(1, d) = 1;
    i3.IPFLUX(1, 1, 1, d) = pts[d - 1][0];
    i3.IPFLUX(1, 2, 1, d) = pts[d - 1][1];
  }
  auto& FR = workfluidcircuit.FLUXR;
  auto& FZ = workfluidcircuit.FLUXZ;
  FR(2, 2, 2) = -1.0e15;  // into the wall of path 1
  FR(2, 2, 3) = -1.0e15;  // a doubly charged ion: one more ion, not two
  FR(2, 2, 1) = -7.0e15;  // electrons do not emit
  FZ(2, 2, 4) = -2.0e15;  // neutrals into the wall of path 3
  FR(4, 3, 2) = -1.0e15;  // path 2 takes the positive part only: away from the wall
  FZ(3, 4, 2) = 3.0e15;   // path 4: into the wall above
  fluxneutralion_gammasub();
  const Workcfcharged& c = workcfcharged;
  EXPECT_NEAR(c.SEEMION(2, 2), 2.0e15 * 0.1 / 0.1, 1e-6 * 2.0e15);
  EXPECT_NEAR(c.SEEMNEU(2, 2), 2.0e15 * 0.5 / 0.1, 1e-6 * 1.0e16);
  EXPECT_EQ(c.SEEMION(5, 3), 0.0);
  EXPECT_NEAR(c.SEEMION(3, 5), 3.0e15 * 0.1 / 0.1, 1e-6 * 3.0e15);
  EXPECT_EQ(c.SEEMNEU(3, 5), 0.0);

  // The electrons emitted from a dielectric wall leave its surface charged:
  // over a step of dt the charge term of each wall point rises by
  // dt e/eps0 times the emitted electrons per volume, gamma F A for the ions
  // (and the listed neutrals) that struck it, F the flux into the wall and
  // A the face area over the node volume (1/0.1 cm here).
  Workkini1& k1 = workkini1;
  k1.NDIELPTS = 2;
  k1.IDIELPTS(1, 1) = 2, k1.IDIELPTS(2, 1) = 2;
  k1.IDIELPTS(1, 2) = 3, k1.IDIELPTS(2, 2) = 5;
  workkind3.DTSTEP = 1.0e-9;
  const double f = 1.0e-9 * E_OVER_EPS0;
  const double ions_22 = 0.1 * 2.0e15 * 10.0, neutrals_22 = 0.5 * 2.0e15 * 10.0, ions_35 = 0.1 * 3.0e15 * 10.0;
  for (const int listed : {1, 0}) {
    SCOPED_TRACE(listed == 1 ? "neutrals listed" : "no neutral emitters");
    i2.ISPECSEC_NEUT = listed;
    static PotentialArray<double> charge;
    charge.fill(0.0);
    surface_charging(charge, 1.0, nullptr);
    EXPECT_NEAR(charge(2, 2), f * (ions_22 + listed * neutrals_22), 1e-6 * f * (ions_22 + neutrals_22));
    EXPECT_NEAR(charge(3, 5), f * ions_35, 1e-6 * f * ions_35);
    EXPECT_EQ(charge(4, 3), 0.0) << "a wall point that is not a dielectric point";
  }
}

}  // namespace
}  // namespace duvo::test

namespace duvo::test {
namespace {

// Ions (species 2 and 3, masses 39.95 and 4 amu) and a neutral (species 4,
// 28 amu) drifting uniformly through an all-plasma box: no field, no
// pressure gradient, no advection change, so one momentum step changes the
// fluxes only by friction and magnetic forces.
class IonFriction : public ChargedBox {
 protected:
  static constexpr double kDt = 1.0e-8, kRate = 2.0e-9;  // s, cm^3/s
  void SetUp() override {
    ChargedBox::SetUp();
    box(6, 6, 0.1, false);
    workjexi4.ISNUM = 4;
    workjexi1.ICHARGE(4) = 0;
    workjexr6.SPMASS(3) = 4.0f;
    workjexr6.SPMASS(4) = 28.0f;
    workjexr2.TT0 = 1.0e10f;
    workjexd2.XDENMIN = 1.0e4;
    workkind3.DTSTEP = kDt;
    drift(2, 1.0e10, 1.0e4, -3.0e4);
    drift(3, 3.0e9, -2.0e4, 5.0e4);
    drift(4, 1.0e14, 0.0, 0.0);
  }
  // Species k of density n moving with velocity (vr, vz) everywhere.
  static void drift(int k, double n, double vr, double vz) {
    for (int j = 0; j <= 7; ++j)
      for (int i = 0; i <= 7; ++i) {
        workchemd3.DEN(i, j, k) = workchemd3.DENPREV(i, j, k) = n;
        workfluidcircuit.FLUXR(i, j, k) = n * vr;
        workfluidcircuit.FLUXZ(i, j, k) = n * vz;
        workcfgas.TSPEC(i, j, k) = 300.0;
      }
  }
  // Species k followed by the ion Monte Carlo as its species m.
  static void follow(int k, int m) {
    workivokkin.IS_IVOK(k) = 1;
    workivokkin.IVOK_INDEX(k) = m;
  }
  // The Monte Carlo on this iteration with its results filled (or not).
  static void running(int on) {
    workkini1.IIVOK_ON = on;
    workivokkin.IVOK_RESULTS = on;
  }
  // Rate coefficient f of followed species m with fluid species n everywhere.
  static void rate(int m, int n, float f) {
    for (int j = 0; j <= IMESHZDIM; ++j)
      for (int i = 0; i <= IMESHRDIM; ++i) workiivok4.COLR_IVOK(i, j, m, n) = f;
  }
  // Change of the radial and axial flux of species k at an interior face.
  static std::pair<double, double> change(int k, double r0, double z0) {
    return {workfluidcircuit.FLUXR(3, 3, k) - r0, workfluidcircuit.FLUXZ(3, 3, k) - z0};
  }
  static double mass(int k) { return static_cast<double>(workjexr6.SPMASS(k)); }
  // Two-body momentum transfer at rate coefficient f: the flux of s relaxes
  // toward the partner's velocity at nu = (m_k / (m_s + m_k)) f n_k, the
  // reduced mass over m_s times the collision frequency.
  static double relaxation(int s, int k, double f, double dv) {
    return -kDt * mass(k) / (mass(s) + mass(k)) * f * workchemd3.DEN(3, 3, k) * workchemd3.DEN(3, 3, s) * dv;
  }
};

TEST_F(IonFriction, MonteCarloRatesExchangeMomentumBetweenIonsWithoutLosingIt) {
  struct Case {
    int running, filled, follow2, follow3;
    bool on2, on3;  // friction expected on ion 2, on ion 3
  };
  const Case cases[] = {
      {1, 1, 1, 1, true, true},     // both followed: the pair conserves momentum
      {1, 1, 0, 1, true, false},    // only 3 followed: 2 feels it, 3 takes the (empty) fluid table
      {0, 0, 1, 1, false, false},   // Monte Carlo not yet running
      {1, 0, 1, 1, false, false},   // its first iteration, before it has filled its results
      {0, 1, 1, 1, false, false},   // results of an earlier iteration, no longer in force
      {1, 1, 0, 0, false, false},   // nobody followed
  };
  for (const Case& c : cases) {
    SetUp();
    running(c.running);
    workivokkin.IVOK_RESULTS = c.filled;
    if (c.follow2) follow(2, 1);
    if (c.follow3) follow(3, 2);
    rate(2, 2, static_cast<float>(kRate));  // followed 3 with fluid 2
    rate(1, 3, c.follow2 ? static_cast<float>(kRate) : 5.0f * static_cast<float>(kRate));  // followed 2 with 3 (a decoy when 2 is not followed)
    const double r2 = workfluidcircuit.FLUXR(3, 3, 2), z2 = workfluidcircuit.FLUXZ(3, 3, 2);
    const double r3 = workfluidcircuit.FLUXR(3, 3, 3), z3 = workfluidcircuit.FLUXZ(3, 3, 3);
    cpmupdate();
    const auto [dr2, dz2] = change(2, r2, z2);
    const auto [dr3, dz3] = change(3, r3, z3);
    const std::string label = "case " + std::to_string(c.running) + std::to_string(c.filled) + std::to_string(c.follow2) +
                              std::to_string(c.follow3);
    const double fr2 = relaxation(2, 3, kRate, 1.0e4 - -2.0e4), fz2 = relaxation(2, 3, kRate, -3.0e4 - 5.0e4);
    EXPECT_NEAR(dr2, c.on2 ? fr2 : 0.0, 1e-6 * std::abs(fr2)) << label;
    EXPECT_NEAR(dz2, c.on2 ? fz2 : 0.0, 1e-6 * std::abs(fz2)) << label;
    if (c.on3) {
      // Action and reaction: the total momentum of the pair is unchanged.
      EXPECT_NEAR(mass(2) * dr2 + mass(3) * dr3, 0.0, 1e-6 * mass(2) * std::abs(dr2)) << label;
      EXPECT_NEAR(mass(2) * dz2 + mass(3) * dz3, 0.0, 1e-6 * mass(2) * std::abs(dz2)) << label;
    } else {
      EXPECT_EQ(dr3, 0.0) << label;
      EXPECT_EQ(dz3, 0.0) << label;
    }
    reset_all_state();
  }
}

TEST_F(IonFriction, MonteCarloRatesDragIonsTowardAFollowedNeutral) {
  workjexi2.NMOM = 1;  // neutrals carry their own momentum
  workjexi2.ITER = 1;
  running(1);
  follow(4, 3);
  rate(3, 2, static_cast<float>(kRate));
  rate(3, 3, static_cast<float>(kRate));
  drift(4, 1.0e14, 1.0e4, -3.0e4);  // the gas moves with ion 2
  const double r3 = workfluidcircuit.FLUXR(3, 3, 3), z3 = workfluidcircuit.FLUXZ(3, 3, 3);
  const double r2 = workfluidcircuit.FLUXR(3, 3, 2), z2 = workfluidcircuit.FLUXZ(3, 3, 2);
  cpmupdate();
  const auto [dr2, dz2] = change(2, r2, z2);
  EXPECT_NEAR(dr2, 0.0, 1e-9 * std::abs(r2));
  EXPECT_NEAR(dz2, 0.0, 1e-9 * std::abs(z2));
  const auto [dr3, dz3] = change(3, r3, z3);
  const double fr = relaxation(3, 4, kRate, -2.0e4 - 1.0e4), fz = relaxation(3, 4, kRate, 5.0e4 - -3.0e4);
  EXPECT_NEAR(dr3, fr, 1e-6 * std::abs(fr));
  EXPECT_NEAR(dz3, fz, 1e-6 * std::abs(fz));
}

TEST_F(IonFriction, MonteCarloIndexOutsideItsSpeciesStopsTheRun) {
  running(1);
  follow(3, ISPECDIM_IVOK + 1);
  ScratchDir dir;
  const std::string out = output_of_stop([] { cpmupdate(); });
  EXPECT_NE(out.find("Ion Monte Carlo index " + std::to_string(ISPECDIM_IVOK + 1) + " of species 3 is outside"),
            std::string::npos)
      << out;
}

// The full-wave azimuthal field B bends the ion drift: dv/dt = (q/m) v x B,
// which does no work (v . dv = 0).
TEST_F(IonFriction, FullWaveFieldTurnsTheIonDriftWithoutWork) {
  drift(3, 0.0, 0.0, 0.0);
  const double B = 200.0, vr = 1.0e4, vz = -3.0e4, n = 1.0e10;  // gauss, cm/s
  work_maxwelldp1.BTHETA_MAXWELL.fill(B);
  const double r0 = workfluidcircuit.FLUXR(3, 3, 2), z0 = workfluidcircuit.FLUXZ(3, 3, 2);
  cpmupdate();
  auto [dr, dz] = change(2, r0, z0);
  EXPECT_EQ(dr, 0.0);  // no full-wave solver: no force
  EXPECT_EQ(dz, 0.0);
  SetUp();
  drift(3, 0.0, 0.0, 0.0);
  work_maxwelldp1.BTHETA_MAXWELL.fill(B);
  workkini1.IMAXWELL_ON = 1;
  cpmupdate();
  std::tie(dr, dz) = change(2, r0, z0);
  // (q/m) in cm s^-2 per (cm/s) per gauss: e / amu (CODATA 2018) / 39.95,
  // times 1e-4 T/G; (v x B)_r = -v_z B, (v x B)_z = v_r B.
  const double qm = 1.602176634e-19 / (39.95 * 1.66053907e-27) * 1.0e-4;
  EXPECT_NEAR(dr, n * kDt * qm * (-vz * B), 0.01 * std::abs(n * kDt * qm * vz * B));
  EXPECT_NEAR(dz, n * kDt * qm * (vr * B), 0.01 * std::abs(n * kDt * qm * vr * B));
  EXPECT_NEAR(vr * dr + vz * dz, 0.0, 1e-6 * std::abs(vr * dr));
}

}  // namespace
}  // namespace duvo::test
