// The potential solve against independent references: a manufactured
// cylindrical solution with a permittivity jump solved by every method
// (relaxation serial and red-black, multigrid, the two sparse iterative
// solvers), their agreement and their second-order convergence; the
// Boltzmann relation of the ambipolar form; face fields of a uniform
// potential.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "cf/potential.h"
#include "common/units.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "potential_fixture.h"
#include "test_support.h"
#include "workservices.h"

namespace duvo {
namespace {

// phi(r, z) = cos(a r) B(z), B = (z + s z^2) / eps(z) + 2, with eps = 1 below
// z = 0 and 4 above: phi and eps dphi/dz are continuous across the jump.
// -div(eps grad phi) = -(eps B Lr(A) + 2 s A), Lr(A) = (1/r)(r A')'.
struct Manufactured {
  double a, s = 0.7, eps1 = 1.0, eps2 = 4.0;
  double eps(double z) const { return z < 0.0 ? eps1 : eps2; }
  double B(double z) const { return (z + s * z * z) / eps(z) + 2.0; }
  double A(double r) const { return std::cos(a * r); }
  double Lr(double r) const { return r == 0.0 ? -2 * a * a : -a * std::sin(a * r) / r - a * a * std::cos(a * r); }
  double phi(double r, double z) const { return A(r) * B(z); }
  double rho(double r, double z) const { return -(eps(z) * B(z) * Lr(r) + 2 * s * A(r)); }
};

struct PoissonCase {
  test::CylinderMesh mesh;
  Manufactured m;
  int m_half;  // the jump lies between nodes m_half + 1 and m_half + 2

  double z(int j) const { return (j - m_half - 1.5) * mesh.h; }

  explicit PoissonCase(int intervals) : mesh(intervals + 1, intervals + 1, 1.0 / intervals), m{1.3}, m_half(intervals / 2 - 1) {
    mesh.poisson_stencil();
    auto& k1 = workkind1;
    auto& k2 = workkind2;
    const double alpha = 1.8;
    for (int j = 1; j <= mesh.nz; ++j)
      for (int i = 1; i <= mesh.nr; ++i) {
        const double e = m.eps(z(j));
        const auto face = [&](int jn) {
          const double en = m.eps(z(jn));
          return en == e ? e : 2 * e * en / (e + en);  // flux continuity across the jump
        };
        k2.CEPS_IP(i, j) = k1.CONDW_IP(i, j) * e;
        k2.CEPS_IM(i, j) = k1.CONDW_IM(i, j) * e;
        k2.CEPS_JP(i, j) = k1.CONDW_JP(i, j) * face(j + 1);
        k2.CEPS_JM(i, j) = k1.CONDW_JM(i, j) * face(j - 1);
        k2.CPHI_C(i, j) = k2.CEPS_IP(i, j) + k2.CEPS_IM(i, j) + k2.CEPS_JP(i, j) + k2.CEPS_JM(i, j);
        const double f = alpha / k2.CPHI_C(i, j);
        k2.CPHI_IP(i, j) = k2.CEPS_IP(i, j) * f;
        k2.CPHI_IM(i, j) = k2.CEPS_IM(i, j) * f;
        k2.CPHI_JP(i, j) = k2.CEPS_JP(i, j) * f;
        k2.CPHI_JM(i, j) = k2.CEPS_JM(i, j) * f;
        workpotential.RHO(i, j) = m.rho(mesh.r(i), z(j));
        k2.PHI(i, j) = workglobal.ISTENCIL(i, j) == 0 ? m.phi(mesh.r(i), z(j)) : 0.0;
      }
  }

