// The fluid time loop of one kinetics call: it integrates the plasma over
// the span DTKIN in short steps (potential solve, charged species,
// electrons, neutrals, boundary conditions, temperatures, averages), repeats
// a step whose potential solve fails with half the step, lets the
// convergence acceleration extrapolate the densities between cycles, and
// closes the call with its averages and outputs.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "cf/charged.h"
#include "cf/fluid.h"
#include "cf/fluid_loop.h"
#include "fullwave/full_wave.h"
#include "cf/potential_solve.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/units.h"
#include "common/test_seams.h"
#include "chem/fluid_step.h"
#include "chem/heavy_species.h"
#include "cf/temperature_step.h"
#include "services/mesh_lookup.h"
#include "cf/neutral_transport.h"
#include "potential_arrays.h"
#include "state_registry.h"
#include "surface/surface.h"
#include "work_eimplicit.h"
#include "work_freq_lf.h"
#include "workchem.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workcf.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workkin.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {

double print_interval(int ITERATIONS, double DTKIN, double fmax) {
  double dt = static_cast<double>(ITERATIONS) * DTKIN / 1000.0;
  if (fmax > 0.0) dt = std::min(dt, 1.0 / (40.0 * fmax));
  const double n = static_cast<double>(ITERATIONS) * (std::trunc(DTKIN / dt) + 1.0);
  if (n > 40000.0) dt = dt * 0.999999999 * n / 40000.0;
  return dt;
}

double bias_average_start(double DTKIN, double FREQ) {
  const double t = DTKIN - 2.0 / FREQ;
  return t < -0.01 / FREQ ? DTKIN - 1.0 / FREQ : t;
}

double residence_time(double F, float PRES, double V) {
  // Without gas volume or pressure no feed replaces the gas.
  const double gas = (static_cast<double>(PRES) / 760.0) * 2.7e19 * V;
  const double rate = gas > 0.0 ? (F * 4.07e17) / gas : 0.0;
  return 1.0 / (rate + 1.0e-35);
}

