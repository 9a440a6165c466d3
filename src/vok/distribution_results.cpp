// The optional distribution results of the electron Monte Carlo: the
// harmonic and angular tallies sized for the run, their running sums over
// the iterations, their normalisation beside the energy distribution, and
// the amplitude and phase of the harmonics.
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

#include "common/constants.h"
#include "vok/monte_carlo.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workvok.h"

namespace duvo {

namespace {

// Allocates A with bounds 1..hi, cleared; a sum kept between runs (keep) is
// reallocated only when the run's shape differs from the one it holds.
template <class Array, std::size_t R>
void size_tally(Array& A, const std::array<int, R>& hi, bool keep) {
  bool same = A.size() != 0;
  for (std::size_t d = 0; d < R && same; ++d) same = A.ubound(static_cast<int>(d) + 1) == hi[d];
  if (keep && same) return;
  std::array<int, R> lo;
  lo.fill(1);
  if (same) {
    A.fill({});
  } else {
    A.allocate(lo, hi);
  }
}

bool harmonics_on() { return workjexi2.IST_HARM != 0 && workjexi2.IST_NUMHARM > 0; }
bool angles_on() { return workjexi2.IST_ANG != 0 && workjexi2.IST_NUMTERM > 0; }

}  // namespace

void size_distribution_tallies() {
  const Workjexi2& i2 = workjexi2;
  VokDistributions& d = vok_distributions;
  const int nr = std::clamp(workjexi1.IRBINS, 1, IMESHRDIM);
  const int nz = std::clamp(workjexi1.IZBINS, 1, IMESHZDIM);
  const int nb = std::clamp(vokworkbi.NEBIN, 1, NEBINDIM);
  if (harmonics_on()) {
    const std::array<int, 4> hi{nr, nz, nb, std::clamp(i2.IST_NUMHARM, 1, IST_NUMHARMDIM)};
    size_tally(d.HARMC, hi, false);
    size_tally(d.HARMSTO, hi, true);
  } else {
    d.HARMC = {};
  }
  if (angles_on()) {
    const std::array<int, 5> hi{nr, nz, nb, std::clamp(i2.IST_NUMTERM, 1, IST_NUMTERMDIM), 3};
    size_tally(d.ANGC, hi, false);
    size_tally(d.ANGSTO, hi, true);
  } else {
    d.ANGC = {};
  }
}

void distribution_sums() {
  const Workjexi2& i2 = workjexi2;
  if (!(i2.IWVOK != 0 && i2.IST_STORE > 0 && i2.IST_STORE < i2.ITERATIONS && i2.ITER >= i2.IST_STORE)) return;
  VokDistributions& d = vok_distributions;
  auto sum = [&i2](auto& tally, auto& store) {
    if (tally.size() == 0 || store.size() != tally.size()) return;
    if (i2.ITER == i2.IST_STORE) store.fill({});
    auto t = tally.flat();
    auto s = store.flat();
    for (std::size_t k = 0; k < t.size(); ++k) s[k] += t[k];
    if (i2.ITER == i2.ITERATIONS) std::copy(s.begin(), s.end(), t.begin());
  };
  if (harmonics_on()) sum(d.HARMC, d.HARMSTO);
  if (angles_on()) sum(d.ANGC, d.ANGSTO);
}

void normalise_distribution_tallies() {
  VokDistributions& d = vok_distributions;
  const WorkglobalVok& w = workglobal_vok;
  const auto& M = workjexi1.IPLASMA;
  // Each tally of node (i, j) and bin k by FBIN(k) WTCELL(i, j), as the
  // energy distribution: their ratios to it are per-electron means.
  auto scale = [&](int i, int j, int k) {
    return static_cast<float>(M(i, j)) / (w.FBIN(k) * w.WTCELL(i, j));
  };
  if (harmonics_on() && d.HARMC.size() != 0) {
    auto& H = d.HARMC;
    for (int h = 1; h <= H.ubound(4); ++h)
      for (int k = 1; k <= H.ubound(3); ++k)
        for (int j = 1; j <= H.ubound(2); ++j)
          for (int i = 1; i <= H.ubound(1); ++i) H(i, j, k, h) *= scale(i, j, k);
  }
  if (angles_on() && d.ANGC.size() != 0) {
    auto& A = d.ANGC;
    for (int c = 1; c <= 3; ++c)
      for (int t = 1; t <= A.ubound(4); ++t)
        for (int k = 1; k <= A.ubound(3); ++k)
          for (int j = 1; j <= A.ubound(2); ++j)
            for (int i = 1; i <= A.ubound(1); ++i) A(i, j, k, t, c) *= scale(i, j, k);
  }
}

void calc_edf() {
  VokDistributions& d = vok_distributions;
  const auto& H = d.HARMC;
  if (H.size() == 0) return;
  const std::array<int, 4> lo{1, 1, 1, 1}, hi{H.ubound(1), H.ubound(2), H.ubound(3), H.ubound(4)};
  d.EDFAMP.allocate(lo, hi);
  d.EDFPHA.allocate(lo, hi);
  const float PI = constants::PI_F;
  auto amp = d.EDFAMP.flat(), pha = d.EDFPHA.flat();
  const auto h = H.flat();
  for (std::size_t k = 0; k < h.size(); ++k) {
    const float A = h[k].real(), B = h[k].imag();
    amp[k] = std::sqrt(A * A + B * B);
    pha[k] = A != 0.0f || B != 0.0f ? std::atan2(B, A) + PI : 0.0f;
  }
}

}  // namespace duvo
