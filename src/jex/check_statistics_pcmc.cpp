// Option checks of the wafer material, the statistics of the electron Monte
// Carlo and the heavy-particle (plasma-chemistry) Monte Carlo.
#include <algorithm>
#include <cstdlib>

#include "jex/check_rules.h"
#include "jexbig.h"
#include "kin/kinetics.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexc8.h"
#include "workjexi1.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexpc.h"
#include "workjexr5.h"

namespace duvo {

// The order of the steps matters: a named wafer first lifts the count to at least 1, and the limit
// is tested on that lifted count. A deck with CWAFER(1) set and IWAFERMAT=0 therefore leaves with
// IWAFERMAT=1 and keeps its name.
void check_wafer(CheckRun& run) {
  Workjexi2& i2 = workjexi2;
  // A named wafer is one wafer material (the locator's own rule, applied
  // here first: blanking the name of a deck that gives no count would leave
  // every run without its wafer).
  if (!workjexc3.CWAFER(1).is_blank()) i2.IWAFERMAT = std::max(i2.IWAFERMAT, 1);
  if (i2.IWAFERMAT > IMATSTATSDIM)
    run.error("(/,/,'**** ERROR ****',/,5X,'IWAFERMAT=',I4,' > IMATSTATSDIM = ',I4,' WHICH IS NOT ALLOWED.')",
              i2.IWAFERMAT, IMATSTATSDIM);
  if (i2.IWAFERMAT == 0) workjexc3.CWAFER(1) = " ";
}

// Corrects the switches that check_electron_mc_statistics reads. With IVOK other than 1 the zeros
// written here for IEE and IST_HARM keep its tests of those two options idle, even when secondary
// or beam electrons make it run.
void check_statistics_switches(CheckRun& run) {
  Workjexi2& i2 = workjexi2;
  if (workjexi4.IVOK == 1) {
    // The warning is not an error: the deck is repaired in place and the run goes on with
    // IONSCAT=1.
    if (i2.IEE == 1 && i2.IONSCAT == 0) {
      run.warning(
          "(/,/,'****WARNING****',/,5X,'IONSCAT=0 WHILE IEE=1 WHICH IS NOT PHYSICAL.',/,5X,"
          "'SETTING IONSCAT=1.',/,/)");
      i2.IONSCAT = 1;
    }
  } else {
    // Without the electron Monte Carlo there are no electron statistics.
    for (std::int32_t* p : {&i2.IST_HARM, &i2.IST_NUMHARM, &i2.IST_NUMTERM, &i2.IMUMAX, &i2.NMU, &i2.IEE, &i2.IST_STORE})
      *p = 0;
  }
}

namespace {

// The count is held as a function, not a value, because the table is built once while the options
// are read and corrected later. Each call gives the count as it stands at the time of the check.
struct ListLimit {
  std::string_view count_name;  // as printed, with its "="
  std::int32_t (*count)();
  int limit;
  std::string_view limit_name;
};

const ListLimit kPcmcLimits[] = {
    {"IMATSTATS=", [] { return workjexi2.IMATSTATS; }, IMATSTATSDIM, "IMATSTATSDIM"},
    {"IPCMCSPEC=", [] { return workjexi2.IPCMCSPEC; }, IPCMCDIM, "IPCMCDIM"},
    {"ITHBINSPCMC=", [] { return workjexi2.ITHBINSPCMC; }, ITHPCMCDIM, "ITHPCMCDIM"},
    {"IEBINSPCMC=", [] { return workjexi2.IEBINSPCMC; }, IEPCMCDIM, "IEPCMCDIM"},
};

// Entries are numbered from 1, and n must not pass the end of the list, so callers take it from
// list_bound with the list's own dimension. With n of zero or less the answer is false.
bool among(const FString<10>& name, const auto& list, int n) {
  for (int i = 1; i <= n; ++i)
    if (list(i) == name) return true;
  return false;
}

// Profile averaging of the PCMC (IPCMC = 1 with a start iteration).
void check_pcmc_averaging(CheckRun& run) {
  // Entered with IPCMC=1 and IPCMC_START > 0. The steps adjust IPCMC_START one after another and
  // each reads what the step before left, so moving one changes the final start iteration.
  Workjexi2& i2 = workjexi2;
  // The start must lie before the last iteration: with ITERATIONS=100 a start of 99 passes and 100
  // is refused. The return leaves the options as the deck gave them.
  if (i2.IPCMC_START >= i2.ITERATIONS) {
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'IPCMC_START=',I4,' while ITERATIONS =',I4,'.',/,5X,"
        "'If IPCMC_START > 0, then IPCMC < ITERATIONS.',/,/)",
        i2.IPCMC_START, i2.ITERATIONS);
    return;
  }
  // The statistics need not start before the earlier of the two surface iterations. A start of 5
  // with ISURFACE=20 and ISPUTYIELD=12 becomes 12, while a start of 15 stays. Both must be
  // positive, or the minimum would be an option that is off.
  if (i2.ISURFACE > 0 && i2.ISPUTYIELD > 0)
    i2.IPCMC_START = std::max(i2.IPCMC_START, std::min(i2.ISURFACE, i2.ISPUTYIELD));
  // ISURFACE is enough alone, but ISPUTYIELD counts only while ISPUTTER is on.
  const bool surface_needs_it = i2.ISURFACE > 0 || (i2.ISPUTTER > 0 && i2.ISPUTYIELD > 0);
  if (!surface_needs_it && i2.IPCMC_PROF_AVE == 0) {
    run.warning(
        "(/,/,'****WARNING****',/,5X,'IPCMC_START > 0 while ISURFACE=0 or ISPUTYIELD=0',/,5X,"
        "'which is not necessary.',' Recommend setting IPCMC_START=0.',/,/)");
    // Returning loses nothing, since the steps below need either a nonzero IPCMC_PROF_AVE or
    // active sputtering with a yield. IPCMC_START itself is left unchanged.
    return;
  }
  if (i2.IPCMC_PROF_AVE != 0) {
    // A positive IPCMC_PROF_AVE caps the start, and wins over the raise above: a start of 50 with
    // IPCMC_PROF_AVE=40 becomes 40. The sign test keeps the special value -1 from being copied
    // into the start; that value is resolved further down.
    if (i2.IPCMC_PROF_AVE > 0 && i2.IPCMC_START > i2.IPCMC_PROF_AVE) {
      run.warning("(/,/,'****WARNING****',/,5X,'IPCMC_START is being set to IPCMC_PROF_AVE.',/,/)");
      i2.IPCMC_START = i2.IPCMC_PROF_AVE;
    }
    // A reference, so the reset below reaches the global block. The warning has to come before the
    // reset because it prints the old value.
    float& surffrac = workjexpc.SURFFRAC;
    if (surffrac != 1.0f) {
      run.warning(
          "(/,/,'****WARNING****',/,5X,'IPCMC_START > 0 and abs(IPCMC_PROF_AVE) > 0',/,5X,"
          "'and SURFFRAC =',F6.4,'. SETTING SURFFRAC=1.',/,/)",
          surffrac);
      surffrac = 1.0f;
    }
    if (i2.IPCMC_PROF_AVE == -1 && i2.ICOILPULSE == 0)
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'IPCMC_PROF_AVE=-1 and ICOILPULSE = 0',/,5X,'which is not consistent.',/,/)");
    if (i2.IPCMC_PROF_AVE == -1 && i2.ICOILPULSE != 0) {
      // Average over the last pulse period: the iterations it spans, counted
      // back from the end of the run.
      const float steps = workjexr5.COILPULSE_TPERIOD / workjexr5.DTPOS;
      // The cast drops a partial step: with ITERATIONS=200 and a pulse period of 10.5 DTPOS, 10
      // iterations are counted back and the result is 190. From here on IPCMC_PROF_AVE holds an
      // iteration number in place of -1.
      i2.IPCMC_PROF_AVE = i2.ITERATIONS - static_cast<std::int32_t>(steps);
      // The cap skipped earlier for -1 is applied now that the iteration is known: with 190, a
      // start of 195 becomes 190 and a start of 150 stays.
      i2.IPCMC_START = std::min(i2.IPCMC_START, i2.IPCMC_PROF_AVE);
      // Written after both assignments, unlike the warnings above, because it reports the new
      // values.
      run.warning(
          "(/,/,'****WARNING****',/,5X,'IPCMC_PROF_AVE=-1 and ICOILPULSE > 0. Setting',/,5X,"
          "'IPCMC_PROF_AVE=',I4,' which allows',/,5X,'averaging over the last pulsed period.',/,5X,"
          "'IPCMC_START=',I4,' which is the mininum of the',/,5X,'input value and the new value of IPCMC_PROF_AVE',/,"
          "5X,'and limits by ISURFACE, ISPUTTER, ISPUTYIELD.',/,/)",
          i2.IPCMC_PROF_AVE, i2.IPCMC_START);
    }
  }
  // ISPUT_PCMC arrives as -1 from check_pcmc and keeps that value when no sputtering ion is in
  // CPCMCSPEC. It becomes 0 once such an ion is found, and 1 when a target is found in CMATSTATS
  // as well.
  if (i2.ISPUTTER > 0 && i2.ISPUTYIELD > 0) {
    // Coupling of sputtering to the PCMC statistics: a sputtering ion that the
    // PCMC follows, and then its target among the statistics materials.
    bool ion_matched = false;
    for (int k = 1; k <= list_bound(i2.ISPUTSPECS, ISPUTSPECDIM); ++k) {
      if (among(workjexc1.CSPUTION(k), workjexc1.CPCMCSPEC, list_bound(i2.IPCMCSPEC, IPCMCLISTDIM))) {
        i2.ISPUT_PCMC = 0;
        ion_matched = true;
      }
      if (ion_matched) {
        bool target = false;
        for (int m = 1; m <= list_bound(i2.IMATSTATS, IMATSTATSDIM); ++m)
          target = target || workjexc3.CMATSTATS(m) == workjexc3.CSPUTMAT(k);
        if (target) {
          i2.ISPUT_PCMC = 1;
          // Stopping here protects the result: a later k whose ion is also followed would put
          // ISPUT_PCMC back to 0.
          break;
        }
      }
    }
  }
  if (i2.IPCMC_PROF_AVE != 0 && i2.IPCMC_START == 0)
    run.warning(
        "(/,/,'****WARNING****',/,5X,'IPCMC_PROF_AVE=',I4,', while IPCMC_START=0.',/,5X,"
        "'In order to average IEADS, IPCMC_START > 0.',/,5X,'No averaging of the IEADs will be performed.',/,/)",
        i2.IPCMC_PROF_AVE);
}

}  // namespace

