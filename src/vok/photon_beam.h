// The photon-beam Monte Carlo: for each photon species of the mechanism (a
// name beginning with "HV"), pseudo-photons enter the gas through the faces
// of the emitting materials of the photon table, fly straight at the speed
// of light while the gas absorbs them, and their residence time per node
// becomes the density of the species (stored divided by 1e20).
#pragma once

#include <array>

#include "jexa.h"
#include "workvok.h"

namespace duvo {

inline constexpr float kPhotonSpeed = 3.0e10f;  // cm/s
// Photon densities are stored divided by this scale; the photo-process rate
// coefficients carry it (and the speed of light) as a factor.
inline constexpr float kPhotonDensityScale = 1.0e20f;

// Energy (J) of a photon of wavelength `nm` (nm).
float photon_energy(float nm);

// The row of the photon table (CSPEC_HVB) for species ISPEC: the last row of
// that name, 0 when there is none.
int photon_table_row(int ISPEC);

// The pulse factor of the photon rate at the simulated time TIMERUN (s; the
// fluid module's TIMEKIN in a run) from
// the waveform options of DATAIN_HV; II is the waveform interval kept from
// the last call (0 while none has been found), updated when the phase falls
// into an interval. 1 for a steady beam, before PHOTPULSE_TSTART and while
// no interval has been found; never below 1e-6 otherwise.
float photon_pulse_factor(double TIMERUN, int& II);

// First-iteration gas of the photon beam: the mole fractions of the regions
// (into XMOLEREG, the fluid module's table), the region gas densities and the
// species densities on the nodes into DENS (charged species scaled to the
// initial electron density, photon species 0).
void valinthv1(FArray<double, 1, ISPECDIM, 1, IREGIONDIM>& XMOLEREG, DensityCopyArray& DENS);
// Absorption coefficient HVABS (1/cm) of the gas for photon species ISPEC.
void rconst_hv(int ISPEC);
// Sources of one photon run of species ISPEC: the table row, the absorption,
// the photon rate with the pulse factor, the emitting faces with their
// cumulative shares and the photon weight; HVDENS cleared. A species without
// a table row stops the run.
void valinthv2(int ISPEC);
// Launches IPINITHVB photons from the emitting faces into the electron store.
void cinithv();
// Pushes the photons until every one is gone, or one push after fewer than
// 0.1 % of the launched photons remain.
void foeulhv();
// (The entry, vokhv, is declared with the beam entry in vok/vokeb.h.)

// Values of the last photon run, for the report and the tests.
const PhotonRun& photon_run();
// The waveform interval kept between calls (0 while none has been found).
int photon_pulse_interval();

}  // namespace duvo
