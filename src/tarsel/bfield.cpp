// The static magnetic field of direct-current coils and permanent magnets,
// from the vector potential normal to the computed plane (the azimuthal
// component in cylindrical geometry):
//   div((1/mu) grad A) - A/(mu r^2) + (A/r) d(1/mu)/dr = S   (cylindrical)
//   div((1/mu) grad A) = S                                    (planar)
// solved by over-relaxation on the mesh window enlarged by 15 geometrically
// growing cells on every open side, with A = 0 on the far boundary and on
// the axis (or symmetry plane). The extension spans six times the window's
// extent: held at zero nearer, the boundary acts as a flux-excluding shell
// and pulls the field down by several per cent across the window. B = curl A in gauss, optionally scaled to a
// requested magnitude at one point. bfield_set instead writes a uniform
// prescribed field.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "tarsel/static_field.h"
#include "tarsel/tarsel.h"
#include "tarsel/tarsel_state.h"
#include "workjexc3.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workjexr7.h"
#include "worktarsel.h"

namespace duvo {

// The work block carries the extended mesh from step to step: coordinates, permeability,
// coefficients, sources and the potential. bfield clears it and refills it in that order. The
// saved block holds the scaling node from scaling_node until field_from_potential reads it.
BfieldWork bfield_work;
BfieldSaved bfield_saved;

// Later steps rely on the cleared block: sources adds into SRCB with +=, bfield_iterate counts up
// sweeps, and window_coefficients leaves the face factors of a cell without volume untouched.
void zeroglobal_bf() { std::memset(static_cast<void*>(&bfield_work), 0, sizeof bfield_work); }

// Finds the growth factor f for which h (f + f^2 + ...) over the extension cells matches the
// target span. With 15 cells, a window 100 h wide and a span factor of 6, the target is 600 h; f =
// 1.5 gives about 1311 h, so f shrinks in steps of 0.1 per cent to about 1.41.
float extension_stretch(float h, float extent) {
  float f = 1.5f;
  const float target = kBExtSpan * extent;
  // The fixed 300 steps confine the result to about 1.11 to 2.02 (1.5 times 0.999^300 or
  // 1.001^300). Once the target is reached, f wavers around it by about 0.1 per cent.
  for (int n = 0; n < 300; ++n) {
    float s = 0.0f, p = 1.0f;
    for (int k = 1; k <= kBExtCells; ++k) {
      p *= f;
      s += p;
    }
    s *= h;
    const float f0 = f;
    if (target > s) f = 1.001f * f0;
    if (target < s) f = 0.999f * f0;
  }
  return f;
}

// Sweeps the nodes j0..j1, i0..i1 in groups of ten until the potential changes by no more than
// 1e-6, relative, over a whole group. Neighbours just outside these bounds are read but never
// written, so they act as the fixed boundary.
bool bfield_iterate(BfieldWork& w, int max_groups) {
  for (int group = 1; group <= max_groups; ++group) {
    for (int j = w.j0; j <= w.j1; ++j)
      for (int i = w.i0; i <= w.i1; ++i) w.APOTOLD(i, j) = w.APOT(i, j);
    for (int sweep = 0; sweep < 10; ++sweep) {
      for (int j = w.j0; j <= w.j1; ++j)
        for (int i = w.i0; i <= w.i1; ++i) {
          const float d = w.CBDIAG(i, j);
          // A node without a diagonal has no equation; it keeps its value, and the division below
          // is avoided.
          if (d == 0.0f) continue;
          // Over-relaxation by 1.4, in place, so the west and south neighbours already hold this
          // sweep's values. An old value of 1 and a balance value of 2 give -0.4 + 2.8 = 2.4, an
          // overshoot of 0.4.
          w.APOT(i, j) = -0.4f * w.APOT(i, j) + 1.4f *
                                                    (w.CBE(i, j) * w.APOT(i + 1, j) + w.CBN(i, j) * w.APOT(i, j + 1) +
                                                     w.CBS(i, j) * w.APOT(i, j - 1) + w.FSRCB(i, j) +
                                                     w.CBW(i, j) * w.APOT(i - 1, j)) /
                                                    d;
        }
      ++w.sweeps;
    }
    float dif = 0.0f;
    for (int j = w.j0; j <= w.j1; ++j)
      for (int i = w.i0; i <= w.i1; ++i) {
        const float a = w.APOT(i, j), b = w.APOTOLD(i, j);
        // The change is measured against the mean of the two values: 1.0 to 2.0 counts as 1 / 1.5
        // = 0.67. The 1e-10 keeps nodes still at zero from dividing zero by zero.
        dif = std::max(dif, std::abs(a - b) / (0.5f * std::abs(a + b) + 1.0e-10f));
      }
    w.DIFMAX = dif;
    if (dif <= 1.0e-6f) return true;
  }
  return false;
}

namespace {

std::string coil_letter(const FString<1>& c) {
  const char ch = c.view()[0];
  // A letter never set is a NUL character; it is printed as a blank.
  return std::string(1, ch == '\0' ? ' ' : ch);
}

// The window of the static field: inside the RF arrays, whose layout the
// field arrays BRS, BZS, BS share, with room for the extension.
SweepWindow field_window() { return mesh_window(); }

struct FieldGeometry {
  bool planar;
  int irmin;
  float DR, DZ;
  // Node radius (or x): the mesh's, and (i - 1) DR left of the window in
  // cylindrical geometry, where the mesh defines none.
  float r(int i) const {
    if (!planar && i < irmin) return static_cast<float>(i - 1) * DR;
    return workjexr2.RNODE(i);
  }
  float z(int j) const { return workjexr2.ZNODE(j); }
};

// Coil currents to current densities (BNORM = 0), or relative densities
// (BNORM not 0); the source value of each magnet-list entry.
std::vector<float> source_values(const SweepWindow& win, const FieldGeometry& g) {
  const Workjexi2& i2 = workjexi2;
  const Workjexc3& c3 = workjexc3;
  const Workjexi3& i3 = workjexi3;
  const int entries = std::clamp(i2.IMAGM, 0, 16);
  // Seventeen places so that the list's own numbering from 1 can be used; place 0 stays unused.
  std::vector<float> c(17, 0.0f);
  for (int k = 1; k <= entries; ++k) c[static_cast<std::size_t>(k)] = workjexr7.RMAGM(k);
  // With BNORM set, field_from_potential rescales the whole field, so only the ratios between the
  // entries matter and no coil area is needed.
  if (workjexr5.BNORM != 0.0f) return c;

  bool any_coil = false, missing = false;
  for (int k = 1; k <= entries; ++k) {
    if (!(c3.CMAGTYPE(k) == FString<1>("C"))) continue;
    float a = 0.0f;
    // The area is summed over all materials that carry the coil's letter, so the current is spread
    // over them together.
    for (int m = 1; m <= std::clamp(i3.IMATS, 0, 16); ++m) {
      if (!(c3.CMATSA(m) == c3.CMAGM(k))) continue;
      any_coil = true;
      for (int j = win.j0; j <= win.j1; ++j)
        for (int i = win.i0; i <= win.i1; ++i) {
          if (i3.IMESH(i, j) != i3.IMATSA(m)) continue;
          const int ip = std::min(i + 1, win.i1), jp = std::min(j + 1, win.j1), jm = std::max(j - 1, win.j0);
          // The product spans two cells each way, hence the quarter: with DR = DZ = 0.5 an inner
          // node counts 0.25 * 1 * 1 = 0.25. Four such nodes make an area of 1, and a current of
          // 100 becomes a density of 100.
          a += 0.25f * (g.z(jp) - g.z(jm)) * (g.r(ip) - g.r(std::max(i - 1, 1)));
        }
    }
    if (a == 0.0f) {
      message(Sink::ReportOnly,
              {"", "", "     **** NO MESH POINTS FOUND FOR MAGNETIC COIL " + coil_letter(c3.CMAGM(k)) + ". ****"});
      missing = true;
    } else {
      // A local: the option keeps the coil's ampere-turns for a later call.
      c[static_cast<std::size_t>(k)] = workjexr7.RMAGM(k) / a;
    }
  }
  if (!any_coil) stop_with_message(Sink::ReportOnly, {"", "", "     **** BNORM=0 BUT NO MAGNETIC CURRENT COILS WERE FOUND ****"});
  // Stopping is put off until after the loop so that all coils without mesh points are reported in
  // one run.
  if (missing) error_stop();
  return c;
}

// The scaling node of BNORM, which must lie in the window: at (BNORMR,
// BNORMZ), an option left at 0 standing for half the reactor's radius or
// height.
void scaling_node(const SweepWindow& win) {
  const Workjexr5& r5 = workjexr5;
  const Workjexr4& r4 = workjexr4;
  const float BNORMR = r5.BNORMR != 0.0f ? r5.BNORMR : 0.5f * r4.RADIUS;
  const float BNORMZ = r5.BNORMZ != 0.0f ? r5.BNORMZ : 0.5f * r4.HEIGHT;
  // The factor just below 1 makes a point lying exactly on a mesh multiple fall to the lower node
  // whatever the rounding: BNORMR = 1.0 with DR = 0.5 gives 1.999998, hence node 2 and not 3.
  const float ri = 0.999999f * BNORMR / workjexr2.DR, zj = 0.999999f * BNORMZ / workjexr2.DZ;
  // Tested before the conversion to int, which is undefined for infinite, NaN or very large
  // values, such as those from a zero mesh width.
  const bool finite = std::isfinite(ri) && std::isfinite(zj) && std::abs(ri) < 1.0e6f && std::abs(zj) < 1.0e6f;
  bfield_saved.IRMID = finite ? static_cast<int>(ri) + 1 : 0;
  bfield_saved.IPMID = finite ? static_cast<int>(zj) + 1 : 0;
  const int i = bfield_saved.IRMID, j = bfield_saved.IPMID;
  if (!finite || i < win.i0 || i > win.i1 || j < win.j0 || j > win.j1)
    stop_with_message(
        Sink::ReportFirst,
        {"", "     **** ERROR ****",
         fformat("(5X,A,1P,E10.3,A,E10.3,A)", "The point of the static field scale (BNORMR = ", BNORMR,
                 " cm, BNORMZ = ", BNORMZ, " cm)"),
         fformat("(5X,A,I4,A,I4,A,I4,A,I4,A,I4,A,I4,A)", "falls on node (", i, ",", j, "), outside the mesh window (",
                 win.i0, ":", win.i1, ",", win.j0, ":", win.j1, ")."),
         "     Set BNORMR and BNORMZ inside the reactor, or BNORM = 0."});
}

// Coefficients at the window nodes: the finite-volume form on the node's
// control volume, half-way to each neighbour. Inside the window this is the
// uniform-mesh stencil; on the window's edge the neighbour beyond is the
// first extension node, at its own (stretched) distance.
void window_coefficients(const SweepWindow& win, const FieldGeometry& g) {
  BfieldWork& w = bfield_work;
  const auto& R = w.RBEXT;
  const auto& Z = w.ZBEXT;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      w.APOT(i, j) = 0.0f;
      const float dz = (Z(j + 1) - Z(j - 1)) * 0.5f;
      if (g.planar) {
        const float dx = (R(i + 1) - R(i - 1)) * 0.5f;
        w.FACBE(i, j) = w.FACBW(i, j) = 1.0f / dx;
        w.FACBN(i, j) = w.FACBS(i, j) = 1.0f / dz;
        // No flux coupling through the symmetry plane: the west neighbour of column 1 drops out.
        if (i == 1 && workjexi2.ISYM == 1) w.FACBW(i, j) = 0.0f;
      } else {
        const float rp = (R(i) + R(i + 1)) * 0.5f, rm = std::max((R(i - 1) + R(i)) * 0.5f, 0.0f);
        const float aax = kPi * (rp * rp - rm * rm), vol = aax * dz;
        // Written as a negated test so that a NaN volume is skipped as well as a zero one.
        if (!(vol > 0.0f)) continue;
        w.FACBE(i, j) = kTwoPi * dz * rp / vol;
        w.FACBW(i, j) = kTwoPi * dz * rm / vol;
        w.FACBN(i, j) = w.FACBS(i, j) = aax / vol;
      }
    }
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      const int ip = std::min(i + 1, win.i1), im = std::max(i - 1, win.i0);
      const int jp = std::min(j + 1, win.j1), jm = std::max(j - 1, win.j0);
      w.CBE(i, j) = w.FACBE(i, j) / (R(i + 1) - R(i)) / (0.5f * (w.XMUB(ip, j) + w.XMUB(i, j)));
      // On the axis and on a symmetry plane, R(1) equals R(0). The 1e-10 then turns 0/0 into 0,
      // since the west face factor is zero there too.
      w.CBW(i, j) = w.FACBW(i, j) / (1.0e-10f + R(i) - R(i - 1)) / (0.5f * (w.XMUB(i, j) + w.XMUB(im, j)));
      w.CBN(i, j) = w.FACBN(i, j) / (Z(j + 1) - Z(j)) / (0.5f * (w.XMUB(i, jp) + w.XMUB(i, j)));
      w.CBS(i, j) = w.FACBS(i, j) / (Z(j) - Z(j - 1)) / (0.5f * (w.XMUB(i, jm) + w.XMUB(i, j)));
      float curv = 0.0f;
      if (!g.planar && i != win.i0) {
        const float r = g.r(i), dr = workjexr2.DRC(i);
        // The two cylindrical terms proportional to A itself, taken into the diagonal with their
        // sign reversed. For uniform mu and r = 2, curv is -1/(4 mu), so the diagonal grows by
        // 1/(4 mu).
        curv = (1.0f / w.XMUB(ip, j) - 1.0f / w.XMUB(im, j)) / (2.0f * dr) / (1.0e-20f + r) -
               (1.0f / w.XMUB(i, j)) / (r * r + 1.0e-20f);
      }
      w.CBCURV(i, j) = curv;
      w.CBDIAG(i, j) = w.CBE(i, j) + w.CBW(i, j) + w.CBN(i, j) + w.CBS(i, j) - curv;
    }
}

