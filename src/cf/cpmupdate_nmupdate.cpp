// Ions and neutral species advanced together by their momentum equations,
// with friction acting on both species of every coupled pair: the momentum
// that one loses the other gains.
#include <algorithm>

#include "cf/charged.h"
#include "chem/heavy_species.h"
#include "cf/temperature_step.h"
#include "services/mesh_lookup.h"
#include "cf/neutral_transport.h"
#include "potential_arrays.h"
#include "workchem.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr6.h"
#include "workcf.h"
#include "workkin.h"
#include "services/electron_species.h"

namespace duvo {

bool pair_coupled(int a, int b) {
  return workkind3.XMOLFR(a) + workkind3.XMOLFR(b) > workjexd2.XMOLEF_MOMCOL;
}

void pair_friction(int a, int b, double dta, double dtb) {
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const bool ion_a = workjexi1.ICHARGE(a) != 0;
  const bool ion_b = workjexi1.ICHARGE(b) != 0;
  const float ma = workjexr6.SPMASS(a);
  const float mb = workjexr6.SPMASS(b);
  const Workglobal& g = workglobal;
  auto& fr = workfluidcircuit.FLUXR;
  auto& fz = workfluidcircuit.FLUXZ;
  // Reduced mass times 4.03e-9: with velocities in cm/s and temperatures in
  // K, mu du^2 / T compares the drift energy with the thermal energy.
  const float mu = 4.03e-9f * ma * mb / (ma + mb);
  const int faces = (nr - 1) * (nz - 1);
  // Each face is written by one thread; the pairs are taken one after another
  // by the caller, so two pairs sharing a species never update it at once.
#pragma omp parallel for schedule(static)
  for (int f = 0; f < faces; ++f) {
    const int i = 1 + f % (nr - 1);
    const int j = 1 + f / (nr - 1);
    const double K = static_cast<double>(workchemr1.CFMOM(node_region(i, j), a, b));
    const double Xr = workcfcharged.DENFR(i, j, b) * g.FLUXRH(i, j, a) - workcfcharged.DENFR(i, j, a) * g.FLUXRH(i, j, b);
    const double Xz = workcfcharged.DENFZ(i, j, b) * g.FLUXZH(i, j, a) - workcfcharged.DENFZ(i, j, a) * g.FLUXZH(i, j, b);
    double Fr = 0.0, Fz = 0.0;
    if (ion_a && ion_b) {
      const float dur = static_cast<float>(workcfcharged.VELR(i, j, b) - workcfcharged.VELR(i, j, a));
      const float duz = static_cast<float>(workcfcharged.VELZ(i, j, b) - workcfcharged.VELZ(i, j, a));
      const float tbar =
          (static_cast<float>(workcfgas.TSPEC(i, j, a)) + static_cast<float>(workcfgas.TSPEC(i, j, b))) / 2.0f;
      const double G = static_cast<double>(ion_pair_velocity_factor(mu, dur, duz, tbar));
      Fr = dta * K * G * Xr;
      Fz = dta * K * G * Xz;
      fr(i, j, a) -= Fr / static_cast<double>(ma);
      fr(i, j, b) += Fr / static_cast<double>(mb);
      fz(i, j, a) -= Fz / static_cast<double>(ma);
      fz(i, j, b) += Fz / static_cast<double>(mb);
      continue;
    }
    if (ion_a || ion_b) {
      // The ion's transport factor, averaged over the plasma nodes beside the face.
      const int ion = ion_a ? a : b;
      Fr = K * static_cast<double>(ion_face_factor(workchemr1.TFACR, ion, i, j, i + 1, j)) * Xr;
      Fz = K * static_cast<double>(ion_face_factor(workchemr1.TFACZ, ion, i, j, i, j + 1)) * Xz;
    } else {
      Fr = K * Xr;
      Fz = K * Xz;
    }
    fr(i, j, a) -= dta * Fr / static_cast<double>(ma);
    fr(i, j, b) += dtb * Fr / static_cast<double>(mb);
    fz(i, j, a) -= dta * Fz / static_cast<double>(ma);
    fz(i, j, b) += dtb * Fz / static_cast<double>(mb);
  }
}

void coupled_friction(double dti, double dtn) {
  const int nspec = species_count();
  const int electrons = electron_species();
  const auto ion = [&](int k) { return workjexi1.ICHARGE(k) != 0 && k != electrons; };
  for (int a = 1; a <= nspec; ++a) {
    if (!ion(a)) continue;
    for (int b = 1; b <= nspec; ++b)
      if (workjexi1.ICHARGE(b) == 0 && pair_coupled(a, b)) pair_friction(a, b, dti, dtn);
  }
  for (int a = 1; a <= nspec; ++a)
    for (int b = a + 1; b <= nspec; ++b)
      if (ion(a) && ion(b) && pair_coupled(a, b)) pair_friction(a, b, dti, dti);
  for (int a = 1; a <= nspec; ++a)
    for (int b = a + 1; b <= nspec; ++b)
      if (transported_neutral(a) && transported_neutral(b) && pair_coupled(a, b)) pair_friction(a, b, dtn, dtn);
}

void cpmupdate_nmupdate() {
  const SpeciesDensityView dv = species_density_view();
  const int nspec = species_count();
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const int electrons = electron_species();
  const double dti = workkind3.DTSTEP;
  const double dtn = momentum_time_step();
  const auto neutral = [&](int k) { return workjexi1.ICHARGE(k) == 0; };
  const auto charged = [&](int k) { return workjexi1.ICHARGE(k) != 0; };
  const auto ion = [&](int k) { return charged(k) && k != electrons; };
  const bool pumping = workjexi2.IPUMPFLOW_ION == 1;

  calc_xmolef(1);
  // Charged species at the pump nodes start from their plasma neighbours.
  if (pumping)
    for (int k = 1; k <= nspec; ++k)
      if (charged(k)) pump_node_densities(k, true);
  wall_node_densities();
  refresh_pressure();
#pragma omp parallel for schedule(dynamic, 1)
  for (int k = 1; k <= nspec; ++k) {
    if (k == electrons) continue;
    momentum_face_densities(k);
    hold_face_fluxes(k);
    momentum_velocities(k);
  }
  if (viscosity_applied()) {
#pragma omp parallel for schedule(static)
    for (int k = 1; k <= nspec; ++k)
      if (neutral(k)) wall_slip_and_divergence(k);
  }
  // Momentum of every transported species over the step of its class:
  // advection, pressure, electric force of the ions, sputter momentum and,
  // for the neutrals, viscosity. There is no background-gas drag: the
  // friction follows pair by pair.
  for (int s = 1; s <= nspec; ++s) {
    if (s == electrons || workjexi5.ITRANSP(s) != 1) continue;
    if (neutral(s)) {
#pragma omp parallel for schedule(static)
      for (int j = 1; j <= nz - 1; ++j) neutral_momentum_row(s, j, dtn, false);
      continue;
    }
#pragma omp parallel for schedule(static)
    for (int j = 1; j <= nz - 1; ++j)
      for (int i = 1; i <= nr - 1; ++i) {
        const FaceFluxPair f = momentum_transport_face(s, i, j, dti);
        workfluidcircuit.FLUXR(i, j, s) = f.r;
        workfluidcircuit.FLUXZ(i, j, s) = f.z;
      }
  }
  coupled_friction(dti, dtn);
  // Lorentz forces on the ions: the static magnetic field, then the wave
  // field of the full-wave solver.
  if (workjexi2.IBFIELD > 0)
    for (int s = 1; s <= nspec; ++s)
      if (ion(s)) ion_lorentz_force(s, dti);
  if (workkini1.IMAXWELL_ON == 1)
    for (int s = 1; s <= nspec; ++s)
      if (ion(s)) ion_full_wave_force(s, dti);

  for (int k = 1; k <= nspec; ++k) {
    if (k == electrons) continue;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) dv.DEN(i, j, k) *= static_cast<double>(workjexi1.IPLASMA(i, j));
    neutral_flux_limiter(k, false);
  }
  for (int k = 1; k <= nspec; ++k) incident_wall_fluxes(k);
  for (int s = 1; s <= nspec; ++s)
    if (transported_neutral(s)) thermal_wall_fluxes(s);
  wall_return_sources();
  if (workjexi4.IFLOW == 3 || workjexi4.IFLOW == 4) apply_gas_flow();
  for (int k = 1; k <= nspec; ++k) {
    if (k == electrons) continue;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) dv.DENPREV(i, j, k) = dv.DEN(i, j, k);
    if (ion(k)) {
      ion_density_step(k);
    } else if (transported_neutral(k)) {
      neutral_face_mask(k);
      time_centred_density_step(k, dtn);
    }
  }
  ion_current_change(dti);
  // And end the step empty.
  if (pumping)
    for (int k = 1; k <= nspec; ++k)
      if (charged(k)) pump_node_densities(k, false);
}

}  // namespace duvo