// Most tests only record their error and carry on, so one pass can report several mistakes in the
// deck. Code further down must therefore cope with values that an earlier test has already
// refused.
void check_pcmc(CheckRun& run) {
  Workjexi2& i2 = workjexi2;
  clear_pcmc_electron_slots();
  // Set before the early return, so that a run without the PCMC also ends with -1 and not with a
  // value left from the input.
  i2.ISPUT_PCMC = -1;
  // Either switch turns the PCMC on, but a start iteration counts only within 1 to ITERATIONS.
  // With IPCMC=0 and ITERATIONS=200, a start of 200 turns it on and 201 leaves it off, which skips
  // every test below.
  const bool pcmc_on = i2.IPCMC == 1 || (i2.IPCMC_START > 0 && i2.IPCMC_START <= i2.ITERATIONS);
  if (!pcmc_on) return;

  // A count over its limit does not end the checks, which is why the loops below take their upper
  // ends from list_bound and not from the raw count.
  for (const ListLimit& l : kPcmcLimits)
    if (l.count() > l.limit)
      run.error("(/,/,'**** ERROR ****',/,5X,A,I4,' > ',A,' = ',I4,' WHICH IS NOT ALLOWED.')", l.count_name,
                l.count(), l.limit_name, l.limit);
  // Only the magnitude of IPCMC_PROFW is compared, and it must lie from IPCMC_START to
  // IPCMC_PROFW_END inclusive. With IPCMC_PROFW=-50, a start of 40 and an end of 60 pass; a start
  // of 55 or an end of 45 is refused. The start is the one before check_pcmc_averaging adjusts it.
  const std::int32_t profw = std::abs(i2.IPCMC_PROFW);
  if (profw > 0 && i2.IPCMC_START > 0) {
    if (i2.IPCMC_START > profw)
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'IABS(IPCMC_PROFW)=',I4,' < IPCMC_START = ',I4,' WHICH IS NOT ALLOWED.')",
          profw, i2.IPCMC_START);
    if (i2.IPCMC_PROFW_END < profw)
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'IABS(IPCMC_PROFW)=',I4,' > IPCMC_PROFW_END = ',I4,' WHICH IS NOT ALLOWED.')",
          profw, i2.IPCMC_PROFW_END);
  }

  if (i2.IPCMC == 1 && i2.IPCMC_START > 0) check_pcmc_averaging(run);

  for (int m = 1; m <= list_bound(i2.IMATSTATS, IMATSTATSDIM); ++m)
    if (!mesh_has_material(workjexc3.CMATSTATS(m)))
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'IPCMC=1 or IPCMC_START > 0: Material ',A1,/,5X,"
          "'listed in CMATSTATS could not be found.')",
          workjexc3.CMATSTATS(m));

  const int nspec = list_bound(i2.IPCMCSPEC, IPCMCLISTDIM);
  for (int s = 1; s <= nspec; ++s) {
    const FString<10>& name = workjexc1.CPCMCSPEC(s);
    // This name is accepted without a lookup, so it need not occur in SPNAME. The name "E" gets no
    // such exception here and must be found like the others.
    if (name == "EB-") continue;
    // CHVTRANS counts as a source of names only while IRADTRANS > 0. With it off, a photon name
    // must be in the mechanism or it is refused.
    const bool photon = workjexi10.IRADTRANS > 0 &&
                        among(name, workjexc8.CHVTRANS, list_bound(workjexi10.IHVTRANSITION, IMAXRADTRANSDIM));
    if (!photon && !mechanism_has_species(name))
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'IPCMC=1 or IPCMC_START > 0: Species ',A10,/,5X,"
          "'listed in CPCMCSPEC could not be found',/,5X,'in gas phase species list or photon',/,5X,"
          "'list (CHVTRANS) for IRADTRANS > 0.')",
          name);
  }
  // The distributions need bins and a range for every kind of species in the
  // list: charged species use EMAXIPCMC and THMAXIPCMC, neutral ones
  // EMAXNPCMC and THMAXNPCMC.
  bool ions = false, neutrals = false;
  // A name found in SPNAME sets one of the two flags by whether its ICHARGE is zero. A photon
  // known only from CHVTRANS sets neither, so a list of such photons asks for no energy or angle
  // range.
  for (int s = 1; s <= nspec; ++s) {
    const FString<10>& name = workjexc1.CPCMCSPEC(s);
    if (name == "E" || name == "EB-") continue;
    for (int k = 1; k <= list_bound(workjexi4.ISNUM, ISPECDIM); ++k)
      if (workjexc1.SPNAME(k) == name) (workjexi1.ICHARGE(k) != 0 ? ions : neutrals) = true;
  }
  const auto bad_bins = [&](const char* key, std::int32_t n) {
    if (n < 1)
      run.error("(/,/,'**** ERROR ****',/,5X,'IPCMC=1 or IPCMC_START > 0: ',A,'=',I6,/,5X,"
                "'The distributions need at least one bin.')",
                key, n);
  };
  bad_bins("IEBINSPCMC", i2.IEBINSPCMC);
  bad_bins("ITHBINSPCMC", i2.ITHBINSPCMC);
  // A range is tested only when the list has a species of its kind, so unused ranges may stay at
  // zero. Written as a negated comparison, the test also refuses a NaN.
  const auto bad_range = [&](bool used, const char* key, float v, const char* kind) {
    if (used && !(v > 0.0f))
      run.error("(/,/,'**** ERROR ****',/,5X,'IPCMC=1 or IPCMC_START > 0: ',A,'=',1PE10.3,/,5X,"
                "'A positive range is needed for the ',A,' species of CPCMCSPEC.')",
                key, v, kind);
  };
  bad_range(ions, "EMAXIPCMC", workjexpc.EMAXIPCMC, "charged");
  bad_range(ions, "THMAXIPCMC", workjexpc.THMAXIPCMC, "charged");
  bad_range(neutrals, "EMAXNPCMC", workjexpc.EMAXNPCMC, "neutral");
  bad_range(neutrals, "THMAXNPCMC", workjexpc.THMAXNPCMC, "neutral");
  // These arrays are walked up to IPCMCDIM, whereas the name list above uses IPCMCLISTDIM. A zero
  // in either entry or a maximum below the minimum is refused: 5 and 1 pass, 3 and 4 do not, and
  // equal nonzero values do.
  for (int s = 1; s <= list_bound(i2.IPCMCSPEC, IPCMCDIM); ++s) {
    const std::int32_t nmax = i2.NPCMCMAX(s);
    const std::int32_t nmin = i2.NPCMCMIN(s);
    if (nmax == 0 || nmin == 0 || nmax < nmin)
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'IPCMC=1 or IPCMC_START > 0:',/,5X,'Values of NPCMCMAX or NPCMCMIN for PCMC',"
          "/,5X,'species ',I3,' are not correct.')",
          s);
  }
  if (i2.IPCMC_STENOPTION == 1) {
    // The stencil box: corners 1 to 4 counter-clockwise from the lower left.
    const Workjexpc& pc = workjexpc;
    // One side of the box: `first` must be strictly less than `second`. Both are printed by the
    // layout in that order, so the pair and its text have to be changed together.
    struct Edge {
      std::string_view layout;
      float first, second;
    };
    // The pairs cover the lower and upper sides in R, then the left and right sides in Z. Corners
    // sharing a side need not line up exactly, so a slanted box passes.
    const Edge edges[] = {
        {"(5X,'***** ERROR *****',/,5X,'With IPCMC_STENOPTION=1, PCMCBOXR(1)=',1PE10.3,' cm',/,5X,"
         "'> PCMCBOXR(2)=',1PE10.3,'cm which is not allowed.',/)",
         pc.PCMCBOXR(1), pc.PCMCBOXR(2)},
        {"(5X,'***** ERROR *****',/,5X,'With IPCMC_STENOPTION=1, PCMCBOXR(4)=',1PE10.3,' cm',/,5X,"
         "'> PCMCBOXR(3)=',1PE10.3,'cm which is not allowed.',/)",
         pc.PCMCBOXR(4), pc.PCMCBOXR(3)},
        {"(5X,'***** ERROR *****',/,5X,'With IPCMC_STENOPTION=1, PCMCBOXZ(1)=',1PE10.3,' cm',/,5X,"
         "'> PCMCBOXZ(4)=',1PE10.3,'cm which is not allowed.',/)",
         pc.PCMCBOXZ(1), pc.PCMCBOXZ(4)},
        {"(5X,'***** ERROR *****',/,5X,'With IPCMC_STENOPTION=1, PCMCBOXZ(2)=',1PE10.3,' cm',/,5X,"
         "'> PCMCBOXZ(3)=',1PE10.3,'cm which is not allowed.',/)",
         pc.PCMCBOXZ(2), pc.PCMCBOXZ(3)},
    };
    // Equal coordinates are refused too, since a side from 2.0 to 2.0 has no length. The negated
    // form also catches a NaN.
    for (const Edge& e : edges)
      if (!(e.first < e.second)) run.error(e.layout, e.first, e.second);
  }
  // This size switch is tested here and not in kStatisticsSwitches because IPCMC_DXNPULSE matters
  // only once the PCMC is on.
  if (i2.IPCMC_DXNPULSE > 0 && ISIZEPARAM16 != 1)
    run.size_error(full_build_lines(),
        "(/,/,'**** ERROR ****',/,5X,'ISIZEPARAM16=0 (or not equal to 1) and ','IPCMC_DXNPULSE > 0 which is not "
        "allowed.',/,5X,'Set ISIZEPARAM16=1, rewrite jexbig.mac,jexa.mac ','and recompile.')");
}

