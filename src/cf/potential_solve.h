// Entries of the potential solve that the fluid time loop calls. The solves
// of the electron momentum equation and of the full-wave field are not built
// yet: their entries record their calls (the options that select them are
// refused at start-up).
#pragma once

#include "cf/potential.h"

namespace duvo {

void emom_es_sparse(int& IERR, int NTRY, int NTRYMAX);
void maxwell_sparse_solver(int& IERR, int NTRY, int NTRYMAX);

}  // namespace duvo
