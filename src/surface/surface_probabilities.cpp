// Point-dependent probabilities of the surface reactions: sampled by the
// heavy-particle Monte Carlo at its wall hits, or from the energy with which
// the incident ions reach each path point; and the etch and deposition rates
// the integrated chemistry gives.
#include <algorithm>
#include <cmath>

#include "surface/surface.h"
#include "surface/surface_internal.h"
#include "worksf.h"

namespace duvo {
namespace {

constexpr double kTiny = static_cast<double>(1.0e-20f);

int reaction_total() { return std::clamp(worksfi1.NRXN_SF, 0, ISIFTRDIM_SF); }

// P0 (E^x - C^x) / (EREF^x - C^x), clipped at 0, as the sampling forms it.
double sampled_probability(int r, double E) {
  const Worksfd1& sd = worksfd1;
  const double x = sd.EXPON_SF(r), C = sd.ECUTOFF(r);
  const double p = sd.P0_SF(r) * std::max(0.0, std::pow(E, x) - std::pow(C, x)) /
                   (std::pow(sd.EREF, x) - std::pow(C, x));
  return std::max(0.0, p);
}

}  // namespace

void surfrxnprobs(int I, int J, int KPLASMA, char MATCODE, float WEIGHT, const double VEL[3], float MASS_AMU) {
  const Worksfi1& sf = worksfi1;
  Worksfd1& sd = worksfd1;
  const double s = VEL[0] * VEL[0] + VEL[1] * VEL[1] + VEL[2] * VEL[2];
  const float E = static_cast<float>(s) * 5.22e-13f * MASS_AMU;
  if (I < 0 || I > IMESHRDIM || J < 0 || J > IMESHZDIM) return;
  const int n = sf.IPATHNUM_SF(I, J);
  if (n <= 0 || KPLASMA <= 0 || KPLASMA > ISPECDIM) return;
  bool surface_material = false;
  for (int m = 1; m <= std::clamp(sf.ISURFMATS, 0, ISURFMATDIM); ++m)
    if (worksfc2.CSURFMAT(m).view()[0] == MATCODE) surface_material = true;
  if (!surface_material || sf.NRXINC_SF(KPLASMA) <= 0) return;
  const double F = std::max(0.0, 1.0 - static_cast<double>(E) / sd.ECAP);
  for (int m = 1; m <= std::min(sf.NRXINC_SF(KPLASMA), ISIFTRDIM_SF); ++m) {
    const int r = sf.IRXINC_SF(m, KPLASMA);
    const double P = sd.P0_SF(r) != 0.0 ? sampled_probability(r, E) : sd.PROB_SF(r) * F;
    const float p = static_cast<float>(P);
    worksfi1.IRXHIT_SF(r) = 1;
    sd.HITPROB_SF(n, r) += static_cast<double>(WEIGHT * p);
    sd.HITWT_SF(n, r) += static_cast<double>(WEIGHT);
    sd.ESUM_SF(I, J, KPLASMA) += static_cast<double>(E * WEIGHT);
    sd.WSUM_SF(I, J, KPLASMA) += static_cast<double>(WEIGHT);
  }
}

void surfprobsum() {
  const Worksfi1& sf = worksfi1;
  Worksfd1& sd = worksfd1;
  const int np = path_point_count();
  for (int r = 1; r <= reaction_total(); ++r) {
    if (sf.IRXHIT_SF(r) != 1) continue;
    for (int p = 1; p <= np; ++p) {
      sd.PROBAVG_SF(p, r) = sd.HITPROB_SF(p, r) / (sd.HITWT_SF(p, r) + kTiny);
      if (sf.ISAMECELL_SF(p) == 1 && p > 1) sd.PROBAVG_SF(p - 1, r) = sd.PROBAVG_SF(p, r);
    }
    // The mean energy of the incident species, when the first reactant is a
    // plasma species; otherwise the sheath energies stay.
    const int first = sf.IRXSPEC_SF(1, r);
    const int n = first > 0 ? sf.IPLASMA_SF(first) : 0;
    if (n <= 0) continue;
    for (int p = 1; p <= np; ++p) {
      const int i = sf.IPATH_R(p), j = sf.IPATH_Z(p);
      sd.EIONCELL_SF(i, j, n) = sd.ESUM_SF(i, j, n) / (sd.WSUM_SF(i, j, n) + kTiny);
    }
  }
}

void surf_energy_rates() {
  const Worksfi1& sf = worksfi1;
  Worksfd1& sd = worksfd1;
  const int np = path_point_count();
  for (int r = 1; r <= reaction_total(); ++r) {
    if (sf.IRXHIT_SF(r) == 1) continue;
    const int g = sf.IRXGAS_SF(r);
    const int n = g > 0 ? sf.IPLASMA_SF(g) : 0;
    if (n <= 0) continue;
    const bool capped = sd.P0_SF(r) == 0.0;
    if (capped && sf.ISPECIAL_SF(r) != 192) continue;
    const double x = sd.EXPON_SF(r), C = sd.ECUTOFF(r);
    const float below = static_cast<float>(std::pow(sd.EREF, x) - std::pow(C, x));
    for (int p = 1; p <= np; ++p) {
      const double E = sd.EIONCELL_SF(sf.IPATH_R(p), sf.IPATH_Z(p), n);
      if (capped) {
        sd.PROBAVG_SF(p, r) = sd.PROB_SF(r) * std::max(0.0, 1.0 - E / sd.ECAP);
      } else {
        const float above = static_cast<float>(std::pow(E, x) - std::pow(C, x));
        sd.PROBAVG_SF(p, r) = sd.P0_SF(r) * static_cast<double>(std::max(0.0f, above / below));
      }
    }
  }
}

void surf_etch_dep_rates() {
  const Worksfi1& sf = worksfi1;
  Worksfd1& sd = worksfd1;
  const int np = path_point_count();
  const int nspec = std::clamp(sf.NSPEC_SF, 0, ISPECDIM_SF);
  for (int p = 1; p <= np; ++p) {
    sd.ETCH_SF(p) = 0.0;
    sd.DEP_SF(p) = 0.0;
    for (int s = 1; s <= nspec; ++s) {
      const char t = species_type(s);
      if (t == 'E') sd.ETCH_SF(p) = sd.DDENS_SF(p, s, 1) * sd.SPVAL_SF(s);
      if (t == 'F') sd.DEP_SF(p) = sd.DDENS_SF(p, s, 1) * sd.SPVAL_SF(s);
    }
    sd.SURFRATE(p) = (sd.ETCH_SF(p) - sd.DEP_SF(p)) * 6.0e9;
    if (sf.IPOLYDEPO > 0) {
      double poly = 0.0;
      for (int q = 1; q <= std::clamp(sf.NPOLY_SF, 0, ISPECDIM_SF); ++q)
        poly += sd.DDENS_SF(p, sf.IPOLY_SF(q), 1) * 6.0e9 * sd.SPVAL_SF(sf.IPOLY_SF(q));
      sd.POLYDEPO(p) = poly;
      if (sf.IPOLYDEPO == 1) sd.SURFRATE(p) -= poly;
    }
  }
}

}  // namespace duvo
