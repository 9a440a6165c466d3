// Runs of the example chamber with a static magnetic field and with the
// microwave field solver, from the deck through the main program: the field
// solvers run and their results reach the electron and fluid modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <cstdio>
#include <string>
#include <vector>

#include "call_trace.h"
#include "run_fixture.h"
#include "tarsel/tensor_state.h"
#include "test_support.h"
#include "workjexd1.h"
#include "workjexr1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr2.h"
#include "workchem.h"
#include "workkin.h"
#include "worktarsel.h"
#include "workvok.h"
#include "workservices.h"

namespace duvo {
namespace {

// A direct-current winding on the chamber wall (material M: the side wall,
// the lid and the floor, one current sheet), scaled to `gauss` on the axis
// at mid-height.
void add_solenoid(int gauss) {
  test::edit_deck("&DATAIN_MODULES ITARSEL = 1,", "&DATAIN_MODULES ITARSEL = 1, IBFIELD = 1,");
  test::edit_deck("&DATAIN_MATERIAL IMETALS = 3,",
            "&DATAIN_MATERIAL IMETALS = 3, IMAGM = 1, CMAGM = 'M', CMAGTYPE = 'C', RMAGM = 1.0, BNORM = " +
                std::to_string(gauss) + ".0, BNORMR = 0.01, BNORMZ = 6.5,");
}

// The deck of the current directory run in-process: its status, error and
// terminal text, and the stand-ins it called (names, blank-separated).
struct RecordedRun {
  int status;
  std::string error, terminal, stand_ins;
};
RecordedRun run_recorded(const CallTraceRecorder& trace) {
  RecordedRun r;
  r.status = test::run_jex_in_place(r.error, &r.terminal);
  for (const auto& s : trace.stand_ins()) r.stand_ins += s + " ";
  return r;
}

// The winding at 100 G for three short iterations of the example: the field reaches
// the fluid module, whose electrons on the axis (where the field is axial)
// are magnetised across it by 1 / (1 + (w_ce / nu)^2), w_ce = e B / m_e,
// and move along it as without the field.
TEST(MagnetisedRun, SolenoidFieldMagnetisesTheElectrons) {
  test::ScratchDir dir;
  test::prepare_example();
  if (HasFatalFailure()) return;
  add_solenoid(100);
  test::set_deck_option("ITERATIONS", "3");
  test::shorten_fluid_calls();
  if (HasFatalFailure()) return;
  CallTraceRecorder trace;
  const RecordedRun run = run_recorded(trace);
  ASSERT_EQ(run.status, 0) << run.error << run.terminal;
  EXPECT_EQ(run.stand_ins, "");
  int calls = 0;
  for (const auto& c : trace.calls()) calls += c == "bfield";
  EXPECT_EQ(calls, 1);
  // The requested field on the axis at mid-height, axial there.
  const int jmid = static_cast<int>(0.999999f * 6.5f / workjexr2.DZ) + 1;
  EXPECT_NEAR(worktarselr3.BS(1, jmid), 100.0f, 0.1f);
  EXPECT_NEAR(std::abs(worktarselr1.BZS(1, jmid)), 100.0f, 0.1f);
  EXPECT_EQ(worktarselr1.BRS(1, jmid), 0.0f);
  // The electron transport factors on the axis through the plasma gap: the
  // cross-field factor over the along-field one is 1 / (1 + (w_ce / nu)^2)
  // with a collision frequency among those of the electrons in the plasma,
  // w_ce / nu well above 1.
  const int e = workservicesi1.IESPEC;
  ASSERT_GT(e, 0);
  double numin = 1.0e30, numax = 0.0;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i)
      if (workjexi1.IPLASMA(i, j) == 1) {
        numin = std::min(numin, workchemd3.COLFREQ_SP(i, j, e));
        numax = std::max(numax, workchemd3.COLFREQ_SP(i, j, e));
      }
  ASSERT_GT(numin, 0.0);
  int checked = 0;
  for (int j = 8; j <= 18; ++j) {
    if (workjexi1.IPLASMA(1, j) != 1) continue;
    const double wc = 1.75882e7 * std::abs(static_cast<double>(worktarselr1.BZS(1, j)));
    const double ratio = workchemr1.TFACR(1, j, e) / workchemr1.TFACZ(1, j, e);
    ASSERT_GT(ratio, 0.0);
    const double nu = wc / std::sqrt(1.0 / ratio - 1.0);  // the collision frequency the factor implies
    EXPECT_GT(wc / nu, 10.0) << "j " << j;
    EXPECT_GE(nu, 0.5 * numin) << "j " << j;
    EXPECT_LE(nu, 2.0 * numax) << "j " << j;
    ++checked;
  }
  EXPECT_GT(checked, 5);
}

// The example converged with the direct-current winding at 0 and 100 G on
// the axis: each run calls no stand-in, deposits the requested 300 W in its
// electrons within 1 % and loses as many ions through its boundary faces as
// it makes within 2 %. The axial field magnetises the electrons across it
// (w_ce / nu well above 1 at 100 G), so the ambipolar loss turns from the
// side wall to the end walls along the field: the share of the ions
// reaching the side wall falls.
TEST(MagnetisedRun, ConvergedSolenoidPlasmasKeepTheirBalancesAndLoseFewerIonsSideways) {
#ifdef DUVO_BOUNDS_CHECK
  GTEST_SKIP() << "two converged runs: the short magnetised run covers the sanitizers";
#endif
  const int fields[] = {0, 100};
  double side_share[2] = {0.0, 0.0};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(fields[k]);
    test::ScratchDir dir;
    test::prepare_example();
    if (HasFatalFailure()) return;
    if (fields[k] > 0) add_solenoid(fields[k]);
    test::set_deck_option("CONVERGE", "1.0E-3");
    test::set_deck_option("ITERATIONS", "80");
    if (HasFatalFailure()) return;
    CallTraceRecorder trace;
    const RecordedRun run = run_recorded(trace);
    ASSERT_EQ(run.status, 0) << run.error << run.terminal;
    EXPECT_EQ(run.stand_ins, "");
    bool converged = false;
    double collisional = 0.0;
    for (const auto& l : test::read_lines("jex.out")) {
      converged |= l.find("DUVO IS ENDING BASED ON GLOBAL CONVERGENCE") != std::string::npos;
      if (l.rfind("     J x E (COLLISIONAL) FROM KINETICS", 0) == 0) collisional = std::stod(l.substr(40));
    }
    EXPECT_TRUE(converged);
    EXPECT_NEAR(collisional, 300.0, 3.0);
    const test::IonLoss ions = test::ion_loss();
    ASSERT_GT(ions.produced, 0.0);
    EXPECT_NEAR(ions.lost, ions.produced, 0.02 * ions.produced);
    side_share[k] = ions.radial / ions.lost;
  }
  EXPECT_LT(side_share[1], 0.9 * side_share[0]) << "side-wall share " << side_share[0] << " at 0 G, "
                                               << side_share[1] << " at 100 G";
}

