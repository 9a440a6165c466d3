// A uniform energy grid and collision frequencies filled directly, for
// driving the distribution solve, the transport coefficients and the rates
// alone.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "common/constants.h"
#include "common/units.h"
#include "jex/jex_main.h"
#include "quenor/boltzmann_solver.h"
#include "test_support.h"
#include "jexbig.h"
#include "workquenor.h"
#include "workvok.h"

namespace duvo::test {

// Squared electron speed per eV in the program's units (2e/m, cm^2/s^2).
inline double v2_per_ev() { return 2.0 * constants::E_OVER_M; }

// N bins of width h from 0, and the two entries above them.
inline void uniform_grid(int N, float h) {
  quenorworki.NBINBOLTZ = N;
  for (int k = 1; k <= N + 2; ++k) {
    vokworkar1.ENBIN(k) = (static_cast<float>(k) - 0.5f) * h;
    vokworkar1.DENBIN(k) = h;
    vokworkar1.V2BIN(k) = static_cast<float>(v2_per_ev() * vokworkar1.ENBIN(k));
    vokworkar1.VBIN(k) = std::sqrt(vokworkar1.V2BIN(k));
  }
}

// Momentum-transfer frequency nu(E) and elastic loss frequency delta nu(E).
inline void elastic_collisions(int N, const std::function<double(double)>& nu, double delta) {
  for (int k = 1; k <= N + 2; ++k) {
    const double v = nu(vokworkar1.ENBIN(k));
    quenorworkr.NUM(k) = static_cast<float>(v);
    quenorworkr.QEL(k) = static_cast<float>(delta * v);
    quenorworkr.NUINEL(k) = 0.0f;
    quenorworkr.QION(k) = 0.0f;
  }
}

struct SolveOptions {
  double xngas = 1.0e16;  // gas density (cm^-3)
  double en = 0.0;        // E/N (V cm^2)
  float tgas_ev = 0.0f;   // gas temperature (eV)
  float te0 = 2.0f;       // initial temperature (eV)
  float dt = 1.0e-3f;     // time step (s)
  float xne = 1.0e6f;     // electron density (cm^-3)
  int iee = 0;
  int ifreq = 0;
  float freq = 0.0f;
  int max_steps = 500;
};

struct SolveResult {
  float TEDF = 0.0f;
  int IUP = 0;
  float DELTAF = 0.0f;
};

// Runs the solve of case 1 on the grid and collision frequencies set up
// before, on the program's global arrays (the transport coefficients at its
// end read them).
inline SolveResult solve(const SolveOptions& o) {
  Quenorworkr& r = quenorworkr;
  quenorworki.ICASE = 1;
  r.ENBOLTZ(1) = static_cast<float>(o.en);
  r.TE0BOLTZ(1) = o.te0;
  r.DTAA(1) = o.dt;
  r.XNGASBOLTZ = static_cast<float>(o.xngas);
  r.XNEBOLTZ = o.xne;
  SolveResult s;
  eedf_boltzcode(s.TEDF, s.IUP, 1, quenorworki.NBINBOLTZ, o.iee, r.XNEBOLTZ, r.XNGASBOLTZ, o.tgas_ev, 1.0f,
                 o.max_steps, r.ENBOLTZ, r.TE0BOLTZ, r.DTAA, vokworkar1.ENBIN, vokworkar1.DENBIN, vok_real8.FBOLTZ,
                 r.QEL, r.NUM, r.NUINEL, r.DEL, s.DELTAF, o.ifreq, o.freq);
  return s;
}

// Moments of the distribution F per unit energy: <E^n> over the electrons.
inline double moment(int n) {
  double s0 = 0.0, sn = 0.0;
  for (int k = 1; k <= quenorworki.NBINBOLTZ; ++k) {
    const double w = vok_real8.FBOLTZ(k) * vokworkar1.DENBIN(k);
    s0 += w;
    sn += w * std::pow(static_cast<double>(vokworkar1.ENBIN(k)), n);
  }
  return sn / s0;
}

// The rate tables in lookup form, region 1.
struct LookupForm {
  std::vector<float> enlog, te, ploss, rates;
  std::vector<int> numbers;
  int ncase = 0, naxis = 0, nrate = 0;
};

inline LookupForm lookup_form() {
  const Quenorworki& qi = quenorworki;
  const Quenorworkr& r = quenorworkr;
  LookupForm f{{}, {}, {}, {}, {}, qi.IENBOLTZ, qi.IEDBOLTZ, qi.IRSBOLTZ};
  for (int i = 1; i <= qi.IENBOLTZ; ++i) {
    f.enlog.push_back(r.ENLOG(i));
    f.te.push_back(r.TEBOLTZ(i, 1));
    f.ploss.push_back(r.PLOSSLOG(i, 1));
    for (int K = 1; K <= qi.IRSBOLTZ + 1; ++K) f.rates.push_back(r.RATETAB(i, K, 1));
  }
  for (int k = 1; k <= qi.IRSBOLTZ; ++k) f.numbers.push_back(qi.ISPBOLTZ(k));
  return f;
}

// The lookup form read from boltz.rates against the one it was written from:
// equal up to the rounding of the file's six digits.
inline void expect_same_lookup_form(const LookupForm& read, const LookupForm& built) {
  ASSERT_EQ(read.ncase, built.ncase);
  EXPECT_EQ(read.naxis, 1);
  ASSERT_EQ(read.nrate, built.nrate);
  EXPECT_EQ(read.numbers, built.numbers);
  for (std::size_t i = 0; i < built.rates.size(); ++i) EXPECT_NEAR(read.rates[i], built.rates[i], 3e-6) << i;
  for (std::size_t i = 0; i < built.enlog.size(); ++i) {
    EXPECT_NEAR(read.enlog[i], built.enlog[i], 3e-6) << i;
    EXPECT_NEAR(read.ploss[i], built.ploss[i], 3e-6) << i;
    EXPECT_NEAR(read.te[i], built.te[i], 5e-6 * built.te[i]) << i;
  }
}

class SolverState : public ::testing::Test {
 protected:
  void SetUp() override { zero_state_blocks(); }
  void TearDown() override {
    close_all_units();
    zero_state_blocks();
  }
  ScratchDir dir_;
};

}  // namespace duvo::test
