// A small cylindrical mesh for the potential-solve tests: nodes i = 1..nr
// radially (i = 1 on the axis, spacing h), j = 1..nz axially (spacing h), the
// finite-volume geometric weights of the set-up (face area over node volume,
// and over node volume times spacing), a relaxation factor and tolerances.
#pragma once

#include <algorithm>

#include "potential_arrays.h"
#include "state_registry.h"
#include "work_eimplicit.h"
#include "workcf.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workkin.h"

namespace duvo::test {

struct CylinderMesh {
  int nr, nz;
  double h;

  // Radius of node i and of the faces beside it.
  double r(int i) const { return (i - 1) * h; }
  double r_east(int i) const { return (i - 0.5) * h; }
  double r_west(int i) const { return std::max(0.0, (i - 1.5) * h); }

  CylinderMesh(int nr_, int nz_, double h_) : nr(nr_), nz(nz_), h(h_) {
    reset_all_state();
    auto& i2 = workjexi2;
    i2.IRMIN = 1;
    i2.IRMAX = nr;
    i2.IZMIN = 1;
    i2.IZMAX = nz;
    i2.ITER = 1;
    workjexi1.IRBINS = nr;
    workjexi1.IZBINS = nz;
    workjexr4.ALPHASOR = 1.8f;
    workjexr4.ALPHAAMBI = 1.8f;
    workjexr5.FRACCROSS = 1.0f;
    workjexd2.SORERR = 1e-10;
    workjexd2.DSLUCS_TOL = 1e-13;
    workjexi4.ITMAX = 20000;
    workjexi4.ICONDUCTION = 1;  // no corner lists in these meshes
    for (int i = -5; i <= IMESHRDIM + 5; ++i) workjexr2.DRC(i) = static_cast<float>(h);
    for (int j = -6; j <= IMESHZDIM + 5; ++j) workjexr2.DZC(j) = static_cast<float>(h);
    for (int j = -5; j <= IMESHZDIM + 5; ++j)
      for (int i = -5; i <= IMESHRDIM + 5; ++i) workcfloop.IPUMPCELL(i, j) = 1;
    auto& k1 = workkind1;
    for (int j = 0; j <= nz + 1; ++j)
      for (int i = 1; i <= nr; ++i) {
        // Node volume per radian and unit height: the annulus between the
        // faces (a half cell on the axis).
        const double vol = 0.5 * (r_east(i) * r_east(i) - r_west(i) * r_west(i)) * h;
        k1.DIVW_IP(i, j) = r_east(i) * h / vol;
        k1.DIVW_IM(i, j) = r_west(i) * h / vol;
        k1.DIVW_JP(i, j) = k1.DIVW_JM(i, j) = 1.0 / h;
        k1.CONDW_IP(i, j) = k1.DIVW_IP(i, j) / h;
        k1.CONDW_IM(i, j) = k1.DIVW_IM(i, j) / h;
        k1.CONDW_JP(i, j) = k1.CONDW_JM(i, j) = 1.0 / (h * h);
      }
  }

  // The relax map of the Poisson mode: every node but the outer radius and
  // the two end planes.
  void poisson_stencil() const {
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const bool held = i == nr || j == 1 || j == nz;
        workglobal.ISTENCIL(i, j) = held ? 0 : 1;
        workkini1.IPOTNODE(i, j) = 1;
      }
  }
};

}  // namespace duvo::test
