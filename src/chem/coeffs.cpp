// Transport coefficients of the heavy species at every node: region mean
// densities, the ion heating factor, neutral diffusion coefficients from
// Lennard-Jones data, ion mobilities of the region's mixture with their
// Einstein diffusion coefficients, the magnetised (cross-field) factors of
// the ions, the node arrays and their edge copies, and the gas temperature.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/test_seams.h"
#include "chem/aerosol_subs.h"
#include "chem/heavy_species.h"
#include "chem/heavy_transport.h"
#include "potential_arrays.h"
#include "state_registry.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexc1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workkin.h"
#include "worktarsel.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

// Calls of coeffs in this run (gates the generic-mobility notices).
std::int32_t ICALLXM = 0;
DUVO_STATE_RESET(coeffs_calls, [] { ICALLXM = 0; })

// Free-flight limit of a diffusion coefficient (cm^2/s): the thermal speed
// times the cell size.
float free_flight_limit(float temperature, float mass) {
  return (workkin1.DRUNIF + workkin1.DZUNIF) * 7250.0f * std::sqrt(temperature / mass);
}

// 1. Unit factors and the mean density of every species in every region.
void region_densities(int nspec, int nr, int nz, int regions) {
  const auto& k2 = workkin2;
  for (int k = 1; k <= nspec; ++k) {
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        workchemr1.TFACZ(i, j, k) = 1.0f;
        workchemr1.TFACR(i, j, k) = 1.0f;
      }
    for (int m = 1; m <= regions; ++m) workchemr1.REGDEN(m, k) = 1.0f;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        if (workjexi1.IPLASMA(i, j) == 0) continue;
        float& d = workchemr1.REGDEN(workjexi1.IREGION(i, j), k);
        d = static_cast<float>(static_cast<double>(d) +
                               static_cast<double>(workjexr2.VOLC(i, j)) * workchemd3.DEN(i, j, k));
      }
    for (int m = 1; m <= regions; ++m) workchemr1.REGDEN(m, k) /= k2.VOL1(m);
  }
}

// 2. Ion heating: the factors of ion k are divided by 1 + (m v^2 + T)/TT0,
// v^2 from the four face fluxes of the node.
void ion_heating(int k, int nr, int nz) {
  const float mfac = workjexr6.SPMASS(k) * 1.0085e-9f;
  const double tt0 = workjexr2.TT0;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const double vsq = ion_speed_squared(k, i, j, nr, nz);
      const float F = static_cast<float>(1.0 + (vsq * mfac + workcfgas.TSPEC(i, j, k)) / tt0);
      workchemr1.TFACZ(i, j, k) /= F;
      workchemr1.TFACR(i, j, k) /= F;
    }
}

// 3a. A neutral species: its Lennard-Jones diffusion coefficient, capped by
// the free-flight limit, and the collision frequency that goes with it.
void neutral_coefficients(int k, int nr, int nz, int regions) {
  FArray<float, 1, IREGIONDIM> D{};
  const float mk = workjexr6.SPMASS(k);
  for (int m = 1; m <= regions; ++m) {
    difcoeff(k, workjexc1.SPNAME(k), m);
    D(m) = std::min(workchemr1.DIFLJ, free_flight_limit(workjexr2.TGAS(m), mk));
  }
  auto& g = workchemr1;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const float d = D(workjexi1.IREGION(i, j));
      g.DIFZ(i, j, k) = d;
      g.DIFR(i, j, k) = d;
      workchemd3.COLFREQ_SP(i, j, k) =
          workcfgas.TSPEC(i, j, k) * 1.38e-16 / static_cast<double>(d * mk * 1.67e-24f);
    }
}

