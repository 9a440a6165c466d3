// A small Cartesian box for the charged-species tests: nr x nz nodes of
// spacing h (unit depth), plasma inside a ring of solid nodes, electrons as
// species 1, a singly charged positive ion as species 2 and a doubly charged
// one as species 3 (masses in amu).
#pragma once

#include <gtest/gtest.h>

#include "potential_arrays.h"
#include "state_registry.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workquenor.h"
#include "workservices.h"

namespace duvo::test {

class ChargedBox : public ::testing::Test {
 protected:
  void SetUp() override { reset_all_state(); }
  void TearDown() override { reset_all_state(); }

  // The mesh; `ring` makes the outermost nodes solid.
  void box(int nr, int nz, double h, bool ring = true) {
    Workjexi1& i1 = workjexi1;
    Workjexi2& i2 = workjexi2;
    i1.IRBINS = nr;
    i1.IZBINS = nz;
    i2.IRMIN = 1;
    i2.IRMAX = nr;
    i2.IZMIN = 1;
    i2.IZMAX = nz;
    i2.IXZ = 1;
    workjexi4.ISNUM = 3;
    workservicesi1.IESPEC = 1;
    i1.ICHARGE(1) = -1;
    i1.ICHARGE(2) = 1;
    i1.ICHARGE(3) = 2;
    workjexr6.SPMASS(1) = 5.486e-4f;
    workjexr6.SPMASS(2) = 39.95f;
    workjexr6.SPMASS(3) = 39.95f;
    const float hf = static_cast<float>(h);
    for (int i = 0; i <= nr + 1; ++i) workjexr2.DRC(i) = hf;
    for (int j = 0; j <= nz + 1; ++j) workjexr2.DZC(j) = hf;
    for (int j = 0; j <= nz + 1; ++j)
      for (int i = 0; i <= nr + 1; ++i) {
        const bool inside = i >= 1 && i <= nr && j >= 1 && j <= nz;
        const bool edge = i == 1 || i == nr || j == 1 || j == nz;
        i1.IPLASMA(i, j) = inside && !(ring && edge) ? 1 : 0;
        i1.IREGION(i, j) = 1;
        workjexr2.VOLC(i, j) = hf * hf;
        Workkind1& k1 = workkind1;
        k1.DIVW_IP(i, j) = k1.DIVW_IM(i, j) = k1.DIVW_JP(i, j) = k1.DIVW_JM(i, j) = 1.0 / h;
        k1.CONDW_IP(i, j) = k1.CONDW_IM(i, j) = k1.CONDW_JP(i, j) = k1.CONDW_JM(i, j) = 1.0 / (h * h);
      }
    h_ = h;
  }

  // Uniform transport coefficients of species k.
  void transport(int k, float mob, float dif) {
    Workchemr1& c = workchemr1;
    for (int j = 0; j <= workjexi1.IZBINS + 1; ++j)
      for (int i = 0; i <= workjexi1.IRBINS + 1; ++i) {
        c.XMOBR(i, j, k) = c.XMOBZ(i, j, k) = mob;
        c.DIFR(i, j, k) = c.DIFZ(i, j, k) = dif;
      }
  }

  // Density n of species k on the plasma nodes, 0 elsewhere.
  void density(int k, double n) {
    for (int j = 0; j <= workjexi1.IZBINS + 1; ++j)
      for (int i = 0; i <= workjexi1.IRBINS + 1; ++i) workchemd3.DEN(i, j, k) = n * workjexi1.IPLASMA(i, j);
  }

  // Particles of species k on the plasma nodes (per unit depth).
  double inventory(int k) const {
    double s = 0.0;
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i)
        s += workchemd3.DEN(i, j, k) * workjexi1.IPLASMA(i, j) * h_ * h_;
    return s;
  }

  // One-region rate tables on the temperatures `te` with the log10 power
  // loss `ploss` and the log10 momentum-transfer rate `lmom` at every point.
  static void tables(std::initializer_list<float> te, float ploss, float lmom) {
    Quenorworki& qi = quenorworki;
    Quenorworkr& r = quenorworkr;
    qi.IENBOLTZ = static_cast<int>(te.size());
    qi.IRSBOLTZ = 0;
    int n = 0;
    for (float t : te) {
      ++n;
      r.TEBOLTZ(n, 1) = t;
      r.PLOSSLOG(n, 1) = ploss;
      r.RATETAB(n, 1, 1) = lmom;
    }
  }

  double h_ = 1.0;
};

}  // namespace duvo::test
