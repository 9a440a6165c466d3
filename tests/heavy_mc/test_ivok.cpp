// The ion Monte Carlo on a hand-made box: its partner tables, birth
// temperatures, step tally and moments, launch numbers, inlets and step
// factors, the hand-over to the fluid, its plot file, and three independent
// checks: a neutral gas in equilibrium with walls and background at 300 K has
// kT/e and the Maxwell mean speed, ions born cold relax to the gas
// temperature, and a uniform source with a fast loss holds the density S/nu.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cf/charged.h"
#include "cf/temperature_step.h"
#include "heavy_mc/chargex.h"
#include "heavy_mc/ivok.h"
#include "heavy_mc/rnset1d.h"
#include "potential_arrays.h"
#include "rates/random_streams.h"
#include "state_registry.h"
#include "test_support.h"
#include "workcf.h"
#include "workchem.h"
#include "workiivok.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workkinrates.h"

namespace duvo {
namespace ivok_cases {

constexpr double kBoltzmannEv = 8.617333e-5;  // eV/K
// Fewer histories under the bounds-checked build.
#ifdef DUVO_BOUNDS_CHECK
constexpr bool kChecked = true;
#else
constexpr bool kChecked = false;
#endif
constexpr int NR = 12, NZ = 12;
constexpr double DEL = 0.1;

// A Cartesian box of 12 x 12 cells of 0.1 cm, 1 cm deep, whose border cells
// are the wall material "W" (value 5); species 1 AR, 2 AR^, 3 XX (all 40
// amu), the gas at 300 K.
class IvokBox : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_state();
    for (int k = 0; k <= 200; ++k) rnset1(7654321 + 7919 * k, k);
    // The collision streams seeded as the kinetics seeds them, from a seed
    // growing by k + 56 twice per stream. (Seeds 104729 apart made the six
    // deviates of a collision dependent: the gas partners came out some 10 %
    // too hot.)
    int seed = 1234567;
    for (int k = 150; k <= 156; ++k) {
      seed += k + 56;
      rnset1d(seed += k + 56, k);
    }
    Workjexi2& i2 = workjexi2;
    i2.IXZ = 1;
    i2.ITER = 2;
    workiivok2.IIVOK_ITER = 1;  // a later call: the kept reaction rates
    workjexi1.IRBINS = NR;
    workjexi1.IZBINS = NZ;
    i2.IRMIN = i2.IZMIN = 1;
    i2.IRMAX = NR;
    i2.IZMAX = NZ;
    workjexr2.DR = workjexr2.DZ = static_cast<float>(DEL);
    workjexr2.DEPTH = 1.0f;
    workjexr2.TT0 = 300.0f;
    workjexi3.IMATS = 1;
    workjexc3.CMATSA(1) = "W";
    workjexi3.IMATSA(1) = 5;
    workjexi4.ISNUM = 3;
    const char* names[3] = {"AR", "AR^", "XX"};
    for (int s = 1; s <= 3; ++s) {
      workjexc1.SPNAME(s) = names[s - 1];
      workjexr6.SPMASS(s) = 40.0f;
    }
    workjexi1.ICHARGE(2) = 1;
    for (int I = -1; I <= NR + 2; ++I)
      for (int J = -1; J <= NZ + 2; ++J) {
        const bool wall = I <= 1 || I >= NR || J <= 1 || J >= NZ;
        workjexi3.IMESHM(I, J) = wall ? 5 : 0;
      }
    for (int I = 0; I <= NR + 1; ++I)
      for (int J = 0; J <= NZ + 1; ++J) {
        workjexi1.IPLASMA(I, J) = I >= 2 && I <= NR - 1 && J >= 2 && J <= NZ - 1 ? 1 : 0;
        workjexi1.IREGION(I, J) = 1;
        workjexr2.VOLC(I, J) = static_cast<float>(DEL * DEL);
        workchemd3.TGASN(I, J) = 300.0;
        for (int s = 1; s <= 3; ++s) workcfgas.TSPEC(I, J, s) = 300.0;
      }
    Workiivok1& o1 = workiivok1;
    o1.DTMIN_IVOK = 1.0e-14f;
    o1.XICFAC_IVOK = 0.25f;
    o1.XNCFAC_IVOK = 0.5f;
    o1.EMAXN_IVOK = 0.5f;
    o1.EMAXI_IVOK = 50.0f;
    o1.TIMEMAX_IVOK = 2.0e-4f;
    o1.STICKMIN_IVOK = 0.0f;
    workiivok4.DPUMPPROB_IVOK = 0.5f;
    workiivok2.ISPEC_IVOK = 1;
    workiivok3.CSPEC_IVOK(1) = "AR";
    workiivok2.IEBINS_IVOK = 200;
    workiivok2.NNOZMAX_IVOK = 1000;
    i2.IPCMC_SCATTER = 1;  // partners drawn from the background at its temperature
  }
  void TearDown() override { reset_all_state(); }