  double max_error() const {
    double e = 0.0;
    for (int j = 1; j <= mesh.nz; ++j)
      for (int i = 1; i <= mesh.nr; ++i)
        e = std::max(e, std::abs(workkind2.PHI(i, j) - m.phi(mesh.r(i), z(j))));
    return e;
  }
};

struct Method {
  const char* name;
  std::function<void()> solve;
};

void run_sor(int multigrid, int parallel) {
  workjexi4.ISOR_MULTIGRID = multigrid;
  workjexi4.IPARALLEL_OPENMP = parallel;
  sorfactors();
  sor();
}

void run_sparse(int type) {
  workjexi4.IPOISSON_SPARSE_TYPE = type;
  sorfactors();
  int ifail = 0;
  poisson_sparse(ifail, 1, 5);
  ASSERT_EQ(ifail, 0);
}

const std::vector<Method>& methods() {
  static const std::vector<Method> m{
      {"sor serial", [] { run_sor(0, 0); }},
      {"sor red-black", [] { run_sor(0, 1); }},
      {"sor multigrid", [] { run_sor(1, 0); }},
      {"dslucs", [] { run_sparse(1); }},
      {"dslugm", [] { run_sparse(2); }},
      // A second step on the coefficients the first one leaves.
      {"dslucs, two steps", [] {
         run_sparse(1);
         run_sparse(1);
       }},
  };
  return m;
}

TEST(PotentialSolve, ManufacturedCylinderEveryMethodAgreesAndConvergesAtSecondOrder) {
  test::ScratchDir dir;
  std::vector<double> reference;  // the solution of the first method on the fine mesh
  for (const Method& method : methods()) {
    SCOPED_TRACE(method.name);
    double error[2] = {};
    for (int level = 0; level < 2; ++level) {
      PoissonCase c(level == 0 ? 16 : 32);
      method.solve();
      error[level] = c.max_error();
      if (level == 1) {
        std::vector<double> phi;
        for (int j = 1; j <= c.mesh.nz; ++j)
          for (int i = 1; i <= c.mesh.nr; ++i) phi.push_back(workkind2.PHI(i, j));
        if (reference.empty()) reference = phi;
        double diff = 0.0;
        for (std::size_t n = 0; n < phi.size(); ++n) diff = std::max(diff, std::abs(phi[n] - reference[n]));
        // The methods solve one discrete equation: they agree far below the
        // discretisation error.
        EXPECT_LT(diff, 1e-3 * error[1]);
      }
    }
    RecordProperty(std::string(method.name) + " errors", std::to_string(error[0]) + " " + std::to_string(error[1]));
    EXPECT_LT(error[1], 2e-3);
    const double order = std::log2(error[0] / error[1]);
    EXPECT_GT(order, 1.8);
    EXPECT_LT(order, 2.3);
  }
}

TEST(PotentialSolve, FaceFieldsOfAUniformPotentialAreZeroButAtActiveSheathFaces) {
  test::CylinderMesh mesh(8, 8, 0.5);
  for (int j = 1; j <= 8; ++j)
    for (int i = 1; i <= 8; ++i) workkind2.PHI(i, j) = 7.0;
  auto& i3 = workjexi3;
  auto& sh = workcfcharged;
  i3.NBNDPT = 4;
  const int dir[4] = {1, 2, 3, 4};
  for (int b = 1; b <= 4; ++b) {
    i3.IBNDI(b) = b + 1;
    i3.IBNDJ(b) = 3;
    i3.IBNDDIR(b) = dir[b - 1];
    sh.VSHDROP(b) = 10.0 * b;
  }
  struct Case {
    const char* name;
    int isheath, iambisheath, iambi_on;
    bool jump;
  };
  const Case cases[] = {{"Poisson mode, sheath on", 1, 0, 0, true},
                        {"Poisson mode, only the ambipolar sheath on", 0, 1, 0, false},
                        {"ambipolar mode, ambipolar sheath on", 0, 1, 1, true},
                        {"sheath from a later iteration", 2, 0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    workjexi2.ISHEATH = c.isheath;
    workjexi4.IAMBISHEATH = c.iambisheath;
    workkini1.IAMBI_ON = c.iambi_on;
    compute_tarsels();
    for (int j = 1; j <= 7; ++j)
      for (int i = 1; i <= 7; ++i) {
        double er = 0.0, ez = 0.0;
        if (c.jump && j == 3 && i >= 2 && i <= 5) {
          const double v = sh.VSHDROP(i - 1) / 0.5;
          switch (i) {
            case 2: er = v; break;   // plasma above: +V/DR
            case 3: er = -v; break;  // plasma below: -V/DR
            case 4: ez = v; break;
            case 5: ez = -v; break;
          }
        }
        EXPECT_DOUBLE_EQ(workpotential.EFR(i, j), er) << i << "," << j;
        EXPECT_DOUBLE_EQ(workpotential.EFZ(i, j), ez) << i << "," << j;
      }
  }
}

// Ambipolar form with immobile ions and electrons obeying the Einstein
// relation D = mu Te: zero net current on every face gives the Boltzmann
// relation phi = Te ln(n / n0).
TEST(AmbipolarPotential, BoltzmannRelationForAFixedIonProfile) {
  test::ScratchDir dir;
  constexpr double Te = 3.0, n0 = 1e10;
  double err[2] = {};
  for (int level = 0; level < 2; ++level) {
    const int n = level == 0 ? 12 : 24;
    test::CylinderMesh mesh(n + 1, n + 1, 1.0 / n);
    workjexi4.ISNUM = 2;
    workservicesi1.IESPEC = 1;
    workjexi1.ICHARGE(1) = -1;
    workjexi1.ICHARGE(2) = 1;
    workkini1.IAMBI_ON = 1;
    workkini1.ITAVEK_ACT = 1;
    workpotential.IAMBFIRST = 2;
    const auto profile = [&](int i, int j) {
      const double r = mesh.r(i), z = (j - 1) * mesh.h;
      return n0 * std::cos(1.2 * r) * (1.0 + 0.6 * std::sin(2.5 * z));
    };
    const auto exact = [&](int i, int j) { return Te * std::log(profile(i, j) / n0); };
    for (int j = 0; j <= mesh.nz + 1; ++j)
      for (int i = 0; i <= mesh.nr + 1; ++i) {
        const bool inside = i >= 1 && i <= mesh.nr && j >= 1 && j <= mesh.nz;
        const double dens = inside ? profile(i, j) : 0.0;
        for (int k = 1; k <= 2; ++k) workchemd3.DEN(i, j, k) = dens;
        workchemr1.XMOBR(i, j, 1) = workchemr1.XMOBZ(i, j, 1) = 1e6f;
        workchemr1.DIFR(i, j, 1) = workchemr1.DIFZ(i, j, 1) = static_cast<float>(1e6 * Te);
        if (inside) {
          workjexi1.IPLASMA(i, j) = 1;
          workglobal.ISTENCIL(i, j) = 1;
          workkind2.PHI(i, j) = (i == mesh.nr || j == 1 || j == mesh.nz) ? exact(i, j) : 0.0;
        }
      }
    workjexi4.ITMAX = 40000;
    sorfactors();
    sor();
    for (int j = 1; j <= mesh.nz; ++j)
      for (int i = 1; i <= mesh.nr; ++i) err[level] = std::max(err[level], std::abs(workkind2.PHI(i, j) - exact(i, j)));
  }
  EXPECT_LT(err[1], 0.01 * Te);
  EXPECT_GT(std::log2(err[0] / err[1]), 1.7);
}

// A solve that does not converge is reported once per outer iteration; the
// others of that iteration are counted and the count reported with the next
// report, so that thousands of steps do not flood the report.
TEST(PotentialSolve, UnconvergedSolvesAreReportedOncePerIteration) {
  test::ScratchDir dir;
  test::CylinderMesh mesh(13, 13, 1.0 / 12);
  workjexi4.ISNUM = 2;
  workservicesi1.IESPEC = 1;
  workjexi1.ICHARGE(1) = -1;
  workjexi1.ICHARGE(2) = 1;
  workkini1.ITAVEK_ACT = 1;
  for (int j = 0; j <= 14; ++j)
    for (int i = 0; i <= 14; ++i) {
      const bool inside = i >= 1 && i <= 13 && j >= 1 && j <= 13;
      workchemd3.DEN(i, j, 2) = inside ? 1e10 : 0.0;
      if (inside) {
        workjexi1.IPLASMA(i, j) = 1;
        workglobal.ISTENCIL(i, j) = 1;
      }
    }
  workjexi4.ITMAX = 2;  // far too few for this charge
  const PotentialSolveCounts before = potential_solve_counts();
  open_unit(kReportUnit, "jex.out", FileStatus::New);
  const int solves_per_iteration[] = {3, 2, 1};
  for (int it = 1; it <= 3; ++it) {
    workjexi2.ITER = it;
    for (int n = 0; n < solves_per_iteration[it - 1]; ++n) {
      sorfactors();
      sor();
    }
  }
  close_unit(kReportUnit);
  const std::string rep = test::read_file("jex.out");
  std::size_t count = 0;
  for (std::size_t p = rep.find("did not converge in ITMAX"); p != std::string::npos;
       p = rep.find("did not converge in ITMAX", p + 1))
    ++count;
  EXPECT_EQ(count, 3u) << rep;
  EXPECT_NE(rep.find("2 further potential solves of iteration 1 did not converge either."), std::string::npos) << rep;
  EXPECT_NE(rep.find("1 further potential solves of iteration 2 did not converge either."), std::string::npos) << rep;
  // The run's count, which its end reports.
  const PotentialSolveCounts after = potential_solve_counts();
  EXPECT_EQ(after.solves - before.solves, 6);
  EXPECT_EQ(after.unconverged - before.unconverged, 6);
}

// The magnetised ambipolar form with cross-field mobilities that vary from
// node to node and no diffusion: a uniform potential must stay uniform, and a
// node without any conductance keeps its potential instead of dividing by 0.
TEST(AmbipolarPotential, UniformPotentialStaysUniformThroughTheMagnetisedForm) {
  test::ScratchDir dir;
  test::CylinderMesh mesh(10, 10, 0.3);
  workjexi4.ISNUM = 2;
  workservicesi1.IESPEC = 1;
  workjexi1.ICHARGE(1) = -1;
  workjexi1.ICHARGE(2) = 1;
  workkini1.IAMBI_ON = 1;
  workkini1.ICROSS_ON = 1;
  workpotential.IAMBFIRST = 2;
  workjexi4.ITMAX = 5;
  for (int j = 0; j <= 11; ++j)
    for (int i = 0; i <= 11; ++i) {
      for (int k = 1; k <= 2; ++k) {
        // No charged density around node (5, 5).
        const bool empty = std::abs(i - 5) <= 1 && std::abs(j - 5) <= 1;
        workchemd3.DEN(i, j, k) = empty ? 0.0 : 1e9 * (1.0 + 0.1 * i + 0.05 * j * j);
        workchemr1.XMOBR(i, j, k) = workchemr1.XMOBZ(i, j, k) = 1e5f * k;
        workchemr1.XMOBXR(i, j, k) = static_cast<float>(3e4 * (1 + (i * 7 + j * 3) % 5));
        workchemr1.XMOBXZ(i, j, k) = static_cast<float>(2e4 * (1 + (i * 5 + j) % 4));
      }
      workkind2.PHI(i, j) = 5.0;  // ghost nodes beyond the axis too
      if (i >= 1 && i <= 10 && j >= 1 && j <= 10) {
        workjexi1.IPLASMA(i, j) = 1;
        workglobal.ISTENCIL(i, j) = 1;
      }
    }
  sorfactors();
  sor();
  for (int j = 1; j <= 10; ++j)
    for (int i = 1; i <= 10; ++i) EXPECT_NEAR(workkind2.PHI(i, j), 5.0, 1e-12) << i << "," << j;
}

}  // namespace
}  // namespace duvo
