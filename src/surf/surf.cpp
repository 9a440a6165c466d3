// The entry of the surface-cell model: set-up on the first call, the
// particle histories, the hand-back of return fractions and sticking
// coefficients to the plasma's wall tables of the wafer materials, the state
// file surf.pdt and the report surf.out; and the checks made at start-up.
#include "surf/surf.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/surface_cell_seam.h"
#include "common/test_seams.h"
#include "common/units.h"
#include "surf/surf_internal.h"
#include "workjexc1.h"
#include "workjexc4.h"
#include "workjexi2.h"
#include "workjexi5.h"
#include "workjexr6.h"
#include "worksurf.h"

namespace duvo {

namespace {

// Clamped so that a loop over wafer materials stays inside the wall tables; zero or less means no
// material is updated.
int wafer_material_count() { return std::clamp(workjexi2.IWAFERMAT, 0, IMATERIALDIM); }

// Whether the histories of this call ran (a flux at the sample point and an
// incoming species).
bool histories_ran() { return worksurfi1.NGASIN > 0 && worksurfd1.FLUXTOT > 0.0; }

// Prints the wall tables as they stand in the work blocks, not the tallies of the call, so after a
// call without histories the report repeats the values that were kept.
std::vector<std::string> report_block(int iter) {
  const Worksurfi1& si = worksurfi1;
  std::vector<std::string> out{"", "", fformat("(1X,'RETURN FRACTIONS ON WAFER AFTER ITERATION #',I5)", iter), ""};
  for (int i = 1; i <= si.NUMSPECS; ++i) {
    if (si.IGASIN(i) != 1) continue;
    const int s = si.ISPPLASMA(i);
    for (int w = 1; w <= wafer_material_count(); ++w) {
      const int k = workjexi5.IWAFER_MATIDX(w);
      if (k < 1) continue;
      out.push_back(fformat("(5X,'RETURN FRACTIONS FOR ',A10,'    (STICK = ',1PE15.4,' )')", workjexc1.SPNAME(s),
                            workjexr6.STICK(s, k)));
      for (int c = 1; c <= std::min(workjexi5.NRETURN(s, k), IRETMAXDIM); ++c)
        out.push_back(fformat("(10X,A10,5X,1PE15.4)", workjexc4.CRETURN(s, k, c), workjexr6.FRACRET(s, k, c)));
    }
  }
  return out;
}

// The gas species other than `incident` that its histories may send back:
// the gas products of its reactions and, through every incoming product
// re-emitted from the surface, of theirs.
std::set<int> possible_returns(int incident) {
  const Worksurfi1& si = worksurfi1;
  // A work list follows the chain of re-emissions: if A gives B, and B is an incoming species that
  // gives C, the result for A is B and C.
  std::set<int> returns, seen{incident};
  std::vector<int> todo{incident};
  while (!todo.empty()) {
    const int g = todo.back();
    todo.pop_back();
    for (int r = 1; r <= si.ISRNUM; ++r) {
      bool reactant = false;
      // ISRLEFT is the last used reactant slot, so slots 1 to ISRLEFT hold valid species numbers.
      for (int s = 1; s <= si.ISRLEFT(r); ++s) reactant = reactant || si.ISRSPEC(s, r) == g;
      if (!reactant) continue;
      for (int s = 6; s <= si.ISRRIGHT(r); ++s) {
        const int p = si.ISRSPEC(s, r);
        // Surface species stay in the cell and cannot return to the plasma.
        if (si.ISPSURF(p) == 1) continue;
        if (p != incident) returns.insert(p);
        // Only a species not yet seen is queued, so reactions that lead back to an earlier species
        // cannot keep the loop going.
        if (si.IGASIN(p) == 1 && seen.insert(p).second) todo.push_back(p);
      }
    }
  }
  return returns;
}

}  // namespace

// Turns the tallied weights into fractions of the incident weight. With WINCIDENT = 100, 30
// returned as the same species and 20 as another, STICK becomes 1 - 0.3 = 0.7 and FRACRET 0.2.
// Call it only after histories have run, since it divides by WINCIDENT.
void update_stick(const WallReturnTables& wall) {
  const Worksurfi1& si = worksurfi1;
  const Worksurfd1& sd = worksurfd1;
  for (int i = 1; i <= si.NUMSPECS; ++i) {
    if (si.IGASIN(i) != 1) continue;
    const int s = si.ISPPLASMA(i);
    int c = 0;
    for (int j = 1; j <= si.NUMSPECS; ++j) {
      // Return of the species as itself is left out here because it enters STICK below; species
      // with no returned weight take no entry, so c numbers the entries without gaps.
      if (j == i || !(sd.WRETURN(j, i) > 0.0)) continue;
      ++c;
      // The start-up check bounds the return species by the tables' size.
      if (c > IRETMAXDIM)
        stop_with_message(Sink::ReportFirst,
                          {"", "**** ERROR ****",
                           "     " + std::string(worksurfc1.CSPECSURF(i).trimmed()) + " returns as more than IRETMAXDIM = " +
                               std::to_string(IRETMAXDIM) + " species in the surface-cell model"});
      // The cell describes one sample point, so each wafer material with a valid index receives
      // the same values.
      for (int w = 1; w <= wafer_material_count(); ++w) {
        const int k = workjexi5.IWAFER_MATIDX(w);
        if (k < 1) continue;
        wall.NRETURN(s, k) = c;
        wall.CRETURN(s, k, c) = worksurfc1.CSPECSURF(j).sub(1, 10);
        wall.IRETURN(s, k, c) = si.ISPPLASMA(j);
        wall.FRACRET(s, k, c) = static_cast<float>(sd.WRETURN(j, i) / sd.WINCIDENT(i));
      }
    }
    for (int w = 1; w <= wafer_material_count(); ++w) {
      const int k = workjexi5.IWAFER_MATIDX(w);
      if (k >= 1) wall.STICK(s, k) = static_cast<float>(1.0 - sd.WRETURN(i, i) / sd.WINCIDENT(i));
    }
  }
}

// The layout must stay in step with read_state_image in convertec_surf.cpp, which reads these
// records by fixed formats.
std::vector<std::string> surface_state_lines(int iter) {
  const Worksurfi1& si = worksurfi1;
  const auto& cov = worksurfd1.COVERAGE;
  std::vector<std::string> out;
  const auto add = [&](const std::vector<std::string>& lines) { out.insert(out.end(), lines.begin(), lines.end()); };
  add(format_lines("(5I5)", si.ISXMAX, si.ISYMAX, iter));
  add(format_lines("(5I5)", 1, si.ISXMAX, 1, si.ISYMAX));
  add(format_lines("(1P,5E15.4)", worksurfr1.DISTX, worksurfr1.DISTY));
  std::vector<std::int32_t> mats;
  // x runs fastest, here and in the coverage blocks; the reader relies on this order.
  for (int iy = 1; iy <= si.ISYMAX; ++iy)
    for (int ix = 1; ix <= si.ISXMAX; ++ix) mats.push_back(si.IMATSURF(ix, iy));
  add(format_lines("(40I2)", mats));
  const auto block = [&](std::string_view name, int k) {
    add(format_lines("(A10,2I5,A10)", FString<10>(name), 1, 1, FString<10>("")));
    std::vector<double> v;
    for (int iy = 1; iy <= si.ISYMAX; ++iy)
      for (int ix = 1; ix <= si.ISXMAX; ++ix) v.push_back(cov(ix, iy, k));
    add(format_lines("(1P,5E15.4)", v));
  };
  // Index 0 of COVERAGE goes out first under the name UNCOVERED; species blocks follow in the
  // order of their numbers.
  block("UNCOVERED", 0);
  // Gas species have no block, and taking the name from its second character drops the 's' that
  // marks a surface species.
  for (int k = 1; k <= si.NUMSPECS; ++k)
    if (si.ISPSURF(k) == 1) block(worksurfc1.CSPECSURF(k).sub(2, 11), k);
  return out;
}

void writesurf() {
  const int iter = workjexi2.ITER;
  // The state file is written whole through a temporary name; the report
  // grows by one block per call.
  open_unit(kSurfStateUnit, kSurfStateFile, FileStatus::Replace);
  write_lines(kSurfStateUnit, surface_state_lines(iter));
  close_unit(kSurfStateUnit);
  open_unit(kSurfReportUnit, kSurfReportFile, FileStatus::Unknown, FileForm::Formatted, FilePosition::Append);
  write_lines(kSurfReportUnit, report_block(iter));
  close_unit(kSurfReportUnit);
}

void surf(const WallReturnTables& wall) {
  trace_call("surf");
  if (surface_cell_double()) return;
  auto& run = worksurfrun;
  // The flag is set only after both set-up calls return, so an exception in either leaves the
  // model marked as not started. The input is read here even if the start-up check has read it
  // already.
  if (run.ISTARTED == 0) {
    read_surf_input();
    valint_surf();
    run.ISTARTED = 1;
  }
  surftrack();
  // Without a flux or an incoming species there is no incident weight to divide by, so the wall
  // tables are left as they are.
  if (histories_ran()) {
    update_stick(wall);
  } else {
    message(Sink::ReportOnly,
            {"", fformat("(5X,'SURFACE-CELL MODEL, ITERATION',I5,': NO FLUX AT SRADIUS =',1PE10.3,' CM;')",
                         workjexi2.ITER, worksurfr1.SRADIUS),
             "     NO PARTICLE LAUNCHED, THE WALL TABLES OF THE WAFER KEEP THEIR VALUES"});
  }
  // Histories cut at the step bound are reported because their weight is missing from the returns,
  // and update_stick, which takes one minus the returned share, counts it in STICK.
  if (run.NCUTSHORT > 0)
    message(Sink::ReportOnly,
            {"", fformat("(5X,'SURFACE-CELL MODEL:',I8,' HISTORIES ENDED AFTER',I9,' FLIGHT STEPS')", run.NCUTSHORT,
                         static_cast<int>(kSurfStepBound)),
             fformat("(5X,'(PARALLEL TO THE SURFACE); THEIR WEIGHT',1PE10.3,' IS NEITHER STUCK NOR RETURNED')",
                     run.WCUT)});
  // Written at each call, also when no history ran, so the state file and the report carry the
  // current iteration.
  writesurf();
}

void check_surf_startup() {
  Worksurfi1& si = worksurfi1;
  Worksurfr1& sr = worksurfr1;
  read_surf_input();
  index_surface_reactions();
  place_sample_point();
  // The sample radius must lie between two wafer points: at or below the
  // first the fluxes interpolate to zero, above the last there is no pair.
  const int nw = wafer_point_count();
  // The count is tested first, so RWAFER is read only when at least two points exist. With points
  // at 1, 2 and 3 cm, 1.0 is refused while 1.5 and 3.0 pass; a NaN fails too.
  if (nw < 2 || !(sr.SRADIUS > sr.RWAFER(1) && sr.SRADIUS <= sr.RWAFER(nw))) {
    const std::string range =
        nw < 1 ? std::string("the plasma has no wafer points (IWAFERMAT, CWAFER)")
               : "the wafer points lie from r = " + fformat("(1PE10.3)", sr.RWAFER(1)) + " to " +
                     fformat("(1PE10.3)", sr.RWAFER(nw)) + " cm";
    throw InputError(std::string(kSurfInputFile) + ", &DATAIN_SURF: SRADIUS = " + fformat("(1PE10.3)", sr.SRADIUS) +
                     " cm has no wafer point below and above it (" + range +
                     "); choose a radius strictly above the first wafer point and at most the last");
  }
  map_surface_species();
  for (int i = 1; i <= si.NUMSPECS; ++i) {
    if (si.IGASIN(i) != 1) continue;
    // This counts what the reactions allow, not what a run produces, so a mechanism too large for
    // the wall tables is refused before any history is followed.
    const std::set<int> r = possible_returns(i);
    if (static_cast<int>(r.size()) > IRETMAXDIM)
      throw InputError(std::string(kSurfInputFile) + ": incident species " +
                       std::string(worksurfc1.CSPECSURF(i).trimmed()) + " may return as " + std::to_string(r.size()) +
                       " other gas species, more than the IRETMAXDIM = " + std::to_string(IRETMAXDIM) +
                       " return entries of the plasma's wall tables");
  }
  // The saved state is loaded last, after the input has passed the checks above, so it is not
  // overwritten by the reading of surf.dat.
  if (workjexi2.IRESTART == 1) read_surface_state();
}

}  // namespace duvo
