// The hand-over of the sputtered atoms at the end of the fluid step: volume
// sources on the node mesh, fluxes onto the wafer points and onto the surface
// points of the surface kinetics. A flux onto a point is the source density
// at its node times the row height there.
#include <algorithm>

#include "chem/sputter_face_rates.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "services/mesh_lookup.h"
#include "sputter/sputter.h"
#include "surface/surface.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexfields.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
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
  Workjexfields& f = workjexfields;
  const FView<double, 2> sputflux = sputtered_flux_sf();
  const int nr = std::clamp(i1.IRBINS, 0, IMESHRDIM), nz = std::clamp(i1.IZBINS, 0, IMESHZDIM);
  const int ns = species_count();
  const int npts = std::clamp(worksfi1.NPATH_SF, 0, IPATHDIM);
  const bool surface = i2.ISURFACE_ON == 1;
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
      for (int i = 1; i <= nr; ++i) f.SPUTSRC(i, j, L) = 0.0f;
    for (int N = std::max(w1, 1); N <= w2 && N - w1 + 1 <= wmax; ++N) {
      f.SPECFLUXW(N - w1 + 1, L) = 0.0f;
      f.SPUTFLUXW(N - w1 + 1, L) = 0.0f;
    }
  }

  if (i2.ISPUTEXC_ON == 1) {
    for (int S = 1; S <= std::min(ns, ISPUTDIM); ++S) {
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) f.SPUTSRC(i, j, S) = sp.SPUTDEX(i, j, S) * static_cast<float>(i1.IPLASMA(i, j));
      for (int N = std::max(w1, 1); N <= w2; ++N) {
        int i = 0, j = 0;
        if (wafer(N, i, j)) f.SPECFLUXW(N - w1 + 1, S) = r2.DZC(j) * sp.SPUTDEX(i, j, S);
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
      for (int K = 1; K <= faces; ++K) sum += sp.SPUTDEP(i, j, K, IS) * sp.SPUTFLUX(K, IS);
      return sum;
    };
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) f.SPUTSRC(i, j, IS) += density(i, j) * static_cast<float>(i1.IPLASMA(i, j));
    for (int N = std::max(w1, 1); N <= w2; ++N) {
      int i = 0, j = 0;
      if (wafer(N, i, j)) f.SPUTFLUXW(N - w1 + 1, IS) += r2.DZC(j) * density(i, j);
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

}  // namespace duvo
