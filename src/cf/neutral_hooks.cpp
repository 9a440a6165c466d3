// The pressure refresh and the gas-flow boundary terms that the neutral
// momentum updates and the gas-flow integration call, through the test seam
// that lets a test put a fixture of its own in their place.
#include "chem/fluid_step.h"
#include "chem/heavy_species.h"
#include "cf/neutral_transport.h"
#include "common/test_seams.h"
#include "workkin.h"

namespace duvo {

void refresh_pressure() {
  if (!pressure_refresh_double()) compute_pressure(1);
}

void apply_gas_flow() {
  if (!gas_flow_double()) flow(workfluidcircuit.FLUXR, workfluidcircuit.FLUXZ);
}

}  // namespace duvo