// Peak electron density and the density-weighted electron temperature of
// the plasma left by an in-process run.
struct PlasmaFigures {
  double ne_peak = 0.0, te_bulk = 0.0;
};
PlasmaFigures plasma_figures() {
  PlasmaFigures f;
  const int e = workservicesi1.IESPEC;
  double sum = 0.0, weighted = 0.0;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) {
      if (workjexi1.IPLASMA(i, j) != 1) continue;
      const double n = workjexr1.DENS(i, j, e);
      f.ne_peak = std::max(f.ne_peak, n);
      sum += n;
      weighted += n * vok_electron_temperature.TEFL(i, j);
    }
  f.te_bulk = sum > 0.0 ? weighted / sum : 0.0;
  return f;
}

// The electrons' share of the field power (W): the plasma power density the
// field solver hands to the electron energy equation, over the plasma.
double plasma_field_power() {
  double p = 0.0;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) p += worktarselr3.POWPLASTOT(i, j) * workjexr2.VOLC(i, j);
  return p;
}

// The tensor field solver in the example with the 100 G winding, for three
// short iterations, by conjugate gradients (with and without the
// electrostatic correction from iteration 2) and by relaxation: it runs
// every iteration in place of the scalar solver, its three components
// couple in the magnetised plasma, and the power it hands to the electrons
// is the request.
TEST(TensorFieldRun, MagnetisedExampleRunsThroughTheTensorSolver) {
  struct Method {
    int sparse, electrostatic;
  };
#ifdef DUVO_BOUNDS_CHECK
  const Method methods[] = {{1, 0}, {1, 2}};  // under the sanitizers the relaxation's own tests cover it
#else
  const Method methods[] = {{1, 0}, {1, 2}, {0, 0}};
#endif
  for (const Method& m : methods) {
    const int method = m.sparse;
    SCOPED_TRACE(method);
    SCOPED_TRACE(m.electrostatic);
    test::ScratchDir dir;
    test::prepare_example();
    if (HasFatalFailure()) return;
    add_solenoid(100);
    test::edit_deck("ITARSEL = 1,", "ITARSEL = 0, ITARSEL_TENSOR = 1,");
    test::edit_deck("&DATAIN_MODELS ITEVOK = 2,", "&DATAIN_MODELS ITEVOK = 2, ISPARSE = " + std::to_string(method) +
                                                      ", IEF_STATIC = " + std::to_string(m.electrostatic) + ",");
    test::set_deck_option("ITERATIONS", "3");
    test::shorten_fluid_calls();
    if (HasFatalFailure()) return;
    CallTraceRecorder trace;
    const RecordedRun run = run_recorded(trace);
    ASSERT_EQ(run.status, 0) << run.error << run.terminal;
    EXPECT_EQ(run.stand_ins, "");
    int tensor = 0, scalar = 0;
    for (const auto& c : trace.calls()) {
      tensor += c == "tarsel_tensor";
      scalar += c == "tarsel";
    }
    EXPECT_EQ(tensor, 3);
    EXPECT_EQ(scalar, 0);
    EXPECT_NEAR(plasma_field_power(), 300.0, 3.0);
    float er = 0.0f, eth = 0.0f, bth = 0.0f;
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) {
        er = std::max(er, worktarselr1.ERAMP(i, j, 1));
        eth = std::max(eth, worktarselr1.ETHAMP(i, j, 1));
        bth = std::max(bth, worktarselr1.BTHAMP(i, j, 1));
      }
    EXPECT_GT(er, 1e-3f * eth);
    EXPECT_GT(bth, 0.0f);
    if (m.electrostatic > 0) {
      EXPECT_EQ(tensor_saved.PASSES_SPARSE, 10);
    }
  }
}

