// Option checks of the resonance-radiation transport, the sparse potential
// solver, the ion Monte Carlo, recorded iterations, movies, the implicit
// electron transport, sheath heating, and the gas inlets and pump ports.
#include <algorithm>
#include <cstdint>

#include "cf/fluid.h"
#include "jex/check_rules.h"
#include "radiation/radiation.h"
#include "jexbig.h"
#include "workiivok.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexc8.h"
#include "workjexd8.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi1.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr5.h"

namespace duvo {

namespace {

// A limit rule of the radiation transport: the build's limit (named, with
// its value in the full build) first, then the option that exceeds it.
struct RadLimit {
  std::int32_t (*count)();
  std::string_view name;
  int limit;
  int full;
  std::string_view layout;
};

const RadLimit kRadiationLimits[] = {
    {[] { return workjexi10.IHVTRANSITION; }, "IMAXRADTRANSDIM", IMAXRADTRANSDIM, IMAXRADTRANSDIM_FULL,
     "(/,/,'**** ERROR ****',/,5X,'IMAXRADTRANSDIM = ',I5,' < IHVTRANSITION = ',I5,/,5X,"
     "'Increase IMAXRADTRANSDIM, write new .mac files and ','recompile.')"},
    {[] { return workjexi10.IVPNTS; }, "IMAXFREQPNTSDIM", IMAXFREQPNTSDIM, IMAXFREQPNTSDIM,
     "(/,/,'**** ERROR ****',/,5X,'IMAXFREQPNTSDIM = ',I5,' < IVPNTS = ',I5,/,5X,"
     "'Increase IMAXFREQPNTSDIM, write new .mac files and ','recompile.')"},
    {[] { return workjexi10.IARADVAL; }, "IMAXWIDTHPOINTSDIM", IMAXWIDTHPOINTSDIM, IMAXWIDTHPOINTSDIM,
     "(/,/,'**** ERROR ****',/,5X,'IMAXWIDTHPOINTSDIM = ',I5,' < IARADVAL = ',I5,/,5X,"
     "'Increase IMAXWIDTHPOINTSDIM, write new .mac files and ','recompile.')"},
    {[] { return workjexi10.ISYNTHPNTS; }, "IMAXSYNTHPNTSDIM", IMAXSYNTHPNTSDIM, IMAXSYNTHPNTSDIM,
     "(/,/,'**** ERROR ****',/,5X,'IMAXSYNTHPNTSDIM = ',I5,' < ISYNTHPNTS = ',I5,/,5X,"
     "'Increase IMAXSYNTHPNTSDIM write new .mac files and ','recompile.')"},
};

// A one-character code that names nothing: blank, or never set.
bool no_code(const FString<1>& c) { return c[0] == ' ' || c[0] == '\0'; }

}  // namespace

// The lines of the radiation transport: their levels, lifetimes and
// reactions, and the limits of the flat per-isotope lists (five isotopes and
// five hyperfine components over all transitions, five lines per transition,
// 25 broadening partners), and points enough for the combined spectra.
static void check_radiating_lines(CheckRun& run) {
  const Workjexi10& r = workjexi10;
  const int nt = std::clamp(r.IHVTRANSITION, 0, IMAXRADTRANSDIM);
  // The flat per-isotope lists hold 5 entries (CUP and CLO one per isotope
  // of the compiled limits).
  const int flat = std::min(5, IMAXRADTRANSDIM * IMAXISODIM);
  int isotopes = 0;
  for (int t = 1; t <= nt; ++t) isotopes += std::max(1, r.INOISOTOPES(t));
  if (isotopes > flat)
    run.error("(/,/,'**** ERROR ****',/,5X,'IRADTRANS > 0 and the transitions have ',I3,' isotopes (INOISOTOPES);',/,"
              "5X,'at most ',I2,' are allowed over all transitions.')",
              isotopes, flat);
  int m = 0, components = 0;
  for (int t = 1; t <= nt; ++t) {
    const int niso = std::max(1, r.INOISOTOPES(t));
    int lines = niso;
    for (int k = 1; k <= niso; ++k) {
      if (++m > 5) continue;
      const int h = r.INOHFS(m);
      if (h > 1) {
        lines += h;
        components += h;
      }
      if (m > flat) continue;
      const FString<10>& up = workjexc8.CUP(m);
      const FString<10>& lo = workjexc8.CLO(m);
      const bool no_lower = !lo.is_unset() && lo.trimmed() == "-";
      if (up.is_unset() || !mechanism_has_species(up))
        run.error("(/,/,'**** ERROR ****',/,5X,'IRADTRANS > 0 and CUP(',I2,') = ',A10,/,5X,'is not in the species list.')",
                  m, up.is_unset() ? FString<10>("") : up);
      else if (!no_lower && (lo.is_unset() || !mechanism_has_species(lo)))
        run.error("(/,/,'**** ERROR ****',/,5X,'IRADTRANS > 0 and CLO(',I2,') = ',A10,/,5X,"
                  "'is not in the species list (nor \"-\").')",
                  m, lo.is_unset() ? FString<10>("") : lo);
      else if (radiative_decay_reaction(up, lo) == 0 && no_lower)
        run.error("(/,/,'**** ERROR ****',/,5X,'IRADTRANS > 0 and no reaction of jex.dat decays CUP(',I2,') = ',A,':',/,"
                  "5X,'the line needs one with ',A,' as its one reactant.')",
                  m, up.trimmed(), up.trimmed());
      else if (radiative_decay_reaction(up, lo) == 0)
        run.error("(/,/,'**** ERROR ****',/,5X,'IRADTRANS > 0 and no reaction of jex.dat decays CUP(',I2,') = ',A,"
                  "' to CLO(',I2,') = ',A,':',/,5X,'the line needs one with ',A,' as its one reactant and ',A,"
                  "' as its',/,5X,'one product (\"',A,' > ',A,' : ...\").')",
                  m, up.trimmed(), m, lo.trimmed(), up.trimmed(), lo.trimmed(), up.trimmed(), lo.trimmed());
      if (!(workjexd8.XTNATURAL(m) > 0.0))
        run.error("(/,/,'**** ERROR ****',/,5X,'IRADTRANS > 0 and XTNATURAL(',I2,') = ',1PE10.3,"
                  "' is not a positive lifetime.')",
                  m, workjexd8.XTNATURAL(m));
    }
    if (lines > 5)
      run.error("(/,/,'**** ERROR ****',/,5X,'IRADTRANS > 0: transition ',I2,' has ',I3,' lines (its isotopes and ',"
                "'the hyperfine',/,5X,'components of INOHFS); at most 5 are allowed.')",
                t, lines);
    if (!(workjexd8.XCENTERWAVE(t) > 0.0))
      run.error("(/,/,'**** ERROR ****',/,5X,'IRADTRANS > 0 and XCENTERWAVE(',I2,') = ',1PE10.3,"
                "' is not a positive wavelength.')",
                t, workjexd8.XCENTERWAVE(t));
  }
  if (components > 5)
    run.error("(/,/,'**** ERROR ****',/,5X,'IRADTRANS > 0 and INOHFS asks for ',I3,' hyperfine components;',/,5X,"
              "'XFREQHFS and HFSABUN hold 5.')",
              components);
  if (r.IFOREIGN + r.ISAME > 25)
    run.error("(/,/,'**** ERROR ****',/,5X,'IRADTRANS > 0 and IFOREIGN + ISAME = ',I4,' broadening partners;',/,5X,"
              "'at most 25 are allowed.')",
              r.IFOREIGN + r.ISAME);
  if (workjexi4.IWSPECTRUM != 0 && r.ISYNTHPNTS < 2)
    run.error("(/,/,'**** ERROR ****',/,5X,'IRADTRANS > 0 and IWSPECTRUM = ',I4,' writes the escape spectra,',/,5X,"
              "'but ISYNTHPNTS = ',I6,' is below 2 points.')",
              workjexi4.IWSPECTRUM, r.ISYNTHPNTS);
}

void check_radiation_transport(CheckRun& run) {
  const Workjexi10& r = workjexi10;
  if (r.IRADTRANS <= 0) return;
  if (ISIZEPARAM5 != 1)
    run.size_error(full_build_lines(),
        "(/,/,'**** ERROR ****',/,5X,'ISIZEPARAM5=0 (or not equal to 1) and IRADTRANS > 0 ','WHICH IS NOT "
        "ALLOWED.',/,5X,'SET ISIZEPARAM5=1, REWRITE JEXBIG.MAC,JEXA.MAC ','AND RECOMPILE.')");
  for (int t = 1; t <= IMAXRADTRANSDIM; ++t)
    if (r.INOISOTOPES(t) > IMAXISODIM)
      run.size_error(limit_lines("IMAXISODIM", IMAXISODIM, IMAXISODIM_FULL, r.INOISOTOPES(t)),
          "(/,/,'**** ERROR ****',/,5X,'IMAXISODIM = ',I5,' < INOISOTOPES(',I2,') = ',I3,/,5X,"
          "'Increase IMAXISODIM, write new .mac files and ','recompile.')",
          IMAXISODIM, t, r.INOISOTOPES(t));
  for (const RadLimit& l : kRadiationLimits)
    if (l.count() > l.limit) run.size_error(limit_lines(l.name, l.limit, l.full, l.count()), l.layout, l.limit, l.count());
  for (int k = 1; k <= list_bound(r.IFOREIGN, 25); ++k)
    if (!mechanism_has_species(workjexc8.FOREIGNSPECIES(k)))
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'IRADTRANS > 0 and FOREIGNSPECIES = ',A10,/,5X,'is not in the species list.')",
          workjexc8.FOREIGNSPECIES(k));
  for (int k = 1; k <= list_bound(r.IFOREIGN_ABSORB, 10); ++k)
    if (!mechanism_has_species(workjexc8.FOREIGNSPECIES_ABSORB(k)))
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'IRADTRANS > 0 and FOREIGNSPECIES_ABSORB = ',A10,/,5X,"
          "'is not in the species list.')",
          workjexc8.FOREIGNSPECIES_ABSORB(k));
  check_radiating_lines(run);
}

