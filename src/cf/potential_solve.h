// Entries of the potential solve that the fluid time loop calls: the coupled
// solve of the electron momentum equation, and that of the full-wave field
// (not built yet: its entry records its calls; the option that selects it is
// refused at start-up).
#pragma once

#include "cf/potential.h"

namespace duvo {

void emom_es_sparse(int& IERR, int NTRY, int NTRYMAX);
void maxwell_sparse_solver(int& IERR, int NTRY, int NTRYMAX);

}  // namespace duvo
