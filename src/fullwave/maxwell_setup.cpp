// Set-up of the full-wave option, once per run: the cables that feed the
// fields, the flags of the values the field solve determines, the absorbing
// boundaries, the plasma edges, the sub-cell maps and flags and the
// dielectric edges (set_maxwell); the field step, edge coefficients and radial
// metric factors (geomjex_maxwell).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fullwave/full_wave.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "work_maxwell.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workjexr7.h"
#include "workkin.h"

namespace duvo {
namespace {

// Field-region flag F (1 at plasma and dielectric points, 0 at metal points),
// cable flag C, plasma flag P and material number of a mesh point; a point
// beyond the arrays is metal of no material.
int F(int i, int j) {
  // The bounds test lets callers ask for neighbours such as i + 1 or j - 1 without clamping first.
  const auto& a = workkini1.IPOTNODE;
  if (i < a.lbound(1) || i > a.ubound(1) || j < a.lbound(2) || j > a.ubound(2)) return 0;
  return a(i, j);
}
int C(int i, int j) {
  // Beyond the array there is no cable, so a cable point at the rim sees a non-cable neighbour
  // there.
  const auto& a = work_maxwelli.ICABLE_NODE;
  if (i < a.lbound(1) || i > a.ubound(1) || j < a.lbound(2) || j > a.ubound(2)) return 0;
  return a(i, j);
}
int P(int i, int j) {
  // Points beyond the array count as non-plasma, which makes plasma at the upper or outer rim a
  // border in plasma_edges.
  const auto& a = workjexi1.IPLASMA;
  if (i < a.lbound(1) || i > a.ubound(1) || j < a.lbound(2) || j > a.ubound(2)) return 0;
  return a(i, j);
}
int mat_node(int i, int j) {
  const auto& a = workjexi3.IMESH;
  // All points beyond the array share the number -1, so they compare equal to each other in the
  // side tests of cable_checks.
  if (i < a.lbound(1) || i > a.ubound(1) || j < a.lbound(2) || j > a.ubound(2)) return -1;
  return a(i, j);
}
// Writes a Maxwell mesh flag when the point lies in the array.
void put(MaxwellArray<std::int32_t>& a, int i, int j, int v) {
  // Writes beyond the array are dropped, which lets active_flags address the row below or the
  // column left of a cable directly.
  if (i < a.lbound(1) || i > a.ubound(1) || j < a.lbound(2) || j > a.ubound(2)) return;
  a(i, j) = v;
}

struct Mesh {
  int irmin, irmax, izmin, izmax;
};
Mesh mesh() {
  const auto& i2 = workjexi2;
  return {i2.IRMIN, i2.IRMAX, i2.IZMIN, i2.IZMAX};
}
template <class Fn>
void over_mesh(Fn&& fn) {
  const Mesh m = mesh();
  for (int j = m.izmin; j <= m.izmax; ++j)
    for (int i = m.irmin; i <= m.irmax; ++i) fn(i, j);
}

// The three counts are clamped to the table sizes, so a loop over them stays inside the tables and
// a negative count means no passes.
int materials() { return std::clamp(workjexi3.IMATS, 0, IMATERIALDIM); }
int powered_metals() { return std::clamp(workjexi2.IMETALS, 0, 16); }
int cables() { return std::clamp(workjexi2.ICABLES, 0, ICABLEDIM); }

// The powered metal (1..IMETALS, the last that lists it) of material list
// entry m; 0 when none does.
int metal_of_entry(int m) {
  // There is no early exit, so a later metal that lists the same entry replaces an earlier one.
  int k = 0;
  for (int n = 1; n <= powered_metals(); ++n)
    if (workkini1.IMETMAT(n) == m) k = n;
  return k;
}
// The powered metal of the material entries whose number is `number`; the
// last entry of that number decides.
int metal_of_number(int number, int previous) {
  // The result is overwritten on every match, even by 0. If entries 2 and 5 both carry number 7
  // and no powered metal lists entry 5, the answer is 0 although entry 2 has a metal. The previous
  // value survives only when no entry has the number.
  int k = previous;
  for (int m = 1; m <= materials(); ++m)
    if (workjexi3.IMATSA(m) == number) k = metal_of_entry(m);
  return k;
}

// A code left blank (or never given).
bool blank(const FString<1>& c) { return c.is_blank() || c.is_unset(); }

std::string code(int ic) { return std::string(workjexc3.CCABLE(ic).view()); }

// Puts two blank lines before the text and, unless told otherwise, one after it, then ends the
// run, so callers need no code for the failed case.
[[noreturn]] void cable_stop(std::initializer_list<std::string> text, bool trailing_blank = true) {
  std::vector<std::string> lines{"", ""};
  lines.insert(lines.end(), text.begin(), text.end());
  if (trailing_blank) lines.emplace_back();
  stop_with_message(Sink::ReportOnly, lines);
}

// The points and boxes of the cables.
void cable_points() {
  auto& w = work_maxwelli;
  const Mesh g = mesh();
  over_mesh([&](int i, int j) { w.ICABLE_NODE(i, j) = 0; });
  for (int ic = 1; ic <= cables(); ++ic) {
    // The box starts inside out, its maximum at the low end of the mesh and its minimum at the
    // high end, so the first cable point found sets all four limits.
    w.ICABLE_IMAX(ic) = g.irmin;
    w.ICABLE_IMIN(ic) = g.irmax;
    w.ICABLE_JMAX(ic) = g.izmin;
    w.ICABLE_JMIN(ic) = g.izmax;
    w.ICABLE_DIR(ic) = w.ICABLE_MAT(ic) = w.ICABLE_METAL_LO(ic) = w.ICABLE_METAL_HI(ic) = 0;
    // A blank code leaves ICABLE_MAT at 0, which cable_checks later turns into a stop.
    if (blank(workjexc3.CCABLE(ic))) continue;
    for (int m = 1; m <= materials(); ++m) {
      if (workjexc3.CMATSA(m) != workjexc3.CCABLE(ic)) continue;
      over_mesh([&](int i, int j) {
        if (workjexi3.IMESH(i, j) != workjexi3.IMATSA(m)) return;
        w.ICABLE_NODE(i, j) = 1;
        w.ICABLE_IMIN(ic) = std::min(w.ICABLE_IMIN(ic), i);
        w.ICABLE_IMAX(ic) = std::max(w.ICABLE_IMAX(ic), i);
        w.ICABLE_JMIN(ic) = std::min(w.ICABLE_JMIN(ic), j);
        w.ICABLE_JMAX(ic) = std::max(w.ICABLE_JMAX(ic), j);
      });
      // When several entries share the code, the box covers the points of all of them but only the
      // last entry is kept here.
      w.ICABLE_MAT(ic) = m;
    }
  }
}

// Every cable lies between two metals, left and right or below and
// above, each side of one material.
void cable_checks() {
  // Besides testing, this sets ICABLE_DIR, which active_flags and maxwell_cable_sources use to
  // choose between a radial and an axial source. It therefore has to run after the boxes are known
  // and before the flags are set.
  auto& w = work_maxwelli;
  const int n = cables();
  // A cable without points has no box to test.
  for (int ic = 1; ic <= n; ++ic)
    if (w.ICABLE_MAT(ic) == 0)
      cable_stop({"     CABLE " + code(ic) + " NAMES NO MATERIAL OF THE MESH: CHECK CCABLE IN DATAIN_MAXWELL!"});
  // A cable in the first column has no column to its left that could hold a metal.
  for (int ic = 1; ic <= n; ++ic)
    if (w.ICABLE_IMIN(ic) == workjexi2.IRMIN)
      cable_stop({"     CABLE " + code(ic) + " IS NOT BOUNDED BY METAL ON LEFT SIDE!"}, false);
  for (int ic = 1; ic <= n; ++ic) {
    const int imin = w.ICABLE_IMIN(ic), imax = w.ICABLE_IMAX(ic);
    const int jmin = w.ICABLE_JMIN(ic), jmax = w.ICABLE_JMAX(ic);
    // Only the first row decides the direction, and left and right are tried first: a cable with
    // metal on all four sides at that corner becomes radial. The loops below then hold the other
    // rows or columns to the materials found at the first.
    if (F(imin - 1, jmin) == 0 && F(imax + 1, jmin) == 0) {
      w.ICABLE_DIR(ic) = 1;
      for (int j = jmin; j <= jmax; ++j) {
        if (mat_node(imin - 1, j) != mat_node(imin - 1, jmin))
          cable_stop({"     MORE THAN ONE KIND OF METAL MATERIAL EXIST ON THE LEFT SIDE OF CABLE " + code(ic)});
        if (mat_node(imax + 1, j) != mat_node(imax + 1, jmin))
          cable_stop({"     MORE THAN ONE KIND OF METAL MATERIAL EXIST ON THE RIGHT SIDE OF CABLE " + code(ic)});
        // With one material on both sides both voltages are the same and the imposed field is
        // zero. The radial case only warns, once for every such row, while the axial case below
        // stops the run.
        if (mat_node(imin - 1, j) == mat_node(imax + 1, j))
          message(Sink::ReportOnly, {"", "", "     WARNING : SAME METAL MATERIAL ON LEFT AND RIGHT SIDES OF CABLE " + code(ic),
                                     "     THIS WILL APPLY ZERO SOURCE FOR RADIAL FIELD!", ""});
      }
    } else if (F(imin, jmin - 1) == 0 && F(imin, jmax + 1) == 0) {
      w.ICABLE_DIR(ic) = 2;
      for (int i = imin; i <= imax; ++i) {
        if (mat_node(i, jmin - 1) != mat_node(imin, jmin - 1))
          cable_stop({"     MORE THAN ONE KIND OF METAL MATERIAL EXIST UNDERNEATH CABLE " + code(ic)});
        if (mat_node(i, jmax + 1) != mat_node(imin, jmax + 1))
          cable_stop({"     MORE THAN ONE KIND OF METAL MATERIAL EXIST ABOVE CABLE " + code(ic)});
        if (mat_node(i, jmin - 1) == mat_node(i, jmax + 1))
          cable_stop({"     ERROR : SAME METAL MATERIAL ON TOP AND BOTTOM OF CABLE " + code(ic),
                      "     THIS WILL APPLY ZERO SOURCE FOR AXIAL FIELD!"},
                     false);
      }
    } else {
      cable_stop({"     CAN NOT FIND ADJACENT METALS FOR CABLE : " + code(ic)});
    }
  }
}

// The powered metals on the two sides of cable ic (materials lo and hi); a
// side that no powered metal holds has no voltage to impose.
void cable_metals(int ic, int lo, int hi) {
  auto& w = work_maxwelli;
  // Starting from 0 means a number that no material entry carries also ends as no powered metal.
  w.ICABLE_METAL_LO(ic) = metal_of_number(lo, 0);
  w.ICABLE_METAL_HI(ic) = metal_of_number(hi, 0);
  const char* side[2][2] = {{"LEFT", "RIGHT"}, {"BELOW", "ABOVE"}};
  // Directions 1 and 2 become rows 0 and 1 of the side names, so ICABLE_DIR must be set before
  // this call.
  const int d = w.ICABLE_DIR(ic) - 1;
  // When both sides lack a powered metal, the message names the left or lower one.
  if (w.ICABLE_METAL_LO(ic) == 0 || w.ICABLE_METAL_HI(ic) == 0)
    cable_stop({"     THE METAL " + std::string(side[d][w.ICABLE_METAL_LO(ic) == 0 ? 0 : 1]) + " OF CABLE " +
                code(ic) + " IS NOT A POWERED METAL: LIST IT IN CMETAL!"});
}

// The values the field solve determines and the cable source points.
void active_flags() {
  // A flag at (i, j) stands for the edge leaving that point towards i + 1 or j + 1, which is why
  // metal points can be active too. The general rules for metal and field region come first; the
  // cable loop then overrides them, so the two parts cannot change places.
  auto& w = work_maxwelli;
  const Mesh g = mesh();
  over_mesh([&](int i, int j) { w.IER_ACTIVE(i, j) = w.IEZ_ACTIVE(i, j) = w.IHT_ACTIVE(i, j) = F(i, j); });
  over_mesh([&](int i, int j) {
    // A metal point keeps an edge active only if that edge leads into the field region. At the
    // last column or row the clamped neighbour is the point itself, which is metal, so nothing is
    // switched on.
    if (F(i, j) != 0) return;
    const int ip = std::min(i + 1, g.irmax), jp = std::min(j + 1, g.izmax);
    if (F(ip, j) == 1) w.IER_ACTIVE(i, j) = w.IHT_ACTIVE(i, j) = 1;
    if (F(i, jp) == 1) {
      w.IEZ_ACTIVE(i, j) = w.IHT_ACTIVE(i, j) = 1;
    } else if (F(ip, j) == 0 && F(ip, jp) == 1 && C(ip, jp) == 0) {
      w.IHT_ACTIVE(i, j) = 1;  // a metal corner with the field region on its diagonal
    }
  });
  // Cleared over the whole mesh first because the cable loop only ever sets source flags.
  over_mesh([&](int i, int j) { w.ICABLE_RSRC(i, j) = w.ICABLE_ZSRC(i, j) = 0; });
  for (int ic = 1; ic <= cables(); ++ic) {
    const int imin = w.ICABLE_IMIN(ic), imax = w.ICABLE_IMAX(ic);
    const int jmin = w.ICABLE_JMIN(ic), jmax = w.ICABLE_JMAX(ic);
    if (w.ICABLE_DIR(ic) == 1) {
      cable_metals(ic, mat_node(imin - 1, jmin), mat_node(imax + 1, jmin));
      // Goes from the powered metal to its material entry and on to the number stored in the mesh,
      // so it can be compared with mat_node.
      const int M = workjexi3.IMATSA(workkini1.IMETMAT(w.ICABLE_METAL_LO(ic)));
      for (int j = jmin; j <= jmax; ++j)
        for (int i = imin - 1; i <= imax; ++i) {
          if (C(i, j) == 1) {
            w.ICABLE_RSRC(i, j) = 1;
            // The radial field here is imposed from the voltage, so the solve must not determine
            // it too.
            w.IER_ACTIVE(i, j) = 0;
            // Only the top row of the cable has an edge leading up into the field region, and that
            // edge stays with the solve.
            const int up = C(i, j + 1) == 0 && F(i, j + 1) != 0 ? 1 : 0;
            w.IEZ_ACTIVE(i, j) = w.IHT_ACTIVE(i, j) = up;
            // With metal directly below the cable, the edge rising from that metal into the cable
            // was made active by the general rules and is switched off again.
            if (C(i, j - 1) == 0 && F(i, j - 1) == 0) {
              put(w.IEZ_ACTIVE, i, j - 1, 0);
              put(w.IHT_ACTIVE, i, j - 1, 0);
            }
          }
          if (mat_node(i, j) == M) {
            w.ICABLE_RSRC(i, j) = 1;
            w.IER_ACTIVE(i, j) = 0;
            const int u = C(i, j + 1) == 0 && F(i, j + 1) == 1 ? 1 : 0;
            w.IEZ_ACTIVE(i, j) = u;
            // The magnetic value also stays active at the corner where the next column is the
            // cable's top row and the field region begins diagonally above.
            w.IHT_ACTIVE(i, j) = C(i + 1, j) == 1 && C(i + 1, j + 1) == 0 && F(i + 1, j + 1) == 1 ? 1 : u;
          }
        }
    } else if (w.ICABLE_DIR(ic) == 2) {
      cable_metals(ic, mat_node(imin, jmin - 1), mat_node(imin, jmax + 1));
      const int K = workjexi3.IMATSA(w.ICABLE_MAT(ic));
      const int M = workjexi3.IMATSA(workkini1.IMETMAT(w.ICABLE_METAL_LO(ic)));
      // Starts a row below the cable so that the edges leaving the lower metal become source edges
      // too.
      for (int j = jmin - 1; j <= jmax; ++j)
        for (int i = imin; i <= imax; ++i) {
          // Switches off everything at cable and lower-metal points first; the two tests below
          // then turn single flags back on, so they have to come later.
          if (mat_node(i, j) == K || mat_node(i, j) == M) {
            put(w.ICABLE_ZSRC, i, j, 1);
            put(w.IER_ACTIVE, i, j, 0);
            put(w.IEZ_ACTIVE, i, j, 0);
            put(w.IHT_ACTIVE, i, j, 0);
          }
          if (C(i, j) == 1) {
            // In the outermost column the radial edge leaves the cable for the field region, so
            // the solve determines it.
            if (C(i + 1, j) == 0 && F(i + 1, j) != 0) w.IER_ACTIVE(i, j) = w.IHT_ACTIVE(i, j) = 1;
            if (C(i - 1, j) == 0 && F(i - 1, j) == 0) {
              put(w.IER_ACTIVE, i - 1, j, 0);
              put(w.IHT_ACTIVE, i - 1, j, 0);
            }
          }
          // Gives the lower metal its final flags. Its axial edge is active only where the column
          // to the right is field region rather than cable, and the magnetic value also where the
          // cable's outer corner lies above.
          if (mat_node(i, j) == M) {
            put(w.ICABLE_ZSRC, i, j, 1);
            put(w.IER_ACTIVE, i, j, 0);
            const int u = C(i + 1, j) == 0 && F(i + 1, j) == 1 ? 1 : 0;
            put(w.IEZ_ACTIVE, i, j, u);
            put(w.IHT_ACTIVE, i, j, C(i, j + 1) == 1 && C(i + 1, j + 1) == 0 && F(i + 1, j + 1) == 1 ? 1 : u);
          }
        }
    }
  }
}

// The leading codes of an absorbing-boundary list (up to its first blank).
int leading_codes(const FArray<FString<1>, 1, 16>& list) {
  // A code behind a gap is not counted: the list A, blank, B gives 1. The limit is tested first,
  // so the 17th element is never read.
  int n = 0;
  while (n < 16 && !blank(list(n + 1))) ++n;
  return n;
}

// The absorbing-boundary flags of the metals named by the four side
// lists, on their points that face the field region.
void absorbing_flags() {
  auto& w = work_maxwelli;
  const Mesh g = mesh();
  over_mesh([&](int i, int j) { w.IABC_BOT(i, j) = w.IABC_TOP(i, j) = w.IABC_LEFT(i, j) = w.IABC_RIGHT(i, j) = 0; });
  const auto& c3 = workjexc3;
  struct Side {
    const FArray<FString<1>, 1, 16>& list;
    MaxwellArray<std::int32_t>& flag;
  };
  // The position in this table is the side number s, on which the start limits and the switch
  // below depend, so the order bottom, top, left, right has to stay.
  const Side sides[4] = {{c3.CMURABC_BOT, w.IABC_BOT},
                         {c3.CMURABC_TOP, w.IABC_TOP},
                         {c3.CMURABC_LEFT, w.IABC_LEFT},
                         {c3.CMURABC_RIGHT, w.IABC_RIGHT}};
  for (int m = 1; m <= materials(); ++m)
    for (int s = 0; s < 4; ++s) {
      const auto& list = sides[s].list;
      auto& flag = sides[s].flag;
      for (int p = 1; p <= leading_codes(list); ++p) {
        if (list(p) != c3.CMATSA(m)) continue;
        // The absorbing flags are meant for metal surfaces, so an entry that no powered metal
        // lists ends the run.
        if (metal_of_entry(m) == 0)
          stop_with_message(Sink::ReportOnly, {"", "",
                                               "     ERROR : NON METAL MATERIAL FOR ABSORBING BOUNDARY CONDITION "
                                               "DEFINED FOR MATERIAL " +
                                                   std::string(list(p).view()) + ", THIS IS NOT ALLOWED!",
                                               ""});
        const int number = workjexi3.IMATSA(m);
        // The top condition reads row j - 1, both here and in maxwell_leapfrog_step, so the first
        // row is left out. The left and right lists skip the first column.
        const int jfirst = s == 1 ? g.izmin + 1 : g.izmin;
        const int ifirst = s >= 2 ? g.irmin + 1 : g.irmin;
        for (int j = jfirst; j <= g.izmax; ++j)
          for (int i = ifirst; i <= g.irmax; ++i) {
            if (workjexi3.IMESH(i, j) != number) continue;
            const int ip = std::min(i + 1, g.irmax), jp = std::min(j + 1, g.izmax);
            const int im = std::max(i - 1, g.irmin), jm = std::max(j - 1, g.izmin);
            switch (s) {
              case 0:  // bottom: the field region above
                // The second test looks at column i + 1 because the radial edge of point i reaches
                // that far and may face the field region only at its far end.
                if (F(i, jp) == 1 || F(ip, jp) == 1) flag(i, j) = 1;
                // The edge from the left neighbour ends on this metal. If the neighbour is another
                // metal with a higher number, the edge is claimed here: number 3 claims it from 5
                // but not from 2. In the first column the neighbour is the point itself and the
                // strict comparison fails.
                if (number < mat_node(im, j) && F(im, j) == 0 && F(i, jp) == 1) flag(im, j) = 1;
                break;
              case 1:  // top: the field region below
                if (F(i, jm) == 1 || F(ip, jm) == 1) flag(i, j) = 1;
                if (number < mat_node(im, j) && F(im, j) == 0 && F(i, jm) == 1) flag(im, j) = 1;
                break;
              case 2:  // left: the field region on the right
                // Same idea turned by 90 degrees: the axial edge reaches from j to j + 1, so its
                // far end is tested at row j + 1.
                if (F(ip, j) == 1 || F(ip, jp) == 1) flag(i, j) = 1;
                if (number < mat_node(i, jm) && F(i, jm) == 0 && F(ip, j) == 1) flag(i, jm) = 1;
                break;
              default:  // right: the field region on the left
                if (F(im, j) == 1 || F(im, jp) == 1) flag(i, j) = 1;
                if (number < mat_node(i, jm) && F(i, jm) == 0 && F(im, j) == 1) flag(i, jm) = 1;
                break;
            }
          }
      }
    }
}

// The edges that border the plasma points.
void plasma_edges() {
  auto& w = work_maxwelli;
  // Edges count as inner until a plasma point below finds a border beside them.
  over_mesh([&](int i, int j) { w.IPLASMA_INNER_R(i, j) = w.IPLASMA_INNER_Z(i, j) = 1; });
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) {
      if (P(i, j) != 1) continue;
      // The clamp makes row 1 and column 1 their own neighbours, so the low ends of the plasma
      // region do not count as borders.
      const int j1 = std::max(j - 1, 1), i1 = std::max(i - 1, 1);
      // Edges leaving a last plasma point either cross the border or run along it, so both are
      // cleared.
      if (P(i, j + 1) == 0 || P(i + 1, j) == 0) w.IPLASMA_INNER_Z(i, j) = w.IPLASMA_INNER_R(i, j) = 0;
      // For a column with plasma in rows 3 to 6, this clears the axial edge at row 2, which enters
      // the plasma, and the radial edge at row 3, which runs along its surface. Row 6 is covered
      // by the test above.
      if (P(i, j1) == 0) {
        w.IPLASMA_INNER_Z(i, j1) = 0;
        w.IPLASMA_INNER_R(i, j) = 0;
      }
      if (P(i1, j) == 0) {
        w.IPLASMA_INNER_R(i1, j) = 0;
        w.IPLASMA_INNER_Z(i, j) = 0;
      }
    }
}

// The sub-cell ranges and the maps between cells and sub-cells.
void subcell_maps() {
  auto& w = work_maxwelli;
  const Mesh g = mesh();
  const int nr = workjexi2.IRSPLIT_MAX, nz = workjexi2.IZSPLIT_MAX;
  w.IRMIN_S = g.irmin;
  // One extra index follows the last full column: 10 columns split by 4 use sub-cells 1 to 40 and
  // the range ends at 41.
  w.IRMAX_S = nr >= 2 ? g.irmax * nr + 1 : g.irmax;
  if (nz >= 2) {
    // Rows from 0 or below use a different numbering: with IZMIN = 0, IZMAX = 10 and a split of 4
    // the range runs from 0 to 40, where 40 is the first sub-row of row 10.
    w.IZMIN_S = g.izmin <= 0 ? g.izmin * nz : g.izmin;
    w.IZMAX_S = g.izmin <= 0 ? g.izmax * nz : g.izmax * nz + 1;
  } else {
    w.IZMIN_S = g.izmin;
    w.IZMAX_S = g.izmax;
  }
  w.ISUB_TO_I.fill(0);
  w.ISUB_TO_J.fill(0);
  w.I_TO_ISUB.fill(0);
  w.J_TO_JSUB.fill(0);
  // A sub-cell that no column (row) claims keeps the map entry 0 but belongs
  // to no column (row) in the count of the check.
  const int ilo = w.ISUB_TO_I.lbound(1), jlo = w.ISUB_TO_J.lbound(1);
  // Row 0 and column 0 are real mesh positions, so an entry of 0 alone cannot tell a mapped
  // sub-cell from one nobody claimed.
  std::vector<char> mapped_i(w.ISUB_TO_I.size(), 0), mapped_j(w.ISUB_TO_J.size(), 0);
  const auto set_i = [&](int is, int i) {
    // Indices beyond the map are dropped without a message; the count below notices if a column is
    // left short.
    if (is < ilo || is > w.ISUB_TO_I.ubound(1)) return;
    w.ISUB_TO_I(is) = i;
    mapped_i[is - ilo] = 1;
  };
  const auto set_j = [&](int js, int j) {
    if (js < jlo || js > w.ISUB_TO_J.ubound(1)) return;
    w.ISUB_TO_J(js) = j;
    mapped_j[js - jlo] = 1;
  };
  // One-to-one maps come first. They are the final ones in a direction that is not split, and the
  // split blocks below write over them.
  for (int i = g.irmin; i <= g.irmax; ++i) {
    set_i(i, i);
    w.I_TO_ISUB(i, 1) = i;
  }
  for (int j = g.izmin; j <= g.izmax; ++j) {
    set_j(j, j);
    w.J_TO_JSUB(j, 1) = j;
  }
  if (nr >= 2) {
    // Column i owns sub-columns nr * (i - 1) + 1 to nr * i, so with a split of 4 column 3 owns 9
    // to 12.
    for (int i = g.irmin; i <= g.irmax; ++i)
      for (int n = 1; n <= nr; ++n) set_i(nr * (i - 1) + n, i);
    for (int i = g.irmin; i <= g.irmax - 1; ++i) {
      int count = 0;
      // Matches are counted past the limit without being stored, so the check below sees a surplus
      // as well as a shortage. The scan runs upward, which makes n = 1 the sub-column nearest the
      // axis.
      for (int is = w.IRMIN_S; is <= w.IRMAX_S; ++is)
        if (mapped_i[is - ilo] && w.ISUB_TO_I(is) == i && ++count <= std::min(nr, IRSPLITDIM_MAX))
          w.I_TO_ISUB(i, count) = is;
      if (count != nr)
        stop_with_message(Sink::TerminalOnly, {list_line("IRSPLIT SUBCELLS HAS NOT BEEN FOUND"),
                                               list_line("I=", i, "   ISPLITCOUNTM=", count)});
    }
  }
  if (nz >= 2) {
    // Row j owns sub-rows nz * j to nz * j + nz - 1. With a split of 4, row -1 gets -4 to -1, row
    // 0 gets 0 to 3 and row 2 gets 8 to 11.
    if (g.izmin < 0)
      for (int j = g.izmin; j <= -1; ++j)
        for (int n = 1; n <= nz; ++n) set_j(nz * j + n - 1, j);
    if (g.izmin <= 0)
      for (int n = 1; n <= nz; ++n) set_j(n - 1, 0);
    for (int j = 1; j <= g.izmax; ++j)
      for (int n = 1; n <= nz; ++n) set_j(nz * j + n - 1, j);
    // Same check as for the columns; the last row is exempt here too.
    for (int j = g.izmin; j <= g.izmax - 1; ++j) {
      int count = 0;
      for (int js = w.IZMIN_S; js <= w.IZMAX_S; ++js)
        if (mapped_j[js - jlo] && w.ISUB_TO_J(js) == j && ++count <= std::min(nz, IZSPLITDIM_MAX))
          w.J_TO_JSUB(j, count) = js;
      if (count != nz)
        stop_with_message(Sink::TerminalOnly, {list_line("IZSPLIT SUBCELLS HAS NOT BEEN FOUND"),
                                               list_line("J=", j, "   ISPLITCOUNTM=", count)});
    }
  }
}

// Calls fn(is, js) for the sub-cells (n, m) of cell (i, j) with n >= n0 and
// m >= m0.
template <class Fn>
void subcells_of(int i, int j, int n0, int m0, Fn&& fn) {
  // Starting at 2 skips the sub-edges that lie on the parent edge itself and leaves those inside
  // the cell. In a direction that is not split this selects nothing.
  const auto& w = work_maxwelli;
  for (int m = m0; m <= workjexi2.IZSPLIT_MAX; ++m)
    for (int n = n0; n <= workjexi2.IRSPLIT_MAX; ++n) fn(w.I_TO_ISUB(i, n), w.J_TO_JSUB(j, m));
}

// The flags on the sub-cells.
void subcell_flags() {
  // Starts from the parents' flags and then corrects sub-edges whose surroundings differ from
  // those of the parent edge. It needs the maps of subcell_maps and the finished mesh flags for
  // activity, cable sources and absorbing sides.
  auto& w = work_maxwelli;
  const Mesh g = mesh();
  const int nr = workjexi2.IRSPLIT_MAX, nz = workjexi2.IZSPLIT_MAX;
  const int zs0 = w.IZMIN_S, zs1 = w.IZMAX_S, rs0 = w.IRMIN_S, rs1 = w.IRMAX_S;
  for (int js = zs0; js <= zs1; ++js)
    for (int is = rs0; is <= rs1; ++is) {
      w.ISUB_ER_ACTIVE(is, js) = w.ISUB_EZ_ACTIVE(is, js) = w.ISUB_CABLE_RSRC(is, js) = 0;
      w.ISUB_INNER_R(is, js) = w.ISUB_INNER_Z(is, js) = 1;
    }
  const bool split = nr >= 2 || nz >= 2;
  if (split) {
#pragma omp parallel for schedule(static)
    for (int js = zs0; js <= zs1; ++js)
      for (int is = rs0; is <= rs1; ++is) {
        // A sub-cell that no column or row claimed reads the flags of index 0.
        const int i = w.ISUB_TO_I(is), j = w.ISUB_TO_J(js);
        w.ISUB_ER_ACTIVE(is, js) = w.IER_ACTIVE(i, j);
        w.ISUB_EZ_ACTIVE(is, js) = w.IEZ_ACTIVE(i, j);
        w.ISUB_HT_ACTIVE(is, js) = w.IHT_ACTIVE(i, j);
        w.ISUB_CABLE_RSRC(is, js) = w.ICABLE_RSRC(i, j);
        w.ISUB_CABLE_ZSRC(is, js) = w.ICABLE_ZSRC(i, j);
      }
    over_mesh([&](int i, int j) {
      const int ip = std::min(i + 1, g.irmax), jp = std::min(j + 1, g.izmax);
      // At a metal corner whose diagonal neighbour is field region, the parent edges run along
      // metal but the inside of the cell does not. The sub-edges inside are therefore switched on,
      // in whichever directions are split.
      if (!(F(i, j) == 0 && F(i, jp) == 0 && F(ip, j) == 0 && F(ip, jp) == 1 && C(ip, jp) == 0)) return;
      if (nr < 2) {
        subcells_of(i, j, 1, 2, [&](int is, int js) { w.ISUB_ER_ACTIVE(is, js) = 1; });
      } else if (nz < 2) {
        subcells_of(i, j, 2, 1, [&](int is, int js) { w.ISUB_EZ_ACTIVE(is, js) = 1; });
      } else {
        subcells_of(i, j, 2, 1, [&](int is, int js) { w.ISUB_EZ_ACTIVE(is, js) = 1; });
        subcells_of(i, j, 1, 2, [&](int is, int js) { w.ISUB_ER_ACTIVE(is, js) = 1; });
      }
    });
    if (nr >= 2)
      over_mesh([&](int i, int j) {
        const int ip = std::min(i + 1, g.irmax);
        // The parent's axial edge lies in metal while the next column's is solved, so the
        // sub-edges between the two lie in the field region and must be solved as well.
        if (w.IEZ_ACTIVE(i, j) == 0 && w.IEZ_ACTIVE(ip, j) == 1)
          subcells_of(i, j, 2, 1, [&](int is, int js) { w.ISUB_EZ_ACTIVE(is, js) = 1; });
        // The imposed cable field holds only on the parent edge; the sub-edges beyond it are
        // handed over from the source to the solve.
        if (w.ICABLE_ZSRC(i, j) == 1 && w.ICABLE_ZSRC(ip, j) == 0 && w.IEZ_ACTIVE(ip, j) == 1)
          subcells_of(i, j, 2, 1, [&](int is, int js) {
            w.ISUB_CABLE_ZSRC(is, js) = 0;
            w.ISUB_EZ_ACTIVE(is, js) = 1;
          });
      });
    // The same two corrections for radial edges, going upward from row to row.
    if (nz >= 2)
      over_mesh([&](int i, int j) {
        const int jp = std::min(j + 1, g.izmax);
        if (w.IER_ACTIVE(i, j) == 0 && w.IER_ACTIVE(i, jp) == 1)
          subcells_of(i, j, 1, 2, [&](int is, int js) { w.ISUB_ER_ACTIVE(is, js) = 1; });
        if (w.ICABLE_RSRC(i, j) == 1 && w.ICABLE_RSRC(i, jp) == 0 && w.IER_ACTIVE(i, jp) == 1)
          subcells_of(i, j, 1, 2, [&](int is, int js) {
            w.ISUB_CABLE_RSRC(is, js) = 0;
            w.ISUB_ER_ACTIVE(is, js) = 1;
          });
      });
  }
  // Repeats the border search of plasma_edges on the sub-cells. Without a split the index pairs
  // are one-to-one and the result matches the mesh flags.
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) {
      if (P(i, j) != 1) continue;
      const int j1 = std::max(j - 1, 1), i1 = std::max(i - 1, 1);
      if (P(i, j + 1) == 0 || P(i + 1, j) == 0)
        subcells_of(i, j, 1, 1, [&](int is, int js) { w.ISUB_INNER_R(is, js) = w.ISUB_INNER_Z(is, js) = 0; });
      if (P(i, j1) == 0) {
        // The cell between the last row without plasma and the first plasma row is the border. All
        // its axial sub-edges are cleared, and so are the radial ones inside it and the one on the
        // plasma surface, which is the first sub-row of row j.
        subcells_of(i, j1, 1, 1, [&](int is, int js) { w.ISUB_INNER_Z(is, js) = 0; });
        for (int n = 1; n <= nr; ++n) w.ISUB_INNER_R(w.I_TO_ISUB(i, n), w.J_TO_JSUB(j, 1)) = 0;
        subcells_of(i, j1, 1, 2, [&](int is, int js) { w.ISUB_INNER_R(is, js) = 0; });
      }
      // The same for a border on the inner side, with the two directions exchanged.
      if (P(i1, j) == 0) {
        subcells_of(i1, j, 1, 1, [&](int is, int js) { w.ISUB_INNER_R(is, js) = 0; });
        for (int m = 1; m <= nz; ++m) w.ISUB_INNER_Z(w.I_TO_ISUB(i, 1), w.J_TO_JSUB(j, m)) = 0;
        subcells_of(i1, j, 2, 1, [&](int is, int js) { w.ISUB_INNER_Z(is, js) = 0; });
      }
    }
#pragma omp parallel for schedule(static)
  for (int js = zs0; js <= zs1; ++js)
    for (int is = rs0; is <= rs1; ++is) {
      // Copied even without a split, so the sub-cell absorbing flags are filled in either case.
      const int i = w.ISUB_TO_I(is), j = w.ISUB_TO_J(js);
      w.ISUB_ABC_TOP(is, js) = w.IABC_TOP(i, j);
      w.ISUB_ABC_BOT(is, js) = w.IABC_BOT(i, j);
      w.ISUB_ABC_LEFT(is, js) = w.IABC_LEFT(i, j);
      w.ISUB_ABC_RIGHT(is, js) = w.IABC_RIGHT(i, j);
    }
  // A horizontal boundary is a single line, so only the first sub-row keeps the flag. This has to
  // follow the copy above, which gave it to all of them.
  if (nz >= 2)
    over_mesh([&](int i, int j) {
      if (w.IABC_BOT(i, j) == 1) subcells_of(i, j, 1, 2, [&](int is, int js) { w.ISUB_ABC_BOT(is, js) = 0; });
      if (w.IABC_TOP(i, j) == 1) subcells_of(i, j, 1, 2, [&](int is, int js) { w.ISUB_ABC_TOP(is, js) = 0; });
    });
  // Vertical boundaries likewise keep only the first sub-column.
  if (nr >= 2)
    over_mesh([&](int i, int j) {
      if (w.IABC_LEFT(i, j) == 1) subcells_of(i, j, 2, 1, [&](int is, int js) { w.ISUB_ABC_LEFT(is, js) = 0; });
      if (w.IABC_RIGHT(i, j) == 1) subcells_of(i, j, 2, 1, [&](int is, int js) { w.ISUB_ABC_RIGHT(is, js) = 0; });
    });
}

