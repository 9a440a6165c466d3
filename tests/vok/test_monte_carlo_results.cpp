// The results of an electron Monte Carlo run: the plasma-masked filters, the
// normalisation of the tallies, the cell rates of a gas of constant
// collision frequency (whose every moment is known), the electron-ion
// collision frequency against the NRL formulary, the hand-over to the fluid
// model and its power renormalisation, the gas-heating coefficients, the
// relaxed distributions, and the results file and report blocks against
// gfortran.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "common/units.h"
#include "state_registry.h"
#include "test_support.h"
#include "vok/mesh_filters.h"
#include "vok/monte_carlo.h"
#include "workcf.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workservices.h"
#include "worktarsel.h"
#include "workvok.h"

namespace duvo {
namespace {

constexpr float kEvToVsq = 3.512635e15f;  // squared speed (cm^2/s^2) per eV

class MonteCarloResults : public ::testing::Test {
 protected:
  void SetUp() override { reset_all_state(); }
  void TearDown() override { reset_all_state(); }

  // An nr x nz mesh of 1 cm cells, plasma except the cells listed in
  // `walls`; cell volumes grow with the radius.
  static void mesh(int nr, int nz, std::initializer_list<std::pair<int, int>> walls = {}) {
    workjexi1.IRBINS = nr;
    workjexi1.IZBINS = nz;
    workjexr2.DR = 1.0f;
    workjexr2.DZ = 1.0f;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        workjexi1.IPLASMA(i, j) = 1;
        workjexi1.IREGION(i, j) = 1;
        workjexr2.VOLC(i, j) = 1.0f + static_cast<float>(i);
      }
    for (const auto& [i, j] : walls) {
      workjexi1.IPLASMA(i, j) = 0;
      workjexi1.IREGION(i, j) = 0;
    }
    float vol = 0.0f;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) vol += workjexr2.VOLC(i, j) * workjexi1.IPLASMA(i, j);
    vokworkbr.VOLPLASMA = vol;
  }
  // One energy range of nb bins of width de (eV).
  static void grid(int nb, float de) {
    vokworkbi.NEBIN = nb;
    for (int k = 1; k <= nb; ++k) {
      vokworkar1.ENBIN(k) = (static_cast<float>(k) - 0.5f) * de;
      vokworkar1.DENBIN(k) = de;
      vokworkar1.VBIN(k) = std::sqrt(vokworkar1.ENBIN(k) * kEvToVsq);
    }
  }
  // Species 1 a gas of density N whose one elastic process collides at the
  // constant frequency nu0 (cross section proportional to 1/v); species 2
  // the electrons, reaction 1 carried by that process.
  static void constant_frequency_gas(double N, double nu0, float elfrac = 1.0e-4f) {
    Workjexi2& i2 = workjexi2;
    workjexi4.ISNUM = 2;
    workservicesi1.IESPEC = 2;
    vokworkbi.NPROC = 1;
    i2.IRNUM = 1;
    i2.IREGIONS = 1;
    i2.IONSCAT = 1;
    i2.ISOURCE = 1;
    vokworkai.ICOLLSP(1) = 1;
    vokworkai.ISPTARG(1) = 1;
    vokworkar1.XMASSSP(1) = 40.0f;
    vokworkar2.ELFRAC(1) = elfrac;
    workglobal_vok.XSECFAC(1) = 1.0f;
    workglobal_vok.COLWT(1) = 1.0f;
    workglobal_vok.IREACPROC(1) = 1;
    for (int k = 1; k <= vokworkbi.NEBIN; ++k)
      workglobal_vok.XSEC(1, k) = static_cast<float>(nu0 / (N * vokworkar1.VBIN(k)));
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) workjexr1.DENS(i, j, 1) = static_cast<float>(N);
  }
  // A Maxwellian tally of temperature T (eV) in every cell: the counts of
  // each bin, sqrt(e) exp(-e/T) de, times `amount`.
  static void maxwellian_tally(float T, float amount = 1.0f) {
    for (int k = 1; k <= vokworkbi.NEBIN; ++k)
      for (int j = 1; j <= workjexi1.IZBINS; ++j)
        for (int i = 1; i <= workjexi1.IRBINS; ++i) {
          const float e = vokworkar1.ENBIN(k);
          workglobal_vok_cells.EEDMC(i, j, k) = amount * std::sqrt(e) * std::exp(-e / T) * vokworkar1.DENBIN(k);
        }
  }
};

