// Geometry set-up: node lists, cell sizes, coordinates, control-volume faces
// and volumes in cylindrical or Cartesian geometry, the material-index map,
// the RF-driven metals, the wafer on the boundary paths and the prescribed
// flow field.
//
// Every mesh node (i, j) owns a control volume: radially from RMF(i) to
// RPF(i) (half a cell either side of the node, clipped to the axis and to the
// outermost node), axially DZC(j) high. Cylindrical faces are annuli and
// cylinder shells of the full revolution; Cartesian faces are strips of depth
// DEPTH.
#include "jex/geometry.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/units.h"
#include "common/test_seams.h"
#include "state_registry.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr6.h"
#include "workjexr7.h"

namespace duvo {

using WaferMaterials = FArray<std::int32_t, 1, IMATERIALDIM>;
DUVO_STATE_BLOCK(WaferMaterials, KWAFERM)

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr int kDeckListDim = 16;

// Wafer materials looked at: the deck's count within its code list (a larger
// count is the option check's to report).
int wafer_count() { return std::min(workjexi2.IWAFERMAT, kDeckListDim); }

// A one-node direction leaves no cell to size: DR and DZ would divide by zero.
void check_cell_counts(bool zone) {
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  if (zone && (i1.IRBINS < 2 || i1.IZBINS < 2)) {
    message(Sink::ReportFirst,
            {"", "", fformat("(5X,A,I3,A,I3,A)", "**** ERROR: THE PLASMA ZONE HAS IRBINS =", i1.IRBINS, " AND IZBINS =",
                             i1.IZBINS, " VERTICES ****"),
             "     **** AT LEAST 2 ARE NEEDED IN EACH DIRECTION TO SET DR AND DZ FROM RADIUS AND HEIGHT ****"});
    error_stop();
  }
  if (!zone && (i2.IRMAX <= i2.IRMIN || i2.IZMAX <= i2.IZMIN)) {
    message(Sink::ReportFirst,
            {"", "", fformat("(5X,A,4I4,A)", "**** ERROR: THE MESH EXTENTS IRMIN, IRMAX, IZMIN, IZMAX =", i2.IRMIN,
                             i2.IRMAX, i2.IZMIN, i2.IZMAX, " ****"),
             "     **** SPAN NO CELL IN ONE DIRECTION: DR AND DZ CANNOT BE SET FROM RADIUST AND HEIGHTT ****"});
    error_stop();
  }
}

// Reads one map over the extents (i fastest) as one list starting on a new
// line.
template <class T>
void read_flow_map(LineSource& src, std::string_view layout, MeshArray<T>& map) {
  const Workjexi2& i2 = workjexi2;
  std::vector<T> v(static_cast<std::size_t>(i2.IRMAX - i2.IRMIN + 1) * static_cast<std::size_t>(i2.IZMAX - i2.IZMIN + 1));
  read_fmt(src, layout, v);
  std::size_t n = 0;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) map(i, j) = v[n++];
}

}  // namespace

void stencils_nodelist() {
  trace_call("stencils_nodelist");
  Workjexi1& i1 = workjexi1;
  Workjexi2& i2 = workjexi2;
  const int nr = i1.IRBINS;
  const int nz = i1.IZBINS;

  int n = 0;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i)
      if (i1.IPLASMA(i, j) == 1) {
        ++n;
        i1.INODE(n) = i;
        i1.JNODE(n) = j;
      }
  i2.NNODE_PLASMA = n;

  // Solid neighbours, once for every plasma node they border.
  for (int k = 1; k <= i2.NNODE_PLASMA; ++k) {
    const int i = i1.INODE(k);
    const int j = i1.JNODE(k);
    const int around[4][2] = {{std::min(i + 1, nr), j}, {std::max(i - 1, 1), j}, {i, std::min(j + 1, nz)},
                              {i, std::max(j - 1, 1)}};
    for (const auto& a : around)
      if (i1.IPLASMA(a[0], a[1]) == 0) {
        ++n;
        i1.INODE(n) = a[0];
        i1.JNODE(n) = a[1];
      }
  }
  i2.NNODE_ALL = n;

  int nfr = 0, nfz = 0, nfc = 0;
  for (int j = 1; j <= nz - 1; ++j)
    for (int i = 1; i <= nr - 1; ++i) {
      const int c = i1.IPLASMA(i, j);
      const int e = i1.IPLASMA(i + 1, j);
      const int no = i1.IPLASMA(i, j + 1);
      const bool face_r = (c == 1 && (e == 0 || e == 1)) || (c == 0 && e == 1);
      const bool face_z = (c == 1 && (no == 0 || no == 1)) || (c == 0 && no == 1);
      if (face_r) {
        ++nfr;
        i1.IFACE_R(nfr) = i;
        i1.JFACE_R(nfr) = j;
      }
      if (face_z) {
        ++nfz;
        i1.IFACE_Z(nfz) = i;
        i1.JFACE_Z(nfz) = j;
      }
      if (face_r || face_z) {
        ++nfc;
        i1.ICELL_F(nfc) = i;
        i1.JCELL_F(nfc) = j;
      }
    }
  i2.NFACE_R = nfr;
  i2.NFACE_Z = nfz;
  i2.NFACE_CELL = nfc;
}

