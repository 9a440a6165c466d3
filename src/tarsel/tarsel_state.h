// The inductive field solver's own state: what it keeps from call to call
// (the field of each coil set, the circuit drive, the normalisation) and its
// work arrays of one call (stencil, sources, conductivity terms), with the
// stages of one call as routines over them. Shared by the stages of
// src/tarsel, the tests and the benchmarks.
#pragma once

#include <complex>
#include <cstdint>
#include <functional>
#include <span>

#include "common/farray.h"
#include "workjexi1.h"
#include "workjexi3.h"
#include "worktarsel.h"

namespace duvo {

// Field arrays of the solver: the RF cell range with one cell of margin all
// round, so that the sweep's neighbours of a window cell at the edge of the
// RF arrays read 0 (cells outside the window are never written).
inline constexpr int kFieldILo = -1;
inline constexpr int kFieldIHi = kRfIHi + 1;
inline constexpr int kFieldJLo = kRfJLo - 1;
inline constexpr int kFieldJHi = kRfJHi + 1;
template <class T>
using FieldArray = FArray<T, kFieldILo, kFieldIHi, kFieldJLo, kFieldJHi>;
template <class T>
using FieldSetArray = FArray<T, kFieldILo, kFieldIHi, kFieldJLo, kFieldJHi, 1, ICOILPDIM>;

inline constexpr float kMu0 = 1.26e-8f;  // H/cm
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kPi = 3.1415927f;
inline constexpr float kLightSpeed = 3.0e10f;  // cm/s
inline constexpr float kToGauss = 1.0e8f;      // V s/cm^2 to gauss
inline constexpr float kSqrt2 = 1.4142135f;

// Kept from one call of tarsel to the next (all zero at the start of a run).
struct TarselSaved {
  FieldArray<std::int32_t> IEFMESH{};       // 1 where E is solved
  FieldSetArray<float> EREF{};              // real part of E of each coil set (V/cm)
  FieldSetArray<float> EIEF{};              // imaginary part
  FArray<std::int32_t, 1, 16> IMETAL{};     // 1 for a material held at E = 0
  FArray<float, 1, ICOILPDIM> XIMAX{};      // coil current amplitude of each set (A)
  FArray<float, 1, ICOILPDIM> XIMAXLAST{};  // its value at the end of the previous solve
  FArray<float, 1, ICOILPDIM> VIN{};        // input voltage of the set's circuit (V)
  FArray<float, 1, ICOILPDIM> VINLAST{};
  FArray<float, 1, ICOILPDIM> XICUR{};                       // unit coil current (1 A RMS)
  FArray<float, 1, ICOILPDIM> AMPSAMP{};                     // amplitude of the unit current (sqrt 2)
  FArray<float, 1, ICOILPDIM> FREQCOIL{};                    // frequency of each coil set (Hz)
  FArray<std::complex<float>, 1, ICOILPDIM> XICOILMAG{};     // generator current (magnitude in the real part)
  FArray<float, 1, ICOILPDIM> RPOWER_COIL{};                 // resistive power in the antenna (W)
  FArray<float, 1, ICOILPDIM> RPOWER_MATCH{};                // resistive power in the matching network (W)
  FArray<float, 1, 16, 1, ICOILPDIM> CCDIEL{};               // effective capacitance of each coil and set (F)
  FArray<std::complex<float>, 1, ICOILPDIM> ZCOILCAP_TOT{};  // the coils' coupling impedances in parallel
  FArray<float, 1, ICOILPDIM> XNORM{};                       // field scale factor of the normalisation
  FArray<float, 1, ICOILPDIM> XINORM1{};                     // coil current scale factor
  FArray<float, 1, ICOILPDIM> PFIELD{};                      // power of the normalised field of the set (W)
  float POWMAX{};                                            // largest normalised power density of the last set
  FArray<float, 1, 10> ZCENTEREF{};                          // first-iteration plasma regions: centre height,
  FArray<float, 1, 10> ZFALLEF{};                            //   axial fall length,
  FArray<float, 1, 10> RFALLEF{};                            //   radial fall length (cm)
  float SIGMAA{};                                            // conductivity scale of the first-iteration plasma (S/cm)
  float OMEGA{};                                             // angular frequency of the call (rad/s)
  float DIFMAX{};                                            // last convergence measure of the last coil set
  std::int32_t ITERSTOT{};                                   // sweeps of the coil set in work
  std::int32_t M{};                                          // coil set in work
  std::int32_t ICOILBOUND{};                                 // 1 while the coil-boundary coupling is in force
  std::int32_t LOLDCAP{};                                    // false (0) at the start of every call
  std::int32_t ICALL_IRIE{};                                 // ramp counter of the capacitive power limit
  float POWSTOCH{};                                          // stochastic heating sums
  float POWPLASMA1{};
  float BRMAX{};  // largest RF B_r and B_z of the last set (gauss)
  float BZMAX{};
};
extern TarselSaved tarsel_saved;

// Work arrays of one call, cleared at its start.
struct TarselWork {
  FieldArray<float> XMUEF{};   // relative permeability
  FieldArray<float> CURDEN{};  // coil current density of the set in work (A/cm^2)
  FieldArray<float> FACEE{};   // face area over volume towards i+1, i-1, j+1, j-1 (1/cm)
  FieldArray<float> FACEW{};
  FieldArray<float> FACEN{};
  FieldArray<float> FACES{};
  FieldArray<float> CEFE{};  // stencil coefficients (1/cm^2)
  FieldArray<float> CEFW{};
  FieldArray<float> CEFN{};
  FieldArray<float> CEFS{};
  FieldArray<float> CEFMAT{};   // material part of the diagonal
  FieldArray<float> CEFIMAG{};  // imaginary part of the diagonal
  FieldArray<float> CEFDIAG{};  // diagonal
  FieldArray<float> SRCEFR{};   // source of the imaginary equation (mu0 omega Re J)
  FieldArray<float> SRCEFI{};   // source of the real equation (mu0 omega Im J)
  FieldArray<float> CURVEF{};   // curvature term of cylindrical geometry
  FieldArray<float> EOLDR{};    // E at the start of the block of sweeps
  FieldArray<float> EOLDI{};
  FieldArray<float> SIGR{};         // in-phase conductivity (S/cm)
  FieldArray<float> SIGI{};         // out-of-phase conductivity term
  FieldArray<float> JMCAMP{};       // electron Monte Carlo current correction (A/cm^2)
  FieldArray<float> JMCPHS{};       // and its phase (rad)
  FieldArray<float> MCSIN{};        // mu0 omega JMCAMP sin(JMCPHS) of the sweep
  FieldArray<float> MCCOS{};        // mu0 omega JMCAMP cos(JMCPHS) of the sweep
  FArray<float, 0, 17> AREACOIL{};  // skin-limited conducting area of each coil (cm^2)
  FArray<float, 0, 17> UNITJ{};     // current density per unit coil current (1/cm^2)
  float DELTA{};                    // skin depth of the coil conductor (cm)
  float NU0{};                      // default collision frequency (1/s)
  std::int32_t FMC{};               // 1 when the Monte Carlo current correction is in force
};
extern TarselWork tarsel_work;

// The window of one sweep: columns i0..i1, rows j0..j1.
struct SweepWindow {
  int i0, i1, j0, j1;
};

// --- Field equation and its coefficients ----------------------------------
// Gas density 9.654e18 PRES/TGAS (cm^-3); stops the run when PRES or TGAS is
// not positive.
float gas_density();
// Materials, permeability, skin depth, first-iteration plasma or the
// conductivity of the electron modules, face factors, stencil, coil cells and
// their skin layer.
void field_setup();
// The coil current source of coil set m at the start of its solve; and after
// a circuit update, from the new coil current XIMAX(m).
void coil_source(int m);
void refresh_coil_source(int m);

// --- Iteration per coil set ------------------------------------------------
// Relaxation factor of sweep n: 1.3, falling from sweep 2001 by 0.29 per 5000
// sweeps to 1.01.
float relaxation_factor(int n);
// One Gauss-Seidel sweep over the window, real then imaginary part per cell.
void sor_sweep(const TarselWork& w, const FieldArray<std::int32_t>& mask, FView<float, 2> er, FView<float, 2> ei,
               const SweepWindow& win, float relax, bool mc);
// Largest relative change of E against the block copy over the window; the
// copy takes the present E.
float block_change(FView<float, 2> er, FView<float, 2> ei, FieldArray<float>& oldr, FieldArray<float>& oldi,
                   const SweepWindow& win);
// Blocks of 50 sweeps until the convergence rule stops (3 passing blocks in a
// row, none before sweep 2000 with the circuit model) or 1000 blocks are used.
// sweep(n, w) performs sweep n with relaxation factor w; change() measures
// the block.
struct IterationResult {
  int sweeps;
  float change;  // last measure
};
IterationResult iterate_blocks(bool circuit_model, const std::function<void(int, float)>& sweep,
                               const std::function<float()>& change);
// The report line of a coil set whose iteration used all its sweeps.
void report_no_convergence(int m, const IterationResult& r);
// The solve of coil set m with its circuit coupling and the message when it
// does not converge.
void solve_coil_set(int m);

// --- Derived fields ----------------------------------------------------------
void field_amplitude_phase(int m);
void rf_magnetic_field(int m);
// The same in the geometry given (cartesian: planar derivatives of E_theta),
// whatever the mesh's.
void rf_magnetic_field(int m, bool cartesian);

// --- Power --------------------------------------------------------------------
void stochastic_sums();
// The power density of coil set m that a restarted run read with the rest
// of its state, summed over the window (plasma cells only when
// plasma_only), when the call is the first field solve after the read of a
// run that normalises the coil to the electrons' heating (ISTOCH = 2): the
// file does not carry the push's heating, so that solve scales its field to
// this power, the coil keeping the current it had when the file was
// written. -1 in every other call.
float restored_heating_target(int m, bool plasma_only);
void deposit_and_normalise(int m);
void power_totals();

// --- Coil power factors ----------------------------------------------------------
void capacitive_power_limit();
void coil_pulse_factors();
// Drive factor of the in-iteration rescale of coil set m from the plasma
// power p_pl of the present field (1 when nothing absorbs).
float drive_rescale_factor(int m, float p_pl);

// --- Plasma resistance, report, history ---------------------------------------
// Updates RPLASMA(k), AVECOLF(k) from the field of set k; returns the
// absorbed power (W).
float rplasma(const FieldSetArray<float>& ER, const FieldSetArray<float>& EI, const FieldArray<float>& SIG, int K);
void circuit_report(int k);
void store_history(int k);

// Coil-circuit set-up of a call: inductance and winding order, feeding from
// the far end, the start of the plasma load, the coil-boundary coupling.
void coil_circuit_setup();

// --- Coil geometry and the matching history file --------------------------------
void inductance();
// Linear interpolation in a table XA -> YA, held at the end values outside
// it; and bilinear interpolation in TABLE (XA fastest), whose arguments are
// clamped into the table in place.
float xinterpb(float X, std::span<const float> XA, std::span<const float> YA);
float xinterpb2(float& X, float& Y, std::span<const float> XA, std::span<const float> YA, std::span<const float> TABLE);
void coilbound();
void find_absorb();
void circuit_matching_teckin();

// --- The antenna circuit ------------------------------------------------------
void circuit(std::int32_t& ICOILBOUND, std::int32_t& ITERSTOT, float& XIMAX, float& VIN,
             FArray<float, 1, 16, 1, ICOILPDIM>& CCDIEL, std::int32_t& LOLDCAP, float& RPOWER_COIL,
             std::complex<float>& XICOILMAG, float& RPOWER_MATCH, float& FREQCOIL, std::int32_t& M);

// --- Small helpers shared by the stages -----------------------------------------
// The solve window of the mesh, checked against the RF arrays.
SweepWindow mesh_window();
// Calls f(i, j) for every window cell of material number `material`, row by
// row upwards, each row from the left.
template <class F>
void for_each_material_cell(int material, const SweepWindow& win, F&& f) {
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i)
      if (workjexi3.IMESH(i, j) == material) f(i, j);
}
// Phase of (re, im) in [0, 2 pi).
float phase_0_2pi(float im, float re);
// Rows of the axis column (i = 1) where the plasma starts (j1, the first
// cell without material) and where solid starts again above it (j2); 0 for
// a row not found. The default shape of the first-iteration conductivity
// profile is taken from them.
inline void axis_plasma_rows(int& j1, int& j2) {
  const auto& mat = workjexi3.IMESH;
  const int nz = workjexi1.IZBINS;
  j1 = j2 = 0;
  for (int j = 1; j <= nz && j1 == 0; ++j)
    if (mat(1, j) == 0) j1 = j;
  if (j1 > 0)
    for (int j = j1 + 1; j <= nz && j2 == 0; ++j)
      if (mat(1, j) != 0) j2 = j;
}

}  // namespace duvo