void extended_coordinates(const SweepWindow& win, const FieldGeometry& g) {
  BfieldWork& w = bfield_work;
  w.RBEXT(0) = 0.0f;
  for (int i = 1; i <= win.i1; ++i) w.RBEXT(i) = g.r(i);
  float p = 1.0f;
  // One coordinate more than the 15 extension cells, because the outermost coefficients need the
  // distance to the node beyond.
  for (int k = 1; k <= 16; ++k) {
    p *= w.FSTRR;
    w.RBEXT(win.i1 + k) = w.RBEXT(win.i1 + k - 1) + g.DR * p;
  }
  if (g.planar) {
    p = 1.0f;
    for (int k = 1; k <= 16; ++k) {
      p *= w.FSTRR;
      w.RBEXT(win.i0 - k) = w.RBEXT(win.i0 - k + 1) - g.DR * p;
    }
    // Must follow the loop above, which may write RBEXT(0). Placing the mirror node on node 1
    // halves the control volume at the symmetry plane.
    if (workjexi2.ISYM == 1) w.RBEXT(0) = w.RBEXT(1);
  }
  for (int j = win.j0; j <= win.j1; ++j) w.ZBEXT(j) = g.z(j);
  p = 1.0f;
  for (int k = 1; k <= 16; ++k) {
    p *= w.FSTRZ;
    w.ZBEXT(win.j1 + k) = w.ZBEXT(win.j1 + k - 1) + g.DZ * p;
    w.ZBEXT(win.j0 - k) = w.ZBEXT(win.j0 - k + 1) - g.DZ * p;
  }
}