  // Reaction r: reactants a + b, products c + d, rate coefficient k.
  static void reaction(int r, int a, int b, int c, int d, double k) {
    workjexi2.IRNUM = std::max(workjexi2.IRNUM, r);
    workjexi1.IRXSPEC(1, r) = a;
    workjexi1.IRXSPEC(2, r) = b;
    workjexi1.IRXSPEC(6, r) = c;
    workjexi1.IRXSPEC(7, r) = d;
    workjexi1.NRXREAC(r) = 2;
    workjexi1.NRXPEND(r) = 7;
    workjexd1.RATEA(r) = k;
  }
  // A production of AR of `rate` (cm^-3 s^-1) in cell (I, J), by a reaction
  // of XX that no collision list takes.
  static void ar_source(int I, int J, double rate) {
    reaction(1, 3, 3, 1, 3, 0.0);
    workkinrates.RATE(I, J, 1) = rate;
  }
  // AR + XX -> XX + XX of rate coefficient k in XX of density n, and a
  // production S of AR in every plasma cell.
  static void uniform_source_with_loss(double k, double n, double S) {
    reaction(2, 1, 3, 3, 3, k);
    for (int I = 0; I <= NR + 1; ++I)
      for (int J = 0; J <= NZ + 1; ++J) workjexr1.DENS(I, J, 3) = static_cast<float>(n);
    for (int I = 2; I <= NR - 1; ++I)
      for (int J = 2; J <= NZ - 1; ++J) ar_source(I, J, S);
  }
  // Density-weighted mean of value(I, J) over the nodes at least two from
  // the source cell (6, 6) and from the walls.
  template <class F>
  static double away_from_source(F value) {
    double sum = 0.0, weight = 0.0;
    for (int I = 3; I <= NR - 2; ++I)
      for (int J = 3; J <= NZ - 2; ++J) {
        if (std::max(std::abs(I - 6), std::abs(J - 6)) < 2) continue;
        sum += workiivok4.DENS_IVOK(I, J, 1) * value(I, J);
        weight += workiivok4.DENS_IVOK(I, J, 1);
      }
    EXPECT_GT(weight, 0.0);
    return sum / weight;
  }
  // Mean of a result over the nodes at least two from the wall.
  static double interior_mean(const IvokNodeArray<float>& a) {
    double sum = 0.0;
    int n = 0;
    for (int I = 4; I <= NR - 3; ++I)
      for (int J = 4; J <= NZ - 3; ++J) {
        sum += a(I, J, 1);
        ++n;
      }
    return sum / n;
  }
};

