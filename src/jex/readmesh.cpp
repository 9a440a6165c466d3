// The mesh reader: zoneplan.out into the main state blocks.
//
// The records are read with the mesh file description shared with the
// generator (zoneplan/meshfile.h); this file adds what the simulator needs on
// top: the limit checks, the checks against the deck, and the fields derived
// from the mesh (masks, region maps, the combined path list, corners, path
// maps, the final permittivities and conductivities).
#include "jex/readmesh.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/units.h"
#include "common/test_seams.h"
#include "workjexc3.h"
#include "workjexfields.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr7.h"
#include "zoneplan/meshfile.h"

namespace duvo {

namespace {

constexpr std::string_view kMeshFileName = "zoneplan.out";
constexpr int kLastMaterialNumber = 100;  // CONDMAT is indexed by material number 0..100
constexpr int kDeckListDim = 16;          // length of the deck's material-code lists
constexpr int kProfileDim = 10;           // length of RCENTER, ZCENTER and ZFALL

void say(std::initializer_list<std::string_view> lines) { message(Sink::ReportFirst, lines); }

[[noreturn]] void stop_reading() {
  if (unit_is_open(kMeshFileUnit)) close_unit(kMeshFileUnit);
  error_stop();
}

// Content that the record layouts admit but the mesh cannot hold.
[[noreturn]] void bad_content(std::string_view record, const std::string& what) {
  throw InputError("\"" + std::string(kMeshFileName) + "\", " + std::string(record) + ": " + what);
}

// Deck list counts are checked by the option check, which runs after the mesh
// is read: here a count only ever walks the list it has.
int deck_count(int n) { return std::clamp(n, 0, kDeckListDim); }

bool same_code(const FString<1>& a, const FString<1>& b) { return a == b; }

// Copies a mesh record over the extents into its state array.
template <class T, class A>
void copy_over_extents(const FDynArray<T, 2>& from, A& to) {
  const Workjexi2& i2 = workjexi2;
  for (int z = i2.IZMIN; z <= i2.IZMAX; ++z)
    for (int r = i2.IRMIN; r <= i2.IRMAX; ++r) to(r, z) = from(r, z);
}

void check_material_numbers(const MeshArray<std::int32_t>& mesh, std::string_view record) {
  const Workjexi2& i2 = workjexi2;
  for (int z = i2.IZMIN; z <= i2.IZMAX; ++z)
    for (int r = i2.IRMIN; r <= i2.IRMAX; ++r)
      if (mesh(r, z) < 0 || mesh(r, z) > kLastMaterialNumber)
        bad_content(record, "material number " + std::to_string(mesh(r, z)) + " at (" + std::to_string(r) + "," +
                                std::to_string(z) + ") lies outside 0.." + std::to_string(kLastMaterialNumber));
}

// Material number of every material index k whose code equals `code`.
template <class F>
void for_each_index_coded(const FString<1>& code, F&& f) {
  const Workjexi3& i3 = workjexi3;
  for (int k = 1; k <= i3.IMATS; ++k)
    if (same_code(workjexc3.CMATSA(k), code)) f(k);
}

void set_permittivity_of(int m, float eps) {
  const Workjexi2& i2 = workjexi2;
  const Workjexi3& i3 = workjexi3;
  Workjexr7& r7 = workjexr7;
  for (int z = i2.IZMIN; z <= i2.IZMAX; ++z)
    for (int r = i2.IRMIN; r <= i2.IRMAX; ++r) {
      if (i3.IMESHM(r, z) == m) r7.EPSRM(r, z) = eps;
      if (i3.IMESH(r, z) == m) r7.EPSR(r, z) = eps;
    }
}

// The deck's permittivity list, then metals and coils at 1.0, then no value
// below vacuum.
void permittivity_overrides() {
  const Workjexi2& i2 = workjexi2;
  const Workjexi3& i3 = workjexi3;
  const Workjexc3& c3 = workjexc3;
  Workjexr7& r7 = workjexr7;
  for (int i = 1; i <= deck_count(i2.IEPSM); ++i)
    for_each_index_coded(c3.CEPSM(i), [&](int k) { set_permittivity_of(i3.IMATSA(k), r7.EPSM(i)); });
  const auto first_coded = [&](const FString<1>& code) {
    for (int k = 1; k <= i3.IMATS; ++k)
      if (same_code(c3.CMATSA(k), code)) return k;
    return 0;
  };
  for (int i = 1; i <= deck_count(i2.IMETALS); ++i)
    if (const int k = first_coded(c3.CMETAL(i)); k > 0) set_permittivity_of(i3.IMATSA(k), 1.0f);
  for (int i = 1; i <= deck_count(i2.ICOILS); ++i)
    if (const int k = first_coded(c3.CCOIL(i)); k > 0) set_permittivity_of(i3.IMATSA(k), 1.0f);
  for (int z = i2.IZMIN; z <= i2.IZMAX; ++z)
    for (int r = i2.IRMIN; r <= i2.IRMAX; ++r) {
      if (r7.EPSRM(r, z) < 1.0f) r7.EPSRM(r, z) = 1.0f;
      if (r7.EPSR(r, z) < 1.0f) r7.EPSR(r, z) = 1.0f;
    }
  for (int z = i2.IZMIN; z <= i2.IZMAX; ++z) r7.EPSRM(0, z) = r7.EPSRM(1, z);
}

// The deck's conductivity list, then metals (which win).
void conductivity_overrides() {
  const Workjexi2& i2 = workjexi2;
  const Workjexi3& i3 = workjexi3;
  const Workjexc3& c3 = workjexc3;
  Workjexr7& r7 = workjexr7;
  for (int i = 1; i <= deck_count(i2.ICONDM); ++i)
    for_each_index_coded(c3.CCONDM(i), [&](int k) { r7.CONDMAT(i3.IMATSA(k)) = r7.CONDM(i); });
  for (int i = 1; i <= deck_count(i2.IMETALS); ++i)
    for_each_index_coded(c3.CMETAL(i), [&](int k) { r7.CONDMAT(i3.IMATSA(k)) = workjexr4.CONDMETAL; });
}

// The paths of all materials in one list, which is also the plasma-wall list
// of the sheath, potential and temperature code.
void combined_path_list() {
  Workjexi3& i3 = workjexi3;
  int total = 0;
  for (int k = 1; k <= i3.IMATS; ++k)
    for (int p = 1; p <= 4; ++p) total += std::max(i3.IPATHLOCS(k, p), 0);
  if (total > IPATHDIM) {
    i3.IPATHLOCSA = total;
    say({fformat("(5X,A,I3,A,I4,A,I4,A)", "*** SECTOR", 1, ": IPATHLOCSA =", total, " > IPATHDIM =", IPATHDIM,
                 " ***")});
    stop_reading();
  }
  int n = 0;
  for (int k = 1; k <= i3.IMATS; ++k)
    for (int p = 1; p <= 4; ++p)
      for (int l = 1; l <= i3.IPATHLOCS(k, p); ++l) {
        ++n;
        i3.IPFLUXA(n, 1) = i3.IPFLUX(l, 1, k, p);
        i3.IPFLUXA(n, 2) = i3.IPFLUX(l, 2, k, p);
        i3.IPFLUXA(n, 3) = p;
        i3.IPFLUXA(n, 4) = k;
        i3.IBNDI(n) = i3.IPFLUXA(n, 1);
        i3.IBNDJ(n) = i3.IPFLUXA(n, 2);
        i3.IBNDDIR(n) = p;
      }
  i3.IPATHLOCSA = n;
  i3.NBNDPT = n;
  // Each point's number at its node, for the maps of the per-point sheath
  // tables (a node that owns two wall faces shows the later one).
  auto& node = workjexfields.IBNDNODE;
  for (int j = 1; j <= IMESHZDIM; ++j)
    for (int i = 1; i <= IMESHRDIM; ++i) node(i, j) = 0;
  for (int b = 1; b <= n; ++b) {
    const int i = i3.IBNDI(b), j = i3.IBNDJ(b);
    if (i >= 1 && i <= IMESHRDIM && j >= 1 && j <= IMESHZDIM) node(i, j) = b;
  }
}

// The checks that need both the mesh and the deck. Returns whether an error
// was found; warnings are written and do not count.
bool check_mesh_against_deck() {
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const Workjexi3& i3 = workjexi3;
  const Workjexr2& r2 = workjexr2;
  bool error = false;

  if (i2.ITRF > ITDIM - 2) {
    say({"", "", fformat("(5X,A,I4,A,I4,A)", "**** ITRF = ", i2.ITRF, " > ITDIM-2 =", ITDIM - 2, "****")});
    error = true;
  }

  // Metal on the outer edges of the mesh; a vertex counts once for every
  // metal entry naming its material.
  int bottom = 0, top = 0, right = 0, left = 0;
  for (int i = 1; i <= deck_count(i2.IMETALS); ++i)
    for_each_index_coded(workjexc3.CMETAL(i), [&](int k) {
      const int m = i3.IMATSA(k);
      for (int r = i2.IRMIN; r <= i2.IRMAX; ++r) {
        bottom += i3.IMESH(r, i2.IZMIN) == m;
        top += i3.IMESH(r, i2.IZMAX) == m;
      }
      for (int z = i2.IZMIN; z <= i2.IZMAX; ++z) {
        right += i3.IMESH(i2.IRMAX, z) == m;
        left += i3.IMESH(i2.IRMIN, z) == m;
      }
    });
  const int across = i2.IRMAX - i2.IRMIN + 1;
  const int up = i2.IZMAX - i2.IZMIN + 1;
  const auto edge = [&](int count, int needed, std::string_view side) {
    if (count == needed) return;
    const std::string where = "     The " + std::string(side) + " boundary in \"ZONEPLAN.DAT\" ";
    if (i2.IPUMPFLOW_ION == 0) {
      say({"", "     **** ERROR: ****", where + "     is not all metal."});
      error = true;
    } else {
      say({"", "     **** WARNING: ****", where + "is not all", "     metal - permitted here with IPUMPFLOW_ION = 1."});
    }
  };
  edge(bottom, across, "bottom");
  edge(top, across, "top");
  edge(right, up, "right");
  if (i2.IXZ == 1 && i2.ISYM == 0 && left != up) {
    if (i2.IPUMPFLOW_ION == 0) {
      say({"", "     **** ERROR: ****", "     The left boundary in \"ZONEPLAN.DAT\" ",
           "     is not all metal for IXZ=1 and ISYM=0."});
      error = true;
    } else {
      say({"", "     **** WARNING: ****", "     The left boundary in \"ZONEPLAN.DAT\" ",
           "     is not all metal for IXZ=1 and ISYM=0 - ", "     permitted here with IPUMPFLOW_ION = 1."});
    }
  }

  // No plasma on the left edge of the plasma zone: the initial density needs
  // an off-axis profile. IRZCENTERS is taken within its list here; the option
  // check settles its value later.
  int plasma_on_left = 0;
  for (int z = 1; z <= i1.IZBINS; ++z) plasma_on_left += i3.IMESH(1, z) == 0;
  if (plasma_on_left == 0) {
    const int n = std::min(i2.IRZCENTERS, kProfileDim);
    const auto any_positive = [&](const FArray<float, 1, kProfileDim>& v) {
      for (int i = 1; i <= n; ++i)
        if (v(i) > 0.0f) return true;
      return false;
    };
    const auto profile = [&](const FArray<float, 1, kProfileDim>& v, std::string_view name) {
      if (any_positive(v)) return;
      say({"", "", "     *** THE LEFT BOUNDARY IN \"ZONEPLAN.DAT\" IS ALL METAL ***",
           "     *** BUT ALL " + std::string(name) + "(I) = 0. ***",
           "     *** SET IRZCENTERS > 0 AND " + std::string(name) + "(I) > 0. ***"});
      error = true;
    };
    profile(r2.RCENTER, "RCENTER");
    profile(r2.ZCENTER, "ZCENTER");
    profile(r2.ZFALL, "ZFALL");
  }

  // Solid walls around the plasma zone.
  const auto wall = [&](bool solid, std::string_view side) {
    if (solid) return;
    say({"", "", "     **** The " + std::string(side) + " boundary of the plasma zone is not",
         "     all solid material. ****"});
    error = true;
  };
  bool solid = true;
  for (int r = 1; r <= i1.IRBINS; ++r) solid = solid && i3.IMESH(r, 1) != 0;
  wall(solid, "bottom");
  solid = true;
  for (int r = 1; r <= i1.IRBINS; ++r) solid = solid && i3.IMESH(r, i1.IZBINS) != 0;
  wall(solid, "top");
  if (i2.IXZ == 1 && i2.ISYM == 0) {
    solid = true;
    for (int z = 1; z <= i1.IZBINS; ++z) solid = solid && i3.IMESH(1, z) != 0;
    wall(solid, "left");
  }
  solid = true;
  for (int z = 1; z <= i1.IZBINS; ++z) solid = solid && i3.IMESH(i1.IRBINS, z) != 0;
  wall(solid, "right");
  return error;
}

}  // namespace

void find_corners() {
  const Workjexi1& i1 = workjexi1;
  Workjexi3& i3 = workjexi3;
  for (int t = 1; t <= 4; ++t) i3.ICORNERS(t) = 0;
  const auto solid = [&](int r, int z) { return i3.IMESH(r, z) != 0; };
  const auto add = [&](int t, int r, int z) {
    if (i3.ICORNERS(t) >= IPATHDIM) {
      say({"", "", fformat("(5X,A,I1,A,I4,A)", "**** ERROR: CORNER LIST ", t, " OF THE MESH HOLDS MORE THAN IPATHDIM =",
                           IPATHDIM, " POINTS ****")});
      stop_reading();
    }
    const int n = ++i3.ICORNERS(t);
    i3.ICORNER(1, n, t) = r;
    i3.ICORNER(2, n, t) = z;
  };
  for (int z = 1; z <= i1.IZBINS; ++z)
    for (int r = 1; r <= i1.IRBINS; ++r) {
      if (i3.IMESH(r, z) != 0) continue;
      if (solid(r + 1, z) && solid(r + 1, z + 1) && solid(r, z + 1)) add(1, r + 1, z + 1);
      if (r != 1 && solid(r - 1, z) && solid(r - 1, z + 1) && solid(r, z + 1)) add(2, r - 1, z + 1);
      if (solid(r + 1, z) && solid(r + 1, z - 1) && solid(r, z - 1)) add(3, r + 1, z - 1);
      if (r != 1 && solid(r - 1, z) && solid(r - 1, z - 1) && solid(r, z - 1)) add(4, r - 1, z - 1);
    }
}

void create_map() {
  const Workjexi1& i1 = workjexi1;
  Workjexi3& i3 = workjexi3;
  for (int z = 0; z <= i1.IZBINS + 1; ++z)
    for (int r = 1; r <= i1.IRBINS + 1; ++r) {
      i3.IPATHMAP(r, z) = 0;
      i3.IMATMAP(r, z) = 0;
      i3.IFAMILYMAP(r, z) = 0;
    }
  // Each path point names the lower-index end of an edge between plasma and
  // solid; the map is kept at the solid end.
  for (int n = 1; n <= i3.IPATHLOCSA; ++n) {
    int r = i3.IPFLUXA(n, 1);
    int z = i3.IPFLUXA(n, 2);
    const int p = i3.IPFLUXA(n, 3);
    if (p == 2) ++r;
    if (p == 4) ++z;
    i3.IPATHMAP(r, z) = n;
    i3.IMATMAP(r, z) = i3.IPFLUXA(n, 4);
    i3.IFAMILYMAP(r, z) = p;
  }
}

namespace {

// Record 1: the extents; one sector and one angle only. Returns whether an
// extent lies outside the arrays.
bool read_extents_record(zoneplan::MeshFileReader& rd, zoneplan::MeshFile& f) {
  Workjexi2& i2 = workjexi2;
  bool error = false;
  rd.read_extents(f);
  i2.IRMIN = f.IRMIN;
  i2.IRMAX = f.IRMAX;
  i2.IZMIN = f.IZMIN;
  i2.IZMAX = f.IZMAX;
  const int ISECTORS = std::max(f.ISECTORS, 1);
  const int ITHETAS = std::max(f.ITHETAS, 1);
  if (ISECTORS > 1 || ITHETAS > 1) {
    say({"", fformat("(5X,A,2I5,A,A)", "**** EITHER ISECTORS,ITHETAS=", ISECTORS, ITHETAS,
                     " > 1 WHICH IS NOT ALLOWED FOR THIS VERSION OF THE DUVO", " **** ")});
    stop_reading();
  }
  if (i2.IRMIN < 0) {
    say({"", "", fformat("(5X,A,I3,A)", "ERROR: ****** IRMIN = ", i2.IRMIN, " < 0 ******")});
    error = true;
  }
  if (i2.IRMAX > IMESHRDIM + IHIGHF) {
    say({"", "", fformat("(5X,A,I3,A,I3,A)", "ERROR: ****** IRMAX = ", i2.IRMAX, " > IMESHRDIM+IHIGHF =",
                         IMESHRDIM + IHIGHF, " ******")});
    error = true;
  }
  if (i2.IZMIN < ILOWF) {
    say({"", "", fformat("(5X,A,I3,A,I3,A)", "ERROR: ****** IZMIN = ", i2.IZMIN, " < ILOWF =", ILOWF, " ******")});
    error = true;
  }
  if (i2.IZMAX > IMESHZDIM + IHIGHF) {
    say({"", "", fformat("(5X,A,I3,A,I3,A)", "ERROR: ****** IZMAX = ", i2.IZMAX, " > IMESHZDIM+IHIGHF =",
                         IMESHZDIM + IHIGHF, " ******")});
    error = true;
  }
  return error;
}

// Record 2: the plasma zone and the regions, which must agree with the
// deck. Returns whether they do not, or the zone exceeds the arrays.
bool read_sizes_record(zoneplan::MeshFileReader& rd, zoneplan::MeshFile& f) {
  Workjexi1& i1 = workjexi1;
  Workjexi2& i2 = workjexi2;
  bool error = false;
  rd.read_sizes(f);
  const int IREGIONSB = f.extra_regions + 1;
  i1.IRBINS = f.IRBINS;
  i1.IZBINS = f.IZBINS;
  if (i2.IREGIONS > 0) {
    i2.IREGIONSC = i2.IREGIONS;
    i2.IREGIONS_CONNECT = 0;
  } else if (i2.IREGIONS == 0) {
    i2.IREGIONS_CONNECT = 1;
  } else {
    i2.IREGIONS = -i2.IREGIONS;
    i2.IREGIONSC = 1;
    i2.IREGIONS_CONNECT = 1;
  }
  if (IREGIONSB != i2.IREGIONS) {
    say({"", "", fformat("(5X,A,I2,A,I2,A)", "ERROR: **** IREGIONS FROM ZONEPLAN.OUT= ", IREGIONSB,
                         " WHICH IS NOT EQUAL TO IREGIONS FROM JEX.NAM= ", i2.IREGIONS, " ****")});
    error = true;
  }
  if (i1.IRBINS > IMESHRDIM) {
    say({"", "", fformat("(5X,A,I3,A,I3,A)", "ERROR: ****** IRBINS = ", i1.IRBINS, " > IMESHRDIM =", IMESHRDIM,
                         " ******")});
    error = true;
  }
  if (i1.IZBINS > IMESHZDIM) {
    say({"", "", fformat("(5X,A,I3,A,I3,A)", "ERROR: ****** IZBINS = ", i1.IZBINS, " > IMESHZDIM =", IMESHZDIM,
                         " ******")});
    error = true;
  }
  return error;
}

// Record 9: one block per material; a path family longer than its list
// stops the reading as soon as its count is read.
void read_block_record(zoneplan::MeshFileReader& rd, zoneplan::MeshFile& f) {
  const Workjexi1& i1 = workjexi1;
  Workjexi3& i3 = workjexi3;
  Workjexr7& r7 = workjexr7;
  rd.read_blocks(f, [](int k, int p, int count) {
    if (count <= IPATHDIM) return;
    say({fformat("(5X,A,I3,A,I2,A,I4,A)", "*** SECTOR", 1, ": IPATHLOCS(", k, "," + std::to_string(p) + ") > IPATHDIM =",
                 IPATHDIM, " ***")});
    stop_reading();
  });
  for (int k = 1; k <= i3.IMATS; ++k) {
    const auto& b = f.blocks[static_cast<std::size_t>(k - 1)];
    i3.IELECTRODE(k) = b.IELECTRODE;
    r7.CONDMAT(i3.IMATSA(k)) = b.CONDMAT;
    for (int p = 1; p <= 4; ++p) {
      const auto& pts = b.family[static_cast<std::size_t>(p - 1)].points;
      const int count = static_cast<int>(pts.size());
      i3.IPATHLOCS(k, p) = count;
      for (int l = 1; l <= count; ++l) {
        const auto& pt = pts[static_cast<std::size_t>(l - 1)];
        if (pt[0] < 1 || pt[0] > i1.IRBINS || pt[1] < 1 || pt[1] > i1.IZBINS)
          bad_content("record 9 (the block of material " + std::to_string(k) + ")",
                      "path point (" + std::to_string(pt[0]) + "," + std::to_string(pt[1]) + ") of family " +
                          std::to_string(p) + " lies outside the plasma zone 1.." + std::to_string(i1.IRBINS) +
                          ", 1.." + std::to_string(i1.IZBINS));
        i3.IPFLUX(l, 1, k, p) = pt[0];
        i3.IPFLUX(l, 2, k, p) = pt[1];
      }
    }
  }
  r7.CONDMAT(0) = 0.0f;
}

// Record 10: the corner lists, derived again from the vertex mesh when the
// file carries the path arrays.
void read_corner_record(zoneplan::MeshFileReader& rd, zoneplan::MeshFile& f, bool with_path_arrays) {
  const Workjexi1& i1 = workjexi1;
  Workjexi3& i3 = workjexi3;
  rd.read_corners(f);
  if (!with_path_arrays) {
    for (int t = 1; t <= 4; ++t) {
      const auto& c = f.ICORNER[static_cast<std::size_t>(t - 1)];
      i3.ICORNERS(t) = static_cast<int>(c.size());  // at most 999: the record's three-column count
      for (int l = 1; l <= i3.ICORNERS(t); ++l) {
        const auto& pt = c[static_cast<std::size_t>(l - 1)];
        if (pt[0] < 0 || pt[0] > i1.IRBINS + 1 || pt[1] < 0 || pt[1] > i1.IZBINS + 1)
          bad_content("record 10 (corner list " + std::to_string(t) + ")",
                      "corner (" + std::to_string(pt[0]) + "," + std::to_string(pt[1]) +
                          ") lies outside the plasma zone and its solid rim 0.." + std::to_string(i1.IRBINS + 1) +
                          ", 0.." + std::to_string(i1.IZBINS + 1));
        i3.ICORNER(1, l, t) = pt[0];
        i3.ICORNER(2, l, t) = pt[1];
      }
    }
  } else {
    find_corners();
  }
}

}  // namespace

void readmesh() {
  trace_call("readmesh");
  begin_message_stage();
  Workjexi1& i1 = workjexi1;
  Workjexi2& i2 = workjexi2;
  Workjexi3& i3 = workjexi3;
  Workjexr7& r7 = workjexr7;

  open_input(kMeshFileUnit, kMeshFileName);
  rewind_unit(kMeshFileUnit);
  zoneplan::MeshFileReader rd(kMeshFileUnit, std::string(kMeshFileName));
  zoneplan::MeshFile f;
  bool error = false;

  if (read_extents_record(rd, f)) error = true;

  if (read_sizes_record(rd, f)) error = true;
  const bool with_path_arrays = f.with_flux_arrays;
  const int IREGIONSB = f.extra_regions + 1;

  // Records 3 and 4: the materials.
  rd.read_materials(f);
  i3.IMATS = static_cast<int>(f.IMATSA.size());
  for (int k = 1; k <= std::min(i3.IMATS, IMATERIALDIM); ++k) {
    i3.IMATSA(k) = f.IMATSA[static_cast<std::size_t>(k - 1)];
    workjexc3.CMATSA(k) = std::string_view(f.CMATSA).substr(static_cast<std::size_t>(k - 1), 1);
  }
  if (i3.IMATS > IMATERIALDIM) {
    say({"", "", fformat("(5X,A,I3,A,I3,A)", "ERROR: ****** IMATS = ", i3.IMATS, " > IMATERIALDIM =", IMATERIALDIM,
                         " ******")});
    stop_reading();
  }
  if (error) stop_reading();
  for (int k = 1; k <= i3.IMATS; ++k)
    if (i3.IMATSA(k) < 1 || i3.IMATSA(k) > kLastMaterialNumber)
      bad_content("record 3 (the material list)", "material number " + std::to_string(i3.IMATSA(k)) + " of material " +
                                                      std::to_string(k) + " lies outside 1.." +
                                                      std::to_string(kLastMaterialNumber));

  // Records 5 to 8: the meshes and their permittivities.
  rd.read_meshes(f);
  copy_over_extents(f.IMESHM, i3.IMESHM);
  copy_over_extents(f.IMESH, i3.IMESH);
  copy_over_extents(f.EPSRM, r7.EPSRM);
  copy_over_extents(f.EPSR, r7.EPSR);
  check_material_numbers(i3.IMESHM, "record 5 (the cell materials IMESHM)");
  check_material_numbers(i3.IMESH, "record 6 (the vertex materials IMESH)");

  read_block_record(rd, f);

  read_corner_record(rd, f, with_path_arrays);

  // Record 11: the region map, when the deck has more than one region.
  if (i2.IREGIONS > 1) {
    rd.read_regions(f);
    copy_over_extents(f.IREGION, i1.IREGION);
    for (int z = i2.IZMIN; z <= i2.IZMAX; ++z)
      for (int r = i2.IRMIN; r <= i2.IRMAX; ++r)
        if (i1.IREGION(r, z) < 1 || i1.IREGION(r, z) > IREGIONSB)
          bad_content("record 11 (the region map IREGION)",
                      "region " + std::to_string(i1.IREGION(r, z)) + " at (" + std::to_string(r) + "," +
                          std::to_string(z) + ") lies outside 1.." + std::to_string(IREGIONSB));
  } else {
    i2.IREGIONS = 1;
    i2.IREGIONSC = 1;
    for (int z = i2.IZMIN; z <= i2.IZMAX; ++z)
      for (int r = i2.IRMIN; r <= i2.IRMAX; ++r) {
        i1.IREGION(r, z) = 1;
        i1.IREGIONC(r, z) = 1;
      }
  }
  for (int z = i2.IZMIN; z <= i2.IZMAX; ++z)
    for (int r = i2.IRMIN; r <= i2.IRMAX; ++r) i1.IREGIONC(r, z) = i2.IREGIONS_CONNECT == 0 ? i1.IREGION(r, z) : 1;

  // Plasma masks of cells and vertices.
  for (int z = i2.IZMIN; z <= i2.IZMAX; ++z)
    for (int r = i2.IRMIN; r <= i2.IRMAX; ++r) {
      i1.IPLASMAM(r, z) = i3.IMESHM(r, z) == 0 ? 1 : 0;
      i1.IPLASMA(r, z) = i3.IMESH(r, z) == 0 ? 1 : 0;
    }

  combined_path_list();
  permittivity_overrides();
  conductivity_overrides();
  if (i2.ISHEATH > 0) create_map();
  close_unit(kMeshFileUnit);

  if (check_mesh_against_deck()) error_stop();
}

}  // namespace duvo
