// The field equations of the tensor-conductivity solver: on top of the
// inductive solver's set-up (materials, the plasma of the first iteration or
// of the electron modules, face factors, stencil, coil cells and their skin
// layer, coil sources), the conductivity tensor of every cell with the
// optional Landau damping, the diagonal of each field component and the
// cells held from outside (absorbers).
#include <algorithm>
#include <cmath>

#include "tarsel/tensor_state.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr7.h"
#include "worktarsel.h"
#include "workvok.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

// Collisionless (Landau) damping frequency of a magnetised plasma cell: the
// resonance of the wave's parallel phase speed with the thermal electrons,
// nu_L = 2 sqrt(pi) omega zeta^3 exp(-zeta^2). Without a static field or
// without electron temperature there is no such damping.
float landau_frequency(int i, int j, float omega) {
  const float bs = worktarselr3.BS(i, j);
  const int e = electron_species();
  const bool node = i >= 0 && i <= IMESHRDIM + 1 && j >= 0 && j <= IMESHZDIM + 1;
  const double te = node ? vok_electron_temperature.TEFL(i, j) : 0.0;
  if (!(bs > 0.0f) || !(te > 0.0)) return 0.0f;
  const float dens = e >= 1 && e <= ISPECDIM ? workjexr1.DENS(i, j, e) : 0.0f;
  const float X = std::max(dens * worktarselr3.FREQRF * 2.016e-21f, 1.0e-6f);
  const float Y = std::sqrt(bs * 6.2831852e-4f / X);
  const float V = std::sqrt(static_cast<float>(te) * constants::ECHARGE_F / 9.11e-31f);
  const float zeta = omega / ((kTwoPi / Y) * kSqrt2 * V);
  if (!(zeta <= 10.0f)) return 0.0f;
  return 3.544907808303833f * omega * zeta * zeta * zeta * std::exp(-zeta * zeta);
}

}  // namespace

void tensor_setup() {
  TensorWork& t = tensor_work;
  const TarselWork& w = tarsel_work;
  const TarselSaved& s = tarsel_saved;
  const Workjexi2& i2 = workjexi2;
  auto& S = worktarselp1.SIGTEN;
  field_setup();
  const SweepWindow win = mesh_window();
  const float omega = s.OMEGA;
  t.CIWMU = cplx(0.0, static_cast<double>(omega) * kMu0);
  if (i2.ITER == 1)
    for (int m = 1; m <= ICOILPDIM; ++m)
      for (int j = win.j0; j <= win.j1; ++j)
        for (int i = win.i0; i <= win.i1; ++i) {
          worktarselp1.ERT(i, j, m) = 0.0;
          worktarselp1.ETHT(i, j, m) = 0.0;
          worktarselp1.EZT(i, j, m) = 0.0;
        }

  // Scalar conductivity sigma (1 - i omega / nu) of every cell: the plasma's
  // from the set-up (its out-of-phase term -omega sigma), a material's own.
  const bool magnetised = i2.IBFIELD >= 1;
  const bool landau = magnetised && i2.ILANDAU == 1 && i2.ITER > 1;
  const float nu_floor = 0.01f * w.NU0;
  t.NUL_MAX = 0.0f;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      float nu = worktarselr1.COLFREQ(i, j);
      if (landau && workjexi3.IMESH(i, j) == 0 && workjexr2.ZNODE(j) <= workjexr4.HEIGHT) {
        const float nul = landau_frequency(i, j, omega);
        t.NUL_MAX = std::max(t.NUL_MAX, nul);
        nu += nul;
      }
      const cplx s0(w.SIGR(i, j), w.SIGI(i, j) / std::max(nu, nu_floor));
      for (int k = 1; k <= 3; ++k)
        for (int l = 1; l <= 3; ++l) S(k, l, i, j) = 0.0;
      S(1, 1, i, j) = s0;
      if (!magnetised) S(2, 2, i, j) = S(3, 3, i, j) = s0;
    }
  if (magnetised) contensor(omega);

  // Diagonals: the stencil's sum, curvature and displacement current as in
  // the scalar equation, with each component's own conductivity.
  const double k0 = static_cast<double>(omega) / kLightSpeed;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      const double base = static_cast<double>(w.CEFE(i, j)) + w.CEFW(i, j) + w.CEFN(i, j) + w.CEFS(i, j) -
                          w.CURVEF(i, j) - static_cast<double>(workjexr7.EPSR(i, j)) * k0 * k0;
      for (int k = 1; k <= 3; ++k) t.DIAGT(k, i, j) = base + t.CIWMU * S(k, k, i, j);
      t.IEFMESHT(i, j) = s.IEFMESH(i, j);
    }
  const Worktarseli1& t1 = worktarseli1;
  for (int p = 1; p <= std::clamp(t1.NABS, 0, kAbsorberDim); ++p) t.IFIXT(t1.IABSDST(p), t1.JABSDST(p)) = 1;
}

cplx tensor_source(int i, int j) {
  // The inductive solver keeps mu0 omega J cos(phi) and mu0 omega J sin(phi)
  // of the coil current J e^(i phi); the source is i mu0 omega J e^(i phi),
  // and likewise for the Monte Carlo current correction.
  const TarselWork& w = tarsel_work;
  cplx b(-w.SRCEFI(i, j), w.SRCEFR(i, j));
  if (w.FMC != 0) b += cplx(-w.MCSIN(i, j), w.MCCOS(i, j));
  return b;
}

}  // namespace duvo
