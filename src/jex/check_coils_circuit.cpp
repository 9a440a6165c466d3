// Option checks of the coil circuits and their pulsed waveform, power
// normalisation and RF sub-steps, the full-wave field solver, the particle
// counts of the electron Monte Carlo, the external circuit, direct-simulation
// sputtering, the neutral-only window, the electron momentum solver and the
// beam-bulk interaction.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/errors.h"
#include "fullwave/full_wave.h"
#include "jex/check_rules.h"
#include "jex/jex_main.h"
#include "jex/restart.h"
#include "jex/readmesh.h"
#include "jexbig.h"
#include "kin/kinetics_setup.h"
#include "vok/beam.h"
#include "workcs.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr5.h"

namespace duvo {

void check_coil_circuits(CheckRun& run) {
  const Workjexi2& i2 = workjexi2;
  const Workjexi4& i4 = workjexi4;
  if (i2.ITARSEL == 1 && i4.ICIRCUIT != 0 && i4.IMATCH_LOC != 0)
    run.warning(
        "(/,5X,'*****WARNING****',/,5X,'ITARSEL=1 and ICIRCUIT=1 while IMATCH_LOC=',I2,'.',/,5X,"
        "'IMATCH_LOC is an obsolete variable. Matching is',/,5X,'on the generator side of the matchbox.',/)",
        i4.IMATCH_LOC);
  if (i2.ITARSEL == 0 && ICOILPDIM > 1)
    run.warning(
        "(/,5X,'*****WARNING****',/,5X,'ITARSEL=0 and ICOILPDIM=',I2,' > 1. This results',/,5X,"
        "'in dimensioning large, unused arrays. Recommend',/,5X,'recompiling with ICOILPDIM=1.')",
        ICOILPDIM);
  if (i2.ITARSEL == 1 && i2.ICOILP < ICOILPDIM)
    run.warning(
        "(/,5X,'*****WARNING****',/,5X,'ITARSEL=1 and ICOILPDIM=',I2,' > ICOILP=',I2,'.',/,5X,"
        "'This results dimensioning large, unused arrays.',/,5X,'Recommend recompiling with ICOILPDIM=',I2,'.')",
        ICOILPDIM, i2.ICOILP, i2.ICOILP);
  // The coil lists have ICOILPDIM entries whether or not the inductive solver
  // runs, so the count is bounded in every run.
  if (i2.ICOILP > ICOILPDIM)
    run.error("(/,5X,'**** ERROR ****',/,5X,'***** ICOILP = ',I3,' > ICOILPDIM = ',I3,' *****')", i2.ICOILP,
              ICOILPDIM);
  // A coil is matched either at a fixed frequency or by its matchbox.
  if (i2.ITARSEL == 1 && i2.ICOILP > 0 && i4.ICIRCUIT != 0) {
    for (int k = 1; k <= list_bound(i2.ICOILP, ICOILPDIM); ++k)
      if (i4.IMATCH(k) != 0 && i4.IMATCH_FREQ(k) != 0)
        run.error(
            "(/,5X,'**** ERROR ****',/,5X,'COIL ',I3,'MATCH = ',I3,' > 0, and IMATCH_FREQ = ',I3,' > 0',/,5X,"
            "'which is not allowed. Choose IMATCH > 0 or ','IMATCH_FREQ > 0. *****')",
            k, i4.IMATCH(k), i4.IMATCH_FREQ(k));
  }
}

void check_coil_pulse(CheckRun& run) {
  Workjexi2& i2 = workjexi2;
  const int n_points = std::abs(i2.ICOILPULSE);
  if (n_points == 0) return;
  if (i2.ITARSEL == 0) {
    run.error("(/,5X,'**** ERROR ****',/,5X,'ABS(ICOILPULSE) > 0 but ITARSEL = 0.',/)");
    return;
  }
  if (workjexi4.IVOK == -1 && i2.ITEVOK != 2) {
    run.warning(
        "(/,5X,'*****WARNING****',/,5X,'FOR ITARSEL=1 and ABS(ICOILPULSE) > 0...',/,5X,"
        "'ABS(ICOILPULSE) >0 and IVOK=-1 ',/,5X,'but ITEVOK is not 2. Setting ITEVOK=2.',/)");
    i2.ITEVOK = 2;
  }
  if (n_points < 4)
    run.error(
        "(/,5X,'**** ERROR ****',/,5X,'FOR ITARSEL=1 and ABS(ICOILPULSE) > 0...',/,5X,'ABS(ICOILPULSE)=',I3,"
        "' which is < 4.',/,5X,'ABS(ICOILPULSE) must be >=4 for proper ',/,5X,'interpolation.',/)",
        n_points);
  Workjexr5& r5 = workjexr5;
  if (r5.DTPOS > 0.25f * r5.COILPULSE_TPERIOD)
    run.error(
        "(/,5X,'**** ERROR ****',/,5X,'FOR ITARSEL=1 and ABS(ICOILPULSE) > 0...',/,5X,'DTPOS = ',1PE11.4,"
        "' s which is >',/,5X,'COILPULSE_TPERIOD*(1/4)=',1PE11.4,' s.',/,5X,'DTPOS must be <=COILPULSE_TPERIOD for',"
        "/,5X,'proper interpolation.',/)",
        r5.DTPOS, r5.COILPULSE_TPERIOD / 4.0f);
  if (n_points > 100)
    run.error(
        "(/,5X,'**** ERROR ****',/,5X,'FOR ITARSEL=1 and ABS(ICOILPULSE) > 0...',/,5X,'ABS(ICOILPULSE)=',I3,"
        "' which is > 100.',/,5X,'Maximum permitted value of ABS(ICOILPULSE)',/,5X,'100.',/)",
        n_points);

  // The per-coil tables of the waveform: coil k's times and powers.
  const int coils = list_bound(i2.ICOILP, ICOILPDIM);
  const int n = std::min(n_points, 100);
  const FArray<float, 1, 100>* times[] = {&r5.COILPULSE_TIME, &r5.COILPULSE_TIME2, &r5.COILPULSE_TIME3};
  const FArray<float, 1, 100>* powers[] = {&r5.COILPULSE_POWER, &r5.COILPULSE_POWER2, &r5.COILPULSE_POWER3};
  for (int k = 1; k <= std::min(coils, 3); ++k)
    for (int p = 1; p <= n; ++p) {
      r5.COILPULSE_TTAB(k, p) = (*times[k - 1])(p);
      r5.COILPULSE_PTAB(k, p) = (*powers[k - 1])(p);
    }
  // A periodic pulse: equal powers at both ends, times from 0 to 1.
  for (int k = 1; k <= coils; ++k)
    if (r5.COILPULSE_PTAB(k, 1) != r5.COILPULSE_PTAB(k, n))
      run.error(
          "(/,5X,'**** ERROR ****',/,5X,'FOR ITARSEL=1 and ABS(ICOILPULSE) > 0...',/,5X,'COILPULSE_POWER',I2,"
          "'(1) is not equal to ',/,5X,'COILPULSE_POWER',I2,'(ABS(ICOILPULSE)) which is ',/,5X,"
          "'required for a pulse periodic waveform.',/)",
          k, k);
  for (int k = 1; k <= coils; ++k)
    if (r5.COILPULSE_TTAB(k, 1) != 0.0f)
      run.error(
          "(/,5X,'**** ERROR ****',/,5X,'FOR ITARSEL=1 and ABS(ICOILPULSE) > 0...',/,5X,'COILPULSE_TIME',I2,"
          "'(1) is not equal to 0.',/,5X,'which is required for a pulse periodic waveform.',/)",
          k);
  for (int k = 1; k <= coils; ++k)
    if (r5.COILPULSE_TTAB(k, n) != 1.0f)
      run.error(
          "(/,5X,'**** ERROR ****',/,5X,'FOR ITARSEL=1 and ABS(ICOILPULSE) > 0...',/,5X,'COILPULSE_TIME',I2,"
          "'(ABS(ICOILPULSE)) is not ',/,5X,'equal to 1.0 which is required for a',/,5X,'pulse periodic waveform.',/)",
          k);
}

void check_power_and_substeps(CheckRun& run) {
  Workjexi2& i2 = workjexi2;
  if (workjexi4.ICIRCUIT != 1 && i2.IPWRNORM_RES == 1 && (i2.ITARSEL == 1 || i2.ITARSEL_TENSOR == 1)) {
    run.warning(
        "(/,/,'****WARNING****',/,5X,'ICIRCUIT.NE.1, ITARSEL or ITARSEL_TENSOR=1 and ',/,5X,"
        "'IPWRNORM_RES=1, which is not consistent. ',/,5X,'Setting IPWRNORM_RES=0.')");
    i2.IPWRNORM_RES = 0;
  }
  // RF sub-steps per cycle: the whole number just above 0.99999 RFFAC.
  const float scaled = 0.99999f * workjexr5.RFFAC;
  const std::int64_t substeps =
      scaled >= 2.0e9f ? std::int64_t{2000000000} : static_cast<std::int64_t>(scaled) + 1;
  if (substeps > IFTDIM)
    run.size_error(same_limit_lines("IFTDIM", IFTDIM, substeps),
        "(/,/,5X,'***** ERROR *****',/,5X,'RFFAC = ',I6,' > IFTDIM = ',I6,/,5X,"
        "'which is not allowed. Increase IFTDIM.',/)",
        substeps, IFTDIM);
}

void check_full_wave(CheckRun& run) {
  const Workjexi2& i2 = workjexi2;
  const Workjexi4& i4 = workjexi4;
  if (i2.IMAXWELL > 0) {
    if (workjexr5.RFFAC_MAX == 0.0f) workjexr5.RFFAC_MAX = workjexr5.RFFAC;
    if (i2.IRIE == 0) run.error("(/,/,'**** ERROR ****',/,5X,'IRIE = 0 and IMAXWELL > 0 which is not allowed.',/)");
    if (ISIZEPARAM11 != 1)
      run.size_error(full_build_lines(),
          "(/,/,'**** ERROR ****',/,5X,'ISIZEPARAM11=0 (or not equal to 1) and ','IMAXWELL > 0 WHICH IS NOT "
          "ALLOWED.',/,5X,'SET ISIZEPARAM11=1, REWRITE JEXBIG.MAC,JEXA.MAC ','AND RECOMPILE.',/)");
    if (i2.ISHEATH > 0)
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'ISHEATH > 0 and IMAXWELL > 0 which is ',/,5X,"
          "'not allowed. Set ISHEATH = 0 if IMAXWELL > 0.',/)");
    if (i2.IMOM > i2.IMAXWELL)
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'IMOM =',I4,' and IMAXWELL =',I4,' which is not',/,5X,"
          "'allowed. Set IMOM <= IMAXWELL.',/)",
          i2.IMOM, i2.IMAXWELL);
    if (i4.IEIMPLICIT > 0)
      run.error("(/,/,'**** ERROR ****',/,5X,'IEIMPLICIT > 0 and IMAXWELL > 0 which is not',/,5X,'allowed.',/)");
    if (i4.IAMBI > 0)
      run.error("(/,/,'**** ERROR ****',/,5X,'IAMBI > 0 and IMAXWELL > 0 which is not',/,5X,'allowed.',/)");
    if (i4.ITAVEK != 3)
      run.warning(
          "(/,/,5X,'***** WARNING *****',/,5X,'ITAVEK = ',I2,'. With IMAXWELL > 0, ITAVEK ',/,5X,"
          "'will be set to ITAVEK=3 for ITERATION >= IMAXWELL.',/,5X,'This is required by the solution method.',/)",
          i4.ITAVEK);
    if (i2.ICABLES > 16)
      run.error("(/,/,5X,'**** ERROR ****',/,5X,'ICABLES = ',I6,' > 16 which is not allowed.',/)", i2.ICABLES);
    refuse_materials_not_in_mesh(run, "CCABLE", workjexc3.CCABLE, i2.ICABLES,
                                 "the wave would have no cable of that entry to enter through");
    if (i2.IRSPLIT_MAX > IRSPLITDIM_MAX)
      run.size_error(limit_lines("IRSPLITDIM_MAX", IRSPLITDIM_MAX, ISPLITDIM_MAX_FULL, i2.IRSPLIT_MAX),
          "(/,/,5X,'**** ERROR ****',/,5X,'IRSPLIT_MAX = ',I3,' > IRSPLITDIM_MAX = ',I3,/,5X,"
          "'Increase IRSPLITDIM_MAX, write new .mac files and ','recompile.')",
          i2.IRSPLIT_MAX, IRSPLITDIM_MAX);
    if (i2.IZSPLIT_MAX > IZSPLITDIM_MAX)
      run.size_error(limit_lines("IZSPLITDIM_MAX", IZSPLITDIM_MAX, ISPLITDIM_MAX_FULL, i2.IZSPLIT_MAX),
          "(/,/,5X,'**** ERROR ****',/,5X,'IZSPLIT_MAX = ',I3,' > IZSPLITDIM_MAX = ',I3,/,5X,"
          "'Increase IZSPLITDIM_MAX, write new .mac files and ','recompile.')",
          i2.IZSPLIT_MAX, IZSPLITDIM_MAX);
  }
  // Limits of the build that the full-wave solver needs.
  if constexpr (IRSPLITDIM_MAX < 1)
    run.error(
        "(/,/,5X,'**** ERROR ****',/,5X,'IRSPLITDIM_MAX = ',I3,' < 1 which is not allowed.',/,5X,"
        "'Set IRSPLITDIM_MAX >= 1, write new .mac files and ','recompile.')",
        IRSPLITDIM_MAX);
  if constexpr (IZSPLITDIM_MAX < 1)
    run.error(
        "(/,/,5X,'**** ERROR ****',/,5X,'IZSPLITDIM_MAX = ',I3,' < 1 which is not allowed.',/,5X,"
        "'Set IZSPLITDIM_MAX >= 1, write new .mac files and ','recompile.')",
        IZSPLITDIM_MAX);
}

