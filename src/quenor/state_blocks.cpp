// The one definition of the Boltzmann solver's and rate tables' state blocks.
#include "state_registry.h"
#include "workquenor.h"

namespace duvo {

DUVO_STATE_BLOCK(Quenorworki, quenorworki)
DUVO_STATE_BLOCK(Quenorworkr, quenorworkr)
DUVO_STATE_BLOCK(WorkglobalBoltz, workglobal_boltz)
DUVO_STATE_BLOCK(GainKernelParts, gain_kernel_parts)

}  // namespace duvo
