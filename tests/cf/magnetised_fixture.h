// Electrons (species 1) and one ion (species 2) on an all-plasma cylindrical
// mesh with node-to-node varying tensor transport coefficients, a smooth
// potential and its face fields, the permittivity coefficients of vacuum.
#pragma once

#include <cmath>

#include "potential_fixture.h"
#include "workchem.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workkinrates.h"
#include "workservices.h"

namespace duvo::test {

inline double phi_of(int i, int j) { return 3.0 * std::sin(0.4 * i) + 0.7 * j + 0.05 * i * j; }

// Electrons (species 1) and one ion (species 2) on an all-plasma mesh with
// node-to-node varying tensor coefficients; the face fields of PHI.
struct MagnetisedPlasma : CylinderMesh {
  explicit MagnetisedPlasma(float cross, int n = 8) : CylinderMesh(n, n, 0.1) {
    workjexi4.ISNUM = 2;
    workservicesi1.IESPEC = 1;
    workjexi1.ICHARGE(1) = -1;
    workjexi1.ICHARGE(2) = 1;
    workkind3.DTSTEP = 1e-9;  // one fluid step
    auto& c = workchemr1;
    for (int j = 0; j <= nz + 1; ++j)
      for (int i = 0; i <= nr + 1; ++i) {
        workjexi1.IPLASMA(i, j) = 1;
        workkini1.IFACER(i, j) = workkini1.IFACEZ(i, j) = 1;
        for (int k = 1; k <= 2; ++k) {
          const float s = k == 1 ? 1.0f : 0.01f;
          workchemd3.DEN(i, j, k) = 1e10 * (1.0 + 0.1 * i + 0.03 * j * j + 0.2 * k);
          c.XMOBR(i, j, k) = s * (1e6f + 2e4f * i);
          c.XMOBZ(i, j, k) = s * (8e5f + 3e4f * j);
          c.DIFR(i, j, k) = s * (3e6f + 1e5f * j);
          c.DIFZ(i, j, k) = s * (2e6f + 1e5f * i);
          c.XMOBXR(i, j, k) = cross * s * (2e5f + 1e4f * j);
          c.XMOBXZ(i, j, k) = -cross * s * (3e5f + 1e4f * i);
          c.DIFXR(i, j, k) = cross * s * (4e5f + 2e4f * i);
          c.DIFXZ(i, j, k) = -cross * s * (5e5f + 1e4f * j);
          workkinrates.SRC(i, j, k) = 1e15 * (1 + i);
        }
      }
    auto& k2 = workkind2;
    for (int j = 0; j <= nz + 1; ++j)
      for (int i = 0; i <= nr + 1; ++i) {
        k2.PHI(i, j) = phi_of(i, j);
        workpotential.RHO(i, j) = workpotential.RHOSRC(i, j) = 50.0 + i - j;
      }
    for (int j = 0; j <= nz; ++j)
      for (int i = 0; i <= nr; ++i) {
        workpotential.EFR(i, j) = -(k2.PHI(i + 1, j) - k2.PHI(i, j)) / h;
        workpotential.EFZ(i, j) = -(k2.PHI(i, j + 1) - k2.PHI(i, j)) / h;
      }
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        k2.CEPS_IP(i, j) = workkind1.CONDW_IP(i, j);
        k2.CEPS_IM(i, j) = workkind1.CONDW_IM(i, j);
        k2.CEPS_JP(i, j) = workkind1.CONDW_JP(i, j);
        k2.CEPS_JM(i, j) = workkind1.CONDW_JM(i, j);
      }
  }
};

}  // namespace duvo::test
