// Global state blocks of the electron Monte Carlo: the members that the
// Boltzmann solver and the table-driven electron rates share with it (species
// constants, the electron-impact process tables and the energy grid), and the
// electron Monte Carlo slice of the shared work block.
//
// One plain struct per block, one global instance named after it, defined
// once (src/vok/state_blocks.cpp). Every member starts at zero; the set-ups
// write their values. The process tables are rebuilt by every user before its
// own run; the work slice is cleared by zeroglobal_vok before every use.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexbig.h"

namespace duvo {

// Bins of the energy grid: IRANGEDIM ranges of at most IMAXBINS bins.
inline constexpr int NEBINDIM = IRANGEDIM * IMAXBINS;
// Entries of the grid arrays: the Boltzmann solver reads the two entries above
// its last bin (the distance to the next bin centre sets the top face).
inline constexpr int ITOTBINSDIMB = NEBINDIM + 2;

// integer scalars
struct Vokworkbi {
  std::int32_t NEBIN{};        // total number of energy bins, the sum of IBINS over the ranges
  std::int32_t NCHGSP{};       // number of species with a non-zero charge
  std::int32_t IDENSVAR{};     // 1 when the fluid kinetics supplies the densities (IKINETICS = 1, ITER > 1)
  std::int32_t IFREQ_BOLTZ{};  // Boltzmann solver: 0 static field, 1 field oscillating at FREQ_BOLTZ
};
extern Vokworkbi vokworkbi;

// real scalars
struct Vokworkbr {
  FArray<float, 1, IREGIONDIM> XNGASMC{};  // gas density of each region, 9.654e18 PRES / TGAS (cm^-3)
  float PI{};                              // 3.1415927
  float TWOPI{};                           // 6.2831855
  float TEBAR{};                           // electron temperature averaged over all electrons (eV)
  float FREQ_BOLTZ{};                      // Boltzmann solver: frequency of the oscillating field (1/s)
};
extern Vokworkbr vokworkbr;

// integer arrays: species constants, process descriptors, superelastic bookkeeping
struct Vokworkai {
  FArray<std::int32_t, 1, ISPECDIM> ICOLLSP{};  // electron-impact processes of each species
  FArray<std::int32_t, 1, IREACDIM> IKIND{};    // special law of the collision step (0 ordinary)
  FArray<std::int32_t, 1, IREACDIM> IONIZ{};    // > 0 ionisation, < 0 attachment, 0 neither
  FArray<std::int32_t, 1, IREACDIM> ISPTARG{};  // target species of each process
  FArray<std::int32_t, 1, IMAXBINS, 1, IRANGEDIM> IBINRG{};  // global number of bin b of range r
  FArray<std::int32_t, 1, IREACDIM> NPROD{};    // product species of each process
  FArray<std::int32_t, 1, ISPECDIM> ICHGSP{};   // charge number of each species (-1 for "E")
  FArray<std::int32_t, 1, ISPECDIM> ISUPPART{};  // lower-state partner of an excited species
  FArray<std::int32_t, 1, ISPECDIM> ISUPER{};    // 1: the species is the excited state of a superelastic reaction
  FArray<std::int32_t, 1, ISPECDIM> ISUPREF{};   // special number of the forward inelastic reaction
  FArray<std::int32_t, 1, ISPECDIM> ISUPSPN{};   // special number of the superelastic reaction itself
  FArray<std::int32_t, 1, IMESHRDIM, 1, IMESHZDIM> ISHEATR{};  // radial sheath-heating flag of each cell
  FArray<std::int32_t, 1, IMESHRDIM, 1, IMESHZDIM> ISHEATZ{};  // axial sheath-heating flag of each cell
};
extern Vokworkai vokworkai;

// real arrays: process descriptors, species constants and the energy grid
struct Vokworkar1 {
  FArray<float, 1, IREACDIM> EBAR{};      // width of the secondary-energy law of each process (eV)
  FArray<float, 1, IREACDIM> ELOSS{};     // energy loss of each process (squared speed; <0 superelastic)
  FArray<float, 1, ISPECDIM> XFRACMC{};   // largest initial mole fraction of each species, normalised
  FArray<float, 0, ITOTBINSDIMB> ENBIN{};  // bin-centre energy (eV)
  FArray<float, 1, IREACDIM> XMASSP{};    // target mass of each process (amu)
  FArray<float, 1, IREACDIM, 1, NEBINDIM> ANISO{};  // scattering-law exponent of each process and bin
  FArray<float, 1, ITOTBINSDIMB> VBIN{};  // bin-centre speed (cm/s)
  FArray<float, 1, ISPECDIM> XMASSSP{};   // mass of each species (amu)
  FArray<float, 1, IREACDIM> DENMAX{};    // target density of each process (cm^-3)
  FArray<float, 1, ITOTBINSDIMB> DENBIN{};  // bin width (eV)
  FArray<float, 1, IREACDIM> EBION{};     // ionisation potential of each process (eV)
  FArray<float, 1, ITOTBINSDIMB> V2BIN{};  // bin-centre squared speed (cm^2/s^2)
  FArray<float, 1, IREACDIM> THRESH{};    // threshold of each process (eV; 0 elastic, <0 superelastic)
};
extern Vokworkar1 vokworkar1;

// real arrays of the process set-up
struct Vokworkar2 {
  FArray<float, 1, IREACDIM> ELFRAC{};  // energy-transfer fraction of an elastic collision
};
extern Vokworkar2 vokworkar2;

// process titles
struct Vokworkchar1 {
  FArray<ProcessTitle, 1, IREACDIM> PTITLE{};
};
extern Vokworkchar1 vokworkchar1;

// product species names of each process
struct Vokworkchar2 {
  FArray<SpeciesName, 1, IREACDIM, 1, 3> PPROD{};
};
extern Vokworkchar2 vokworkchar2;

// double work row: the field set-up's row of 142 values; its first IREGIONDIM
// words serve the gas heating as the region weight sums.
struct Vokworkdp {
  FArray<double, 1, 142> DPROW{};
};
extern Vokworkdp vokworkdp;

// double words of the electron Monte Carlo
struct VokReal8 {
  FArray<double, 0, ITOTBINSDIMB> FBOLTZ{};  // distribution the Boltzmann solver works on (cm^-3 eV^-1)
  double FREQMAX{};                          // highest driving frequency of the run (Hz)
};
extern VokReal8 vok_real8;

// The electron Monte Carlo slice of the shared work block: valid during one
// run of its user only, cleared first by zeroglobal_vok.
struct WorkglobalVok {
  FArray<float, 1, IREACDIM, 1, NEBINDIM> XSEC{};  // cross section of each process in each bin (cm^2)
  FArray<float, 1, IREACDIM> XSECFAC{};            // collision multiplier of each process
  FArray<float, 1, IREACDIM> COLWT{};              // collision-frequency weight of each process
  FArray<std::int32_t, 1, ISIFTRDIM> IREACPROC{};  // process that carries each reaction
  // Per-cell arrays of the table-driven rates (electron energy equation).
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> CRP{};   // radial coupling towards i+1 (1/cm^2)
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> CRM{};   // radial coupling towards i-1 (1/cm^2)
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> CZP{};   // axial coupling (1/cm^2)
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> CZM{};
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM> TEOLD{};  // temperature at the last coefficient update
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM> TECHK{};  // temperature at the last convergence check
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> KAPR{};  // radial thermal conductivity
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> KAPZ{};  // axial thermal conductivity
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> AEP{};   // coefficient of the neighbour i+1
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> AEM{};   // coefficient of the neighbour i-1
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> ANP{};   // coefficient of the neighbour j+1
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> ANM{};   // coefficient of the neighbour j-1
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> APC{};   // diagonal coefficient
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> SETE{};  // net power source (W/cm^3)
};
extern WorkglobalVok workglobal_vok;

}  // namespace duvo
