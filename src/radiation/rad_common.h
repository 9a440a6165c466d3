// Helpers shared by the routines of the resonance-radiation transport.
#pragma once

#include <algorithm>

#include "workjexi1.h"
#include "workjexi10.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr8.h"
#include "workrad.h"

namespace duvo::rad {

// Density (cm^-3, as the species table stores it) of species s in cell
// (i, j); species 0 ("no species", a line without a lower level) is 1.
inline double density(int i, int j, int s) {
  if (s <= 0) return 1.0;
  return static_cast<double>(workjexr1.DENS(i, j, s));
}

// Lines of the transition in hand and whether line k carries a table (every
// line but an isotope split into appended hyperfine lines).
inline int line_count(int t) { return workrad.NISOCUR + workrad.NHFSLINES(t); }
inline bool carries_table(int k, int t) { return k > workrad.NISOCUR || workrad.ILINEHFS(k, t) < 2; }
// Weight of line k among the lines: its hyperfine abundance or 1.
inline double line_weight(int k) {
  return k > workrad.NISOCUR ? static_cast<double>(workjexr8.HFSABUN(k - workrad.NISOCUR)) : 1.0;
}

inline int nr() { return std::clamp(workjexi1.IRBINS, 0, IMESHRDIM); }
inline int nz() { return std::clamp(workjexi1.IZBINS, 0, IMESHZDIM); }

}  // namespace duvo::rad
