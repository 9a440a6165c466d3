// The on-the-fly tallies of the push and the sources calc_source forms from
// them, against the analytic rates of a Maxwellian ensemble in a model gas:
// a constant momentum-transfer cross section, an ionisation step above a
// threshold and a constant attachment cross section.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "push_fixture.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workservices.h"
#include "worktarsel.h"
#include "workvok.h"

namespace duvo::test {
// Named, not anonymous: the suite may compile its files in batches.
namespace onthefly_cases {

constexpr double kVsqPerEv = 3.512635e15;  // squared speed (cm^2/s^2) of 1 eV

// Mean and standard error of the mean of a sample.
struct Stat {
  double mean = 0.0, err = 0.0;
};
Stat sample_stat(const std::vector<double>& x) {
  double s = 0.0, s2 = 0.0;
  for (double v : x) {
    s += v;
    s2 += v * v;
  }
  const double n = static_cast<double>(x.size()), m = s / n;
  return {m, std::sqrt(std::max(s2 / n - m * m, 0.0) / n)};
}

// 20,000 electrons of a 3 eV Maxwellian drift freely (nothing collides) for
// 1 ns through a gas of 1e14 cm^-3: momentum transfer 1e-15 cm^2, ionisation
// 2e-16 cm^2 above 9.9 eV (a bin edge of the 0.3 eV grid), attachment
// 1e-16 cm^2. The tallied rates per electron are the analytic Maxwellian
// rates, sigma <v> and sigma0 <v> (1 + et/T) exp(-et/T), within three
// standard errors of the ensemble's own spread plus 0.5 % for the bin-centre
// speeds; attachment feeds its reaction but not the collision frequency.
// The tally weight is the electron time followed; a node outside the
// plasma, which no weight reaches, keeps its values.
TEST_F(Push, OnTheFlyRatesOfAMaxwellianEnsemble) {
  if (ONFLYDIM < 5) GTEST_SKIP() << "the on-the-fly tallies are sized out of this build";
  Workjexi1& i1 = workjexi1;
  Workjexi2& i2 = workjexi2;
  const double T = 3.0, N_gas = 1.0e14, n_e = 1.0e10, et = 9.9;
  const double s_m = 1.0e-15, s_i = 2.0e-16, s_a = 1.0e-16;
  // The energy grid: one range of 100 bins of 0.3 eV.
  const int nb = 100;
  const double de = 0.3;
  i1.IBINS(1) = nb;
  vokworkar1.ERANGEV(1) = static_cast<float>(nb * de * kVsqPerEv);
  vokworkar2.ERANGEVLO(1) = 0.0f;
  vokworkar1.DVRANGE(1) = static_cast<float>(de * kVsqPerEv);
  for (int g = 1; g <= nb; ++g) {
    vokworkai.IBINRG(g, 1) = g;
    const double e = (g - 0.5) * de;
    vokworkar1.ENBIN(g) = static_cast<float>(e);
    vokworkar1.VBIN(g) = static_cast<float>(std::sqrt(kVsqPerEv * e));
    workglobal_vok.XSEC(1, g) = static_cast<float>(s_m);
    workglobal_vok.XSEC(2, g) = e > et ? static_cast<float>(s_i) : 0.0f;
    workglobal_vok.XSEC(3, g) = static_cast<float>(s_a);
  }
  // Processes: momentum transfer, ionisation (reaction 1), attachment
  // (reaction 2), all on species 1.
  vokworkbi.NPROC = 3;
  i2.IRNUM = 2;
  workjexi4.ISNUM = 2;
  workservicesi1.IESPEC = 2;
  for (int p = 1; p <= 3; ++p) {
    vokworkai.ISPTARG(p) = 1;
    workglobal_vok.XSECFAC(p) = 1.0f;
    workglobal_vok.COLWT(p) = 1.0f;
  }
  vokworkai.IONIZ(2) = 1;
  vokworkai.IONIZ(3) = -1;
  workglobal_vok.IPROCREAC(2) = 1;
  workglobal_vok.IPROCREAC(3) = 2;
  i1.IPLASMA(3, 3) = 0;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      workjexr1.DENS(i, j, 1) = static_cast<float>(N_gas);
      workjexr1.DENS(i, j, 2) = static_cast<float>(n_e);
    }
  vok_cell_results.COLFMCREL(3, 3) = 7.0f;
  i2.IONTHEFLY = 1;
  i2.ICOUNTONFLY = 1;
  i2.ISOURCE = 1;
  i2.ITER = 1;
  vok_real8.DTMC = 1.0e-10;

