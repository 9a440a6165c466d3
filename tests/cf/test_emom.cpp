// The electron momentum equation: the momentum fluxes through the sides of
// the momentum cells and their derivatives, the Newton linearisation of the
// momentum set-up, and the coupled solve of fluxes, density and potential
// against the drift-diffusion limit of a collision-dominated plasma.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cf/emom.h"
#include "cf/potential.h"
#include "cf/potential_solve.h"
#include "cf/sparse_store.h"
#include "call_trace.h"
#include "emom_slot_meanings.h"
#include "chem/reaction_rates.h"
#include "state_registry.h"
#include "work_eimplicit.h"
#include "work_maxwell.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workkinrates.h"
#include "worktarsel.h"
#include "workservices.h"

namespace duvo {
namespace {

using Kind = EmomInputs::Kind;

// The face masks of the plasma nodes: a face is active when a plasma node
// lies on either side of it.
void set_face_masks(int ni, int nj) {
  const auto& p = workjexi1.IPLASMA;
  for (int j = 0; j <= nj; ++j)
    for (int i = 0; i <= ni; ++i) {
      workkini1.IFACER(i, j) = p(i, j) + p(i + 1, j) > 0 ? 1 : 0;
      workkini1.IFACEZ(i, j) = p(i, j) + p(i, j + 1) > 0 ? 1 : 0;
    }
}

// A plasma of nodes i = 1..5, j = 1..5 inside a wall ring (i or j = 0, 6),
// with positive fluxes (all velocities outward along +r and +z), densities
// that vary from node to node, and the face masks of the plasma.
struct MomentumPlasma : ::testing::Test {
  static double den(int i, int j) { return 1e9 * (1.0 + 0.1 * i + 0.05 * j); }
  void SetUp() override {
    reset_all_state();
    workservicesi1.IESPEC = 1;
    workjexi2.IXZ = 1;
    workjexi1.IRBINS = 6;
    workjexi1.IZBINS = 6;
    workjexd1.FAC_UPWIND = 1.0;
    for (int j = 0; j <= 7; ++j)
      for (int i = 0; i <= 7; ++i) workjexi1.IPLASMA(i, j) = (i >= 1 && i <= 5 && j >= 1 && j <= 5) ? 1 : 0;
    set_face_masks(6, 6);
    for (int j = 0; j <= 6; ++j)
      for (int i = 0; i <= 6; ++i) {
        workchemd3.DEN(i, j, 1) = workjexi1.IPLASMA(i, j) == 1 ? den(i, j) : 0.0;
        workfluidcircuit.FLUXR(i, j, 1) = 1e15 * (1.0 + 0.2 * i + 0.1 * j);
        workfluidcircuit.FLUXZ(i, j, 1) = 2e15 * (1.0 + 0.1 * i + 0.15 * j);
        work_emom.NEFLOOR(i, j) = 1e5;
      }
  }
  static double gr(int i, int j) { return workfluidcircuit.FLUXR(i, j, 1); }
  static double gz(int i, int j) { return workfluidcircuit.FLUXZ(i, j, 1); }
  static double n(int i, int j) { return workchemd3.DEN(i, j, 1); }
};

using EmomFunction = double (*)(const EmomInputs&, int, int);

// One derivative of one momentum-flux function at node (3, 3) and the value
// the donor-cell form (velocity > 0, so the lower value is transported) gives
// for it.
struct DerivativeCase {
  const char* what;
  EmomFunction f;
  Kind kind;
  int di, dj;
  std::function<double()> expected;
};

TEST_F(MomentumPlasma, FiniteDifferenceDerivativesMatchTheAnalyticOnes) {
  const int I = 3, J = 3;
  // Velocities of the ends: the mean flux of the two faces over the density
  // of the end's node; of the corners: the mean of the two face velocities,
  // each over the mean density of its node pair.
  const auto end_v = [](double a, double b, double d) { return 0.5 * (a + b) / d; };
  const auto pair_n = [](double a, double b) { return 0.5 * (a + b); };
  const double va = end_v(gr(I, J), gr(I + 1, J), n(I + 1, J));
  const double vb = end_v(gr(I - 1, J), gr(I, J), n(I, J));
  const double vcz = end_v(gz(I, J), gz(I, J + 1), n(I, J + 1));
  const double vdz = end_v(gz(I, J - 1), gz(I, J), n(I, J));
  const double d1 = pair_n(n(I, J), n(I + 1, J)), d2 = pair_n(n(I, J + 1), n(I + 1, J + 1));
  const double v_corner_az = 0.5 * (gr(I, J) / d1 + gr(I, J + 1) / d2);
  const double v_corner_dr = 0.5 * (gz(I, J - 1) / pair_n(n(I, J), n(I, J - 1)) +
                                    gz(I + 1, J - 1) / pair_n(n(I + 1, J), n(I + 1, J - 1)));
  const std::vector<DerivativeCase> cases = {
      {"afv_rmom / own flux", afv_rmom, Kind::FluxR, 0, 0, [&] { return va + gr(I, J) / (2 * n(I + 1, J)); }},
      {"afv_rmom / outer flux", afv_rmom, Kind::FluxR, 1, 0, [&] { return gr(I, J) / (2 * n(I + 1, J)); }},
      {"afv_rmom / outer density", afv_rmom, Kind::Density, 1, 0, [&] { return -gr(I, J) * va / n(I + 1, J); }},
      {"afv_rmom / own density (unused)", afv_rmom, Kind::Density, 0, 0, [] { return 0.0; }},
      {"bfv_rmom / own flux", bfv_rmom, Kind::FluxR, 0, 0, [&] { return gr(I - 1, J) / (2 * n(I, J)); }},
      {"bfv_rmom / inner flux", bfv_rmom, Kind::FluxR, -1, 0, [&] { return vb + gr(I - 1, J) / (2 * n(I, J)); }},
      {"cfv_zmom / upper flux", cfv_zmom, Kind::FluxZ, 0, 1, [&] { return gz(I, J) / (2 * n(I, J + 1)); }},
      {"cfv_zmom / upper density", cfv_zmom, Kind::Density, 0, 1, [&] { return -gz(I, J) * vcz / n(I, J + 1); }},
      {"dfv_zmom / lower flux", dfv_zmom, Kind::FluxZ, 0, -1, [&] { return vdz + gz(I, J - 1) / (2 * n(I, J)); }},
      {"afv_zmom / own flux", afv_zmom, Kind::FluxZ, 0, 0, [&] { return v_corner_az; }},
      {"afv_zmom / transverse flux", afv_zmom, Kind::FluxR, 0, 0, [&] { return gz(I, J) * 0.5 / d1; }},
      {"afv_zmom / density", afv_zmom, Kind::Density, 0, 0,
       [&] { return gz(I, J) * 0.5 * (-gr(I, J) / (d1 * d1)) * 0.5; }},
      {"bfv_zmom / inner flux", bfv_zmom, Kind::FluxZ, -1, 0,
       [&] {
         return 0.5 * (gr(I - 1, J) / pair_n(n(I, J), n(I - 1, J)) +
                       gr(I - 1, J + 1) / pair_n(n(I, J + 1), n(I - 1, J + 1))) *
                2.0 / (2.0 + 1e-5);
       }},
      {"cfv_rmom / upper flux (downstream)", cfv_rmom, Kind::FluxR, 0, 1, [] { return 0.0; }},
      {"dfv_rmom / lower flux", dfv_rmom, Kind::FluxR, 0, -1, [&] { return v_corner_dr; }},
  };
  const EmomInputs in{};
  for (const auto& c : cases) {
    const double x = c.kind == Kind::Density ? n(I + c.di, J + c.dj)
                     : c.kind == Kind::FluxR ? gr(I + c.di, J + c.dj)
                                             : gz(I + c.di, J + c.dj);
    EmomInputs up = in, down = in;
    for (auto* p : {&up, &down}) {
      p->kind = c.kind;
      p->pi = I + c.di;
      p->pj = J + c.dj;
    }
    up.delta = 1e-6 * x;
    down.delta = -1e-6 * x;
    const double fd = (c.f(up, I, J) - c.f(down, I, J)) / (2e-6 * x);
    const double want = c.expected();
    const double scale = std::abs(c.f(in, I, J) / x);
    EXPECT_NEAR(fd, want, 1e-6 * scale) << c.what;
  }
  // The perturbations were private: the shared arrays are as set.
  EXPECT_EQ(gr(I, J), 1e15 * (1.0 + 0.2 * I + 0.1 * J));
  EXPECT_EQ(n(I, J), den(I, J));
}

TEST_F(MomentumPlasma, SpeedCapUpwindBlendAndInactiveFaces) {
  const EmomInputs in{};
  // Outer end of the last radial cell (5, 3): the far face (6, 3) is
  // inactive, so the velocity is the own flux over the own node's density.
  const double g = gr(5, 3);
  EXPECT_DOUBLE_EQ(afv_rmom(in, 5, 3), g * (g / n(5, 3)));
  // A flux over the bare density floor moves faster than the cap: it is
  // transported at exactly 6e8 cm/s, with its sign.
  workchemd3.DEN(5, 3, 1) = 0.0;
  EXPECT_EQ(afv_rmom(in, 5, 3), g * 6.0e8);
  workfluidcircuit.FLUXR(5, 3, 1) = -g;
  EXPECT_EQ(afv_rmom(in, 5, 3), -6.0e8 * gr(6, 3));  // donor: the upper side's flux

  // The blend of donor cell and central value.
  const double v = 0.5 * (gz(3, 2) + gz(3, 3)) / n(3, 3);
  for (double fac : {1.0, 0.5, 0.0}) {
    workjexd1.FAC_UPWIND = fac;
    const EmomInputs f{};
    const double donor = v * gz(3, 2), central = v * 0.5 * (gz(3, 2) + gz(3, 3));
    EXPECT_NEAR(dfv_zmom(f, 3, 3), fac * donor + (1 - fac) * central, 1e-12 * donor) << fac;
  }

  // A corner whose two transverse faces are inactive has no velocity.
  for (int j = 0; j <= 6; ++j) workkini1.IFACEZ(2, j) = workkini1.IFACEZ(3, j) = 0;
  EXPECT_EQ(cfv_rmom(in, 2, 3), 0.0);
  EXPECT_EQ(dfv_rmom(in, 2, 3), 0.0);
  // One of them inactive: the velocity is the other face's alone.
  workkini1.IFACEZ(3, 2) = 1;
  const double vz = gz(3, 2) / (0.5 * (n(3, 3) + n(3, 2)));
  EXPECT_NEAR(dfv_rmom(in, 2, 3), vz * gr(2, 2), 1e-9 * vz * gr(2, 2));
}

// The momentum set-up's derivatives and density floor: only in a build that
// gives the electron-momentum store its mesh size.
struct MomentumSetup : MomentumPlasma {
  void SetUp() override {
    if (ISIZEPARAM13 != 1) GTEST_SKIP() << "electron-momentum store not sized in this build (ISIZEPARAM13 = 0)";
    MomentumPlasma::SetUp();
  }
};

TEST_F(MomentumSetup, DensityFloorOfTheBlock) {
  // (5, 5) made an isolated plasma node; (2, 3) keeps all eight neighbours
  // in plasma; (1, 1) has no electrons in its block.
  for (auto [a, b] : {std::pair{4, 4}, {4, 5}, {5, 4}}) {
    workjexi1.IPLASMA(a, b) = 0;
    workchemd3.DEN(a, b, 1) = 0.0;
  }
  for (int b = 0; b <= 2; ++b)
    for (int a = 0; a <= 2; ++a) workchemd3.DEN(a, b, 1) = 0.0;
  const auto block = [](int i, int j) {
    double s = 0.0;
    for (int b = j - 1; b <= j + 1; ++b)
      for (int a = i - 1; a <= i + 1; ++a) s += workchemd3.DEN(a, b, 1);
    return s;
  };
  jacobians_emom();
  EXPECT_DOUBLE_EQ(work_emom.NEFLOOR(2, 3), 0.1 * block(2, 3) / 9);
  EXPECT_DOUBLE_EQ(work_emom.NEFLOOR(5, 5), 0.1 * block(5, 5));
  EXPECT_EQ(work_emom.NEFLOOR(1, 1), 1e5);
}

TEST_F(MomentumSetup, JacobianSlotsHoldTheDerivativesOfTheirTerms) {
  const int I = 3, J = 3;
  // Floors far below the densities, so the velocities are as in the
  // analytic forms above.
  jacobians_emom();
  const auto& jac = work_emom.EMJAC;
  const auto near = [](double got, double want) { return std::abs(got - want) <= 1e-2 * std::abs(want); };
  const double va = 0.5 * (gr(I, J) + gr(I + 1, J)) / n(I + 1, J);
  EXPECT_PRED2(near, jac(I, J, 1, 1), va + gr(I, J) / (2 * n(I + 1, J)));     // term 1, own flux
  EXPECT_PRED2(near, jac(I, J, 2, 1), gr(I, J) / (2 * n(I + 1, J)));          // term 1, outer flux
  EXPECT_PRED2(near, jac(I, J, 3, 1), -gr(I, J) * va / n(I + 1, J));          // term 1, outer density
  const double vb = 0.5 * (gr(I - 1, J) + gr(I, J)) / n(I, J);
  EXPECT_PRED2(near, jac(I, J, 2, 2), vb + gr(I - 1, J) / (2 * n(I, J)));     // term 3, inner flux
  const double vcz = 0.5 * (gz(I, J) + gz(I, J + 1)) / n(I, J + 1);
  EXPECT_PRED2(near, jac(I, J, 5, 3), vcz + gz(I, J) / (2 * n(I, J + 1)));    // term 6, own flux
  EXPECT_PRED2(near, jac(I, J, 7, 3), -gz(I, J) * vcz / n(I, J + 1));         // term 6, upper density
  const double d1 = 0.5 * (n(I, J) + n(I + 1, J)), d2 = 0.5 * (n(I, J + 1) + n(I + 1, J + 1));
  EXPECT_PRED2(near, jac(I, J, 4, 1), 0.5 * (gr(I, J) / d1 + gr(I, J + 1) / d2));  // term 2, own flux
  // The shared arrays are untouched by the perturbations.
  EXPECT_EQ(gr(I, J), 1e15 * (1.0 + 0.2 * I + 0.1 * J));
  EXPECT_EQ(n(I + 1, J), den(I + 1, J));

  // A face without flux has no slots of its cell; on the axis of a cylinder
  // the inner-side slots are not formed.
  workfluidcircuit.FLUXR(2, 2, 1) = 0.0;
  workjexi2.IXZ = 0;
  jacobians_emom();
  for (int l = 1; l <= 4; ++l) {
    const int radial_k = l <= 2 ? 3 : 4;
    for (int k = 1; k <= radial_k; ++k) EXPECT_EQ(jac(2, 2, k, l), 0.0) << k << " " << l;
  }
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(jac(1, 3, k, 2), 0.0) << k;
  EXPECT_NE(jac(1, 3, 1, 1), 0.0);
}

// Every slot of the derivative store against a central difference of its
// term: with a half-upwind blend every flux beside a side matters, so a slot
// that names the wrong input shows.
TEST_F(MomentumSetup, EverySlotIsTheDerivativeOfItsTermByItsInput) {
  workjexd1.FAC_UPWIND = 0.5;
  jacobians_emom();
  const int I = 3, J = 3;
  const EmomInputs in{};
  for (const test::EmomSlotMeaning& s : test::kEmomSlotMeanings) {
    const int term = s.term();
    const int a = I + s.di, b = J + s.dj;
    const double x = s.kind == Kind::Density ? n(a, b) : s.kind == Kind::FluxR ? gr(a, b) : gz(a, b);
    EmomInputs up = in, down = in;
    for (auto* p : {&up, &down}) {
      p->kind = s.kind;
      p->pi = a;
      p->pj = b;
    }
    up.delta = 1e-6 * x;
    down.delta = -1e-6 * x;
    const double fd = (emom_term(up, term, I, J) - emom_term(down, term, I, J)) / (2e-6 * x);
    ASSERT_NE(fd, 0.0) << "K" << s.K << " L" << s.L;
    EXPECT_NEAR(work_emom.EMJAC(I, J, s.K, s.L), fd, 1e-2 * std::abs(fd)) << "K" << s.K << " L" << s.L;
  }
}

// The derivatives, written out by hand, against central differences of the
// terms at every node of a plasma whose fluxes turn from face to face (both
// upwind sides in use), with a face whose velocity is past the speed cap,
// two nodes whose densities lie below their floors, cell ends whose far face
// is inactive, for donor-cell, blended and central forms. Slots not formed
// stay 0.
void set_turning_fluxes() {
  for (int j = 0; j <= 6; ++j)
    for (int i = 0; i <= 6; ++i) {
      workfluidcircuit.FLUXR(i, j, 1) = 1e15 * std::sin(1.3 * i + 0.7 * j + 0.2);
      workfluidcircuit.FLUXZ(i, j, 1) = 2e15 * std::cos(0.9 * i - 1.1 * j + 0.1);
    }
  workfluidcircuit.FLUXR(4, 2, 1) = 5e18;                    // 2.5e9 cm/s at the outer end: capped
  workchemd3.DEN(2, 4, 1) = workchemd3.DEN(3, 4, 1) = 1e3;  // on the floor, alone and as a pair
}

TEST_F(MomentumSetup, DerivativesAgreeWithCentralDifferencesOfTheTerms) {
  set_turning_fluxes();
  int formed = 0, capped = 0, floored = 0, far_inactive = 0;
  for (const double fac : {1.0, 0.5, 0.0}) {
    workjexd1.FAC_UPWIND = fac;
    jacobians_emom();
    const EmomInputs in{};
    for (int J = 1; J <= 6; ++J)
      for (int I = 1; I <= 6; ++I)
        for (const EmomSlot& s : kEmomSlots) {
          const bool radial = s.term % 2 == 1;
          const bool cell = radial ? in.fr(I, J) == 1 && in.gr(I, J) != 0.0 : in.fz(I, J) == 1 && in.gz(I, J) != 0.0;
          const bool own = s.di == 0 && s.dj == 0 && s.kind != Kind::Density;
          const double got = work_emom.EMJAC(I, J, s.K, s.L);
          if (!cell || !(own || emom_slot_exists(in, s, I, J))) {
            EXPECT_EQ(got, 0.0) << I << "," << J << " K" << s.K << " L" << s.L;
            continue;
          }
          ++formed;
          const double x = emom_slot_value(in, s, I, J);
          EmomInputs up = in, down = in;
          for (auto* p : {&up, &down}) {
            p->kind = s.kind;
            p->pi = I + s.di;
            p->pj = J + s.dj;
          }
          // Steps and scale relative to the input, an input no smaller than
          // the density floor or the fixture's flux amplitude.
          const double least = s.kind == Kind::Density ? work_emom.NEFLOOR(I + s.di, J + s.dj) : 1e15;
          const double h = 1e-7 * std::max(std::abs(x), least);
          up.delta = h;
          down.delta = -h;
          const double fd = (emom_term(up, s.term, I, J) - emom_term(down, s.term, I, J)) / (2 * h);
          const double scale = std::max(std::abs(fd), std::abs(work_emom.EMFLUX(I, J, s.term)) / std::max(std::abs(x), least));
          EXPECT_NEAR(got, fd, 1e-5 * scale) << "fac " << fac << " node " << I << "," << J << " K" << s.K << " L" << s.L;
          if (I == 4 && J == 2 && s.term == 1) ++capped;
          if (s.kind == Kind::Density && (J + s.dj) == 4 && (I + s.di == 2 || I + s.di == 3)) ++floored;
          if ((s.term == 1 && I == 5) || (s.term == 6 && J == 5)) ++far_inactive;
        }
  }
  // The fixture reaches the special cases it is meant to.
  EXPECT_GT(formed, 3 * 300);
  EXPECT_GT(capped, 0);
  EXPECT_GT(floored, 0);
  EXPECT_GT(far_inactive, 0);
}

// The set-up reads each node's inputs once, from a copy of its 3x3 block:
// the terms and derivatives it stores are those of the shared arrays to the
// last bit, at every node and for every term and slot (turning fluxes, a
// capped face, floored densities, faces without plasma beyond, the axis of
// a cylinder), and the copy of any block gives the same as the arrays.
std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

TEST_F(MomentumSetup, BlockCopyGivesTheTermsOfTheSharedArraysExactly) {
  set_turning_fluxes();
  workfluidcircuit.FLUXZ(2, 5, 1) = 0.0;  // a face without flux: no slots
  // Left from an earlier step: every slot not formed now must hold 0.
  for (int l = 1; l <= 4; ++l)
    for (int k = 1; k <= 7; ++k)
      for (int j = 1; j <= 6; ++j)
        for (int i = 1; i <= 6; ++i) work_emom.EMJAC(i, j, k, l) = 7.0;
  for (const int ixz : {1, 0})
    for (const double fac : {1.0, 0.5}) {
      workjexi2.IXZ = ixz;
      workjexd1.FAC_UPWIND = fac;
      jacobians_emom();
      const EmomInputs in{};
      for (int J = 1; J <= 6; ++J)
        for (int I = 1; I <= 6; ++I) {
          const EmomBlock block(in, I, J);
          for (int t = 1; t <= 8; ++t) {
            const std::string at = "ixz " + std::to_string(ixz) + " fac " + std::to_string(fac) + " node " +
                                   std::to_string(I) + "," + std::to_string(J) + " term " + std::to_string(t);
            // Bit patterns: beyond the plasma a term of an inactive face is
            // not a number times its zero flag.
            const EmomTermDerivs plain = emom_term_derivs(in, t, I, J), copied = emom_term_derivs(block, t, I, J);
            EXPECT_EQ(bits(copied.value), bits(plain.value)) << at;
            for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(bits(copied.d[k]), bits(plain.d[k])) << at << " d" << k;
            const bool active = (t % 2 == 1 ? in.fr(I, J) : in.fz(I, J)) != 0;
            EXPECT_EQ(bits(work_emom.EMFLUX(I, J, t)), bits(active ? plain.value : 0.0)) << at;
            const bool cell = emom_cell_has_slots(in, t % 2 == 1, I, J);
            EXPECT_EQ(emom_cell_has_slots(block, t % 2 == 1, I, J), cell) << at;
            const auto [first, count] = kEmomTermSlots[static_cast<std::size_t>(t - 1)];
            for (int k = 0; k < count; ++k) {
              const EmomSlot& s = kEmomSlots[static_cast<std::size_t>(first + k)];
              EXPECT_EQ(emom_slot_value(block, s, I, J), emom_slot_value(in, s, I, J)) << at << " slot " << k;
              EXPECT_EQ(emom_slot_exists(block, s, I, J), emom_slot_exists(in, s, I, J)) << at << " slot " << k;
              const bool own = s.di == 0 && s.dj == 0 && s.kind != Kind::Density;
              const bool formed = cell && !(ixz == 0 && I == 1 && s.L == 2) && (own || emom_slot_exists(in, s, I, J));
              EXPECT_EQ(bits(work_emom.EMJAC(I, J, s.K, s.L)), bits(formed ? plain.d[static_cast<std::size_t>(k)] : 0.0))
                  << at << " slot " << k;
            }
          }
        }
    }
}

// The forces on the electron flux other than the field: drag on the gas and
// on the ions, and the Lorentz force of a static magnetic field. Electrons
// (1), argon atoms (2) and argon ions (3) at uniform densities, uniform
// electron fluxes; each force is the change it makes to the right-hand
// sides of the flux equations at the interior node (3, 3).
struct MomentumForces : MomentumSetup {
  static constexpr double G = 1e16, NE = 1e10, NU = 3e8, DT = 1e-10;
  // Electron and argon masses (u): CODATA 2018 and the IUPAC standard
  // atomic weight.
  static constexpr double ME = 5.48579909065e-4, MAR = 39.948;
  // e/m_e (C/kg), CODATA 2018; a gauss is 1e-4 T.
  static constexpr double E_OVER_M = 1.75882001076e11;
  static double gyro(double gauss) { return E_OVER_M * gauss * 1e-4; }

