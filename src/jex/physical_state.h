// The check that the state an iteration leaves is still a plasma the models
// describe: finite densities, temperatures, potential and full-wave fields,
// no density far above the gas density, no electron temperature far beyond
// the rate tables.
#pragma once

#include <optional>
#include <string>

namespace duvo {

// A density above this many times the gas density of the set pressure and
// gas temperature has left physics.
inline constexpr double kDensityOverGasLimit = 100.0;
// A fluid electron temperature above this many times the highest
// temperature of the rate tables has left physics.
inline constexpr double kTemperatureOverTablesLimit = 2.0;

// What left physics: the quantity and its value, the place (node indices,
// position, region or material) and the bound it broke; none while the
// state is physical.
std::optional<std::string> physical_state_fault();

// Stops the run (status 1) when physical_state_fault() names something, with
// the iteration, the fault and what became of the restart file: the state is
// never written to it. `last_restart` is the last iteration that wrote
// jex1.res in this run (0: none).
void check_physical_state(int last_restart);

}  // namespace duvo
