// The rows of the full-wave step's two sparse systems on a mesh of 3 x 3
// points, against the equations they discretise written out by hand:
// - the time-centred Ampere law for E_r and E_z, (eps/dt + sigma/2) E +
//   (1/2) (curl H)-terms = rhs, with (1/r) d(r H)/dr at the axis 4 H / dr;
// - the Faraday law for H_theta, (mu0/dt) H + (1/2)(dE_r/dz - dE_z/dr) = rhs;
// - Mur's first-order absorbing row dE/dt + c dE/dn = 0 at the top;
// - the potential equation less dt/eps0 times the divergence of the electron
//   flux that the new potential drives, with the flux of each face written
//   from its direct and cross derivatives;
// - with the electron momentum unknowns: the linearised momentum equation of
//   every face flux (accelerated by the new wave field less the gradient of
//   the previous step's potential), the continuity equation of the electron
//   density and the potential equation with the new electron charge.
// The systems are read as the solver receives them (scaled unknowns),
// scaled back by the component means, and compared entry by entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "call_trace.h"
#include "emom_slot_meanings.h"
#include "cf/full_wave_coupling.h"
#include "cf/potential_solve.h"
#include "cf/sparse_store.h"
#include "jex/jex_main.h"
#include "potential_arrays.h"
#include "test_support.h"
#include "work_eimplicit.h"
#include "work_emom.h"
#include "work_maxwell.h"
#include "workcf.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workkin.h"
#include "workkinrates.h"
#include "workservices.h"

namespace duvo::test {
// Named, not anonymous: the suite compiles its files in batches.
namespace full_wave_rows {

// The constants as the step takes them: single-precision literals.
constexpr double kLight = static_cast<double>(3.0e10f), kMu0 = static_cast<double>(1.26e-8f), kEps0 = static_cast<double>(8.85e-14f);
// Cell sizes as the mesh keeps them (32-bit).
constexpr double kDt = 2.0e-11, kDr = static_cast<double>(0.4f), kDz = 0.5;

SparseStore field_system, potential_system;
void capture(int system, int, int& iter, int& ierr) {
  (system == 1 ? field_system : potential_system) = maxwell_system(system);
  iter = 0;
  ierr = 0;
}

// One step whose solves leave the systems as assembled.
void captured_step() {
  set_maxwell_solve_double(&capture);
  int fail = 0;
  maxwell_sparse_solver(fail, 1, 1);
  set_maxwell_solve_double(nullptr);
  ASSERT_EQ(fail, 0);
}

// Row n of a stored system: column -> value, and the column of its first entry.
std::map<int, double> row(const SparseStore& s, int n, int& first) {
  std::map<int, double> r;
  first = 0;
  for (std::size_t k = 0; k < s.ia.size(); ++k)
    if (s.ia[k] == n) {
      if (first == 0) first = s.ja[k];
      r[s.ja[k]] += s.a[k];
    }
  return r;
}

// Field unknowns: E_r (c = 0), E_z (1), H_theta (2) at point (i, j) of the
// 3 x 3 mesh, numbered row by row, component after component.
int unknown(int c, int i, int j) { return 9 * c + 3 * (j - 1) + i; }

auto& F() { return work_maxwelli; }
auto& D() { return work_maxwelldp1; }

// The mesh: i = 1..3 (column 1 on the axis), j = 1..3; E_r on the edges of
// the two inner columns in rows 1, 2 and an absorbing top edge at (1, 3);
// E_z on the edges of rows 1, 2 except the wall column 3, which carries a
// cable source at (3, 1); H_theta in the four cells.
void install_mesh(int cross) {
  zero_state_blocks();
  auto& i2 = workjexi2;
  i2.IRMIN = i2.IZMIN = 1;
  i2.IRMAX = i2.IZMAX = 3;
  workjexi1.IRBINS = workjexi1.IZBINS = 3;
  i2.IXZ = 0;
  i2.IRSPLIT_MAX = i2.IZSPLIT_MAX = 1;
  workjexr2.DR = static_cast<float>(kDr);
  workjexr2.DZ = static_cast<float>(kDz);
  for (int k = 0; k <= 4; ++k) {
    workjexr2.DRC(k) = static_cast<float>(kDr);
    workjexr2.DZC(k) = static_cast<float>(kDz);
  }
  workkind3.DTSTEP = kDt;
  workkini1.ICROSS_ON = cross;
  workcfloop.NSTEP_FLUID = 2;
  workjexi4.IPOISSON_SPARSE_TYPE = 1;
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 2; ++i) F().IHT_ACTIVE(i, j) = F().IER_ACTIVE(i, j) = F().IEZ_ACTIVE(i, j) = 1;
  F().IABC_TOP(1, 3) = 1;
  F().IEZ_ACTIVE(3, 2) = 0;
  F().ICABLE_ZSRC(3, 1) = 1;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      const double s = i + 0.37 * j;
      D().E1_MAXWELL(i, j) = 10.0 * std::sin(s);
      D().E2_MAXWELL(i, j) = -7.0 * std::cos(1.3 * s);
      D().HTHETA_MAXWELL(i, j) = 0.02 * std::sin(2.1 * s + 0.4);
      D().CDIAG_E1(i, j) = kEps0 / kDt * (1.0 + 0.1 * s);
      D().CDIAG_E2(i, j) = kEps0 / kDt * (1.2 + 0.05 * s);
      D().CSIG_E1(i, j) = 1.0e-3 * s;
      D().CSIG_E2(i, j) = 2.0e-3 * s;
      work_maxwellwork.RHS_E1(i, j) = 0.3 * s;
      work_maxwellwork.RHS_E2(i, j) = -0.2 * s;
      work_maxwellwork.RHS_HTHETA(i, j) = 1.0e-4 * s;
      work_maxwellwork.SIG_E1E2(i, j) = 4.0e-4 * s;
      work_maxwellwork.SIG_E2E1(i, j) = -3.0e-4 * s;
    }
  // The radial factors of (1/r) d(r H)/dr at r_i = (i - 1) dr.
  for (int i = 2; i <= 3; ++i) {
    const double r = (i - 1) * kDr;
    D().FRP_E2(i) = (r + 0.5 * kDr) / (r * kDr);
    D().FRM_E2(i) = (r - 0.5 * kDr) / (r * kDr);
  }
}

