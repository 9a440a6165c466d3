// Material temperature: steady heat conduction div(k grad T) + Q = 0 in the
// solid materials of the reactor on the five-point finite-volume stencil,
// solved by successive over-relaxation from the previous result. The faces
// of a solid toward the gas conduct with the gas mixture's conductivity; the
// heat comes from the particles that strike the walls, each depositing its
// charge-weighted sheath energy and its surface energy (the ionisation
// potential) in the half cell next to the wall. Every solid cell then gives
// its temperature to all heavy species.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "common/test_seams.h"
#include "services/vsheathsub.h"
#include "services/mesh_lookup.h"
#include "cf/temperature_step.h"
#include "potential_arrays.h"
#include "workcf.h"
#include "workjexi1.h"
#include "workjexi3.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workchem.h"
#include "workkin.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

constexpr double kOmega = 1.3;
constexpr int kSweeps = 20;
constexpr int kMaxIterations = 1500;
constexpr double kConverged = 1.0e-6;

// Work arrays of the solve, rebuilt at every call.
struct MaterialWork {
  PotentialArray<double> CE, CW, CN, CS, CSUM, QWALL, TPREV;
  NodeArray<double> KMIXR, KMIXZ, WSUMR, WSUMZ;
};
MaterialWork work{};

// Harmonic mean of two cell conductivities, in single precision.
float harmonic_mean(float k0, float k1) { return 2.0f * k0 * k1 / (k1 + (1.0e-15f + k0)); }

}  // namespace