  void SetUp() override {
    MomentumSetup::SetUp();
    if (IsSkipped()) return;
    workjexi4.ISNUM = 3;
    workjexi1.ICHARGE(1) = -1;
    workjexi1.ICHARGE(2) = 0;
    workjexi1.ICHARGE(3) = 1;
    workjexr6.SPMASS(1) = static_cast<float>(ME);
    workjexr6.SPMASS(2) = workjexr6.SPMASS(3) = static_cast<float>(MAR);
    workkind3.DTSTEP = DT;
    workjexr2.DZ = 0.1f;
    for (int i = -5; i <= IMESHRDIM + 5; ++i) workjexr2.DRC(i) = 0.1f;
    for (int j = -6; j <= IMESHZDIM + 5; ++j) workjexr2.DZC(j) = 0.1f;
    for (int i = 0; i <= 7; ++i) workkin2.RFACP(i) = workkin2.RFACM(i) = workkin2.RFFACP(i) = workkin2.RFFACM(i) = 10.0f;
    for (int j = 0; j <= 7; ++j)
      for (int i = 0; i <= 7; ++i) {
        const bool plasma = workjexi1.IPLASMA(i, j) == 1;
        workchemd3.DEN(i, j, 1) = plasma ? NE : 0.0;
        workchemd3.DEN(i, j, 2) = 1e15;
        workchemd3.DEN(i, j, 3) = plasma ? NE : 0.0;
        workfluidcircuit.FLUXR(i, j, 1) = G;
        workfluidcircuit.FLUXZ(i, j, 1) = 0.0;
        workglobal.TEKIN(i, j) = 2.0f;
        auto& k1 = workkind1;
        k1.DIVW_IP(i, j) = k1.DIVW_IM(i, j) = k1.DIVW_JP(i, j) = k1.DIVW_JM(i, j) = 10.0;
      }
  }
  // Right-hand sides of the radial and axial flux equations at (3, 3).
  static std::pair<double, double> rhs() {
    eimplicit_emom();
    return {work_emom.EMRHSR(3, 3), work_emom.EMRHSZ(3, 3)};
  }
  static void set_rates(float gas, float ions) {
    for (int j = 0; j <= IMESHZDIM; ++j)
      for (int i = 0; i <= IMESHRDIM; ++i) {
        workglobal.COLFKIN(i, j) = gas;
        workkinrates.COLEI(i, j) = ions;
      }
  }
};

// At the outer edge of the mesh the corner terms of the (inactive) last
// radial faces would divide by pair densities beyond the mesh, which have
// no floor: those terms are 0, and every right-hand side is finite.
TEST_F(MomentumForces, InactiveFacesAtTheMeshEdgeHaveNoTermsAndFiniteRightHandSides) {
  workjexi2.ITER = 5;
  workjexi2.NMOM = 9;
  set_rates(static_cast<float>(NU), 0.0f);
  for (int j = 0; j <= 7; ++j) work_emom.NEFLOOR(7, j) = 0.0;
  rhs();
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) {
      EXPECT_TRUE(std::isfinite(work_emom.EMRHSR(i, j))) << i << "," << j;
      EXPECT_TRUE(std::isfinite(work_emom.EMRHSZ(i, j))) << i << "," << j;
      for (int t = 1; t <= 8; ++t)
        if ((t % 2 == 1 ? workkini1.IFACER(i, j) : workkini1.IFACEZ(i, j)) == 0) {
          EXPECT_EQ(work_emom.EMFLUX(i, j, t), 0.0) << i << "," << j << " term " << t;
        }
    }
}

// The drag is proportional to the electrons' velocity relative to the heavy
// species: the full friction against a group at rest (times the reduced
// mass factor M/(m_e + M)), none against a group that moves with them.
TEST_F(MomentumForces, DragActsOnTheVelocityRelativeToTheHeavySpecies) {
  struct Case {
    const char* what;
    int species;     // the heavy group: 2 the gas, 3 the ions
    bool comoving;   // the group moves at the electrons' velocity
  };
  const Case cases[] = {{"gas at rest", 2, false}, {"moving gas", 2, true},
                        {"ions at rest", 3, false}, {"moving ions", 3, true}};
  const double at_rest = DT * NU * G;
  const double reduced = MAR / (ME + MAR);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    workjexi2.ITER = 5;
    workjexi2.NMOM = c.species == 2 ? 3 : 0;  // the gas drag with the neutral momentum equation on
    for (int j = 0; j <= 7; ++j)
      for (int i = 0; i <= 7; ++i) {
        const double n = workchemd3.DEN(i, j, c.species);
        workfluidcircuit.FLUXR(i, j, 2) = workfluidcircuit.FLUXR(i, j, 3) = 0.0;
        workfluidcircuit.FLUXR(i, j, c.species) = c.comoving ? n * G / NE : 0.0;
      }
    set_rates(0.0f, 0.0f);
    const auto none = rhs();
    if (c.species == 2)
      set_rates(static_cast<float>(NU), 0.0f);
    else
      set_rates(0.0f, static_cast<float>(NU));
    const auto drag = rhs();
    const double got = none.first - drag.first;
    if (c.comoving)
      EXPECT_NEAR(got, 0.0, 1e-9 * at_rest);
    else
      EXPECT_NEAR(got, at_rest * reduced, 1e-6 * at_rest);
    EXPECT_EQ(none.second, drag.second) << "no axial flux, no axial drag";
  }
  // Before the neutral momentum equation starts, the gas is at rest and the
  // friction is the full collision frequency times the flux.
  workjexi2.NMOM = 9;
  set_rates(0.0f, 0.0f);
  const auto none = rhs();
  set_rates(static_cast<float>(NU), 0.0f);
  EXPECT_NEAR(none.first - rhs().first, at_rest, 1e-6 * at_rest);
}