void geomjex() {
  trace_call("geomjex");
  const Workjexi1& i1 = workjexi1;
  Workjexi2& i2 = workjexi2;
  Workjexi3& i3 = workjexi3;
  Workjexr2& g = workjexr2;
  Workjexr4& r4 = workjexr4;

  if (r4.RADIUST * r4.HEIGHTT != 0.0f && r4.RADIUS * r4.HEIGHT != 0.0f) {
    message(Sink::ReportOnly, {"", "     *** VALUES FOR BOTH (RADIUS,HEIGHT) AND  (RADIUST,HEIGHTT) HAVE BEEN GIVEN. "
                                   "ENTER ONE SET ONLY ***"});
    error_stop();
  }

  // Cell sizes: from the plasma zone's size, or from the whole mesh's.
  if (r4.RADIUST * r4.HEIGHTT == 0.0f) {
    check_cell_counts(true);
    g.DR = r4.RADIUS / static_cast<float>(i1.IRBINS - 1);
    g.DZ = r4.HEIGHT / static_cast<float>(i1.IZBINS - 1);
  } else {
    check_cell_counts(false);
    g.DR = r4.RADIUST / static_cast<float>(i2.IRMAX - i2.IRMIN);
    g.DZ = r4.HEIGHTT / static_cast<float>(i2.IZMAX - i2.IZMIN);
    r4.RADIUS = static_cast<float>(i1.IRBINS - 1) * g.DR;
    r4.HEIGHT = static_cast<float>(i1.IZBINS - 1) * g.DZ;
  }
  const float DR = g.DR;
  const float DZ = g.DZ;

  for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
    g.DRC(i) = DR;
    g.RNODE(i) = static_cast<float>(i - 1) * DR;
  }
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j) {
    g.ZNODE(j) = static_cast<float>(j - 1) * DZ;
    g.DZC(j) = DZ;
  }
  if (i2.IRMIN > 0) {
    g.RNODE(0) = 0.0f;
    g.RMF(0) = 0.0f;
    g.RPF(0) = 0.0f;
    g.DRC(0) = g.DRC(1);
  }
  g.DZC(i2.IZMIN - 1) = g.DZC(i2.IZMIN);

  const bool cylindrical = i2.IXZ == 0;
  const bool cartesian = i2.IXZ == 1;
  if (cylindrical || cartesian) {
    const float r_top = static_cast<float>(i2.IRMAX - 1) * DR;
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      g.RMF(i) = std::max(g.RNODE(i) - DR / 2.0f, 0.0f);
      g.RPF(i) = std::min(g.RNODE(i) + DR / 2.0f, r_top);
    }
  }
  if (cylindrical) {
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j) {
      const float dz = g.DZC(j);
      for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
        const float r = g.RNODE(i);
        g.AREAZ(i, j) = kPi * (g.RPF(i) * g.RPF(i) - g.RMF(i) * g.RMF(i));
        g.AREAZN(i, j) = kPi * ((r + DR) * (r + DR) - r * r);
        g.AREAR(i, j) = kTwoPi * r * dz;
        g.AREAR1(i, j) = kTwoPi * (r + DR) * dz;
        g.AREARP(i, j) = kTwoPi * g.RPF(i) * dz;
        g.AREARM(i, j) = kTwoPi * g.RMF(i) * dz;
        g.VOLC(i, j) = g.AREAZ(i, j) * dz;
      }
    }
  } else if (cartesian) {
    const float DEPTH = g.DEPTH;
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j) {
      const float dz = g.DZC(j);
      for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
        g.AREAZ(i, j) = DR * DEPTH;
        g.AREAZN(i, j) = DR * DEPTH;
        g.AREAR(i, j) = DEPTH * dz;
        g.AREAR1(i, j) = DEPTH * dz;
        g.AREARP(i, j) = DEPTH * dz;
        g.AREARM(i, j) = DEPTH * dz;
        g.VOLC(i, j) = g.AREAZ(i, j) * dz;
      }
      // A symmetry plane on the left edge: nothing crosses it.
      if (i2.ISYM == 1) {
        g.AREARM(1, j) = 0.0f;
        g.AREARP(1, j) = 2.0f * g.AREARP(1, j);
      }
    }
  }
  g.RMF(1) = 0.0f;

  if (cylindrical) {
    i2.ISYMFAC = 1;
  } else if (cartesian) {
    if (i2.ISYM == 0) i2.ISYMFAC = 1;
    if (i2.ISYM == 1) i2.ISYMFAC = 2;
  }
  i2.ISYMFAC = std::max(i2.ISYMFAC, 1);

  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) i3.IMESHK(i, j) = 0;
  for (int k = 1; k <= i3.IMATS; ++k)
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
      for (int i = i2.IRMIN; i <= i2.IRMAX; ++i)
        if (i3.IMESHM(i, j) == i3.IMATSA(k)) i3.IMESHK(i, j) = k;

  for (int m = 1; m <= std::min(i2.IMETALS, kDeckListDim); ++m)
    workjexi1.IRFMETAL(m) = workjexd1.VRFM(m) != 0.0 ? 1 : 0;
}