void tempmatsub() {
  trace_call("tempmatsub");
  const Workjexi1& i1 = workjexi1;
  const Workkind1& g = workkind1;
  const auto& K = workkin2.KCELLMAT;
  auto& T = workkind3.TCELLMAT;
  MaterialWork& w = work;
  const int ns = species_count();
  // The solve region, as far as the conductivity array reaches.
  const MaterialBox box = material_box();
  const int ilo = box.ilo, ihi = box.ihi, jlo = box.jlo, jhi = box.jhi;
  const int nr = i1.IRBINS, nz = i1.IZBINS;

  // 1. Face coefficients of the solid.
#pragma omp parallel for schedule(static)
  for (int j = jlo; j <= jhi; ++j)
    for (int i = ilo; i <= ihi; ++i) {
      const float k0 = K(i, j);
      w.CE(i, j) = static_cast<double>(harmonic_mean(k0, K(std::min(i + 1, ihi), j))) * g.CONDW_IP(i, j);
      w.CW(i, j) = static_cast<double>(harmonic_mean(k0, K(std::max(i - 1, ilo), j))) * g.CONDW_IM(i, j);
      w.CN(i, j) = static_cast<double>(harmonic_mean(k0, K(i, std::min(j + 1, jhi)))) * g.CONDW_JP(i, j);
      w.CS(i, j) = static_cast<double>(harmonic_mean(k0, K(i, std::max(j - 1, jlo)))) * g.CONDW_JM(i, j);
      w.CSUM(i, j) = w.CE(i, j) + 1.0e-20 + w.CW(i, j) + w.CN(i, j) + w.CS(i, j);
    }

  // 2. Conductivity of the gas mixture on each face, weighted by the
  // species densities of the face's gas side: the node itself when it is
  // plasma, else its neighbour across the face (a wall node holds no gas).
  const auto gas_side = [&](int i, int j, int di, int dj) {
    const bool own = i1.IPLASMA(i, j) == 1 || i + di > nr || j + dj > nz;
    return own ? std::array<int, 2>{i, j} : std::array<int, 2>{i + di, j + dj};
  };
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      w.KMIXR(i, j) = 0.0;
      w.KMIXZ(i, j) = 0.0;
      w.WSUMR(i, j) = 1.0e-10;
      w.WSUMZ(i, j) = 1.0e-10;
    }
  if (ns >= 1) {
    for (int s = 1; s <= ns; ++s) {
      if (s == electron_species()) continue;
      int u = s, flag = 1;
      calctcond(u, flag);
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) {
          const auto r = gas_side(i, j, 1, 0), z = gas_side(i, j, 0, 1);
          const float dr = workjexr1.DENS(r[0], r[1], s), dz = workjexr1.DENS(z[0], z[1], s);
          w.KMIXR(i, j) += static_cast<double>(workglobal.TCONDR(i, j) * dr);
          w.KMIXZ(i, j) += static_cast<double>(workglobal.TCONDZ(i, j) * dz);
          w.WSUMR(i, j) += static_cast<double>(dr);
          w.WSUMZ(i, j) += static_cast<double>(dz);
        }
    }
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        w.KMIXR(i, j) /= w.WSUMR(i, j);
        w.KMIXZ(i, j) /= w.WSUMZ(i, j);
      }
  }

  // 3. Faces toward the gas, and 4. the heat the walls receive.
  for (int j = jlo; j <= jhi; ++j)
    for (int i = ilo; i <= ihi; ++i) w.QWALL(i, j) = 0.0;
  const int nb = std::clamp<int>(workjexi3.NBNDPT, 0, IPATHDIM);
  const auto inside = [&](int i, int j) { return i >= ilo && i <= ihi && j >= jlo && j <= jhi; };
  for (int b = 1; b <= nb; ++b) {
    const int i = workjexi3.IBNDI(b), j = workjexi3.IBNDJ(b), path = workjexi3.IBNDDIR(b);
    if (path < 1 || path > 4) continue;
    const int iw = path == 2 ? i + 1 : i, jw = path == 4 ? j + 1 : j;
    // The wall node in the solve region, the point's own node on the node arrays.
    if (!inside(iw, jw) || !inside(i, j) || i > IMESHRDIM + 1 || j > IMESHZDIM + 1) continue;
    const double kmix = path <= 2 ? w.KMIXR(i, j) : w.KMIXZ(i, j);
    switch (path) {
      case 1: w.CE(iw, jw) = g.CONDW_IP(iw, jw) * kmix; break;
      case 2: w.CW(iw, jw) = g.CONDW_IM(iw, jw) * kmix; break;
      case 3: w.CN(iw, jw) = g.CONDW_JP(iw, jw) * kmix; break;
      default: w.CS(iw, jw) = g.CONDW_JM(iw, jw) * kmix; break;
    }
    w.CSUM(iw, jw) = w.CE(iw, jw) + 1.0e-20 + w.CW(iw, jw) + w.CN(iw, jw) + w.CS(iw, jw);

    std::array<double, ISPECDIM> EION{};
    double VDROP = 0.0, DSHEATH = 0.0;
    vsheathsub(iw, jw, path, VDROP, DSHEATH, std::span<double>(EION.data(), static_cast<std::size_t>(ns)));
    // A node without volume takes no heat (the energy density would be infinite).
    const float half_volume = workjexr2.VOLC(iw, jw) * 0.5f;
    if (!(half_volume > 0.0f)) continue;
    const Workjexr2& r2 = workjexr2;
    const float area = path == 1 ? r2.AREARP(iw, jw) : path == 2 ? r2.AREARM(iw, jw) : r2.AREAZ(iw, jw);
    for (int s = 1; s <= ns; ++s) {
      const double z = (static_cast<double>(i1.ICHARGE(s)) * EION[static_cast<std::size_t>(s - 1)] +
                        static_cast<double>(workkin2.EIONPOT(s))) *
                       static_cast<double>(constants::ECHARGE_F) / static_cast<double>(half_volume);
      if (!(z > 0.0)) continue;
      const double f = path <= 2 ? workkinkept.FLUXRAVE(i, j, s) : workkinkept.FLUXZAVE(i, j, s);
      // Only particles moving into the wall heat it.
      const bool into_wall = path == 1 || path == 3 ? f < 0.0 : f > 0.0;
      if (into_wall) w.QWALL(iw, jw) += static_cast<double>(area) * std::abs(f) * z;
    }
  }

  // 5. Relaxation: blocks of 20 lexicographic sweeps until the relative
  // change of a block falls below 1e-6 (at most 1500 blocks). The boundary
  // rows and the last column stay fixed, and so do the held nodes: the
  // plasma nodes, at the gas temperature of the moment (the far side of
  // each gas face), and the solids without a conductivity.
  const auto& M = workkini1.IMATSOLVE;
  for (int j = std::max(jlo, 1); j <= std::min(jhi, nz); ++j)
    for (int i = std::max(ilo, 1); i <= std::min(ihi, nr); ++i)
      if (i1.IPLASMA(i, j) == 1 && workchemd3.TGASN(i, j) > 0.0) T(i, j) = workchemd3.TGASN(i, j);
  for (int it = 0; it < kMaxIterations; ++it) {
    for (int j = jlo; j <= jhi; ++j)
      for (int i = ilo; i <= ihi; ++i) w.TPREV(i, j) = T(i, j);
    for (int sweep = 0; sweep < kSweeps; ++sweep)
      for (int j = jlo + 1; j <= jhi - 1; ++j)
        for (int i = ilo; i <= ihi - 1; ++i) {
          const double m = static_cast<double>(M(i, j));
          const double t = T(i, j);
          const double sum = w.CE(i, j) * T(i + 1, j) + w.CW(i, j) * T(std::max(i - 1, ilo), j) +
                             w.CN(i, j) * T(i, j + 1) + w.CS(i, j) * T(i, j - 1) + w.QWALL(i, j);
          T(i, j) = t * (1.0 - m) + m * ((1.0 - kOmega) * t + kOmega * sum / w.CSUM(i, j));
        }
    double change = 0.0;
    for (int j = jlo; j <= jhi; ++j)
      for (int i = ilo; i <= ihi; ++i)
        change = std::max(change, std::abs(T(i, j) - w.TPREV(i, j)) / (1.0e-10 + T(i, j) + w.TPREV(i, j)));
    if (change < kConverged) break;
  }

  // 6. Solid cells give their temperature to every species; plasma cells keep theirs.
  auto& TSPEC = workcfgas.TSPEC;
  for (int s = 1; s <= ns; ++s)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i)
        TSPEC(i, j, s) = static_cast<double>(static_cast<float>(i1.IPLASMA(i, j))) * TSPEC(i, j, s) +
                         static_cast<double>(static_cast<float>(workkini1.ISOLIDT(i, j))) * T(i, j);
}

}  // namespace duvo