// The drag on the ions runs at the electron-ion collision frequency that the
// rates leave: ratesub first, then the momentum equation. That frequency is
// the plasma formulary's nu_ei = 2.91e-6 n lnL Te^-3/2 (cm^-3, eV; NRL Plasma
// Formulary, 2019, p. 28) with Lambda = 12 pi n lambda_D^3.
TEST_F(MomentumForces, IonDragRunsAtTheCoulombFrequencyOfTheRates) {
  constexpr double kEps0 = 8.8541878128e-12, kCharge = 1.602176634e-19, kPi = 3.14159265358979;
  constexpr double TE = 2.0;
  workjexi2.ITER = 5;
  workjexi2.NMOM = 9;
  workservicesi1.IESPEC = 1;
  workjexc1.SPNAME(1) = "E";
  workjexc1.SPNAME(2) = "AR";
  workjexc1.SPNAME(3) = "AR^";
  for (int j = 0; j <= 7; ++j)
    for (int i = 0; i <= 7; ++i) workfluidcircuit.FLUXR(i, j, 2) = workfluidcircuit.FLUXR(i, j, 3) = 0.0;
  set_rates(0.0f, 0.0f);
  ratesub();
  const double n_si = NE * 1e6;
  const double lambda_d = std::sqrt(kEps0 * TE / (n_si * kCharge));
  const double nu = 2.91e-6 * NE * std::log(12.0 * kPi * n_si * lambda_d * lambda_d * lambda_d) * std::pow(TE, -1.5);
  ASSERT_NEAR(workkinrates.COLEI(3, 3), nu, 0.01 * nu);
  ASSERT_NEAR(workkinrates.COLEI(4, 3), nu, 0.01 * nu);
  const auto drag = rhs();
  // The same step without the Coulomb collisions.
  const NodeArray<float> coulomb = workkinrates.COLEI;
  workkinrates.COLEI.fill(0.0f);
  const auto none = rhs();
  workkinrates.COLEI = coulomb;
  const double expected = DT * nu * G * MAR / (ME + MAR);
  EXPECT_NEAR(none.first - drag.first, expected, 0.01 * expected);
}

