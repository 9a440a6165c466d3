// The particle histories of the surface-cell model: launch at the top of
// the gas layer, flight with collisions against the neutral gas, reactions
// on the surface cell hit, and the return of gas products through the top.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "surf/surf_internal.h"
#include "rates/random_streams.h"
#include "workjexc1.h"
#include "workjexi1.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "worksurf.h"

namespace duvo {

namespace {

// Speed (cm/s) drawn for temperature t (K) and mass m (amu) from deviate u.
float thermal_speed(float u, double t, float m) {
  // The logarithm turns a uniform deviate into a speed: u near 1 gives almost 0 and u near 0 a
  // very large value, so u must be above 0. With u = 0.5, t = 300 and m = 40 the root is 3.224 and
  // the speed about 2.94e4 cm/s.
  return std::sqrt(-2.0f * std::log(u) * static_cast<float>(t) / m) * 9116.14f;
}

// A free path of mean lambda from deviate u; an infinite mean gives an
// infinite path.
double free_path(float lambda, float u) { return -static_cast<double>(lambda) * std::log(1.0 - u); }

// Brings v into [0, width).
double wrap_into(double v, double width) {
  // A value already inside is returned unchanged, without passing through the rounding below.
  if (v >= 0.0 && v < width) return v;
  // The floor also handles negative values: v = -0.3 with width 1 gives -0.3 + 1 = 0.7.
  double w = v - width * std::floor(v / width);
  if (!(w >= 0.0 && w < width)) w = 0.0;  // the rounding of a huge excursion
  return w;
}

// Flight steps of the current history (the bound that ends a particle flying
// parallel to the surface).
long history_steps = 0;

// Ends the history: the weights still on the stack are neither stuck nor
// returned; they are counted apart and the call reports them.
void cut_history() {
  // Emptying the stack ends the loop in run_histories, and clearing ICOLLIDE keeps that loop from
  // calling collided with no particle left.
  Worksurfi1& si = worksurfi1;
  for (int n = 1; n <= si.NPSTACK; ++n) worksurfrun.WCUT += worksurfd1.WTSTACK(n);
  si.NPSTACK = 0;
  si.ICOLLIDE = 0;
  ++worksurfrun.NCUTSHORT;
}

// An elastic collision of the top particle n with a neutral gas partner.
void scatter_on_gas(int n) {
  Worksurfi1& si = worksurfi1;
  Worksurfr1& sr = worksurfr1;
  Worksurfd1& sd = worksurfd1;
  auto& run = worksurfrun;
  const int nspec = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);
  // The partner is drawn by its share of the neutral density: shares of 0.7 and 0.3 with u = 0.8
  // pass over the first (0.7) and take the second (1.0). If rounding keeps the sum from exceeding
  // u, KCOLLIDE keeps the partner of an earlier collision.
  const float u = rnunf1(58);
  float sum = 0.0f;
  for (int k = 1; k <= nspec; ++k) {
    if (workjexi1.ICHARGE(k) != 0) continue;
    sum += sr.DENGASTOT > 0.0f ? sr.DENGAS(k) / sr.DENGASTOT : 0.0f;
    if (sum > u) {
      run.KCOLLIDE = k;
      break;
    }
  }
  // All five deviates are drawn before the early return, so these streams advance equally whether
  // or not a partner exists.
  const float r1 = rnunf1(54), r2 = rnunf1(60), r3 = rnunf1(57);
  const float r4 = rnunf1(64), r5 = rnunf1(59);
  if (run.KCOLLIDE < 1) return;  // no neutral partner in the gas
  const float mp = workjexr6.SPMASS(run.KCOLLIDE);
  const float vp = thermal_speed(r3, workjexr2.TGAS(si.IREGSURF), mp);
  // An arc cosine of 1 - 2r makes the cosine uniform over -1 to 1, hence an isotropic direction;
  // r1 = 0.25 gives a cosine of 0.5, or 60 degrees.
  const double thp = std::acos(1.0 - 2.0 * static_cast<double>(r1));
  const float php = 2.0f * sr.PISURF * r2;
  const double pv[3] = {vp * std::sin(thp) * std::cos(php), vp * std::sin(thp) * std::sin(php), vp * std::cos(thp)};
  // Points at the velocity components 4 to 6 of the stack entry, which must lie next to each other
  // in storage; writing v[c] changes the particle itself.
  double* v = &sd.PSTACK(4, n);
  // Partner mass times relative speed. It has to be taken before the loop below overwrites v.
  const double g = mp * std::sqrt((v[0] - pv[0]) * (v[0] - pv[0]) + (v[1] - pv[1]) * (v[1] - pv[1]) +
                                  (v[2] - pv[2]) * (v[2] - pv[2]));
  const float th = std::acos(1.0f - 2.0f * r4);
  const float ph = 2.0f * sr.PISURF * r5;
  const double nn[3] = {std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th)};
  const double m = sr.SPMASS(si.ISPSTACK(n));
  // The velocity of the centre of mass plus the particle's share of the relative speed in a random
  // direction, which conserves momentum and energy. With equal masses and a resting partner, a
  // speed of 2 becomes a centre velocity of 1 plus a unit vector times 1.
  for (int c = 0; c < 3; ++c) v[c] = (mp * pv[c] + g * nn[c] + m * v[c]) / (m + mp);
  sd.SPEEDSTACK(n) = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

}  // namespace

