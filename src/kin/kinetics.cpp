// The kinetics step of one outer iteration: it clears the accumulators, sets
// itself up on the first iteration, derives the switches that the fluid,
// field and heavy-particle modules read until its next call, refreshes the
// electron temperature and collision frequency, and runs the plasma-chemistry
// Monte Carlo, sputtering, transport coefficients, the fluid time loop and
// the end-of-step bookkeeping in their fixed order.
#include "kin/kinetics.h"

#include <algorithm>
#include <cstdlib>

#include "cf/fluid.h"
#include "common/fortran_format.h"
#include "common/units.h"
#include "common/test_seams.h"
#include "common/timer.h"
#include "kin/heavy_particles.h"
#include "chem/heavy_species.h"
#include "cf/temperature_step.h"
#include "kin/kinetics_setup.h"
#include "heavy_mc/rnset1d.h"
#include "state_registry.h"
#include "rates/random_streams.h"
#include "workcf.h"
#include "workcon.h"
#include "workiivok.h"
#include "workjex_limits.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workkin.h"
#include "workkinrates.h"

namespace duvo {

namespace {

constexpr int kFieldsUnit = 15;  // fields.pdt

// The option values as read, taken on the first call: from then on the
// options hold them only inside the windows where they apply.
struct KineticsSaved {
  FArray<float, 1, 16> BIAS00{};
  int ITAFI0 = 0;
  int IRECFIELDS0 = 0;
  int IMOVIE0 = 0;
  int IMOM0 = 0;
  int IPCMC_PROFW_CALL = 999999;  // calls inside the profile-writing window
};
KineticsSaved saved;
DUVO_STATE_RESET(kinetics_saved, [] { saved = KineticsSaved{}; })

// "From iteration N": the option N is on (not 0) and has been reached.
bool from_iteration(int N, int ITER) { return N != 0 && ITER >= N; }

// The first call of the run.
void first_call(DensityCopyArray& DENS) {
  Workjexi2& i2 = workjexi2;
  Workjexi4& i4 = workjexi4;
  if (i2.ISHEATH > 0) i4.IRESSHEATH = 0;
  for (int k = 1; k <= 16; ++k) saved.BIAS00(k) = static_cast<float>(workjexd2.BIAS0(k));
  saved.ITAFI0 = i4.ITAFI;
  saved.IRECFIELDS0 = i4.IRECFIELDS;
  saved.IMOVIE0 = i4.IMOVIE;
  saved.IMOM0 = i2.IMOM;
  if (i4.IRECFIELDS != 0) {
    open_unit(kFieldsUnit, "fields.pdt", FileStatus::NewReplace);
    write_fmt(kFieldsUnit, "(1X,'FIRST LINE')");
    close_unit(kFieldsUnit);
  }
  valint(DENS);

  // Random streams of the sputter, plasma-chemistry and ion Monte Carlo:
  // a running seed grows by k + 56 before each stream k.
  const int iivok = workiivok2.IIVOK_ITER;
  if (i2.ISPUTTER != 0 || i2.IPCMC != 0 || iivok > 0) {
    int s = i2.ISEED;
    for (int k = 15; k <= 44; ++k) rnset1(s += k + 56, k);
    for (int k = 150; k <= 156; ++k) {
      rnset1(s += k + 56, k);
      rnset1d(s += k + 56, k);
    }
    if (iivok > 0) {
      s = i2.ISEED;
      for (int k = 126; k <= 143; ++k) rnset1(s += k + 56, k);
    }
  }

  const Workconi1& con = workconi1;
  if (con.ICONTROL != 0 && con.ICONTROL_TYPE == 1) {
    for (int a = 1; a <= std::min(con.IACTUATORS, ICONTROLDIM); ++a) workkind4.ACT_NOW(a) = workcond1.ACT_START(a);
    control_set_act();
  }
  clear_ambipolar_state();
  clear_fluid_clock();
  clear_neutral_only_time();
}

// The per-iteration switches and the options rewritten for them.
void iteration_switches() {
  Workjexi2& i2 = workjexi2;
  Workjexi4& i4 = workjexi4;
  Workjexr5& r5 = workjexr5;
  Workjexd1& d1 = workjexd1;
  Workjexd2& d2 = workjexd2;
  Workkini1& k1 = workkini1;
  const int ITER = i2.ITER;

  // A pulsed coil holds the acceleration and the temperature steps.
  const int pulse = std::abs(i2.ICOILPULSE);
  if (i2.ITARSEL * pulse > 0 && workcfgas.TIMEKIN >= static_cast<double>(r5.COILPULSE_TSTART) && pulse + 1 <= 100 &&
      r5.COILPULSE_TIME(pulse + 1) >= 0.0f) {
    i4.IACCEL = 0;
    i4.IACCELN = 0;
    d1.DT_TGAS = -1.0;
    d1.DT_TION = -1.0;
  }

  // The surface, time-step, ion Monte Carlo and sputtering switches of the
  // iteration.
  workkini2.ISURFACE_ON = i2.ISURFACE != 0 && ITER >= i2.ISURFACE && ITER != i2.ITERATIONS ? 1 : 0;
  k1.IDTS_ON = from_iteration(i2.IDTS, ITER) ? 1 : 0;
  k1.IIVOK_ON = from_iteration(workiivok2.IIVOK_ITER, ITER) ? 1 : 0;
  const bool sputtering = ITER >= i2.ISPUTTER_START && i2.ISPUTTER != 0;
  workkini2.ISPUTHEAT_ON = sputtering && from_iteration(i2.ISPUTHEAT, ITER) ? 1 : 0;
  workkini2.ISPUTYIELD_ON = sputtering && from_iteration(i2.ISPUTYIELD, ITER) ? 1 : 0;
  workkini2.ISPUTEXC_ON = sputtering && from_iteration(i2.ISPUTEXC, ITER) ? 1 : 0;

  // Defaults of the ambipolar options.
  if (r5.DTPOSA == 0.0f) r5.DTPOSA = r5.DTPOS;
  if (r5.TGUESSA == 0.0f) r5.TGUESSA = r5.TGUESS;
  if (i4.NUMGUESSA == 0) i4.NUMGUESSA = i4.NUMGUESS;
  if (d2.DTAMBIMAX == 0.0) d2.DTAMBIMAX = d2.DTKINMAX;

  // The ambipolar window and its step options.
  const bool ambipolar = i4.IAMBI != 0 && i4.IAMBI1 <= ITER && ITER <= i4.IAMBI;
  const bool rie = i2.IRIE != 0 && ITER >= std::abs(i2.IRIE);
  set_fluid_call_guesses(ambipolar ? i4.NUMGUESSA : i4.NUMGUESS);
  i2.IMOM = ambipolar ? 0 : saved.IMOM0;
  workkini2.ICYCLEFACKIN = ambipolar ? 1 : i4.ICYCLEFAC;
  workkini2.ICHECKFACKIN = ambipolar ? 1 : i4.ICHECKFAC;
  set_fluid_call_span(static_cast<double>(ambipolar ? r5.DTPOSA : r5.DTPOS),
                      static_cast<double>(ambipolar ? r5.TGUESSA : r5.TGUESS));

  // The RF-bias window restores the options as read.
  for (int k = 1; k <= 16; ++k) d2.BIAS0(k) = rie ? static_cast<double>(saved.BIAS00(k)) : 0.0;
  i4.ITAFI = rie ? saved.ITAFI0 : 0;
  i4.IRECFIELDS = rie ? saved.IRECFIELDS0 : 0;
  i4.IMOVIE = rie && i2.IMOVIE_START <= ITER && ITER <= i2.IMOVIE_END ? saved.IMOVIE0 : 0;

  // The ambipolar solution and the solvers' node mask.
  if (ambipolar) start_ambipolar_solution();
  k1.IAMBI_ON = ambipolar && !rie ? 1 : 0;
  set_potential_solve_map(k1.IAMBI_ON == 1);

  // Magnetised transport.
  if (i2.IBFIELD > 0) {
    k1.ICROSS_ON = from_iteration(i2.ICROSS, ITER) ? 1 : 0;
    i2.ICROSS_MAX = i2.ICROSS;
    k1.ICROSS_MAX_ON = k1.ICROSS_ON;
  } else {
    k1.ICROSS_ON = 0;
    const bool emom = i2.IEMOM > 0 && ITER >= i2.IEMOM;
    k1.ICROSS_MAX_ON = i2.IMAXWELL > 0 && from_iteration(i2.ICROSS_MAX, ITER) && !emom ? 1 : 0;
  }

  // The potential-solution option in force.
  if (k1.IAMBI_ON == 1) {
    k1.ITAVEK_ACT = 1;
  } else {
    k1.ITAVEK_ACT = i4.ITAVEK == 3 && k1.ICROSS_ON == 0 ? 1 : i4.ITAVEK;
  }

  // Solver switches.
  k1.IEIMPLICIT_ON = from_iteration(i4.IEIMPLICIT, ITER) ? 1 : 0;
  int sparse = from_iteration(i4.IPOISSON_SPARSE, ITER) ? 1 : 0;
  if (from_iteration(i2.IMAXWELL, ITER)) {
    k1.IMAXWELL_ON = 1;
    r5.RFFAC = r5.RFFAC_MAX;
    sparse = 0;
  } else {
    k1.IMAXWELL_ON = 0;
  }
  if (from_iteration(i2.IEMOM, ITER)) {
    k1.IEMOM_ON = 1;
    k1.IPOISSON_SPARSE_ON = 0;
  } else {
    k1.IEMOM_ON = 0;
    k1.IPOISSON_SPARSE_ON = sparse;
  }
}

// The plasma-chemistry Monte Carlo inside the kinetics step.
void plasma_chemistry_window(DensityCopyArray& DENS) {
  Workjexi2& i2 = workjexi2;
  const int ITER = i2.ITER;
  if (!from_iteration(i2.IPCMC_START, ITER)) {
    workkini2.IPCMC_AVEON = 0;
    return;
  }
  workkini2.IPCMC_MODE = 2;
  const int P = std::abs(i2.IPCMC_PROFW);
  if (P > 0 && ITER >= P && ITER <= i2.IPCMC_PROFW_END) {
    saved.IPCMC_PROFW_CALL += 1;
    if (saved.IPCMC_PROFW_CALL >= i2.IPCMC_PROFW_ITER) {
      saved.IPCMC_PROFW_CALL = 0;
      workkini2.IPCMC_PROFW_ON = i2.IPCMC_PROFW > 0 ? 1 : -1;
    } else {
      workkini2.IPCMC_PROFW_ON = 0;
    }
  } else {
    workkini2.IPCMC_PROFW_ON = 0;
  }
  workkini2.IPCMC_AVEON = from_iteration(i2.IPCMC_PROF_AVE, ITER) ? 1 : 0;
  valint1_pcmc();
  chargex();
  pcmcm(DENS);
}

// The electron-beam volume sources of the mechanism for the beam Monte Carlo.
void beam_volume_sources() {
  const int n = std::clamp(workjexi2.NHEATEB, 0, IEBVOLDIM);
  for (int k = 1; k <= n; ++k) {
    const int m = workjexi1.IHEATRX(k);
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) workkind4.RATEEBVOL(i, j, k) = workkinrates.RATE(i, j, m);
    workkind4.HEATEBVOL(k) = static_cast<double>(workjexr2.HEATE(m));
    workkini2.IRXEBVOL(k) = m;
  }
}

}  // namespace