// An axial field Bz turns a radial flux into the azimuthal direction at the
// cyclotron frequency, and pushes an azimuthal flux radially; an azimuthal
// field couples the radial and axial fluxes. Each rate is checked against
// the published e/m_e.
TEST_F(MomentumForces, StaticFieldTurnsTheFluxAtTheCyclotronFrequency) {
  constexpr double B = 100.0;  // gauss
  workjexi2.IBFIELD = 1;
  workjexi2.ITER = 5;
  workjexi2.IEMOM = 2;
  set_rates(0.0f, 0.0f);
  const auto field = [](float br, float bz, float bt) {
    for (int j = 1; j <= 8; ++j)
      for (int i = 1; i <= 8; ++i) {
        worktarselr1.BRS(i, j) = br;
        worktarselr1.BZS(i, j) = bz;
        workjexr2.BT(i, j) = bt;
      }
  };
  const double w = gyro(B);
  const double tol = 2e-3;  // the program's e/m is 0.14 % below CODATA's

  // A radial flux in an axial field: (Gamma x B)_theta = -Gamma_r Bz, so the
  // electrons gain +omega_c dt Gamma_r of azimuthal flux in one step.
  field(0.0f, static_cast<float>(B), 0.0f);
  workkind3.GTHETA_OLD.fill(0.0);
  rhs();
  EXPECT_NEAR(workkind3.GTHETA(3, 3), w * DT * G, tol * w * DT * G);
  EXPECT_EQ(workkind3.GTHETA_OLD(3, 3), workkind3.GTHETA(3, 3)) << "carried to the next step";
  EXPECT_EQ(workkind3.GTHETA(0, 3), 0.0);

  // An azimuthal flux in an axial field is pushed inward: -omega_c dt
  // Gamma_theta on the radial flux equation.
  for (int j = 0; j <= 7; ++j)
    for (int i = 0; i <= 7; ++i) workfluidcircuit.FLUXR(i, j, 1) = 0.0;
  const double gt = 5e15;
  const auto azimuthal = [&] {
    for (int j = 0; j <= 7; ++j)
      for (int i = 0; i <= 7; ++i) workkind3.GTHETA_OLD(i, j) = workjexi1.IPLASMA(i, j) == 1 ? gt : 0.0;
  };
  field(0.0f, 0.0f, 0.0f);
  azimuthal();
  const auto free = rhs();
  EXPECT_EQ(workkind3.GTHETA(3, 3), gt) << "no force, no friction, no gradient: the flux stays";
  field(0.0f, static_cast<float>(B), 0.0f);
  azimuthal();
  const auto turned = rhs();
  EXPECT_NEAR(turned.first - free.first, -w * DT * gt, tol * w * DT * gt);
  EXPECT_NEAR(turned.second, free.second, 1e-9 * w * DT * gt);

  // An azimuthal field: (Gamma x B)_z = Gamma_r Btheta and
  // (Gamma x B)_r = -Gamma_z Btheta.
  workkind3.GTHETA_OLD.fill(0.0);
  for (int j = 0; j <= 7; ++j)
    for (int i = 0; i <= 7; ++i) workfluidcircuit.FLUXR(i, j, 1) = G;
  field(0.0f, 0.0f, 0.0f);
  const auto plain = rhs();
  field(0.0f, 0.0f, static_cast<float>(B));
  const auto theta = rhs();
  EXPECT_NEAR(theta.second - plain.second, -w * DT * G, tol * w * DT * G);
  for (int j = 0; j <= 7; ++j)
    for (int i = 0; i <= 7; ++i) {
      workfluidcircuit.FLUXR(i, j, 1) = 0.0;
      workfluidcircuit.FLUXZ(i, j, 1) = G;
    }
  field(0.0f, 0.0f, 0.0f);
  const auto plain_z = rhs();
  field(0.0f, 0.0f, static_cast<float>(B));
  const auto theta_z = rhs();
  EXPECT_NEAR(theta_z.first - plain_z.first, w * DT * G, tol * w * DT * G);
}

