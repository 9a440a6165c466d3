// The circuit model's entry: set-up of a call, integration of the legs over
// NCYC cycles with the harmonic analysis of the last NREP, the reports, and
// the hand-over of each driven electrode's waveform to its powered metal.
//
// Every call restarts the circuit from a discharged state: currents,
// capacitor voltages, sheath voltages (-1 V) and field offsets are reset, and
// only the last NREP cycles enter the results. Between calls persist the
// inputs, the plasma values at the electrodes, the result tables and the
// powered metals' DC bias, which relaxes half-way to the new value at every
// call.
#include <algorithm>
#include <cmath>
#include <complex>

#include "circuit/circuit.h"
#include "circuit/circuit_work.h"
#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "dsos/dsos.h"
#include "common/test_seams.h"
#include "services/list_bound.h"
#include "state_registry.h"
#include "workcs.h"
#include "workjexc3.h"
#include "workjexi1.h"
#include "workjexi2.h"

namespace duvo {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTiny = 1.0E-30;
constexpr double kPoweredLeg = 1.0E-6;  // a leg with |VSUP| above this sets the time step

// Values kept between calls: the frequency ratio of each leg, the solver's
// integer work, its tolerances and status.
struct KeptValues {
  FArray<double, 1, kCircuitLegs> FREQL{};
  FArray<int, 1, kCircuitSolverInts> IW{};
  double RTOLX{}, ATOLX{}, TOLF{};
  int IFLAG{};
};
KeptValues kept;

DUVO_STATE_RESET(circuit_solve_kept, [] { kept = KeptValues{}; })

int legs() { return list_bound(workcsi1.NLEGS, kCircuitLegs); }
int harmonics() { return list_bound(workcsi1.NHAR, NHARDIM); }

// Leg of branch j: branch j <= N is leg j's electrode branch, j > N leg j-N's
// supply branch.
int leg_of(int j, int N) { return j <= N ? j : j - N; }

double supply(int K) {
  const Workcsd1& d = workcsd1;
  return voltage_sup(d.TCIR, d.VSUP(K), d.OMEGAX(K), cir_temp.PHFAC * d.VS_PH(K));
}

// A signal's Fourier sum A(h) as mean (h = 0) or amplitude and phase, the
// phase referred to a sine.
void analyse(std::complex<double> A, int h, double& amp, double& pha) {
  if (h == 0) {
    amp = A.real() / 2.0;
    return;
  }
  amp = std::abs(A);
  pha = std::atan2(A.imag() + kTiny, A.real() + kTiny) + kHalfPi;
}

// One sample p of the report window: the Fourier sums of every signal
// (divided by the window length M) and the stored electrode waveforms.
void sample_window(int p, int M, bool sum) {
  const int N = legs();
  Workcsd1& d = workcsd1;
  CircuitWork& w = circuit_work;
  if (sum) {
    for (int h = 0; h <= harmonics(); ++h) {
      FArray<std::complex<double>, 1, kCircuitLegs> E{};
      for (int L = 1; L <= N; ++L) {
        const double theta = cir_temp.PHFAC * kept.FREQL(L) * static_cast<double>(h * p) / workcsi1.NPC;
        E(L) = std::complex<double>(std::cos(theta), -std::sin(theta)) * (2.0 / M);
      }
      for (int j = 1; j <= 2 * N; ++j) {
        w.ACCVCA(j, h) += d.VCA(j) * E(leg_of(j, N));
        w.ACCCUR(j, h) += d.CUR(j) * E(leg_of(j, N));
      }
      for (int K = 1; K <= N; ++K) {
        w.ACCVSH(K, h) += d.VSH(K) * E(K);
        w.ACCVSUP(K, h) += supply(K) * E(K);
      }
      for (int m = 1; m <= N - 1; ++m) w.ACCVCC(m, h) += d.VCC(m) * E(m);
    }
  }
  // The voltage the external circuit puts on the electrode: supply branch and
  // electrode branch without the plasma and the sheath.
  for (int K = 1; K <= N; ++K) {
    const int b = N + K;
    w.VELW(K, p) = supply(K) + d.VCA(K) + d.VCA(b) + d.RSTA(K) * d.CUR(K) + d.RSTA(b) * d.CUR(b) +
                   d.XLDTA(K) * (d.CUR(K) - w.CUROLD(K)) / d.DTCIR + d.XLDTA(b) * (d.CUR(b) - w.CUROLD(b)) / d.DTCIR;
    w.CURW(K, p) = d.CUR(K);
  }
  w.TIMEW(p) = d.TCIR;
}

// Solver status: 1, 2 and 3 are convergence in the currents, the residuals
// or both.
bool solved(int iflag) { return iflag >= 1 && iflag <= 3; }

void report_failed_solves(int first_step, int first_status, int failures, int steps) {
  if (failures == 0) return;
  const auto lines = format_lines(
      "(/,/,'****WARNING****',/,5X,'In the CIRCUIT module the nonlinear solver failed at step',I8,/,5X,"
      "'(IFLAG =',I2,'). In',I8,' of the',I8,' steps of this call',/,5X,"
      "'the currents of the last solved step were kept.')",
      first_step, first_status, failures, steps);
  message(Sink::ReportFirst, lines);
}

// A leg whose electrode faces no plasma (no wall of its material, or no
// electron temperature there) has no sheath to integrate.
void check_leg_plasma() {
  const Workcsd1& d = workcsd1;
  bool bad = false;
  for (int K = 1; K <= legs(); ++K) {
    if (d.SAREA(K) > 0.0 && d.TE(K) > 0.0) continue;
    const auto lines = format_lines(
        "(/,/,'**** ERROR ****',/,5X,'In the CIRCUIT module, leg',I3,' (CSHEATH = ',A1,')',/,5X,"
        "'has SAREA =',1PE11.4,' m**2 and TE =',1PE11.4,' eV.',/,5X,"
        "'The electrode must face the plasma: its area and the',/,5X,"
        "'electron temperature at its sheath edge must be > 0.')",
        K, workcsc1.CSHEATH(K), d.SAREA(K), d.TE(K));
    message(Sink::ReportFirst, lines);
    bad = true;
  }
  if (bad) error_stop();
}

}  // namespace

