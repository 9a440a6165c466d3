// Field arrays of the electron Monte Carlo: the electric field per RF phase
// at the mid-points between mesh nodes, the direction-cosine bins with their
// Legendre values, and the static multipole magnetic field.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "potential_arrays.h"
#include "tarsel/tarsel.h"
#include "vok/monte_carlo.h"
#include "work_maxwell.h"
#include "workjexd1.h"
#include "workcf.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workvok.h"

namespace duvo {

namespace {

// One line of N node values in D(1..N) with the plasma flags M(1..N + 2):
// a node in front of a wall takes the value of the node behind it, from
// either side, before the mid-point averages.
template <class Mask>
void line_midpoints(int N, Mask M) {
  auto& D = vokworkdp.DPROW;
  for (int n = 1; n <= N - 1; ++n)
    if (M(n) == 0 && M(n + 1) == 0 && M(n + 2) == 1) D(n) = D(n + 1);
  for (int n = N; n >= 3; --n)
    if (M(n) == 0 && M(n - 1) == 0 && M(n - 2) == 1) D(n - 1) = D(n - 2);
}

// Mid-point value m of the processed line; a radial line has 0 on the axis.
double midpoint(int m, int N, bool radial) {
  const auto& D = vokworkdp.DPROW;
  if (m == 1) return radial ? 0.0 : D(1);
  if (m == N) return D(N - 1);
  return 0.5 * (D(m - 1) + D(m));
}

// Rows of `er` and columns of `ez` (node fields indexed (i, j)) into phase k.
template <class ER, class EZ>
void phase_midpoints(const ER& er, const EZ& ez, int k) {
  WorkglobalVokCells& c = workglobal_vok_cells;
  const auto& P = workjexi1.IPLASMA;
  const int nr = std::clamp(workjexi1.IRBINS, 0, IMESHRDIM);
  const int nz = std::clamp(workjexi1.IZBINS, 0, IMESHZDIM);
  auto& D = vokworkdp.DPROW;
  for (int j = 1; j <= nz; ++j) {
    for (int i = 1; i <= nr; ++i) D(i) = er(i, j);
    line_midpoints(nr, [&](int n) { return P(n, j); });
    for (int m = 1; m <= nr; ++m) c.ERC(m, j, k) = midpoint(m, nr, true);
  }
  for (int i = 1; i <= nr; ++i) {
    for (int j = 1; j <= nz; ++j) D(j) = ez(i, j);
    line_midpoints(nz, [&](int n) { return P(i, n); });
    for (int m = 1; m <= nz; ++m) c.EZC(i, m, k) = midpoint(m, nz, false);
  }
}

}  // namespace

void efarray() {
  const Workjexi2& i2 = workjexi2;
  WorkglobalVokCells& c = workglobal_vok_cells;
  const int nr = std::clamp(workjexi1.IRBINS, 0, IMESHRDIM);
  const int nz = std::clamp(workjexi1.IZBINS, 0, IMESHZDIM);
  if (i2.IRIE != 0 && i2.ITER > std::abs(i2.IRIE)) {
    const int ntrf = std::clamp(i2.ITRF, 0, ITDIM - 2);
    if (i2.IKINETICS == 1 && ntrf > 0) {
      const Workcffields& f = workcffields;
      for (int k = 1; k <= ntrf; ++k)
        phase_midpoints([&](int i, int j) { return f.ERPHASE(i, j, k); },
                        [&](int i, int j) { return f.EZPHASE(i, j, k); }, k);
    }
    // Phase ITRF + 1 repeats phase 1: the interpolation in phase goes on
    // past the last phase of the cycle.
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        c.ERC(i, j, ntrf + 1) = c.ERC(i, j, 1);
        c.EZC(i, j, ntrf + 1) = c.EZC(i, j, 1);
      }
  } else if (i2.IKINETICS == 1) {
    const Workkind2& k2 = workkind2;
    phase_midpoints([&](int i, int j) { return k2.ER(i, j); }, [&](int i, int j) { return k2.EZ(i, j); }, 1);
  }
  if (i2.IMAXWELL > 0 && i2.IMAXWELL <= i2.ITER) full_wave_phases();
}

