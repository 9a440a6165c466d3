// The factors of each coil set's power target: the averaged capacitive power,
// held under a limit that rises over the first updates; the pulsed waveform
// of the requested power; and the rescale of the coil drive inside the field
// iteration of the circuit model.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "services/electron_species.h"
#include "state_registry.h"
#include "tarsel/tarsel.h"
#include "tarsel/tarsel_state.h"
#include "workcf.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "worktarsel.h"

namespace duvo {

namespace {

// Segment of the pulse waveform last found, one for the set-up and one for
// the factor of each call (shared by the coil sets), and the waveform of each
// coil set as the set-up leaves it: the deck's points, times in seconds and
// (unless ICOILPULSE is negative) powers scaled to a mean of 1.
struct PulseKept {
  std::int32_t II_INIT{};
  std::int32_t II_FACTOR{};
  FArray<float, 1, ICOILPDIM, 1, 100> TTAB{};
  FArray<float, 1, ICOILPDIM, 1, 100> PTAB{};
};
DUVO_STATE_BLOCK(PulseKept, pulse_kept)

int pulse_points() { return std::min(std::abs(workjexi2.ICOILPULSE), 100); }

// The waveform of coil set k at time t (s): linear between the points of the
// first segment that contains t; the segment found last when none does. A
// segment of no duration takes the value at its end.
template <class T>
float waveform(int k, T t, std::int32_t& II) {
  const PulseKept& w = pulse_kept;
  const int n = pulse_points();
  if (n < 2) return n == 1 ? w.PTAB(k, 1) : 0.0f;
  for (int m = 1; m <= n - 1; ++m)
    if (static_cast<T>(w.TTAB(k, m)) <= t && t <= static_cast<T>(w.TTAB(k, m + 1))) {
      II = m;
      break;
    }
  const int s = std::clamp(II, 1, n - 1);
  const T t0 = w.TTAB(k, s), t1 = w.TTAB(k, s + 1);
  const T p0 = w.PTAB(k, s), p1 = w.PTAB(k, s + 1);
  if (t1 == t0) return static_cast<float>(p1);
  return static_cast<float>(p0 + (p1 - p0) * (t - t0) / (t1 - t0));
}

// Pulse set-up of the first iteration: the minimum source rates, the times
// in seconds and, unless ICOILPULSE is negative, each waveform scaled to a
// mean of 1 over the period.
void coilpulse_init() {
  const Workjexr5& r5 = workjexr5;
  PulseKept& w = pulse_kept;
  Worktarselr5& t5 = worktarselr5;
  if (!(r5.COILPULSE_TPERIOD > 0.0f) || (workjexi2.ICOILPULSE > 0 && !(r5.DTPOS > 0.0f))) {
    message(Sink::TerminalFirst,
            {"", "     **** ERROR ****",
             fformat("(5X,A,1P,E10.3,A,E10.3,A)", "COILPULSE_TPERIOD = ", r5.COILPULSE_TPERIOD,
                     " S and DTPOS = ", r5.DTPOS, " S."),
             "     A pulsed coil power needs a positive period COILPULSE_TPERIOD and time step DTPOS.", ""});
    error_stop();
  }
  const int nspec = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);
  float Q = 0.0f;
  for (int l = 1; l <= nspec; ++l)
    if (workjexi1.ICHARGE(l) > 0) Q += static_cast<float>(workjexi1.ICHARGE(l));
  // The electron floor spread over the positive ions by charge; no floor
  // without an electron species.
  const int e = electron_species();
  if (e >= 1 && e <= ISPECDIM) {
    t5.SRCMIN(e) = r5.COILPULSE_XNEMIN / r5.COILPULSE_TPERIOD;
    for (int l = 1; l <= nspec; ++l)
      if (workjexi1.ICHARGE(l) > 0) t5.SRCMIN(l) = static_cast<float>(workjexi1.ICHARGE(l)) * t5.SRCMIN(e) / Q;
  }
  const int n = pulse_points();
  const int sets = std::clamp(workjexi2.ICOILP, 0, ICOILPDIM);
  w.TTAB = r5.COILPULSE_TTAB;
  w.PTAB = r5.COILPULSE_PTAB;
  for (int k = 1; k <= sets; ++k)
    for (int m = 1; m <= n; ++m) w.TTAB(k, m) *= r5.COILPULSE_TPERIOD;
  if (workjexi2.ICOILPULSE <= 0) return;
  const float h = 0.01f * r5.DTPOS;
  const long samples = static_cast<long>(r5.COILPULSE_TPERIOD / h) + 1;
  for (int k = 1; k <= sets; ++k) {
    double t = -0.5 * h;
    float sum = 0.0f;
    for (long s = 1; s <= samples; ++s) {
      t += h;
      sum += waveform(k, std::min(static_cast<float>(t), r5.COILPULSE_TPERIOD), pulse_kept.II_INIT);
    }
    const float mean = sum * h / r5.COILPULSE_TPERIOD;
    for (int m = 1; m <= n; ++m) w.PTAB(k, m) = w.PTAB(k, m) * (1.0f / mean);
  }
}

// The pulse factor of each coil set at the present simulated time.
void pwrnorma_sub() {
  Workjexr5& r5 = workjexr5;
  Worktarselr5& t5 = worktarselr5;
  worktarselr3.DEPFAC(1) = worktarselr3.DEPFAC(2) = t5.PULSEFAC(1) = t5.PULSEFAC(2) = 1.0f;
  double t = workcfgas.TIMEKIN - r5.COILPULSE_TSTART;
  if (t < 0.0) return;  // pulsing has not started
  const float period = r5.COILPULSE_TPERIOD;
  const long cycles = static_cast<long>(t / period);
  t = t - static_cast<double>(static_cast<float>(cycles) * period);
  t = std::clamp(t, 0.0, static_cast<double>(period));
  for (int k = 1; k <= std::clamp(workjexi2.ICOILP, 0, ICOILPDIM); ++k) {
    const float W = std::max(waveform(k, t, pulse_kept.II_FACTOR), 1.0e-6f);
    worktarselr3.DEPFAC(k) = W;
    t5.PULSEFAC(k) = W;
  }
}

}  // namespace

