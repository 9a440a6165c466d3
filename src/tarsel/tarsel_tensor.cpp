// The tensor-conductivity RF field solver of one outer iteration: the
// inductive field of every coil set with a 3 x 3 cold-electron conductivity
// per cell, the three field components solved together when a static
// magnetic field is on, the power deposition and its normalisation to the
// requested power, the RF magnetic field, and the circuit report.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "state_registry.h"
#include "tarsel/tarsel.h"
#include "tarsel/tensor_state.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workjexr7.h"
#include "worktarsel.h"

namespace duvo {

DUVO_STATE_BLOCK(TensorSaved, tensor_saved)
DUVO_STATE_BLOCK(TensorWork, tensor_work)

namespace {

bool monte_carlo_current() {
  const Workjexi2& i2 = workjexi2;
  return i2.IJEVOK != 0 && i2.ITER >= i2.IJEVOK && workjexi4.IVOK == 1;
}

// A cell of zero amplitude takes the mean phase of those of its four
// neighbours (clamped to the window) that have an amplitude.
template <class A, class P>
void fill_zero_phases(const A& amp, P& phs, int m, const SweepWindow& win) {
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      if (amp(i, j, m) != 0.0f) continue;
      const int nb[4][2] = {{std::min(i + 1, win.i1), j},
                            {std::max(i - 1, win.i0), j},
                            {i, std::min(j + 1, win.j1)},
                            {i, std::max(j - 1, win.j0)}};
      float sum = 0.0f;
      int count = 0;
      for (const auto& c : nb)
        if (amp(c[0], c[1], m) != 0.0f) {
          sum += phs(c[0], c[1], m);
          ++count;
        }
      if (count > 0) phs(i, j, m) = sum / static_cast<float>(count);
    }
}

// First-iteration checks of the options.
void first_iteration_checks() {
  Workjexi2& i2 = workjexi2;
  if (i2.IXZ == 1)
    message(Sink::TerminalFirst, {"", "     *** WARNING!!!", "     ITARSEL_TENSOR = 1 AND IXZ=1.",
                                  "     Brf(Z) and Brf(theta) are computed with ", "     IXZ=0 algorithms.", ""});
  if (i2.ICOILP > 1) {
    if (workjexi4.IVOK == 1 && i2.IJEVOK != 0) {
      i2.IJEVOK = 0;
      i2.IJEVOK_AVE = 0;
      message(Sink::TerminalFirst, {"", "     *** ICOILP > 1: SETTING IJEVOK = 0. ***", ""});
    }
    if (i2.ICOILP > ICOILPDIM)
      stop_with_message(Sink::ReportOnly, format_lines("(/,5X,A,I3,A,I3,A)", "*** ICOILP = ", i2.ICOILP,
                                                       " > ICOILDIM = ", ICOILPDIM, " ***"));
  }
  if (i2.ISPARSE > 0 && workjexi4.ICIRCUIT == 1)
    stop_with_message(Sink::ReportOnly, {"", "     **** ISPARSE > 0 AND ICIRCUIT = 1 ****",
                                         "     **** THIS OPTION IS NOT PRESENTLY ALLOWED. ****"});
}

// The relaxation of coil set m diverged: without the circuit model the set
// is solved as a sparse system instead; the circuit model needs the
// relaxation, so the run stops.
void relaxation_diverged(int m) {
  const auto lines = format_lines("(/,5X,A,I2,A,I6,A)", "**** TARSEL_TENSOR: THE RELAXATION FOR COIL ", m,
                                  " DIVERGED AFTER ", tarsel_saved.ITERSTOT, " ITERATIONS. ****");
  if (workjexi4.ICIRCUIT == 1) {
    std::vector<std::string> l = lines;
    l.insert(l.end(), {"     The antenna circuit model (ICIRCUIT = 1) needs the relaxation; without it",
                       "     the field can be solved as a sparse system (ISPARSE = 1).", ""});
    stop_with_message(Sink::TerminalFirst, l);
  }
  std::vector<std::string> l = lines;
  l.insert(l.end(), {"     The field of the coil set is solved as a sparse system (as with ISPARSE = 1).", ""});
  message(Sink::TerminalFirst, l);
  tensor_sparse_solve(m);
}

// The stochastic-heating correction of the power sum, limited to [1/3, 7].
float stochastic_correction(float psum) {
  const TarselSaved& s = tarsel_saved;
  float c = psum != 0.0f && s.POWPLASMA1 != 0.0f ? s.POWSTOCH / s.POWPLASMA1 : 1.0f;
  const auto warn = [](float v, const char* text) {
    message(Sink::TerminalFirst, format_lines("(/,5X,A,1P,E11.3,A,/)", "**** WARNING: POW_CORRECT = ", v, text));
  };
  if (c > 7.0f) {
    warn(c, "> 7.0 in TARSEL_TENSOR. Limiting to 7. ****");
    c = 7.0f;
  }
  if (c < 1.0f / 3.0f) {
    warn(c, "< 1/3 in TARSEL_TENSOR. Limiting to 1/3. ****");
    c = 1.0f / 3.0f;
  }
  return c;
}

// Power density of coil set m, its normalisation to the requested power and
// the scaling of the phasors, amplitudes and coil drive.
void deposit_and_normalise_tensor(int m) {
  TarselSaved& s = tarsel_saved;
  const TarselWork& w = tarsel_work;
  Worktarselp1& p = worktarselp1;
  Worktarselr1& t1 = worktarselr1;
  Worktarselr2& t2 = worktarselr2;
  const Workjexr5& r5 = workjexr5;
  const Workjexi2& i2 = workjexi2;
  const SweepWindow win = mesh_window();
  float omega = s.OMEGA;
  int mode = m;
  // Read before powerall overwrites the restored power densities.
  const float restored = restored_heating_target(m, true);
  powerall(omega, mode);
  const bool mc = monte_carlo_current();
  float psum = 0.0f, pmax = 0.0f;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      float pc = t2.POWCELL(i, j, m);
      if (mc)
        pc += 0.5f * worktarselr1.ETHAMP(i, j, m) * w.JMCAMP(i, j) * std::cos(t1.ETHPHS(i, j, m) - w.JMCPHS(i, j));
      t2.POWCELL(i, j, m) = pc;
      t2.POWPLAS(i, j, m) = pc * static_cast<float>(workjexi1.IPLASMA(i, j));
      pmax = std::max(pmax, t2.POWPLAS(i, j, m));
      psum += t2.POWPLAS(i, j, m) * workjexr2.VOLC(i, j);
    }
  s.POWMAX = pmax;
  if (i2.ISTOCH == 2 && i2.ITER > 2) psum *= stochastic_correction(psum);

