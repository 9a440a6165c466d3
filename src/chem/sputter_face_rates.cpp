// Face rates of the sputter pairs. Faces of kinds 1 to 4 take, at each end
// node, the part of the ion's link flux that points into the wall, raised by
// half the number of reaction lengths of the ion across one cell of gas next
// to the wall; diagonal faces combine the radial and axial parts.
#include "chem/sputter_face_rates.h"

#include <algorithm>
#include <cmath>

#include "services/mesh_lookup.h"
#include "workchemsputter.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workchem.h"
#include "workkin.h"
#include "worksputter.h"
#include "common/constants.h"

namespace duvo {

namespace {

struct Node {
  int i{}, j{};
};

// Indices 0 and IMESHRDIM + 1 (IMESHZDIM + 1) count as valid, because a face on the mesh edge has
// its second end or its gas neighbour there. Nodes further out contribute nothing.
bool node_ok(Node n) { return n.i >= 0 && n.i <= IMESHRDIM + 1 && n.j >= 0 && n.j <= IMESHZDIM + 1; }

// L times the reaction-length sum of ion P over the gas at node n.
float reaction_lengths(int P, Node n, float L) {
  // Zero lengths leave the fast-neutral factor at 1, so a face whose gas neighbour is off the mesh
  // keeps its plain ion flux.
  if (!node_ok(n)) return 0.0f;
  float sum = 0.0f;
  for (int q = 1; q <= species_count(); ++q)
    sum += worksputter.XSECION(P, q) * static_cast<float>(workchemd3.DEN(n.i, n.j, q));
  return L * sum;
}

// A link flux is stored at the node of its lower index: FLUXR(i, j) belongs to the link from i to
// i + 1, FLUXZ(i, j) to the one from j to j + 1.
double link_r(Node n, int P) { return node_ok(n) ? workfluidcircuit.FLUXR(n.i, n.j, P) : 0.0; }
double link_z(Node n, int P) { return node_ok(n) ? workfluidcircuit.FLUXZ(n.i, n.j, P) : 0.0; }

// Only positive species qualify. The pair's ion name must equal the species name, except that "M^"
// accepts every positive ion.
bool ion_of_pair(int IS, int P) {
  if (workjexi1.ICHARGE(P) <= 0) return false;
  const FString<10>& ion = workjexc1.CSPUTION(IS);
  return ion == "M^" || ion == workjexc1.SPNAME(P);
}

}  // namespace

// Takes the wall-directed flux at both end nodes of the face, averages the two and multiplies by
// the face area. Kinds 1 and 2 use the radial flux, 3 and 4 the axial one, 5 to 8 both; another
// kind, or a face outside the mesh, gives 0.
float sputter_face_ion_rate(int K, int IS, int P, bool fast_neutrals) {
  const Workkini1& k1 = workkini1;
  const Workjexr2& r2 = workjexr2;
  const int LI = k1.LOCI(K, IS), LJ = k1.LOCJ(K, IS), kind = k1.LOCDIR(K, IS);
  if (LI < 1 || LI > IMESHRDIM || LJ < 1 || LJ > IMESHZDIM) return 0.0f;
  const float DR = r2.DRC(LI), DZ = r2.DZC(LJ);
  Node E1{LI, LJ}, E2{};
  double phi1 = 0.0, phi2 = 0.0;
  if (kind >= 1 && kind <= 4) {
    const bool radial = kind <= 2;
    // s points from the wall into the gas along the index. Flux into the wall therefore has the
    // sign of -s: with s = 1, F = -2e15 counts as 2e15 and F = +2e15 as 0.
    const int s = (kind == 1 || kind == 3) ? 1 : -1;
    E2 = radial ? Node{LI, LJ + 1} : Node{LI + 1, LJ};
    const float L = radial ? DR : DZ;
    const auto phi = [&](Node E) {
      const Node in = radial ? Node{E.i + s, E.j} : Node{E.i, E.j + s};
      const float S = reaction_lengths(P, in, L);
      // The link from the node behind E (toward the wall) for a minus face.
      const Node from = s > 0 ? E : (radial ? Node{E.i - 1, E.j} : Node{E.i, E.j - 1});
      const double F = radial ? link_r(from, P) : link_z(from, P);
      // With S = 0.4 reaction lengths the factor is 1.2.
      return std::max(0.0, -s * F) * (fast_neutrals ? 1.0 + 0.5 * static_cast<double>(S) : 1.0);
    };
    phi1 = phi(E1);
    phi2 = phi(E2);
  } else if (kind >= 5 && kind <= 8) {
    // Kinds 7 and 8 take the falling diagonal the launch starts on.
    const int sr = (kind == 5 || kind == 8) ? 1 : -1;
    // The gas side (sr, sz) is (1, -1) for kind 5, (-1, 1) for 6, (-1, -1) for 7 and (1, 1) for 8.
    const int sz = (kind == 6 || kind == 8) ? 1 : -1;
    E2 = kind <= 6 ? Node{LI + 1, LJ + 1} : Node{LI + 1, LJ - 1};
    // Both reaction-length sums come from the neighbours of E1 and serve both ends, whereas the
    // straight faces form theirs at each end.
    const float Sr = reaction_lengths(P, Node{E1.i + sr, E1.j}, DR);
    const float Sz = reaction_lengths(P, Node{E1.i, E1.j + sz}, DZ);
    const auto phi = [&](Node E) {
      const Node fr = sr > 0 ? E : Node{E.i - 1, E.j};
      const Node fz = sz > 0 ? E : Node{E.i, E.j - 1};
      const double gr = fast_neutrals ? 1.0 + 0.5 * static_cast<double>(Sr) : 1.0;
      const double gz = fast_neutrals ? 1.0 + 0.5 * static_cast<double>(Sz) : 1.0;
      const double pr = std::max(0.0, -sr * link_r(fr, P)) * gr;
      const double pz = std::max(0.0, -sz * link_z(fz, P)) * gz;
      // The parts add as perpendicular components: 3e15 and 4e15 give 5e15. The result is rounded
      // to single precision before the two ends are summed.
      return static_cast<double>(static_cast<float>(std::sqrt(pr * pr + pz * pz)));
    };
    phi1 = phi(E1);
    phi2 = phi(E2);
  } else {
    return 0.0f;
  }
  // The stored area holds for radial faces and whenever IXZ is not 0. Otherwise an axial face is
  // the ring between the two radii (2 to 3 cm: 15.7 cm^2), and a diagonal one is that ring
  // stretched by the slope, by 1.414 when DZ = DR.
  float A = workkin2.LOCAREA(K, IS);
  if (workjexi2.IXZ == 0 && kind >= 3 && LI + 1 <= IMESHRDIM + IHIGHF) {
    const float ring = constants::PI_F * (r2.RNODE(LI + 1) * r2.RNODE(LI + 1) - r2.RNODE(LI) * r2.RNODE(LI));
    if (kind <= 4) A = ring;
    else A = constants::PI_F * std::sqrt((DZ / DR) * (DZ / DR) + 1.0f) * (ring / constants::PI_F);
  }
  return static_cast<float>(0.5 * static_cast<double>(A) * (phi1 + phi2));
}

// Reads the link fluxes, densities and yields as they stand, so it has to follow their update and
// precede sputter_pair_rates and sputter_node_source, which read SPUTFLUX.
void spfluxsub() {
  const Workjexi2& i2 = workjexi2;
  const Worksputter& sp = worksputter;
  Workchemsputter& f = workchemsputter;
  for (int IS = 1; IS <= std::clamp(i2.ISPUTSPECS, 0, ISPUTSPECDIM); ++IS) {
    const int faces = std::clamp(workkini1.NSPUTLOC(IS), 0, ISPUTLOCSDIM);
    for (int K = 1; K <= faces; ++K) {
      f.SPUTFLUX(K, IS) = 0.0f;
      f.SPUTEION(K, IS) = 0.0f;
      f.SPUTMION(K, IS) = 0.0f;
      // The tiny start value keeps the divisions below defined when no ion reaches the face; the
      // means are then 0.
      float SX = 1.0e-10f;
      for (int P = 1; P <= species_count(); ++P) {
        if (!ion_of_pair(IS, P)) continue;
        const float x = sp.YIELDP(P, K, IS) * sputter_face_ion_rate(K, IS, P);
        f.SPUTFLUX(K, IS) += x;
        if (workkini2.ISPUTYIELD_ON == 1) {
          SX += x;
          // Energy and mass are summed with the sputtered atoms x as weights and divided by SX
          // afterwards: x = 3 at 100 and x = 1 at 200 give a mean of 125. With ISPUTYIELD_ON other
          // than 1 both stay 0.
          f.SPUTEION(K, IS) += sp.EIONP(P, K, IS) * x;
          f.SPUTMION(K, IS) += workjexr6.SPMASS(P) * x;
        }
      }
      if (workkini2.ISPUTYIELD_ON == 1) {
        f.SPUTEION(K, IS) /= SX;
        f.SPUTMION(K, IS) /= SX;
      }
    }
    const double norm = workjexd1.SPUTNORM(IS);
    if (norm > 0.0) {
      float T = 0.0f;
      for (int K = 1; K <= faces; ++K) T += f.SPUTFLUX(K, IS);
      // Scales the faces so that their sum becomes SPUTNORM, keeping their proportions. The added
      // 1.0 avoids a division by zero and is negligible against real rates.
      const float scale = static_cast<float>(norm / (static_cast<double>(T) + 1.0));
      for (int K = 1; K <= faces; ++K) f.SPUTFLUX(K, IS) *= scale;
    }
  }
}

// Atoms come from the stored SPUTFLUX, including any normalisation, while the ions are recomputed
// from the present fluxes without the fast-neutral factor. The ratio of the two is thus an
// effective yield.
SputterPairRates sputter_pair_rates(int IS) {
  SputterPairRates r;
  const int faces = std::clamp(workkini1.NSPUTLOC(IS), 0, ISPUTLOCSDIM);
  for (int K = 1; K <= faces; ++K) {
    r.atoms += workchemsputter.SPUTFLUX(K, IS);
    for (int P = 1; P <= species_count(); ++P)
      if (ion_of_pair(IS, P)) r.ions += sputter_face_ion_rate(K, IS, P, false);
  }
  return r;
}

double sputter_node_source(int i, int j, int s) {
  if (i < 1 || i > IMESHRDIM || j < 1 || j > IMESHZDIM || s < 1 || s > ISPECDIM) return 0.0;
  const Worksputter& sp = worksputter;
  const double mask = static_cast<double>(workjexi1.IPLASMA(i, j));
  // The in-flight table is already a source per species, so it is not multiplied by SPUTFLUX;
  // species beyond ISPUTDIM have no entry.
  if (workkini2.ISPUTEXC_ON == 1) return s <= ISPUTDIM ? static_cast<double>(sp.SPUTDEX(i, j, s)) * mask : 0.0;
  double sum = 0.0;
  for (int IS = 1; IS <= std::clamp(workjexi2.ISPUTSPECS, 0, ISPUTSPECDIM); ++IS) {
    // Several pairs may sputter the same species, and their sources add up.
    if (workkini1.ISPUTIDX(IS) != s) continue;
    float f = 0.0f;
    for (int K = 1; K <= std::clamp(workkini1.NSPUTLOC(IS), 0, ISPUTLOCSDIM); ++K)
      f += sp.SPUTDEP(i, j, K, IS) * workchemsputter.SPUTFLUX(K, IS);
    sum += static_cast<double>(f) * mask;
  }
  return sum;
}

}  // namespace duvo