// Coefficients of one block of extension nodes.
void extension_block(int jlow, int jhigh, int ilow, int ihigh, const FieldGeometry& g) {
  BfieldWork& w = bfield_work;
  bfield_saved.ILOW = ilow;
  bfield_saved.IHIGH = ihigh;
  bfield_saved.JLOW = jlow;
  bfield_saved.JHIGH = jhigh;
  const float depth = workjexr2.DEPTH;
  const bool sym = workjexi2.ISYM == 1;
  for (int j = jlow; j <= jhigh; ++j)
    for (int i = ilow; i <= ihigh; ++i) {
      w.APOT(i, j) = 0.0f;
      w.FSRCB(i, j) = 0.0f;
      const auto& R = w.RBEXT;
      const auto& Z = w.ZBEXT;
      const float dz = ((Z(j + 1) + Z(j)) - (Z(j) + Z(j - 1))) * 0.5f;
      if (!g.planar) {
        const float rp = (R(i) + R(i + 1)) / 2.0f, rm = (R(i - 1) + R(i)) / 2.0f;
        const float aax = kPi * (rp * rp - rm * rm), vol = dz * aax;
        // Column 1 lies on the axis: it has no west neighbour, and its 1/r^2 term would be of
        // order 1e20, so both are switched off.
        const float wgt = i == 1 ? 0.0f : 1.0f;
        w.CBE(i, j) = (kTwoPi * rp * dz / vol) / (R(i + 1) - R(i)) / (0.5f * (w.XMUB(i + 1, j) + w.XMUB(i, j)));
        w.CBW(i, j) = wgt * (kTwoPi * rm * dz / vol) / (1.0e-10f + R(i) - R(i - 1)) /
                      (0.5f * (w.XMUB(i, j) + w.XMUB(i - 1, j)));
        w.CBN(i, j) = (aax / vol) / (Z(j + 1) - Z(j)) / (0.5f * (w.XMUB(i, j + 1) + w.XMUB(i, j)));
        w.CBS(i, j) = (aax / vol) / (Z(j) - Z(j - 1)) / (0.5f * (w.XMUB(i, j - 1) + w.XMUB(i, j)));
        w.CBCURV(i, j) = wgt * ((1.0f / w.XMUB(i + 1, j) - 1.0f / w.XMUB(i - 1, j)) / (2.0f * (R(i + 1) - R(i))) /
                                    (1.0e-20f + R(i)) -
                                (1.0f / w.XMUB(i, j)) / (R(i) * R(i) + 1.0e-20f));
      } else {
        const float dx = ((R(i) + R(i + 1)) - (R(i - 1) + R(i))) * 0.5f;
        const float vol = dz * dx * depth;
        const float wgt = i == 1 && sym ? 0.0f : 1.0f;
        w.CBE(i, j) = (dz * depth / vol) / (R(i + 1) - R(i));
        w.CBW(i, j) = wgt * (dz * depth / vol) / (1.0e-10f + R(i) - R(i - 1));
        w.CBN(i, j) = (dx * depth / vol) / (Z(j + 1) - Z(j));
        w.CBS(i, j) = (dx * depth / vol) / (Z(j) - Z(j - 1));
        w.CBCURV(i, j) = 0.0f;
      }
      if (!std::isfinite(w.CBCURV(i, j))) w.CBCURV(i, j) = 0.0f;
      w.CBDIAG(i, j) = w.CBE(i, j) + w.CBW(i, j) + w.CBN(i, j) + w.CBS(i, j) - w.CBCURV(i, j);
    }
}

