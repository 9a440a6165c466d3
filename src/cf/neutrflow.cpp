// Flow field of the fed neutral gases: the compressible continuity and
// momentum equations of every fed species, integrated explicitly by the
// classical fourth-order Runge-Kutta method in Gill's form over enough
// Courant-limited steps for the gas to cross the reactor several times.
#include <algorithm>
#include <array>
#include <cmath>

#include "chem/heavy_species.h"
#include "services/mesh_lookup.h"
#include "cf/neutral_transport.h"
#include "potential_arrays.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workkin.h"

namespace duvo {

int neutral_flow_step_count(float length, float vth, float vin, float dt) {
  // The slower of the thermal and the feed speed; without a feed the thermal
  // speed alone. Nothing moves without either: the least count.
  const float speed = vin > 0.0f ? std::min(vth, vin) : vth;
  // Written as negated comparisons so that a NaN speed or step also takes this exit.
  if (!(speed > 0.0f) || !(dt > 0.0f)) return 100;
  const float q = 4.0f * length / speed / dt;
  // The upper limit is tested before the cast because converting a float that does not fit an int
  // is undefined. A length of 20, a speed of 4e4 and a step of 1e-6 give 80 / 4e4 / 1e-6 = 2000
  // steps.
  if (!std::isfinite(q) || q >= 25000.0f) return 25000;
  return std::clamp(static_cast<int>(q), 100, 25000);
}

namespace {

// Gate of the integration: the stage loops, the drag and the inventory all skip a species that
// fails it, so its densities and fluxes stay untouched by them.
bool flowing(int k) { return workkini1.IFLOWSPEC(k) != 0 && workjexi5.ITRANSP(k) == 1; }

// Splits a velocity into its positive part and, in neg, the size of its negative part, so u =
// pos(u) - neg(u). For u = -3 they give 0 and 3; the upwind terms use them to pick the donor side
// without branching.
inline double pos(double u) { return (u + std::fabs(u)) / 2.0; }
inline double neg(double u) { return (std::fabs(u) - u) / 2.0; }

using RegionValues = std::array<float, IREGIONDIM + 1>;

// Flowing-gas inventory of every region, summed in single precision.
RegionValues region_inventory(int nspec, int nr, int nz, bool mask_first) {
  const SpeciesDensityView dv = species_density_view();
  RegionValues inv{};
  // With mask_first the sum covers the nodes that the stage update advances, which stop one short
  // of the last row and column.
  const int iend = mask_first ? nr - 1 : nr;
  const int jend = mask_first ? nz - 1 : nz;
  for (int k = 1; k <= nspec; ++k) {
    if (!flowing(k)) continue;
    for (int j = 1; j <= jend; ++j)
      for (int i = 1; i <= iend; ++i) {
        double& n = dv.DEN(i, j, k);
        // This writes to DEN itself: a call with mask_first also zeroes the densities off the
        // plasma nodes, so it is not a mere read.
        if (mask_first) n *= static_cast<double>(workjexi1.IPLASMA(i, j));
        const double term = mask_first ? n * static_cast<double>(workjexr2.VOLC(i, j))
                                       : static_cast<double>(workjexr2.VOLC(i, j)) * n *
                                             static_cast<double>(workjexi1.IPLASMA(i, j));
        inv[static_cast<std::size_t>(node_region(i, j))] += static_cast<float>(term);
      }
  }
  return inv;
}

// Stage derivatives of the flux densities and density of flowing species k.
void neutral_flow_derivatives(int k, int stage, float relax_factor, const RegionValues& relax) {
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const int nspec = species_count();
  // Writes only the arrays of species k, which lets the species run in parallel. It reads the
  // pressure, the face densities and the fluxes of the current stage, those of the other flowing
  // species too, so none of them may change while it runs.
  Workkinneutral& w = workkinneutral;
  const Workkin2& k2 = workkin2;
  const Workkind1& kd = workkind1;
  const auto& fr = workfluidcircuit.FLUXR;
  const auto& fz = workfluidcircuit.FLUXZ;
  const auto& den = workchemd3.DEN;
  auto& ur = workcfcharged.VELR;
  auto& uz = workcfcharged.VELZ;
  // Face velocities, zero on faces beyond the loop range.
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nr; ++i) ur(i, j, k) = uz(i, j, k) = workcfcharged.VELRC(i, j, k) = workcfcharged.VELZC(i, j, k) = 0.0;
  for (int j = 1; j <= nz - 1; ++j)
    for (int i = 1; i <= nr - 1; ++i) {
      // The small addend gives a face with neither gas nor flux a velocity of zero instead of a
      // division by zero.
      ur(i, j, k) = fr(i, j, k) / (workcfcharged.DENFR(i, j, k) + 1.0e-20);
      uz(i, j, k) = fz(i, j, k) / (workcfcharged.DENFZ(i, j, k) + 1.0e-20);
    }
  for (int j = 0; j <= nz - 1; ++j)
    for (int i = 0; i <= nr - 1; ++i) {
      workcfcharged.VELZC(i, j, k) = 0.5 * (uz(i + 1, j, k) + uz(i, j, k));
      workcfcharged.VELRC(i, j, k) = 0.5 * (ur(i, j + 1, k) + ur(i, j, k));
    }
  // Slip sets the velocity on the solid side to a fraction of the one on the gas side: 0 holds the
  // wall at rest, 1 removes the shear. It follows the vertex averages, which therefore keep the
  // velocities without slip, and precedes the divergence and the viscous force, which use the
  // changed ones.
  if (workjexi2.ISLIP != 0) {
    for (int m = 1; m <= material_count(); ++m) {
      if (workkini1.ISLIPMAT(m) != 1) continue;
      for (const int path : kPathOrder)
        for_each_path_point(m, path, [&](int i, int j) {
          switch (path) {
            case 3: ur(i, j, k) = static_cast<double>(workchemr1.SLIPR(node_region(i, j + 1), k)) * ur(i, j + 1, k); break;
            case 4: ur(i, j + 1, k) = static_cast<double>(workchemr1.SLIPR(node_region(i, j + 1), k)) * ur(i, j, k); break;
            case 2: uz(i + 1, j, k) = static_cast<double>(workchemr1.SLIPZ(node_region(i, j), k)) * uz(i, j, k); break;
            default: uz(i, j, k) = static_cast<double>(workchemr1.SLIPZ(node_region(i + 1, j), k)) * uz(i + 1, j, k); break;
          }
        });
    }
  }
  // Runs to nr and nz, one further than the derivative loop, because the viscous force takes the
  // difference of DIVV between a cell and its neighbour at i + 1 or j + 1.
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i)
      w.DIVV(i, j, k) = (uz(i, j, k) - uz(i, j - 1, k)) / static_cast<double>(workjexr2.DZC(j)) +
                        static_cast<double>(k2.RFACP(i)) * ur(i, j, k) -
                        static_cast<double>(k2.RFACM(i)) * ur(i - 1, j, k);

