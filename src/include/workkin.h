// Global state blocks of the kinetics module: the members that the main
// module reads or writes (the power bookkeeping and the sheath helper).
//
// One plain struct per block and one global instance named after it, defined
// once (src/kin/kin_state_blocks.cpp). Every slot starts at zero.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// kinetics integers
struct Workkini1 {
  FArray<std::int32_t, 1, 16> IETRODE{};  // electrode number of each powered metal (0: none)
};
extern Workkini1 workkini1;

// kinetics 32-bit scalars
struct Workkin1 {
  float PI{};
  float TWOPI{};
  float PIHALF{};
};
extern Workkin1 workkin1;

// kinetics 32-bit arrays
struct Workkin2 {
  // Mean free path of each species in each region (cm), region index first.
  FArray<float, 1, IREGIONDIM, 1, ISPECDIM> XLAMREG{};
};
extern Workkin2 workkin2;

// ===========================================================================
// Fluid and electrode fields read or written by the electrode circuit model,
// declared here by the circuit model until their owners land (the fluid
// module and the bias routine). Each member has its owner's name, type and
// bounds; the owners' blocks take them over and this section then goes.
struct Workfluidcircuit {
  // Species fluxes (cm^-2 s^-1) across the radial face (i+1/2, j) and the
  // axial face (i, j+1/2), positive toward the larger index; (0:76, 0:66)
  // per species.
  SpeciesNodeArray<double> FLUXR{};
  SpeciesNodeArray<double> FLUXZ{};
  // DC bias of each powered metal (V): relaxed by the circuit model, applied
  // by the bias routine.
  FArray<double, 1, 16> VDCMETAL{};
};
extern Workfluidcircuit workfluidcircuit;
// ===========================================================================

}  // namespace duvo
