// Resonance-radiation transport: resonance photons launched from the excited
// states are absorbed and re-emitted (partial frequency redistribution,
// hyperfine mixing, quenching, foreign absorption) until they leave through a
// wall; the trapped lifetimes replace the radiative-decay rate coefficients,
// and photon densities, wall fluxes, photo-electron sources and escape
// spectra are handed on.
#pragma once

#include <span>

#include "common/fstring.h"
#include "jexa.h"

namespace duvo {

// The driver: one call per outer iteration from iteration IRADTRANS on. The
// photon species' densities go into DENS, run control's density copy.
void radiation_trapping(DensityCopyArray& DENS);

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

// The share of a line's escape that its tables leave out. They hold the
// profile out to `cut` Doppler widths (FWHM units) from the centre: the
// band's IWLDOP, or the Lorentz cut c sqrt(1/FRACLOR - 1) if nearer (c = A/2
// the Lorentz half width, A the damping); the normalisation moves the wings
// beyond it into the trapped core. The escape is Holstein's for a long
// cylinder of radius R (Phys. Rev. 83, 1159 (1951)): the Doppler core's
// 1.60 / (k0D R sqrt(pi ln k0D R)) plus the escape of the Lorentz wings
// beyond the core's edge (where its depth falls to 1), the wings escaping as
// Holstein's Lorentz line, 1.115 / sqrt(pi k0L R) in all. KR is the optical
// depth over R per unit profile (absorption coefficient K phi(x), phi
// normalised over x in Doppler widths). The share left out is the escape of
// the wings beyond the cut (and the core), at most 1.
struct BandEscape {
  double cut{};      // reach of the tables (Doppler widths)
  double core{};     // edge of the optically thick Doppler core (Doppler widths)
  double x1{};       // where the Lorentz wing's optical depth is 1 (Doppler widths)
  double lorentz{};  // Holstein's escape factor of the Lorentz wings
  double escape{};   // the line's escape factor
  double share{};    // share of the escape left out
};
BandEscape band_escape(double A, double KR, int IWLDOP, double FRACLOR);
// The reach (Doppler widths) the tables need so that they leave out at most
// `share` of the escape of the line `b` describes.
double band_reach(const BandEscape& b, double share);
// Writes a notice to jex.out, once per line and run, when the tables of a
// line of transition ITRANS leave out more than 5 % of its escape, with the
// FRACLOR and IWLDOP that would keep the loss within 3 %.
void band_escape_notice(int ITRANS);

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