  const double G = static_cast<double>(8.2635e7f / workjexr6.SPMASS(k));
  const auto& p = workkinpres.PSPEC;
  const auto& vc = workcfcharged.VELZC;
  const auto& rc = workcfcharged.VELRC;
  for (int j = 1; j <= nz - 1; ++j)
    for (int i = 1; i <= nr - 1; ++i) {
      const double dr = static_cast<double>(workjexr2.DRC(i));
      const double dz = static_cast<double>(workjexr2.DZC(j));
      const double rffp = k2.RFFACP(i), rffm = k2.RFFACM(i), rfp = k2.RFACP(i), rfm = k2.RFACM(i);
      // Donor-cell advection of the momentum densities and the pressure force.
      double KR = (pos(vc(i, j - 1, k)) * fr(i, j - 1, k) + neg(vc(i, j, k)) * fr(i, j + 1, k) -
                   (pos(vc(i, j, k)) + neg(vc(i, j - 1, k))) * fr(i, j, k)) /
                      dz +
                  rffm * pos(ur(i - 1, j, k)) * fr(i - 1, j, k) + rffp * neg(ur(i + 1, j, k)) * fr(i + 1, j, k) -
                  (rffp * pos(ur(i, j, k)) + rffm * neg(ur(i, j, k))) * fr(i, j, k) -
                  G * (p(i + 1, j, k) - p(i, j, k)) / dr;
      // Each term carries the momentum density of the side the gas comes from. With uz = 2
      // throughout, fz = 5 below and 3 here, the axial part is (2 * 5 - 2 * 3) / dz = 4 / dz. The
      // radial part uses the vertex velocities, since an axial face is crossed sideways at its
      // corners.
      double KZ = (pos(uz(i, j - 1, k)) * fz(i, j - 1, k) + neg(uz(i, j + 1, k)) * fz(i, j + 1, k) -
                   (pos(uz(i, j, k)) + neg(uz(i, j, k))) * fz(i, j, k)) /
                      dz +
                  rfm * pos(rc(i - 1, j, k)) * fz(i - 1, j, k) + rfp * neg(rc(i, j, k)) * fz(i + 1, j, k) -
                  (rfp * pos(rc(i, j, k)) + rfm * neg(rc(i - 1, j, k))) * fz(i, j, k) -
                  G * (p(i, j + 1, k) - p(i, j, k)) / dz;
      w.KSTGR(i, j, k, stage) = static_cast<float>(KR);
      w.KSTGZ(i, j, k, stage) = static_cast<float>(KZ);
      // Inflow less outflow through the four faces, plus a source proportional to the local
      // density that pulls the region's inventory back towards its value at entry. The factor is
      // zero with pressure outlets, where the inventory is free to change.
      w.KSTGN(i, j, k, stage) = static_cast<float>(
          kd.DIVW_IM(i, j) * fr(i - 1, j, k) - kd.DIVW_IP(i, j) * fr(i, j, k) + kd.DIVW_JM(i, j) * fz(i, j - 1, k) -
          kd.DIVW_JP(i, j) * fz(i, j, k) +
          static_cast<double>(relax_factor * relax[static_cast<std::size_t>(node_region(i, j))]) * den(i, j, k) *
              static_cast<double>(workjexi1.IPLASMA(i, j)));
      // Viscous force of a compressible Newtonian gas.
      const auto& mu = workchemd2.VISCSP;
      const auto& D = w.DIVV;
      const double MUR = 0.5 * (mu(i, j, k) + mu(i + 1, j, k));
      const double MUZ = 0.5 * (mu(i, j, k) + mu(i, j + 1, k));
      // Added to the advection and pressure already stored for this stage, so this must come after
      // those assignments. The three parts are radial diffusion, axial diffusion and a third of
      // the gradient of the divergence, the compressible contribution.
      w.KSTGR(i, j, k, stage) = static_cast<float>(
          static_cast<double>(w.KSTGR(i, j, k, stage)) +
          MUR * ((static_cast<double>(k2.RFACP(i + 1)) * ur(i + 1, j, k) - 2.0 * rfp * ur(i, j, k) +
                  rfm * ur(i - 1, j, k)) /
                     dr +
                 (ur(i, j + 1, k) - 2.0 * ur(i, j, k) + ur(i, j - 1, k)) / (dz * dz)) +
          (MUR / 3.0) * (D(i + 1, j, k) - D(i, j, k)) / dr);
      w.KSTGZ(i, j, k, stage) = static_cast<float>(
          static_cast<double>(w.KSTGZ(i, j, k, stage)) +
          MUZ * ((uz(i, j + 1, k) - 2.0 * uz(i, j, k) + uz(i, j - 1, k)) / (dz * dz) +
                 (rfp * (uz(i + 1, j, k) - uz(i, j, k)) + rfm * (uz(i - 1, j, k) - uz(i, j, k))) / dr) +
          (MUZ / 3.0) * (D(i, j + 1, k) - D(i, j, k)) / dz);
      // Drag of the other flowing species.
      for (int l = 1; l <= nspec; ++l) {
        if (l == k || !flowing(l)) continue;
        // The bracket below equals the product of both densities and the velocity difference, so
        // the drag vanishes when the species move together: densities 2 and 4 at a common speed of
        // 3 give 4 * 6 - 2 * 12 = 0.
        const double C = static_cast<double>(workchemr1.CFMOM(node_region(i, j), k, l)) / static_cast<double>(workjexr6.SPMASS(k));
        w.KSTGR(i, j, k, stage) = static_cast<float>(
            static_cast<double>(w.KSTGR(i, j, k, stage)) -
            C * (workcfcharged.DENFR(i, j, l) * fr(i, j, k) - workcfcharged.DENFR(i, j, k) * fr(i, j, l)));
        w.KSTGZ(i, j, k, stage) = static_cast<float>(
            static_cast<double>(w.KSTGZ(i, j, k, stage)) -
            C * (workcfcharged.DENFZ(i, j, l) * fz(i, j, k) - workcfcharged.DENFZ(i, j, k) * fz(i, j, l)));
      }
    }
}

}  // namespace