std::complex<double> electrode_phasor(int K, int h) {
  const Workcsd1& d = workcsd1;
  const CircuitWork& w = circuit_work;
  const int N = legs();
  const std::complex<double> i(0.0, 1.0);
  std::complex<double> Z = w.VSUPAMP(K, h) * std::exp(i * w.VSUPPHA(K, h));
  for (const int b : {K, N + K})
    Z += (d.RSTA(b) + i * (h * d.OMEGAX(K) * d.XLDTA(b))) * d.CURAMP(b, h) * std::exp(i * d.CURPHA(b, h)) +
         d.VCAAMP(b, h) * std::exp(i * d.VCAPHA(b, h));
  return Z;
}

void circuit_setup() {
  const Workcsi1& i1 = workcsi1;
  Workcsd1& d = workcsd1;
  const int N = legs();
  if (workjexi2.ITER == i1.ICIR) {
    for (int K = 1; K <= N; ++K) {
      cir_temp.VB(K) = d.VSH(K);
      if (workcsc1.CCIR_METAL(K).is_blank()) workcsc1.CCIR_METAL(K) = workcsc1.CSHEATH(K);
    }
  }
  cir_temp.PHFAC = kTwoPi;
  if (N < 1) {
    d.DTCIR = 1.0 / (d.FREQX(1) * i1.NPC);
    return;
  }
  for (int K = 1; K <= N; ++K) d.OMEGAX(K) = kTwoPi * d.FREQX(K);
  // The time step resolves the highest frequency of a powered leg.
  double FMAX = d.FREQX(1);
  for (int K = 1; K <= N; ++K)
    if (std::abs(d.VSUP(K)) > kPoweredLeg && d.FREQX(K) > FMAX) FMAX = d.FREQX(K);
  d.DTCIR = 1.0 / (i1.NPC * FMAX);
  for (int K = 1; K <= N; ++K) kept.FREQL(K) = std::abs(d.VSUP(K)) > kPoweredLeg ? d.FREQX(K) / FMAX : 1.0;
  for (int K = 1; K <= N; ++K) {
    d.RSTA(N + K) = d.RSTB(K);
    d.CPTA(N + K) = d.CPTB(K);
    d.XLDTA(N + K) = d.XLDTB(K);
  }
}

