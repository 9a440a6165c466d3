// The heavy-species temperature step: its entry tiontgas (in heavy_species.h),
// the material temperature of the solid walls, and the temperature equations
// it drives.
#pragma once

namespace duvo {

// Steady temperature of the solid materials (TCELLMAT) under the heat the
// ions and neutrals bring to the walls; every solid cell then hands it to
// the species temperatures.
void tempmatsub();

// Sub-steps of the latest temperature step (the saved count of tiontgas).
int tiontgas_substeps();

// The temperature equations of the species (each advances by one implicit
// step divided into ITIMES sub-steps), the average gas temperature, and the
// thermal conductivity of one species on the faces (TCONDR, TCONDZ; FLAG = 1
// first refreshes the wall factors and is cleared).
void tgasupdate(int& ITIMES);
void tionupdate(int& ITIMES);
void tgas_ave();
bool calctcond(int& u, int& FLAG);

}  // namespace duvo
