// The main result file jex.pdt: one snapshot of every two-dimensional
// quantity of the active modules (a header line and a value list per block),
// then the one-dimensional wafer profiles and the sheath over one RF cycle.
#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "common/fortran_format.h"
#include "common/fstring.h"
#include "output/calcspeed.h"
#include "common/test_seams.h"
#include "output/output_writers.h"
#include "output/plot_blocks.h"
#include "output/plot_sources.h"
#include "chem/aerosol_subs.h"
#include "potential_arrays.h"
#include "state_registry.h"
#include "workiivok.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workcf.h"
#include "workjexfields.h"
#include "workjexi1.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr6.h"
#include "workjexplot.h"
#include "work_maxwell.h"
#include "workchem.h"
#include "workkin.h"
#include "worktarsel.h"
#include "worksputter.h"
#include "workjexc3.h"
#include "workvok.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

// Prints a snapshot of the run's state to unit 70 as text blocks, each with a name and a flat list
// of values. write70 at the end is the driver: it prints the mesh description and then calls the
// section functions that the run's switches ask for. A section hands block a function of the two
// mesh indices, and block supplies the range, the order and the format. Some data pass through
// shared state, so order matters: source_block leaves the partner number for the harmonic blocks,
// and calcseb, calcshv and calcspeed fill planes that have to be printed before the next such
// call.
constexpr int kUnit = 70;

// Species number of the collision partner of the last electron-impact source
// block; carried from one call to the next.
int IPARTNER = 0;
// Work plane of speed_block: calcspeed fills it and the block is printed at once, so it holds one
// quantity at a time.
SpeedPlane XMOMFLUX;
// Sets both carried variables back to their start values. A further variable that outlives a call
// in this unit belongs here too.
DUVO_STATE_RESET(write70_reset, [] {
  IPARTNER = 0;
  XMOMFLUX = SpeedPlane{};
})

void header(std::string_view name, int code, std::string_view text = "") {
  // The name field is 14 columns wide, so a block name has to fit in 14 characters to stay
  // distinct. The second integer is a constant 1, and the last ten columns carry a free text such
  // as a species name or a mass.
  write_fmt(kUnit, "(A14,2I5,A10)", FString<14>(name), code, 1, FString<10>(text));
}

// One block: the header line and the values f(i, j) over the block's range,
// five to a line. T is the precision the values are printed from.
template <class T, class F>
void block(std::string_view name, int code, F&& f, std::string_view text = "") {
  // The same code is printed in the header and passed to plot_range, so a reader can work out from
  // the code how many values follow.
  header(name, code, text);
  const PlotRange r = plot_range(code);
  std::vector<T> v;
  v.reserve(static_cast<std::size_t>(r.count()));
  // The first index runs fastest: all radial positions of one axial row, then the next row.
  // Nothing in the file marks the end of a row, so a reader has to use the same order.
  for (int j = r.jlo; j <= r.jhi; ++j)
    for (int i = r.ilo; i <= r.ihi; ++i) v.push_back(static_cast<T>(f(i, j)));
  // The 1P scale puts one digit before the decimal point, so 12.3456 is printed as 1.2346E+01.
  write_fmt(kUnit, "(1P,5E15.4)", std::span<const T>(v));
}

int nspec() { return workjexi4.ISNUM; }
const FString<10>& species(int k) { return workjexc1.SPNAME(k); }
float dens(int i, int j, int k) { return field_at(workjexr1.DENS, i, j, k); }

// "SOURCE" and the process number: one blank and three columns up to 999,
// else four columns, the number held at 9999.
std::string source_name(int n) {
  // Both forms are ten characters long: 42 gives "SOURCE  42", 1234 gives "SOURCE1234" and 12345
  // gives "SOURCE9999". Processes numbered 9999 or above therefore share one name.
  if (n > 999) return fformat("(A,I4)", "SOURCE", std::min(n, 9999));
  return fformat("(A,I3)", "SOURCE ", n);
}