// Credits the top particle's weight to the pair of its own species and the species that started
// the history, then pops it. The stack must not be empty.
void escaped() {
  Worksurfi1& si = worksurfi1;
  const int n = si.NPSTACK;
  worksurfd1.WRETURN(si.ISPSTACK(n), si.ISPIN) += worksurfd1.WTSTACK(n);
  --si.NPSTACK;
}

// Starts a history with one particle at the top of the layer. Species are picked with equal chance
// and their fluxes enter through WTSPEC, so setup must have run. With NGASIN = 3 and u = 0.5 the
// running sum goes 0.333, 0.667 and the second eligible species is taken.
void new_particle() {
  Worksurfi1& si = worksurfi1;
  Worksurfr1& sr = worksurfr1;
  Worksurfd1& sd = worksurfd1;
  auto& run = worksurfrun;
  const float u = rnunf1(69);
  float sum = 0.0f;
  int chosen = 0;
  for (int i = 1; i <= si.NUMSPECS && chosen == 0; ++i) {
    if (si.IGASIN(i) != 1) continue;
    sum += 1.0f / static_cast<float>(si.NGASIN);
    if (sum > u) chosen = i;
  }
  // The rounded sum of the equal shares can end just below u; the species of the previous history
  // then stands in, or the last eligible one if there was none.
  if (chosen == 0) chosen = run.ILASTSPIN;
  if (chosen == 0)
    for (int i = 1; i <= si.NUMSPECS; ++i)
      if (si.IGASIN(i) == 1) chosen = i;
  const int i = chosen;
  run.ILASTSPIN = i;
  si.ISPIN = i;
  si.ISPSTACK(1) = i;
  si.NPSTACK = 1;
  sd.WTSTACK(1) = sd.WTSPEC(i);
  sd.WINCIDENT(i) += sd.WTSPEC(i);
  sd.PSTACK(1, 1) = sr.DISTX * rnunf1(61);
  sd.PSTACK(2, 1) = sr.DISTY * rnunf1(53);
  sd.PSTACK(3, 1) = sr.DISTZ;
  const float c1 = rnunf1(65), c2 = rnunf1(67), c3 = rnunf1(56);
  const float v = thermal_speed(c3, sd.TEMPSP(i), sr.SPMASS(i));
  const float th = std::acos(c1);
  const float ph = 2.0f * sr.PISURF * c2;
  sd.PSTACK(4, 1) = std::sin(th) * std::cos(ph) * v;
  sd.PSTACK(5, 1) = std::sin(th) * std::sin(ph) * v;
  // Negative z points to the surface, so subtracting the drift speeds the particle downwards. The
  // speed is computed afterwards and includes it.
  sd.PSTACK(6, 1) = static_cast<double>(-std::cos(th) * v) - sd.VDRIFT(i);
  const double vx = sd.PSTACK(4, 1), vy = sd.PSTACK(5, 1), vz = sd.PSTACK(6, 1);
  sd.SPEEDSTACK(1) = std::sqrt(vx * vx + vy * vy + vz * vz);
  sd.PATHSTACK(1) = free_path(sr.FREEPATH(i), rnunf1(52));
}

