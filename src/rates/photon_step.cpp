// The photon step: straight flight at constant velocity, a step of a tenth
// of a cell crossing, absorption along the path, loss on leaving the plasma
// or on a negligible weight, and linear deposit on the nodes.
#include "rates/photon_step.h"

#include <algorithm>
#include <cmath>

#include "rates/pusher.h"
#include "state_registry.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr2.h"
#include "workvok.h"

namespace duvo {

// Flies photons held in the slots of the electron store and gathers their residence and weight
// losses in vok_photon. The absorption table must be filled and the tallies cleared beforehand,
// because rateshv only adds to them. Each pass moves the slots first, then settles weight,
// survival and deposit at the new positions, and may pack the store. Step lengths and cells go
// through vok_push, so a pass overwrites what that block held for these slots.
DUVO_STATE_BLOCK(VokPhoton, vok_photon)

FArray<float, 1, IMESHRDIM, 1, IMESHZDIM>& photon_absorption() { return vok_photon.HVABS; }

void clear_photon_density(int nr, int nz) {
  auto& T = vok_photon.HVDENS;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) T(i, j) = 0.0f;
}

void clear_photon_weights() {
  VokPhoton& ph = vok_photon;
  ph.WABSORBED = 0.0;
  ph.WENDED = 0.0;
}

namespace {

// One-based cell of x, held within 1..n: x = -0.3 d truncates to 0 and gives cell 1, and a
// position past the mesh gives n.
int photon_cell(double x, float d, int n) {
  return std::min(std::max(static_cast<int>(static_cast<double>(kCellShrink) * x / d), 0) + 1, n);
}

int live_photons(const ElectronStore& st, int NELEC) {
  int live = 0;
  for (int n = 1; n <= NELEC; ++n) live += st.IALIVE(n) != 0 ? 1 : 0;
  return live;
}

// The live photons to the front of the store; returns how many.
int compact_photons(const ElectronStore& st, int NELEC) {
  // Packing in place works because kept never exceeds n, so no slot is overwritten before it is
  // read. With flags 1, 0, 1 the third photon moves to slot 2. Per-step arrays such as DSTEP and
  // DTPART stay behind and match their slots again only after the next pass.
  int kept = 0;
  for (int n = 1; n <= NELEC; ++n) {
    if (st.IALIVE(n) == 0) continue;
    ++kept;
    if (kept != n) {
      for (int k = 1; k <= 6; ++k) st.PART(k, kept) = st.PART(k, n);
      st.RPART(kept) = st.RPART(n);
      st.WPART(kept) = st.WPART(n);
      st.IBEAMP(kept) = st.IBEAMP(n);
    }
    st.IALIVE(kept) = 1;
  }
  // Clearing runs past NELEC to the store's top, so neither moved photons' old slots nor stale
  // flags count as live.
  const int top = std::min(workjexi2.IPARTMAX, IPARTDIM);
  for (int n = kept + 1; n <= top; ++n) st.IALIVE(n) = 0;
  return kept;
}

}  // namespace

void shufflehv(const PushTallies& t) {
  const int kept = compact_photons(*t.STORE, std::clamp(*t.NPUSED, 0, IPARTDIM));
  *t.NLIVE = kept;
  *t.NPUSED = kept;
}

