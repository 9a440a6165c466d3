// State blocks of the heavy-species transport and chemistry module (chem)
// that modules below it read as well, so src/include defines them
// (chem_blocks.cpp): the 32-bit transport coefficients (workchemr1), the
// electrode bookkeeping of bc (workchemd1) and its electrode circuit
// (workchemp1), the species densities and the gas state of each node
// (workchemd3). The 64-bit transport coefficients (workchemd2), which no
// module below chem reads, are defined in chem's own folder.
//
// One plain struct per block and one global instance named after it. Every
// member starts at zero; chem's coefficient routines (coeffs, xmobisub,
// callions, difcoeff, viscosity, flow, pvupdate) write them, the species
// updates, the temperature equations and the Monte Carlo modules read them.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// heavy-species transport coefficients, 32-bit. Region index first.
struct Workchemr1 {
  // Mean free path of each species in each region (cm).
  FArray<float, 1, IREGIONDIM, 1, ISPECDIM> XLAMREG{};
  FArray<float, 1, IREGIONDIM, 1, ISPECDIM> REGDEN{};  // mean density of species k in region m (cm^-3)
  FArray<float, 1, IREGIONDIM, 1, ISPECDIM> REGK{};    // mobility of ion k in region m (cm^2/(V s))
  FArray<float, 1, IREGIONDIM, 1, ISPECDIM> REGD{};    // its diffusion coefficient (cm^2/s)
  // Momentum-transfer cross section of species pair (k, l) in region m (cm^2)
  // and the pair's friction coefficient: reduced mass (amu) times momentum-
  // transfer rate coefficient (cm^3/s). Both symmetric in (k, l).
  FArray<float, 1, IREGIONDIM, 1, ISPECDIM, 1, ISPECDIM> SIGPAIR{};
  FArray<float, 1, IREGIONDIM, 1, ISPECDIM, 1, ISPECDIM> CFMOM{};
  // Axial and radial mobilities on the cell layout (copies of XMOBZ, XMOBR).
  FArray<float, 0, IMESHRDIM, 0, IMESHZDIM, 1, ISPECDIM> XMOBZN{};
  FArray<float, 0, IMESHRDIM, 0, IMESHZDIM, 1, ISPECDIM> XMOBRN{};
  // Wall-slip factors of species k in region m, in (0, 1] (viscosity).
  FArray<float, 1, IREGIONDIM, 1, ISPECDIM> SLIPR{};
  FArray<float, 1, IREGIONDIM, 1, ISPECDIM> SLIPZ{};
  // 1 plus the pumping-weighted neutral density of each cell (written by flow, cm^-3).
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> XNFLOW{};
  float XK0INV{};  // 1/K0 of the table or transport-data entry of the current pair (V s/cm^2; 0: none)
  float DIFLJ{};   // Lennard-Jones diffusion coefficient of the last difcoeff call (cm^2/s)
  // Plasma averages of the electron transport (written by pvupdate).
  float TEAVE{};     // density-weighted mean electron temperature of the plasma (eV)
  float DIFZAVE{};   // axial and radial electron diffusion coefficients of the
  float DIFRAVE{};   // averaged-electron mode, after the mesh limit (cm^2/s)
  float DIFAVE0{};   // weighted means of the unmagnetised axial electron
  float XMOBAVE0{};  // diffusion coefficient (cm^2/s) and mobility (cm^2/(V s))
  // Per-species factors of the radial and axial transport coefficients
  // (magnetic field, ion heating) and the electron cyclotron frequency
  // 17585070 |B| (rad/s) of each node; the kinetics set-up starts them
  // through transport_factor_arrays().
  SpeciesNodeArray<float> TFACR{};
  SpeciesNodeArray<float> TFACZ{};
  NodeArray<float> WCEKIN{};
  // Face coefficients of every species, the electrons' included (coeffs,
  // pvupdate): mobility on the radial face of node (i, j) and on its axial
  // face (cm^2/(V s)), and the diffusion coefficients of the two faces
  // (cm^2/s). The fluid step exchanges the electron entries with the held
  // ones through face_transport().
  SpeciesNodeArray<float> XMOBR{};
  SpeciesNodeArray<float> XMOBZ{};
  SpeciesNodeArray<float> DIFR{};
  SpeciesNodeArray<float> DIFZ{};
  // Cross-field (magnetised) coefficients: XMOBXR and DIFXR belong to the
  // radial flux, XMOBXZ and DIFXZ to the axial flux.
  SpeciesNodeArray<float> XMOBXR{};
  SpeciesNodeArray<float> XMOBXZ{};
  SpeciesNodeArray<float> DIFXR{};
  SpeciesNodeArray<float> DIFXZ{};
  // Mobility copies of the charged species (pvupdate; for the electrons
  // without the mesh-spacing limit of the diffusion) (cm^2/(V s)).
  SpeciesNodeArray<float> XMOBR0{};
  SpeciesNodeArray<float> XMOBZ0{};
};
extern Workchemr1 workchemr1;

