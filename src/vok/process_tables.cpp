// Electron-impact process tables of the electron Monte Carlo: the energy
// grid, the processes of every species with their cross sections per bin,
// the superelastic processes, the null-collision ceiling of every energy
// range with the cumulative collision probabilities, and the energy-dependent
// scattering exponents.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/units.h"
#include "rates/ceilings.h"
#include "rates/pusher.h"
#include "sigmabank/sigmabank.h"
#include "state_registry.h"
#include "vok/electron_setup.h"
#include "vok/monte_carlo.h"
#include "workjexc1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workjexr4.h"
#include "worksputter.h"
#include "workvok.h"

namespace duvo {

namespace {

constexpr float kEvToVsq = 3.512635e15f;  // squared speed (cm^2/s^2) per eV
// Reciprocal collision frequency of a range in which nothing collides: the
// free flight of its electrons never ends in a real collision.
constexpr float kNoCollisionTau = 1.0e30f;

// The COLFREQMAX warning is written once per run of the program.
bool cap_warned = false;
DUVO_STATE_RESET(colfreqmax_warning, [] { cap_warned = false; })

// A stop of the process set-up: on VOK.OUT when it is open, then jex.out and
// the terminal.
[[noreturn]] void setup_stop(const std::vector<std::string>& lines) {
  // Both writes come before stop_with_message, which does not return; the flush puts the text in
  // the report before the run ends.
  if (unit_is_open(kVokReportUnit)) {
    write_lines(kVokReportUnit, lines);
    flush_unit(kVokReportUnit);
  }
  stop_with_message(Sink::ReportFirst, lines);
}

// Largest target density of species s over the nodes (sputtered atoms in
// flight included).
float largest_density(int s) {
  const int nr = std::clamp(workjexi1.IRBINS, 0, IMESHRDIM);
  const int nz = std::clamp(workjexi1.IZBINS, 0, IMESHZDIM);
  // Starting from 0 keeps the result non-negative and gives 0 for a mesh without nodes, so such a
  // species adds nothing to the collision frequency.
  float d = 0.0f;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) d = std::max(d, workjexr1.DENS(i, j, s) + worksputter.DENSPUT(i, j, s));
  return d;
}

// Builds the bins in two passes: the range limits in squared speed first, then the bin centres,
// numbered on through all ranges. Bins are equally wide within a range: with EMAX = 10, 50 eV and
// IBINS = 5, 4, bins 1 to 5 are centred at 1, 3, 5, 7, 9 eV and bins 6 to 9 at 15, 25, 35, 45 eV.
void energy_grid() {
  Workjexi2& i2 = workjexi2;
  Vokworkar1& ar = vokworkar1;
  const auto& EMAX = workjexr1.EMAX;
  const int ranges = i2.IRANGES;
  // Handled ahead of check_energy_ranges, which would stop the run for this value; here the run
  // goes on with NEBIN = 0, so the later loops over bins do nothing.
  if (ranges < 1) {
    // No grid: no electron-impact process.
    clear_process_count();
    vokworkbi.NEBIN = 0;
    vokworkbr.EINELMIN = 1.0e30f;
    if (unit_is_open(kVokReportUnit))
      write_fmt(kVokReportUnit, "(/,5X,A,I3,A)", "**** WARNING: IRANGES =", ranges,
                ": NO ENERGY RANGES, THE ELECTRONS HAVE NO COLLISION PROCESSES ****");
    return;
  }
  check_energy_ranges(ranges, "electron Monte Carlo");
  // The ranges must be taken upwards, since each lower limit is the upper limit stored for the
  // range before. The check above has ensured IBINS >= 1 for the division.
  for (int k = 1; k <= ranges; ++k) {
    ar.ERANGEV(k) = EMAX(k) * kEvToVsq;
    vokworkar2.ERANGEVLO(k) = k == 1 ? 0.0f : ar.ERANGEV(k - 1);
    ar.DVRANGE(k) = (ar.ERANGEV(k) - vokworkar2.ERANGEVLO(k)) / static_cast<float>(workjexi1.IBINS(k));
  }
  int n = 0;
  for (int k = 1; k <= ranges; ++k) {
    const float EL = k == 1 ? 0.0f : EMAX(k - 1), EU = EMAX(k);
    const int bins = workjexi1.IBINS(k);
    for (int b = 1; b <= bins; ++b) {
      ++n;
      const float c = static_cast<float>(b) - 0.5f;
      vokworkai.IBINRG(b, k) = n;
      ar.ENBIN(n) = EL + (EU - EL) * c / static_cast<float>(bins);
      ar.V2BIN(n) = c * ar.DVRANGE(k) + vokworkar2.ERANGEVLO(k);
      ar.VBIN(n) = std::sqrt(ar.V2BIN(n));
      ar.DENBIN(n) = ar.DVRANGE(k) / kEvToVsq;
    }
  }
  clear_process_count();
  vokworkbi.NEBIN = n;
  // Starts above any real threshold, so that the minimum taken in species_processes picks up the
  // first inelastic one.
  vokworkbr.EINELMIN = 1.0e30f;
}

// The processes of species s from the cross-section library.
void species_processes(int s) {
  Workjexi2& i2 = workjexi2;
  Vokworkai& ai = vokworkai;
  Vokworkar1& ar = vokworkar1;
  WorkglobalVok& wv = workglobal_vok;
  const SpeciesName& name = workjexc1.SPNAME(s);
  XsDescriptor d;
  for (int I = 1; I <= ai.ICOLLSP(s); ++I) {
    // Tested before the process is counted, because p indexes arrays that hold IREACDIM processes.
    if (vokworkbi.NPROC + 1 > IREACDIM)
      setup_stop(format_lines("(/,/,5X,A,I4,A,I4,A,/,5X,A)", "**** NUMBER OF REACTIONS = ", vokworkbi.NPROC + 1,
                              " > IREACDIM = ", IREACDIM, " ****", "**** INCREASE IREACDIM IN jexa.mac ****"));
    const int p = count_process();
    // This call is made for the descriptor d alone; its cross section is dropped, and the values
    // per bin are fetched at the end of the loop.
    xsection(1.0e-10f, I, d, name);
    store_process_descriptors(p, d);
    check_product_count(d.NPROD, I, name);
    const float threshold = d.THRESH;
    // Thresholds below 0.01 eV do not count as inelastic here: of 0, 0.005, 1.5 and 11.5 eV,
    // EINELMIN becomes 1.5.
    if (threshold >= 0.01f) vokworkbr.EINELMIN = std::min(vokworkbr.EINELMIN, threshold);
    for (int q = 1; q <= d.NPROD; ++q) vokworkchar2.PPROD(p, q) = d.PRODUCTS[q - 1];
    ar.ELOSS(p) = threshold * kEvToVsq;
    ar.THRESH(p) = threshold;
    ar.XMASSP(p) = ar.XMASSSP(s);
    // For a charged target, processes with IONIZ = 0 are weighted by IONSCAT, so a value of 0
    // takes them out of the frequency sums. XSEC itself stays unweighted; whoever sums it must
    // apply XSECFAC as well.
    wv.XSECFAC(p) = ai.ICHGSP(s) != 0 && ai.IONIZ(p) == 0 ? static_cast<float>(i2.IONSCAT) : 1.0f;
    ar.DENMAX(p) = largest_density(s);
    // Only a process without energy loss gets this fraction, which falls as the inverse of the
    // target mass.
    if (ar.ELOSS(p) == 0.0f) vokworkar2.ELFRAC(p) = 0.00218204f / ar.XMASSSP(s);
    ai.ISPTARG(p) = s;
    for (int n = 1; n <= vokworkbi.NEBIN; ++n) wv.XSEC(p, n) = xsection(ar.V2BIN(n) / kEvToVsq, I, d, name);
  }
}

// Runs from the highest bin down because ANISO(p, 1) holds the raw value that every bin is derived
// from. Bin 1 is overwritten last; going upwards would feed its converted value to all the others.
void scattering_exponents() {
  const int np = vokworkbi.NPROC;
  const int nbins = vokworkbi.NEBIN;
  Vokworkar1& ar = vokworkar1;
  for (int n = nbins; n >= 1; --n)
    for (int p = 1; p <= np; ++p) ar.ANISO(p, n) = scattering_exponent(ar.ANISO(p, 1), ar.ENBIN(n), n == 1);
}

}  // namespace

