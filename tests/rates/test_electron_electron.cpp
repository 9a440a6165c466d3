// Coulomb collisions with the bulk electrons: the electrons that take part
// and the draws they consume, no collision without bulk electrons, and,
// with partners at rest, a collision that turns the relative velocity about
// the centre of mass v/2 keeping its size and the sign of its x part; the
// energy a beam electron loses reaches the bulk's heating tally; the slice
// form draws from the slice's streams and fills the slice's tally.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "push_fixture.h"
#include "rates/partner_search.h"
#include "rates/pusher.h"
#include "rates/random_streams.h"
#include "work_ran3.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workservices.h"
#include "workvok.h"

namespace duvo {
namespace electron_electron_cases {

class CoulombCollisions : public test::Push {
 protected:
  // Partners of speed s at every node, bulk density ne at 3 eV; one
  // electron at node (2, 2) whose last step of dt ended at 1e-9 s.
  void bulk(float s, float ne) {
    workservicesi1.IESPEC = 1;
    workjexi2.NEE = 1;
    vokworkbi.NEBIN = 2;
    vokworkar1.VBIN(1) = s;
    vokworkar1.VBIN(2) = s;
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) {
        workglobal_vok_cells.IEEBIN(i, j, 1) = 1;
        workglobal_vok_cells.CUMEDFCELL(1, i, j) = 1.0f;
        workglobal_vok_cells.CUMEDFCELL(2, i, j) = 1.0f;
        vok_cell_results.TEMCREL(i, j) = 3.0f;
        workjexr1.DENS(i, j, 1) = ne;
        workjexr2.VOLC(i, j) = 2.0f;
      }
    rnset1(101, 48);
    rnset1(102, 49);
    rnset1(103, 50);
  }
  void electron(double vx, double vy, double vz, double dt) {
    place(1, 100.0, 0.0, 200.0, vx, vy, vz);
    vok_store.TPART(1) = 1.0e-9;
    vok_push.DTPART(1) = dt;
    vok_push.INODE(1) = vok_push.JNODE(1) = 2;
    vok_push.NPUSH = 1;
  }
  static int draws(int s) { return work_ran3i.NDRAWRN(s); }
};

// Who takes part: the draws of each case (streams 48, 49, 50) and whether
// the velocity changed.
TEST_F(CoulombCollisions, CandidatesAndDraws) {
  struct Case {
    const char* what;
    float ne;
    double tpart;
    int alive, plasma;
    int d48, d49, d50;
  };
  const Case cases[] = {
      {"no bulk electrons: screening passes, never a collision", 0.0f, 1.0e-9, 1, 1, 2, 1, 1},
      {"middle of the last step at TOUT", 1.0e14f, 1.0e-8 + 0.5e-9, 1, 1, 0, 0, 0},
      {"dead", 1.0e14f, 1.0e-9, 0, 1, 0, 0, 0},
      {"at a wall node", 1.0e14f, 1.0e-9, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    bulk(1.0e8f, c.ne);
    electron(3.0e8, 1.0e7, -2.0e7, 1.0e-9);
    vok_store.TPART(1) = c.tpart;
    vok_store.IALIVE(1) = c.alive;
    workjexi1.IPLASMA(2, 2) = c.plasma;
    const int a = draws(48), b = draws(49), d = draws(50);
    eeprob(vok_push_tallies(), 1.0e-8);
    EXPECT_EQ(draws(48) - a, c.d48) << c.what;
    EXPECT_EQ(draws(49) - b, c.d49) << c.what;
    EXPECT_EQ(draws(50) - d, c.d50) << c.what;
    EXPECT_EQ(vok_store.PART(2, 1), 3.0e8) << c.what;
    EXPECT_EQ(vok_store.PART(4, 1), -2.0e7) << c.what;
  }
}

// Partners at rest: the centre of mass is v/2 and the relative speed |v|;
// after a collision the electron sits |v|/2 from v/2 on the side of v's x
// part, and never gains energy. A beam electron's losses, weighted, reach
// EBHEAT per bulk electron of the node's volume, in eV.
TEST_F(CoulombCollisions, RelativeVelocityTurnsAboutTheCentreOfMass) {
  for (const bool beam : {false, true}) {
    SetUp();
    const float ne = 1.0e14f;
    bulk(0.0f, ne);
    int collided = 0;
    double lost = 0.0;
    for (int k = 0; k < 200; ++k) {
      const double v[3] = {(k % 2 ? 1.0 : -1.0) * 2.0e8, 1.0e8 * std::cos(0.1 * k), 1.0e8 * std::sin(0.1 * k)};
      electron(v[0], v[1], v[2], 1.0e-7);
      vok_store.WPART(1) = 0.5f;
      vok_store.IBEAMP(1) = 1;
      const double before = vok_store.EPART(1);
      vok_store.TPART(1) = 1.0e-7;
      if (beam) {
        ebeam_bulk(vok_push_tallies(), 1.0e-6);
      } else {
        eeprob(vok_push_tallies(), 1.0e-6);
      }
      const double d[3] = {vok_store.PART(2, 1) - static_cast<float>(v[0] / 2.0),
                           vok_store.PART(3, 1) - static_cast<float>(v[1] / 2.0),
                           vok_store.PART(4, 1) - static_cast<float>(v[2] / 2.0)};
      if (vok_store.PART(2, 1) == v[0] && vok_store.PART(3, 1) == v[1]) continue;
      ++collided;
      const double g = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
      EXPECT_NEAR(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), g / 2.0, 1.0e-6 * g) << k;
      EXPECT_GE(d[0] * v[0], 0.0) << k;
      EXPECT_LE(vok_store.EPART(1), before * (1.0 + 1.0e-6)) << k;
      lost += 0.5 * (before - vok_store.EPART(1));
    }
    EXPECT_GT(collided, 150) << "about 25 collision times per step";
    double heat = 0.0;
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) heat += vok_ebheat.EBHEAT(i, j);
    if (beam) {
      EXPECT_NEAR(heat * 2.0 * ne * 3.51263497650176e15, lost, 1.0e-3 * lost);
    } else {
      EXPECT_EQ(heat, 0.0) << "bulk electrons do not heat the bulk";
    }
  }
}