  s.XNORM(m) = 1.0f;
  const double P = psum;
  if (!(P > 0.0)) {
    // Nothing absorbs (or a sum that a passive plasma cannot give): no scale.
    s.XNORM(m) = s.XINORM1(m) = s.POWMAX = 0.0f;
  } else {
    // The first solve after a restart normalised to the electrons' heating
    // keeps the restored power (restored_heating_target).
    const double S = restored > 0.0f ? restored / P : static_cast<double>(worktarselr3.DEPFAC(m)) * r5.PWRNORM(m) / P;
    s.XNORM(m) = static_cast<float>(std::sqrt(S));
    s.XINORM1(m) = s.XICUR(m) * s.XNORM(m);
    s.POWMAX = static_cast<float>(S * s.POWMAX);
  }
  const double x = s.XNORM(m), S = static_cast<double>(s.XNORM(m)) * s.XNORM(m);
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      p.ERT(i, j, m) *= x;
      p.ETHT(i, j, m) *= x;
      p.EZT(i, j, m) *= x;
      t2.POWCELL(i, j, m) = static_cast<float>(S * t2.POWCELL(i, j, m));
      t2.POWPLAS(i, j, m) = t2.POWCELL(i, j, m) * static_cast<float>(workjexi1.IPLASMA(i, j));
      t1.ERAMP(i, j, m) = static_cast<float>(std::abs(p.ERT(i, j, m)));
      worktarselr1.ETHAMP(i, j, m) = static_cast<float>(std::abs(p.ETHT(i, j, m)));
      t1.EZAMP(i, j, m) = static_cast<float>(std::abs(p.EZT(i, j, m)));
    }
  worktarselr5.PREQTOT = worktarselr3.DEPFAC(m) * r5.PWRNORM(m);

  const int coils = std::clamp(i2.ICOILS, 0, 16);
  if (workjexi4.ICIRCUIT == 0) {
    for (int n = 1; n <= coils; ++n)
      if (workjexi3.NCOILP(n) == m) workjexr7.RELCURC(n) *= s.XNORM(m);
  } else if (workjexi4.ICIRCUIT == 1) {
    // Each coil set has its own peak current and scales its own coils.
    float peak = -1.0e30f;
    for (int n = 1; n <= coils; ++n)
      if (workjexi3.NCOILP(n) == m) peak = std::max(peak, worktarselr7.ICOILC(n));
    s.XIMAX(m) = peak;
    for (int n = 1; n <= coils; ++n) {
      if (workjexi3.NCOILP(n) != m) continue;
      worktarselr7.ICOILC(n) *= s.XNORM(m);
      workjexd1.VRFCOIL(n) *= s.XNORM(m);
    }
  }
}

