// Coulomb collisions of the pushed electrons with the bulk electrons: a
// partner drawn from the cell's energy distribution of the last iteration,
// the collision over the electron's last step with the screened Coulomb
// cross section, a new relative direction about the centre of mass; beam
// electrons also book the energy they give to the bulk.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/constants.h"
#include "rates/branch_free.h"
#include "rates/partner_search.h"
#include "rates/pusher.h"
#include "rates/rf_cosine.h"
#include "rates/sub_step.h"
#include "services/electron_species.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workvok.h"

namespace duvo {

namespace {

constexpr double kVsqPerEv = 3.51263497650176e15;

// Whether electron n of slice v takes a Coulomb test this pass, and its
// nearest node (i, j): live, at a plasma node, and the middle of its last
// step before TOUT. BEAM: the beam electrons' form, at the nearest node of
// its position.
bool coulomb_candidate(const PushSlice& v, int n, double TOUT, bool beam, int nr, int nz, int& i, int& j) {
  const ElectronStore& st = *v.STORE;
  const VokPush& w = vok_push;
  const Workjexr2& r2 = workjexr2;
  if (beam) {
    i = std::clamp(static_cast<int>(kCellShrink * st.RPART(n) / r2.DR + 0.5f) + 1, 1, nr);
    j = std::clamp(static_cast<int>(static_cast<double>(kCellShrink) * st.PART(6, n) / r2.DZ + 0.5) + 1, 1, nz);
  } else {
    i = std::clamp(w.INODE(n), 1, nr);
    j = std::clamp(w.JNODE(n), 1, nz);
  }
  const double middle = (st.TPART(n) - w.DTPART(n) / 2.0) / TOUT;
  return st.IALIVE(n) != 0 && workjexi1.IPLASMA(i, j) != 0 && std::trunc(middle) == 0.0;
}

// The electrons of one block that take a test, with their partners: what
// the test's arithmetic reads, then what it leaves for the collisions.
constexpr int kBlock = 64;
struct CoulombBlock {
  alignas(64) std::int32_t n[kBlock], i[kBlock], j[kBlock];
  alignas(64) float s[kBlock], mu[kBlock], phi[kBlock], R4[kBlock], ne[kBlock], te[kBlock];
  alignas(64) double vx[kBlock], vy[kBlock], vz[kBlock], dt[kBlock];
  alignas(64) double W0[kBlock], W1[kBlock], W2[kBlock], g[kBlock];
  alignas(64) double A[kBlock], B[kBlock];
  alignas(64) float L[kBlock];
  alignas(64) std::int32_t open[kBlock];  // 1: the bound does not decide, the full test does
  int count = 0;
};

// The partner's velocity, the screened cross section and the test of every
// electron of the block, without branches: the cosine and sine of the
// partner's azimuth by the reduced cosine, the collision number bounded as
// coulomb_collides bounds it. An electron the bound cannot decide (a few in
// a hundred) is left to the full test with its logarithms.
[[gnu::always_inline]] inline void coulomb_arithmetic(CoulombBlock& b) {
#pragma omp simd
  for (int k = 0; k < b.count; ++k) {
    const float s = b.s[k], mu = b.mu[k];
    const float sn = std::sqrt(max_of(1.0f - mu * mu, 0.0f));
    double cos_phi = 0.0, sin_phi = 0.0;
    rf_cos_sin_reduced(static_cast<double>(b.phi[k]), cos_phi, sin_phi);
    const auto cphi = static_cast<float>(cos_phi), sphi = static_cast<float>(sin_phi);
    const double W0 = s * mu, W1 = s * sn * cphi, W2 = s * sn * sphi;
    const double g0 = b.vx[k] - W0, g1 = b.vy[k] - W1, g2 = b.vz[k] - W2;
    const double g = std::sqrt(g0 * g0 + g1 * g1 + g2 * g2);
    const float x = static_cast<float>((g / 10000.0) * (g / 10000.0));
    const float b2 = 25.64f / (x * x + 1.0e-30f);
    const float ne = b.ne[k];
    // The Debye length of the cell at the temperature the last run handed
    // over (the run's own cell temperatures are cleared with its tallies).
    const float L = std::sqrt(553000.0f * b.te[k] / (ne * b2 + 1.0e-30f) + 1.0f);
    // The screening test; a relative velocity across x (or none) passes no
    // electron.
    const bool screened = 1.0f / L <= std::abs(g0) / g;
    const double A = b.dt[k] * static_cast<double>(ne) * g;
    const double B = static_cast<double>(b2) * 4.0 * static_cast<double>(constants::PI_F);
    b.W0[k] = W0;
    b.W1[k] = W1;
    b.W2[k] = W2;
    b.g[k] = g;
    b.A[k] = A;
    b.B[k] = B;
    b.L[k] = L;
    b.open[k] = screened & !coulomb_surely_misses(b.R4[k], A, B, L) ? 1 : 0;
  }
}

// The arithmetic compiled for the baseline x86-64 target and for AVX2 (no
// fused multiply-adds): the same values either way.
void arithmetic_baseline(CoulombBlock& b) { coulomb_arithmetic(b); }
[[gnu::target("avx2")]] void arithmetic_avx2(CoulombBlock& b) { coulomb_arithmetic(b); }

// The collisions of the block: a new relative direction about the centre of
// mass; a beam electron books the energy it gives the bulk.
void coulomb_collisions(const PushSlice& v, const CoulombBlock& b, bool beam) {
  const ElectronStore& st = *v.STORE;
  for (int k = 0; k < b.count; ++k) {
    if (b.open[k] == 0) continue;
    if (!coulomb_collides(b.R4[k], b.A[k], b.B[k], b.L[k])) continue;
    const int n = b.n[k];
    const double g = b.g[k];
    const double V[3] = {b.vx[k], b.vy[k], b.vz[k]};
    const double W[3] = {b.W0[k], b.W1[k], b.W2[k]};
    const float c1 = (V[0] - W[0] < 0.0 ? -1.0f : 1.0f) * v.draw(49);
    const float psi = constants::TWOPI_F * v.draw(50);
    const float s1 = std::sqrt(std::max(1.0f - c1 * c1, 0.0f));
    const double g3[3] = {g * c1, g * s1 * std::cos(psi), g * s1 * std::sin(psi)};
    const float before = st.EPART(n);
    for (int d = 0; d < 3; ++d)
      st.PART(d + 2, n) = static_cast<double>(static_cast<float>((V[d] + W[d]) / 2.0)) + g3[d] / 2.0;
    const double vx = st.PART(2, n), vy = st.PART(3, n), vz = st.PART(4, n);
    st.EPART(n) = static_cast<float>(vx * vx + vy * vy + vz * vz);
    if (beam) {
      const int i = b.i[k], j = b.j[k];
      const double loss = static_cast<double>(before) - static_cast<double>(st.EPART(n));
      (*v.EBHEAT)(i, j) += static_cast<double>(st.WPART(n)) * loss /
                           (static_cast<double>(workjexr2.VOLC(i, j)) * b.ne[k] + 1.0e-20) / kVsqPerEv;
    }
  }
}

// The electrons of block b that take a test: their partners (a speed from
// the cell's cumulative distribution, a polar cosine and an azimuth) and
// the test's deviate. Each stream gives the block its deviates in one run,
// in the electrons' order: stream 48 the partner's quantile then the test's
// deviate of each electron, 49 the cosines, 50 the azimuths.
void draw_partners(const PushSlice& v, CoulombBlock& b) {
  const WorkglobalVokCells& c = workglobal_vok_cells;
  const int nee = std::clamp(workjexi2.NEE, 1, NEEDIM);
  const int top = std::clamp(vokworkbi.NEBIN, 1, NEBINDIM);
  const auto count = static_cast<std::size_t>(b.count);
  float d48[2 * kBlock];
  v.draws(48, std::span(d48, 2 * count));
  v.draws(49, std::span(b.mu, count));
  v.draws(50, std::span(b.phi, count));
  // The search starts at the quantile level below the deviate, in the
  // cell's distribution with its bins side by side: the start of every
  // electron's search first, its bins asked for from memory (a cell's row is
  // a kilobyte, the rows a megabyte), then the searches.
  std::int32_t start[kBlock];
  for (int k = 0; k < b.count; ++k) {
    const int i = b.i[k], j = b.j[k];
    start[k] = std::clamp(c.IEEBIN(i, j, partner_level(d48[2 * k], nee)), 1, top);
    __builtin_prefetch(&c.CUMEDFCELL(start[k], i, j));
  }
  for (int k = 0; k < b.count; ++k) {
    const std::span<const float> row(&c.CUMEDFCELL(0, b.i[k], b.j[k]), static_cast<std::size_t>(top) + 1);
    b.s[k] = vokworkar1.VBIN(partner_bin(row, start[k], top, d48[2 * k]));
    b.mu[k] = 1.0f - 2.0f * b.mu[k];
    b.phi[k] = constants::TWOPI_F * b.phi[k];
    b.R4[k] = d48[2 * k + 1];
  }
}

// One pass over the pushed electrons of slice v, in blocks of those that
// take a test: their partners' draws, the arithmetic of the block in vector
// registers, then the collisions. BEAM: the beam electrons' form, with the
// energy deposit.
void coulomb_pass(const PushSlice& v, double TOUT, bool beam) {
  const ElectronStore& st = *v.STORE;
  const int nr = std::clamp(workjexi1.IRBINS, 1, IMESHRDIM), nz = std::clamp(workjexi1.IZBINS, 1, IMESHZDIM);
  const int spec = std::clamp(electron_species(), 1, ISPECDIM + 2);
  const int NPUSH = std::clamp(*v.NPUSH, 0, v.cap);
  const auto arithmetic = push_kernel_avx2() ? arithmetic_avx2 : arithmetic_baseline;
  CoulombBlock b;
  auto run_block = [&] {
    draw_partners(v, b);
    arithmetic(b);
    coulomb_collisions(v, b, beam);
    b.count = 0;
  };
  for (int n = v.first(); n <= v.lo + NPUSH; ++n) {
    int i = 0, j = 0;
    if (!coulomb_candidate(v, n, TOUT, beam, nr, nz, i, j)) continue;
    const int k = b.count++;
    b.n[k] = n;
    b.i[k] = i;
    b.j[k] = j;
    b.ne[k] = workjexr1.DENS(i, j, spec);
    b.te[k] = vok_cell_results.TEMCREL(i, j);
    b.vx[k] = st.PART(2, n);
    b.vy[k] = st.PART(3, n);
    b.vz[k] = st.PART(4, n);
    b.dt[k] = vok_push.DTPART(n);
    if (b.count == kBlock) run_block();
  }
  if (b.count > 0) run_block();
}

}  // namespace

void eeprob(const PushSlice& v, double TOUT) { coulomb_pass(v, TOUT, false); }
void ebeam_bulk(const PushSlice& v, double TOUT) { coulomb_pass(v, TOUT, true); }
void eeprob(const PushTallies& t, double TOUT) { eeprob(serial_slice(t), TOUT); }
void ebeam_bulk(const PushTallies& t, double TOUT) { ebeam_bulk(serial_slice(t), TOUT); }
void eeprob_th(double TOUT, int ITH) { eeprob(push_slice_of(ITH), TOUT); }
void ebeam_bulk_th(double TOUT, int ITH) { ebeam_bulk(push_slice_of(ITH), TOUT); }

}  // namespace duvo
