// The resonance-radiation transport driver. For every radiating transition it
// sets up the lines (isotopes and appended hyperfine components), their
// broadening partners, foreign absorbers and quenching reactions, builds the
// profile tables, and follows photons launched from the excited-state
// densities through null-collision flights, absorptions and re-emissions
// until they leave through a wall, are quenched or are absorbed by a foreign
// gas. The trapped lifetimes averaged over calls replace the rate
// coefficients of the radiative-decay reactions; the photon track lengths
// give the densities of the photon species.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chem/heavy_species.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "common/units.h"
#include "heavy_mc/pcmc.h"
#include "potential_arrays.h"
#include "radiation/rad_common.h"
#include "radiation/radiation.h"
#include "rates/random_streams.h"
#include "services/mat_area.h"
#include "state_registry.h"
#include "workjexc1.h"
#include "workjexc2.h"
#include "workjexc8.h"
#include "workjexd1.h"
#include "workjexd8.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr6.h"
#include "workjexr8.h"
#include "workkin.h"
#include "workrad.h"
#include "workpcmc.h"
#include "workservices.h"
#include "surface/photon_sources_surface.h"
#include "common/constants.h"

namespace duvo {

namespace {

// Pi is rounded to single precision before it is widened, so it differs from the double value from
// about the eighth digit on.
constexpr double kPiFlight = static_cast<double>(3.14159265f);
constexpr double kXDensRadMin = 1000.0;  // smallest upper-state density that launches photons (cm^-3)
constexpr const char* kSpectrumFile = "radspectrum_tec.pdt";
constexpr int kSpectrumUnit = 42;

// The length is tested first, so a blank or one-letter name is not indexed past its end.
bool is_photon_species(int s) {
  const std::string_view n = workjexc1.SPNAME(s).view();
  return n.size() >= 2 && n[0] == 'H' && n[1] == 'V';
}
// Densities of species whose names start with HV are stored divided by 1e20, the others as they
// are; the driver applies this when it turns track lengths into densities.
double density_scale(int s) { return is_photon_species(s) ? 1e20 : 1.0; }

// A name given for a level: blank or unset names count as blank.
std::string level_name(const FString<10>& n) { return n.is_unset() ? std::string() : std::string(n.trimmed()); }

// Also limited by kRadReactions, the cap on the quenching list of a line; a negative IRNUM gives 0
// and the reaction loops do nothing.
int reaction_count() { return std::clamp(workjexi2.IRNUM, 0, std::min(ISIFTRDIM, kRadReactions)); }

// Does not return, so set_isotope_lines can use the reaction number after its zero test without
// another check.
[[noreturn]] void missing_reaction(int t, int k) {
  const Workrad& w = workrad;
  stop_with_message(Sink::TerminalFirst,
                    format_lines("(/,1X,'***** ERROR *****',/,5X,'In Radiation Transport Module for Transition = ',I3,"
                                 "', Isotope=',I3,',',/,5X,'did not find reaction for CUP=',A10,', CLOW=',A10,'.',/)",
                                 t, k, w.CUPLINE(k, t), w.CLOLINE(k, t)));
}

}  // namespace

// Scans in mechanism order and the first match wins. IRXSPEC holds reactants in slots 1 to 5 and
// products from slot 6 on.
int radiative_decay_reaction(const FString<10>& upper, const FString<10>& lower) {
  const Workjexi1& i1 = workjexi1;
  const bool any_lower = level_name(lower) == "-";
  for (int r = 1; r <= reaction_count(); ++r) {
    if (i1.NRXREAC(r) != 1) continue;
    const int up = i1.IRXSPEC(1, r);
    if (up < 1 || up > ISPECDIM || workjexc1.SPNAME(up) != upper) continue;
    if (any_lower) return r;
    const int lo = i1.IRXSPEC(6, r);
    // NRXPEND is the last product slot in use, so 6 means exactly one product.
    if (i1.NRXPEND(r) == 6 && lo >= 1 && lo <= ISPECDIM && workjexc1.SPNAME(lo) == lower) return r;
  }
  return 0;
}

namespace {

// The isotope lines of transition t and their radiative reactions.
void set_isotope_lines(int t, int& m) {
  // The caller's m runs through the flat isotope lists and is carried from one transition to the
  // next, so transitions must be set up in ascending order. With 2 isotopes in transition 1 and 3
  // in transition 2, the second call reads entries 3 to 5.
  Workrad& w = workrad;
  w.NHFSLINES(t) = 0;
  // A transition given with no isotopes still has one line and uses up one entry of the lists.
  w.NISOCUR = std::max(1, workjexi10.INOISOTOPES(t));
  for (int k = 1; k <= w.NISOCUR; ++k, ++m) {
    w.CUPLINE(k, t) = workjexc8.CUP(m);
    w.CLOLINE(k, t) = workjexc8.CLO(m);
    w.XTNATLINE(k, t) = workjexd8.XTNATURAL(m);
    w.G2G1LINE(k, t) = workjexd8.G2G1_RAD(m);
    w.XFSHIFTLINE(k, t) = workjexd8.XFREQSHIFT(m);
    w.ILINEHFS(k, t) = workjexi10.INOHFS(m);
    w.IRADREACT(k) = 0;
    w.IPARENT(k) = 0;
  }
  for (int k = 1; k <= w.NISOCUR; ++k) {
    const int r = radiative_decay_reaction(w.CUPLINE(k, t), w.CLOLINE(k, t));
    if (r == 0) missing_reaction(t, k);
    const int up = workjexi1.IRXSPEC(1, r);
    // Without a lower level there is no rate coefficient to replace (IRADREACT 0), rad::density
    // returns 1 for species 0, and the mass has to come from the upper level.
    if (level_name(w.CLOLINE(k, t)) == "-") {
      w.IRADREACT(k) = 0;
      w.ILOWERLINE(k) = 0;
      w.XMASSLINE(k) = static_cast<double>(workjexr6.SPMASS(up)) * constants::AMU;
    } else {
      const int lo = workjexi1.IRXSPEC(6, r);
      w.IRADREACT(k) = r;
      w.ILOWERLINE(k) = lo;
      w.XMASSLINE(k) = static_cast<double>(workjexr6.SPMASS(lo)) * constants::AMU;
    }
    w.IUPPERLINE(k) = up;
    // 3e17 is the speed of light in nm/s, so a centre wavelength of 300 nm gives 1e15 Hz, to which
    // the isotope's shift is added.
    w.XNU0(k) = 3e17 / workjexd8.XCENTERWAVE(t) + w.XFSHIFTLINE(k, t);
    w.ARAD(k) = static_cast<float>(1.0 / w.XTNATLINE(k, t));
    w.G2G1(k) = w.G2G1LINE(k, t);
  }
}

// Hyperfine components appended behind the isotopes.
void append_hyperfine_lines(int t, int& q) {
  Workrad& w = workrad;
  for (int k = 1; k <= w.NISOCUR; ++k) {
    const int n = w.ILINEHFS(k, t);
    // An isotope with at most one component stays a line of its own and takes no entry from
    // XFREQHFS.
    if (n <= 1) continue;
    for (int c = 0; c < n; ++c) {
      ++q;
      const int L = w.NISOCUR + w.NHFSLINES(t) + c + 1;
      w.ILOWERLINE(L) = w.ILOWERLINE(k);
      w.IUPPERLINE(L) = w.IUPPERLINE(k);
      w.ARAD(L) = w.ARAD(k);
      w.XMASSLINE(L) = w.XMASSLINE(k);
      w.G2G1(L) = w.G2G1(k);
      w.CUPLINE(L, t) = w.CUPLINE(k, t);
      w.CLOLINE(L, t) = w.CLOLINE(k, t);
      w.XTNATLINE(L, t) = w.XTNATLINE(k, t);
      // Must stay below 2, since set_partners skips lines with 2 or more as split isotopes.
      w.ILINEHFS(L, t) = 1;
      w.IPARENT(L) = k;
      w.IRADREACT(L) = w.IRADREACT(k);
      // The component's shift counts from the centre of the transition; the parent isotope's own
      // shift is not added.
      w.XNU0(L) = 3e17 / workjexd8.XCENTERWAVE(t) + workjexd8.XFREQHFS(q);
    }
    // Raised only after the inner loop, because L is computed from the count before this isotope;
    // raising it inside would leave gaps in the numbering.
    w.NHFSLINES(t) += n;
  }
}

// Broadening partners, foreign absorbers, quenching reactions.
void set_partners(int t) {
  Workrad& w = workrad;
  w.NBROAD = 0;
  // Partners are looked for among the first kRadPartners species only; a name not found there adds
  // no broadening.
  const int first25 = std::min(std::clamp(workjexi4.ISNUM, 0, ISPECDIM), kRadPartners);
  const auto add_partner = [&](const FString<10>& name, double k) {
    for (int s = 1; s <= first25; ++s)
      if (workjexc1.SPNAME(s) == name) {
        // A species named in both lists gets two entries, and their contributions add up in
        // broadening_frequency.
        w.IBROAD(++w.NBROAD) = s;
        w.XKBROAD(w.NBROAD) = k;
        return;
      }
  };
  for (int m = 1; m <= workjexi10.IFOREIGN; ++m) add_partner(workjexc8.FOREIGNSPECIES(m), workjexd8.XKRADCOL(m));
  for (int m = 1; m <= workjexi10.ISAME; ++m) add_partner(workjexc8.SAMESPECIES(m), workjexd8.XKSAMECOL(m));

  w.NABSORB = 0;
  const int ns = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);
  for (int m = 1; m <= std::min(workjexi10.IFOREIGN_ABSORB, kRadAbsorbers); ++m) {
    // Each absorber belongs to one transition, so the list is rebuilt for every transition.
    if (workjexi10.IFOREIGN_ABSORB_IHV(m) != t) continue;
    int s = 0;
    for (int k = 1; k <= ns; ++k)
      if (workjexc1.SPNAME(k) == workjexc8.FOREIGNSPECIES_ABSORB(m)) s = k;
    // An absorber whose name is not in the mechanism keeps species 0: it is counted, but the sum
    // below passes over it.
    ++w.NABSORB;
    w.IABSORB(w.NABSORB) = m;
    w.IABSSPEC(w.NABSORB) = s;
  }
  // The tiny floor keeps the ratio XKFOREIGN / XKFMAX defined in run_line when the absorbers have
  // no density anywhere.
  w.XKFMAX = 1e-30;
  if (w.NABSORB > 0)
    for (int j = 1; j <= rad::nz(); ++j)
      for (int i = 1; i <= rad::nr(); ++i) {
        // Total foreign absorption coefficient of the cell, the sum of cross section times
        // density. XKFMAX is its maximum over the mesh, so the local share of it never exceeds 1.
        // Without absorbers XKFOREIGN keeps old values, which is why run_line tests NABSORB before
        // reading it.
        double k = 0.0;
        for (int a = 1; a <= w.NABSORB; ++a)
          if (w.IABSSPEC(a) > 0)
            k += static_cast<double>(workjexr8.FOREIGNSPECIES_ABSORBXS(w.IABSORB(a))) *
                 rad::density(i, j, w.IABSSPEC(a));
        w.XKFOREIGN(i, j, 1) = k;
        w.XKFMAX = std::max(w.XKFMAX, k);
      }