// With the full-wave fields on, the force on the electrons is that of the
// full-wave potential: the same as the face fields of an equal potential.
TEST_F(MomentumForces, FullWavePotentialPushesLikeTheSameFaceFields) {
  const auto phi = [](int i, int j) { return 2.0 * i * i - 3.0 * j + 0.5 * i * j; };
  const auto set_fields = [&](bool on) {
    for (int j = 0; j <= 7; ++j)
      for (int i = 0; i <= 7; ++i) {
        work_maxwelldp1.PHI_MW(i, j) = phi(i, j);
        workpotential.EFR(i, j) = on ? -(phi(i + 1, j) - phi(i, j)) / 0.1 : 0.0;
        workpotential.EFZ(i, j) = on ? -(phi(i, j + 1) - phi(i, j)) / 0.1 : 0.0;
      }
  };
  set_fields(false);
  const auto none = rhs();  // electrostatic, no field
  set_fields(true);
  const auto electrostatic = rhs();
  workkini1.IMAXWELL_ON = 1;
  set_fields(false);  // only the full-wave potential
  const auto full_wave = rhs();
  EXPECT_NE(electrostatic.first, none.first);
  EXPECT_NE(electrostatic.second, none.second);
  EXPECT_NEAR(full_wave.first, electrostatic.first, 1e-6 * std::abs(electrostatic.first - none.first));
  EXPECT_NEAR(full_wave.second, electrostatic.second, 1e-6 * std::abs(electrostatic.second - none.second));
}

