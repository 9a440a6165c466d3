// Global state blocks of the RF electromagnetics module: the RF field arrays
// per cell and coil set, the power deposition, the coil geometry and boundary
// lists, the antenna circuit values and their per-iteration history.
//
// Defined once in src/tarsel/state_blocks.cpp (worktarselr1 with the shared
// blocks in src/include); every member starts at zero.
#pragma once

#include <complex>
#include <cstdint>

#include "common/farray.h"
#include "jexbig.h"

namespace duvo {

// RF cell arrays: i = 0..80 (radial or x), j = -5..70 (axial), i fastest;
// per coil set a last index 1..ICOILPDIM.
inline constexpr int kRfIHi = IMESHRDIM + IHIGHF;
inline constexpr int kRfJLo = ILOWF;
inline constexpr int kRfJHi = IMESHZDIM + IHIGHF;
template <class T>
using RfCellArray = FArray<T, 0, kRfIHi, kRfJLo, kRfJHi>;
template <class T>
using RfSetArray = FArray<T, 0, kRfIHi, kRfJLo, kRfJHi, 1, ICOILPDIM>;

// Capacities of the coil and absorber boundary lists.
inline constexpr int kCoilFacesDim = 1000;  // exposed faces per coil and side
inline constexpr int kAbsorberDim = 435;    // absorber boundary cells in all
inline constexpr int kHistoryDim = 2000;    // iterations kept in the circuit history (IMAXITERDIM)
inline constexpr int kCoilOrderDim = 18;    // winding positions per coil set

// 32-bit RF field arrays per cell and coil set, and the static magnetic field.
struct Worktarselr1 {
  RfSetArray<float> ETHPHS{};  // phase of the azimuthal field (rad, [0, 2 pi))
  RfSetArray<float> BRAMP{};   // amplitude of the RF B_r (gauss)
  RfSetArray<float> BRPHS{};
  RfSetArray<float> BZAMP{};  // amplitude of the RF B_z (gauss)
  RfSetArray<float> BZPHS{};
  // The tensor-conductivity solver's further components: E_r, E_z and the
  // RF B_theta, amplitudes (V/cm, gauss) and phases (rad, [0, 2 pi)).
  RfSetArray<float> ERAMP{};
  RfSetArray<float> ERPHS{};
  RfSetArray<float> EZAMP{};
  RfSetArray<float> EZPHS{};
  RfSetArray<float> BTHAMP{};
  RfSetArray<float> BTHPHS{};
  // RF current density per unit electron density (A cm) and its phase (rad).
  RfCellArray<float> JMCNE{};
  RfCellArray<float> JMCPH{};
  // Extents of each coil (cm): 1e30 and -1e30 for a coil without cells.
  FArray<float, 1, 16> RCOILMIN{};
  FArray<float, 1, 16> RCOILMAX{};
  FArray<float, 1, 16> ZCOILMIN{};
  FArray<float, 1, 16> ZCOILMAX{};
  // The static magnetic field on the nodes (gauss), radial and axial, set by
  // the static-field solve or by the Monte Carlo's own prescribed field (its
  // azimuthal part is workjexr2.BT), and the flag of that azimuthal part: 1
  // when any of its values is non-zero.
  RfCellArray<float> BRS{};
  RfCellArray<float> BZS{};
  std::int32_t IBTHETA{};
  // The azimuthal field amplitude of each coil set (V/cm; its phase is
  // ETHPHS), and the plasma's conductivity (S/cm) and momentum-transfer
  // collision frequency (1/s) the field solve takes from the electron
  // modules (the Monte Carlo, the Boltzmann tables, the fluid transport).
  FArray<float, 0, kRfIHi, kRfJLo, kRfJHi, 1, 2> ETHAMP{};
  RfCellArray<float> SIGMAP{};
  RfCellArray<float> COLFREQ{};
};
extern Worktarselr1 worktarselr1;

// Power deposition per coil set (W/cm^3) and the coil-face capacitances.
struct Worktarselr2 {
  RfSetArray<float> POWCELL{};  // deposited power density
  RfSetArray<float> POWPLAS{};  // its part in the plasma (POWCELL x IPLASMA)
  // Coupling capacitance factor of exposed face n of coil k on side s (F cm).
  FArray<float, 1, kCoilFacesDim, 1, 16, 1, 4> CAPCOILBND{};
};
extern Worktarselr2 worktarselr2;

// Coil-set values of the power stage and the antenna circuit, 2 entries each
// (coil sets), and the history of the circuit per iteration and coil set.
struct Worktarselr5 {
  FArray<float, 1, ICOILPDIM> PULSEFAC{};   // pulse factor of the requested power
  FArray<float, 1, ICOILPDIM> PCAPAVE{};    // averaged, limited capacitive power (W)
  FArray<float, 1, ICOILPDIM> RPLASMA{};    // plasma resistance seen by the coil set (ohm)
  FArray<float, 1, ICOILPDIM> AVECOLF{};    // current-weighted mean collision frequency (1/s)
  FArray<float, 1, ICOILPDIM> CPAREQ{};     // parallel matching capacitor in use (F)
  FArray<float, 1, ICOILPDIM> CSEREQ{};     // series matching capacitor in use (F)
  FArray<float, 1, ICOILPDIM> REFLCOEF{};   // power reflection coefficient of the matchbox
  FArray<float, 1, ICOILPDIM> FREQMATCH{};  // frequency of the matching network (Hz)
  FArray<float, 1, ICOILPDIM> XLCOIL{};     // inductance of the coil set (H)
  FArray<float, 1, ISPECDIM> SRCMIN{};      // minimum source rate during pulsing (cm^-3 s^-1)
  float PREQTOT{};                          // power to deposit (W)
  // History of the circuit, element (iteration, coil set).
  FArray<float, 1, kHistoryDim> HTIME{};
  FArray<float, 1, kHistoryDim, 1, ICOILPDIM> HCINP{};
  FArray<float, 1, kHistoryDim, 1, ICOILPDIM> HCINS{};
  FArray<float, 1, kHistoryDim, 1, ICOILPDIM> HREFLECT{};
  FArray<float, 1, kHistoryDim, 1, ICOILPDIM> HPWRNORM{};
  FArray<float, 1, kHistoryDim, 1, ICOILPDIM> HREFPOW{};
  FArray<float, 1, kHistoryDim, 1, ICOILPDIM> HDEPPOW{};
  FArray<float, 1, kHistoryDim, 1, ICOILPDIM> HZTOTR{};
  FArray<float, 1, kHistoryDim, 1, ICOILPDIM> HZTOTI{};
  FArray<float, 1, kHistoryDim, 1, ICOILPDIM> HICOIL{};
  FArray<float, 1, kHistoryDim, 1, ICOILPDIM> HPOWIND{};
  FArray<float, 1, kHistoryDim, 1, ICOILPDIM> HPOWCAP{};
  FArray<float, 1, kHistoryDim, 1, ICOILPDIM> HPOWRESANT{};
  FArray<float, 1, kHistoryDim, 1, ICOILPDIM> HPOWRESMATCH{};
  FArray<float, 1, kHistoryDim, 1, ICOILPDIM> HZCAPR{};
  FArray<float, 1, kHistoryDim, 1, ICOILPDIM> HZCAPI{};
  FArray<float, 1, kHistoryDim, 1, ICOILPDIM> HFREQ{};
};
extern Worktarselr5 worktarselr5;

// Coil geometry and circuit results per coil (32-bit reals).
struct Worktarselr7 {
  FArray<float, 1, kCoilOrderDim, 1, ICOILPDIM> XLTURN{};  // share of XLCOIL per winding position (H)
  FArray<float, 1, 16> ACOIL{};                            // reference area of each coil (cm^2)
  FArray<float, 1, 16> RCOILMEAN{};                        // mean radius of each coil (cm)
  FArray<float, 1, 16> ICOILC{};                           // coil current amplitude (A)
  FArray<float, 1, 16> PHASEC4{};                          // drive phase of each coil (fraction of a cycle)
};
extern Worktarselr7 worktarselr7;

// Integer lists: absorber pairs, winding order, exposed coil faces, coil cells.
struct Worktarseli1 {
  std::int32_t NABS{};                              // absorber pairs in use
  FArray<std::int32_t, 1, kAbsorberDim> IABSDST{};  // absorber cell (i, j)
  FArray<std::int32_t, 1, kAbsorberDim> JABSDST{};
  FArray<std::int32_t, 1, kAbsorberDim> IABSSRC{};  // its outside neighbour
  FArray<std::int32_t, 1, kAbsorberDim> JABSSRC{};
  FArray<std::int32_t, 1, kCoilOrderDim, 1, ICOILPDIM> ICOILORDER{};     // coils of a set in winding order
  FArray<std::int32_t, 1, ICOILPDIM> NCOILSET{};                         // number of coils of a set
  FArray<std::int32_t, 1, 16, 1, 4> NCOILBND{};                          // exposed faces of coil k on side s
  FArray<std::int32_t, 1, kCoilFacesDim, 1, 2, 1, 16, 1, 4> ICOILBND{};  // (face, r/z index, coil, side)
  RfCellArray<std::int32_t> KCOILEF{};                                   // 0 no coil, 1 coil interior, 2 coil skin cell
  RfCellArray<std::int32_t> NCOILEF{};                                   // coil number of a coil cell
};
extern Worktarseli1 worktarseli1;

// 64-bit values the coil circuit reads from the fluid module.
struct Worktarseld1 {
  FArray<double, 1, ICOILPDIM> PCAPKIN{};  // capacitive power of each coil set in the last iteration (W)
};
extern Worktarseld1 worktarseld1;

// Complex values: coil coupling impedances and load impedances (32-bit
// pairs), and the field and conductivity tensor of the tensor-conductivity
// solver (64-bit pairs).
struct Worktarselp1 {
  FArray<std::complex<float>, 1, 16> ZCAPCOIL{};      // coupling impedance of each coil to the plasma (ohm)
  FArray<std::complex<float>, 1, ICOILPDIM> ZTOTL{};  // load impedance of each coil set (ohm)
  RfSetArray<std::complex<double>> ERT{};
  RfSetArray<std::complex<double>> ETHT{};
  RfSetArray<std::complex<double>> EZT{};
  FArray<std::complex<double>, 1, 3, 1, 3, 0, kRfIHi, kRfJLo, kRfJHi> SIGTEN{};
};
extern Worktarselp1 worktarselp1;

// What the field solve of an iteration hands the rest of the run: the
// inductive power density of all coil sets and its part in the plasma
// (W/cm^3), the magnitude of the static magnetic field (gauss), the share of
// PWRNORM each coil set deposits, the drive's scale factor and coil current
// of coil set 1, the J x E power of the field solution and the frequency
// of the inductive field.
struct Worktarselr3 {
  RfCellArray<float> POWPLASTOT{};  // power density in the plasma (POWCELLTOT x IPLASMA)
  RfCellArray<float> POWCELLTOT{};  // power density of all coil sets
  RfCellArray<float> BS{};          // static field magnitude
  FArray<float, 1, 2> DEPFAC{};     // fraction of PWRNORM each coil set deposits (pulse and reflection factors)
  float XICOILNORM{};               // scale factor of coil set 1's drive in the last normalisation (1 once the drive is rescaled)
  float XICOIL{};                   // coil current (RMS) of coil set 1 after the normalisation, its largest coil (A)
  float PJEFLD{};                   // J x E power of the field solution (W)
  float FREQRF{};                   // inductive frequency: the highest coil frequency (Hz)
};
extern Worktarselr3 worktarselr3;

}  // namespace duvo