// Flies the top particle until it hits the surface (ICOLLIDE = 1, still on the stack), leaves
// through the top or is cut (ICOLLIDE = 0, already popped).
void move() {
  Worksurfi1& si = worksurfi1;
  Worksurfr1& sr = worksurfr1;
  Worksurfd1& sd = worksurfd1;
  si.ICOLLIDE = 0;
  const int n = si.NPSTACK;
  double& x = sd.PSTACK(1, n);
  double& y = sd.PSTACK(2, n);
  double& z = sd.PSTACK(3, n);
  const double& vx = sd.PSTACK(4, n);
  const double& vy = sd.PSTACK(5, n);
  const double& vz = sd.PSTACK(6, n);
  const double width_x = sr.DISTX, width_y = sr.DISTY, top = sr.DISTZ;
  for (;;) {
    const double rise = sd.PATHSTACK(n) * vz / (sd.SPEEDSTACK(n) + 1.0e-6);
    // A path without a vertical part (an infinite path straight along the
    // surface) stays in the layer: its height does not change.
    const float z_end = static_cast<float>(std::isnan(rise) ? z : z + rise);
    // If the free path ends below the surface, the landing point is found in one go: from z = 2
    // with vx = 1 and vz = -4, x moves by 0.5. z is changed last because x and y need the starting
    // height.
    if (z_end < 1.0e-14f) {
      x = wrap_into(x + vx * z / (std::abs(vz) + 1.0e-20), width_x);
      y = wrap_into(y + vy * z / (std::abs(vz) + 1.0e-20), width_y);
      z = std::max(static_cast<double>(z_end), 0.0);
      si.ICOLLIDE = 1;
      return;
    }
    if (z_end > sr.DISTZ) {
      escaped();
      return;
    }
    const double steps = sd.PATHSTACK(n) / sd.DSTEP;
    // The negated test also rejects an infinite or NaN step count, which must not reach the
    // conversion to long below.
    if (!(steps < static_cast<double>(kSurfStepBound - history_steps))) {
      cut_history();
      return;
    }
    const long nsteps = static_cast<long>(steps);
    const double dt = static_cast<float>(sd.DSTEP / (sd.SPEEDSTACK(n) + 1.0e-6));
    history_steps += nsteps + 1;
    // One step more than the whole number is flown, so a path of 2.5 DSTEP takes 3 steps. The
    // overshoot can cross either boundary, hence the tests inside the loop.
    for (long k = 0; k <= nsteps; ++k) {
      x += vx * dt;
      y += vy * dt;
      z += vz * dt;
      // One width is enough, because a step is no longer than the smallest cell side.
      if (x >= width_x) x -= width_x;
      if (x < 0.0) x += width_x;
      if (y >= width_y) y -= width_y;
      if (y < 0.0) y += width_y;
      if (z >= top) {
        escaped();
        return;
      }
      if (z < 1.0e-14) {
        si.ICOLLIDE = 1;
        return;
      }
    }
    // A charged particle keeps its velocity and only draws a new path; a neutral one is scattered
    // first.
    const int s = si.ISPPLASMA(si.ISPSTACK(n));
    if (workjexi1.ICHARGE(s) != 0) {
      sd.PATHSTACK(n) = free_path(sr.FREEPATH(si.ISPSTACK(n)), rnunf1(66));
    } else {
      scatter_on_gas(n);
      sd.PATHSTACK(n) = free_path(sr.FREEPATH(si.ISPSTACK(n)), rnunf1(51));
    }
  }
}

