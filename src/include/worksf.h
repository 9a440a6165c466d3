// Global state blocks of the surface kinetics module: the surface path along
// the plasma-facing walls, the surface mechanism, and per path point the
// surface densities, the fluxes arriving from the plasma, the reaction rates
// and probabilities and the etch and deposition rates.
//
// Path points are numbered 1..NPATH_SF in path order, surface species
// 1..NSPEC_SF in the order of the species list of jex_surface.dat, surface
// reactions 1..NRXN_SF in file order. FLUX_SF holds the plasma species in
// their own numbering, then photon species k in column NSPEC + k (NSPEC the
// number of plasma species). A reaction keeps its reactants in positions 1-5
// of IRXSPEC_SF and its products in positions 6-10.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexbig.h"

namespace duvo {


// surface kinetics integers
struct Worksfi1 {
  std::int32_t ISURFMATS{};  // number of surface materials in CSURFMAT (key)
  std::int32_t ISTEP{};      // integration steps per TINTERVAL (key)
  std::int32_t NSPEC_SF{};   // species of the surface mechanism
  std::int32_t NRXN_SF{};    // surface reactions
  FArray<std::int32_t, 1, ISIFTRDIM_SF> NLEFT_SF{};   // last reactant position of each reaction
  FArray<std::int32_t, 1, ISIFTRDIM_SF> NRIGHT_SF{};  // last product position (6..10), 0 without products
  FArray<std::int32_t, 1, 10, 1, ISIFTRDIM_SF> IRXSPEC_SF{};  // species by position and reaction
  FArray<std::int32_t, 1, ISIFTRDIM_SF> ISPECIAL_SF{};        // special number of each reaction
  FArray<std::int32_t, 1, ISURFMATDIM> IMATSF{};  // material number of each CSURFMAT entry, 0 if not in the mesh
  std::int32_t IDIAG{};                           // number of path materials in CDIAG (key)
  FArray<std::int32_t, 1, IPATHDIM> IDIREC{};     // face of each point: 1 +r, 2 -r, 3 +z, 4 -z of its cell
  std::int32_t NPATH_SF{};                        // path points
  FArray<std::int32_t, 1, IPATHDIM> IPATH_R{};    // radial index of the solid cell of each point
  FArray<std::int32_t, 1, IPATHDIM> IPATH_Z{};    // axial index of the solid cell of each point
  FArray<std::int32_t, 1, IPATHDIM> ISFMAT{};     // material segment of each point
  std::int32_t IENERGY{};                         // energy-dependent probabilities on when not 0 (key)
  FArray<std::int32_t, 1, ISURFMATDIM> NINIT_SF{};  // initial-density lines of each surface material
  std::int32_t IRESTART_SF{};                       // restart mode of the module (key)
  FArray<std::int32_t, 1, ISPECDIM_SF> IPLASMA_SF{};  // plasma species of the same name, 0 if none
  std::int32_t IPOLYDEPO{};                           // polymer deposition option (key)
  FArray<std::int32_t, 1, ISPECDIM_SF> IPOLY_SF{};    // the polymer species, ascending
  std::int32_t NPOLY_SF{};                            // number of polymer species
  std::int32_t NPHOTON_SF{};                          // number of photon species
  FArray<std::int32_t, 1, ISIFTRDIM_SF> IPHOTON_RX{};  // FLUX_SF column of a reaction's photon reactant
  std::int32_t NPHOTAVG_SF{};                          // radiation-transport passes averaged into PHOTFLUX_SF
  FArray<std::int32_t, 1, ISIFTRDIM_SF> IRXHIT_SF{};   // 1 once Monte Carlo hits sampled the reaction
  FArray<std::int32_t, 1, IPATHDIM> ISAMECELL_SF{};    // 1 when point n lies in the cell of point n-1
  std::int32_t IRATE_STORE{};  // first iteration whose Monte Carlo runs keep the surface tallies (key)
  FArray<std::int32_t, 1, ISIFTRDIM_SF> IRXGAS_SF{};  // first gas reactant (the incident species), 0 if none
  FArray<std::int32_t, 0, IMESHRDIM, 0, IMESHZDIM> IPATHNUM_SF{};  // last path point of each cell, 0 off the path
  FArray<std::int32_t, 1, ISPECDIM> ISFSPEC_PL{};  // per plasma species: a reactant of the same name, 0 if none
  FArray<std::int32_t, 1, ISPECDIM> NRXINC_SF{};   // per plasma species: energy-dependent reactions it drives
  FArray<std::int32_t, 1, ISIFTRDIM_SF> IEDEP_SF{};  // 1 when the probability depends on the incident energy
  FArray<std::int32_t, 1, ISIFTRDIM_SF, 1, ISPECDIM> IRXINC_SF{};  // those reactions, ascending
  FArray<std::int32_t, 1, ISPECDIM_SF> ICHARGE_SF{};  // charge of the plasma species of the same name
  std::int32_t IMSPEC_SF{};                           // the species "M_", 0 if none
  FArray<std::int32_t, 1, ISPECDIM_SF> IMREACT_SF{};  // per ion gas species: its first reaction with "M_"
  FArray<std::int32_t, 1, ISPECDIM_SF> IMPROD_SF{};   // its last product other than "M_"; marks of the listing
  std::int32_t IDEBUG_SF{};                           // debug level (key)
  std::int32_t IVSSPEC_SF{};                          // the pseudo-species "V_S", 0 if absent
  std::int32_t IFASPEC_SF{};                          // the pseudo-species "F_A", 0 if absent
  std::int32_t IMSUMSPEC_SF{};                        // the pseudo-species "MSUM_", 0 if absent
  std::int32_t IENERGY_SF{};                          // IENERGY as read
  std::int32_t IMOVING_EXTRA_STEP{};                  // integration steps added per call (key)
  FArray<std::int32_t, 1, IPATHDIM, 1, ISURFMATDIM> IMOVLIST_SF{};  // points of each moving material, sorted
  std::int32_t NMOVSUR_SF{};                                        // moving surface materials
  FArray<std::int32_t, 1, ISURFMATDIM> NMOVPTS_SF{};  // path points of each moving surface material
  FArray<std::int32_t, 1, ISURFMATDIM> IMOVINGSUR{};  // direction of motion, 0 fixed (key)
  FArray<std::int32_t, 1, ISPECDIM_SF> ITSPEC_SF{};   // 1 for species declared with type T
  std::int32_t ICALL_DIAG_TEC{};                      // calls of the profiles writer so far
  std::int32_t ISURFACE_TECSTART{};  // first iteration of the surface Tecplot output (key of jex_surface.dat)
  std::int32_t IHITSAMPLE_SF{};      // 1 while the heavy-particle Monte Carlo samples the surface reactions
};
extern Worksfi1 worksfi1;

// surface kinetics reals
struct Worksfd1 {
  double TINTERVAL{};                             // time integrated per call (s) (key)
  FArray<double, 1, ISIFTRDIM_SF> PROB_SF{};      // base probability of each reaction
  double XNUM{};                                  // surface site density (cm^-2) (key)
  double EREF{};                                  // reference energy of the energy dependence (eV) (key)
  double ECAP{};                                  // energy at which special-192 reactions vanish (eV) (key)
  FArray<double, 1, ISPECDIM_SF> SPVAL_SF{};      // value of each species line
  FArray<double, 1, IPATHDIM, 1, ISPECDIM_SF> DENS_SF{};  // density of each non-gas species at each point
  FArray<double, 1, IPATHDIM, 1, ISIFTRDIM_SF> RXRATE_SF{};  // rate of each reaction at each point
  FArray<double, 1, IPATHDIM> SURFRATE{};                    // net etch rate
  FArray<double, 1, ISURFMATDIM, 1, ISPECDIM_SF> INITVAL_SF{};  // initial densities by material and line
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM> VSHEATH_SF{};      // sheath voltage at each path cell
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM> SHTHICK_SF{};      // sheath thickness at each path cell
  FArray<double, 1, IPATHDIM, 1, ISPECDIM + IMAXPHOTONDIM> FLUX_SF{};  // plasma, then photon fluxes onto each point
  FArray<double, 1, IPATHDIM, 1, ISPECDIM> SPUTFLUX_SF{};              // sputtered-atom flux onto each point
  FArray<double, 1, IPATHDIM, 1, IMAXPHOTONDIM> PHOTFLUX_SF{};         // radiation-transport photon flux
  FArray<double, 1, ISIFTRDIM_SF> ECUTOFF{};                           // threshold energy (eV)
  FArray<double, 1, ISIFTRDIM_SF> P0_SF{};                             // probability at EREF
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM, 1, ISPECDIM> EIONCELL_SF{};  // ion energy at each path cell
  FArray<double, 1, ISPECDIM> EION_SF{};                                  // ion energies of the latest sheath call
  FArray<double, 1, ISIFTRDIM_SF> EXPON_SF{};                             // exponent of the energy dependence
  FArray<double, 1, IPATHDIM> POLYDEPO{};                                 // polymer deposition rate
  double XJUMPFREQUENCY{};                                                // special-201 frequency (1/s) (key)
  FArray<double, 1, IPATHDIM> POLYSUM_SF{};                               // summed polymer density
  FArray<double, 1, IPATHDIM> SITESUM_SF{};                               // summed site density before normalising
  double XRELAXATION_FREQ{};                                  // special-202/203 frequency (1/s) (key)
  FArray<double, 1, IPATHDIM, 1, ISPECDIM> PHOTSRC_SF{};      // plasma species released by photon reactions
  FArray<double, 1, IPATHDIM, 1, ISIFTRDIM_SF> HITPROB_SF{};  // Monte Carlo sum of weight x probability
  FArray<double, 1, IPATHDIM, 1, ISIFTRDIM_SF> HITWT_SF{};    // Monte Carlo sum of weight
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM, 1, ISPECDIM> ESUM_SF{};  // Monte Carlo sum of weight x energy
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM, 1, ISPECDIM> WSUM_SF{};  // Monte Carlo sum of weight
  FArray<double, 1, IPATHDIM, 1, ISIFTRDIM_SF> PROBAVG_SF{};          // averaged probability
  FArray<double, 1, IPATHDIM, 1, ISPECDIM_SF, 1, 3> DDENS_SF{};       // rates of change, per Runge-Kutta stage
  FArray<double, 1, IPATHDIM> ETCH_SF{};                              // etch sum per point
  FArray<double, 1, IPATHDIM> DEP_SF{};                               // deposition sum per point
  FArray<double, 1, IPATHDIM, 1, ISPECDIM_SF> DENSSTEP_SF{};          // densities at the start of a step
  FArray<double, 1, IPATHDIM, 1, ISPECDIM_SF> DENS0_SF{};             // densities at the start of a call
  double TINTERVAL0{};                                                // TINTERVAL as read
  double DT_SF{};                                                     // base integration step (s)
  double TSUM_SF{};                                                   // time integrated so far (s)
  FArray<double, 1, ISURFMATDIM> XMOVING_SPEED{};                     // speed of each moving material (key)
  FArray<double, 1, ISURFMATDIM> TMOVE_SF{};                          // time to cross one cell (s)
  FArray<double, 1, ISURFMATDIM> XMOVE_SF{};                          // progress of each moving surface
  FArray<double, 1, IPATHDIM, 1, ISURFMATDIM> TSURF_SF{};             // per point and surface-material column
};
extern Worksfd1 worksfd1;

// surface kinetics names
struct Worksfc1 {
  FArray<SpeciesName, 1, ISPECDIM_SF> SPECS_SF{};                  // species names, upper case as written
  FArray<SpeciesName, 1, ISURFMATDIM, 1, ISPECDIM_SF> INITSPEC_SF{};  // species of the initial-density lines
  FArray<SpeciesName, 1, IMAXPHOTONDIM> PHOTSPEC_SF{};             // names of the photon species
};
extern Worksfc1 worksfc1;

// surface kinetics codes
struct Worksfc2 {
  FArray<FString<1>, 1, ISPECDIM_SF> SPTYPE_SF{};  // type letter of each species
  FArray<FString<1>, 1, ISURFMATDIM> CSURFMAT{};   // surface material codes (key)
  FArray<FString<1>, 1, 160> CDIAG{};              // path material codes (key)
};
extern Worksfc2 worksfc2;

// surface reaction texts
struct Worksfc3 {
  FArray<FString<79>, 1, ISIFTRDIM_SF> RXTEXT_SF{};  // first 79 columns of each reaction line
};
extern Worksfc3 worksfc3;

}  // namespace duvo
