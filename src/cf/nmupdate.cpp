// Neutral momentum update: the flux densities of the transported neutral
// species advance by one neutral step under upwind momentum advection, the
// gradient of their partial pressure, momentum from sputtered atoms, viscous
// forces with optional wall slip and friction with the other heavy species;
// then the walls (sticking of the thermal flux, surface returns), the gas
// flow and the time-centred conservative density step.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "cf/charged.h"
#include "chem/heavy_species.h"
#include "services/mesh_lookup.h"
#include "cf/neutral_transport.h"
#include "potential_arrays.h"
#include "workcf.h"
#include "workchem.h"
#include "workiivok.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workkinrates.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

// Gas node of a path point (i, j).
inline std::array<int, 2> gas_node(int path, int i, int j) {
  // Paths 1 and 2 are radial faces between nodes i and i + 1, paths 3 and 4 axial faces between j
  // and j + 1. Odd paths have the wall at the low node, so the gas is one node up; even paths have
  // the gas at (i, j) itself.
  switch (path) {
    case 1: return {i + 1, j};
    case 3: return {i, j + 1};
    default: return {i, j};
  }
}
inline std::array<int, 2> wall_node(int path, int i, int j) {
  // The mirror of gas_node: for every path the two together name both nodes of the face, so a
  // change to one needs the matching change in the other.
  switch (path) {
    case 2: return {i + 1, j};
    case 4: return {i, j + 1};
    default: return {i, j};
  }
}

}  // namespace

// IVISC is both switch and start: 0 turns viscosity off, otherwise it acts once ITER has reached
// IVISC. With IVISC = 5 it is off in iteration 4 and on from iteration 5.
bool viscosity_applied() {
  const int ivisc = workjexi2.IVISC;
  return ivisc != 0 && ivisc <= workjexi2.ITER;
}

double momentum_time_step() { return static_cast<double>(workjexr5.XMULTDTN) * workkind3.DTNEUT; }

// Gives the wall node next to the gas a density for the face averages that follow. With STICK =
// 0.25 it holds 0.75 of the gas density; with full sticking it holds zero. DEN and DENPREV are
// both set because momentum_face_densities averages over the two. The DEN values last only until
// nmupdate multiplies by IPLASMA.
void wall_node_densities() {
  const SpeciesDensityView dv = species_density_view();
  const int nspec = species_count();
  auto& den = dv.DEN;
  auto& prev = dv.DENPREV;
  for (int s = 1; s <= nspec; ++s) {
    if (!transported_neutral(s)) continue;
    for (int m = 1; m <= material_count(); ++m) {
      if (workkini1.IWALLMAT(m) != 1) continue;
      const double c = static_cast<double>(1.0f - workjexr6.STICK(s, m));
      for (const int path : kPathOrder)
        for_each_path_point(m, path, [&](int i, int j) {
          const auto [iw, jw] = wall_node(path, i, j);
          const auto [ig, jg] = gas_node(path, i, j);
          den(iw, jw, s) = c * den(ig, jg, s);
          prev(iw, jw, s) = c * prev(ig, jg, s);
        });
    }
  }
}

void momentum_face_densities(int k) {
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const auto& P = workjexi1.IPLASMA;
  const auto& den = workchemd3.DEN;
  const auto& prev = workchemd3.DENPREV;
  // The faces on the frame of the loop range carry nothing.
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nr; ++i) workcfcharged.DENFR(i, j, k) = workcfcharged.DENFZ(i, j, k) = 0.0;
  for (int j = 1; j <= nz - 1; ++j)
    for (int i = 1; i <= nr - 1; ++i) {
      // The divisor is the number of plasma nodes at the face; 1.0e-10f keeps it from being zero
      // where neither node is plasma.
      const float rr = 1.0f / (static_cast<float>(P(i, j) + P(i + 1, j)) + 1.0e-10f);
      const float rz = 1.0f / (static_cast<float>(P(i, j) + P(i, j + 1)) + 1.0e-10f);
      // The 0.5 averages old and new density, rr averages over the nodes. For two plasma nodes
      // with steady densities 2 and 4 this gives 0.5 * (2 + 2 + 4 + 4) * 0.5 = 3.
      workcfcharged.DENFR(i, j, k) =
          0.5 * (den(i, j, k) + prev(i, j, k) + den(i + 1, j, k) + prev(i + 1, j, k)) * static_cast<double>(rr);
      workcfcharged.DENFZ(i, j, k) =
          0.5 * (den(i, j, k) + prev(i, j, k) + den(i, j + 1, k) + prev(i, j + 1, k)) * static_cast<double>(rz);
    }
}

