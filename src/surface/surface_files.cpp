// The files of the surface kinetics module: the restart files
// surface_new.res / surface_old.res and the profiles along the path,
// TECPLOT_SURFACE.PDT.
#include <algorithm>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/records.h"
#include "common/test_seams.h"
#include "common/units.h"
#include "services/mesh_lookup.h"
#include "surface/surface.h"
#include "surface/surface_internal.h"
#include "workcf.h"
#include "workjexc1.h"
#include "workjexc2.h"
#include "workjexi2.h"
#include "workjexr2.h"
#include "worksf.h"

namespace duvo {
namespace {

constexpr int kSurfaceFileUnit = 11;
constexpr const char* kRestartOut = "surface_new.res";
constexpr const char* kRestartIn = "surface_old.res";
constexpr const char* kProfilesFile = "TECPLOT_SURFACE.PDT";

// One record of the restart file: NPATH_SF values of a density, flux or
// probability column; `column` is null for a flux the run has no column for
// (written as zeros, read and dropped).
struct RestartColumn {
  std::string what;
  double* column;
  bool density;
};

std::vector<RestartColumn> restart_layout() {
  const Worksfi1& sf = worksfi1;
  Worksfd1& sd = worksfd1;
  const int nspec = species_count();
  std::vector<RestartColumn> layout;
  int h = 0;
  for (int s = 1; s <= std::clamp(sf.NSPEC_SF, 0, ISPECDIM_SF); ++s) {
    const std::string name(worksfc1.SPECS_SF(s).trimmed());
    layout.push_back({"density of " + name, &sd.DENS_SF(1, s), true});
    const char t = species_type(s);
    if (t == 'G') {
      const int k = sf.IPLASMA_SF(s);
      layout.push_back({"flux of " + name, k > 0 ? &sd.FLUX_SF(1, k) : nullptr, false});
    } else if (t == 'H') {
      ++h;
      const int c = nspec + std::min(h, IMAXPHOTONDIM);
      layout.push_back({"flux of " + name, &sd.FLUX_SF(1, c), false});
    }
  }
  for (int r = 1; r <= std::clamp(sf.NRXN_SF, 0, ISIFTRDIM_SF); ++r)
    layout.push_back({"probabilities of reaction " + std::to_string(r), &sd.PROBAVG_SF(1, r), false});
  return layout;
}

// Reads surface_old.res whole against the layout of this run; throws an
// InputError naming the file and the record at the first mismatch.
std::vector<std::vector<double>> read_restart_records(const std::vector<RestartColumn>& layout) {
  const int np = path_point_count();
  std::vector<std::vector<double>> values;
  open_input(kSurfaceFileUnit, kRestartIn, FileForm::Unformatted);
  try {
    const std::size_t bytes = static_cast<std::size_t>(np) * sizeof(double);
    for (std::size_t n = 0; n < layout.size(); ++n) {
      const std::string where = std::string(kRestartIn) + ": record " + std::to_string(n + 1) + " (" +
                                layout[n].what + ")";
      std::vector<double> v(static_cast<std::size_t>(np));
      try {
        RecordReader r(kSurfaceFileUnit);
        if (r.size() != bytes)
          throw InputError(where + " holds " + std::to_string(r.size()) + " bytes; this run's path of " +
                           std::to_string(np) + " points needs " + std::to_string(bytes) +
                           ": the file belongs to another path or mechanism");
        r.get(v).end();
      } catch (const InputError& e) {
        if (std::string(e.what()).starts_with(where)) throw;
        throw InputError(where + ": " + e.what() + " (this run's mechanism needs " +
                         std::to_string(layout.size()) + " records)");
      }
      values.push_back(std::move(v));
    }
    if (skip_record(kSurfaceFileUnit))
      throw InputError(std::string(kRestartIn) + ": holds more than the " + std::to_string(layout.size()) +
                       " records of this run's mechanism: the file belongs to another mechanism");
  } catch (...) {
    close_unit(kSurfaceFileUnit);
    throw;
  }
  close_unit(kSurfaceFileUnit);
  return values;
}

bool restart_read_due() {
  const int m = worksfi1.IRESTART_SF;
  return m == 2 || m == 3 || m == 4;
}

}  // namespace

void surf_restart(int MODE) {
  const int np = path_point_count();
  const std::vector<RestartColumn> layout = restart_layout();
  if (MODE == 1) {
    open_unit(kSurfaceFileUnit, kRestartOut, FileStatus::NewReplace, FileForm::Unformatted);
    const std::vector<double> zeros(static_cast<std::size_t>(np), 0.0);
    for (const RestartColumn& c : layout) {
      RecordWriter w(kSurfaceFileUnit);
      if (c.column)
        w.put(std::span<const double>(c.column, static_cast<std::size_t>(np)));
      else
        w.put(zeros);
      w.end();
    }
    close_unit(kSurfaceFileUnit);
  } else if (MODE == 2) {
    // The whole file is checked before anything is taken from it.
    const std::vector<std::vector<double>> values = read_restart_records(layout);
    const bool keep_densities = worksfi1.IRESTART_SF == 4;
    for (std::size_t n = 0; n < layout.size(); ++n) {
      if (!layout[n].column || (keep_densities && layout[n].density)) continue;
      std::copy(values[n].begin(), values[n].end(), layout[n].column);
    }
  }
}

void check_surface_restart_file() {
  if (!restart_read_due()) return;
  if (!file_exists(kRestartIn))
    throw InputError(std::string(kRestartIn) + ": IRESTART_SF = " + std::to_string(worksfi1.IRESTART_SF) +
                     " in " + kSurfaceFile + " reads the surface restart file, which is not in the working directory");
  (void)read_restart_records(restart_layout());
}

std::vector<std::pair<std::string, std::string>> surface_leftover_files(int LAST) {
  const Workjexi2& i2 = workjexi2;
  std::vector<std::pair<std::string, std::string>> found;
  if (i2.ISURFACE == 0) return found;
  const bool once = i2.ISURFACE < 0;
  // The restart file is written by the surface step of iteration LAST - 1.
  const int m = worksfi1.IRESTART_SF;
  const bool write_due = !once && (m == 1 || m == 3) && i2.ISURFACE <= LAST - 1;
  if (write_due && file_exists(kRestartOut)) found.emplace_back(kRestartOut, "surface kinetics restart file");
  const bool profiles_due =
      once || (i2.ITECPLOT != 0 && std::max(i2.ISURFACE, 1) <= LAST &&
               (i2.ITECPLOT <= LAST || (worksfi1.ISURFACE_TECSTART != 0 && worksfi1.ISURFACE_TECSTART <= LAST)));
  if (profiles_due && file_exists(kProfilesFile)) found.emplace_back(kProfilesFile, "surface kinetics profiles");
  return found;
}

void surface_profiles_without_appending() { worksfi1.ISURFACE_TECSTART = 0; }

void diag_tec() {
  trace_call("diag_tec");
  Worksfi1& sf = worksfi1;
  const Worksfd1& sd = worksfd1;
  const Workjexi2& i2 = workjexi2;
  const int np = path_point_count();
  const int nspec = species_count();
  const int nphot = std::clamp(sf.NPHOTON_SF, 0, IMAXPHOTONDIM);
  const int nsf = std::clamp(sf.NSPEC_SF, 0, ISPECDIM_SF);

  ++sf.ICALL_DIAG_TEC;
  bool header = true;
  if (sf.ICALL_DIAG_TEC == 1) {
    open_unit(kSurfaceFileUnit, kProfilesFile, FileStatus::NewReplace);
  } else if (worksfi1.ISURFACE_TECSTART != 0 && worksfi1.ISURFACE_TECSTART < i2.ITER) {
    open_unit(kSurfaceFileUnit, kProfilesFile, FileStatus::Unknown, FileForm::Formatted, FilePosition::Append);
    header = false;
  } else {
    open_unit(kSurfaceFileUnit, kProfilesFile, FileStatus::Replace);
  }
  const int u = kSurfaceFileUnit;

  // A species of the surface that has a density block: not gas, not photon.
  auto has_block = [](int s) {
    const char t = species_type(s);
    return t != 'G' && t != 'H';
  };
  if (header) {
    const std::string title(workjexc2.RunTitle.view());
    write_line(u, fformat("(1X,'TITLE=\"',A61,'\"')", title.substr(0, 61)));
    write_line(u, "     VARIABLES=\"L (CM)\",");
    auto name = [u](const std::string& n) { write_line(u, "        \"" + n + "\","); };
    for (int k = 1; k <= nspec; ++k) {
      std::string n(workjexc1.SPNAME(k).view());
      std::replace(n.begin(), n.end(), '^', '+');
      name("F-" + n);
    }
    for (int m = 1; m <= nphot; ++m) name("F-" + std::string(worksfc1.PHOTSPEC_SF(m).view()));
    for (int s = 1; s <= nsf; ++s)
      if (has_block(s)) name("SF-" + std::string(worksfc1.SPECS_SF(s).view()));
    name("SURFRATE  ");
    if (sf.IPOLYDEPO > 0) name("POLYDEPO  ");
    name("POT-SF    ");
    name("VDROP-SF  ");
    name("IDIREC    ");
    write_line(u, "        \"ISFMAT    \"");
  }
  write_line(u, fformat("(5X,'ZONE I=',I3,', F=BLOCK, T=\"ITER=',I4,'\"')", np + 1, i2.ITER));

  // Each block holds the path points and the last point once more.
  auto block = [u, np](auto value) {
    std::vector<double> v;
    for (int p = 1; p <= np; ++p) v.push_back(value(p));
    v.push_back(np > 0 ? v.back() : 0.0);
    for (const std::string& line : format_lines("(7(1PE11.3))", v)) write_line(u, line);
  };
  std::vector<float> xl(static_cast<std::size_t>(np) + 1, 0.0f);
  for (int p = 1; p <= np; ++p) {
    const int d = sf.IDIREC(p);
    xl[static_cast<std::size_t>(p)] = xl[static_cast<std::size_t>(p) - 1] +
                                      (d == 1 || d == 2 ? workjexr2.DZ : workjexr2.DR);
  }
  {
    std::vector<std::string> lines = format_lines("(7(1PE11.3))", xl);
    for (const std::string& line : lines) write_line(u, line);
  }
  for (int k = 1; k <= nspec + nphot; ++k) block([&](int p) { return sd.FLUX_SF(p, k); });
  for (int s = 1; s <= nsf; ++s)
    if (has_block(s)) block([&](int p) { return sd.DENS_SF(p, s); });
  block([&](int p) { return sd.SURFRATE(p); });
  if (sf.IPOLYDEPO > 0) block([&](int p) { return sd.POLYDEPO(p); });
  block([&](int p) {
    const PathFace f = path_face(p);
    return static_cast<double>(workcfdiag.POTEN(f.wi, f.wj));
  });
  block([&](int p) { return sd.VSHEATH_SF(sf.IPATH_R(p), sf.IPATH_Z(p)); });
  block([&](int p) { return static_cast<double>(sf.IDIREC(p)); });
  block([&](int p) { return static_cast<double>(sf.ISFMAT(p)); });
  if (i2.ITER == i2.ITERATIONS || worksfi1.ISURFACE_TECSTART == 0) {
    write_line(u, "");
    write_line(u, "");
    write_line(u, "");
  }
  close_unit(u);
}

}  // namespace duvo