void source_block(std::string_view name, int l) {
  // The printed source is the rate times the density of the collision partner. A partner number
  // below 1 gives a block of zeros, and the density array is not read at that index.
  const int p = reaction_partner(l);
  block<float>(name, 1, [&](int i, int j) {
    return field_at(vok_electron_rates.RATEEI, i, j, l) * (p >= 1 ? dens(i, j, p) : 0.0f);
  });
  // Kept for source_harmonic_blocks, which multiplies its amplitudes by the density of this same
  // partner.
  IPARTNER = p;
}

// Section 1: the RF fields of each coil.
void rf_fields() {
  const Workjexi2& i2 = workjexi2;
  // write70 makes the same test for its SIGMA and J-TH blocks, so a change here has to be made
  // there as well.
  const bool rf = i2.ITARSEL == 1 || i2.IMICW == 1;
  if (!rf) return;
  const auto& r1 = worktarselr1;
  for (int n = 1; n <= i2.ICOILP; ++n) {
    // The first coil keeps the plain names and later ones get their number: ETHETA, then ETHETA-2.
    // POWJEX differs, since it carries the number for coil 1 too and appears just when there is
    // more than one coil.
    const std::string sfx = n >= 2 ? "-" + std::to_string(n) : "";
    auto nm = [&](std::string_view base) { return std::string(base) + sfx; };
    block<float>(nm("ETHETA"), 2, [&](int i, int j) { return field_at(worktarselr1.ETHAMP, i, j, n); });
    block<float>(nm("PHASE"), 2, [&](int i, int j) { return field_at(r1.ETHPHS, i, j, n); });
    if (i2.ICOILP > 1)
      block<float>("POWJEX-" + std::to_string(n), 2,
                   [&](int i, int j) { return field_at(worktarselr2.POWCELL, i, j, n); });
    block<float>(nm("BR"), 2, [&](int i, int j) { return field_at(r1.BRAMP, i, j, n); });
    if (n == 1) block<float>("BR-PHASE", 2, [&](int i, int j) { return field_at(r1.BRPHS, i, j, 1); });
    block<float>(nm("BZ"), 2, [&](int i, int j) { return field_at(r1.BZAMP, i, j, n); });
    if (n == 1) block<float>("BZ-PHASE", 2, [&](int i, int j) { return field_at(r1.BZPHS, i, j, 1); });
    // Magnitude of the two in-plane amplitudes, without regard to their phases: 3 and 4 give 5.
    block<float>(nm("BRF"), 2, [&](int i, int j) {
      const float z = field_at(r1.BZAMP, i, j, n), r = field_at(r1.BRAMP, i, j, n);
      return std::sqrt(z * z + r * r);
    });
    // The totals are not per coil, so they are written in the first pass. They come before the
    // blocks of coil 2, and with no coils they are left out.
    if (n == 1) {
      block<float>("POW-JEX", 1, [&](int i, int j) { return field_at(worktarselr3.POWPLASTOT, i, j); });
      block<float>("POW-ALL", 2, [&](int i, int j) { return field_at(worktarselr3.POWCELLTOT, i, j); });
    }
    // The product of field amplitude and SIGMAP, on the code 1 range; left out whenever IMICW is
    // set.
    if (i2.IMICW == 0)
      block<float>(nm("J-THETA"), 1, [&](int i, int j) {
        return field_at(worktarselr1.ETHAMP, i, j, n) * field_at(worktarselr1.SIGMAP, i, j);
      });
  }
}

// Section 2: the static magnetic field (gauss).
void static_field() {
  if (workjexi2.IBFIELD < 1) return;
  const auto& r = workjexr2;
  block<float>("BRS", 2, [&](int i, int j) { return field_at(worktarselr1.BRS, i, j); });
  block<float>("BZS", 2, [&](int i, int j) { return field_at(worktarselr1.BZS, i, j); });
  block<float>("BS", 2, [&](int i, int j) { return field_at(worktarselr3.BS, i, j); });
  if (worktarselr1.IBTHETA == 1) block<float>("BT", 2, [&](int i, int j) { return field_at(r.BT, i, j); });
}

