// The over-relaxed update of the electron temperature at one node, and a
// whole Gauss-Seidel sweep of it over the mesh in the banded order of
// sweep_in_bands, with the edge cases taken out of the inner loop.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "cf/wavefront_sweep.h"

namespace duvo {

// What a relaxation sweep reads unchanged at a node: the stored energy of
// the step's start, the denominator, the plasma and held-node factors, the
// four neighbour coefficients and the source, side by side.
struct RelaxNode {
  double stored, denom, plasma, hold, crp, crm, czp, czm, src;
};

inline constexpr double kTeOmega = 1.45;

// The temperature and the terms of every node: node (i, j) is word
// i + j * row of both, i and j from 0. Passed by value, so that the stores
// into the temperature cannot be taken for changes of these fields.
struct RelaxGrid {
  double* tel;
  const RelaxNode* terms;
  std::ptrdiff_t row;
  double dt, lo, up;
};

// The update of the node at word p from its left (west) and lower (south)
// neighbours' words: their values of this sweep, its right and upper
// neighbours' of the last.
[[gnu::always_inline]] inline void relax_update(RelaxGrid g, std::ptrdiff_t p, std::ptrdiff_t west,
                                                std::ptrdiff_t south) {
  double* const tel = g.tel;
  const RelaxNode& k = g.terms[p];
  const double t = tel[p];
  const double num = k.stored + g.dt * (k.crp * tel[p + 1] + k.crm * tel[west] + k.czp * tel[p + g.row] +
                                        k.czm * tel[south] + k.src);
  const double v = k.plasma * ((1.0 - kTeOmega) * t + kTeOmega * num / k.denom) + k.hold * t;
  tel[p] = std::min(std::max(v, g.lo), g.up);
}

// The update of the node at word p; a node on the first column (row) reads
// itself in place of the missing left (lower) neighbour.
template <bool kFirstColumn, bool kFirstRow>
[[gnu::always_inline]] inline void relax_at(RelaxGrid g, std::ptrdiff_t p) {
  relax_update(g, p, kFirstColumn ? p : p - 1, kFirstRow ? p : p - g.row);
}

// The update of node (i, j), i and j from 1.
[[gnu::always_inline]] inline void relax_node(RelaxGrid g, int i, int j) {
  const std::ptrdiff_t p = i + j * g.row;
  if (i > 1) {
    if (j > 1)
      relax_at<false, false>(g, p);
    else
      relax_at<false, true>(g, p);
  } else {
    if (j > 1)
      relax_at<true, false>(g, p);
    else
      relax_at<true, true>(g, p);
  }
}

// One sweep over nodes 1..nr x 1..nz in the order of sweep_in_bands (so
// with the row-by-row sweep's numbers): within a band of rows j0.., step t
// updates node (t - r, j0 + r) for each row r of the band that has one, the
// first row of the mesh and the first column apart.
inline void relax_sweep_in_bands(RelaxGrid g, int nr, int nz) {
  static_assert(kSweepBand == 4, "a whole band below is written out as four updates");
  const std::ptrdiff_t diag = g.row - 1;  // from node (i, j) to (i - 1, j + 1)
  for (int j0 = 1; j0 <= nz; j0 += kSweepBand) {
    const int rows = std::min(kSweepBand, nz - j0 + 1);
    for (int t = 1; t <= nr + rows - 1; ++t) {
      const int rlo = std::max(0, t - nr), rhi = std::min(rows - 1, t - 1);
      int r = rlo;
      std::ptrdiff_t p = j0 * g.row + t + r * diag;
      if (j0 == 1 && r == 0) {
        if (t == 1)
          relax_at<true, true>(g, p);
        else
          relax_at<false, true>(g, p);
        ++r;
        p += diag;
      }
      if (r == 0 && rhi == kSweepBand - 1 && t > kSweepBand) {
        // A whole band of inner nodes (the last row's left neighbour is
        // there from t = kSweepBand + 1 on), the most of the mesh.
        relax_at<false, false>(g, p);
        relax_at<false, false>(g, p + diag);
        relax_at<false, false>(g, p + 2 * diag);
        relax_at<false, false>(g, p + 3 * diag);
        continue;
      }
      // Row t - 1 of the band, when it is there, is at its first column.
      const int inner = std::min(rhi, t - 2);
      for (; r <= inner; ++r, p += diag) relax_at<false, false>(g, p);
      if (r <= rhi && r == t - 1) relax_at<true, false>(g, p);
    }
  }
}

// A node that a sweep still has to update: its temperature and terms, its
// left and lower neighbours' temperatures, and whether it is a plain plasma
// node (plasma factor 1, not held). Its word in the grid is t - tel.
struct RelaxLink {
  double* t;
  const RelaxNode* k;
  const double* west;
  const double* south;
  bool plain;
};

// The update of the listed node n, as relax_update; a plain plasma node
// takes its relaxed value y itself, where the update as written takes
// 1 y + 0 t. The two differ only in the sign of a zero y, which the lower
// clamp (lo > 0) hides, or where t is infinite, which no value of the list's
// sweeps is (the start values are finite and the clamps keep them so).
[[gnu::always_inline]] inline void relax_link(RelaxGrid g, const RelaxLink& n) {
  const RelaxNode& k = *n.k;
  double* const tel = n.t;
  const double t = *tel;
  const double num =
      k.stored + g.dt * (k.crp * tel[1] + k.crm * *n.west + k.czp * tel[g.row] + k.czm * *n.south + k.src);
  const double y = (1.0 - kTeOmega) * t + kTeOmega * num / k.denom;
  const double v = n.plain ? y : k.plasma * y + k.hold * t;
  *tel = std::min(std::max(v, g.lo), g.up);
}

// The nodes a sweep after the first has to update, in the banded order.
// A node outside the plasma (plasma factor 0) takes 0 x + h t clamped, x its
// relaxed value: not held (h = 0) min(max(0, lo), up) at every sweep, held
// (h = 1) the value its first update clamped into [lo, up], as long as x is
// finite; with 0 < lo <= up neither the sign of a zero nor a change shows.
// After the first sweep every value the update reads is clamped into
// [lo, up] or is a value of the boundary or of the start, so x is bounded by
// the node's terms and the largest of those values; a node whose bound is
// not far inside the double range stays in the list. A value that is not a
// number breaks this (0 NaN is NaN): relax_list_left_nan tells the caller to
// sweep every node instead. Returns whether every node left out already
// holds the value it takes (as after the step before): then the first sweep
// moves none of them either, and the list serves from the first sweep on.
//
// The list is kept with the kind of every node it was built from (and the
// grid's addresses and sizes): a step whose nodes keep their kinds, as the
// steps of a run do, takes it again.
struct RelaxList {
  std::vector<RelaxLink> live;
  std::vector<std::uint8_t> kind;  // node (i, j) at (i - 1) + (j - 1) nr
  const double* tel = nullptr;
  const RelaxNode* terms = nullptr;
  int nr = -1, nz = -1;
  std::ptrdiff_t row = 0;
};

inline bool relax_live_nodes(RelaxGrid g, int nr, int nz, RelaxList& list) {
  enum : std::uint8_t { kPlain, kListed, kLeftOut };
  double bound = std::max(std::abs(g.lo), std::abs(g.up));
  bool finite = std::isfinite(bound);
  for (int j = 0; j <= nz + 1; ++j)
    for (int i = 0; i <= nr + 1; ++i) {
      const double t = std::abs(g.tel[i + j * g.row]);
      finite = finite && std::isfinite(t);
      bound = std::max(bound, t);
    }
  const bool lean = finite && g.lo > 0.0 && g.lo <= g.up;
  const std::size_t nodes = static_cast<std::size_t>(std::max(nr, 0)) * static_cast<std::size_t>(std::max(nz, 0));
  bool same = list.tel == g.tel && list.terms == g.terms && list.nr == nr && list.nz == nz && list.row == g.row;
  if (!same) list.kind.assign(nodes, kListed);
  bool settled = true;
  std::uint8_t* kind = list.kind.data();
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i, ++kind) {
      const std::ptrdiff_t p = i + j * g.row;
      const RelaxNode& k = g.terms[p];
      std::uint8_t now = lean && k.plasma == 1.0 && k.hold == 0.0 ? kPlain : kListed;
      if (lean && k.plasma == 0.0 && (k.hold == 0.0 || k.hold == 1.0)) {
        const double sum = std::abs(k.crp) + std::abs(k.crm) + std::abs(k.czp) + std::abs(k.czm);
        const double num = std::abs(k.stored) + std::abs(g.dt) * (sum * bound + std::abs(k.src));
        const double x = (kTeOmega - 1.0) * bound + kTeOmega * num / std::abs(k.denom);
        if (x < 1.0e300) {
          const double t = g.tel[p];
          settled = settled && (k.hold == 0.0 ? t == std::min(std::max(0.0, g.lo), g.up) : g.lo <= t && t <= g.up);
          now = kLeftOut;
        }
      }
      same = same && *kind == now;
      *kind = now;
    }
  if (!same) {
    list.tel = g.tel;
    list.terms = g.terms;
    list.nr = nr;
    list.nz = nz;
    list.row = g.row;
    list.live.clear();
    sweep_in_bands(nr, nz, [&](int i, int j) {
      const std::uint8_t k = list.kind[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nr)];
      if (k == kLeftOut) return;
      const std::ptrdiff_t p = i + j * g.row;
      list.live.push_back(
          {g.tel + p, g.terms + p, g.tel + (i > 1 ? p - 1 : p), g.tel + (j > 1 ? p - g.row : p), k == kPlain});
    });
  }
  return settled;
}

// A sweep over the listed nodes, after a first sweep over every node (or
// from the first sweep on where relax_live_nodes found the others settled).
inline void relax_sweep_list(RelaxGrid g, std::span<const RelaxLink> live) {
  for (const RelaxLink& n : live) relax_link(g, n);
}

// Whether a listed node holds a value that is not a number: once one has,
// a left-out neighbour would have taken it too, and the sweeps are to be
// taken again over every node. (A listed node's own value enters its update
// and the clamps pass a NaN on, so a NaN stays to the last sweep.)
inline bool relax_list_left_nan(RelaxGrid g, std::span<const RelaxLink> live) {
  bool nan = false;
  for (const RelaxLink& n : live) nan = nan || std::isnan(*n.t);
  return nan;
}

}  // namespace duvo