// Largest total collision frequency of every range, capped at COLFREQMAX,
// and the cumulative probabilities relative to it.
void null_collision_tables() {
  const Workjexi2& i2 = workjexi2;
  Vokworkar1& ar = vokworkar1;
  Vokworkar2& a2 = vokworkar2;
  const WorkglobalVok& wv = workglobal_vok;
  const int np = vokworkbi.NPROC;
  const float cap = workjexr4.COLFREQMAX;
  for (int k = 1; k <= std::clamp(i2.IRANGES, 0, IRANGEDIM); ++k) {
    const int bins = workjexi1.IBINS(k);
    if (bins < 1) {
      a2.COLFRANGE(k) = 0.0f;
      ar.TAUMIN(k) = kNoCollisionTau;
      continue;
    }
    // The ceiling uses each target's largest density over the mesh, so before capping it bounds
    // the frequency at every node and bin centre of the range. If two bins reach 2e9 and 5e9 /s,
    // fmax is 5e9 and TAUMIN becomes 2e-10 s.
    float fmax = 0.0f;
    for (int b = 1; b <= bins; ++b) {
      const int n = vokworkai.IBINRG(b, k);
      float sum = 0.0f;
      for (int p = 1; p <= np; ++p) sum += wv.XSEC(p, n) * wv.XSECFAC(p) * ar.DENMAX(p);
      fmax = std::max(fmax, ar.VBIN(n) * sum);
    }
    a2.COLFRANGE(k) = std::min(std::max(0.0f, fmax), cap);
    const float F = a2.COLFRANGE(k);
    // A range without collisions: every collision test is a null one.
    ar.TAUMIN(k) = F > 0.0f ? 1.0f / F : kNoCollisionTau;
    // Only the first range found above the cap is reported. With fmax = 8e9 and a cap of 6e9 the
    // share is 0.25, printed as 25 %.
    if (fmax > cap && !cap_warned) {
      cap_warned = true;
      const float share = (fmax - cap) / fmax;
      const auto lines = format_lines(
          "(/,5X,A,/,5X,A,I2,A,1P,E10.3,A,E10.3,A,/,5X,A,0P,F6.2,A)", "**** WARNING ****", "Energy range", k,
          ": the collision frequency reaches ", fmax, " /S above COLFREQMAX = ", cap, " /S;",
          "the cap cuts up to ", 100.0f * share, " % of the collisions in that range.");
      if (unit_is_open(kVokReportUnit)) write_lines(kVokReportUnit, lines);
      message(Sink::ReportOnly, lines);
    }
    // Each entry is the running sum over processes 1 to m, relative to the ceiling F. In a range
    // with F = 5e9, a bin whose total is 2e9 ends at 0.4 after the last real process, leaving 0.6
    // for the null collision.
    for (int b = 1; b <= bins; ++b) {
      const int n = vokworkai.IBINRG(b, k);
      float sum = 0.0f;
      for (int m = 1; m <= np; ++m) {
        sum += wv.XSEC(m, n) * wv.XSECFAC(m) * ar.DENMAX(m);
        ar.CUMPROB(m, n) = F > 0.0f ? ar.VBIN(n) * sum / F : 0.0f;
      }
      // The slot after the last process is the null collision; crossx stores the same index in
      // NPROCNUL. At 1 it closes the table.
      ar.CUMPROB(np + 1, n) = 1.0f;
    }
  }
}

