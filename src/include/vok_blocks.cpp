// The one definition of the electron Monte Carlo state blocks (the set-up,
// the push and the collision kernel share them).
#include "state_registry.h"
#include "worktarsel.h"
#include "workvok.h"

namespace duvo {

DUVO_STATE_BLOCK(Vokworkbi, vokworkbi)
DUVO_STATE_BLOCK(Vokworkbr, vokworkbr)
DUVO_STATE_BLOCK(Vokworkai, vokworkai)
DUVO_STATE_BLOCK(Vokworkar1, vokworkar1)
DUVO_STATE_BLOCK(Vokworkar2, vokworkar2)
DUVO_STATE_BLOCK(VokReal8, vok_real8)
DUVO_STATE_BLOCK(VokComplex, vok_complex)
DUVO_STATE_BLOCK(VokEbheat, vok_ebheat)
DUVO_STATE_BLOCK(Vokworkonfly, vokworkonfly)
DUVO_STATE_BLOCK(VokCurrentHarmonic, vok_current_harmonic)
DUVO_STATE_BLOCK(VokBeam, vok_beam)
DUVO_STATE_BLOCK(VokStore, vok_store)
DUVO_STATE_BLOCK(WorkglobalVok, workglobal_vok)
DUVO_STATE_BLOCK(WorkglobalVokCells, workglobal_vok_cells)
DUVO_STATE_BLOCK(VokCellResults, vok_cell_results)
DUVO_STATE_BLOCK(VokElectronTemperature, vok_electron_temperature)
// Sized at each run's set-up, so not a plain block: a reset empties it.
VokDistributions vok_distributions;
DUVO_STATE_RESET(vok_distributions, [] { vok_distributions = VokDistributions{}; })

// The RF field tables of the inductive solver, which the electron push reads.
DUVO_STATE_BLOCK(Worktarselr1, worktarselr1)

}  // namespace duvo