// Keeps the fluxes of the start of the step. The velocities, the friction and the old half of the
// time-centred density step read these copies, so they must be taken before any row writes FLUXR
// or FLUXZ. The zeroed frame lets neighbour reads at index 0 find no flux.
void hold_face_fluxes(int k) {
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  Workglobal& g = workglobal;
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nr; ++i) g.FLUXRH(i, j, k) = g.FLUXZH(i, j, k) = 0.0;
  for (int j = 1; j <= nz - 1; ++j)
    for (int i = 1; i <= nr - 1; ++i) {
      g.FLUXRH(i, j, k) = workfluidcircuit.FLUXR(i, j, k);
      g.FLUXZH(i, j, k) = workfluidcircuit.FLUXZ(i, j, k);
    }
}

// Velocity is held flux over face density, so momentum_face_densities and hold_face_fluxes must
// have run for k first.
void momentum_velocities(int k) {
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const auto& P = workjexi1.IPLASMA;
  const double floor = workjexd2.XDENMIN;
  const Workglobal& g = workglobal;
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nr; ++i) workcfcharged.VELR(i, j, k) = workcfcharged.VELZ(i, j, k) = workcfcharged.VELRC(i, j, k) = workcfcharged.VELZC(i, j, k) = 0.0;
  for (int j = 1; j <= nz - 1; ++j)
    for (int i = 1; i <= nr - 1; ++i) {
      // The floor XDENMIN is added to the density, not used as a lower limit, so it bounds the
      // quotient on nearly empty faces and slightly lowers the velocity elsewhere.
      workcfcharged.VELR(i, j, k) = g.FLUXRH(i, j, k) / (workcfcharged.DENFR(i, j, k) + floor);
      workcfcharged.VELZ(i, j, k) = g.FLUXZH(i, j, k) / (workcfcharged.DENFZ(i, j, k) + floor);
    }
  // A face counts with weight 1 if at least one of its nodes is plasma, and with weight 0
  // otherwise.
  const auto touches = [&](int a, int b) { return std::min(1, a + b); };
  for (int j = 1; j <= nz - 1; ++j)
    for (int i = 1; i <= nr - 1; ++i) {
      const int m1 = touches(P(i, j), P(i + 1, j));
      const int m2 = touches(P(i, j), P(i, j + 1));
      const int m3 = touches(P(i, j + 1), P(i + 1, j + 1));
      const int m4 = touches(P(i + 1, j + 1), P(i + 1, j));
      const float rr = 1.0f / (1.0e-10f + static_cast<float>(m1 + m3));
      const float rz = 1.0f / (1.0e-10f + static_cast<float>(m2 + m4));
      // Corner value from the two radial faces at j and j + 1, averaged over those that touch
      // plasma. Velocities 2 and 4 give 3 if both count; if only the first counts the result is 2,
      // not a mean with a meaningless zero. If neither counts the numerator is zero, and so is the
      // result.
      workcfcharged.VELRC(i, j, k) = (m1 * workcfcharged.VELR(i, j, k) + m3 * workcfcharged.VELR(i, j + 1, k)) * static_cast<double>(rr);
      workcfcharged.VELZC(i, j, k) = (m2 * workcfcharged.VELZ(i, j, k) + m4 * workcfcharged.VELZ(i + 1, j, k)) * static_cast<double>(rz);
    }
}