void circuit_integrate() {
  const Workcsi1& i1 = workcsi1;
  Workcsd1& d = workcsd1;
  CircuitWork& w = circuit_work;
  const int N = legs();

  // Bulk plasma resistance of a column SC_LEN long and SAREA wide: m_e/e^2
  // over n A, times the collision frequency raised by the electron transit
  // rate sqrt(e Te/m_e)/length.
  for (int K = 1; K <= N; ++K)
    d.RPLASMA(K) = (35486300.0 / (d.SAREA(K) * d.XNE(K))) * (d.SC_LEN(K) / 100.0 * d.COLF(K) + 419383.0 * std::sqrt(d.TE(K)));

  d.TCIR = -d.DTCIR;
  w.ACCVSH.fill({});
  w.ACCVCA.fill({});
  w.ACCVCC.fill({});
  w.ACCCUR.fill({});
  w.ACCVSUP.fill({});
  for (int K = 1; K <= N; ++K) {
    d.VSH(K) = -1.0;
    d.VSHOLD(K) = d.VSH(K);
    d.EF0(K) = 0.0;
    d.VCC(K) = 0.0;
  }
  kept.RTOLX = kept.ATOLX = kept.TOLF = 0.01;
  kept.IFLAG = 0;
  for (int j = 1; j <= 2 * N; ++j) {
    d.CUR(j) = 0.0;
    d.VCA(j) = 0.0;
  }

  const int M = i1.NREP * i1.NPC;
  const int S0 = (i1.NCYC - i1.NREP) * i1.NPC;
  const int steps = i1.NCYC * i1.NPC;
  // A window that starts at the first step has no sample 0 of its own: the
  // start state stands there (it enters no sum).
  if (S0 == 0) {
    w.CUROLD.fill(0.0);
    sample_window(0, M, false);
  }

  const int neq = 2 * N - 1;
  FArray<double, 1, kCircuitBranches> good{};  // currents of the last solved step
  int failures = 0, first_step = 0, first_status = 0;
  for (int n = 1; n <= steps; ++n) {
    d.TCIR += d.DTCIR;
    for (int j = 1; j <= 2 * N; ++j) w.CUROLD(j) = d.CUR(j);
    if (N >= 1) {
      dsos(fnca, neq, std::span<double>(d.CUR.data(), static_cast<std::size_t>(neq)), kept.RTOLX, kept.ATOLX,
           kept.TOLF, kept.IFLAG, w.RW.flat(), kCircuitSolverReals, std::span<int>(kept.IW.data(), kCircuitSolverInts),
           kCircuitSolverInts);
      if (solved(kept.IFLAG)) {
        for (int j = 1; j <= neq; ++j) good(j) = d.CUR(j);
      } else {
        if (failures++ == 0) {
          first_step = n;
          first_status = kept.IFLAG;
        }
        for (int j = 1; j <= neq; ++j) d.CUR(j) = good(j);
        kept.IFLAG = 0;
      }
      d.CUR(2 * N) = d.CUR(N);
      for (int j = 1; j <= N - 1; ++j) d.CUR(2 * N) += d.CUR(j) - d.CUR(N + j);
    }

    for (int K = 1; K <= N; ++K) w.CDEN(K) = d.CUR(K) / d.SAREA(K);
    const std::span<const double> J(w.CDEN.data(), kCircuitLegs);
    for (int K = 1; K <= N; ++K) {
      d.VSH(K) = sheath_v(K, J);
      // The ion-response voltage follows the sheath with its relaxation time.
      d.VSHOLD(K) += (d.VSH(K) - d.VSHOLD(K)) * (1.0 - std::exp(-d.DTCIR / d.TVE(K)));
    }
    for (int j = 1; j <= 2 * N; ++j) d.VCA(j) += d.DTCIR / d.CPTA(j) * d.CUR(j);
    double IC = 0.0;
    for (int m = 1; m <= N - 1; ++m) {
      IC += d.CUR(m) - d.CUR(N + m);
      d.VCC(m) += d.DTCIR * IC / d.CPTC(m);
    }
    if (n >= S0) sample_window(n - S0, M, true);
  }
  report_failed_solves(first_step, first_status, failures, steps);

  // Mean and harmonics of every signal.
  for (int h = 0; h <= harmonics(); ++h) {
    for (int j = 1; j <= 2 * N; ++j) {
      analyse(w.ACCVCA(j, h), h, d.VCAAMP(j, h), d.VCAPHA(j, h));
      analyse(w.ACCCUR(j, h), h, d.CURAMP(j, h), d.CURPHA(j, h));
    }
    for (int K = 1; K <= N; ++K) {
      analyse(w.ACCVSH(K, h), h, d.VSHAMP(K, h), d.VSHPHA(K, h));
      analyse(w.ACCVSUP(K, h), h, w.VSUPAMP(K, h), w.VSUPPHA(K, h));
    }
    for (int m = 1; m <= N - 1; ++m) analyse(w.ACCVCC(m, h), h, d.VCCAMP(m, h), d.VCCPHA(m, h));
  }
}

