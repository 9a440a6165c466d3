// Thermal conductivity of one heavy species from its mean free path and mean
// thermal speed, on the cells and on the faces between them, reduced at the
// walls by the temperature jump of a gas with partial accommodation.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "services/mesh_lookup.h"
#include "cf/neutral_transport.h"
#include "potential_arrays.h"
#include "state_registry.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workkin.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {
namespace {

using CellWork = FArray<double, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1>;
using CellFactor = FArray<float, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1>;

// Wall jump factors of the radial and axial faces, kept from the set-up call
// to the later calls of the same species; 1 away from the walls.
CellFactor FR{}, FZ{};
// Collision sum of each cell, then its conductivity.
CellWork S{};
// Conductivity given to metal cells (W cm^-1 K^-1).
float TCON_MET = 0.0f;
DUVO_STATE_RESET(calctcond_saved, [] {
  FR = {};
  FZ = {};
  S = {};
  TCON_MET = 0.0f;
})


}  // namespace

double temperature_jump_coefficient(float gamma, float alpha) {
  const float prandtl = 4.0f * gamma / (9.0f * gamma - 5.0f);  // Eucken
  return static_cast<double>((2.0f * gamma / (gamma + 1.0f)) * ((2.0f - alpha) / alpha) / prandtl);
}

bool calctcond(int& u, int& FLAG) {
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const int nspec = species_count();
  const Workkin2& k2 = workkin2;
  const auto& den = workchemd3.DEN;
  const auto& P = workjexi1.IPLASMA;
  const auto& M = workkini1.IMETALC;
  const auto& mass = workjexr6.SPMASS;
  const Workjexi3& i3 = workjexi3;
  const int points = std::clamp(i3.NBNDPT, 0, IPATHDIM);

  // Collision partners: every heavy species whose mole fraction together with
  // that of u reaches the threshold (u itself included).
  std::array<int, ISPECDIM> partners{};
  int npartners = 0;
  for (int k = 1; k <= nspec; ++k) {
    if (k == electron_species()) continue;
    if (workkind3.XMOLFR(u) + workkind3.XMOLFR(k) < workjexd2.XMOLEF_TG) continue;
    partners[static_cast<std::size_t>(npartners++)] = k;
  }
  workcfloop.CADVSP(u) = 2.0857323e-23f;
  TCON_MET = 10.0f;
  // Without a partner the mean free path is not defined: nothing to compute.
  if (npartners == 0) return false;
  const auto partner_list = std::span<const int>(partners.data(), static_cast<std::size_t>(npartners));

  if (FLAG == 1) {
    FLAG = 0;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        S(i, j) = static_cast<double>(1.0e-10f);
        FR(i, j) = FZ(i, j) = 1.0f;
      }
    for (const int k : partner_list) {
      const float d = 0.5f * (k2.LJDIAM(u) + k2.LJDIAM(k));
      const float sigma_lj = constants::PI_F * 1.0e-16f * d * d;
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i)
          S(i, j) += static_cast<double>(std::max(sigma_lj, workchemr1.SIGPAIR(node_region(i, j), u, k))) * den(i, j, k);
    }
    const double g = temperature_jump_coefficient(k2.GAMSP(u), k2.ACCOEF(u));
    for (int b = 1; b <= points; ++b) {
      const int i = i3.IBNDI(b), j = i3.IBNDJ(b);
      const auto factor = [&](double s, float spacing) {
        return static_cast<float>(1.0 / ((g / s) / static_cast<double>(spacing) + 1.0));
      };
      switch (i3.IBNDDIR(b)) {
        case 1: FR(i, j) = factor(S(i + 1, j), workjexr2.DRC(i)); break;
        case 2: FR(i, j) = factor(S(i, j), workjexr2.DRC(i)); break;
        case 3: FZ(i, j) = factor(S(i, j + 1), workjexr2.DZC(j)); break;
        case 4: FZ(i, j) = factor(S(i, j), workjexr2.DZC(j)); break;
        default: break;
      }
    }
  }

  // Collision sum with the reduced-mass weights, then the conductivity
  // (15/8) kB vbar n lambda of the plasma cells and the metal value.
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) S(i, j) = 1.0e-30;
  for (const int k : partner_list) {
    const float w = 2.0f * std::sqrt(mass(k) / (mass(u) + mass(k)));
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i)
        S(i, j) += static_cast<double>(P(i, j)) * static_cast<double>(w) * std::max(den(i, j, k), 1.0e4) *
                   static_cast<double>(workchemr1.SIGPAIR(node_region(i, j), u, k));
  }
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i)
      S(i, j) = static_cast<double>(P(i, j)) * 2.588813e-23 * 14498.5 * std::max(den(i, j, u), 1.0e4) *
                    std::sqrt(workcfgas.TSPEC(i, j, u) / static_cast<double>(mass(u))) / S(i, j) +
                static_cast<double>(M(i, j)) * static_cast<double>(TCON_MET);
  const CellWork& K = S;

  // Faces: the harmonic mean between two plasma or two metal cells, the
  // plasma cell's value between plasma and a wall (any node that is not
  // plasma: the wall holds its temperature in the equations).
  const auto harmonic = [](double a, double b) { return 2.0 * a * b / (a + b + 1.0e-15); };
  const auto W = [&](int i, int j) { return 1 - P(i, j); };
  Workglobal& g = workglobal;
  for (int j = 1; j <= nz - 1; ++j)
    for (int i = 1; i <= nr - 1; ++i) {
      g.TCONDR(i, j) = static_cast<float>(harmonic(K(i, j), K(i + 1, j)) * (P(i, j) * P(i + 1, j) + M(i, j) * M(i + 1, j)) +
                                          K(i, j) * P(i, j) * W(i + 1, j) + K(i + 1, j) * W(i, j) * P(i + 1, j));
      g.TCONDZ(i, j) = static_cast<float>(harmonic(K(i, j), K(i, j + 1)) * (P(i, j) * P(i, j + 1) + M(i, j) * M(i, j + 1)) +
                                          K(i, j) * P(i, j) * W(i, j + 1) + K(i, j + 1) * W(i, j) * P(i, j + 1));
    }
  // Listed wall faces conduct with the gas cell's value times the jump factor.
  for (int b = 1; b <= points; ++b) {
    const int i = i3.IBNDI(b), j = i3.IBNDJ(b);
    switch (i3.IBNDDIR(b)) {
      case 1: g.TCONDR(i, j) = static_cast<float>(static_cast<double>(FR(i, j)) * K(i + 1, j)); break;
      case 2: g.TCONDR(i, j) = static_cast<float>(static_cast<double>(FR(i, j)) * K(i, j)); break;
      case 3: g.TCONDZ(i, j) = static_cast<float>(static_cast<double>(FZ(i, j)) * K(i, j + 1)); break;
      case 4: g.TCONDZ(i, j) = static_cast<float>(static_cast<double>(FZ(i, j)) * K(i, j)); break;
      default: break;
    }
  }
  return true;
}

}  // namespace duvo