// extreama never moves the first or last axial row nor the last radial
// column, clips an isolated spike to 1.5 times and an isolated dip to half
// the mean of its neighbours; smooth2d keeps a uniform plasma value and MODE
// 2 zeroes the cells outside the plasma; zeroes fills an empty plasma cell
// with the mean of its plasma neighbours, or with the fill value.
TEST_F(MonteCarloResults, Filters) {
  mesh(5, 4);
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> A{};
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 5; ++i) A(i, j) = 1.0f + 0.37f * static_cast<float>((7 * i + 3 * j) % 5);
  A(1, 1) = A(3, 4) = A(5, 2) = 100.0f;  // spikes on the kept edges
  A(3, 2) = 50.0f;                       // an interior spike
  A(4, 3) = 1.0e-3f;                     // an interior dip
  auto B = A;
  extreama(B, 5, 4, 1);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(B(i, 1), A(i, 1)) << i;
    EXPECT_EQ(B(i, 4), A(i, 4)) << i;
  }
  for (int j = 1; j <= 4; ++j) EXPECT_EQ(B(5, j), A(5, j)) << j;
  // In place: the neighbours already swept (lower row, inner column) enter
  // with their clipped values.
  EXPECT_FLOAT_EQ(B(3, 2), 1.5f * (B(3, 1) + A(4, 2) + B(2, 2) + A(3, 3)) / (4.0f + 1.0e-10f));
  EXPECT_FLOAT_EQ(B(4, 3), 0.5f * (B(4, 2) + A(5, 3) + B(3, 3) + A(4, 4)) / (4.0f + 1.0e-10f));

  mesh(5, 4, {{2, 2}, {5, 4}});
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, 2> S{};
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 5; ++i) S(i, j, 1) = S(i, j, 2) = workjexi1.IPLASMA(i, j) ? 7.0f : 1000.0f;
  smooth2d(S, 1, 5, 4, 3, 1);
  smooth2d(S, 2, 5, 4, 3, 2);
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 5; ++i) {
      if (workjexi1.IPLASMA(i, j)) {
        EXPECT_FLOAT_EQ(S(i, j, 1), 7.0f) << i << " " << j;
        EXPECT_FLOAT_EQ(S(i, j, 2), 7.0f) << i << " " << j;
      } else {
        EXPECT_EQ(S(i, j, 2), 0.0f) << "MODE 2 zeroes a wall cell " << i << " " << j;
      }
    }

  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> Z{};
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 5; ++i) Z(i, j) = 2.0f * static_cast<float>(i);
  Z(3, 3) = 0.0f;  // neighbours 4, 8, 6, 6
  Z(2, 2) = 0.0f;  // a wall cell: left alone
  zeroes(Z, 5, 4, 1, -1.0f);
  EXPECT_FLOAT_EQ(Z(3, 3), 6.0f);
  EXPECT_EQ(Z(2, 2), 0.0f);
  mesh(3, 3, {{1, 2}, {3, 2}, {2, 1}, {2, 3}});
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> L{};
  zeroes(L, 3, 3, 1, -1.0f);
  EXPECT_EQ(L(2, 2), -1.0f) << "no plasma neighbour: the fill value";
}

