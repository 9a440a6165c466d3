// The unresolved sheath in front of a statistics surface.
#include "heavy_mc/sheath.h"

#include <algorithm>
#include <cmath>

#include "services/electron_species.h"
#include "workjexi1.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workvok.h"

namespace duvo {

namespace {

// One step of at most dt through the zone of width D in front of the
// surface: the ion is at s (distance travelled into the zone) with speed u
// toward the surface; the sheath of the step fills the last `thk` of the zone
// with the uniform acceleration a (cm/s^2). The motion is integrated exactly:
// a drift up to the sheath edge, then uniform acceleration. Returns the time
// used, less than dt when the ion reaches the surface within the step.
double sheath_step(double& s, double& u, double dt, double D, double thk, double a) {
  double used = 0.0;
  const double edge = thk > 0.0 ? D - thk : D;
  if (s < edge) {
    if (!(u > 0.0)) return dt;  // no speed toward the surface: it waits
    const double t1 = (edge - s) / u;
    if (t1 >= dt) {
      s += u * dt;
      return dt;
    }
    s = edge;
    used = t1;
  }
  if (!(thk > 0.0)) return used;  // reached the surface drifting
  const double left = dt - used, d = D - s;
  const double disc = u * u + 2.0 * a * d;
  if (disc >= 0.0) {
    const double root = std::sqrt(disc);
    if (u + root > 0.0) {
      const double tau = 2.0 * d / (u + root);  // u tau + a tau^2 / 2 = d
      if (tau <= left) {
        s = D;
        u = root;
        return used + tau;
      }
    }
  }
  s += u * left + 0.5 * a * left * left;
  u += a * left;
  return dt;
}

}  // namespace

void sheath_pcmc(double& T, double PERIOD, double DTPH, PART& p, int Z, double M, double& R, int& IR,
                 const SheathPoint& sh, float SHMAX, bool rf_sheath, double DELR) {
  double u = -p.vz;  // speed into the sheath
  const double qm = 9.580838e11 * Z / M;
  double s = 0.0;
  const int steps = 100 * std::max(sh.ITRF, 1);
  // The zone the ion crosses: the largest sheath over the run's wafer
  // (SHMAX), and never less than the sheath of this point, so that an ion
  // always falls through the whole of the sheath it meets.
  double D = SHMAX;
  auto advance = [&](double dt, double thk, double V) {
    const double a = thk > 0.0 ? qm * V / thk : 0.0;
    const double t = sheath_step(s, u, dt, D, thk, a);
    p.x += p.vx * t;
    p.y += p.vy * t;
    T += t;
  };
  if (rf_sheath && sh.ITRF >= 1) {
    for (int k = 1; k <= sh.ITRF; ++k) D = std::max(D, static_cast<double>(sh.SHTHK[k - 1]));
    int k = static_cast<int>((T - PERIOD * static_cast<int>(T / PERIOD)) / DTPH) + 1;
    k = std::clamp(k, 1, sh.ITRF);
    for (int n = 0; n < steps && s < D; ++n) {
      advance(DTPH, sh.SHTHK[k - 1], sh.VSHPH[k - 1]);
      k = k == sh.ITRF ? 1 : k + 1;
    }
  } else {
    D = std::max(D, static_cast<double>(sh.SHTHKAVE));
    for (int n = 0; n < steps && s < D; ++n) advance(DTPH, sh.SHTHKAVE, sh.VSHAVE);
  }
  p.vz = -u;
  R = std::sqrt(p.x * p.x + p.y * p.y);
  IR = std::max(static_cast<int>(0.999999f * R / DELR), 0) + 1;
}

float thinsheath_func(int I1, int J1, int I2, int J2, int IDIR, int /*K*/) {
  const float D = IDIR == 1 ? workjexr2.DR : IDIR == 2 ? workjexr2.DZ : 0.0f;
  const float m1 = static_cast<float>(workjexi1.IPLASMA(I1, J1));
  const float m2 = static_cast<float>(workjexi1.IPLASMA(I2, J2));
  const int e = electron_species();
  float Te = static_cast<float>((m1 * vok_electron_temperature.TEFL(I1, J1) + m2 * vok_electron_temperature.TEFL(I2, J2)) / (m1 + m2 + 1.0e-6f));
  Te = std::clamp(Te, workjexr2.TELOWERLIM, workjexr2.TEUPPERLIM);
  float ne = e >= 1 ? (m1 * workjexr1.DENS(I1, J1, e) + m2 * workjexr1.DENS(I2, J2, e)) / (m1 + m2 + 1.0e-6f) : 0.0f;
  ne = std::max(ne, 1.0e6f);
  return std::clamp(D / (3750.0f * std::sqrt(Te / ne)), 1.0f, 10.0f);
}

}  // namespace duvo