// Above 50 eV a raw value below 15 rises linearly to 15 at 100 eV and stays there; the first bin
// always keeps its raw value. Raw 5 at 75 eV gives 10 and returns 1/12, while at 40 eV it returns
// 1/7. A result of zero or less is returned unconverted.
float scattering_exponent(float raw, float e, bool first_bin) {
  float a = raw;
  if (!first_bin && !(e <= 50.0f || raw >= 15.0f)) a = e <= 100.0f ? raw + (15.0f - raw) * (e - 50.0f) / 50.0f : 15.0f;
  return a > 0.0f ? 1.0f / (a + 2.0f) : a;
}

void check_product_count(int nprod, int I, const SpeciesName& name) {
  if (nprod >= 0 && nprod <= 3) return;
  setup_stop(format_lines("(/,/,5X,A,/,5X,A,I3,A,A10,A,I3,A)", "***** ERROR *****", "Process", I, " of ", name,
                          " names", nprod, " products; a process has at most 3."));
}

void check_energy_ranges(int ranges, std::string_view module) {
  const auto& EMAX = workjexr1.EMAX;
  // The range count is judged first so that the loop never indexes past IRANGEDIM. The EMAX test
  // is negated so that a NaN fails too; equal neighbouring limits are also refused, as they would
  // give bins of zero width.
  bool bad = ranges < 1 || ranges > IRANGEDIM;
  for (int r = 1; r <= ranges && !bad; ++r)
    bad = workjexi1.IBINS(r) < 1 || workjexi1.IBINS(r) > IMAXBINS || !(EMAX(r) > (r == 1 ? 0.0f : EMAX(r - 1)));
  if (!bad) return;
  const std::string head = "The energy grid of the " + std::string(module) + " needs 1 <= IRANGES (now ";
  const auto lines = format_lines("(/,/,5X,A,/,5X,A,I3,A,I2,A,/,5X,A,I3,A)", "***** ERROR *****", head, ranges,
                                  ") <= IRANGEDIM = ", IRANGEDIM, ",", "1 <= IBINS <= IMAXBINS = ", IMAXBINS,
                                  " in every range and increasing EMAX (DATAIN_VOK).");
  if (unit_is_open(kVokReportUnit)) {
    write_lines(kVokReportUnit, lines);
    flush_unit(kVokReportUnit);
  }
  stop_with_message(Sink::ReportFirst, lines);
}

