// Global state blocks of the Boltzmann solver and the electron rate tables:
// the case table, the per-case results of the solver and the lookup tables
// (rate and transport coefficients versus reduced field and electron
// temperature, per region) that the fluid electron model reads, and the
// solver's slice of the shared work block.
//
// One plain struct per block, one global instance named after it, defined
// once (src/quenor/state_blocks.cpp). Reals are 32-bit unless stated.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "jexbig.h"
#include "workvok.h"

namespace duvo {

inline constexpr int IENBOLTZDIM = 60;  // cases of reduced field
inline constexpr int IEDBOLTZDIM = 1;   // points of the second lookup axis
inline constexpr int IRATECOLDIM = IREACDIM + 3;  // table columns: processes, momentum transfer, Te, power loss

// integers of the rate tables
struct Quenorworki {
  std::int32_t IENBOLTZ{};    // number of cases
  std::int32_t IEDBOLTZ{};    // points of the second axis (always 1)
  std::int32_t IRSBOLTZ{};    // number of tabulated processes
  std::int32_t ICASE{};       // current case of the solver
  FArray<std::int32_t, 1, IREACDIM> ISPBOLTZ{};  // special number of the process of each table column
  std::int32_t NBINBOLTZ{};   // energy bins of the current case
  std::int32_t IUPDATBOLTZ{};  // largest number of steps of the distribution solve
  std::int32_t IEE_BOLTZ{};   // electron-electron collisions asked of the solve
  // electron-electron collisions of the last solve: IEE_BOLTZ, or 0 for a
  // swarm too tenuous to collide with itself (the option IEE is the electron
  // Monte Carlo's and is left alone)
  std::int32_t IEE_SOLVE{};
};
extern Quenorworki quenorworki;

// reals of the rate tables and the per-case work data of the solver
struct Quenorworkr {
  FArray<float, 1, IENBOLTZDIM> ENBOLTZ{};   // E/N of each case (V cm^2)
  FArray<float, 1, IENBOLTZDIM> ENLOG{};     // lookup axis: log10 of E/N
  FArray<float, 1, IEDBOLTZDIM> EDBOLTZ{};   // second axis (1.0)
  FArray<float, 1, IENBOLTZDIM> TE0BOLTZ{};  // initial electron temperature of each case (eV)
  FArray<float, 1, IENBOLTZDIM, 1, IRATECOLDIM, 1, IREGIONDIM> RATETAB{};  // the rate table
  FArray<float, 1, IENBOLTZDIM, 1, IREGIONDIM> TEBOLTZ{};   // electron temperature of each case (eV)
  FArray<float, 1, IENBOLTZDIM, 1, IREGIONDIM> PLOSSLOG{};  // log10 of the collisional power loss
  FArray<float, 1, IENBOLTZDIM> DTAA{};       // time step of each case (s)
  FArray<float, 1, IENBOLTZDIM> EMAXBOLTZ{};  // highest grid energy of each case (eV)
  float TGASEV{};        // gas temperature (eV)
  float EBARBOLTZ{};     // mean energy of the current case (eV)
  float XNEBOLTZ{};      // electron density (cm^-3)
  float COLMBOLTZ{};     // momentum-transfer collision frequency at 2.688e19 cm^-3 (1/s)
  float ALPHABOLTZ{};    // ionisation coefficient at 2.688e19 cm^-3 (1/cm)
  float DIFFBOLTZ{};     // diffusion coefficient at 2.688e19 cm^-3 (cm^2/s)
  float XMOBBOLTZ{};     // mobility at 2.688e19 cm^-3 (cm^2/V s)
  float VDRIFTBOLTZ{};   // drift velocity (cm/s)
  float FRACIONBOLTZ{};  // fractional ionisation of the region
  float AIMPL{};         // implicitness weight of the time integration
  float PLOSSBOLTZ{};    // total collisional power loss of the current case (eV cm^3/s)
  float XNGASBOLTZ{};    // heavy-species density of the region (cm^-3)
  FArray<float, 0, ITOTBINSDIMB> DEL{};       // distance between neighbouring bin centres (eV)
  FArray<float, 1, IRANGEDIM> DERANGE{};      // bin width of each energy range (eV)
  FArray<float, 1, IRANGEDIM> ELOWRANGE{};    // lower edge of each energy range (eV)
  FArray<float, 1, ITOTBINSDIMB> QEL{};       // elastic energy-loss frequency per bin (1/s)
  FArray<float, 1, ITOTBINSDIMB> NUM{};       // elastic momentum-transfer frequency per bin (1/s)
  FArray<float, 1, ITOTBINSDIMB> QION{};      // ionisation frequency per bin (1/s)
  FArray<float, 1, ISPECDIM> XMOLE{};         // region-averaged density of each species (cm^-3)
  FArray<float, 1, ITOTBINSDIMB> FEEDF{};     // normalised distribution of the current case (eV^-3/2)
  FArray<float, 1, IREACDIM> RATE{};          // rate coefficient of each process (cm^3/s)
  FArray<float, 1, IREACDIM> SRATE{};         // reverse-direction rate coefficient (cm^3/s)
  FArray<float, 1, IREACDIM> FRACP{};         // share of the power loss spent in each process
  FArray<float, 1, ITOTBINSDIMB> NUINEL{};    // total frequency of the non-elastic processes per bin (1/s)
  FArray<float, 1, ISPECDIM> SPWR{};          // share of the power loss spent on each species
  FArray<float, 1, ISPECDIM> XFRAC{};         // fraction of each species relative to the heavy species
};
extern Quenorworkr quenorworkr;

inline constexpr int IEEDIMB = ITOTBINSDIMB + 1;
// The Boltzmann solver's slice of the shared work block: the gain kernel, the
// operators of the distribution solve and the electron-electron tables.
// The two operators used only with electron-electron collisions, BMAT and
// CMAT, come first and last: whatever the block's place in memory, the
// arrays every case writes then lie in its 2 MB-aligned interior, which the
// solver asks the system to hold in large pages (state_blocks.cpp).
struct WorkglobalBoltz {
  // Operators, (row, column) = (bin whose rate changes, bin of the value it multiplies).
  FArray<double, 0, ITOTBINSDIMB, 0, ITOTBINSDIMB> BMAT{};  // field, elastic and inelastic part
  FArray<float, 1, ITOTBINSDIMB, 1, ITOTBINSDIMB> RGAIN{};  // gain into bin `to` per electron in bin `from`
  FArray<double, 0, ITOTBINSDIMB, 0, ITOTBINSDIMB> TMAT{};  // BMAT + CMAT
  FArray<double, 0, ITOTBINSDIMB, 0, ITOTBINSDIMB> SMAT{};  // I - theta dt TMAT, factorised in place
  FArray<double, 0, ITOTBINSDIMB> RHS{};                    // right-hand side, then the step's solution
  FArray<double, 1, ITOTBINSDIMB> FOLD{};                   // distribution of the previous step
  FArray<double, 0, ITOTBINSDIMB> EFAC{};                   // field factor of each bin
  FArray<double, 0, ITOTBINSDIMB> FLDD{};                   // field coefficient of the bin below a face
  FArray<double, 0, ITOTBINSDIMB> FLDU{};                   // field coefficient of the bin above a face
  FArray<float, 0, ITOTBINSDIMB> PEL{};                     // elastic coefficients of each face
  FArray<float, 0, ITOTBINSDIMB> REL{};
  FArray<float, 1, ITOTBINSDIMB> ELLOW{};                   // elastic tridiagonal coefficients of each bin
  FArray<float, 1, ITOTBINSDIMB> ELDIA{};
  FArray<float, 1, ITOTBINSDIMB> ELUPP{};
  FArray<float, 1, ITOTBINSDIMB> EHALF{};                   // upper face energy of each bin (eV)
  FArray<float, 1, ITOTBINSDIMB> SQE{};                     // sqrt of the bin-centre energy
  FArray<float, 1, ITOTBINSDIMB> SQEH{};                    // sqrt of the upper face energy
  // Electron-electron tables (i fastest) and move rates.
  FArray<float, 0, IEEDIMB, 0, IEEDIMB> EECOEF{};
  FArray<float, 0, IEEDIMB, 0, IEEDIMB> EEBAL{};
  FArray<float, 0, IEEDIMB, 0, IEEDIMB> EEDE{};
  FArray<float, 0, IEEDIMB, 0, IEEDIMB> EESTEP{};
  FArray<float, 1, ITOTBINSDIMB> EEUP{};
  FArray<float, 1, ITOTBINSDIMB> EEDOWN{};
  // The LU factors of SMAT copied row by row, for fast substitutions.
  FArray<double, 0, ITOTBINSDIMB, 0, ITOTBINSDIMB> LUROWS{};
  FArray<double, 0, ITOTBINSDIMB, 0, ITOTBINSDIMB> CMAT{};  // electron-electron part
};
extern WorkglobalBoltz workglobal_boltz;

// The gain kernel RGAIN of the current case by its parts, as
// collision_sums_boltzcode forms it, for a product whose work follows its
// structure: the secondary electrons of each ionisation process q,
// SHAPE(n, q) SCALE(k, q) into every bin n = 1..NSEC(k, q) per electron in
// bin k, and every other gain (the scattered electron of an excitation, the
// primary of an ionisation) as entries (EROW, ECOL, EVAL), repeated
// positions adding. RGAIN is their sum up to the rounding of its
// single-precision sums. NBINS = 0: not formed for the bins in use (more
// ionisation processes or entries than the block holds). With them: the
// first column with a gain two or more bins down (KGAIN, NBINS + 1 if none),
// whether a gain moves electrons two or more bins up (KUP, superelastic
// collisions), and the largest gain of each row from the columns two or more
// bins above it (GROWMAX).
inline constexpr int IGAINIONDIM = 8;
inline constexpr int IGAINENTDIM = 64 * ITOTBINSDIMB;
struct GainKernelParts {
  std::int32_t NBINS{};  // bins described, 0 when not formed
  std::int32_t NION{};   // ionisation processes
  FArray<double, 1, ITOTBINSDIMB, 1, IGAINIONDIM> SHAPE{};  // per secondary bin: 1 / (1 + (E/W)^2)
  FArray<double, 1, ITOTBINSDIMB, 1, IGAINIONDIM> SCALE{};  // per primary bin: frequency x width / norm
  FArray<std::int32_t, 1, ITOTBINSDIMB, 1, IGAINIONDIM> NSEC{};  // highest secondary bin, 0 if none
  std::int32_t KGAIN{};
  std::int32_t KUP{};
  FArray<float, 1, ITOTBINSDIMB> GROWMAX{};
  std::int32_t NENT{};
  std::int32_t FORMED{};  // which forming they hold (set by locate_gains, unique within a run), 0 if none
  FArray<std::int32_t, 1, IGAINENTDIM> EROW{};
  FArray<std::int32_t, 1, IGAINENTDIM> ECOL{};
  FArray<double, 1, IGAINENTDIM> EVAL{};
};
extern GainKernelParts gain_kernel_parts;

}  // namespace duvo