// electrode bookkeeping of bc, 64-bit: the energy windows, the bias cycle,
// the collected charges, the electrode voltages and the current history of
// a fluid call (times in seconds). The fluid time loop clears the windows
// and the history at the start of a call (clear_electrode_windows,
// clear_current_history); the waveform routines write VMETAL, the
// full-wave drive and harmonics read the voltages and the history.
struct Workchemd1 {
  double TAVE{};        // accumulated length of the metal energy window (s)
  double TCOILAVE{};    // and of the coil energy window (s)
  double TCYCLE{};      // time in the present RF bias cycle (s)
  double TCYCLES{};     // summed length of the completed bias cycles (s)
  FArray<double, 1, 16> QMAT{};     // charge collected by each material in this step (C)
  FArray<double, 1, 16> QSQMAT{};   // sum of the squared face charges of each material over the cycle (C^2)
  FArray<double, 1, 16> VMETAL{};   // waveform value of each powered metal at this step (V)
  FArray<double, 1, 16> VRF_NOW{};  // voltage each powered metal holds in this step (V), set by bc
  // Current history of the call: time of each sample (THIST(0) = 0) and the
  // current of each material (column 0 their sum) (s, A).
  FArray<double, 0, IFTDIM> THIST{};
  double THIST_START{};  // the run's time at the start of the history (s), the clock of the electrode voltages
  FArray<double, 1, IFTDIM, 0, 16> CURHIST{};
};
extern Workchemd1 workchemd1;

// heavy-species transport coefficients, 64-bit (defined in src/chem): the
// viscosity coefficient of each heavy species, density times half the mean
// thermal speed times the mean free path (cm^-1 s^-1), written by viscosity,
// read by the neutral momentum and flow updates.
struct Workchemd2 {
  SpeciesNodeArray<double> VISCSP{};
};
extern Workchemd2 workchemd2;

// The species densities and the gas state of each node, 64-bit. The fluid
// step's continuity and gas-temperature updates, the kinetics set-up and the
// radiation transport change them through species_density_view(); chem
// itself sets the third body and the prescribed dust density while it forms
// the rates, the outlet densities of the pumped boundary nodes and the feed
// and pumping of the global flow model.
struct Workchemd3 {
  SpeciesNodeArray<double> DEN{};      // species densities (cm^-3)
  SpeciesNodeArray<double> DENPREV{};  // densities before the latest continuity update (cm^-3)
  // Momentum-transfer collision frequency of each species (1/s): coeffs
  // and ratesub, for the electrons pvupdate and conductivity.
  SpeciesNodeArray<double> COLFREQ_SP{};
  // Gas temperature of each node (K): coeffs (the material temperature,
  // the density-weighted neutral temperature at plasma nodes), then the gas
  // temperature update of the fluid step.
  NodeArray<double> TGASN{};
  // Flow factor of each flow region: the kinetics set-up starts it at
  // FACFLOW, flow rescales it to the feed of the region.
  FArray<double, 1, IREGIONDIM> FLOWFACREG{};
};
extern Workchemd3 workchemd3;

// The electrode circuit of bc, mixed: the source energies it accumulates
// over a fluid call (turned into mean powers and the dc current by the
// fluid averages), the blocking capacitors of the RF-biased electrodes and
// the count of the current history (the full-wave harmonics read it).
// Every member starts at zero; the kinetics set-up and the fluid start-up
// set the capacitors, the power control rescales the bias.
struct Workchemp1 {
  FArray<double, 1, 16> PMETALACC{};  // energy delivered by the source of each metal (J), then its mean power (W)
  FArray<double, 1, 16> PCOILACC{};   // energy delivered by each coil electrode's source (J), then its mean power (W)
  double EDCACC{};                    // energy and charge of the DC source of IVDC_ELEC
  double QDCACC{};
  double CURDC{};                     // DC current of that source (A)
  FArray<double, 1, 16> VDCBIAS{};    // dc bias of each bias number (V)
  FArray<double, 1, 16> QBIAS{};      // blocking-capacitor charge of each bias number
  FArray<double, 1, 16> FRETURN{};    // share of the return electrodes' charge of each capacitor
  FArray<float, 1, 16> CAPBIAS{};     // capacitance of each blocking capacitor (F)
  FArray<std::int32_t, 1, IMATERIALDIM> IBIASMAT{};  // 1 for a material whose current is recorded
  std::int32_t IFT_COUNTER{};  // samples in the current history
  std::int32_t NBIASPTS{};     // stored samples of the bias current
};
extern Workchemp1 workchemp1;

// Flux of each selected species onto each wafer point (cm^-2 s^-1), 32-bit:
// set by resetparam at the end of a call without averaging, else averaged
// over the call by the fluid averages; the surface-cell model and the plot
// files read it.
struct Workchemr2 {
  FArray<float, 1, IMESHRDIM + 1, 1, ISPECDIM> WFLUXAVE{};
};
extern Workchemr2 workchemr2;

}  // namespace duvo
