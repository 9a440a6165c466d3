// Amplitude and phase of the solved azimuthal field, and the RF magnetic
// field from Faraday's law: with E varying as exp(i omega t),
// B_r = -(i/omega) dE/dz and B_z = (i/omega) (1/r) d(rE)/dr (dE/dx in
// Cartesian geometry).
#include <algorithm>
#include <cmath>

#include "tarsel/tarsel_state.h"
#include "workjexi2.h"
#include "workjexr2.h"
#include "worktarsel.h"

namespace duvo {

float phase_0_2pi(float im, float re) {
  const float p = std::atan2(im, re);
  return p < 0.0f ? p + kTwoPi : p;
}

void field_amplitude_phase(int m) {
  const TarselSaved& s = tarsel_saved;
  const SweepWindow win = mesh_window();
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      const float er = s.EREF(i, j, m), ei = s.EIEF(i, j, m);
      const float a = std::sqrt(er * er + ei * ei);
      worktarselr1.ETHAMP(i, j, m) = a;
      worktarselr1.ETHPHS(i, j, m) = a == 0.0f ? 0.0f : phase_0_2pi(ei, er + 1.0e-5f);
    }
}

void rf_magnetic_field(int m) { rf_magnetic_field(m, workjexi2.IXZ == 1); }

void rf_magnetic_field(int m, bool cartesian) {
  TarselSaved& s = tarsel_saved;
  Worktarselr1& t = worktarselr1;
  const Workjexr2& r2 = workjexr2;
  const SweepWindow win = mesh_window();
  const float x = s.XNORM(m), omega = s.OMEGA;
  // d/(omega h), or 0 where the field does not vary in time or the window
  // has no extent along the derivative.
  const auto slope = [omega](float diff, float h) { return omega != 0.0f && h != 0.0f ? diff / h / omega : 0.0f; };
  s.BRMAX = 0.0f;
  s.BZMAX = 0.0f;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      const int jp = std::min(j + 1, win.j1), jm = std::max(j - 1, win.j0);
      const float dz = r2.ZNODE(jp) - r2.ZNODE(jm);
      const float a = -slope((s.EREF(i, jp, m) - s.EREF(i, jm, m)) * x, dz);
      const float b = slope((s.EIEF(i, jp, m) - s.EIEF(i, jm, m)) * x, dz);
      t.BRAMP(i, j, m) = std::sqrt(a * a + b * b) * kToGauss;
      t.BRPHS(i, j, m) = t.BRAMP(i, j, m) == 0.0f ? 0.0f : phase_0_2pi(a, b);

      float c = 0.0f, d = 0.0f;
      if (i == 1 && win.i1 >= 2) {
        // One-sided from columns 1 and 2.
        const float r1 = r2.RNODE(1), rr = r2.RNODE(2);
        if (cartesian) {
          c = slope((s.EREF(2, j, m) - s.EREF(1, j, m)) * x, rr - r1);
          d = -slope((s.EIEF(2, j, m) - s.EIEF(1, j, m)) * x, rr - r1);
        } else {
          const float h = (rr - r1) * (rr + r1) / 2.0f;
          c = slope((s.EREF(2, j, m) * rr - s.EREF(1, j, m) * r1) * x, h);
          d = -slope((s.EIEF(2, j, m) * rr - s.EIEF(1, j, m) * r1) * x, h);
        }
      } else if (i != 1) {
        const int ip = std::min(i + 1, win.i1), im = std::max(i - 1, win.i0);
        const float dr = r2.RNODE(ip) - r2.RNODE(im);
        if (cartesian) {
          c = slope((s.EREF(ip, j, m) - s.EREF(im, j, m)) * x, dr);
          d = -slope((s.EIEF(ip, j, m) - s.EIEF(im, j, m)) * x, dr);
        } else {
          const float rp = r2.RNODE(ip), rm = r2.RNODE(im);
          c = slope((s.EREF(ip, j, m) * rp - s.EREF(im, j, m) * rm) * x, r2.RNODE(i) * dr);
          d = -slope((s.EIEF(ip, j, m) * rp - s.EIEF(im, j, m) * rm) * x, r2.RNODE(i) * dr);
        }
      }
      t.BZAMP(i, j, m) = std::sqrt(c * c + d * d) * kToGauss;
      t.BZPHS(i, j, m) = t.BZAMP(i, j, m) == 0.0f ? 0.0f : phase_0_2pi(c, d);
      s.BZMAX = std::max(s.BZMAX, t.BZAMP(i, j, m));
      s.BRMAX = std::max(s.BRMAX, t.BRAMP(i, j, m));
    }
}

}  // namespace duvo