  // A quenching reaction has the line's upper level among its reactants and its lower level among
  // its products, and is not the radiative decay itself. Split isotopes are skipped, since their
  // components carry the lists.
  for (int k = 1; k <= rad::line_count(t); ++k) {
    if (w.ILINEHFS(k, t) >= 2) continue;
    w.NQUENCH(k) = 0;
    const int iso = k > w.NISOCUR ? w.IPARENT(k) : k;
    for (int r = 1; r <= reaction_count(); ++r) {
      const Workjexi1& i1 = workjexi1;
      if (r == w.IRADREACT(iso) || i1.NRXREAC(r) < 1 || i1.NRXPEND(r) < 6) continue;
      bool up = false;
      for (int s = 1; s <= std::min(i1.NRXREAC(r), 5); ++s) {
        const int sp = i1.IRXSPEC(s, r);
        up = up || (sp >= 1 && workjexc1.SPNAME(sp) == w.CUPLINE(k, t));
      }
      if (!up) continue;
      for (int s = 6; s <= std::min(i1.NRXPEND(r), 10); ++s) {
        const int sp = i1.IRXSPEC(s, r);
        if (sp >= 1 && workjexc1.SPNAME(sp) == w.CLOLINE(k, t)) {
          // Entries beyond kRadReactions are dropped. The break counts a reaction once even if the
          // lower level appears twice among its products.
          if (w.NQUENCH(k) < kRadReactions) w.IQUENCH(++w.NQUENCH(k), k) = r;
          break;
        }
      }
    }
  }
}

// Mesh geometry of the flights.
struct FlightMesh {
  double dr{}, dz{};
  int nr{}, nz{};
  bool cartesian{};
  bool reflect{};
  double depth{};
  // Cap on one flight leg, twice the diagonal of RADIUS and HEIGHT: 3 and 4 give 10. It bounds the
  // number of steps when absorption is almost nil.
  double max_path{};
};

// Turns a zero-based cell coordinate into a 1-based index: 2.7 gives 3. Values below 0 give 1 and
// values past the end give n, so a photon beyond the mesh is judged by the edge cell.
int tally_index(double q, int n) { return q > -1.0 ? std::clamp(1 + static_cast<int>(q), 1, std::max(n, 1)) : 1; }

// Position, unit direction and r, the coordinate along the mesh's first index: x in Cartesian
// runs, the distance from the axis otherwise. Code that sets x or y must set r too.
struct Photon {
  double x{}, y{}, z{}, dx{}, dy{}, dz{};
  double r{};
};

// Moves the photon by s; false when it left through a depth face.
bool move(Photon& p, double s, const FlightMesh& m) {
  p.x += s * p.dx;
  p.y += s * p.dy;
  p.z += s * p.dz;
  if (m.cartesian) {
    // Mirror at the symmetry plane: a photon at x = -0.2 continues from 0.2 with dx reversed.
    // Without the reversal the next step would carry it back across the plane.
    if (m.reflect && p.x < 0.0) {
      p.x = -p.x;
      p.dx = -p.dx;
    }
    p.r = p.x;
  } else {
    // In cylindrical runs the flight is a straight line in x, y and z, so passing near the axis
    // needs no special case.
    p.r = std::sqrt(p.x * p.x + p.y * p.y);
  }
  return true;
}

// Uses the same rounding as wall_cell in the escape sums, so the wall cell that stops the flight
// is also the one that receives the flux. The factor 0.9999 keeps a point lying exactly on a
// cell's upper edge in that cell.
bool in_wall(const Photon& p, const FlightMesh& m) {
  const int i = tally_index(0.9999 * p.r / m.dr, m.nr), j = tally_index(0.9999 * p.z / m.dz, m.nz);
  return workjexi3.IMESHM(i, j) != 0;
}

// Only Cartesian runs have depth faces. A photon lost through one ends without entering the escape
// sums.
bool through_depth(const Photon& p, const FlightMesh& m) { return m.cartesian && (p.y <= 0.0 || p.y >= m.depth); }

// The launch point of a photon in cell (i0, j0), uniform over the cell (and
// over the depth, or the azimuth).
Photon launch_point(int i0, int j0, const FlightMesh& m) {
  Photon p;
  // Cells are centred on mesh points: i0 = 3 with dr = 0.5 gives r0 between 0.75 and 1.25. For i0
  // = 1 it can be negative, down to -dr / 2.
  const double r0 = (i0 - 1) * m.dr + (0.5 - static_cast<double>(rnunf1(73))) * m.dr;
  p.z = (j0 - 1) * m.dz + (0.5 - static_cast<double>(rnunf1(74))) * m.dz;
  if (m.cartesian) {
    p.x = r0;
    p.y = m.depth * static_cast<double>(rnunf1(99));
    p.r = p.x;
  } else {
    const double phi = 2.0 * kPiFlight * static_cast<double>(rnunf1(72));
    p.x = r0 * std::cos(phi);
    p.y = r0 * std::sin(phi);
    // A negative r0 is the point on the opposite side of the axis, so its distance is the absolute
    // value.
    p.r = std::abs(r0);
  }
  return p;
}

// An isotropic direction of emission.
void emit_direction(Photon& p) {
  // A cosine uniform in -1 to 1 gives equal solid angles equal chances. The max below guards the
  // root against a slightly negative argument from rounding.
  const double mu = 2.0 * static_cast<double>(rnunf1(75)) - 1.0;
  const double s = std::sqrt(std::max(0.0, 1.0 - mu * mu));
  const double psi = 2.0 * kPiFlight * static_cast<double>(rnunf1(76));
  p.dx = s * std::cos(psi);
  p.dy = s * std::sin(psi);
  p.dz = mu;
}

// The profiles of the nl lines of transition t at frequency nu in cell
// (ci, cj), kept in XPROFNU and XPROFNU0; returns the majorant of their
// absorption.
double line_profiles(int t, int nl, int ci, int cj, double nu) {
  Workrad& w = workrad;
  double kmaj = 0.0;
  for (int l = 1; l <= nl; ++l) {
    if (!rad::carries_table(l, t)) continue;
    const LineProfile pr = voight_interp(l, ci, cj, nu);
    w.XPROFNU(l) = pr.PROF;
    w.XPROFNU0(l) = pr.PROF0;
    // voight_interp returns zeros in a cell without a Doppler width, so such a line adds nothing.
    // Otherwise the largest line-centre coefficient on the mesh is scaled by the profile at nu
    // relative to the centre.
    if (pr.PROF0 > 0.0) kmaj += w.XKAPMAX(l) * pr.PROF / pr.PROF0;
  }
  return kmaj;
}

// Sums of one line: escaped weight, and escaped weight times the time spent in excited states. The
// flag tells a line that launched nothing from one whose photons did not escape.
struct LineSums {
  double esc{}, wtau{};
  bool launched{};
};

// The photons of line k of transition t.
LineSums run_line(int t, int k0, bool stats, const FlightMesh& m) {
  // Each photon goes through an outer loop of emissions and an inner loop of flight legs. The
  // weight is fixed at launch; absorptions only add dwell time. Only photons reaching a wall enter
  // the sums, through rad_leave_system, so the lifetime is an average over escaped photons.
  Workrad& w = workrad;
  LineSums out;
  // rad_leave_system adds to this shared sum, so it must be cleared for each line before any
  // photon flies; it is copied into the result at the end.
  w.SUMWTAU = 0.0;
  const int nl = rad::line_count(t);
  const bool hyperfine = k0 > w.NISOCUR;
  const double hfs0 = rad::line_weight(k0);
  auto& TALLY = workradtrap.RADTRAP;
  const int nmin = workjexi10.NUMPHOTONS_MIN, nmax = workjexi10.NUMPHOTONS_MAX;
  const double lmin = std::log(static_cast<double>(w.XNUPMIN(k0)));
  const double lmax = std::log(static_cast<double>(w.XNUPMAX(k0)));
  for (int j0 = 1; j0 <= m.nz; ++j0)
    for (int i0 = 1; i0 <= m.nr; ++i0) {
      if (workjexi1.IPLASMA(i0, j0) != 1) continue;
      const double nu_up = rad::density(i0, j0, w.IUPPERLINE(k0));
      if (nu_up < kXDensRadMin) continue;
      const double v = hfs0 * nu_up;
      // Every launching cell gets the largest count when all densities agree.
      int N = nmax;
      // The count is interpolated in the logarithm of the density. With 100 to 1000 photons for
      // 1e8 to 1e12 cm^-3, a cell at 1e10 lies halfway and launches about 550.
      if (lmax > lmin)
        N = static_cast<int>(static_cast<float>(nmin) + static_cast<float>((std::log(v) - lmin) * (nmax - nmin) / (lmax - lmin)));
      if (N <= 0) continue;
      w.NLAUNCHED(k0, t) += N;
      out.launched = true;
      const double V = static_cast<double>(workjexr2.VOLC(i0, j0));
      for (int n = 0; n < N; ++n) {
        int k = k0;
        // k is passed by reference and can come back as another component. The launches are booked
        // under k0, but the escape under the k the photon has when it leaves.
        if (hyperfine) hfsrandom(i0, j0, k, t);
        // The frequency is drawn evenly over the line's band, not from the profile; the weight
        // makes up for it with the profile's value.
        double nu = w.XNU0(k) + (0.5 - static_cast<double>(rnunf1(71))) * w.XFSPAN(k);
        Photon p = launch_point(i0, j0, m);
        int ci = i0, cj = j0;  // cell of the last emission
        double wt = 0.0, tau = 0.0, wtau = 0.0;
        bool first = true;
        for (;;) {
          // Emission: a direction, and the line profiles at the frequency.
          emit_direction(p);
          double kmaj = line_profiles(t, nl, ci, cj, nu);
          if (kmaj == 0.0) {
            // A photon with no absorption at launch is dropped, though it still counts in N. After
            // a re-emission it must fly on, so a tiny coefficient keeps the path length finite and
            // max_path cuts it.
            if (first) break;
            kmaj = 1e-35;
          }
          if (first) {
            // Profile per Hz times the width of one table step in Hz, times the excited atoms each
            // of the N photons stands for. A factor common to all weights would cancel in the
            // lifetime, but not in the fluxes and densities.
            wt = w.DXVOIGT * w.XPROFNU(k) * w.DOPW(i0, j0, k) * nu_up * V / N;
            if (hyperfine) wt *= hfs0;
            // Dwell time in the excited state, exponential with mean 1 / ARAD: a draw of 0.5 with
            // ARAD = 1e8 gives 6.9e-9 s.
            tau = -std::log(static_cast<double>(rnunf1(77))) / static_cast<double>(w.ARAD(k));
            wtau = wt * tau;
            first = false;
          }
          // Flights until a real event.
          bool ended = false, escaped = false;
          // One pass is one leg. A null collision continues here with direction, frequency and
          // profiles unchanged, while a real absorption breaks out to a new emission.
          for (;;) {
            const double d = std::min(-std::log(static_cast<double>(rnunf1(78))) / (w.XKFMAX + kmaj), m.max_path);
            // Steps of half the smaller cell side let the track be shared out among the cells it
            // crosses. For dr = 0.2 and dz = 0.1, h is 0.05, and a leg of 0.23 takes 4 steps and a
            // rest of 0.03.
            const double h = 0.5 * std::min(m.dr, m.dz);
            const long nsteps = static_cast<long>(d / h);
            const double rest = std::max(0.0, d - static_cast<double>(nsteps) * h);
            int ti = 1, tj = 1;
            // Besides booking track length, this sets ti and tj, the nearest mesh point, which the
            // collision tests below use as the place of the event. The remainder must therefore be
            // tallied even when it is short.
            const auto tally = [&](double len) {
              ti = tally_index(0.5 + 0.9999 * p.r / m.dr, m.nr);
              tj = tally_index(0.5 + 0.9999 * p.z / m.dz, m.nz);
              if (ti <= IMESHRDIM && tj <= IMESHZDIM)
                TALLY(ti, tj, t) += workjexi1.IPLASMA(ti, tj) * std::abs(wt) * len / tau;
            };
            for (long st = 0; st < nsteps && !ended; ++st) {
              move(p, h, m);
              tally(h);
              if (in_wall(p, m)) {
                escaped = ended = true;
              } else if (through_depth(p, m)) {
                ended = true;
              }
            }
            if (!ended) {
              move(p, rest, m);
              if (in_wall(p, m)) {
                escaped = ended = true;
              } else if (through_depth(p, m)) {
                ended = true;
              } else {
                tally(rest);
              }
            }
            if (ended) break;
            // Foreign absorption.
            if (w.NABSORB > 0 && static_cast<double>(rnunf1(97)) <= w.XKFMAX / (kmaj + w.XKFMAX) &&
                static_cast<double>(rnunf1(98)) <= w.XKFOREIGN(ti, tj, 1) / w.XKFMAX) {
              // Two draws decide this: whether the collision is a foreign candidate, and whether
              // the local gas accepts it. With kmaj = 4, XKFMAX = 1 and a local coefficient of 0.5
              // the chance is 0.2 times 0.5, or 0.1.
              ended = true;
              w.WABSFOREIGN += wt;
              break;
            }
            // Line absorption or a null collision.
            const double lambda = 3e10 / nu;
            // Absorption coefficient with the lower-level densities at the collision point but the
            // profiles of the cell of last emission, the same ones that went into kmaj.
            double kappa = 0.0;
            for (int l = 1; l <= nl; ++l) {
              if (!rad::carries_table(l, t)) continue;
              kappa += w.G2G1(l) * lambda * lambda * static_cast<double>(w.ARAD(l)) * w.XPROFNU(l) *
                       rad::density(ti, tj, w.ILOWERLINE(l)) / (8.0 * kPiFlight) * rad::line_weight(l);
            }
            // Accepted with probability kappa / kmaj; otherwise the collision is null and the
            // photon flies on.
            if (kappa / kmaj < static_cast<double>(rnunf1(86))) continue;
            // A real absorption.
            ++w.NABSORPTIONS;
            w.WABSLINE += wt;
            // Drawn before xnewfreq, which takes this dwell time as an argument.
            tau = -std::log(static_cast<double>(rnunf1(84))) / static_cast<double>(w.ARAD(k));
            wtau += wt * tau;
            k = ifindisotope(nu, ti, tj, t);
            // No line was chosen as the absorber, so the photon ends and counts neither as escaped
            // nor in the time sum.
            if (k == 0) {
              ended = true;
              break;
            }
            if (k > w.NISOCUR) hfsrandom(ti, tj, k, t);
            nu = xnewfreq(nu, k, ti, tj, tau);
            if (iquenching(ti, tj, k) == 1) {
              ended = true;
              break;
            }
            // The next emission starts in this cell, so line_profiles evaluates the profiles
            // afresh here.
            ci = ti;
            cj = tj;
            break;  // re-emission from this point
          }
          if (escaped) {
            // Has to come before the statistics call, which needs the flux it returns.
            const float F = rad_leave_system(nu, wtau, out.esc, wt, t, k, p.r, p.z);
            if (workjexi2.IPHOTO_GAMMA == 1) fluxphoton_gammasub(wt, k, p.r, p.z);
            if (stats)
              fluxstats_photon(p.x, p.y, p.z, static_cast<float>(p.dx), static_cast<float>(p.dy),
                               static_cast<float>(p.dz), F, workjexi2.IXZ, w.IRAD_PCMC(t));
          }
          if (ended) break;
        }
      }
    }
  out.wtau = w.SUMWTAU;
  return out;
}

void report_header(bool& written) {
  if (written) return;
  written = true;
  write_fmt(kReportUnit, "(/,5X,'*** RADIATION TRAPPING RESULTS:',/,/,5X,'UPPER LEVEL    LOWER LEVEL    T(NATURAL)    ',"
                         "'T(TRAPPED)     TRAP-FACTOR')");
}

void report_line(int t, int k, double tnat, double ttrap, double factor, bool& header) {
  report_header(header);
  const Workrad& w = workrad;
  write_fmt(kReportUnit, "(5X,'ITRANS,ISOTOPE=(',I3,',',I3,')')", t, k);
  write_fmt(kReportUnit, "(5X,A10,5X,A10,3(1PE15.4))", w.CUPLINE(k, t), w.CLOLINE(k, t), tnat, ttrap, factor);
}

// The trapped lifetime of line k from its escape sums.
struct IsotopeSums {
  double esc{}, wtau{};
};
// A plain line gets its lifetime from its own sums. Hyperfine components are pooled in iso, and
// the isotope's one lifetime appears at its last component. A ttrap of 0 means there is no value
// and leaves the rate untouched.
void trapped_lifetime(int t, int k, const LineSums& s, IsotopeSums& iso, bool& header) {
  Workrad& w = workrad;
  const double arad = static_cast<double>(w.ARAD(k));
  const double tnat = 1.0 / arad;
  double ttrap = 0.0;
  const bool hyperfine = k > w.NISOCUR;
  const int parent = hyperfine ? w.IPARENT(k) : k;
  // Components of one isotope are numbered consecutively, so the last is the one with no later
  // line of the same parent.
  bool last_component = true;
  if (hyperfine)
    for (int L = k + 1; L <= rad::line_count(t); ++L) last_component = last_component && w.IPARENT(L) != parent;
  if (!s.launched) {
    ttrap = tnat;
    // A component that launched nothing enters the pool with weight 1 and the natural lifetime.
    if (hyperfine) iso.esc += 1.0, iso.wtau += tnat;
  } else if (s.esc > 0.0) {
    if (hyperfine) {
      iso.esc += s.esc;
      iso.wtau += s.wtau;
    } else {
      // Mean time per escaped weight, held at no less than the natural lifetime: sums of 6 and 2
      // give 3 if that is 1.
      ttrap = std::max(s.wtau / s.esc, tnat);
    }
  }
  if (hyperfine) {
    ttrap = 0.0;
    if (last_component) {
      if (iso.esc > 0.0) ttrap = std::max(iso.wtau / iso.esc, tnat);
      // Emptied so that the next isotope's components start from zero.
      iso = {};
    }
  }
  double shown = ttrap;
  const int r = w.IRADREACT(parent);
  if (ttrap > 0.0 && r > 0) {
    // Rates are averaged, not lifetimes: 2 and 4 give rates 0.5 and 0.25, a mean of 0.375 and a
    // reported lifetime of 2.67. Isotopes that share a decay reaction share one average.
    w.INUMRRCAVE(r) += 1;
    w.RRC_AVE(r) += 1.0 / ttrap;
    const double a = w.RRC_AVE(r) / w.INUMRRCAVE(r);
    // The average builds up from earlier calls, but the mechanism's rate is overwritten only after
    // iteration IRAD_REPLACE.
    if (workjexi2.ITER > workjexi10.IRAD_REPLACE) workjexd1.RATEA(r) = a;
    shown = 1.0 / a;
  }
  w.TAUTRAP(k, t) = shown;
  w.TRAPFACTOR(k, t) = shown * arad;
  if (hyperfine && !last_component && !s.launched) {
    report_line(t, k, tnat, 0.0, 0.0, header);
    return;
  }
  report_line(t, k, tnat, shown, shown * arad, header);
}

}  // namespace

