// Set-up of the table side: region gas densities, initial density profiles,
// total densities, the process list and the first-iteration values.
#include <algorithm>
#include <array>
#include <cmath>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "quenor/table_rates.h"
#include "services/electron_species.h"
#include "sigmabank/sigmabank.h"
#include "tarsel/tarsel.h"
#include "vok/electron_setup.h"
#include "vok/monte_carlo.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workquenor.h"
#include "worksputter.h"
#include "workvok.h"

namespace duvo {

namespace {

// Prepares what the table-driven rates start from. valint_boltz fills the caller's density array
// and two summed slots behind the species, crossx_boltz numbers the collision processes, and
// firstiter_boltz sets uniform starting values from one table lookup. That lookup needs filled
// rate tables, and the conductivity it leads to reads the densities in workjexr1 rather than an
// array passed in.
int mesh_r() { return std::clamp(workjexi1.IRBINS, 0, IMESHRDIM); }
int mesh_z() { return std::clamp(workjexi1.IZBINS, 0, IMESHZDIM); }

// Distance from node (i, j) to the nearest solid node within three nodes in
// either direction (1e20 when there is none).
float wall_distance(int i, int j) {
  const Workjexi2& i2 = workjexi2;
  const Workjexr2& r2 = workjexr2;
  float d = 1.0e20f;
  // The window is cut at the mesh limits, so nodes near an edge search fewer neighbours.
  for (int jj = std::max(j - 3, 1); jj <= std::min(j + 3, i2.IZMAX); ++jj)
    for (int ii = std::max(i - 3, 1); ii <= std::min(i + 3, i2.IRMAX); ++ii) {
      if (workjexi3.IMESH(ii, jj) == 0) continue;
      const float dr = r2.RNODE(ii) - r2.RNODE(i);
      const float dzz = r2.ZNODE(jj) - r2.ZNODE(j);
      d = std::min(d, std::sqrt(dr * dr + dzz * dzz));
    }
  return d;
}

void initial_profiles(DensityCopyArray& DENS) {
  const Workjexr2& r2 = workjexr2;
  const Vokworkar1& ar = vokworkar1;
  const int nr = mesh_r(), nz = mesh_z();
  std::array<ProfileCentre, 10> c{};
  const int centres = profile_centres(c);

  for (int s = 1; s <= species_count(); ++s) {
    // These species keep whatever density the array already holds, and still count in the totals.
    if (std::abs(workjexi1.IHVSPEC(s)) == 1) continue;
    const float frac = ar.XFRACMC(s);
    // A neutral above 1% of the gas is spread evenly over the whole mesh, plasma or not. Charged
    // species and minor neutrals get peaked profiles in the plasma and zero elsewhere.
    const bool major_neutral = vokworkai.ICHGSP(s) == 0 && frac > 0.01f;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const float gas = vokworkbr.XNGASMC(workjexi1.IREGION(i, j));
        if (major_neutral) {
          DENS(i, j, s) = gas * frac;
          continue;
        }
        DENS(i, j, s) = 0.0f;
        if (workjexi1.IPLASMA(i, j) == 0) continue;
        // Lowers the density near solids: one mean spacing from a wall the factor is exp(-1) =
        // 0.37, three spacings away 0.72. With no solid in reach the distance of 1e20 makes it 1.
        const float wall = std::exp(-(r2.DR + r2.DZ) / (2.0f * wall_distance(i, j)));
        float sum = 0.0f;
        for (int n = 0; n < centres; ++n) {
          const float x = (r2.RNODE(i) - c[n].r) / c[n].rfall;
          const float y = (r2.ZNODE(j) - c[n].z) / c[n].zfall;
          // Contributions of the centres add up, each falling to 0.37 of its peak at one fall
          // length. Without centres the density stays 0.
          sum += std::max(0.0f, frac * gas * std::exp(-x * x) * std::exp(-y * y) * wall);
        }
        DENS(i, j, s) = sum;
      }
  }
}

}  // namespace

