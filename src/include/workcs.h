// Global state blocks of the electrode circuit model.
//
// One plain struct per block and one global instance named after it. The
// three shared blocks are defined with the main module's blocks
// (src/include/state_blocks.cpp: the deck reader fills them), the model's own
// block cir_temp in src/circuit/state_blocks.cpp. Every slot starts at zero
// (strings at zero bytes) until setdefault stores the option defaults.
//
// The model couples every RF-biased electrode to an external lumped circuit.
// An electrode with its circuit is a leg; leg K has an electrode branch K
// (RSTA, CPTA, XLDTA of entry K, the bulk plasma RPLASMA(K) and the sheath)
// and a supply branch NLEGS+K (the supply and RSTB, CPTB, XLDTB copied into
// entry NLEGS+K); coupling element m joins the middle nodes of legs m and
// m+1. Harmonic tables are indexed (entry, harmonic), the entry fastest; a
// table entry (A, phi) of harmonic h stands for A sin(h theta + phi), theta
// the phase of the leg's own supply.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexbig.h"

namespace duvo {

// Capacities of the circuit model.
inline constexpr int kCircuitLegs = 16;      // legs, and metals of the harmonic hand-over
inline constexpr int kCircuitBranches = 32;  // two per leg
// The nonlinear solver needs 1 + 6 NEQ + NEQ (NEQ+1)/2 reals and 3 + NEQ
// integers for NEQ = 2 NLEGS - 1 unknowns; its storage holds 12 legs.
inline constexpr int kCircuitSolverReals = 466;
inline constexpr int kCircuitSolverInts = 38;
inline constexpr int kCircuitSolvableLegs = 12;

// electrode circuit model: integers (24 words, ICIR first)
struct Workcsi1 {
  std::int32_t ICIR{};   // first iteration of the model; 0 = off
  std::int32_t NLEGS{};  // number of legs
  std::int32_t NCYC{};   // cycles of the highest supply frequency integrated per call
  std::int32_t NREP{};   // final cycles analysed and reported
  std::int32_t NPC{};    // time steps per cycle
  std::int32_t NHAR{};   // highest harmonic analysed
  FArray<std::int32_t, 1, kCircuitLegs> ISHUSE{};  // 1: the leg's sheath enters its equation
  std::int32_t IWBARMO{};    // 1: write barmo.nam at every call
  std::int32_t IWCIRCUIT{};  // first iteration of TECPLOT_CIR.PDT; 0 never, -1 the last
};
extern Workcsi1 workcsi1;
static_assert(sizeof(Workcsi1) == 24 * sizeof(std::int32_t));

// electrode circuit model: 64-bit reals (SI units, temperatures in eV)
struct Workcsd1 {
  FArray<double, 1, kCircuitLegs> FREQX{};   // supply frequency (Hz)
  FArray<double, 1, kCircuitLegs> OMEGAX{};  // 2 pi FREQX (rad/s)
  double TCIR{};                             // time of the integration, 0 at its first step (s)
  double DTCIR{};                            // time step (s)
  FArray<double, 1, kCircuitBranches> VCA{};  // voltage of each branch's series capacitor (V)
  FArray<double, 1, kCircuitLegs> VSH{};      // sheath voltage, electrode minus plasma (V, <= -0.01)
  FArray<double, 1, kCircuitLegs> VSHOLD{};   // ion-response sheath voltage (V)
  FArray<double, 1, kCircuitLegs> VCC{};      // voltage of each coupling capacitor (V)
  FArray<double, 1, kCircuitBranches> CUR{};  // branch currents (A)
  FArray<double, 1, kCircuitLegs> SAREA{};    // electrode area facing the plasma (m^2)
  FArray<double, 1, kCircuitLegs> XNE{};      // plasma density at the sheath edge (m^-3)
  FArray<double, 1, kCircuitLegs> TE{};       // electron temperature at the sheath edge (eV)
  FArray<double, 1, kCircuitLegs> VI{};       // ion velocity toward the electrode at the sheath edge (m/s)
  FArray<double, 1, kCircuitLegs> XM0{};      // ion Mach number at the sheath edge
  FArray<double, 1, kCircuitLegs> TVE{};      // relaxation time of the ion-response voltage (s)
  FArray<double, 1, kCircuitBranches> RSTA{};  // series resistance of each branch (ohm)
  FArray<double, 1, kCircuitLegs> RSTB{};      // supply-branch resistance (ohm)
  FArray<double, 1, kCircuitLegs> RSTC{};      // coupling-element resistance (ohm)
  FArray<double, 1, kCircuitBranches> CPTA{};  // series capacitance of each branch (F)
  FArray<double, 1, kCircuitLegs> CPTB{};      // supply-branch capacitance (F)
  FArray<double, 1, kCircuitLegs> CPTC{};      // coupling-element capacitance (F)
  FArray<double, 1, kCircuitBranches> XLDTA{};  // series inductance of each branch (H)
  FArray<double, 1, kCircuitLegs> XLDTB{};      // supply-branch inductance (H)
  FArray<double, 1, kCircuitLegs> XLDTC{};      // coupling-element inductance (H)
  FArray<double, 1, kCircuitLegs> VSUP{};       // supply amplitude (V)
  FArray<double, 1, kCircuitLegs> VS_PH{};      // supply phase (fraction of a period)
  FArray<double, 1, kCircuitLegs> COLF{};       // electron collision frequency at the sheath edge (1/s)
  FArray<double, 1, kCircuitLegs> EF0{};        // field offset of the sheath relation (V/m)
  FArray<double, 1, kCircuitLegs, 0, NHARDIM> VSHAMP{};    // sheath voltage: mean, amplitudes (V)
  FArray<double, 1, kCircuitLegs, 1, NHARDIM> VHARAMP{};   // per powered metal: harmonic amplitudes (V)
  FArray<double, 1, kCircuitLegs, 0, NHARDIM> VSHPHA{};    // sheath voltage phases (rad)
  FArray<double, 1, kCircuitBranches, 0, NHARDIM> VCAAMP{};  // branch capacitor voltages (V)
  FArray<double, 1, kCircuitBranches, 0, NHARDIM> VCAPHA{};  // their phases (rad)
  FArray<double, 1, kCircuitLegs, 0, NHARDIM> VCCAMP{};      // coupling capacitor voltages (V)
  FArray<double, 1, kCircuitLegs, 0, NHARDIM> VCCPHA{};      // their phases (rad)
  FArray<double, 1, kCircuitLegs> SC_LEN{};                  // bulk plasma column length (cm)
  FArray<double, 1, kCircuitBranches, 0, NHARDIM> CURAMP{};  // branch currents: mean, amplitudes (A)
  FArray<double, 1, kCircuitLegs, 1, NHARDIM> VHARPHA{};     // per powered metal: harmonic phases (periods)
  FArray<double, 1, kCircuitBranches, 0, NHARDIM> CURPHA{};  // branch current phases (rad)
  FArray<double, 1, kCircuitLegs> RPLASMA{};                 // bulk plasma resistance of the electrode branch (ohm)
};
extern Workcsd1 workcsd1;

// electrode circuit model: characters
struct Workcsc1 {
  FArray<FString<1>, 1, kCircuitLegs> CSHEATH{};     // mesh material code of each leg's electrode
  FArray<FString<1>, 1, kCircuitLegs> CCIR_METAL{};  // powered metal driven by the leg (blank: CSHEATH)
};
extern Workcsc1 workcsc1;

// values of the circuit model kept for the barmo.nam namelist
struct CirTemp {
  FArray<double, 1, kCircuitLegs> VB{};  // sheath voltage of each leg at the model's first call
  double PHFAC{};                        // 2 pi: turns VS_PH into radians
};
extern CirTemp cir_temp;

// DC bias of each powered metal (V): relaxed by the circuit model, applied by
// the bias routine of the fluid chemistry.
struct Workcsd2 {
  FArray<double, 1, 16> VDCMETAL{};
};
extern Workcsd2 workcsd2;

}  // namespace duvo