void circuit_report_tensor(int m) {
  const TarselSaved& s = tarsel_saved;
  const Workjexi2& i2 = workjexi2;
  const Worktarselr5& t5 = worktarselr5;
  const int nset = std::clamp(worktarseli1.NCOILSET(m), 0, kCoilOrderDim);
  const auto coil = [&](int q) { return std::clamp(worktarseli1.ICOILORDER(q, m), 1, 16); };
  std::vector<std::string> l;
  const auto add = [&](const std::vector<std::string>& more) { l.insert(l.end(), more.begin(), more.end()); };
  add(format_lines("(/,2X,A,I4,A)", "CIRCUIT VALUES (ITERATION=", i2.ITER, "): "));
  add(format_lines("(5X,A,A)", "COIL        CAPACITANCE    VOLTAGE    PHASEV/2PI    ", "CURRENT      PHASE/2PI"));
  for (int q = 1; q <= nset; ++q) {
    const int n = coil(q);
    add(format_lines("(1X,I3,A,A10,1P,5E13.3)", q, " ", workjexc3.CCOIL(n), s.CCDIEL(n, m), workjexd1.VRFCOIL(n),
                     workjexd1.PHASEC(n), worktarselr7.ICOILC(n), worktarselr7.PHASEC4(n)));
  }
  if (s.ICOILBOUND != 0 && i2.ITER > std::abs(i2.IRIE)) {
    add(format_lines("(/,5X,A,/,5X,A)", "COIL COUPLING IMPEDANCE FROM KIN (LAST ITERATION)",
                     "     COIL     REAL(Z)      IMAG(Z)"));
    for (int q = 1; q <= nset; ++q) {
      const int n = coil(q);
      add(format_lines("(1X,I3,A,A10,1P,E13.3,A,E13.3,A)", q, " ", workjexc3.CCOIL(n),
                       worktarselp1.ZCAPCOIL(n).real(), " , ", worktarselp1.ZCAPCOIL(n).imag(), " I"));
    }
  }
  l.emplace_back();
  const auto line = [&](const char* label, float v, const char* unit) {
    add(format_lines("(5X,A,1P,E12.3,A)", label, v, unit));
  };
  line("PLASMA RESISTANCE=        ", t5.RPLASMA(m), " OHMS");
  line("AVE COLF FREQ=            ", t5.AVECOLF(m), " 1/S");
  l.emplace_back("     MATCHBOX CONDITIONS:");
  line("  POWER REFLECTION COEFFICIENT= ", t5.REFLCOEF(m), "");
  line("  EQUIVALENT PARALLEL CAP=      ", t5.CPAREQ(m), " F");
  line("  EQUIVLANET SERIES CAP=        ", t5.CSEREQ(m), " F");
  l.insert(l.end(), {"", ""});
  message(Sink::ReportOnly, l);
}

