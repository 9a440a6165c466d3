// The set-up of the kinetics module, once before its first step: constants,
// the checks of the region conditions and initial mole fractions, the links
// of the plasma-chemistry Monte Carlo, per-species flags from the option
// lists, and the set-up routines of the kinetics in their fixed order.
// Set-up errors are collected; every step still runs and the run then stops.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cf/fluid.h"
#include "common/constants.h"
#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "fullwave/full_wave.h"
#include "services/checked_count.h"
#include "chem/heavy_species.h"
#include "heavy_mc/pcmc.h"
#include "kin/kinetics.h"
#include "kin/kinetics_setup.h"
#include "services/mat_area.h"
#include "services/mesh_lookup.h"
#include "potential_arrays.h"
#include "state_registry.h"
#include "workcf.h"
#include "workjex_limits.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexc4.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workkin.h"
#include "worktarsel.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

int ICALLVALINT = 0;  // calls of valint in this run
DUVO_STATE_RESET(valint_calls, [] { ICALLVALINT = 0; })

void report(std::vector<std::string> lines) { message(Sink::ReportOnly, std::span<const std::string>(lines)); }

// Pressure and ion temperature of every region (with several regions), and
// the gas temperature of every region, which divides the gas density.
bool region_conditions_bad(int regions) {
  const Workjexr2& r2 = workjexr2;
  bool bad = false;
  for (int r = 1; r <= regions; ++r) {
    if (workjexi2.IREGIONS > 1) {
      if (r2.PRES(r) == 0.0f) {
        report({"", "", fformat("(5X,A,I2,A)", "***** PRES=0 FOR REGION ", r, " *****")});
        bad = true;
      }
      if (r2.TION(r) == 0.0f) {
        report({"", "", fformat("(5X,A,I2,A)", "***** TION=0 FOR REGION ", r, " *****")});
        bad = true;
      }
    }
    if (!(r2.TGAS(r) > 0.0f)) {
      report({"", "", fformat("(5X,A,I2,A)", "***** TGAS=0 FOR REGION ", r, " *****"),
              "     ***** THE GAS TEMPERATURE (K) MUST BE POSITIVE: IT DIVIDES THE GAS DENSITY *****"});
      bad = true;
    }
  }
  return bad;
}

// The electron entries of the plasma-chemistry Monte Carlo and the
// bins of its surface distributions.
void pcmc_links() {
  Workjexi2& i2 = workjexi2;
  Workkini1& k1 = workkini1;
  workkini2.IPCMC_E_INDEX = workkini2.IPCMC_EB_INDEX = 0;
  if (!(i2.IPCMC > 0 || i2.IPCMC_START > 0)) return;
  const PcmcLinkArrays links = pcmc_link_arrays();
  if (i2.IMATSTATS > 0)
    for (int m = 1; m <= checked_count("IMATSTATS", i2.IMATSTATS, IMATSTATSDIM, "IMATSTATSDIM"); ++m)
      links.ISTATMAT(m) = last_material(workjexc3.CMATSTATS(m));
  for (int k = 1; k <= checked_count("IPCMCSPEC", i2.IPCMCSPEC, IPCMCDIM, "IPCMCDIM"); ++k) {
    if (workjexc1.CPCMCSPEC(k) == "E") workkini2.IPCMC_E_INDEX = k;
    if (workjexc1.CPCMCSPEC(k) == "EB-") workkini2.IPCMC_EB_INDEX = k;
  }
  const auto warning = [](std::string_view name, std::string_view why) {
    message(Sink::TerminalFirst, {"", "", "     *****WARNING*****",
                                  "     \"" + std::string(name) + "\" is specified as a PCMC species but",
                                  "     " + std::string(why), ""});
  };
  if (workkini2.IPCMC_EB_INDEX != 0 && i2.IEBEAM == 0 && i2.ISECONDARY == 0 && i2.IEBTHERFIELD == 0)
    warning("EB-", "IEBEAM=0 and ISECONDARY=0 and IEBTHERFIELD=0.");
  if (workkini2.IPCMC_E_INDEX != 0 && workjexi4.IVOK != 1) warning("E", "IVOK is not equal to 1.");
  // "EB-", then "E": with both, the electrons end linked to "E".
  for (const int k : {workkini2.IPCMC_EB_INDEX, workkini2.IPCMC_E_INDEX}) {
    if (k == 0) continue;
    if (electron_species() >= 1) k1.IPLASPCMC(electron_species()) = k;
    links.PCMCMAP(k) = electron_species();
    k1.IPCMCFLAG(k) = 0;
    calc_mat_area();
    pcmc_bin_widths();
  }
}

// Whether species k is the sputtered species of a sputter pair while the
// sputtering is on: it may start absent, the sputtering makes it.
bool sputtered_species_of_a_pair(int k) {
  if (workjexi2.ISPUTTER == 0) return false;
  for (int n = 1; n <= std::clamp(workjexi2.ISPUTSPECS, 0, ISPUTSPECDIM); ++n)
    if (workjexc1.SPNAME(k) == workjexc1.CSPUTSPEC(n)) return true;
  return false;
}