void check_sparse_solver(CheckRun& run) {
  const Workjexi4& i4 = workjexi4;
  if (i4.IPOISSON_SPARSE <= 0) return;
  if (ISIZEPARAM7 != 1)
    run.size_error(full_build_lines(),
        "(/,/,'**** ERROR ****',/,5X,'ISIZEPARAM7=0 (or not equal to 1) and ','IPOISSON_SPARSE > 0 WHICH IS NOT "
        "ALLOWED.',/,5X,'SET ISIZEPARAM7=1, REWRITE JEXBIG.MAC,JEXA.MAC ','AND RECOMPILE.')");
  if (workjexi2.IMACHINE != 0) {
    run.warning(
        "(/,/,'****WARNING****',/,5X,'IMACHINE is an obsolete variable effective ',/,5X,"
        "'19 May 2011. Machine accuracy is now automatically',/,5X,'computed. Setting IMACHINE=0.')");
    workjexi2.IMACHINE = 0;
  }
  if (i4.IPOISSON_SPARSE_TYPE < 1 || i4.IPOISSON_SPARSE_TYPE > 4)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'IPOISSON_SPARSE_TYPE = ',I5,' which is not allowed.',/,5X,"
        "'Permitted values are only 1, 2, 3 or 4.')",
        i4.IPOISSON_SPARSE_TYPE);
}