// The RF magnetic field of coil set m from its normalised phasors: B_r and
// B_z from E_theta as the inductive solver forms them (cylindrical formulas),
// B_theta = (i / omega) (dE_r/dz - dE_z/dr).
void rf_magnetic_field_tensor(int m) {
  TarselSaved& s = tarsel_saved;
  const Worktarselp1& p = worktarselp1;
  Worktarselr1& t1 = worktarselr1;
  const Workjexr2& r2 = workjexr2;
  const SweepWindow win = mesh_window();
  // The inductive solver's field arrays take E_theta before the scaling,
  // which rf_magnetic_field applies.
  const double x = s.XNORM(m);
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      const cplx e = x > 0.0 ? p.ETHT(i, j, m) / x : cplx(0.0);
      s.EREF(i, j, m) = static_cast<float>(e.real());
      s.EIEF(i, j, m) = static_cast<float>(e.imag());
    }
  rf_magnetic_field(m, false);
  const double omega = s.OMEGA;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      const int jp = std::min(j + 1, win.j1), jm = std::max(j - 1, win.j0);
      const int ip = i == 1 ? std::min(2, win.i1) : std::min(i + 1, win.i1);
      const int im = i == 1 ? 1 : std::max(i - 1, win.i0);
      const double dz = r2.ZNODE(jp) - r2.ZNODE(jm), dr = r2.RNODE(ip) - r2.RNODE(im);
      const cplx dErdz = dz != 0.0 ? (p.ERT(i, jp, m) - p.ERT(i, jm, m)) / dz : cplx(0.0);
      const cplx dEzdr = dr != 0.0 ? (p.EZT(ip, j, m) - p.EZT(im, j, m)) / dr : cplx(0.0);
      const cplx b = omega != 0.0 ? cplx(0.0, 1.0 / omega) * (dErdz - dEzdr) : cplx(0.0);
      t1.BTHAMP(i, j, m) = static_cast<float>(std::abs(b) * kToGauss);
      t1.BTHPHS(i, j, m) = t1.BTHAMP(i, j, m) == 0.0f ? 0.0f : phase_0_2pi(b.imag(), b.real());
    }
  fill_zero_phases(t1.BRAMP, t1.BRPHS, m, win);
  fill_zero_phases(t1.BZAMP, t1.BZPHS, m, win);
  fill_zero_phases(t1.BTHAMP, t1.BTHPHS, m, win);
}

}  // namespace

void amp_phase(RfSetArray<float>& AMP, const RfSetArray<cplx>& EC, RfSetArray<float>& PHS, int M) {
  const SweepWindow win = mesh_window();
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      const cplx e = EC(i, j, M);
      const float a = static_cast<float>(std::abs(e));
      AMP(i, j, M) = a;
      if (a == 0.0f) {
        PHS(i, j, M) = 0.0f;
        continue;
      }
      float phi = static_cast<float>(std::atan2(e.imag(), e.real() + 1.0e-10));
      if (phi < 0.0f) phi += kTwoPi;
      PHS(i, j, M) = phi;
    }
  fill_zero_phases(AMP, PHS, M, win);
}

