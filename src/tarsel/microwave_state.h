// The microwave field solver's state: the fields it integrates in time from
// call to call, its work arrays of one call, and the stages of one call as
// routines over them. Shared by the solver, its tests and the benchmark.
#pragma once

#include <complex>
#include <cstdint>

#include "common/farray.h"
#include "worktarsel.h"

namespace duvo {

// Kept from call to call (all zero at the start of a run; not in the restart
// file: a restarted run starts its integration from zero fields).
struct MicrowaveSaved {
  RfCellArray<double> ETHETAA{};  // E_theta (V/cm)
  RfCellArray<double> BRA{};      // B_r (T), on the face between rows j and j+1
  RfCellArray<double> BZA{};      // B_z (T), on the face between columns i and i+1
  RfCellArray<double> JPLA{};     // current of the plasma's electrons (A/cm^2), with E_theta
  double TOTALTIME{};             // time of the integration (s)
  double DIFMAX{};                // last relative change of the period peaks
  float SIGMAA{};                 // first-iteration conductivity scale (S/cm)
  std::int32_t NNMODE{};          // terms of the mode series
  float OMEGASP{};                // 2 pi FREQMW
  FArray<std::int32_t, 1, 16> IMETAL{};  // 1 for a material whose E_theta is held at zero
  FArray<float, 1, 10> ZCENTEREF{};      // first-iteration profile: centre height,
  FArray<float, 1, 10> ZFALLEF{};        //   axial and
  FArray<float, 1, 10> RFALLEF{};        //   radial fall lengths (cm)
  bool zero_power_reported{};            // the zero-power message went out once
  std::int32_t PERIODS{};                // periods integrated by the last call (with the extraction)
  std::int32_t STEPS{};                  // steps per period of the last call
};
extern MicrowaveSaved microwave_saved;

// Work arrays of one call, cleared at its start.
struct MicrowaveWork {
  RfCellArray<std::complex<double>> FTETHA{};  // Fourier sums over the extraction period
  RfCellArray<std::complex<double>> FTBRA{};
  RfCellArray<std::complex<double>> FTBZA{};
  RfCellArray<double> SIGMW{};   // conductivity in the field equations (S/cm)
  RfCellArray<double> OMGCE{};   // electron cyclotron frequency of the static field (rad/s)
  RfCellArray<double> SIGAVE{};  // conductivity after the resonance average
  RfCellArray<double> CURLB{};   // difference terms of one step
  RfCellArray<double> DEDZ{};
  RfCellArray<double> DRRE{};
  RfCellArray<double> EPKOLD{};  // peak |E_theta| of the previous period
  RfCellArray<double> EPREV{};   // E_theta at the end of the previous step
  RfCellArray<double> EPEAK{};   // peaks: E_theta per period, B_r and B_z per call
  RfCellArray<double> BRPEAK{};
  RfCellArray<double> BZPEAK{};
  RfCellArray<double> SIGDT{};   // implicit conduction factor (material conductivity)
  RfCellArray<double> WPSQ{};    // eps0 w_p^2 of the plasma's electrons (S/(cm s)); 0 outside the plasma
  RfCellArray<double> NUMW{};    // their collision frequency (1/s)
  // One step of E_theta and the plasma current J together:
  // E' = KEE E + KEC dt curl B + KEJ J,  J' = KJJ J + KJE (E + E').
  RfCellArray<double> KEE{}, KEC{}, KEJ{}, KJJ{}, KJE{};
  RfCellArray<float> XMUMW{};    // relative permeability
  RfCellArray<float> CSQMW{};    // masked wave-speed factor
  RfCellArray<std::int32_t> IMWMESH{};  // 1 where E_theta and B_z are integrated
  RfCellArray<std::int32_t> IMWBR{};    // 1 where B_r is integrated
};
extern MicrowaveWork microwave_work;

// Mode and step constants of one call.
struct MicrowaveConstants {
  int IMAXSRC{};   // last column of the waveguide
  float AWG{};     // waveguide radius (cm)
  float KCWG{};    // cut-off wave number (1/cm)
  float FCWG{};    // cut-off frequency (Hz)
  float KZ{};      // axial wave number in the guide (1/cm)
  float BRFAC{}, EAMPWG{}, BZFAC{};
  int NPP{};       // steps per period
  int NPERMAX{};   // longest convergence phase (periods)
  float PHIWG{};   // phase lag of the B_r source (rad)
  float CMUR{};    // absorber coefficient
  double T{}, omega{}, dt{};
};

// Zeros of J1, the cut-off roots of the TE0n modes.
inline constexpr float kXmn[4] = {3.831f, 7.017f, 10.174f, 13.324f};
inline constexpr double kMwLightSpeed = 3.0e10;  // cm/s

void zeroglobal_microwave();
// The constants of the mode and of the time step for the waveguide radius
// awg; stops the run below the cut-off or on a step beyond the Courant bound.
MicrowaveConstants microwave_constants(float awg);
// Truncated series of -J1(x)/2 and of J0(x) with `terms` terms.
double smode1(double x, int terms);
double smode0(double x, int terms);
// The plasma conductivity of the window cells (first iteration: the analytic
// profile; later the cold-plasma conductivity of the electron density and
// collision frequency at the wave's frequency, optionally magnetised), and
// the plasma frequency and collision frequency of the electrons' current.
void microwave_conductivity(double omega, double nu0);
// The coefficients of one step of E_theta and the plasma current in every
// window cell for the step dt (the material conduction of SIGDT where there
// is no plasma current).
void microwave_step_coefficients(double dt);
// The time integration of one call; returns the periods of the convergence
// phase used.
int microwave_integrate(const MicrowaveConstants& k);
// Amplitudes, phases, power and its normalisation, totals and hand-over.
void microwave_outputs();

}  // namespace duvo