void sources(const SweepWindow& win, const std::vector<float>& c) {
  BfieldWork& w = bfield_work;
  const Workjexc3& c3 = workjexc3;
  const Workjexi3& i3 = workjexi3;
  const auto in_window = [&](int i, int j) { return i >= win.i0 && i <= win.i1 && j >= win.j0 && j <= win.j1; };
  // A magnet cell on the window's last row or column has corners beyond it; those contributions
  // are dropped.
  const auto add = [&](int i, int j, float v) {
    if (in_window(i, j)) w.SRCB(i, j) += v;
  };
  for (int k = 1; k <= std::clamp(workjexi2.IMAGM, 0, 16); ++k)
    for (int m = 1; m <= std::clamp(i3.IMATS, 0, 16); ++m) {
      if (!(c3.CMATSA(m) == c3.CMAGM(k))) continue;
      const int num = i3.IMATSA(m);
      const float s = c[static_cast<std::size_t>(k)];
      for (int j = win.j0; j <= win.j1; ++j)
        for (int i = win.i0; i <= win.i1; ++i) {
          if (c3.CMAGTYPE(k) == FString<1>("M") && i3.IMESHM(i, j) == num) {
            // A magnetized cell is replaced by currents on its sides, positive at i and negative
            // at i + 1. Between equal neighbours they cancel: cells 3 and 4 leave +s at node 3 and
            // -s at node 5, so current remains only on the magnet's outer faces.
            if (c3.DMAGM(k) == FString<1>("V")) {
              add(i, j, s);
              add(i, j + 1, s);
              add(i + 1, j, -s);
              add(i + 1, j + 1, -s);
            } else if (c3.DMAGM(k) == FString<1>("H")) {
              add(i, j, s);
              add(i + 1, j, s);
              add(i, j + 1, -s);
              add(i + 1, j + 1, -s);
            }
          } else if (c3.CMAGTYPE(k) == FString<1>("C") && i3.IMESH(i, j) == num) {
            add(i, j, s);
          }
        }
    }
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      w.APOT(i, j) = 0.0f;
      // Solving the balance for A moves the source S to the side of the neighbours, where
      // bfield_iterate adds it; hence the minus sign.
      w.FSRCB(i, j) = -w.SRCB(i, j);
    }
}