// More electrons than a block, every third one out of play: each live one
// takes its own partner and turns about its own centre of mass (partners at
// rest, some 25 collision times a step: nearly all collide), the others keep
// their velocities; stream 48 gives two deviates to each live electron, 49
// and 50 one each and one more per collision.
TEST_F(CoulombCollisions, BlocksOfElectronsEachWithItsOwnPartner) {
  constexpr int N = 150;
  bulk(0.0f, 1.0e14f);
  std::vector<std::array<double, 3>> v0(N + 1);
  for (int p = 1; p <= N; ++p) {
    v0[p] = {(p % 2 ? 1.0 : -1.0) * 2.0e8, 1.0e8 * std::cos(0.3 * p), 1.0e8 * std::sin(0.3 * p)};
    place(p, 100.0, 0.0, 200.0, v0[p][0], v0[p][1], v0[p][2]);
    vok_store.TPART(p) = 1.0e-7;
    vok_push.DTPART(p) = 1.0e-7;
    vok_push.INODE(p) = vok_push.JNODE(p) = 2;
    vok_store.IALIVE(p) = p % 3 == 0 ? 0 : 1;
  }
  vok_push.NPUSH = N;
  const int a = draws(48), b = draws(49), d = draws(50);
  eeprob(vok_push_tallies(), 1.0e-6);
  int live = 0, collided = 0;
  for (int p = 1; p <= N; ++p) {
    const double now[3] = {vok_store.PART(2, p), vok_store.PART(3, p), vok_store.PART(4, p)};
    if (vok_store.IALIVE(p) == 0) {
      EXPECT_EQ(now[0], v0[p][0]) << p;
      EXPECT_EQ(now[1], v0[p][1]) << p;
      continue;
    }
    ++live;
    if (now[0] == v0[p][0] && now[1] == v0[p][1]) continue;
    ++collided;
    const double g = std::sqrt(v0[p][0] * v0[p][0] + v0[p][1] * v0[p][1] + v0[p][2] * v0[p][2]);
    double r2 = 0.0;
    for (int k = 0; k < 3; ++k) r2 += std::pow(now[k] - static_cast<float>(v0[p][k] / 2.0), 2);
    EXPECT_NEAR(std::sqrt(r2), g / 2.0, 1.0e-6 * g) << p;
    EXPECT_GE((now[0] - static_cast<float>(v0[p][0] / 2.0)) * v0[p][0], 0.0) << p;
  }
  EXPECT_EQ(live, 100);
  EXPECT_GT(collided, 90);
  EXPECT_EQ(draws(48) - a, 2 * live);
  EXPECT_EQ(draws(49) - b, live + collided);
  EXPECT_EQ(draws(50) - d, live + collided);
}