void set_pcmc_mode(int mode) { workkini2.IPCMC_MODE = mode; }

void clear_pcmc_profile_request() { workkini2.IPCMC_PROFW_ON = 0; }

void clear_pcmc_electron_slots() {
  workkini2.IPCMC_E_INDEX = 0;
  workkini2.IPCMC_EB_INDEX = 0;
}

void kinetics(DensityCopyArray& DENS) {
  trace_call("kinetics");
  Workjexi2& i2 = workjexi2;
  const int ITER = i2.ITER;
  zeroglobal();
  workkini1.IDEBUG = 0;
  if (ITER == 1) first_call(DENS);
  iteration_switches();
  tecolfhv(DENS);
  plasma_chemistry_window(DENS);

  // Sputtered species for the surface kinetics.
  if (ITER == 1 && i2.ISURFACE != 0 && i2.ISPUTTER > 0) {
    const int species = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);
    const int entries = std::clamp(i2.ISPUTSPECS, 0, ISPUTSPECDIM);
    for (int s = 1; s <= species; ++s) {
      workkini1.ISPUTSPECFLAG(s) = 0;
      for (int n = 1; n <= entries; ++n)
        if (workjexc1.SPNAME(s) == workjexc1.CSPUTSPEC(n)) workkini1.ISPUTSPECFLAG(s) = 1;
    }
  }

  // Sputtering before the fluid step.
  const bool started = ITER >= i2.ISPUTTER_START;
  const bool sputter_due = ITER <= i2.ISPUTTER || workkini2.ISPUTHEAT_ON == 1;
  if (started && (sputter_due || (i2.ISPUTTER != 0 && ITER >= i2.ISPUTYIELD))) yieldsub();
  if (started && ITER == i2.ISPUTEXC && i2.ISPUTTER != 0) inflightsub();
  if (ITER > i2.ISPUTTER_START && sputter_due) sputter();

  // The fluid step and what follows it.
  coeffs();
  compute_pressure(1);
  if (!fluid_loop_double()) coeffsa(DENS);
  resetparam();
  if (started && sputter_due) sputter_fluxsub();
  if (i2.IERG > 0 || i2.NERG > 0) tiontgas(1);
  conductivity(conductivity_fields());
  ambipolar();

  // The beam Monte Carlo's volume sources.
  beam_volume_sources();
}

}  // namespace duvo
