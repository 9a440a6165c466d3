// Plasma seen by each electrode, averaged over the wall of its material.
//
// Every wall face of the main module's boundary path (a wall node with the
// plasma on its +i, -i, +j or -j side) is weighted by its area. In front of
// the face the sheath edge is sought within the first three plasma nodes: the
// first quasi-neutral node A (|net charge| / (n_e + 1) <= 0.25) and the node B
// before it bracket the edge. Between them every density is modelled as
// Q(x) = (Q_A - a) + a exp(-5x), a = (Q_A - Q_B) / (1 - exp(-5)), so that x = 0
// at A and x = 1 at B, and the edge is where the minority carrier density
// falls to 0.8 of the majority's. A face whose first node is already
// quasi-neutral, or whose sheath is thicker than three nodes, takes the
// values of its first node.
#include <algorithm>
#include <cmath>

#include "circuit/circuit.h"
#include "common/farray.h"
#include "services/list_bound.h"
#include "jexbig.h"
#include "state_registry.h"
#include "workcs.h"
#include "workjexc3.h"
#include "workjexi1.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workkin.h"
#include "worktarsel.h"
#include "workvok.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kOneMinusExpMinus5 = 0.9932620530009145;
constexpr int kSheathSearchNodes = 3;

// Per-material averages (cm^2, eV, 1/s, cm^-3, cm/s), rebuilt at every call.
struct MaterialAverages {
  FArray<double, 1, IMATERIALDIM, 1, ISPECDIM> VIAVE{};
  FArray<double, 1, IMATERIALDIM, 1, ISPECDIM> XNAVE{};
  FArray<double, 1, IMATERIALDIM> TEAVE{};
  FArray<double, 1, IMATERIALDIM> COLAVE{};
  FArray<double, 1, IMATERIALDIM> SAREA1{};
};
MaterialAverages kept;

DUVO_STATE_RESET(prshe_ave_kept, [] { kept = MaterialAverages{}; })

// The node c_k of the walk into the plasma from wall node (i, j), direction d.
void walk_node(int i, int j, int d, int k, int& ic, int& jc) {
  ic = i;
  jc = j;
  switch (d) {
    case 1: ic = i + 1 + k; break;
    case 2: ic = i - k; break;
    case 3: jc = j + 1 + k; break;
    default: jc = j - k; break;
  }
}

bool plasma_node(int i, int j) {
  return i >= 1 && i <= workjexi1.IRBINS && j >= 1 && j <= workjexi1.IZBINS && workjexi1.IPLASMA(i, j) == 1;
}

// The two faces of node (i, j) normal to the walking direction: the sum of
// the species fluxes through them.
double face_flux_sum(int i, int j, int d, int s) {
  const Workfluidcircuit& f = workfluidcircuit;
  if (d <= 2) return f.FLUXR(i - 1, j, s) + f.FLUXR(i, j, s);
  return f.FLUXZ(i, j - 1, s) + f.FLUXZ(i, j, s);
}

// Position x (0 at A, 1 at B) of the edge where the electron density falls to
// 0.8 of the ion charge density (ions the majority at B) or the reverse;
// the profiles are the exponential model above. Not finite when the model
// places no edge (parallel profiles, or an edge at infinite distance).
double sheath_edge_position(double neA, double niA, double neB, double niB) {
  const double ae = (neA - neB) / kOneMinusExpMinus5;
  const double ai = (niA - niB) / kOneMinusExpMinus5;
  const double E = niB > neB ? ((neA - ae) - 0.8 * (niA - ai)) / (0.8 * ai - ae)
                             : ((niA - ai) - 0.8 * (neA - ae)) / (0.8 * ae - ai);
  return std::log(std::abs(E)) / -5.0;
}

}  // namespace