// 5. Magnetised ion transport: the factors reduced across the field and the
// cross-field coefficients, from the Hall parameters of ion k.
void magnetic_factors(int k, int nr, int nz, const FArray<float, 1, IREGIONDIM>& nu) {
  const float mi = workjexr6.SPMASS(k) * 1.67e-27f;
  auto& g = workchemr1;
#pragma omp parallel for schedule(static)
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const int m = workjexi1.IREGION(i, j);
      const float h = workchemr1.WCEKIN(i, j) * (9.11e-31f / mi) / nu(m);
      const float f = std::max(1.0f / (1.0f + h * h), 5e-6f);
      const float br = 1.602e-23f * worktarselr1.BRS(i, j) / (mi * nu(m));
      const float bz = 1.602e-23f * worktarselr1.BZS(i, j) / (mi * nu(m));
      const float bt = 1.602e-23f * workjexr2.BT(i, j) / (mi * nu(m));
      const float Z0 = workchemr1.TFACZ(i, j, k), R0 = workchemr1.TFACR(i, j, k);
      workchemr1.TFACZ(i, j, k) = (1.0f + bz * bz) * Z0 * f;
      workchemr1.TFACR(i, j, k) = (1.0f + br * br) * R0 * f;
      const float XZ = Z0 * (bt + br * bz) * f;
      const float XR = R0 * (br * bz - bt) * f;
      g.XMOBXZ(i, j, k) = XZ * workchemr1.REGK(m, k);
      g.DIFXZ(i, j, k) = XZ * workchemr1.REGD(m, k);
      g.XMOBXR(i, j, k) = XR * workchemr1.REGK(m, k);
      g.DIFXR(i, j, k) = XR * workchemr1.REGD(m, k);
    }
}

// 3b, 4-6. An ion: mixture mobility and diffusion of each region, the
// magnetic factors, the node arrays.
void ion_coefficients(int k, int nr, int nz, int regions) {
  if (workjexi2.IAEROSOL != 0) aerosol_subs(1);
  const float mk = workjexr6.SPMASS(k);
  FArray<float, 1, IREGIONDIM> nu{};
  for (int m = 1; m <= regions; ++m) {
    float DIFF = 0.0f;
    xmobisub(workjexc1.SPNAME(k), DIFF, m, ICALLXM);
    const float tion = workjexr2.TION(m), tgas = workjexr2.TGAS(m);
    const float kmix = workchemr1.REGK(m, k);
    workchemr1.REGK(m, k) = kmix / std::sqrt(tion);
    workchemr1.REGD(m, k) = std::min(DIFF * std::sqrt(tion), free_flight_limit(tgas * tion, mk)) / tion;
    nu(m) = constants::ECHARGE_F / (mk * 1.67e-31f * workchemr1.REGK(m, k));
  }
  const auto& i2 = workjexi2;
  if (i2.IBFIELD > 0 && (i2.IMOM == 0 || i2.ITER < i2.IMOM)) magnetic_factors(k, nr, nz, nu);

  auto& g = workchemr1;
#pragma omp parallel for schedule(static)
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const int m = workjexi1.IREGION(i, j);
      workchemd3.COLFREQ_SP(i, j, k) = nu(m);
      g.XMOBZ(i, j, k) = workchemr1.TFACZ(i, j, k) * workchemr1.REGK(m, k);
      g.XMOBR(i, j, k) = workchemr1.TFACR(i, j, k) * workchemr1.REGK(m, k);
      g.DIFZ(i, j, k) = workchemr1.TFACZ(i, j, k) * workchemr1.REGD(m, k);
      g.DIFR(i, j, k) = workchemr1.TFACR(i, j, k) * workchemr1.REGD(m, k);
      workchemr1.XMOBZN(i, j, k) = g.XMOBZ(i, j, k);
      workchemr1.XMOBRN(i, j, k) = g.XMOBR(i, j, k);
    }
}

// 7. Row 0 and column 0 take the values of row 1 and column 1.
void copy_edges(SpeciesNodeArray<float>& a, int k, int nr, int nz) {
  for (int i = 1; i <= nr; ++i) a(i, 0, k) = a(i, 1, k);
  for (int j = 1; j <= nz; ++j) a(0, j, k) = a(1, j, k);
  a(0, 0, k) = a(1, 1, k);
}