// Mean magnitude of a component over the places where it is solved.
double mean(const MaxwellArray<double>& v, const MaxwellArray<std::int32_t>& on) {
  double s = 0.0, n = 0.0;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      s += std::abs(v(i, j)) * on(i, j);
      n += on(i, j);
    }
  return s / n;
}

// The expected physical rows of the field system: entries by unknown, the
// right-hand side, and which rows are identities.
struct Row {
  std::map<int, double> a;
  double b = 0.0;
};

std::map<int, Row> expected_field_rows(bool cross) {
  std::map<int, Row> rows;
  const auto er_on = [](int i, int j) { return i <= 2 && j <= 2; };
  const auto ez_on = [](int i, int j) { return i <= 2 && j <= 2; };
  const auto ht_on = [](int i, int j) { return i <= 2 && j <= 2; };
  const auto E1 = [](int i, int j) { return D().E1_MAXWELL(i, j); };
  const auto E2 = [](int i, int j) { return D().E2_MAXWELL(i, j); };
  const auto& x = work_maxwellwork;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      // E_r: Ampere's law along r, -dH/dz on the right taken to the left.
      Row& r = rows[unknown(0, i, j)];
      if (i == 1 && j == 3) {  // absorbing top: dE/dt + c dE/dz = 0, backward in z
        r.a[unknown(0, i, j)] = -1.0 / kDz - 1.0 / (kLight * kDt);
        r.a[unknown(0, i, j - 1)] = 1.0 / kDz;
        r.b = -E1(i, j) / (kLight * kDt);
      } else if (!er_on(i, j)) {
        r.a[unknown(0, i, j)] = 1.0;
      } else {
        r.a[unknown(0, i, j)] = D().CDIAG_E1(i, j) + 0.5 * D().CSIG_E1(i, j);
        r.a[unknown(2, i, j)] = 0.5 / kDz;
        if (j > 1) r.a[unknown(2, i, j - 1)] = -0.5 / kDz;
        if (cross)  // the E_z of the four edges around the E_r edge
          for (auto [a, b] : {std::pair{i, j}, {i + 1, j}, {i + 1, j - 1}, {i, j - 1}})
            if (b >= 1 && ez_on(a, b)) r.a[unknown(1, a, b)] += 0.125 * x.SIG_E1E2(i, j);
        r.b = x.RHS_E1(i, j);
      }
      // E_z: Ampere's law along z, (1/r) d(r H)/dr taken to the left.
      Row& z = rows[unknown(1, i, j)];
      if (i == 3 && j == 1) {  // cable source: the value stays
        z.a[unknown(1, i, j)] = 1.0;
        z.b = E2(i, j);
      } else if (!ez_on(i, j)) {
        z.a[unknown(1, i, j)] = 1.0;
      } else {
        z.a[unknown(1, i, j)] = D().CDIAG_E2(i, j) + 0.5 * D().CSIG_E2(i, j);
        if (i == 1) {  // on the axis the circulation of H over the disc of radius dr/2
          z.a[unknown(2, i, j)] = -0.5 * 4.0 / kDr;
        } else {
          const double r0 = (i - 1) * kDr;
          z.a[unknown(2, i, j)] = -0.5 * (r0 + 0.5 * kDr) / (r0 * kDr);
          z.a[unknown(2, i - 1, j)] = 0.5 * (r0 - 0.5 * kDr) / (r0 * kDr);
          if (cross)
            for (auto [a, b] : {std::pair{i, j}, {i - 1, j}, {i - 1, j + 1}, {i, j + 1}})
              if (b <= 3 && er_on(a, b)) z.a[unknown(0, a, b)] += 0.125 * x.SIG_E2E1(i, j);
        }
        z.b = x.RHS_E2(i, j);
      }
      // H_theta: Faraday's law, mu0 dH/dt = -(dE_r/dz - dE_z/dr).
      Row& h = rows[unknown(2, i, j)];
      if (!ht_on(i, j)) {
        h.a[unknown(2, i, j)] = 1.0;
      } else {
        h.a[unknown(2, i, j)] = kMu0 / kDt;
        // Every edge around the cell that carries a field: solved, fed or absorbing.
        const bool er_above = er_on(i, j + 1) || (i == 1 && j + 1 == 3);
        const bool ez_right = ez_on(i + 1, j) || (i + 1 == 3 && j == 1);
        if (er_above) h.a[unknown(0, i, j + 1)] = 0.5 / kDz;
        h.a[unknown(0, i, j)] = -0.5 / kDz;
        if (ez_right) h.a[unknown(1, i + 1, j)] = -0.5 / kDr;
        h.a[unknown(1, i, j)] = 0.5 / kDr;
        h.b = x.RHS_HTHETA(i, j);
      }
    }
  for (auto& [n, r] : rows)
    for (auto it = r.a.begin(); it != r.a.end();) it = it->second == 0.0 ? r.a.erase(it) : std::next(it);
  return rows;
}

