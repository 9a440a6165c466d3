// The plasma-chemistry Monte Carlo driver: launch, flight through the fields,
// null-collision sampling of charge exchange, loss and scattering, and the
// surface tallies.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "heavy_mc/collision_freq.h"
#include "heavy_mc/kinematics.h"
#include "heavy_mc/location.h"
#include "heavy_mc/sputter_yields.h"
#include "heavy_mc/pcmc.h"
#include "heavy_mc/profiles.h"
#include "heavy_mc/sheath.h"
#include "heavy_mc/velocity_box.h"
#include "potential_arrays.h"
#include "services/mat_area.h"
#include "state_registry.h"
#include "rates/random_streams.h"
#include "workchem.h"
#include "workcf.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexpc.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workkinrates.h"
#include "workpcmc.h"
#include "workpulse.h"
#include "worktarsel.h"

namespace duvo {

namespace {

constexpr double kTwoPi = 2.0 * 3.141592653589793;
constexpr int IPCMC_MAX_MOVESDIM = 10000;

PcmcCounts last_counts;
DUVO_STATE_RESET(pcmc_counts, [] { last_counts = PcmcCounts{}; })

// The run's per-run tables live here for the length of one call.
PcmcRun& run_tables() {
  static PcmcRun run;
  return run;
}

double speed_of(const PART& p) { return std::sqrt(p.vx * p.vx + p.vy * p.vy + p.vz * p.vz); }

// A velocity of the given drift and speed in a random direction (streams 30, 31).
void random_direction(PART& p, double dx, double dy, double dz, double s) {
  const double phv = kTwoPi * rnunf1(30);
  const double th = std::asin(2.0 * rnunf1(31) - 1.0);
  p.vx = dx + s * std::cos(phv) * std::cos(th);
  p.vy = dy + s * std::sin(phv) * std::cos(th);
  p.vz = dz + s * std::sin(th);
}

// The drift of species i at the particle's position.
void drift_at(const PART& p, int i, const HeavyMesh& m, double& dx, double& dy, double& dz) {
  const double r = m.IXZ == 1 ? p.x : std::sqrt(p.x * p.x + p.y * p.y);
  const MeshIndex c = matmesh(r, p.z, m);
  float VDR = 0.0f, VDZ = 0.0f;
  bath_speeds(c.I, c.J, i, VDR, VDZ, r, p.z);
  if (m.IXZ == 1) {
    dx = VDR;
    dy = 0.0;
  } else {
    dx = VDR * p.x / (r + 1.0e-30);
    dy = VDR * p.y / (r + 1.0e-30);
  }
  dz = VDZ;
}

// The history of one pseudo-particle.
struct History {
  int j{}, i{};  // Monte Carlo and plasma species
  PART p{};
  double t{};
  float WEIGHT{};
  long moves{};
  // The remembered charge exchange: where, when, the former species and the
  // species of its temperature.
  int resume{};
  PART cx_p{};
  double cx_t{};
  int cx_temp{};
};

// Crossing time of a length L at speed v with acceleration A (both floored).
double crossing_time(double v, double A, double L) {
  v = std::max(v, 1.0);
  if (A == 0.0) return L / v;
  A = std::max(A, 1.0);
  return (std::sqrt(v * v + 2.0 * A * L) - v) / A;
}

// The recorded window of a custom-waveform run: the fields of the recorded
// iterations, DTPOS apart, and (pulse mode) the source snapshots.
struct RecordWindow {
  bool on{};          // the recorded fields drive the ions
  double T_start{}, T_end{}, DTPOS{};
  int NFRAME{};       // recorded field snapshots spanned
  int pulse_mode{};   // IPCMC_DXNPULSE with the recorded fields, else 0
  int NP{1};          // source snapshots launched from
};

RecordWindow record_window() {
  const Workjexi2& i2 = workjexi2;
  RecordWindow w;
  w.on = workpulse.IPCMC_RECFIELDS == 1;
  if (!w.on) return w;
  const double DTPOS = workjexr5.DTPOS, first = workjexr5.DTPOSFIRST;
  const int from = workkini2.IPCMC_MODE == 1 ? i2.ITERREC : i2.ITER - 1;
  const int to = workkini2.IPCMC_MODE == 1 ? i2.IRECEND : i2.ITER;
  w.DTPOS = DTPOS;
  w.T_start = (from - 1) * DTPOS + first;
  w.T_end = (to - 1) * DTPOS + first;
  w.NFRAME = DTPOS > 0.0 ? static_cast<int>(1.0000001 * (w.T_end - w.T_start) / DTPOS) + 1 : 1;
  if (i2.IPCMC_DXNPULSE != 0) {
    w.pulse_mode = i2.IPCMC_DXNPULSE;
    w.NP = std::clamp(workpulse.NPULSE_SNAP, 0, NPULSEDIM);
  }
  return w;
}

class Driver {
 public:
  Driver(const PcmcRun& run, const RecordWindow& win)
      : run_(run), win_(win), mesh_(heavy_mesh()), box_on_(workjexi2.IPCMCVELO > 0), box_grid_(velocity_box_grid(workpcmcvelo)) {}