// Without a static field the tensor solver's run follows the scalar
// solver's: three short iterations of the example both ways leave the same
// plasma (the two solve one equation; the converged runs agree as well, see
// the example's README).
TEST(TensorFieldRun, UnmagnetisedExampleFollowsTheScalarSolver) {
  PlasmaFigures f[2];
  for (int tensor : {0, 1}) {
    SCOPED_TRACE(tensor);
    test::ScratchDir dir;
    test::prepare_example();
    if (HasFatalFailure()) return;
    if (tensor == 1) test::edit_deck("ITARSEL = 1,", "ITARSEL = 0, ITARSEL_TENSOR = 1,");
    test::set_deck_option("ITERATIONS", "3");
    test::shorten_fluid_calls();
    if (HasFatalFailure()) return;
    CallTraceRecorder trace;
    const RecordedRun run = run_recorded(trace);
    ASSERT_EQ(run.status, 0) << run.error << run.terminal;
    EXPECT_EQ(run.stand_ins, "");
    // The tensor power is that of the solver's own conductivity; the scalar
    // one is recomputed from the electron modules' newer conductivity.
    if (tensor == 1) {
      EXPECT_NEAR(plasma_field_power(), 300.0, 3.0);
    }
    f[tensor] = plasma_figures();
  }
  EXPECT_NEAR(f[1].ne_peak, f[0].ne_peak, 1e-3 * f[0].ne_peak);
  EXPECT_NEAR(f[1].te_bulk, f[0].te_bulk, 1e-3 * f[0].te_bulk);
}

