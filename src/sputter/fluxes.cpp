// The hand-over of the sputtered atoms at the end of the fluid step: volume
// sources on the node mesh, fluxes onto the wafer points and onto the surface
// points of the surface kinetics. A flux onto a point is the source density
// at its node times the row height there. And, at the end of a fluid call,
// the sputtered flux density at the wall cells of the boundary points.
#include <algorithm>
#include <array>
#include <cmath>

#include "chem/sputter_face_rates.h"
#include "common/constants.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "services/mesh_lookup.h"
#include "sputter/sputter.h"
#include "surface/surface.h"
#include "workchemsputter.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workkin.h"
#include "worksf.h"
#include "worksputter.h"

namespace duvo {

void sputter_fluxsub() {
  trace_call("sputter_fluxsub");
  const Workjexi2& i2 = workjexi2;
  const Workjexi1& i1 = workjexi1;
  const Workjexi3& i3 = workjexi3;
  const Workjexr2& r2 = workjexr2;
  const Worksputter& sp = worksputter;
  const FView<double, 2> sputflux = sputtered_flux_sf();
  const int nr = std::clamp(i1.IRBINS, 0, IMESHRDIM), nz = std::clamp(i1.IZBINS, 0, IMESHZDIM);
  const int ns = species_count();
  const int npts = std::clamp(worksfi1.NPATH_SF, 0, IPATHDIM);
  const bool surface = workkini2.ISURFACE_ON == 1;
  const int w1 = i2.IWAFER_FIRST, w2 = std::min(i2.IWAFER_LAST, IPATHDIM);
  const int wmax = IMESHRDIM + 1;
  // Node of wafer point N and its slot in the wafer profiles.
  const auto wafer = [&](int N, int& i, int& j) {
    i = i3.IPFLUXA(N, 1);
    j = i3.IPFLUXA(N, 2);
    return i >= 1 && i <= IMESHRDIM && j >= 1 && j <= IMESHZDIM && N - w1 + 1 <= wmax;
  };
  const auto on_mesh = [](int i, int j) { return i >= 1 && i <= IMESHRDIM && j >= 1 && j <= IMESHZDIM; };

  spfluxsub();
  // The report: per pair, the ions striking its target and the atoms they
  // sputter (the yield times the ions, raised by the fast neutrals of the
  // charge exchange next to the wall).
  for (int IS = 1; IS <= std::clamp(i2.ISPUTSPECS, 0, ISPUTSPECDIM); ++IS) {
    const SputterPairRates r = sputter_pair_rates(IS);
    message(Sink::ReportOnly,
            {"",
             fformat("(5X,'SPUTTERING: ITERATION=',I4,', PAIR',I3,' (',A,' FROM ',A,' BY ',A,')')", i2.ITER, IS,
                     workjexc1.CSPUTSPEC(IS).trimmed(), workjexc3.CSPUTMAT(IS).trimmed(),
                     workjexc1.CSPUTION(IS).trimmed()),
             fformat("(5X,'IONS ONTO THE TARGET',1PE11.3,' /s, ATOMS SPUTTERED',1PE11.3,' /s:',0PF8.4,' PER ION')",
                     r.ions, r.atoms, r.ions > 0.0 ? r.atoms / r.ions : 0.0)});
  }
  if (surface)
    for (int S = 1; S <= ns; ++S)
      for (int M = 1; M <= npts; ++M) sputflux(M, S) = 0.0;
  // Enough planes for the species and for the pairs.
  const int planes = std::max(ns, std::clamp(i2.ISPUTSPECS, 0, ISPUTSPECDIM));
  for (int L = 1; L <= planes; ++L) {
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) worksputter.SPUTSRC(i, j, L) = 0.0f;
    for (int N = std::max(w1, 1); N <= w2 && N - w1 + 1 <= wmax; ++N) {
      worksputter.SPECFLUXW(N - w1 + 1, L) = 0.0f;
      worksputter.SPUTFLUXW(N - w1 + 1, L) = 0.0f;
    }
  }