void rplasma_tensor(float& POWER, int M) {
  const Worktarselp1& p = worktarselp1;
  const Workjexr2& r2 = workjexr2;
  const SweepWindow win = mesh_window();
  float Pw = 1.0e-20f, I = 1.0e-15f, S1 = 1.0e-30f, S2 = 1.0e-30f;
  for (int m = 1; m <= std::clamp(workjexi2.ICOILP, 0, ICOILPDIM); ++m)
    for (int j = win.j0; j <= win.j1; ++j)
      for (int i = win.i0; i <= win.i1; ++i) {
        const cplx E[3] = {p.ERT(i, j, m), p.ETHT(i, j, m), p.EZT(i, j, m)};
        std::complex<float> J[3];
        double dot = 0.0;
        for (int k = 0; k < 3; ++k) {
          cplx s = 0.0;
          for (int l = 0; l < 3; ++l) s += p.SIGTEN(k + 1, l + 1, i, j) * E[l];
          J[k] = std::complex<float>(s);
          dot += (std::complex<double>(J[k]) * std::conj(E[k])).real();
        }
        const std::complex<float> Js = J[0] + J[1] + J[2];
        I += r2.DRC(i) * r2.DZC(j) * Js.real();
        Pw = static_cast<float>(Pw + r2.VOLC(i, j) * dot);
        const float a = std::abs(Js);
        S1 += a;
        S2 += worktarselr1.COLFREQ(i, j) * a;
      }
  POWER = 0.5f * Pw;
  const float R = POWER / ((I / kSqrt2) * (I / kSqrt2));
  const float nu = S2 / S1;
  const int m = std::clamp(M, 1, ICOILPDIM);
  worktarselr5.RPLASMA(m) = 0.5f * (R + worktarselr5.RPLASMA(m));
  worktarselr5.AVECOLF(m) = 0.5f * (nu + worktarselr5.AVECOLF(m));
}

void zeroglobal_eftensor() { std::memset(static_cast<void*>(&tensor_work), 0, sizeof(TensorWork)); }

void tarsel_tensor() {
  trace_call("tarsel_tensor");
  TarselSaved& s = tarsel_saved;
  Workjexi2& i2 = workjexi2;

  // The scalar solver's work arrays hold the stencil and sources here.
  zeroglobal_eftensor();
  std::memset(static_cast<void*>(&tarsel_work), 0, sizeof(TarselWork));
  s.LOLDCAP = 0;
  if (i2.ITER == 1) first_iteration_checks();
  const int sets = std::clamp(i2.ICOILP, 0, ICOILPDIM);
  const int coils = std::clamp(i2.ICOILS, 0, 16);
  coil_pulse_factors();
  find_absorb();
  for (int k = 1; k <= 16; ++k) worktarselr7.PHASEC4(k) = static_cast<float>(workjexd1.PHASEC(k));
  float freq = 0.0f;
  for (int k = 1; k <= coils; ++k) freq = std::max(freq, static_cast<float>(workjexd1.FREQC(k)));
  worktarselr3.FREQRF = coils >= 1 ? freq : 0.0f;
  tarsel_work.FMC = monte_carlo_current() ? 1 : 0;
  if (workjexi4.ICIRCUIT == 1) coil_circuit_setup();
  tensor_setup();

  for (int m = 1; m <= sets; ++m) {
    s.AMPSAMP(m) = kSqrt2;
    s.XICUR(m) = 1.0f;
    coil_source(m);
    if (i2.ISPARSE == 1) {
      tensor_sparse_solve(m);
    } else if (i2.ISPARSE == 0 && !tensor_relax(m)) {
      relaxation_diverged(m);
    }
    s.VINLAST(m) = s.VIN(m);
    s.XIMAXLAST(m) = s.XIMAX(m);
  }
  if (i2.ISTOCH == 2 && i2.ITER > 2) stochastic_sums();
  Worktarselp1& p = worktarselp1;
  Worktarselr1& t1 = worktarselr1;
  for (int m = 1; m <= sets; ++m) {
    amp_phase(worktarselr1.ETHAMP, p.ETHT, t1.ETHPHS, m);
    amp_phase(t1.ERAMP, p.ERT, t1.ERPHS, m);
    amp_phase(t1.EZAMP, p.EZT, t1.EZPHS, m);
    deposit_and_normalise_tensor(m);
    if (workjexi4.ICIRCUIT == 1) circuit_report_tensor(m);
    rf_magnetic_field_tensor(m);
  }
  power_totals();
  if (i2.ITER > 1 && !monte_carlo_current()) ecurrent(s.OMEGA);
}

}  // namespace duvo