// Charge-exchange partners, from the resonant charge-exchange records of the
// set-up: AR^ + AR gives partner AR in either product order and with the
// metastable AR3S as second reactant; a neutral product that is not followed
// leaves the flag 0 and the earlier partner. A reaction that is no record of
// the ion (AR^ + XX -> AR + XX^: the ion on one side only) is not one.
TEST_F(IvokBox, ChargeExchangePartners) {
  workjexi4.ISNUM = 4;
  workjexc1.SPNAME(4) = "AR3S";
  workiivok2.ISPEC_IVOK = 2;
  workiivok3.CSPEC_IVOK(1) = "AR^";
  workiivok3.CSPEC_IVOK(2) = "AR";
  IvokRun run;
  struct Case {
    const char* what;
    int a, b, c, d;
    int flag, partner;
  };
  const std::vector<Case> cases{{"AR^ + AR -> AR + AR^", 2, 1, 1, 2, 1, 2},
                                {"AR^ + AR -> AR^ + AR", 2, 1, 2, 1, 1, 2},
                                {"AR^ + AR3S -> AR + AR^", 2, 4, 1, 2, 1, 2},
                                {"AR^ + XX -> AR + XX", 2, 3, 1, 3, 0, 0},
                                {"AR^ + XX -> AR + XX^", 2, 3, 1, 5, 0, 0}};
  workjexi4.ISNUM = 5;
  workjexc1.SPNAME(5) = "XX^";
  workjexi1.ICHARGE(5) = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    workjexi2.IRNUM = 0;
    reaction(1, c.a, c.b, c.c, c.d, 1.0e-10);
    ch_x_rec();
    valint1_ivok(run);
    chargexi();
    EXPECT_EQ(workivokkin.IVOK_CXREAC(1, 1), c.flag);
    EXPECT_EQ(workivokkin.IVOK_CXPART(1), c.partner);
  }
  // A later exchange whose neutral product, the metastable, is not
  // followed: its flag cleared, the partner of the earlier reaction kept.
  workjexi2.IRNUM = 0;
  reaction(1, 2, 1, 1, 2, 1.0e-10);
  reaction(2, 2, 4, 4, 2, 1.0e-10);
  ch_x_rec();
  valint1_ivok(run);
  chargexi();
  EXPECT_EQ(workivokkin.IVOK_CXREAC(1, 1), 1);
  EXPECT_EQ(workivokkin.IVOK_CXREAC(2, 1), 0);
  EXPECT_EQ(workivokkin.IVOK_CXPART(1), 2);
  workiivok2.ISPEC_IVOK = 1;  // AR^ alone: no followed partner at all
  valint1_ivok(run);
  chargexi();
  EXPECT_EQ(workivokkin.IVOK_CXPART(1), 0);
}

// The birth temperature of AR^ is the neutral reactants' temperature of the
// later producing reaction.
TEST_F(IvokBox, BirthTemperatureFromTheLaterProducingReaction) {
  workiivok2.ISPEC_IVOK = 1;
  workiivok3.CSPEC_IVOK(1) = "AR^";
  reaction(1, 1, 3, 2, 3, 0.0);  // AR + XX -> AR^ + XX
  reaction(2, 3, 3, 2, 3, 0.0);  // XX + XX -> AR^ + XX
  for (int I = 1; I <= NR; ++I)
    for (int J = 1; J <= NZ; ++J) {
      workcfgas.TSPEC(I, J, 1) = 500.0;
      workcfgas.TSPEC(I, J, 3) = 800.0;
      workkinrates.RATE(I, J, 1) = 1.0e12;
      workkinrates.RATE(I, J, 2) = 3.0e12;
    }
  IvokRun run;
  valint1_ivok(run);
  calct_ivok();
  EXPECT_NEAR(workiivok4.TBIRTH_IVOK(5, 5, 1), 800.0f, 1e-3f);
  workjexi1.IRXSPEC(1, 2) = 1;  // AR + XX -> AR^ + XX as the later one
  valint1_ivok(run);
  calct_ivok();
  EXPECT_NEAR(workiivok4.TBIRTH_IVOK(5, 5, 1), 650.0f, 1e-3f);
}