  void launch_species(int j);
  PcmcCounts counts{};

 private:
  // The NPART histories of one source cell (I, J) and snapshot l, of N
  // particles per second.
  void launch_cell(int I, int J, int l, int j, int i, int NEXO, double N, double smax);
  void follow(History& h);
  void draw_collision_time(const History& h, double t0, double q, double VB, double& tc) const;
  void relaunch(History& h, int species, int temp_species);
  // Adds a statistics hit to the weights of counts, and to the weight above
  // the distributions' energy range when the tally will leave it out.
  void count_energy_range(const History& h);
  bool sheath_at_wall(History& h, const MeshIndex& from, const MeshIndex& wall) const;
  bool ion_acceleration(const History& h, const MeshIndex& c, double fr, double fz, double cx, double cy, double& ax,
                        double& ay, double& az) const;
  double step_length(const History& h, const MeshIndex& c, const MeshIndex& n, double tc, bool ion, double ax, double ay,
                     double az) const;
  void wall_hit(History& h, const MeshIndex& c, const MeshIndex& c2, double r2);
  // What a collision candidate makes of the flight.
  enum class Outcome { flies_on, new_flight, ended };
  Outcome collision_candidate(History& h, const SpeedLaw& law, double VB);

  const PcmcRun& run_;
  const RecordWindow& win_;
  HeavyMesh mesh_;
  bool box_on_{};
  VelocityBoxGrid box_grid_{};
};

// The boundary point of the plasma-wall edge an ion crossed from plasma cell
// `from` into wall cell `wall`, 0 when the wall list has none there: the edge
// of the crossed face at the node nearest the impact (the wall list names
// each edge by its lower-index node and the side the wall is on).
int crossed_boundary_point(const MeshIndex& from, const MeshIndex& wall, const MeshIndex& near, int& dir) {
  int i = near.I, j = near.J;
  if (wall.J < from.J) {
    dir = 3;  // wall below: the edge from the wall node up to the plasma
    j = from.J;
  } else if (wall.J > from.J) {
    dir = 4;  // wall above
    j = wall.J - 1;
  } else if (wall.I < from.I) {
    dir = 1;  // wall at smaller r
    i = from.I;
  } else {
    dir = 2;
    i = wall.I - 1;
  }
  const Workjexi3& i3 = workjexi3;
  for (int b = 1; b <= std::clamp(i3.NBNDPT, 0, IPATHDIM); ++b)
    if (i3.IBNDI(b) == i && i3.IBNDJ(b) == j && i3.IBNDDIR(b) == dir) return b;
  return 0;
}

// The sheath the mesh does not resolve, in front of the boundary point of the
// face the ion crossed into the wall: phase by phase on an RF iteration, else
// cycle-averaged. The flight runs along the face's normal: onto a wall below
// (a wafer) as it stands, onto a wall above or beside the gas with the
// normal speed turned to point down for the flight and back after it.
// Returns false where the wall list has no point (no sheath table).
bool Driver::sheath_at_wall(History& h, const MeshIndex& from, const MeshIndex& wall) const {
  const double r = mesh_.IXZ == 1 ? h.p.x : std::sqrt(h.p.x * h.p.x + h.p.y * h.p.y);
  int dir = 0;
  const int b = crossed_boundary_point(from, wall, nodemesh(r, h.p.z, mesh_), dir);
  if (b < 1) return false;
  // The flight through the sheath steps by the RF phase step.
  if (!(run_.DTPHASE > 0.0) || !std::isfinite(run_.DTPHASE)) return false;
  const Workjexi2& i2 = workjexi2;
  const int ITRF = std::clamp(i2.ITRF, 1, ITDIM);
  std::vector<float> V(ITRF), T(ITRF);
  for (int k = 1; k <= ITRF; ++k) {
    V[k - 1] = workcffields.SHEATHPOTW(b, k);
    T[k - 1] = workcffields.SHEATHTHKW(b, k);
  }
  const SheathPoint sh{V.data(), T.data(), ITRF, workcffields.SPOTAVE(b), workcffields.STHKAVE(b)};
  const bool rf = i2.IRIE != 0 && std::abs(i2.IRIE) <= i2.ITER && run_.RFPERIOD > 0.0 && run_.DTPHASE > 0.0;
  const int Z = workjexi1.ICHARGE(h.i);
  const double M = workjexr6.SPMASS(h.i);
  double R = 0.0;
  int IR = 0;
  if (dir == 3) {
    sheath_pcmc(h.t, run_.RFPERIOD, run_.DTPHASE, h.p, Z, M, R, IR, sh, run_.SHTHKMAX, rf, mesh_.DELR);
  } else if (dir == 4) {
    h.p.vz = -h.p.vz;
    sheath_pcmc(h.t, run_.RFPERIOD, run_.DTPHASE, h.p, Z, M, R, IR, sh, run_.SHTHKMAX, rf, mesh_.DELR);
    h.p.vz = -h.p.vz;
  } else {
    // The radial direction at the particle; its speed into the wall.
    const double nx = mesh_.IXZ == 1 ? 1.0 : h.p.x / (r + 1.0e-30), ny = mesh_.IXZ == 1 ? 0.0 : h.p.y / (r + 1.0e-30);
    const double sign = dir == 2 ? 1.0 : -1.0;
    const double vn = h.p.vx * nx + h.p.vy * ny;
    PART q{};
    q.vz = -sign * vn;
    sheath_pcmc(h.t, run_.RFPERIOD, run_.DTPHASE, q, Z, M, R, IR, sh, run_.SHTHKMAX, rf, mesh_.DELR);
    const double dv = -sign * q.vz - vn;
    h.p.vx += dv * nx;
    h.p.vy += dv * ny;
  }
  return true;
}

void Driver::draw_collision_time(const History& h, double t0, double q, double VB, double& tc) const {
  const float emax = workjexi1.ICHARGE(h.i) != 0 ? workjexpc.EMAXIPCMC : workjexpc.EMAXNPCMC;
  const SpeedLaw law = speed_law(workjexr6.SPMASS(h.i), emax, workjexr2.TT0);
  const double tau = workpcmcfreq.TAUCOL(h.i);
  if (!(tau < std::numeric_limits<float>::infinity()) || !(workpcmcfreq.COLFMAX(h.i) > 0.0f)) {
    tc = std::numeric_limits<double>::infinity();
    return;
  }
  tc = t0 - law.g(law.v0) * std::log(q + 1.0e-35) * tau / law.g(VB);
}

void Driver::count_energy_range(const History& h) {
  const bool charged = workjexi1.ICHARGE(h.i) != 0;
  const float dE = charged ? workpcmc.DE_ION : workpcmc.DE_NEUT;
  const float v2 = static_cast<float>(h.p.vx * h.p.vx + h.p.vy * h.p.vy + h.p.vz * h.p.vz);
  const float E = 5.22e-13f * workjexr6.SPMASS(h.i) * v2;
  const int k = charged ? 0 : 1;
  counts.hit_weight[k] += h.WEIGHT;
  if (dE > 0.0f && static_cast<int>(0.999999f * E / dE) + 1 > workjexi2.IEBINSPCMC) counts.above_weight[k] += h.WEIGHT;
}

void Driver::relaunch(History& h, int species, int temp_species) {
  const auto& P = workjexi1.IPLASMA;
  const double r = mesh_.IXZ == 1 ? h.p.x : std::sqrt(h.p.x * h.p.x + h.p.y * h.p.y);
  const MeshIndex c = matmesh(r, h.p.z, mesh_);
  double sum = 0.0, w = 0.0;
  const int NI[4] = {c.I, c.I + 1, c.I, c.I + 1}, NJ[4] = {c.J, c.J, c.J + 1, c.J + 1};
  for (int n = 0; n < 4; ++n) {
    sum += P(NI[n], NJ[n]) * workcfgas.TSPEC(NI[n], NJ[n], temp_species);
    w += P(NI[n], NJ[n]);
  }
  const double T = sum / (w + 1.0e-10);
  const double s = maxwell_speed(thermal_mean_speed(T, workjexr6.SPMASS(temp_species)), rnunf1(29));
  double dx, dy, dz;
  drift_at(h.p, temp_species, mesh_, dx, dy, dz);
  random_direction(h.p, dx, dy, dz, s);
  h.resume = 0;  // each remembered exchange is resumed once
  h.j = species;
  h.i = workpcmci1.PCMCMAP(species);
}

// The acceleration of an ion at its place in cell c (fractions fr, fz, radial
// direction (cx, cy)): the magnetic force, and the electric force of the
// phase-resolved, recorded or time-averaged field. False when the recorded
// window is over.
bool Driver::ion_acceleration(const History& h, const MeshIndex& c, double fr, double fz, double cx, double cy,
                              double& ax, double& ay, double& az) const {
  const Workjexi2& i2 = workjexi2;
  if (i2.IBFIELD > 0) {
    auto bil = [&](const auto& B) {
      const double b1 = B(c.I, c.J) + fr * (B(c.I + 1, c.J) - B(c.I, c.J));
      const double b2 = B(c.I, c.J + 1) + fr * (B(c.I + 1, c.J + 1) - B(c.I, c.J + 1));
      return b1 + fz * (b2 - b1);
    };
    const double br = bil(worktarselr1.BRS), bt = bil(workjexr2.BT), bz = bil(worktarselr1.BZS);
    const double q_ = run_.QMCYC(h.j);
    const double Bx = (cx * br - cy * bt) * q_, By = (cy * br + cx * bt) * q_, Bz = bz * q_;
    ax = h.p.vy * Bz - h.p.vz * By;
    ay = h.p.vz * Bx - h.p.vx * Bz;
    az = h.p.vx * By - h.p.vy * Bx;
  }
  double Er, Ez;
  const auto& EFR = workpotential.EFR;
  const auto& EFZ = workpotential.EFZ;
  if (run_.IBIASFREQ == 1 && run_.RFPERIOD > 0.0) {
    const int NPH = std::clamp(i2.ITRF, 1, ITDIM - 2);
    const double tau = std::fmod(h.t, run_.RFPERIOD);
    const int k = std::min(static_cast<int>(0.9999999 * tau / run_.DTPHASE) + 1, NPH);
    const double w = std::clamp((tau - (k - 1) * run_.DTPHASE) / run_.DTPHASE, 0.0, 1.0);
    const int k2 = k == NPH ? 1 : k + 1;
    const auto& ER = workcffields.ERPHASE;
    const auto& EZ = workcffields.EZPHASE;
    const int Jp = std::min(c.J + 1, IMESHZDIM), Ip = std::min(c.I + 1, IMESHRDIM);
    auto er = [&](int kk) { return ER(c.I, c.J, kk) + fz * (ER(c.I, Jp, kk) - ER(c.I, c.J, kk)); };
    auto ez = [&](int kk) { return EZ(c.I, c.J, kk) + fr * (EZ(Ip, c.J, kk) - EZ(c.I, c.J, kk)); };
    Er = (1.0 - w) * er(k) + w * er(k2);
    Ez = (1.0 - w) * ez(k) + w * ez(k2);
  } else if (win_.on) {
    if (h.t >= win_.T_end && win_.pulse_mode != 1) return false;  // the recorded window is over
    // The recorded snapshots k and k + 1 around t, linear in time.
    const int last = std::clamp(win_.NFRAME, 1, ITDIM - 2);
    const int k = std::clamp(static_cast<int>((h.t - win_.T_start) / win_.DTPOS) + 1, 1, last);
    const int k2 = std::min(k + 1, last);
    const double w = std::clamp((h.t - (win_.T_start + (k - 1) * win_.DTPOS)) / win_.DTPOS, 0.0, 1.0);
    const auto& ER = workcffields.ERPHASE;
    const auto& EZ = workcffields.EZPHASE;
    const int Jp = std::min(c.J + 1, IMESHZDIM), Ip = std::min(c.I + 1, IMESHRDIM);
    auto er = [&](int kk) { return ER(c.I, c.J, kk) + fz * (ER(c.I, Jp, kk) - ER(c.I, c.J, kk)); };
    auto ez = [&](int kk) { return EZ(c.I, c.J, kk) + fr * (EZ(Ip, c.J, kk) - EZ(c.I, c.J, kk)); };
    Er = er(k) + (er(k2) - er(k)) * w;
    Ez = ez(k) + (ez(k2) - ez(k)) * w;
  } else {
    Er = EFR(c.I, c.J) + fz * (EFR(c.I, c.J + 1) - EFR(c.I, c.J));
    Ez = EFZ(c.I, c.J) + fr * (EFZ(c.I + 1, c.J) - EFZ(c.I, c.J));
  }
  const double qa = run_.QMACC(h.j);
  ax += cx * qa * run_.THINFAC_R(c.I, c.J) * Er;
  ay += cy * qa * run_.THINFAC_R(c.I, c.J) * Er;
  az += qa * run_.THINFAC_Z(c.I, c.J) * Ez;
  return true;
}

// The time step of a move from cell c (node n) under the acceleration
// (ax, ay, az): a fraction of the cell crossing time, no further than the
// collision candidate at tc, within the step limits (and those of the
// velocity box).
double Driver::step_length(const History& h, const MeshIndex& c, const MeshIndex& n, double tc, bool ion, double ax,
                           double ay, double az) const {
  const double DELR = mesh_.DELR, DELZ = mesh_.DELZ;
  const double fx = run_.XCFAC(h.j);
  const double vr = mesh_.IXZ == 1 ? std::abs(h.p.vx) : std::sqrt(h.p.vx * h.p.vx + h.p.vy * h.p.vy);
  const double Ar = mesh_.IXZ == 1 ? std::abs(ax) : std::sqrt(ax * ax + ay * ay);
  const double dtr = crossing_time(vr, Ar, fx * DELR);
  const double dtz = crossing_time(std::abs(h.p.vz), std::abs(az), fx * DELZ);
  const double dtc =
      std::clamp((tc - h.t) * 1.0000001, static_cast<double>(workjexpc.DTMINPCMC), static_cast<double>(workjexpc.DTMAXPCMC));
  double dt;
  if (!ion) {
    dt = std::max(std::min({dtc, dtz, dtr}), static_cast<double>(workjexpc.DTMINPCMC));
  } else {
    const double F = run_.DTFAC(n.I, n.J);
    dt = std::max(std::min({dtc, F * dtz, F * dtr}), static_cast<double>(workjexpc.DTMINPCMC));
    if (F < 0.9 && run_.IBIASFREQ == 1 && run_.DTPHASE <= dt) dt = run_.DTPHASE;
  }
  if (box_on_ && workpcmcvelo.IVELOMASK(c.I, c.J) == 1) {
    const double dtrb = crossing_time(vr, Ar, fx * workjexpc.DRRPCMC_SH);
    const double dtzb = crossing_time(std::abs(h.p.vz), std::abs(az), fx * workjexpc.DZZPCMC_SH);
    dt = std::max(std::min({dt, dtzb, dtrb}), static_cast<double>(workjexpc.DTMINPCMC_SH));
  }
  return dt;
}

// A wall hit of the flight from cell c into the material cell c2 (radius
// r2): the statistics of the hit, and the sheath's turn at the wall.
void Driver::wall_hit(History& h, const MeshIndex& c, const MeshIndex& c2, double r2) {
  const Workjexi2& i2 = workjexi2;
  const StatHit hit = hitmat(c2.I, c2.J);
  if (hit.IHIT == 1) {
    if (i2.ISHEATH > 0 && i2.ISHEATH < i2.ITER && workjexi1.ICHARGE(h.i) > 0 && !sheath_at_wall(h, c, c2))
      counts.no_sheath += 1;
    const Workkini2& sw = workkini2;
    const bool tally = !(sw.IPCMC_MODE == 2 && sw.IPCMC_AVEON != 1 && std::abs(sw.IPCMC_PROFW_ON) != 1);
    if (tally) {
      count_energy_range(h);
      fluxstats(c2.I, c2.J, h.j, hit.IMAT, h.WEIGHT, h.p);
    }
    if (workkini2.IPCMC_MODE == 2) {
      const MeshIndex nn = nodemesh(r2, h.p.z, mesh_);
      sputsurfstats(nn.I, nn.J, c2.I, c2.J, h.j, hit.IMAT, h.WEIGHT, h.p);
    }
  }
}

// The collision candidate at the particle's place: a null collision, a
// reaction (the flight ends), a charge exchange (a new flight as the new
// species) or a scattering.
Driver::Outcome Driver::collision_candidate(History& h, const SpeedLaw& law, double VB) {
  const Workpcmcfreq& f = workpcmcfreq;
  const double r = mesh_.IXZ == 1 ? h.p.x : std::sqrt(h.p.x * h.p.x + h.p.y * h.p.y);
  const MeshIndex n = nodemesh(r, h.p.z, mesh_);
  const double RL = f.RATEL(n.I, n.J, h.i), R = RL + f.RATES(n.I, n.J, h.i);
  const double v = speed_of(h.p);
  bool real = rnunf1(34) <= R / f.COLFMAX(h.i);
  if (real) real = rnunf1(156) <= law.g(v + 1.0) / law.g(VB);
  if (real) {
    const double q35 = rnunf1(35);
    const int cxp = workpcmc.IPCMC_CXPART(h.j);
    if (cxp != 0 && q35 < f.RATECX(n.I, n.J, h.i) / R) {
      // Charge exchange: remember the event for the former species.
      h.resume = h.j;
      h.cx_p = h.p;
      h.cx_t = h.t;
      if (cxp > 0) {
        h.cx_temp = workpcmci1.PCMCMAP(cxp);
        h.j = cxp;
        h.i = workpcmci1.PCMCMAP(cxp);
      } else {
        h.cx_temp = h.i;
        relaunch(h, h.j, -cxp);
      }
      return Outcome::new_flight;
    }
    if (q35 < RL / R) {
      return Outcome::ended;  // lost by reaction
    }
    double S = RL;
    const int reg = std::clamp(workjexi1.IREGION(n.I, n.J), 1, IREGIONDIM);
    for (int m = 1; m <= std::clamp(workjexi4.ISNUM, 0, ISPECDIM); ++m) {
      S += workjexr1.DENS(n.I, n.J, m) * law.g(law.v0) * workchemr1.SIGPAIR(reg, h.i, m);
      if (q35 <= S / R) {
        scatter(h.i, m, n.I, n.J, h.p, 2);
        break;
      }
    }
  }
  return Outcome::flies_on;
}

void Driver::follow(History& h) {
  const double DELR = mesh_.DELR, DELZ = mesh_.DELZ;
  for (;;) {  // one pass per flight (the relaunch after a remembered exchange starts another)
    const bool charged = workjexi1.ICHARGE(h.i) != 0;
    const float emax = charged ? workjexpc.EMAXIPCMC : workjexpc.EMAXNPCMC;
    const SpeedLaw law = speed_law(workjexr6.SPMASS(h.i), emax, workjexr2.TT0);
    double t0 = h.t, q = rnunf1(33);
    double VB = std::min(3.16 * (speed_of(h.p) + 1.0), law.vmax);
    double tc;
    draw_collision_time(h, t0, q, VB, tc);
    bool ended = false;
    while (!ended) {
      // Moving until the collision candidate.
      while (h.t < tc) {
        if (win_.pulse_mode == 1 && h.t >= win_.T_end) {  // the window repeats
          const double span = win_.T_end - win_.T_start;
          h.t -= span;
          tc -= span;
          t0 -= span;
        }
        const double r = mesh_.IXZ == 1 ? h.p.x : std::sqrt(h.p.x * h.p.x + h.p.y * h.p.y);
        const MeshIndex c = matmesh(r, h.p.z, mesh_);
        const MeshIndex n = nodemesh(r, h.p.z, mesh_);
        const double fr = std::max((r - (c.I - 1) * DELR) / DELR, 0.0);
        const double fz = std::max((h.p.z - (c.J - 1) * DELZ) / DELZ, 0.0);
        const double cx = mesh_.IXZ == 1 ? 1.0 : h.p.x / (r + 1.0e-30);
        const double cy = mesh_.IXZ == 1 ? 0.0 : h.p.y / (r + 1.0e-30);
        double ax = 0.0, ay = 0.0, az = 0.0;
        const bool ion = workjexi1.ICHARGE(h.i) != 0;
        if (ion && !ion_acceleration(h, c, fr, fz, cx, cy, ax, ay, az)) {
          ended = true;
          break;
        }
        const double dt = step_length(h, c, n, tc, ion, ax, ay, az);
        // Advance.
        const double vx1 = h.p.vx + ax * dt, vy1 = h.p.vy + ay * dt, vz1 = h.p.vz + az * dt;
        h.p.x += 0.5 * (h.p.vx + vx1) * run_.THINFAC_R(c.I, c.J) * dt;
        h.p.y += 0.5 * (h.p.vy + vy1) * run_.THINFAC_R(c.I, c.J) * dt;
        h.p.z += 0.5 * (h.p.vz + vz1) * run_.THINFAC_Z(c.I, c.J) * dt;
        h.p.vx = vx1;
        h.p.vy = vy1;
        h.p.vz = vz1;
        h.t += dt;
        h.moves += 1;
        if (h.moves > IPCMC_MAX_MOVESDIM) {
          counts.ND += 1;
          h.resume = 0;  // dropped without the resume
          ended = true;
          break;
        }
        // Raise the speed bound when the particle outruns it. The candidate
        // collisions so far came at the old bound's rate: only the time still
        // to run to the candidate is rescaled to the new rate. (Redrawing the
        // whole time from t0 at the new rate would count the elapsed flight at
        // the new rate too, and overstate the collisions of accelerating
        // ions.)
        if (speed_of(h.p) + 1.0 > VB) {
          const double g_old = law.g(VB);
          VB = std::min(3.16 * (speed_of(h.p) + 1.0), law.vmax);
          if (std::isfinite(tc)) tc = h.t + (tc - h.t) * g_old / law.g(VB);
        }
        const double r2 = mesh_.IXZ == 1 ? h.p.x : std::sqrt(h.p.x * h.p.x + h.p.y * h.p.y);
        const MeshIndex c2 = matmesh(r2, h.p.z, mesh_);
        if (box_on_ && workpcmcvelo.IVELOMASK(c2.I, c2.J) == 1) {
          const MeshIndex bc = pcmcmesh(r2, h.p.z, box_grid_);
          if (bc.I > 0 && bc.J > 0) {
            const double V2 = h.p.vx * h.p.vx + h.p.vy * h.p.vy + h.p.vz * h.p.vz;
            pcmcvelo(bc.I, bc.J, h.p, h.t, V2, heavy_energy_ev(workjexr6.SPMASS(h.i), V2), h.WEIGHT, dt, h.j);
          }
        }
        if (cell_material(c2.I, c2.J) != 0) {
          wall_hit(h, c, c2, r2);
          ended = true;
          break;
        }
      }
      if (ended) break;
      // The collision candidate at tc.
      const Outcome o = collision_candidate(h, law, VB);
      if (o == Outcome::new_flight) break;  // a new collision time with the new species
      if (o == Outcome::ended) {
        ended = true;
        break;
      }
      t0 = h.t;
      q = rnunf1(33);
      VB = std::min(3.16 * (speed_of(h.p) + 1.0), law.vmax);
      draw_collision_time(h, t0, q, VB, tc);
    }
    if (!ended) continue;  // after a charge exchange: fly on as the new species
    // The end of a flight: resume a remembered exchange once.
    if (h.resume > 0) {
      const int s = h.resume;
      h.p = h.cx_p;
      h.t = h.cx_t;
      relaunch(h, s, h.cx_temp);
      continue;
    }
    counts.moves += h.moves;
    counts.min_moves = std::min(counts.min_moves, h.moves);
    counts.max_moves = std::max(counts.max_moves, h.moves);
    return;
  }
}

void Driver::launch_species(int j) {
  const int i = workpcmci1.PCMCMAP(j);
  if (i < 1) return;
  exotherm_facs1(i);
  const double smax = run_.SRCMAX(j);
  if (!(smax > 0.0)) return;
  const int IRB = workjexi1.IRBINS, IZB = workjexi1.IZBINS;
  for (int J = 1; J <= IZB; ++J)
    for (int I = 1; I <= IRB; ++I) {
      if (run_.IPCMC_STEN(I, J) == 0 || !(win_.pulse_mode != 0 || workkinrates.SRC(I, J, i) > 0.0)) continue;
      int NEXO = 0;
      exotherm_facs2(i, NEXO, I, J);
      for (int l = 1; l <= win_.NP; ++l) {
        const double rate =
            win_.pulse_mode != 0 ? static_cast<double>(workpulse.DXNPULSE(I, J, l, j)) : workkinrates.SRC(I, J, i);
        if (!(rate > 0.0)) continue;
        launch_cell(I, J, l, j, i, NEXO, rate * workjexr2.VOLC(I, J), smax);
      }
    }
}

void Driver::launch_cell(int I, int J, int l, int j, int i, int NEXO, double N, double smax) {
  const Workjexi2& i2 = workjexi2;
  const double w = (std::log10(N) - std::log10(smax / 1000.0)) / (std::log10(smax) - std::log10(smax / 1000.0));
  int npart = std::max(static_cast<int>(static_cast<float>(i2.NPCMCMAX(j)) * static_cast<float>(std::max(w, 0.0))),
                       static_cast<int>(i2.NPCMCMIN(j)));
  if (workkini2.IPCMC_MODE == 2) npart = std::max(static_cast<int>(npart * workjexpc.SURFFRAC), 1);
  if (win_.pulse_mode != 0) npart = std::max(npart / std::max(win_.NP, 1), 1);
  if (npart < 1) return;
  // Each snapshot stands for its share of the window: the tallies are the
  // window's mean flux.
  const float WEIGHT = static_cast<float>(N / npart / (win_.pulse_mode != 0 ? std::max(win_.NP, 1) : 1));
  const double VTH0 = thermal_mean_speed(workcfgas.TSPEC(I, J, i), workjexr6.SPMASS(i));
  for (int n = 0; n < npart; ++n) {
    History h;
    h.j = j;
    h.i = i;
    h.WEIGHT = WEIGHT;
    counts.NL += 1;
    h.p.z = std::max((J - 1) * mesh_.DELZ + (0.5 - rnunf1(26)) * mesh_.DELZ, 0.0);
    const double r = I == 1 ? 0.5 * rnunf1(27) * mesh_.DELR
                            : std::max((I - 1) * mesh_.DELR + (0.5 - rnunf1(27)) * mesh_.DELR, 0.0);
    const double phi = kTwoPi * rnunf1(28);
    if (mesh_.IXZ == 1) {
      h.p.x = r;
      h.p.y = 0.0;
    } else {
      h.p.x = r * std::cos(phi);
      h.p.y = r * std::sin(phi);
    }
    double dx, dy, dz;
    drift_at(h.p, i, mesh_, dx, dy, dz);
    float V = static_cast<float>(VTH0);
    if (NEXO > 0) exotherm_speed(I, J, i, V, NEXO);
    // The thermal speed follows the Maxwell law of mean V.
    random_direction(h.p, dx, dy, dz, maxwell_speed(V, rnunf1(29)));
    const double q = rnunf1(32);
    if (!win_.on) {
      h.t = run_.RFFREQ > 0.0f ? q / run_.RFFREQ : 0.0;
    } else if (win_.pulse_mode == 0) {
      h.t = win_.T_start + q * (win_.T_end - win_.T_start);
    } else {
      h.t = win_.T_start + (q + l - 1) * win_.DTPOS;
    }
    follow(h);
  }
}

}  // namespace

const PcmcCounts& pcmc_last_counts() { return last_counts; }

void pcmcm(DensityCopyArray& DENS, int ICONTROL_CASE) {
  trace_call("pcmcm");
  const Workjexi2& i2 = workjexi2;
  PcmcRun& run = run_tables();
  valint2_pcmc(run);
  std::vector<int> flag(ISPECDIM, 0);
  for (int s = 1; s <= ISPECDIM; ++s) flag[s - 1] = workpcmc.IPCMC_HEAVY(s);
  sumcolf(flag.data(), 1, DENS);
  // The sputter tallies of this run (kept from IYIELD_STORE on).
  if (i2.ISPUTTER >= i2.ISPUTTER_START && i2.ISPUTTER >= i2.ITER && i2.ISPUT_PCMC == 1 &&
      (i2.ITER < i2.IYIELD_STORE || i2.IYIELD_STORE == 0)) {
    Worksputhits& sp = worksputhits;
    sp.SPUTESUM.fill(0.0f);
    sp.SPUTECNT.fill(0.0f);
    sp.SPUTYSUM.fill(0.0f);
    sp.SPUTYCNT.fill(0.0f);
  }
  calc_mat_area();
  // Without the velocity box its step limits never bind.
  if (i2.IPCMCVELO < 1)
    workjexpc.DRRPCMC_SH = workjexpc.DZZPCMC_SH = 1.0e30f;
  else
    valint_pcmcvelo();
  set_pcmc_sten(run);

  const RecordWindow win = record_window();
  Driver d(run, win);
  d.counts.min_moves = 999999999;
  for (int j = 1; j <= std::clamp(i2.IPCMCSPEC, 0, IPCMCDIM); ++j) {
    if (j == workkini2.IPCMC_EB_INDEX || j == workkini2.IPCMC_E_INDEX) continue;
    d.launch_species(j);
  }
  last_counts = d.counts;

  // I. Report, the wall values of the densities, the profile files.
  const long NL = std::max(d.counts.NL, 1L);
  const float D = static_cast<float>(d.counts.ND) / static_cast<float>(NL);
  if (D >= 0.01f) {
    std::vector<std::string> lines{""};
    lines.push_back(fformat("(5X,'PCMC: ITERATION=',I4)", i2.ITER));
    lines.push_back(fformat("(5X,'Average number moves/particle= ',I7,' (min,max=',I7,',',I7,')')",
                            static_cast<int>(static_cast<float>(d.counts.moves) / static_cast<float>(NL)),
                            static_cast<int>(d.counts.min_moves), static_cast<int>(d.counts.max_moves)));
    lines.push_back(fformat("(5X,'Deactivated ',I7,' (fraction ',1PE9.2,') of total ',I7,' (IPCMC_MAX_MOVESDIM=',I5,').')",
                            static_cast<int>(d.counts.ND), D, static_cast<int>(d.counts.NL), IPCMC_MAX_MOVESDIM));
    lines.push_back("");
    message(Sink::ReportFirst, lines);
  }
  // The distributions leave out what lies above their energy range: say so
  // when that is more than a percent of the hits.
  for (int k = 0; k < 2; ++k) {
    const double share = d.counts.above_weight[k] / std::max(d.counts.hit_weight[k], 1.0e-30);
    if (!(share >= 0.01)) continue;
    const float emax = k == 0 ? workjexpc.EMAXIPCMC : workjexpc.EMAXNPCMC;
    message(Sink::ReportFirst,
            {"", "", "***** WARNING *****",
             fformat("(5X,'PCMC: ITERATION=',I4,': ',F6.1,' % of the ',A,' reaching the statistics')", i2.ITER,
                     static_cast<float>(100.0 * share), k == 0 ? "ions" : "neutrals"),
             fformat("(5X,'materials came above ',A,' =',1PE10.3,' eV and are not in the distributions.')",
                     k == 0 ? "EMAXIPCMC" : "EMAXNPCMC", emax),
             "     Raise it to see their energies.", ""});
  }
  if (d.counts.no_sheath > 0)
    message(Sink::ReportFirst,
            {"", "", "***** WARNING *****",
             fformat("(5X,'PCMC: ITERATION=',I4,':',I8,' ions struck a statistics material where the')", i2.ITER,
                     static_cast<int>(d.counts.no_sheath)),
             "     sheath model has no wall point: they are tallied without the sheath's energy.", ""});
  for (int n = 1; n <= std::clamp(workjexi4.ISNUM, 0, ISPECDIM); ++n)
    for (int J = 1; J <= workjexi1.IZBINS; ++J)
      for (int I = 1; I <= workjexi1.IRBINS; ++I) DENS(I, J, n) *= static_cast<float>(workjexi1.IPLASMA(I, J));
  const int mode = workkini2.IPCMC_MODE;
  bool prof = false, zolt = false;
  if (mode == 1 || mode == 4 || workkini2.IPCMC_PROFW_ON == -1) {
    writeprof();
    prof = true;
  }
  if (mode == 3 || mode == 4 || workkini2.IPCMC_PROFW_ON == 1) {
    writezoltprof(ICONTROL_CASE);
    zolt = true;
  }
  (void)prof;
  (void)zolt;
  if (i2.IPCMCVELO > 0) writevelocity();
}

}  // namespace duvo