void start_options_after_restart(const DeckStarts& deck) {
  const Workjexi2& i2 = workjexi2;
  // The electron Monte Carlo switches that restored options contradict are
  // reset as at start-up (each rule's correction ends its own condition, so
  // only rules the read made applicable write their warning again).
  {
    CheckRun corrections;
    check_electron_mc_options(corrections);
    if (corrections.failed()) error_stop();
  }
  struct Switched {
    const char* option;
    const char* what;
    std::int32_t restored, deck;
  };
  std::vector<Switched> on;
  const auto note = [&](const char* option, const char* what, std::int32_t restored, std::int32_t in_deck) {
    const bool switched = in_deck <= 0 && restored > 0;
    if (switched) on.push_back({option, what, restored, in_deck});
    return switched;
  };
  const bool maxwell_on = note("IMAXWELL", "the full-wave option", i2.IMAXWELL, deck.IMAXWELL);
  const bool emom_on = note("IEMOM", "the electron momentum option", i2.IEMOM, deck.IEMOM);
  const bool implicit_on = note("IEIMPLICIT", "the implicit electron option", workjexi4.IEIMPLICIT, deck.IEIMPLICIT);
  const bool sheath_on = note("ISHEATH", "the sheath model", i2.ISHEATH, deck.ISHEATH);
  if (on.empty()) return;

  // The rules that hold these options against the others, on the options
  // now in force.
  CheckRun run;
  if (maxwell_on && !deck_gives_full_wave_options())
    run.error("(/,5X,'***** ERROR: DID NOT FIND DATAIN_MAXWELL ****')");
  check_itavek(run);
  check_low_frequency(run);
  check_ion_pumping(run);
  check_implicit_electrons(run);
  check_full_wave(run);
  if (i2.IEMOM > 0) check_electron_momentum(run);
  if (run.failed()) {
    for (const Switched& s : on)
      run.error(
          "(/,5X,'***** ERROR *****',/,5X,A,' switches ',A,' on: ',A,' =',I4,' from the file,',I4,"
          "' in the deck;',/,5X,'the options above do not allow it. Change them, or restart from a',/,5X,"
          "'file of a run without ',A,'.',/)",
          std::string(kRestartReadFile), std::string(s.what), std::string(s.option), s.restored, s.deck,
          std::string(s.what));
    error_stop();
  }
  for (const Switched& s : on) {
    const auto lines = format_lines("(/,5X,A,' =',I4,' from ',A,' (',I4,' in the deck): ',A,' is set up.',/)",
                                    std::string(s.option), s.restored, std::string(kRestartReadFile), s.deck,
                                    std::string(s.what));
    message(Sink::ReportFirst, std::span<const std::string>(lines));
  }

  // The once-per-run set-up that start-up gives each option.
  if (maxwell_on) {
    set_maxwell();
    geomjex_maxwell();
  }
  // The electron momentum unknowns and the implicit electrons solve over the
  // cells of the implicit-electron store.
  if (emom_on || implicit_on) set_eimplicit();
  // The sheath model finds its wall points through the mesh's path map and
  // relaxes each point's sheath voltage from a starting value.
  if (sheath_on) {
    create_map();
    start_sheath_voltages();
    workjexi4.IRESSHEATH = 0;
  }
}