// Every expected row against the stored one: the diagonal first, the same
// entries, each scaled back (the row times its unknown's scale, the column
// divided by its own) within tol(n) of the physical value, and the
// right-hand side.
template <class Scale, class Tol>
void expect_rows(const SparseStore& s, const std::map<int, Row>& expected, Scale scale, Tol tol) {
  for (const auto& [n, want] : expected) {
    SCOPED_TRACE(n);
    int first = 0;
    const auto got = row(s, n, first);
    EXPECT_EQ(first, n);
    ASSERT_EQ(got.size(), want.a.size());
    for (const auto& [m, v] : want.a) {
      ASSERT_EQ(got.count(m), 1u) << m;
      EXPECT_NEAR(got.at(m) * scale(n) / scale(m), v, tol(n) * std::abs(v)) << m;
    }
    EXPECT_NEAR(s.b[static_cast<std::size_t>(n - 1)] * scale(n), want.b, 1e-12 * std::abs(want.b) + 1e-300);
  }
}

TEST(FullWaveRows, FieldSystemAgainstTheMaxwellEquations) {
  for (int cross : {0, 1}) {
    SCOPED_TRACE(cross);
    install_mesh(cross);
    // The component scales: mean magnitudes over the solved places.
    const double scale[3] = {mean(D().E1_MAXWELL, F().IER_ACTIVE), mean(D().E2_MAXWELL, F().IEZ_ACTIVE),
                             mean(D().HTHETA_MAXWELL, F().IHT_ACTIVE)};
    const auto expected = expected_field_rows(cross == 1);
    ASSERT_NO_FATAL_FAILURE(captured_step());
    ASSERT_EQ(field_system.b.size(), 27u);  // three unknowns a place
    expect_rows(field_system, expected, [&](int n) { return scale[(n - 1) / 9]; }, [](int) { return 1e-12; });
  }
}