void collided() {
  Worksurfi1& si = worksurfi1;
  Worksurfr1& sr = worksurfr1;
  Worksurfd1& sd = worksurfd1;
  auto& run = worksurfrun;
  auto& cov = sd.COVERAGE;
  const int n = si.NPSTACK;
  const double x = sd.PSTACK(1, n), y = sd.PSTACK(2, n);
  // The clamp catches a coordinate that rounding has put exactly on the far edge.
  const int ix = std::clamp(static_cast<int>(x / sd.DXSURF) + 1, 1, si.ISXMAX);
  const int iy = std::clamp(static_cast<int>(y / sd.DYSURF) + 1, 1, si.ISYMAX);
  double cold[INUMSPECDIMA + 1];
  // Every reaction of this impact uses the coverages from before it, although the loop below
  // already changes the cell.
  for (int k = 0; k <= si.NUMSPECS; ++k) cold[k] = cov(ix, iy, k);
  const double w_in = sd.WTSTACK(n);
  const float w = static_cast<float>(w_in);
  const int i = si.ISPSTACK(n);
  // Popped only after its data are copied, since the first gas product reuses this slot.
  --si.NPSTACK;
  const int m = si.IMATSURF(ix, iy);
  double to_gas = 0.0;  // weight this impact sends back into the gas
  for (int l = 1; l <= si.NSRXGAS(i, m); ++l) {
    const int r = si.ISRXGAS(l, i, m);
    // q = 0 selects the uncovered fraction; otherwise it is the last surface species among the
    // reactants. With probability 0.5, weight 2 and coverage 0.25 the reacting amount is 0.25.
    int q = 0;
    if (si.ISRLEFT(r) > 1) {
      for (int s = 1; s <= si.ISRLEFT(r); ++s)
        if (si.ISPSURF(si.ISRSPEC(s, r)) == 1) {
          run.ILSPEC = s;
          q = si.ISRSPEC(s, r);
        }
    }
    const float amount = static_cast<float>(sr.PROBSRX(r) * w * cold[q]);
    // Products start at slot 6, after the five reactant slots, and ISRRIGHT is the last slot in
    // use.
    for (int s = 6; s <= si.ISRRIGHT(r); ++s) {
      const int p = si.ISRSPEC(s, r);
      const float ws = sr.COEFSRX(r, s) * amount;
      if (si.ISPSURF(p) == 1) {
        const double d = ws / sd.SITESCELL;
        cov(ix, iy, p) += d;
        cov(ix, iy, 0) -= d;
        continue;
      }
      if (si.NPSTACK >= NPSTACKDIM)
        stop_with_message(
            Sink::ReportOnly,
            {"", " ***** ERROR IN COLLIDED OF SURF *****", fformat("(5X,'TOO MANY PARTICLES  N=',I7)", NPSTACKDIM),
             "     SPECIES=" + std::string(worksurfc1.CSPECSURF(si.ISPIN).sub(1, 10)) + "     " +
                 std::string(worksurfc1.CSPECSURF(i).sub(1, 10)) + "     " +
                 std::string(worksurfc1.CSPECSURF(p).sub(1, 10)),
             "     (the particle stack of the surface-cell model holds NPSTACKDIM particles)"});
      to_gas += ws;
      const int t = ++si.NPSTACK;
      sd.WTSTACK(t) = ws;
      si.ISPSTACK(t) = p;
      // A product that no reaction takes as a gas reactant cannot react again, so it is returned
      // without a flight.
      if (si.IGASIN(p) == 0) {
        sd.WRETURN(p, si.ISPIN) += ws;
        --si.NPSTACK;
        continue;
      }
      const float a1 = rnunf1(55), a2 = rnunf1(68), a3 = rnunf1(63);
      const float v = thermal_speed(a3, sr.TEMPSURF, sr.SPMASS(p));
      sd.SPEEDSTACK(t) = v;
      sd.PSTACK(1, t) = static_cast<float>(x);
      sd.PSTACK(2, t) = static_cast<float>(y);
      sd.PSTACK(3, t) = 1.0e-14;
      // alpha is measured from the surface: a1 = 0 sends the particle straight up, a1 = 1 along
      // the surface.
      const float alpha = std::acos(a1 * a1);
      const float phi = 2.0f * sr.PISURF * a2;
      sd.PSTACK(4, t) = v * std::cos(alpha) * std::cos(phi);
      sd.PSTACK(5, t) = v * std::cos(alpha) * std::sin(phi);
      sd.PSTACK(6, t) = v * std::sin(alpha);
      sd.PATHSTACK(t) = free_path(sr.FREEPATH(p), rnunf1(70));
      const float climb = static_cast<float>(sd.PATHSTACK(t) * sd.PSTACK(6, t) / v);
      // A product whose first free path reaches the top is returned at once.
      if (climb >= sr.DISTZ) {
        sd.WRETURN(p, si.ISPIN) += ws;
        --si.NPSTACK;
      }
    }
    if (q > 0) {
      // The consumed species gives its sites back to the uncovered fraction, so the cell's sum is
      // kept.
      const double d = amount * sr.COEFSRX(r, run.ILSPEC) / sd.SITESCELL;
      cov(ix, iy, q) -= d;
      cov(ix, iy, 0) += d;
    }
  }
  // Becomes negative when an impact releases more than it brings: 1.0 in and 1.3 out adds -0.3.
  run.WSTUCK += w_in - to_gas;
}

void run_histories() {
  Worksurfi1& si = worksurfi1;
  if (si.NGASIN < 1 || !(worksurfd1.FLUXTOT > 0.0)) return;
  for (int h = 1; h <= si.NPART; ++h) {
    // The step budget is shared by all particles of one history, products included.
    history_steps = 0;
    new_particle();
    while (si.NPSTACK > 0) {
      move();
      if (si.ICOLLIDE == 1) collided();
    }
  }
}

void surftrack() {
  setup();
  run_histories();
}

}  // namespace duvo
