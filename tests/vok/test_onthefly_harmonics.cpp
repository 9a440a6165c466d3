// Harmonics of the electron Monte Carlo handed to the fluid model: a source
// modulated at the RF frequency comes back, through the push's harmonic
// tally, calc_source, the copy-back's phases and the fluid's harmonic term,
// with its amplitude and phase; an oscillating azimuthal drift gives the
// electron current -e n v that the field solver reads.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "chem/reaction_rates.h"
#include "rates/pusher.h"
#include "state_registry.h"
#include "vok/monte_carlo.h"
#include "vok/push_tallies.h"
#include "workjexd1.h"
#include "workjexfields.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr4.h"
#include "workservices.h"
#include "worktarsel.h"
#include "workvok.h"

namespace duvo {
// Named, not anonymous: the suite compiles its files in batches.
namespace onthefly_harmonics_cases {

constexpr double kTwoPi = 6.283185307179586;

class OnTheFlyHarmonics : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_state();
    workjexi1.IRBINS = 3;
    workjexi1.IZBINS = 3;
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) workjexi1.IPLASMA(i, j) = 1;
    workjexi2.ITRF = 1;  // a mesh without phase-resolved fields
    vok_real8.FREQMAX = 13.56e6;
    vokworkbi.IBULK = 1;
    set_w2trans();
  }
  void TearDown() override { reset_all_state(); }

  // K samples, one per slot, spread evenly over `periods` RF periods, each
  // electron alone at node (2, 2) with the time weight of its sample.
  static double place_samples(int K, int periods) {
    VokPush& w = vok_push;
    VokStore& st = vok_store;
    const double dt = periods / vok_real8.FREQMAX / K;
    for (int n = 1; n <= K; ++n) {
      st.IALIVE(n) = 1;
      st.WPART(n) = 1.0f;
      st.TPART(n) = (n - 0.5) * dt;
      w.DTPART(n) = dt;
      w.INODE(n) = w.JNODE(n) = w.INODEHI(n) = w.INODELO(n) = w.JNODEHI(n) = w.JNODELO(n) = 2;
      for (int k = 1; k <= 9; ++k) w.NODEW(k, n) = 0.0f;
      w.NODEW(1, n) = static_cast<float>(dt);
    }
    st.NPUSED = st.NPART = K;
    w.NPUSH = K;
    return dt;
  }
};

