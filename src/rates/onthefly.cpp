// The push's tallies of the pass for the on-the-fly sources (electron
// number, energy, collision frequency and reaction rates per node, and the
// harmonics of energy and rates) and of the harmonic of the azimuthal
// electron current; and the sources, temperature and collision frequency
// that calc_source forms from them for the fluid model.
#include <algorithm>
#include <cmath>
#include <complex>

#include "rates/pusher.h"
#include "services/electron_species.h"
#include "services/mesh_lookup.h"
#include "workjexd1.h"
#include "workjexfields.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workvok.h"

namespace duvo {

namespace {

constexpr float kTwoThirds = 0.6666667f;

int nodes_r() { return std::clamp(workjexi1.IRBINS, 0, IMESHRDIM); }
int nodes_z() { return std::clamp(workjexi1.IZBINS, 0, IMESHZDIM); }

// Reactions with a source tally.
int tallied_reactions() { return std::clamp(reaction_count(), 0, std::max(ONFLYDIM - 3, 0)); }
// Harmonics and listed reactions of the harmonic tallies.
int harmonics() { return std::clamp(workjexi2.INHARMONICS, 0, ONFLYHHDIM); }
int listed_reactions() { return std::clamp(workjexi2.INUMBREACS, 0, ONFLYHRDIM); }

// The phase factor exp(-i h 2 pi f t) of harmonic h of f at time t, from
// the time within the current period of h f.
std::complex<double> phase_factor(double t, int h, double f) {
  const double hf = h * f;
  const double tau = t - std::trunc(t * hf) / hf;
  return std::polar(1.0, -6.283185307179586 * hf * tau);
}

// Rate per target particle of process p for an electron in bin g (cm^3/s).
float process_rate(int p, int g) {
  return vokworkar1.VBIN(g) * workglobal_vok.XSEC(p, g) * workglobal_vok.XSECFAC(p);
}

}  // namespace

void onthefly(const PushSlice& v) {
  if (ONFLYDIM < 3) return;
  const Workjexi2& i2 = workjexi2;
  const VokStore& st = vok_store;
  const VokPush& w = vok_push;
  const WorkglobalVok& wv = workglobal_vok;
  const Vokworkai& ai = vokworkai;
  const auto& M = workjexi1.IPLASMA;
  const auto& DENS = workjexr1.DENS;
  auto& ONFLY = *v.ONFLY;
  auto& ONFLYHE = *v.ONFLYHE;
  auto& ONFLYHR = *v.ONFLYHR;
  auto& ONFLYHW = *v.ONFLYHW;
  const int NPUSH = std::clamp(*v.NPUSH, 0, v.cap);
  const int np = std::clamp(vokworkbi.NPROC, 0, IREACDIM);
  const int nslots = tallied_reactions();
  const bool harm = vokworkbi.IBULK * i2.IHARMONIC != 0 && i2.IHARMONIC <= i2.ITER;
  const int nh = harm ? harmonics() : 0, nl = harm ? listed_reactions() : 0;
  const double f = vok_real8.FREQMAX;
  int a[9], b[9];
  for (int n = v.first(); n <= v.lo + NPUSH; ++n) {
    if (st.IALIVE(n) == 0) continue;
    const int g = std::clamp(st.IEBIN(n), 1, NEBINDIM);
    cloud_nodes(n, a, b);
    double m[9];
    bool any = false;
    for (int k = 0; k < 9; ++k) {
      m[k] = static_cast<double>(M(a[k], b[k])) * w.NODEW(k + 1, n);
      any = any || m[k] != 0.0;
    }
    if (!any) continue;
    const double E = vokworkar1.ENBIN(g);
    for (int k = 0; k < 9; ++k) {
      ONFLY(a[k], b[k], 1) += m[k];
      ONFLY(a[k], b[k], 2) += m[k] * E;
    }
    for (int p = 1; p <= np; ++p) {
      const double c = process_rate(p, g);
      if (c == 0.0) continue;
      // Attachment removes the electron: it feeds its reaction, not the
      // momentum-transfer frequency.
      const int s = ai.ISPTARG(p);
      if (ai.IONIZ(p) >= 0 && s >= 1 && s <= ISPECDIM) {
        const double cf = c * wv.COLWT(p);
        for (int k = 0; k < 9; ++k) ONFLY(a[k], b[k], 3) += m[k] * DENS(a[k], b[k], s) * cf;
      }
      const int r = wv.IPROCREAC(p);
      if (r >= 1 && r <= nslots)
        for (int k = 0; k < 9; ++k) ONFLY(a[k], b[k], 3 + r) += m[k] * c;
    }
    if (nh == 0 || !(f > 0.0)) continue;
    for (int k = 0; k < 9; ++k) ONFLYHW(a[k], b[k]) += m[k];
    for (int h = 1; h <= nh; ++h) {
      const std::complex<double> W = phase_factor(st.TPART(n), h, f);
      for (int k = 0; k < 9; ++k) ONFLYHE(a[k], b[k], h) += m[k] * E * W;
      for (int l = 1; l <= nl; ++l) {
        const int r = wv.IREACFLY(l);
        const int p = r >= 1 && r <= ISIFTRDIM ? wv.IREACPROC(r) : 0;
        if (p < 1 || p > np) continue;
        const double c = process_rate(p, g);
        for (int k = 0; k < 9; ++k) ONFLYHR(a[k], b[k], l, h) += m[k] * c * W;
      }
    }
  }
}

void current_harmonic_tally(const PushSlice& v) {
  const VokStore& st = vok_store;
  const VokPush& w = vok_push;
  const auto& M = workjexi1.IPLASMA;
  auto& VELH = *v.VELH;
  auto& VELNORM = *v.VELNORM;
  const int NPUSH = std::clamp(*v.NPUSH, 0, v.cap);
  const double f = vok_real8.FREQMAX;
  if (!(f > 0.0)) return;
  const double TEND = vok_real8.TENDCYC;
  int a[9], b[9];
  for (int n = v.first(); n <= v.lo + NPUSH; ++n) {
    // The step's mean velocity at its mid-time: the velocity at the end of
    // a step would carry the drift gained over the whole free flight.
    const double T = st.TPART(n) - 0.5 * w.DTPART(n);
    if (!(T < TEND)) continue;
    const double x = st.PART(1, n), y = st.PART(5, n);
    const double vx = 0.5 * (st.PART(2, n) + w.PART0(2, n)), vy = 0.5 * (st.PART(3, n) + w.PART0(3, n));
    const double vth = (vy * x - vx * y) / (static_cast<double>(st.RPART(n)) + 1.0e-30);
    const std::complex<double> P = phase_factor(T, 1, f);
    cloud_nodes(n, a, b);
    // The node weights hold the electron's weight and time within the
    // statistics window.
    for (int q = 0; q < 9; ++q) {
      const double m = static_cast<double>(M(a[q], b[q])) * w.NODEW(q + 1, n);
      VELH(a[q], b[q]) += m * vth * P;
      VELNORM(a[q], b[q]) += m;
    }
  }
}

void calc_source(const OnflySourceArrays& s) {
  if (ONFLYDIM < 3) return;
  const Workjexi2& i2 = workjexi2;
  const Vokworkonfly& t = vokworkonfly;
  const auto& DENS = workjexr1.DENS;
  const int e = electron_species();
  // Blend of the fresh ratios with the values kept from the last call.
  float an = 1.0f, ao = 0.0f;
  if ((i2.ISBACK != 0 && i2.ITER != 1 && i2.ITER >= i2.ISBACK) || i2.IRESTART == 1) {
    an = 1.0f - workjexr4.FSBACK;
    ao = workjexr4.FSBACK;
  }
  const int nr = nodes_r(), nz = nodes_z(), nslots = tallied_reactions();
  // A node no electron reached has no ratio: it keeps what it had.
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const double T1 = t.ONFLY(i, j, 1);
      if (!(T1 > 0.0)) continue;
      const auto colf = static_cast<float>(t.ONFLY(i, j, 3) / T1);
      const float te = kTwoThirds * static_cast<float>(t.ONFLY(i, j, 2) / T1);
      s.COLFMC(i, j) = colf;
      s.TEMC(i, j) = te;
      s.COLFMCREL(i, j) = an * colf + ao * s.COLFMCREL(i, j);
      s.TEMCREL(i, j) = an * te + ao * s.TEMCREL(i, j);
    }
  for (int r = 1; r <= nslots; ++r) {
    if (workjexd1.RATEA(r) != 0.0) continue;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const double T1 = t.ONFLY(i, j, 1);
        if (!(T1 > 0.0)) continue;
        const auto ratio = static_cast<float>(t.ONFLY(i, j, 3 + r) / T1);
        const float ne = e >= 1 && e <= ISPECDIM ? DENS(i, j, e) : 0.0f;
        s.RATEMC(i, j, r) = ratio;
        s.RATEMCREL(i, j, r) = i2.ISOURCE == 1 ? an * ne * ratio + ao * s.RATEMCREL(i, j, r) : ratio;
      }
  }
  if (vokworkbi.IBULK == 0 || i2.IHARMONIC == 0 || i2.IHARMONIC > i2.ITER) return;
  const int nh = harmonics(), nl = listed_reactions();
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const double W = t.ONFLYHW(i, j);
      if (!(W > 0.0)) continue;
      const float ne = e >= 1 && e <= ISPECDIM ? DENS(i, j, e) : 0.0f;
      for (int h = 1; h <= nh; ++h) {
        const std::complex<float> te(t.ONFLYHE(i, j, h) / W);
        s.TEHARM(i, j, h) = an * kTwoThirds * te + ao * s.TEHARM(i, j, h);
        for (int l = 1; l <= nl; ++l) {
          const std::complex<float> src(t.ONFLYHR(i, j, l, h) / W);
          s.HARMSRC(i, j, l, h) = an * ne * src + ao * s.HARMSRC(i, j, l, h);
        }
      }
    }
}

}  // namespace duvo