// The potential system without the electron momentum unknowns, with
// direct and cross face derivatives: each row applied to a potential is
// the potential equation sum_f CEPS_f (phi_P - phi_f) less dt/eps0 times
// the divergence of the linearised electron flux of that potential; faces
// leading out of the mesh carry nothing. The corner couplings come only
// with the cross-field terms; the metal points are held.
TEST(FullWaveRows, PotentialSystemAgainstTheFluxDivergence) {
  for (int cross : {0, 1}) {
    SCOPED_TRACE(cross);
    install_mesh(cross);
    auto& k2 = workkind2;
    auto& k1 = workkind1;
    auto& wp = workpotential;
    for (int j = 0; j <= 4; ++j)
      for (int i = 0; i <= 4; ++i) {
        const double s = i + 0.61 * j;
        k2.PHI(i, j) = 3.0 * std::cos(s);
        k2.SORSRC(i, j) = 0.7 * s;
        k2.CEPS_IP(i, j) = 1.0 + 0.1 * s;
        k2.CEPS_IM(i, j) = 1.1 + 0.07 * s;
        k2.CEPS_JP(i, j) = 0.9 + 0.05 * s;
        k2.CEPS_JM(i, j) = 1.2 - 0.03 * s;
        k1.DIVW_IP(i, j) = 2.0 + 0.1 * s;
        k1.DIVW_IM(i, j) = 1.5 + 0.1 * s;
        k1.DIVW_JP(i, j) = 2.2 - 0.1 * s;
        k1.DIVW_JM(i, j) = 1.8 + 0.05 * s;
        // Conductances (dt/eps0 times them comparable to CEPS).
        wp.SIGER(i, j) = 1.0e-13 * (1.0 + 0.2 * s);
        wp.SIGEZ(i, j) = 1.0e-13 * (1.3 - 0.1 * s);
        wp.SIGERZ(i, j) = 2.0e-14 * (1.0 + 0.3 * s);
        wp.SIGEZR(i, j) = -1.5e-14 * (1.0 + 0.2 * s);
      }
    for (int j = 1; j <= 3; ++j) {
      for (int i = 1; i <= 3; ++i) workkini1.IPOTNODE(i, j) = 1;
      workkini1.IPOTNODE(3, j) = 0;  // a metal wall
    }
    ASSERT_NO_FATAL_FAILURE(captured_step());
    const SparseStore& s = potential_system;
    ASSERT_EQ(s.b.size(), 9u);
    const auto node = [](int i, int j) { return 3 * (j - 1) + i; };
    const auto in = [](int i, int j) { return i >= 1 && i <= 3 && j >= 1 && j <= 3; };
    // Face conductances: zero on the faces leading out of the mesh.
    const auto rf = [&](const PotentialArray<double>& a, int i, int j) { return i >= 1 && i < 3 && in(i, j) ? a(i, j) : 0.0; };
    const auto zf = [&](const PotentialArray<double>& a, int i, int j) { return j >= 1 && j < 3 && in(i, j) ? a(i, j) : 0.0; };
    const double q = kDt / kEps0;
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
        const int n = node(i, j);
        int first = 0;
        const auto got = row(s, n, first);
        EXPECT_EQ(first, n);
        if (workkini1.IPOTNODE(i, j) == 0) {
          EXPECT_EQ(got.size(), 1u);
          EXPECT_EQ(got.at(n), 1.0);
          EXPECT_EQ(s.b[static_cast<std::size_t>(n - 1)], k2.PHI(i, j));
          continue;
        }
        EXPECT_EQ(s.b[static_cast<std::size_t>(n - 1)], k2.SORSRC(i, j));
        // The row as a function of the potential, entry by entry: the
        // coefficient of point (a, b) is the row applied to its unit vector.
        const auto apply = [&](int a0, int b0) {
          const auto phi = [&](int a, int b) { return a == a0 && b == b0 ? 1.0 : 0.0; };
          double r = 0.0;
          const std::tuple<int, int, double> sides[] = {{i + 1, j, k2.CEPS_IP(i, j)},
                                                         {i - 1, j, k2.CEPS_IM(i, j)},
                                                         {i, j + 1, k2.CEPS_JP(i, j)},
                                                         {i, j - 1, k2.CEPS_JM(i, j)}};
          for (const auto& [a, b, c] : sides)
            if (in(a, b)) r += c * (phi(i, j) - phi(a, b));
          const auto Fr = [&](int a, int b) {
            return rf(wp.SIGER, a, b) * (phi(a + 1, b) - phi(a, b)) +
                   rf(wp.SIGERZ, a, b) * (phi(a, b + 1) + phi(a + 1, b + 1) - phi(a, b - 1) - phi(a + 1, b - 1));
          };
          const auto Fz = [&](int a, int b) {
            return zf(wp.SIGEZ, a, b) * (phi(a, b + 1) - phi(a, b)) +
                   zf(wp.SIGEZR, a, b) * (phi(a + 1, b) + phi(a + 1, b + 1) - phi(a - 1, b) - phi(a - 1, b + 1));
          };
          const double div = k1.DIVW_IP(i, j) * Fr(i, j) - k1.DIVW_IM(i, j) * Fr(i - 1, j) +
                             k1.DIVW_JP(i, j) * Fz(i, j) - k1.DIVW_JM(i, j) * Fz(i, j - 1);
          return r - q * div;
        };
        std::map<int, double> want;
        for (int b = j - 1; b <= j + 1; ++b)
          for (int a = i - 1; a <= i + 1; ++a) {
            const bool corner = a != i && b != j;
            if (!in(a, b) || (corner && cross == 0)) continue;
            const double v = apply(a, b);
            if (v != 0.0) want[node(a, b)] = v;
          }
        ASSERT_EQ(got.size(), want.size());
        for (const auto& [m, v] : want) {
          ASSERT_EQ(got.count(m), 1u) << m;
          EXPECT_NEAR(got.at(m), v, 1e-12 * std::abs(v)) << m;
        }
        if (cross == 0 && i == 2 && j == 2) {
          EXPECT_EQ(got.size(), 5u);  // five entries inside
        }
      }
  }
}