// Reaction 1 (special number 4) on process 1 with sigma v = c E: an
// electron energy 2 + cos(omega t + phi) eV makes the source
// n_e c (2 + cos(omega t + phi)). Its harmonic, evaluated by the fluid at
// any time, is n_e c cos(omega t + phi) within 1 % of the amplitude;
// the copy-back hands the mean. Before IHARMONIC the harmonic tallies stay
// empty.
TEST_F(OnTheFlyHarmonics, ModulatedSourceRecoversItsAmplitudeAndPhase) {
  if (ONFLYDIM < 4 || ONFLYHHDIM < 1) GTEST_SKIP() << "the on-the-fly harmonic tallies are sized out of this build";
  Workjexi2& i2 = workjexi2;
  const double c = 1.0e-8, n_e = 1.0e10, phi = 1.1;
  // Energy bins of 0.01 eV.
  for (int g = 1; g <= 500; ++g) {
    const double e = (g - 0.5) * 0.01;
    vokworkar1.ENBIN(g) = static_cast<float>(e);
    vokworkar1.VBIN(g) = static_cast<float>(std::sqrt(3.512635e15 * e));
    workglobal_vok.XSEC(1, g) = static_cast<float>(c * e / vokworkar1.VBIN(g));
  }
  vokworkbi.NPROC = 1;
  i2.IRNUM = 1;
  workjexi4.ISNUM = 2;
  workservicesi1.IESPEC = 2;
  vokworkai.ISPTARG(1) = 1;
  workglobal_vok.XSECFAC(1) = 1.0f;
  workglobal_vok.IPROCREAC(1) = 1;
  workglobal_vok.IREACPROC(1) = 1;
  workglobal_vok.IREACFLY(1) = 1;
  workjexi1.ISPECNUM(1) = 4;
  workjexi3.IREACNUMB(1) = 4;
  i2.ISOURCE = 1;
  i2.IONTHEFLY = 1;
  i2.IHARMONIC = 2;
  i2.INHARMONICS = 1;
  i2.INUMBREACS = 1;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) workjexr1.DENS(i, j, 2) = static_cast<float>(n_e);
  const int K = 40000;
  place_samples(K, 20);
  for (int n = 1; n <= K; ++n) {
    const double e = 2.0 + std::cos(kTwoPi * vok_real8.FREQMAX * vok_store.TPART(n) + phi);
    vok_store.IEBIN(n) = static_cast<int>(e / 0.01) + 1;
  }
  i2.ITER = 1;
  onthefly(serial_slice(vok_push_tallies()));
  EXPECT_EQ(vokworkonfly.ONFLYHW(2, 2), 0.0) << "before IHARMONIC";
  EXPECT_GT(vokworkonfly.ONFLY(2, 2, 1), 0.0);

  i2.ITER = 2;
  onthefly(serial_slice(vok_push_tallies()));
  calc_source(vok_onfly_sources());
  copyback();
  const double mean = n_e * c * 2.0;
  EXPECT_NEAR(vok_electron_rates.RATEEI(2, 2, 1), mean, 1.0e-3 * mean);
  // The fluid's view at times that are not the Monte Carlo's.
  workjexd1.FREQ = vok_real8.FREQMAX;
  const double A = n_e * c;
  for (double T : {0.0, 1.3e-8, 3.7e-8, 1.234e-6, 5.0e-5}) {
    SCOPED_TRACE(T);
    const double expected = A * std::cos(kTwoPi * workjexd1.FREQ * T + phi);
    EXPECT_NEAR(source_harmonic(2, 2, 1, 1, T), expected, 0.01 * A);
  }
  // The stored phase is the angle of the mean of source x exp(-i omega t)
  // plus pi; its modulus is half the amplitude.
  EXPECT_NEAR(std::abs(vok_cell_results.HARMSRC(2, 2, 1, 1)), 0.5 * A, 0.01 * A);
  EXPECT_NEAR(std::remainder(vok_cell_results.HARMPHA(2, 2, 1, 1) - (phi + M_PI), kTwoPi), 0.0, 0.01);
}

// The electron energy 2 + A_r cos(omega t) eV in run r: the temperature's
// first harmonic of one run is (2/3)(A_r / 2). Before IBETTERSTATS every run
// starts its harmonic tallies afresh; from IBETTERSTATS on they gather over
// the runs, so the harmonic is the time-weighted mean of the runs since the
// last clearing: with IBETTERSTATS 3 and run 3 followed twice as long as run
// 2, (A_2 + 2 A_3) / 9 after run 3 and (A_2 + 2 A_3 + A_4) / 12 after run 4.
// With IBETTERSTATS 0 each run has its own. Before IHARMONIC nothing.
TEST_F(OnTheFlyHarmonics, BetterStatisticsGatherTheHarmonicsOverTheRuns) {
  if (ONFLYDIM < 3 || ONFLYHHDIM < 1) GTEST_SKIP() << "the on-the-fly harmonic tallies are sized out of this build";
  const double A[] = {0.0, 0.3, 0.2, 0.6, 1.0};  // by run
  const int periods[] = {0, 20, 20, 40, 20};
  auto run = [&](int r) {
    Workjexi2& i2 = workjexi2;
    i2.ITER = r;
    zeroglobal_vok();
    clear_run_tallies();
    const int K = 1000 * periods[r];
    place_samples(K, periods[r]);
    for (int n = 1; n <= K; ++n) {
      const double e = 2.0 + A[r] * std::cos(kTwoPi * vok_real8.FREQMAX * vok_store.TPART(n));
      vok_store.IEBIN(n) = static_cast<int>(e / 0.01) + 1;
    }
    onthefly(serial_slice(vok_push_tallies()));
    calc_source(vok_onfly_sources());
    return std::complex<double>(vok_cell_results.TEHARM(2, 2, 1));
  };
  for (const int better : {3, 0}) {
    SCOPED_TRACE(better);
    SetUp();
    for (int g = 1; g <= 500; ++g) vokworkar1.ENBIN(g) = static_cast<float>((g - 0.5) * 0.01);
    Workjexi2& i2 = workjexi2;
    i2.IONTHEFLY = 1;
    i2.IHARMONIC = 2;
    i2.INHARMONICS = 1;
    i2.IBETTERSTATS = better;
    EXPECT_EQ(run(1), 0.0) << "before IHARMONIC";
    EXPECT_EQ(vokworkonfly.ONFLYHW(2, 2), 0.0);
    const double expected[] = {0.0, 0.0, A[2] / 3.0, better ? (A[2] + 2.0 * A[3]) / 9.0 : A[3] / 3.0,
                               better ? (A[2] + 2.0 * A[3] + A[4]) / 12.0 : A[4] / 3.0};
    for (int r = 2; r <= 4; ++r) {
      const std::complex<double> h = run(r);
      EXPECT_NEAR(h.real(), expected[r], 2.0e-3) << "run " << r;
      EXPECT_NEAR(h.imag(), 0.0, 2.0e-3) << "run " << r;
    }
  }
}