void prshe_ave() {
  MaterialAverages& a = kept;
  a = MaterialAverages{};
  const Workjexi3& i3 = workjexi3;
  const Workjexr1& r1 = workjexr1;
  const Workjexr2& r2 = workjexr2;
  const int mats = list_bound(i3.IMATS, IMATERIALDIM);
  const int nspec = list_bound(workjexi4.ISNUM, ISPECDIM);
  const int e = electron_species();
  const bool have_electrons = e >= 1 && e <= nspec;
  const auto& Z = workjexi1.ICHARGE;

  const auto net_charge = [&](int i, int j) {
    double rho = 0.0;
    for (int s = 1; s <= nspec; ++s) rho += Z(s) * static_cast<double>(r1.DENS(i, j, s));
    return rho;
  };
  const auto electrons = [&](int i, int j) { return have_electrons ? static_cast<double>(r1.DENS(i, j, e)) : 0.0; };

  const int points = list_bound(i3.IPATHLOCSA, IPATHDIM);
  for (int n = 1; n <= points; ++n) {
    const int i = i3.IPFLUXA(n, 1), j = i3.IPFLUXA(n, 2), d = i3.IPFLUXA(n, 3), g = i3.IPFLUXA(n, 4);
    if (d < 1 || d > 4 || g < 1 || g > mats) continue;

    double dA = 0.0;  // face area (cm^2)
    if (d == 1) dA = kTwoPi * r2.RNODE(i + 1) * r2.DZC(j);
    if (d == 2) dA = kTwoPi * r2.RNODE(i) * r2.DZC(j);
    if (d >= 3) dA = kTwoPi * r2.RNODE(i) * r2.DRC(i);
    const double sigma = (d == 1 || d == 3) ? -1.0 : 1.0;  // velocity counted positive toward the wall

    // The walk: the first quasi-neutral node within three, every node before
    // it a plasma node.
    int found = -1;
    for (int k = 0; k < kSheathSearchNodes; ++k) {
      int ic, jc;
      walk_node(i, j, d, k, ic, jc);
      if (!plasma_node(ic, jc)) break;
      const double ne = electrons(ic, jc);
      if (std::abs(net_charge(ic, jc)) / (ne + 1.0) <= 0.25) {
        found = k;
        break;
      }
    }
    double x = 0.0;
    int iA = 0, jA = 0, iB = 0, jB = 0;
    bool edge = found >= 1;
    if (edge) {
      walk_node(i, j, d, found, iA, jA);
      walk_node(i, j, d, found - 1, iB, jB);
      const double neA = electrons(iA, jA), neB = electrons(iB, jB);
      x = sheath_edge_position(neA, net_charge(iA, jA) + neA, neB, net_charge(iB, jB) + neB);
      edge = std::isfinite(x);  // no edge in the model: the first node's values
    }

    if (!edge) {
      int i0, j0;
      walk_node(i, j, d, 0, i0, j0);
      a.TEAVE(g) += dA * vok_electron_temperature.TEFL(i0, j0);
      a.COLAVE(g) += dA * worktarselr1.COLFREQ(i0, j0);
      for (int s = 1; s <= nspec; ++s) {
        const double ns = r1.DENS(i0, j0, s);
        a.XNAVE(g, s) += dA * ns;
        a.VIAVE(g, s) += sigma * face_flux_sum(i0, j0, d, s) * dA / (2.0 * ns + 1.0);
      }
    } else {
      // x weights A and 1 - x weights B.
      a.TEAVE(g) += dA * (x * vok_electron_temperature.TEFL(iA, jA) + (1.0 - x) * vok_electron_temperature.TEFL(iB, jB));
      a.COLAVE(g) += dA * (x * worktarselr1.COLFREQ(iA, jA) + (1.0 - x) * worktarselr1.COLFREQ(iB, jB));
      const double decay = std::exp(-5.0 * x);
      for (int s = 1; s <= nspec; ++s) {
        const double QA = r1.DENS(iA, jA, s), QB = r1.DENS(iB, jB, s);
        const double aq = (QA - QB) / kOneMinusExpMinus5;
        const double nx = (QA - aq) + aq * decay;
        a.XNAVE(g, s) += dA * nx;
        a.VIAVE(g, s) += sigma * face_flux_sum(iB, jB, d, s) * QB / (2.0 * QB + 1.0) * dA / std::max(nx, 1.0);
      }
    }
    a.SAREA1(g) += dA;
  }

  for (int g = 1; g <= mats; ++g) {
    const double area = a.SAREA1(g) + 1.0E-10;
    a.TEAVE(g) /= area;
    a.COLAVE(g) /= area;
    for (int s = 1; s <= nspec; ++s) {
      a.XNAVE(g, s) /= area;
      a.VIAVE(g, s) /= area;
    }
  }

  // Hand-over to every leg slot whose electrode code names a material; the
  // sheath-edge density is 0.61 of the averaged electron density, in m^-3.
  Workcsd1& cd = workcsd1;
  for (int K = 1; K <= kCircuitLegs; ++K) {
    int g = 0;
    for (int m = 1; m <= mats && g == 0; ++m)
      if (workjexc3.CMATSA(m) == workcsc1.CSHEATH(K)) g = m;
    if (g == 0) continue;
    cd.TE(K) = a.TEAVE(g);
    cd.COLF(K) = a.COLAVE(g);
    cd.SAREA(K) = a.SAREA1(g) * 1.0E-4;
    cd.XNE(K) = std::max(610000.0 * (have_electrons ? a.XNAVE(g, e) : 0.0), 1.0E12);
    double ion_flux = 0.0;
    for (int s = 1; s <= nspec; ++s)
      if (Z(s) != 0 && s != e) ion_flux += Z(s) * 0.01 * a.XNAVE(g, s) * a.VIAVE(g, s);
    cd.VI(K) = ion_flux / cd.XNE(K) * 1.0E6;
  }
}

}  // namespace duvo