// Whether the Monte Carlo's harmonics of this iteration are in hand, and
// how many of them the arrays hold.
bool harmonics_in_hand() {
  // IHARMONIC is both the switch and the first iteration: 0 means off, and with 5 the harmonics
  // are missing in iteration 4 and printed from iteration 5 on.
  const Workjexi2& i2 = workjexi2;
  return i2.IHARMONIC != 0 && i2.ITER >= i2.IHARMONIC;
}
// Bounds the loops over harmonics to what the arrays hold: a negative option gives no pass, one
// above NHARDIM gives NHARDIM passes.
int harmonic_count() { return std::clamp(workjexi2.INHARMONICS, 0, NHARDIM); }

// The amplitude of a complex harmonic, formed in 64 bits.
float modulus(std::complex<float> z) {
  // The squares are what need the wider type: a part of 1e20 squares to 1e40, beyond the largest
  // float of about 3.4e38, while the root fits again.
  const double re = z.real(), im = z.imag();
  return static_cast<float>(std::sqrt(re * re + im * im));
}

// The harmonics of the electron-impact sources: for each listed reaction of
// the harmonic tallies that the temperature-reaction list names, its
// time-averaged source ("SH-0-" and the reaction number), then per harmonic
// K the amplitude of the source ("SH-K-") and its phase ("SP-K-").
void source_harmonic_blocks() {
  const Workjexi2& i2 = workjexi2;
  // Both counts come from options and are cut to the array bounds before they serve as loop
  // limits.
  const int slots = std::clamp(i2.INUMBREACS, 0, NHARDIM);
  const int listed = std::clamp(i2.ITEC_REACS, 0, workjexi3.IREACS_TEC.ubound(1));
  for (int s = 1; s <= slots; ++s)
    for (int k = 1; k <= listed; ++k) {
      // s is the slot in the harmonic arrays, k just a search through the temperature-reaction
      // list. A number that stands twice in that list gets its blocks twice.
      const int n = workjexi3.IREACNUMB(s);
      if (workjexi3.IREACS_TEC(k) != n) continue;
      const std::string tail = "-" + std::to_string(n);
      // The time-averaged source has to come before the harmonics, because source_block sets the
      // IPARTNER that is read below.
      for (int l = 1; l <= workjexi2.IRNUM; ++l)
        if (workjexd1.RATEA(l) == 0.0 && workjexi1.ISPECNUM(l) == n) source_block(with_number("SH-", 0) + tail, l);
      for (int K = 1; K <= harmonic_count(); ++K) {
        const int p = IPARTNER;
        block<float>(with_number("SH-", K) + tail, 1, [&](int i, int j) {
          return modulus(field_at(vok_cell_results.HARMSRC, i, j, s, K)) * (p >= 1 ? dens(i, j, p) : 0.0f);
        });
        // The phase is printed without the density factor, since multiplying by a positive real
        // number leaves the phase of a harmonic unchanged.
        block<float>(with_number("SP-", K) + tail, 1, [&](int i, int j) { return field_at(vok_cell_results.HARMPHA, i, j, s, K); });
      }
    }
}

