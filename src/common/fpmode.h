// Floating-point mode of the program.
#pragma once

namespace duvo {

// Flushes denormal results to zero and treats denormal operands as zero on
// the calling thread. Call at start-up before the first parallel region:
// threads created later inherit the mode.
void set_flush_to_zero();
bool flush_to_zero_is_set();

}  // namespace duvo