void full_wave_phases() {
  const Workjexi2& i2 = workjexi2;
  WorkglobalVokCells& c = workglobal_vok_cells;
  const int nr = std::clamp(workjexi1.IRBINS, 0, std::min(IMESHRDIM, IMAXWELL_RHI));
  const int nz = std::clamp(workjexi1.IZBINS, 0, std::min(IMESHZDIM, IMAXWELL_ZHI));
  const int ntrf = std::clamp(i2.ITRF, 1, IPHASEDIM - 1);
  // The harmonic of the full-wave field at the RF frequency, if the solver
  // samples it: B(t) = amplitude cos(2 pi FREQ t + phase).
  int h = 0;
  const double f = workjexd1.FREQ;
  for (int k = std::clamp(work_maxwellcur.IFREQ_UNIQUE, 0, IFREQUNIQUEDIM); k >= 1; --k)
    if (f > 0.0 && std::abs(work_maxwellcur.FREQ_UNIQUE(k) - f) <= 1.0e-6 * f) h = k;
  const auto& amp = work_maxwelldp1.BTHETA_AMP;
  const auto& phs = work_maxwelldp1.BTHETA_PHASE;
  for (int k = 1; k <= ntrf + 1; ++k) {
    const double arg = 6.283185307179586 * static_cast<double>(k - 1) / ntrf;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i)
        c.BTHC(i, j, k) = h == 0 ? 0.0f : static_cast<float>(amp(i, j, h) * std::cos(arg + phs(i, j, h)));
  }
}

void ang_array() {
  const Workjexi2& i2 = workjexi2;
  WorkglobalVok& w = workglobal_vok;
  const int imumax = std::clamp(i2.IMUMAX, 0, IMUMAX_DIM);
  const int terms = std::clamp(i2.IST_NUMTERM, 0, IST_NUMTERMDIM);
  const int nmu = i2.NMU;
  if (imumax < 2 || nmu < 1) return;
  w.XMUEDGE(1) = -1.0f;
  for (int m = 2; m <= imumax; ++m)
    w.XMUEDGE(m) = 2.0f * static_cast<float>(m - 1) / static_cast<float>(imumax - 1) - 1.0f;
  const float step = 2.0f / static_cast<float>(nmu);
  w.XMUC(1) = -1.0f;
  w.XMUC(2) = step - 1.0f;
  int k = 2;
  for (int b = 1; b <= imumax - 1; ++b) {
    const float mu = 0.5f * (w.XMUEDGE(b) + w.XMUEDGE(b + 1));
    w.XMU_AVE(b) = mu;
    w.PLEG(0, b) = 1.0f;
    if (terms >= 1) w.PLEG(1, b) = mu;
    for (int l = 1; l <= terms - 1; ++l)
      w.PLEG(l + 1, b) = (static_cast<float>(2 * l + 1) * mu * w.PLEG(l, b) - static_cast<float>(l) * w.PLEG(l - 1, b)) /
                         static_cast<float>(l + 1);
    for (int l = 1; l <= terms; ++l) w.PLEG(l, b) *= static_cast<float>(2 * l + 1) / 2.0f;
    if (w.XMUEDGE(b + 1) >= w.XMUC(k) && k <= nmu + 1 && k + 1 <= IMUMAX_DIM + 2) {
      w.XMUC(k + 1) = w.XMUC(k) + step;
      w.IMUMAP(k) = b + 1;
      k += 1;
    }
  }
}

void bfield_vok() {
  const Workjexr4& r4 = workjexr4;
  const StaticFieldArrays b = static_field_arrays();
  const float PI = 3.1415927f;
  const int nr = std::clamp(workjexi1.IRBINS, 0, IMESHRDIM);
  const int nz = std::clamp(workjexi1.IZBINS, 0, IMESHZDIM);
  const float dr = workjexr2.DR, dz = workjexr2.DZ;
  const float fall = r4.XMAGFALL;
  for (int j = 1; j <= nz; ++j) {
    const float z = static_cast<float>(j - 1) * dz;
    const float c = r4.XMAGPER != 0.0f ? std::abs(std::cos(PI * z / r4.XMAGPER)) : 1.0f;
    const float br = r4.BRVOK * c * std::exp(-(z / fall) * (z / fall));
    for (int i = 1; i <= nr; ++i) {
      const float r = static_cast<float>(i - 1) * dr;
      const float wall = std::exp(-((r4.RADIUS - r) / fall) * ((r4.RADIUS - r) / fall));
      b.BRS(i, j) = br;
      b.BZS(i, j) = r4.BZVOK * c * wall;
      workglobal_vok.BTHV(i, j) = r4.BTHVOK * c * wall;
    }
  }
}

}  // namespace duvo