void check_beam_particles(CheckRun& run) {
  Workjexi2& i2 = workjexi2;
  // The emitting surfaces: a code the mesh lacks would emit nothing.
  refuse_materials_not_in_mesh(run, "CEBEAM", workjexc3.CEBEAM, i2.IEBEAM,
                               "the electron beam of that entry would have no source");
  refuse_materials_not_in_mesh(run, "CEBTHERFIELD", workjexc3.CEBTHERFIELD, i2.IEBTHERFIELD,
                               "the thermionic emitter of that entry would emit nothing");
  if (std::abs(i2.ISECONDARY) > 16)
    run.error("(/,/,'**** ERROR ****',/,5X,'ISECONDARY =',I11,' WHICH IS NOT ALLOWED.',/,5X,"
              "'CSECONDARY holds at most 16 secondary emitters.')",
              i2.ISECONDARY);
  if (i2.ISECONDARY != 0)
    refuse_materials_not_in_mesh(run, "CSECONDARY", workjexc3.CSECONDARY,
                                 std::abs(std::max(i2.ISECONDARY, -17)),
                                 "the secondary emitter of that entry would emit nothing");
  if (i2.ISECONDARY != 0 || i2.IEBEAM != 0 || i2.IEBTHERFIELD != 0) {
    // The beam run launches IPINITEB electrons, or IPINIT when it is 0.
    if (i2.IPINITEB == 0 && i2.IPINIT == 0)
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'IEBEAM, ISECONDARY or IEBTHERFIELD is set and IPINITEB = IPINIT = 0:',/,5X,"
          "'the beam electron Monte Carlo would launch no electron. Set IPINITEB > 0.')");
    if (i2.ISEC_ELEC < -1 || i2.ISEC_ELEC > 1)
      run.error(
          "(/,/,1X,'***** ERROR *****',/,5X,'ISEC_ELEC=',I3,' which is not allowed.',/,5X,"
          "'Allowed values are ISEC_ELEC= -1, 0, or 1.')",
          i2.ISEC_ELEC);
    if (i2.ISEC_ELEC == 1)
      for (int k = 1; k <= std::min(std::abs(i2.ISECONDARY), 16); ++k) {
        const auto kind = workjexc1.CSECMAT(k).trimmed();
        if (kind != "-" && secondary_kind_model(kind) == 0)
          run.error(
              "(/,/,1X,'***** ERROR *****',/,5X,'For CSECONDARY(',I2,')=',A1,', CSECMAT(',I2,')=',A10,/,5X,"
              "'which is not on the allowed list of materials.',/,5X,"
              "'(AU, HC, FC, AL, BC, MG, AG, OX, or - for none)')",
              k, workjexc3.CSECONDARY(k), k, workjexc1.CSECMAT(k));
      }
  }
  if (!(i2.ISECONDARY > 0 || i2.IEBEAM > 0 || i2.IEBTHERFIELD > 0)) return;
  if (i2.IPINITEB > IPARTDIM)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'ISECONDARY > 0 or IEBEAM > 0 or IEBTHERFIELD > 0',/,5X,'and IPINITEB = ',I6,"
        "' > IPARTDIM = ',I6,',',/,5X,'which is not allowed.')",
        i2.IPINITEB, IPARTDIM);
  if (i2.IPARTMAXEB == 0) {
    i2.IPARTMAXEB = i2.IPARTMAX;
    run.warning(
        "(/,/,'****WARNING****',/,5X,'ISECONDARY > 0 or IEBEAM > 0 or IEBTHERFIELD > 0',/,5X,'and IPARTMAXEB=0.',/,"
        "5X,'Setting IPARTMAXEB = IPARTMAX = ',I6,'.')",
        i2.IPARTMAX);
  }
  if (i2.IPARTMAXEB > IPARTDIM)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'ISECONDARY > 0 or IEBEAM > 0 or IEBTHERFIELD > 0',/,5X,'and IPARTMAXEB = ',I6,"
        "'> IPARTDIM = ',I6,' which is not allowed.')",
        i2.IPARTMAXEB, IPARTDIM);
  // Room is left for the particles that ionisation adds.
  if (i2.IPARTMAXEB > IPARTDIM / 2)
    run.warning(
        "(/,/,'****WARNING****',/,5X,'ISECONDARY > 0 or IEBEAM > 0 or IEBTHERFIELD > 0',/,5X,'and IPARTMAXEB = ',I6,"
        "' > IPARTDIM/2 = ',I6,/,5X,'which is not recommended. Increase IPARTDIM to',/,5X,"
        "'allow for increases in number of particles',/,5X,'due to ionization.')",
        i2.IPARTMAXEB, IPARTDIM / 2);
  if (i2.IPINITEB > i2.IPARTMAXEB)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'ISECONDARY > 0 or IEBEAM > 0 or IEBTHERFIELD > 0',/,5X,'and IPINITEB = ',I6,"
        "' > IPARTMAX = ',I6,5X,' which is not allowed.')",
        i2.IPINITEB, i2.IPARTMAXEB);
}

