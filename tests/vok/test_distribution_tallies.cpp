// The optional distribution tallies of the electron Monte Carlo, taken by
// the per-step processing of the push and finished by the results: the
// Legendre moments of the directions against the exact moments of a
// drifting Maxwellian, the direction-cosine bins at their edges, the
// harmonics of a density modulated in time against its Fourier component
// (through the normalisation and the amplitude and phase), their running
// sums, and their records in VOK.PDT against gfortran.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "../rates/push_fixture.h"
#include "common/units.h"
#include "jexbig.h"
#include "rates/random_streams.h"
#include "test_support.h"
#include "vok/monte_carlo.h"
#include "vok/push_tallies.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workjexr4.h"
#include "workvok.h"

namespace duvo {
namespace {

constexpr double kV2 = 3.51263497650176e15;  // squared speed (cm^2/s^2) per eV

class DistributionTallies : public test::Push {
 protected:
  // nb energy bins of de eV in one range; the push's node (2, 2) at the
  // centre of the 3 x 3 node mesh of the fixture.
  void grid(int nb, double de) {
    Workjexi2& i2 = workjexi2;
    i2.IRANGES = 1;
    workjexi1.IBINS(1) = nb;
    vokworkbi.NEBIN = nb;
    vokworkar1.ERANGEV(1) = static_cast<float>(nb * de * kV2);
    vokworkar2.ERANGEVLO(1) = 0.0f;
    vokworkar1.DVRANGE(1) = static_cast<float>(de * kV2);
    for (int k = 1; k <= nb; ++k) {
      vokworkai.IBINRG(k, 1) = k;
      vokworkar1.ENBIN(k) = static_cast<float>((k - 0.5) * de);
      vokworkar1.DENBIN(k) = static_cast<float>(de);
    }
  }
  // Electron p at node (2, 2) with velocity v, its last step of 1 ns ending
  // at time t, weight w.
  static void at_node(int p, double vx, double vy, double vz, double t = 1.0e-9, float w = 1.0f) {
    place(p, 100.0, 0.0, 200.0, vx, vy, vz);
    vok_store.TPART(p) = t;
    vok_store.WPART(p) = w;
    vok_push.DTPART(p) = 1.0e-9;
    vok_push.COSPHI(p) = 1.0f;
    vok_push.SINPHI(p) = 0.0f;
  }
  // Harmonics 1 and 2 of f = 10 MHz from the first (and last) iteration,
  // 50 phase bins; N electrons at node (2, 2) spread evenly over 20 periods
  // with weights 1 + m cos(2 pi f t), electron p at time step (p stride
  // mod N) so that a share of the store holds a part of every period, then
  // 100 heavy ones after the last period. The window's share of the weight.
  double modulated_density(int N, float m, long stride) {
    Workjexi2& i2 = workjexi2;
    i2.IST_HARM = 1;
    i2.IST_NUMHARM = 2;
    i2.IST_EDFHARM(1) = 1;
    i2.IST_EDFHARM(2) = 2;
    i2.ITER = 1;
    i2.ITERATIONS = 1;
    i2.ITRF = 50;
    set_w2trans();
    vok_real8.FREQMAX = kF;
    vok_real8.TENDCYC = 20.0 / kF;
    grid(2, 1.0);
    size_distribution_tallies();
    double window = 0.0;
    for (int p = 1; p <= N; ++p) {
      const double t = ((p - 1) * stride % N + 0.5) / N * 20.0 / kF;
      const float w = 1.0f + m * static_cast<float>(std::cos(6.283185307179586 * kF * t));
      at_node(p, 0.0, 0.0, 5.0e7, t, w);
      window += w;
    }
    // Past the window: heavy, and never in the harmonics.
    for (int p = N + 1; p <= N + 100; ++p) at_node(p, 0.0, 0.0, 5.0e7, 20.0 / kF + (p - N) * 1.0e-10, 50.0f);
    return window / (window + 100.0 * 50.0);
  }
  // Through the normalisation: the first harmonic over the energy
  // distribution has amplitude m/2 (times sinc(pi/ITRF), the phase bins'
  // smoothing) of the window's share, phase pi + pi/ITRF; the second is 0.
  static void expect_modulation(double share, float m) {
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) workjexr2.VOLC(i, j) = 1.0f;
    vokworkbr.VOLPLASMA = 9.0f;
    workjexr4.XNEINIT = 1.0e10f;
    normal();
    calc_edf();
    const double ratio = vok_distributions.EDFAMP(2, 2, 1, 1) / workglobal_vok_cells.EEDMC(2, 2, 1);
    const double sinc = std::sin(3.141592653589793 / 50.0) / (3.141592653589793 / 50.0);
    EXPECT_NEAR(ratio / share, 0.5 * m * sinc, 2.0e-3);
    EXPECT_NEAR(vok_distributions.EDFPHA(2, 2, 1, 1), 3.141592653589793 + 3.141592653589793 / 50.0, 2.0e-3);
    EXPECT_LT(vok_distributions.EDFAMP(2, 2, 1, 2) / workglobal_vok_cells.EEDMC(2, 2, 1), 2.0e-3);
  }
  static constexpr double kF = 1.0e7;
};

// Langevin function: <mu> of a distribution proportional to exp(a mu).
double langevin(double a) { return a < 1.0e-4 ? a / 3.0 : 1.0 / std::tanh(a) - 1.0 / a; }

// Electrons of a Maxwellian of 2 eV drifting along the axis at a fifth of
// its thermal speed: at speed v their direction cosine to the drift is
// distributed as exp(a mu), a = 2 v vd / vth^2, so per energy bin the first
// and second Legendre terms of the tally over its energy tally are
// (3/2) <L(a)> and (5/2) <1 - 3 L(a)/a> over the bin's electrons, within 4
// standard errors; the azimuthal and radial cosines average to 0. An
// electron moving along the axis has azimuthal and radial cosines 0.
TEST_F(DistributionTallies, LegendreMomentsOfADriftingMaxwellian) {
  Workjexi2& i2 = workjexi2;
  i2.IST_ANG = 1;
  i2.ITER = 1;
  i2.IST_NUMTERM = 2;
  i2.IMUMAX = 101;
  i2.NMU = 20;
  ang_array();
  constexpr int nb = 12, N = 60000;
  grid(nb, 0.5);
  size_distribution_tallies();
  ASSERT_EQ(vok_distributions.ANGC.ubound(4), 2);
  const double Te = 2.0, vth2 = Te * kV2;  // vth^2 = 2kT/m
  const double vth = std::sqrt(vth2), vd = 0.2 * vth;
  std::mt19937_64 rng(7);
  std::normal_distribution<double> g(0.0, std::sqrt(vth2 / 2.0));
  std::vector<double> l1(nb + 1, 0.0), l2(nb + 1, 0.0), var1(nb + 1, 0.0), count(nb + 1, 0.0);
  for (int p = 1; p <= N; ++p) {
    const double vx = g(rng), vy = g(rng), vz = g(rng) + vd;
    at_node(p, vx, vy, vz);
    const double v = std::sqrt(vx * vx + vy * vy + vz * vz);
    const int k = std::min(static_cast<int>(v * v / kV2 / 0.5) + 1, nb);
    const double a = 2.0 * v * vd / vth2, L = langevin(a);
    const double mu2 = a < 1.0e-3 ? 1.0 / 3.0 : 1.0 - 2.0 * L / a;
    l1[k] += L;
    l2[k] += 1.0 - 3.0 * L / a;
    var1[k] += mu2 - L * L;
    count[k] += 1.0;
  }
  vok_push.NPUSH = N;
  vok_stats(vok_push_tallies(), 1.0);
  const auto& A = vok_distributions.ANGC;
  const auto& E = workglobal_vok_cells.EEDMC;
  double side[2] = {0.0, 0.0}, total = 0.0, electrons = 0.0;
  int checked = 0;
  for (int k = 1; k < nb; ++k) {
    if (count[k] < 500.0) continue;
    ++checked;
    const double tally = E(2, 2, k);
    const double se1 = 1.5 * std::sqrt(var1[k]) / count[k];
    EXPECT_NEAR(A(2, 2, k, 1, 1) / tally, 1.5 * l1[k] / count[k], 4.0 * se1 + 0.005) << "bin " << k;
    EXPECT_NEAR(A(2, 2, k, 2, 1) / tally, 2.5 * l2[k] / count[k], 4.0 * 2.5 / std::sqrt(count[k]) + 0.01)
        << "bin " << k;
    side[0] += A(2, 2, k, 1, 2);
    side[1] += A(2, 2, k, 1, 3);
    total += tally;
    electrons += count[k];
  }
  EXPECT_GE(checked, 6);
  // Their cosines are those of a direction uniform on the circle: variance 1/2.
  for (double s : side) EXPECT_LT(std::abs(s / total), 4.0 * 1.5 * std::sqrt(0.5 / electrons));
  EXPECT_EQ(direction_bin(1.0f), 100);
  EXPECT_EQ(direction_bin(0.0f), 50);
  EXPECT_EQ(direction_bin(-1.0f), 1);
  // A cosine on a fine edge goes to the bin below it; just above, above.
  const float edge = workglobal_vok.XMUEDGE(76);
  EXPECT_EQ(direction_bin(edge), 75);
  EXPECT_EQ(direction_bin(std::nextafter(edge, 2.0f)), 76);
  // Not before iteration IST_ANG - 1.
  SetUp();
  i2.IST_ANG = 3;
  i2.ITER = 1;
  i2.IST_NUMTERM = 1;
  i2.IMUMAX = 21;
  i2.NMU = 4;
  ang_array();
  grid(2, 1.0);
  size_distribution_tallies();
  at_node(1, 0.0, 0.0, 1.0e8);
  vok_push.NPUSH = 1;
  vok_stats(vok_push_tallies(), 1.0);
  EXPECT_EQ(vok_distributions.ANGC(2, 2, 2, 1, 1), 0.0f);
  i2.ITER = 2;
  vok_stats(vok_push_tallies(), 1.0);
  EXPECT_GT(vok_distributions.ANGC(2, 2, 2, 1, 1), 0.0f) << "from iteration IST_ANG - 1";
  // Along the axis: cosine 1 to the axis (the last fine bin), 0 to the
  // azimuth and the radius (the fine bin whose upper edge is 0).
  const auto& P = workglobal_vok.PLEG;
  for (int d = 2; d <= 3; ++d)
    EXPECT_FLOAT_EQ(A(2, 2, 2, 1, d) / A(2, 2, 2, 1, 1), P(1, direction_bin(0.0f)) / P(1, 20)) << d;
  EXPECT_EQ(direction_bin(0.0f), 10);
}

// Electrons spread evenly over 20 periods of 10 MHz with weights
// 1 + m cos(2 pi f t): after the normalisation the first harmonic over the
// energy distribution has amplitude m/2 (times sinc(pi/ITRF), the phase
// bins' smoothing) and phase pi + pi/ITRF (atan2 + pi; the floor of the
// phase bin lags the electron's phase by half a bin); the second harmonic
// is 0. Electrons at or after the end of the last whole period add nothing.
// The running sums over the iterations from IST_STORE on add up.
TEST_F(DistributionTallies, HarmonicsOfAModulatedDensity) {
  Workjexi2& i2 = workjexi2;
  constexpr int N = 20000;
  const float m = 0.4f;
  const double share = modulated_density(N, m, 1);
  vok_push.NPUSH = N + 100;
  const auto harm = [] { return vok_distributions.HARMC(2, 2, 1, 1); };
  vok_stats(vok_push_tallies(), 1.0);
  const std::complex<float> raw = harm();
  expect_modulation(share, m);
  EXPECT_GE(vok_distributions.EDFPHA(2, 2, 1, 2), 0.0f);
  EXPECT_EQ(vok_distributions.EDFAMP(2, 2, 2, 1), 0.0f) << "an empty bin";
  EXPECT_EQ(vok_distributions.EDFPHA(2, 2, 2, 1), 0.0f) << "no phase for a zero harmonic";

  // Running sums: iterations 2 and 3 of 3 from IST_STORE = 2, the same
  // tally each time: the last iteration's tally is twice its own.
  i2.IWVOK = 1;
  i2.IST_STORE = 2;
  i2.ITERATIONS = 3;
  for (int it = 1; it <= 3; ++it) {
    i2.ITER = it;
    size_distribution_tallies();
    vok_distributions.HARMC(2, 2, 1, 1) = raw;
    distribution_sums();
  }
  EXPECT_EQ(vok_distributions.HARMC(2, 2, 1, 1), 2.0f * raw);
}

// The same modulated density, its electrons divided among four slices of
// the threaded push: each slice deposits into its own copy, the copies are
// merged in slice order after the region. The merged harmonics meet the
// same amplitude and phase as the serial push's (and equal its tally to
// float rounding); on 1 and 4 threads the whole tally is the same, byte for
// byte.
TEST_F(DistributionTallies, HarmonicsOfAModulatedDensityInSlices) {
  if (ISIZEPARAM20 != 1 || ITHREADDIM < 4) GTEST_SKIP() << "the per-slice arrays are compiled in the full-size builds only";
  constexpr int N = 20000, NTH = 4;
  const float m = 0.4f;
  double share = 0.0;
  auto setup = [&] {
    SetUp();
    workjexi2.IPARTMAX = N + 100;  // the slices' windows hold their shares where they are
    workjexi2.IPINIT = 0;
    share = modulated_density(N, m, 7919);
  };
  auto sliced = [&](int threads) {
    setup();
    workjexi2.IVOK_THREADS = NTH;
    for (int k = 1; k <= NTH; ++k)
      for (int s : {3, 4, 7, 8, 9, 13}) rnset1_th(45894 + 7919 * k + 61 * s, s, NTH, k);
    divide_store(vok_push_tallies(), NTH);
    const int saved = omp_get_max_threads();
    omp_set_num_threads(threads);
#pragma omp parallel for schedule(static)
    for (int k = 1; k <= NTH; ++k) {
      const PushSlice& v = push_slice_of(k);
      *v.NPUSH = *v.NPART;
      vok_stats_th(1.0, k);
    }
    omp_set_num_threads(saved);
    int IRETURN = 0, IACTUAL0 = 0;
    merge_slices(vok_push_tallies(), NTH, 1.0, IRETURN, IACTUAL0);
    const auto h = vok_distributions.HARMC.flat();
    return std::vector<std::complex<float>>(h.begin(), h.end());
  };
  setup();
  vok_push.NPUSH = N + 100;
  vok_stats(vok_push_tallies(), 1.0);
  const std::complex<float> serial = vok_distributions.HARMC(2, 2, 1, 1);
  const std::vector<std::complex<float>> one = sliced(1);
  const std::vector<std::complex<float>> four = sliced(4);
  ASSERT_EQ(one.size(), four.size());
  EXPECT_EQ(std::memcmp(one.data(), four.data(), one.size() * sizeof(one[0])), 0) << "1 and 4 threads";
  const std::complex<float> merged = vok_distributions.HARMC(2, 2, 1, 1);
  EXPECT_NEAR(std::abs(merged - serial), 0.0, 1.0e-5 * std::abs(serial)) << "the serial push's tally";
  expect_modulation(share, m);
}

// A result group with two harmonics and two Legendre terms of a 2 x 3 mesh
// with 4 bins, formatted and unformatted, as gfortran writes it
// (tests/vok/data/vok_pdt_harmonics_golden.f90).
TEST_F(DistributionTallies, ResultRecordsAgainstGfortran) {
  for (const int form : {1, -1}) {
    SCOPED_TRACE(form);
    reset_all_state();
    test::ScratchDir dir;
    Workjexi2& i2 = workjexi2;
    workjexi1.IRBINS = 2;
    workjexi1.IZBINS = 3;
    vokworkbi.NEBIN = 4;
    i2.IWVOK = form;
    i2.IST_HARM = 5;
    i2.IST_NUMHARM = 2;
    i2.IST_EDFHARM(1) = 1;
    i2.IST_EDFHARM(2) = 3;
    i2.IST_ANG = 4;
    i2.IST_NUMTERM = 2;
    size_distribution_tallies();
    VokDistributions& d = vok_distributions;
    d.EDFAMP.allocate({1, 1, 1, 1}, {2, 3, 4, 2});
    d.EDFPHA.allocate({1, 1, 1, 1}, {2, 3, 4, 2});
    for (int h = 1; h <= 2; ++h)
      for (int k = 1; k <= 4; ++k)
        for (int j = 1; j <= 3; ++j)
          for (int i = 1; i <= 2; ++i) {
            d.EDFPHA(i, j, k, h) = 0.1f * i + 0.2f * j + 0.01f * k + static_cast<float>(h);
            d.EDFAMP(i, j, k, h) = 1.0e-3f * static_cast<float>(i + j + k + h);
            for (int t = 1; t <= 2; ++t)
              d.ANGC(i, j, k, t, h) = static_cast<float>(i + 10 * j + 100 * k + 1000 * t + 10000 * h);
          }
    for (int k = 1; k <= 4; ++k)
      for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 2; ++i) d.ANGC(i, j, k, 1, 3) = -1.0f * static_cast<float>(i * j * k);
    for (int k = 1; k <= 4; ++k)
      for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 2; ++i) d.ANGC(i, j, k, 2, 3) = 0.5f;
    const FileForm f = form > 0 ? FileForm::Formatted : FileForm::Unformatted;
    open_unit(kVokPlotUnit, "VOK.PDT", FileStatus::New, f);
    write_vok(5, 4, 0);
    close_unit(kVokPlotUnit);
    const std::string golden =
        test::read_file(std::string(DUVO_TEST_DATA) +
                        (form > 0 ? "/vok_pdt_harmonics_formatted.golden" : "/vok_pdt_harmonics_unformatted.golden"));
    EXPECT_EQ(test::read_file("VOK.PDT"), golden);
  }
}

}  // namespace
}  // namespace duvo
