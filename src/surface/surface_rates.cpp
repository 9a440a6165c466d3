// Rates of the surface reactions and the rates of change of the surface
// species at the path points, with the ion flux balance.
#include <algorithm>
#include <cmath>

#include "surface/surface.h"
#include "surface/surface_internal.h"
#include "worksf.h"

namespace duvo {

char species_type(int s) {
  if (s <= 0 || s > ISPECDIM_SF) return ' ';
  return worksfc2.SPTYPE_SF(s).view()[0];
}

namespace {

// The rate of a reaction of special number 200 or less: the base times the
// flux of each gas or photon reactant and the density of each other reactant.
double reactant_product(int p, int r, double base) {
  const Worksfi1& sf = worksfi1;
  const Worksfd1& sd = worksfd1;
  double rate = base;
  for (int q = 1; q <= std::min(sf.NLEFT_SF(r), 5); ++q) {
    const int s = sf.IRXSPEC_SF(q, r);
    if (s <= 0) continue;
    const char t = species_type(s);
    if (t == 'G') {
      const int k = sf.IPLASMA_SF(s);
      rate *= k > 0 ? sd.FLUX_SF(p, k) : 0.0;
    } else if (t == 'H') {
      const int c = sf.IPHOTON_RX(r);
      rate *= c > 0 ? sd.FLUX_SF(p, c) : 0.0;
    } else {
      rate *= sd.DENS_SF(p, s);
    }
  }
  return rate;
}

double density_product(int p, int r) {
  const Worksfi1& sf = worksfi1;
  double d = 1.0;
  for (int q = 1; q <= std::min(sf.NLEFT_SF(r), 5); ++q) {
    const int s = sf.IRXSPEC_SF(q, r);
    if (s > 0) d *= worksfd1.DENS_SF(p, s);
  }
  return d;
}

// Adds `amount` to the rate of change of species s: as a flux for a gas,
// nothing for a photon, in monolayers for the others.
void add_change(int p, int s, int stage, double amount) {
  const char t = species_type(s);
  if (t == 'H' || s <= 0) return;
  worksfd1.DDENS_SF(p, s, stage) += t == 'G' ? amount : amount / worksfd1.XNUM;
}

}  // namespace

void surf_rates(int ISTAGE) {
  const Worksfi1& sf = worksfi1;
  Worksfd1& sd = worksfd1;
  const int np = path_point_count();
  const int nspec = std::clamp(sf.NSPEC_SF, 0, ISPECDIM_SF);
  const int nrxn = std::clamp(sf.NRXN_SF, 0, ISIFTRDIM_SF);
  const int npoly = std::clamp(sf.NPOLY_SF, 0, ISPECDIM_SF);

  if (npoly != 0)
    for (int p = 1; p <= np; ++p) {
      double sum = 0.0;
      for (int q = 1; q <= npoly; ++q) sum += sd.DENS_SF(p, sf.IPOLY_SF(q));
      sd.POLYSUM_SF(p) = sum;
    }
  if (sf.IMSUMSPEC_SF != 0)
    for (int p = 1; p <= np; ++p) {
      double sum = 0.0;
      for (int s = 1; s <= nspec; ++s) sum += sf.ITSPEC_SF(s) * sd.DENS_SF(p, s);
      sd.DENS_SF(p, sf.IMSUMSPEC_SF) = sum;
    }

  for (int r = 1; r <= nrxn; ++r) {
    const int special = sf.ISPECIAL_SF(r);
    for (int p = 1; p <= np; ++p) {
      const double base = sf.IEDEP_SF(r) == 1 ? sd.PROBAVG_SF(p, r) : sd.PROB_SF(r);
      double rate = base;
      if (special <= 200) {
        rate = reactant_product(p, r, base);
      } else if (special == 201 || special == 202) {
        const double frequency = special == 201 ? sd.XJUMPFREQUENCY : sd.XRELAXATION_FREQ;
        rate = base * density_product(p, r) * frequency * sd.XNUM;
        for (int q = 1; q <= std::min(sf.NLEFT_SF(r), 5); ++q) {
          const int s = sf.IRXSPEC_SF(q, r);
          if (species_type(s) == 'P' && sd.DENS_SF(p, s) > 1.0) rate /= sd.POLYSUM_SF(p);
        }
      } else if (special == 203) {
        rate = base * density_product(p, r) * sd.XRELAXATION_FREQ * sd.XNUM;
      } else if (special == 300) {
        const int a = sf.IRXSPEC_SF(1, r), b = sf.IRXSPEC_SF(6, r);
        const double fa = sf.IFASPEC_SF > 0 ? sd.DENS_SF(p, sf.IFASPEC_SF) : 0.0;
        const double da = a > 0 ? sd.DENS_SF(p, a) : 0.0, db = b > 0 ? sd.DENS_SF(p, b) : 0.0;
        rate = base * 0.25 * fa * std::max(0.0, da - db) / std::max(sd.POLYSUM_SF(p), 0.1);
      }
      if (npoly != 0) {
        const double P = sd.POLYSUM_SF(p);
        switch (special) {
          case 192:
          case 197: rate *= std::min(1.0, P); break;
          case 193: {
            const double f = 1.0 + static_cast<double>(0.3f) * P;
            rate *= 1.0 / (f * f);
            break;
          }
          case 194:
          case 199: rate *= std::min(1.0, 1.0 / (P + 1.0e-10)); break;
          case 195:
            if (sf.IFASPEC_SF != 0)
              rate *= std::max(0.0, 1.0 - P) * std::max(0.0, 1.0 - 0.25 * sd.DENS_SF(p, sf.IFASPEC_SF));
            break;
          case 198: rate *= std::max(0.0, 1.0 - P); break;
          default: break;
        }
      }
      if (sf.IVSSPEC_SF != 0 && special == 196)
        rate *= std::max(0.0, 1.0 - 0.25 * sd.DENS_SF(p, sf.IVSSPEC_SF));
      sd.RXRATE_SF(p, r) = rate;
    }
  }

  for (int s = 1; s <= nspec; ++s)
    for (int p = 1; p <= np; ++p) sd.DDENS_SF(p, s, ISTAGE) = 0.0;
  for (int r = 1; r <= nrxn; ++r)
    for (int p = 1; p <= np; ++p) {
      const double R = sd.RXRATE_SF(p, r);
      for (int q = 1; q <= std::min(sf.NLEFT_SF(r), 5); ++q) add_change(p, sf.IRXSPEC_SF(q, r), ISTAGE, -R);
      for (int q = 6; q <= std::min(sf.NRIGHT_SF(r), 10); ++q) add_change(p, sf.IRXSPEC_SF(q, r), ISTAGE, R);
    }

  if (sf.IMSPEC_SF != 0) renormalize_rates(ISTAGE);
}

void renormalize_rates(int ISTAGE) {
  const Worksfi1& sf = worksfi1;
  Worksfd1& sd = worksfd1;
  const int np = path_point_count();
  const int nspec = std::clamp(sf.NSPEC_SF, 0, ISPECDIM_SF);
  const int nrxn = std::clamp(sf.NRXN_SF, 0, ISIFTRDIM_SF);
  for (int s = 1; s <= nspec; ++s) {
    const int c = sf.IMREACT_SF(s);
    const int t = sf.IMPROD_SF(s);
    const int k = sf.IPLASMA_SF(s);
    if (sf.ICHARGE_SF(s) == 0 || c == 0 || k <= 0) continue;
    for (int p = 1; p <= np; ++p) {
      const double F = sd.FLUX_SF(p, k);
      const double D = sd.DDENS_SF(p, s, ISTAGE);
      const float Q = static_cast<float>(std::fabs(D) / (F + 1.0));
      if (Q < 1.0f) {
        const float E = static_cast<float>(F * static_cast<double>(1.0f - Q));
        sd.RXRATE_SF(p, c) = E;
        sd.DDENS_SF(p, s, ISTAGE) = D - E;
        if (t > 0) sd.DDENS_SF(p, t, ISTAGE) += E;
      } else if (Q > 1.0f) {
        for (int r = 1; r <= nrxn; ++r) {
          if (sf.IRXGAS_SF(r) != s) continue;
          const double R = sd.RXRATE_SF(p, r);
          const float delta = static_cast<float>(R - R / static_cast<double>(Q));
          auto give = [&](int q, double sign) {
            const int x = sf.IRXSPEC_SF(q, r);
            const char type = species_type(x);
            if (x <= 0 || type == 'H') return;
            const double amount =
                type == 'G' ? static_cast<double>(delta) : static_cast<double>(static_cast<float>(delta / sd.XNUM));
            sd.DDENS_SF(p, x, ISTAGE) += sign * amount;
          };
          for (int q = 1; q <= std::min(sf.NLEFT_SF(r), 5); ++q) give(q, 1.0);
          for (int q = 6; q <= std::min(sf.NRIGHT_SF(r), 10); ++q) give(q, -1.0);
          sd.RXRATE_SF(p, r) = R - delta;
        }
      }
    }
  }
}

}  // namespace duvo