void probeed() {
  const Workjexi2& i2 = workjexi2;
  const Workjexi1& i1 = workjexi1;
  WorkglobalVokCells& c = workglobal_vok_cells;
  const auto& F = vokworkar1.EEDFCELL;
  const int nbin = std::clamp(vokworkbi.NEBIN, 0, NEBINDIM);
  const int nee = std::clamp(i2.NEE, 1, NEEDIM);
  const double step = 1.0 / nee;
  for (int j = 1; j <= std::clamp(i1.IZBINS, 0, IMESHZDIM); ++j)
    for (int i = 1; i <= std::clamp(i1.IRBINS, 0, IMESHRDIM); ++i) {
      if (i1.IPLASMA(i, j) == 0) continue;
      c.CUMEDF(i, j, 0) = 1.0e-30f;
      // The tiny start value matches the one added to T below: a cell with an empty distribution
      // gets 1e-30 / 1e-30 = 1 in every bin instead of 0 / 0.
      float C = 1.0e-30f, T = 0.0f;
      for (int k = 1; k <= nbin; ++k) {
        C += F(i, j, k);
        c.CUMEDF(i, j, k) = C;
        T += F(i, j, k);
      }
      c.IEEBIN(i, j, 1) = 1;
      int m = 1;
      double level = step;
      // Normalises the sums and notes in IEEBIN(m + 1) the bin where they first pass m / NEE. With
      // NEE = 4 and sums 0.1, 0.3, 0.6, 1.0, the entries 1 to 4 become 1, 2, 3, 4.
      for (int k = 1; k <= nbin; ++k) {
        c.CUMEDF(i, j, k) = c.CUMEDF(i, j, k) / (T + 1.0e-30f);
        // One level at most per bin: a bin that crosses several records
        // only the first.
        if (level < c.CUMEDF(i, j, k) && m < nee) {
          c.IEEBIN(i, j, m + 1) = k;
          m += 1;
          level += step;
        }
      }
      // The copy the partner search reads, bins side by side.
      for (int k = 0; k <= nbin; ++k) c.CUMEDFCELL(k, i, j) = c.CUMEDF(i, j, k);
    }
}

// The order matters: energy_grid clears the process count and sets the bin energies at which the
// species loop samples cross sections, and null_collision_tables needs the cross sections and
// DENMAX of all processes, superelastic ones included.
void crossx() {
  Vokworkai& ai = vokworkai;
  check_for_super();
  energy_grid();
  for (int s = 1; s <= species_count(); ++s) {
    if (ai.ICOLLSP(s) > 0) species_processes(s);
    if (ai.ISUPER(s) == 1) {
      add_super(s, 2, vokworkbi.NEBIN);
      // Relies on the superelastic process being the last one counted, so this must directly
      // follow add_super.
      vokworkar1.DENMAX(vokworkbi.NPROC) = largest_density(s);
    }
  }
  const Workjexi2& i2 = workjexi2;
  if (electron_collisions_on() && workjexi1.IZBINS >= 1) {
    if (i2.ITER == 2) ensemble_distributions();
    probeed();
  }
  vokworkbi.NPROCNUL = vokworkbi.NPROC + 1;
  null_collision_tables();
  collision_ceilings();
  if (vokworkbi.NPROC >= 1) scattering_exponents();
}

}  // namespace duvo