  if (workkini2.ISPUTEXC_ON == 1) {
    for (int S = 1; S <= std::min(ns, ISPUTDIM); ++S) {
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) worksputter.SPUTSRC(i, j, S) = sp.SPUTDEX(i, j, S) * static_cast<float>(i1.IPLASMA(i, j));
      for (int N = std::max(w1, 1); N <= w2; ++N) {
        int i = 0, j = 0;
        if (wafer(N, i, j)) worksputter.SPECFLUXW(N - w1 + 1, S) = r2.DZC(j) * sp.SPUTDEX(i, j, S);
      }
      if (surface)
        for (int M = 1; M <= npts; ++M) {
          const int i = worksfi1.IPATH_R(M), j = worksfi1.IPATH_Z(M);
          if (on_mesh(i, j)) sputflux(M, S) += static_cast<double>(sp.SPUTDEX(i, j, S) * r2.DZC(j));
        }
    }
    return;
  }

  for (int IS = 1; IS <= std::clamp(i2.ISPUTSPECS, 0, ISPUTSPECDIM); ++IS) {
    const int faces = std::clamp(workkini1.NSPUTLOC(IS), 0, ISPUTLOCSDIM);
    // The source density of the pair's thermalised atoms at node (i, j).
    const auto density = [&](int i, int j) {
      float sum = 0.0f;
      for (int K = 1; K <= faces; ++K) sum += sp.SPUTDEP(i, j, K, IS) * workchemsputter.SPUTFLUX(K, IS);
      return sum;
    };
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) worksputter.SPUTSRC(i, j, IS) += density(i, j) * static_cast<float>(i1.IPLASMA(i, j));
    for (int N = std::max(w1, 1); N <= w2; ++N) {
      int i = 0, j = 0;
      if (wafer(N, i, j)) worksputter.SPUTFLUXW(N - w1 + 1, IS) += r2.DZC(j) * density(i, j);
    }
    if (!surface) continue;
    for (int S = 1; S <= ns; ++S) {
      if (!(workjexc1.SPNAME(S) == workjexc1.CSPUTSPEC(IS))) continue;
      for (int M = 1; M <= npts; ++M) {
        const int i = worksfi1.IPATH_R(M), j = worksfi1.IPATH_Z(M);
        if (on_mesh(i, j)) sputflux(M, S) += static_cast<double>(density(i, j) * r2.DZC(j));
      }
    }
  }
}

namespace {

// The sputtered flux density at a wall cell: the wall tally of the cell on
// the wall side of each boundary face, per unit of the face (radial faces by
// their circumference at the face radius, axial faces by the cell height).
float sputter_face_density(int side, int i, int j, const auto& tally) {
  const Workjexr2& r2 = workjexr2;
  const float twopi = 2.0f * constants::PI_F;
  switch (side) {
    case 1:
      return std::abs(tally(i, j) * r2.VOLC(i, j)) / (twopi * (r2.RNODE(i) + r2.DRC(i) / 2.0f));
    case 2:
      return std::abs(tally(i + 1, j) * r2.VOLC(i + 1, j)) / (twopi * (r2.RNODE(i + 1) - r2.DRC(i + 1) / 2.0f));
    case 3:
      return std::abs(tally(i, j) * r2.DZC(j));
    case 4:
      return std::abs(tally(i, j + 1) * r2.DZC(j + 1));
    default:
      return 0.0f;
  }
}

}  // namespace

void sputtered_flux_density() {
  const Workjexi2& i2 = workjexi2;
  Worksputter& sp = worksputter;
  sp.SPUTFLUXDEN.fill(0.0f);
  const int points = std::clamp(workjexi3.IPATHLOCSA, 0, IPATHDIM);
  const auto point = [](int m) {
    return std::array<int, 3>{workjexi3.IPFLUXA(m, 1), workjexi3.IPFLUXA(m, 2), workjexi3.IPFLUXA(m, 3)};
  };
  // The wall tally of pair IS at a node: the source density of its thermalised
  // atoms there (every face's end-point density times the face's rate).
  const auto in_mesh = [](int a, int b) { return a >= 1 && a <= IMESHRDIM && b >= 1 && b <= IMESHZDIM; };
  if (workkini2.ISPUTEXC_ON == 0) {
    for (int k = 1; k <= std::clamp(i2.ISPUTSPECS, 0, ISPUTSPECDIM); ++k) {
      const int faces = std::clamp(workkini1.NSPUTLOC(k), 0, ISPUTLOCSDIM);
      const auto tally = [&, k, faces](int a, int b) {
        if (!in_mesh(a, b)) return 0.0f;
        float sum = 0.0f;
        for (int q = 1; q <= faces; ++q) sum += sp.SPUTDEP(a, b, q, k) * workchemsputter.SPUTFLUX(q, k);
        return sum;
      };
      for (int m = 1; m <= points; ++m) {
        const std::array<int, 3> p = point(m);
        sp.SPUTFLUXDEN(p[0], p[1]) += sputter_face_density(p[2], p[0], p[1], tally);
      }
    }
  } else {
    const int nspec = std::clamp(workjexi4.ISNUM, 0, ISPUTDIM);
    for (int m = 1; m <= points; ++m) {
      const std::array<int, 3> p = point(m);
      for (int s = 1; s <= nspec; ++s) {
        const auto tally = [&, s](int a, int b) { return in_mesh(a, b) ? sp.SPUTDEX(a, b, s) : 0.0f; };
        sp.SPUTFLUXDEN(p[0], p[1]) += sputter_face_density(p[2], p[0], p[1], tally);
      }
    }
  }
}

}  // namespace duvo