void check_electron_particles(CheckRun& run) {
  const Workjexi2& i2 = workjexi2;
  if (workjexi4.IVOK <= 0) return;
  // The ensemble would be the few electrons that ionisation makes.
  if (i2.IPINIT <= 0)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'IVOK =',I2,' and IPINIT =',I11,': the electron Monte Carlo',/,5X,"
        "'would launch no electron. Set IPINIT > 0 (DATAIN_CONTROL), the number',/,5X,"
        "'of electrons it follows; at most IPARTMAX.')",
        workjexi4.IVOK, i2.IPINIT);
  if (i2.IPINIT > IPARTDIM)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'IVOK > 0 and IPINIT = ',I6,/,5X,'> IPARTDIM = ',I6,' which is not allowed.')",
        i2.IPINIT, IPARTDIM);
  if (i2.IPARTMAX > IPARTDIM)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'IVOK > 0 and IPARTMAX = ',I6,/,5X,'> IPARTDIM = ',I6,' which is not allowed.')",
        i2.IPARTMAX, IPARTDIM);
  if (i2.IPARTMAX > IPARTDIM / 2)
    run.warning(
        "(/,/,'****WARNING****',/,5X,'IVOK > 0 and IPARTMAX = ',I6,/,5X,'> IPARTDIM/2 = ',I6,"
        "' which is not recommended.',/,5X,'Increase IPARTDIM to allow for increases',/,5X,"
        "'in number of particles due to ionization.')",
        i2.IPARTMAX, IPARTDIM / 2);
  if (i2.IPINIT > i2.IPARTMAX)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'IVOK > 0 and IPINIT = ',I6,/,5X,'> IPARTMAX = ',I6,' which is not allowed.')",
        i2.IPINIT, i2.IPARTMAX);
}