// The potential system with the electron momentum unknowns, scaled back and
// compared row by row with the equations it discretises. The 3 x 3 mesh:
// plasma in the columns 1 and 2, a metal wall at (3, 1) and (3, 2) and a
// dielectric surface point at (3, 3) that collects the electrons reaching it.
// Unknowns: the radial fluxes of the faces (i+1/2, j), the axial fluxes of
// (i, j+1/2) and the densities at the nine points, then the nine potentials.
// - momentum row of a face: G + (divergence of the momentum fluxes of its
//   cell, linearised) + dt (e/m) n E + dt (e/m) d(n Te)/dx - the force of the
//   new potential on the present density = right-hand side, E the new wave
//   field less the gradient of the previous step's potential, n the mean of
//   the face's two new densities; the divergence of the cell is the outer and
//   upper sides less the inner and lower ones, each times its weight;
// - density row: n + dt div G = n0 + dt S;
// - potential row: the potential equation with the new electron charge
//   e n / eps0 and, at the surface point, the charge the electron fluxes
//   carry onto it during the step.
TEST(FullWaveRows, PotentialSystemWithElectronMomentumAgainstTheEquations) {
  if (ISIZEPARAM13 != 1) GTEST_SKIP() << "electron-momentum store not sized in this build (ISIZEPARAM13 = 0)";
  install_mesh(0);
  workkini1.IEMOM_ON = 1;
  workservicesi1.IESPEC = 1;
  workjexi4.ISNUM = 1;
  auto& k1 = workkind1;
  auto& k2 = workkind2;
  auto& w = work_emom;
  const auto plasma = [](int i, int j) { return i >= 1 && i <= 2 && j >= 1 && j <= 3; };
  const auto radial_on = [](int i, int j) { return i >= 1 && i <= 2 && j >= 1 && j <= 3; };
  const auto axial_on = [](int i, int j) { return i >= 1 && i <= 2 && j >= 1 && j <= 2; };
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      const double s = i + 0.61 * j;
      workjexi1.IPLASMA(i, j) = plasma(i, j);
      workkini1.IFACER(i, j) = radial_on(i, j);
      workkini1.IFACEZ(i, j) = axial_on(i, j);
      workglobal.ISTENCIL(i, j) = workkini1.IPOTNODE(i, j) = !(i == 3 && j < 3);
      workchemd3.DEN(i, j, 1) = plasma(i, j) ? 1.0e10 * (1.0 + 0.3 * std::sin(s)) : 0.0;
      workfluidcircuit.FLUXR(i, j, 1) = radial_on(i, j) ? 2.0e14 * std::cos(1.7 * s) : 0.0;
      workfluidcircuit.FLUXZ(i, j, 1) = axial_on(i, j) ? -1.5e14 * std::sin(0.9 * s + 0.3) : 0.0;
      workkinrates.SRC(i, j, 1) = 1.0e16 * (1.0 + 0.2 * s);
      k2.PHI(i, j) = 20.0 + 3.0 * std::cos(s);
      D().PHI_MW(i, j) = 19.0 + 2.5 * std::sin(1.1 * s);
      k2.SORSRC(i, j) = 0.7 * s;
      // The faces leading out of the mesh box carry no coefficient (the axis,
      // the held edges of a real mesh).
      k2.CPHI_IP(i, j) = i < 3 ? 1.0 + 0.1 * s : 0.0;
      k2.CPHI_IM(i, j) = i > 1 ? 1.1 + 0.07 * s : 0.0;
      k2.CPHI_JP(i, j) = j < 3 ? 0.9 + 0.05 * s : 0.0;
      k2.CPHI_JM(i, j) = j > 1 ? 1.2 - 0.03 * s : 0.0;
      k1.DIVW_IP(i, j) = 2.0 + 0.1 * s;
      k1.DIVW_IM(i, j) = 1.5 + 0.1 * s;
      k1.DIVW_JP(i, j) = 2.2 - 0.1 * s;
      k1.DIVW_JM(i, j) = 1.8 + 0.05 * s;
      for (int l = 1; l <= 4; ++l)
        for (int k = 1; k <= 7; ++k) w.EMJAC(i, j, k, l) = 0.01 * std::sin(k + 2.3 * l + 0.7 * s) * (k % 3 == 0 ? 1.0e4 : 1.0);
      for (int p = 1; p <= 8; ++p) w.EMDIVW(i, j, p) = kDt * (1.0 + 0.1 * p + 0.05 * s);
      w.PCOEFR(i, j) = 3.0e4 * (1.0 + 0.1 * s);
      w.PCOEFZ(i, j) = 2.5e4 * (1.0 + 0.12 * s);
      w.ECOEFR(i, j) = 4.0e13 * (1.0 + 0.2 * s);
      w.ECOEFZ(i, j) = 3.5e13 * (1.0 - 0.05 * s);
      w.EMRHSR(i, j) = 1.9e14 * std::cos(s);
      w.EMRHSZ(i, j) = -1.4e14 * std::sin(s);
    }
  work_eimpliciti.IWALLE(3, 3) = 1;
  // What the expected rows read, as it stood before the step.
  const auto den = workchemd3.DEN;
  const auto phi = k2.PHI;
  const auto phi_old = D().PHI_MW;

  static SparseStore coupled;
  set_emom_solve_double([](int, int& iter, int& ierr) {
    coupled = emom_system();
    iter = 0;
    ierr = 0;
  });
  captured_step();
  set_emom_solve_double(nullptr);
  workkini1.IEMOM_ON = 0;
  if (HasFatalFailure()) return;
  ASSERT_EQ(coupled.b.size(), 36u);

  // Unknown numbers and their scales: the mean magnitudes of the fluxes over
  // their faces, the mean density of the plasma, the mean potential.
  const auto R = [](int i, int j) { return 3 * (j - 1) + i; };
  const auto Z = [](int i, int j) { return 9 + 3 * (j - 1) + i; };
  const auto N = [](int i, int j) { return 18 + 3 * (j - 1) + i; };
  const auto P = [](int i, int j) { return 27 + 3 * (j - 1) + i; };
  double gr = 0.0, gz = 0.0, nm = 0.0, vm = 0.0;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      gr += std::abs(workfluidcircuit.FLUXR(i, j, 1)) / 6.0;
      gz += std::abs(workfluidcircuit.FLUXZ(i, j, 1)) / 4.0;
      nm += den(i, j, 1) / 6.0;
      vm += phi(i, j) / 9.0;
    }
  const auto scale = [&](int n) { return n <= 9 ? gr : n <= 18 ? gz : n <= 27 ? nm : vm; };

  // Constants of the equations: half the electron charge-to-mass ratio, e and
  // eps0 as single-precision values.
  const double half_e_over_m = 8.7815e14;
  const double e_over_eps0 = static_cast<double>(1.6e-19f) / kEps0;
  std::map<int, Row> rows;
  std::map<int, bool> charge_rows;  // rows holding e/eps0 (its single-precision quotient: 1e-7)
  // Divergence weights and signs of the sides of a momentum cell: radial
  // cell outer, inner, upper, lower (terms 1, 3, 5, 7, weights 1-4); axial
  // cell outer, inner edges and upper, lower ends (terms 2, 4, 6, 8, weights 5-8).
  const auto side = [](int term) { return std::pair{term % 2 == 1 ? (term + 1) / 2 : 4 + term / 2, term == 3 || term == 4 || term == 7 || term == 8 ? -1.0 : 1.0}; };
  const auto column_of = [&](EmomInputs::Kind kind, int a, int b) {
    if (kind == EmomInputs::Kind::FluxR) return radial_on(a, b) ? R(a, b) : 0;
    if (kind == EmomInputs::Kind::FluxZ) return axial_on(a, b) ? Z(a, b) : 0;
    return plasma(a, b) ? N(a, b) : 0;
  };
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      for (const bool radial : {true, false}) {
        Row& m = rows[radial ? R(i, j) : Z(i, j)];
        if (!(radial ? radial_on(i, j) : axial_on(i, j))) {
          m.a[radial ? R(i, j) : Z(i, j)] = 1.0;
          continue;
        }
        m.a[radial ? R(i, j) : Z(i, j)] += 1.0;
        for (const EmomSlotMeaning& sl : kEmomSlotMeanings) {
          if (sl.radial() != radial) continue;
          const auto [plane, sign] = side(sl.term());
          const int c = column_of(sl.kind, i + sl.di, j + sl.dj);
          if (c > 0) m.a[c] += sign * w.EMDIVW(i, j, plane) * w.EMJAC(i, j, sl.K, sl.L);
        }
        const int a = radial ? i + 1 : i, b = radial ? j : j + 1;
        const double field = radial ? D().E1_MAXWELL(i, j) - (phi_old(a, b) - phi_old(i, j)) / kDr
                                    : D().E2_MAXWELL(i, j) - (phi_old(a, b) - phi_old(i, j)) / kDz;
        const auto& pc = radial ? w.PCOEFR : w.PCOEFZ;
        const double ec = radial ? w.ECOEFR(i, j) : w.ECOEFZ(i, j);
        if (plasma(i, j)) m.a[N(i, j)] += half_e_over_m * kDt * field - pc(i, j);
        if (plasma(a, b)) m.a[N(a, b)] += half_e_over_m * kDt * field + pc(a, b);
        m.a[P(i, j)] += ec;
        m.a[P(a, b)] -= ec;
        m.b = radial ? w.EMRHSR(i, j) : w.EMRHSZ(i, j);
      }
      Row& c = rows[N(i, j)];
      c.a[N(i, j)] = 1.0;
      if (plasma(i, j)) {
        if (radial_on(i, j)) c.a[R(i, j)] += kDt * k1.DIVW_IP(i, j);
        if (radial_on(i - 1, j)) c.a[R(i - 1, j)] -= kDt * k1.DIVW_IM(i, j);
        if (axial_on(i, j)) c.a[Z(i, j)] += kDt * k1.DIVW_JP(i, j);
        if (axial_on(i, j - 1)) c.a[Z(i, j - 1)] -= kDt * k1.DIVW_JM(i, j);
        c.b = den(i, j, 1) + kDt * workkinrates.SRC(i, j, 1);
      }
      Row& p = rows[P(i, j)];
      if (workglobal.ISTENCIL(i, j) == 0) {
        p.a[P(i, j)] = 1.0;
        p.b = phi(i, j);
        continue;
      }
      const std::tuple<int, int, double> sides[] = {{i + 1, j, k2.CPHI_IP(i, j)},
                                                     {i - 1, j, k2.CPHI_IM(i, j)},
                                                     {i, j + 1, k2.CPHI_JP(i, j)},
                                                     {i, j - 1, k2.CPHI_JM(i, j)}};
      for (const auto& [a, b, cf] : sides)
        if (cf != 0.0) {
          p.a[P(i, j)] += cf;
          p.a[P(a, b)] -= cf;
        }
      if (plasma(i, j)) p.a[N(i, j)] += e_over_eps0;
      if (work_eimpliciti.IWALLE(i, j) == 1) {
        const double q = kDt * e_over_eps0;
        if (plasma(i - 1, j) && radial_on(i - 1, j)) p.a[R(i - 1, j)] += q * k1.DIVW_IM(i, j);
        if (plasma(i + 1, j) && radial_on(i, j)) p.a[R(i, j)] -= q * k1.DIVW_IP(i, j);
        if (plasma(i, j - 1) && axial_on(i, j - 1)) p.a[Z(i, j - 1)] += q * k1.DIVW_JM(i, j);
        if (plasma(i, j + 1) && axial_on(i, j)) p.a[Z(i, j)] -= q * k1.DIVW_JP(i, j);
      }
      charge_rows[P(i, j)] = true;
      p.b = k2.SORSRC(i, j);
    }
  EXPECT_EQ(rows.at(P(3, 3)).a.count(R(2, 3)), 1u);  // the surface point collects the flux of its face

  expect_rows(coupled, rows, scale, [&](int n) { return charge_rows.count(n) ? 1e-7 : 1e-12; });
  // Written back: the held potentials keep their values, the solved ones
  // come back from their scale to rounding.
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(k2.PHI(i, j), phi(i, j), 1e-14 * std::abs(phi(i, j)));
}

}  // namespace full_wave_rows
}  // namespace duvo::test