// Overwrites the tangential velocity on the wall side with a fraction of the one in the gas, then
// forms the divergence. The order matters, since DIVV has to see the slipped values. VELRC and
// VELZC were formed earlier by momentum_velocities and keep the values without slip.
void wall_slip_and_divergence(int s) {
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  Workkinneutral& w = workkinneutral;
  auto& ur = workcfcharged.VELR;
  auto& uz = workcfcharged.VELZ;
  if (workjexi2.ISLIP != 0) {
    for (int m = 1; m <= material_count(); ++m) {
      if (workkini1.ISLIPMAT(m) != 1) continue;
      for (const int path : kPathOrder)
        for_each_path_point(m, path, [&](int i, int j) {
          const auto [ig, jg] = gas_node(path, i, j);
          const int r = node_region(ig, jg);
          switch (path) {
            // At an axial wall face the tangential component is radial: the wall row j takes SLIPR
            // times the velocity of the gas row j + 1. A factor of 0 means no slip, and 1 leaves
            // no shear across the face.
            case 3: ur(i, j, s) = static_cast<double>(workchemr1.SLIPR(r, s)) * ur(i, j + 1, s); break;
            case 4: ur(i, j + 1, s) = static_cast<double>(workchemr1.SLIPR(r, s)) * ur(i, j, s); break;
            case 2: uz(i + 1, j, s) = static_cast<double>(workchemr1.SLIPZ(r, s)) * uz(i, j, s); break;
            default: uz(i, j, s) = static_cast<double>(workchemr1.SLIPZ(r, s)) * uz(i + 1, j, s); break;
          }
        });
    }
  }
  const Workkin2& k2 = workkin2;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i)
      w.DIVV(i, j, s) = (uz(i, j, s) - uz(i, j - 1, s)) / static_cast<double>(workjexr2.DZC(j)) +
                        static_cast<double>(k2.RFACP(i)) * ur(i, j, s) -
                        static_cast<double>(k2.RFACM(i)) * ur(i - 1, j, s);
}

// The region is that of node (i, j), so a face between two regions uses the coefficient of its
// lower node for both directions.
double friction_pair_coefficient(int s, int p, int i, int j) {
  return static_cast<double>(workchemr1.CFMOM(node_region(i, j), s, p));
}

// Mean of TFAC over the plasma nodes of a face: 2 and 4 give 3, and with one plasma node its own
// value is taken. With neither, the two 1.0e-20f terms leave a ratio of 1 instead of 0 / 0.
float ion_face_factor(const SpeciesNodeArray<float>& tfac, int p, int ia, int ja, int ib, int jb) {
  const auto& P = workjexi1.IPLASMA;
  return (static_cast<float>(P(ia, ja)) * tfac(ia, ja, p) + 1.0e-20f + static_cast<float>(P(ib, jb)) * tfac(ib, jb, p)) /
         (1.0e-20f + static_cast<float>(P(ia, ja) + P(ib, jb)));
}

// A transported neutral with a lower number already has its new flux in FLUXR when a later species
// is advanced, so its start value must come from the held copy. Other species are not written by
// the momentum rows and can be read directly. The array covers all species; the caller still
// indexes it with p.
const SpeciesNodeArray<double>& held_radial_flux(int p) {
  return transported_neutral(p) ? workglobal.FLUXRH : workfluidcircuit.FLUXR;
}
const SpeciesNodeArray<double>& held_axial_flux(int p) {
  return transported_neutral(p) ? workglobal.FLUXZH : workfluidcircuit.FLUXZ;
}