void check_ion_mc(CheckRun& run) {
  const Workiivok2& v = workiivok2;
  if (v.IIVOK_ITER <= 0) return;
  if (ISIZEPARAM10 != 1)
    run.size_error(full_build_lines(),
        "(/,/,'**** ERROR ****',/,5X,'ISIZEPARAM10=0 (or not equal to 1) and IIVOK_ITER > 0 ','WHICH IS NOT "
        "ALLOWED.',/,5X,'SET ISIZEPARAM10=1, REWRITE JEXBIG.MAC,JEXA.MAC ','AND RECOMPILE.')");
  if (v.IEBINS_IVOK > IEBINVDIM_IVOK)
    run.size_error(same_limit_lines("IEBINVDIM_IVOK", IEBINVDIM_IVOK, v.IEBINS_IVOK),
        "(/,/,'**** ERROR ****',/,5X,'IEBINS_IVOK = ',I5,'> IEBINVDIM_IVOK = ',I5,'.',/,5X,"
        "'INCREASE IEBINVDIM_IVOK, REWRITE JEXBIG.MAC,JEXA.MAC ','AND RECOMPILE.')",
        v.IEBINS_IVOK, IEBINVDIM_IVOK);
  if (v.ISPEC_IVOK > ISPECDIM_IVOK)
    run.size_error(same_limit_lines("ISPECDIM_IVOK", ISPECDIM_IVOK, v.ISPEC_IVOK),
        "(/,/,'**** ERROR ****',/,5X,'ISPEC_IVOK = ',I5,'> ISPECDIM_IVOK = ',I5,'.',/,5X,"
        "'INCREASE ISPECDIM_IVOK, REWRITE JEXBIG.MAC,JEXA.MAC ','AND RECOMPILE.')",
        v.ISPEC_IVOK, ISPECDIM_IVOK);
  // Bins, energy ranges of the kinds followed, and names that must match.
  if (v.IEBINS_IVOK < 1)
    run.error("(/,/,'**** ERROR ****',/,5X,'IEBINS_IVOK = ',I5,' < 1 WHICH IS NOT ALLOWED.')", v.IEBINS_IVOK);
  bool ions = false, neutrals = false;
  for (int s = 1; s <= std::clamp(v.ISPEC_IVOK, 0, ISPECDIM_IVOK); ++s) {
    int found = 0;
    for (int i = 1; i <= std::clamp(workjexi4.ISNUM, 0, ISPECDIM) && found == 0; ++i)
      if (workjexc1.SPNAME(i) == workiivok3.CSPEC_IVOK(s)) found = i;
    if (found == 0) {
      run.error("(/,/,'**** ERROR ****',/,5X,'CSPEC_IVOK(',I2,') = ',A,' NAMES NO SPECIES OF THE MECHANISM.')", s,
                std::string(workiivok3.CSPEC_IVOK(s).trimmed()));
      continue;
    }
    (workjexi1.ICHARGE(found) != 0 ? ions : neutrals) = true;
  }
  if (ions && !(workiivok1.EMAXI_IVOK > 0.0f))
    run.error("(/,/,'**** ERROR ****',/,5X,'EMAXI_IVOK = ',1PE10.3,' <= 0 WITH A CHARGED SPECIES IN CSPEC_IVOK.')",
              workiivok1.EMAXI_IVOK);
  if (neutrals && !(workiivok1.EMAXN_IVOK > 0.0f))
    run.error("(/,/,'**** ERROR ****',/,5X,'EMAXN_IVOK = ',1PE10.3,' <= 0 WITH A NEUTRAL SPECIES IN CSPEC_IVOK.')",
              workiivok1.EMAXN_IVOK);
  // The pump and inlet materials of the flow model (the Monte Carlo keeps
  // five of each).
  if (workjexi4.IFLOW == 3 || workjexi4.IFLOW == 4) {
    int pumps = 0, inlets = 0;
    for (int m = 1; m <= std::clamp(workjexi3.IMATS, 0, IMATERIALDIM); ++m) {
      bool outlet = false, inlet = false;
      for (int n = 1; n <= 5; ++n) outlet = outlet || workjexc3.CMATSA(m) == workjexc3.COUTLET(n);
      for (int k = 1; k <= std::clamp(workjexi4.ISNUM, 0, 26); ++k)
        for (int n = 1; n <= 4; ++n) inlet = inlet || workjexc3.CMATSA(m) == workjexc3.CFLOW(k, n);
      pumps += outlet ? 1 : 0;
      inlets += inlet ? 1 : 0;
    }
    if (pumps > 5)
      run.error("(/,/,'**** ERROR ****',/,5X,'THE ION MONTE CARLO FOLLOWS AT MOST 5 PUMP MATERIALS;',/,5X,"
                "'COUTLET NAMES ',I2,'.')",
                pumps);
    if (inlets > 5)
      run.error("(/,/,'**** ERROR ****',/,5X,'THE ION MONTE CARLO FOLLOWS AT MOST 5 INLET MATERIALS;',/,5X,"
                "'CFLOW NAMES ',I2,'.')",
                inlets);
  }
  for (int k = 1; k <= std::clamp(v.IMAT_IVOK, 0, 16); ++k) {
    bool found = false;
    for (int m = 1; m <= std::clamp(workjexi3.IMATS, 0, IMATERIALDIM) && !found; ++m)
      found = std::string(workjexc3.CMATSA(m).view()) == std::string(workiivok3.CMAT_IVOK(k).trimmed()).substr(0, 1);
    if (!found)
      run.error("(/,/,'**** ERROR ****',/,5X,'CMAT_IVOK(',I2,') = ',A,' NAMES NO MATERIAL OF THE MESH.')", k,
                std::string(workiivok3.CMAT_IVOK(k).trimmed()));
  }
}

