// Power deposited by the inductive field: per cell and coil set, the
// optional stochastic-heating correction, the normalisation of every coil set
// to its requested power with the scaling of the coil drive, the totals over
// the coil sets; the RF current per electron; and the power density of the
// tensor-conductivity field.
#include <algorithm>
#include <cmath>
#include <complex>
#include <string>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "tarsel/tarsel.h"
#include "tarsel/tarsel_state.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workjexr7.h"
#include "worktarsel.h"
#include "workvok.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

// Density of the electrons (cm^-3) at node (i, j); 0 without an electron species.
float electron_density(int i, int j) {
  const int e = electron_species();
  return e >= 1 && e <= ISPECDIM ? workjexr1.DENS(i, j, e) : 0.0f;
}

bool monte_carlo_current() {
  const Workjexi2& i2 = workjexi2;
  return i2.IJEVOK != 0 && i2.ITER >= i2.IJEVOK && workjexi4.IVOK == 1;
}

// Clamps the stochastic correction into [0.02, 50] with its warning.
float limited_correction(float c) {
  const auto warn = [](float v, const char* rel, float limit) {
    message(Sink::TerminalFirst, format_lines("(/,5X,A,1P,E11.3,A,E11.3,A,E11.3,A,/)", "**** WARNING: POW_CORRECT = ",
                                              v, rel, limit, " in TARSEL. Limiting to ", limit, ",. ****"));
  };
  if (c > 50.0f) {
    warn(c, " > ", 50.0f);
    c = 50.0f;
  }
  if (c < 0.02f) {
    warn(c, " < ", 0.02f);
    c = 0.02f;
  }
  return c;
}

// The coil drive follows the normalisation: without the circuit model the
// relative currents of the set's coils, with it the voltages and currents of
// the set's coils (each set scales only its own coils).
void scale_coil_drive(int k, float xnorm) {
  const int coils = std::clamp(workjexi2.ICOILS, 0, 16);
  if (workjexi4.ICIRCUIT == 0) {
    for (int n = 1; n <= coils; ++n)
      if (workjexi3.NCOILP(n) == k) workjexr7.RELCURC(n) *= xnorm;
  } else if (workjexi4.ICIRCUIT == 1) {
    float peak = -1.0e30f;
    for (int n = 1; n <= coils; ++n)
      if (workjexi3.NCOILP(n) == k) peak = std::max(peak, worktarselr7.ICOILC(n));
    tarsel_saved.XIMAX(k) = peak;
    for (int n = 1; n <= coils; ++n) {
      if (workjexi3.NCOILP(n) != k) continue;
      workjexd1.VRFCOIL(n) = std::max(workjexd1.VRFCOIL(n) * xnorm, 0.01);
      worktarselr7.ICOILC(n) *= xnorm;
    }
  }
}

// The RMS current of coil set k after the normalisation, for the report:
// without the circuit model each coil n of the set carries RELCURC(n) times
// the set's unit current, and the normalisation has scaled RELCURC; with it
// each coil carries the amplitude ICOILC(n) of the circuit's solution, which
// the normalisation has scaled. The set's current is that of its largest
// coil.
float coil_current(int k) {
  const int circuit = workjexi4.ICIRCUIT;
  if (circuit != 0 && circuit != 1) return 0.0f;
  float current = 0.0f;
  for (int n = 1; n <= std::clamp(workjexi2.ICOILS, 0, 16); ++n) {
    if (workjexi3.NCOILP(n) != k) continue;
    const float c = circuit == 0 ? std::abs(workjexr7.RELCURC(n) * tarsel_saved.XICUR(k))
                                 : worktarselr7.ICOILC(n) / kSqrt2;
    current = std::max(current, c);
  }
  return current;
}

}  // namespace

void stochastic_sums() {
  TarselSaved& s = tarsel_saved;
  const Workjexr2& r2 = workjexr2;
  const int nr = std::clamp(workjexi1.IRBINS, 0, IMESHRDIM), nz = std::clamp(workjexi1.IZBINS, 0, IMESHZDIM);
  s.POWSTOCH = 0.0f;
  s.POWPLASMA1 = 0.0f;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const float plasma = static_cast<float>(workjexi1.IPLASMA(i, j));
      s.POWSTOCH += electron_density(i, j) * vok_cell_results.STOCHHT(i, j) * r2.VOLC(i, j) * plasma;
      s.POWPLASMA1 += worktarselr3.POWPLASTOT(i, j) * r2.VOLC(i, j) * plasma;
    }
}