void wafer(float& TWAFER) {
  trace_call("wafer");
  Workjexi2& i2 = workjexi2;
  const Workjexi3& i3 = workjexi3;
  Workjexi5& i5 = workjexi5;
  Workjexr7& r7 = workjexr7;

  if (!workjexc3.CWAFER(1).is_blank()) i2.IWAFERMAT = std::max(i2.IWAFERMAT, 1);
  bool found = false;
  if (i2.IWAFERMAT > 0) {
    for (int w = 1; w <= wafer_count(); ++w) {
      KWAFERM(w) = 0;
      i5.IWAFER_MATIDX(w) = 0;
    }
    for (int w = 1; w <= wafer_count(); ++w)
      for (int k = 1; k <= i3.IMATS; ++k)
        if (workjexc3.CWAFER(w) == workjexc3.CMATSA(k)) {
          i5.IWAFER_MATIDX(w) = k;
          KWAFERM(w) = i3.IMATSA(k);
          found = true;
        }
  }
  if (!found) {
    if (i2.IWAFERMAT != 0)
      message(Sink::ReportFirst, {"", "", "     *** COULD NOT FIND WAFER IN SUBROUTINE WAFER ***", "", ""});
    i2.IWAFERMAT = 0;
    return;
  }

  // A wafer thinner than its cell: its permittivity is raised so that the
  // layer spread over the whole cell height keeps the wafer's capacitance.
  // Only the wafer materials that were found take part (an unmatched entry
  // holds 0, the plasma).
  const auto is_wafer = [&](int m) {
    for (int w = 1; w <= wafer_count(); ++w)
      if (KWAFERM(w) != 0 && m == KWAFERM(w)) return true;
    return false;
  };
  if (TWAFER != 0.0f)
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
      for (int i = i2.IRMIN; i <= i2.IRMAX; ++i)
        if (is_wafer(i3.IMESHM(i, j))) {
          const float scale = workjexr2.DZC(j) / TWAFER;
          r7.EPSRM(i, j) *= scale;
          r7.EPSR(i, j) *= scale;
        }

  // The rows of the combined path list on the wafer's upper face.
  i2.IWAFER_LAST = 0;
  i2.IWAFER_FIRST = 1000;
  for (int s = 1; s <= i3.IPATHLOCSA; ++s) {
    if (i3.IPFLUXA(s, 3) != 3) continue;
    bool on_wafer = false;
    for (int w = 1; w <= wafer_count(); ++w) on_wafer = on_wafer || i3.IPFLUXA(s, 4) == i5.IWAFER_MATIDX(w);
    if (on_wafer) {
      i2.IWAFER_FIRST = std::min(i2.IWAFER_FIRST, s);
      i2.IWAFER_LAST = std::max(i2.IWAFER_LAST, s);
    }
  }
  workjexi4.NWAFER_PTS = i2.IWAFER_LAST - i2.IWAFER_FIRST + 1;
  i2.IWAFER_MID = std::max((i2.IWAFER_FIRST + i2.IWAFER_LAST) / 2, 1);
}

void readflow() {
  trace_call("readflow");
  open_input(kFlowFieldUnit, "fluidv.dat");
  rewind_unit(kFlowFieldUnit);
  LineSource src{kFlowFieldUnit};
  read_flow_map(src, "(75I1)", workjexi5.IFLOWFLAG1);
  read_flow_map(src, "(75I1)", workjexi5.IFLOWFLAG2);
  read_flow_map(src, "(7E11.3)", workjexr6.FLOWV1);
  read_flow_map(src, "(7E11.3)", workjexr6.FLOWV2);
  close_unit(kFlowFieldUnit);
}

}  // namespace duvo