void rateshv(const PushTallies& t) {
  const ElectronStore& st = *t.STORE;
  VokPush& w = vok_push;
  VokPhoton& ph = vok_photon;
  const Workjexr2& r2 = workjexr2;
  const float DR = r2.DR, DZ = r2.DZ;
  const int nr = std::clamp(workjexi1.IRBINS, 1, IMESHRDIM), nz = std::clamp(workjexi1.IZBINS, 1, IMESHZDIM);
  const bool cartesian = workjexi2.IXZ == 1;
  int NELEC = std::clamp(*t.NPUSED, 0, IPARTDIM);
  int b_before_prev = push_blocks(NELEC), b_after_prev = push_blocks(NELEC);
  for (int pass = 1; pass <= 100; ++pass) {
    const int before = live_photons(st, NELEC);
    *t.NLIVE = before;
    if (before == 0) return;
    for (int n = 1; n <= NELEC; ++n) {
      // The cells are uniform: a tenth of the crossing of any cell.
      const double vx = st.PART(2, n), vy = st.PART(3, n), vz = st.PART(4, n);
      double sr = std::sqrt(vx * vx + vy * vy), sz = std::abs(vz);
      // The floor keeps the division finite, and the negated test also catches a NaN. For flight
      // along z at 3e10 cm/s with DR = DZ = 0.1 cm, the radial limit is 5e-9 s and the axial
      // 3.3e-13 s, which wins.
      if (!(sr > 2.0e6)) sr = 2.0e6;
      if (!(sz > 2.0e6)) sz = 2.0e6;
      // A dead slot gets a zero step, so it stays in place until a compaction removes it.
      const double dt = std::min(0.1f * DR / sr, 0.1f * DZ / sz) * (st.IALIVE(n) != 0 ? 1.0 : 0.0);
      w.DTPART(n) = dt;
      const double dx = vx * dt, dy = vy * dt, dz = vz * dt;
      st.PART(1, n) += dx;
      st.PART(5, n) += dy;
      st.PART(6, n) += dz;
      const double x = st.PART(1, n), y = st.PART(5, n);
      st.RPART(n) = cartesian ? static_cast<float>(std::abs(x)) : static_cast<float>(std::sqrt(x * x + y * y));
      ph.DSTEP(n) = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    for (int n = 1; n <= NELEC; ++n) {
      const double z = st.PART(6, n);
      const float R = st.RPART(n);
      const int i1 = photon_cell(R, DR, nr), j1 = photon_cell(z, DZ, nz);
      const int i2 = std::min(i1 + 1, nr), j2 = std::min(j1 + 1, nz);
      w.IR1(n) = i1;
      w.IZ1(n) = j1;
      w.IR2(n) = i2;
      w.IZ2(n) = j2;
      int live = st.IALIVE(n) != 0 && workjexi1.IPLASMAM(i1, j1) != 0 ? 1 : 0;
      // The whole path is charged at the coefficient of the cell where the step ends: 0.5 per cm
      // over 0.02 cm leaves exp(-0.01) = 0.990 of the weight.
      const float attenuated = st.WPART(n) * std::exp(-std::min(ph.HVABS(i1, j1) * ph.DSTEP(n), 80.0f));
      float weight = attenuated * static_cast<float>(live);
      if (weight < 1.0e-12f) live = 0;
      // Slots already dead are skipped, so an ended photon is booked once. A weight of 1
      // attenuated to 0.99 in a closed cell adds 0.01 to WABSORBED and 0.99 to WENDED, taken
      // before the weight is zeroed.
      if (st.IALIVE(n) != 0) {
        ph.WABSORBED += static_cast<double>(st.WPART(n)) - static_cast<double>(attenuated);
        if (live == 0) ph.WENDED += static_cast<double>(attenuated);
      }
      st.WPART(n) = weight;
      st.IALIVE(n) = live;
      const float twt = static_cast<float>(weight * w.DTPART(n) * live);
      w.TWT(n) = twt;
      if (live == 0) continue;
      // Linear weights between the bracketing nodes; below a node (a
      // position on the mesh's edge) the node before takes the share.
      const float rf = static_cast<float>(i1 - 1) * DR, zf = static_cast<float>(j1 - 1) * DZ;
      const float zs = static_cast<float>(z);
      // In cell 3 with DR = 0.1 and R = 0.23, rf is 0.2, so node 3 takes 0.7 and node 4 takes 0.3.
      const float frp = std::max(R - rf, 0.0f) / DR, frm = std::max(rf - R, 0.0f) / DR;
      const float frc = std::max(1.0f - frp - frm, 0.0f);
      const float fzp = std::max(zs - zf, 0.0f) / DZ, fzm = std::max(zf - zs, 0.0f) / DZ;
      const float fzc = std::max(1.0f - fzp - fzm, 0.0f);
      const int ia[3] = {i1, i2, std::max(i1 - 1, 1)}, jb[3] = {j1, j2, std::max(j1 - 1, 1)};
      const float wr[3] = {frc, frp, frm}, wz[3] = {fzc, fzp, fzm};
      // At the mesh's edge several of the nine indices coincide, and their shares add up on the
      // same node.
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) ph.HVDENS(ia[a], jb[b]) += twt * wr[a] * wz[b];
    }
    const int after = live_photons(st, NELEC);
    const int bb = push_blocks(before), ba = push_blocks(after);
    // Packs only when this pass's deaths changed the block count and the pair of counts differs
    // from the previous pass's.
    if (bb != ba && (bb != b_before_prev || ba != b_after_prev)) {
      NELEC = compact_photons(st, NELEC);
      *t.NLIVE = NELEC;
      *t.NPUSED = NELEC;
    }
    b_before_prev = bb;
    b_after_prev = ba;
  }
}

}  // namespace duvo
