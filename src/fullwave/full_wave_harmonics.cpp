// Harmonics of the full-wave fields at the distinct driving frequencies:
// during the last two base periods of a fluid-module call every step adds
// its flux density and electric fields times dt and the phase factor of its
// own time, exp(-i 2 pi f t) on the clock of the electrode voltages; at the
// end of the call the sums over the sampled time T give amplitude and phase
// (radians) of (2/T) sum x dt exp(-i 2 pi f t) at every mesh node. A step
// that was halved after a failed attempt weighs and phases its sample by its
// own length and time.
#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "fullwave/full_wave.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "state_registry.h"
#include "work_maxwell.h"
#include "workcf.h"
#include "workjexd1.h"
#include "workjexi2.h"
#include "workjexr5.h"
#include "workkin.h"

namespace duvo {

namespace {

// Longest cycle of samples the phase bookkeeping allows.
constexpr int kSamplesMax = 200000;
constexpr float kTwoPiSingle = 6.2831855f;

// Samples per cycle of the lowest frequency, fixed on the first call of a run.
int icall_bf_2 = 0;
int irffac_kept = 0;
DUVO_STATE_RESET(bf_fourier_saved, [] { icall_bf_2 = irffac_kept = 0; })

// The samples in one period of the lowest driving frequency: RFFAC_MAX per
// period of the highest, rounded up unless within a relative 1e-6 of a whole
// number; 0 without a powered metal of non-zero amplitude and frequency.
int samples_per_cycle() {
  const auto& d1 = workjexd1;
  const auto& i2 = workjexi2;
  float fmin = 1.0e30f, fmax = -1.0e30f;
  const auto include = [&](double f) {
    fmin = static_cast<float>(std::min(static_cast<double>(fmin), f));
    fmax = static_cast<float>(std::max(static_cast<double>(fmax), f));
  };
  for (int m = 1; m <= std::clamp(i2.IMETALS, 0, 16); ++m) {
    if (d1.VRFM(m) == 0.0 || d1.FREQM(m) == 0.0) continue;
    include(d1.FREQM(m));
    const int custom = i2.ICUSTOM(m);
    if ((custom == -111 || custom == -222) && d1.VRFM_2(m) != 0.0 && d1.FREQM_2(m) != 0.0) include(d1.FREQM_2(m));
    if (custom == -222 && d1.VRFM_3(m) != 0.0 && d1.FREQM_3(m) != 0.0) include(d1.FREQM_3(m));
  }
  const float ratio = fmax / fmin * workjexr5.RFFAC_MAX;
  if (!(ratio > 0.0f) || !(fmin > 0.0f) || fmax < fmin) return 0;
  const float scaled = ratio * 0.999999f;
  if (!(scaled < 2.0e9f)) return kSamplesMax + 1;
  return static_cast<int>(scaled) + 1;
}

void first_call() {
  int n = samples_per_cycle();
  if (n > kSamplesMax) {
    const std::vector<std::string> lines{"", " ***** WARNING *****",
                                         fformat("(1X,A,I6)", "In BF_FOURIER (for IMAXWELL option), IRFFAC=", n),
                                         fformat("(1X,A,I6,A)", "> IFTDIM=", kSamplesMax, ". Setting IRFFAC=IFTDIM."),
                                         ""};
    message(Sink::TerminalFirst, lines);
    n = kSamplesMax;
  }
  irffac_kept = n;
  icall_bf_2 = 1;
}

// exp(-i 2 pi f t) in single precision, the period count reduced to its
// fraction first so that a long run clock keeps the phase exact.
std::complex<double> phase_factor(double f, double t) {
  double periods = f * t;
  periods -= std::floor(periods);
  const auto arg = static_cast<float>(-periods * static_cast<double>(kTwoPiSingle));
  return {static_cast<double>(std::cos(arg)), static_cast<double>(std::sin(arg))};
}

int unique_count() { return std::clamp(work_maxwellcur.IFREQ_UNIQUE, 0, IFREQUNIQUEDIM); }

template <class F>
void for_nodes(F&& f) {
  const auto& i2 = workjexi2;
  for (int k = 1; k <= unique_count(); ++k)
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
      for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) f(i, j, k);
}

}  // namespace

void bf_fourier(int& IFOURIER, int MODE, int& IRFFAC) {
  static_cast<void>(IFOURIER);
  if (icall_bf_2 == 0) {
    first_call();
    IRFFAC = irffac_kept;
  }
  auto& d = work_maxwelldp1;
  auto& x = work_maxwellwork;
  if (MODE == 0) {
    const double dt = workkind3.DTSTEP;
    // Without a qualifying powered metal there is no cycle to sample.
    if (irffac_kept >= 1) {
      const double t = workcfgas.TIMEKIN + workkind3.TCALL;
      for (int k = 1; k <= unique_count(); ++k) {
        const std::complex<double> w = 2.0 * dt * phase_factor(work_maxwellcur.FREQ_UNIQUE(k), t);
        const auto add = [&](auto& sum, int i, int j, double v) {
          sum(i, j, k) = std::complex<float>(std::complex<double>(sum(i, j, k)) + w * v);
        };
        for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
          for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i) {
            add(x.HARM_BTHETA, i, j, d.BTHETA_MAXWELL(i, j));
            add(x.HARM_E1, i, j, d.E1_MAXWELL(i, j));
            add(x.HARM_E2, i, j, d.E2_MAXWELL(i, j));
          }
      }
    }
    d.TSAMP_MAXWELL += dt;
    return;
  }
  if (MODE != 1) return;
  // No sample in the call: the harmonics are zero.
  const double T = d.TSAMP_MAXWELL;
  for_nodes([&](int i, int j, int k) {
    const auto finish = [&](auto& sum, auto& amp, auto& phase) {
      const std::complex<float> a =
          T > 0.0 ? std::complex<float>(std::complex<double>(sum(i, j, k)) / T) : std::complex<float>{};
      sum(i, j, k) = a;
      amp(i, j, k) = static_cast<double>(std::sqrt(a.real() * a.real() + a.imag() * a.imag()));
      phase(i, j, k) = a.real() == 0.0f && a.imag() == 0.0f ? 0.0 : static_cast<double>(std::atan2(a.imag(), a.real()));
    };
    finish(x.HARM_BTHETA, d.BTHETA_AMP, d.BTHETA_PHASE);
    finish(x.HARM_E1, d.E1_AMP, d.E1_PHASE);
    finish(x.HARM_E2, d.E2_AMP, d.E2_PHASE);
  });
}

}  // namespace duvo
