// The per-step routines of the heavy-species subsystem: the mobility and
// diffusion tensors (against the classical magnetised drift-diffusion
// formulas with CODATA constants), the electrode charge count and the
// blocking-capacitor self-bias (charge conservation, the per-cycle limits),
// the current history, and the gas feed and pumping (upwind transport, the
// steady state of the global model, the mass balance of the outlets).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "chem/fluid_step.h"
#include "kin/kinetics_setup.h"
#include "kin_fixture.h"
#include "potential_arrays.h"
#include "work_maxwell.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workjexr7.h"
#include "workkin.h"
#include "workservices.h"
#include "worktarsel.h"

namespace duvo {
namespace {

// CODATA 2018.
constexpr double kCharge = 1.602176634e-19;      // C
constexpr double kElectronMass = 9.1093837e-31;  // kg
constexpr double kAmu = 1.66053907e-27;          // kg
constexpr double kPi = 3.14159265358979;

// Mobility e/(m nu) in cm^2/(V s) and the cyclotron frequency e B / m in
// rad/s for B in gauss.
double mobility(double mass, double nu) { return kCharge / (mass * nu) * 1e4; }
double cyclotron(double mass, double gauss) { return kCharge * gauss * 1e-4 / mass; }

// A 4 x 3 plasma zone with electrons (1), an argon ion (2) and argon (3).
class FluidStep : public ::testing::Test {
 protected:
  void SetUp() override {
    test::hand_zone({"....", "....", "...."}, "M");
    workjexi4.ISNUM = 3;
    workservicesi1.IESPEC = 1;
    const char* names[] = {"E", "AR^", "AR"};
    const int charges[] = {-1, 1, 0};
    const float masses[] = {5.455e-4f, 40.0f, 40.0f};
    for (int k = 1; k <= 3; ++k) {
      workjexc1.SPNAME(k) = names[k - 1];
      workjexi1.ICHARGE(k) = charges[k - 1];
      workjexr6.SPMASS(k) = masses[k - 1];
    }
    workjexr2.TT0 = 1.0e10f;
    workjexr4.FACANOM = 5.0e-6f;
    workkin1.DRUNIF = workkin1.DZUNIF = 1.0f;
    workjexi2.ITER = 1;
    each_node([](int i, int j) {
      workchemd3.DEN(i, j, 1) = workchemd3.DEN(i, j, 2) = 1e10;
      workchemd3.DEN(i, j, 3) = 1e14;
      workglobal.TEKIN(i, j) = 3.0f;
      workchemd3.COLFREQ_SP(i, j, 1) = 1e9;
      workchemd3.COLFREQ_SP(i, j, 2) = 1e7;
      workcfgas.TSPEC(i, j, 2) = 300.0;
    });
    workchemr1.REGK(1, 2) = 1000.0f;
    workchemr1.REGD(1, 2) = 25.0f;
  }
  void TearDown() override { zero_state_blocks(); }
  static void each_node(const std::function<void(int, int)>& f) {
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) f(i, j);
  }
  // A uniform static field (gauss) and the electron cyclotron frequency the
  // kinetics set-up derives from it.
  static void field(float br, float bz, float bt) {
    workjexi2.IBFIELD = 1;
    each_node([&](int i, int j) {
      worktarselr1.BRS(i, j) = br;
      worktarselr1.BZS(i, j) = bz;
      workjexr2.BT(i, j) = bt;
      workchemr1.WCEKIN(i, j) = 17585070.0f * std::sqrt(br * br + bz * bz + bt * bt);
    });
  }
  test::ScratchDir dir_;
};

// Unmagnetised electrons: mu = e/(m nu), D = mu Te; the mesh limit caps D at
// the cell size times the quarter mean thermal speed sqrt(8 e Te/(pi m))/4
// and keeps mu = D/Te, the unlimited mobility staying in XMOBZ0. Ions: the
// region values, drift heating negligible for TT0 = 1e10 K.
TEST_F(FluidStep, ElectronMobilityDiffusionAndMeshLimit) {
  workjexi4.IMESHLIMIT = 0;
  pvupdate();
  const auto& g = workchemr1;
  const double mu = mobility(kElectronMass, 1e9);
  EXPECT_NEAR(g.XMOBZ(2, 2, 1) / mu, 1.0, 2e-3);
  EXPECT_NEAR(g.XMOBR(4, 3, 1) / mu, 1.0, 2e-3);
  EXPECT_FLOAT_EQ(g.DIFZ(2, 2, 1), g.XMOBZ(2, 2, 1) * 3.0f);
  EXPECT_FLOAT_EQ(g.XMOBZ(3, 1, 2), 1000.0f);
  EXPECT_FLOAT_EQ(g.DIFR(3, 1, 2), 25.0f);

  workjexi4.IMESHLIMIT = 1;
  workkin1.DZUNIF = 0.01f;
  pvupdate();
  const double quarter_speed = std::sqrt(8.0 * kCharge * 3.0 / (kPi * kElectronMass)) / 4.0 * 100.0;  // cm/s
  EXPECT_NEAR(g.DIFZ(2, 2, 1) / (0.01 * quarter_speed), 1.0, 3e-3);
  EXPECT_FLOAT_EQ(g.XMOBZ(2, 2, 1), g.DIFZ(2, 2, 1) / 3.0f);
  EXPECT_NEAR(g.XMOBZ0(2, 2, 1) / mu, 1.0, 2e-3);
  EXPECT_NEAR(g.XMOBR(2, 2, 1) / mu, 1.0, 2e-3);  // the radial cell (1 cm) does not limit
}

// Electrons in a static field: along B the mobility is unchanged, across it
// mu / (1 + h^2) with h = omega_c / nu, and an azimuthal field gives the
// Hall mobilities +-mu h / (1 + h^2); a weak collision frequency is raised so
// that the factor never falls below FACANOM.
TEST_F(FluidStep, MagnetisedElectrons) {
  const double nu = 1e8;
  each_node([&](int i, int j) { workchemd3.COLFREQ_SP(i, j, 1) = nu; });
  workjexi4.IMESHLIMIT = 0;
  const double mu = mobility(kElectronMass, nu);
  const double h = cyclotron(kElectronMass, 10.0) / nu;
  const auto& g = workchemr1;

  field(0.0f, 10.0f, 0.0f);
  pvupdate();
  EXPECT_NEAR(g.XMOBZ(2, 2, 1) / mu, 1.0, 5e-3);
  EXPECT_NEAR(g.XMOBR(2, 2, 1) / (mu / (1 + h * h)), 1.0, 5e-3);
  EXPECT_NEAR(g.DIFR(2, 2, 1) / (3.0 * mu / (1 + h * h)), 1.0, 5e-3);
  EXPECT_NEAR(g.XMOBXZ(2, 2, 1), 0.0, 1e-6 * mu);

  field(0.0f, 0.0f, 10.0f);
  pvupdate();
  for (const float v : {g.XMOBZ(3, 2, 1), g.XMOBR(3, 2, 1)}) EXPECT_NEAR(v / (mu / (1 + h * h)), 1.0, 5e-3);
  EXPECT_NEAR(g.XMOBXZ(3, 2, 1) / (mu * h / (1 + h * h)), 1.0, 5e-3);
  EXPECT_NEAR(g.XMOBXR(3, 2, 1) / (-mu * h / (1 + h * h)), 1.0, 5e-3);
  EXPECT_NEAR(g.DIFXZ(3, 2, 1) / (3.0 * mu * h / (1 + h * h)), 1.0, 5e-3);

  // The full-wave azimuthal field alone acts like the static one, and the
  // cross terms on the axis column are 0.
  field(0.0f, 0.0f, 0.0f);
  workjexi2.IBFIELD = 0;
  workkini1.IMAXWELL_ON = 1;
  for (int j = 0; j <= 4; ++j)
    for (int i = 0; i <= 5; ++i) work_maxwelldp1.BTHETA_MAXWELL(i, j) = 10.0;
  pvupdate();
  EXPECT_NEAR(workchemr1.WCEKIN(3, 2) / cyclotron(kElectronMass, 10.0), 1.0, 2e-3);
  EXPECT_NEAR(g.XMOBXZ(3, 2, 1) / (mu * h / (1 + h * h)), 1.0, 5e-3);
  EXPECT_EQ(g.XMOBXZ(1, 2, 1), 0.0f);
  EXPECT_EQ(g.DIFXR(1, 2, 1), 0.0f);
  workkini1.IMAXWELL_ON = 0;

  each_node([&](int i, int j) { workchemd3.COLFREQ_SP(i, j, 1) = 1e3; });
  field(0.0f, 1000.0f, 0.0f);
  pvupdate();
  EXPECT_NEAR(workchemr1.TFACR(2, 2, 1) / workjexr4.FACANOM, 1.0, 1e-4);
}

// Ions in a static field while their momentum equations are off: the
// perpendicular mobility falls by 1 + (e B / (M nu))^2; from IMOM on only
// the electrons are magnetised.
TEST_F(FluidStep, MagnetisedIonsUntilTheirMomentumEquations) {
  field(0.0f, 2000.0f, 0.0f);
  each_node([](int i, int j) { workchemd3.COLFREQ_SP(i, j, 2) = 1e5; });
  workjexi4.IMESHLIMIT = 0;
  pvupdate();
  // Within the code's rounded constants (1.67e-24 g per amu).
  const double x = cyclotron(40.0 * kAmu, 2000.0) / 1e5;
  EXPECT_NEAR(workchemr1.XMOBR(2, 2, 2) / (1000.0 / (1 + x * x)), 1.0, 2e-2);
  EXPECT_NEAR(workchemr1.XMOBZ(2, 2, 2), 1000.0f, 0.1f);

  workjexi2.IMOM = 1;
  pvupdate();
  EXPECT_FLOAT_EQ(workchemr1.XMOBR(2, 2, 2), 1000.0f);
  const double he = cyclotron(kElectronMass, 2000.0) / 1e9;
  EXPECT_NEAR(workchemr1.XMOBR(2, 2, 1) / (mobility(kElectronMass, 1e9) / (1 + he * he)), 1.0, 5e-3);
}

// Averaged-electron mode: the collision frequency becomes its density- and
// volume-weighted plasma mean; every electron takes the mean diffusion
// coefficient and the mobility D-mean / Te-mean (Einstein relation of the
// averages, from the nodes' own mobilities). With no electrons in the plasma the mean is undefined: the call
// uses the per-node coefficients and keeps the previous averages, no NaN.
TEST_F(FluidStep, AveragedElectronsAndNoElectrons) {
  workjexi4.IAVETE = 1;
  workjexi4.IMESHLIMIT = 0;
  double sw = 0.0, snu = 0.0, ste = 0.0, sd = 0.0;
  each_node([&](int i, int j) {
    const double n = 1e9 * i, nu = 1e8 * (i + j), te = 1.0 + j;
    workchemd3.DEN(i, j, 1) = n;
    workchemd3.COLFREQ_SP(i, j, 1) = nu;
    workglobal.TEKIN(i, j) = static_cast<float>(te);
    sw += n, snu += n * nu, ste += n * te, sd += n * te * mobility(kElectronMass, nu);
  });
  pvupdate();
  const double nubar = snu / sw;
  EXPECT_NEAR(workchemd3.COLFREQ_SP(4, 3, 1) / nubar, 1.0, 1e-6);
  EXPECT_NEAR(workchemr1.TEAVE / (ste / sw), 1.0, 1e-6);
  each_node([&](int i, int j) {
    EXPECT_NEAR(workchemr1.XMOBZ(i, j, 1) / (sd / ste), 1.0, 2e-3);
    EXPECT_NEAR(workchemr1.DIFZ(i, j, 1) / (sd / sw), 1.0, 2e-3);
  });

  const float teave = workchemr1.TEAVE;
  each_node([&](int i, int j) {
    workchemd3.DEN(i, j, 1) = 0.0;
    workchemd3.COLFREQ_SP(i, j, 1) = 2e9;
  });
  pvupdate();
  EXPECT_EQ(workchemr1.TEAVE, teave);
  each_node([&](int i, int j) {
    EXPECT_FLOAT_EQ(workchemd3.COLFREQ_SP(i, j, 1), 2e9);
    EXPECT_NEAR(workchemr1.XMOBZ(i, j, 1) / (1.7563e15 / 2e9), 1.0, 1e-5);
  });
}

// Boundary copies: the destination node takes the source node's
// coefficients, for ions and electrons.
TEST_F(FluidStep, CoefficientCopies) {
  workchemd3.COLFREQ_SP(3, 2, 1) = 4e9;
  workkini1.NCOPY = 1;
  const int copy[] = {1, 1, 3, 2};
  for (int c = 1; c <= 4; ++c) workkini1.ICOPY(c, 1) = copy[c - 1];
  pvupdate();
  for (int k : {1, 2}) {
    EXPECT_EQ(workchemr1.XMOBZ(1, 1, k), workchemr1.XMOBZ(3, 2, k));
    EXPECT_EQ(workchemr1.DIFR(1, 1, k), workchemr1.DIFR(3, 2, k));
  }
  EXPECT_NE(workchemr1.XMOBZ(1, 1, 1), workchemr1.XMOBZ(2, 1, 1));
}

// ---------------------------------------------------------------------------
// Electrode bias.

// The self-bias of one cycle: free within 10 % of VRFBIAS, else exactly 10 %
// further; never beyond 95 %, the charge rescaled so that Q / C is the bias.
TEST(SelfBias, LimitsOfOneCycle) {
  struct Case {
    double v, vold, expected;
  };
  const double L = 100.0, step = static_cast<double>(0.1f) * L;
  const std::vector<Case> cases{
      {5.0, 0.0, 5.0}, {30.0, 0.0, step}, {-30.0, 0.0, -step}, {99.0, 90.0, 95.0}, {-120.0, -94.0, -95.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    const float C = 1e-9f;
    double Q = c.v * C;
    const double V = self_bias_step(Q, C, c.vold, L);
    EXPECT_NEAR(V, c.expected, 1e-9);
    EXPECT_NEAR(Q / C, V, 1e-6);
  }
}

// A grounded-wall chamber with an RF-biased electrode S across the bottom.
class Bias : public ::testing::Test {
 protected:
  void SetUp() override {
    test::hand_zone({"MMMMMM", "M....M", "M....M", "MSSSSM"}, "MS");
    workjexi2.IMETALS = 1;
    workjexc3.CMETAL(1) = "S";
    workkini1.IMETMAT(1) = 2;
    workkini2.IMATMET(2) = 1;
    workjexi3.IBIAS(1) = 1;
    workjexi3.IETRODEM(1) = 1;
    workkini2.IETRODEMAT(2) = 1;
    workjexr5.CAPMIN(1) = workjexr5.CAPMAX(1) = 1e-9f;
    workjexi2.IRIE = 1;
    workjexi2.ITER = 1;
    ASSERT_EQ(test::run_step(initbias).status, 0);
    const auto& i2 = workjexi2;
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
      for (int i = 0; i <= i2.IRMAX; ++i) {
        const int m = workjexi3.IMESH(std::max(i, 1), j);
        workkini1.IMATCELL(i, j) = m;
        workkini1.IHOLDNODE(i, j) = m == 0 ? 0 : 1;
        workkini1.IPOTNODE(i, j) = 1 - workkini1.IHOLDNODE(i, j);
        workkind2.PHI(i, j) = 7.0;
        workjexr2.AREAZ(i, j) = 2.0f;
      }
    workkind3.DTSTEP = 1e-8;
    workjexd1.FREQ = 1e8;  // one step per RF cycle
    workkind2.VRFBIAS(1) = 1000.0;
  }
  void TearDown() override { zero_state_blocks(); }
  // A conduction current density J (A/cm^2) from the electrode into the
  // plasma, through the faces above it.
  static void current(double J) {
    for (int i = 2; i <= 5; ++i) workpotential.QFLUXZ(i, 1) = J / 8.85e-14;
  }
  static double electrode_area() {
    double a = 0.0;
    for (int l = 1; l <= workkini1.NBIASLOCS(4, 2); ++l) a += 2.0;
    return a;
  }
  test::ScratchDir dir_;
};

// Charge conservation: the electrode collects -J A dt when the current
// density J leaves it; with one capacitor the cycle's charge moves into the
// capacitor and the electrode nodes take the bias Q / C, the plasma nodes
// keep their potential. A steady current drives the bias by 10 % of VRFBIAS
// per cycle until it is held at 95 %.
TEST_F(Bias, ChargeCountAndSelfBias) {
  ASSERT_EQ(workkini1.NBIASLOCS(4, 2), 4);
  const double J = 1.0;
  current(J);
  bc(workkind2.PHI);
  const double q = -J * electrode_area() * 1e-8;
  EXPECT_NEAR(workchemd1.QMAT(2) / q, 1.0, 1e-9);
  EXPECT_NEAR(workchemp1.QBIAS(1) / q, 1.0, 1e-6);
  EXPECT_NEAR(workchemp1.VDCBIAS(1), q / 1e-9, 1e-3);
  EXPECT_NEAR(workkind2.PHI(2, 1), q / 1e-9, 1e-3);
  EXPECT_EQ(workkind2.PHI(2, 2), 7.0);

  current(100.0);
  std::vector<double> bias;
  for (int c = 0; c < 12; ++c) {
    bc(workkind2.PHI);
    bias.push_back(workchemp1.VDCBIAS(1));
  }
  const double step = static_cast<double>(0.1f) * 1000.0;
  for (std::size_t c = 0; c < bias.size(); ++c)
    EXPECT_NEAR(bias[c], std::max(q / 1e-9 - step * static_cast<double>(c + 1), -950.0), 1e-3) << c;
  EXPECT_NEAR(workchemp1.QBIAS(1) / workchemp1.CAPBIAS(1), -950.0, 1e-6);
}

// Before the bias starts every metal node gets 0 V; without the bias model
// the metals hold VRFM; with INOPLASMA = 1 nothing changes.
TEST_F(Bias, PotentialsWithoutRunningBias) {
  struct Case {
    const char* name;
    std::function<void()> options;
    double metal;
  };
  const std::vector<Case> cases{
      {"bias from iteration 5", [] { workjexi2.IRIE = 5, workjexi2.ITER = 3; }, 0.0},
      {"no bias model", [] { workjexi2.IRIE = 0, workjexd1.VRFM(1) = 150.0; }, 150.0},
      {"no plasma", [] { workjexi2.INOPLASMA = 1; }, 7.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.options();
    bc(workkind2.PHI);
    EXPECT_EQ(workkind2.PHI(3, 1), c.metal);
    EXPECT_EQ(workkind2.PHI(3, 2), 7.0);
  }
}

// The history holds 200000 samples in one call: the 200000th is recorded,
// the next one writes the notice once to the report, later ones nothing.
TEST_F(Bias, CurrentHistoryOverflow) {
  workjexd1.FREQ = 0.0;  // no cycle end
  workkind3.TBIASAVE = -1.0;
  workchemp1.IFT_COUNTER = IFTDIM - 1;
  workchemd1.THIST(IFTDIM - 1) = 1.0;
  current(1.0);
  const test::StepRun r = test::run_step([] {
    for (int s = 0; s < 3; ++s) bc(workkind2.PHI);
  });
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(workchemp1.IFT_COUNTER, IFTDIM + 2);
  EXPECT_DOUBLE_EQ(workchemd1.THIST(IFTDIM), 1.0 + 1e-8);
  EXPECT_NEAR(workchemd1.CURHIST(IFTDIM, 0), -electrode_area(), 1e-9);
  EXPECT_TRUE(test::has_block(r.report, {"", "", "****ERROR****", "     IFT_COUNTER > IFTDIM = 200001",
                                         "     Increase IFTDIM, rewrite JEXBIG.MAC,",
                                         "     JEXA.MAC and recompile...Code is",
                                         "     continuing execution without calculation",
                                         "     of Fourier components of current."}))
      << r.report;
  EXPECT_EQ(r.report.find("IFTDIM ="), r.report.rfind("IFTDIM ="));
  EXPECT_EQ(r.terminal, "");
}

// A call's current history starts afresh: clearing it empties every row the
// last call wrote (the sum column too, which bc adds to), so a shorter second
// record holds its own currents, -J A per step, and nothing of the first.
TEST_F(Bias, ClearedCurrentHistoryHoldsOnlyTheNextCall) {
  workjexd1.FREQ = 0.0;  // no cycle end
  workkind3.TBIASAVE = -1.0;
  const double dt = workkind3.DTSTEP, area = electrode_area();
  current(1.0);
  for (int s = 0; s < 3; ++s) bc(workkind2.PHI);
  ASSERT_EQ(workchemp1.IFT_COUNTER, 3);
  ASSERT_NEAR(workchemd1.CURHIST(3, 0), -area, 1e-9);

  clear_current_history();
  EXPECT_EQ(workchemp1.IFT_COUNTER, 0);
  EXPECT_EQ(workchemp1.NBIASPTS, 0);
  EXPECT_EQ(workchemd1.THIST_START, 0.0);
  for (int p = 0; p <= 3; ++p) EXPECT_EQ(workchemd1.THIST(p), 0.0) << p;
  for (int p = 1; p <= 3; ++p)
    for (int c = 0; c <= 16; ++c) EXPECT_EQ(workchemd1.CURHIST(p, c), 0.0) << p << " " << c;

  current(2.0);
  for (int s = 0; s < 2; ++s) bc(workkind2.PHI);
  EXPECT_EQ(workchemp1.IFT_COUNTER, 2);
  for (int p = 1; p <= 2; ++p) {
    EXPECT_DOUBLE_EQ(workchemd1.THIST(p), p * dt) << p;
    EXPECT_NEAR(workchemd1.CURHIST(p, 0), -2.0 * area, 1e-9) << p;
    EXPECT_NEAR(workchemd1.CURHIST(p, 2), -2.0 * area, 1e-9) << p;
  }
  EXPECT_EQ(workchemd1.THIST(3), 0.0);
  EXPECT_EQ(workchemd1.CURHIST(3, 0), 0.0);
}

// The electrode S driven by a sinusoid over three periods of 300 steps, as a
// biased metal and as a coil, into a plasma that answers the potential each
// step's solve holds (the one the previous call left on the electrode
// nodes) as a lossless capacitor or as a resistor: the source's mean power
// is 0 for the capacitor (its charge energy returns each period) and
// V^2 / 2R for the resistor. The voltage of the call's own time, one and a
// half steps after the mean of the two solves that moved the charge, gave
// the capacitor 1.5 w dt times its reactive power.
TEST_F(Bias, SourcePowerIsTheChargeTimesTheVoltageItsSolvesHeld) {
  constexpr double kF = 1.0e6, kV = 100.0, kG = 1.0e-3;  // Hz, V, S/cm^2 of each face (2 cm^2)
  constexpr int kSteps = 900;
  for (const bool coil : {false, true})
    for (const bool resistive : {false, true}) {
      SCOPED_TRACE(std::string(coil ? "coil" : "metal") + (resistive ? ", resistor" : ", capacitor"));
      SetUp();
      workjexd1.FREQ = kF;
      workjexr7.EPSRM.fill(1.0f);
      workjexi4.IDISPCUR = 1;
      workkind3.TBIASAVE = -1.0;
      workkind3.TCOILSTART = -1.0;
      workchemp1.CAPBIAS(1) = 1.0e-3f;
      if (coil) {
        workjexi2.IRIE = -1;
        workjexi2.IMETALS = 0;
        workkini2.IMATMET(2) = 0;
        workkini2.NBIASMET = 0;
        workjexi2.ICOILS = 1;
        workkini1.ICOILMAT(1) = 2;
        workjexd1.VRFCOIL(1) = kV;
        workjexd1.FREQC(1) = kF;
      } else {
        workjexd1.VRFM(1) = kV;
        workjexd1.FREQM(1) = kF;
      }
      for (int i = 2; i <= 5; ++i) workkind2.PHI(i, 1) = 0.0;
      const double dt = 1.0 / (300.0 * kF);
      for (int k = 1; k <= kSteps; ++k) {
        const double V = workkind2.PHI(2, 1);
        for (int i = 2; i <= 5; ++i) {
          workglobal.EZFACE_OLD(i, 1) = workpotential.EFZ(i, 1);
          workpotential.EFZ(i, 1) = V;  // across 1 cm of vacuum
          workpotential.QFLUXZ(i, 1) = resistive ? kG * V / 8.85e-14 : 0.0;
        }
        workkind3.DTSTEP = dt;
        bc(workkind2.PHI);
        workkind3.TCALL += dt;
      }
      const double P = coil ? workchemp1.PCOILACC(1) / workchemd1.TCOILAVE : workchemp1.PMETALACC(1) / workchemd1.TAVE;
      const double area = electrode_area();
      if (resistive) {
        EXPECT_NEAR(P, area * kG * kV * kV / 2.0, 1e-3 * area * kG * kV * kV / 2.0);
      } else {
        const double reactive = 2.0 * std::numbers::pi * kF * 8.85e-14 * area * kV * kV / 2.0;
        EXPECT_LT(std::abs(P), 1e-3 * reactive) << P;
      }
    }
}

// ---------------------------------------------------------------------------
// Gas feed and pumping.

class GasFlow : public FluidStep {
 protected:
  void SetUp() override {
    FluidStep::SetUp();
    workjexi5.ITRANSP(3) = 1;  // argon follows the gas flow
    workjexi2.IREGIONSC = 1;
  }
  static double flux_z(int i, int j) { return workfluidcircuit.FLUXZ(i, j, 3); }
  // The fluid step hands flow its own face fluxes.
  static void flow() { duvo::flow(workfluidcircuit.FLUXR, workfluidcircuit.FLUXZ); }
};

// Models outside 1..4 change nothing; model 1 carries the density with the
// upwind cell's velocity and never touches the last column and row.
TEST_F(GasFlow, PrescribedVelocityIsUpwind) {
  for (int model : {0, 5}) {
    workjexi4.IFLOW = model;
    flow();
    EXPECT_EQ(flux_z(2, 1), 0.0);
  }
  workjexi4.IFLOW = 1;
  workjexr5.FLOWFAC = 1.0f;
  each_node([](int i, int j) {
    workchemd3.DEN(i, j, 3) = 1e14 * j;
    workjexr6.FLOWV2(i, j) = i <= 2 ? 100.0f : -100.0f;  // up on the left, down on the right
  });
  flow();
  EXPECT_DOUBLE_EQ(flux_z(1, 1), 100.0 * 1e14);   // from the cell below the face
  EXPECT_DOUBLE_EQ(flux_z(3, 1), -100.0 * 2e14);  // from the cell above it
  EXPECT_EQ(flux_z(4, 1), 0.0);
  EXPECT_EQ(flux_z(1, 3), 0.0);
  EXPECT_EQ(workfluidcircuit.FLUXZ(1, 1, 2), 0.0);  // ions are not carried
}

// Model 2: each call injects the feed at the gas density and pumps a
// fraction s of the density; repeated calls reach the fixed point
// n* = N f s (1 - s) / s of n -> (n + N f s)(1 - s).
TEST_F(GasFlow, GlobalFeedAndPumpSteadyState) {
  workjexi4.IFLOW = 2;
  workjexr5.XMULTDTN = 1.0f;
  workkind3.DTNEUT = 1e-4;
  workkind2.TAUIN = workkind2.TAU = 1e-2;
  workkin2.DENGASREG(1) = 3.2e15f;
  workkin2.FLOWFRAC(3, 1) = 0.5f;
  for (int c = 0; c < 3000; ++c) flow();
  const double s = 1e-2, N = 3.2e15f;
  EXPECT_NEAR(workchemd3.DEN(2, 2, 3) / (N * 0.5 * (1 - s)), 1.0, 1e-6);
  EXPECT_EQ(workchemd3.DEN(2, 2, 2), 1e10);
}

// Models 3 and 4: the inlet faces add their feed (and carry exactly it from
// NMOM on); the outlet's factor makes the mass it pumps on the next call
// equal the mass fed to it; an outlet that pumps nothing gets factor 1.
TEST_F(GasFlow, InletsAndOutletMassBalance) {
  workjexi4.IFLOW = 3;
  workjexi4.IPRESSTYPE = 2;
  auto& k2 = workkin2;
  k2.INFLUXZ(2, 1, 3) = 5e15f;    // inlet face
  k2.PUMPFLUXR(3, 2) = 1e16f;     // outlet face towards i + 1
  k2.PUMPAREAR(3, 2) = 4.0f;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) workkini1.IFLOWREGR(i, j) = workkini1.IFLOWREGZ(i, j) = 1;
  for (int k = 1; k <= 3; ++k) k2.PUMPFRAC(k) = 1.0f;
  workchemd3.FLOWFACREG(1) = 1.0;
  workkind1.REGFLOW(1) = 40.0 * 5e15 * 3.0;  // amu/s fed
  flow();
  const double feed = 5e15f;
  EXPECT_EQ(flux_z(2, 1), feed);
  const double share = 1e14 / (1.0 + 1e14);  // argon's share of the pumped density
  EXPECT_NEAR(workfluidcircuit.FLUXR(3, 2, 3) / (1e16 * share), 1.0, 1e-6);
  workfluidcircuit.FLUXR(3, 2, 3) = 0.0;
  flow();
  EXPECT_NEAR(40.0 * 4.0 * workfluidcircuit.FLUXR(3, 2, 3) / workkind1.REGFLOW(1), 1.0, 1e-6);

  workjexi2.NMOM = 1;
  workfluidcircuit.FLUXZ(2, 1, 3) = -3.0;
  flow();
  EXPECT_EQ(flux_z(2, 1), feed);

  workjexi4.IFLOW = 4;
  workchemd3.FLOWFACREG(1) = 0.3;
  flow();
  EXPECT_EQ(workchemd3.FLOWFACREG(1), 1.0);
}

}  // namespace
}  // namespace duvo
