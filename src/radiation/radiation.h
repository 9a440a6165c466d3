// Resonance-radiation transport: resonance photons launched from the excited
// states are absorbed and re-emitted (partial frequency redistribution,
// hyperfine mixing, quenching, foreign absorption) until they leave through a
// wall; the trapped lifetimes replace the radiative-decay rate coefficients,
// and photon densities, wall fluxes, photo-electron sources and escape
// spectra are handed on.
#pragma once

#include <span>

#include "common/fstring.h"

namespace duvo {

// The driver: one call per outer iteration from iteration IRADTRANS on.
void radiation_trapping();

// Rewrites the escape spectra of every line, of each transition and of all
// transitions together to radspectrum_tec.pdt.
void write_radspectrum();

// The radiative decay of a line from level `upper` to level `lower` ("-"
// for any): the first reaction of the mechanism with `upper` as its one
// reactant and, unless `lower` is "-", `lower` as its one product; 0 when
// there is none (the option check refuses such a line at start-up).
int radiative_decay_reaction(const FString<10>& upper, const FString<10>& lower);

// Species maps: the photon species of each transition among the mechanism's
// species (rad_kin_specs) and the plasma-chemistry Monte Carlo's (MODE 1 at
// the end of the fluid module's call, 2 at the driver's first call).
void rad_kin_specs();
void rad_pcmc_specs(int MODE);

// --- line profiles of the transition in hand ---

// One normalised Voigt column on the table grid: N points spanning
// -IWLDOP..IWLDOP Doppler widths (FWHM units), damping A (Lorentz FWHM over
// Doppler FWHM), the Lorentz wings cut where they fall below FRACLOR of their
// peak. P holds N values.
void voigt_column(double A, int N, int IWLDOP, double FRACLOR, std::span<double> P);

// Widths, band and grid; Voigt tables; majorant data of transition ITRANS.
void max_rada(int ITRANS);
void createvoigt(int ITRANS);
void maxcross0(int ITRANS);

// The local profile of line K in cell (I, J) at frequency NU (per Hz), and at
// the line centre.
struct LineProfile {
  double PROF{}, PROF0{};
};
LineProfile voight_interp(int K, int I, int J, double NU);
// Absorption cross section (cm^2) of line K at NU in cell (I, J).
double xrad_abs_cross(double NU, int K, int I, int J);
// The local profile of line K in cell (I, J) (per Hz) at every point of its
// sampling grid XFREQ, into PROFWORK.
void profile_on_grid(int K, int I, int J);

// --- redistribution, absorber choice, hyperfine mixing, quenching ---
int ifindisotope(double NU, int I, int J, int ITRANS);
void hfsrandom(int I, int J, int& K, int ITRANS);
double xnewfreq(double NU, int K, int I, int J, double TAU);
int iquenching(int I, int J, int K);

// --- escape ---
// Books an escaped photon; returns the photon flux |ARAD(K) W|.
float rad_leave_system(double NU, double WTAU, double& SUMW, double W, int ITRANS, int K, double R, double Z);
void fluxphoton_gammasub(double W, int K, double R, double Z);
// The hit of a photon on a statistics material, into the plasma-chemistry
// Monte Carlo's energy-angle tally of its species ISPEC.
void fluxstats_photon(double X, double Y, double Z, float DX, float DY, float DZ, float FLUX, int IXZ, int ISPEC);

}  // namespace duvo