// The density shape is scaled to XNEINIT on the first iteration whatever
// INORMS, to the fluid's plasma-volume average later (INORMS 0), or replaced
// by the fluid density (INORMS 1 with the kinetics); cells outside the
// plasma hold 0; each plasma cell's distribution is normalised.
TEST_F(MonteCarloResults, Normalisation) {
  struct Case {
    int iter, kinetics, inorms;
    const char* what;
  };
  for (const Case c : {Case{1, 1, 1, "iteration 1"}, Case{2, 1, 0, "fluid average"}, Case{2, 1, 1, "fluid density"},
                       Case{2, 0, 0, "no kinetics"}}) {
    SCOPED_TRACE(c.what);
    reset_all_state();
    mesh(4, 3, {{4, 3}});
    grid(20, 1.0f);
    workservicesi1.IESPEC = 2;
    workjexi2.ITER = c.iter;
    workjexi2.IKINETICS = c.kinetics;
    workjexi2.INORMS = c.inorms;
    workjexr4.XNEINIT = 3.0e10f;
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 4; ++i) workjexr1.DENS(i, j, 2) = 1.0e9f * static_cast<float>(i + 2 * j);
    maxwellian_tally(2.0f, 5.0f);
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 4; ++i)
        for (int k = 1; k <= 20; ++k) workglobal_vok_cells.EEDMC(i, j, k) *= static_cast<float>(i * j);
    normal();
    double sn = 0.0, sv = 0.0, fluid = 0.0;
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 4; ++i) {
        const double v = workjexr2.VOLC(i, j) * workjexi1.IPLASMA(i, j);
        sn += workglobal_vok.ENEMC(i, j) * v;
        fluid += workjexr1.DENS(i, j, 2) * v;
        sv += v;
        double norm = 0.0;
        for (int k = 1; k <= 20; ++k)
          norm += workglobal_vok_cells.EEDMC(i, j, k) * std::sqrt(vokworkar1.ENBIN(k)) * vokworkar1.DENBIN(k);
        EXPECT_NEAR(norm, workjexi1.IPLASMA(i, j) ? 1.0 : 0.0, 1e-5) << i << " " << j;
      }
    EXPECT_EQ(workglobal_vok.ENEMC(4, 3), 0.0f);
    if (c.iter == 2 && c.kinetics == 1 && c.inorms == 1) {
      EXPECT_FLOAT_EQ(workglobal_vok.ENEMC(2, 3), workjexr1.DENS(2, 3, 2));
    } else {
      const double target = c.iter == 2 && c.kinetics == 1 ? fluid / sv : 3.0e10;
      EXPECT_NEAR(sn / sv, target, 1e-5 * target);
    }
  }
  // A mesh without plasma: no density, and nothing that is not a number.
  reset_all_state();
  mesh(2, 2, {{1, 1}, {1, 2}, {2, 1}, {2, 2}});
  grid(5, 1.0f);
  workjexi2.ITER = 2;
  workjexi2.IKINETICS = 1;
  workservicesi1.IESPEC = 2;
  maxwellian_tally(1.0f);
  normal();
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 2; ++i) {
      EXPECT_EQ(workglobal_vok.ENEMC(i, j), 0.0f);
      for (int k = 1; k <= 5; ++k) EXPECT_EQ(workglobal_vok_cells.EEDMC(i, j, k), 0.0f);
    }
}