void circuit_hand_over(const ElectrodeDrive& drive) {
  const int N = legs();
  const int metals = list_bound(workjexi2.IMETALS, kCircuitLegs);
  Workcsd1& d = workcsd1;
  const CircuitWork& w = circuit_work;
  for (int K = 1; K <= N; ++K) {
    for (int i = 1; i <= metals; ++i) {
      if (!(workjexc3.CMETAL(i) == workcsc1.CCIR_METAL(K)) || workjexi1.IRFMETAL(i) != 1) continue;
      // The DC bias relaxes half-way toward the electrode's mean voltage.
      const double s = d.VCAAMP(K, 0) + d.VCAAMP(N + K, 0) + w.VSUPAMP(K, 0);
      workcsd2.VDCMETAL(i) = 0.5 * (workcsd2.VDCMETAL(i) + s);
      const std::complex<double> Z1 = electrode_phasor(K, 1);
      drive.VRFM(i) = std::abs(Z1);
      drive.PHASEM(i) = std::atan2(Z1.imag() + kTiny, Z1.real() + kTiny) / kTwoPi;
      for (int h = 2; h <= harmonics(); ++h) {
        const std::complex<double> Z = electrode_phasor(K, h);
        d.VHARAMP(i, h) = std::abs(Z);
        d.VHARPHA(i, h) = std::atan2(Z.imag() + kTiny, Z.real() + kTiny) / kTwoPi;
      }
    }
  }
}

void circuit_solve(const ElectrodeDrive& drive) {
  trace_call("circuit_solve");
  circuit_setup();
  prshe_ave();
  check_leg_plasma();
  circuit_integrate();
  write_circuit_report();
  if (workcsi1.IWBARMO == 1) write_barmo_namelist();
  const CircuitWork& w = circuit_work;
  write_curr_volt_profiles(workcsi1.NREP * workcsi1.NPC, legs(), w.VELW.flat(), w.CURW.flat(), w.TIMEW.flat(),
                           kCircuitLegs);
  circuit_hand_over(drive);
}

FArray<double, 1, 16>& metal_dc_bias() { return workcsd2.VDCMETAL; }

void preset_sheath_voltages() { workcsd1.VSH.fill(-1.0); }

}  // namespace duvo