void write_radspectrum() {
  const Workrad& w = workrad;
  const int N = workjexi10.IVPNTS;
  const int NS = workjexi10.ISYNTHPNTS;
  open_unit(kSpectrumUnit, kSpectrumFile, FileStatus::Replace);
  const std::string title = fformat("('ITER=',I4,' :',1X,A49)", workjexi2.ITER,
                                    FString<49>(std::string(workjexc2.RunTitle.view()).substr(0, 49)));
  write_fmt(kSpectrumUnit, "(1X,'TITLE = ',A1,A61,A1)", FString<1>("\""), FString<61>(title), FString<1>("\""));
  write_fmt(kSpectrumUnit, "(5X,'VARIABLES=',A13,',',A10)", FString<13>("\"FREQ-FREQV0\""), FString<10>("\"SPECTRUM\""));
  // Sized for the longer of the line and combined grids, since both kinds of zone reuse these
  // buffers.
  std::vector<double> X(static_cast<std::size_t>(std::max({N, NS, 1}))), Y(X.size());
  for (int s = 1; s <= w.NSPECTRA; ++s) {
    const int t = w.ISPECTRANS(s), k = w.ISPECLINE(s);
    write_fmt(kSpectrumUnit, "(5X,'ZONE F=BLOCK, I=',I6,',',' T=',A1,'TRANS,ISO=(',I2,',',I2,'), F0=',1PE14.6,A1)", N,
              FString<1>("\""), t, k, w.XNUSPEC(s), FString<1>("\""));
    const double D = w.XFSPANSPEC(s) / (N - 1);
    double sum = 0.0;
    for (int v = 1; v <= N; ++v) {
      X[v - 1] = (w.XFMINSPEC(s) - w.XNUSPEC(s)) + (v - 1) * D;
      Y[v - 1] = w.SPECTALLY(v, k, t);
    }
    // rad_leave_system puts frequencies outside the band into the first and last bins, so these
    // are replaced by their neighbours before normalising.
    if (N >= 3) {
      Y[0] = Y[1];
      Y[N - 1] = Y[N - 2];
    }
    for (int v = 0; v < N; ++v) sum += Y[v] * D;
    // Scales the area to 1; the small term makes an empty spectrum come out as zeros instead of a
    // division by zero.
    for (int v = 0; v < N; ++v) Y[v] /= 1e-30 + sum;
    write_fmt(kSpectrumUnit, "(1X,1P,6E13.5)", std::span<const double>(X.data(), N));
    write_fmt(kSpectrumUnit, "(1X,1P,6E13.5)", std::span<const double>(Y.data(), N));
  }
  // Combined spectra per transition, then over all transitions.
  const auto combined = [&](int t_only, const char* zone) {
    // Finds the band that covers all chosen lines; t_only = 0 takes every transition. If no line
    // qualifies, F1 stays above F2 and no zone is written.
    double F1 = 1e300, F2 = -1e300;
    for (int s = 1; s <= w.NSPECTRA; ++s) {
      if (t_only > 0 && w.ISPECTRANS(s) != t_only) continue;
      F1 = std::min(F1, w.XFMINSPEC(s));
      F2 = std::max(F2, w.XFMINSPEC(s) + w.XFSPANSPEC(s));
    }
    if (F1 > F2 || NS < 2) return;
    const double step = (F2 - F1) / (NS - 1);
    const double F0 = (F1 + F2) / 2.0;
    double sum = 0.0;
    for (int n = 1; n <= NS; ++n) {
      const double x = F1 + (n - 1) * step;
      double y = 0.0;
      for (int s = 1; s <= w.NSPECTRA; ++s) {
        const int t = w.ISPECTRANS(s), k = w.ISPECLINE(s);
        if (t_only > 0 && t != t_only) continue;
        if (x < w.XFMINSPEC(s) || x > w.XFMINSPEC(s) + w.XFSPANSPEC(s)) continue;
        // The end bins are avoided for the reason given above. With N = 100, a quarter of the way
        // into the band gives bin 26, and the top edge gives 99 instead of 101.
        const int b = std::clamp(1 + static_cast<int>((x - w.XFMINSPEC(s)) / w.XFSPANSPEC(s) * N), 2, N - 1);
        // Dividing by the natural lifetime weights each line by its decay rate.
        y += w.SPECTALLY(b, k, t) / w.XTNATLINE(k, t);
      }
      X[n - 1] = x - F0;
      Y[n - 1] = y;
      sum += y * step;
    }
    for (int n = 0; n < NS; ++n) Y[n] /= 1e-30 + sum;
    if (t_only > 0)
      write_fmt(kSpectrumUnit, "(5X,'ZONE F=BLOCK, I=',I8,',',' T=',A1,'TRANS=(',I2,'), F0=',1PE14.6,A1)", NS,
                FString<1>("\""), t_only, F0, FString<1>("\""));
    else
      write_fmt(kSpectrumUnit, "(5X,'ZONE F=BLOCK, I=',I8,',',' T=',A1,A18,1PE14.6,A1)", NS, FString<1>("\""),
                FString<18>(zone), F0, FString<1>("\""));
    write_fmt(kSpectrumUnit, "(1X,1P,6E13.5)", std::span<const double>(X.data(), NS));
    write_fmt(kSpectrumUnit, "(1X,1P,6E13.5)", std::span<const double>(Y.data(), NS));
  };
  for (int t = 1; t <= std::clamp(workjexi10.IHVTRANSITION, 0, IMAXRADTRANSDIM); ++t) combined(t, "");
  combined(0, "Total Spectrm, F0=");
  close_unit(kSpectrumUnit);
}

