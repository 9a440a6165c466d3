// The static magnetic field solver's work arrays: the vector potential on the
// mesh window enlarged by 15 geometrically growing cells on every open side
// (plus one outer node held at zero), its five-point coefficients and source.
// Shared by the solver, its tests and the benchmark; cleared at every call.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "worktarsel.h"

namespace duvo {

// Extended-mesh index ranges: 16 nodes beyond the RF cell arrays each way.
inline constexpr int kBExtILo = -16;
inline constexpr int kBExtIHi = kRfIHi + 16;
inline constexpr int kBExtJLo = kRfJLo - 16;
inline constexpr int kBExtJHi = kRfJHi + 16;
using BExtArray = FArray<float, kBExtILo, kBExtIHi, kBExtJLo, kBExtJHi>;

inline constexpr int kBExtCells = 15;  // extension cells per open side
// The span of the extension cells in units of the window's extent. With A
// held at zero on the far boundary the boundary excludes the return flux of
// the sources, as a superconducting shell would, and lowers the field inside
// by roughly (source size / boundary distance)^3: a loop at the window's edge
// loses 5-10 % on the far side of the window with a span of 1.5, about 1 %
// with 6; wider spans gain nothing, their outer cells being too coarse.
inline constexpr float kBExtSpan = 6.0f;

struct BfieldWork {
  BExtArray APOT{};     // vector potential (V s/cm)
  BExtArray APOTOLD{};  // its copy at the start of a group of sweeps
  BExtArray XMUB{};     // permeability (H/cm)
  BExtArray CBE{};      // couplings to (i+1, j), (i-1, j), (i, j+1), (i, j-1)
  BExtArray CBW{};
  BExtArray CBN{};
  BExtArray CBS{};
  BExtArray CBCURV{};  // curvature and permeability-gradient term
  BExtArray CBDIAG{};  // diagonal
  BExtArray FSRCB{};   // right-hand side
  RfCellArray<float> SRCB{};  // source per window node (A/cm^2, or magnet strength)
  RfCellArray<float> FACBE{};  // face area over volume (1/cm)
  RfCellArray<float> FACBW{};
  RfCellArray<float> FACBN{};
  RfCellArray<float> FACBS{};
  FArray<float, kBExtILo, kBExtIHi> RBEXT{};  // node coordinates of the extended mesh (cm)
  FArray<float, kBExtJLo, kBExtJHi> ZBEXT{};
  float FSTRR{}, FSTRZ{};  // stretch factors of the extension cells
  // Region of the sweeps: columns i0..i1, rows j0..j1.
  int i0{}, i1{}, j0{}, j1{};
  int sweeps{};     // sweeps made in the last solve
  float DIFMAX{};   // last convergence measure
};
extern BfieldWork bfield_work;

// Kept from call to call: the scaling node and the bounds of the last
// extension block.
struct BfieldSaved {
  std::int32_t IRMID{}, IPMID{};
  std::int32_t ILOW{}, IHIGH{}, JLOW{}, JHIGH{};
};
extern BfieldSaved bfield_saved;

void zeroglobal_bf();

// The stretch factor of 15 extension cells of size h f, h f^2, ... that span
// kBExtSpan times `extent`, searched from 1.5 in 300 steps of 0.1 % (so it
// stays between 1.111 and 2.024).
float extension_stretch(float h, float extent);

// Groups of ten over-relaxed sweeps (factor 1.4) over the region of the
// work arrays until the relative change of a group falls to 1e-6 or
// `max_groups` groups are used; returns true when it converged.
bool bfield_iterate(BfieldWork& w, int max_groups);

}  // namespace duvo
