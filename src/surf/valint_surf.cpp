// The set-up of the surface-cell model (once per run), its restart from
// surf.pdt, and the preparation of every call from the plasma at the sample
// radius.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/units.h"
#include "surf/surf_internal.h"
#include "rates/random_streams.h"
#include "workchem.h"
#include "workjexc1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr6.h"
#include "workkin.h"
#include "worksurf.h"

namespace duvo {

namespace {

}  // namespace

// Wafer points are consecutive entries of the flux point list, so the count is limited by what is
// left of it: with the first at 5 and the last entry at 10, at most 6 remain. The result is 0 when
// none are left.
int wafer_point_count() {
  const int first = std::max(workjexi2.IWAFER_FIRST, 1);
  const int n = std::min(workjexi4.NWAFER_PTS, workjexi3.IPATHLOCSA - first + 1);
  return std::clamp(n, 0, IWAFERPTDIM);
}

namespace {

// The cell indices (I_k, J_k) of wafer point k.
int wafer_i(int k) { return workjexi3.IPFLUXA(workjexi2.IWAFER_FIRST + k - 1, 1); }
int wafer_j(int k) { return workjexi3.IPFLUXA(workjexi2.IWAFER_FIRST + k - 1, 2); }

// Clamped so that loops over the plasma species stay inside arrays dimensioned ISPECDIM.
int plasma_species_count() { return std::clamp(workjexi4.ISNUM, 0, ISPECDIM); }

// The restart reader: lines of surf.pdt with their numbers.
struct StateFile {
  std::vector<std::string> lines;
  std::size_t next = 0;
  LineSource source() { return LineSource{0, lines, next, kSurfStateFile}; }
  template <class... A>
  void read(std::string_view format, A&... out) {
    // Each read starts at the stored line and saves the position it reached, so successive calls
    // walk through the file in order.
    LineSource src = source();
    read_fmt(src, format, out...);
    next = src.next;
  }
};

// Puts the common heading before and the file name after the caller's lines, then ends the run;
// callers need no return path.
[[noreturn]] void restart_stop(std::vector<std::string> lines) {
  lines.insert(lines.begin(), {"", " **** ERROR IN SURFACE RESTART ****"});
  lines.push_back("     (" + std::string(kSurfStateFile) + ")");
  stop_with_message(Sink::ReportOnly, lines);
}

// Reads the next block, a header with the species name and then one value per cell, into COVERAGE
// at index k. Index 0 is the uncovered fraction. The blocks carry no index of their own, so the
// name check is what ties a block to its species.
void read_block(StateFile& f, const std::string& expected, int k) {
  Worksurfi1& si = worksurfi1;
  std::string name;
  std::int32_t one = 0, extra = 0;
  if (f.next >= f.lines.size())
    throw EndOfInput(std::string(kSurfStateFile) + ": the file ends before the block of " + expected);
  const std::string header = f.lines[f.next];
  f.read("(A10,2I5)", name, one, extra);
  // Padded with blanks to the ten characters of the expected name, since the comparison counts
  // trailing blanks.
  name.resize(10, ' ');
  if (name != expected) {
    if (k == 0)
      throw InputError(std::string(kSurfStateFile) + ", line " + std::to_string(f.next) +
                       ": the first block is \"" + std::string(trim_right(name)) + "\", not UNCOVERED");
    restart_stop({"     SURFACE SPECIES DO NOT MATCH",
                  fformat("(5X,A12,10X,A10)", name, worksurfc1.CSPECSURF(k).sub(1, 10))});
  }
  // The size of the vector sets how many values are read, so the mesh must already have been
  // matched against the file.
  std::vector<double> values(static_cast<std::size_t>(si.ISXMAX * si.ISYMAX));
  f.read("(5E15.4)", values);
  std::size_t v = 0;
  for (int iy = 1; iy <= si.ISYMAX; ++iy)
    for (int ix = 1; ix <= si.ISXMAX; ++ix) worksurfd1.COVERAGE(ix, iy, k) = values[v++];
}

}  // namespace

// Lists, for each gas reactant and material, the reactions that collided has to try on an impact,
// which saves a search through all reactions per hit.
void index_surface_reactions() {
  Worksurfi1& si = worksurfi1;
  si.NSRXGAS.fill(0);
  si.ISRXGAS.fill(0);
  worksurfr1.PISURF = 3.1415927f;
  for (int r = 1; r <= si.ISRNUM; ++r) {
    // Material 0 means every material: with ISMATS = 3 such a reaction is entered for 1, 2 and 3,
    // while one with ISRMAT = 2 is entered for 2 alone.
    const int m_lo = si.ISRMAT(r) == 0 ? 1 : si.ISRMAT(r);
    const int m_hi = si.ISRMAT(r) == 0 ? si.ISMATS : si.ISRMAT(r);
    for (int m = m_lo; m <= m_hi; ++m)
      for (int s = 1; s <= si.ISRLEFT(r); ++s) {
        const int i = si.ISRSPEC(s, r);
        if (si.ISPSURF(i) == 1) continue;
        // At most one entry per reactant slot of every reaction: the list
        // holds 5 x ISRNUMDIMA at most, the index ISRNUMDIMA.
        if (si.NSRXGAS(i, m) >= ISRNUMDIMA)
          throw InputError(std::string(kSurfInputFile) + ": gas species " +
                           std::string(worksurfc1.CSPECSURF(i).trimmed()) +
                           " stands among the reactants more often than ISRNUMDIMA = " +
                           std::to_string(ISRNUMDIMA) + " allows");
        ++si.NSRXGAS(i, m);
        si.ISRXGAS(si.NSRXGAS(i, m), i, m) = r;
      }
  }
}

// Finds the two wafer points around SRADIUS between which setup interpolates, and the plasma
// region whose temperatures and cross sections the model uses.
void place_sample_point() {
  Worksurfi1& si = worksurfi1;
  Worksurfr1& sr = worksurfr1;
  const int nw = wafer_point_count();
  // Cell 1 lies on the axis and cell IRBINS at RADIUS: with IRBINS = 11 and RADIUS = 10, cell 4 is
  // at 3.
  for (int k = 1; k <= nw; ++k)
    sr.RWAFER(k) = static_cast<float>(wafer_i(k) - 1) * workjexr4.RADIUS / static_cast<float>(workjexi1.IRBINS - 1);
  // The first point at or beyond the sample radius is the outer one. With points at 0, 1, 2 and 3
  // and SRADIUS = 1.5 this gives IWAFLO = 2 and IWAFHI = 3.
  for (int k = 1; k <= nw; ++k)
    if (sr.RWAFER(k) >= sr.SRADIUS) {
      si.IWAFLO = std::max(k - 1, 1);
      si.IWAFHI = std::min(k, nw);
      break;
    }
  // The region map is read at the wafer cell; a cell outside the regions of
  // this build reads region 1.
  const int region = si.IWAFLO >= 1 ? workjexi1.IREGION(wafer_i(si.IWAFLO), wafer_j(si.IWAFLO)) : 1;
  si.IREGSURF = std::clamp(region, 1, IREGIONDIM);
}

// Gives each of the streams 51 to 70, from which the histories draw, its own seed. The increment
// grows with the stream number, 107 after stream 51 and 108 after 52. This is done once per run,
// so later calls continue the sequences instead of repeating them.
void seed_surface_streams() {
  int seed = worksurfi1.ISEEDSURF;
  for (int stream = 51; stream <= 70; ++stream) {
    rnset1(seed, stream);
    seed += 56 + stream;
  }
}

// Ties each gas species of the surface reactions to the plasma species of the same name and takes
// over its mass and temperature. It needs IREGSURF, so place_sample_point has to come first.
void map_surface_species() {
  Worksurfi1& si = worksurfi1;
  const int nspec = plasma_species_count();
  const float tgas = workjexr2.TGAS(si.IREGSURF);
  const float tion = workjexr2.TION(si.IREGSURF);
  for (int i = 1; i <= si.NUMSPECS; ++i) {
    if (si.ISPSURF(i) == 1) continue;
    int s = 0;
    for (int k = 1; k <= nspec && s == 0; ++k)
      if (workjexc1.SPNAME(k) == worksurfc1.CSPECSURF(i).sub(1, 10)) s = k;
    if (s == 0)
      stop_with_message(Sink::ReportOnly,
                        {"**** ERROR ****",
                         "GAS SPECIES, " + std::string(worksurfc1.CSPECSURF(i).sub(1, 10)) + " NOT FOUND IN DUVO INPUT",
                         "     (" + std::string(kSurfInputFile) + ": a gas species of the reactions must be a species of "
                                                                    "the plasma mechanism)"});
    si.ISPPLASMA(i) = s;
    worksurfr1.SPMASS(i) = workjexr6.SPMASS(s);
    // TION acts as a factor on the gas temperature for charged species: 400 K with a factor of 2
    // gives 800 K.
    worksurfd1.TEMPSP(i) = workjexi1.ICHARGE(s) == 0 ? tgas : tgas * tion;
  }
  // Only gas species that stand among the reactants of some reaction are launched and followed.
  // Pure products keep IGASIN = 0, and NGASIN counts the others for the equal-chance pick in
  // new_particle.
  si.NGASIN = 0;
  for (int i = 1; i <= si.NUMSPECS; ++i) {
    si.IGASIN(i) = 0;
    if (si.ISPSURF(i) == 1) continue;
    for (int r = 1; r <= si.ISRNUM && si.IGASIN(i) == 0; ++r)
      for (int s = 1; s <= si.ISRLEFT(r); ++s)
        if (si.ISRSPEC(s, r) == i) si.IGASIN(i) = 1;
    si.NGASIN += si.IGASIN(i);
  }
}

void set_surface_geometry() {
  Worksurfi1& si = worksurfi1;
  Worksurfr1& sr = worksurfr1;
  Worksurfd1& sd = worksurfd1;
  sd.DYSURF = sr.DISTY / static_cast<float>(si.ISYMAX);
  sd.DZSURF = sr.DISTZ / static_cast<float>(si.ISZMAX);
  sd.DXSURF = sr.DISTX / static_cast<float>(si.ISXMAX);
  // The smallest cell side, so that a flight step cannot pass over a whole cell in any direction.
  sd.DSTEP = std::min({sd.DXSURF, sd.DYSURF, sd.DZSURF});
  // The number of surface sites in one cell, which converts particle weight into coverage: 1e15
  // sites per unit area on a cell of 1e-6 by 1e-6 gives 1000, and a weight of 10 then changes a
  // coverage by 0.01.
  sd.SITESCELL = sd.ATOMDEN * sd.DXSURF * sd.DYSURF;
}

void set_initial_coverages() {
  Worksurfi1& si = worksurfi1;
  Worksurfr1& sr = worksurfr1;
  auto& cov = worksurfd1.COVERAGE;
  for (int iy = 1; iy <= si.ISYMAX; ++iy)
    for (int ix = 1; ix <= si.ISXMAX; ++ix) {
      // Every cell starts bare. Index 0 holds the uncovered fraction, and each later change moves
      // coverage between it and a species so that the cell's sum stays 1.
      cov(ix, iy, 0) = 1.0;
      for (int k = 1; k <= si.NUMSPECS; ++k) cov(ix, iy, k) = 0.0;
    }
  // Coverages that sum to 1 but for the rounding of the values written are
  // renormalised without a word, and so is a bare material (none given).
  constexpr float kSumTolerance = 1.0e-4f;
  for (int m = 1; m <= si.ISMATS; ++m) {
    float sum = 0.0f;
    for (int i = 1; i <= si.NUMSPECS; ++i) sum += sr.COVINIT(m, i);
    if (sum == 1.0f) continue;
    if (sum != 0.0f && !(std::abs(sum - 1.0f) <= kSumTolerance))
      message(Sink::ReportOnly, {"", " ************************************************",
                                 "  ERROR IN " + std::string(kSurfInputFile) + ", INITIAL SPECIES COVERAGE",
                                 fformat("('  ON MATERIAL ',A1,'=',1PE10.3)", worksurfc1.CMATSURF(m).view(), sum),
                                 "  ....RENORMALIZING TO 1.0", " ************************************************", ""});
    // After this a material is either fully covered or bare: 0.3 and 0.3 become 0.5 and 0.5, not a
    // surface left 40 percent open. A sum that is not positive gives a bare material.
    for (int i = 1; i <= si.NUMSPECS; ++i) sr.COVINIT(m, i) = sum > 0.0f ? sr.COVINIT(m, i) / sum : 0.0f;
  }
  for (int m = 1; m <= si.ISMATS; ++m)
    for (int i = 1; i <= si.NUMSPECS; ++i) {
      // Shares below 1e-10 are not placed and remain in the uncovered fraction.
      if (!(sr.COVINIT(m, i) >= 1.0e-10f)) continue;
      for (int iy = 1; iy <= si.ISYMAX; ++iy)
        for (int ix = 1; ix <= si.ISXMAX; ++ix)
          if (si.IMATSURF(ix, iy) == m) {
            cov(ix, iy, i) = sr.COVINIT(m, i);
            cov(ix, iy, 0) -= sr.COVINIT(m, i);
          }
    }
}

// Replaces the material map and the coverages from the input by those of surf.pdt, so it must run
// after set_initial_coverages. Mesh and dimensions have to agree with surf.dat.
void read_surface_state() {
  Worksurfi1& si = worksurfi1;
  Worksurfr1& sr = worksurfr1;
  StateFile f;
  open_input(kSurfStateUnit, kSurfStateFile);
  std::string line;
  while (read_line(kSurfStateUnit, line)) f.lines.push_back(line);
  close_unit(kSurfStateUnit);
  std::int32_t nx = 0, ny = 0, iter = 0;
  f.read("(3I5)", nx, ny, iter);
  // Checked before anything sized by the mesh is read; another mesh would shift every value that
  // follows.
  if (nx != si.ISXMAX || ny != si.ISYMAX)
    restart_stop({"     SURFACE MESH POINTS DO NOT MATCH",
                  fformat("(5X,'IXNEW=',I4,' IXOLD=',I4,' IYNEW=',I4,' IYOLD=',I4)", si.ISXMAX, nx, si.ISYMAX, ny)});
  std::int32_t lo1 = 0, hi1 = 0, lo2 = 0, hi2 = 0;
  f.read("(4I5)", lo1, hi1, lo2, hi2);
  // The ranges must agree with the header: they size the records that follow.
  if (hi1 != si.ISXMAX || hi2 != si.ISYMAX)
    throw InputError(std::string(kSurfStateFile) + ", line 2: the index ranges " + std::to_string(hi1) + " x " +
                     std::to_string(hi2) + " do not agree with the mesh of " + std::to_string(si.ISXMAX) + " x " +
                     std::to_string(si.ISYMAX) + " cells");
  float dx = 0.0f, dy = 0.0f;
  f.read("(5E15.4)", dx, dy);
  if (dx != sr.DISTX || dy != sr.DISTY)
    restart_stop({"     SURFACE DIMENSIONS DO NOT MATCH",
                  fformat("(5X,'XNEW=',1PE10.3,' XOLD=',1PE10.3)", sr.DISTX, dx),
                  fformat("(5X,'YNEW=',1PE10.3,' YOLD=',1PE10.3)", sr.DISTY, dy)});
  std::vector<std::int32_t> mats(static_cast<std::size_t>(si.ISXMAX * si.ISYMAX));
  f.read("(40I2)", mats);
  std::size_t v = 0;
  for (int iy = 1; iy <= si.ISYMAX; ++iy)
    for (int ix = 1; ix <= si.ISXMAX; ++ix) {
      const int m = mats[v++];
      // The material number later indexes the reaction lists in collided, so a value outside 1 to
      // ISMATS is refused here.
      if (m < 1 || m > si.ISMATS)
        throw InputError(std::string(kSurfStateFile) + ": cell (" + std::to_string(ix) + ", " + std::to_string(iy) +
                         ") has material " + std::to_string(m) + ", not one of the " + std::to_string(si.ISMATS) +
                         " materials of " + kSurfInputFile);
      si.IMATSURF(ix, iy) = m;
    }
  // The uncovered fraction comes first, then the surface species in the order of the input. A
  // changed order therefore stops the restart even if the set of species is the same.
  read_block(f, "UNCOVERED ", 0);
  for (int k = 1; k <= si.NUMSPECS; ++k)
    if (si.ISPSURF(k) == 1) read_block(f, std::string(worksurfc1.CSPECSURF(k).sub(2, 11)), k);
}

// The order matters: the species mapping needs the region of the sample point, and the restart
// overwrites the initial coverages.
void valint_surf() {
  index_surface_reactions();
  place_sample_point();
  seed_surface_streams();
  map_surface_species();
  set_surface_geometry();
  set_initial_coverages();
  if (workjexi2.IRESTART == 1) read_surface_state();
}

void setup() {
  Worksurfi1& si = worksurfi1;
  Worksurfr1& sr = worksurfr1;
  Worksurfd1& sd = worksurfd1;
  const int lo = si.IWAFLO, hi = si.IWAFHI;
  // Each distance weights the opposite point, so the nearer one counts more. With points at 1 and
  // 2, SRADIUS = 1.25 and DR = 1, the inner value gets 0.75 and the outer one 0.25. Dividing by DR
  // assumes neighbouring points are DR apart.
  const float a = sr.SRADIUS - sr.RWAFER(lo);
  const float b = sr.RWAFER(hi) - sr.SRADIUS;
  const float dr = workjexr2.DR;
  // Densities are taken one cell further in J than the wafer point, whereas the fluxes are stored
  // by wafer point.
  const int ilo = wafer_i(lo), jlo = wafer_j(lo) + 1, ihi = wafer_i(hi), jhi = wafer_j(hi) + 1;
  const auto& F = workchemr2.WFLUXAVE;
  const auto& N = workjexr1.DENS;
  for (int i = 1; i <= si.NUMSPECS; ++i) {
    if (si.ISPSURF(i) == 1) continue;
    const int s = si.ISPPLASMA(i);
    sd.FLUXSURF(i) = std::abs(F(hi, s) * a + F(lo, s) * b) / dr;
    sd.DENSURF(i) = (N(ihi, jhi, s) * a + N(ilo, jlo, s) * b) / dr;
    // Flux over density gives the mean speed towards the surface: 1e16 over 1e12 is 1e4 cm/s. The
    // added 100 avoids a division by zero and hardly matters at normal densities.
    sd.VDRIFT(i) = static_cast<float>(sd.FLUXSURF(i) / (sd.DENSURF(i) + 100.0));
  }
  sd.FLUXTOT = 0.0;
  for (int i = 1; i <= si.NUMSPECS; ++i)
    if (si.IGASIN(i) == 1) sd.FLUXTOT += sd.FLUXSURF(i);
  // No flux at the sample point (the plasma has not reached the wafer yet):
  // no weight, and the call launches nothing.
  const float f = sd.FLUXTOT > 0.0 ? static_cast<float>(sd.FRACELL * sd.SITESCELL / sd.FLUXTOT) : 0.0f;
  sd.WTSPEC.fill(0.0);
  // Weights follow the flux shares and add up to FRACELL times SITESCELL. With FRACELL = 0.01,
  // 1000 sites and fluxes of 3 to 1, they are 7.5 and 2.5.
  for (int i = 1; i <= si.NUMSPECS; ++i)
    if (si.IGASIN(i) == 1) sd.WTSPEC(i) = static_cast<float>(sd.FLUXSURF(i)) * f;
  const int nspec = plasma_species_count();
  // Only neutrals count as collision partners. These densities feed both the free paths below and
  // the choice of partner in scatter_on_gas, so they must be complete before the next loop.
  sr.DENGASTOT = 0.0f;
  for (int k = 1; k <= nspec; ++k) {
    if (workjexi1.ICHARGE(k) != 0) continue;
    sr.DENGAS(k) = (N(ihi, jhi, k) * a + N(ilo, jlo, k) * b) / dr;
    sr.DENGASTOT += sr.DENGAS(k);
  }
  // The mean free path is the inverse sum of cross section times density. Species that are not
  // followed keep 0, which does no harm because collided returns them before drawing a path.
  sr.FREEPATH.fill(0.0f);
  for (int i = 1; i <= si.NUMSPECS; ++i) {
    if (si.IGASIN(i) != 1) continue;
    const int s = si.ISPPLASMA(i);
    float sum = 0.0f;
    for (int k = 1; k <= nspec; ++k)
      if (workjexi1.ICHARGE(k) == 0) sum += workchemr1.SIGPAIR(si.IREGSURF, k, s) * sr.DENGAS(k);
    // Without a collision partner the path is infinite: 1/0 in IEEE
    // arithmetic, which the flight handles without a NaN.
    sr.FREEPATH(i) = sum > 0.0f ? 1.0f / sum : std::numeric_limits<float>::infinity();
  }
  // Only the tallies are cleared. COVERAGE is left alone, so the surface carries on from its state
  // after the previous call.
  sd.WRETURN.fill(0.0);
  sd.WINCIDENT.fill(1.0e-20);
  worksurfrun.NCUTSHORT = 0;
  worksurfrun.WSTUCK = 0.0;
  worksurfrun.WCUT = 0.0;
}

}  // namespace duvo