// The example chamber fed by a 2.45 GHz microwave instead of the coil, for
// three short iterations: the region above the window (material A, r = 0..15
// cm) is the waveguide of the TE01 mode, whose cut-off there (1.2 GHz) lies
// below the drive. The solver runs every iteration, and the power it leaves
// for the electrons is the requested power.
TEST(MicrowaveRun, WaveguideFedArgonPlasma) {
  test::ScratchDir dir;
  test::prepare_example();
  if (HasFatalFailure()) return;
  test::edit_deck("&DATAIN_MODULES ITARSEL = 1,", "&DATAIN_MODULES ITARSEL = 0, IMICW = 1,");
  test::edit_deck("&DATAIN_KIN", "&DATAIN_MICROWAVE IMWSOURCE = 1, CMWSOURCE = 'A', FREQMW = 2.45E9, PERCENTC = 0.3,\n"
                           "    NMODE = 1 /\n &DATAIN_KIN");
  test::set_deck_option("ITERATIONS", "3");
  test::shorten_fluid_calls();
  if (HasFatalFailure()) return;
  CallTraceRecorder trace;
  const RecordedRun run = run_recorded(trace);
  ASSERT_EQ(run.status, 0) << run.error << run.terminal;
  EXPECT_EQ(run.stand_ins, "");
  int tarsel = 0, microwave = 0;
  for (const auto& c : trace.calls()) {
    tarsel += c == "tarsel";
    microwave += c == "microwave";
  }
  EXPECT_EQ(tarsel, 0);
  EXPECT_EQ(microwave, 3);
  // The deposited power of the last field is the requested power, and the
  // report's J x E line shows it.
  double p = 0.0;
  for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
    for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i)
      p += static_cast<double>(worktarselr3.POWCELLTOT(i, j)) * workjexr2.VOLC(i, j);
  EXPECT_NEAR(p, 300.0, 0.01 * 300.0);
  EXPECT_NEAR(worktarselr5.PREQTOT, 300.0f, 1.0e-3f);
  double jxe = 0.0;
  std::string seen;
  for (const auto& l : test::read_lines("jex.out"))
    if (l.find("J x E FROM TARSEL") != std::string::npos) {
      seen += l + "\n";
      jxe = std::stod(l.substr(l.find("TARSEL") + 6));
    }
  EXPECT_NEAR(jxe, 300.0, 0.01 * 300.0) << seen;
}

// Runs the example `name` in the current directory in-process for two
// short iterations, its deck first changed by `edit`; a test failure when it
// does not end with status 0.
void run_short_example(const std::string& name, const std::function<void()>& edit) {
  test::prepare_example(name);
  if (::testing::Test::HasFatalFailure()) return;
  edit();
  test::set_deck_option("ITERATIONS", "2");
  test::shorten_fluid_calls();
  if (::testing::Test::HasFatalFailure()) return;
  CallTraceRecorder trace;
  const RecordedRun run = run_recorded(trace);
  ASSERT_EQ(run.status, 0) << run.error << run.terminal;
}

// The number after the last `label` in jex.out (NaN when there is none).
double last_report_value(const std::vector<std::string>& report, const std::string& label) {
  double v = std::nan("");
  for (const auto& l : report) {
    const auto at = l.find(label);
    if (at != std::string::npos) v = std::stod(l.substr(at + label.size()));
  }
  return v;
}

