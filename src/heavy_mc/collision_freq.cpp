// Collision frequencies of the heavy Monte Carlo species at the mesh nodes.
#include "heavy_mc/collision_freq.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "services/electron_species.h"
#include "services/mesh_lookup.h"
#include "workcf.h"
#include "workchem.h"
#include "workiivok.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi4.h"
#include "workjexpc.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workpcmc.h"
#include "workvok.h"

namespace duvo {

namespace {


// The plasma-chemistry speed law of species i.
SpeedLaw species_speed_law(int i) {
  const float emax = workjexi1.ICHARGE(i) != 0 ? workjexpc.EMAXIPCMC : workjexpc.EMAXNPCMC;
  return speed_law(workjexr6.SPMASS(i), emax, workjexr2.TT0);
}


}  // namespace

// The speed factor g(u) = u/(beta u^2 + 1) rises up to u = 1/sqrt(beta) and falls beyond it, so
// taking v0 as the smaller of that speed and vmax makes g0 the largest g between 0 and vmax. For M
// = 40 and TT0 = 300, beta is about 5.4e-10, 1/sqrt(beta) about 4.3e4 cm/s and g0 half of that,
// 2.2e4 cm/s, provided vmax is higher.
SpeedLaw speed_law(double M, double EMAX, double TT0) {
  SpeedLaw s;
  // Converts eV to erg and amu to gram, so vmax is in cm/s: M = 40 with EMAX = 100 gives about
  // 2.2e6.
  s.vmax = static_cast<float>(std::sqrt(2.0f * static_cast<float>(EMAX) * 1.6e-12f / (1.67e-24f * static_cast<float>(M))));
  s.beta = M * 8.35e-25 / (TT0 * 2.07e-16);
  s.v0 = std::min(s.vmax, std::sqrt(1.0 / s.beta));
  s.g0 = s.g(s.v0);
  return s;
}

// Reads entry N of the lists that sumcolf builds. A three-body reaction also multiplies by
// DENSTOT, with the total heavy density standing for the third body, so DENSTOT must be filled
// first. A zero coefficient marks an electron-table reaction, whose frequency is taken from RATEE
// at the node as it stands, without AP or a partner density.
void calcolf(int I, int J, int N, int I_S, float& FREQ, float AP) {
  const Workpcmcfreq& f = workpcmcfreq;
  const int k = f.ICOLREAC(N, I_S), p = f.ICOLPART(N, I_S);
  const double coef = workjexd1.RATEA(k);
  const auto& D = workjexr1.DENS;
  if (workjexi1.NRXREAC(k) == 3)
    FREQ = static_cast<float>(coef * AP * D(I, J, p) * f.DENSTOT(I, J));
  else if (coef != 0.0)
    FREQ = static_cast<float>(coef * AP * D(I, J, p));
  else
    FREQ = vok_electron_rates.RATEE(I, J, k);
}

// The steps depend on their order: calcolf needs the reaction lists and DENSTOT, and the wall
// nodes can be filled only once the plasma nodes are complete. A negative flag gives a species no
// reaction list, but its elastic frequencies are still computed.
void sumcolf(const int* FLAG, int MODE, DensityCopyArray& DENS) {
  Workpcmcfreq& f = workpcmcfreq;
  const int NSPEC = species_count(), NREACT = reaction_count();
  const int IRB = workjexi1.IRBINS, IZB = workjexi1.IZBINS;
  const auto& IRX = workjexi1.IRXSPEC;
  const auto& COEF = workjexd1.RATEA;
  // FLAG counts from 0 and species from 1. An index outside 1..NSPEC, such as an empty reactant
  // slot, reads as not flagged.
  auto flag = [&](int s) { return s >= 1 && s <= NSPEC ? FLAG[s - 1] : 0; };

  // 1. Reaction lists: the two-body and three-body reactions with a rate
  // coefficient, then the electron-table reactions with two reactants. A
  // negative coefficient is listed once, in the first pass.
  for (int s = 1; s <= ISPECDIM; ++s) f.NCOLREAC(s) = 0;
  // A full list drops further entries without notice.
  auto append = [&](int s, int k, int partner) {
    if (f.NCOLREAC(s) >= ISIFTRDIM) return;
    f.NCOLREAC(s) += 1;
    f.ICOLREAC(f.NCOLREAC(s), s) = k;
    f.ICOLPART(f.NCOLREAC(s), s) = partner;
  };
  for (int k = 1; k <= NREACT; ++k) {
    const int R1 = IRX(1, k), R2 = IRX(2, k);
    if (COEF(k) == 0.0 || R2 == 0) continue;
    if (flag(R1) > 0) append(R1, k, R2);
    // With both reactants flagged, A + B is listed under A with partner B and under B with partner
    // A; A + A is listed once.
    if (flag(R2) > 0 && R2 != R1) append(R2, k, R1);
  }
  for (int k = 1; k <= NREACT; ++k) {
    const int R1 = IRX(1, k), R2 = IRX(2, k);
    if (COEF(k) != 0.0 || workjexi1.NRXREAC(k) != 2) continue;
    if (flag(R1) > 0) append(R1, k, R2);
    if (flag(R2) > 0) append(R2, k, R1);
  }

  // 2. Total heavy density at the plasma nodes.
  const auto& P = workjexi1.IPLASMA;
  const int IESPEC = electron_species();
  for (int J = 1; J <= IZB; ++J)
    for (int I = 1; I <= IRB; ++I) {
      float sum = 0.0f;
      // The factor P leaves DENSTOT at zero where IPLASMA is zero; electrons are not counted.
      for (int n = 1; n <= NSPEC; ++n)
        if (n != IESPEC) sum += P(I, J) * DENS(I, J, n);
      f.DENSTOT(I, J) = sum;
    }

  // 3. Clear.
  for (int s = 1; s <= NSPEC; ++s) {
    // Clears the species that are not flagged too, since step 6 runs over every species and would
    // otherwise spread values of an earlier call.
    for (int J = 1; J <= IZB; ++J)
      for (int I = 1; I <= IRB; ++I) f.RATEL(I, J, s) = f.RATES(I, J, s) = f.RATECX(I, J, s) = 0.0f;
    f.COLFMAX(s) = 0.0f;
    f.TAUCOL(s) = 0.0f;
    // Starts high so that the first non-zero frequency replaces it.
    f.COLFMIN(s) = 1.0e30f;
    f.TAUMIN(s) = 0.0f;
  }

  const auto& SIG = workchemr1.SIGPAIR;
  for (int i = 1; i <= NSPEC; ++i) {
    if (flag(i) == 0) continue;
    const SpeedLaw law = species_speed_law(i);
    const int j_mc = workpcmc.ISPEC_PCMC(i);
    const int s_iv = workivokkin.IVOK_INDEX(i);
    for (int J = 1; J <= IZB; ++J)
      for (int I = 1; I <= IRB; ++I) {
        if (P(I, J) == 0) continue;
        // 4. Reaction frequencies.
        const float AP = MODE == 2 ? 1.0f
                                   : static_cast<float>(law.g0 / (14506.0 * std::sqrt(workcfgas.TSPEC(I, J, i) /
                                                                                         workjexr6.SPMASS(i))));
        for (int n = 1; n <= f.NCOLREAC(i); ++n) {
          float freq = 0.0f;
          calcolf(I, J, n, i, freq, AP);
          f.RATEL(I, J, i) += freq;
          const int k = f.ICOLREAC(n, i);
          // Uses the flags that chargex sets, so in MODE 1 it has to run before this. The index
          // test comes first because j_mc is a subscript of that table.
          if (MODE == 1 && j_mc >= 1 && j_mc <= IPCMCDIM && workpcmc.IPCMC_CXREAC(k, j_mc) == 1 &&
              workjexi1.ICHARGE(i) != 0)
            f.RATECX(I, J, i) += freq;
          // The ion Monte Carlo's own partner tables, by its species index.
          if (MODE == 2 && s_iv >= 1 && s_iv <= ISPECDIM_IVOK && workivokkin.IVOK_CXREAC(k, s_iv) == 1 &&
              workjexi1.ICHARGE(i) != 0)
            f.RATECX(I, J, i) += freq;
        }
        // 5. Elastic scattering.
        const int reg = node_region(I, J);
        for (int m = 1; m <= NSPEC; ++m) {
          if (MODE == 1) {
            f.RATES(I, J, i) += static_cast<float>(DENS(I, J, m) * law.g0 * SIG(reg, i, m));
          } else {
            // The fits are negative powers of E and grow without limit towards zero, hence the
            // floor of 0.015 eV, reached at about 180 K; 300 K gives 0.025 eV.
            float sigma = special_heavy_crossx(std::max(8.33e-5f * static_cast<float>(workcfgas.TSPEC(I, J, i)), 0.015f),
                                               workjexc1.SPNAME(i), workjexc1.SPNAME(m));
            // Zero means that no built-in fit exists for the pair, so the region's table value is
            // used.
            if (sigma == 0.0f) sigma = SIG(reg, i, m);
            const double mu = static_cast<double>(workjexr6.SPMASS(i)) * workjexr6.SPMASS(m) /
                              (static_cast<double>(workjexr6.SPMASS(i)) + workjexr6.SPMASS(m));
            // Mean relative thermal speed times density times cross section. Two species of mass
            // 40 have mu = 20, which at 300 K gives 14506 sqrt(15), about 5.6e4 cm/s.
            f.RATES(I, J, i) += static_cast<float>(14506.0 * std::sqrt(workcfgas.TSPEC(I, J, i) / mu) * DENS(I, J, m) * sigma);
          }
        }
        // RATECX stays out of the sum because its frequencies are already part of RATEL.
        const float sum = f.RATEL(I, J, i) + f.RATES(I, J, i);
        f.COLFMAX(i) = std::max(f.COLFMAX(i), sum);
        if (sum != 0.0f) f.COLFMIN(i) = std::min(f.COLFMIN(i), sum);
      }
    // A species that never collides keeps the bound 0 and an infinite time.
    f.TAUCOL(i) = f.COLFMAX(i) > 0.0f ? 1.0f / f.COLFMAX(i) : INFINITY;
    // The reciprocal of the smallest non-zero frequency, thus the longest mean collision time over
    // the plasma nodes.
    f.TAUMIN(i) = 1.0f / f.COLFMIN(i);
  }

  // 6. Wall nodes take the largest value of their plasma neighbours.
  for (int n = 1; n <= NSPEC; ++n)
    for (int J = 1; J <= IZB; ++J)
      for (int I = 1; I <= IRB; ++I) {
        if (P(I, J) != 0) continue;
        // At the mesh edge the clamped index points back to the node itself, which has weight zero
        // here.
        const int NI[4] = {std::max(I - 1, 1), std::min(I + 1, IRB), I, I};
        const int NJ[4] = {J, J, std::max(J - 1, 1), std::min(J + 1, IZB)};
        float rs = 0.0f, rl = 0.0f, rc = 0.0f, dn = 0.0f;
        for (int q = 0; q < 4; ++q) {
          // Neighbours outside the plasma weigh zero, so wall values written earlier in this sweep
          // are not passed on from wall to wall.
          const float w = static_cast<float>(P(NI[q], NJ[q]));
          rs = std::max(rs, w * f.RATES(NI[q], NJ[q], n));
          rl = std::max(rl, w * f.RATEL(NI[q], NJ[q], n));
          rc = std::max(rc, w * f.RATECX(NI[q], NJ[q], n));
          dn = std::max(dn, w * DENS(NI[q], NJ[q], n));
        }
        f.RATES(I, J, n) = rs;
        f.RATEL(I, J, n) = rl;
        f.RATECX(I, J, n) = rc;
        DENS(I, J, n) = dn;
      }
}

// E must be above zero. Argon on argon at 0.025 eV gives about 2.2e-15 cm^2.
float special_heavy_crossx(float E, const FString<10>& NAME1, const FString<10>& NAME2) {
  auto norm = [](const FString<10>& n) -> std::string_view {
    const std::string_view t = n.trimmed();
    // The tagged argon states share the fits of ground-state argon.
    return (t == "AR3S" || t == "AR0") ? std::string_view("AR") : t;
  };
  const std::string_view a = norm(NAME1), b = norm(NAME2);
  // Matches in either order, so the result does not depend on which species comes first.
  auto pair = [&](std::string_view x, std::string_view y) { return (a == x && b == y) || (a == y && b == x); };
  if (pair("AR", "AR")) return 6.3535e-16f / std::pow(E, 0.3399f);
  if (pair("AR", "AR^")) return 6.362e-16f / std::pow(E, 0.3416f);
  if (pair("AR", "CU")) return 6.83e-16f / std::pow(E, 0.3285f);
  if (pair("AR", "CU^")) return 6.8734e-16f / std::pow(E, 0.331f);
  return 0.0f;
}

}  // namespace duvo
