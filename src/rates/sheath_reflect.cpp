// An electron whose step ended in a wall cell: the face of its start cell it
// crossed first, the move back to just before that face, and the sheath
// test there. An electron whose energy of motion normal to the wall is below
// the sheath potential is turned back (a mirror, or off the moving sheath
// edge when the sheath is resolved in RF phase); the others are absorbed by
// the caller.
#include <algorithm>
#include <cmath>

#include "rates/pusher.h"
#include "workjexd1.h"
#include "workcf.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workvok.h"

namespace duvo {

namespace {


// The boundary point and wall kind placed at each mesh node (k, l), node
// (k, l) lying at r = k DR, z = (l - 1) DZ: each point of the mesh's
// plasma-wall list (an edge between a plasma node and a wall node) at its
// wall node, which is the end of the wall face it stands for.
struct NodePoints {
  FArray<std::int32_t, -1, IMESHRDIM + 2, -1, IMESHZDIM + 2> point{};
  FArray<std::int32_t, -1, IMESHRDIM + 2, -1, IMESHZDIM + 2> kind{};
};

NodePoints node_map;

}  // namespace

void sheath_node_map() {
  NodePoints& m = node_map;
  m.point.fill(0);
  m.kind.fill(0);
  const Workjexi3& i3 = workjexi3;
  const int n = std::clamp(i3.NBNDPT, 0, IPATHDIM);
  for (int b = 1; b <= n; ++b) {
    const int i = i3.IBNDI(b), j = i3.IBNDJ(b), code = i3.IBNDDIR(b);
    // Codes 1 and 3 have the wall at (i, j), 2 at (i + 1, j), 4 at (i, j + 1).
    const int k = code == 2 ? i : i - 1;
    const int l = code == 4 ? j + 1 : j;
    if (code < 1 || code > 4 || k < -1 || k > IMESHRDIM + 2 || l < -1 || l > IMESHZDIM + 2) continue;
    m.point(k, l) = b;
    m.kind(k, l) = code;
  }
}

namespace {

const NodePoints& node_points() { return node_map; }

int cell_r(double r) { return static_cast<int>(kCellShrink * static_cast<float>(r) / workjexr2.DR) + 1; }
int cell_z(double z) {
  const int k = static_cast<int>(kCellShrink * static_cast<float>(z) / workjexr2.DZ);
  const int a = z >= 0.0 ? std::abs(k + 1) : -std::abs(k + 1);
  return (a + k + 1) / 2;
}
int mask(int i, int j) {
  if (i < ILOWF || i > IMESHRDIM + IHIGHF || j < ILOWF || j > IMESHZDIM + IHIGHF) return 0;
  return workjexi1.IPLASMAM(i, j) != 0 ? 1 : 0;
}

struct Face {
  int code = 0;
  double t = 0.0;
  int pk = 0, pl = 0, sk = 0, sl = 0;
};

// The face of the start cell (iS, jS) crossed on the way to a cell di, dj
// away, from the radial and axial crossing times; `radial_first` says which
// face the electron met first.
Face crossed_face(int iS, int jS, int di, int dj, double tr, double tz, bool radial_first) {
  auto F = [](int code, double t, int pk, int pl, int sk, int sl) { return Face{code, t, pk, pl, sk, sl}; };
  if (di == 0 && dj == 1) return F(4, tz, iS - 1, jS + 1, iS, jS + 1);
  if (di == 0 && dj == -1) return F(3, tz, iS - 1, jS, iS, jS);
  if (di == 1 && dj == 0) return F(2, tr, iS, jS, iS, jS + 1);
  if (di == -1 && dj == 0) return F(1, tr, iS - 1, jS, iS - 1, jS + 1);
  // Diagonal moves: the face met first, unless the cell beyond it is
  // plasma; then the other face, of that neighbouring cell.
  if (di == 1 && dj == 1) {
    if (radial_first) return mask(iS + 1, jS) == 0 ? F(2, tr, iS, jS, iS, jS + 1) : F(4, tz, iS, jS + 1, iS + 1, jS + 1);
    return mask(iS, jS + 1) == 0 ? F(4, tz, iS - 1, jS + 1, iS, jS + 1) : F(2, tr, iS, jS + 1, iS, jS + 2);
  }
  if (di == 1 && dj == -1) {
    if (radial_first) return mask(iS + 1, jS) == 0 ? F(2, tr, iS, jS, iS, jS + 1) : F(3, tz, iS, jS, iS + 1, jS);
    return mask(iS, jS - 1) == 0 ? F(3, tz, iS - 1, jS, iS, jS) : F(2, tr, iS, jS - 1, iS, jS);
  }
  if (di == -1 && dj == 1) {
    if (radial_first) return mask(iS - 1, jS) == 0 ? F(1, tr, iS - 1, jS, iS - 1, jS + 1) : F(4, tz, iS - 2, jS + 1, iS - 1, jS + 1);
    return mask(iS, jS + 1) == 0 ? F(4, tz, iS - 1, jS + 1, iS, jS + 1) : F(1, tr, iS - 1, jS + 1, iS - 1, jS + 2);
  }
  if (di == -1 && dj == -1) {
    if (radial_first) return mask(iS - 1, jS) == 0 ? F(1, tr, iS - 1, jS, iS - 1, jS + 1) : F(3, tz, iS - 2, jS, iS - 1, jS);
    return mask(iS, jS - 1) == 0 ? F(3, tz, iS - 1, jS, iS, jS) : F(1, tr, iS - 1, jS - 1, iS - 1, jS);
  }
  return Face{};
}

// The two boundary points of a face (0 when the wall has none).
void face_points(const NodePoints& m, const Face& f, int& p, int& s) {
  auto at = [](const auto& a, int k, int l) {
    if (k < -1 || k > IMESHRDIM + 2 || l < -1 || l > IMESHZDIM + 2) return 0;
    return static_cast<int>(a(k, l));
  };
  p = at(m.point, f.pk, f.pl);
  s = at(m.point, f.sk, f.sl);
  int kp = at(m.kind, f.pk, f.pl), ks = at(m.kind, f.sk, f.sl);
  if (p == 0) p = s;
  if (kp == 0) kp = ks;
  if (s == 0) s = p;
  if (ks == 0) ks = kp;
  // A corner node can hold the other wall's point: fall back on the
  // neighbouring entry of the list.
  if (kp != f.code) p = s - 1;
  if (ks != f.code) s = p + 1;
  if (p < 0 || p > IPATHDIM) p = 0;
  if (s < 0 || s > IPATHDIM) s = 0;
}

// Sheath potential and thickness of slot k, interpolated along the face.
float along_face(const FArray<float, 1, IPATHDIM, 1, ITDIM>& V, int k, const Face& f, int p, int s, int iS, int jS,
                 double rnew, double z) {
  const Workjexr2& r2 = workjexr2;
  const float vp = V(p, k), vs = V(s, k);
  if (f.code == 1 || f.code == 2) {
    const double lo = (jS - 1) * static_cast<double>(r2.DZ), hi = jS * static_cast<double>(r2.DZ);
    return static_cast<float>(((hi - z) * vp + (z - lo) * vs) / r2.DZ);
  }
  const double lo = (iS - 1) * static_cast<double>(r2.DR), hi = iS * static_cast<double>(r2.DR);
  return static_cast<float>(((hi - rnew) * vp + (rnew - lo) * vs) / r2.DR);
}

// The sheath at a wall hit: its potential W at the hit point (rnew, z) of
// face f, the speed u of its edge and the electron's energy En against it
// (normal speed vn, relative to the moving edge unless `fixed_edge`), at
// the phase of the time T when the sheath is resolved in phase.
struct SheathBarrier {
  float W = 0.0f, u = 0.0f, En = 0.0f;
  bool phased = false;
};

SheathBarrier sheath_barrier(const Face& f, int ip, int is, int iS, int jS, double rnew, double z, float vn, double T,
                             bool fixed_edge) {
  const auto& POT = workcffields.SHEATHPOTW;
  const auto& THK = workcffields.SHEATHTHKW;
  const Workjexi2& i2 = workjexi2;
  const double f8 = vok_real8.FREQRF, dtph = vok_real8.DTPHASE;
  SheathBarrier b;
  b.phased = i2.IRIE != 0 && std::abs(i2.IRIE) < i2.ITER && f8 > 0.0 && dtph > 0.0;
  if (!b.phased) {
    b.W = along_face(POT, 1, f, ip, is, iS, jS, rnew, z);
    b.En = kEvPerVsq * vn * vn;
    return b;
  }
  const double tph = T - static_cast<double>(static_cast<float>(static_cast<long long>(T * f8))) / f8;
  const int k = std::min(std::max(static_cast<int>(static_cast<double>(kCellShrink) * tph / dtph), 0) + 1, ITDIM - 1);
  const float frac = static_cast<float>(std::max((tph - (k - 1) * dtph) / dtph, 0.0));
  const float Wk = along_face(POT, k, f, ip, is, iS, jS, rnew, z);
  const float Wk1 = along_face(POT, k + 1, f, ip, is, iS, jS, rnew, z);
  b.W = Wk + frac * (Wk1 - Wk);
  const float Bk = along_face(THK, k, f, ip, is, iS, jS, rnew, z);
  const float Bk1 = along_face(THK, k + 1, f, ip, is, iS, jS, rnew, z);
  b.u = static_cast<float>(i2.ITRF * workjexd1.FREQ) * (Bk1 - Bk);
  const float vrel = fixed_edge ? std::abs(vn) : std::max(std::abs(vn) - b.u, 0.0f);
  b.En = kEvPerVsq * vrel * vrel;
  return b;
}

// The wall hit of electron n: `straight` traces the path back from the end
// state at its end velocity (the split-step push), else forward from the
// start state under its constant acceleration.
void wall_hit(const ElectronStore& st, int n, int& IFLAG, double DT, bool straight) {
  const VokPush& w = vok_push;
  const Workjexr2& r2 = workjexr2;
  const bool cartesian = workjexi2.IXZ == 1;
  const double dtmin = vok_real8.DTMINDP;
  double s0[6], a[3] = {0.0, 0.0, 0.0};  // x, vx, vy, vz, y, z
  for (int k = 0; k < 6; ++k) s0[k] = straight ? st.PART(k + 1, n) : w.PART0(k + 1, n);
  if (straight) {
    s0[0] -= s0[1] * DT;
    s0[4] -= s0[2] * DT;
    s0[5] -= s0[3] * DT;
  } else {
    a[0] = w.AXP(n, 1);
    a[1] = w.AYP(n, 1);
    a[2] = w.AZP(n, 1);
  }
  const double r0 = cartesian ? std::abs(s0[0]) : std::sqrt(s0[0] * s0[0] + s0[4] * s0[4]);
  const int iS = cell_r(r0), jS = cell_z(s0[5]);
  if (mask(iS, jS) == 0) return;
  const int iE = cell_r(st.RPART(n)), jE = cell_z(st.PART(6, n));
  const int di = iE - iS, dj = jE - jS;
  if (di == 0 && dj == 0) return;

  // Crossing times of the faces the move can have crossed.
  const double x = st.PART(1, n), y = st.PART(5, n), z = st.PART(6, n);
  const double vx = st.PART(2, n), vy = st.PART(3, n), vz = st.PART(4, n);
  auto radial_time = [&](float Rc) {
    if (straight) {
      if (cartesian) return (x - Rc) / (vx + static_cast<double>(1.0e-10f));
      return root2(vx * vx + vy * vy, -2.0 * (vx * x + vy * y), x * x + y * y - static_cast<double>(Rc * Rc));
    }
    if (cartesian) return root2(a[0] / 2.0, s0[1], s0[0] - Rc);
    const double A4 = (a[0] * a[0] + a[1] * a[1]) / 4.0, B4 = s0[1] * a[0] + s0[2] * a[1];
    const double C4 = s0[0] * a[0] + s0[4] * a[1] + s0[1] * s0[1] + s0[2] * s0[2];
    const double D4 = 2.0 * (s0[0] * s0[1] + s0[4] * s0[2]);
    const double E4 = s0[0] * s0[0] + s0[4] * s0[4] - static_cast<double>(Rc * Rc);
    return root4(A4, B4, C4, D4, E4, 0.0, DT);
  };
  auto axial_time = [&](float Zc) {
    if (straight) return (z - Zc) / (vz + static_cast<double>(1.0e-10f));
    return root2(a[2] / 2.0, s0[3], s0[5] - Zc);
  };
  double tr = 0.0, tz = 0.0;
  if (di != 0) tr = radial_time(static_cast<float>((di > 0 ? iS : iS - 1) * r2.DR / kCellShrink));
  if (dj != 0) tz = axial_time(static_cast<float>((dj > 0 ? jS : jS - 1) * r2.DZ / kCellShrink));
  const bool radial_first = straight ? tz <= tr : tr <= tz;
  const Face f = std::abs(di) <= 1 && std::abs(dj) <= 1 ? crossed_face(iS, jS, di, dj, tr, tz, radial_first) : Face{};

  // Back to just before the face.
  const double tt = std::max(std::min(0.99 * f.t, DT), dtmin);
  double p[6];
  if (straight) {
    p[0] = x - vx * tt;
    p[4] = y - vy * tt;
    p[5] = z - vz * tt;
    p[1] = vx;
    p[2] = vy;
    p[3] = vz;
    st.TPART(n) -= tt;
  } else {
    p[0] = s0[0] + (s0[1] + a[0] * tt / 2.0) * tt;
    p[4] = s0[4] + (s0[2] + a[1] * tt / 2.0) * tt;
    p[5] = s0[5] + (s0[3] + a[2] * tt / 2.0) * tt;
    p[1] = s0[1] + a[0] * tt;
    p[2] = s0[2] + a[1] * tt;
    p[3] = s0[3] + a[2] * tt;
    st.EPART(n) = static_cast<float>(p[1] * p[1] + p[2] * p[2] + p[3] * p[3]);
    st.TPART(n) += tt - DT;
  }
  const double rnew = cartesian ? std::abs(p[0]) : std::sqrt(p[0] * p[0] + p[4] * p[4]);
  auto store = [&st, n, &p](float R) {
    for (int k = 0; k < 6; ++k) st.PART(k + 1, n) = p[k];
    st.RPART(n) = R;
  };

  int ip = 0, is = 0;
  if (f.code != 0) face_points(node_points(), f, ip, is);
  if (ip == 0 || is == 0) {
    store(static_cast<float>(rnew));
    return;
  }

  // Normal velocity and the sheath potential at the hit point.
  const bool radial = f.code == 1 || f.code == 2;
  const float phi = cartesian || !(rnew > 0.0) ? 0.0f : static_cast<float>(std::atan2(p[4], p[0]));
  const float cp = std::cos(phi), sp = std::sin(phi), c2 = std::cos(2.0f * phi), s2 = std::sin(2.0f * phi);
  float vn = static_cast<float>(p[3]);
  if (radial) vn = cartesian ? static_cast<float>(p[1]) : static_cast<float>(p[1] * cp + p[2] * sp);
  const SheathBarrier b = sheath_barrier(f, ip, is, iS, jS, rnew, p[5], vn, st.TPART(n), straight && radial);
  const bool phased = b.phased;
  const float u = b.u;
  if (b.W > b.En) {
    IFLAG = 0;
    if (radial) {
      const float wu = phased ? (f.code == 1 ? u : -u) : 0.0f;
      if (cartesian) {
        p[1] = wu - p[1];
      } else {
        const double ux = p[1], uy = p[2];
        p[1] = wu * cp - ux * c2 - uy * s2;
        p[2] = wu * sp - ux * s2 + uy * c2;
      }
    } else if (f.code == 3) {
      p[3] = (phased ? u : 0.0f) - p[3];
    } else {
      p[3] = -p[3] - (phased ? u : 0.0f);
    }
  }

  // The final position lies in a plasma cell.
  const int i1 = cell_r(rnew), j1 = cell_z(p[5]);
  if (mask(i1, j1) != 0) {
    store(static_cast<float>(rnew));
    return;
  }
  float R = static_cast<float>(rnew);
  if (f.code == 1 || f.code == 2) {
    R = f.code == 1 ? 1.001f * r2.DR * static_cast<float>(i1) : 0.9999f * r2.DR * static_cast<float>(i1 - 1);
    if (cartesian) {
      p[0] = R;
    } else {
      p[0] = R * cp;
      p[4] = R * sp;
    }
  } else if (f.code == 3) {
    p[5] = 1.0001f * r2.DZ * static_cast<float>(j1);
  } else if (f.code == 4) {
    p[5] = 0.9999f * r2.DZ * static_cast<float>(j1 - 1);
  }
  store(R);
}

}  // namespace

double root2(double A, double B, double C) {
  const double disc = B * B - 4.0 * A * C;
  if (disc < 0.0) return 0.0;
  const double q = -C / (B + 1.0);
  const double x = 4.0 * A * q / (B + 1.0);
  if (x < 0.05) return q * (1.0 - 0.25 * x + 0.125 * x * x - 0.078125 * x * x * x);
  const double r1 = (std::sqrt(disc) - B) / (2.0 * A), r2 = -(B + std::sqrt(disc)) / (2.0 * A);
  if (r1 > 0.0 && r2 > 0.0) return std::min(r1, r2);
  if (r1 > 0.0) return r1;
  if (r2 > 0.0) return r2;
  return 0.0;
}

double root4(double A, double B, double C, double D, double E, double TLO, double THI) {
  auto f = [&](double t) { return ((B * t + C) * t + D) * t + A * t * t * t * t + E; };
  const double fhi = f(THI);
  if (f(TLO) * fhi > 0.0) return 0.0;
  for (int k = 0; k < 20; ++k) {
    const double m = 0.5 * (TLO + THI);
    if (f(m) * fhi > 0.0) {
      THI = m;
    } else {
      TLO = m;
    }
  }
  return 0.5 * (TLO + THI);
}

void sreflect(const ElectronStore& st, int n, int& IFLAG, double DT) { wall_hit(st, n, IFLAG, DT, false); }
void sreflect2(const ElectronStore& st, int n, int& IFLAG, double DT) { wall_hit(st, n, IFLAG, DT, true); }

}  // namespace duvo
