// The one definition of the electron Monte Carlo's own blocks, which no module below it reads.
#include "state_registry.h"
#include "potential_arrays.h"
#include "workvok.h"

namespace duvo {

DUVO_STATE_BLOCK(Vokworkchar1, vokworkchar1)
DUVO_STATE_BLOCK(Vokworkchar2, vokworkchar2)
DUVO_STATE_BLOCK(Vokworkdp, vokworkdp)
DUVO_STATE_BLOCK(VokPhotonSaved, vok_photon_saved)
DUVO_STATE_BLOCK(Worksheathpts, worksheathpts)
DUVO_STATE_BLOCK(VokElectronRates, vok_electron_rates)

}  // namespace duvo
