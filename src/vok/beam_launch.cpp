// Launch of the beam electrons: each from a source drawn by its share, just
// off the emitting face (or inside the cell of a volume source), with the
// source's speed, a random azimuth and birth time and the source's weight;
// electrons emitted by the walls gain the voltage of the sheath in front of
// the wall.
#include <algorithm>
#include <cmath>

#include "rates/pusher.h"
#include "rates/random_streams.h"
#include "state_registry.h"
#include "vok/beam.h"
#include "vok/monte_carlo.h"
#include "workjexd1.h"
#include "workcf.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workvok.h"

namespace duvo {

namespace {

constexpr float kVsqPerEv = 3.512635e15f;

struct LaunchSaved {
  int ICELL = 1;  // source chosen last
};
LaunchSaved saved;
DUVO_STATE_RESET(beam_launch_saved, [] { saved = LaunchSaved{}; })

// The sheath voltage row and blend of a particle clock t: the clock reduced
// to one period 1/f, the row c (from 0) of the phase table of step dt and the
// weight of the next row.
void phase_row(double t, double f, double dt, int& c, float& wt) {
  const double tp = t - static_cast<double>(static_cast<long long>(t * f)) / f;
  c = std::max(0, static_cast<int>(0.999999 * tp / dt));
  wt = static_cast<float>(std::max(0.0, (tp - c * dt) / dt));
}

// Sheath voltage (V) at wall position (r, z) of a face of kind KIND: the
// boundary point of that kind whose wall node lies nearest, in row `row` of
// the sheath table; -1 for none.
int nearest_point(float r, float z, int KIND) {
  const Workjexi3& i3 = workjexi3;
  const float DR = workjexr2.DR, DZ = workjexr2.DZ;
  int best = -1;
  float dbest = 1.0e30f;
  for (int b = 1; b <= std::clamp(i3.NBNDPT, 0, IPATHDIM); ++b) {
    if (i3.IBNDDIR(b) != KIND) continue;
    const int a = i3.IBNDI(b) + (KIND == 2 ? 1 : 0), c = i3.IBNDJ(b) + (KIND == 4 ? 1 : 0);
    const float dr = static_cast<float>(a - 1) * DR - r, dz = static_cast<float>(c - 1) * DZ - z;
    const float d = dr * dr + dz * dz;
    if (d < dbest) {
      dbest = d;
      best = b;
    }
  }
  return best;
}

}  // namespace

float sheath_phase_fraction(double t, double f) {
  int c = 0;
  float wt = 0.0f;
  phase_row(t, f, 1.0 / f, c, wt);
  return static_cast<float>(c) + wt;
}

void sheath_gain(double& vx, double& vy, double& vz, int KIND, float V) {
  if (KIND == 1 || KIND == 2) {
    const float n2 = static_cast<float>(vx * vx + vy * vy);
    const float a = kVsqPerEv * V + n2;
    // A retarding voltage beyond the normal energy, or no normal motion,
    // leaves the particle as it was.
    if (!(n2 > 0.0f) || !(a > 0.0f)) return;
    const float s = std::sqrt(a / n2);
    vx *= s;
    vy *= s;
  } else if (KIND == 3 || KIND == 4) {
    const float n2 = static_cast<float>(vz * vz);
    const float a = kVsqPerEv * V + n2;
    if (!(n2 > 0.0f) || !(a > 0.0f)) return;
    vz *= std::sqrt(a / n2);
  }
}

void sheathcor(int I, int KIND) {
  if (KIND < 1 || KIND > 4) return;
  VokStore& st = vok_store;
  const int p = nearest_point(st.RPART(I), static_cast<float>(st.PART(6, I)), KIND);
  if (p < 1) return;
  const auto& POT = workcffields.SHEATHPOTW;
  const Workjexi2& i2 = workjexi2;
  const double f = vok_real8.FREQRF, dt = vok_real8.DTPHASE;
  float V = POT(p, 1);
  if (i2.IRIE != 0 && std::abs(i2.IRIE) < i2.ITER && f > 0.0 && dt > 0.0) {
    int c = 0;
    float wt = 0.0f;
    phase_row(st.TPART(I), f, dt, c, wt);
    const int r1 = std::clamp(c + 1, 1, ITDIM), r2 = std::clamp(c + 2, 1, ITDIM);
    V = (1.0f - wt) * POT(p, r1) + wt * POT(p, r2);
  }
  sheath_gain(st.PART(2, I), st.PART(3, I), st.PART(4, I), KIND, V);
  st.EPART(I) = static_cast<float>(st.PART(2, I) * st.PART(2, I) + st.PART(3, I) * st.PART(3, I) +
                                   st.PART(4, I) * st.PART(4, I));
}

void ciniteb() {
  const Workjexi2& i2 = workjexi2;
  const Workjexr2& r2 = workjexr2;
  VokStore& st = vok_store;
  const BeamSources& S = beam_sources();
  const int N = std::clamp(i2.IPINITEB, 0, IPARTDIM);
  const int ns = static_cast<int>(S.src.size());
  st.NFREE = 0;
  if (ns == 0) {
    // An empty source list launches nothing.
    st.NPUSED = st.NPART = st.NLIVE = 0;
    for (int k = 1; k <= std::min(i2.IPARTMAX, IPARTDIM); ++k) st.IALIVE(k) = 0;
    return;
  }
  st.NPUSED = st.NPART = st.NLIVE = N;
  const float DR = r2.DR, DZ = r2.DZ;
  const double fmax = vok_real8.FREQMAX > 0.0 ? vok_real8.FREQMAX : 1.0;
  const bool emitters = i2.ISECONDARY != 0 || i2.IEBTHERFIELD != 0;
  const bool sheath = emitters && sheath_handoff_on();
  for (int k = 1; k <= N; ++k) {
    st.IBEAMP(k) = 1;
    const float R = rnunf1(10);
    int n = saved.ICELL;
    for (int q = 1; q <= ns; ++q)
      if (S.src[q - 1].P >= R) {
        n = q;
        break;
      }
    n = std::clamp(n, 1, std::max(ns, 1));
    const BeamSource& b = S.src[n - 1];
    const float v = b.v;
    double r = 0.0, z = 0.0, vr = 0.0, vz = 0.0, vt = 0.0;
    switch (b.kind) {
      case 1:
      case 2: {
        const float sgn = b.kind == 1 ? 1.0f : -1.0f;
        r = std::abs(b.r + sgn * 0.05f * DR);
        z = b.z + (0.5f - rnunf1(2)) * DZ;
        vr = sgn * v;
        break;
      }
      case 3:
      case 4: {
        const float sgn = b.kind == 3 ? 1.0f : -1.0f;
        r = std::abs((0.5f - rnunf1(1)) * DR + b.r);
        z = b.z + sgn * 0.05f * DZ;
        vz = sgn * v;
        break;
      }
      default: {
        // Volume source: anywhere in its cell, in an isotropic direction.
        r = (b.r - 1.0f + rnunf1(157)) * DR;
        z = (b.z - 1.0f + rnunf1(158)) * DZ;
        const double c = 1.0 - 2.0 * rnunf1(159), psi = 2.0 * 3.14159265358979 * rnunf1(160);
        const double s = std::sqrt(std::max(0.0, 1.0 - c * c));
        vz = v * c;
        vr = v * s * std::cos(psi);
        vt = v * s * std::sin(psi);
        break;
      }
    }
    st.EPART(k) = v * v;
    const double phi = 2.0 * 3.14159265358979 * rnunf1(6);
    if (i2.IXZ == 1) {
      st.PART(1, k) = r;
      st.PART(2, k) = vr;
      st.PART(3, k) = vt;
      st.PART(5, k) = r2.DEPTH / 2.0;
    } else {
      st.PART(1, k) = r * std::cos(phi);
      st.PART(5, k) = r * std::sin(phi);
      st.PART(2, k) = vr * std::cos(phi) - vt * std::sin(phi);
      st.PART(3, k) = vr * std::sin(phi) + vt * std::cos(phi);
    }
    st.PART(4, k) = vz;
    st.PART(6, k) = z;
    st.RPART(k) = static_cast<float>(r);
    st.TPART(k) = workjexr4.TSORT + rnunf1(7) / fmax;
    if (sheath && n >= S.IEBSRC2 && S.IEBSRC2 > 0) sheathcor(k, b.kind);
    st.TCOLL(1, k) = st.TPART(k);
    st.TCOLL(2, k) = -std::log(rnunf1(7) + 1.0e-35f);
    st.IALIVE(k) = 1;
    st.WPART(k) = b.w;
    st.IRANGEP(k) = energy_range_of(st.EPART(k));
    clear_previous_step(k);
    saved.ICELL = n;
  }
  for (int k = N + 1; k <= std::min(i2.IPARTMAX, IPARTDIM); ++k) st.IALIVE(k) = 0;
}

}  // namespace duvo