// A gas of constant collision frequency nu0 (cross section N sigma v = nu0):
// whatever the distribution, every cell collides at nu0, the rate
// coefficient is nu0 / N, the Drude conductivity follows, and a Maxwellian
// tally of temperature T gives the cell temperature T. An empty plasma cell
// takes its neighbours' mean; the electron-ion frequency of the NRL
// formulary is added without the kinetics when IONSCAT is 0.
TEST_F(MonteCarloResults, CellRatesOfAConstantFrequencyGas) {
  const double N = 3.2e14, nu0 = 2.0e7, T = 2.5;
  mesh(4, 3, {{4, 1}});
  grid(200, 0.1f);  // to 8 T
  constant_frequency_gas(N, nu0);
  workjexi2.ITER = 1;
  workjexr4.XNEINIT = 1.0e10f;
  vok_real8.FREQMAX = 13.56e6;
  maxwellian_tally(static_cast<float>(T));
  for (int k = 1; k <= 200; ++k) workglobal_vok_cells.EEDMC(2, 2, k) = 0.0f;  // an empty plasma cell
  normal();
  float XMEAN = 0.0f, ELOSSR = 0.0f, COLFAVE = 0.0f;
  colratesub(XMEAN, ELOSSR, COLFAVE);
  // The mean energy of a Maxwellian cut at 8 T, by quadrature of its
  // density e^(1/2) exp(-e/T).
  double m0 = 0.0, m1 = 0.0, mm = 0.0;
  for (int n = 0; n < 200000; ++n) {
    const double e = (n + 0.5) * 8.0 * T / 200000;
    m0 += std::sqrt(e) * std::exp(-e / T);
    m1 += e * std::sqrt(e) * std::exp(-e / T);
    mm += std::exp(-e / T);
  }
  const double te = 2.0 / 3.0 * m1 / m0;
  EXPECT_NEAR(te, T, 0.05 * T) << "the cut removes little";
  const double omega = 2.0 * M_PI * 13.56e6;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) {
      if (!workjexi1.IPLASMA(i, j)) {
        EXPECT_EQ(workglobal_vok.COLFMC(i, j), 0.0f);
        EXPECT_EQ(worktarselr1.SIGMAP(i, j), 0.0f);
        continue;
      }
      EXPECT_NEAR(workglobal_vok.COLFMC(i, j), nu0, 1e-4 * nu0) << i << " " << j;
      EXPECT_NEAR(workglobal_vok.TEMC(i, j), te, 2e-3 * te) << i << " " << j;
      if (i == 2 && j == 2) continue;  // filled, no density
      const double ne = workglobal_vok.ENEMC(i, j);
      // e^2 n / (m nu (1 + (omega/nu)^2)), SI constants, in S/cm for n in
      // cm^-3 (the stored 2.81e-4 is 0.3 % below e^2/m).
      const double drude = 1.6022e-19 * 1.6022e-19 / 9.109e-31 * 1.0e4 * ne / (nu0 * (1.0 + (omega / nu0) * (omega / nu0)));
      EXPECT_NEAR(worktarselr1.SIGMAP(i, j), drude, 5e-3 * drude) << i << " " << j;
      EXPECT_NEAR(workglobal_vok_cells.RATEMC(i, j, 1), nu0 / N, 1e-4 * nu0 / N);
      EXPECT_NEAR(vok_cell_results.RATEMCREL(i, j, 1), ne * nu0 / N, 1e-4 * ne * nu0 / N) << "ISOURCE 1: a frequency";
    }
  EXPECT_EQ(workglobal_vok_cells.RATEMC(2, 2, 1), 0.0f) << "an empty cell's rate is not filled";
  EXPECT_NEAR(vokworkar2.RATEAV(1), nu0 / N, 1e-4 * nu0 / N);
  EXPECT_NEAR(COLFAVE, nu0, 1e-4 * nu0);
  // The mean inverse free path nu0 <1/v>.
  const double inverse_path = nu0 * mm / m0 / std::sqrt(static_cast<double>(kEvToVsq));
  EXPECT_NEAR(XMEAN, inverse_path, 2e-3 * inverse_path);
  EXPECT_NEAR(vokworkbr.TEBAR, te, 2e-3 * te);
  // The elastic loss per electron, 1e-4 of the mean energy nu0 times a
  // second, averaged over the plasma volume (the empty cell loses none).
  const double loss = 1.0e-4 * 1.6e-19 * 1.5 * te * nu0 * (1.0 - workjexr2.VOLC(2, 2) / vokworkbr.VOLPLASMA);
  EXPECT_NEAR(ELOSSR, loss, 2e-3 * loss);
  // The relaxed values of the first iteration are the new ones.
  EXPECT_EQ(vok_cell_results.TEMCREL(3, 2), workglobal_vok.TEMC(3, 2));
  EXPECT_EQ(vok_cell_results.COLFMCREL(3, 2), workglobal_vok.COLFMC(3, 2));

  // ISOURCE 0 hands bare rate coefficients, unrelaxed even with ISBACK.
  workjexi2.ISOURCE = 0;
  workjexi2.ISBACK = 1;
  workjexi2.ITER = 3;
  workjexr4.FSBACK = 0.5f;
  vok_cell_results.TEMCREL(3, 2) = 0.0f;
  maxwellian_tally(static_cast<float>(T));
  normal();
  colratesub(XMEAN, ELOSSR, COLFAVE);
  EXPECT_NEAR(vok_cell_results.RATEMCREL(3, 2, 1), nu0 / N, 1e-4 * nu0 / N);
  EXPECT_NEAR(vok_cell_results.TEMCREL(3, 2), 0.5 * te, 2e-3 * te) << "half new, half old";

  // No tallies anywhere: XMEAN is 1, COLFAVE and TEBAR are 0 and every
  // plasma cell falls back on them.
  for (int k = 1; k <= 200; ++k)
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 4; ++i) workglobal_vok_cells.EEDMC(i, j, k) = 0.0f;
  normal();
  colratesub(XMEAN, ELOSSR, COLFAVE);
  EXPECT_FLOAT_EQ(XMEAN, 1.0f);
  EXPECT_EQ(COLFAVE, 0.0f);
  EXPECT_EQ(vokworkbr.TEBAR, 0.0f);
  EXPECT_EQ(workglobal_vok.TEMC(3, 2), 0.0f);
}