// The record window of a custom-waveform run; the plasma-chemistry Monte
// Carlo then flies its ions through the recorded fields (IPCMC_RECFIELDS).
void check_recorded_iterations(CheckRun& run) {
  Workjexi2& i2 = workjexi2;
  set_recorded_fields_drive(false);
  if (i2.ITERREC <= 0) {
    i2.ITERREC_ON = 0;
    return;
  }
  bool custom = false;
  for (int m = 1; m <= list_bound(i2.IMETALS, IMATERIALDIM) && !custom; ++m) custom = i2.ICUSTOM(m) < 0;
  if (i2.IRECEND > 0 && i2.IRIE == 0 && custom) {
    i2.ITERREC_ON = 1;
    set_recorded_fields_drive(true);
    const std::int64_t recorded = std::int64_t{i2.IRECEND} - i2.ITERREC + 1;
    if (i2.ITERREC < i2.ITERATIONS && recorded > ITDIM)
      run.error("(/,/,'**** ERROR ****',/,5X,'ITDIM=',I4,' < IRECEND - ITERREC = ',I4,' WHICH IS NOT ALLOWED.')",
                ITDIM, recorded);
  } else {
    i2.ITERREC_ON = 0;
    run.warning(
        "(/,/,'****WARNING****',/,5X,'ITERREC.GT.0 WHILE (IRIE.NEQ.0).OR.(ICUSTOM(M).','GE.0). THIS IS "
        "INCONSISTENT.',/,5X,'ITERREC IS BEING SET TO 0',/,/)");
    i2.ITERREC = 0;
  }
}

