// Geometry and inductance of the antenna coils: the extents of every coil on
// the mesh, the kind of each coil set (flat spiral or solenoid), its turns in
// winding order, and its inductance from the current-sheet formulas with the
// end-effect (Nagaoka) and insulating-space (Rosa) corrections for turns of
// rectangular cross-section; the share of the inductance per turn, and the
// report of every set.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "state_registry.h"
#include "tarsel/inductance_tables.h"
#include "tarsel/tarsel_state.h"
#include "workjexc3.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "worktarsel.h"

namespace duvo {

float xinterpb(float X, std::span<const float> XA, std::span<const float> YA) {
  const std::size_t n = XA.size();
  if (X <= XA[0]) return YA[0];
  if (X >= XA[n - 1]) return YA[n - 1];
  std::size_t kk = 1;
  while (kk < n - 1 && !(X < XA[kk])) ++kk;
  return YA[kk - 1] + (X - XA[kk - 1]) * (YA[kk] - YA[kk - 1]) / (XA[kk] - XA[kk - 1]);
}

float xinterpb2(float& X, float& Y, std::span<const float> XA, std::span<const float> YA,
                std::span<const float> TABLE) {
  const std::size_t nx = XA.size(), ny = YA.size();
  std::size_t kk = 1, ll = 1;
  while (kk < nx - 1 && !(X <= XA[kk])) ++kk;
  while (ll < ny - 1 && !(Y <= YA[ll])) ++ll;
  X = std::clamp(X, XA[0], XA[nx - 1]);
  Y = std::clamp(Y, YA[0], YA[ny - 1]);
  const auto t = [&](std::size_t i, std::size_t j) { return TABLE[i + nx * j]; };
  const float f1 = t(kk - 1, ll - 1) + (X - XA[kk - 1]) * (t(kk, ll - 1) - t(kk - 1, ll - 1)) / (XA[kk] - XA[kk - 1]);
  const float f2 = t(kk - 1, ll) + (X - XA[kk - 1]) * (t(kk, ll) - t(kk - 1, ll)) / (XA[kk] - XA[kk - 1]);
  return f1 + (f2 - f1) * (Y - YA[ll - 1]) / (YA[ll] - YA[ll - 1]);
}

namespace {

using namespace coil_tables;

constexpr float kMu0Exact = 1.256637e-8f;  // 4 pi 1e-9 H/cm

// Inductance of N turns at one place: N^2 times the self-inductance of one
// ring of mean radius a and rectangular cross-section b x c,
// mu0 a (ln(8a/R) - 2) with R = 0.2235 (b + c) the geometric mean distance of
// the section (thin-ring formula; Rosa and Grover 1912).
float coincident_turns(int N, float a, float b, float c) {
  const float R = 0.2235f * (b + c);
  if (!(a > 0.0f) || !(R > 0.0f)) return 0.0f;
  return static_cast<float>(N) * static_cast<float>(N) * kMu0Exact * a * (std::log(8.0f * a / R) - 2.0f);
}

// Coils whose pieces have been reported in this run.
struct InductanceKept {
  FArray<std::int32_t, 1, 16> PIECES_REPORTED{};
};
DUVO_STATE_BLOCK(InductanceKept, inductance_kept)

// The separate pieces of coil k on the mesh (cells of its material that touch
// at a side or a corner belong to one piece): their number and the spread of
// their centres in r and in z (cm).
struct CoilPieces {
  int count = 0;
  float r_spread = 0.0f, z_spread = 0.0f;
};
CoilPieces coil_pieces(int k, const SweepWindow& win) {
  const auto in_coil = [&](int i, int j) {
    if (i < win.i0 || i > win.i1 || j < win.j0 || j > win.j1) return false;
    for (int l = 1; l <= std::clamp(workjexi3.IMATS, 0, 16); ++l)
      if (workjexc3.CMATSA(l) == workjexc3.CCOIL(k) && workjexi3.IMESH(i, j) == workjexi3.IMATSA(l)) return true;
    return false;
  };
  const int ni = win.i1 - win.i0 + 1, nj = win.j1 - win.j0 + 1;
  std::vector<char> seen(static_cast<std::size_t>(ni * nj), 0);
  const auto at = [&](int i, int j) { return static_cast<std::size_t>((i - win.i0) + ni * (j - win.j0)); };
  CoilPieces p;
  float rlo = 1.0e30f, rhi = -1.0e30f, zlo = 1.0e30f, zhi = -1.0e30f;
  std::vector<std::pair<int, int>> stack;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      if (seen[at(i, j)] || !in_coil(i, j)) continue;
      ++p.count;
      double rs = 0.0, zs = 0.0;
      int cells = 0;
      seen[at(i, j)] = 1;
      stack.assign(1, {i, j});
      while (!stack.empty()) {
        const auto [a, b] = stack.back();
        stack.pop_back();
        rs += (a - 1) * workjexr2.DR;
        zs += (b - 1) * workjexr2.DZ;
        ++cells;
        for (int db = -1; db <= 1; ++db)
          for (int da = -1; da <= 1; ++da)
            if (in_coil(a + da, b + db) && !seen[at(a + da, b + db)]) {
              seen[at(a + da, b + db)] = 1;
              stack.emplace_back(a + da, b + db);
            }
      }
      const float rc = static_cast<float>(rs / cells), zc = static_cast<float>(zs / cells);
      rlo = std::min(rlo, rc);
      rhi = std::max(rhi, rc);
      zlo = std::min(zlo, zc);
      zhi = std::max(zhi, zc);
    }
  if (p.count > 0) {
    p.r_spread = rhi - rlo;
    p.z_spread = zhi - zlo;
  }
  return p;
}

// A coil drawn as several separate pieces is one turn to the circuit: the
// pieces carry its current side by side. Said once per run and coil, after
// the set's report.
void report_coil_pieces(int m, int N, int iflat, const std::vector<int>& set, const SweepWindow& win) {
  for (int k : set) {
    if (inductance_kept.PIECES_REPORTED(k) != 0) continue;
    const CoilPieces p = coil_pieces(k, win);
    if (p.count < 2) continue;
    inductance_kept.PIECES_REPORTED(k) = 1;
    const bool flat = p.r_spread > p.z_spread;
    const std::string set_kind = N == 1 ? "1 turn" : std::to_string(N) + " turns";
    const std::string coil_kind = iflat == 1 ? "flat" : "a solenoid";
    message(Sink::ReportFirst,
            {"", "     **** WARNING ****",
             "     Coil " + std::string(workjexc3.CCOIL(k).view().substr(0, 1)) + " (coil " + std::to_string(k) +
                 " of coil set " + std::to_string(m) + ") lies in " + std::to_string(p.count) +
                 " separate pieces of the mesh,",
             std::string("     ") + (flat ? "side by side in r as the turns of a flat coil."
                                         : "one above the other as the turns of a solenoid."),
             "     The circuit takes each coil for one turn and the pieces of a coil for",
             "     conductors in parallel: coil set " + std::to_string(m) + " is computed as " + set_kind + ", " +
                 coil_kind + ", of" + fformat("(1P,E10.3)", worktarselr5.XLCOIL(m)) + " H.",
             "     Give each turn a coil material of its own (ICOILS, CCOIL, NCOILP, FREQC, RELCURC).", ""});
  }
}

void report(int m, int N, int iflat, const std::vector<int>& order, float length, float pitch, float width,
            float height, float xls1, float xls2, float dxls) {
  const Worktarselr1& t1 = worktarselr1;
  const float rmin = N > 0 ? t1.RCOILMIN(order[0]) : 0.0f, rmax = N > 0 ? t1.RCOILMAX(order[N - 1]) : 0.0f;
  const float zmin = N > 0 ? t1.ZCOILMIN(order[0]) : 0.0f, zmax = N > 0 ? t1.ZCOILMAX(order[N - 1]) : 0.0f;
  std::vector<std::string> l = {"", "", ""};
  const auto add = [&](const std::vector<std::string>& more) { l.insert(l.end(), more.begin(), more.end()); };
  add(format_lines("(2X,A,I4,A,/)", "RESULTS OF INDUCTANCE CALCULATIONS (ITERATION=", workjexi2.ITER, ")"));
  add(format_lines("(5X,A,I12)", "COIL SET:                          ", m));
  add(format_lines("(5X,A,I12)", "COIL TYPE (1=FLAT, 0=SOLENOID):    ", iflat));
  add(format_lines("(5X,A,I12)", "WIRE TYPE (1=ROUND,0=RECTANGULAR): ", 0));
  add(format_lines("(5X,A,I12)", "NUMBER OF COILS:                   ", N));
  add(format_lines("(5X,A,1P,2E12.3)", "MIN,MAX RADIUS (CM):               ", rmin, rmax));
  add(format_lines("(5X,A,1P,2E12.3)", "MIN,MAX HEIGHT (CM):               ", zmin, zmax));
  add(format_lines("(5X,A,1P,E12.3)", "LENGTH OF COIL (CM):               ", length));
  add(format_lines("(5X,A,1P,E12.3)", "PITCH OF COIL (CM):                ", pitch));
  add(format_lines("(5X,A,1P,E12.3)", "DIAMETER OF WIRE (ROUND CASE) (CM) ", 0.0f));
  add(format_lines("(5X,A,1P,2E12.3,/)", "WIDTH,HEIGHT OF STRIP (CM)         ", width, height));
  add(format_lines("(5X,A,1P,E12.3)", "INDUCTANCE OF COIL (H)             ", worktarselr5.XLCOIL(m)));
  add(format_lines("(8X,A,1P,E12.3)", "  VALUE FROM BASIC FORMULA (H)     ", xls1));
  add(format_lines("(8X,A,1P,E12.3)", "  CORRECTION FOR END EFFECTS (H)   ", xls2));
  add(format_lines("(8X,A,1P,E12.3,/,/)", "  CORRECTION INSULATING SPACE (H)  ", dxls));
  message(Sink::ReportOnly, l);
}

// The winding order of the turns of a set, from the innermost (lowest) turn
// outwards (upwards) by their positions C along the winding; turns at one
// place follow in coil order.
std::vector<int> winding_order(const std::vector<int>& set, const std::array<float, 17>& C) {
  const int N = static_cast<int>(set.size());
  std::vector<int> order;
  int first = set.back();
  for (int k : set)
    if (C[first] > C[k]) first = k;
  order.push_back(first);
  while (static_cast<int>(order.size()) < N) {
    const int q = order.back();
    int next = 0;
    float best = 1.0e30f;
    for (int k : set) {
      const float d = C[k] - C[q];
      if (k != q && d > 0.0f && d < best) {
        best = d;
        next = k;
      }
    }
    if (next == 0)
      for (int k : set)
        if (std::find(order.begin(), order.end(), k) == order.end()) {
          next = k;
          break;
        }
    order.push_back(next);
  }
  return order;
}

// The correction of the inductance for the insulating spaces between the
// strips of width b (along the winding) and height c of a winding of the
// given turns, pitch and radius.
float insulating_space_correction(float turns, float width, float height, float pitch, float radius) {
  const float b = width, c = height;
  float beta = c / pitch, gamma = b / pitch;
  float delta = c > b ? b / c : c / b;
  const float eps = xinterpb(delta, XDELTAI, XLOGEI);
  const float H = xinterpb(turns, XARGHI, XHI);
  const float k = c >= b ? xinterpb2(gamma, delta, XGAMMAI, XDELTA1, XLOGEKI)
                         : xinterpb2(beta, delta, XBETAI, XDELTA2, XLOGEK2);
  const float S =
      (turns - 1.0f) / turns * k +
      (0.6449f - (std::log(0.5f * turns) + 1.27f) / turns) * (beta * beta - gamma * gamma) / 12.0f -
      (0.0823f - 0.02021f / turns) *
          (beta * beta * beta * beta + gamma * gamma * gamma * gamma - 2.5f * beta * beta * gamma * gamma) / 60.0f;
  return radius * 1.256637e-8f * turns * (eps + std::log((b + c) / pitch) + H + 2.0f * S);
}

}  // namespace