// Section 6: the electron energy module.
void electron_module(int IWSOURCE) {
  const Workjexi2& i2 = workjexi2;
  block<float>("TE", 1, [&](int i, int j) { return static_cast<float>(field_at(vok_electron_temperature.TEFL, i, j)); });
  if (harmonics_in_hand())
    for (int K = 1; K <= harmonic_count(); ++K) {
      block<float>(with_number("TE-HARM-", K), 1, [&](int i, int j) { return modulus(field_at(vok_cell_results.TEHARM, i, j, K)); });
      block<float>(with_number("TE-PHAS-", K), 1, [&](int i, int j) { return field_at(vok_cell_results.TEHARMPHA, i, j, K); });
    }
  block<float>("COLF", 1, [&](int i, int j) { return field_at(worktarselr1.COLFREQ, i, j); });
  // With the kinetics on, species_blocks prints the densities of the species, so this single
  // density is needed just when they are off.
  if (i2.IKINETICS == 0) block<float>("E", 1, [&](int i, int j) { return dens(i, j, 1); });
  // The name field is ten columns here, not the fourteen of header, so the numbers start four
  // columns earlier. That is why this block is written by hand and does not go through block.
  write_fmt(kUnit, "(A10,2I5,A10)", FString<10>("PRESSURE"), 1, 1, FString<10>(""));
  {
    const PlotRange r = plot_point_range();
    std::vector<float> v;
    for (int j = r.jlo; j <= r.jhi; ++j)
      for (int i = r.ilo; i <= r.ihi; ++i) v.push_back(field_at(workkinpres.PTOT, i, j) / 9.654e18f);
    write_fmt(kUnit, "(1P,5E15.4)", std::span<const float>(v));
  }
  if (IWSOURCE == 1) {
    // A zero RATEA marks a reaction whose rate comes from the electron modules; the others have no
    // entry of interest here. ISPECNUM gives the process number used in the name, while l indexes
    // the rate array.
    for (int l = 1; l <= workjexi2.IRNUM; ++l)
      if (workjexd1.RATEA(l) == 0.0) source_block(source_name(workjexi1.ISPECNUM(l)), l);
    if (harmonics_in_hand()) source_harmonic_blocks();
  }
  if (i2.ISTOCH != 0) {
    // Both heating tables are multiplied by the electron density before printing. The second block
    // also needs IRIE.
    const int e = electron_species();
    block<float>("STOCH HEAT", 1, [&](int i, int j) { return dens(i, j, e) * field_at(vok_cell_results.STOCHHT, i, j); });
    if (i2.IRIE != 0)
      block<float>("STOCH TOT", 1, [&](int i, int j) { return dens(i, j, e) * field_at(vok_cell_results.STOCHTOT, i, j); });
  }
}

// Decides whether species_blocks calls calcseb and splits each source into two blocks. The movie
// writer has its own copy of this test, so the two have to be changed together.
bool beam_on() {
  const Workjexi2& i2 = workjexi2;
  return i2.IEBEAM != 0 || i2.ISECONDARY != 0 || i2.IEBTHERFIELD != 0;
}

// Section 7, sputtering: the sources of the sputtered atoms (per species
// they make with in-flight excitation, else per sputter pair), the wall flux
// density, the density of the neutral atoms in flight and, with sputter
// heating, the heating of each species.
void sputter_blocks(int ns) {
  const Workjexi2& i2 = workjexi2;
  const Worksputter& sp = worksputter;
  const auto& SRC = worksputter.SPUTSRC;
  // The bound is tested first, so that ISPUTFLAG is not read past its end when there are more
  // species than it covers.
  const auto marked = [&](int k) { return k <= ISPECDIM && sp.ISPUTFLAG(k) != 0; };
  // The third index of SPUTSRC changes its meaning with this switch: a species number when it is
  // 1, otherwise the number of a sputter pair. The two loops therefore have different limits and
  // names.
  if (workkini2.ISPUTEXC_ON == 1) {
    for (int k = 1; k <= ns; ++k)
      if (marked(k))
        block<float>("SPS-" + std::string(species(k).view()), 1, [&](int i, int j) { return field_at(SRC, i, j, k); });
  } else {
    for (int k = 1; k <= std::clamp(i2.ISPUTSPECS, 0, ISPUTSPECDIM); ++k) {
      // Cuts or pads to exactly n characters, so that the parts of the name stay in fixed columns.
      const auto first = [](std::string_view v, std::size_t n) {
        std::string t(v.substr(0, std::min(n, v.size())));
        t.resize(n, ' ');
        return t;
      };
      // The parts add up to 2 + 5 + 1 + 4 + 1 + 1 = 14 characters, the full width of the name
      // field, as in "P-CU   -AR+ -W".
      const std::string name = "P-" + first(workjexc1.CSPUTSPEC(k).view(), 5) + "-" +
                               first(workjexc1.CSPUTION(k).view(), 4) + "-" + first(workjexc3.CSPUTMAT(k).view(), 1);
      block<float>(name, 1, [&](int i, int j) { return field_at(SRC, i, j, k); });
    }
  }
  block<float>("SPUT-SURF", 1, [&](int i, int j) { return field_at(sp.SPUTFLUXDEN, i, j); });
  for (int k = 1; k <= ns; ++k)
    if (marked(k) && workjexi1.ICHARGE(k) == 0)
      block<float>("SPF-" + std::string(species(k).view()), 1,
                   [&](int i, int j) { return field_at(worksputter.DENSPUT, i, j, k); });
  if (workkini2.ISPUTHEAT_ON != 1) return;
  // Runs over all species, not just the marked ones; those past ISPUTDIM get zeros, so there is
  // one block per species whatever the array size.
  for (int k = 1; k <= ns; ++k)
    block<float>("SPH-" + std::string(species(k).view()), 1,
                 [&](int i, int j) { return k <= ISPUTDIM ? field_at(sp.SPUTHEAT, i, j, k) : 0.0f; });
}