// The antenna circuit's report of the last iteration read back from jex.out
// and checked line against line: the generator's forward power is what it
// delivers plus what comes back, the reflected part is the reflection
// coefficient's; what it delivers is the plasma's power and the losses; the
// coil's loss is RCOIL I^2 / 2 at the coil current of the rows; the plasma's
// power is the field's (300 W requested); the iteration block gives the same
// coil current as RMS. Returns the report.
std::vector<std::string> check_circuit_report(int turns) {
  const std::vector<std::string> report = test::read_lines("jex.out");
  const auto v = [&](const std::string& label) { return last_report_value(report, label); };
  const double total = v("Total Power ="), delivered = v("Deposited Power ="), reflected = v("Reflected Power =");
  const double R = v("POWER REFLECTION COEFFICIENT="), current = v("COIL CURRENT=");
  const double plasma = v("Inductive Power ="), capacitive = v("Capacitive Power =");
  const double antenna = v("Resistive Power (Antenna) ="), matchbox = v("Resistive Power (Match Box) =");
  EXPECT_NEAR(total, delivered + reflected, 2e-3 * total);
  EXPECT_NEAR(reflected, R * total, 2e-3 * total);
  EXPECT_NEAR(delivered, plasma + capacitive + antenna + matchbox, 2e-3 * delivered);
  EXPECT_NEAR(plasma, 300.0, 0.5);
  EXPECT_NEAR(v("J x E FROM TARSEL"), 300.0, 0.5);
  EXPECT_EQ(antenna, v("COIL RESISTIVE POWER="));
  // The rows of the last block: the current column of each turn.
  std::vector<double> rows;
  for (std::size_t n = report.size(); n-- > 0;) {
    if (report[n].find("CIRCUIT VALUES (ITERATION=") != std::string::npos) break;
    double a[5];
    char code[8];
    int pos = 0;
    if (std::sscanf(report[n].c_str(), "%d %7s %lf %lf %lf %lf %lf", &pos, code, &a[0], &a[1], &a[2], &a[3], &a[4]) ==
        7)
      rows.push_back(a[3]);
  }
  EXPECT_EQ(static_cast<int>(rows.size()), turns);
  double sum_sq = 0.0, largest = 0.0;
  for (double c : rows) {
    sum_sq += c * c;
    largest = std::max(largest, c);
  }
  EXPECT_NEAR(current, largest, 1e-3 * largest);
  // RCOIL = 1 ohm; the turns carry nearly one current (to 1e-3), so the
  // length-weighted mean of their squares is their plain mean.
  EXPECT_NEAR(antenna, 0.5 * 1.0 * sum_sq / static_cast<double>(rows.size()), 4e-3 * antenna);
  EXPECT_NEAR(v("COIL CURRENT RMS (ICIRCUIT=1)"), largest / std::sqrt(2.0), 2e-3 * largest);
  return report;
}

// The argon example with the antenna circuit on, as it stands (one coil
// material C drawn as four separate turns): the report's powers, currents
// and reflection agree with each other, and jex.out says that the coil's four
// pieces are taken as one turn (a solenoid of 91 nH).
TEST(CircuitRun, ReportOfTheExampleCoilAddsUp) {
  test::ScratchDir dir;
  run_short_example("icp_argon", [] { test::set_deck_option("ICOILP", "1, ICIRCUIT = 1"); });
  if (HasFatalFailure()) return;
  const std::vector<std::string> report = check_circuit_report(1);
  int pieces = 0;
  for (const auto& l : report)
    pieces += l.find("Coil C (coil 1 of coil set 1) lies in 4 separate pieces") != std::string::npos;
  EXPECT_EQ(pieces, 1);  // once per run
  EXPECT_NEAR(last_report_value(report, "INDUCTANCE OF COIL (H)"), 9.103e-8, 1e-10);
  // The default matchbox (CINS 1e-6 F, CINP 1e-15 F) leaves most of the
  // forward power reflected.
  EXPECT_GT(last_report_value(report, "POWER REFLECTION COEFFICIENT="), 0.5);
}

