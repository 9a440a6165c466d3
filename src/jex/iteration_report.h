// The iteration report in jex.out: powers, generator powers, capacitive coil
// powers, bias-current harmonics, averaged powers or adjusted voltages, and
// the table of region-average densities.
#pragma once

#include <string_view>

namespace duvo {

// The report blocks after the power bookkeeping (jex.out only).
void iteration_report();
// The density table (from the second iteration, with the kinetics on).
void density_table();

// Fractional change (n - p) / (0.5 (n + p) + 100) of the region-average
// density of species k in region r between the current snapshot and the
// other one.
float fractional_change(int r, int k);


}  // namespace duvo
