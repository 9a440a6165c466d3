// The solver's energy grid, its process tables (superelastic processes
// included) and the rates of a distribution.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/errors.h"
#include "solver_fixture.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr1.h"

namespace duvo {
namespace {

using SolverState = test::SolverState;

// ---------------------------------------------------------------------------
// Energy grid.

struct GridCase {
  float emaxboltz;  // case's highest energy (0: no limit)
  int bins;         // bins used
  float top;        // top edge of the last bin used
};

TEST_F(SolverState, BinsUsedReachTheCaseEnergy) {
  // Two ranges: 100 bins up to 20 eV, 100 bins from 20 to 120 eV.
  const GridCase cases[] = {
      {30.0f, 110, 30.0f},   // the bin from 29 to 30 eV ends exactly at 30 eV
      {29.5f, 110, 30.0f},   // the bin that holds it
      {0.0f, 200, 120.0f},   // no limit: the whole grid
      {500.0f, 200, 120.0f}, // beyond the grid
      {0.1f, 1, 0.2f},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.emaxboltz);
    zero_state_blocks();
    workjexi2.IRANGES = 2;
    workjexi1.IBINS(1) = 100;
    workjexi1.IBINS(2) = 100;
    workjexr1.EMAX(1) = 20.0f;
    workjexr1.EMAX(2) = 120.0f;
    quenorworki.ICASE = 3;
    quenorworkr.EMAXBOLTZ(3) = c.emaxboltz;
    crossx_boltzcode();
    EXPECT_EQ(quenorworki.NBINBOLTZ, c.bins);
    EXPECT_FLOAT_EQ(quenorworkr.EMAXBOLTZ(3), c.top);
    EXPECT_FLOAT_EQ(vokworkar1.ENBIN(101), 20.5f);
    EXPECT_FLOAT_EQ(vokworkar1.DENBIN(101), 1.0f);
    // The two entries above the grid continue its last spacing.
    EXPECT_FLOAT_EQ(vokworkar1.ENBIN(201), 120.5f);
    EXPECT_FLOAT_EQ(vokworkar1.ENBIN(202), 121.5f);
    // The bin that holds an energy: ranges searched in order.
    EXPECT_EQ(boltz_bin_of(0.0f), 1);
    EXPECT_EQ(boltz_bin_of(19.99f), 100);
    EXPECT_EQ(boltz_bin_of(20.0f), 101);
    EXPECT_EQ(boltz_bin_of(119.9f), 200);
    EXPECT_EQ(boltz_bin_of(1000.0f), 200);
  }
}

TEST_F(SolverState, EnergyGridWithoutBinsIsRefused) {
  struct Case {
    int ranges, bins2;
    float emax2;
  };
  // No range, a range without bins, more bins than the tables hold, a range
  // that does not reach above the one before.
  for (const Case c : {Case{0, 100, 40.0f}, Case{2, 0, 40.0f}, Case{2, 101, 40.0f}, Case{2, 100, 10.0f}}) {
    zero_state_blocks();
    workjexi2.IRANGES = c.ranges;
    workjexi1.IBINS(1) = 100;
    workjexi1.IBINS(2) = c.bins2;
    workjexr1.EMAX(1) = 20.0f;
    workjexr1.EMAX(2) = c.emax2;
    quenorworki.ICASE = 1;
    const std::string out = test::output_of_stop([] { crossx_boltzcode(); });
    EXPECT_NE(out.find("The energy grid of the Boltzmann solver needs 1 <= IRANGES"), std::string::npos) << out;
    EXPECT_NE(out.find("1 <= IBINS <= IMAXBINS = 100 in every range"), std::string::npos) << out;
  }
}

TEST_F(SolverState, TooManyProcessesStopBeforeAnyCrossSection) {
  workjexi2.IRANGES = 1;
  workjexi1.IBINS(1) = 10;
  workjexr1.EMAX(1) = 10.0f;
  quenorworki.ICASE = 1;
  workjexi4.ISNUM = 2;
  vokworkai.ICOLLSP(1) = 200;
  vokworkai.ICOLLSP(2) = 151;
  const std::string out = test::output_of_stop([] { crossx_boltzcode(); });
  EXPECT_NE(out.find("**** NUMBER OF REACTIONS =  351 > IREACDIM =  350 ****"), std::string::npos) << out;
  EXPECT_EQ(vokworkbi.NPROC, 0);
}

// ---------------------------------------------------------------------------
// Rates of a Maxwellian.

// A step cross section sigma0 above the threshold et over a Maxwellian of
// temperature T has the rate coefficient sigma0 sqrt(8eT/(pi m)) (1 + et/T)
// exp(-et/T); the power it takes is et times that rate; the mean energy of
// the Maxwellian is 3T/2.
TEST_F(SolverState, MaxwellianRateOfAStepCrossSection) {
  const float T = 2.0f, et = 5.0f;
  const double sigma0 = 1.0e-16;
  const int N = 500;
  test::uniform_grid(N, 0.1f);
  quenorworki.ICASE = 1;
  vokworkbi.NPROC = 1;
  workjexi4.ISNUM = 1;
  vokworkar1.THRESH(1) = et;
  vokworkai.IONIZ(1) = 1;  // no reverse rate
  vokworkai.ISPTARG(1) = 1;
  quenorworkr.XFRAC(1) = 1.0f;
  for (int k = 1; k <= N; ++k) {
    const double E = vokworkar1.ENBIN(k);
    workglobal_vok.XSEC(1, k) = E > et ? static_cast<float>(sigma0) : 0.0f;
    vok_real8.FBOLTZ(k) = std::sqrt(E) * std::exp(-E / T);
  }
  normal_boltzcode();
  crtsub_boltzcode(1);
  EXPECT_NEAR(quenorworkr.EBARBOLTZ, 1.5 * T, 1e-3 * 1.5 * T);
  const double v = std::sqrt(8.0 * T * test::v2_per_ev() / 2.0 / constants::PI);  // sqrt(8eT/(pi m))
  const double expected = sigma0 * v * (1.0 + et / T) * std::exp(-et / T);
  EXPECT_NEAR(quenorworkr.RATE(1), expected, 5e-3 * expected);
  EXPECT_NEAR(quenorworkr.PLOSSBOLTZ, et * expected, 5e-3 * et * expected);
  EXPECT_FLOAT_EQ(quenorworkr.RATETAB(1, 1, 1), quenorworkr.RATE(1));
  EXPECT_FLOAT_EQ(quenorworkr.RATETAB(1, 3, 1), 0.66667f * quenorworkr.EBARBOLTZ);
}

// The rates, the power shares and the power loss are sums of every bin's
// term kept in single precision, process by process, bin by bin; the bins
// whose terms are both zero are passed over, which leaves each sum as the
// plain one to the last bit. One process loses no power where its rate is
// not zero (a zero loss fraction), one starts above a threshold, and the top
// bins hold no electrons.
TEST_F(SolverState, RateSumsEqualThePlainSingleSums) {
  const int N = 300;
  test::uniform_grid(N, 0.1f);
  quenorworki.ICASE = 1;
  vokworkbi.NPROC = 3;
  workjexi4.ISNUM = 1;
  quenorworkr.XFRAC(1) = 1.0f;
  const float threshold[] = {0.0f, 11.5f, 0.0f};
  const float loss_fraction[] = {2.7e-5f, 0.0f, 0.0f};
  for (int p = 1; p <= 3; ++p) {
    vokworkar1.THRESH(p) = threshold[p - 1];
    vokworkar2.ELFRAC(p) = loss_fraction[p - 1];
    vokworkai.IONIZ(p) = 1;  // no reverse rate
    vokworkai.ISPTARG(p) = 1;
  }
  for (int k = 1; k <= N; ++k) {
    const float E = vokworkar1.ENBIN(k);
    workglobal_vok.XSEC(1, k) = 1.0e-15f / (1.0f + E);
    workglobal_vok.XSEC(2, k) = E > 11.5f ? 3.0e-17f * (E - 11.5f) / (1.0f + E) : 0.0f;
    workglobal_vok.XSEC(3, k) = 2.0e-16f;
    vok_real8.FBOLTZ(k) = k <= 250 ? std::sqrt(E) * std::exp(-E / 3.0) : 0.0;
  }
  normal_boltzcode();
  crtsub_boltzcode(1);
  const auto add = [](float& sum, double term) { sum = static_cast<float>(static_cast<double>(sum) + term); };
  float rate[3] = {}, share[3] = {}, loss = 1.0e-35f;
  for (int p = 1; p <= 3; ++p)
    for (int k = 1; k <= N; ++k) {
      const double w = static_cast<double>(std::sqrt(vokworkar1.ENBIN(k)) * vokworkar1.DENBIN(k) * vokworkar1.VBIN(k)) *
                       workglobal_vok.XSEC(p, k);
      const float f = quenorworkr.FEEDF(k);
      add(rate[p - 1], f * w);
      const double q = threshold[p - 1] == 0.0f ? w * loss_fraction[p - 1] * 1.0f * f * vokworkar1.ENBIN(k)
                                                : w * threshold[p - 1] * 1.0f * f;
      add(share[p - 1], q);
      add(loss, q);
    }
  EXPECT_GT(rate[1], 0.0f);
  EXPECT_GT(rate[2], 0.0f);
  EXPECT_EQ(quenorworkr.PLOSSBOLTZ, loss);
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(quenorworkr.RATE(p), rate[p - 1]) << "process " << p;
    EXPECT_EQ(quenorworkr.FRACP(p), share[p - 1] / loss) << "process " << p;
  }
}

}  // namespace
}  // namespace duvo