namespace {

// A positive value of the circuit model: a capacitance, relaxation time or
// Mach number (divisors of its equations) or a count of steps, cycles or
// harmonics (an empty report window or a stale harmonic otherwise).
struct CircuitCountRule {
  std::string_view name;
  std::int32_t Workcsi1::*count;
};
constexpr CircuitCountRule kCircuitCounts[] = {
    {"NPC", &Workcsi1::NPC}, {"NCYC", &Workcsi1::NCYC}, {"NREP", &Workcsi1::NREP}, {"NHAR", &Workcsi1::NHAR}};

struct CircuitLegRule {
  std::string_view name;
  FArray<double, 1, kCircuitLegs> Workcsd1::*value;
};
constexpr CircuitLegRule kCircuitLegValues[] = {
    {"CPTB", &Workcsd1::CPTB}, {"TVE", &Workcsd1::TVE}, {"XM0", &Workcsd1::XM0}};

bool powered_leg(int k) { return std::abs(workcsd1.VSUP(k)) > 1.0E-6; }

// Legs, their electrodes and the values the circuit equations divide by.
void check_circuit_legs(CheckRun& run) {
  const Workcsi1& cs = workcsi1;
  const Workcsd1& cd = workcsd1;
  if (cs.NLEGS > kCircuitSolvableLegs && cs.NLEGS <= kCircuitLegs)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'In the CIRCUIT module, NLEGS =',I3,'> ',I2,' which is not allowed.',/,5X,"
        "'The storage of the nonlinear solver (',I3,' reals,',I3,' integers)',/,5X,'holds ',I2,' legs.')",
        cs.NLEGS, kCircuitSolvableLegs, kCircuitSolverReals, kCircuitSolverInts, kCircuitSolvableLegs);
  if (cs.NLEGS <= 0)
    run.warning(
        "(/,/,'****WARNING****',/,5X,'ICIR > 0 and NLEGS =',I3,': the circuit model has no legs',/,5X,"
        "'and drives no electrode.')",
        cs.NLEGS);
  for (const CircuitCountRule& r : kCircuitCounts)
    if (cs.*r.count <= 0)
      run.error("(/,/,'**** ERROR ****',/,5X,'In the CIRCUIT module, ',A,' =',I6,' which is not allowed.',/,5X,A,"
                "' must be > 0.')",
                r.name, cs.*r.count, r.name);