namespace {

constexpr int kFailureMessages = 100;
constexpr int kCurrentSamples = 200000;

// Saved between the calls of one run.
struct CoeffsaSaved {
  std::vector<std::string> CBIAS;
  int IWRITE_MESSAGE[3] = {0, 0, 0};
  float XMULTDTN0 = 0.0f;
  double TTGAS_LAST = 0.0;
  int MOVIECOUNTER_TOT = 0;
  int IFOURIER = 0;
  int IRFFAC = 0;
  int NUMGUESSSAVE = 0;
};
CoeffsaSaved saved;
DUVO_STATE_RESET(coeffsa_saved, [] { saved = CoeffsaSaved{}; })


bool rf_resolved() { return workjexi2.IRIE != 0 && workjexi2.ITER >= std::abs(workjexi2.IRIE); }

// The rf amplitude on bias number b: the metal's amplitude, with the second
// and third harmonics of the custom waveforms -111 and -222.
double bias_amplitude(int b) {
  const int m = std::clamp(workkini2.IBIASMET(b), 1, 16);
  const Workjexd1& d1 = workjexd1;
  double a = std::abs(d1.VRFM(m));
  if (workjexi2.ICUSTOM(m) == -111) a += std::abs(d1.VRFM_2(m));
  if (workjexi2.ICUSTOM(m) == -222) a += std::abs(d1.VRFM_2(m)) + std::abs(d1.VRFM_3(m));
  return a;
}

// The frequencies of the active rf sources (metals, their harmonics, and
// the coils when IRIE < 0).
std::vector<double> active_frequencies() {
  const Workjexi2& i2 = workjexi2;
  const Workjexd1& d1 = workjexd1;
  std::vector<double> f;
  for (int m = 1; m <= std::clamp(i2.IMETALS, 0, 16); ++m) {
    if (d1.VRFM(m) != 0.0) f.push_back(d1.FREQM(m));
    if (i2.ICUSTOM(m) == -111 && d1.VRFM_2(m) != 0.0) f.push_back(d1.FREQM_2(m));
    if (i2.ICUSTOM(m) == -222 && d1.VRFM_3(m) != 0.0) f.push_back(d1.FREQM_3(m));
  }
  if (i2.IRIE < 0)
    for (int n = 1; n <= std::clamp(i2.ICOILS, 0, 16); ++n)
      if (d1.VRFCOIL(n) != 0.0) f.push_back(d1.FREQC(n));
  return f;
}

// Averaging over a span shorter than one period of frequency F: once per run.
void short_window_warning(int which, double DTKIN, double F) {
  if (saved.IWRITE_MESSAGE[which] != 0) return;
  if (bias_average_start(DTKIN, F) >= -0.01 / F) return;
  if (workjexi2.ITER < std::abs(workjexi2.IRIE)) return;
  saved.IWRITE_MESSAGE[which] = 1;
  if (which == 1) {
    message(Sink::ReportFirst,
            {"", " **** WARNING ****",
             fformat("(1X,'DTPOS=',1P,E9.3,' s which is < 1/FREQ =',E9.3,' s ')", DTKIN, 1.0 / F),
             fformat("(1X,'(FREQ=',1P,E9.3,' 1/s). There will not be a full cycle')", F),
             " of averaging bias power.", ""});
  } else {
    message(Sink::ReportFirst,
            {"", " **** WARNING ****",
             fformat("(1X,'DTPOS=',1P,E9.3,' s which is < 1/FREQ_COIL =',E9.3,' s')", DTKIN, 1.0 / F),
             fformat("(1X,'(FREQ_COIL(minimum coil frequency)=',1P,E9.3,' 1/s).')", F),
             " There will not be a full cycle of averaging capacitive", " coil power.", ""});
  }
}

// A failed potential solve: the step is cut by half (NEXT_IS_LAST: the next
// attempt is the last and its result stands).
void solver_failure_warning(double t, double dt, bool next_is_last) {
  int& count = saved.IWRITE_MESSAGE[0];
  ++count;
  if (count > kFailureMessages) return;
  std::vector<std::string> lines{"", "     ****WARNING****",
                                 fformat("(5X,'Solver did not converge at t=',1P,E12.5,' s. Timestep of ',E12.5,"
                                         "' s is being cut by 0.5.')",
                                         t, dt)};
  if (next_is_last) lines.emplace_back("     The next attempt is the last: its result is kept even if the solver fails.");
  if (count == kFailureMessages)
    lines.emplace_back("     This is the 100th occurance. No more messages will be written.");
  lines.emplace_back("");
  message(Sink::ReportFirst, lines);
}

// Radial and axial face fluxes of the first NSPEC species.
void clear_species_fluxes(int nspec) {
  Workfluidcircuit& fl = workfluidcircuit;
  for (int k = 1; k <= nspec; ++k)
    for (int j = 0; j <= IMESHZDIM + 1; ++j)
      for (int i = 0; i <= IMESHRDIM + 1; ++i) {
        fl.FLUXR(i, j, k) = 0.0;
        fl.FLUXZ(i, j, k) = 0.0;
      }
}

// The set-up of the run's first iteration.
void first_iteration_setup() {
  const SpeciesDensityView dv = species_density_view();
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  Workkind3& k3 = workkind3;
  Workkind2& k2 = workkind2;
  const int nspec = species_count();
  const int IRBINS = i1.IRBINS;
  const int IZBINS = i1.IZBINS;

  // 1. Bias names and weights.
  const int NBIAS = std::clamp(workkini2.NBIASMET, 0, 16);
  std::vector<int> numbers;
  for (int b = 1; b <= NBIAS; ++b) numbers.push_back(workjexi3.IBIAS(std::clamp(workkini2.IBIASMET(b), 1, 16)));
  saved.CBIAS = bias_names(NBIAS, numbers);
  if (NBIAS < 2) {
    workcfelectrode.WBIAS(1) = 1.0;
  } else {
    for (int b = 1; b <= NBIAS; ++b) workcfelectrode.WBIAS(b) = static_cast<double>(1.0f / static_cast<float>(NBIAS));
  }

  // 2.
  saved.XMULTDTN0 = workjexr5.XMULTDTN;
  workcfloop.IAMBI_STATE = 0;
  workcfloop.ITERSOLV = workjexi4.ITMAX;
  k3.EPS0KIN = constants::EPS0;

  // 3. Heavy-species inventory; the potential starts from zero.
  double inventory = 0.0;
  for (int k = 1; k <= nspec; ++k) {
    if (k == electron_species()) continue;
    for (int j = 1; j <= IZBINS; ++j)
      for (int i = 1; i <= IRBINS; ++i)
        inventory += dv.DEN(i, j, k) * static_cast<double>(workjexr2.VOLC(i, j)) * i1.IPLASMA(i, j);
  }
  k2.GASINV = inventory;
  k2.GASTARG = inventory;
  for (int j = 1; j <= IZBINS; ++j)
    for (int i = 1; i <= IRBINS; ++i) k2.PHI(i, j) = 0.0;

  // 4. Gas residence time.
  k2.TAU = residence_time(workkin1.SCCMTOT, workjexr2.PRES(1), workkin1.VOLPLASMA);
  k2.TAUIN = k2.TAU;

  // 5.
  const ElectrodeCircuitView e = electrode_circuit_view();
  for (int b = 1; b <= NBIAS; ++b) {
    e.CAPBIAS(b) = workjexr5.CAPMIN(b);
    e.VDCBIAS(b) = 0.0;
    e.QBIAS(b) = 0.0;
  }

  // 6. Initial maxima, to the report only.
  std::vector<std::string> lines{"", "     INITIAL MAXIMUM VALUES OF SPECIES ON ITERATION=1", ""};
  for (int k = 1; k <= nspec; ++k) {
    double dmax = dv.DEN(1, 1, k);
    for (int j = 1; j <= IZBINS; ++j)
      for (int i = 1; i <= IRBINS; ++i) dmax = std::max(dmax, dv.DEN(i, j, k));
    k3.DENMAXINIT(k) = dmax;
    lines.push_back(fformat("(5X,I5,5X,A10,5X,1P,E10.3)", k, workjexc1.SPNAME(k), dmax));
  }
  lines.emplace_back("");
  message(Sink::ReportOnly, lines);

  // 7. Charge density, fluxes and previous-step densities.
  for (int j = i2.IZMIN; j <= IZBINS; ++j)
    for (int i = 0; i <= IMESHRDIM + 6; ++i) workpotential.RHO(i, j) = 0.0;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) workcffields.DFACE(i, j) = 1.0f;  // sheath-width factor
  clear_species_fluxes(nspec);
  for (int k = 1; k <= nspec; ++k)
    for (int j = 0; j <= IMESHZDIM + 1; ++j)
      for (int i = 0; i <= IMESHRDIM + 1; ++i) dv.DENPREV(i, j, k) = dv.DEN(i, j, k);

  // 8. The diagnostic slot advances to 1 on this call; the clocks start;
  // the low-frequency cycle is not yet sampled.
  workcfdiag.IDENSLOT = 2;
  k3.TPRINTCLOCK = 0.0;
  k3.TDIAGCLOCK = 0.0;
  work_freq_lf_int.ILFON = 0;

  // 9. The low-frequency cycle.
  low_frequency_setup();
}