// Step factors: 0.02 next to a chosen material, 0.05 one node further, 1
// elsewhere.
TEST_F(IvokBox, ShortStepsNextToTheChosenMaterial) {
  workiivok2.IMAT_IVOK = 1;
  workiivok3.CMAT_IVOK(1) = "W";
  IvokRun run;
  valint1_ivok(run);
  valint2_ivok(run);
  EXPECT_FLOAT_EQ(run.DTFAC(2, 6), 0.02f);
  EXPECT_FLOAT_EQ(run.DTFAC(3, 6), 0.05f);
  EXPECT_FLOAT_EQ(run.DTFAC(4, 6), 1.0f);
  workiivok2.IMAT_IVOK = 0;
  valint2_ivok(run);
  EXPECT_FLOAT_EQ(run.DTFAC(2, 6), 1.0f);
}

// The step tally: at its node's centre a particle deposits all there; next
// to the wall the cloud is renormalised over the plasma nodes; energies
// beyond the last bin add nothing.
TEST_F(IvokBox, StepTallyCloudAndBins) {
  IvokRun run;
  valint1_ivok(run);
  workivokkin.DEN_IVOK = 0.5f / 200.0f;
  size_ivok_distributions(200, 1, false);
  const double v = 3.0e4;  // 0.01246 eV binned: bin 5 of 0.0025 eV
  const PART centre{4 * DEL, 0.0, 5 * DEL, v, 0.0, 0.0};  // node (5, 6)
  fluxstatsi(5, 6, 1, 2.0f, centre, 0.25);
  EXPECT_FLOAT_EQ(workiivok4.DENS_IVOK(5, 6, 1), 0.5f);
  EXPECT_FLOAT_EQ(workivokedf.at(5, 6, 5, 1), 0.5f);
  double total = 0.0;
  for (int I = 1; I <= NR; ++I)
    for (int J = 1; J <= NZ; ++J) total += workiivok4.DENS_IVOK(I, J, 1);
  EXPECT_NEAR(total, 0.5, 1e-7);
  // Half a cell off node (2, 6) towards the wall node 1: all on plasma nodes.
  const PART edge{0.75 * DEL, 0.0, 5 * DEL, v, 0.0, 0.0};
  fluxstatsi(2, 6, 1, 2.0f, edge, 0.25);
  EXPECT_EQ(workiivok4.DENS_IVOK(1, 6, 1), 0.0f);
  EXPECT_NEAR(workiivok4.DENS_IVOK(2, 6, 1) + workiivok4.DENS_IVOK(3, 6, 1), 0.5, 1e-7);
  // Beyond the last bin (0.5 eV): nothing.
  const PART fast{4 * DEL, 0.0, 5 * DEL, 3.0e5, 0.0, 0.0};
  fluxstatsi(5, 6, 1, 2.0f, fast, 0.25);
  EXPECT_FLOAT_EQ(workiivok4.DENS_IVOK(5, 6, 1), 0.5f);
}

// A one-speed tally: the mean speed is the particles' speed within half a
// bin, the temperature a third of M v^2.
TEST_F(IvokBox, OneSpeedTallyGivesItsSpeed) {
  IvokRun run;
  valint1_ivok(run);
  workivokkin.DEN_IVOK = 0.5f / 200.0f;
  size_ivok_distributions(200, 1, false);
  const double v = 4.1e4;
  const PART p{4 * DEL, 0.0, 5 * DEL, 0.0, v, 0.0};
  fluxstatsi(5, 6, 1, 1.0f, p, 1.0);
  colf_ivok();
  const double E = 3.46e-13 * 40.0 * v * v;
  const double half_bin_speed = v * 0.5 * 0.0025 / (2.0 * E);
  EXPECT_NEAR(workiivok4.VAVG_IVOK(5, 6, 1), v, half_bin_speed + 1.0);
  EXPECT_NEAR(workiivok4.TEMP_IVOK(5, 6, 1), E, 0.5 * 0.0025);
  EXPECT_NEAR(workiivok4.DENS_IVOK(5, 6, 1), 1.0 / (DEL * DEL), 1e-3);
}