// Section 7: the species of the fluid kinetics.
void species_blocks() {
  const int ns = nspec();
  for (int k = 1; k <= ns; ++k) {
    // The entry named "M" gets no density block here and no source block further down.
    if (species(k) == "M") continue;
    // The cap keeps the mass inside its field: 100000.000 is exactly ten characters, and a larger
    // value would print as asterisks.
    const std::string mass = fformat("(F10.3)", std::min(workjexr6.SPMASS(k), 100000.0f));
    const float scale = workjexr1.SPSCALE(k);
    block<float>(std::string(species(k).view()) + "    ", 1, [&](int i, int j) { return dens(i, j, k) * scale; },
                 mass);
  }
  // The electrons' source: the production of the positive ions that the
  // kinetics call keeps.
  block<float>("E-SOURCE", 1, [&](int i, int j) { return field_at(workkinkept.PRODPOS, i, j); });
  // The densities of the ion Monte Carlo's species.
  if (workiivok2.IIVOK_ITER > 0)
    for (int L = 1; L <= std::clamp(workiivok2.ISPEC_IVOK, 0, ISPECDIM_IVOK); ++L)
      block<float>("ivok" + std::string(workiivok3.CSPEC_IVOK(L).view()), 1,
                   [&](int i, int j) { return workiivok4.DENS_IVOK(i, j, L); });
  if (workjexi2.ISPUTTER > 0) sputter_blocks(ns);
  const auto& S = workjexplot.SPSOURCE;
  for (int k = 1; k <= ns; ++k) {
    if (species(k) == "M" || workjexi1.IHVSPEC(k) != 0) continue;
    const std::string name(species(k).view());
    if (beam_on()) {
      // Has to precede both blocks, which read slot 0 of SPSOURCE; that slot is reused for each
      // species. Slot 0 is subtracted from the species' own slot, so the two printed parts add up
      // to it: 5 in slot k and 2 in slot 0 print as 3 and 2.
      calcseb(k);
      block<float>("S-" + name, 1, [&](int i, int j) { return field_at(S, i, j, k) - field_at(S, i, j, 0); }, name);
      block<float>("SEB-" + name, 1, [&](int i, int j) { return field_at(S, i, j, 0); }, name);
    } else {
      block<float>("S-" + name, 1, [&](int i, int j) { return field_at(S, i, j, k); }, name);
    }
  }
  if (beam_on()) block<float>("EB-ESORC", 1, [&](int i, int j) { return field_at(vok_cell_results.EBSRC, i, j); });
  // A separate loop after the beam blocks, because calcshv delivers its result in slot 0 as well.
  // A species for which found does not come back as 1 gets no block.
  if (workjexi2.IHVBEAM != 0 || workjexi10.IRADTRANS > 0)
    for (int k = 1; k <= ns; ++k) {
      if (species(k) == "M" || workjexi1.IHVSPEC(k) != 0) continue;
      int found = 0;
      calcshv(k, found);
      const std::string name(species(k).view());
      if (found == 1) block<float>("SHV-" + name, 1, [&](int i, int j) { return field_at(S, i, j, 0); }, name);
    }
}

void speed_block(std::string_view name, int ICH, int IDIR, int ISPEC) {
  // As the calls below show, ICH is 0 for neutrals, 1 for positive and -1 for negative ions, IDIR
  // is 1 for r and 2 for z, and ISPEC 0 stands for the whole group instead of one species.
  calcspeed(XMOMFLUX, ICH, IDIR, ISPEC);
  block<float>(name, 1, [&](int i, int j) { return field_at(XMOMFLUX, i, j); });
}

