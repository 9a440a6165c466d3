// The restart file: jex1.res written by a run, restart.file read by the run
// that continues it (write_read_restart, declared in output_writers.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace duvo {

inline constexpr const char* kRestartWriteFile = "jex1.res";
inline constexpr const char* kRestartReadFile = "restart.file";

// The start iterations of the switchable modules that the file's second
// record carries, in file order.
inline constexpr int kRestartOptions = 37;
std::array<std::int32_t*, kRestartOptions> restart_options();

// A module that had started by the saved iteration (saved start iteration
// non-zero and not above it) runs from iteration 2 of the continued run;
// IRIE keeps its sign, NMOM also clears INFLOW, and a saved
// IPCMC_PROF_AVE of -1 is left alone. Other options keep the deck's values.
void restore_start_iterations(std::span<const std::int32_t, kRestartOptions> saved, std::int32_t saved_iteration);

}  // namespace duvo