// Launch numbers: the largest source launches NMAX, a source below a
// thousandth of it NMIN (none by default).
TEST_F(IvokBox, LaunchNumbersFollowTheSourceScale) {
  reaction(2, 1, 3, 3, 3, 1.0e-6);  // AR + XX -> XX + XX: a fast loss
  for (int I = 0; I <= NR + 1; ++I)
    for (int J = 0; J <= NZ + 1; ++J) workjexr1.DENS(I, J, 3) = 1.0e14f;
  ar_source(5, 5, 1.0e12);
  workkinrates.RATE(7, 7, 1) = 1.0e8;
  workiivok2.NMAX_IVOK(1) = 50;
  ivok_transport(workjexr1.DENS);
  EXPECT_EQ(ivok_launched(), 50);
  workiivok2.NMIN_IVOK(1) = 3;
  ivok_transport(workjexr1.DENS);
  EXPECT_EQ(ivok_launched(), 53);
}

// A uniform source S with a loss frequency nu = k n of 1e8/s: particles die
// within microns of their birth, so the density is S/nu.
TEST_F(IvokBox, UniformSourceWithFastLossHoldsSOverNu) {
  const double k = 1.0e-6, n = 1.0e14, S = 1.0e12;
  uniform_source_with_loss(k, n, S);
  workiivok2.NMAX_IVOK(1) = 300;
  ivok_transport(workjexr1.DENS);
  const double expected = S / (k * n);
  EXPECT_NEAR(interior_mean(workiivok4.DENS_IVOK), expected, 0.02 * expected);
}

// Argon atoms born at 300 K in one cell of a closed box at 300 K, walls
// re-emitting at 300 K and the background scattering them: far from the
// source the gas is in equilibrium, so its effective temperature is kT/e and its mean speed
// sqrt(8kT/(pi m)).
TEST_F(IvokBox, ThermalNeutralHasTheGasTemperatureAndMeanSpeed) {
  for (int I = 0; I <= NR + 1; ++I)
    for (int J = 0; J <= NZ + 1; ++J) workjexr1.DENS(I, J, 1) = 1.0e14f;
  ar_source(6, 6, 1.0e12);
  // Flights long enough (some 80 crossings) that the first flight from the
  // source, whose speeds the box holds as f(v)/v, weighs little.
  workiivok1.TIMEMAX_IVOK = 2.0e-3f;
  workiivok2.NMAX_IVOK(1) = kChecked ? 1000 : 2000;
  ivok_transport(workjexr1.DENS);
  const double kT = kBoltzmannEv * 300.0;
  const double vbar = std::sqrt(8.0 * 1.380649e-23 * 300.0 / (M_PI * 40.0 * 1.66054e-27)) * 100.0;
  EXPECT_NEAR(interior_mean(workiivok4.TEMP_IVOK), kT, 0.02 * kT);
  EXPECT_NEAR(interior_mean(workiivok4.VAVG_IVOK), vbar, 0.02 * vbar);
  EXPECT_EQ(workivokkin.IVOK_RESULTS, 1);
}