// Section 8: power and transport.
void power_transport() {
  const Workjexi2& i2 = workjexi2;
  const auto& p = workjexfields;
  const int ns = nspec(), e = electron_species();
  block<float>("POW-TOT", 1, [&](int i, int j) { return field_at(workjexr2.POWPLOT, i, j); });
  block<float>("POW-RF", 1, [&](int i, int j) { return static_cast<float>(rf_power_all(i, j)); });
  block<float>("POW-RF-E", 1, [&](int i, int j) { return static_cast<float>(rf_power_electrons(i, j)); });
  // A run with the particle modules but without the kinetics ends here, after the three power
  // blocks.
  if (i2.IKINETICS != 1) return;
  if (i2.ITARSEL == 0 && i2.IRIE == 0 && i2.IMICW == 0)
    block<float>("POW-DC-E", 1, [&](int i, int j) { return static_cast<float>(field_at(workglobal.PESAVE, i, j)); });
  block<float>("P-POT", 2, [&](int i, int j) { return field_at(workcfdiag.POTEN, i, j); });
  block<float>("RHO", 2, net_charge_density);
  block<float>("E FLUX-Z", 1, [&](int i, int j) { return field_at(workcfdiag.EFLUXZ, i, j); });
  block<float>("E FLUX-R", 1, [&](int i, int j) { return field_at(workcfdiag.EFLUXR, i, j); });
  // IWFLUX works in levels: above 0 it gives the group speeds and net currents, and exactly 2 adds
  // two blocks for each positive ion. The neutral speeds also need NMOM.
  if (i2.IWFLUX > 0) {
    if (i2.NMOM > 0) {
      speed_block("VR-NEUTRAL", 0, 1, 0);
      speed_block("VZ-NEUTRAL", 0, 2, 0);
    }
    speed_block("VR-ION+", 1, 1, 0);
    speed_block("VZ-ION+", 1, 2, 0);
    if (i2.IWFLUX == 2)
      for (int k = 1; k <= ns; ++k)
        if (workjexi1.ICHARGE(k) > 0) {
          const std::string name(species(k).view());
          speed_block("VR-" + name, 1, 1, k);
          speed_block("VZ-" + name, 1, 2, k);
        }
    speed_block("VR-ION-", -1, 1, 0);
    speed_block("VZ-ION-", -1, 2, 0);
    block<float>("JZ-NET", 1, [&](int i, int j) { return field_at(workglobal.JZAVE, i, j); });
    block<float>("JR-NET", 1, [&](int i, int j) { return field_at(workglobal.JRAVE, i, j); });
  }
  // ISHEATH is the switch and also the first iteration with sheath data.
  if (i2.ISHEATH != 0 && i2.ITER >= i2.ISHEATH) {
    // Cells off the plasma-wall list (boundary node 0) show no sheath.
    const auto at_wall = [&](const auto& table, int i, int j) {
      // The node number is the index into the wall tables, so it has to be tested before the
      // lookup.
      const int n = field_at(p.IBNDNODE, i, j);
      return n == 0 ? 0.0f : table(n);
    };
    block<float>("SPOT-MAX", 1, [&](int i, int j) { return at_wall(workcffields.SPOTMAX, i, j); });
    block<float>("STHICK-AVE", 1, [&](int i, int j) { return at_wall(workcffields.STHKAVE, i, j); });
  }
  if (i2.IERG > 0 && i2.IMOM > 0)
    for (int k = 1; k <= ns; ++k)
      if (workjexi1.ICHARGE(k) != 0 && k != e)
        block<float>("T-" + std::string(species(k).view()), 1,
                     [&](int i, int j) { return static_cast<float>(field_at(workcfgas.TSPEC, i, j, k)); });
  if (i2.NERG > 0 && i2.NMOM > 0)
    block<double>("TG-AVE", 2, [&](int i, int j) { return field_at(workchemd3.TGASN, i, j); });
  // Mass fluxes and the total density of the ions.
  const auto ion = [&](int k) { return k != e && workjexi1.ICHARGE(k) != 0; };
  for (int dir = 1; dir <= 2; ++dir) {
    const auto& F = dir == 1 ? workkinkept.FLUXRAVE : workkinkept.FLUXZAVE;
    // Sums mass times flux over the ions of either sign. A mass of 40 and a flux of 1e16 add
    // 1.67e-24 * 40 * 1e16 = 6.68e-7. The sign follows the direction of the flux, not the charge.
    block<float>(dir == 1 ? "I MFLUX-R" : "I MFLUX-Z", 1, [&](int i, int j) {
      float sum = 0.0f;
      for (int k = 1; k <= ns; ++k)
        if (ion(k)) sum += (1.67E-24f * workjexr6.SPMASS(k)) * static_cast<float>(field_at(F, i, j, k));
      return sum;
    });
  }
  // A count of particles, not of charge: negative ions add to the sum just as positive ones do.
  block<float>("ION-TOT", 1, [&](int i, int j) {
    float sum = 0.0f;
    for (int k = 1; k <= ns; ++k)
      if (ion(k)) sum += dens(i, j, k);
    return sum;
  });
}