// The span of the call and the neutral-step multiplier.
void call_span() {
  Workjexi4& i4 = workjexi4;
  const Workjexi2& i2 = workjexi2;
  Workkind2& k2 = workkind2;
  Workkind3& k3 = workkind3;
  const int ITER = i2.ITER;
  const double FREQ = workjexd1.FREQ;
  const bool last = ITER == i2.ITERATIONS;
  workjexr5.XMULTDTN =
      i4.IACCELN_START <= ITER && ITER <= i4.IACCELN && !last ? saved.XMULTDTN0 : 1.0f;
  if (i2.ITERATIONS <= 2) return;
  if (last) {
    workjexr5.XMULTDTN = 1.0f;
    i4.IACCEL = 0;
    const float dl = workjexr5.DTPOSLAST;
    k2.DTKIN = dl != 0.0f ? static_cast<double>(dl) : 10.0 / FREQ;
  } else if (ITER == 1) {
    k3.DTKINSAVE = k2.DTKIN;
    k3.TGUESSSAVE = k3.TGUESSKIN;
    saved.NUMGUESSSAVE = workcfloop.NUMGUESSKIN;
    const float df = workjexr5.DTPOSFIRST;
    k2.DTKIN = df != 0.0f ? static_cast<double>(df) : (std::abs(i2.IRIE) == 1 ? 4.0 : 2.0) / FREQ;
  } else if (ITER == 2) {
    k3.TGUESSKIN = k3.TGUESSSAVE;
    k2.DTKIN = k3.DTKINSAVE;
    workcfloop.NUMGUESSKIN = saved.NUMGUESSSAVE;
  }
}

// The clearing of the call's integrals and the coefficients.
void clear_call_integrals() {
  const Workjexi2& i2 = workjexi2;
  Workglobal& g = workglobal;
  workcfloop.IRECORD = 0;
  for (int k = 1; k <= ISPECDIM; ++k)
    for (int j = 0; j <= IMESHZDIM + 1; ++j)
      for (int i = 0; i <= IMESHRDIM + 1; ++i) {
        g.DENAVE(i, j, k) = 0.0;
        g.FLUXRAVE(i, j, k) = 0.0;
        g.FLUXZAVE(i, j, k) = 0.0;
        g.PISPAVE(i, j, k) = 0.0;
        workkind1.SRCAVE(i, j, k) = 0.0;
      }
  for (int m = 1; m <= reaction_count(); ++m)
    for (int j = 1; j <= IMESHZDIM; ++j)
      for (int i = 0; i <= IMESHRDIM; ++i) workkind1.RATEAVE(i, j, m) = 0.0;
  wafer_flux_averages().fill(0.0f);
  if (workjexi4.IVOK == -1 && i2.ITEVOK == 2) workcfdiag.TEFLAVE.fill(0.0);
  if (workkini2.ISURFACE_ON != 0) flux_sf_calc(1, workkind3.DTSTEP, workkind3.TAVESUM);
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) g.RHOAVE(i, j) = 0.0;
  workcffields.ICONDAVE.fill(0.0f);
  workcffields.ITOTAVE.fill(0.0f);
  workcffields.DISPAVE.fill(0.0f);
  workkind3.COILDISPAVE.fill(0.0f);
  refresh_sources();
  pvupdate();
  coeffs();
  if (i2.IVISC != 0 && i2.ITER >= i2.IVISC) viscosity();
  for (int j = 1; j <= IMESHZDIM; ++j)
    for (int i = 1; i <= IMESHRDIM; ++i) {
      workcfdiag.PEAVE(i, j) = 0.0;
      workcfdiag.PEJEAVE(i, j) = 0.0;
    }
  for (int j = 0; j <= IMESHZDIM + 1; ++j)
    for (int i = 0; i <= IMESHRDIM + 1; ++i) {
      g.PESAVE(i, j) = 0.0;
      g.PIAVE(i, j) = 0.0;
    }
  // The electrode energies and the dc-supply sums of bc, and the sheath
  // heating of the boundary points.
  const ElectrodeCircuitView e = electrode_circuit_view();
  for (int m = 1; m <= std::clamp(i2.IMETALS, 0, 16); ++m) e.PMETALACC(m) = 0.0;
  for (int l = 1; l <= std::clamp(i2.ICOILS, 0, 16); ++l) e.PCOILACC(l) = 0.0;
  e.EDCACC = 0.0;
  e.QDCACC = 0.0;
  for (int p = 1; p <= std::clamp(workjexi3.IPATHLOCSA, 0, IPATHDIM); ++p) workcffields.ESHEATH(p) = 0.0;
  if (i2.IRIE != 0) current_fourier(1);
  if (rf_resolved()) clear_current_history();
}

