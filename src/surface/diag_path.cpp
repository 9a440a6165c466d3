// The options of jex_surface.dat and the surface path: the wall faces that
// border the plasma along the path materials, chained into one ordered line.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/namelist.h"
#include "common/test_seams.h"
#include "common/units.h"
#include "services/mesh_lookup.h"
#include "surface/surface.h"
#include "workjexi1.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "worksf.h"

namespace duvo {

namespace {

constexpr int kFaceScratch = 2000;  // collected faces the scratch list holds

std::string i5(int n) { return fformat("(I5)", n); }

// Material number of the mesh material coded `code` (the last one), 0 if none.
int material_of_code(const FString<1>& code) {
  const int m = last_material(code);
  return m == 0 ? 0 : workjexi3.IMATSA(m);
}

int cell_material(int i, int j) { return workjexi3.IMESHM(i, j); }

void set_key_defaults() {
  Worksfi1& si = worksfi1;
  Worksfd1& sd = worksfd1;
  sd.TINTERVAL = 4.0;
  sd.XNUM = static_cast<double>(1.0e15f);
  sd.ECAP = 0.0;
  sd.XJUMPFREQUENCY = 0.0;
  sd.XRELAXATION_FREQ = 0.0;
  si.ISTEP = 1000;
  si.IENERGY = 0;
  si.IRESTART_SF = 0;
  si.IPOLYDEPO = 0;
  si.IRATE_STORE = 0;
  si.IDEBUG_SF = 0;
  si.IMOVING_EXTRA_STEP = 0;
  worksfi1.ISURFACE_TECSTART = 0;
}

[[noreturn]] void refuse_key(const std::string& key, const std::string& why) {
  stop_with_message(Sink::ReportFirst,
                    {"", "**** ERROR ****", "     jex_surface.dat, &DATAIN_SURFACE or &DATAIN_DIAGNOSTICS: " + key,
                     "     " + why, ""});
}

std::string shown(double v) { return fformat("(1PE12.4)", v); }

// Values the integration divides by or counts with must be finite and positive;
// list lengths must fit their arrays.
void check_keys() {
  const Worksfi1& si = worksfi1;
  const Worksfd1& sd = worksfd1;
  if (si.IDIAG < 0 || si.IDIAG > static_cast<int>(worksfc2.CDIAG.size()))
    refuse_key("IDIAG = " + std::to_string(si.IDIAG), "must lie between 0 and 160 (the entries of CDIAG).");
  if (si.ISURFMATS < 0 || si.ISURFMATS > ISURFMATDIM)
    refuse_key("ISURFMATS = " + std::to_string(si.ISURFMATS),
               "must lie between 0 and ISURFMATDIM = " + std::to_string(ISURFMATDIM) + ".");
  if (!std::isfinite(sd.XNUM) || sd.XNUM <= 0.0)
    refuse_key("XNUM = " + shown(sd.XNUM), "the surface site density must be a finite number above 0.");
  if (!std::isfinite(sd.TINTERVAL) || sd.TINTERVAL <= 0.0)
    refuse_key("TINTERVAL = " + shown(sd.TINTERVAL), "the integration interval must be a finite number above 0.");
  if (si.ISTEP <= 0)
    refuse_key("ISTEP = " + std::to_string(si.ISTEP), "the number of integration steps must be at least 1.");
  if (si.ISTEP + si.IMOVING_EXTRA_STEP <= 0)
    refuse_key("IMOVING_EXTRA_STEP = " + std::to_string(si.IMOVING_EXTRA_STEP),
               "ISTEP + IMOVING_EXTRA_STEP must be at least 1 to integrate over TINTERVAL.");
}

void read_keys() {
  Worksfi1& si = worksfi1;
  Worksfd1& sd = worksfd1;
  Worksfc2& c2 = worksfc2;
  const NmlBinding diagnostics[] = {
      nml_bind("IDIAG", si.IDIAG),
      nml_bind_array("CDIAG", c2.CDIAG),
      nml_bind("IRESTART_SF", si.IRESTART_SF),
  };
  const NmlBinding surface[] = {
      nml_bind("ISURFMATS", si.ISURFMATS),
      nml_bind_array("CSURFMAT", c2.CSURFMAT),
      nml_bind("ECAP", sd.ECAP),
      nml_bind("TINTERVAL", sd.TINTERVAL),
      nml_bind("ISTEP", si.ISTEP),
      nml_bind("XNUM", sd.XNUM),
      nml_bind("IENERGY", si.IENERGY),
      nml_bind("EREF", sd.EREF),
      nml_bind("IPOLYDEPO", si.IPOLYDEPO),
      nml_bind("XJUMPFREQUENCY", sd.XJUMPFREQUENCY),
      nml_bind("XRELAXATION_FREQ", sd.XRELAXATION_FREQ),
      nml_bind("IRATE_STORE", si.IRATE_STORE),
      nml_bind("IDEBUG_SF", si.IDEBUG_SF),
      nml_bind_array("IMOVINGSUR", si.IMOVINGSUR),
      nml_bind_array("XMOVING_SPEED", sd.XMOVING_SPEED),
      nml_bind("IMOVING_EXTRA_STEP", si.IMOVING_EXTRA_STEP),
      nml_bind("ISURFACE_TECSTART", worksfi1.ISURFACE_TECSTART),
  };
  open_input(kSurfaceUnit, kSurfaceFile);
  if (!read_namelist(kSurfaceUnit, "DATAIN_DIAGNOSTICS", diagnostics))
    throw InputError(std::string(kSurfaceFile) + ": namelist group &DATAIN_DIAGNOSTICS not found");
  if (!read_namelist(kSurfaceUnit, "DATAIN_SURFACE", surface))
    throw InputError(std::string(kSurfaceFile) + ": namelist group &DATAIN_SURFACE not found");
  sd.TINTERVAL0 = sd.TINTERVAL;
  si.IENERGY_SF = si.IENERGY;
  close_unit(kSurfaceUnit);
  check_keys();
}

// A wall face in doubled coordinates: the midpoint of the face and its code
// (1 right, 2 left, 3 top, 4 bottom face of its cell).
struct Face {
  int x, y, d;
};

bool near(const Face& p, const Face& m) {
  const int dx = std::abs(m.x - p.x), dy = std::abs(m.y - p.y);
  if (p.x % 2 != 0) return dx <= 2 && dy <= 1;
  return dx <= 1 && dy <= 2;
}

bool near_wide(const Face& p, const Face& m) {
  const int dx = std::abs(m.x - p.x), dy = std::abs(m.y - p.y);
  return (dx <= 4 && dy <= 1) || (dx <= 1 && dy <= 4);
}

// The solid cell whose face it is.
void face_cell(const Face& f, int& i, int& j) {
  switch (f.d) {
    case 3: i = (f.x + 1) / 2; j = f.y / 2; break;
    case 4: i = (f.x + 1) / 2; j = (f.y + 2) / 2; break;
    case 1: i = f.x / 2; j = (f.y + 1) / 2; break;
    default: i = (f.x + 2) / 2; j = (f.y + 1) / 2; break;
  }
}

// The path materials of CDIAG; the run stops when a code is not in the mesh.
std::vector<int> path_materials() {
  const Worksfi1& si = worksfi1;
  std::vector<int> mats(static_cast<std::size_t>(si.IDIAG), 0);
  bool missing = false;
  for (int k = 1; k <= si.IDIAG; ++k) {
    mats[k - 1] = material_of_code(worksfc2.CDIAG(k));
    if (mats[k - 1] != 0) continue;
    message(Sink::ReportOnly, {"", "     ***** ERROR *****", "     Did not find material in mesh for \"IDIAG\"",
                               "     material = " + std::string(worksfc2.CDIAG(k).view()) + " for surface model.", ""});
    missing = true;
  }
  if (missing) error_stop();
  return mats;
}

// Every cell of a path material adds at most one face toward the plasma; the
// scratch list keeps at most kFaceScratch faces, the count goes on.
std::vector<Face> collect_faces(const std::vector<int>& mats) {
  const int nr = std::clamp(workjexi1.IRBINS, 0, IMESHRDIM);
  const int nz = std::clamp(workjexi1.IZBINS, 0, IMESHZDIM);
  std::vector<char> taken(static_cast<std::size_t>((IMESHRDIM + 1) * (IMESHZDIM + 1)), 0);
  std::vector<Face> faces;
  long count = 0;
  for (const int mat : mats)
    for (int i = 1; i <= nr; ++i)
      for (int j = 1; j <= nz; ++j) {
        char& mark = taken[static_cast<std::size_t>(i * (IMESHZDIM + 1) + j)];
        if (cell_material(i, j) != mat || mark) continue;
        mark = 1;
        Face f{0, 0, 0};
        if (cell_material(i, std::min(j + 1, nz)) == 0) f = {2 * i - 1, 2 * j, 3};
        else if (cell_material(std::min(i + 1, nr), j) == 0) f = {2 * i, 2 * j - 1, 1};
        else if (cell_material(i, std::max(j - 1, 1)) == 0) f = {2 * i - 1, 2 * j - 2, 4};
        else if (cell_material(std::max(i - 1, 1), j) == 0) f = {2 * i - 2, 2 * j - 1, 2};
        if (f.d == 0) continue;
        ++count;
        if (faces.size() < static_cast<std::size_t>(kFaceScratch)) faces.push_back(f);
      }
  if (count > IPATHDIM)
    stop_with_message(Sink::ReportOnly,
                      {"", "", "     *****ERROR*****", "     The number of mesh points in the path along",
                       "     materials in the surface module = " + i5(static_cast<int>(std::min<long>(count, 99999))),
                       "     which exceeds IPATHDIM = " + i5(IPATHDIM) + "."});
  return faces;
}

// Chains the collected faces from an end point, neighbour to neighbour; the
// faces that cannot be reached are reported and left out.
std::vector<Face> chain_faces(std::vector<Face> list) {
  std::vector<Face> chain;
  if (list.empty()) return chain;
  std::size_t start = list.size();
  for (std::size_t p = 0; p < list.size() && start == list.size(); ++p) {
    int neighbours = 0;
    for (std::size_t m = 0; m < list.size(); ++m)
      if (m != p && near(list[p], list[m])) ++neighbours;
    if (neighbours == 1) start = p;
  }
  if (start == list.size()) {
    start = 0;
    message(Sink::ReportOnly, {"", "     **** NOTICE: the surface path has no open end (a closed contour);",
                               "     it starts at the first face collected.", ""});
  }
  std::size_t cur = start;
  for (;;) {
    const Face here = list[cur];
    chain.push_back(here);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(cur));
    if (list.empty()) break;
    std::size_t next = list.size();
    for (std::size_t m = 0; m < list.size() && next == list.size(); ++m)
      if (near(here, list[m])) next = m;
    if (next == list.size() && list.size() > 3)
      for (std::size_t m = 0; m < list.size() && next == list.size(); ++m)
        if (near_wide(here, list[m])) next = m;
    if (next == list.size()) {
      message(Sink::ReportOnly,
              {"", "", "****WARNING****", "", "     IN THE SURFACE MODULE, THE SURFACE PATH DOES NOT",
               "     INCLUDE ALL SURFACE MATERIALS. THERE ARE " + i5(static_cast<int>(list.size())),
               "     VERTICES WHICH ARE NOT INCLUDED.", "     CODE IS CONTINUING EXECUTION.", ""});
      break;
    }
    cur = next;
  }
  return chain;
}

void set_surface_materials() {
  Worksfi1& si = worksfi1;
  for (int k = 1; k <= si.ISURFMATS; ++k) {
    si.IMATSF(k) = material_of_code(worksfc2.CSURFMAT(k));
    if (si.IMATSF(k) == 0)
      message(Sink::ReportFirst,
              {"", "     ****WARNING****",
               "     CSURFMAT(" + std::to_string(k) + ") = \"" + std::string(worksfc2.CSURFMAT(k).trimmed()) +
                   "\" in jex_surface.dat is not a material of the mesh;",
               "     it has no surface points and no surface chemistry.", ""});
  }
}

// Sorts the points of moving material k along its motion with the exact
// passes of a bubble sort (equal keys are swapped).
void sort_moving_points(int k) {
  Worksfi1& si = worksfi1;
  const int dir = si.IMOVINGSUR(k);
  if (dir < 1 || dir > 4) return;
  const int L = si.NMOVPTS_SF(k);
  auto key = [&](int m) {
    const int n = si.IMOVLIST_SF(m, k);
    return dir <= 2 ? si.IPATH_R(n) : si.IPATH_Z(n);
  };
  for (int q = 1; q <= L - 1; ++q)
    for (int m = 1; m <= L - q; ++m) {
      const bool swap = (dir == 1 || dir == 3) ? key(m + 1) <= key(m) : key(m) <= key(m + 1);
      if (swap) std::swap(si.IMOVLIST_SF(m, k), si.IMOVLIST_SF(m + 1, k));
    }
  const double width = static_cast<double>(dir <= 2 ? workjexr2.DR : workjexr2.DZ);
  worksfd1.TMOVE_SF(k) = width / (worksfd1.XMOVING_SPEED(k) + 1.0e-10);
}

void moving_surfaces() {
  Worksfi1& si = worksfi1;
  si.NMOVSUR_SF = 0;
  for (int k = 1; k <= si.ISURFMATS; ++k) {
    if (si.IMOVINGSUR(k) == 0) continue;
    ++si.NMOVSUR_SF;
    int L = 0;
    for (int n = 1; n <= si.NPATH_SF; ++n)
      if (cell_material(si.IPATH_R(n), si.IPATH_Z(n)) == si.IMATSF(k)) si.IMOVLIST_SF(++L, k) = n;
    si.NMOVPTS_SF(k) = L;
    sort_moving_points(k);
    worksfd1.XMOVE_SF(k) = 0.0;
  }
  if (si.NMOVSUR_SF == 0) si.IMOVING_EXTRA_STEP = 0;
}

}  // namespace

