// Entry routines of the RF electromagnetics module.
#pragma once

namespace duvo {

// Inductive RF field solve of one iteration; with tensor conductivity.
void tarsel();
void tarsel_tensor();
// Microwave field solve of one iteration.
void microwave();
// Static magnetic field of coils and magnets; the user-profile hook.
void bfield();
void bfield_set();
// Time-averaged power density of mode MODE of the tensor-conductivity field.
void powerall(float& OMEGA, int& MODE);

}  // namespace duvo