// Mole fractions and gas densities of the regions; a species with no
// mole fraction anywhere (other than a photon species, or a sputtered
// species while the sputtering is on) is an error.
bool region_mole_fractions(int regions) {
  auto& XMOLEREG = kinetics_start_state().XMOLEREG;
  const int ns = species_count();
  const int entries = std::min(ns, 26);
  for (int r = 1; r <= regions; ++r)
    for (int s = 1; s <= ns; ++s) XMOLEREG(s, r) = 0.0;
  for (int r = 1; r <= regions; ++r)
    for (int s = 1; s <= ns; ++s)
      for (int k = 1; k <= entries; ++k)
        if (workjexc1.SPNAME(s) == workjexc1.CSPEC_NAM(k))
          XMOLEREG(s, r) = static_cast<double>(workjexr1.XMOLE_NAM(k, r));
  for (int r = 1; r <= regions; ++r)
    workkin2.DENGASREG(r) = static_cast<float>(constants::DENS_PER_TORR_K) * workjexr2.PRES(r) / workjexr2.TGAS(r);
  bool bad = false;
  for (int k = 1; k <= ns; ++k) {
    float sum = 0.0f;
    for (int r = 1; r <= regions; ++r) sum += static_cast<float>(XMOLEREG(k, r));
    const SpeciesName& name = workjexc1.SPNAME(k);
    if (sum != 0.0f || name.sub(1, 2) == "HV" || sputtered_species_of_a_pair(k)) continue;
    report({"", "     **** INITIAL MOLE FRACTION FOR " + std::string(name.view()) + " = 0. ***"});
    bad = true;
  }
  return bad;
}

// The distinct sputtered species.
void sputtered_species() {
  Workjexi2& i2 = workjexi2;
  const int entries = checked_count("ISPUTSPECS", i2.ISPUTSPECS, ISPUTSPECDIM, "ISPUTSPECDIM");
  workkini2.NSPUTSPEC = 0;
  for (int k = 1; k <= entries; ++k) {
    int found = 0;
    for (int d = 1; d <= workkini2.NSPUTSPEC; ++d)
      if (workkinc3.CSPUTDISTINCT(d) == workjexc1.CSPUTSPEC(k)) found = d;
    if (found == 0) {
      found = ++workkini2.NSPUTSPEC;
      workkinc3.CSPUTDISTINCT(found) = workjexc1.CSPUTSPEC(k);
    }
    workkini2.ISPUTDISTINCT(k) = found;
  }
}

// Per-species flags of the option lists; ITEMPEQ marks the species
// that carry a temperature equation of their own: those in the temperature
// averages (not listed in CNOTEMP, not the electrons) whose transport switch
// is on. The third body "M" lost its switch in set_density.
void species_flags() {
  const Workjexi2& i2 = workjexi2;
  Workkini1& k1 = workkini1;
  const int ns = species_count();
  const auto named_in = [&](int s, const auto& list, int n) {
    for (int k = 1; k <= n; ++k)
      if (workjexc1.SPNAME(s) == list(k)) return true;
    return false;
  };
  const int notemp = std::clamp(i2.INOTEMP, 0, 25);
  const int noaccel = std::clamp(workjexi4.INOACCEL, 0, 25);
  for (int s = 1; s <= ns; ++s) {
    k1.ITEMPFLAG(s) = named_in(s, workjexc1.CNOTEMP, notemp) ? 0 : 1;
    k1.IACCELFLAG(s) = named_in(s, workjexc1.CNOACCEL, noaccel) ? 0 : 1;
    workkin2.ACCOEF(s) = workjexr2.AC_COEFF;
    for (int k = 1; k <= 25; ++k)
      if (workjexc1.SPNAME(s) == workjexc1.CAC_COEFFA(k)) {
        workkin2.ACCOEF(s) = workjexr2.AC_COEFFA(k);
        break;
      }
    k1.IVISCFLAG(s) = named_in(s, workjexc1.CVISC_NOUSE, 25) ? 0 : 1;
  }
  if (electron_species() >= 1 && electron_species() <= ns) k1.ITEMPFLAG(electron_species()) = -1;
  for (int s = 1; s <= ISPECDIM; ++s)
    k1.ITEMPEQ(s) = s <= ns && k1.ITEMPFLAG(s) == 1 && workjexi5.ITRANSP(s) == 1 ? 1 : 0;
}

}  // namespace

void start_sheath_voltages() {
  double v0 = 0.0;
  for (int m = 1; m <= checked_count("IMETALS", workjexi2.IMETALS, IMATERIALDIM, "IMATERIALDIM"); ++m)
    v0 = std::max(v0, 0.5 * std::abs(workjexd1.VRFM(m)));
  v0 += static_cast<double>(workjexr4.TE);
  auto& VSHAVG = kinetics_start_state().VSHAVG;
  for (int p = 1; p <= std::clamp(workjexi3.NBNDPT, 0, IPATHDIM); ++p) VSHAVG(p) = v0;
}