// Advances the fluxes of species s on the faces of one row. It writes only row j of s, and its
// viscous and friction terms read only held fluxes, velocities and densities that no row changes,
// which is what lets nmupdate run the rows in parallel.
void neutral_momentum_row(int s, int j, double dt, bool friction, std::span<const int> monte_carlo_slots) {
  const int nr = workjexi1.IRBINS;
  const int nspec = species_count();
  const double h = 0.5 * dt;
  const Workkin2& k2 = workkin2;
  const Workkinneutral& w = workkinneutral;
  const Workglobal& g = workglobal;
  const auto& Gr = g.FLUXRH;
  const auto& Gz = g.FLUXZH;
  const auto& ur = workcfcharged.VELR;
  const auto& uz = workcfcharged.VELZ;
  auto& fr = workfluidcircuit.FLUXR;
  auto& fz = workfluidcircuit.FLUXZ;
  const double dz = static_cast<double>(workjexr2.DZC(j));
  const bool visc = viscosity_applied();
  const double ms = static_cast<double>(workjexr6.SPMASS(s));
  for (int i = 1; i <= nr - 1; ++i) {
    const double dr = static_cast<double>(workjexr2.DRC(i));
    const double rfp = k2.RFACP(i), rfm = k2.RFACM(i);
    // Advection, pressure gradient and sputter momentum (no electric force
    // on a neutral).
    const FaceFluxPair f = momentum_transport_face(s, i, j, dt);
    double FR = f.r;
    double FZ = f.z;
    if (visc) {
      const auto& mu = workchemd2.VISCSP;
      const auto& D = w.DIVV;
      // These are sums of two node viscosities, not means; the factors below account for it. For
      // viscosities 2 and 4 the sum is 6: h * 6 = 3 * dt is the mean times dt, and 6 / 6 * dt = dt
      // is one third of the mean, the weight of the divergence term.
      const double muz = mu(i, j, s) + mu(i, j + 1, s);
      const double mur = mu(i, j, s) + mu(i + 1, j, s);
      FZ += h * muz *
                ((uz(i, j + 1, s) - 2.0 * uz(i, j, s) + uz(i, j - 1, s)) / (dz * dz) +
                 ((uz(i + 1, j, s) - uz(i, j, s)) * rfp + (uz(i - 1, j, s) - uz(i, j, s)) * rfm) / dr) +
            (muz / 6.0) * dt * (D(i, j + 1, s) - D(i, j, s)) / dz;
      FR += h * mur *
                ((rfm * ur(i - 1, j, s) - 2.0 * rfp * ur(i, j, s) + static_cast<double>(k2.RFACP(i + 1)) * ur(i + 1, j, s)) /
                     dr +
                 (ur(i, j - 1, s) - 2.0 * ur(i, j, s) + ur(i, j + 1, s)) / (dz * dz)) +
            (mur / 6.0) * dt * (D(i + 1, j, s) - D(i, j, s)) / dr;
    }
    // Friction with every heavy partner, from the face densities and held
    // fluxes of the start of the call; the electrons exert none. A partner
    // followed by the ion Monte Carlo drags at the Monte Carlo's rate.
    for (int p = 1; p <= nspec && friction; ++p) {
      if (p == electron_species()) continue;
      // Slot 0 means the partner has no Monte Carlo index, and a partner beyond the end of the
      // span is treated the same way. An empty span therefore selects the tabulated coefficients
      // for all partners.
      const auto slot = static_cast<std::size_t>(p) < monte_carlo_slots.size()
                            ? monte_carlo_slots[static_cast<std::size_t>(p)]
                            : 0;
      const double K = friction_pair_coefficient(s, p, i, j) * dt / ms;
      double Rr = K, Rz = K;
      if (slot > 0) {
        // This rate replaces K entirely, for both directions, so neither CFMOM nor the ion face
        // factors enter for such a partner.
        Rr = Rz = monte_carlo_friction(dt, workjexr6.SPMASS(p), workjexr6.SPMASS(s), workiivok4.COLR_IVOK(i, j, slot, s));
      } else if (workjexi1.ICHARGE(p) != 0) {
        Rr = K * static_cast<double>(ion_face_factor(workchemr1.TFACR, p, i, j, i + 1, j));
        Rz = K * static_cast<double>(ion_face_factor(workchemr1.TFACZ, p, i, j, i, j + 1));
      }
      // The bracket equals n_s * n_p * (u_s - u_p), so the drag vanishes at equal velocities. With
      // n_s = 2, u_s = 3, n_p = 4, u_p = 1 it is 4 * 6 - 2 * 4 = 16 = 2 * 4 * 2. For p == s both
      // products are the same and cancel, so the loop needs no exception for the species itself.
      FR -= Rr * (workcfcharged.DENFR(i, j, p) * Gr(i, j, s) - workcfcharged.DENFR(i, j, s) * held_radial_flux(p)(i, j, p));
      FZ -= Rz * (workcfcharged.DENFZ(i, j, p) * Gz(i, j, s) - workcfcharged.DENFZ(i, j, s) * held_axial_flux(p)(i, j, p));
    }
    fr(i, j, s) = FR;
    fz(i, j, s) = FZ;
  }
}