void sum_capacitive_coil_powers() {
  const Workjexi2& i2 = workjexi2;
  auto& PCAPKIN = worktarseld1.PCAPKIN;
  const int sets = std::clamp(i2.ICOILP, 0, ICOILPDIM);
  PCAPKIN.fill(0.0);
  for (int l = 1; l <= std::clamp(i2.ICOILS, 0, 16); ++l) {
    const int s = sets == 1 ? 1 : workjexi3.NCOILP(l);
    if (s >= 1 && s <= sets) PCAPKIN(s) += workcfelectrode.PCAPCOIL(l);
  }
}

void store_coil_impedance(int coil, std::complex<float> z) { worktarselp1.ZCAPCOIL(coil) = z; }

void capacitive_power_limit() {
  TarselSaved& s = tarsel_saved;
  Worktarselr5& t5 = worktarselr5;
  const int sets = std::clamp(workjexi2.ICOILP, 0, ICOILPDIM);
  for (int k = 1; k <= sets; ++k)
    t5.PCAPAVE(k) = static_cast<float>(static_cast<double>(0.5f * t5.PCAPAVE(k)) + 0.5 * worktarseld1.PCAPKIN(k));
  s.ICALL_IRIE = std::min(s.ICALL_IRIE + 1, 9);
  for (int k = 1; k <= sets; ++k) {
    const float limit = 0.1f * static_cast<float>(s.ICALL_IRIE) * workjexr5.PWRNORM(k);
    if (!(t5.PCAPAVE(k) > limit)) continue;
    message(Sink::ReportOnly,
            format_lines("(/,5X,A,I2,A,A,1P,E10.3,A,/,A,E10.3,A,/,5X,A,E10.3,A)", "****WARNING: For coil set ", k, " ",
                         "capacitive power = ", t5.PCAPAVE(k), " W for ", "total JEX power = ", workjexr5.PWRNORM(k),
                         " W.", "Limiting capacitive power to ", limit, " W."));
    t5.PCAPAVE(k) = limit;
  }
}

void coil_pulse_factors() {
  if (workjexi2.ICOILPULSE == 0) {
    worktarselr3.DEPFAC(1) = worktarselr3.DEPFAC(2) = 1.0f;
    worktarselr5.PULSEFAC(1) = worktarselr5.PULSEFAC(2) = 1.0f;
    return;
  }
  if (workjexi2.ITER == 1) {
    worktarselr3.DEPFAC(1) = worktarselr3.DEPFAC(2) = 1.0f;
    worktarselr5.PULSEFAC(1) = worktarselr5.PULSEFAC(2) = 1.0f;
    coilpulse_init();
  }
  pwrnorma_sub();
}

float drive_rescale_factor(int m, float p_pl) {
  const TarselSaved& s = tarsel_saved;
  const Workjexi2& i2 = workjexi2;
  const float P_ind = i2.ISTOCH == 2 && i2.ITER >= 3 ? p_pl * workjexr4.FRACSTOCH : p_pl;
  const float res = static_cast<float>(i2.IPWRNORM_RES);
  const float cap = worktarselr5.PCAPAVE(m);
  float P = P_ind + cap + (s.RPOWER_COIL(m) + s.RPOWER_MATCH(m)) * res;
  if (P <= 0.0f)
    P = std::max(P_ind, 0.0f) + std::max(cap, 0.0f) +
        (std::max(s.RPOWER_COIL(m), 0.0f) + std::max(s.RPOWER_MATCH(m), 0.0f)) * res;
  if (P == 0.0f) return 1.0f;
  return std::sqrt(workjexr5.PWRNORM(m) * worktarselr3.DEPFAC(m) / P);
}

}  // namespace duvo
