// The ion Monte Carlo driver: launch from the production and the gas
// inlets, flight through the fields, collisions with the background, wall
// hits (pumps, sticking, surface products, thermal re-emission), tallies.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "common/test_seams.h"
#include "heavy_mc/chargex.h"
#include "heavy_mc/collision_freq.h"
#include "heavy_mc/ivok.h"
#include "heavy_mc/kinematics.h"
#include "heavy_mc/location.h"
#include "potential_arrays.h"
#include "rates/random_streams.h"
#include "services/mesh_lookup.h"
#include "state_registry.h"
#include "vok/mesh_filters.h"
#include "workchem.h"
#include "workiivok.h"
#include "workjexc1.h"
#include "workcf.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workkinrates.h"
#include "workpcmc.h"
#include "worktarsel.h"

namespace duvo {

// Defined in ivok_setup.cpp. The declaration must stay outside the unnamed namespace below, or it
// would name a separate function local to this source and the link would fail.
void colf_ivok_with(const IvokNodeArray<float>* kept);

namespace {

constexpr double kTwoPiIvok = 2.0 * 3.141592653589793;

// Counts launches, not species: a particle that turns into another species by charge exchange or
// at a wall goes on as the same one and is not counted again.
long launched = 0;  // pseudo-particles of the last call
DUVO_STATE_RESET(ivok_launched, [] { launched = 0; })

// The material index of cell value `value` (0: none).
int material_index(int value) {
  // The first match wins. Callers must handle 0: wall() then uses a sticking probability of 0 and
  // no product list.
  for (int m = 1; m <= material_count(); ++m)
    if (workjexi3.IMATSA(m) == value) return m;
  return 0;
}

bool listed(const int* list, int n, int value) {
  for (int k = 0; k < n; ++k)
    if (list[k] == value) return true;
  return false;
}

// One pseudo-particle, followed to its end before the next is launched. s may change in flight, so
// anything that depends on the species has to be looked up again through s.
struct Particle {
  int s{};  // followed species
  PART p{};
  // t starts at a random point of the RF period, so it is a clock reading and not the time since
  // launch. tc, the moment of the next collision, is on the same clock.
  double t{}, tc{};
  // Share of the source carried by this particle, source divided by launch count. It stays
  // constant through the flight; the tallies multiply it by the time step.
  float w{};
  // Set on leaving a wall and cleared after one step; that step moves with the starting velocity
  // alone.
  bool free_step{};
};

// Launches and follows the particles. The run is held by reference: ivok_transport still raises
// SMAX after building the Mover, and launch_cell has to see those values, so the run must outlive
// this object.
class Mover {
 public:
  explicit Mover(const IvokRun& run) : run_(run), m_(heavy_mesh()) {}
  void launch_cell(int s, int I, int J);
  double inlet_source(int s, int I, int J, int& nb_I, int& nb_J) const;

 private:
  int plasma_species(int s) const { return workivokkin.IVOK_SPEC(s); }
  double radius(const PART& p) const { return m_.IXZ == 1 ? p.x : std::sqrt(p.x * p.x + p.y * p.y); }
  void new_collision_time(Particle& q) const;
  void fly(Particle& q);
  bool collide(Particle& q, int IN, int JN);            // false: the particle ends
  bool wall(Particle& q, int IC, int JC, const PART& before, double dt);  // false: removed
  void set_position(PART& p, double r, double z, double phi) const {
    p.x = m_.IXZ == 1 ? r : r * std::cos(phi);
    p.y = m_.IXZ == 1 ? 0.0 : r * std::sin(phi);
    p.z = z;
  }