namespace {

// The table is also applied when secondary or beam electrons run without IVOK=1, so the IST_HARM
// and IST_ANG entries ask for IVOK=1 themselves. Where a condition is `!= 0`, a negative option
// needs the module as well, although the message says `> 0`.
const SizeSwitchRule kStatisticsSwitches[] = {
    {ISIZEPARAM1, [] { return workjexi2.IST_STORE > 0; },
     "(/,/,'**** ERROR ****',/,5X,'ISIZEPARAM1=0 (or not equal to 1) and IST_STORE > 0 ','WHICH IS NOT ALLOWED.',/,"
     "5X,'SET ISIZEPARAM1=1, REWRITE JEXBIG.MAC,JEXA.MAC ','AND RECOMPILE.')"},
    {ISIZEPARAM2, [] { return workjexi2.IONTHEFLY != 0; },
     "(/,/,'**** ERROR ****',/,5X,'ISIZEPARAM2=0 (or not equal to 1) and IONTHEFLY > 0 ','WHICH IS NOT ALLOWED.',/,"
     "5X,'SET ISIZEPARAM2=1, REWRITE JEXBIG.MAC,JEXA.MAC ','AND RECOMPILE.')"},
    {ISIZEPARAM3, [] { return workjexi2.IHARMONIC != 0; },
     "(/,/,'**** ERROR ****',/,5X,'ISIZEPARAM3=0 (or not equal to 1) and IHARMONIC > 0 ','WHICH IS NOT ALLOWED.',/,"
     "5X,'SET ISIZEPARAM3=1, REWRITE JEXBIG.MAC,JEXA.MAC ','AND RECOMPILE.')"},
    {ISIZEPARAM4, [] { return workjexi2.IEE == 1; },
     "(/,/,'**** ERROR ****',/,5X,'ISIZEPARAM4=0 (or not equal to 1) and IEE=1 ','WHICH IS NOT ALLOWED.',/,"
     "5X,'SET ISIZEPARAM4=1, REWRITE JEXBIG.MAC,JEXA.MAC ','AND RECOMPILE.')"},
    {ISIZEPARAM6, [] { return workjexi2.IST_HARM > 0 && workjexi4.IVOK == 1; },
     "(/,/,'**** ERROR ****',/,5X,'ISIZEPARAM6=0 (or not equal to 1) and IST_HARM > 0 ','WHICH IS NOT ALLOWED.',/,"
     "5X,'SET ISIZEPARAM6=1, REWRITE JEXBIG.MAC,JEXA.MAC ','AND RECOMPILE.')"},
    {ISIZEPARAM9, [] { return workjexi2.IST_ANG > 0 && workjexi4.IVOK == 1; },
     "(/,/,'**** ERROR ****',/,5X,'ISIZEPARAM9=0 (or not equal to 1) and IST_ANG > 0 ','WHICH IS NOT ALLOWED.',/,"
     "5X,'SET ISIZEPARAM9=1, REWRITE JEXBIG.MAC,JEXA.MAC ','AND RECOMPILE.')"},
};

}  // namespace

