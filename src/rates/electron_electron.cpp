// Coulomb collisions of the pushed electrons with the bulk electrons: a
// partner drawn from the cell's energy distribution of the last iteration,
// the collision over the electron's last step with the screened Coulomb
// cross section, a new relative direction about the centre of mass; beam
// electrons also book the energy they give to the bulk.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

#include "common/constants.h"
#include "rates/partner_search.h"
#include "rates/pusher.h"
#include "services/electron_species.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workvok.h"

namespace duvo {

namespace {

constexpr double kVsqPerEv = 3.51263497650176e15;

// One pass over the pushed electrons of slice v; BEAM: the beam electrons'
// form, at the nearest node of each position, with the energy deposit.
void coulomb_pass(const PushSlice& v, double TOUT, bool beam) {
  const ElectronStore& st = *v.STORE;
  const VokPush& w = vok_push;
  const Workjexr2& r2 = workjexr2;
  const WorkglobalVokCells& c = workglobal_vok_cells;
  const auto& M = workjexi1.IPLASMA;
  const int nr = std::clamp(workjexi1.IRBINS, 1, IMESHRDIM), nz = std::clamp(workjexi1.IZBINS, 1, IMESHZDIM);
  const int nee = std::clamp(workjexi2.NEE, 1, NEEDIM);
  const int top = std::clamp(vokworkbi.NEBIN, 1, NEBINDIM);
  const int spec = std::clamp(electron_species(), 1, ISPECDIM + 2);
  const int NPUSH = std::clamp(*v.NPUSH, 0, v.cap);
  for (int n = v.first(); n <= v.lo + NPUSH; ++n) {
    int i = 0, j = 0;
    if (beam) {
      i = std::clamp(static_cast<int>(kCellShrink * st.RPART(n) / r2.DR + 0.5f) + 1, 1, nr);
      j = std::clamp(static_cast<int>(static_cast<double>(kCellShrink) * st.PART(6, n) / r2.DZ + 0.5) + 1, 1, nz);
    } else {
      i = std::clamp(w.INODE(n), 1, nr);
      j = std::clamp(w.JNODE(n), 1, nz);
    }
    // Live, at a plasma node, and the middle of its last step before TOUT.
    const double middle = (st.TPART(n) - w.DTPART(n) / 2.0) / TOUT;
    if (st.IALIVE(n) == 0 || M(i, j) == 0 || !(std::trunc(middle) == 0.0)) continue;
    // The partner's speed from the cell's cumulative distribution (its copy
    // with the bins side by side), the search started at the quantile level
    // below the deviate.
    const float R1 = v.draw(48);
    const int m = partner_level(R1, nee);
    const std::span<const float> row(&c.CUMEDFCELL(0, i, j), static_cast<std::size_t>(top) + 1);
    const int l = partner_bin(row, std::clamp(c.IEEBIN(i, j, m), 1, top), top, R1);
    const float s = vokworkar1.VBIN(l);
    const float mu = 1.0f - 2.0f * v.draw(49);
    const float phi = constants::TWOPI_F * v.draw(50);
    const float sn = std::sqrt(std::max(1.0f - mu * mu, 0.0f));
    const double W[3] = {s * mu, s * sn * std::cos(phi), s * sn * std::sin(phi)};
    const double V[3] = {st.PART(2, n), st.PART(3, n), st.PART(4, n)};
    double g3[3] = {V[0] - W[0], V[1] - W[1], V[2] - W[2]};
    const double g = std::sqrt(g3[0] * g3[0] + g3[1] * g3[1] + g3[2] * g3[2]);
    const float x = static_cast<float>((g / 10000.0) * (g / 10000.0));
    const float b2 = 25.64f / (x * x + 1.0e-30f);
    const float ne = workjexr1.DENS(i, j, spec);
    // The Debye length of the cell at the temperature the last run handed
    // over (the run's own cell temperatures are cleared with its tallies).
    const float L = std::sqrt(553000.0f * vok_cell_results.TEMCREL(i, j) / (ne * b2 + 1.0e-30f) + 1.0f);
    // The screening test; a relative velocity across x (or none) passes no
    // electron.
    if (!(1.0f / L <= std::abs(g3[0]) / g)) continue;
    const float R4 = v.draw(48);
    const double A = w.DTPART(n) * static_cast<double>(ne) * g;
    const double B = static_cast<double>(b2) * 4.0 * static_cast<double>(constants::PI_F);
    if (!coulomb_collides(R4, A, B, L)) continue;
    const float c1 = (g3[0] < 0.0 ? -1.0f : 1.0f) * v.draw(49);
    const float psi = constants::TWOPI_F * v.draw(50);
    const float s1 = std::sqrt(std::max(1.0f - c1 * c1, 0.0f));
    g3[0] = g * c1;
    g3[1] = g * s1 * std::cos(psi);
    g3[2] = g * s1 * std::sin(psi);
    const float before = st.EPART(n);
    for (int d = 0; d < 3; ++d)
      st.PART(d + 2, n) = static_cast<double>(static_cast<float>((V[d] + W[d]) / 2.0)) + g3[d] / 2.0;
    const double vx = st.PART(2, n), vy = st.PART(3, n), vz = st.PART(4, n);
    st.EPART(n) = static_cast<float>(vx * vx + vy * vy + vz * vz);
    if (beam) {
      const double loss = static_cast<double>(before) - static_cast<double>(st.EPART(n));
      (*v.EBHEAT)(i, j) += static_cast<double>(st.WPART(n)) * loss /
                           (static_cast<double>(workjexr2.VOLC(i, j)) * ne + 1.0e-20) / kVsqPerEv;
    }
  }
}

}  // namespace

void eeprob(const PushSlice& v, double TOUT) { coulomb_pass(v, TOUT, false); }
void ebeam_bulk(const PushSlice& v, double TOUT) { coulomb_pass(v, TOUT, true); }
void eeprob(const PushTallies& t, double TOUT) { eeprob(serial_slice(t), TOUT); }
void ebeam_bulk(const PushTallies& t, double TOUT) { ebeam_bulk(serial_slice(t), TOUT); }
void eeprob_th(double TOUT, int ITH) { eeprob(push_slice_of(ITH), TOUT); }
void ebeam_bulk_th(double TOUT, int ITH) { ebeam_bulk(push_slice_of(ITH), TOUT); }

}  // namespace duvo