// The time bookkeeping of the call; returns IESONLY.
int call_times() {
  Workjexi2& i2 = workjexi2;
  Workkind3& k3 = workkind3;
  const int ITER = i2.ITER;
  const double DTKIN = workkind2.DTKIN;
  const double FREQ = workjexd1.FREQ;
  const bool rf = rf_resolved();

  if (ITER == 1) workcfgas.TIMEKIN = 0.0;
  k3.TACCEL = 0.0;
  k3.TACCELTOT = 0.0;
  k3.TCALL = 0.0;

  // 4, 5. History and diagnostic intervals.
  double fmax = 0.0;
  if (rf) {
    fmax = 1.0;
    for (double f : active_frequencies()) fmax = std::max(fmax, f);
  }
  k3.DTPRINT = print_interval(i2.ITERATIONS, DTKIN, fmax);
  k3.DTDIAG = 0.049995 * DTKIN;

  // 6, 7. Largest step allowed by the rf periods, and the floor.
  const double RFFAC = static_cast<double>(workjexr5.RFFAC);
  k3.DTRFMAX = 1.0e10;
  if (rf) {
    if (i2.IFREQ_NEG == 1) {
      k3.DTRFMAX = (1.0 / FREQ) / RFFAC;
    } else {
      k3.DTRFMAX = 1.0;
      for (double f : active_frequencies())
        if (f != 0.0) k3.DTRFMAX = std::min(k3.DTRFMAX, (1.0 / f) / RFFAC);
    }
  }
  k3.DTFLOOR = std::min(workjexd2.DTKINMIN, k3.DTRFMAX);
  clear_electrode_windows();  // the metal and coil energy windows of bc
  k3.TAVESUM = 0.0;
  k3.TPOWSUM = 0.0;

  // 8. Record times over the last rf period of the call.
  const double T = 1.0 / FREQ;
  const int ITRF = std::min(i2.ITRF, ITDIM - 2);
  const double h = T / ITRF;
  k3.TREC(1) = DTKIN - T - h;
  for (int k = 2; k <= ITRF + 2; ++k) k3.TREC(k) = k3.TREC(1) + (k - 1) * h;

  // 9, 10. Averaging windows of bias and coil power.
  // bc sums the metal energies from TBIASAVE on and the coil energies from
  // TCOILSTART on: the last two periods of the slowest source, or the last
  // one when the call is shorter.
  k3.TBIASAVE = bias_average_start(DTKIN, FREQ);
  short_window_warning(1, DTKIN, FREQ);
  k3.TCOILSTART = 0.0;
  if (i2.IRIE < 0) {
    float fc = 1.0e30f;
    for (int n = 1; n <= std::clamp(i2.ICOILS, 0, 16); ++n)
      if (workjexd1.VRFCOIL(n) != 0.0 && workjexd1.FREQC(n) != 0.0)
        fc = std::min(fc, static_cast<float>(workjexd1.FREQC(n)));
    k3.TCOILSTART = bias_average_start(DTKIN, static_cast<double>(fc));
    short_window_warning(2, DTKIN, static_cast<double>(fc));
  }

  // 11.
  int IESONLY = 0;
  if (i2.ITARSEL == 0 && i2.IRIE == 0 && i2.IMICW == 0) {
    IESONLY = 1;
    workjexi4.IDISPCUR = 0;
  }

  // 12. Movie frames over the last IMOVIE_CYCLES rf periods.
  if (workjexi4.IMOVIE == 1 && i2.IMOVIE_START <= ITER && ITER <= i2.IMOVIE_END) {
    const int frames = std::min(i2.IMOVIE_CYCLES * workjexi4.IMOVIE_FRAMES + 2, IFRAMESDIM + 2);
    k3.TFRAME(1) = DTKIN - 1.0001 * i2.IMOVIE_CYCLES / FREQ;
    for (int k = 2; k <= frames; ++k) k3.TFRAME(k) = k3.TFRAME(k - 1) + (1.0 / FREQ) / workjexi4.IMOVIE_FRAMES;
    workcfloop.IMOVIEFRAME = 1;
    if (ITER == i2.IMOVIE_START) saved.MOVIECOUNTER_TOT = 1;
  }

  // 13. Initial neutral flow.
  if (workjexi4.INFLOW == 1 && i2.NMOM != 0 && (workjexi4.IFLOW == 3 || workjexi4.IFLOW == 4)) {
    const bool due = i2.INOPLASMA != 0 ? ITER == i2.NMOM : (i2.NMOM != 1 ? ITER == i2.NMOM : ITER == 2);
    if (due) neutrflow();
  }
  return IESONLY;
}

// The electron fluxes of the starting potential for the implicit model.
void initial_electron_fluxes() {
  const Workjexi1& i1 = workjexi1;
  const int e = electron_species();
  const int scheme = workkini1.ITAVEK_ACT;
  if (e < 1 || e > species_count() || scheme < 1 || scheme > 3) return;
  const Workkind2& k2 = workkind2;
  Workfluidcircuit& fl = workfluidcircuit;
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i) {
      if (scheme == 3) {
        fl.FLUXR(i, j, e) = bf_rfluxa(i, j, e);
        fl.FLUXZ(i, j, e) = bf_zfluxa(i, j, e);
        continue;
      }
      const double er = -(k2.PHI(i + 1, j) - k2.PHI(i, j)) / static_cast<double>(workjexr2.DRC(i));
      const double ez = -(k2.PHI(i, j + 1) - k2.PHI(i, j)) / static_cast<double>(workjexr2.DZC(j));
      fl.FLUXR(i, j, e) = scheme == 1 ? df_rflux(i, j, e, er) : sg_rflux(i, j, e, er);
      fl.FLUXZ(i, j, e) = scheme == 1 ? df_zflux(i, j, e, ez) : sg_zflux(i, j, e, ez);
    }
  if (scheme == 3) return;
  // No electrons leave a node that has none.
  const auto& n = workchemd3.DEN;
  for (int j = 1; j <= i1.IZBINS - 1; ++j)
    for (int i = 1; i <= i1.IRBINS - 1; ++i) {
      if (n(i + 1, j, e) < 1.0e-20) fl.FLUXR(i, j, e) = std::max(fl.FLUXR(i, j, e), 0.0);
      if (n(i, j + 1, e) < 1.0e-20) fl.FLUXZ(i, j, e) = std::max(fl.FLUXZ(i, j, e), 0.0);
      if (n(i, j, e) < 1.0e-20) {
        fl.FLUXR(i, j, e) = std::min(fl.FLUXR(i, j, e), 0.0);
        fl.FLUXZ(i, j, e) = std::min(fl.FLUXZ(i, j, e), 0.0);
      }
    }
}