// Electrons at x = 50 cm, y = 0 with an azimuthal velocity
// V cos(omega t + phi): the current per electron is e V at the phase
// phi + pi, so that n JMCNE cos(omega t + JMCPH) = -e n v(t). From
// IJEVOK + 2 on, with IJEVOK_AVE, the current relaxes against the last one;
// times at or after the end of the run's whole periods add nothing.
TEST_F(OnTheFlyHarmonics, OscillatingDriftGivesTheElectronCurrent) {
  Workjexi2& i2 = workjexi2;
  const double V = 2.0e7, phi = -2.0, e = 1.6022e-19;
  i2.IJEVOK = 1;
  i2.IJEVOK_AVE = 1;
  i2.ITER = 1;
  workjexr4.FSBACK_JEVOK = 0.5f;
  workjexr4.TSORT = 0.0f;
  vok_real8.TENDCYC = 1.0;
  const int K = 20000;
  auto tally = [&](double amplitude) {
    place_samples(K, 10);
    for (int n = 1; n <= K; ++n) {
      vok_store.PART(1, n) = 50.0;
      vok_store.PART(5, n) = 0.0;
      vok_store.RPART(n) = 50.0f;
      vok_store.PART(2, n) = 0.0;
      // The step's velocity at its mid-time.
      const double t = vok_store.TPART(n) - 0.5 * vok_push.DTPART(n);
      vok_store.PART(3, n) = vok_push.PART0(3, n) = amplitude * std::cos(kTwoPi * vok_real8.FREQMAX * t + phi);
    }
    vok_current_harmonic.VELH.fill({0.0, 0.0});
    vok_current_harmonic.VELNORM.fill(0.0);
    current_harmonic_tally(serial_slice(vok_push_tallies()));
    calc_vel();
  };
  tally(V);
  const auto& JA = worktarselr1.JMCNE;
  const auto& JP = worktarselr1.JMCPH;
  EXPECT_NEAR(JA(2, 2), e * V, 1.0e-3 * e * V);
  const double n = 1.0e11;
  for (double t : {0.0, 2.0e-8, 7.1e-8}) {
    const double w = kTwoPi * vok_real8.FREQMAX * t;
    EXPECT_NEAR(n * JA(2, 2) * std::cos(w + JP(2, 2)), -e * n * V * std::cos(w + phi), 2.0e-3 * e * n * V) << t;
  }
  EXPECT_EQ(JA(1, 1), 0.0f) << "no electron at the node";
  // Iteration IJEVOK + 1: no relaxation yet. Iteration IJEVOK + 2: half the
  // last current and half the new one.
  i2.ITER = 2;
  tally(3.0 * V);
  EXPECT_NEAR(JA(2, 2), 3.0 * e * V, 3.0e-3 * e * V);
  i2.ITER = 3;
  tally(V);
  EXPECT_NEAR(JA(2, 2), 2.0 * e * V, 3.0e-3 * e * V);
  EXPECT_NEAR(std::remainder(JP(2, 2) - (phi + M_PI), kTwoPi), 0.0, 1.0e-3);
  // Nothing is tallied at or after the end of the last whole period.
  vok_real8.TENDCYC = 0.0;
  tally(V);
  EXPECT_EQ(vok_current_harmonic.VELNORM(2, 2), 0.0);
}

}  // namespace onthefly_harmonics_cases
}  // namespace duvo