// Each stage runs in a fixed order: wall densities, pressure, face densities, derivatives, update,
// inventory, flux mask, inlets and outlets. Each part reads what the ones before it left, so
// moving one makes others work on values of the previous stage.
void neutrflow() {
  const int nspec = species_count();
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const int regions = std::clamp(workjexi2.IREGIONS, 0, IREGIONDIM);
  const Workjexr5& r5 = workjexr5;
  Workkinneutral& w = workkinneutral;
  auto& den = species_density_view().DEN;
  auto& fr = workfluidcircuit.FLUXR;
  auto& fz = workfluidcircuit.FLUXZ;

  // Set-up: the fastest thermal speed, the feed speed, the Courant step.
  float vth = 0.0f;
  for (int k = 1; k <= nspec; ++k) {
    if (workkini1.IFLOWSPEC(k) == 0) continue;
    for (int r = 1; r <= regions; ++r)
      vth = std::max(vth, 9100.0f * std::sqrt(workjexr2.TGAS(r) / workjexr6.SPMASS(k)));
  }
  // The thinnest region gives the highest feed speed for a given inlet flux, which keeps the
  // Courant step on the short side. Adding one avoids a division by zero.
  float denmin = 1.0e30f;
  for (int r = 1; r <= regions; ++r) denmin = std::min(denmin, workkin2.DENGASREG(r));
  denmin += 1.0f;
  float vin = 0.0f;
  for (int l = 1; l <= INOZZLEDIM; ++l) vin = std::max(vin, workkin1.FLUXIN(l) / denmin);
  const float fastest = std::max(vth, vin);
  const float dt = fastest > 0.0f ? std::min(workkin1.DRUNIF, workkin1.DZUNIF) * r5.FRACCOUR / fastest : 0.0f;
  viscosity();
  // The cap comes after the time step was chosen and affects only the step count: a faster feed
  // counts as 10, which asks for more steps. With a length of 20 and dt = 1e-6 the count is 8e6,
  // cut to 25000.
  vin = std::min(vin, 10.0f);
  const int nstep = neutral_flow_step_count(std::max(workjexr4.RADIUS, workjexr4.HEIGHT), vth, vin, dt);
  const bool pressure_outlets = workjexi4.IFLOW == 4 && workjexi4.IPRESSTYPE == 4;
  const float pfac = pressure_outlets ? 0.0f : 1.0f;
  const float c1 = 0.5f * dt;
  // Gill's coefficients. The pair for stage 2 adds up to dt / 2 and the pair for stage 3 to dt,
  // the times at which the next derivatives are taken; the four final weights add up to dt. A
  // change to one must keep these sums.
  const float c2a = 0.20710677f * dt, c2b = 0.29289323f * dt;
  const float c3a = -0.70710677f * dt, c3b = 1.7071068f * dt;
  const float w1 = 0.16666667f * dt, w2 = 0.097631074f * dt, w3 = 0.5690356f * dt, w4 = 0.16666667f * dt;
  const RegionValues inv0 = region_inventory(nspec, nr, nz, false);
  RegionValues relax{};

  // Every stage starts again from the values saved at the beginning of the step, not from the
  // previous stage, so the increments do not pile up. Only stage 4 leaves the result of the step.
  const auto stage_update = [&](int k, int stage) {
    const auto K = [&](const auto& a, int i, int j, int s) { return static_cast<double>(a(i, j, k, s)); };
    const auto step = [&](const auto& a, int i, int j) -> double {
      switch (stage) {
        case 1: return static_cast<double>(c1) * K(a, i, j, 1);
        case 2: return static_cast<double>(c2a) * K(a, i, j, 1) + static_cast<double>(c2b) * K(a, i, j, 2);
        case 3: return static_cast<double>(c3a) * K(a, i, j, 2) + static_cast<double>(c3b) * K(a, i, j, 3);
        default:
          return static_cast<double>(w1) * K(a, i, j, 1) + static_cast<double>(w2) * K(a, i, j, 2) +
                 static_cast<double>(w3) * K(a, i, j, 3) + static_cast<double>(w4) * K(a, i, j, 4);
      }
    };
    for (int j = 1; j <= nz - 1; ++j)
      for (int i = 1; i <= nr - 1; ++i) {
        fr(i, j, k) = workglobal.FLUXRW(i, j, k) + step(w.KSTGR, i, j);
        fz(i, j, k) = workglobal.FLUXZW(i, j, k) + step(w.KSTGZ, i, j);
        // The mask stops the derivative on solid nodes, which fall back to their density at the
        // start of the step; a negative result is cut to zero.
        const double n = w.DENSTEP0(i, j, k) + static_cast<double>(workjexi1.IPLASMA(i, j)) * step(w.KSTGN, i, j);
        den(i, j, k) = n < 0.0 ? 0.0 : n;
      }
  };

  for (int n = 1; n <= nstep; ++n) {
#pragma omp parallel for schedule(static)
    for (int k = 1; k <= nspec; ++k) {
      if (!flowing(k)) continue;
      for (int s = 1; s <= 4; ++s)
        for (int j = 1; j <= nz; ++j)
          for (int i = 1; i <= nr; ++i) w.KSTGR(i, j, k, s) = w.KSTGZ(i, j, k, s) = w.KSTGN(i, j, k, s) = 0.0f;
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) {
          w.DENSTEP0(i, j, k) = den(i, j, k);
          // FLUXRW and FLUXZW serve here as storage for the fluxes at the start of the step, so
          // what they held before is lost for the flowing species.
          workglobal.FLUXRW(i, j, k) = fr(i, j, k);
          workglobal.FLUXZW(i, j, k) = fz(i, j, k);
        }
    }
    for (int stage = 1; stage <= 4; ++stage) {
      // Zero-gradient density at the walls.
#pragma omp parallel for schedule(dynamic, 1)
      for (int k = 1; k <= nspec; ++k) {
        if (!flowing(k)) continue;
        for (int m = 1; m <= material_count(); ++m) {
          if (workkini1.IWALLMAT(m) != 1) continue;
          // Copies the gas-side density into the solid node beside it, so that the density has no
          // jump at the wall. It has to be repeated in each stage, since the inventory sum zeroes
          // the solid nodes again, and before the pressure is refreshed.
          for (const int path : kPathOrder)
            for_each_path_point(m, path, [&](int i, int j) {
              switch (path) {
                case 1: den(i, j, k) = den(i + 1, j, k); break;
                case 2: den(i + 1, j, k) = den(i, j, k); break;
                case 3: den(i, j, k) = den(i, j + 1, k); break;
                default: den(i, j + 1, k) = den(i, j, k); break;
              }
            });
        }
      }
      refresh_pressure();
      for (int k = 1; k <= nspec; ++k) {
        if (!flowing(k)) continue;
        for (int j = 0; j <= nz; ++j)
          for (int i = 0; i <= nr; ++i) workcfcharged.DENFR(i, j, k) = workcfcharged.DENFZ(i, j, k) = 0.0;
        for (int j = 1; j <= nz - 1; ++j)
          for (int i = 1; i <= nr - 1; ++i) {
            workcfcharged.DENFR(i, j, k) = 0.5 * (den(i, j, k) + den(i + 1, j, k));
            workcfcharged.DENFZ(i, j, k) = 0.5 * (den(i, j, k) + den(i, j + 1, k));
          }
      }
#pragma omp parallel for schedule(static)
      for (int k = 1; k <= nspec; ++k)
        if (flowing(k)) neutral_flow_derivatives(k, stage, pfac, relax);
#pragma omp parallel for schedule(static)
      // Kept apart from the derivative loop: the drag reads the fluxes of the other species, and
      // updating one species while another is still being evaluated would mix two stages.
      for (int k = 1; k <= nspec; ++k)
        if (flowing(k)) stage_update(k, stage);
      if (regions > 0) {
        const RegionValues inv = region_inventory(nspec, nr, nz, true);
        for (int r = 1; r <= regions; ++r) {
          // A region without flowing gas at entry has nothing to hold.
          const auto ru = static_cast<std::size_t>(r);
          // A rate per second that closes one percent of the gap per step. With one percent of the
          // gas missing and dt = 1e-6 it is 0.01 / 1e-4 = 100, which adds 1e-4 of the density in a
          // step. The next stage uses it; the very first stage runs with zero.
          relax[ru] = inv0[ru] > 0.0f && dt > 0.0f ? (inv0[ru] - inv[ru]) / inv0[ru] / (100.0f * dt) : 0.0f;
        }
      }
#pragma omp parallel for schedule(static)
      for (int k = 1; k <= nspec; ++k) {
        if (!flowing(k)) continue;
        const auto& P = workjexi1.IPLASMA;
        for (int j = 1; j <= nz - 1; ++j)
          for (int i = 1; i <= nr - 1; ++i) {
            // A flux survives only between two plasma nodes. The values are kept first because,
            // with pressure outlets, the faces marked in FLOWFACER and FLOWFACEZ must get theirs
            // back although the mask may have cleared them.
            const double keep_r = fr(i, j, k), keep_z = fz(i, j, k);
            fz(i, j, k) = fz(i, j, k) * static_cast<double>(P(i, j)) * static_cast<double>(P(i, j + 1));
            fr(i, j, k) = fr(i, j, k) * static_cast<double>(P(i, j)) * static_cast<double>(P(i + 1, j));
            if (pressure_outlets) {
              if (workkin2.FLOWFACER(i, j) != 0.0f) fr(i, j, k) = keep_r;
              if (workkin2.FLOWFACEZ(i, j) != 0.0f) fz(i, j, k) = keep_z;
            }
          }
      }
      // Comes after the mask, which would otherwise wipe boundary fluxes on faces that touch a
      // solid node.
      if (workjexi4.IFLOW == 3 || workjexi4.IFLOW == 4) apply_gas_flow();
    }
  }

  for (int k = 1; k <= nspec; ++k) {
    if (!flowing(k)) continue;
    for (int j = 1; j <= nz - 1; ++j)
      for (int i = 1; i <= nr - 1; ++i) {
        // Hands over the fluxes of the last stage, after mask and gas flow; the densities stay in
        // DEN.
        workglobal.FLUXRH(i, j, k) = fr(i, j, k);
        workglobal.FLUXZH(i, j, k) = fz(i, j, k);
      }
  }
}

}  // namespace duvo