// The edges in dielectric, and from metal into dielectric.
void dielectric_edges() {
  auto& w = work_maxwelli;
  const Mesh g = mesh();
  over_mesh([&](int i, int j) { w.IDIEL_FACE_R(i, j) = w.IDIEL_FACE_Z(i, j) = 0; });
  over_mesh([&](int i, int j) {
    const int ip = std::min(i + 1, g.irmax), jp = std::min(j + 1, g.izmax);
    // The steps build on each other: a dielectric point first marks both its edges, then an edge
    // that ends on plasma is taken out again.
    if (P(i, j) == 0 && F(i, j) == 1) w.IDIEL_FACE_R(i, j) = w.IDIEL_FACE_Z(i, j) = 1;
    if (P(i, jp) == 1) w.IDIEL_FACE_Z(i, j) = 0;
    if (P(ip, j) == 1) w.IDIEL_FACE_R(i, j) = 0;
    // Metal points add the edge that enters the dielectric. For metal at row 1, dielectric at 2
    // and 3 and plasma at 4, the axial flags become 1, 1 and 0 for rows 1 to 3.
    if (F(i, j) == 0) {
      if (F(i, j + 1) == 1 && P(i, j + 1) == 0) w.IDIEL_FACE_Z(i, j) = 1;
      if (F(i + 1, j) == 1 && P(i + 1, j) == 0) w.IDIEL_FACE_R(i, j) = 1;
    }
  });
}

}  // namespace

// The order carries data from one step to the next: the boxes from cable_points feed cable_checks,
// which sets the directions active_flags needs. subcell_flags comes after the activity flags, the
// absorbing flags and the maps, because it reads all three. Without cables the checks are skipped,
// and the cable loops do nothing.
void set_maxwell() {
  trace_call("set_maxwell");
  cable_points();
  if (cables() > 0) cable_checks();
  active_flags();
  absorbing_flags();
  plasma_edges();
  subcell_maps();
  subcell_flags();
  dielectric_edges();
}

}  // namespace duvo