// The collision test without its logarithms where the deviate fails by far
// gives the answer of the test with them for every argument: collision
// numbers from a few in a million to several, each with deviates on both
// sides of exp(-number) down to the last bits and across the stream's
// range, and the arguments the bound must not be taken for (L below 1, zero,
// negative, infinite or NaN; A or B negative or NaN; R4 out of the
// stream's range).
TEST(CoulombCollisionTest, AnswersAsTheTestWithBothLogarithms) {
  auto full = [](float R4, double A, double B, float L) {
    const double number = A * (B * std::log(static_cast<double>(L)));
    return -std::log(R4 + 1.0e-30f) <= static_cast<float>(number);
  };
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const double dinf = std::numeric_limits<double>::infinity(), dnan = std::numeric_limits<double>::quiet_NaN();
  const float Ls[] = {1.0f, 1.5f, 2.0f, 1.9999999f, 37.0f, 1.0e3f, 6.5e4f, 1.0e30f, 0.7f, 1.0e-40f, 0.0f,
                      -0.0f, -3.0f, inf, nan};
  const double As[] = {0.0, 1.0e-12, 3.0e-9, 1.0e-6, 2.5e-4, 1.0e-2, 0.3, 5.0, -1.0e-4, dinf, dnan};
  const double Bs[] = {0.0, 1.0, 1.2566370964050293e-3, -2.0, dnan};
  int collided = 0, failed = 0;
  for (const float L : Ls)
    for (const double A : As)
      for (const double B : Bs) {
        const double number = A * (B * std::log(static_cast<double>(L)));
        std::vector<float> R4s = {1.0e-8f, 0.25f, 0.5f, 0.9f, 0.99f, 0.999f, 0.9999f, 0.9999999f, 0.0f, 1.0f,
                                  1.5f, -0.5f, nan};
        if (std::isfinite(number)) {
          // The deviates about the edge exp(-number), a few bits either way.
          const float edge = static_cast<float>(std::exp(-static_cast<float>(number)));
          float lo = edge, hi = edge;
          for (int k = 0; k < 6; ++k) {
            R4s.push_back(lo);
            R4s.push_back(hi);
            lo = std::nextafter(lo, 0.0f);
            hi = std::nextafter(hi, 2.0f);
          }
        }
        for (const float R4 : R4s) {
          const bool want = full(R4, A, B, L);
          ASSERT_EQ(coulomb_collides(R4, A, B, L), want) << "R4 " << R4 << ", A " << A << ", B " << B << ", L " << L;
          // The bound alone (what the block's arithmetic takes) never
          // rules out a collision.
          if (coulomb_surely_misses(R4, A, B, L)) {
            ASSERT_FALSE(want) << "R4 " << R4 << ", A " << A << ", L " << L;
          }
          (want ? collided : failed) += 1;
        }
      }
  // Both answers among the cases, many of each.
  EXPECT_GT(collided, 500);
  EXPECT_GT(failed, 2000);
}