void check_electron_mc_statistics(CheckRun& run) {
  const Workjexi2& i2 = workjexi2;
  // Any one of these four brings in electron Monte Carlo particles; with none of them the
  // statistics options are left untested.
  const bool electron_mc = workjexi4.IVOK == 1 || i2.ISECONDARY > 0 || i2.IEBEAM > 0 || i2.IEBTHERFIELD > 0;
  if (!electron_mc) return;
  apply_size_switch_rules(run, kStatisticsSwitches);
  if (i2.IEE == 1 && i2.NEE > NEEDIM)
    run.error("(/,/,'**** ERROR ****',/,5X,'NEE=',I4,' > NEEDIM = ',I4,' WHICH IS NOT ALLOWED.')", i2.NEE, NEEDIM);
  if (i2.IST_HARM > 0) {
    // Guards the array read below: a count of zero or one beyond IST_NUMHARMDIM has its own error
    // and must not be used as an index.
    bool counted = true;
    if (i2.IST_NUMHARM == 0) {
      counted = false;
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'IST_HARM > 0 and IST_NUMHARM = 0 which is ','inconsistent.',/,5X,"
          "'Set IST_HARM=0 or set IST_NUMHARM > 0.')");
    }
    if (i2.IST_NUMHARM > IST_NUMHARMDIM) {
      counted = false;
      run.error("(/,/,'**** ERROR ****',/,5X,'IST_NUMHARM=',I4,' > IST_NUMHARMDIM = ',I4,' WHICH IS NOT ALLOWED.')",
                i2.IST_NUMHARM, IST_NUMHARMDIM);
    }
    // The harmonics listed must fill IST_EDFHARM up to entry IST_NUMHARM.
    if (counted && (i2.IST_NUMHARM < 0 || i2.IST_EDFHARM(i2.IST_NUMHARM) <= 0))
      run.error("(/,/,'**** ERROR ****',/,5X,'There are less than IST_NUMHARM values in ','IST_EDFHARM.')");
    // IST_STORE=0 switches this comparison off. Otherwise equality is allowed: IST_HARM=40 passes
    // with IST_STORE=40, and 41 does not.
    if (i2.IST_STORE != 0 && i2.IST_HARM > i2.IST_STORE)
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'IST_HARM > IST_STORE which is ','inconsistent.',/,5X,"
          "'Set IST_HARM <= IST_STORE.')");
    if (i2.IWVOK == 0)
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'IST_HARM > 0 and IWVOK=0 which is inconsistent.',/,5X,"
          "'Set IWVOK > 0 OR IWVOK < 0.')");
  }
  // No test here indexes an array, so they are independent and need no guard like `counted`; one
  // bad deck can draw several of these errors.
  if (i2.IST_ANG > 0) {
    if (i2.IST_NUMTERM == 0)
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'IST_ANG > 0 and IST_NUMTERM = 0 which is ','inconsistent.',/,5X,"
          "'Set IST_ANG=0 or set IST_NUMTERM > 0.')");
    if (i2.IMUMAX == 0)
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'IST_ANG > 0 and IMUMAX = 0 which is ','inconsistent.',/,5X,"
          "'Set IST_ANG=0 or set IMUMAX > 0.')");
    if (i2.IST_NUMTERM > IST_NUMTERMDIM)
      run.error("(/,/,'**** ERROR ****',/,5X,'IST_NUMTERM=',I4,' > IST_NUMTERMDIM = ',I4,' WHICH IS NOT ALLOWED.')",
                i2.IST_NUMTERM, IST_NUMTERMDIM);
    if (i2.IMUMAX > IMUMAX_DIM)
      run.error("(/,/,'**** ERROR ****',/,5X,'IMUMAX=',I4,' > IMUMAX_DIM = ',I4,' WHICH IS NOT ALLOWED.')", i2.IMUMAX,
                IMUMAX_DIM);
    if (i2.IST_STORE != 0 && i2.IST_ANG > i2.IST_STORE)
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'IST_ANG > IST_STORE which is ','inconsistent.',/,5X,"
          "'Set IST_ANG <= IST_STORE.')");
    if (i2.IWVOK == 0)
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'IST_ANG > 0 and IWVOK=0 which is inconsistent.',/,5X,"
          "'Set IWVOK > 0 OR IWVOK < 0.')");
    // NMU shares the limit of IMUMAX but is compared separately, so each can fail without the
    // other.
    if (i2.NMU > IMUMAX_DIM)
      run.error("(/,/,'**** ERROR ****',/,5X,'NMU=',I4,' > IMUMAX_DIM = ',I4,' WHICH IS NOT ALLOWED.')", i2.NMU,
                IMUMAX_DIM);
  }
}

}  // namespace duvo
