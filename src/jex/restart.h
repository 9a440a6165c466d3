// The restart file: jex1.res written by a run, restart.file read by the run
// that continues it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace duvo {

inline constexpr const char* kRestartWriteFile = "jex1.res";
inline constexpr const char* kRestartReadFile = "restart.file";

// MODE 1 writes jex1.res; MODE 2 reads restart.file.
void write_read_restart(int MODE);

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