void check_movies(CheckRun& run) {
  Workjexi2& i2 = workjexi2;
  Workjexi4& i4 = workjexi4;
  if (i4.IMOVIE == 1) {
    // The time-resolved movie numbers its frames from iteration IMOVIE_START
    // on; a range that starts below 1 would never make its first frame.
    if (i2.IMOVIE_END > 0 && i2.IMOVIE_START < 1)
      run.error("(/,/,'**** ERROR ****',/,5X,'IMOVIE_START = ',I5,' < 1 WITH IMOVIE_END = ',I5,'.',/,5X,"
                "'THE TIME-RESOLVED MOVIE STARTS ON ITERATION IMOVIE_START: SET IT TO 1 OR MORE.')",
                i2.IMOVIE_START, i2.IMOVIE_END);
    if (i2.IMOVIE_START > 0 && i2.IMOVIE_END > 0) {
      i2.IMOVIE_START = std::min(i2.IMOVIE_START, i2.ITERATIONS);
      i2.IMOVIE_END = std::max(i2.IMOVIE_START, std::min(i2.IMOVIE_END, i2.ITERATIONS));
    } else {
      i2.IMOVIE_START = i2.ITERATIONS;
      i2.IMOVIE_END = i2.ITERATIONS;
    }
    if (i2.IMOVIE_CYCLES <= 0) i2.IMOVIE_CYCLES = 1;
    const std::int64_t frames = std::int64_t{i4.IMOVIE_FRAMES} * i2.IMOVIE_CYCLES;
    if (frames > IFRAMESDIM)
      run.error("(/,/,'**** ERROR ****',/,5X,'IMOVIE_FRAMES*IMOVIE_CYCLES = ',I5,' > IFRAMESDIM = ',I5,'.')", frames,
                IFRAMESDIM);
  }
  if (i2.IMOVIE_JEX > 0 && i2.IMOVIE_JEX_ITERS == 0) {
    run.warning(
        "(/,/,'****WARNING****',/,5X,'IMOVIE_JEX > 0 and IMOVIE_JEX_ITERS = 0 which is not',/,5X,"
        "'allowed. Setting IMOVIE_JEX_ITERS=1.',/)");
    i2.IMOVIE_JEX_ITERS = 1;
  }
  if (i2.IMOVIE_TEC1D > 0 && i2.IMOVIE_TEC1D > i2.ITERATIONS)
    run.warning(
        "(/,/,'****WARNING****',/,5X,'IMOVIE_TEC1D = ',I4,' > ITERATIONS = ',I4,' and so',/,5X,"
        "'movie frames will not be written. Set IMOVIE_TEC1D',/,5X,'< ITERATIONS.',/)",
        i2.IMOVIE_TEC1D, i2.ITERATIONS);
}

