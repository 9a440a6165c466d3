// The pressure refresh and the gas-flow boundary terms that the neutral
// momentum updates and the gas-flow integration call, with the seam through
// which a test puts a fixture of its own in their place.
#include "chem/heavy_species.h"
#include "cf/neutral_transport.h"
#include "state_registry.h"

namespace duvo {

namespace {
NeutralHook pressure_hook = nullptr;
NeutralHook flow_hook = nullptr;
}  // namespace

DUVO_STATE_RESET(neutral_hooks, [] {
  pressure_hook = nullptr;
  flow_hook = nullptr;
})

void refresh_pressure() {
  if (pressure_hook != nullptr)
    pressure_hook();
  else
    compute_pressure(1);
}

void apply_gas_flow() {
  if (flow_hook != nullptr)
    flow_hook();
  else
    flow();
}

void set_neutral_hooks(NeutralHook pressure, NeutralHook gas_flow) {
  pressure_hook = pressure;
  flow_hook = gas_flow;
}

}  // namespace duvo