// Without the kinetics and with IONSCAT 0 the electron-ion frequency
// 2.91e-6 n lnL Te^-3/2 (NRL Plasma Formulary, electron collision rate)
// joins every cell, lnL = ln(12 pi n lambda_D^3); temperatures at or below
// 0.1 eV count as 0.1 eV, densities at or below 1e9 cm^-3 as 1e9.
TEST_F(MonteCarloResults, ElectronIonCollisions) {
  struct Case {
    float T, ne;
  };
  for (const Case c : {Case{3.0f, 5.0e11f}, Case{0.05f, 5.0e11f}, Case{3.0f, 1.0e8f}}) {
    SCOPED_TRACE(testing::Message() << c.T << " eV, " << c.ne);
    reset_all_state();
    mesh(3, 3);
    grid(400, 0.01f * c.T + 0.0005f);
    const double nu0 = 1.0e4;
    constant_frequency_gas(1.0e14, nu0);
    workjexi2.ITER = 1;
    workjexi2.IONSCAT = 0;
    workjexr4.XNEINIT = c.ne;
    vok_real8.FREQMAX = 13.56e6;
    maxwellian_tally(c.T);
    normal();
    float XMEAN = 0.0f, ELOSSR = 0.0f, COLFAVE = 0.0f;
    colratesub(XMEAN, ELOSSR, COLFAVE);
    const double Te = std::max(static_cast<double>(workglobal_vok.TEMC(2, 2)), 0.1);
    const double n = std::max(static_cast<double>(workglobal_vok.ENEMC(2, 2)), 1.0e9);
    // Debye length (m) and the plasma parameter in SI units.
    const double lambda = std::sqrt(8.854e-12 * Te / (n * 1.0e6 * 1.602e-19));
    const double lnL = std::log(12.0 * M_PI * n * 1.0e6 * lambda * lambda * lambda);
    const double nrl = 2.91e-6 * n * lnL * std::pow(Te, -1.5);
    EXPECT_NEAR(workglobal_vok.COLFMC(2, 2) - nu0, nrl, 5e-3 * nrl + 1e-4 * nu0);
  }
}

// The hand-over: without the kinetics the fluid arrays are plain copies and
// the chemistry's frequencies are the rates; with it and an inductive field
// the rates are renormalised to the field's power, so doubling the field
// quarters them; a field only on the axis column holds no power, and the
// rates keep their scale.
TEST_F(MonteCarloResults, HandOverAndPowerRenormalisation) {
  test::ScratchDir dir;
  open_unit(kVokReportUnit, "VOK.OUT", FileStatus::New);
  mesh(4, 3);
  workjexi2.IRNUM = 1;
  workservicesi1.IESPEC = 2;
  workjexi2.ISOURCE = 1;
  workjexi2.ITER = 2;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) {
      vok_cell_results.TEMCREL(i, j) = 1.0f + 0.1f * static_cast<float>(i * j);
      vok_cell_results.COLFMCREL(i, j) = 1.0e7f * static_cast<float>(i + j);
      vok_cell_results.RATEMCREL(i, j, 1) = 5.0f * static_cast<float>(i);
      worktarselr1.SIGMAP(i, j) = 0.02f;
      worktarselr1.ETHAMP(i, j, 1) = 3.0f;
    }
  copyback();
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) {
      EXPECT_EQ(vok_electron_temperature.TEFL(i, j), static_cast<double>(vok_cell_results.TEMCREL(i, j)));
      EXPECT_EQ(vok_cell_results.TEFL2(i, j), vok_electron_temperature.TEFL(i, j));
      EXPECT_EQ(worktarselr1.COLFREQ(i, j), vok_cell_results.COLFMCREL(i, j));
      EXPECT_EQ(vok_electron_rates.RATEEI(i, j, 1), vok_cell_results.RATEMCREL(i, j, 1));
      EXPECT_EQ(vok_electron_rates.RATEE(i, j, 1), vok_electron_rates.RATEEI(i, j, 1)) << "the chemistry's frequency";
    }

  workjexi2.IKINETICS = 1;
  workjexi2.ITARSEL = 1;
  workjexi2.INORMPOW = 1;
  workjexi2.ICOILP = 1;
  worktarselr3.PJEFLD = 300.0f;
  copyback();
  const float once = vok_electron_rates.RATEEI(3, 2, 1);
  double P = 0.0;
  for (int j = 1; j <= 3; ++j)
    for (int i = 2; i <= 4; ++i) P += 0.5 * 2.0 * M_PI * (i - 1) * 9.0 * worktarselr1.SIGMAP(i, j);
  EXPECT_GT(P, 0.0);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) worktarselr1.ETHAMP(i, j, 1) = 6.0f;
  copyback();
  EXPECT_NEAR(vok_electron_rates.RATEEI(3, 2, 1), once / 4.0f, 1e-5f * once);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) worktarselr1.ETHAMP(i, j, 1) = i == 1 ? 6.0f : 0.0f;
  copyback();
  const float unscaled = vok_electron_rates.RATEEI(3, 2, 1);
  copyback();
  EXPECT_EQ(vok_electron_rates.RATEEI(3, 2, 1), unscaled);
  workjexi2.ISOURCE = 0;
  copyback();
  EXPECT_EQ(vok_electron_rates.RATEEI(3, 2, 1), unscaled) << "no renormalisation of bare rate coefficients";
  close_unit(kVokReportUnit);
  const std::string report = test::read_file("VOK.OUT");
  const auto note = report.find("NO INDUCTIVE POWER INTO THE ELECTRONS");
  EXPECT_NE(note, std::string::npos) << report;
  EXPECT_EQ(report.find("NO INDUCTIVE POWER", note + 1), std::string::npos) << "said once";
}