// The circuit example: four turns, each its own coil material, wound as a
// flat coil of 1.59 uH, matched (IMATCH = 1): nothing reflected.
TEST(CircuitRun, FourTurnFlatCoilMatched) {
  test::ScratchDir dir;
  run_short_example("icp_argon_circuit", [] {});
  if (HasFatalFailure()) return;
  const std::vector<std::string> report = check_circuit_report(4);
  EXPECT_EQ(last_report_value(report, "COIL TYPE (1=FLAT, 0=SOLENOID):"), 1.0);
  EXPECT_EQ(last_report_value(report, "NUMBER OF COILS:"), 4.0);
  // Within 1 % of 1.574 uH: Maxwell's mutual inductances of the four rings
  // (1 cm square conductors at r = 2.5, 5, 7.5, 10 cm) and their self terms
  // (examples/icp_argon_circuit/README.md).
  EXPECT_NEAR(last_report_value(report, "INDUCTANCE OF COIL (H)"), 1.574e-6, 0.01 * 1.574e-6);
  EXPECT_LT(last_report_value(report, "POWER REFLECTION COEFFICIENT="), 1e-6);
  for (const auto& l : report) EXPECT_EQ(l.find("separate pieces"), std::string::npos) << l;
}

// The same chamber at 2.45 GHz started from a plasma of 3.7e11 cm^-3, five
// times the critical density n_c = eps0 m w^2 / e^2 = 7.4e10 cm^-3: the wave
// is cut off at the plasma's edge under the window and decays into it over
// the evanescent depth c / sqrt(w_p^2 - w^2) = 1 cm, so the power of the
// second iteration (the first on the fluid's density) lies in a layer under
// the window, not spread through the chamber.
TEST(MicrowaveRun, OverdensePlasmaAbsorbsUnderTheWindow) {
  test::ScratchDir dir;
  run_short_example("icp_argon", [] {
    test::edit_deck("&DATAIN_MODULES ITARSEL = 1,", "&DATAIN_MODULES ITARSEL = 0, IMICW = 1,");
    test::edit_deck("&DATAIN_KIN", "&DATAIN_MICROWAVE IMWSOURCE = 1, CMWSOURCE = 'A', FREQMW = 2.45E9 /\n &DATAIN_KIN");
    test::set_deck_option("XNEINIT", "3.7E11");
  });
  if (HasFatalFailure()) return;
  // The plasma's edge under the window: the highest plasma cell on the axis.
  const int i0 = workjexi2.IRMIN, i1 = workjexi2.IRMAX, j0 = workjexi2.IZMIN, j1 = workjexi2.IZMAX;
  float edge = -1.0f;
  for (int j = j0; j <= j1; ++j)
    if (workjexi1.IPLASMA(1, j) == 1) edge = std::max(edge, workjexr2.ZNODE(j));
  ASSERT_GT(edge, 9.0f);
  double total = 0.0, layer = 0.0, mean_depth = 0.0;
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) {
      if (workjexi1.IPLASMA(i, j) != 1) continue;
      const double p = static_cast<double>(worktarselr3.POWPLASTOT(i, j)) * workjexr2.VOLC(i, j);
      const double depth = edge - workjexr2.ZNODE(j);
      total += p;
      if (depth <= 2.0) layer += p;
      mean_depth += p * depth;
    }
  ASSERT_GT(total, 0.0);
  EXPECT_GT(layer / total, 0.6) << "share within 2 cm of the plasma's edge under the window";
  EXPECT_LT(mean_depth / total, 2.0) << "mean depth of the deposit below the edge (cm)";
}

}  // namespace
}  // namespace duvo
