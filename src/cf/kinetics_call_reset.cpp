// What the kinetics driver sets of the fluid module before its call: the
// work the call starts from zero (the kinetics' slice of workglobal: the
// electron temperature and collision frequency of the call, the smoothing
// scratch, the per-reaction rates; the potential solvers' corner
// coefficients and maps), the span and first step of the call, and the map
// of the nodes the potential solve relaxes.
#include <algorithm>

#include "cf/fluid.h"
#include "chem/heavy_species.h"
#include "potential_arrays.h"
#include "workcf.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workkin.h"

namespace duvo {

void clear_kinetics_call_work(int reactions) {
  Workglobal& g = workglobal;

  // The cell planes, rows j = 0..65.
#pragma omp parallel for schedule(static)
  for (int j = 0; j <= IMESHZDIM; ++j)
    for (int i = 0; i <= IMESHRDIM; ++i) {
      g.TEKIN(i, j) = 0.0f;
      g.COLFKIN(i, j) = 0.0f;
      g.SMOOTHWORK(i, j) = 0.0;
    }

  // The reaction planes, rows j = 1..65, up to the reactions of the
  // mechanism: at the compiled limit they are 79 MB.
#pragma omp parallel for schedule(static)
  for (int j = 1; j <= IMESHZDIM; ++j)
    for (int r = 1; r <= reactions; ++r)
      std::fill_n(&g.RATE(0, j, r), IMESHRDIM + 1, 0.0);

  // The solvers' node arrays.
  for (auto* a : {&g.CPHI_IPJP, &g.CPHI_IPJM, &g.CPHI_IMJP, &g.CPHI_IMJM, &g.PHI_OLD}) a->fill(0.0);
  g.ISTENCIL.fill(0);
}

void set_fluid_call_span(double dtkin, double tguess) {
  workkind2.DTKIN = dtkin;
  workkind3.TGUESSKIN = tguess;
}

void set_potential_solve_map(bool ambipolar) {
  const Workjexi2& i2 = workjexi2;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i)
      workglobal.ISTENCIL(i, j) = ambipolar ? workjexi1.IPLASMA(i, j) : workkini1.IPOTNODE(i, j);
}

KineticsCallPlanes kinetics_call_planes() {
  Workglobal& g = workglobal;
  return KineticsCallPlanes{g.TEKIN, g.COLFKIN, g.SMOOTHWORK};
}

ConductivityFields conductivity_fields() {
  Workcfcharged& c = workcfcharged;
  return ConductivityFields{workglobal.TEKIN, c.NUF, c.NUCELL};
}

void set_call_collision_frequency(const FArray<float, 0, IMESHRDIM, 0, IMESHZDIM>& colf, float teavg) {
  Workcfcharged& c = workcfcharged;
  for (int j = 0; j <= IMESHZDIM; ++j)
    for (int i = 0; i <= IMESHRDIM; ++i) c.NUF(i, j) = colf(i, j);
  c.TEAVG = teavg;
}

SpeciesNodeArray<double>& species_densities() { return workkind1.DEN; }

KineticsStartState kinetics_start_state() {
  Workkind1& d1 = workkind1;
  Workkind3& k3 = workkind3;
  return KineticsStartState{d1.XMOLEREG, d1.FLOWFACREG,       d1.REGFLOW,       k3.TGASKIN,       k3.TIONKIN, k3.TEMPMATL,
                            k3.TCELLMAT, workcfcharged.VSHAVG, workkind2.SUMPOS, workkind2.SUMNEG, d1.DENDUST,
                            workcfgas.TSPEC};
}

void clear_neutral_only_time() { workkind3.TNOPLASMA = 0.0; }

void clear_fluid_clock() { workcfgas.TIMEKIN = 0.0; }

void clear_ambipolar_state() { workcfloop.IAMBI_STATE = 0; }

void start_ambipolar_solution() {
  if (workcfloop.IAMBI_STATE == 0) workcfloop.IAMBI_STATE = 1;
}

void set_fluid_call_guesses(int numguess) { workcfloop.NUMGUESSKIN = numguess; }

void set_potential_solve_iterations(int iterations) { workcfloop.ITERSOLV = iterations; }

MeshArray<std::int32_t>& pump_cells() { return workcfloop.IPUMPCELL; }

void set_waveform_time_scale(double scale) { workkind3.TWAVESCALE = scale; }

void set_waveform_times_direct(double direct) { workkind3.TWAVEDIRECT = direct; }

void set_mean_free_path_bound(double xlammax) { workkind2.XLAMMAX = xlammax; }

}  // namespace duvo