float restored_heating_target(int m, bool plasma_only) {
  const Workjexi2& i2 = workjexi2;
  if (!(i2.ISTOCH == 2 && i2.IRESTART == 1 && i2.ITER == 2)) return -1.0f;
  const SweepWindow win = mesh_window();
  float sum = 0.0f;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      const float plasma = plasma_only ? static_cast<float>(workjexi1.IPLASMA(i, j)) : 1.0f;
      sum += worktarselr2.POWCELL(i, j, m) * workjexr2.VOLC(i, j) * plasma;
    }
  return sum;
}

void deposit_and_normalise(int k) {
  TarselSaved& s = tarsel_saved;
  const TarselWork& w = tarsel_work;
  Worktarselr1& t1 = worktarselr1;
  Worktarselr2& t2 = worktarselr2;
  Workjexr5& r5 = workjexr5;
  const Workjexr2& r2 = workjexr2;
  const SweepWindow win = mesh_window();
  const float fmc = monte_carlo_current() ? 1.0f : 0.0f;
  // Read before the deposit below overwrites the restored power densities.
  const float restored = restored_heating_target(k, false);
  float PSUM = 0.0f, PPLAS = 0.0f, PMAX = 0.0f;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      const float A = worktarselr1.ETHAMP(i, j, k);
      if (A == 0.0f) {
        // A cell without field takes the mean phase of its neighbours with field.
        const int nb[4][2] = {{std::min(i + 1, win.i1), j},
                              {std::max(i - 1, win.i0), j},
                              {i, std::min(j + 1, win.j1)},
                              {i, std::max(j - 1, win.j0)}};
        float sum = 0.0f;
        int count = 0;
        for (const auto& c : nb)
          if (worktarselr1.ETHAMP(c[0], c[1], k) != 0.0f) {
            sum += t1.ETHPHS(c[0], c[1], k);
            ++count;
          }
        if (count > 0) t1.ETHPHS(i, j, k) = sum / static_cast<float>(count);
      }
      const float p =
          0.5f * (w.SIGR(i, j) * A + fmc * w.JMCAMP(i, j) * std::cos(t1.ETHPHS(i, j, k) - w.JMCPHS(i, j))) * A;
      const float plasma = static_cast<float>(workjexi1.IPLASMA(i, j));
      t2.POWCELL(i, j, k) = p;
      t2.POWPLAS(i, j, k) = p * plasma;
      PMAX = std::max(PMAX, p);
      PSUM += p * r2.VOLC(i, j);
      PPLAS += p * r2.VOLC(i, j) * plasma;
    }

  const Workjexi2& i2 = workjexi2;
  if (i2.ISTOCH == 2 && i2.ITER >= 3) {
    // The plasma's share of the ohmic power replaced by the stochastic
    // estimate scaled to it; no correction without ohmic or plasma power.
    s.POWMAX = PMAX;
    float correction = 1.0f;
    if (PSUM != 0.0f && PPLAS != 0.0f && s.POWPLASMA1 != 0.0f) {
      const float f = PPLAS / PSUM;
      correction = 1.0f - f + f * s.POWSTOCH / s.POWPLASMA1;
    }
    PSUM *= limited_correction(correction);
  }

  Worktarselr5& t5 = worktarselr5;
  if (workjexi4.IMATCH_POWER != 0 && i2.ITER >= workjexi4.IMATCH_POWER)
    worktarselr3.DEPFAC(k) = std::max((1.0f - t5.REFLCOEF(k)) * t5.PULSEFAC(k), 1.0e-6f);
  s.XNORM(k) = 1.0f;
  const float res = static_cast<float>(i2.IPWRNORM_RES);
  float P = PSUM + t5.PCAPAVE(k) + (s.RPOWER_COIL(k) + s.RPOWER_MATCH(k)) * res;
  if (P < 0.0f)
    P = std::max(PSUM, 0.0f) + std::max(t5.PCAPAVE(k), 0.0f) +
        (std::max(s.RPOWER_COIL(k), 0.0f) + std::max(s.RPOWER_MATCH(k), 0.0f)) * res;
  if (P == 0.0f) {
    // Nothing absorbs (no conductivity in the field yet, as on the first
    // iteration without an initial plasma, or no coil current): the field is
    // kept as solved and nothing is scaled.
    s.XINORM1(k) = s.XICUR(k);
    s.POWMAX = PMAX;
    s.PFIELD(k) = 0.0f;
    message(Sink::ReportOnly,
            format_lines("(/,5X,A,I2,A,/,5X,A,/,5X,A,/)", "**** WARNING: NO POWER IS ABSORBED FROM COIL SET ", k,
                         ". ****", "(No conductivity in its field, or no coil current: RELCURC.)",
                         "The field is kept as solved; nothing is scaled to the requested power."));
  } else {
    // The first solve after a restart of a run normalised to the electrons'
    // heating scales the field to the restored power (see
    // restored_heating_target); the push of this iteration then tallies the
    // heating the next solve normalises to.
    const float S = restored > 0.0f && PSUM > 0.0f ? restored / PSUM : worktarselr3.DEPFAC(k) * r5.PWRNORM(k) / P;
    s.POWMAX = PMAX * S;
    s.PFIELD(k) = PSUM * S;
    s.XNORM(k) = std::sqrt(S);
    s.XINORM1(k) = s.XICUR(k) * s.XNORM(k);
    for (int j = win.j0; j <= win.j1; ++j)
      for (int i = win.i0; i <= win.i1; ++i) {
        t2.POWCELL(i, j, k) = S * t2.POWCELL(i, j, k);
        worktarselr1.ETHAMP(i, j, k) = s.XNORM(k) * worktarselr1.ETHAMP(i, j, k);
        t2.POWPLAS(i, j, k) = static_cast<float>(workjexi1.IPLASMA(i, j)) * t2.POWCELL(i, j, k);
      }
  }
  t5.PREQTOT = worktarselr3.DEPFAC(k) * r5.PWRNORM(k);
  scale_coil_drive(k, s.XNORM(k));
}