// The full-wave fields and their harmonics at each driving frequency, the
// frequency in MHz rounded up in the block names ("BT_FT_014" at 13.56 MHz).
void full_wave_fields() {
  const auto& d = work_maxwelldp1;
  block<double>("BTHETA", 2, [&](int i, int j) { return field_at(d.BTHETA_MAXWELL, i, j); });
  block<double>("ERM", 2, [&](int i, int j) { return field_at(d.E1_MAXWELL, i, j); });
  block<double>("EZM", 2, [&](int i, int j) { return field_at(d.E2_MAXWELL, i, j); });
  for (int k = 1; k <= std::clamp(work_maxwellcur.IFREQ_UNIQUE, 0, IFREQUNIQUEDIM); ++k) {
    // The factor just below 1 keeps a whole number of MHz from moving up: 2 MHz becomes 1.99998,
    // is cut to 1 and gives 2, while 13.56 gives 14. Frequencies within the same MHz step, such as
    // 13.2 and 13.56, end up with the same block names.
    const double mhz = work_maxwellcur.FREQ_UNIQUE(k) * static_cast<double>(0.99999f) / 1.0e6;
    const int m = std::clamp(static_cast<int>(mhz) + 1, 0, 999);
    const std::string ddd = fformat("(I3.3)", m);
    const auto harmonic = [&](const std::string& name, const auto& a) {
      block<double>(name + ddd, 2, [&](int i, int j) { return field_at(a, i, j, k); });
    };
    harmonic("BT_FT_", d.BTHETA_AMP);
    harmonic("BT_PHASE_", d.BTHETA_PHASE);
    harmonic("ERM_FT_", d.E1_AMP);
    harmonic("ERM_PHASE_", d.E1_PHASE);
    harmonic("EZM_FT_", d.E2_AMP);
    harmonic("EZM_PHASE_", d.E2_PHASE);
  }
}

// The sheath over one RF cycle at the middle of the wafer.
void sheath_tail() {
  const Workjexi2& i2 = workjexi2;
  write_fmt(kUnit, "(A14)", FString<14>("*"));
  write_fmt(kUnit, "(5I5)", i2.ITRF);
  std::vector<float> R;
  // Midpoints of equal parts of the cycle, as fractions of it: with ITRF = 4 they are 0.125,
  // 0.375, 0.625 and 0.875.
  for (int k = 1; k <= i2.ITRF; ++k)
    R.push_back((static_cast<float>(k) - 0.5f) / static_cast<float>(i2.ITRF));
  write_fmt(kUnit, "(1P,5E15.4)", std::span<const float>(R));
  // A wafer index below 1 gives zeros, so the tail keeps its length and layout.
  const int w = i2.IWAFER_MID;
  for (const bool pot : {true, false}) {
    write_fmt(kUnit, "(A14)", FString<14>(pot ? "SHEATH-POT" : "SHEATH-THK"));
    std::vector<float> v;
    for (int k = 1; k <= i2.ITRF; ++k)
      v.push_back(w >= 1 ? (pot ? workcffields.SHEATHPOTW(w, k) : workcffields.SHEATHTHKW(w, k)) : 0.0f);
    write_fmt(kUnit, "(1P,5E15.4)", std::span<const float>(v));
  }
}

}  // namespace