// Gas heating: the default 0.001091 / M * 7.5e-8 on the first iteration;
// later, for a constant-frequency gas, 1.5 ELFRAC nu0 / N. The relaxed
// distributions: the plain normalised tally on iterations 1 and 2, then
// 0.75 new and 0.25 old, renormalised.
TEST_F(MonteCarloResults, GasHeatingAndRelaxedDistributions) {
  const double N = 1.0e14, nu0 = 3.0e7;
  mesh(3, 3, {{3, 3}});
  grid(50, 0.2f);
  constant_frequency_gas(N, nu0, 2.0e-4f);
  workjexi2.ITER = 1;
  workjexr4.XNEINIT = 1.0e10f;
  maxwellian_tally(2.0f);
  normal();
  colfheat();
  EXPECT_FLOAT_EQ(vok_electron_rates.ELHEAT(1, 1), 0.001091f / 40.0f * 7.5e-8f);
  workjexi2.ITER = 2;
  colfheat();
  EXPECT_NEAR(vok_electron_rates.ELHEAT(1, 1), 1.5 * 2.0e-4 * nu0 / N, 1e-4 * 1.5 * 2.0e-4 * nu0 / N);

  auto& E = workglobal_vok_cells.EEDMC;
  auto& F = vokworkar1.EEDFCELL;
  for (int k = 1; k <= 50; ++k) E(1, 2, k) = k <= 25 ? 1.0f : 0.0f;
  workjexi2.ITER = 2;
  eedstore();
  EXPECT_FLOAT_EQ(F(1, 2, 1), 1.0f / 25.0f);
  for (int k = 1; k <= 50; ++k) E(1, 2, k) = k > 25 ? 3.0f : 0.0f;
  workjexi2.ITER = 3;
  eedstore();
  EXPECT_NEAR(F(1, 2, 1), 0.25f / 25.0f, 1e-7f);
  EXPECT_NEAR(F(1, 2, 40), 0.75f / 25.0f, 1e-7f);
  EXPECT_EQ(F(3, 3, 1), 0.0f) << "a wall cell keeps none";
}

