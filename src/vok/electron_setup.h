// Set-up pieces of the electron Monte Carlo that the Boltzmann solver and the
// table-driven electron rates share with it: the species constants, the
// superelastic processes, the clearing of the electron Monte Carlo slice of
// the shared work block, and the hand-over of the electron-impact rates to
// the fluid chemistry.
#pragma once

#include <algorithm>
#include <cstdint>

#include "jexbig.h"
#include "services/mesh_lookup.h"
#include "sigmabank/sigmabank.h"
#include "workvok.h"

namespace duvo {


// Species constants: per species of the mechanism the number of
// electron-impact processes, the charge and the mass from the species
// property table, the largest initial mole fraction of the deck (normalised;
// the electron entry balances the ions' charge), the index of the electrons
// (IESPEC) and the sheath-heating flags of the cells. A species with a
// non-zero mole fraction that the property table does not know is reported
// (terminal and VOK.OUT when open); after all species the run stops.
void valint1();

// Superelastic scan: marks every species that is the excited state of a
// superelastic reaction of the mechanism and finds its lower-state partner;
// stops the run when the forward reaction is missing.
void check_for_super();

// Appends the superelastic process of species J (marked by check_for_super)
// as process NPROC + 1, with the descriptors of the partner's inelastic
// process negated; MODE 2 also tabulates its cross section by detailed
// balance on the first NBINS bins of the energy grid. Stops the run when the
// partner has no such process or the process tables are full.
void add_super(int J, int MODE, int NBINS);

// The descriptors of a cross-section call stored as those of process p
// (scattering exponent, ionisation kind, title, special law, special number,
// secondary-energy width, ionisation potential, product count); the
// threshold is the caller's to keep.
void store_process_descriptors(int p, const XsDescriptor& d);

// Stores process p of target species J whole: its threshold, kept with the
// other descriptors so that the elastic processes are known also in a run
// that never solves the distribution, the descriptors, the target and the
// products.
void store_species_process(int p, int J, const XsDescriptor& d);

// Clears the electron Monte Carlo slice of the shared work block.
void zeroglobal_vok();

// The energy grid and process tables of the electron module, handed to the
// Boltzmann solver, which fills them for its case: the global bin of each
// range's bins, the bin centres, widths and speeds, the bin count, per
// process its threshold, target, elastic loss fraction, target density and
// cross section in each bin; the distribution it solves with its collision
// frequency switch and value; and the scratch row of the module, which the
// rate sums use for their region weights.
struct ElectronTableArrays {
  FArray<std::int32_t, 1, IMAXBINS, 1, IRANGEDIM>& IBINRG;
  FArray<float, 0, ITOTBINSDIMB>& ENBIN;
  FArray<float, 1, ITOTBINSDIMB>& DENBIN;
  FArray<float, 1, ITOTBINSDIMB>& V2BIN;
  FArray<float, 1, ITOTBINSDIMB>& VBIN;
  std::int32_t& NEBIN;
  FArray<float, 1, IREACDIM>& THRESH;
  FArray<std::int32_t, 1, IREACDIM>& ISPTARG;
  FArray<float, 1, IREACDIM>& ELFRAC;
  FArray<float, 1, IREACDIM>& DENMAX;
  FArray<float, 1, IREACDIM, 1, NEBINDIM>& XSEC;
  FArray<double, 0, ITOTBINSDIMB>& FBOLTZ;
  std::int32_t& IFREQ_BOLTZ;
  float& FREQ_BOLTZ;
  FArray<double, 1, 142>& DPROW;
};
ElectronTableArrays electron_table_arrays();

// Opens a set-up of the Boltzmann solver over the electron tables: the
// densities stay fixed (IDENSVAR = 0) and FREQMAX is the highest driving
// frequency, Hz.
void begin_boltzmann_setup(double FREQMAX);

// Empties the process tables' count of processes (NPROC).
void clear_process_count();

// Counts one more process and returns its number, the new NPROC.
int count_process();

// Raises the frequency of the electromagnetic field to at least 1 Hz and
// returns it, Hz.
float floor_field_frequency();

// From now on the electron tables follow the fluid densities (IDENSVAR = 1).
void let_densities_vary();

// Stores the gas density (cm^-3) of regions 1..regions from their pressure
// and temperature (XNGASMC).
void store_region_gas_densities(int regions);

// Stores the mean electron temperature TEBAR, eV.
void store_mean_electron_temperature(float TEBAR);

// The arrays of the electron energy equation of the table-driven rates,
// kept in the Monte Carlo's slice of the shared work block (and cleared with
// it) and handed to the equation's solver for its call: the geometric
// couplings, the temperatures of the last coefficient update and of the last
// convergence check, the conductivities, the coefficients and the source.
struct ElectronEnergyArrays {
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM>& CRP;
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM>& CRM;
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM>& CZP;
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM>& CZM;
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM>& TEOLD;
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM>& TECHK;
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM>& KAPR;
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM>& KAPZ;
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM>& AEP;
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM>& AEM;
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM>& ANP;
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM>& ANM;
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM>& APC;
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM>& SETE;
};
ElectronEnergyArrays electron_energy_arrays();

// Hands the per-cell electron-impact rates of the electron modules (RATEEI:
// the electron density times the rate coefficient when ISOURCE = 1, else the
// rate coefficient) to the fluid chemistry as the electron-impact frequency
// per target particle RATEE (1/s), for every reaction whose rate the
// electron modules supply (RATEA = 0) and every cell of the mesh. The
// producer of RATEEI calls it once its rates are final.
void hand_over_electron_rates();

// The per-cell electron-impact rates and the elastic heating coefficients,
// for the Boltzmann solver's table path, which computes them in place of the
// Monte Carlo.
struct ElectronRateArrays {
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, ISIFTRDIM>& RATEEI;
  FArray<float, 1, ISPECDIM, 1, IREGIONDIM>& ELHEAT;
};
ElectronRateArrays electron_rate_arrays();

// The electron-impact frequencies RATEE, for the fluid electron energy
// equation's rate-table step, which writes them in place of the hand-over.
FArray<float, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1, 1, ISIFTRDIM>& electron_impact_frequencies();

// The electron temperature of the nodes TEFL (eV), for the electron models
// that compute it in place of the Monte Carlo (the Boltzmann tables, the
// fluid electron energy equation); taken once per call. The restart file
// reaches it through vok_restart_views().
FArray<double, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1>& electron_temperature_field();

}  // namespace duvo