// Stored surface charge of the implicit electron model on its nodes.
template <class F>
void for_surface_nodes(F f) {
  const Workjexi2& i2 = workjexi2;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = 1; i <= i2.IRMAX; ++i) f(i, j);
}

// The start of an acceleration cycle.
void start_cycle(int& IFIRST) {
  const SpeciesDensityView dv = species_density_view();
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  Workkind3& k3 = workkind3;
  Workglobal& g = workglobal;
  const int ITER = i2.ITER;
  const int nspec = species_count();

  workcfloop.NSTEPKIN = 0;
  if ((i2.IRIE == 0 || ITER < std::abs(i2.IRIE)) && i2.IMOM == 0 && i2.NMOM == 0) clear_species_fluxes(nspec);
  const int type = std::abs(workjexi4.IACCTYPE);
  if (type == 1) {
    for (int k = 1; k <= nspec; ++k) acceleration_reference_regions(k);
  } else if (type == 2) {
    for (int k = 1; k <= nspec; ++k) {
      if (workjexi5.ITRANSP(k) == 0) continue;
      smooth_species(k);
      for (int j = 1; j <= i1.IZBINS; ++j)
        for (int i = 1; i <= i1.IRBINS; ++i) g.DENAVGOLD(i, j, k) = g.DENAVG(i, j, k);
    }
  }
  refresh_sources();
  pvupdate();
  for (int j = 0; j <= IMESHZDIM + 1; ++j)
    for (int i = 0; i <= IMESHRDIM + 1; ++i) {
      workcfdiag.EFLUXR(i, j) = 0.0f;
      workcfdiag.EFLUXZ(i, j) = 0.0f;
      g.JRAVE(i, j) = 0.0f;
      g.JZAVE(i, j) = 0.0f;
      workkind1.COLFEAVE(i, j) = 0.0;
    }
  for (int p = 1; p <= std::clamp(workjexi3.IPATHLOCSA, 0, IPATHDIM); ++p)
    for (int s = 1; s <= 2; ++s) {
      workcffields.VSHEATHMAX(p, s) = 0.0f;
      workcffields.VSHEATHAVE(p, s) = 0.0f;
    }
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      g.ERAVE(i, j) = 0.0;
      g.EZAVE(i, j) = 0.0;
      g.PHIAVE(i, j) = 0.0f;
    }
  k3.TENDLOOP = workkind2.DTKIN;

  if (k3.TCALL == 0.0) {
    if (ITER == workjexi4.IEIMPLICIT)
      for_surface_nodes([](int i, int j) {
        if (work_eimpliciti.IEIMPNODE(std::min(i, IMESHRDIM + 1), std::min(j, IMESHZDIM + 1)) == 1)
          work_eimplicitr.QSURF(i, j) = constants::EPS0 * workpotential.RHO(i, j) / -constants::ECHARGE;
      });
    const int e = electron_species();
    // The starting state of the electron momentum equation: the previous
    // step's density and face fluxes are the present ones.
    if (ITER == i2.IEMOM && e >= 1 && e <= nspec)
      for (int j = 0; j <= IMESHZDIM + 1; ++j)
        for (int i = 0; i <= IMESHRDIM + 1; ++i) {
          dv.DENPREV(i, j, e) = dv.DEN(i, j, e);
          g.FLUXRH(i, j, e) = workfluidcircuit.FLUXR(i, j, e);
          g.FLUXZH(i, j, e) = workfluidcircuit.FLUXZ(i, j, e);
        }
    if (ITER == i2.IMAXWELL) {
      clear_full_wave_fields();
      maxwell_fields_init();
      maxwell_bc(workkind2.PHI);
      // The potential of the step before the first field step is the
      // present one.
      maxwell_keep_potential(workkind2.PHI);
    }
  }
  IFIRST = 1;
}

// The potential solve the options select.
void solve_potential(int& IERR, int NTRY, int NTRYMAX) {
  const Workkini1& k1 = workkini1;
  if (potential_solve_double(IERR, NTRY, NTRYMAX)) return;
  if (k1.IPOISSON_SPARSE_ON == 1) {
    poisson_sparse(IERR, NTRY, NTRYMAX);
  } else if (k1.IEMOM_ON == 1 && k1.IMAXWELL_ON == 0) {
    emom_es_sparse(IERR, NTRY, NTRYMAX);
  } else if (k1.IMAXWELL_ON == 1) {
    maxwell_sparse_solver(IERR, NTRY, NTRYMAX);
  } else {
    sor();
  }
  // The face fields of the new potential are the fields the averages, the
  // phase stores and the displacement current read.
  const Workjexi2& i2 = workjexi2;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = 0; i <= i2.IRMAX; ++i) {
      workkind2.ER(i, j) = workpotential.EFR(i, j);
      workkind2.EZ(i, j) = workpotential.EFZ(i, j);
    }
}

}  // namespace

