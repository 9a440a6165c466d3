/*
 * Evaluates the voltage of a metal or coil at a given time from sinusoids, sums of harmonics or
 * tabulated custom waveforms. The custom_ routines translate a material to its metal and store the
 * result in VMETAL, while the other evaluators return it. Table lookups run through custom_table,
 * which folds the time into one period if asked, interpolates and scales by VRFM. The lookup
 * itself tests nothing: it relies on the conditions that check_custom_waveforms enforces, at least
 * two points and no equal neighbouring times.
 */
#include "chem/waveforms.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "common/errors.h"
#include "common/messages.h"
#include "workchem.h"
#include "workcs.h"
#include "workjexd1.h"
#include "workjexi2.h"
#include "workkin.h"

namespace duvo {

namespace {

// The single-precision value is widened on purpose of type only: it differs from 2 pi in about the
// eighth digit, so a full double constant would shift the computed voltages slightly.
constexpr double kTwoPi = static_cast<double>(6.2831855f);

std::span<const double> waveform_column(const FArray<double, 1, 10, 1, 4>& a, int w) { return {&a(1, w), IWAVEPTSDIM}; }

// The metal of material n; 0 when the material drives none.
int metal_of(int n) { return n >= 1 && n <= IMATERIALDIM ? workkini2.IMATMET(n) : 0; }

// Table w at time t for metal m (scaled by VRFM).
double custom_table(int m, double t, bool periodic) {
  const int w = workkini1.IWAVE(m);
  const auto& d4 = workkind4;
  const double tt = periodic ? time_in_period(workjexd1.FREQM(m), t) : t;
  return table_value(waveform_column(d4.TWAVE, w), waveform_column(d4.VWAVE, w), workkini1.NWAVEPTS(w), tt, periodic) *
         workjexd1.VRFM(m);
}

}  // namespace

// The phase is in cycles, not radians: 0.25 puts the positive peak at t = 0.
double sinusoid(double amplitude, double frequency, double phase, double t) {
  return amplitude * std::sin(kTwoPi * (frequency * t + phase));
}

// Subtracts the whole periods elapsed: at frequency 2, t = 1.3 has 2 full cycles and gives 0.3.
// The frequency must not be 0, and a negative t stays negative or zero because trunc rounds toward
// zero.
double time_in_period(double frequency, double t) { return t - std::trunc(frequency * t) / frequency; }

// Linear interpolation in the last segment that contains t. For times 0, 1, 2 and values 0, 10,
// 30, t = 1.5 gives 20. If no segment matches, the line through the first two points is extended,
// so t = 3 gives 30.
double table_value(std::span<const double> times, std::span<const double> values, int points, double t,
                   bool inclusive_upper) {
  std::size_t s = 0;
  for (int p = 0; p + 1 < points; ++p) {
    const auto q = static_cast<std::size_t>(p);
    // The flag matters at the last point: in the table above, t = 2 gives 30 when the upper end is
    // included, but 20 from the first segment when it is not.
    if (times[q] <= t && (inclusive_upper ? t <= times[q + 1] : t < times[q + 1])) s = q;
  }
  return values[s] + (values[s + 1] - values[s]) * (t - times[s]) / (times[s + 1] - times[s]);
}

// A material that drives no metal leaves VMETAL untouched.
void custom_rfvolt(int n, double t) {
  if (const int m = metal_of(n); m != 0) workchemd1.VMETAL(m) = custom_table(m, t, true);
}

// Uses the time as it is, so the table runs through once instead of repeating.
void custom_dcvolt(int n, double t) {
  if (const int m = metal_of(n); m != 0) workchemd1.VMETAL(m) = custom_table(m, t, false);
}

double harmonic_kind_value(int m, double t) {
  const auto& d1 = workjexd1;
  const int kind = workjexi2.ICUSTOM(m);
  const double h1 = sinusoid(d1.VRFM(m), d1.FREQM(m), d1.PHASEM(m), t);
  // The dc electrode is tested before its kind, so it gets its sinusoid plus the dc voltage
  // whatever ICUSTOM says.
  if (m == workjexi2.IVDC_ELEC) return h1 + d1.VDC_APPLIED;
  if (kind == -111 || kind == -222) {
    // Each sinusoid is rounded to single precision and the sum runs from the highest term down;
    // another order can change the last digits.
    const float s1 = static_cast<float>(h1);
    const float s2 = static_cast<float>(sinusoid(d1.VRFM_2(m), d1.FREQM_2(m), d1.PHASEM_2(m), t));
    if (kind == -111) return static_cast<double>(s2 + s1);
    const float s3 = static_cast<float>(sinusoid(d1.VRFM_3(m), d1.FREQM_3(m), d1.PHASEM_3(m), t));
    return static_cast<double>((s3 + s2) + s1);
  }
  return 0.0;
}

void custom_rfvolt_user(int n, double t) {
  if (const int m = metal_of(n); m != 0) workchemd1.VMETAL(m) = harmonic_kind_value(m, t);
}

double circuit_waveform(int m, double t) {
  const auto& d1 = workjexd1;
  const double phi = d1.FREQM(m) * t;
  double v = d1.VRFM(m) * std::sin(kTwoPi * (phi + d1.PHASEM(m)));
  // The fundamental is already in v, so the sum starts at 2; NHAR below 2 adds nothing, and
  // NHARDIM bounds the array access.
  for (int h = 2; h <= std::min(workcsi1.NHAR, NHARDIM); ++h)
    v += workcsd1.VHARAMP(m, h) * std::sin(kTwoPi * (h * phi + workcsd1.VHARPHA(m, h)));
  return v;
}

double coil_waveform(int l, double t) {
  const auto& d1 = workjexd1;
  return sinusoid(d1.VRFCOIL(l), d1.FREQC(l), d1.PHASEC(l), t);
}

double metal_waveform(int m, double t) {
  const auto& d1 = workjexd1;
  const int kind = workjexi2.ICUSTOM(m);
  if (workjexi2.IRIE != 0) {
    if (kind == 0) return sinusoid(d1.VRFM(m), d1.FREQM(m), d1.PHASEM(m), t);
    if (kind > 0) return custom_table(m, t, true);
    return harmonic_kind_value(m, t);
  }
  // Without the bias model, kinds from 0 up mean a constant voltage VRFM, and negative kinds a
  // table read at the unfolded time.
  if (kind >= 0) return d1.VRFM(m);
  return custom_table(m, t, false);
}

void check_custom_waveforms() {
  const auto& i2 = workjexi2;
  if (workcsi1.ICIR != 0) return;  // the circuit model drives every metal
  const int metals = std::clamp<int>(i2.IMETALS, 0, 16);
  for (int m = 1; m <= metals; ++m) {
    const int kind = i2.ICUSTOM(m);
    if (kind == 0) continue;
    const bool bias = i2.IRIE != 0;
    const bool table = bias ? (kind >= 1 && kind <= ICUSTOMDIM) : (kind <= -1 && kind >= -ICUSTOMDIM);
    // Kinds that metal_waveform can evaluate without a table pass: negative ones with the bias
    // model, positive ones without it. The dc electrode is exempt in the latter case.
    const bool undefined = bias ? kind > ICUSTOMDIM
                                : kind < 0 && !table && m != i2.IVDC_ELEC;
    const std::string metal = "ICUSTOM(" + std::to_string(m) + ") = " + std::to_string(kind);
    if (undefined)
      stop_with_message(Sink::ReportFirst,
                        {"", " **** ERROR ****", " " + metal + " addresses no waveform" +
                                                     (bias ? ": the custom tables are 1 to 4 (or -111, -222 and"
                                                             " -1 to -4 for 0 V)."
                                                           : " without the bias model (IRIE = 0): use -1 to -4."),
                         ""});
    if (!table) continue;
    const int w = std::abs(kind);
    const int points = workkini1.NWAVEPTS(w);
    if (points < 2)
      stop_with_message(Sink::ReportFirst, {"", " **** ERROR ****",
                                            " " + metal + ": custom waveform " + std::to_string(w) + " has " +
                                                std::to_string(points) + " point(s); it needs at least 2.",
                                            ""});
    // Equal neighbouring times would make table_value divide by zero.
    for (int p = 1; p < points; ++p)
      if (workkind4.TWAVE(p, w) == workkind4.TWAVE(p + 1, w))
        stop_with_message(Sink::ReportFirst,
                          {"", " **** ERROR ****",
                           " " + metal + ": custom waveform " + std::to_string(w) + " has equal times at points " +
                               std::to_string(p) + " and " + std::to_string(p + 1) + ".",
                           ""});
  }
}

}  // namespace duvo