void power_totals() {
  Workjexr2& r2 = workjexr2;
  const Worktarselr2& t2 = worktarselr2;
  const SweepWindow win = mesh_window();
  const int sets = std::clamp(workjexi2.ICOILP, 0, ICOILPDIM);
  float pjefld = 0.0f;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      float cell = 0.0f, plas = 0.0f;
      for (int k = 1; k <= sets; ++k) {
        cell += t2.POWCELL(i, j, k);
        plas += t2.POWPLAS(i, j, k);
      }
      worktarselr3.POWCELLTOT(i, j) = cell;
      worktarselr3.POWPLASTOT(i, j) = plas;
      pjefld += cell * r2.VOLC(i, j);
    }
  Worktarselr5& t5 = worktarselr5;
  t5.PREQTOT = 0.0f;
  for (int k = 1; k <= sets; ++k) t5.PREQTOT += workjexr5.PWRNORM(k) * worktarselr3.DEPFAC(k);
  tarsel_saved.M = sets + 1;
  worktarselr3.XICOILNORM = tarsel_saved.XINORM1(1);
  worktarselr3.XICOIL = coil_current(1);
  worktarselr3.PJEFLD = pjefld;
}

void ecurrent(float& OMEGA) {
  Worktarselr1& t = worktarselr1;
  const int nr = std::clamp(workjexi1.IRBINS, 0, IMESHRDIM), nz = std::clamp(workjexi1.IZBINS, 0, IMESHZDIM);
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      t.JMCNE(i, j) = 0.0f;
      t.JMCPH(i, j) = 0.0f;
    }
  if (workjexi2.ICOILP < 1) return;
  // The current of coil set 1 (the Monte Carlo correction's set): amplitudes
  // and phases of sets of different drive are not added.
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      if (workjexi1.IPLASMA(i, j) != 1) continue;
      const float sr = worktarselr1.SIGMAP(i, j);
      const float nu = std::max(worktarselr1.COLFREQ(i, j), 1.0f);
      const float si = static_cast<float>(-static_cast<double>(OMEGA) * sr / nu);
      const float A = worktarselr1.ETHAMP(i, j, 1), phi = t.ETHPHS(i, j, 1);
      const float jr = A * (sr * std::cos(phi) - si * std::sin(phi));
      const float ji = A * (si * std::cos(phi) + sr * std::sin(phi));
      const double mag = std::sqrt(static_cast<double>(jr) * jr + static_cast<double>(ji) * ji);
      t.JMCNE(i, j) = static_cast<float>(mag / std::max(static_cast<double>(electron_density(i, j)), 1.0));
      t.JMCPH(i, j) = std::atan2(ji, jr + 1.0e-20f);
    }
}

void powerall(float& OMEGA, int& MODE) {
  trace_call("powerall");
  if (MODE < 1 || MODE > ICOILPDIM) return;
  const Worktarselp1& p = worktarselp1;
  const SweepWindow win = mesh_window();
  const float w = OMEGA * constants::EPS0_F;
  const std::complex<double> jw(0.0, w);
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      const std::complex<double> E[3] = {p.ERT(i, j, MODE), p.ETHT(i, j, MODE), p.EZT(i, j, MODE)};
      double sum = 0.0;
      for (int a = 1; a <= 3; ++a) {
        std::complex<double> J = 0.0;
        for (int b = 1; b <= 3; ++b) J += (p.SIGTEN(a, b, i, j) + (a == b ? jw : 0.0)) * E[b - 1];
        sum += J.real() * E[a - 1].real() + J.imag() * E[a - 1].imag();
      }
      worktarselr2.POWCELL(i, j, MODE) = static_cast<float>(0.5 * sum);
    }
}

}  // namespace duvo