void low_frequency_setup() {
  const Workjexi2& i2 = workjexi2;
  Work_freq_lf_dp& d = work_freq_lf_dp;
  if (i2.IFREQ_LF != 1) {
    d.DTLFPHASE = d.TLFNEXT = d.TLFSTART = 1.0e30;
    return;
  }
  Work_freq_lf& lf = work_freq_lf;
  const int bins = std::clamp(i2.ITRF_LF, 0, ILFBINDIM);
  for (int b = 1; b <= bins; ++b)
    for (int j = 1; j <= IMESHZDIM; ++j)
      for (int i = 1; i <= IMESHRDIM; ++i) lf.ERLF(i, j, b) = lf.EZLF(i, j, b) = 0.0f;
  lf.SRCLF.fill(0.0);
  const Workjexr5& r5 = workjexr5;
  const double FREQ = workjexd1.FREQ, FREQ_LF = workjexd1.FREQ_LF;
  d.DTLFPHASE = (1.0 / FREQ_LF) / i2.ITRF_LF;
  work_freq_lf_int.ILFPHASE = 0;
  d.TLFNEXT = d.TLFSUM = 0.0;
  // Spans of the first and the last iteration.
  const double TF = r5.DTPOSFIRST != 0.0f ? static_cast<double>(r5.DTPOSFIRST)
                                            : (std::abs(i2.IRIE) == 1 ? 4.0 : 2.0) / FREQ;
  const double TL = r5.DTPOSLAST != 0.0f ? static_cast<double>(r5.DTPOSLAST) : 10.0 / FREQ;
  // One low-frequency period before the end of the run.
  d.TLFSTART = static_cast<double>(static_cast<float>(i2.ITERATIONS - 2) * r5.DTPOS) - 1.001 / FREQ_LF + TF + TL;
}

namespace {

// After the first iteration's set-up, the history file is opened by
// the first call of the run (iteration 1) and stays open to its end.
void open_history_file(int ITER) {
  if (!unit_is_open(kHistoryUnit)) {
    open_unit(kHistoryUnit, "kin.pdt", FileStatus::New);
    write_kin_pdt_header(saved.CBIAS);
  } else if (ITER == 2 && workjexi2.IRESTART == 1 && unit_is_open(kHistoryUnit)) {
    rewind_unit(kHistoryUnit);
    write_kin_pdt_header(saved.CBIAS);
  }
}

// Bias amplitudes.
void set_bias_amplitudes(int ITER) {
  const Workjexi2& i2 = workjexi2;
  Workkind2& k2 = workkind2;
  const int NBIAS = std::clamp(workkini2.NBIASMET, 0, 16);
  const int rie = std::abs(i2.IRIE);
  const ElectrodeCircuitView e = electrode_circuit_view();
  for (int b = 1; b <= NBIAS; ++b) {
    if (ITER == rie) {
      if (!(rie < 3 && i2.IRESTART == 1)) {
        e.VDCBIAS(b) = workjexd2.BIAS0(b);
        e.QBIAS(b) = static_cast<double>(e.CAPBIAS(b)) * workjexd2.BIAS0(b);
      }
      k2.VRFBIAS(b) = bias_amplitude(b);
    } else if (ITER < rie) {
      k2.VRFBIAS(b) = 0.0;
    } else {
      k2.VRFBIAS(b) = i2.IRIE == 0 ? 0.0 : bias_amplitude(b);
    }
  }
}

// Whether this call samples the fields for the Fourier analysis of the
// electromagnetic solve: when a result file is written after it, and in
// every call of a run with the electron Monte Carlo, whose push takes the
// azimuthal RF magnetic field at each electron's phase from the harmonic of
// the last call (without a sample it would be zero).
int fourier_sampling_due(int ITER) {
  const Workjexi2& i2 = workjexi2;
  if (workkini1.IMAXWELL_ON != 1) return 0;
  const bool last = ITER == i2.ITERATIONS;
  // The plot files are written from iteration IWJEX (ITECPLOT) on, that one
  // included; the start-up has replaced -1 (the last) by ITERATIONS.
  const bool due = (0 < i2.IWJEX && i2.IWJEX <= ITER) || (0 < i2.ITECPLOT && i2.ITECPLOT <= ITER) ||
                   ((i2.IWJEX == -1 || i2.ITECPLOT == -1) && last) || workjexi4.IVOK == 1;
  return due ? 1 : 0;
}

// The electron update moves the electrons with the mobilities and diffusion
// coefficients the potential of the step was set up with. The rates and
// transport coefficients are refreshed after the potential and
// electron-energy solves, before the species updates; but the potential was
// solved for the charge that the electron fluxes of the set-up's
// coefficients move over the step. In a quasi-neutral bulk the electron drift
// and diffusion fluxes nearly cancel, so coefficients a fraction of a percent
// apart change the net flux, and the charge of the new densities against the
// one the potential expected, by as much as the net charge itself: Gauss's
// law fails at every step and the discharge runs away. The refreshed
// coefficients serve everything else and are back in place when the update
// returns.

// True when the potential's set-up carries the electron drift-diffusion
// fluxes semi-implicitly and the update forms them from the four diagonal
// coefficients alone (no cross-field terms); with the full-wave fields too,
// whose potential counts the charge the update's fluxes move and whose field
// rows take the set-up's conductivity.
bool potential_carries_electron_fluxes() {
  const Workkini1& k = workkini1;
  if (k.IAMBI_ON == 1 || k.IEMOM_ON == 1 || k.IEIMPLICIT_ON == 1) return false;
  return k.ITAVEK_ACT == 1 && k.ICROSS_ON == 0;
}

// The nodes the electron update reads coefficients at: the mesh in use and
// one node beyond it.
int held_last_r() { return std::min(std::max(workjexi1.IRBINS, workjexi2.IRMAX) + 1, IMESHRDIM + 1); }
int held_last_z() { return std::min(std::max(workjexi1.IZBINS, workjexi2.IZMAX) + 1, IMESHZDIM + 1); }

// Holds the set-up's electron coefficients (once the potential's set-up has
// formed them) for the step's electron update.
void hold_electron_transport() {
  Workcfhold& h = workcfhold;
  h.IHELD = potential_carries_electron_fluxes() ? 1 : 0;
  if (h.IHELD == 0) return;
  const int e = electron_species();
  const auto& g = workchemr1;
  const int nr = held_last_r(), nz = held_last_z();
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nr; ++i) {
      h.XMOBR(i, j) = g.XMOBR(i, j, e);
      h.XMOBZ(i, j) = g.XMOBZ(i, j, e);
      h.DIFR(i, j) = g.DIFR(i, j, e);
      h.DIFZ(i, j) = g.DIFZ(i, j, e);
    }
}