// 8. Gas temperature: the material temperature everywhere, the density-
// weighted neutral temperature (at least 250 K) at plasma nodes.
void gas_temperature(int nspec, int nr, int nz) {
  const auto& i2 = workjexi2;
  auto& tgasn = workchemd3.TGASN;
  const int ilo = std::max(i2.IRMIN, 0), ihi = std::min(i2.IRMAX, IMESHRDIM + 1);
  const int jlo = std::max(i2.IZMIN, 0), jhi = std::min(i2.IZMAX, IMESHZDIM + 1);
  for (int j = jlo; j <= jhi; ++j)
    for (int i = ilo; i <= ihi; ++i) tgasn(i, j) = workkind3.TCELLMAT(i, j);
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      if (workjexi1.IPLASMA(i, j) == 0) continue;
      float dsum = 0.0f, psum = 0.0f;
      for (int k = 1; k <= nspec; ++k) {
        if (workjexi1.ICHARGE(k) != 0) continue;
        dsum = static_cast<float>(dsum + workchemd3.DEN(i, j, k));
        psum = static_cast<float>(psum + workchemd3.DEN(i, j, k) * workcfgas.TSPEC(i, j, k));
      }
      tgasn(i, j) = std::max(250.0f, psum / (dsum + 1e-20f));
    }
}

}  // namespace

double ion_speed_squared(int k, int i, int j, int nr, int nz) {
  const auto& den = workchemd3.DEN;
  const auto& fr = workfluidcircuit.FLUXR;
  const auto& fz = workfluidcircuit.FLUXZ;
  const int a = std::max(i - 1, 1), b = std::min(i + 1, nr), c = std::max(j - 1, 1), d = std::min(j + 1, nz);
  const double S = den(i, j, k) + 100.0;
  const double v1 = fr(i, j, k) / (den(b, j, k) + S), v2 = fr(a, j, k) / (den(a, j, k) + S);
  const double v3 = fz(i, j, k) / (den(i, d, k) + S), v4 = fz(i, c, k) / (den(i, c, k) + S);
  return v1 * v1 + v2 * v2 + v3 * v3 + v4 * v4;
}

void coeffs() {
  trace_call("coeffs");
  ++ICALLXM;
  const auto& i1 = workjexi1;
  const auto& i2 = workjexi2;
  const int nspec = std::clamp<int>(workjexi4.ISNUM, 0, ISPECDIM);
  const int nr = i1.IRBINS, nz = i1.IZBINS;
  const int regions = std::clamp<int>(i2.IREGIONS, 1, IREGIONDIM);

  region_densities(nspec, nr, nz, regions);
  for (int k = 1; k <= nspec; ++k)
    if (i1.ICHARGE(k) != 0 && k != electron_species()) ion_heating(k, nr, nz);
  for (int k = 1; k <= nspec; ++k) {
    if (k == electron_species()) continue;
    if (i1.ICHARGE(k) == 0)
      neutral_coefficients(k, nr, nz, regions);
    else
      ion_coefficients(k, nr, nz, regions);
  }
  auto& g = workchemr1;
  for (int k = 1; k <= nspec; ++k)
    for (auto* a : {&g.XMOBZ, &g.XMOBR, &g.DIFZ, &g.DIFR, &g.XMOBXZ, &g.XMOBXR, &g.DIFXZ, &g.DIFXR})
      copy_edges(*a, k, nr, nz);
  gas_temperature(nspec, nr, nz);
}

SpeciesDensityView species_density_view() {
  Workchemd3& d = workchemd3;
  return {d.DEN, d.DENPREV, d.TGASN, d.FLOWFACREG};
}

TransportFactorArrays transport_factor_arrays() {
  return {workchemr1.TFACR, workchemr1.TFACZ, workchemr1.WCEKIN};
}

}  // namespace duvo