void check_implicit_electrons(CheckRun& run) {
  const Workjexi2& i2 = workjexi2;
  const Workjexi4& i4 = workjexi4;
  if (i4.IEIMPLICIT <= 0) return;
  if (ISIZEPARAM8 != 1)
    run.size_error(full_build_lines(),
        "(/,/,'**** ERROR ****',/,5X,'ISIZEPARAM8=0 (or not equal to 1) and ','IEIMPLICIT > 0 WHICH IS NOT "
        "ALLOWED.',/,5X,'SET ISIZEPARAM8=1, REWRITE JEXBIG.MAC,JEXA.MAC ','AND RECOMPILE.')");
  if (i4.IPOISSON_SPARSE > i4.IEIMPLICIT || i4.IPOISSON_SPARSE == 0)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'IEIMPLICIT = ',I4,' and IPOISSON_SPARSE = ',I4,' which is not allowed. ',/,5X,"
        "'If IEIMPLICIT > 0, then IPOISSON_SPARSE <= ','IEIMPLICIT and ',/,5X,'IPOISSON_SPARSE > 0.')",
        i4.IEIMPLICIT, i4.IPOISSON_SPARSE);
  if (i2.IBFIELD > 0 && i2.ICROSS > 0 && i4.ITAVEK != 3)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'IEIMPLICIT > 0, IBFIELD > 0 and ICROSS > 0 while',/,5X,'ITAVEK = ',I2,"
        "' which is not allowed.',/,5X,'With IEIMPLICIT > 0, IBFIELD > 0 and ICROSS > 0 you',/,5X,"
        "'must have ITAVEK=3.')",
        i4.ITAVEK);
  if (i2.ISHEATH >= i4.IEIMPLICIT)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'ISHEATH =',I4,' and IEIMPLICIT =',I4,' which is ',/,5X,"
        "'not allowed. Set ISHEATH < IEIMPLICIT.')",
        i2.ISHEATH, i4.IEIMPLICIT);
  if (i2.IMOM > i4.IEIMPLICIT)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'IMOM =',I4,' and IEIMPLICIT =',I4,' which is not',/,5X,"
        "'allowed. Set IMOM <= IEIMPLICIT.')",
        i2.IMOM, i4.IEIMPLICIT);
}