void valint(DensityCopyArray& DENS) {
  trace_call("valint");
  Workjexi1& i1 = workjexi1;
  Workjexi2& i2 = workjexi2;
  Workkini1& k1 = workkini1;
  Workkin2& k2 = workkin2;
  const int ns = species_count();
  const int nr = i1.IRBINS;
  const int nz = i1.IZBINS;

  // 1. The call count and the error flag.
  ++ICALLVALINT;
  int error = 0;
  const int regions = checked_count("IREGIONS", i2.IREGIONS, IREGIONDIM, "IREGIONDIM");

  // 2, 3. Region conditions (the electron species is the mechanism reader's).
  if (region_conditions_bad(regions)) error = 1;

  // 4 to 7.
  pcmc_links();
  set_stencil();
  inittemp();
  if (std::abs(i2.IRIE) > 0) {
    float& rffac = workjexr5.RFFAC;
    if (rffac > 0.0f) {
      const float itrf = static_cast<float>(i2.ITRF);
      rffac = itrf * static_cast<float>(static_cast<int>(0.999999f * rffac / itrf) + 1);
    } else {
      rffac = std::abs(rffac);
    }
  }

  // 8. Surface return products to species numbers.
  const int nmats = material_count();
  if (ns > 0 && nmats >= 1)
    for (int m = 1; m <= nmats; ++m)
      for (int s = 1; s <= ns; ++s)
        for (int k = 1; k <= ns; ++k)
          for (int j = 1; j <= std::clamp(workjexi5.NRETURN(k, m), 0, IRETMAXDIM); ++j)
            if (workjexc4.CRETURN(k, m, j) == workjexc1.SPNAME(s)) workjexi4.IRETURN(k, m, j) = s;

  // 9 to 13.
  if (regions > 0 && region_mole_fractions(regions)) error = 1;
  set_flow(ICALLVALINT, error);
  set_density(DENS);
  compute_pressure(1);
  set_areamesh();

  // 14. Per-species node factors.
  const TransportFactorArrays tf = transport_factor_arrays();
  for (int s = 1; s <= ns; ++s)
    for (int j = 0; j <= nz; ++j)
      for (int i = 0; i <= nr + 1; ++i) tf.TFACR(i, j, s) = tf.TFACZ(i, j, s) = 1.0f;

  // 15, 16. Conductivities; the electron cyclotron frequency of the static field.
  set_conduct();
  if (i2.IBFIELD > 0)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const Workjexr2& r2 = workjexr2;
        const float b = std::max(
            std::sqrt(worktarselr1.BRS(i, j) * worktarselr1.BRS(i, j) + worktarselr1.BZS(i, j) * worktarselr1.BZS(i, j) + r2.BT(i, j) * r2.BT(i, j)), 1.0e-20f);
        tf.WCEKIN(i, j) = 17585070.0f * b;
      }

  // 17, 18. Bias numbering; the starting value of the time-relaxed sheath
  // voltage of each plasma-wall point.
  initbias();
  set_potential_solve_iterations(workjexi4.ITMAX);
  if (i2.ISHEATH != 0) start_sheath_voltages();

  // 19, 20. Transport data; sputter locations and sputtered species.
  set_transdata();
  if (i2.ISPUTTER != 0) {
    findsploc();
    sputtered_species();
  }

  // 22. The reference ion of the ambipolar model.
  if (workjexi4.IAMBI != 0) {
    k1.IAMBISPEC = 0;
    for (int s = ns; s >= 1; --s)
      if (i1.ICHARGE(s) > 0) k1.IAMBISPEC = s;
    if (k1.IAMBISPEC == 0) {
      report({"", "     **** COULD NOT FIND A POSITIVE SPECIES. ****"});
      error = 1;
    }
  }
  // The electron-beam volume sources that the kinetics hands on each call.
  if (i2.NHEATEB > IEBVOLDIM) {
    report({"", fformat("(5X,A,I5,A,I3,A)", "**** NHEATEB = ", i2.NHEATEB, " > IEBVOLDIM = ", IEBVOLDIM,
                        ": TOO MANY ELECTRON-BEAM VOLUME SOURCES ****")});
    error = 1;
  }

  // 23 to 25. Dust, the implicit-electron store, the full-wave option.
  set_dtskin(error);
  if (workjexi4.IEIMPLICIT > 0 || i2.IEMOM > 0) set_eimplicit();
  if (i2.IMAXWELL > 0) {
    set_maxwell();
    geomjex_maxwell();
  }

  // 26, 27. Per-species flags (the temperature equations they switch on need
  // each species' ratio of specific heats); the work array of the rate routines.
  if (ns > 0) {
    species_flags();
    check_heat_capacity_ratios();
  }
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) k2.RATEWORK(i, j) = 0.0f;

  // 28.
  if (error == 1) error_stop();
}

}  // namespace duvo