void valint_boltz(DensityCopyArray& DENS) {
  const int regions = std::clamp(workjexi2.IREGIONS, 0, IREGIONDIM);
  // The gas density of a region needs its pressure and temperature.
  for (int k = 1; k <= regions; ++k)
    if (!(workjexr2.PRES(k) > 0.0f && workjexr2.TGAS(k) > 0.0f))
      stop_with_message(Sink::ReportFirst,
                        format_lines("(/,/,5X,A,/,5X,A,I3,A,1P,E10.3,A,E10.3,A,/,5X,A)", "***** ERROR *****", "Region",
                                     k, ": PRES = ", workjexr2.PRES(k), " Torr, TGAS = ", workjexr2.TGAS(k), " K;",
                                     "the electron energy module needs both positive (DATAIN_CONDITIONS)."));
  // Has to come before the profiles, which scale with the gas density of each cell's region.
  store_region_gas_densities(regions);
  // From the second iteration on, the fluid kinetics owns the densities, so they are left alone
  // and just the totals below are renewed.
  if (workjexi2.IKINETICS == 1 && workjexi2.ITER > 1) {
    let_densities_vary();
  } else if (vokworkbi.IDENSVAR == 0) {
    initial_profiles(DENS);
  }

  // Totals: 1 + every density (sputtered atoms included), 1 + the charged ones.
  const int nspec = species_count();
  // With 12 species the totals sit in slots 13 and 14, the same slots sorte_boltz reads. Starting
  // both sums at 1 keeps them above zero in an empty cell.
  const int total = nspec + 1, charged = nspec + 2;
  for (int j = 1; j <= mesh_z(); ++j)
    for (int i = 1; i <= mesh_r(); ++i) {
      DENS(i, j, total) = 1.0f;
      DENS(i, j, charged) = 1.0f;
      for (int s = 1; s <= nspec; ++s) {
        DENS(i, j, total) += DENS(i, j, s) + worksputter.DENSPUT(i, j, s);
        if (vokworkai.ICHGSP(s) != 0) DENS(i, j, charged) += DENS(i, j, s);
      }
    }
}

void crossx_boltz() {
  const Vokworkai& ai = vokworkai;
  const int nspec = species_count();
  int count = 0;
  for (int j = 1; j <= nspec; ++j) count += ai.ICOLLSP(j);
  if (count > IREACDIM)
    stop_with_message(Sink::ReportFirst,
                      format_lines("(/,/,5X,A,I4,A,I4,A,/,5X,A)", "**** NUMBER OF REACTIONS = ", count,
                                   " > IREACDIM = ", IREACDIM, " ****", "**** INCREASE IREACDIM IN jexa.mac ****"));
  // Restarts the numbering, so a repeated call rebuilds the list instead of extending it.
  clear_process_count();
  XsDescriptor d;
  for (int J = 1; J <= nspec; ++J) {
    for (int I = 1; I <= ai.ICOLLSP(J); ++I) {
      const int p = count_process();
      // Called for the descriptor d; the returned value is not used.
      xsection(1.0e-10f, I, d, workjexc1.SPNAME(J));
      store_species_process(p, J, d);
    }
    // The superelastic process must directly follow its species' own collisions, because
    // crtsub_boltzcode sums the power shares by that numbering: with 5 collisions and a
    // superelastic one in species 1, species 2 begins at process 7.
    if (ai.ISUPER(J) == 1) add_super(J, 1, quenorworki.NBINBOLTZ);
  }
}

void firstiter_boltz() {
  const Vokworkbr& br = vokworkbr;
  const float TE = workjexr4.TE;
  store_mean_electron_temperature(TE);
  // Region 1 supplies both the rate coefficient and the gas density, so every cell starts with the
  // same collision frequency, whatever its region.
  const float km = efinboltz(TE, -1, 2, 1);
  const float nu0 = km * br.XNGASMC(1);
  const int e = electron_species();
  const int nreac = reaction_count();
  const PlasmaConductivityArrays pc = plasma_conductivity_arrays();
  auto& TEFL = electron_temperature_field();
  for (int j = 1; j <= mesh_z(); ++j)
    for (int i = 1; i <= mesh_r(); ++i) {
      const float plasma = static_cast<float>(workjexi1.IPLASMA(i, j));
      pc.COLFREQ(i, j) = nu0;
      pc.SIGMAP(i, j) = workjexr1.DENS(i, j, e) * 2.81e-4f / nu0;
      // TE in the plasma, 0.1 eV outside, given a mask of 0 or 1.
      TEFL(i, j) = plasma * TE + (1.0f - plasma) * 0.1f;
    }
  auto& RATEEI = electron_rate_arrays().RATEEI;
  for (int r = 1; r <= nreac; ++r) {
    // Reactions with a zero RATEA are skipped, so their stored rates stay as they were.
    if (workjexd1.RATEA(r) == 0.0) continue;
    for (int j = 1; j <= mesh_z(); ++j)
      for (int i = 1; i <= mesh_r(); ++i) RATEEI(i, j, r) = 0.0f;
  }
}

}  // namespace duvo
