// Gas feed and pumping of the neutral species that follow the gas flow.
// Model 1 carries the densities (and the feed densities of the inlet cells)
// with a prescribed velocity field, donor-cell upwinded; model 2 injects feed
// gas into the whole volume and pumps in proportion to the density; models 3
// and 4 impose the feed fluxes on the inlet faces and (model 3) the pumped
// fluxes on the outlet faces, each species leaving by its pumping-weighted
// share of the upwind cell, with a feedback that makes each outlet remove the
// mass fed to it.
#include <algorithm>
#include <cmath>

#include "common/test_seams.h"
#include "chem/fluid_step.h"
#include "services/mesh_lookup.h"
#include "potential_arrays.h"
#include "workchem.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workkin.h"

namespace duvo {

namespace {

bool flow_species(int k) { return workjexi1.ICHARGE(k) == 0 && workjexi5.ITRANSP(k) == 1; }

// Model 1: convective fluxes of the prescribed velocity field.
void prescribed_velocity(int nr, int nz, int nspec, SpeciesNodeArray<double>& fr, SpeciesNodeArray<double>& fz) {
  const auto& vr = workjexr6.FLOWV1;
  const auto& vz = workjexr6.FLOWV2;
  const auto& den = workchemd3.DEN;
  const auto& feed = workkin2.INFLUXR;
  const double f = workjexr5.FLOWFAC;
  for (int k = 1; k <= nspec; ++k) {
    if (!flow_species(k)) continue;
    for (int j = 1; j <= nz - 1; ++j)
      for (int i = 1; i <= nr - 1; ++i) {
        const double a = std::max(vz(i, j), 0.0f), b = std::min(vz(i, j + 1), 0.0f);
        const double c = std::max(vr(i, j), 0.0f), d = std::min(vr(i + 1, j), 0.0f);
        fz(i, j, k) += f * (a * den(i, j, k) + b * den(i, j + 1, k) + a * feed(i, j, k) + b * feed(i, j + 1, k));
        fr(i, j, k) += f * (c * den(i, j, k) + d * den(i + 1, j, k) + c * feed(i, j, k) + d * feed(i + 1, j, k));
      }
  }
}

// Model 2: injection of the feed mixture at the region's gas density and
// pumping, over the neutral interval of the step. A residence time that is
// not set (0) injects or pumps nothing.
void global_feed_and_pump(int nr, int nz, int nspec) {
  auto& den = workchemd3.DEN;
  const auto& kd2 = workkind2;
  const double f = workjexr5.XMULTDTN * workkind3.DTNEUT;
  const double s_in = kd2.TAUIN > 0.0 ? f / kd2.TAUIN : 0.0;
  const double s_out = kd2.TAU > 0.0 ? f / kd2.TAU : 0.0;
  for (int k = 1; k <= nspec; ++k) {
    if (!flow_species(k)) continue;
    const float frac = workkin2.FLOWFRAC(k, 1);
    if (frac > 1e-10f)
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i)
          den(i, j, k) += workkin2.DENGASREG(workjexi1.IREGION(i, j)) * s_in * frac;
  }
  for (int k = 1; k <= nspec; ++k) {
    if (!flow_species(k)) continue;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) den(i, j, k) = den(i, j, k) - s_out * den(i, j, k);
  }
}

// Pumped flux of species k (weight W) through an outlet face of outflow flux
// density G, port factor fac: the share of the upwind cell (lo when G > 0,
// hi when G < 0).
double outlet_flux(float G, double fac, float W, double den_lo, float xn_lo, double den_hi, float xn_hi) {
  return W * fac * (std::max(G, 0.0f) * den_lo / xn_lo + std::min(G, 0.0f) * den_hi / xn_hi);
}

