// The surface kinetics step on small mechanisms read by the module's own
// reader: reaction rates and the ion flux balance, probabilities, the
// Runge-Kutta integration against analytic solutions, etch rates and the
// sticking coefficients handed back to the plasma's wall tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "surface/surface_internal.h"
#include "jex/wall_returns.h"
#include "surface_fixture.h"
#include "workjexc4.h"
#include "workjexi5.h"
#include "workjexr6.h"
#include "workkin.h"

namespace duvo::test {
// Named, not anonymous: the suite compiles its files in batches.
namespace surface_kinetics_cases {

// The site density XNUM as the module keeps its default (1.0E15 in single
// precision).
constexpr double kXnum = 999999986991104.0;

// Sets up `f` on the floor chamber (five W cells under plasma, top faces),
// optionally with other plasma species; fails the test on a stop.
void setup(const SurfaceFile& f, const std::vector<std::pair<std::string, int>>& plasma = {}) {
  floor_chamber();
  if (!plasma.empty()) set_plasma_species(plasma);
  const StepRun r = run_surface_setup(f.text());
  ASSERT_EQ(r.status, 0) << r.error << r.report;
  ASSERT_EQ(worksfi1.NPATH_SF, 5);
  // The species roles, as every surface step finds them first.
  int unit = kReportUnit;
  surf_find_species(unit);
}

void set_flux(int k, double flux) {
  for (int p = 1; p <= worksfi1.NPATH_SF; ++p) worksfd1.FLUX_SF(p, k) = flux;
}

// One surface step of iteration `iter` with the report open.
StepRun surface_step(int iter = 1) {
  workjexi2.ITER = iter;
  workjexi2.ISURFACE = 1;
  workjexi2.ITERATIONS = 10;
  return run_step([] { rerate_sf(wall_return_tables()); });
}

// A + SITE > A_S with probability p, and A_S > A + SITE at the relaxation
// frequency nu: the Langmuir adsorption-desorption pair.
SurfaceFile langmuir(double p, double nu, double interval) {
  SurfaceFile f;
  f.surface = "ISURFMATS = 1, CSURFMAT = 'W', ISTEP = 1000, TINTERVAL = " + std::to_string(interval) +
              ", XRELAXATION_FREQ = " + std::to_string(nu);
  f.init = {"W", "SI:1.0;", "#"};
  f.species = {"AR:G ; 0.0 !", "SI:S ; 1.0 !", "ARS:S ; 1.0 !"};
  f.reactions = {"AR + SI > ARS : " + std::to_string(p) + " 0.0 0.0 1.0 ; 0 !",
                 "ARS > AR + SI : 1.0 0.0 0.0 1.0 ; 203 !"};
  return f;
}

TEST(SurfaceKinetics, LangmuirCoverageRelaxesAndSettlesAsTheRateEquationSays) {
  ScratchDir dir;
  const double p = 0.5, nu = 1.0, flux = 1.0e15;
  // theta' = p F (1 - theta) / N - nu theta: relaxation time tau and steady
  // coverage theta_s.
  const double a = p * flux / kXnum;
  const double tau = 1.0 / (a + nu), theta_s = a / (a + nu);
  setup(langmuir(p, nu, tau));
  set_flux(1, flux);
  StepRun r = surface_step();
  ASSERT_EQ(r.status, 0) << r.error;
  const double at_tau = theta_s * (1.0 - std::exp(-1.0));
  for (int n = 1; n <= 5; ++n) {
    EXPECT_NEAR(worksfd1.DENS_SF(n, 3), at_tau, 1e-4 * at_tau);
    EXPECT_NEAR(worksfd1.DENS_SF(n, 2) + worksfd1.DENS_SF(n, 3), 1.0, 1e-14);
  }

  // A long interval reaches the steady state.
  worksfd1.TINTERVAL0 = 40.0 * tau;
  r = surface_step(2);
  ASSERT_EQ(r.status, 0) << r.error;
  for (int n = 1; n <= 5; ++n) EXPECT_NEAR(worksfd1.DENS_SF(n, 3), theta_s, 1e-4 * theta_s);
  // The wall consumes the adsorbed part of the flux: sticking p (1 - theta);
  // the desorption has no gas reactant and hands nothing back.
  EXPECT_NEAR(workjexr6.STICK(1, 1), p * (1.0 - theta_s), 1e-4 * p * (1.0 - theta_s));
}

TEST(SurfaceKinetics, SiteFractionsStayNonNegativeAndSumToOne) {
  ScratchDir dir;
  // A stiff pair: the sites are taken far faster than the base step
  // resolves, so stages overshoot below zero and are clipped.
  SurfaceFile f = langmuir(1.0, 50.0, 1.0e-3);
  f.surface += ", ISTEP = 1";
  f.species.push_back("SIX:S ; 1.0 !");
  f.init = {"W", "SI:0.3;", "ARS:0.2;", "SIX:0.5;", "#"};
  setup(f);
  for (int n = 1; n <= 5; ++n) worksfd1.FLUX_SF(n, 1) = 1.0e18 * n;
  for (int call = 1; call <= 6; ++call) {
    const StepRun r = surface_step(call);
    ASSERT_EQ(r.status, 0) << r.error;
    for (int n = 1; n <= 5; ++n) {
      double sum = 0.0;
      for (int s = 2; s <= 4; ++s) {
        EXPECT_GE(worksfd1.DENS_SF(n, s), 0.0);
        sum += worksfd1.DENS_SF(n, s);
      }
      EXPECT_NEAR(sum, 1.0, 1e-14) << "call " << call << " point " << n;
    }
  }
}

TEST(SurfaceKinetics, OneReactionEtchGivesTheRemovalFluxOverTheMaterialDensity) {
  ScratchDir dir;
  SurfaceFile f;
  f.init = {"W", "SI_S:1.0;", "#"};
  f.species = {"F:G ; 0.0 !", "SI_S:S ; 1.0 !", "SIF_E:E ; 2.0 !"};
  f.reactions = {"F + SI_S > F + SI_S + SIF_E : 0.1 0.0 0.0 1.0 ; 0 !"};
  setup(f, {{"F", 0}, {"AR^", 1}, {"E", -1}});
  set_flux(1, 1.0e17);
  const StepRun r = surface_step();
  ASSERT_EQ(r.status, 0) << r.error;
  // Removal 0.1 x 1e17 cm-2 s-1 = 1e16 / XNUM monolayers per second, each
  // 2 A thick: 1200 A/min.
  const double by_hand = 0.1 * 1.0e17 / kXnum * (2.0 * 9.99999993922529e-9) * 6.0e9;
  EXPECT_NEAR(by_hand, 1200.0, 1e-3);
  for (int n = 1; n <= 5; ++n) EXPECT_NEAR(worksfd1.SURFRATE(n), by_hand, 1e-10 * by_hand);
  // F comes back whole from the surface: it does not stick.
  EXPECT_EQ(workjexr6.STICK(1, 1), 0.0f);
}

TEST(SurfaceKinetics, RatesOfReactionsAndSpecialNumbers) {
  ScratchDir dir;
  // A gas reactant on a site: probability x flux x coverage.
  SurfaceFile f;
  f.reactions = {"AR^ + M_ > AR + M_ : 1.0 0.0 0.0 1.0 ; 0 !", "AR + SI > ARS : 0.5 0.0 0.0 1.0 ; 0 !"};
  f.species.push_back("ARS:S ; 1.0 !");
  setup(f);
  set_flux(1, 1.0e15);
  worksfd1.DENS_SF(1, 4) = 0.4;
  surf_rates(1);
  EXPECT_DOUBLE_EQ(worksfd1.RXRATE_SF(1, 2), 2.0e14);
  EXPECT_DOUBLE_EQ(worksfd1.DDENS_SF(1, 4, 1), -2.0e14 / kXnum);
  EXPECT_DOUBLE_EQ(worksfd1.DDENS_SF(1, 5, 1), 2.0e14 / kXnum);
  EXPECT_DOUBLE_EQ(worksfd1.DDENS_SF(1, 1, 1), -2.0e14);  // the gas: a flux

  // Polymer reactions: 300 follows the excess of a over b, on at least 0.1
  // of polymer; 201 divides by the polymer sum only for a reactant above 1.
  SurfaceFile g;
  g.species = {"AR:G ; 0.0 !", "F_A:S ; 1.0 !", "PA:P ; 1.0 !", "PB:P ; 1.0 !"};
  g.init = {"W", "F_A:1.0;", "#"};
  g.surface = "ISURFMATS = 1, CSURFMAT = 'W', XJUMPFREQUENCY = 10.0";
  g.reactions = {"PA > PB : 1.0 0.0 0.0 1.0 ; 300 !", "PA > PB : 1.0 0.0 0.0 1.0 ; 201 !"};
  setup(g);
  struct Case {
    double a, b, r300, r201;
  };
  const double xnum = worksfd1.XNUM;
  const Case cases[] = {
      {0.02, 0.01, 1.0 * 0.25 * 1.0 * 0.01 / 0.1, 0.02 * 10.0 * xnum},  // polymer sum 0.03 < 0.1
      {0.01, 0.02, 0.0, 0.01 * 10.0 * xnum},                            // a below b
      {0.8, 0.1, 0.25 * 0.7 / 0.9, 0.8 * 10.0 * xnum},                  // 0.8: not divided
      {1.2, 0.1, 0.25 * 1.1 / 1.3, 1.2 * 10.0 * xnum / 1.3},            // 1.2: divided by the sum
  };
  for (const Case& c : cases) {
    worksfd1.DENS_SF(1, 3) = c.a;
    worksfd1.DENS_SF(1, 4) = c.b;
    surf_rates(1);
    EXPECT_NEAR(worksfd1.RXRATE_SF(1, 1), c.r300, 1e-12 * std::max(1.0, c.r300)) << c.a << " " << c.b;
    EXPECT_NEAR(worksfd1.RXRATE_SF(1, 2), c.r201, 1e-12 * c.r201) << c.a << " " << c.b;
  }
}

TEST(SurfaceKinetics, IonFluxBalanceReturnsEveryIonToTheGas) {
  ScratchDir dir;
  // AR^ is consumed on SI (probability p x coverage); "M_" takes the rest.
  struct Case {
    const char* prob;
    double coverage;
    double m_rate;  // rate of the "M_" reaction
  };
  const Case cases[] = {
      {"1.0", 0.4, 6.0e14},  // 40 % consumed, 60 % neutralised on "M_"
      {"1.0", 1.0, 0.0},     // consumed exactly (Q = 1): "M_" stays 0
      {"2.0", 1.0, 0.0},     // twice the flux: scaled down to the flux
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prob);
    SurfaceFile f;
    f.reactions = {"AR^ + M_ > AR + M_ : 1.0 0.0 0.0 1.0 ; 0 !",
                   std::string("AR^ + SI > AR + SI : ") + c.prob + " 0.0 0.0 1.0 ; 0 !"};
    setup(f);
    set_flux(2, 1.0e15);
    worksfd1.DENS_SF(1, 4) = c.coverage;
    worksfd1.PROB_SF(1) = 0.0;  // as each integration call starts
    surf_rates(1);
    EXPECT_NEAR(worksfd1.RXRATE_SF(1, 1), c.m_rate, 1e-6 * 1e15);
    // The ion arrives and leaves as neutral argon, in whole.
    EXPECT_NEAR(worksfd1.DDENS_SF(1, 2, 1), -1.0e15, 1e-6 * 1e15);
    EXPECT_NEAR(worksfd1.DDENS_SF(1, 1, 1), 1.0e15, 1e-6 * 1e15);
  }
}

TEST(SurfaceKinetics, EnergyDependentAndSampledProbabilities) {
  ScratchDir dir;
  SurfaceFile f;
  f.surface = "ISURFMATS = 1, CSURFMAT = 'W', IENERGY = 1, EREF = 100.0";
  f.reactions = {"AR^ + SI > AR + SI : 0.1 0.5 10.0 0.5 ; 0 !", "AR^ + M_ > AR + M_ : 0.1 0.5 10.0 1.0 ; 0 !"};
  setup(f);
  ASSERT_EQ(worksfi1.NRXINC_SF(2), 2);
  // From the incident energy: (E^x - C^x) / (EREF^x - C^x) times P0.
  for (int n = 1; n <= 5; ++n) worksfd1.EIONCELL_SF(worksfi1.IPATH_R(n), worksfi1.IPATH_Z(n), 2) = 400.0;
  surf_energy_rates();
  EXPECT_NEAR(worksfd1.PROBAVG_SF(1, 1) / 0.5, (20.0 - std::sqrt(10.0)) / (10.0 - std::sqrt(10.0)), 1e-6);
  EXPECT_NEAR(worksfd1.PROBAVG_SF(1, 1) / 0.5, 2.4625, 1e-4);

  // Sampled at the wall hits of the heavy-particle Monte Carlo, reaction 2
  // (x = 1, C = 10 eV, EREF = 100 eV, P0 = 0.5).
  const int I = worksfi1.IPATH_R(2), J = worksfi1.IPATH_Z(2);
  const int n = worksfi1.IPATHNUM_SF(I, J);
  auto hit = [&](double energy, float weight) {
    const double v[3] = {std::sqrt(energy / 5.22e-13 / 40.0), 0.0, 0.0};
    surfrxnprobs(I, J, 2, 'W', weight, v, 40.0f);
  };
  hit(55.0, 1.0f);
  EXPECT_NEAR(worksfd1.HITPROB_SF(n, 2), 0.25, 1e-5);
  hit(190.0, 1.0f);
  EXPECT_NEAR(worksfd1.HITPROB_SF(n, 2) - 0.25, 1.0, 1e-5);
  EXPECT_EQ(worksfi1.IRXHIT_SF(2), 1);
  // A hit of weight 2 at 50 eV counts once per listed reaction.
  const double esum = worksfd1.ESUM_SF(I, J, 2), wsum = worksfd1.WSUM_SF(I, J, 2);
  hit(50.0, 2.0f);
  EXPECT_NEAR(worksfd1.ESUM_SF(I, J, 2) - esum, 200.0, 1e-3);
  EXPECT_EQ(worksfd1.WSUM_SF(I, J, 2) - wsum, 4.0);
  // A hit off the surface materials changes nothing.
  hit(50.0, 2.0f);
  const double before = worksfd1.WSUM_SF(I, J, 2);
  const double v[3] = {1.0e6, 0.0, 0.0};
  surfrxnprobs(I, J, 2, 'Q', 1.0f, v, 40.0f);
  EXPECT_EQ(worksfd1.WSUM_SF(I, J, 2), before);
  // The tallies become the point's probability and the cell's mean energy.
  surfprobsum();
  EXPECT_NEAR(worksfd1.PROBAVG_SF(n, 2), worksfd1.HITPROB_SF(n, 2) / worksfd1.HITWT_SF(n, 2), 1e-12);
  EXPECT_NEAR(worksfd1.EIONCELL_SF(I, J, 2), worksfd1.ESUM_SF(I, J, 2) / worksfd1.WSUM_SF(I, J, 2), 1e-9);
}

TEST(SurfaceKinetics, StepControlOfTheIntegration) {
  ScratchDir dir;
  // No reaction runs: the steps grow from the base step as the elapsed time
  // allows.
  SurfaceFile f = langmuir(0.0, 0.0, 1.0);
  f.init = {"W", "SI:0.5;", "ARS:0.5;", "#"};
  setup(f);
  worksfi1.ISTEP = 10;
  worksfd1.DT_SF = worksfd1.TINTERVAL0 / 10.0;
  // One step: the first step is the base step.
  worksfi1.IMOVING_EXTRA_STEP = -9;
  surf_integrate();
  EXPECT_DOUBLE_EQ(worksfd1.TSUM_SF, worksfd1.DT_SF);
  // Steps of 1, 2, 4 base steps, then the last (3 of them) is cut to end the
  // interval 1e-4 of a base step beyond it.
  worksfi1.IMOVING_EXTRA_STEP = 0;
  surf_integrate();
  EXPECT_NEAR(worksfd1.TSUM_SF, worksfd1.TINTERVAL0 + 1.0e-4 * worksfd1.DT_SF, 1e-12);

  // A species at 0 holds the steps at the base step; the densities do not
  // change, so the first convergence test after ISTEP/10 steps ends the call.
  f.init = {"W", "SI:1.0;", "#"};
  setup(f);
  worksfd1.DT_SF = worksfd1.TINTERVAL0 / 1000.0;
  const StepRun r = run_step([] { surf_integrate(); });
  EXPECT_NEAR(worksfd1.TSUM_SF, 110.0 * worksfd1.DT_SF, 1e-12);
  EXPECT_TRUE(has_block(r.report, {"", "****WARNING****", "     In the Surface Kinetics Module, the integration",
                                   "     time =    1.100E-01 s is less than TINTERVAL =    1.000E+00",
                                   "     due to convergence below     1.000E-06.", ""}))
      << r.report;
}

TEST(SurfaceKinetics, MovingSurfaceShiftsOnePointPerCellTime) {
  ScratchDir dir;
  SurfaceFile f = langmuir(0.0, 0.0, 1.0);
  f.surface += ", IMOVINGSUR = 1, XMOVING_SPEED = 0.5, ISTEP = 40";
  f.init = {"W", "SI:0.5;", "ARS:0.5;", "#"};
  setup(f);
  ASSERT_EQ(worksfi1.NMOVSUR_SF, 1);
  const double tmove = worksfd1.TMOVE_SF(1);
  ASSERT_GT(tmove, 0.0);
  // Mark the first point along the motion (all silicon); the others are
  // all adsorbate, fresh surface half and half.
  const int n = worksfi1.NMOVPTS_SF(1);
  ASSERT_GE(n, 4);
  for (int j = 1; j <= n; ++j) {
    worksfd1.DENS_SF(worksfi1.IMOVLIST_SF(j, 1), 2) = j == 1 ? 1.0 : 0.0;
    worksfd1.DENS_SF(worksfi1.IMOVLIST_SF(j, 1), 3) = j == 1 ? 0.0 : 1.0;
  }
  worksfd1.TINTERVAL0 = 2.5 * tmove;
  worksfd1.DT_SF = worksfd1.TINTERVAL0 / 40.0;
  surf_integrate();
  // Two shifts: the mark moved from the first point to the third, and fresh
  // surface with the initial densities came in behind it.
  EXPECT_EQ(worksfd1.DENS_SF(worksfi1.IMOVLIST_SF(3, 1), 2), 1.0);
  EXPECT_EQ(worksfd1.DENS_SF(worksfi1.IMOVLIST_SF(4, 1), 3), 1.0);
  EXPECT_EQ(worksfd1.DENS_SF(worksfi1.IMOVLIST_SF(1, 1), 2), 0.5);
  EXPECT_EQ(worksfd1.DENS_SF(worksfi1.IMOVLIST_SF(2, 1), 3), 0.5);
  EXPECT_NEAR(worksfd1.XMOVE_SF(1), 0.5 * tmove, 0.05 * tmove);
}

TEST(SurfaceKinetics, EtchAndPolymerDepositionRates) {
  ScratchDir dir;
  SurfaceFile f;
  f.species = {"AR:G ; 0.0 !", "SI:S ; 1.0 !", "SIF_E:E ; 2.0 !", "PP:P ; 3.0 !"};
  f.init = {"W", "SI:1.0;", "#"};
  f.reactions = {"AR + SI > AR + SI : 0.1 0.0 0.0 1.0 ; 0 !"};
  struct Case {
    int ipolydepo;
    double surfrate, polydepo;
  };
  // 1 monolayer/s of 2 A removed (120 A/min) and 0.5 monolayer/s of 3 A of
  // polymer grown (90 A/min).
  const Case cases[] = {{0, 120.0, -7.0}, {1, 30.0, 90.0}, {2, 120.0, 90.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ipolydepo);
    f.surface = "ISURFMATS = 1, CSURFMAT = 'W', IPOLYDEPO = " + std::to_string(c.ipolydepo);
    setup(f);
    worksfd1.POLYDEPO(1) = -7.0;
    worksfd1.DDENS_SF(1, 3, 1) = 1.0;
    worksfd1.DDENS_SF(1, 4, 1) = 0.5;
    surf_etch_dep_rates();
    EXPECT_NEAR(worksfd1.SURFRATE(1), c.surfrate, 1e-5);
    EXPECT_NEAR(worksfd1.POLYDEPO(1), c.polydepo, 1e-5);
  }
}

}  // namespace
}  // namespace duvo::test
