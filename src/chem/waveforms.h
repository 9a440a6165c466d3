// Voltage waveforms of the driven metals and the coil electrodes: sinusoids,
// two- and three-frequency sums, a sinusoid on a DC offset, piecewise-linear
// tables repeated every RF period or run once, the harmonic sum of the
// circuit model and the coil potentials. Phases are in cycles.
#pragma once

#include <cstdint>
#include <span>

namespace duvo {

// amplitude x sin(2 pi (frequency x t + phase)), 2 pi the single-precision
// 6.2831855 widened.
double sinusoid(double amplitude, double frequency, double phase, double t);

// Piecewise-linear table (times, values) of `points` points at time t: the
// segment s whose bounds hold t (upper bound inclusive for a periodic table,
// exclusive for a one-shot one), the last such segment when several do; the
// first segment extrapolated when none does.
double table_value(std::span<const double> times, std::span<const double> values, int points, double t,
                   bool inclusive_upper);

// Time within the RF period of frequency f: t - trunc(f t) / f.
double time_in_period(double frequency, double t);

// Waveform kinds of metal m at time t, written into VMETAL(m) of the metal
// of material n (IMATMET(n)): the periodic table, the one-shot table, the
// harmonic kinds (DC-offset sinusoid, two- and three-frequency sums; 0 for
// another negative kind).
void custom_rfvolt(int n, double t);
void custom_dcvolt(int n, double t);
void custom_rfvolt_user(int n, double t);
// The value of metal m's own kind, as custom_rfvolt_user computes it.
double harmonic_kind_value(int m, double t);

// Circuit-model sum of metal m: the fundamental and the harmonics 2..NHAR
// handed over by the circuit model.
double circuit_waveform(int m, double t);
// Potential of coil electrode l.
double coil_waveform(int l, double t);

// Waveform of metal m at time t for the bias model (IRIE /= 0) or the
// constant drive (IRIE = 0), circuit model off, self-bias not included.
double metal_waveform(int m, double t);

// Set-up check of the waveform kinds and tables the metals use: a table
// with fewer than two points or two equal consecutive times, and a kind
// that addresses no waveform (ICUSTOM above 4 with the bias model, a
// negative kind other than -1..-4 without it), stop the run naming the metal.
void check_custom_waveforms();

}  // namespace duvo