// Exchanges the held electron coefficients with the current ones.
void swap_electron_transport() {
  Workcfhold& h = workcfhold;
  const int e = electron_species();
  const FaceTransport t = face_transport();
  const int nr = held_last_r(), nz = held_last_z();
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nr; ++i) {
      std::swap(h.XMOBR(i, j), t.XMOBR(i, j, e));
      std::swap(h.XMOBZ(i, j), t.XMOBZ(i, j, e));
      std::swap(h.DIFR(i, j), t.DIFR(i, j, e));
      std::swap(h.DIFZ(i, j), t.DIFZ(i, j, e));
    }
}

// The step's electron update, with the held coefficients when the step holds
// them; they are taken once.
void update_electrons() {
  const bool held = workcfhold.IHELD == 1;
  workcfhold.IHELD = 0;
  if (held) swap_electron_transport();
  electron_update();
  if (held) swap_electron_transport();
}

// One time step of the fluid loop, its length and the potential,
// tried until an attempt succeeds or the last one is accepted. Each failed
// attempt halves the step and restores the surface charges.
void attempt_time_step(bool plasma, int& IFIRST, int& ITREC, int& ICYC) {
  const Workjexi2& i2 = workjexi2;
  Workkini1& k1 = workkini1;
  Workkind3& k3 = workkind3;
  auto& qsurf = work_eimplicitr.QSURF;
  static PotentialArray<double> qsurf_saved;
  ++workcfloop.NSTEPKIN;
  ++workcfloop.NSTEP_FLUID;
  workcfhold.IHELD = 0;
  double XFAC = 1.0;
  int IHIT = 0;
  if (k1.IEIMPLICIT_ON == 1) for_surface_nodes([&](int i, int j) { qsurf_saved(i, j) = qsurf(i, j); });
  const int NTRYMAX = plasma ? 5 : 1;
  int NTRY = 1;
  for (;;) {
    int IERR = 0;
    if (plasma) {
      calcdt(ITREC, IHIT, XFAC, NTRY);
    } else {
      calcdt_inoplasma(ITREC);
    }
    if (workcfloop.NSTEPKIN == 1) {
      k3.DTNEUT = k3.DTSTEP;
      ICYC = 999;
    }
    if (plasma) {
      if (i2.ISECONDARY != 0) fluxneutralion_gammasub();
      sorfactors();
      hold_electron_transport();
      // The field before the solve, for the displacement current.
      if (workjexi4.IDISPCUR == 1)
        for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
          for (int i = 0; i <= i2.IRMAX; ++i) {
            workglobal.ERFACE_OLD(i, j) = workkind2.ER(i, j);
            workglobal.EZFACE_OLD(i, j) = workkind2.EZ(i, j);
          }
      solve_potential(IERR, NTRY, NTRYMAX);
      if (IERR != 1 && i2.ITEVOK == 2 && workjexi4.IVOK != 1) te_update(IFIRST);
    }
    if (IERR == 0) break;
    ++NTRY;
    if (NTRY > NTRYMAX) break;
    XFAC *= 0.5;
    if (IHIT == 1) {
      --ITREC;
      workcfloop.IRECORD = 0;
      IHIT = 0;
    }
    if (k1.IEIMPLICIT_ON == 1) for_surface_nodes([&](int i, int j) { qsurf(i, j) = qsurf_saved(i, j); });
    solver_failure_warning(workcfgas.TIMEKIN + k3.TCALL, k3.DTSTEP, NTRY == NTRYMAX);
  }
}

// Rates at their own cadence, then the history and diagnostics.
void step_rates_and_history(int& ICHK, int& IDIAG) {
  Workkind3& k3 = workkind3;
  if (++ICHK == workkini2.ICHECKFACKIN) {
    ICHK = 0;
    refresh_sources();
    pvupdate();
  }
  k3.TPRINTCLOCK += k3.DTSTEP;
  if (k3.TPRINTCLOCK >= k3.DTPRINT) {
    k3.TPRINTCLOCK = 0.0;
    aveprint();
  }
  k3.TDIAGCLOCK += k3.DTSTEP;
  if (k3.TDIAGCLOCK >= k3.DTDIAG) {
    k3.TDIAGCLOCK = 0.0;
    avediag(IDIAG);
  }
}

// Charged species and electrons.
void step_charged_species(bool combined, int ITER) {
  const Workjexi2& i2 = workjexi2;
  if (combined) {
    workkind3.DTNEUT = workkind3.DTSTEP;
    cpmupdate_nmupdate();
  } else if (i2.IMOM == 0 || ITER < i2.IMOM) {
    cpupdate();
  } else {
    cpmupdate();
  }
  update_electrons();
  if (i2.ISHEATH != 0 && ITER >= i2.ISHEATH) sheathsub();
  rhosub();
}

// Neutrals every ICYCLEFACKIN steps over the summed step.
void step_neutrals(int ITER, int& ICYC) {
  const Workjexi2& i2 = workjexi2;
  Workkind3& k3 = workkind3;
  if (ICYC < workkini2.ICYCLEFACKIN) {
    ++ICYC;
    k3.DTNEUT += k3.DTSTEP;
  } else {
    if (i2.NMOM == 0 || ITER < i2.NMOM || ITER < 2) {
      nupdate();
    } else {
      nmupdate();
    }
    ICYC = 1;
    k3.DTNEUT = k3.DTSTEP;
  }
}

