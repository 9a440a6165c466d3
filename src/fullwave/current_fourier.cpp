// Harmonics of the electrode currents.
//
// The powered metals are driven at up to three frequencies each. The list
// of the distinct driving frequencies is rebuilt at every call; at the end of
// a fluid-module call the current each material collected, as bc recorded it
// step by step, is transformed into the complex amplitudes of the first five
// harmonics of every listed frequency:
//   I_h = (2/T) sum_n I_n dt_n exp(-i 2 pi h f t_n),
// t_n the start of step n on the run's clock (the clock of the electrode
// voltages): the charge a step collects is driven by the potentials bc set
// at its start, so that the phases compare with the voltages' phases and
// the power per frequency adds up to the energy bc integrates.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>

#include "fullwave/full_wave.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "state_registry.h"
#include "work_maxwell.h"
#include "workchem.h"
#include "workjexd1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workkin.h"

namespace duvo {

// What the analysis keeps between calls: the number of calls of this run.
struct CurrentFourierKept {
  std::int32_t ICALL_CURRENTF{};
};
DUVO_STATE_BLOCK(CurrentFourierKept, current_fourier_kept)

namespace {

// Frequencies kept (IFREQUNIQUEDIM, shared with the full-wave harmonics);
// the arrays hold NHARDIM. Three, so that a metal driven at three
// frequencies has all of them.
constexpr int kHarmonics = NHARDIM;
constexpr float kTwoPiSingle = 6.2831855f;

// The distinct driving frequencies, metal by metal, first then second and
// third component (compared exactly); the first IFREQUNIQUEDIM of them
// become the list. Returns how many distinct ones there are.
int unique_frequencies() {
  const Workjexd1& d1 = workjexd1;
  const Workjexi2& i2 = workjexi2;
  double found[16 * 3];
  int count = 0;
  const auto offer = [&](double f) {
    if (std::find(found, found + count, f) == found + count) found[count++] = f;
  };
  const int metals = std::clamp(i2.IMETALS, 0, 16);
  for (int m = 1; m <= metals; ++m) {
    if (d1.VRFM(m) == 0.0 || d1.FREQM(m) == 0.0) continue;  // first component off: no candidate at all
    offer(d1.FREQM(m));
    const int custom = i2.ICUSTOM(m);
    if ((custom == -111 || custom == -222) && d1.VRFM_2(m) != 0.0 && d1.FREQM_2(m) != 0.0) offer(d1.FREQM_2(m));
    if (custom == -222 && d1.VRFM_3(m) != 0.0 && d1.FREQM_3(m) != 0.0) offer(d1.FREQM_3(m));
  }
  if (count == 0) return 0;  // no candidate: the list stands as it was
  work_maxwellcur.IFREQ_UNIQUE = std::min(count, IFREQUNIQUEDIM);
  for (int k = 1; k <= NHARDIM; ++k) work_maxwellcur.FREQ_UNIQUE(k) = k <= work_maxwellcur.IFREQ_UNIQUE ? found[k - 1] : 0.0;
  return count;
}

void too_many_frequencies(int count) {
  message(Sink::ReportOnly, {"", "     **** WARNING ****",
                             fformat("(5X,A,I3,A)", "The number of unique frequencies =", count, " which"),
                             fformat("(5X,A,I3,A)", "exceeds IFREQUNIQUEDIM=", IFREQUNIQUEDIM,
                                     ". Harmonics for only"),
                             fformat("(5X,A,I3,A)", "the first ", IFREQUNIQUEDIM, " frequencies will be computed"),
                             ""});
}

// exp(-i 2 pi h f t) in single precision, the period count reduced to its
// fraction first so that a long run clock keeps the phase exact.
std::complex<float> phase_factor(int h, double f, double t) {
  double periods = h * f * t;
  periods -= std::floor(periods);
  const auto arg = static_cast<float>(-periods * static_cast<double>(kTwoPiSingle));
  return {std::cos(arg), std::sin(arg)};
}

}  // namespace

void current_fourier(int MODE) {
  const int count = unique_frequencies();
  if (++current_fourier_kept.ICALL_CURRENTF == 1 && count > IFREQUNIQUEDIM) too_many_frequencies(count);
  for (int c = 0; c <= 16; ++c)
    for (int k = 1; k <= NHARDIM; ++k)
      for (int h = 1; h <= NHARDIM; ++h) work_maxwellcur.CURAMP(h, k, c) = 0.0;
  if (MODE == 1) return;

  // Every sample carries the phase of its start time; the sums are kept in
  // single precision.
  const int unique = std::clamp(work_maxwellcur.IFREQ_UNIQUE, 0, IFREQUNIQUEDIM);
  const int samples = unique >= 1 ? std::clamp(workchemp1.IFT_COUNTER, 0, IFTDIM) : 0;
  const int mats = std::clamp(workjexi3.IMATS, 0, 16);
  // No sample: the harmonics stay zero.
  if (samples == 0 || !(workchemd1.THIST(samples) > 0.0)) return;
  FArray<std::complex<float>, 1, NHARDIM, 1, NHARDIM, 0, 16> sum{};
  for (int n = 1; n <= samples; ++n) {
    const double dt = workchemd1.THIST(n) - workchemd1.THIST(n - 1);
    const double t = workchemd1.THIST_START + workchemd1.THIST(n - 1);
    for (int k = 1; k <= unique; ++k)
      for (int h = 1; h <= kHarmonics; ++h) {
        const std::complex<double> w(phase_factor(h, work_maxwellcur.FREQ_UNIQUE(k), t));
        for (int c = 0; c <= mats; ++c) {
          const std::complex<double> s(sum(h, k, c));
          sum(h, k, c) = std::complex<float>(s + 2.0 * workchemd1.CURHIST(n, c) * dt * w);
        }
      }
  }
  const double T = workchemd1.THIST(samples);
  for (int c = 0; c <= mats; ++c)
    for (int k = 1; k <= unique; ++k)
      for (int h = 1; h <= kHarmonics; ++h) {
        const std::complex<float> a(std::complex<double>(sum(h, k, c)) / T);
        work_maxwellcur.CURAMP(h, k, c) = std::abs(a);
        work_maxwellcur.CURPHASE(h, k, c) =
            a.real() == 0.0f && a.imag() == 0.0f ? 0.0 : std::atan2(a.imag(), a.real()) / kTwoPiSingle;
      }
}

}  // namespace duvo
