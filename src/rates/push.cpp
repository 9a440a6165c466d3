// The serial push driver: passes of sub-steps that move every electron of
// the store behind the interval's end through the inductive, electrostatic
// and magnetic fields, each electron on its own clock with its own step, then
// the per-step processing and the compaction between passes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/constants.h"
#include "rates/ceilings.h"
#include "rates/pusher.h"
#include "rates/random_streams.h"
#include "rates/rf_cosine.h"
#include "rates/sub_step.h"
#include "state_registry.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "worktarsel.h"
#include "workvok.h"

namespace duvo {

DUVO_STATE_BLOCK(VokPush, vok_push)
DUVO_STATE_BLOCK(PushCounts, push_counts)

void clear_push_counts() { push_counts = PushCounts{}; }
void copy_previous_step(int from, int to) { vok_push.DTPREV(to) = vok_push.DTPREV(from); }
void clear_previous_step(int n) { vok_push.DTPREV(n) = 0.0; }

namespace {

constexpr float kQm = -1.7563e15f;         // charge over mass of the electron (cm/s^2 per V/cm)
constexpr double kQmc = 1.7563e7;          // e / (m c), per gauss per second
constexpr double kGyro = 2795257.0;        // electron cyclotron frequency per gauss (Hz)
constexpr double kHalfAngle = 4390750.0;   // e / (4 m c): tan of half the turn per gauss-second
constexpr double kTwoPi = 6.283185307179586;
constexpr double kOpenStepPeriods = 2.0;   // the longest step in DTMC where the phase is not read within a step

// Bilinear interpolation of a node table at electron n.
template <class T>
[[gnu::always_inline]] inline double interp(const T& F, int n) {
  const VokPush& w = vok_push;
  const int i1 = w.IR1(n), i2 = w.IR2(n), j1 = w.IZ1(n), j2 = w.IZ2(n);
  const double a = F(i1, j1) + (F(i2, j1) - F(i1, j1)) * w.WR(n);
  const double b = F(i1, j2) + (F(i2, j2) - F(i1, j2)) * w.WR(n);
  return a + (b - a) * static_cast<double>(w.WZ(n));
}
// The same in 32-bit arithmetic, for the 32-bit tables of one coil set.
template <class T>
[[gnu::always_inline]] inline float interp32(const T& F, int n, int k) {
  const VokPush& w = vok_push;
  const int i1 = w.IR1(n), i2 = w.IR2(n), j1 = w.IZ1(n), j2 = w.IZ2(n);
  const float a = F(i1, j1, k) + (F(i2, j1, k) - F(i1, j1, k)) * w.WR(n);
  const float b = F(i1, j2, k) + (F(i2, j2, k) - F(i1, j2, k)) * w.WR(n);
  return a + (b - a) * w.WZ(n);
}

// The fraction of the cycle of f at time t; 0 without a frequency.
double cycle_fraction(double t, double f) {
  if (!(f > 0.0)) return 0.0;
  const double cycles = f * t;
  return cycles - std::trunc(cycles);
}

// The tensor solver's radial and axial RF fields (and its azimuthal RF
// magnetic field) act from iteration IVOK_TENSOR on.
bool tensor_fields_on() {
  const Workjexi2& i2 = workjexi2;
  return i2.IVOK_TENSOR != 0 && i2.IVOK_TENSOR <= i2.ITER;
}

bool magnetic_field_on() {
  const Workjexi2& i2 = workjexi2;
  return i2.IBF != 0 || i2.IBFIELD > 0 || (i2.IMAXWELL > 0 && i2.IMAXWELL <= i2.ITER);
}

// Frequency of the inductive fields: the microwave's when it is on, else
// the highest coil frequency, else the RF frequency.
double inductive_frequency() {
  const Workjexi2& i2 = workjexi2;
  if (i2.IMICW == 1) return workjexr4.FREQMW;
  double f = 0.0;
  for (int k = 1; k <= std::clamp(i2.ICOILS, 0, 16); ++k) f = std::max(f, workjexd1.FREQC(k));
  return f > 0.0 ? f : workjexd1.FREQ;
}

}  // namespace

// The longest step. The nominal step DTMC resolves the RF phase for what
// reads it within a step (the phase bins of the electrostatic field, the
// RF magnetic and tensor fields, the split step, the phase-resolved tallies
// and the on-the-fly harmonics) and sets the beam's heating kick, drawn once
// a step. Where the only field that changes in time is the coils' azimuthal
// field, which the predictor-corrector samples at both ends of the step, a
// step of twice DTMC (a fiftieth of the period) keeps the step's error in
// the field's turn to (w dt)^2 / 12 = 1.3e-3 of the oscillation, below the
// ensemble's noise; the tallies weigh each step by its length.
double longest_step() {
  const Workjexi2& i2 = workjexi2;
  const bool nominal =
      i2.IRIE_PURE == 1 || (i2.IRIE != 0 && std::abs(i2.IRIE) < i2.ITER) || tensor_fields_on() || i2.IBF == 3 ||
      (i2.IMAXWELL > 0 && i2.IMAXWELL <= i2.ITER) || i2.IMICW != 0 || i2.ITIMESPLIT != 0 ||
      density_harmonics_on() || (i2.IJEVOK != 0 && i2.ITER >= i2.IJEVOK - 1) ||
      (i2.IONTHEFLY != 0 && i2.IONTHEFLY <= i2.ITER) || (vokworkbi.IBULK == 1 && vokworkbi.IEBBULK == 1);
  return nominal ? vok_real8.DTMC : kOpenStepPeriods * vok_real8.DTMC;
}

namespace {

SubStep sub_step_constants(int ISTEP, bool pure) {
  const Workjexi2& i2 = workjexi2;
  SubStep c;
  c.ISTEP = ISTEP;
  c.nr = std::clamp(workjexi1.IRBINS, 1, IMESHRDIM);
  c.nz = std::clamp(workjexi1.IZBINS, 1, IMESHZDIM);
  c.DR = workjexr2.DR;
  c.DZ = workjexr2.DZ;
  c.rDR = 1.0f / c.DR;
  c.rDZ = 1.0 / static_cast<double>(c.DZ);
  c.FREQRF = vok_real8.FREQRF;
  c.FCOIL = inductive_frequency();
  c.one_frequency = c.FCOIL == c.FREQRF;
  c.sets = i2.ITARSEL != 0 || i2.IMICW != 0 ? std::min({i2.ICOILP, ICOILPDIM, 2}) : 0;
  c.cartesian = i2.IXZ == 1;
  c.tensor = !c.cartesian && tensor_fields_on();
  c.phased = pure || (i2.IRIE != 0 && std::abs(i2.IRIE) < i2.ITER);
  c.averaged = !c.phased && i2.IKINETICS == 1 && i2.ITER > 1;
  c.dtph = vok_real8.DTPHASE;
  c.kmax = std::clamp(i2.ITRF, 1, IPHASEDIM - 1);
  // A push of the phase-resolved field alone is phase-resolved whatever
  // the options say.
  c.dtcap = c.phased ? vok_real8.DTMC : longest_step();
  if (ISTEP == 1) c.ceilings = ceiling_view();
  return c;
}

// Cell corners, interpolation weights, azimuth and phases of electron n.
[[gnu::always_inline]] inline void cell_and_phases(int n, const SubStep& c) {
  const auto& st = vok_store;
  VokPush& w = vok_push;
  const float R = st.RPART(n);
  const double z = st.PART(6, n);
  const int i1 = std::min(std::max(static_cast<int>(R * kCellShrink * c.rDR), 0) + 1, c.nr);
  const int j1 = std::min(std::max(static_cast<int>(z * static_cast<double>(kCellShrink) * c.rDZ), 0) + 1, c.nz);
  w.IR1(n) = i1;
  w.IR2(n) = std::min(i1 + 1, c.nr);
  w.IZ1(n) = j1;
  w.IZ2(n) = std::min(j1 + 1, c.nz);
  w.WR(n) = std::max(0.0f, (R - static_cast<float>(i1 - 1) * c.DR) * c.rDR);
  w.WZ(n) = static_cast<float>(std::max(0.0, (z - (j1 - 1) * static_cast<double>(c.DZ)) * c.rDZ));
  const float rR = 1.0f / (R + 1.0e-30f);
  w.COSPHI(n) = static_cast<float>(st.PART(1, n)) * rR;
  w.SINPHI(n) = static_cast<float>(st.PART(5, n)) * rR;
  const double t = st.TPART(n);
  const double phase1 = cycle_fraction(t, c.FREQRF);
  w.PHASE1(n) = phase1;
  w.PHASE2(n) = c.one_frequency ? phase1 : cycle_fraction(t, c.FCOIL);
  w.AXP(n, c.ISTEP) = 0.0;
  w.AYP(n, c.ISTEP) = 0.0;
  w.AZP(n, c.ISTEP) = 0.0;
}

// The azimuthal RF electric field of the coil sets at electron n, then the
// radial and axial RF fields of a magnetised plasma's tensor conductivity.
void inductive_field(int n, const SubStep& c) {
  const auto& st = vok_store;
  VokPush& w = vok_push;
  const int ISTEP = c.ISTEP;
  for (int IPH = 1; IPH <= c.sets; ++IPH) {
    const float ph = interp32(worktarselr1.ETHPHS, n, IPH);
    const float amp = interp32(worktarselr1.ETHAMP, n, IPH);
    const double a = static_cast<double>(kQm * amp) * rf_cos(kTwoPi * w.PHASE2(n) + ph);
    const double vx = st.PART(2, n), vy = st.PART(3, n);
    if (c.cartesian) {
      w.AYP(n, ISTEP) += a;
      w.PWRF(n) += static_cast<float>(vy * a);
    } else {
      w.AXP(n, ISTEP) -= a * w.SINPHI(n);
      w.AYP(n, ISTEP) += a * w.COSPHI(n);
      w.PWRF(n) += static_cast<float>((-vx * w.SINPHI(n) + vy * w.COSPHI(n)) * a);
    }
  }
  if (!c.tensor) return;
  for (int IPH = 1; IPH <= c.sets; ++IPH) {
    const double arg = kTwoPi * w.PHASE2(n);
    const double ar = static_cast<double>(kQm * interp32(worktarselr1.ERAMP, n, IPH)) *
                      rf_cos(arg + interp32(worktarselr1.ERPHS, n, IPH));
    const double az = static_cast<double>(kQm * interp32(worktarselr1.EZAMP, n, IPH)) *
                      rf_cos(arg + interp32(worktarselr1.EZPHS, n, IPH));
    const double vx = st.PART(2, n), vy = st.PART(3, n), vz = st.PART(4, n);
    w.AXP(n, ISTEP) += ar * w.COSPHI(n);
    w.AYP(n, ISTEP) += ar * w.SINPHI(n);
    w.AZP(n, ISTEP) += az;
    w.PWRF(n) += static_cast<float>((vx * w.COSPHI(n) + vy * w.SINPHI(n)) * ar + vz * az);
  }
}

// The electrostatic field at electron n: per RF phase bin when the
// phase-resolved field is on, else the time-averaged field of the fluid
// model.
[[gnu::always_inline]] inline void electrostatic_field(int n, const SubStep& c) {
  if (!c.phased && !c.averaged) return;
  const auto& st = vok_store;
  VokPush& w = vok_push;
  const int ISTEP = c.ISTEP;
  const double f = c.FREQRF, dtph = c.dtph;
  double er = 0.0, ez = 0.0;
  if (c.phased && f > 0.0 && dtph > 0.0) {
    const double tc = w.PHASE1(n) / f;
    const int k = std::min(std::max(static_cast<int>(tc * static_cast<double>(kCellShrink) / dtph), 0) + 1, c.kmax);
    const double wt = std::max(0.0, (tc - (k - 1) * dtph) / dtph);
    auto ER = [k](int i, int j) { return workglobal_vok_cells.ERC(i, j, k); };
    auto ER1 = [k](int i, int j) { return workglobal_vok_cells.ERC(i, j, k + 1); };
    auto EZ = [k](int i, int j) { return workglobal_vok_cells.EZC(i, j, k); };
    auto EZ1 = [k](int i, int j) { return workglobal_vok_cells.EZC(i, j, k + 1); };
    const double e0 = interp(ER, n), z0 = interp(EZ, n);
    er = e0 + (interp(ER1, n) - e0) * wt;
    ez = z0 + (interp(EZ1, n) - z0) * wt;
  } else {
    auto ER = [](int i, int j) { return workglobal_vok_cells.ERC(i, j, 1); };
    auto EZ = [](int i, int j) { return workglobal_vok_cells.EZC(i, j, 1); };
    er = interp(ER, n);
    ez = interp(EZ, n);
  }
  // The field is on at every node: the field arrays already carry it into
  // the wall cells.
  const double ar = static_cast<double>(kQm) * er, az = static_cast<double>(kQm) * ez;
  const double vx = st.PART(2, n), vy = st.PART(3, n), vz = st.PART(4, n);
  if (c.cartesian) {
    w.AXP(n, ISTEP) += ar;
    w.AZP(n, ISTEP) += az;
    w.PWES(n) += static_cast<float>(vx * ar + vz * az);
  } else {
    w.AXP(n, ISTEP) += ar * w.COSPHI(n);
    w.AYP(n, ISTEP) += ar * w.SINPHI(n);
    w.AZP(n, ISTEP) += az;
    w.PWES(n) += static_cast<float>((vx * w.COSPHI(n) + vy * w.SINPHI(n)) * ar + vz * az);
  }
}

}  // namespace

double full_wave_btheta(int n) {
  const VokPush& w = vok_push;
  const double f = vok_real8.FREQRF, dtph = vok_real8.DTPHASE;
  if (!(f > 0.0) || !(dtph > 0.0)) return 0.0;
  const double x = w.PHASE1(n) / f;
  const int kmax = std::clamp(workjexi2.ITRF, 1, IPHASEDIM - 1);
  const int k = std::min(std::max(static_cast<int>(static_cast<double>(kCellShrink) * x / dtph), 0) + 1, kmax);
  double wt = (x - (k - 1) * dtph) / dtph;
  if (!(wt > 0.0)) wt = 0.0;
  const float wf = static_cast<float>(wt);
  const auto& B = workglobal_vok_cells.BTHC;
  auto at = [&B, &w, n](int kk) {
    const int i1 = w.IR1(n), i2 = w.IR2(n), j1 = w.IZ1(n), j2 = w.IZ2(n);
    const float a = B(i1, j1, kk) + (B(i2, j1, kk) - B(i1, j1, kk)) * w.WR(n);
    const float b = B(i1, j2, kk) + (B(i2, j2, kk) - B(i1, j2, kk)) * w.WR(n);
    return static_cast<double>(a) + (static_cast<double>(b) - a) * static_cast<double>(w.WZ(n));
  };
  const double v0 = at(k), v1 = at(k + 1);
  return v0 + wf * (v1 - v0);
}

void btheta_fields(const PushSlice& v) {
  VokPush& w = vok_push;
  const int NPUSH = std::clamp(*v.NPUSH, 0, v.cap);
  for (int n = v.first(); n <= v.lo + NPUSH; ++n) {
    const double bt = full_wave_btheta(n);
    w.BXP(n) -= w.SINPHI(n) * bt;
    w.BYP(n) += w.COSPHI(n) * bt;
  }
}
void btheta_fields(const PushTallies& t) { btheta_fields(serial_slice(t)); }
void btheta_fields_th(int ITH) { btheta_fields(push_slice_of(ITH)); }

namespace {

// Magnetic field at the electrons, its force into slot ISTEP (the
// predictor-corrector push) and, at the first sub-step, the cyclotron limit
// of the step.
void magnetic_field(int n, int ISTEP, double CYCFAC) {
  const Workjexi2& i2 = workjexi2;
  const Workjexr4& r4 = workjexr4;
  const Workjexr2& r2 = workjexr2;
  const auto& st = vok_store;
  VokPush& w = vok_push;
  const bool cartesian = i2.IXZ == 1;
  double bx = 0.0, by = 0.0, bz = 0.0;
  const double c = w.COSPHI(n), s = w.SINPHI(n);
  if (i2.IBF == 1) {
    bx += r4.BXVOK;
    by += r4.BYVOK;
    bz += r4.BZVOK;
  }
  if (i2.IBF == 2 && r4.BTHVOK > 0.0f) {
    const double bt = interp(workglobal_vok.BTHV, n);
    bx -= s * bt;
    by += c * bt;
  }
  if (i2.IBF == 3) {
    const int sets = std::min(i2.ICOILP, ICOILPDIM);
    for (int IPH = 1; IPH <= sets; ++IPH) {
      const double arg = kTwoPi * w.PHASE2(n);
      bz += rf_cos(arg + interp32(worktarselr1.BZPHS, n, IPH)) * interp32(worktarselr1.BZAMP, n, IPH);
      const double br = rf_cos(arg + interp32(worktarselr1.BRPHS, n, IPH)) * interp32(worktarselr1.BRAMP, n, IPH);
      if (cartesian) {
        bx += br;
      } else {
        bx += c * br;
        by += s * br;
      }
    }
    if (!cartesian && tensor_fields_on())
      for (int IPH = 1; IPH <= sets; ++IPH) {
        const double bt = rf_cos(kTwoPi * w.PHASE2(n) + interp32(worktarselr1.BTHPHS, n, IPH)) *
                          interp32(worktarselr1.BTHAMP, n, IPH);
        bx -= s * bt;
        by += c * bt;
      }
  }
  // The azimuthal field of the full-wave solution at the electron's RF
  // phase.
  if (i2.IMAXWELL > 0 && i2.IMAXWELL <= i2.ITER) {
    const double bt = full_wave_btheta(n);
    bx -= s * bt;
    by += c * bt;
  }
  if (i2.IBFIELD > 0 || i2.IBF == 2) {
    const double br = interp(worktarselr1.BRS, n);
    if (cartesian) {
      bx += br;
    } else {
      bx += c * br;
      by += s * br;
    }
    bz += interp(worktarselr1.BZS, n);
    // A static field with an azimuthal part given by the user.
    if (!cartesian && worktarselr1.IBTHETA == 1) {
      const double bt = interp(r2.BT, n);
      bx -= s * bt;
      by += c * bt;
    }
  }
  w.BXP(n) = bx;
  w.BYP(n) = by;
  w.BZP(n) = bz;
  if (i2.ITIMESPLIT == 0) {
    const double vx = st.PART(2, n), vy = st.PART(3, n), vz = st.PART(4, n);
    w.AXP(n, ISTEP) -= kQmc * (vy * bz - vz * by);
    w.AYP(n, ISTEP) -= kQmc * (vz * bx - vx * bz);
    w.AZP(n, ISTEP) -= kQmc * (vx * by - vy * bx);
  }
  if (ISTEP == 1) {
    const double b = std::sqrt(bx * bx + by * by + bz * bz);
    w.DTPART(n) = std::min(w.DTPART(n), 1.0 / ((b * kGyro + 1.0e-10) * CYCFAC));
    w.DTPART(n) = std::max(w.DTPART(n), vok_real8.DTMINDP) * w.PUSHW(n);
  }
}

// Position and velocity after a sub-step of the constant-acceleration
// (IUPDATE 1) or predictor-corrector (IUPDATE 2) push.
void heun_step(const ElectronStore& st, int n, int ISTEP) {
  VokPush& w = vok_push;
  if (ISTEP == 2) {
    w.AXP(n, 1) = (w.AXP(n, 1) + w.AXP(n, 2)) * 0.5;
    w.AYP(n, 1) = (w.AYP(n, 1) + w.AYP(n, 2)) * 0.5;
    w.AZP(n, 1) = (w.AZP(n, 1) + w.AZP(n, 2)) * 0.5;
  }
  const double dt = w.DTPART(n);
  const double a[3] = {w.AXP(n, 1), w.AYP(n, 1), w.AZP(n, 1)};
  const int pos[3] = {1, 5, 6}, vel[3] = {2, 3, 4};
  for (int d = 0; d < 3; ++d) {
    st.PART(pos[d], n) = w.PART0(pos[d], n) + (w.PART0(vel[d], n) + 0.5 * a[d] * dt) * dt;
    st.PART(vel[d], n) = w.PART0(vel[d], n) + a[d] * dt;
  }
  if (ISTEP == 1) st.TPART(n) += dt;
}

// The split step: kick over the mean of the previous and current steps
// (with the exact turn about B), then a straight drift.
void split_step(const ElectronStore& st, int n, bool rotate) {
  VokPush& w = vok_push;
  const double a[3] = {w.AXP(n, 1), w.AYP(n, 1), w.AZP(n, 1)};
  double v[3] = {st.PART(2, n), st.PART(3, n), st.PART(4, n)};
  const double dtp = w.DTPREV(n), dt = w.DTPART(n);
  if (!rotate) {
    for (int d = 0; d < 3; ++d) v[d] += a[d] * dtp;
  } else {
    const double b[3] = {w.BXP(n), w.BYP(n), w.BZP(n)};
    double h[3];
    for (int d = 0; d < 3; ++d) h[d] = v[d] + a[d] * dtp / 2.0;
    const double rot = ((dtp + dt) * kHalfAngle) * ((dtp + dt) * kHalfAngle);
    const double bsq = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
    const double vdotb = h[0] * b[0] + h[1] * b[1] + h[2] * b[2];
    const double s = rot * bsq, f = std::sqrt(rot);
    const double bxh[3] = {b[1] * h[2] - b[2] * h[1], b[2] * h[0] - b[0] * h[2], b[0] * h[1] - b[1] * h[0]};
    for (int d = 0; d < 3; ++d)
      v[d] = (h[d] * (1.0 - s) + 2.0 * rot * vdotb * b[d] + 2.0 * f * bxh[d]) / (1.0 + s) + a[d] * dt / 2.0;
  }
  st.PART(2, n) = v[0];
  st.PART(3, n) = v[1];
  st.PART(4, n) = v[2];
  st.PART(1, n) += v[0] * dt;
  st.PART(5, n) += v[1] * dt;
  st.PART(6, n) += v[2] * dt;
  w.DTPREV(n) = dt;
  st.TPART(n) += dt;
}

// The kick of random direction that the beam heating of the bulk electrons
// at its node implies, into sub-step slot ISTEP; streams 147 and 148.
void beam_heating_kick(const PushSlice& v, int n, int ISTEP) {
  const ElectronStore& st = *v.STORE;
  VokPush& w = vok_push;
  const Workjexr2& r2 = workjexr2;
  const float PI = constants::PI_F;
  const int nr = std::clamp(workjexi1.IRBINS, 1, IMESHRDIM), nz = std::clamp(workjexi1.IZBINS, 1, IMESHZDIM);
  const float R1 = v.draw(147);
  const float R2 = v.draw(148);
  const float theta = (0.5f - R1) * PI, phi = R2 * 2.0f * PI;
  w.INODE(n) = std::clamp(static_cast<int>(st.RPART(n) * kCellShrink / r2.DR + 0.5f) + 1, 1, nr);
  w.JNODE(n) = std::clamp(static_cast<int>(st.PART(6, n) * static_cast<double>(kCellShrink) / r2.DZ + 0.5) + 1, 1, nz);
  const double v2 = std::max(st.EPART(n), 1.0538e14f);
  const double a = 3.51263497650176e15 / std::sqrt(v2) * vok_ebheat.EBHEATAVE(w.INODE(n), w.JNODE(n));
  w.AXP(n, ISTEP) += std::cos(phi) * std::cos(theta) * a;
  w.AYP(n, ISTEP) += std::sin(phi) * std::cos(theta) * a;
  w.AZP(n, ISTEP) += std::sin(theta) * a;
}

// The step length of electron n, inlined into the sub-step's stage so that
// the mesh's reciprocals are taken once per stage, not once per electron;
// the step ends no later than the electron's next collision test, timed at
// the ceiling of the step (kept in COLF). The ceiling's bound on the change
// of speed is twice the acceleration at the step's start over the longest
// step the other limits allow: the predictor-corrector push moves with the
// mean of that acceleration and the one at the end of its predicted step.
[[gnu::always_inline]] inline double step_length_of(int n, double TOUT, const CeilingView& cv, double dtcap) {
  const auto& st = vok_store;
  VokPush& w = vok_push;
  const Workjexr2& r2 = workjexr2;
  const double t = st.TPART(n);
  w.PUSHW(n) = st.IALIVE(n) == 1 && t < TOUT ? 1.0f : 0.0f;
  const int nr = std::clamp(workjexi1.IRBINS, 1, IMESHRDIM), nz = std::clamp(workjexi1.IZBINS, 1, IMESHZDIM);
  const double shrink = kCellShrink;
  // The reciprocals of the spacings hang on no electron's value: they are
  // taken beside the electron's own chain of operations, not in it.
  const double rDR = 1.0 / static_cast<double>(r2.DR), rDZ = 1.0 / static_cast<double>(r2.DZ);
  const int i = std::clamp(static_cast<int>(st.RPART(n) * shrink * rDR + 0.5) + 1, 1, nr);
  const int j = std::clamp(static_cast<int>(st.PART(6, n) * shrink * rDZ + 0.5) + 1, 1, nz);
  const double tiny = 1.0e-20f;
  const double dtmin = vok_real8.DTMINDP;
  const double vx = st.PART(2, n), vy = st.PART(3, n), vz = st.PART(4, n);
  const double ax = w.AXP(n, 1), ay = w.AYP(n, 1), az = w.AZP(n, 1);
  // Radial: half the time to cover half the step limit D under the larger
  // A of the acceleration and the speed v, (v / 2(A + 1)) (sqrt(v^2 + D (A +
  // 1)) / v - 1), taken as D / 2 (sqrt(v^2 + D (A + 1)) + v): one division
  // and no cancellation.
  const double vp = std::max(std::sqrt(vx * vx + vy * vy), 2.0e6);
  const double ap = std::sqrt((ax * ax + ay * ay) * 1.0e-20) * 1.0e10;
  const double A = std::max(ap, vp);
  const double Dr = vokworkar1.DRSTEP(i, j);
  const double tr = 0.5 * Dr / (std::sqrt(vp * vp + Dr * (A + 1.0)) + vp);
  const double vzp = std::max(std::abs(vz), 2.0e6);
  const double Az = std::max(std::abs(az), vzp);
  const double Dz = vokworkar1.DZSTEP(i, j);
  const double tz = 0.5 * Dz / (std::sqrt(vzp * vzp + Dz * (Az + 1.0)) + vzp);
  const double tout = (TOUT - t) * 1.0000001;
  const double reach = std::max(dtmin, std::min({dtcap, tr, tout, tz}));
  const double amag = std::sqrt(ax * ax + ay * ay + az * az);
  const float ceiling = step_ceiling(cv, st.EPART(n), static_cast<float>(2.0 * amag * reach), i, j);
  w.COLF(n) = ceiling;
  const double tcol = (st.TCOLL(1, n) + st.TCOLL(2, n) * test_interval(ceiling) - t) * 1.0000001;
  double dt = std::min({dtcap, tr, tcol, tout, tz});
  // The limits of the speed over the acceleration, q = v / a: g(q) = |q| for
  // a decelerating axial field (q < 0), 2q / (q + dtmin) otherwise, which is
  // at least 1 s once q >= dtmin and then never the shortest. Each is taken
  // only where it may limit (the tests keep a factor 2 of margin for the
  // rounding of the divisions they avoid).
  auto g = [dtmin](double q) { return std::max(0.0, (std::abs(q) - q) * 0.5 + (q + std::abs(q)) / (std::abs(q) + dtmin)); };
  const double Ar = A + tiny;
  if (!(dt < 1.0) || !(vp > 2.0 * dtmin * Ar)) dt = std::min(dt, g(vp / Ar));
  const double azt = az + tiny;
  if (!(dt < 1.0) || !(azt > 0.0 ? vzp > 2.0 * dtmin * azt : azt < 0.0 && vzp > 2.0 * dt * -azt))
    dt = std::min(dt, g(vzp / azt));
  return w.PUSHW(n) * std::max(dtmin, dt);
}

// Cells, phases, fields and (at the first sub-step) step length of electron
// n when the phase-resolved electrostatic field alone acts.
void option1_fields(int n, const SubStep& c, double TOUT) {
  cell_and_phases(n, c);
  electrostatic_field(n, c);
  if (c.ISTEP == 1) vok_push.DTPART(n) = step_length_of(n, TOUT, c.ceilings, c.dtcap);
}

// One sub-step of every pushed electron, in blocks of kStageBlock
// electrons: each stage (cell and phases, inductive field, electrostatic
// field, step length, magnetic field, kick, move) runs over the block before
// the next stage starts. Electrons never read one another's values, so each
// electron's arithmetic is that of a push one electron at a time; the beam
// heating's draws stay in slot order.
void sub_step(const PushSlice& v, int NPUSH, int ISTEP, double TOUT, double CYCFAC) {
  const Workjexi2& i2 = workjexi2;
  const ElectronStore& st = *v.STORE;
  VokPush& w = vok_push;
  const bool pure = i2.IRIE_PURE == 1;
  const SubStep c = sub_step_constants(ISTEP, pure);
  const bool zero_heating = ISTEP == 1 && i2.ISTOCH != 0;
  const bool magnetic = !pure && magnetic_field_on();
  const bool kick = vokworkbi.IBULK == 1 && vokworkbi.IEBBULK == 1;
  const bool split = i2.ITIMESPLIT != 0;
  const bool rotate = !(i2.IBF == 0 && i2.IBFIELD < 1);
  const int last = v.lo + NPUSH;
  for (int n0 = v.first(); n0 <= last; n0 += kStageBlock) {
    const int n1 = std::min(n0 + kStageBlock - 1, last);
    if (ISTEP == 1)
      for (int n = n0; n <= n1; ++n)
        for (int k = 1; k <= 6; ++k) w.PART0(k, n) = st.PART(k, n);
    if (zero_heating)
      for (int n = n0; n <= n1; ++n) w.PWES(n) = w.PWRF(n) = 0.0f;
    for (int n = n0; n <= n1; ++n) cell_and_phases(n, c);
    if (!pure)
      for (int n = n0; n <= n1; ++n) inductive_field(n, c);
    for (int n = n0; n <= n1; ++n) electrostatic_field(n, c);
    if (ISTEP == 1)
      for (int n = n0; n <= n1; ++n) w.DTPART(n) = step_length_of(n, TOUT, c.ceilings, c.dtcap);
    if (magnetic)
      for (int n = n0; n <= n1; ++n) magnetic_field(n, ISTEP, CYCFAC);
    if (kick)
      for (int n = n0; n <= n1; ++n) beam_heating_kick(v, n, ISTEP);
    if (split) {
      for (int n = n0; n <= n1; ++n) split_step(st, n, rotate);
    } else {
      for (int n = n0; n <= n1; ++n) heun_step(st, n, ISTEP);
    }
    for (int n = n0; n <= n1; ++n) {
      const double x = st.PART(1, n), y = st.PART(5, n), vx = st.PART(2, n), vy = st.PART(3, n),
                   vz = st.PART(4, n);
      st.RPART(n) = c.cartesian ? static_cast<float>(std::abs(x)) : static_cast<float>(std::sqrt(x * x + y * y));
      st.EPART(n) = static_cast<float>(vx * vx + vy * vy + vz * vz);
    }
  }
}

// The NSUB sub-steps of a pass. Where the options allow the block loops,
// each block of electrons goes through all its sub-steps before the next
// block starts, so that its values stay in the cache from one sub-step to
// the next (no stage reads another electron's values, nor draws a random
// number); else each sub-step runs over all electrons in turn.
void sub_steps(const PushSlice& v, int NPUSH, int NSUB, double TOUT, double CYCFAC) {
  const Workjexi2& i2 = workjexi2;
  const bool pure = i2.IRIE_PURE == 1;
  const bool magnetic = !pure && magnetic_field_on();
  const bool kick = vokworkbi.IBULK == 1 && vokworkbi.IEBBULK == 1;
  const bool split = i2.ITIMESPLIT != 0;
  SubStep c[2];
  BlockSubStep blocks[2] = {nullptr, nullptr};
  bool all = NSUB >= 1 && NSUB <= 2;
  for (int s = 0; all && s < NSUB; ++s) {
    c[s] = sub_step_constants(s + 1, pure);
    if (pure) c[s].sets = 0;  // no coil fields in a purely capacitive run
    blocks[s] = block_sub_step_for(c[s], magnetic, kick, split);
    all = blocks[s] != nullptr;
  }
  if (!all) {
    for (int ISTEP = 1; ISTEP <= NSUB; ++ISTEP) sub_step(v, NPUSH, ISTEP, TOUT, CYCFAC);
    return;
  }
  const bool zero_heating = i2.ISTOCH != 0;
  const int last = v.lo + NPUSH;
  for (int n0 = v.first(); n0 <= last; n0 += kStageBlock) {
    const int nb = std::min(kStageBlock, last - n0 + 1);
    for (int s = 0; s < NSUB; ++s) blocks[s](c[s], n0, nb, TOUT, s == 0 && zero_heating);
  }
}

// Live electrons behind TOUT among the first NELEC slots of the window.
int behind(const PushSlice& v, int NELEC, double TOUT) {
  const ElectronStore& st = *v.STORE;
  int count = 0;
  // A clock that does not compare with TOUT counts as arrived.
  for (int n = v.first(); n <= v.lo + NELEC; ++n) count += st.IALIVE(n) * (st.TPART(n) < TOUT ? 1 : 0);
  return count;
}

}  // namespace

void rates_option1(const PushSlice& v, double TOUT, int ISTEP) {
  const int NPUSH = std::clamp(*v.NPUSH, 0, v.cap);
  const SubStep c = sub_step_constants(ISTEP, true);
  for (int n = v.first(); n <= v.lo + NPUSH; ++n) option1_fields(n, c, TOUT);
}
void rates_option1(const PushTallies& t, double TOUT, int ISTEP) { rates_option1(serial_slice(t), TOUT, ISTEP); }
void rates_option1_th(double TOUT, int ISTEP, int ITH) { rates_option1(push_slice_of(ITH), TOUT, ISTEP); }

void ebh_acc(const PushSlice& v, int ISTEP) {
  const int NPUSH = std::clamp(*v.NPUSH, 0, v.cap);
  for (int n = v.first(); n <= v.lo + NPUSH; ++n) beam_heating_kick(v, n, ISTEP);
}
void ebh_acc(const PushTallies& t, int ISTEP) { ebh_acc(serial_slice(t), ISTEP); }
void ebh_acc_th(int ISTEP, int ITH) { ebh_acc(push_slice_of(ITH), ISTEP); }

double step_length(int n, double TOUT) { return step_length_of(n, TOUT, ceiling_view(), longest_step()); }

namespace {

// The sub-step count and cyclotron factor of the integrator; the split step
// of a microwave run takes its step from the RF period.
void integrator(const PushTallies& t, double& CYCFAC, int& NSUB) {
  const Workjexi2& i2 = workjexi2;
  CYCFAC = 100.0;
  NSUB = std::clamp(i2.IUPDATE, 1, 2);
  if (i2.ITIMESPLIT != 0) {
    CYCFAC = 4.0;
    NSUB = 1;
    if (i2.IMICW == 1 && vok_real8.FREQRF > 0.0) *t.DTMC = (1.0 / vok_real8.FREQRF) / std::max(100, i2.ITRF);
  }
}

}  // namespace

void push_passes(const PushSlice& v, double TOUT, double CYCFAC, int NSUB, int& IRETURN, int& IACTUAL0) {
  // A slice with nothing left to push is done; the serial push reports an
  // empty store as not done and leaves it to its caller.
  const int idle = v.ith == 0 ? 0 : 1;
  int NELEC = std::clamp(*v.NPUSED, 0, v.cap);
  int NOUT = NELEC;
  int b1_prev = push_blocks(NELEC), b2_prev = push_blocks(NELEC);
  for (int IPASS = 1; IPASS <= 500; ++IPASS) {
    *v.NPART = NELEC;
    if (NELEC < 1) {
      *v.NLIVE = 0;
      IRETURN = idle;
      return;
    }
    int live = 0;
    for (int n = v.first(); n <= v.lo + NELEC; ++n) live += v.STORE->IALIVE(n);
    *v.NLIVE = live;
    if (live == 0) {
      IRETURN = idle;
      return;
    }
    if (behind(v, NELEC, TOUT) == 0) {
      IRETURN = 1;
      return;
    }
    *v.NPUSH = std::min(NELEC, NOUT);
    IRETURN = 0;
    sub_steps(v, *v.NPUSH, NSUB, TOUT, CYCFAC);
    vok_stats(v, TOUT);
    // Secondaries may have been appended above the pushed range.
    if (*v.NPART != NELEC) {
      NELEC = std::clamp(*v.NPART, 0, v.cap);
      NOUT = NELEC;
    }
    *v.NPUSED = NELEC;
    IACTUAL0 = NELEC < 1 ? 0 : behind(v, NELEC, TOUT);
    const int b1 = push_blocks(NOUT), b2 = push_blocks(IACTUAL0);
    if ((b1 != b1_prev || b2 != b2_prev) && b1 != b2) {
      shuffleb(v, NOUT, TOUT);
      NELEC = *v.NPUSED;
    }
    b1_prev = b1;
    b2_prev = b2;
    // The on-the-fly sources, on the first pass of every call and then every
    // ICOUNTONFLY passes (serial push only: the threaded push refuses them).
    const Workjexi2& i2 = workjexi2;
    if (v.ith == 0 && i2.IONTHEFLY != 0 && i2.IONTHEFLY <= i2.ITER && vokworkbi.IBULK == 1 &&
        i2.ICOUNTONFLY >= 1 && (IPASS - 1) % i2.ICOUNTONFLY == 0) {
      *v.ISRCDONE = 1;
      calc_source(*v.SOURCES);
    }
    if (vokworkbi.IBULK == 1 &&
        (NELEC >= v.partmax || static_cast<float>(*v.NLIVE) < 0.8f * static_cast<float>(v.pinit)))
      return;
  }
  IRETURN = 0;
}

void rates(const PushTallies& t, double TOUT, int& IRETURN, int& IACTUAL0) {
  double CYCFAC = 100.0;
  int NSUB = 1;
  integrator(t, CYCFAC, NSUB);
  push_passes(serial_slice(t), TOUT, CYCFAC, NSUB, IRETURN, IACTUAL0);
}

void rates_integrator(const PushTallies& t, double& CYCFAC, int& NSUB) { integrator(t, CYCFAC, NSUB); }

ElectronRecord load_record(const ElectronStore& st, int n) {
  const VokPush& w = vok_push;
  ElectronRecord rec{};
  for (int k = 0; k < 6; ++k) rec.part[k] = st.PART(k + 1, n);
  rec.tcoll[0] = st.TCOLL(1, n);
  rec.tcoll[1] = st.TCOLL(2, n);
  rec.tpart = st.TPART(n);
  rec.dtpart = w.DTPART(n);
  rec.dtprev = w.DTPREV(n);
  rec.vsq = st.EPART(n);
  rec.r = st.RPART(n);
  rec.weight = st.WPART(n);
  rec.live = st.IALIVE(n);
  rec.irng = st.IRANGEP(n);
  rec.ieg = st.IEBIN(n);
  rec.primary = st.IBEAMP(n);
  return rec;
}

void store_record(const ElectronStore& st, const ElectronRecord& rec, int n) {
  VokPush& w = vok_push;
  for (int k = 0; k < 6; ++k) st.PART(k + 1, n) = rec.part[k];
  st.TCOLL(1, n) = rec.tcoll[0];
  st.TCOLL(2, n) = rec.tcoll[1];
  st.TPART(n) = rec.tpart;
  w.DTPART(n) = rec.dtpart;
  w.DTPREV(n) = rec.dtprev;
  st.EPART(n) = rec.vsq;
  st.RPART(n) = rec.r;
  st.WPART(n) = rec.weight;
  st.IALIVE(n) = rec.live;
  st.IRANGEP(n) = rec.irng;
  st.IEBIN(n) = rec.ieg;
  st.IBEAMP(n) = rec.primary;
}

void shuffleb(const PushSlice& v, int& NOUT, double TOUT) {
  const ElectronStore& st = *v.STORE;
  const int NELEC = std::clamp(*v.NPUSED, 0, v.cap);
  // The electrons still behind TOUT move down in place (an electron never
  // moves up, so none is overwritten before it is read); only the done
  // ones wait aside, to follow in reverse order.
  thread_local std::vector<ElectronRecord> done;
  done.clear();
  int p = v.lo;
  for (int n = v.first(); n <= v.lo + NELEC; ++n) {
    if (st.IALIVE(n) == 0) continue;
    // A clock that does not compare is done too.
    if (st.TPART(n) < TOUT) {
      ++p;
      if (p != n) store_record(st, load_record(st, n), p);
      st.IALIVE(p) = 1;
      continue;
    }
    done.push_back(load_record(st, n));
  }
  NOUT = p - v.lo;
  for (auto rec = done.rbegin(); rec != done.rend(); ++rec) {
    store_record(st, *rec, ++p);
    st.IALIVE(p) = 1;
  }
  *v.NPUSED = p - v.lo;
  *v.NFREE = 0;
  *v.NLIVE = p - v.lo;
  const int top = v.ith == 0 ? std::min(workjexi2.IPARTMAX, IPARTDIM) : v.lo + v.cap;
  for (int n = p + 1; n <= top; ++n) st.IALIVE(n) = 0;
}
void shuffleb(const PushTallies& t, int& NOUT, double TOUT) { shuffleb(serial_slice(t), NOUT, TOUT); }
void shuffleb_th(int& NOUT, double TOUT, int ITH) { shuffleb(push_slice_of(ITH), NOUT, TOUT); }

}  // namespace duvo