void field_from_potential(const SweepWindow& win, const FieldGeometry& g) {
  const BfieldWork& w = bfield_work;
  Worktarselr1& f = worktarselr1;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      const int ip = std::min(i + 1, win.i1), im = std::max(i - 1, win.i0);
      const int jp = std::min(j + 1, win.j1), jm = std::max(j - 1, win.j0);
      // Central difference inside the window, one-sided on its edges, where the clamped index also
      // shortens the distance divided by.
      f.BRS(i, j) = -(w.APOT(i, jp) - w.APOT(i, jm)) / (g.z(jp) - g.z(jm)) * kToGauss;
      if (g.planar) {
        f.BZS(i, j) = (w.APOT(ip, j) - w.APOT(im, j)) / (g.r(ip) - g.r(im)) * kToGauss;
      } else if (g.r(i) == 0.0f) {
        // On the axis: the flux through the disc out to the next node.
        const float r1 = g.r(i), r2n = g.r(i + 1);
        // The general form below divides by r, which is zero here. With r1 = 0 this reduces to 2 A
        // / r2n: A = 3 at r = 2 gives 3 before the conversion to gauss.
        f.BZS(i, j) = (w.APOT(i + 1, j) * r2n - w.APOT(i, j) * r1) / ((r2n - r1) * 0.5f * (r2n + r1)) * kToGauss;
      } else {
        f.BZS(i, j) = (w.APOT(ip, j) * g.r(ip) - w.APOT(im, j) * g.r(im)) / ((g.r(ip) - g.r(im)) * g.r(i)) * kToGauss;
      }
    }
  float q = 1.0f;
  const float bnorm = workjexr5.BNORM;
  if (bnorm != 0.0f) {
    const int i = bfield_saved.IRMID, j = bfield_saved.IPMID;
    const float b = std::sqrt(f.BRS(i, j) * f.BRS(i, j) + f.BZS(i, j) * f.BZS(i, j));
    if (!(b > 0.0f) || !std::isfinite(b))
      stop_with_message(Sink::ReportFirst,
                        {"", "     **** ERROR ****",
                         fformat("(5X,A,1P,E10.3,A,E10.3,A,E10.3,A)", "BNORM = ", bnorm,
                                 " G cannot be imposed: the field at BNORMR = ", workjexr5.BNORMR,
                                 " cm, BNORMZ = ", workjexr5.BNORMZ, " cm is zero."),
                         "     Give the magnets and coils (IMAGM, CMAGM, RMAGM) a source there, or move the point."});
    // Scaling afterwards is allowed because the equation is linear in the sources. A field of 50 G
    // at the node with BNORM = 200 gives q = 4; a negative BNORM reverses the field's direction.
    q = bnorm / b;
  }
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      f.BRS(i, j) = q * f.BRS(i, j);
      f.BZS(i, j) = q * f.BZS(i, j);
      worktarselr3.BS(i, j) = std::sqrt(f.BRS(i, j) * f.BRS(i, j) + f.BZS(i, j) * f.BZS(i, j));
    }
}

}  // namespace