void inductance() {
  Worktarselr1& t1 = worktarselr1;
  Worktarselr5& t5 = worktarselr5;
  Worktarselr7& t7 = worktarselr7;
  Worktarseli1& ti = worktarseli1;
  const Workjexr2& r2 = workjexr2;
  const SweepWindow win = mesh_window();
  const int coils = std::clamp(workjexi2.ICOILS, 0, 16);
  const int imats = std::clamp(workjexi3.IMATS, 0, 16);
  const float DR = r2.DR, DZ = r2.DZ;

  // Extents of every coil between its cell positions, and its centre.
  std::array<float, 17> RC{}, ZC{};
  for (int k = 1; k <= coils; ++k) {
    t1.RCOILMIN(k) = t1.ZCOILMIN(k) = 1.0e30f;
    t1.RCOILMAX(k) = t1.ZCOILMAX(k) = -1.0e30f;
    bool any = false;
    for (int l = 1; l <= imats; ++l) {
      if (!(workjexc3.CMATSA(l) == workjexc3.CCOIL(k))) continue;
      for_each_material_cell(workjexi3.IMATSA(l), win, [&](int i, int j) {
        const float r = static_cast<float>(i - 1) * DR, z = static_cast<float>(j - 1) * DZ;
        t1.RCOILMIN(k) = std::min(t1.RCOILMIN(k), r);
        t1.RCOILMAX(k) = std::max(t1.RCOILMAX(k), r);
        t1.ZCOILMIN(k) = std::min(t1.ZCOILMIN(k), z);
        t1.ZCOILMAX(k) = std::max(t1.ZCOILMAX(k), z);
        any = true;
      });
    }
    RC[k] = any ? 0.5f * (t1.RCOILMIN(k) + t1.RCOILMAX(k)) : 0.0f;
    ZC[k] = any ? 0.5f * (t1.ZCOILMIN(k) + t1.ZCOILMAX(k)) : 0.0f;
  }

  for (int m = 1; m <= std::clamp(workjexi2.ICOILP, 0, ICOILPDIM); ++m) {
    std::vector<int> set;
    for (int k = 1; k <= coils; ++k)
      if (workjexi3.NCOILP(k) == m) set.push_back(k);
    const int N = static_cast<int>(set.size());
    ti.NCOILSET(m) = std::min(N, kCoilOrderDim);
    if (N == 0) {  // a set without coils has no winding and no inductance
      t5.XLCOIL(m) = 0.0f;
      continue;
    }
    float rlo = 1.0e30f, rhi = -1.0e30f, zlo = 1.0e30f, zhi = -1.0e30f;
    for (int k : set) {
      rlo = std::min(rlo, RC[k]);
      rhi = std::max(rhi, RC[k]);
      zlo = std::min(zlo, ZC[k]);
      zhi = std::max(zhi, ZC[k]);
    }
    const int iflat = rhi - rlo > zhi - zlo ? 1 : 0;
    const auto coord = [&](int k) { return iflat == 1 ? RC[k] : ZC[k]; };

    // Turn dimensions; a turn one cell across has the size of that cell.
    float radius = 0.0f, width = 0.0f, height = 0.0f;
    for (int k : set) {
      float dr = t1.RCOILMAX(k) - t1.RCOILMIN(k), dz = t1.ZCOILMAX(k) - t1.ZCOILMIN(k);
      if (dr == 0.0f) dr = DR;
      if (dz == 0.0f) dz = DZ;
      if (iflat == 1) {
        radius = std::max(radius, t1.RCOILMAX(k));
        width += dr;
        height += dz;
        const float ro = t1.RCOILMIN(k) + dr;
        t7.ACOIL(k) = kPi * (ro * ro - t1.RCOILMIN(k) * t1.RCOILMIN(k));
      } else {
        radius += RC[k];
        width += dz;
        height += dr;
        t7.ACOIL(k) = kPi * t1.RCOILMIN(k) * dz;
      }
      t7.RCOILMEAN(k) = 0.5f * (t1.RCOILMIN(k) + t1.RCOILMAX(k));
    }
    const float turns = static_cast<float>(N);
    width /= turns;
    height /= turns;
    if (iflat == 0) radius /= turns;

    const std::vector<int> order = winding_order(set, iflat == 1 ? RC : ZC);
    for (int p = 1; p <= ti.NCOILSET(m); ++p) ti.ICOILORDER(p, m) = order[static_cast<std::size_t>(p - 1)];
    float pitch = 0.0f;
    for (int p = 1; p < N; ++p) pitch += coord(order[p]) - coord(order[p - 1]);
    if (N > 1) pitch /= static_cast<float>(N - 1);
    const float length = turns * pitch;
    float mean_radius = 0.0f;
    for (int k : order) mean_radius += RC[k];
    mean_radius /= turns;

    float xls1 = 0.0f, xls2 = 0.0f, dxls = 0.0f;
    if (!(pitch > 0.0f)) {
      // One turn, or turns at one place: no winding length, no spaces.
      xls1 = coincident_turns(N, iflat == 1 ? mean_radius : radius, width, height);
      if (iflat == 0) xls2 = xls1;
    } else {
      const float a = iflat == 1 ? mean_radius : radius;
      if (iflat == 0) {
        xls1 = 3.947842e-8f * a * a * turns * turns / length;
        const float K =
            length < 2.0f * a ? xinterpb(length / a * 0.5f, XARGI, XKI) : xinterpb(2.0f * a / length, XARGI, XKI2);
        xls2 = K * xls1;
      } else {
        const float E = 0.5f * length / a;
        float P;
        if (E > 0.01f) {
          P = xinterpb(E, XARGPI, XPI);
        } else {
          const float F = std::log(8.0f * a / length);
          P = 12.56637f * (F - 0.5f + (E * E / 24.0f) * (F + 3.583f));
        }
        xls1 = a * 1.0e-9f * turns * turns * P;
      }
      dxls = insulating_space_correction(turns, width, height, pitch, radius);
    }
    t5.XLCOIL(m) = (iflat == 0 ? xls2 : xls1) - dxls;

    // Share of the inductance per turn.
    const auto r_at = [&](int p) { return RC[order[static_cast<std::size_t>(p - 1)]]; };
    float total = 0.0f;
    for (int p = 1; p <= N; ++p) total += r_at(p) * r_at(p);
    const float outer = r_at(N) * r_at(N);
    for (int p = 1; p <= ti.NCOILSET(m); ++p) {
      float share;
      if (iflat == 1) {
        const float w = p == 1 ? r_at(1) * r_at(1) : r_at(p) * r_at(p) - r_at(p - 1) * r_at(p - 1);
        share = outer > 0.0f ? w / outer : 1.0f / turns;
      } else {
        share = total > 0.0f ? r_at(p) * r_at(p) / total : 1.0f / turns;
      }
      t7.XLTURN(p, m) = t5.XLCOIL(m) * share;
    }
    report(m, N, iflat, order, length, pitch, width, height, xls1, xls2, dxls);
    report_coil_pieces(m, N, iflat, set, win);
  }
}

}  // namespace duvo
