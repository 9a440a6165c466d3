// Sheath voltage helper.
//
// From a wall node the walk steps into the plasma along one of eight mesh
// directions and evaluates, at each node, the relative charge imbalance
// |P - N| / max(P, N) of positive (P) and negative (N) charge. The sheath
// edge is where the imbalance falls to 5 percent; it is interpolated between
// the last two nodes, and the sheath voltage is the potential there minus the
// wall potential. Ions arrive with their charge times the sheath voltage,
// reduced in proportion when the sheath is thicker than their mean free path.
#include "services/vsheathsub.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/errors.h"
#include "services/checked_count.h"
#include "state_registry.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"

namespace duvo {

DUVO_STATE_BLOCK(VsheathKept, vsheath_kept)

namespace {

constexpr float kNeutralImbalance = 0.05f;  // quasi-neutral at or below this imbalance
constexpr float kEnergyFloor = 0.05f;       // eV

// Node arrays of the densities and the potential.
constexpr int kILo = 0, kIHi = IMESHRDIM + 6;
constexpr int kJLo = ILOWF, kJHi = IMESHZDIM + 6;
bool inside_nodes(int i, int j) { return i >= kILo && i <= kIHi && j >= kJLo && j <= kJHi; }

struct Step {
  int di, dj;
};
// Direction codes 1..8; any other code makes no step.
Step step_of(int IDIR) {
  switch (IDIR) {
    case 1: return {1, 0};
    case 2: return {-1, 0};
    case 3: return {0, 1};
    case 4: return {0, -1};
    case 5: return {1, -1};
    case 6: return {-1, 1};
    case 7: return {-1, -1};
    case 8: return {1, 1};
    default: return {0, 0};
  }
}

}  // namespace

void vsheathsub(int I, int J, int IDIR, double& VDROP, double& DSHEATH, std::span<double> EION) {
  VsheathKept& kept = vsheath_kept;
  const auto& dens = workjexr1.DENS;
  const auto& phi = workcfdiag.POTEN;
  const int species = checked_count("ISNUM", workjexi4.ISNUM, ISPECDIM, "ISPECDIM");
  if (static_cast<int>(EION.size()) < species) {
    throw IoError("vsheathsub: EION holds " + std::to_string(EION.size()) + " species, the run has " +
                  std::to_string(species));
  }
  if (!inside_nodes(I, J)) {
    throw IoError("vsheathsub: wall node (" + std::to_string(I) + "," + std::to_string(J) +
                  ") lies outside the node arrays");
  }
  const float phi_w = phi(I, J);
  const Step s = step_of(IDIR);

  // Walk into the plasma.
  int i = I, j = J, k = 0;
  bool edge_found = false;
  bool undefined_sums = false;
  for (;;) {
    if (k == kSheathWalkMax || !inside_nodes(i + s.di, j + s.dj)) {
      // The record is full or the next node lies beyond the arrays: end as
      // at a node without charged particles.
      if (k == 0) {
        kept.II_INIT = I;
        kept.JJ_INIT = J;
      }
      break;
    }
    i += s.di;
    j += s.dj;
    ++k;
    if (k == 1) {
      kept.II_INIT = i;
      kept.JJ_INIT = j;
    }
    float P = 0.0f, N = 0.0f;
    for (int sp = 1; sp <= species; ++sp) {
      const int q = workjexi1.ICHARGE(sp);
      if (q > 0) P += static_cast<float>(q) * dens(i, j, sp);
      if (q < 0) N += static_cast<float>(std::abs(q)) * dens(i, j, sp);
    }
    const float M = std::max(P, N);
    if (M == 0.0f) break;  // no charged particles here
    if (!(M > 0.0f)) {
      // Negative or undefined charge sums: the caller's VDROP and the
      // previous walk's fraction stand.
      undefined_sums = true;
      break;
    }
    const float D = std::abs(P - N) / M;
    kept.RDELTARO(k) = D;
    kept.VOLT(k) = phi(i, j);
    if (D > kNeutralImbalance) continue;

    // Sheath edge between the previous node and this one.
    float f;
    if (k == 1) {
      // The wall node counts as fully non-neutral (imbalance 1).
      f = 0.95f / (1.0f - D);
      VDROP = (static_cast<float>(kept.VOLT(1)) - phi_w) * f;
    } else {
      const double d0 = kept.RDELTARO(k - 1), d1 = kept.RDELTARO(k);
      f = static_cast<float>((d0 - kNeutralImbalance) / (d0 - d1));
      VDROP = kept.VOLT(k - 1) + f * (kept.VOLT(k) - kept.VOLT(k - 1)) - phi_w;
    }
    kept.XINTERPSH = f;
    edge_found = true;
    break;
  }

  if (!edge_found && !undefined_sums) {
    // No charged particles (or the end of the walk): extend the walk by half
    // the distance walked.
    i = i + (i - I) / 2;
    j = j + (j - J) / 2;
    VDROP = (i < 0 || j < 0 || !inside_nodes(i, j)) ? 0.0 : static_cast<double>(phi(i, j) - phi_w);
    kept.XINTERPSH = 0.9f;
  }

  if (workjexi2.ITHINSHEATH == 1) {
    VDROP = std::max(VDROP, static_cast<double>(phi(kept.II_INIT, kept.JJ_INIT) - phi_w));
    for (int sp = 1; sp <= species; ++sp) {
      const int q = workjexi1.ICHARGE(sp);
      if (q > 0) EION[sp - 1] = std::max(q * VDROP, static_cast<double>(kEnergyFloor));
    }
    return;
  }

  const float f = kept.XINTERPSH;
  const float dr = workjexr2.DR, dz = workjexr2.DZ;
  float thickness = static_cast<float>(DSHEATH);
  switch (IDIR) {
    case 1: thickness = (static_cast<float>((i - I) - 1) + f) * dr; break;
    case 2: thickness = (static_cast<float>((I - i) - 1) + f) * dr; break;
    case 3: thickness = (static_cast<float>((j - J) - 1) + f) * dz; break;
    case 4: thickness = (static_cast<float>((J - j) - 1) + f) * dz; break;
    case 5:
    case 6:
    case 7:
    case 8:
      // Each step count enters once and each cell size squared.
      thickness = std::sqrt((static_cast<float>(std::abs(i - I) - 1) + f) * dr * dr +
                            (static_cast<float>(std::abs(j - J) - 1) + f) * dz * dz);
      break;
    default: break;  // no step, no thickness: DSHEATH stays
  }
  DSHEATH = thickness;

  const int region = workjexi1.IREGION(I, J);
  checked_count("IREGION", region, IREGIONDIM, "IREGIONDIM");
  for (int sp = 1; sp <= species; ++sp) {
    const int q = workjexi1.ICHARGE(sp);
    if (q <= 0) continue;
    // A sheath thicker than the mean free path passes only its share of the
    // voltage; a zero thickness passes all of it.
    const float lambda = region >= 1 ? workchemr1.XLAMREG(region, sp) : 0.0f;
    const float ratio = thickness > 0.0f ? std::min(lambda / thickness, 1.0f) : 1.0f;
    EION[sp - 1] = std::max(q * VDROP * ratio, static_cast<double>(kEnergyFloor));
  }
}

}  // namespace duvo