// VOK.PDT of a 2 x 3 mesh with 40 bins, a header and two result groups
// without harmonic or angular records (the second appended), as gfortran
// writes them formatted and unformatted (tests/vok/data/vok_pdt_golden.f90).
TEST_F(MonteCarloResults, ResultsFileAgainstGfortran) {
  for (const int form : {1, -1}) {
    SCOPED_TRACE(form);
    reset_all_state();
    test::ScratchDir dir;
    mesh(2, 3, {{2, 3}});
    workjexi3.IMESHM(2, 3) = 3;
    grid(40, 1.0f);
    workjexi2.IWVOK = form;
    workjexi2.IRANGES = 1;
    workjexr1.EMAX(1) = 40.0f;
    workjexr4.RADIUS = 1.0f;
    workjexr4.HEIGHT = 2.0f;
    workjexi2.IRMIN = 1;
    workjexi2.IRMAX = 2;
    workjexi2.IZMIN = 1;
    workjexi2.IZMAX = 3;
    for (int k = 1; k <= 40; ++k)
      for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 2; ++i)
          workglobal_vok_cells.EEDMC(i, j, k) = 0.01f * i + 0.1f * j + 1.0e-3f * k;
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 2; ++i) workglobal_vok.ENEMC(i, j) = 1.0e10f * static_cast<float>(i * j);
    const FileForm f = form > 0 ? FileForm::Formatted : FileForm::Unformatted;
    open_unit(kVokPlotUnit, "VOK.PDT", FileStatus::New, f);
    write_vok(0, 0, 1);
    close_unit(kVokPlotUnit);
    open_unit(kVokPlotUnit, "VOK.PDT", FileStatus::Unknown, f, FilePosition::Append);
    write_vok(0, 0, 0);
    close_unit(kVokPlotUnit);
    const std::string golden = test::read_file(std::string(DUVO_TEST_DATA) +
                                               (form > 0 ? "/vok_pdt_formatted.golden" : "/vok_pdt_unformatted.golden"));
    const std::string written = test::read_file("VOK.PDT");
    EXPECT_EQ(written.substr(0, 16), form > 0 ? "    2    3  -40\n" : written.substr(0, 16));
    EXPECT_EQ(written, golden);
  }
}

// A periodic report block as gfortran writes the same values; the sums are
// cleared; a block without samples keeps the temperature.
TEST_F(MonteCarloResults, ReportBlock) {
  test::ScratchDir dir;
  open_unit(kVokReportUnit, "VOK.OUT", FileStatus::New);
  Vokworkbi& bi = vokworkbi;
  Vokworkbr& br = vokworkbr;
  workjexr4.DTREPORT = 5.0e-7f;
  br.WEIGHT0 = 1.0e8f;
  bi.NSAMP = 4;
  br.SUMV2 = 4.0e16f;
  br.SUMW = 8.0f;
  bi.NLOST = 5;
  br.ELOSTSUM = 2.0e16f;
  br.WLOSTSUM = 2.0f;
  bi.NIONIZ = 7;
  bi.NCALLS = 3;
  bi.NSUMLIVE = 10;
  report(1.0e-6);
  EXPECT_FLOAT_EQ(workjexr4.TE, 2.85e-16f * 1.0e16f * 2.0f / 3.0f);
  EXPECT_EQ(bi.NSAMP + bi.NLOST + bi.NIONIZ + bi.NCALLS + bi.NSUMLIVE, 0);
  EXPECT_EQ(br.SUMV2 + br.SUMW + br.ELOSTSUM + br.WLOSTSUM, 0.0f);
  EXPECT_FLOAT_EQ(br.TREPLAST, 1.0e-6f);
  const float te = workjexr4.TE;
  report(1.5e-6);
  EXPECT_EQ(workjexr4.TE, te) << "no samples: the temperature stays";
  close_unit(kVokReportUnit);
  const std::string golden =
      "\n"
      "\n"
      "     AFTER    5.000E-07 TIME AVERAGE (TOTAL TIME=   1.000E-06 S):\n"
      "       REVISED ELECTRON TEMPERATURE=      1.900E+00 EV\n"
      "       AVERAGE WEIGHTING/INITIAL=       2.000E+00/ 2.000E+08\n"
      "       NUMBER OF ELECTRONS LOST=             5\n"
      "       AVERAGE ENERGY OF LOST Es=       2.850E+00 EV\n"
      "       NUMBER OF IONIZATIONS=                7\n"
      "       AVERAGE NUMBER OF PARTICLES=          3\n"
      "\n"
      "\n"
      "\n";
  const std::string written = test::read_file("VOK.OUT");
  EXPECT_EQ(written.substr(0, golden.size()), golden);
}

}  // namespace
}  // namespace duvo