// Argon ions born cold (10 K, from a reaction of a cold gas) in one cell of
// a field-free box of argon at 300 K, the walls taking every ion that hits
// them: only the elastic collisions with the gas heat them, so away from
// their birth cell they hold the gas temperature, kT/e (within 3 %: the
// background's speed scale 14506 sqrt(T/M) is 0.3 % below the mean speed).
// The temperature is the ions' mean energy, not the bins': with bins of
// 0.25 eV, ten times kT, it is the same (the first bin's centre gave
// 0.125 eV, 1,450 K).
TEST_F(IvokBox, ColdIonsRelaxToTheGasTemperature) {
  for (const float emax : {0.5f, 50.0f}) {  // bins of 0.0025 eV and 0.25 eV
    SCOPED_TRACE(emax);
    SetUp();
    workiivok3.CSPEC_IVOK(1) = "AR^";
    workiivok1.EMAXI_IVOK = emax;
    workiivok1.STICKMIN_IVOK = 1.0f;
    reaction(1, 3, 3, 2, 3, 0.0);  // XX + XX -> AR^ + XX
    workkinrates.RATE(6, 6, 1) = 1.0e12;
    for (int I = 0; I <= NR + 1; ++I)
      for (int J = 0; J <= NZ + 1; ++J) {
        workjexr1.DENS(I, J, 1) = 1.0e16f;  // mean free path 0.045 cm: ten to the walls
        workcfgas.TSPEC(I, J, 3) = 10.0;
      }
    workiivok2.NMAX_IVOK(1) = kChecked ? 200 : 500;
    ivok_transport(workjexr1.DENS);
    EXPECT_NEAR(workiivok4.TBIRTH_IVOK(6, 6, 1), 10.0f, 1e-3f);
    const double kT = kBoltzmannEv * 300.0;
    EXPECT_NEAR(away_from_source([](int I, int J) { return workiivok4.TEMP_IVOK(I, J, 1); }), kT, 0.03 * kT);
  }
}

// The results reach the fluid: a followed species takes 11594.2 K per eV of
// its effective temperature, and its collision rate coefficient with a
// partner of constant cross section sigma (no fall-off: large TT0) is sigma
// times the mean speed sqrt(8kT/(pi m)) of argon at 300 K.
TEST_F(IvokBox, ResultsReachTheFluidTemperatureAndFriction) {
  constexpr double sigma = 1.0e-15;  // cm^2
  workchemr1.SIGPAIR(1, 1, 3) = static_cast<float>(sigma);
  workjexr2.TT0 = 1.0e10f;
  for (int I = 0; I <= NR + 1; ++I)
    for (int J = 0; J <= NZ + 1; ++J) workjexr1.DENS(I, J, 1) = 1.0e16f;
  ar_source(6, 6, 1.0e12);
  workiivok2.NMAX_IVOK(1) = kChecked ? 200 : 400;
  workkini1.IIVOK_ON = 1;
  EXPECT_EQ(monte_carlo_index(1), 0);  // before the first call: the fluid's own values
  ivok_transport(workjexr1.DENS);
  ASSERT_EQ(monte_carlo_index(1), 1);
  EXPECT_EQ(monte_carlo_index(2), 0);
  const double vbar = std::sqrt(8.0 * 1.380649e-23 * 300.0 / (M_PI * 40.0 * 1.66054e-27)) * 100.0;
  double colr = 0.0;
  int n = 0;
  for (int I = 4; I <= NR - 3; ++I)
    for (int J = 4; J <= NZ - 3; ++J) {
      colr += workiivok4.COLR_IVOK(I, J, 1, 3);
      ++n;
    }
  EXPECT_NEAR(colr / n, sigma * vbar, 0.03 * sigma * vbar);
  int times = 1;
  workjexd1.TGASMAX = 1.0e20;
  tgasupdate(times);
  EXPECT_FLOAT_EQ(static_cast<float>(workcfgas.TSPEC(6, 6, 1)), 11594.2f * workiivok4.TEMP_IVOK(6, 6, 1));
  // Away from the source cell, where fresh slow atoms linger, the gas
  // temperature.
  EXPECT_NEAR(away_from_source([](int I, int J) { return workcfgas.TSPEC(I, J, 1); }), 300.0, 0.03 * 300.0);
}

