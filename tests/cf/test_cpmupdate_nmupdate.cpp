// The combined ion and neutral momentum update with ions and neutrals both
// moving: momentum exchanged within every coupled pair, the separate updates
// recovered without coupling, free acceleration of an ion without partners,
// the pump nodes, and thread independence.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "cf/charged.h"
#include "cf/neutral_transport.h"
#include "neutral_fixture.h"
#include "work_maxwell.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi5.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workkin.h"
#include "workservices.h"
#include "worktarsel.h"

namespace duvo {
// Named, not anonymous: the suite compiles its files in batches.
namespace cpmupdate_nmupdate_cases {

class CombinedMomentum : public test::OneThreadTest {};

constexpr int kSpecies = 6;
// Electrons, Ar+, O2+, Ar, O2 (both transported) and N2 held fixed (amu).
constexpr std::array<float, kSpecies + 1> kMass{0.0f, 5.486e-4f, 39.95f, 32.0f, 39.95f, 32.0f, 28.0f};
constexpr std::array<int, kSpecies + 1> kCharge{0, -1, 1, 1, 0, 0, 0};
constexpr int kNr = 9, kNz = 8;

// A Cartesian 7 x 6 plasma box inside a wall, with the six species above in
// non-uniform densities (a pressure gradient), moving with spread-out fluxes
// in a field of about 10 V/cm; every pair has a friction coefficient. The
// fixed neutral starts at rest. One region; ITER beyond IMOM and NMOM.
void mixture(double dt) {
  test::neutral_zone({"WWWWWWWWW", "W.......W", "W.......W", "W.......W", "W.......W", "W.......W", "W.......W",
                      "WWWWWWWWW"},
                     "W");
  workservicesi1.IESPEC = 1;
  workjexi2.ITER = 2;
  workjexi2.IMOM = workjexi2.NMOM = 1;
  workjexd2.XDENMIN = 1.0e4;
  workjexr5.XMULTDTN = 1.0f;
  workkind3.DTSTEP = workkind3.DTNEUT = dt;
  for (int i = 0; i <= kNr + 1; ++i) {
    workkin2.RFACP(i) = workkin2.RFACM(i) = 1.0f;
    workkin2.RFFACP(i) = workkin2.RFFACM(i) = 1.0f;
  }
  for (int k = 1; k <= kSpecies; ++k) {
    test::neutral_species(k, kCharge[k], k == 6 ? 0 : 1, kMass[k]);
    for (int p = 1; p <= kSpecies; ++p)
      workchemr1.CFMOM(1, k, p) = workchemr1.CFMOM(1, p, k) =
          (k == 1 || p == 1) ? 0.0f : 2.0e-9f * static_cast<float>(1 + (k * p) % 5);
  }
  const std::array<double, kSpecies + 1> n0{0.0, 0.0, 3.0e10, 1.0e10, 2.0e14, 6.0e13, 4.0e13};
  const std::array<double, kSpecies + 1> g0{0.0, 0.0, 2.0e14, -1.0e14, 3.0e16, -2.0e16, 0.0};
  for (int j = 0; j <= kNz + 1; ++j)
    for (int i = 0; i <= kNr + 1; ++i) {
      const int P = workjexi1.IPLASMA(i, j);
      workpotential.EFR(i, j) = 10.0 + 0.5 * ((i + j) % 4);
      workpotential.EFZ(i, j) = -6.0 + 0.7 * ((2 * i + j) % 3);
      for (int k = 1; k <= kSpecies; ++k) {
        const double a = 1.0 + 0.08 * ((3 * i + 5 * j + 7 * k) % 11);
        const double b = 1.0 + 0.3 * (((2 * i + 3 * j + k) % 9) - 4.0) / 4.0;
        workchemd3.DEN(i, j, k) = P * n0[k] * a;
        workchemd3.DENPREV(i, j, k) = P * n0[k] * a * (1.0 - 1.0e-3 * ((i + k) % 3));
        workfluidcircuit.FLUXR(i, j, k) = g0[k] * b;
        workfluidcircuit.FLUXZ(i, j, k) = -0.6 * g0[k] * b + 0.2 * g0[k] * a;
        workchemr1.TFACR(i, j, k) = 0.5f + 0.05f * static_cast<float>((i + j) % 10);
        workchemr1.TFACZ(i, j, k) = 0.4f + 0.05f * static_cast<float>((i * j) % 10);
        workcfgas.TSPEC(i, j, k) = (kCharge[k] != 0 ? 600.0 : 300.0) + 20.0 * ((i + 2 * j + k) % 6);
      }
    }
  for (int j = 0; j <= kNz + 1; ++j)
    for (int i = 0; i <= kNr + 1; ++i) workchemd3.DEN(i, j, 1) = workchemd3.DEN(i, j, 2) + workchemd3.DEN(i, j, 3);
}

// The full-wave solver on, with an azimuthal wave field of some tens to a
// few hundred gauss that differs from vertex to vertex.
void full_wave_field() {
  workkini1.IMAXWELL_ON = 1;
  for (int b = 0; b <= kNz + 1; ++b)
    for (int a = 0; a <= kNr + 1; ++a)
      work_maxwelldp1.BTHETA_MAXWELL(a, b) = 40.0 + 30.0 * ((3 * a + 2 * b) % 7) - 25.0 * ((a * b) % 3);
}

void no_friction() {
  for (int k = 1; k <= kSpecies; ++k)
    for (int p = 1; p <= kSpecies; ++p) workchemr1.CFMOM(1, k, p) = 0.0f;
}

// The faces between two plasma nodes (walls and limiter act elsewhere).
template <class F>
void for_inner_faces(F&& f) {
  const auto& P = workjexi1.IPLASMA;
  for (int j = 1; j <= kNz - 1; ++j)
    for (int i = 1; i <= kNr - 1; ++i) {
      if (P(i, j) == 1 && P(i + 1, j) == 1) f(i, j, true);
      if (P(i, j) == 1 && P(i, j + 1) == 1) f(i, j, false);
    }
}

struct Fluxes {
  std::vector<double> r, z;
};
Fluxes fluxes() {
  Fluxes out;
  for (int k = 1; k <= kSpecies; ++k)
    for (int j = 1; j <= kNz; ++j)
      for (int i = 1; i <= kNr; ++i) {
        out.r.push_back(workfluidcircuit.FLUXR(i, j, k));
        out.z.push_back(workfluidcircuit.FLUXZ(i, j, k));
      }
  return out;
}
double flux_at(const Fluxes& f, bool radial, int i, int j, int k) {
  return (radial ? f.r : f.z)[static_cast<std::size_t>(((k - 1) * kNz + (j - 1)) * kNr + (i - 1))];
}

// Largest imbalance over the inner faces of sum_k m_k (Gamma_k with friction
// - Gamma_k without), relative to the largest single term: the momentum the
// friction takes from one species another gains.
double friction_momentum_imbalance(double xmultdtn) {
  const auto run = [&](bool friction) {
    mixture(1.0e-7);
    full_wave_field();
    workjexr5.XMULTDTN = static_cast<float>(xmultdtn);
    if (!friction) no_friction();
    cpmupdate_nmupdate();
    return fluxes();
  };
  const Fluxes with = run(true), without = run(false);
  double worst = 0.0;
  for_inner_faces([&](int i, int j, bool radial) {
    double sum = 0.0, scale = 0.0;
    for (int k = 2; k <= kSpecies; ++k) {
      const double d = kMass[k] * (flux_at(with, radial, i, j, k) - flux_at(without, radial, i, j, k));
      sum += d;
      scale = std::max(scale, std::fabs(d));
    }
    worst = scale > 0.0 ? std::max(worst, std::fabs(sum) / scale) : 1.0;
  });
  return worst;
}

// Every pair, ion-neutral (the fixed neutral included), ion-ion and
// neutral-neutral, exchanges momentum within the full update, in which the
// ions also move under the electric and the wave field and both classes
// under their pressure.
// With a neutral step twice the fluid step the neutrals gain twice what the
// ions lose, and the sum no longer holds.
TEST_F(CombinedMomentum, FrictionConservesMomentumAtEveryFace) {
  EXPECT_LT(friction_momentum_imbalance(1.0), 1e-9);
  EXPECT_GT(friction_momentum_imbalance(2.0), 1e-3);
}

// Without a coupled pair (XMOLEF_MOMCOL = 1: no two mole fractions add up to
// more) the combined update gives what the ion momentum update followed by the
// neutral momentum update gives without friction, with the field, pressure,
// sputter momentum, viscosity, the static magnetic field and the full-wave
// field all acting.
TEST_F(CombinedMomentum, WithoutCouplingEqualsTheSeparateUpdates) {
  const auto prepare = [] {
    mixture(1.0e-8);
    workkini2.ISPUTHEAT_ON = 1;
    workjexi2.IVISC = 1;
    workjexi2.IBFIELD = 1;
    full_wave_field();
    for (int j = 0; j <= kNz + 1; ++j)
      for (int i = 0; i <= kNr + 1; ++i) {
        for (int k = 2; k <= kSpecies; ++k) {
          workcfsputter.SPUTMOMR(i, j, k) = 1.0e20f * static_cast<float>((i + k) % 3);
          workcfsputter.SPUTMOMZ(i, j, k) = -2.0e20f * static_cast<float>((j + k) % 2);
          workchemd2.VISCSP(i, j, k) = 0.2 + 0.01 * ((i * j) % 5);
          workchemd3.COLFREQ_SP(i, j, k) = 1.0e6;
        }
        worktarselr1.BRS(i + 1, j + 1) = 1.0e-3f * static_cast<float>(i % 3);
        worktarselr1.BZS(i + 1, j + 1) = 2.0e-3f;
        workjexr2.BT(i + 1, j + 1) = 5.0e-4f * static_cast<float>(j % 2);
      }
  };
  prepare();
  workjexd2.XMOLEF_MOMCOL = 1.0;
  cpmupdate_nmupdate();
  const Fluxes combined = fluxes();
  std::vector<double> den_combined, dj_combined;
  for (int k = 1; k <= kSpecies; ++k)
    for (int j = 1; j <= kNz; ++j)
      for (int i = 1; i <= kNr; ++i) den_combined.push_back(workchemd3.DEN(i, j, k));
  for (int j = 1; j <= kNz; ++j)
    for (int i = 1; i <= kNr; ++i) dj_combined.push_back(workcfcharged.DJIONR(i, j) + workcfcharged.DJIONZ(i, j));

  prepare();
  no_friction();
  cpmupdate();
  nmupdate();
  const Fluxes separate = fluxes();

  // Fluxes of the ions and moving neutrals on every face the updates cover.
  for (int k = 2; k <= 5; ++k)
    for (int j = 1; j <= kNz - 1; ++j)
      for (int i = 1; i <= kNr - 1; ++i)
        for (const bool radial : {true, false}) {
          const double a = flux_at(combined, radial, i, j, k), b = flux_at(separate, radial, i, j, k);
          ASSERT_NEAR(a, b, 1e-12 * std::max(std::fabs(b), 1.0e16)) << k << " " << i << " " << j << " " << radial;
        }
  std::size_t n = 0;
  for (int k = 1; k <= kSpecies; ++k)
    for (int j = 1; j <= kNz; ++j)
      for (int i = 1; i <= kNr; ++i, ++n) {
        if (workjexi1.IPLASMA(i, j) == 0) continue;
        ASSERT_NEAR(den_combined[n], workchemd3.DEN(i, j, k), 1e-12 * workchemd3.DEN(i, j, k)) << k;
      }
  n = 0;
  for (int j = 1; j <= kNz; ++j)
    for (int i = 1; i <= kNr; ++i, ++n) {
      const float dj = workcfcharged.DJIONR(i, j) + workcfcharged.DJIONZ(i, j);
      EXPECT_NEAR(dj_combined[n], dj, 1e-5f * std::fabs(dj) + 1.0f);
    }
}

// An ion without coupled partners feels no background-gas drag in this mode,
// whatever its collision frequency: from rest in a uniform field E at uniform
// density it gains the velocity Z e E dt / m in one step (e/amu =
// 9.6485e7 C/kg, CODATA; the equation's constant 9.5e11 cm^2 V^-1 s^-2 is
// 1.5 % below it). An ion whose transport switch is off is not advanced.
TEST_F(CombinedMomentum, IonWithoutPartnersAcceleratesFreely) {
  struct Case {
    const char* what;
    int transported;
    double expected_fraction;
  };
  for (const Case c : {Case{"transported", 1, 1.0}, Case{"not transported", 0, 0.0}}) {
    SCOPED_TRACE(c.what);
    mixture(1.0e-8);
    workjexd2.XMOLEF_MOMCOL = 1.0;
    workjexi5.ITRANSP(2) = c.transported;
    const double E = 20.0;
    for (int j = 0; j <= kNz + 1; ++j)
      for (int i = 0; i <= kNr + 1; ++i) {
        workpotential.EFR(i, j) = E;
        workpotential.EFZ(i, j) = 0.0;
        workchemd3.DEN(i, j, 2) = workchemd3.DENPREV(i, j, 2) = 1.0e10 * workjexi1.IPLASMA(i, j);
        workcfgas.TSPEC(i, j, 2) = 500.0;
        workfluidcircuit.FLUXR(i, j, 2) = workfluidcircuit.FLUXZ(i, j, 2) = 0.0;
        workchemd3.COLFREQ_SP(i, j, 2) = 1.0e9;
      }
    cpmupdate_nmupdate();
    const double v = workfluidcircuit.FLUXR(4, 4, 2) / workcfcharged.DENFR(4, 4, 2);
    const double free = 9.6485e7 * (E * 100.0) * 1.0e-8 / 39.95 * 100.0;  // cm/s
    EXPECT_NEAR(v, c.expected_fraction * free, 0.02 * free);
    EXPECT_NEAR(workfluidcircuit.FLUXZ(4, 4, 2), 0.0, 1e-6 * free * 1.0e10);
  }
}

// With IPUMPFLOW_ION = 1 the charged species at a pump node start the step
// with the densities of its plasma neighbour and end it empty; a neutral there
// is not copied. The face density between a plasma node and a solid one sums
// the n + n_prev of both over the one plasma node.
TEST_F(CombinedMomentum, PumpNodesStartFromTheirNeighbourAndEndEmpty) {
  mixture(1.0e-9);
  workjexi2.IPUMPFLOW_ION = 1;
  workkini2.NPUMPPTS = 1;
  workkini2.IPUMPPT(1, 1) = 9;  // the wall node east of (8, 4)
  workkini2.IPUMPPT(2, 1) = 4;
  workkini2.IPUMPNB(1, 1) = 8;
  workkini2.IPUMPNB(2, 1) = 4;
  workchemd3.DEN(9, 4, 6) = 5.0e12;
  std::array<double, 4> neighbour{};
  for (int k = 1; k <= 3; ++k) neighbour[k] = workchemd3.DEN(8, 4, k) + workchemd3.DENPREV(8, 4, k);
  neighbour[0] = workchemd3.DEN(8, 4, 6) + workchemd3.DENPREV(8, 4, 6);
  cpmupdate_nmupdate();
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(workchemd3.DEN(9, 4, k), 0.0);
    EXPECT_EQ(workchemd3.DENPREV(9, 4, k), 0.0);
  }
  for (int k = 2; k <= 3; ++k) EXPECT_NEAR(workcfcharged.DENFR(8, 4, k), neighbour[k], 1e-9 * neighbour[k]) << k;
  const double fixed = 0.5 * (neighbour[0] + 5.0e12);
  EXPECT_NEAR(workcfcharged.DENFR(8, 4, 6), fixed, 1e-9 * fixed);
}

// Ions and neutrals updated in parallel loops over species, rows and faces:
// the same state with one thread and with eight.
TEST_F(CombinedMomentum, SameResultWithOneAndEightThreads) {
  const auto run = [](int threads) {
    omp_set_num_threads(threads);
    mixture(1.0e-7);
    workjexi2.IVISC = 1;
    for (int j = 0; j <= kNz + 1; ++j)
      for (int i = 0; i <= kNr + 1; ++i)
        for (int k = 2; k <= kSpecies; ++k) workchemd2.VISCSP(i, j, k) = 0.3;
    for (int step = 0; step < 3; ++step) cpmupdate_nmupdate();
    omp_set_num_threads(1);
    Fluxes f = fluxes();
    for (int k = 1; k <= kSpecies; ++k)
      for (int j = 1; j <= kNz; ++j)
        for (int i = 1; i <= kNr; ++i) f.r.push_back(workchemd3.DEN(i, j, k));
    return f;
  };
  const Fluxes one = run(1);
  const Fluxes eight = run(8);
  EXPECT_EQ(one.r, eight.r);
  EXPECT_EQ(one.z, eight.z);
}

}  // namespace
}  // namespace duvo
