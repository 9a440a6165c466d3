// The heavy-species temperature step: the material temperature of the solid
// walls, then the gas temperature equations of the neutral species (with
// the average gas temperature) and the ion temperature equations, in one or
// two sub-steps. Called once per outer iteration by the kinetics (mode 1),
// inside the fluid loop (modes 2 and 4) and by the neutral-only cycles
// (mode 3). In mode 1 the equations see the fields kept at the end of the
// fluid call (densities, fluxes, electron temperature), which are swapped
// in and the present fields restored afterwards.
#include <algorithm>
#include <string>

#include "common/farray.h"
#include "common/test_seams.h"
#include "chem/heavy_species.h"
#include "chem/heavy_transport.h"
#include "services/mesh_lookup.h"
#include "vok/electron_setup.h"
#include "cf/temperature_step.h"
#include "potential_arrays.h"
#include "workcf.h"
#include "state_registry.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workkin.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

// Sub-steps of the latest call.
int ITIMES = 0;
DUVO_STATE_RESET(tiontgas_saved, [] { ITIMES = 0; })

// The present fields while the kept ones stand in for them (mode 1).
struct SwappedFields {
  SpeciesNodeArray<double> DEN, FLUXR, FLUXZ;
  NodeArray<double> TEL;
};
SwappedFields saved{};

bool reached(int start, int ITER) { return start != 0 && ITER >= start; }

}  // namespace

int tiontgas_substeps() { return ITIMES; }

void tiontgas(int MODE) {
  trace_call("tiontgas", MODE);
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const int ITER = i2.ITER;
  const int ns = species_count();
  const int nr = i1.IRBINS, nz = i1.IZBINS;
  const bool gas_equations = reached(i2.NMOM, ITER) && reached(i2.NERG, ITER);
  const bool ion_equations = MODE != 3 && reached(i2.IMOM, ITER) && reached(i2.IERG, ITER);

  // 1. Material temperature of the walls.
  if (MODE != 2 && reached(i2.ITEMPMAT, ITER) && (reached(i2.NMOM, ITER) || reached(i2.NERG, ITER))) tempmatsub();

  // 2. With the temperatures locked to the fluid steps, mode 1 does no more.
  if (MODE == 1 && i2.ITEMP_LOCKSTEP == 1) return;

  // 3. The active temperature equations.
  ITIMES = 0;
  for (int k = 1; k <= ns; ++k) {
    if (gas_equations && i1.ICHARGE(k) == 0 && workkini1.ITEMPFLAG(k) != 0) ++ITIMES;
    if (ion_equations && i1.ICHARGE(k) != 0 && k != electron_species()) ++ITIMES;
  }
  if (ITIMES == 0) return;

  // 4. Mode 1: the kept fields of the fluid call stand in for the present ones.
  auto& DEN = species_density_view().DEN;
  auto& FLUXR = workfluidcircuit.FLUXR;
  auto& FLUXZ = workfluidcircuit.FLUXZ;
  auto& TEL = electron_temperature_field();
  const Workkinkept& kept = workkinkept;
  const bool restore = MODE == 1;
  if (restore) {
    for (int k = 1; k <= ns; ++k)
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) {
          saved.FLUXZ(i, j, k) = FLUXZ(i, j, k);
          saved.FLUXR(i, j, k) = FLUXR(i, j, k);
          saved.DEN(i, j, k) = DEN(i, j, k);
          FLUXZ(i, j, k) = kept.FLUXZAVE(i, j, k);
          FLUXR(i, j, k) = kept.FLUXRAVE(i, j, k);
          DEN(i, j, k) = static_cast<double>(kept.DENLAST4(i, j, k));
        }
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        saved.TEL(i, j) = TEL(i, j);
        TEL(i, j) = kept.TELAVE(i, j);
      }
  }

  // 5. Global mole fractions for the collision tests of the equations.
  calc_xmolef(2);

  // 6. One sub-step for a single equation (and always in modes 3 and 4), else two.
  ITIMES = std::min(ITIMES, 2);
  if (MODE == 3 || MODE == 4) ITIMES = 1;

  // 7. The sub-steps.
  auto& TSPECOLD = workglobal.TSPECOLD;
  const auto& TSPEC = workcfgas.TSPEC;
  for (int step = 0; step < ITIMES; ++step) {
#pragma omp parallel for schedule(static)
    for (int k = 1; k <= ISPECDIM; ++k)
      for (int j = 0; j <= IMESHZDIM; ++j)
        for (int i = 0; i <= IMESHRDIM; ++i) TSPECOLD(i, j, k) = TSPEC(i, j, k);
    if (gas_equations) {
      tgasupdate(ITIMES);
      tgas_ave();
    }
    if (ion_equations) tionupdate(ITIMES);
  }

  // 8. The average gas temperature.
  tgas_ave();

  // 9. The present fields back.
  if (restore) {
#pragma omp parallel for schedule(static)
    for (int k = 1; k <= ns; ++k)
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) {
          DEN(i, j, k) = saved.DEN(i, j, k);
          FLUXZ(i, j, k) = saved.FLUXZ(i, j, k);
          FLUXR(i, j, k) = saved.FLUXR(i, j, k);
        }
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) TEL(i, j) = saved.TEL(i, j);
  }
}

}  // namespace duvo
