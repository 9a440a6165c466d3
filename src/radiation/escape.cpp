// Photons leaving through a wall: the escape sums of the trapped lifetime,
// the escape spectrum, the photon fluxes onto the surface points and the
// wafer, the photo-electron sources next to the wall and the plasma-chemistry
// Monte Carlo's energy-angle tally; and the maps from each transition's
// photon species to the mechanism's and the Monte Carlo's species lists.
#include <algorithm>
#include <cmath>

#include "heavy_mc/location.h"
#include "radiation/rad_common.h"
#include "radiation/radiation.h"
#include "workjexc1.h"
#include "workjexc8.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workkin.h"
#include "workpcmc.h"
#include "workrad.h"
#include "surface/photon_sources_surface.h"

namespace duvo {

namespace {

struct Cell {
  int i{}, j{};
};
Cell mesh_cell(double R, double Z, double offset) {
  const double dr = workjexr2.DR, dz = workjexr2.DZ;
  const auto idx = [](double q) { return q > -1.0 ? 1 + static_cast<int>(q) : 1; };
  return {std::clamp(idx(0.9999 * R / dr + offset), 1, std::max(rad::nr(), 1)),
          std::clamp(idx(0.9999 * Z / dz + offset), 1, std::max(rad::nz(), 1))};
}
// The mesh point nearest to (R, Z): the wafer points are mesh points.
Cell escape_point(double R, double Z) { return mesh_cell(R, Z, 0.5); }
// The wall cell that holds the escaped photon, as the flight's wall test
// finds it: the surface points and the photo-electron sources are wall
// cells. (The nearest mesh point is the wall cell only on walls above or
// beyond the gas; below or inside it, it is the gas cell next to the wall.)
Cell wall_cell(double R, double Z) { return mesh_cell(R, Z, 0.0); }

}  // namespace

float rad_leave_system(double NU, double WTAU, double& SUMW, double W, int ITRANS, int K, double R, double Z) {
  Workrad& w = workrad;
  const int N = workjexi10.IVPNTS;
  const double q = w.XFSPAN(K) > 0.0 ? (NU - w.XFMIN(K)) / w.XFSPAN(K) * N : 0.0;
  const int b = q < 1.0 ? 1 : q >= N ? N : std::clamp(1 + static_cast<int>(q), 1, N);
  SUMW += W;
  w.SUMWTAU += WTAU;
  const float flux = std::abs(w.ARAD(K) * static_cast<float>(W));
  w.SPECTALLY(b, K, ITRANS) += W;
  if (workjexi10.IRADTRANS_ACTIVE == 1) {
    const Cell e = wall_cell(R, Z);
    add_surface_photon_flux(workjexc8.CHVTRANS(ITRANS), e.i, e.j, static_cast<double>(flux));
  }
  const Workjexi2& i2 = workjexi2;
  if (i2.IWAFERMAT > 0 && i2.IWAFER_FIRST >= 1 && i2.IWAFER_FIRST <= i2.IWAFER_LAST) {
    const Cell e = escape_point(R, Z);
    for (int n = i2.IWAFER_FIRST; n <= std::min(i2.IWAFER_LAST, IPATHDIM); ++n)
      if (workjexi3.IPFLUXA(n, 1) == e.i && workjexi3.IPFLUXA(n, 2) == e.j) {
        const int k = n - i2.IWAFER_FIRST + 1;
        if (k <= IMESHRDIM + 1) workradwall.PHOTFLUXW(k, ITRANS) += static_cast<double>(flux);
      }
  }
  return flux;
}

void fluxphoton_gammasub(double W, int K, double R, double Z) {
  Workrad& w = workrad;
  const float flux = std::abs(w.ARAD(K) * static_cast<float>(W));
  const Cell e = wall_cell(R, Z);
  const int i = e.i, j = e.j;
  const double Y = static_cast<double>(workkin2.GAMSECP(i, j));
  const double V = static_cast<double>(workjexr2.VOLC(i, j));
  if (V > 0.0) w.PHOTOSRC(i, j, 1) += Y * flux / V;
  const int nr = std::max(rad::nr(), 1), nz = std::max(rad::nz(), 1);
  struct Side {
    int di, dj;
  };
  constexpr Side kSides[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (int s = 0; s < 4; ++s) {
    const int ni = std::clamp(i + kSides[s].di, 1, nr), nj = std::clamp(j + kSides[s].dj, 1, nz);
    if (workjexi3.IMESH(ni, nj) != 0) continue;
    const auto& r2 = workjexr2;
    const double G = static_cast<double>(s == 0 ? r2.AREARM(i, j) : s == 1 ? r2.AREARP(i, j) : r2.AREAZ(i, j));
    if (G > 0.0 && i <= IMESHRDIM) workradwall.PHOTOEMFLUX(i, j) += Y * flux / G;
    return;
  }
}

void fluxstats_photon(double X, double Y, double Z, float DX, float DY, float DZ, float FLUX, int IXZ, int ISPEC) {
  if (workjexi2.IMATSTATS < 1 || ISPEC < 1) return;
  const double r = IXZ == 1 ? X : std::sqrt(X * X + Y * Y);
  const Cell e = wall_cell(r, Z);
  const MeshIndex c{e.i, e.j};
  const int mat = workjexi3.IMESHM(c.I, c.J);
  for (int s = 1; s <= std::min<int>(workjexi2.IMATSTATS, IMATSTATSDIM); ++s) {
    const int k = workpcmci1.ISTATMAT(s);
    if (k < 1 || workjexi3.IMATSA(k) != mat) continue;
    PART p{X, Y, Z, DX, DY, DZ};
    fluxstats(c.I, c.J, ISPEC, s, FLUX, p);
    return;
  }
}

void rad_kin_specs() {
  Workrad& w = workrad;
  w.NPHOTKIN = 0;
  const int ns = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);
  for (int t = 1; t <= std::clamp(workjexi10.IHVTRANSITION, 0, IMAXRADTRANSDIM); ++t) {
    w.IPHOTKIN(t) = 0;
    for (int s = 1; s <= ns; ++s) {
      std::string name(workjexc1.SPNAME(s).view());
      const auto g = name.find_last_of('g');
      if (g != std::string::npos) name[g] = ' ';
      if (FString<10>(name) == workjexc8.CHVTRANS(t)) {
        w.IPHOTKIN(t) = s;
        w.NPHOTKIN += 1;
        break;
      }
    }
  }
}

void rad_pcmc_specs(int MODE) {
  Workrad& w = workrad;
  for (int t = 1; t <= IMAXRADTRANSDIM; ++t) w.IRAD_PCMC(t) = 0;
  for (int p = 1; p <= IPCMCLISTDIM; ++p) w.IPCMC_RAD(p) = 0;
  w.NRAD_PCMC = 0;
  const bool on = (MODE == 1 && workjexi10.IRADTRANS >= 1) || (MODE == 2 && workjexi2.IPCMC >= 1);
  if (!on) return;
  for (int t = 1; t <= std::clamp(workjexi10.IHVTRANSITION, 0, IMAXRADTRANSDIM); ++t)
    for (int p = 1; p <= std::clamp(workjexi2.IPCMCSPEC, 0, IPCMCLISTDIM); ++p)
      if (workjexc1.CPCMCSPEC(p) == workjexc8.CHVTRANS(t)) {
        w.NRAD_PCMC += 1;
        w.IRAD_PCMC(t) = p;
        w.IPCMC_RAD(p) = t;
      }
}

}  // namespace duvo