  const int N = 20000;
  i2.IPARTMAX = N;
  std::mt19937_64 rng(45837);
  std::normal_distribution<double> g(0.0, std::sqrt(T * kVsqPerEv / 2.0));  // each component: kT/m
  std::vector<double> v, rate_i, rate_a, energy;
  for (int p = 1; p <= N; ++p) {
    const double vx = g(rng), vy = g(rng), vz = g(rng);
    place(p, 100.0, 0.0, 200.0, vx, vy, vz);
    const double v2 = vx * vx + vy * vy + vz * vz, e = v2 / kVsqPerEv;
    v.push_back(std::sqrt(v2));
    rate_i.push_back(e > et ? s_i * std::sqrt(v2) : 0.0);
    rate_a.push_back(s_a * std::sqrt(v2));
    energy.push_back(e);
  }
  const double t_end = 1.0e-9;
  push_to(t_end);
  calc_source(vok_onfly_sources());
  EXPECT_EQ(vokworkbi.ISRCDONE, 1) << "the push formed the sources";

  const Vokworkonfly& t = vokworkonfly;
  double w = 0.0, eed = 0.0, nu = 0.0, ki = 0.0, ka = 0.0;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      w += t.ONFLY(i, j, 1);
      nu += t.ONFLY(i, j, 3);
      ki += t.ONFLY(i, j, 4);
      ka += t.ONFLY(i, j, 5);
      for (int b = 1; b <= nb; ++b) eed += workglobal_vok_cells.EEDMC(i, j, b);
    }
  EXPECT_NEAR(w, N * t_end, 1.0e-5 * N * t_end) << "weight x time of every electron";
  EXPECT_NEAR(eed, w, 1.0e-5 * w) << "the energy tally takes the same weights";

  const double vbar = std::sqrt(8.0 * T * kVsqPerEv / (2.0 * M_PI));
  const double k_ion = s_i * vbar * (1.0 + et / T) * std::exp(-et / T);
  const Stat sv = sample_stat(v), si = sample_stat(rate_i), sa = sample_stat(rate_a), se = sample_stat(energy);
  EXPECT_NEAR(ki / w, k_ion, 3.0 * si.err + 0.005 * k_ion) << si.err / k_ion;
  EXPECT_NEAR(ka / w, s_a * vbar, 3.0 * sa.err + 0.005 * s_a * vbar);
  const double nu_expected = N_gas * (s_m * vbar + k_ion);
  EXPECT_NEAR(nu / w, nu_expected, N_gas * (3.0 * s_m * sv.err + 3.0 * si.err) + 0.005 * nu_expected);

  // The node of the ensemble: per-electron rates, sources n_e k, the
  // temperature 2/3 of the mean bin energy.
  const auto& RATEMC = workglobal_vok_cells.RATEMC;
  EXPECT_NEAR(RATEMC(2, 2, 1), k_ion, 3.0 * si.err + 0.01 * k_ion);
  EXPECT_NEAR(vok_cell_results.RATEMCREL(2, 2, 1), n_e * RATEMC(2, 2, 1), 1.0e-5 * n_e * RATEMC(2, 2, 1));
  EXPECT_NEAR(vok_cell_results.RATEMCREL(2, 2, 2), n_e * s_a * vbar, n_e * (3.0 * sa.err + 0.01 * s_a * vbar));
  EXPECT_NEAR(vok_cell_results.TEMCREL(2, 2), T, 2.0 * se.err + 0.01 * T);
  EXPECT_EQ(workglobal_vok.TEMC(2, 2), vok_cell_results.TEMCREL(2, 2)) << "no back-averaging: fresh values";
  EXPECT_NEAR(vok_cell_results.COLFMCREL(2, 2), nu_expected, 0.02 * nu_expected);
  EXPECT_EQ(t.ONFLY(3, 3, 1), 0.0);
  EXPECT_EQ(vok_cell_results.COLFMCREL(3, 3), 7.0f) << "a node without weight keeps its value";
  EXPECT_EQ(t.ONFLYHW(2, 2), 0.0) << "harmonics off: their tallies untouched";
}