void bfield() {
  trace_call("bfield");
  Workjexi2& i2 = workjexi2;
  zeroglobal_bf();
  BfieldWork& w = bfield_work;
  const SweepWindow win = field_window();
  // An empty window leaves the field arrays as they were.
  if (win.j1 < win.j0) return;
  const FieldGeometry g{i2.IXZ == 1, win.i0, workjexr2.DR, workjexr2.DZ};

  // Permeability.
  for (int j = kBExtJLo; j <= kBExtJHi; ++j)
    for (int i = kBExtILo; i <= kBExtIHi; ++i) w.XMUB(i, j) = kMu0;
  for (int l = 1; l <= std::clamp(i2.IXMU, 0, 16); ++l)
    for (int m = 1; m <= std::clamp(workjexi3.IMATS, 0, 16); ++m) {
      if (!(workjexc3.CMATSA(m) == workjexc3.CXMU(l))) continue;
      for_each_material_cell(workjexi3.IMATSA(m), win,
                             [&](int i, int j) { w.XMUB(i, j) = std::max(workjexr7.XMUR(l), 1.0f) * kMu0; });
    }

  if (workjexr5.BNORM != 0.0f) scaling_node(win);
  const std::vector<float> c = source_values(win, g);

  Workjexr4& r4 = workjexr4;
  r4.RADIUST = static_cast<float>(win.i1 - win.i0) * g.DR;
  r4.HEIGHTT = static_cast<float>(win.j1 - win.j0) * g.DZ;
  // The order is binding: the stretch factors give the coordinates, and the coordinates give the
  // coefficients of window and extension.
  w.FSTRR = extension_stretch(g.DR, r4.RADIUST);
  w.FSTRZ = extension_stretch(g.DZ, r4.HEIGHTT);
  extended_coordinates(win, g);
  window_coefficients(win, g);

  const int n = kBExtCells;
  if (!g.planar) {
    // The lower and upper strips include the corners, so the side strip covers just the window's
    // rows. No node is set twice, and the window's own coefficients stay intact.
    extension_block(win.j0 - n, win.j0 - 1, 1, win.i1 + n, g);
    extension_block(win.j1 + 1, win.j1 + n, 1, win.i1 + n, g);
    extension_block(win.j0, win.j1, win.i1 + 1, win.i1 + n, g);
  } else {
    const bool sym = i2.ISYM == 1;
    const int i0 = sym ? 1 : win.i0 - n;
    extension_block(win.j0 - n, win.j0 - 1, i0, win.i1 + n, g);
    extension_block(win.j1 + 1, win.j1 + n, i0, win.i1 + n, g);
    extension_block(win.j0, win.j1, win.i1 + 1, win.i1 + n, g);
    if (!sym) extension_block(win.j0, win.j1, win.i0 - n, win.i0 - 1, g);
  }
  sources(win, c);

  // The sweep stops one node short of the outermost extension node, which keeps its zero
  // potential: with 15 cells and a last window row of 40, rows up to 54 are solved and row 55 is
  // held.
  w.j0 = win.j0 - (n - 1);
  w.j1 = win.j1 + (n - 1);
  // With an axis or symmetry plane the first window column is left out of the sweep and so stays
  // at A = 0; an open planar side is swept into its extension.
  w.i0 = g.planar && i2.ISYM == 0 ? win.i0 - (n - 1) : win.i0 + 1;
  w.i1 = win.i1 + (n - 1);
  // The limit is 5000 groups, or 50000 sweeps. Missing it is only reported, and the field is taken
  // from the last iterate.
  if (!bfield_iterate(w, 5000))
    message(Sink::ReportOnly, {"", "", "",
                               fformat("(5X,A,I6,A,1P,E10.3,A)", "**** BFIELD DID NOT CONVERGE AFTER ", w.sweeps,
                                       " ITERATIONS WITH DIFMAX=", w.DIFMAX, " ****"),
                               "", "", ""});
  field_from_potential(win, g);
}