// The azimuthal flux: cleared when the field starts with the momentum
// equation, decayed by friction, zero on the axis of a cylinder.
TEST_F(MomentumForces, AzimuthalFluxStartDecayAndAxis) {
  workjexi2.IBFIELD = 1;
  workjexi2.IEMOM = 4;
  for (int j = 0; j <= 7; ++j)
    for (int i = 0; i <= 7; ++i) workfluidcircuit.FLUXR(i, j, 1) = 0.0;
  const double gt = 5e15;
  const auto azimuthal = [&] {
    for (int j = 0; j <= 7; ++j)
      for (int i = 0; i <= 7; ++i) workkind3.GTHETA_OLD(i, j) = gt;
  };
  // First step of the first iteration of the momentum equation: no flux
  // left from before. Later in that call it is kept.
  set_rates(0.0f, 0.0f);
  workjexi2.ITER = 4;
  azimuthal();
  rhs();
  EXPECT_EQ(workkind3.GTHETA(3, 3), 0.0);
  azimuthal();
  workkind3.TCALL = 3 * DT;
  rhs();
  EXPECT_EQ(workkind3.GTHETA(3, 3), gt);
  // Friction: one explicit step of d(Gamma)/dt = -nu Gamma.
  workjexi2.ITER = 5;
  set_rates(static_cast<float>(NU), 0.0f);
  azimuthal();
  rhs();
  EXPECT_NEAR(workkind3.GTHETA(3, 3), gt * (1.0 - static_cast<double>(static_cast<float>(NU)) * DT), 1e-12 * gt);
  // The axis of a cylinder.
  workjexi2.IXZ = 0;
  azimuthal();
  rhs();
  for (int j = 1; j <= 6; ++j) EXPECT_EQ(workkind3.GTHETA(1, j), 0.0) << j;
}

