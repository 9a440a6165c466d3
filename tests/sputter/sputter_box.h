// A small sputtering chamber for the tests and the benchmark of the
// sputtered-atom Monte Carlo: N x N cells of 1 cm, Cartesian, walls of
// material 5 around it; species AR (atom), AR^ (ion). One sputter pair: AR^
// sputters AR off the bottom wall.
#pragma once

#include <algorithm>

#include "rates/random_streams.h"
#include "state_registry.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workkin.h"
#include "worksputter.h"

namespace duvo::test {

inline void sputter_box(int N) {
  reset_all_state();
  Workjexi1& i1 = workjexi1;
  Workjexr2& r2 = workjexr2;
  i1.IRBINS = i1.IZBINS = N;
  r2.DR = r2.DZ = 1.0f;
  workjexi2.IXZ = 1;
  workjexi2.IREGIONS = 1;
  r2.TGAS(1) = 300.0f;
  for (int i = -2; i <= N + 2; ++i) {
    r2.RNODE(i) = static_cast<float>(i - 1);
    r2.ZNODE(i) = static_cast<float>(i - 1);
    r2.DRC(i) = r2.DZC(i) = 1.0f;
  }
  for (int i = 0; i <= N + 1; ++i)
    for (int j = 0; j <= N + 1; ++j) {
      const bool wall = i <= 1 || j <= 1 || i >= N || j >= N;
      workjexi3.IMESH(i, j) = workjexi3.IMESHM(i, j) = wall ? 5 : 0;
      i1.IPLASMA(i, j) = wall ? 0 : 1;
      i1.IREGION(i, j) = 1;
      r2.VOLC(i, j) = 1.0f;
    }
  workjexi4.ISNUM = 2;
  workjexc1.SPNAME(1) = "AR";
  workjexc1.SPNAME(2) = "AR^";
  workjexr6.SPMASS(1) = workjexr6.SPMASS(2) = 39.948f;
  i1.ICHARGE(2) = 1;
  Workjexi2& i2 = workjexi2;
  i2.ISPUTTER = 10;
  i2.ISPUTTER_START = 1;
  i2.ITER = 3;
  i2.ISPUTSPECS = 1;
  i2.NPARTICLES = 400;
  i2.ISPUTTER_BACK = 0;
  i2.ISENERGY = 1;
  i2.ISPUTTER_STACK = 1000;
  workjexc1.CSPUTSPEC(1) = "AR";
  workjexc1.CSPUTION(1) = "AR^";
  workjexi3.ISPUTTYPE(1) = 1;
  workjexd1.ESPUTTER(1) = 3.49;
  workkini1.ISPUTIDX(1) = 1;
  for (int k = 15; k <= 26; ++k) rnset1(1234 + 57 * k, k);
}

// Face K of kind 3 on the bottom wall below cell (i, 2), struck by an ion
// flux phi (cm^-2 s^-1) at both end nodes.
inline void sputter_bottom_face(int K, int i, double phi) {
  Workkini1& k1 = workkini1;
  k1.NSPUTLOC(1) = std::max(k1.NSPUTLOC(1), K);
  k1.LOCDIR(K, 1) = 3;
  k1.LOCI(K, 1) = i;
  k1.LOCJ(K, 1) = 2;
  workkin2.LOCAREA(K, 1) = 2.0f;
  worksputter.YIELDP(2, K, 1) = 1.0f;
  workfluidcircuit.FLUXZ(i, 2, 2) = -phi;
  workfluidcircuit.FLUXZ(i + 1, 2, 2) = -phi;
}

// Gas AR of density n (cm^-3) with cross section sigma (cm^2) everywhere.
inline void sputter_gas(int N, double n, float sigma) {
  workchemr1.SIGPAIR(1, 1, 1) = sigma;
  for (int i = 0; i <= N + 1; ++i)
    for (int j = 0; j <= N + 1; ++j) workchemd3.DEN(i, j, 1) = n;
}

}  // namespace duvo::test