void bfield_set() {
  trace_call("bfield_set");
  const Workjexr2& r2 = workjexr2;
  Worktarselr1& f = worktarselr1;
  const SweepWindow win = field_window();
  float largest = 0.0f;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      f.BRS(i, j) = workjexr4.BXVOK;
      f.BZS(i, j) = workjexr4.BZVOK;
      // Unlike in bfield, the magnitude includes the azimuthal component BT: 3, 4 and 12 G give 13
      // G.
      worktarselr3.BS(i, j) = std::sqrt(f.BRS(i, j) * f.BRS(i, j) + f.BZS(i, j) * f.BZS(i, j) + r2.BT(i, j) * r2.BT(i, j));
      largest = std::max(largest, worktarselr3.BS(i, j));
    }
  // The flag is cleared first, then raised by a single nonzero BT; the search also takes in column
  // 0, left of the window.
  f.IBTHETA = 0;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = std::min(0, win.i0); i <= win.i1; ++i)
      if (r2.BT(i, j) != 0.0f) f.IBTHETA = 1;
  // Also reached with an empty window, since largest then keeps its starting zero.
  if (!(largest > 0.0f))
    stop_with_message(Sink::TerminalFirst, {"", "", "     ***** ERROR ****",
                                            "     IBFIELD = 2 but no static magnetic field profile has",
                                            "     been set in SUBROUTINE BFIELD_SET."});
}

}  // namespace duvo