// The partner's bin, eight bins compared at a time, is the bin the walk one
// bin after the other stops at: rows of the example's 280 bins rising with
// empty stretches, falling once (a negative share), with a NaN from some bin
// on, every start, deviates at, beside and between the row's values and
// outside [0, 1].
TEST(PartnerBin, IsTheBinTheWalkOneBinAfterTheOtherGives) {
  constexpr int top = 280;
  auto walk = [](const std::vector<float>& c, int start, float R1) {
    int l = start;
    while (l < top && R1 > c[l]) ++l;
    return l;
  };
  std::mt19937 gen(99);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  for (int kind = 0; kind < 3; ++kind) {
    std::vector<float> c(top + 1, 0.0f);
    float sum = 0.0f;
    for (int k = 1; k <= top; ++k) {
      float share = u(gen) < 0.3f ? 0.0f : u(gen);
      if (kind == 1 && k == 140) share = -5.0f;
      sum += share;
      c[k] = sum;
    }
    for (int k = 0; k <= top; ++k) c[k] /= sum;
    if (kind == 2)
      for (int k = 200; k <= top; ++k) c[k] = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> deviates = {0.0f, 1.0f, 1.5f, -0.5f, std::numeric_limits<float>::quiet_NaN()};
    for (int k = 0; k <= top; k += 3)
      deviates.insert(deviates.end(), {c[k], std::nextafter(c[k], 0.0f), std::nextafter(c[k], 2.0f)});
    for (int k = 0; k < 300; ++k) deviates.push_back(u(gen));
    for (int start = 1; start <= top; ++start)
      for (const float R1 : deviates)
        ASSERT_EQ(partner_bin(c, start, top, R1), walk(c, start, R1))
            << "row " << kind << ", start " << start << ", R1 " << R1;
  }
}

// The slice form: slice 2's streams and its own heating tally, added to
// the common one only in the merge.
TEST_F(CoulombCollisions, SliceDrawsItsOwnStreams) {
  bulk(0.0f, 1.0e14f);
  workjexi2.IVOK_THREADS = 2;
  for (int k = 1; k <= 2; ++k)
    for (int s : {48, 49, 50}) rnset1_th(500 + 10 * k + s, s, 2, k);
  place(1, 100.0, 0.0, 200.0, 2.0e8, 0.0, 0.0);
  place(2, 100.0, 0.0, 200.0, 2.0e8, 1.0e7, 0.0);
  for (int p = 1; p <= 2; ++p) {
    vok_store.TPART(p) = 1.0e-9;
    vok_store.IBEAMP(p) = 1;
  }
  divide_store(vok_push_tallies(), 2);
  const PushSlice& v = push_slice_of(2);
  vok_push.DTPART(v.lo + 1) = 1.0e-7;
  vok_store.TPART(v.lo + 1) = 1.0e-7;
  *v.NPUSH = 1;
  const int serial = draws(48), own = work_ran3th.NDRAWRN(48, 2);
  ebeam_bulk_th(1.0e-6, 2);
  EXPECT_EQ(draws(48), serial);
  EXPECT_GE(work_ran3th.NDRAWRN(48, 2), own + 1);
  EXPECT_EQ(vok_ebheat.EBHEAT(2, 2), 0.0) << "not before the merge";
  int IRETURN = 0, IACTUAL0 = 0;
  merge_slices(vok_push_tallies(), 2, 1.0e-6, IRETURN, IACTUAL0);
  EXPECT_GT(vok_ebheat.EBHEAT(2, 2), 0.0);
}