// Back-averaging keeps FSBACK of the last value from ISBACK on, and from the
// first call of a restarted run; ISOURCE other than 1 hands the bare rate
// per electron, unblended.
TEST_F(Push, OnTheFlySourcesBlendWithTheLastValues) {
  if (ONFLYDIM < 4) GTEST_SKIP() << "the on-the-fly tallies are sized out of this build";
  Workjexi2& i2 = workjexi2;
  i2.IRNUM = 1;
  workjexi4.ISNUM = 1;
  workservicesi1.IESPEC = 1;
  workjexr1.DENS(1, 1, 1) = 100.0f;
  workjexr4.FSBACK = 0.25f;
  Vokworkonfly& t = vokworkonfly;
  t.ONFLY(1, 1, 1) = 2.0;
  t.ONFLY(1, 1, 2) = 9.0;   // 4.5 eV mean: 3 eV
  t.ONFLY(1, 1, 3) = 4.0;   // 2 /s
  t.ONFLY(1, 1, 4) = 6.0;   // 3 cm^3/s
  struct Case {
    int ITER, ISBACK, IRESTART, ISOURCE;
    float te, src;
  };
  const Case cases[] = {{1, 1, 0, 1, 3.0f, 300.0f},  {3, 0, 0, 1, 3.0f, 300.0f},  {3, 2, 0, 1, 3.75f, 250.0f},
                        {1, 0, 1, 1, 3.75f, 250.0f}, {3, 2, 0, 2, 3.75f, 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ITER << " " << c.ISBACK << " " << c.IRESTART << " " << c.ISOURCE);
    i2.ITER = c.ITER;
    i2.ISBACK = c.ISBACK;
    i2.IRESTART = c.IRESTART;
    i2.ISOURCE = c.ISOURCE;
    vok_cell_results.TEMCREL(1, 1) = 6.0f;
    vok_cell_results.RATEMCREL(1, 1, 1) = 100.0f;
    calc_source(vok_onfly_sources());
    EXPECT_FLOAT_EQ(vok_cell_results.TEMCREL(1, 1), c.te);
    EXPECT_FLOAT_EQ(vok_cell_results.RATEMCREL(1, 1, 1), c.src);
    EXPECT_FLOAT_EQ(workglobal_vok.TEMC(1, 1), 3.0f);
    EXPECT_FLOAT_EQ(workglobal_vok_cells.RATEMC(1, 1, 1), 3.0f);
  }
}

// Electrons in a uniform RF field E0 cos(omega t) along y (the azimuthal
// direction at x > 0, y = 0), colliding isotropically at nu: the tallied
// harmonic of their azimuthal velocity is half the Drude drift,
// -(e/m) E0 / (nu + i omega), so that the current -e n v of the field solver
// follows (its phase is the drift's plus pi).
TEST_F(Push, CurrentHarmonicOfADrudeDrift) {
  for (const int IXZ : {1, 0}) {
  SetUp();
  SCOPED_TRACE(IXZ == 1 ? "Cartesian" : "cylindrical");
#ifdef DUVO_BOUNDS_CHECK
  const int N = 100;
  const double span = 1.5e-6;
#else
  const int N = 300;
  const double span = 2.0e-6;
#endif
  const double f = 13.56e6, omega = 2.0 * M_PI * f, nu = 1.0e9, E0 = 3.0;
  Workjexi2& i2 = workjexi2;
  i2.ITER = 1;
  i2.IXZ = IXZ;
  i2.IJEVOK = 1;
  i2.ITRF = 50;
  uniform_coil_field(f, E0);
  vok_real8.FREQMAX = f;
  vok_real8.TENDCYC = 1.0;
  auto& W2 = vok_complex.W2TRANS;
  for (int k = 0; k <= 50; ++k) W2(k) = std::polar(1.0f, static_cast<float>(-2.0 * M_PI * k / 50.0));
  constant_frequency_collisions(nu);
  isotropic_swarm(N, 200.0);
  i2.IPARTMAX = N;
  // Tallied after ten collision times, over whole periods.
  workjexr4.TSORT = static_cast<float>(std::ceil(10.0 / nu * f) / f);
  push_to(std::round(span * f) / f);
  std::complex<double> h = 0.0;
  double norm = 0.0;
  for (int j = 0; j <= 3; ++j)
    for (int i = 0; i <= 3; ++i) {
      h += vok_current_harmonic.VELH(i, j);
      norm += vok_current_harmonic.VELNORM(i, j);
    }
  ASSERT_GT(norm, 0.0);
  const std::complex<double> drift = -kEm * E0 / std::complex<double>(nu, omega);
  const std::complex<double> mean = h / norm;
  EXPECT_NEAR(std::abs(2.0 * mean - drift), 0.0, 0.05 * std::abs(drift)) << 2.0 * mean << " against " << drift;
  }
}

}  // namespace onthefly_cases
}  // namespace duvo::test
