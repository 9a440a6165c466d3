// The push's test fixture: a small mesh of plasma whose walls are out of
// reach, one energy range of one bin, seeded serial streams; placing and
// pushing electrons.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "batch_means.h"
#include "rates/ceilings.h"
#include "rates/pusher.h"
#include "rates/random_streams.h"
#include "state_registry.h"
#include "vok/push_tallies.h"
#include "workcf.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "worktarsel.h"
#include "workvok.h"

namespace duvo::test {

// The system's charge-to-mass constant as the push holds it (32-bit).
const double kEm = static_cast<double>(1.7563e15f);

class Push : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_state();
    Workjexi1& i1 = workjexi1;
    Workjexi2& i2 = workjexi2;
    Workjexr2& r2 = workjexr2;
    // A 3 x 3 node mesh of plasma, 200 cm wide and 400 cm high: the walls
    // are out of reach of every test.
    i1.IRBINS = 3;
    i1.IZBINS = 3;
    r2.DR = 100.0f;
    r2.DZ = 200.0f;
    workjexr4.RADIUS = 200.0f;
    workjexr4.HEIGHT = 400.0f;
    for (int j = ILOWF; j <= IMESHZDIM + IHIGHF; ++j)
      for (int i = ILOWF; i <= IMESHRDIM + IHIGHF; ++i) {
        const bool in = i >= 1 && i <= 3 && j >= 1 && j <= 3;
        i1.IPLASMAM(i, j) = in && i <= 2 && j <= 2 ? 1 : 0;
        i1.IPLASMA(i, j) = in ? 1 : 0;
      }
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) {
        vokworkar1.DRSTEP(i, j) = 1.0e6f;
        vokworkar1.DZSTEP(i, j) = 1.0e6f;
      }
    i2.IPARTMAX = 1000;
    i2.IPINIT = 1;
    i2.IUPDATE = 2;
    i2.ITRF = 50;
    vokworkbi.IBULK = 1;
    vok_real8.DTMINDP = 1.0e-12;
    // One energy range of one bin; nothing collides unless a test says so.
    i2.IRANGES = 1;
    i1.IBINS(1) = 1;
    vokworkar1.ERANGEV(1) = 1.0e30f;
    vokworkar1.DVRANGE(1) = 1.0e30f;
    vokworkai.IBINRG(1, 1) = 1;
    vokworkar1.TAUMIN(1) = 1.0e30f;
    workjexr4.COLFREQMAX = 1.0e20f;
    rnset1(45894, 7);
    rnset1(45952, 8);
    rnset1(46011, 3);
    rnset1(46071, 4);
  }
  void TearDown() override { reset_all_state(); }

  // A uniform static field E (V/cm) along the axis, as the time-averaged
  // field of the fluid model.
  static void uniform_axial_field(double E) {
    workjexi2.IKINETICS = 1;
    workjexi2.ITER = 2;
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) workglobal_vok_cells.EZC(i, j, 1) = E;
  }
  // The coil's azimuthal RF field E0 cos(2 pi f t) (V/cm), uniform, as the
  // field solve hands it over for one coil set at f; push steps of a
  // hundredth of its period.
  static void uniform_coil_field(double f, double E0) {
    Workjexi2& i2 = workjexi2;
    i2.ITARSEL = 1;
    i2.ICOILP = 1;
    i2.ICOILS = 1;
    workjexd1.FREQC(1) = f;
    vok_real8.FREQRF = f;
    vok_real8.DTMC = 1.0 / f / 100.0;
    for (int j = ILOWF; j <= IMESHZDIM + IHIGHF; ++j)
      for (int i = 0; i <= IMESHRDIM + IHIGHF; ++i) worktarselr1.ETHAMP(i, j, 1) = static_cast<float>(E0);
  }
  // The collision tables of processes set by hand as the range ceilings
  // TAUMIN and the cumulative probabilities CUMPROB against them, made whole
  // as the process set-up makes them: the ceilings COLFRANGE, the bins'
  // cross sections (each process's share of its range's ceiling, at unit
  // bin speed and unit density of target species 1 unless a process names
  // its own) and the push's ceilings from them.
  static void complete_collision_tables() {
    Workjexi2& i2 = workjexi2;
    Vokworkar1& ar = vokworkar1;
    const int np = vokworkbi.NPROC;
    int nbins = 0;
    for (int k = 1; k <= i2.IRANGES; ++k) {
      const float tau = ar.TAUMIN(k);
      const float F = tau > 0.0f && tau < 1.0e29f ? 1.0f / tau : 0.0f;
      vokworkar2.COLFRANGE(k) = F;
      for (int b = 1; b <= workjexi1.IBINS(k); ++b) {
        const int n = vokworkai.IBINRG(b, k);
        nbins = std::max(nbins, n);
        ar.VBIN(n) = 1.0f;
        for (int p = 1; p <= np; ++p)
          workglobal_vok.XSEC(p, n) = (ar.CUMPROB(p, n) - (p > 1 ? ar.CUMPROB(p - 1, n) : 0.0f)) * F;
      }
    }
    for (int p = 1; p <= np; ++p) {
      workglobal_vok.XSECFAC(p) = 1.0f;
      ar.DENMAX(p) = 1.0f;
      if (vokworkai.ISPTARG(p) == 0) vokworkai.ISPTARG(p) = 1;
    }
    vokworkbi.NEBIN = nbins;
    collision_ceilings();
  }
  // One elastic process of constant collision frequency nu (1/s) on heavy
  // targets of 0.1 amu at 300 K: the electrons scatter isotropically.
  static void constant_frequency_collisions(double nu) {
    vokworkbi.NPROC = 1;
    vokworkar1.TAUMIN(1) = static_cast<float>(1.0 / nu);
    vokworkar1.CUMPROB(1, 1) = 1.0f;
    vokworkar1.XMASSP(1) = 0.1f;
    vokworkai.ISPTARG(1) = 1;
    for (int j = 0; j <= 3; ++j)
      for (int i = 0; i <= 3; ++i) workcfgas.TSPEC(i, j, 1) = 300.0;
    complete_collision_tables();
  }
  // N electrons at (100, 0, z), speeds 1e7 cm/s, directions spread evenly.
  static void isotropic_swarm(int N, double z) {
    for (int p = 1; p <= N; ++p) {
      const double u = (p - 0.5) / N, phi = 2.39996 * p;
      const double s = std::sqrt(1.0 - (2.0 * u - 1.0) * (2.0 * u - 1.0));
      place(p, 100.0, 0.0, z, 1.0e7 * s * std::cos(phi), 1.0e7 * s * std::sin(phi), 1.0e7 * (2.0 * u - 1.0));
    }
  }
  // Electron p at (x, y, z) with velocity v.
  static void place(int p, double x, double y, double z, double vx, double vy, double vz) {
    VokStore& st = vok_store;
    st.PART(1, p) = x;
    st.PART(5, p) = y;
    st.PART(6, p) = z;
    st.PART(2, p) = vx;
    st.PART(3, p) = vy;
    st.PART(4, p) = vz;
    st.RPART(p) = static_cast<float>(std::sqrt(x * x + y * y));
    st.EPART(p) = static_cast<float>(vx * vx + vy * vy + vz * vz);
    st.WPART(p) = 1.0f;
    st.IALIVE(p) = 1;
    st.IRANGEP(p) = 1;
    st.TCOLL(2, p) = 1.0;  // first collision test one mean free time away
    st.NPUSED = std::max(st.NPUSED, p);
    st.NLIVE += 1;
  }
  static double speed2(int p) {
    const VokStore& st = vok_store;
    return st.PART(2, p) * st.PART(2, p) + st.PART(3, p) * st.PART(3, p) + st.PART(4, p) * st.PART(4, p);
  }
  // Pushes the store to TOUT; returns the push calls it took.
  static int push_to(double TOUT) {
    int IRETURN = 0, IACTUAL0 = 0, calls = 0;
    while (IRETURN == 0 && calls < 100000) {
      rates(vok_push_tallies(), TOUT, IRETURN, IACTUAL0);
      ++calls;
    }
    return calls;
  }
};


}  // namespace duvo::test