void check_sheath_heating(CheckRun& run) {
  Workjexi2& i2 = workjexi2;
  if (i2.INOSHEATHHEAT_VOK <= 0) return;
  if (i2.IRIE != 0) {
    bool blank = false;
    for (int j = 1; j <= list_bound(i2.INOSHEATHHEAT_VOK, 16); ++j) blank = blank || workjexc3.CMATSHEATHHEAT(j) == " ";
    if (blank)
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'INOSHEATHHEAT_VOK > 0 but improper values of ',/,5X,"
          "'CMATSHEATHHEAT() have been entered.')");
  } else {
    run.warning(
        "(/,/,'****WARNING***',/,5X,'INOSHEATHHEAT_VOK > 0 but IRIE=0 which ','is not proper.',/,5X,"
        "'Setting INOSHEATHHEAT_VOK = 0 and continuing.',/,/)");
    i2.INOSHEATHHEAT_VOK = 0;
  }
}

void check_nozzles_and_pumps(CheckRun& run) {
  const std::int32_t iflow = workjexi4.IFLOW;
  if (iflow <= 1) return;
  const Workjexc3& c3 = workjexc3;
  const Workjexr5& r5 = workjexr5;
  int valid_ports = 0;
  int zero_ports = 0;
  for (int p = 1; p <= 5; ++p) {
    if (no_code(c3.COUTLET(p))) continue;
    if (!mesh_has_material(c3.COUTLET(p))) {
      run.error(
          "(/,5X,'**** ERROR ****',/,5X,'In specifying pumpports, COUTLET(',I2,')=',A1,/,5X,"
          "'which is not a material in the mesh.',/)",
          p, c3.COUTLET(p));
      continue;
    }
    ++valid_ports;
    if (r5.SCCMOUT(p) == 0.0f) {
      ++zero_ports;
      run.warning(
          "(/,5X,'**** WARNING ****',/,5X,'For pumpport, COUTLET(',I2,')=',A1,/,5X,'SCCMOUT(',I2,"
          "')=0.  This is only',/,5X,'allowed if all pumps have SCCMOUT()=0.',/)",
          p, c3.COUTLET(p), p);
    }
  }
  if (valid_ports == 0)
    run.error("(/,5X,'**** ERROR ****',/,5X,'IFLOW=',I2,'but no valid pumpports were specified.',/)", iflow);
  if (zero_ports > 0 && zero_ports != valid_ports)
    run.error(
        "(/,5X,'**** ERROR ****',/,5X,'In specifying pumpports, SCCMOUT()=0. is only',/,5X,"
        "'allowed if ALL of the SCCMOUT()=0., for which',/,5X,'SCCMOUT() is allocated by area.',/)");

  int valid_nozzles = 0;
  const int rows = list_bound(workjexi4.ISNUM, ISPECDIM);
  for (int k = 1; k <= 4; ++k) {
    bool named = false;
    bool failed = false;
    for (int s = 1; s <= rows; ++s) {
      const FString<1>& code = c3.CFLOW(s, k);
      if (no_code(code) || code == "?") continue;
      named = true;
      if (workjexr2.XFLOW_NAM(s, k) == 0.0f) {
        failed = true;
        run.error(
            "(/,5X,'**** ERROR ****',/,5X,'For nozzle, CFLOW(',I2,')=',A1,/,5X,'and species = ',A10,"
            "' mole fraction for ',/,5X,'inflow = 0. Provide value or change ',/,5X,"
            "'nozzle designation to \"?\".',/)",
            k, code, workjexc1.SPNAME(s));
      }
      if (!mesh_has_material(code)) {
        failed = true;
        run.error(
            "(/,5X,'**** ERROR ****',/,5X,'In specifying nozzles, CFLOW(',I2,')=',A1,/,5X,"
            "'which is not a material in the mesh.',/)",
            k, code);
      }
      if (r5.SCCM(k) == 0.0f) {
        failed = true;
        run.error("(/,5X,'**** ERROR ****',/,5X,'For nozzle CFLOW(',I2,')=',A1,/,5X,'SCCM(',I2,')=0.',/)", k, code,
                  k);
      }
    }
    if (named && !failed) ++valid_nozzles;
  }
  if (valid_nozzles == 0)
    run.error("(/,5X,'**** ERROR ****',/,5X,'IFLOW=',I2,' but invalid nozzle parameters.')", iflow);
}

}  // namespace duvo