  const int legs = list_bound(cs.NLEGS, kCircuitLegs);
  for (int k = 1; k <= legs; ++k) {
    const FString<1>& code = workcsc1.CSHEATH(k);
    if (!mesh_has_material(code))
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'In the CIRCUIT module, leg',I3,': CSHEATH(',I2,') = \"',A,'\"',/,5X,"
          "'which is not a material in the mesh.')",
          k, k, code.is_unset() ? std::string_view(" ") : code.view());
    if (!(cd.CPTA(k) > 0.0))
      run.error("(/,/,'**** ERROR ****',/,5X,'In the CIRCUIT module, leg',I3,': CPTA(',I2,') =',1PE11.4,/,5X,"
                "'which is not allowed. CPTA must be > 0.')",
                k, k, cd.CPTA(k));
    for (const CircuitLegRule& r : kCircuitLegValues)
      if (!((cd.*r.value)(k) > 0.0))
        run.error("(/,/,'**** ERROR ****',/,5X,'In the CIRCUIT module, leg',I3,': ',A,'(',I2,') =',1PE11.4,/,5X,"
                  "'which is not allowed. ',A,' must be > 0.')",
                  k, r.name, k, (cd.*r.value)(k), r.name);
    if (k < legs && !(cd.CPTC(k) > 0.0))
      run.error("(/,/,'**** ERROR ****',/,5X,'In the CIRCUIT module, coupling',I3,': CPTC(',I2,') =',1PE11.4,/,5X,"
                "'which is not allowed. CPTC must be > 0.')",
                k, k, cd.CPTC(k));
  }
  // The time step resolves the highest frequency of a powered leg, or the
  // frequency of leg 1 when no leg is powered.
  bool any_powered = false;
  for (int k = 1; k <= legs; ++k) {
    if (!powered_leg(k)) continue;
    any_powered = true;
    if (!(cd.FREQX(k) > 0.0))
      run.error("(/,/,'**** ERROR ****',/,5X,'In the CIRCUIT module, leg',I3,': FREQX(',I2,') =',1PE11.4,/,5X,"
                "'on a powered leg, which is not allowed. FREQX must be > 0.')",
                k, k, cd.FREQX(k));
  }
  if (!any_powered && !(cd.FREQX(1) > 0.0))
    run.error("(/,/,'**** ERROR ****',/,5X,'In the CIRCUIT module, FREQX( 1) =',1PE11.4,' and no leg is',/,5X,"
              "'powered, which is not allowed: FREQX(1) sets the time step.')",
              cd.FREQX(1));
}

}  // namespace