// Stops fluxes that would draw from an empty node while letting those that fill it pass. With node
// i + 1 empty, a radial flux of -3 becomes 0 and +3 stays; with both nodes empty the two limits
// leave zero.
void neutral_flux_limiter(int k, bool at_floor) {
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const double floor = workjexd2.XDENMIN;
  const auto& den = workchemd3.DEN;
  auto& fr = workfluidcircuit.FLUXR;
  auto& fz = workfluidcircuit.FLUXZ;
  // The inclusive test matters for nodes exactly at the floor: if XDENMIN is 0, a masked node with
  // density 0 counts as empty only when at_floor is set.
  const auto empty = [&](double n) { return at_floor ? n <= floor : n < floor; };
  for (int j = 1; j <= nz - 1; ++j)
    for (int i = 1; i <= nr - 1; ++i) {
      if (empty(den(i + 1, j, k))) fr(i, j, k) = std::max(fr(i, j, k), 0.0);
      if (empty(den(i, j + 1, k))) fz(i, j, k) = std::max(fz(i, j, k), 0.0);
      if (empty(den(i, j, k))) {
        fr(i, j, k) = std::min(fr(i, j, k), 0.0);
        fz(i, j, k) = std::min(fz(i, j, k), 0.0);
      }
    }
}

// Copies the limited fluxes before the walls change them, because sticking and returns must both
// see the full flux striking the wall. The test is on ITRANSP alone, so transported ions are
// copied too and can feed surface returns.
void incident_wall_fluxes(int k) {
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  Workglobal& g = workglobal;
  const bool moving = workjexi5.ITRANSP(k) == 1;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      g.FLUXZW(i, j, k) = moving ? workfluidcircuit.FLUXZ(i, j, k) : 0.0;
      g.FLUXRW(i, j, k) = moving ? workfluidcircuit.FLUXR(i, j, k) : 0.0;
    }
}

void thermal_wall_fluxes(int s) {
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const auto& P = workjexi1.IPLASMA;
  Workkinneutral& w = workkinneutral;
  const Workglobal& g = workglobal;
  auto& fr = workfluidcircuit.FLUXR;
  auto& fz = workfluidcircuit.FLUXZ;
  // The range includes index 0 because the density step reads the west and south faces of the
  // first nodes. FLUXRTH and FLUXZTH are not cleared: they are valid only on faces of materials
  // that are not pumps, the same faces wall_return_sources reads.
  for (int j = 0; j <= nz + 1; ++j)
    for (int i = 0; i <= nr + 1; ++i) w.FLUXRSTK(i, j, s) = w.FLUXZSTK(i, j, s) = 0.0;
  const float mass = workjexr6.SPMASS(s);
  for (int m = 1; m <= material_count(); ++m) {
    if (workkini1.ISPUMP(m) != 0) continue;
    const float stick = workjexr6.STICK(s, m);
    for (const int path : kPathOrder)
      for_each_path_point(m, path, [&](int i, int j) {
        const bool radial = path <= 2;
        const int ib = radial ? i + 1 : i;
        const int jb = radial ? j : j + 1;
        const double num = static_cast<double>(P(i, j)) * workcfgas.TSPEC(i, j, s) +
                           static_cast<double>(P(ib, jb)) * workcfgas.TSPEC(ib, jb, s);
        // Temperature averaged over the plasma nodes of the face, so a wall node with IPLASMA 0
        // does not cool or heat the result.
        const float tbar = static_cast<float>(num / static_cast<double>(static_cast<float>(P(i, j) + P(ib, jb)) + 1.0e-20f));
        const float v = std::sqrt(tbar / mass) * 3627.0f;
        const auto [ig, jg] = gas_node(path, i, j);
        // Flux is positive toward higher indices, so flow into a wall on the low side (paths 1 and
        // 3) is negative.
        const double sign = path % 2 == 1 ? -1.0 : 1.0;
        const double G = sign * static_cast<double>(v) * workchemd3.DEN(ig, jg, s);
        const double held = radial ? g.FLUXRW(i, j, s) : g.FLUXZW(i, j, s);
        const double striking = path % 2 == 1 ? std::min(held, 0.0) : std::max(held, 0.0);
        double& F = radial ? fr(i, j, s) : fz(i, j, s);
        // Leaves only the sticking part of the flux toward the wall. On path 2 with a flux of 10
        // and stick = 0.2, 8 is taken off and 2 remains. A flux of -10 there leads away from the
        // wall, so striking is 0 and it stays unchanged.
        F -= static_cast<double>(1.0f - stick) * striking;
        (radial ? w.FLUXRTH : w.FLUXZTH)(i, j, s) = G;
        (radial ? w.FLUXRSTK : w.FLUXZSTK)(i, j, s) = G * static_cast<double>(stick);
      });
  }
}

