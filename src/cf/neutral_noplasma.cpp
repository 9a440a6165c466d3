// Neutral-only cycles: the neutral species advance alone over a long
// interval with the plasma held fixed (in the RF bias mode, the plasma
// averaged over the fluid module's window), with their own time step and the
// gas temperature every tenth cycle.
#include <algorithm>
#include <cmath>

#include "cf/fluid.h"
#include "chem/heavy_species.h"
#include "cf/temperature_step.h"
#include "services/mesh_lookup.h"
#include "cf/neutral_transport.h"
#include "vok/electron_setup.h"
#include "surface/surface.h"
#include "potential_arrays.h"
#include "workcf.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr5.h"
#include "workchem.h"
#include "workkin.h"
#include "workkinrates.h"
#include "worksf.h"

namespace duvo {

namespace {

// Instantaneous charged densities and electron temperature kept while the
// averaged plasma stands in for them.
FArray<float, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1, 1, ISPECDIM> kept_density;
// Both copies are single precision, so the densities and temperatures put back after the cycles
// carry float rounding.
FArray<float, 0, 74, 0, 65> kept_tel;

// The sign of IRIE does not matter here: with IRIE = -5 the mode is on from iteration 5, and zero
// keeps it off.
bool rf_bias_mode() {
  const int irie = workjexi2.IRIE;
  return irie != 0 && std::abs(irie) <= workjexi2.ITER;
}

// Tested once before the cycles to save TEFL and again after them to restore it. Both switches
// must hold their values in between, or kept_tel would be restored without having been filled.
bool averaged_electron_temperature() { return workjexi4.IVOK == -1 && workjexi2.ITEVOK == 2; }

}  // namespace

double calcdt_ineutral_noplasma(double TNP, double T, int NC) {
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const int nspec = species_count();
  const auto& P = workjexi1.IPLASMA;
  const auto& metal = workkini1.IMETALC;
  const auto& prev = workchemd3.DENPREV;
  const auto& fr = workfluidcircuit.FLUXR;
  const auto& fz = workfluidcircuit.FLUXZ;
  const double dr = static_cast<double>(workkin1.DRUNIF);
  const double dz = static_cast<double>(workkin1.DZUNIF);
  double& dtnopl = workkinneutral.DTNOPL;
  bool any = false;
  double TT = 1.0;
  for (int k = 1; k <= nspec; ++k) {
    if (workjexi1.ICHARGE(k) != 0) continue;
    any = true;
    for (int j = 2; j <= nz - 1; ++j)
      for (int i = 1; i <= nr - 1; ++i) {
        // Time for the face flux to carry off half a cell's content: with dr = 0.5, both densities
        // 1e13 and a flux of 1e16 between plasma nodes it is 0.25 * 2e13 / 2e16 = 2.5e-4 s. The
        // 1e5 keeps an empty cell from forcing a zero step, and the product of the metal flags
        // lifts a metal-metal face above the starting limit of 1 s.
        const double TR = static_cast<double>(metal(i, j) * metal(i + 1, j)) +
                          0.5 * dr * (prev(i, j, k) + prev(i + 1, j, k) + 1.0e5) /
                              (std::fabs(fr(i, j, k)) * static_cast<double>(P(i, j) + P(i + 1, j)) + 1.0e-20);
        const double TZ = static_cast<double>(metal(i, j) * metal(i, j + 1)) +
                          0.5 * dz * (prev(i, j, k) + prev(i, j + 1, k) + 1.0e5) /
                              (std::fabs(fz(i, j, k)) * static_cast<double>(P(i, j) + P(i, j + 1)) + 1.0e-20);
        TT = std::min({TT, TR, TZ});
      }
  }
  dtnopl = 0.1 * TT;
  for (int k = 1; k <= nspec; ++k) {
    if (workjexi1.ICHARGE(k) != 0) continue;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const double p = static_cast<double>(P(i, j));
        // The source may change a density by one percent per step, or by 1e5 where that is more. A
        // density of 1e13 with a source of 1e15 allows 1e-4 s; outside the plasma the quotient is
        // 1e5 s and limits nothing.
        dtnopl = std::min(dtnopl, std::max(0.01 * p * workchemd3.DEN(i, j, k), 1.0e5) /
                                      (p * std::fabs(workkinrates.SRC(i, j, k)) + 1.0));
      }
  }
  if (!any) dtnopl = static_cast<double>(0.1f);
  const double dtmax = TNP / static_cast<double>(std::max(NC, 1));
  // The lower bound wins over the transport and source limits, so that 10 * NC cycles can cover
  // TNP. For TNP = 1e-3 and NC = 100 the step stays within 1e-6 to 1e-5 s, and 1000 of the
  // shortest steps make up the interval.
  dtnopl = std::max(std::min(dtnopl, dtmax), 0.1 * dtmax);
  // The factor 1.0001 carries the last step just past TNP, so rounding cannot leave a sliver that
  // needs one more cycle.
  return std::min(dtnopl, (TNP - T) * 1.0001);
}