// Boundaries, the call clock, the Fourier samples and the
// temperatures in lockstep with the fluid.
void step_boundaries_and_temperatures(int ITER, double DTKIN, double FREQ) {
  const Workjexi2& i2 = workjexi2;
  Workkind3& k3 = workkind3;
  bc(workkind2.PHI);
  if (workkini1.IMAXWELL_ON == 1) maxwell_bc(workkind2.PHI);
  k3.TCALL += k3.DTSTEP;
  if (workcfloop.IFOURIER_ON == 1 && k3.TCALL >= DTKIN - 2.0 / FREQ) {
    ++saved.IFOURIER;
    bf_fourier(saved.IFOURIER, 0, saved.IRFFAC);
    if (saved.IFOURIER >= saved.IRFFAC) saved.IFOURIER = 0;
  }
  if (ITER >= i2.NERG) {
    if (i2.ITEMP_LOCKSTEP == 1) {
      tiontgas(2);
    } else if (i2.ITEMP_LOCKSTEP == -1) {
      saved.TTGAS_LAST += k3.DTSTEP;
      if (saved.TTGAS_LAST >= workjexd1.DT_TGAS) {
        tiontgas(4);
        saved.TTGAS_LAST = 0.0;
      }
    }
  }
}

// The 32-bit copies of the potential and the densities that the sheath
// helper and the electron modules read.
void single_precision_copies(DensityCopyArray& DENS) {
  for (int j = IMESH_LO; j <= IMESHZDIM + 6; ++j)
    for (int i = 0; i <= IMESHRDIM + 6; ++i) workcfdiag.POTEN(i, j) = static_cast<float>(workkind2.PHI(i, j));
  for (int k = 1; k <= species_count(); ++k)
    for (int j = 0; j <= IMESHZDIM + 1; ++j)
      for (int i = 0; i <= IMESHRDIM + 1; ++i) DENS(i, j, k) = static_cast<float>(workchemd3.DEN(i, j, k));
}

}  // namespace

void coeffsa(DensityCopyArray& DENS) {
  trace_call("coeffsa");
  Workjexi2& i2 = workjexi2;
  Workjexi4& i4 = workjexi4;
  Workkini1& k1 = workkini1;
  Workkind3& k3 = workkind3;
  const int ITER = i2.ITER;
  const bool plasma = i2.INOPLASMA == 0;
  workcfloop.NSTEP_FLUID = 0;

  // The first iteration's set-up and the history file.
  if (ITER == 1) first_iteration_setup();
  open_history_file(ITER);
  const bool combined = i2.IMOM_NMOM == 1 && i2.IMOM != 0 && ITER >= i2.IMOM && i2.NMOM != 0 && ITER >= i2.NMOM;
  workcfdiag.IDENSLOT = workcfdiag.IDENSLOT + 1 == 3 ? 1 : workcfdiag.IDENSLOT + 1;

  set_bias_amplitudes(ITER);

  // The call's span, its cleared integrals and its time bookkeeping.
  call_span();
  clear_call_integrals();
  int IESONLY = call_times();
  if (plasma && k1.IEIMPLICIT_ON == 1) initial_electron_fluxes();
  workcfloop.IFOURIER_ON = fourier_sampling_due(ITER);
  saved.IFOURIER = 0;
  if (k1.IMAXWELL_ON == 1) clear_field_harmonics(workcfloop.IFOURIER_ON == 1);

  // The cycles and their steps.
  const double DTKIN = workkind2.DTKIN;
  const double FREQ = workjexd1.FREQ;
  int IDIAG = -2;
  int ITREC = 1;
  int IFIRST = 1;
  int ICYC = 0;
  int ICHK = 0;
  const double accel_interval =
      workcfloop.NUMGUESSKIN > 0 ? k3.TGUESSKIN / static_cast<double>(workcfloop.NUMGUESSKIN) : HUGE_VAL;
  bool done = false;
  while (!done) {
    start_cycle(IFIRST);
    ICHK = 0;
    for (;;) {
      attempt_time_step(plasma, IFIRST, ITREC, ICYC);
      step_rates_and_history(ICHK, IDIAG);
      if (plasma) step_charged_species(combined, ITER);
      if (!combined) step_neutrals(ITER, ICYC);
      step_boundaries_and_temperatures(ITER, DTKIN, FREQ);

      // Averages, then acceleration or the end of the call.
      avequant(ITREC, IESONLY, saved.MOVIECOUNTER_TOT);
      if (i4.IACCEL > 0) {
        k3.TACCEL += k3.DTSTEP;
        k3.TACCELTOT += k3.DTSTEP;
      }
      if (i2.ITERATIONS > 1 && i4.IACCEL_START <= ITER && ITER <= i4.IACCEL && k3.TACCEL >= accel_interval &&
          k3.TACCELTOT <= 1.01 * k3.TGUESSKIN)
        break;
      if (k3.TCALL >= 0.9999999 * DTKIN) {
        done = true;
        break;
      }
    }
    if (!done) {
      // An acceleration step between cycles.
      k3.TACCEL = 0.0;
      accelerate();
    }
  }

  // The end of the call: the no-plasma neutral solve, the final fluxes,
  // the kinetics clock, the current harmonics and the single-precision copies.
  if (ITER > 1 && i2.INEUTRAL_NOPLASMA1 <= ITER && ITER <= i2.INEUTRAL_NOPLASMA2) neutral_noplasma(DENS);
  cffinal(IESONLY, 1, DENS);
  workcfgas.TIMEKIN += DTKIN;
  if (i2.IRIE != 0 && ITER >= std::abs(i2.IRIE) && workchemp1.IFT_COUNTER <= kCurrentSamples) current_fourier(2);
  single_precision_copies(DENS);
}

}  // namespace duvo