// Turns what strikes the walls into volume sources of the returned species in the adjacent gas
// node. A product r can gather from many species k and materials, so RETSRC is cleared for all
// species first and is complete only when every k has been handled.
void wall_return_sources() {
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const int nspec = species_count();
  Workkinneutral& w = workkinneutral;
  const Workglobal& g = workglobal;
  const Workkind1& k1 = workkind1;
  for (int k = 1; k <= nspec; ++k)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) w.RETSRC(i, j, k) = 0.0;
  for (int k = 1; k <= nspec; ++k) {
    // Only a transported neutral has a thermal flux of this call; the
    // incident copies of a species that is not transported are zero.
    const bool thermal = transported_neutral(k);
    // Held and thermal parts are added with their signs before the wall side is selected, so a
    // flow away from the wall reduces the thermal flux: on path 1, +4 and -10 give -6.
    const auto incident = [&](int path, int i, int j) {
      const bool radial = path <= 2;
      const double held = radial ? g.FLUXRW(i, j, k) : g.FLUXZW(i, j, k);
      const double th = thermal ? (radial ? w.FLUXRTH(i, j, k) : w.FLUXZTH(i, j, k)) : 0.0;
      return held + th;
    };
    for (int m = 1; m <= material_count(); ++m) {
      if (workkini1.ISPUMP(m) != 0) continue;
      const int entries = std::clamp(workjexi5.NRETURN(k, m), 0, IRETMAXDIM);
      for (int l = 1; l <= entries; ++l) {
        const double f = static_cast<double>(workjexr6.FRACRET(k, m, l));
        const int r = workjexi4.IRETURN(k, m, l);
        // Entries with no fraction, an invalid index or a product that is not a transported
        // neutral add nothing. r == k is skipped as well; the part of k that does not stick is
        // already left in the gas by thermal_wall_fluxes.
        if (f == 0.0 || r < 1 || r > nspec || r == k || !transported_neutral(r)) continue;
        for (int path = 1; path <= 4; ++path)
          for_each_path_point(m, path, [&](int i, int j) {
            const double flux = incident(path, i, j);
            switch (path) {
              // The minus sign turns the negative flux toward a low wall into a gain: f = 0.5,
              // flux = -10 and a weight of 3 add 15 to the gas node.
              case 1: w.RETSRC(i + 1, j, r) -= f * std::min(flux, 0.0) * k1.DIVW_IM(i + 1, j); break;
              case 2: w.RETSRC(i, j, r) += f * std::max(flux, 0.0) * k1.DIVW_IP(i, j); break;
              case 3: w.RETSRC(i, j + 1, r) -= f * std::min(flux, 0.0) * k1.DIVW_JM(i, j + 1); break;
              default: w.RETSRC(i, j, r) += f * std::max(flux, 0.0) * k1.DIVW_JP(i, j); break;
            }
          });
      }
    }
  }
}

// Clears fluxes on faces with no plasma node at either end. The maximum, not the product, is used
// so that wall faces keep their flux and the density step can take the loss from the gas node.
void neutral_face_mask(int k) {
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const auto& P = workjexi1.IPLASMA;
  auto& fr = workfluidcircuit.FLUXR;
  auto& fz = workfluidcircuit.FLUXZ;
  for (int j = 1; j <= nz - 1; ++j)
    for (int i = 1; i <= nr - 1; ++i) {
      fr(i, j, k) *= static_cast<double>(std::max(P(i, j), P(i + 1, j)));
      fz(i, j, k) *= static_cast<double>(std::max(P(i, j), P(i, j + 1)));
    }
}