void write70(int IWSOURCE) {
  trace_call("write70");
  const Workjexi2& i2 = workjexi2;
  const PlotRange cells = plot_cell_range();
  // The radial count is written with a minus sign, which a reader has to take off again.
  write_fmt(kUnit, "(5I5)", -workjexi1.IRBINS, workjexi1.IZBINS, i2.ITER);
  write_fmt(kUnit, "(5I5)", i2.IRMIN, i2.IRMAX, i2.IZMIN, i2.IZMAX);
  write_fmt(kUnit, "(1P,5E15.4)", workjexr4.RADIUS, workjexr4.HEIGHT);
  {
    std::vector<std::int32_t> m;
    for (int j = cells.jlo; j <= cells.jhi; ++j)
      for (int i = cells.ilo; i <= cells.ihi; ++i) m.push_back(field_at(workjexi3.IMESHM, i, j));
    // Forty numbers to a line, two columns each with no separator. Values of 10 or more touch
    // their neighbours, and one above 99 would print as asterisks.
    write_fmt(kUnit, "(40I2)", std::span<const std::int32_t>(m));
  }
  if (i2.IAEROSOL > 0 && i2.ITER >= i2.IAEROSOL) aerosol_subs(8);

  const bool rf = i2.ITARSEL == 1 || i2.IMICW == 1;
  const bool particles = std::abs(workjexi4.IVOK) == 1;
  const bool kin = i2.IKINETICS == 1;
  rf_fields();
  static_field();
  // An RF run with particles but no kinetics writes SIGMA twice, here with code 2 and below with
  // code 1; the code tells the two apart.
  if (rf && i2.IKINETICS == 0) block<float>("SIGMA", 2, [&](int i, int j) { return field_at(worktarselr1.SIGMAP, i, j); });
  if (particles || kin) {
    block<float>("SIGMA", 1, [&](int i, int j) { return field_at(worktarselr1.SIGMAP, i, j); });
    block<double>("EAMB-R", 2, [&](int i, int j) { return field_at(workkinkept.EFRLAST, i, j); });
    block<double>("EAMB-Z", 2, [&](int i, int j) { return field_at(workkinkept.EFZLAST, i, j); });
    // Fills EFTOT, so it has to run before the block that prints it.
    calc_eftot();
    block<float>("EF-TOT", 2, [&](int i, int j) { return field_at(workjexplot.EFTOT, i, j); });
  }
  if (rf) {
    // Without an electron species the magnitude block is all zeros, and the density is not read at
    // an invalid index.
    const int e = electron_species();
    block<float>("J-TH(MAG)", 1,
                 [&](int i, int j) { return field_at(worktarselr1.JMCNE, i, j) * (e >= 1 ? dens(i, j, e) : 0.0f); });
    block<float>("J-TH(PHA)", 1, [&](int i, int j) { return field_at(worktarselr1.JMCPH, i, j); });
  }
  if (particles) electron_module(IWSOURCE);
  if (kin) species_blocks();
  if (kin || particles) power_transport();
  if (i2.IMAXWELL > 0 && i2.IWMAXWELL == 1) full_wave_fields();

  // With no wafer material the file ends after the two-dimensional blocks, without the "*" line
  // that starts the wafer profiles.
  if (i2.IWAFERMAT == 0) return;
  header("*", 1);
  write1d(kUnit, 0);
  // The sign of IRIE does not matter for the start: both 5 and -5 allow the tail from iteration 5,
  // provided that the sheath module has started as well.
  if (i2.IRIE != 0 && i2.ITER >= std::abs(i2.IRIE) && i2.ISHEATH > 0 && i2.ITER >= i2.ISHEATH) sheath_tail();
}

}  // namespace duvo
