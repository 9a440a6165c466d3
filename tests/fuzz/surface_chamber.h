// The fuzzing chamber of the surface kinetics drivers: a mesh of 8 x 5 cells
// with a floor of substrate S and focus ring F under the plasma, a wall Z on
// the right and a window D on top, and argon's plasma species (AR, AR^, E);
// and the set-up of the module on it from jex_surface.dat.
#pragma once

#include <string>

#include "common/units.h"
#include "surface/surface.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexi1.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr2.h"

namespace duvo::fuzz {

inline void set_up_surface_chamber() {
  const char* rows[] = {"DDDDDDDZ", ".......Z", ".......Z", "WWWW...Z", "SSSSSFFZ"};
  const char codes[] = {'D', 'Z', 'W', 'S', 'F'};
  workjexi3.IMATS = 5;
  for (int k = 1; k <= 5; ++k) {
    workjexi3.IMATSA(k) = 20 + k;
    workjexc3.CMATSA(k) = std::string(1, codes[k - 1]);
  }
  workjexi1.IRBINS = 8;
  workjexi1.IZBINS = 5;
  workjexr2.DR = 0.5f;
  workjexr2.DZ = 0.5f;
  for (int row = 0; row < 5; ++row)
    for (int c = 0; c < 8; ++c) {
      int m = 0;
      for (int k = 0; k < 5; ++k)
        if (rows[row][c] == codes[k]) m = 21 + k;
      workjexi3.IMESHM(c + 1, 5 - row) = m;
    }
  const char* names[] = {"AR", "AR^", "E"};
  const int charges[] = {0, 1, -1};
  workjexi4.ISNUM = 3;
  for (int k = 1; k <= 3; ++k) {
    workjexc1.SPNAME(k) = names[k - 1];
    workjexi1.ICHARGE(k) = charges[k - 1];
  }
}

// The set-up as a run does it (report open), then the roles pass of the
// first surface step.
inline void set_up_surface() {
  set_up_surface_chamber();
  open_unit(kReportUnit, "jex.out", FileStatus::New);
  diag_path();
  read_sf();
  int unit = kReportUnit;
  surf_find_species(unit);
}

}  // namespace duvo::fuzz