  const IvokRun& run_;
  HeavyMesh m_;
};

void Mover::new_collision_time(Particle& q) const {
  const double tau = workpcmcfreq.TAUCOL(plasma_species(q.s));
  const double u = rnunf1(133);
  // u = 0.5 gives 0.69 tau. The 1e-35 keeps the logarithm finite at u = 0, which caps the wait
  // near 81 tau. An unusable tau gives infinity, and the other step limits then rule.
  q.tc = std::isfinite(tau) && tau > 0.0 ? q.t - std::log(u + 1.0e-35) * tau : std::numeric_limits<double>::infinity();
}

// Inlet source F (particles/s) of neutral species s in inlet cell (I, J):
// the fluid flux through the face shared with its first plasma neighbour.
double Mover::inlet_source(int s, int I, int J, int& nb_I, int& nb_J) const {
  const int i = plasma_species(s);
  nb_I = nb_J = 0;
  if (i < 1 || workjexi1.ICHARGE(i) != 0) return 0.0;
  const auto& IM = workjexi3.IMESHM;  // the cell map (cell_material)
  if (!listed(run_.INLETS, run_.NINLETS, IM(I, J))) return 0.0;
  // The order decides which face is used when the inlet cell touches plasma on several sides:
  // smaller I, smaller J, larger I, larger J. The first plasma neighbour takes it all.
  const int nb[4][2] = {{I - 1, J}, {I, J - 1}, {I + 1, J}, {I, J + 1}};
  for (const auto& n : nb) {
    if (n[0] < 1 || n[0] > m_.IRBINS || n[1] < 1 || n[1] > m_.IZBINS || IM(n[0], n[1]) != 0) continue;
    nb_I = n[0];
    nb_J = n[1];
    const bool radial = n[1] == J;
    // A face flux is stored under the lower index of the two cells it separates. For an inlet at I
    // = 5 with plasma at 4 the value is FLUXR(4, J).
    const auto& FL = radial ? workfluidcircuit.FLUXR : workfluidcircuit.FLUXZ;
    const double G = radial ? FL(std::min(I, n[0]), J, i) : FL(I, std::min(J, n[1]), i);
    const double area = m_.IXZ == 1 ? m_.DELZ * workjexr2.DEPTH : kTwoPiIvok * I * m_.DELR * m_.DELZ;
    // The sign of the flux is dropped here; launch_cell takes the direction from the side on which
    // the neighbour lies.
    return std::abs(G) * area;
  }
  return 0.0;
}

// Launch count of a source N on the logarithmic scale over three decades
// below the largest source.
int launch_count(double N, double smax, int nmax, int nmin) {
  // The fraction is 1 at smax, 2/3 at smax/10 and 0 at smax/1000. With nmax = 100, a source of
  // smax/10 gets 66 particles.
  double f = smax > 0.0 && N > 0.0
                 ? (std::log10(N) - std::log10(smax / 1000.0)) / (std::log10(smax) - std::log10(smax / 1000.0))
                 : 0.0;
  // Sources more than three decades below the largest would give a negative fraction; they fall
  // back to nmin, as does a source or smax that is not positive.
  f = std::max(f, 0.0);
  return std::max(nmin, static_cast<int>(nmax * f));
}

// A cell launches either from its inlet face or from its volume source, not both. Weights are
// source over count, so the number of particles changes the statistics but not the total source.
void Mover::launch_cell(int s, int I, int J) {
  const int i = plasma_species(s);
  if (i < 1) return;
  const double M = workjexr6.SPMASS(i);
  const int nmin = workiivok2.NMIN_IVOK(s);
  // a. Inlet face.
  int nI = 0, nJ = 0;
  const double F = inlet_source(s, I, J, nI, nJ);
  if (F != 0.0) {
    // The count also divides the weight below, so a count under 1 has to leave first.
    const int N = launch_count(F, run_.SMAX(s), workiivok2.NNOZMAX_IVOK, nmin);
    if (N < 1) return;
    const bool radial = nJ == J;
    // Undoes the multiplication by area in inlet_source to get the flux magnitude back. The two
    // area expressions must be changed together.
    const double G = F / (m_.IXZ == 1 ? m_.DELZ * workjexr2.DEPTH : kTwoPiIvok * I * m_.DELR * m_.DELZ);
    const int reg = std::clamp(workjexi1.IREGION(nI, nJ), 1, IREGIONDIM);
    // Density of the species from the pressure, mole fraction and gas temperature of the
    // neighbour's region. The floor of 1 on the temperature avoids a division by zero.
    const double nfill = 9.654e18 * workjexr2.PRES(reg) * workkind1.XMOLEREG(i, reg) / std::max(workjexr2.TGAS(reg), 1.0f);
    const double c = nfill > 0.0 ? G / (2.0 * nfill) : 0.0;
    // Points from the inlet cell to the plasma neighbour. As cos(a) is not negative, the component
    // normal to the face cannot point back into the inlet.
    const double sgn = radial ? (nI > I ? 1.0 : -1.0) : (nJ > J ? 1.0 : -1.0);
    for (int n = 0; n < N; ++n) {
      Particle q;
      q.s = s;
      q.w = static_cast<float>(F / N);
      const double phi = kTwoPiIvok * rnunf1(128);
      const double u = rnunf1(126);
      double r, z;
      if (radial) {
        r = (nI > I ? I : I - 1) * m_.DELR;
        z = (J - 1 + u) * m_.DELZ;
      } else {
        z = (nJ > J ? J : J - 1) * m_.DELZ;
        r = (I - 1 + u) * m_.DELR;
      }
      set_position(q.p, r, z, phi);
      const double u131 = rnunf1(131);
      double a = std::asin(std::sqrt(u131));
      if (2.0 * u131 - 1.0 < 0.0) a = -a;
      const double cp = m_.IXZ == 1 ? 1.0 : std::cos(phi), sp = m_.IXZ == 1 ? 0.0 : std::sin(phi);
      if (radial) {
        q.p.vx = sgn * c * std::cos(a) * cp;
        q.p.vy = sgn * c * std::cos(a) * sp;
        q.p.vz = c * std::sin(a);
      } else {
        q.p.vx = c * std::sin(a) * cp;
        q.p.vy = c * std::sin(a) * sp;
        q.p.vz = sgn * c * std::cos(a);
      }
      // A random start within the period spreads the launches over all RF phases.
      q.t = run_.FREQ1 > 0.0f ? rnunf1(132) / run_.FREQ1 : 0.0;
      new_collision_time(q);
      ++launched;
      fly(q);
    }
    return;
  }
  // b. Volume source.
  const double src = workkinrates.SRC(I, J, i);
  // Written as a negation so that a NaN source is rejected together with zero and negative ones.
  if (!(src > 0.0)) return;
  int NEXO = 0;
  exotherm_facs2(i, NEXO, I, J);
  const double S = workjexr2.VOLC(I, J) * src;
  const int N = launch_count(S, run_.SMAX(s), workiivok2.NMAX_IVOK(s), nmin);
  if (N < 1) return;
  // c. Speed scale and drift of the launch.
  const bool charged = workjexi1.ICHARGE(i) != 0;
  // TBIRTH_IVOK is the rate-weighted temperature of the neutral reactants that form the ion, so
  // calct_ivok has to run before any launch.
  const double T = charged ? workiivok4.TBIRTH_IVOK(I, J, s) : workcfgas.TSPEC(I, J, i);
  const float scale = static_cast<float>(thermal_mean_speed(std::max(T, 0.0), M));
  const auto& D = workjexr1.DENS;
  // Drift is the face flux over the mean density of the two cells sharing the face. A flux of 1e15
  // between densities 1e12 and 3e12 gives 2e15 / 4e12 = 500. Two empty cells give no drift.
  const double dr = D(I, J, i) + D(std::min(I + 1, IMESHRDIM), J, i), dz = D(I, J, i) + D(I, std::min(J + 1, IMESHZDIM), i);
  const double ur = dr != 0.0 ? 2.0 * workfluidcircuit.FLUXR(I, J, i) / dr : 0.0;
  const double uz = dz != 0.0 ? 2.0 * workfluidcircuit.FLUXZ(I, J, i) / dz : 0.0;
  for (int n = 0; n < N; ++n) {
    Particle q;
    q.s = s;
    q.w = static_cast<float>(S / N);
    const double z = (J - 1 + rnunf1(126)) * m_.DELZ;
    const double r = (I - 1 + rnunf1(127)) * m_.DELR;
    const double phi = kTwoPiIvok * rnunf1(128);
    set_position(q.p, r, z, phi);
    // Restarted from the thermal scale for each particle, so that a speed set by exotherm_speed
    // does not carry over to the next one.
    float V = scale;
    if (NEXO > 0) exotherm_speed(I, J, i, V, NEXO);
    // The thermal speed follows the Maxwell law of mean V.
    const double c = maxwell_speed(V, rnunf1(129));
    // Isotropic direction: the sine of th, not th itself, is uniform between -1 and 1. A draw of
    // 0.75 gives sin(th) = 0.5, or 30 degrees.
    const double psi = kTwoPiIvok * rnunf1(130), th = std::asin(2.0 * rnunf1(131) - 1.0);
    const double cp = m_.IXZ == 1 ? 1.0 : std::cos(phi), sp = m_.IXZ == 1 ? 0.0 : std::sin(phi);
    q.p.vx = ur * cp + c * std::cos(th) * std::cos(psi);
    q.p.vy = ur * sp + c * std::cos(th) * std::sin(psi);
    q.p.vz = uz + c * std::sin(th);
    q.t = run_.FREQ1 > 0.0f ? rnunf1(132) / run_.FREQ1 : 0.0;
    new_collision_time(q);
    ++launched;
    fly(q);
  }
}

// Each pass makes one step and then handles one outcome: time limit, wall, collision or plain
// flight. wall() and collide() return false when the particle ends.
void Mover::fly(Particle& q) {
  const double DELR = m_.DELR, DELZ = m_.DELZ;
  const auto& IM = workjexi3.IMESHM;  // the cell map (cell_material)
  const float DTMIN = workiivok1.DTMIN_IVOK;
  for (;;) {
    // a. Where the particle is.
    double r = radius(q.p);
    // Two index systems are needed: the node n serves the step factors, magnetic field, rates and
    // tallies, the cell c the electric field and the material map.
    MeshIndex n = nodemesh(r, q.p.z, m_), c = matmesh(r, q.p.z, m_);
    // On the axis the small term turns 0/0 into 0, so both cosine and sine vanish and no radial
    // force acts there.
    const double sphi = m_.IXZ == 1 ? 0.0 : q.p.y / (r + 1.0e-30), cphi = m_.IXZ == 1 ? 1.0 : q.p.x / (r + 1.0e-30);
    // Read again on each pass, because a wall hit or charge exchange may have changed q.s.
    const int i = plasma_species(q.s);
    const bool charged = workjexi1.ICHARGE(i) != 0;
    // b. Step.
    const double dt1 = std::max(static_cast<double>(DTMIN), 1.0000001 * (q.tc - q.t));
    // Time to cross the fraction CFAC of a cell: DELR = 0.5, CFAC = 0.2 and a speed of 1e5 give
    // 1e-6. The added 1.0 guards a particle at rest.
    const double dtr = DELR * run_.CFAC(q.s) / (std::sqrt(q.p.vx * q.p.vx + q.p.vy * q.p.vy) + 1.0);
    const double dtz = DELZ * run_.CFAC(q.s) / (std::abs(q.p.vz) + 1.0);
    double dt;
    if (!charged) {
      dt = std::max(static_cast<double>(DTMIN), std::min({dt1, dtr, dtz}));
    } else {
      // 1 in the open plasma, 0.02 at and beside the chosen materials, 0.05 one ring further. It
      // shortens the cell-crossing limits but not the time to the collision.
      const double g = run_.DTFAC(n.I, n.J);
      dt = std::min({dt1, g * dtr, g * dtz});
      if (g < 0.9 && run_.RFBIAS == 1) dt = std::min(dt, run_.DTPH);
      // Applied last, so DTMIN wins over every other limit and the flight cannot stall on
      // vanishing steps.
      dt = std::max(dt, static_cast<double>(DTMIN));
    }
    // c. Acceleration.
    double ax = 0.0, ay = 0.0, az = 0.0;
    if (charged) {
      if (workjexi2.IBFIELD > 0) {
        // The radial and azimuthal components are turned to x and y at the particle's angle. QB
        // already holds charge over mass, so the cross product below is an acceleration.
        const double br = worktarselr1.BRS(n.I, n.J), bt = workjexr2.BT(n.I, n.J), bz = worktarselr1.BZS(n.I, n.J);
        const double Bx = (br * cphi - bt * sphi) * run_.QB(q.s), By = (br * sphi + bt * cphi) * run_.QB(q.s),
                     Bz = bz * run_.QB(q.s);
        ax = q.p.vy * Bz - q.p.vz * By;
        ay = q.p.vz * Bx - q.p.vx * Bz;
        az = q.p.vx * By - q.p.vy * Bx;
      }
      double Er, Ez;
      if (run_.RFBIAS == 1) {
        const int NPH = std::clamp(workjexi2.ITRF, 1, ITDIM - 2);
        // TRF is not zero here, since valint2_ivok clears RFBIAS when there is no frequency.
        const double ph = std::fmod(q.t, run_.TRF);
        // With ten phases and ph = 0.37 TRF, k is 4 and f is 0.7: 0.3 of field 4 plus 0.7 of field
        // 5. The factor just below 1 and the min keep the period's end in the last bin.
        const int k = std::min(static_cast<int>(0.9999999 * ph / run_.DTPH) + 1, NPH);
        // The period closes on itself, so the last phase is interpolated towards the first.
        const int k2 = k == NPH ? 1 : k + 1;
        const double f = std::clamp((ph - (k - 1) * run_.DTPH) / run_.DTPH, 0.0, 1.0);
        const auto& ER = workcffields.ERPHASE;
        const auto& EZ = workcffields.EZPHASE;
        Er = (1.0 - f) * ER(c.I, c.J, k) + f * ER(c.I, c.J, k2);
        Ez = (1.0 - f) * EZ(c.I, c.J, k) + f * EZ(c.I, c.J, k2);
      } else {
        Er = workpotential.EFR(c.I, c.J);
        Ez = workpotential.EFZ(c.I, c.J);
      }
      ax += run_.QE(q.s) * Er * cphi;
      ay += run_.QE(q.s) * Er * sphi;
      az += run_.QE(q.s) * Ez;
    }
    // d, e. Advance.
    const PART before = q.p;
    const double vx1 = q.p.vx + ax * dt, vy1 = q.p.vy + ay * dt, vz1 = q.p.vz + az * dt;
    // Just after a wall the new position ignores the acceleration; otherwise a strong field could
    // pull the particle back into the wall within this step. The velocity still takes the full
    // change.
    if (q.free_step) {
      q.p.x += q.p.vx * dt;
      q.p.y += q.p.vy * dt;
      q.p.z += q.p.vz * dt;
    } else {
      // The mean of old and new velocity is exact for a constant acceleration: v dt + a dt² / 2.
      q.p.x += 0.5 * dt * (q.p.vx + vx1);
      q.p.y += 0.5 * dt * (q.p.vy + vy1);
      q.p.z += 0.5 * dt * (q.p.vz + vz1);
    }
    q.p.vx = vx1;
    q.p.vy = vy1;
    q.p.vz = vz1;
    q.t += dt;
    q.free_step = false;
    // f. The longest flight.
    if (q.t > workiivok1.TIMEMAX_IVOK) {
      fluxstatsi(n.I, n.J, q.s, q.w, q.p, dt);
      return;
    }
    // g. A wall.
    r = radius(q.p);
    // The indices from the top of the loop belong to the old position; the wall test, the tally
    // and the collision need those of the new one.
    n = nodemesh(r, q.p.z, m_);
    c = matmesh(r, q.p.z, m_);
    if (IM(c.I, c.J) != 0) {
      // wall() tallies the particles it re-emits, so continuing here avoids counting the step
      // twice.
      if (!wall(q, c.I, c.J, before, dt)) return;
      continue;
    }
    // h. A collision, or the tally of the step.
    if (q.t >= q.tc) {
      // Tallied before collide(), which may change the species and the velocity that this step was
      // flown with.
      fluxstatsi(n.I, n.J, q.s, q.w, q.p, dt);
      if (!collide(q, n.I, n.J)) return;
      continue;
    }
    fluxstatsi(n.I, n.J, q.s, q.w, q.p, dt);
  }
}

bool Mover::collide(Particle& q, int IN, int JN) {
  const Workpcmcfreq& f = workpcmcfreq;
  const int i = plasma_species(q.s);
  const double nuL = f.RATEL(IN, JN, i), nuCX = f.RATECX(IN, JN, i), nuE = f.RATES(IN, JN, i);
  const double nu = nuL + nuE;
  if (nu == 0.0) {
    new_collision_time(q);
    return true;
  }
  // This single draw is compared with each threshold below, so the order of the tests is part of
  // the sampling.
  const double u = rnunf1(135);
  const int cx = workivokkin.IVOK_CXPART(q.s);
  // Only the species number changes; velocity and weight are kept. The collision time is drawn
  // afterwards because the partner has its own tau.
  if (cx != 0 && u < nuCX / nu) {
    q.s = cx;
    new_collision_time(q);
    return true;
  }
  if (u < nuL / nu) return false;
  const double Ti = workcfgas.TSPEC(IN, JN, i);
  const double Mi = workjexr6.SPMASS(i);
  const int reg = std::clamp(workjexi1.IREGION(IN, JN), 1, IREGIONDIM);
  // Running sum to pick the partner. With nuL = 2, nuE = 8 and u = 0.5, partners adding 2 and 4
  // give sums 4 and 8; the second is the first to reach 5 and is chosen.
  double sum = nuL;
  for (int k = 1; k <= species_count(); ++k) {
    // The energy argument is floored at 0.015, which takes effect below about 180 K. A result of
    // zero means no special value, and the regional table is used instead.
    float sigma = special_heavy_crossx(std::max(8.33e-5f * static_cast<float>(Ti), 0.015f), workjexc1.SPNAME(i),
                                       workjexc1.SPNAME(k));
    if (sigma == 0.0f) sigma = workchemr1.SIGPAIR(reg, i, k);
    const double Mk = workjexr6.SPMASS(k);
    const double mu = Mi * Mk / (Mi + Mk);
    // Skips a pair with a zero mass, which would otherwise divide by zero in the square root
    // below; a NaN fails the test too.
    if (!(mu > 0.0)) continue;
    sum += sigma * 14506.0 * workjexr1.DENS(IN, JN, k) * std::sqrt(Ti / mu);
    if (sum / nu >= u) {
      scatter(i, k, IN, JN, q.p, 2);
      new_collision_time(q);
      return true;
    }
  }
  return false;
}

bool Mover::wall(Particle& q, int IC, int JC, const PART& before, double dt) {
  const int value = cell_material(IC, JC);
  int i = plasma_species(q.s);
  // a. Pumps return a share of what reaches them.
  if (listed(run_.PUMPS, run_.NPUMPS, value)) {
    // DPUMPPROB_IVOK is the share returned: at 0.1 about nine in ten particles end here.
    if (rnunf1(136) > workiivok4.DPUMPPROB_IVOK) return false;
    // A returned ion leaves as its charge-exchange partner when it has one, otherwise unchanged.
    if (workjexi1.ICHARGE(i) != 0 && workivokkin.IVOK_CXPART(q.s) != 0) q.s = workivokkin.IVOK_CXPART(q.s);
  } else {
    // b, c. Sticking and surface products.
    const int k = material_index(value);
    // One draw splits three ways. With STICKMIN_IVOK = 0.01 and P = 0.5, 1 % are removed, 49 % go
    // to the product list and 50 % leave as the same species.
    const double u = rnunf1(138);
    if (u < workiivok1.STICKMIN_IVOK) return false;
    const double P = k >= 1 ? workjexr6.STICK(i, k) : 0.0;
    if (u <= P) {
      const double u2 = rnunf1(139);
      const int nret = k >= 1 ? std::clamp(workjexi5.NRETURN(i, k), 0, IRETMAXDIM) : 0;
      double total = 0.0;
      // Only the ratios of the fractions count. Fractions 0.2 and 0.6 give cumulative shares 0.25
      // and 1, so u2 = 0.5 picks the second product.
      for (int n = 1; n <= nret; ++n) total += workjexr6.FRACRET(i, k, n);
      int product = 0;
      double cum = 0.0;
      for (int n = 1; n <= nret && total > 0.0; ++n) {
        cum += workjexr6.FRACRET(i, k, n);
        if (cum / total >= u2) {
          product = workjexi4.IRETURN(i, k, n);
          break;
        }
      }
      // A product this Monte Carlo does not follow, or none at all, ends the particle.
      if (product < 1 || product > ISPECDIM || workivokkin.IS_IVOK(product) != 1) return false;
      q.s = workivokkin.IVOK_INDEX(product);
    }
  }
  // d. Thermal re-emission through the face towards the first plasma
  // neighbour, with the speeds of the particles that leave a wall.
  i = plasma_species(q.s);
  const double phi_e = kTwoPiIvok * rnunf1(140);
  const double th = std::acos(std::sqrt(1.0 - rnunf1(137)));
  const double sg = rnunf1(143) <= 0.5 ? 1.0 : -1.0;
  const double TG = workchemd3.TGASN(IC, JC);
  const double c = flux_maxwell_speed(thermal_mean_speed(std::max(TG, 0.0), workjexr6.SPMASS(i)), rnunf1(129));
  const auto& IM = workjexi3.IMESHM;  // the cell map (cell_material)
  auto plasma = [&](int a, int b) { return IM(a, b) == 0; };
  const double r_now = radius(q.p);
  const double az = m_.IXZ == 1 ? 0.0 : std::atan2(q.p.y, q.p.x);
  (void)r_now;
  const double ct = std::cos(th), st = std::sin(th);
  // Same neighbour order as in inlet_source. The index test comes first so that the map is not
  // read beyond the mesh edge.
  if (IC != 1 && plasma(IC - 1, JC)) {
    // The particle restarts at azimuth zero, where x is the radius, so a negative vx moves it
    // inwards off the wall. Axial symmetry makes the azimuth immaterial.
    q.p = PART{(IC - 1) * m_.DELR, 0.0, (JC - 1 + rnunf1(141)) * m_.DELZ, -std::abs(c * std::cos(phi_e) * ct),
               c * ct * std::sin(phi_e), sg * c * st};
  } else if (JC != 1 && plasma(IC, JC - 1)) {
    set_position(q.p, (IC - 1 + rnunf1(142)) * m_.DELR, (JC - 1) * m_.DELZ, az);
    q.p.vx = c * std::cos(phi_e) * ct;
    q.p.vy = c * ct * std::sin(phi_e);
    q.p.vz = -c * st;
  } else if (IC != m_.IRBINS && plasma(IC + 1, JC)) {
    q.p = PART{IC * m_.DELR, 0.0, (JC - 1 + rnunf1(141)) * m_.DELZ, std::abs(c * std::cos(phi_e) * ct),
               c * ct * std::sin(phi_e), sg * c * st};
  } else if (JC != m_.IZBINS && plasma(IC, JC + 1)) {
    set_position(q.p, (IC - 1 + rnunf1(142)) * m_.DELR, JC * m_.DELZ, az);
    q.p.vx = c * std::cos(phi_e) * ct;
    q.p.vy = c * ct * std::sin(phi_e);
    q.p.vz = c * st;
  } else {
    // No plasma beside the wall cell: go back to the start of the step and reverse the direction,
    // with the speed rescaled to c. The 1.0 guards a particle at rest.
    const double v = std::sqrt(before.vx * before.vx + before.vy * before.vy + before.vz * before.vz);
    q.p = before;
    q.p.vx = -q.p.vx * c / (v + 1.0);
    q.p.vy = -q.p.vy * c / (v + 1.0);
    q.p.vz = -q.p.vz * c / (v + 1.0);
  }
  const double r = radius(q.p);
  const MeshIndex n = nodemesh(r, q.p.z, m_);
  // Must be set before returning to fly(), which uses it for the next step. The tally that follows
  // already counts the particle as its new species.
  q.free_step = true;
  fluxstatsi(n.I, n.J, q.s, q.w, q.p, dt);
  new_collision_time(q);
  return true;
}

}  // namespace

long ivok_launched() { return launched; }

void ivok_transport(DensityCopyArray& DENS) {
  trace_call("ivok_transport");
  Workiivok4& res = workiivok4;
  Workivokkin& k = workivokkin;
  const Workiivok2& o = workiivok2;
  const int NS = ivok_species(), NE = ivok_bins();
  const int IRB = std::clamp(workjexi1.IRBINS, 0, IMESHRDIM), IZB = std::clamp(workjexi1.IZBINS, 0, IMESHZDIM);
  // 1. Tallies: the distributions accumulate and the densities are averaged
  // from IVOK_AVE on.
  const bool averaging = o.IVOK_AVE != 0 && workjexi2.ITER >= o.IVOK_AVE;
  // Sizes the tallies before any particle flies. While averaging with unchanged dimensions the old
  // sums are kept and added to; otherwise they restart from zero.
  size_ivok_distributions(NE, NS, averaging);
  static IvokNodeArray<float> kept;
  for (int s = 1; s <= NS; ++s)
    for (int J = 1; J <= IZB; ++J)
      for (int I = 1; I <= IRB; ++I) {
        // Saved before the clearing below, as colf_ivok_with later averages the new density half
        // and half with it.
        if (averaging) kept(I, J, s) = res.DENS_IVOK(I, J, s);
        // During the flights this array collects weight times time; colf_ivok_with divides it by
        // the cell volume.
        res.DENS_IVOK(I, J, s) = 0.0f;
      }
  // 2. Set-up; the charge-exchange partners before the frequencies that
  // read them.
  IvokRun run;
  // Has to precede valint2_ivok, which reads the species numbers, material list and production set
  // here.
  valint1_ivok(run);
  // Bin widths for ions and neutrals, needed by fluxstatsi: a range of 100 over 200 bins gives
  // 0.5.
  k.DEI_IVOK = NE > 0 ? workiivok1.EMAXI_IVOK / static_cast<float>(NE) : 0.0f;
  k.DEN_IVOK = NE > 0 ? workiivok1.EMAXN_IVOK / static_cast<float>(NE) : 0.0f;
  valint2_ivok(run);
  // The resonant charge-exchange records come from the kinetics set-up; a
  // run without the kinetics builds them here (they do not change).
  if (workjexi2.IKINETICS != 1) ch_x_rec();
  chargexi();
  std::vector<int> flag(ISPECDIM, 0);
  for (int i = 1; i <= ISPECDIM; ++i) flag[i - 1] = k.IS_IVOK(i);
  sumcolf(flag.data(), 2, DENS);
  calct_ivok();
  // 3-7. Launch and follow.
  launched = 0;
  Mover mover(run);
  for (int s = 1; s <= NS; ++s)
    for (int J = 1; J <= IZB; ++J)
      for (int I = 1; I <= IRB; ++I) {
        int a, b;
        // SMAX so far holds volume sources only. All inlets must be included before the first
        // launch, since launch_count scales against the largest source. a and b are not used here.
        run.SMAX(s) = std::max(run.SMAX(s), mover.inlet_source(s, I, J, a, b));
      }
  for (int s = 1; s <= NS; ++s) {
    const int i = k.IVOK_SPEC(s);
    if (i < 1) continue;
    exotherm_facs1(i);
    for (int J = 1; J <= IZB; ++J)
      for (int I = 1; I <= IRB; ++I) mover.launch_cell(s, I, J);
  }
  // 10. The moments.
  colf_ivok_with(averaging ? &kept : nullptr);
  // 11. Smoothed temperatures (the gas temperature outside the plasma) and
  // rate coefficients.
  static FArray<float, 0, IMESHRDIM, 0, IMESHZDIM, 1, 1> slab;
  for (int s = 1; s <= NS; ++s) {
    smooth2d(res.TEMP_IVOK, s, IRB, IZB, 2, 2);
    // Done after the smoothing, so that the gas temperature is written unblended. Dividing by
    // 11594.2 turns kelvin into electronvolts.
    for (int J = 1; J <= IZB; ++J)
      for (int I = 1; I <= IRB; ++I)
        if (workjexi1.IPLASMA(I, J) == 0) res.TEMP_IVOK(I, J, s) = static_cast<float>(workchemd3.TGASN(I, J) / 11594.2);
    for (int n = 1; n <= species_count(); ++n) {
      // COLR_IVOK has one index more than smooth2d is given, so each species pair is copied to the
      // slab, smoothed and copied back.
      for (int J = 0; J <= IMESHZDIM; ++J)
        for (int I = 0; I <= IMESHRDIM; ++I) slab(I, J, 1) = res.COLR_IVOK(I, J, s, n);
      smooth2d(slab, 1, IRB, IZB, 2, 2);
      for (int J = 0; J <= IMESHZDIM; ++J)
        for (int I = 0; I <= IMESHRDIM; ++I) res.COLR_IVOK(I, J, s, n) = slab(I, J, 1);
    }
  }
  // 12. No density outside the plasma.
  const Workjexi2& i2 = workjexi2;
  // Runs over all species, not just the followed ones; IPLASMA serves as the factor, and its zeros
  // clear the density.
  for (int n = 1; n <= species_count(); ++n)
    for (int J = i2.IZMIN; J <= i2.IZMAX; ++J)
      for (int I = i2.IRMIN; I <= i2.IRMAX; ++I) DENS(I, J, n) *= static_cast<float>(workjexi1.IPLASMA(I, J));
  // The fluid's momentum and temperature updates read TEMP_IVOK and
  // COLR_IVOK from now on.
  k.IVOK_RESULTS = 1;
}

}  // namespace duvo