// Gas inlets: an inlet cell launches NNOZMAX_IVOK particles from the face
// it shares with its first plasma neighbour, looked for left, below, right,
// above: they start on that face moving into the neighbour. With no flux
// through the face the cell launches from its volume source instead.
TEST_F(IvokBox, InletCellsLaunchFromTheirFirstPlasmaFace) {
  workjexi3.IMATS = 2;
  workjexc3.CMATSA(2) = "IN";
  workjexi3.IMATSA(2) = 7;
  workkini1.INLETMAT(2) = 1;
  workjexr2.PRES(1) = 0.01f;
  workjexr2.TGAS(1) = 300.0f;
  workkind1.XMOLEREG(1, 1) = 1.0;  // fill density 3.2e14 cm^-3
  workiivok2.NNOZMAX_IVOK = 40;
  workiivok2.NMAX_IVOK(1) = 25;
  workiivok1.TIMEMAX_IVOK = 2.0e-6f;  // flights of some 0.03 cm (one step of 5e-6 s at most)
  constexpr double kFlux = 6.4e18;  // cm^-2 s^-1: a launch speed of 1e4 cm/s
  // Centroid (r, z) of the tallied density: the inlet cell (6, 6) spans
  // 0.5..0.6 cm both ways.
  auto centroid = [] {
    double n = 0.0, r = 0.0, z = 0.0;
    for (int I = 1; I <= NR; ++I)
      for (int J = 1; J <= NZ; ++J) {
        const double d = workiivok4.DENS_IVOK(I, J, 1);
        n += d;
        r += d * (I - 1) * DEL;
        z += d * (J - 1) * DEL;
      }
    return std::array<double, 2>{r / n, z / n};
  };
  {
    SCOPED_TRACE("all neighbours plasma: the left face");
    workjexi3.IMESHM(6, 6) = 7;
    workfluidcircuit.FLUXR(5, 6, 1) = -kFlux;
    workfluidcircuit.FLUXZ(6, 5, 1) = -kFlux;
    ivok_transport(workjexr1.DENS);
    EXPECT_EQ(ivok_launched(), 40);
    const auto [r, z] = centroid();
    EXPECT_LT(r, 0.5);
    EXPECT_GT(r, 0.44);
    EXPECT_NEAR(z, 0.55, 0.02);
  }
  {
    SCOPED_TRACE("a wall on the left: the face below");
    workjexi3.IMESHM(5, 6) = 5;
    ivok_transport(workjexr1.DENS);
    EXPECT_EQ(ivok_launched(), 40);
    const auto [r, z] = centroid();
    EXPECT_NEAR(r, 0.55, 0.02);
    EXPECT_LT(z, 0.5);
    EXPECT_GT(z, 0.44);
  }
  {
    SCOPED_TRACE("no flux through the face below: the volume source");
    workfluidcircuit.FLUXZ(6, 5, 1) = 0.0;
    ar_source(6, 6, 1.0e12);
    ivok_transport(workjexr1.DENS);
    EXPECT_EQ(ivok_launched(), 25);
  }
}