void check_external_circuit(CheckRun& run) {
  Workcsi1& cs = workcsi1;
  if (cs.ICIR <= 0) return;
  Workjexi2& i2 = workjexi2;
  if (i2.IMACHINE != 0) {
    run.warning(
        "(/,/,'****WARNING****',/,5X,'IMACHINE is an obsolete variable effective ',/,5X,"
        "'19 May 2011. Machine accuracy is now automatically',/,5X,'computed. Setting IMACHINE=0.')");
    i2.IMACHINE = 0;
  }
  const int imetals = list_bound(i2.IMETALS, IMATERIALDIM);
  for (int j = 1; j <= imetals; ++j)
    if (i2.ICUSTOM(j) > 0)
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'ICUSTOM(',I2,') > 0 and ICIR > 0.',/,5X,"
          "'which is not allowed. Custom waveforms are not',/,5X,'implemented in the circuit module.')",
          j);
  if (cs.NHAR > NHARDIM)
    run.size_error(same_limit_lines("NHARDIM", NHARDIM, cs.NHAR),
        "(/,/,'**** ERROR ****',/,5X,'In the CIRCUIT module, NHAR =',I3,'> NHARDIM =',I3,/,5X,"
        "'which is not allowed. Increase NHARDIM.')",
        cs.NHAR, NHARDIM);
  const std::int64_t points = std::int64_t{cs.NREP} * cs.NPC;
  if (points > NREPDIM)
    run.size_error(same_limit_lines("NREPDIM", NREPDIM, points),
        "(/,/,'**** ERROR ****',/,5X,'In the CIRCUIT module, NREP*NPC =',I5,'> NREPDIM =',I5,/,5X,"
        "'which is not allowed. Increase NREPDIM.')",
        points, NREPDIM);
  if (cs.NREP > cs.NCYC)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'In the CIRCUIT module, NREP =',I5,'> NCYC =',I5,/,5X,'which is not allowed.')",
        cs.NREP, cs.NCYC);
  Workcsd1& cd = workcsd1;
  const int legs = list_bound(cs.NLEGS, 16);
  if (cs.NLEGS >= 2 && cs.NHAR != 1) {
    // Harmonics of one frequency cannot describe legs driven at different ones.
    bool different = false;
    for (int i = 2; i <= legs && !different; ++i) different = cd.FREQX(i) != cd.FREQX(1) && cd.VSUP(i) != 0.0;
    if (different) {
      run.warning(
          "(/,/,'****WARNING****',/,5X,'In the CIRCUIT module NHAR (=',I3,') ','is being set to 1',/,5X,"
          "'because FREQX are different.')",
          cs.NHAR);
      cs.NHAR = 1;
    }
  }
  Workcsc1& cc = workcsc1;
  for (int i = 1; i <= legs; ++i)
    if (cc.CCIR_METAL(i) == " ") cc.CCIR_METAL(i) = cc.CSHEATH(i);
  for (int i = 1; i <= legs; ++i)
    for (int j = 1; j <= imetals; ++j)
      if (cc.CCIR_METAL(i) == workjexc3.CMETAL(j) && workjexd1.VRFM(j) != cd.VSUP(i))
        run.error(
            "(/,/,'**** ERROR ****',/,5X,'The initial voltages for material \"',A1,'\"',/,5X,"
            "'for VRFM in DATAIN_MATERIALS and VSUP in ',/,5X,'DATAIN_CIRCUIT are not the same. These values',/,5X,"
            "'must be initially equal.')",
            workjexc3.CMETAL(j));
  check_circuit_legs(run);
}