void time_centred_density_step(int s, double dt) {
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const Workkind1& k1 = workkind1;
  const Workkinneutral& w = workkinneutral;
  const Workglobal& g = workglobal;
  const auto& fr = workfluidcircuit.FLUXR;
  const auto& fz = workfluidcircuit.FLUXZ;
  auto& den = species_density_view().DEN;
  // Mean of the new and the held flux. The sticking thermal flux is added in full, outside the
  // mean, because it belongs to this step and has no held counterpart.
  const auto Er = [&](int i, int j) { return 0.5 * (fr(i, j, s) + g.FLUXRH(i, j, s)) + w.FLUXRSTK(i, j, s); };
  const auto Ez = [&](int i, int j) { return 0.5 * (fz(i, j, s) + g.FLUXZH(i, j, s)) + w.FLUXZSTK(i, j, s); };
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      // Net inflow through west, east, north and south faces, then the reaction and return
      // sources. Neighbouring nodes use the same face flux, and no density is read, so updating
      // DEN in place does not depend on the node order.
      const double S = ((k1.DIVW_IM(i, j) * Er(i - 1, j) - k1.DIVW_IP(i, j) * Er(i, j)) - k1.DIVW_JP(i, j) * Ez(i, j)) +
                       k1.DIVW_JM(i, j) * Ez(i, j - 1) + workkinrates.SRC(i, j, s) + w.RETSRC(i, j, s);
      // A step that would overdraw the node ends at zero: density 5 with dt * S = -8 gives 0, not
      // -3. IPLASMA keeps nodes outside the plasma empty.
      den(i, j, s) = static_cast<double>(workjexi1.IPLASMA(i, j)) * std::max(0.0, den(i, j, s) + dt * S);
    }
}

// Each stage runs over all species before the next begins: the returns need the incident and
// thermal fluxes of every source species, and a density step needs the complete RETSRC. The face
// mask follows the gas flow so that it also covers what the flow has changed.
void neutral_momentum_walls_and_densities(double dt) {
  const SpeciesDensityView dv = species_density_view();
  const int nspec = species_count();
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  for (int k = 1; k <= nspec; ++k) incident_wall_fluxes(k);
  for (int s = 1; s <= nspec; ++s)
    if (transported_neutral(s)) thermal_wall_fluxes(s);
  wall_return_sources();
  if (workjexi4.IFLOW == 3 || workjexi4.IFLOW == 4) apply_gas_flow();
  for (int s = 1; s <= nspec; ++s)
    if (transported_neutral(s)) neutral_face_mask(s);
  for (int s = 1; s <= nspec; ++s) {
    if (!transported_neutral(s)) continue;
    // DENPREV has to be taken before the step overwrites DEN; this also replaces the wall values
    // that wall_node_densities put there.
    for (int j = 1; j <= nz - 1; ++j)
      for (int i = 1; i <= nr - 1; ++i) dv.DENPREV(i, j, s) = dv.DEN(i, j, s);
    time_centred_density_step(s, dt);
  }
}

void nmupdate() {
  const SpeciesDensityView dv = species_density_view();
  const int nspec = species_count();
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const double dt = momentum_time_step();

  // The wall densities come first so that the pressure refresh and the face densities follow with
  // them in place.
  wall_node_densities();
  refresh_pressure();
  // Face densities and held fluxes: of the transported neutrals, and of every
  // other heavy partner their friction reads (an ion's or a fixed neutral's
  // flux is not changed by this update and is read where it stands).
  for (int k = 1; k <= nspec; ++k) {
    if (k == electron_species()) continue;
    momentum_face_densities(k);
    if (transported_neutral(k)) hold_face_fluxes(k);
  }
  std::array<int, ISPECDIM + 1> slots{};
  for (int s = 1; s <= nspec; ++s) {
    if (!transported_neutral(s)) continue;
    // Velocities come from the held fluxes, so those of s do not depend on which species have
    // already been advanced.
    momentum_velocities(s);
    if (viscosity_applied()) wall_slip_and_divergence(s);
    // The Monte Carlo's indices of the partners, looked up (and checked)
    // before the parallel rows.
    for (int p = 1; p <= nspec; ++p) slots[static_cast<std::size_t>(p)] = monte_carlo_index(p);
#pragma omp parallel for schedule(static)
    for (int j = 1; j <= nz - 1; ++j) neutral_momentum_row(s, j, dt, true, slots);
  }
  // Removes the temporary wall densities once the momentum rows are done. The limiter that follows
  // then finds wall nodes empty and blocks any flux out of them into the gas.
  for (int k = 1; k <= nspec; ++k)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) dv.DEN(i, j, k) *= static_cast<double>(workjexi1.IPLASMA(i, j));
  for (int s = 1; s <= nspec; ++s)
    if (transported_neutral(s)) neutral_flux_limiter(s, true);
  neutral_momentum_walls_and_densities(dt);
}

}  // namespace duvo
