// Global state blocks of the surface-cell Monte Carlo model: a patch of
// DISTX x DISTY cm of wafer surface divided into ISXMAX x ISYMAX cells of
// one material each, under a gas layer DISTZ cm high. Pseudo-particles of
// the gas species that reach the wafer are launched at the top of the layer,
// collide with the neutral gas, react with the adsorbed species of the cell
// they hit, and leave as products through the top; the weights that leave
// become the return fractions and sticking coefficients of the wafer
// materials.
//
// Species 1..NUMSPECS in the order of first appearance in the reactions of
// surf.dat; a name starting with a lower-case "s" is adsorbed, any other a
// gas species of the plasma. A reaction keeps its reactants in slots 1-5 of
// ISRSPEC and its products in slots 6-10. Lengths in cm, speeds in cm/s,
// masses in amu, temperatures in K; a particle's weight is a number of atoms.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexbig.h"

namespace duvo {

inline constexpr int IXDIMA = sized(ISIZEPARAM21, 50);          // mesh columns
inline constexpr int IYDIMA = sized(ISIZEPARAM21, 50);          // mesh rows
inline constexpr int INUMSPECDIMA = sized(ISIZEPARAM21, 20);    // species of the model
inline constexpr int ISRNUMDIMA = sized(ISIZEPARAM21, 40);      // surface reactions
inline constexpr int ISMATERIALDIMA = sized(ISIZEPARAM21, 10);  // surface materials
// One impact applies every listed reaction and each may push five products.
inline constexpr int NPSTACKDIM = sized(ISIZEPARAM21, 5 * 40);
inline constexpr int IWAFERPTDIM = IMESHRDIM + 1;  // wafer points (the wafer flux arrays' size)

// surface-cell integers
struct Worksurfi1 {
  std::int32_t ISXMAX{};  // mesh columns (x)
  std::int32_t ISYMAX{};  // mesh rows (y)
  std::int32_t ISZMAX{};  // vertical steps of the gas layer (key)
  std::int32_t ISMATS{};  // surface materials found in the mesh
  std::int32_t ISRNUM{};  // surface reactions
  FArray<std::int32_t, 1, 10, 1, ISRNUMDIMA> ISRSPEC{};  // species in slot s of reaction r
  FArray<std::int32_t, 1, ISRNUMDIMA> ISRRIGHT{};        // last product slot (6..10), 0 without products
  FArray<std::int32_t, 1, ISRNUMDIMA> ISRLEFT{};         // last reactant slot (1..5)
  std::int32_t NUMSPECS{};                               // species of the model
  FArray<std::int32_t, 1, INUMSPECDIMA> ISPSURF{};       // 1 adsorbed, 0 gas
  FArray<std::int32_t, 1, ISRNUMDIMA> ISRMAT{};          // material of reaction r, 0 every material
  FArray<std::int32_t, 1, INUMSPECDIMA, 1, ISMATERIALDIMA> NSRXGAS{};  // reactions of gas species i on m
  std::int32_t NPART{};      // histories per call (key)
  std::int32_t NPSTACK{};    // particles on the stack
  std::int32_t ISEEDSURF{};  // seed of the first random stream (key)
  FArray<std::int32_t, 1, ISRNUMDIMA, 1, INUMSPECDIMA, 1, ISMATERIALDIMA> ISRXGAS{};  // those reactions
  std::int32_t IREGSURF{};  // plasma region of the wafer cell at the sample radius
  std::int32_t IWAFLO{};    // wafer point at or below the sample radius
  std::int32_t IWAFHI{};    // wafer point at or above the sample radius
  FArray<std::int32_t, 1, INUMSPECDIMA> ISPPLASMA{};  // plasma species of gas species i
  std::int32_t ICOLLIDE{};                            // 1 when the last flight ended on the surface
  FArray<std::int32_t, 1, NPSTACKDIM> ISPSTACK{};     // species of stacked particle n
  FArray<std::int32_t, 1, IXDIMA, 1, IYDIMA> IMATSURF{};  // material (1..ISMATS) of cell (ix, iy)
  std::int32_t ISPIN{};                                   // species launched for the current history
  FArray<std::int32_t, 1, INUMSPECDIMA> IGASIN{};         // 1 for an incoming gas species
  std::int32_t NGASIN{};                                  // incoming gas species
};
extern Worksurfi1 worksurfi1;

// surface-cell 4-byte reals
struct Worksurfr1 {
  FArray<float, 1, ISRNUMDIMA> PROBSRX{};      // probability of reaction r
  float SRADIUS{};                             // sample radius on the wafer (key)
  float PISURF{};                              // pi
  FArray<float, 1, INUMSPECDIMA> SPMASS{};     // mass of gas species i (amu)
  float DISTX{};                               // patch width in x (key)
  float DISTY{};                               // patch width in y (key)
  float DISTZ{};                               // height of the gas layer (key)
  FArray<float, 1, IWAFERPTDIM> RWAFER{};      // radius of wafer point k
  FArray<float, 1, INUMSPECDIMA> FREEPATH{};   // mean free path of gas species i
  FArray<float, 1, ISPECDIM> DENGAS{};         // density of neutral plasma species k at the sample radius
  float DENGASTOT{};                           // their sum
  float TEMPSURF{};                            // surface temperature (key)
  FArray<float, 1, ISRNUMDIMA, 1, 10> COEFSRX{};  // coefficient of slot s of reaction r
  FArray<float, 1, ISMATERIALDIMA, 1, INUMSPECDIMA> COVINIT{};  // initial coverage of species i on m
};
extern Worksurfr1 worksurfr1;

// surface-cell 8-byte reals
struct Worksurfd1 {
  double FLUXTOT{};                                 // sum of FLUXSURF over the incoming species
  FArray<double, 1, NPSTACKDIM> WTSTACK{};          // weight of stacked particle n
  FArray<double, 1, INUMSPECDIMA> FLUXSURF{};       // flux of gas species i to the wafer
  FArray<double, 1, INUMSPECDIMA> DENSURF{};        // density of gas species i above the wafer
  FArray<double, 1, INUMSPECDIMA> VDRIFT{};         // drift speed toward the surface
  FArray<double, 1, INUMSPECDIMA> TEMPSP{};         // temperature of gas species i
  FArray<double, 1, 6, 1, NPSTACKDIM> PSTACK{};     // x, y, z, vx, vy, vz of stacked particle n
  double DXSURF{};                                  // cell width in x
  double DYSURF{};                                  // cell width in y
  double DZSURF{};                                  // vertical step
  FArray<double, 1, NPSTACKDIM> SPEEDSTACK{};       // speed of stacked particle n
  double DSTEP{};                                   // flight step length
  FArray<double, 1, NPSTACKDIM> PATHSTACK{};        // free path drawn for stacked particle n
  FArray<double, 1, INUMSPECDIMA, 1, INUMSPECDIMA> WRETURN{};  // weight of j returned from histories of i
  FArray<double, 1, INUMSPECDIMA> WINCIDENT{};      // weight launched as species i
  FArray<double, 1, INUMSPECDIMA> WTSPEC{};         // weight of one launched particle of species i
  double ATOMDEN{};                                 // surface site density, cm^-2 (key)
  double FRACELL{};                                 // fraction of a cell's sites per launch (key)
  double SITESCELL{};                               // sites per cell
  FArray<double, 1, IXDIMA, 1, IYDIMA, 0, INUMSPECDIMA> COVERAGE{};  // fraction of sites covered by k; 0 uncovered
};
extern Worksurfd1 worksurfd1;

// surface-cell characters
struct Worksurfc1 {
  FArray<FString<1>, 1, IXDIMA, 1, IYDIMA> CMESHSURF{};  // material character of each cell
  FArray<FString<1>, 0, ISMATERIALDIMA> CMATSURF{};      // material characters in order of appearance
  FArray<FString<14>, 1, INUMSPECDIMA> CSPECSURF{};      // species names
};
extern Worksurfc1 worksurfc1;

// What the model keeps from one call to the next besides its blocks: the
// first call done, the last collision partner, the last surface reactant
// slot, the previous history's species, and the weight bookkeeping of the
// current call.
struct Worksurfrun {
  std::int32_t ISTARTED{};   // 1 once the first call read surf.dat and set the model up
  std::int32_t KCOLLIDE{};   // last collision partner (plasma species)
  std::int32_t ILSPEC{};     // reactant slot of the last surface reactant found
  std::int32_t NCUTSHORT{};  // histories of this call ended by the flight bound
  std::int32_t ILASTSPIN{};  // species of the previous history
  double WSTUCK{};           // weight of this call's impacts that no reaction sent back to the gas
  double WCUT{};             // weight of this call's histories ended by the flight bound
};
extern Worksurfrun worksurfrun;

}  // namespace duvo