// Models 3 and 4: inlet and outlet faces.
void boundary_faces(int nr, int nz, int nspec, bool outlets, SpeciesNodeArray<double>& fr,
                    SpeciesNodeArray<double>& fz) {
  const auto& i2 = workjexi2;
  const auto& k1 = workkini1;
  auto& k2 = workkin2;
  const auto& den = workchemd3.DEN;
  auto& fac = workchemd3.FLOWFACREG;
  auto& xn = workchemr1.XNFLOW;
  const int nport = std::clamp(i2.IREGIONSC, 0, IREGIONDIM);

  // 1, 2. Pumping-weighted neutral density of every cell.
#pragma omp parallel for schedule(static) collapse(2)
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) xn(i, j) = 1.0f;
  for (int k = 1; k <= nspec; ++k) {
    if (workjexi1.ICHARGE(k) != 0) continue;
#pragma omp parallel for schedule(static) collapse(2)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) xn(i, j) = static_cast<float>(xn(i, j) + den(i, j, k) * k2.PUMPFRAC(k));
  }

  // 3. Mass pumped through each outlet in this call (amu/s).
  double S[IREGIONDIM + 1] = {};
  const auto port = [&](int p) { return p >= 1 && p <= nport; };
  const bool before_momentum = i2.NMOM == 0 || i2.ITER < i2.NMOM;

  if (before_momentum) {
    // 4. The feed adds to the fluxes; the outlets add their pumped fluxes.
#pragma omp parallel for schedule(static)
    for (int k = 1; k <= nspec; ++k) {
      if (!flow_species(k)) continue;
      for (int j = 1; j <= nz - 1; ++j)
        for (int i = 1; i <= nr - 1; ++i) {
          fz(i, j, k) += k2.INFLUXZ(i, j, k);
          fr(i, j, k) += k2.INFLUXR(i, j, k);
        }
    }
    if (outlets)
      for (int k = 1; k <= nspec; ++k) {
        if (!flow_species(k)) continue;
        const float W = k2.PUMPFRAC(k);
        const double M = workjexr6.SPMASS(k);
        for (int j = 1; j <= nz - 1; ++j)
          for (int i = 1; i <= nr - 1; ++i) {
            if (const float G = k2.PUMPFLUXZ(i, j); G != 0.0f && port(k1.IFLOWREGZ(i, j))) {
              const int p = k1.IFLOWREGZ(i, j);
              const double q = outlet_flux(G, fac(p), W, den(i, j, k), xn(i, j), den(i, j + 1, k), xn(i, j + 1));
              fz(i, j, k) += q;
              S[p] += M * k2.PUMPAREAZ(i, j) * std::fabs(q);
            }
            if (const float G = k2.PUMPFLUXR(i, j); G != 0.0f && port(k1.IFLOWREGR(i, j))) {
              const int p = k1.IFLOWREGR(i, j);
              const double q = outlet_flux(G, fac(p), W, den(i, j, k), xn(i, j), den(i + 1, j, k), xn(i + 1, j));
              fr(i, j, k) += q;
              S[p] += M * k2.PUMPAREAR(i, j) * std::fabs(q);
            }
          }
      }
  } else {
    // 5. From the neutral momentum equations on, the marked faces carry
    // exactly the feed and the pumped fluxes.
    for (int k = 1; k <= nspec; ++k) {
      if (!flow_species(k)) continue;
      const float W = k2.PUMPFRAC(k);
      const double M = workjexr6.SPMASS(k);
#pragma omp parallel for schedule(static) collapse(2) reduction(+ : S[:IREGIONDIM + 1])
      for (int j = 1; j <= nz - 1; ++j)
        for (int i = 1; i <= nr - 1; ++i) {
          if (k2.INFLUXZ(i, j, k) != 0.0f) fz(i, j, k) = k2.INFLUXZ(i, j, k);
          if (k2.INFLUXR(i, j, k) != 0.0f) fr(i, j, k) = k2.INFLUXR(i, j, k);
          if (!outlets) continue;
          if (const float G = k2.PUMPFLUXZ(i, j); G != 0.0f && port(k1.IFLOWREGZ(i, j))) {
            const int p = k1.IFLOWREGZ(i, j);
            const double q = outlet_flux(G, fac(p), W, den(i, j, k), xn(i, j), den(i, j + 1, k), xn(i, j + 1));
            fz(i, j, k) = q;
            S[p] += M * k2.PUMPAREAZ(i, j) * std::fabs(q);
          }
          if (const float G = k2.PUMPFLUXR(i, j); G != 0.0f && port(k1.IFLOWREGR(i, j))) {
            const int p = k1.IFLOWREGR(i, j);
            const double q = outlet_flux(G, fac(p), W, den(i, j, k), xn(i, j), den(i + 1, j, k), xn(i + 1, j));
            fr(i, j, k) = q;
            S[p] += M * k2.PUMPAREAR(i, j) * std::fabs(q);
          }
        }
    }
  }

  // 6. Outlet feedback: each outlet's factor makes its pumped mass follow
  // the mass fed to it; an outlet that pumped nothing gets factor 1.
  const int ptype = workjexi4.IPRESSTYPE;
  if (ptype == 2 || ptype == 3)
    for (int p = 1; p <= nport; ++p) fac(p) = S[p] != 0.0 ? fac(p) * workkind1.REGFLOW(p) / S[p] : 1.0;
}

}  // namespace

void flow(SpeciesNodeArray<double>& FLUXR, SpeciesNodeArray<double>& FLUXZ) {
  trace_call("flow");
  const int nr = workjexi1.IRBINS, nz = workjexi1.IZBINS, nspec = species_count();
  switch (workjexi4.IFLOW) {
    case 1: return prescribed_velocity(nr, nz, nspec, FLUXR, FLUXZ);
    case 2: return global_feed_and_pump(nr, nz, nspec);
    case 3: return boundary_faces(nr, nz, nspec, true, FLUXR, FLUXZ);
    case 4: return boundary_faces(nr, nz, nspec, false, FLUXR, FLUXZ);
    default: return;
  }
}

}  // namespace duvo