void neutral_noplasma(DensityCopyArray& DENS) {
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const int nspec = species_count();
  Workjexr5& r5 = workjexr5;
  Workkind3& k3 = workkind3;
  Workkinneutral& w = workkinneutral;
  Workjexd1& d1 = workjexd1;
  auto& den = species_density_view().DEN;
  auto& TEFL = electron_temperature_field();
  const double TNP = d1.DT_NEUTRAL_NOPLASMA;
  const int NC = workjexi2.INEUTRAL_NOPLASMA_CYCLES;

  const float saved_xmultdtn = r5.XMULTDTN;
  const double saved_dtfluid = k3.DTSTEP;
  // The neutral updates advance over XMULTDTN * DTNEUT. A factor of one makes that equal to the DT
  // added to the elapsed time.
  r5.XMULTDTN = 1.0f;

  const bool rf = rf_bias_mode();
  if (rf) {
    // The averages are stored as sums over time and become means on division by TAVESUM: 2e7 over
    // 2e-6 s is a density of 1e13. The small addend avoids a division by zero.
    const double TA = workkind3.TAVESUM + 1.0e-21;
    for (int k = 1; k <= nspec; ++k) {
      if (workjexi1.ICHARGE(k) == 0) continue;
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) {
          kept_density(i, j, k) = static_cast<float>(den(i, j, k));
          workfluidcircuit.FLUXR(i, j, k) = workglobal.FLUXRAVE(i, j, k) / TA;
          workfluidcircuit.FLUXZ(i, j, k) = workglobal.FLUXZAVE(i, j, k) / TA;
          den(i, j, k) = workglobal.DENAVE(i, j, k) / TA;
        }
    }
    if (averaged_electron_temperature())
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) {
          kept_tel(i, j) = static_cast<float>(TEFL(i, j));
          TEFL(i, j) = workkinkept.TELAVE(i, j) / TA;
        }
  }

  const bool momentum = workjexi2.NMOM != 0 && workjexi2.ITER >= workjexi2.NMOM;
  double T = 0.0, TLAST = 0.0;
  int last_report = 0;
  for (int c = 1; c <= 10 * NC; ++c) {
    // The sources come first because the step limit reads SRC.
    refresh_sources();
    const double DT = calcdt_ineutral_noplasma(TNP, T, NC);
    k3.DTSTEP = DT;
    T += DT;
    k3.DTNEUT = DT;
    if (momentum)
      nmupdate();
    else
      nupdate();
    if (c % 10 == 0) {
      // The temperature step spans all the time since the previous one, not just this cycle's DT,
      // so the temperatures keep pace with the densities.
      d1.DT_TGAS = T - TLAST;
      TLAST = T;
      tiontgas(3);
    }
    w.TSIMTOT += DT;
    if (c % 20 == 0) {
      aveprint();
      // An intermediate call: the electron quantities are not what it finishes.
      int IESONLY = 0;
      cffinal(IESONLY, 2, DENS);
      last_report = c;
    }
    if (T >= TNP) {
      // Closing averages are printed only if the last report is more than ten cycles old: a run
      // ending in cycle 35 prints them, one ending in cycle 28 does not.
      if (c - last_report > 10) aveprint();
      break;
    }
  }
  // Covers the cycles after the last multiple of ten. A run ending in cycle 37 still owes the gas
  // temperature the time since cycle 30; the threshold skips a remainder that is only rounding.
  if (TLAST < TNP) {
    d1.DT_TGAS = TNP - TLAST;
    if (d1.DT_TGAS > 1.0e-12) tiontgas(3);
  }
  k3.DTSTEP = saved_dtfluid;
  r5.XMULTDTN = saved_xmultdtn;

  if (!rf) return;
  const double TA = workkind3.TAVESUM;
  for (int k = 1; k <= nspec; ++k) {
    if (workjexi1.ICHARGE(k) != 0) continue;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        // Turned back into a time sum, so that dividing by TAVESUM later yields the density the
        // cycles ended with.
        workglobal.DENAVE(i, j, k) = den(i, j, k) * TA;
        workglobal.FLUXRAVE(i, j, k) = workfluidcircuit.FLUXR(i, j, k) * TA;
        workglobal.FLUXZAVE(i, j, k) = workfluidcircuit.FLUXZ(i, j, k) * TA;
      }
  }
  if (workjexi2.IWAFERMAT != 0) {
    auto& WFLUXAVE = wafer_flux_averages();
    for (int k = 1; k <= nspec; ++k) {
      if (workjexi5.ITRANSP(k) == 0 || workjexi1.ICHARGE(k) != 0) continue;
      // The wafer rows of the boundary path list, as the wafer set-up found them.
      const int first = workjexi2.IWAFER_FIRST;
      // The bounds keep p within the path list and p - first + 1 at no more than IMESHRDIM + 1.
      const int last = std::min({workjexi2.IWAFER_LAST, IPATHDIM, first + IMESHRDIM});
      for (int p = std::max(first, 1); p <= last; ++p) {
        const int I = workjexi3.IPFLUXA(p, 1), J = workjexi3.IPFLUXA(p, 2);
        WFLUXAVE(p - first + 1, k) =
            static_cast<float>((w.FLUXZTH(I, J, k) + workfluidcircuit.FLUXZ(I, J, k)) * TA);
      }
    }
  }
  for (int k = 1; k <= nspec; ++k) {
    if (workjexi1.ICHARGE(k) == 0) continue;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) den(i, j, k) = static_cast<double>(kept_density(i, j, k));
  }
  if (averaged_electron_temperature())
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) TEFL(i, j) = static_cast<double>(kept_tel(i, j));
  if (workkini2.ISURFACE_ON != 0) flux_sf_calc_neutral(TA);
}

}  // namespace duvo