// A slab of plasma between two held electrodes (Cartesian, columns
// i = 1..3, rows j = 2..nz-1 plasma; the rows j = 1 and nz are walls held at
// 0 V and VB), fixed ions, electrons at 3 eV with a momentum-transfer
// frequency NU. The potential box ends at the last plasma column, so the
// radial faces there lead out of the box.
struct CollisionalSlab : ::testing::Test {
  static constexpr int nr = 3, nz = 10;
  static constexpr double h = 0.1, NU = 1e11, TE = 3.0;
  double vb = 10.0;
  std::vector<double> ions;

  static double profile(int j) { return 1e9 * (0.2 + std::sin(M_PI * (j - 1) / (nz - 1))); }

  void SetUp() override {
    if (ISIZEPARAM13 != 1) GTEST_SKIP() << "electron-momentum store not sized in this build (ISIZEPARAM13 = 0)";
    reset_all_state();
    auto& i1 = workjexi1;
    auto& i2 = workjexi2;
    i1.IRBINS = nr;
    i1.IZBINS = nz;
    i2.IRMIN = 1, i2.IRMAX = nr, i2.IZMIN = 1, i2.IZMAX = nz;
    workservicesi1.IESPEC = 1;
    i2.IXZ = 1;
    i2.ITER = 5;
    i1.ICHARGE(1) = -1;
    workjexd1.FAC_UPWIND = 1.0;
    workjexd2.XDENMINE = 1000.0;
    workjexi4.IPOISSON_SPARSE_TYPE = 2;
    workjexd2.DSLUCS_TOL = 1e-12;
    workkind3.DTSTEP = 0.5 / NU;
    workkind2.DTKIN = 1000 * workkind3.DTSTEP;  // the span of the fluid call
    workjexr2.DZ = static_cast<float>(h);
    for (int i = -5; i <= IMESHRDIM + 5; ++i) workjexr2.DRC(i) = static_cast<float>(h);
    for (int j = -6; j <= IMESHZDIM + 5; ++j) workjexr2.DZC(j) = static_cast<float>(h);
    for (int i = 0; i <= nr + 1; ++i)
      workkin2.RFACP(i) = workkin2.RFACM(i) = workkin2.RFFACP(i) = workkin2.RFFACM(i) = static_cast<float>(1 / h);
    ions.assign(nz + 2, 0.0);
    for (int j = 0; j <= nz + 1; ++j)
      for (int i = 0; i <= nr + 1; ++i) {
        const bool plasma = i >= 1 && i <= nr && j >= 2 && j <= nz - 1;
        workjexi1.IPLASMA(i, j) = plasma ? 1 : 0;
        workchemd3.DEN(i, j, 1) = plasma ? profile(j) : 0.0;
        if (plasma) ions[j] = profile(j);
        workglobal.TEKIN(i, j) = static_cast<float>(TE);
        workglobal.COLFKIN(i, j) = static_cast<float>(NU);
        auto& k1 = workkind1;
        k1.DIVW_IP(i, j) = k1.DIVW_IM(i, j) = k1.DIVW_JP(i, j) = k1.DIVW_JM(i, j) = 1 / h;
      }
    set_face_masks(nr, nz);
    set_potential_equation();
  }

  // The potential equation the set-up leaves for the coupled solve: the
  // unnormalised permittivity coefficients (a zero-field edge at i = 1 and
  // i = nr) and the ion charge as the source; the walls held.
  void set_potential_equation() {
    auto& k2 = workkind2;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        k2.CPHI_IP(i, j) = i < nr ? 1 / (h * h) : 0.0;
        k2.CPHI_IM(i, j) = i > 1 ? 1 / (h * h) : 0.0;
        k2.CPHI_JP(i, j) = k2.CPHI_JM(i, j) = 1 / (h * h);
        k2.SORSRC(i, j) = 1.8079094843415078e-06 * ions[j];
        workglobal.ISTENCIL(i, j) = (j == 1 || j == nz) ? 0 : 1;
        k2.PHI(i, j) = vb * (j - 1) / (nz - 1);
      }
    compute_tarsels();
  }

  void step() {
    eimplicit_emom();
    int ifail = 0;
    emom_es_sparse(ifail, 1, 1);
    ASSERT_EQ(ifail, 0);
  }

  static double electrons() {
    double s = 0.0;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) s += workchemd3.DEN(i, j, 1) * h * h;
    return s;
  }
};

TEST_F(CollisionalSlab, MatchesDriftDiffusion) {
  for (int s = 0; s < 30; ++s) step();
  // Drift-diffusion flux of the final state: mobility e/(m nu), diffusion
  // coefficient mobility times Te, on every axial face between two plasma
  // nodes.
  const double mu = 1.7563e15 / static_cast<double>(static_cast<float>(NU));
  const double te = static_cast<double>(static_cast<float>(TE));
  for (int j = 2; j <= nz - 2; ++j) {
    const double n0 = workchemd3.DEN(2, j, 1), n1 = workchemd3.DEN(2, j + 1, 1);
    const double e = -(workkind2.PHI(2, j + 1) - workkind2.PHI(2, j)) / h;
    const double dd = -mu * (0.5 * (n0 + n1) * e + te * (n1 - n0) / h);
    const double got = workfluidcircuit.FLUXZ(2, j, 1);
    EXPECT_NEAR(got, dd, 0.01 * std::abs(dd)) << "face " << j;
  }
  // The radial faces leading out of the potential box carry exactly nothing.
  for (int j = 2; j <= nz - 1; ++j) EXPECT_EQ(workfluidcircuit.FLUXR(nr, j, 1), 0.0);
  // The held electrodes keep their potential; the walls have no electrons.
  EXPECT_EQ(workkind2.PHI(2, 1), 0.0);
  EXPECT_DOUBLE_EQ(workkind2.PHI(2, nz), vb);
  EXPECT_EQ(workchemd3.DEN(2, 1, 1), 0.0);
}