// The plot file of the neutral distributions: only the kinds present, the
// energy axis once, later zones sharing it (",D=(1)"), each distribution of
// unit area; a window of 3 x 3 nodes with no averaging half-widths.
TEST_F(IvokBox, DistributionPlotsOfTheKindsPresent) {
  test::ScratchDir dir;
  IvokRun run;
  valint1_ivok(run);
  workivokkin.DEN_IVOK = 0.5f / 200.0f;
  size_ivok_distributions(200, 1, false);
  for (const double v : {2.0e4, 3.0e4, 4.0e4}) {
    const PART p{4 * DEL, 0.0, 5 * DEL, v, 0.0, 0.0};
    fluxstatsi(5, 6, 1, 1.0f, p, 1.0);
  }
  colf_ivok();
  workiivok2.IPLOT_IVOK = 2;
  workiivok1.RIVOK_PLOT(1) = 0.46f;
  workiivok1.ZIVOK_PLOT(1) = 0.55f;
  workiivok1.RIVOK_PLOT(2) = 0.85f;
  workiivok1.ZIVOK_PLOT(2) = 0.85f;
  plot_ivok_distributions();
  EXPECT_FALSE(std::filesystem::exists("ivok_ied_tec1d.pdt"));
  const auto lines = test::read_lines("ivok_ned_tec1d.pdt");
  // Title, variables, one name, then per zone two header lines and lists of
  // 199 values on 29 lines (the axis and the distribution in the first).
  ASSERT_EQ(lines.size(), 3u + (2u + 2u * 29u) + (2u + 29u) + 3u);
  EXPECT_EQ(lines[0], "     TITLE = \"NEUTRAL ENERGY DISTRIBUTION\"");
  EXPECT_EQ(lines[1], "     VARIABLES=\"ENERGY (eV)\",");
  EXPECT_EQ(lines[2], "        \"AR        \" ");
  EXPECT_EQ(lines[3], "     ZONE  I=199, F=BLOCK,");
  EXPECT_EQ(lines[4], "           T=\"(R,Z)= 0.5, 0.6\"");
  EXPECT_EQ(lines[64], "           T=\"(R,Z)= 0.9, 0.9\",D=(1)");
  // The first zone's distribution has unit area over 0.0025 eV bins.
  double area = 0.0;
  for (std::size_t l = 34; l < 63; ++l)
    for (std::size_t at = 0; at + 11 <= lines[l].size(); at += 11) area += std::stod(lines[l].substr(at, 11)) * 0.0025;
  EXPECT_NEAR(area, 1.0, 1e-3);
  // The second window holds no tally: zeros.
  for (std::size_t l = 65; l < 94; ++l)
    for (std::size_t at = 0; at + 11 <= lines[l].size(); at += 11) EXPECT_EQ(std::stod(lines[l].substr(at, 11)), 0.0);
  // VTK's Tecplot reader, independent of the writer, finds the variables
  // and both zone titles. (VTK 9.1 reads no zone data from a file whose
  // later zones share their positions, D=(1).)
  const std::string cmd = std::string("/usr/bin/python3 ") + DUVO_SOURCE_DIR +
                          "/tools/tecplot_vtk_summary.py ivok_ned_tec1d.pdt > vtk.txt 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "python3-vtk9 is installed by scripts/deps.sh";
  EXPECT_EQ(test::read_file("vtk.txt"),
            "VAR ENERGY [eV]\nVAR AR        \nTITLE (R,Z)= 0.5, 0.6\nTITLE (R,Z)= 0.9, 0.9\n");
}


// With IVOK_AVE 1 the distributions accumulate over the calls and the
// density is the mean of the new value and the previous one, the first
// taken with an all-zero previous copy: S/(2 nu), then 3 S/(4 nu).
TEST_F(IvokBox, AveragingFromTheFirstCall) {
  const double k = 1.0e-6, n = 1.0e14, S = 1.0e12;
  uniform_source_with_loss(k, n, S);
  workiivok2.NMAX_IVOK(1) = 200;
  workiivok2.IVOK_AVE = 1;
  auto edf_total = [] {
    double t = 0.0;
    for (float x : workivokedf.EDF) t += x;
    return t;
  };
  const double expected = S / (k * n);
  ivok_transport(workjexr1.DENS);
  EXPECT_NEAR(interior_mean(workiivok4.DENS_IVOK), 0.5 * expected, 0.02 * expected);
  const double first = edf_total();
  const std::vector<float> kept = workivokedf.EDF;
  ivok_transport(workjexr1.DENS);
  EXPECT_NEAR(interior_mean(workiivok4.DENS_IVOK), 0.75 * expected, 0.02 * expected);
  // Nothing of the first tally is cleared; the second adds as much again
  // (each call's total scatters by a few per cent).
  const std::vector<float>& now = workivokedf.EDF;
  ASSERT_EQ(now.size(), kept.size());
  std::size_t lower = 0;
  for (std::size_t n = 0; n < now.size(); ++n) lower += now[n] < kept[n] ? 1 : 0;
  EXPECT_EQ(lower, 0u);
  EXPECT_NEAR(edf_total(), 2.0 * first, 0.1 * first);
}

}  // namespace ivok_cases
}  // namespace duvo