void build_surface_path() {
  Worksfi1& si = worksfi1;
  const std::vector<int> mats = path_materials();
  const std::vector<Face> chain = chain_faces(collect_faces(mats));
  set_surface_materials();

  int n = 0;
  for (const Face& f : chain) {
    int i = 0, j = 0;
    face_cell(f, i, j);
    bool surface = false;
    for (int k = 1; k <= si.ISURFMATS; ++k) surface = surface || cell_material(i, j) == si.IMATSF(k);
    if (!surface) continue;
    ++n;
    si.IPATH_R(n) = i;
    si.IPATH_Z(n) = j;
    si.IDIREC(n) = f.d;
  }
  si.NPATH_SF = n;

  for (int p = 1; p <= si.NPATH_SF; ++p) {
    const int i = si.IPATH_R(p), j = si.IPATH_Z(p);
    if (p == 1) {
      si.ISFMAT(1) = 1;
    } else {
      const int ip = si.IPATH_R(p - 1), jp = si.IPATH_Z(p - 1);
      si.ISFMAT(p) = si.ISFMAT(p - 1) + (cell_material(i, j) == cell_material(ip, jp) ? 0 : 1);
      if (i == ip && j == jp) si.ISAMECELL_SF(p) = 1;
    }
    si.IPATHNUM_SF(i, j) = p;
  }

  moving_surfaces();
  for (int k = 1; k <= si.ISURFMATS; ++k)
    for (int p = 1; p <= si.NPATH_SF; ++p) worksfd1.TSURF_SF(p, k) = 300.0;
}

void diag_path() {
  trace_call("diag_path");
  set_key_defaults();
  read_keys();
  build_surface_path();
}

}  // namespace duvo