// An isolated ensemble with a flat energy distribution (0..3 Te), no gas
// and no field, colliding only with itself: the bulk distribution of every
// step is the ensemble's own histogram (as the cell distribution is renewed
// from the tallies between iterations). Each collision draws a new partner,
// so energy is conserved on average, not per collision: the mean energy
// stays within 4 standard deviations of the summed random changes. The
// ensemble relaxes to the Maxwellian of its mean energy: <E^2>/<E>^2 goes
// from 4/3 to 5/3 and the histogram passes a chi-square test against it.
// The relaxation is Coulombic: its 1/e time tau, against the NRL Plasma
// Formulary's electron collision rate nu_ee = 2.91e-6 ne lnL Te^-3/2 (ne in
// cm^-3, Te in eV, lnL = 23 - ln(ne^1/2 Te^-3/2)), keeps tau nu_ee constant
// within 25 % when ne is quadrupled and Te doubled (tau 2.4 times shorter),
// and lies between 1 and 10: nu_ee is the thermal 90-degree deflection rate,
// while the second moment is carried by the tail (up to 3 Te here), which
// collides (3 / 1.5)^3/2 = 2.8 times less often than an electron of the mean
// energy. (Measured: tau nu_ee 4.6 at 2 eV, 4.2 at 4 eV; the mean energy drifts up
// by 1 to 2 standard deviations, a small heating by the partners' speeds
// taken at bin centres.)
TEST_F(CoulombCollisions, IsolatedEnsembleRelaxesToAMaxwellian) {
  static constexpr int N = 20000, kBins = 300, kSteps = 600;
  static constexpr double kV2 = 3.51263497650176e15;
  struct Result {
    double tau_nu = 0.0, drift = 0.0, sigma = 0.0, ratio = 0.0, chi2 = 0.0;
  };
  auto relax = [&](double Te, double ne) {
    SetUp();
    bulk(0.0f, static_cast<float>(ne));
    const double de = Te / 20.0;
    workjexi2.NEE = 1;
    vokworkbi.NEBIN = kBins;
    for (int l = 1; l <= kBins; ++l) vokworkar1.VBIN(l) = static_cast<float>(std::sqrt(kV2 * (l - 0.5) * de));
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) vok_cell_results.TEMCREL(i, j) = static_cast<float>(Te);
    rnset1(4711, 7);
    for (int p = 1; p <= N; ++p) {
      const double e = 3.0 * Te * (p - 0.5) / N, s = std::sqrt(kV2 * e);
      const double mu = 1.0 - 2.0 * rnunf1(7), phi = 6.283185307179586 * rnunf1(7);
      const double sn = std::sqrt(1.0 - mu * mu);
      place(p, 100.0, 0.0, 200.0, s * mu, s * sn * std::cos(phi), s * sn * std::sin(phi));
      vok_push.INODE(p) = vok_push.JNODE(p) = 2;
    }
    vok_push.NPUSH = N;
    auto energies = [] {
      std::vector<double> e(N);
      for (int p = 1; p <= N; ++p) e[p - 1] = speed2(p) / kV2;
      return e;
    };
    auto ratio = [](const std::vector<double>& e) {
      double m1 = 0.0, m2 = 0.0;
      for (double x : e) m1 += x, m2 += x * x;
      m1 /= e.size();
      m2 /= e.size();
      return m2 / (m1 * m1);
    };
    // The bulk distribution of node (2, 2): the ensemble's histogram.
    auto renew_bulk = [&](const std::vector<double>& e) {
      std::vector<double> h(kBins + 1, 0.0);
      for (double x : e) h[std::clamp(static_cast<int>(x / de) + 1, 1, kBins)] += 1.0;
      double c = 0.0;
      for (int l = 1; l <= kBins; ++l) {
        c += h[l] / N;
        workglobal_vok_cells.CUMEDFCELL(l, 2, 2) = static_cast<float>(c);
      }
      workglobal_vok_cells.CUMEDFCELL(kBins, 2, 2) = 1.0f;
    };
    const double lnL = 23.0 - std::log(std::sqrt(ne) * std::pow(Te, -1.5));
    const double nu_ee = 2.91e-6 * ne * lnL * std::pow(Te, -1.5);
    const double dt = 0.02 / nu_ee;
    std::vector<double> e = energies();
    const double r0 = ratio(e), r_inf = 5.0 / 3.0, target = r_inf - (r_inf - r0) / std::exp(1.0);
    EXPECT_NEAR(r0, 4.0 / 3.0, 1.0e-3);
    Result out;
    double var = 0.0, r_prev = r0, mean = 0.0;
    for (double x : e) mean += x;
    for (int step = 1; step <= kSteps; ++step) {
      renew_bulk(e);
      for (int p = 1; p <= N; ++p) {
        vok_store.TPART(p) = dt;
        vok_push.DTPART(p) = dt;
      }
      eeprob(vok_push_tallies(), 1.0);
      const std::vector<double> after = energies();
      for (int p = 0; p < N; ++p) {
        out.drift += after[p] - e[p];
        var += (after[p] - e[p]) * (after[p] - e[p]);
      }
      e = after;
      // The 1/e time of the ratio's distance from 5/3, interpolated.
      const double r = ratio(e);
      if (out.tau_nu == 0.0 && r >= target) out.tau_nu = 0.02 * (step - 1 + (target - r_prev) / (r - r_prev));
      r_prev = r;
    }
    out.sigma = std::sqrt(var);
    out.drift /= mean;
    out.sigma /= mean;
    out.ratio = ratio(e);
    // Chi-square of the histogram in 0.5 Te classes up to 5 Te (and the
    // rest) against the Maxwellian of the final mean energy.
    double m = 0.0;
    for (double x : e) m += x;
    const double T = 2.0 * m / N / 3.0;
    auto cdf = [T](double x) {  // Maxwellian energy distribution: P(3/2, x/T)
      const double y = x / T;
      return std::erf(std::sqrt(y)) - 2.0 * std::sqrt(y / 3.141592653589793) * std::exp(-y);
    };
    constexpr int kClasses = 11;
    double obs[kClasses] = {};
    for (double x : e) obs[std::min(static_cast<int>(x / (0.5 * Te)), kClasses - 1)] += 1.0;
    for (int c = 0; c < kClasses; ++c) {
      const double lo = cdf(c * 0.5 * Te), hi = c == kClasses - 1 ? 1.0 : cdf((c + 1) * 0.5 * Te);
      out.chi2 += (obs[c] - N * (hi - lo)) * (obs[c] - N * (hi - lo)) / (N * (hi - lo));
    }
    return out;
  };
  const Result base = relax(2.0, 1.0e12);
  for (const auto& [Te, ne] : {std::pair{2.0, 1.0e12}, std::pair{4.0, 4.0e12}}) {
    const Result r = Te == 2.0 && ne == 1.0e12 ? base : relax(Te, ne);
    SCOPED_TRACE(::testing::Message() << "Te " << Te << " eV, ne " << ne);
    RecordProperty("tau_nu_ee_at_" + std::to_string(static_cast<int>(Te)) + "_eV", std::to_string(r.tau_nu));
    RecordProperty("drift_over_sigma_at_" + std::to_string(static_cast<int>(Te)) + "_eV", std::to_string(r.drift / r.sigma));
    EXPECT_LE(std::abs(r.drift), 4.0 * r.sigma) << "mean energy changed by " << r.drift;
    ASSERT_GT(r.tau_nu, 0.0) << "never relaxed";
    EXPECT_GT(r.tau_nu, 1.0);
    EXPECT_LT(r.tau_nu, 10.0);
    EXPECT_NEAR(r.tau_nu / base.tau_nu, 1.0, 0.25) << "tau nu_ee " << r.tau_nu << " against " << base.tau_nu;
    EXPECT_NEAR(r.ratio, 5.0 / 3.0, 0.06) << "3 standard errors of the ratio of 20,000 electrons";
    // 10 degrees of freedom: the 0.999 quantile is 29.6.
    EXPECT_LT(r.chi2, 29.6);
  }
}

}  // namespace electron_electron_cases
}  // namespace duvo
