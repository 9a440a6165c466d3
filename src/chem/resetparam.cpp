// End-of-call bookkeeping of the kinetics step: what the modules after the
// kinetics read of the heavy species as the call ends (densities, face
// fluxes, electron temperature, space charge, wafer fluxes, gross production
// rates, electron-impact sources), the window averages of the fluid loop in
// the radio-frequency bias averaging mode; and the kept face fields and
// sheath voltages.
#include <algorithm>
#include <cstdlib>

#include "common/test_seams.h"
#include "chem/heavy_species.h"
#include "services/mesh_lookup.h"
#include "surface/surface.h"
#include "potential_arrays.h"
#include "workcf.h"
#include "workjexc1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workchem.h"
#include "workkin.h"
#include "workkinrates.h"
#include "workvok.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

// The radio-frequency bias averaging mode.
bool averaging() {
  const int IRIE = workjexi2.IRIE;
  return IRIE != 0 && workjexi2.ITER >= std::abs(IRIE);
}

bool has_electron_reactant(int r) {
  for (int s = 1; s <= std::min(workjexi1.NRXREAC(r), kFirstProductSlot - 1); ++s) {
    const int sp = workjexi1.IRXSPEC(s, r);
    if (sp >= 1 && sp <= ISPECDIM && workjexc1.SPNAME(sp) == "E") return true;
  }
  return false;
}

}  // namespace

// Species flux onto the wafer: the convective flux (the mean with the held
// flux for an ion of the momentum equation) plus, for a neutral, the
// one-sided thermal flux.
float wafer_flux(double FLUXZ, double FLUXZH, double FLUXZTH, bool mean_with_held, bool neutral) {
  const double c = mean_with_held ? 1.0 : 0.0;
  const double d = mean_with_held ? 0.5 : 1.0;
  const double g = neutral ? 1.0 : 0.0;
  return static_cast<float>((FLUXZ + c * FLUXZH) * d + g * FLUXZTH);
}

FArray<float, 1, IMESHRDIM + 1, 1, ISPECDIM>& wafer_flux_averages() { return workchemr2.WFLUXAVE; }