TEST_F(CollisionalSlab, StepConservesElectronsAndStartsFromZeroPotential) {
  // Both electrodes at 0 V and a zero potential everywhere at the start (its
  // mean, the potential scale, is 0).
  vb = 0.0;
  set_potential_equation();
  const double before = electrons();
  step();
  // What left the slab went through the two electrode faces of each column.
  double out = 0.0;
  for (int i = 1; i <= nr; ++i) out += (workfluidcircuit.FLUXZ(i, nz - 1, 1) - workfluidcircuit.FLUXZ(i, 1, 1)) * h;
  const double dt = workkind3.DTSTEP;
  EXPECT_GT(out, 0.0);
  EXPECT_NEAR(electrons(), before - dt * out, 1e-9 * before);
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      ASSERT_TRUE(std::isfinite(workkind2.PHI(i, j))) << i << " " << j;
      ASSERT_TRUE(std::isfinite(workfluidcircuit.FLUXZ(i, j, 1))) << i << " " << j;
    }
}

TEST_F(CollisionalSlab, ElectronsReachingADielectricChargeItInTheSameStep) {
  // The bottom row is a dielectric surface (its potential solved, grounded
  // below the box) instead of a held electrode; the electrons that reach it
  // during the step stay there as surface charge.
  vb = 0.0;
  set_potential_equation();
  for (int i = 1; i <= nr; ++i) {
    workglobal.ISTENCIL(i, 1) = 1;
    work_eimpliciti.IWALLE(i, 1) = 1;
  }
  std::vector<double> source;
  for (int i = 1; i <= nr; ++i) source.push_back(workkind2.SORSRC(i, 1));
  step();
  const auto& k2 = workkind2;
  const double dt = workkind3.DTSTEP;
  for (int i = 1; i <= nr; ++i) {
    const double g = workfluidcircuit.FLUXZ(i, 1, 1);
    ASSERT_LT(g, 0.0) << "electrons reach the surface at column " << i;
    // Gauss's law at the surface node: the discrete divergence of the
    // field of the written potential (0 V below the box) equals the
    // charge there, the electrons deposited over the step.
    const double v = k2.PHI(i, 1);
    const double div = k2.CPHI_IP(i, 1) * (v - (i < nr ? k2.PHI(i + 1, 1) : 0.0)) +
                       k2.CPHI_IM(i, 1) * (v - (i > 1 ? k2.PHI(i - 1, 1) : 0.0)) +
                       k2.CPHI_JP(i, 1) * (v - k2.PHI(i, 2)) + k2.CPHI_JM(i, 1) * v;
    const double deposited = dt * workkind1.DIVW_JP(i, 1) * -g;
    const double charge = source[static_cast<std::size_t>(i - 1)] - 1.8079094843415078e-06 * deposited;
    EXPECT_NEAR(div, charge, 1e-6 * std::abs(charge)) << "column " << i;
  }
}

// A solver that never converges within its iteration limit.
int solver_calls = 0;
void never_converges(int itmax, int& iter, int& ierr) {
  ++solver_calls;
  iter = itmax;
  ierr = 2;
}

// While the pattern of the coupled system stays, its values are written
// into the places of the kept pattern: the same system as an assembly from
// scratch. A cell that changes the pattern (a dielectric surface taking the
// electrons that reach it) makes the system assembled afresh.
TEST_F(CollisionalSlab, KeptPatternGivesTheSystemOfAFreshAssembly) {
  step();
  // Assembled only: the solver fails with a retry left, so nothing is
  // written back and every assembly below sees the same state.
  set_emom_solve_double(never_converges);
  const auto assembled = [] {
    eimplicit_emom();
    int ifail = 0;
    emom_es_sparse(ifail, 1, 5);
    EXPECT_EQ(ifail, 1);
    return emom_system();
  };
  const auto bottom_row = [](int on) {
    for (int i = 1; i <= nr; ++i) {
      workglobal.ISTENCIL(i, 1) = on;
      work_eimpliciti.IWALLE(i, 1) = on;
    }
  };
  const long kept_before = emom_assemblies_on_kept_pattern();
  const SparseStore kept = assembled();
  EXPECT_EQ(emom_assemblies_on_kept_pattern(), kept_before + 1);
  bottom_row(1);
  const SparseStore surface = assembled();
  bottom_row(0);
  const SparseStore fresh = assembled();
  EXPECT_EQ(emom_assemblies_on_kept_pattern(), kept_before + 1);

  // The surface rows are solved and take the electron fluxes of the faces
  // above them: more entries than the held electrodes' identity rows.
  EXPECT_EQ(surface.b.size(), kept.b.size());
  EXPECT_GT(surface.a.size(), kept.a.size() + 3 * nr);
  EXPECT_EQ(fresh.ia, kept.ia);
  EXPECT_EQ(fresh.ja, kept.ja);
  EXPECT_EQ(fresh.a, kept.a);
  EXPECT_EQ(fresh.b, kept.b);
  EXPECT_EQ(fresh.x, kept.x);
  set_emom_solve_double(nullptr);
}

TEST_F(CollisionalSlab, UnconvergedSolveRetriesTheStepOrMakesFivePasses) {
  solver_calls = 0;
  set_emom_solve_double(never_converges);
  eimplicit_emom();
  const double n_before = workchemd3.DEN(2, 5, 1);
  // An attempt with retries left: the caller repeats the step, nothing is
  // written.
  int ifail = 0;
  emom_es_sparse(ifail, 1, 5);
  EXPECT_EQ(ifail, 1);
  EXPECT_EQ(solver_calls, 1);
  EXPECT_EQ(workchemd3.DEN(2, 5, 1), n_before);

  // The last attempt: five passes, the line on standard output before each
  // repeated pass, and the error reported once at the end.
  solver_calls = 0;
  ifail = 0;
  ::testing::internal::CaptureStdout();
  emom_es_sparse(ifail, 5, 5);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(ifail, 0);
  EXPECT_EQ(solver_calls, 5);
  std::size_t lines = 0;
  for (std::size_t p = out.find(" ********* IERR_DSLUCS = 2 **********\n"); p != std::string::npos;
       p = out.find(" ********* IERR_DSLUCS = 2 **********\n", p + 1))
    ++lines;
  EXPECT_EQ(lines, 4u) << out;
  EXPECT_EQ(workpotential.NSPARSEITER, 5 * 8000);
}

}  // namespace
}  // namespace duvo