void check_dsmc(CheckRun& run) {
  const Workjexi2& i2 = workjexi2;
  if (i2.IDSMC <= 0) return;
  if (ISIZEPARAM12 != 1)
    run.size_error(full_build_lines(),
        "(/,/,'**** ERROR ****',/,5X,'ISIZEPARAM12=0 (or not equal to 1) and IDSMC > 0 ','WHICH IS NOT ALLOWED.',/,"
        "5X,'SET ISIZEPARAM12=1, REWRITE JEXBIG.MAC,JEXA.MAC ','AND RECOMPILE.')");
  if (i2.IDSMC_SPUTTER > 0 && i2.ISPUTTER == 0)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'IDSMC_SPUTTER > 0 while ISPUTTER = 0 ','WHICH IS NOT ALLOWED.',/,5X,"
        "'SET ISPUTTER > 0.')");
}

void check_neutral_window(CheckRun& run) {
  const Workjexi2& i2 = workjexi2;
  if ((i2.INEUTRAL_NOPLASMA1 != 0 || i2.INEUTRAL_NOPLASMA2 != 0) && i2.INEUTRAL_NOPLASMA1 > i2.INEUTRAL_NOPLASMA2)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'INEUTRAL_NOPLASMA1=',I4,' > INEUTRAL_NOPLASMA2=',I4,5X,"
        "'which is not allowed.')",
        i2.INEUTRAL_NOPLASMA1, i2.INEUTRAL_NOPLASMA2);
}

void check_electron_momentum(CheckRun& run) {
  const Workjexi2& i2 = workjexi2;
  if (i2.IEMOM > 0) {
    if (ISIZEPARAM13 != 1)
      run.size_error(full_build_lines(),
          "(/,/,'**** ERROR ****',/,5X,'ISIZEPARAM13=0 (or not equal to 1) and ','IEMOM > 0 WHICH IS NOT ALLOWED.',"
          "/,5X,'SET ISIZEPARAM13=1, REWRITE JEXBIG.MAC,JEXA.MAC ','AND RECOMPILE.',/)");
    if (i2.ISHEATH > 0)
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'ISHEATH > 0 and IEMOM > 0 which is ',/,5X,"
          "'not allowed. Set ISHEATH = 0 if IEMOM > 0.',/)");
    if (i2.IMOM > i2.IEMOM)
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'IMOM =',I4,' and IEMOM =',I4,' which is not',/,5X,"
          "'allowed. Set IMOM <= IEMOM.',/)",
          i2.IMOM, i2.IEMOM);
    if (i2.IEMOM == 1)
      run.warning(
          "(/,/,'****WARNING****',/,5X,'Starting the electron momentum solver at the first',/,5X,"
          "'iteration is not recommended. Set IEMOM > 1.',/)");
    if (workjexi4.IEIMPLICIT > 0)
      run.error("(/,/,'**** ERROR ****',/,5X,'IEIMPLICIT > 0 and IEMOM > 0 which is not',/,5X,'allowed.',/)");
    if (workjexi4.ICONDUCTION <= 0)
      run.error("(/,/,'**** ERROR ****',/,5X,'ICONDUCTION <= 0 and IEMOM > 0 which is not',/,5X,'allowed.',/)");
  }
}

void check_beam_bulk(CheckRun& run) {
  Workjexi2& i2 = workjexi2;
  if (!(i2.ISECONDARY > 0 || i2.IEBEAM > 0 || i2.IEBTHERFIELD > 0)) return;
  if (i2.IEBEAM_BULK == 0) {
    i2.IEBEAM_BULK_AVE = 0;
    i2.IEBEAM_BULK_STO = 0;
  } else if (i2.IEBEAM_BULK > 0) {
    // These three go to the report only.
    if (i2.IEE != 1)
      run.error_to(Sink::ReportOnly,
                   "(/,/,'**** ERROR ****',/,5X,'IEE=0 (or not equal to 1) and IEBEAM_BULK > 0 ',"
                   "'WHICH IS NOT ALLOWED.',/,5X,'SET IEE=1.')");
    if (ISIZEPARAM4 != 1)
      run.size_error_to(Sink::ReportOnly, full_build_lines(),
                   "(/,/,'**** ERROR ****',/,5X,'ISIZEPARAM4=0 (or not equal to 1) and          IEBEAM_BULK > 0 ',"
                   "'WHICH IS NOT ALLOWED.',/,5X,'SET ISIZEPARAM4=1, REWRITE JEXBIG.MAC,JEXA.MAC ','AND RECOMPILE.')");
    if (ISIZEPARAM14 != 1)
      run.size_error_to(Sink::ReportOnly, full_build_lines(),
                   "(/,/,'**** ERROR ****',/,5X,'ISIZEPARAM14=0 (or not equal to 1) and           IEBEAM_BULK > 0 "
                   "WHICH IS NOT ALLOWED.',/,5X,'SET ISIZEPARAM14=1, REWRITE JEXBIG.MAC,JEXA.MAC ','AND RECOMPILE.')");
  }
}

}  // namespace duvo