void resetparam() {
  trace_call("resetparam");
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  Workkinkept& kept = workkinkept;
  auto& SRC = workkinrates.SRC;
  const auto& RATE = workkinrates.RATE;
  const int ns = species_count();
  const int nreac = reaction_count();
  const int nr = i1.IRBINS, nz = i1.IZBINS;
  const bool avg = averaging();

  // 1. Kept densities and fluxes; the sources cleared.
  for (int k = 1; k <= ns; ++k)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        kept.DENLAST4(i, j, k) = static_cast<float>(avg ? workglobal.DENAVE(i, j, k) : workchemd3.DEN(i, j, k));
        kept.FLUXRAVE(i, j, k) = avg ? workglobal.FLUXRAVE(i, j, k) : workfluidcircuit.FLUXR(i, j, k);
        kept.FLUXZAVE(i, j, k) = avg ? workglobal.FLUXZAVE(i, j, k) : workfluidcircuit.FLUXZ(i, j, k);
        SRC(i, j, k) = 0.0;
        kept.SRCEI(i, j, k) = 0.0f;
      }

  // 2. Space charge over the mesh box (as far as the arrays reach).
  for (int j = std::max(i2.IZMIN, 0); j <= std::min(i2.IZMAX, IMESHZDIM + 6); ++j)
    for (int i = std::max(i2.IRMIN, 0); i <= std::min(i2.IRMAX, IMESHRDIM + 6); ++i)
      kept.QDENS(i, j) = static_cast<float>(constants::EPS0 * (avg ? workglobal.RHOAVE(i, j) : workpotential.RHO(i, j)));

  // 3. Electron temperature (in the averaging mode only from the energy
  // equations that keep it current).
  const int IVOK = workjexi4.IVOK;
  if (!avg || IVOK == 1 || (IVOK == -1 && i2.ITEVOK == 1))
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) kept.TELAVE(i, j) = vok_electron_temperature.TEFL(i, j);

  // 4. The window-averaged rates.
  if (avg) rates_from_window_averages(nreac);

  // 5. Fluxes onto the wafer.
  if (!avg && workjexi2.IWAFERMAT != 0) {
    const int first = i2.IWAFER_FIRST;
    const int last = std::min({i2.IWAFER_LAST, IPATHDIM, first + IMESHRDIM});
    const int e = electron_species();
    const bool momentum = i2.IMOM != 0 && i2.ITER >= i2.IMOM;
    for (int k = 1; k <= ns; ++k) {
      if (workjexi5.ITRANSP(k) == 0) continue;
      const bool charged = i1.ICHARGE(k) != 0;
      for (int p = std::max(first, 1); p <= last; ++p) {
        const int I = workjexi3.IPFLUXA(p, 1), J = workjexi3.IPFLUXA(p, 2);
        workchemr2.WFLUXAVE(p - first + 1, k) =
            wafer_flux(workfluidcircuit.FLUXZ(I, J, k), workglobal.FLUXZH(I, J, k), workkinneutral.FLUXZTH(I, J, k),
                       charged && k != e && momentum, !charged);
      }
    }
  }

  // 6. Gross production of every species; the positive ions' sum.
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) kept.PRODPOS(i, j) = 0.0f;
  for (int r = 1; r <= nreac; ++r)
    for (int s = kFirstProductSlot; s <= std::min(i1.NRXPEND(r), 10); ++s) {
      const int sp = i1.IRXSPEC(s, r);
      if (sp < 1 || sp > ns) continue;
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) SRC(i, j, sp) += RATE(i, j, r);
    }
  for (int k = 1; k <= ns; ++k) {
    if (i1.ICHARGE(k) <= 0) continue;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i)
        kept.PRODPOS(i, j) = static_cast<float>(static_cast<double>(kept.PRODPOS(i, j)) + SRC(i, j, k));
  }

  // 7. Net sources of the reactions with an electron reactant.
  for (int r = 1; r <= nreac; ++r) {
    if (!has_electron_reactant(r)) continue;
    const auto add = [&](int s, double sign) {
      const int sp = i1.IRXSPEC(s, r);
      if (sp < 1 || sp > ns) return;
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i)
          kept.SRCEI(i, j, sp) = static_cast<float>(static_cast<double>(kept.SRCEI(i, j, sp)) + sign * RATE(i, j, r));
    };
    for (int s = 1; s <= std::min(i1.NRXREAC(r), kFirstProductSlot - 1); ++s) add(s, -1.0);
    for (int s = kFirstProductSlot; s <= std::min(i1.NRXPEND(r), 10); ++s) add(s, 1.0);
  }

  // Without the rf averaging the surface kinetics takes the face fluxes of
  // the call's last step (with it, the fluid loop averaged them).
  if (!avg && workkini2.ISURFACE_ON == 1) flux_sf_calc(4, workkind3.DTSTEP, workkind3.TAVESUM);
}

void ambipolar() {
  trace_call("ambipolar");
  const Workjexi2& i2 = workjexi2;
  const Workkinfluidin& in = workkinfluidin;
  Workkinkept& kept = workkinkept;
  for (int j = std::max(i2.IZMIN, IMESH_LO); j <= std::min(i2.IZMAX, IMESHZDIM + 6); ++j)
    for (int i = std::max(i2.IRMIN, 0); i <= std::min(i2.IRMAX, IMESHRDIM + 6); ++i) {
      kept.EFRLAST(i, j) = workpotential.EFR(i, j);
      kept.EFZLAST(i, j) = workpotential.EFZ(i, j);
    }
  if (i2.ISHEATH != 0 && i2.ITER >= i2.ISHEATH && !averaging())
    for (int b = 1; b <= std::clamp<int>(workjexi3.NBNDPT, 0, IPATHDIM); ++b) kept.VSHLAST(b) = in.VSHSUM(b);
}

}  // namespace duvo