void radiation_trapping(DensityCopyArray& DENS) {
  trace_call("radiation_trapping");
  Workrad& w = workrad;
  const Workjexi2& i2 = workjexi2;
  const Workjexi10& o = workjexi10;
  const int ITER = i2.ITER;
  const bool first_call = w.NRADCALLS == 0;
  ++w.NRADCALLS;
  if (first_call) {
    if (workjexi4.IWSPECTRUM != 0) {
      open_unit(kSpectrumUnit, kSpectrumFile, FileStatus::New);
      write_line(kSpectrumUnit, " FIRST TIME");
      close_unit(kSpectrumUnit);
    }
    int S = i2.ISEED;
    for (int Z = 71; Z <= 86; ++Z) {
      // The offsets accumulate: stream 71 gets ISEED + 3990 and stream 72 ISEED + 8037. Every
      // stream drawn from in this file must lie in one of the two seeded ranges.
      S += 57 * (Z - 1);
      rnset1(S, Z);
    }
    for (int Z = 97; Z <= 99; ++Z) {
      S += 57 * (Z - 1);
      rnset1(S, Z);
    }
    rad_pcmc_specs(2);
    rad_kin_specs();
  }

  // Surface photon fluxes: restarted or averaged on.
  if (o.IRADTRANS_ACTIVE == 1) begin_surface_photon_pass(ITER < o.IRAD_AVE || o.IRAD_AVE == 0 || ITER == 1);
  // The tallies: restarted or averaged on.
  Workradwall& rw = workradwall;
  // Tallies carry over only inside the averaging window and once an earlier call has filled them.
  // NRADAVE counts the calls they hold and later divides the photon densities.
  const bool accumulate = o.IRAD_AVE > 0 && ITER >= o.IRAD_AVE && ITER != 1 && rw.NRADAVE != 0;
  if (accumulate) {
    ++rw.NRADAVE;
  } else {
    rw.NRADAVE = 1;
    workradwall.PHOTFLUXW.fill(0.0);
    w.PHOTOSRC.fill(0.0);
    rw.PHOTOEMFLUX.fill(0.0);
    workradtrap.RADTRAP.fill(0.0);
  }
  // The rate averages, restarted outside the averaging window.
  if (w.INUMRRCAVE0 == 0 || ITER == 1 || ITER < o.IRAD_AVE || o.IRAD_AVE == 0) {
    // The rate averages have their own start flag, so they restart independently of the tallies
    // above.
    w.RRC_AVE.fill(0.0);
    w.INUMRRCAVE.fill(0);
    w.INUMRRCAVE0 = 1;
  }
  // The Monte Carlo statistics of the photon species.
  if (i2.IPCMC > 0 && w.NRAD_PCMC > 0) {
    if (workpcmc.NPCMC_CALLS == 0) valint1_pcmc();
    if (workservicesp1.IAREASDONE == 0) calc_mat_area();
    if (!(workpcmc.NPCMC_CALLS >= 2 && workkini2.IPCMC_AVEON == 1))
      for (int j = 1; j <= std::min(IPCMCLISTDIM, IPCMCDIM); ++j) {
        // Only entries that stand for a transition's photons are cleared, and the two reserved
        // indices are left alone.
        if (w.IPCMC_RAD(j) <= 0 || j == workkini2.IPCMC_EB_INDEX || j == workkini2.IPCMC_E_INDEX) continue;
        clear_distribution(j, 1, ITHPCMCDIM, IEPCMCDIM);
      }
  }

  FlightMesh m;
  m.dr = workjexr2.DR;
  m.dz = workjexr2.DZ;
  m.nr = rad::nr();
  m.nz = rad::nz();
  m.cartesian = i2.IXZ == 1;
  m.reflect = i2.ISYM == 1;
  m.depth = workjexr2.DEPTH;
  m.max_path = 2.0 * std::sqrt(static_cast<double>(workjexr4.RADIUS) * workjexr4.RADIUS +
                               static_cast<double>(workjexr4.HEIGHT) * workjexr4.HEIGHT);
  w.NSPECTRA = 0;
  w.NABSORPTIONS = 0;
  w.WABSLINE = w.WABSFOREIGN = 0.0;
  bool header = false;
  // The flat list positions start differently because m is raised after use and q before it.
  int mflat = 1, qflat = 0;
  const int nt = std::clamp(o.IHVTRANSITION, 0, IMAXRADTRANSDIM);
  for (int t = 1; t <= nt; ++t) {
    const bool stats =
        (ITER == i2.ITERATIONS && w.IRAD_PCMC(t) > 0) || (workkini2.IPCMC_AVEON == 1 && w.IRAD_PCMC(t) > 0);
    // The order matters: hyperfine lines copy their parent isotope, max_rada needs the broadening
    // partners, createvoigt the damping range from max_rada, and maxcross0 reads the finished
    // tables.
    set_isotope_lines(t, mflat);
    append_hyperfine_lines(t, qflat);
    set_partners(t);
    max_rada(t);
    for (int k = 1; k <= rad::line_count(t); ++k) {
      if (!rad::carries_table(k, t)) continue;
      // XFMIN and XFSPAN are indexed by line alone and are overwritten by the next transition, so
      // each band is copied for write_radspectrum.
      const int s = ++w.NSPECTRA;
      w.XFMINSPEC(s) = w.XFMIN(k);
      w.XFSPANSPEC(s) = w.XFSPAN(k);
      w.XNUSPEC(s) = 3e17 / workjexd8.XCENTERWAVE(t) + (k <= w.NISOCUR ? w.XFSHIFTLINE(k, t) : 0.0);
      w.ISPECTRANS(s) = t;
      w.ISPECLINE(s) = k;
    }
    createvoigt(t);
    maxcross0(t);
    band_escape_notice(t);
    if (!(o.IRAD_AVE > 0 && ITER >= o.IRAD_AVE && ITER != 1 && w.INUMSPECAVE != 0)) {
      for (int k = 1; k <= kRadLines; ++k)
        for (int v = 1; v <= IMAXFREQPNTSDIM; ++v) w.SPECTALLY(v, k, t) = 0.0;
      w.INUMSPECAVE = 1;
    }
    // Shared by all lines of the transition and filled in ascending line order, which the pooling
    // of hyperfine components relies on.
    IsotopeSums iso;
    for (int k = 1; k <= rad::line_count(t); ++k) {
      if (!rad::carries_table(k, t)) continue;
      w.NLAUNCHED(k, t) = 0;
      const LineSums s = run_line(t, k, stats, m);
      trapped_lifetime(t, k, s, iso, header);
    }
  }
  write_fmt(kReportUnit, "(/)");

  // The photon species' densities.
  if (w.NPHOTKIN > 0) {
    auto& den = species_density_view().DEN;
    for (int t = 1; t <= nt; ++t) {
      const int s = w.IPHOTKIN(t);
      if (s <= 0) continue;
      for (int j = 1; j <= m.nz; ++j)
        for (int i = 1; i <= m.nr; ++i) {
          const double V = static_cast<double>(workjexr2.VOLC(i, j));
          // Mean over the calls held in the tally, per unit volume and in the species' stored
          // scale; a cell without volume gets 0.
          const double n = V > 0.0 ? workradtrap.RADTRAP(i, j, t) / (V * density_scale(s) * rw.NRADAVE) : 0.0;
          // Both copies of the density are set, so that run control and the species table agree.
          DENS(i, j, s) = static_cast<float>(n);
          den(i, j, s) = n;
        }
    }
  }
  // The spectrum file.
  const int iw = workjexi4.IWSPECTRUM;
  // A positive IWSPECTRUM writes the file on every call from that iteration on, -1 only in the
  // last iteration, and 0 not at all.
  if ((iw > 0 && ITER >= iw) || (iw == -1 && ITER == i2.ITERATIONS)) write_radspectrum();
}

}  // namespace duvo
