// Implicit electron continuity rows: perturbation steps and scales, the
// finite-difference flux derivatives against the analytic derivatives of the
// drift-diffusion, exponentially fitted and magnetised fluxes, the masks, and
// the state left as found.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "cf/eimplicit_electrons.h"
#include "cf/potential.h"
#include "magnetised_fixture.h"
#include "workchem.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr4.h"
#include "workkinrates.h"
#include "workservices.h"

namespace duvo {
namespace {

using test::MagnetisedPlasma;

// Bernoulli function x / (e^x - 1) and its derivative.
double bern(double x) { return x / std::expm1(x); }
double bern_prime(double x) { return (std::expm1(x) - x * std::exp(x)) / (std::expm1(x) * std::expm1(x)); }

// The plasma of the magnetised fixture with only the electrons charged, every
// node in the implicit region, and the selected electron flux form.
struct ElectronRows : MagnetisedPlasma {
  explicit ElectronRows(int scheme, float cross = 0.0f) : MagnetisedPlasma(cross) {
    workjexi1.ICHARGE(2) = 0;
    workkini1.ITAVEK_ACT = scheme;
    workkini1.IEIMPLICIT_ON = 1;
    for (int j = 0; j <= nz + 1; ++j)
      for (int i = 0; i <= nr + 1; ++i) {
        work_eimpliciti.IEIMPNODE(i, j) = 1;
        workglobal.ISTENCIL(i, j) = 1;
        workkind2.CPHI_C(i, j) = 4.0 / (h * h);
      }
  }
};

TEST(ImplicitElectronRows, PerturbationSteps) {
  struct Case {
    double value, step;
  };
  const Case density[] = {{0.0, 1e5}, {1e6, 1e5}, {1e7, 1e5}, {1e9, 1e7}, {3e11, 3e9}};
  for (const Case& c : density) EXPECT_DOUBLE_EQ(eimp_density_step(c.value), c.step) << c.value;
  // The single-precision 0.05 and 0.1 widened.
  const Case potential[] = {{0.0, 0.10000000149011612},
                            {1.5, 0.10000000149011612},
                            {-1.5, 0.10000000149011612},
                            {100.0, 100 * 0.05000000074505806},
                            {-300.0, 300 * 0.05000000074505806}};
  for (const Case& c : potential) EXPECT_DOUBLE_EQ(eimp_potential_step(c.value), c.step) << c.value;
}

TEST(ImplicitElectronRows, ScalesAndTheirGuards) {
  struct Case {
    double sum;
    int count;
    double phi_ref, n_ref;
  };
  const Case cases[] = {
      {50.0, 10, 5.0, 5.0},   // mean |PHI| 5 V; mean density 5 (as numbers)
      {10.0, 10, 1.0, 1.0},   // mean exactly 1: SPHI = 1
      {3.0, 10, 1.0, 0.3},    // mean below 1: SPHI = 1
      {0.0, 10, 1.0, 1e5},    // no electron in the plasma: the density floor
      {0.0, 0, 1.0, 1e5},     // no node at all
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(eimp_reference_potential(c.sum, c.count), c.phi_ref) << c.sum << ' ' << c.count;
    EXPECT_DOUBLE_EQ(eimp_reference_density(c.sum, c.count), c.n_ref) << c.sum << ' ' << c.count;
  }

  // In a run: a potential within 1 V gives SPHI = 1; no electrons anywhere
  // still leaves finite rows.
  ElectronRows p(1);
  for (int j = 0; j <= p.nz + 1; ++j)
    for (int i = 0; i <= p.nr + 1; ++i) {
      workkind2.PHI(i, j) = 0.5;
      workchemd3.DEN(i, j, 1) = 0.0;
    }
  eimplicit_electrons(1);
  EXPECT_EQ(work_eimplicitr.SPHI, 1.0);
  EXPECT_EQ(work_eimplicitr.SDEN, 1e5);
  EXPECT_EQ(work_eimplicitr.EIMP_SCALE, 1e-5);
  for (int j = 1; j <= p.nz; ++j)
    for (int i = 1; i <= p.nr; ++i) {
      ASSERT_TRUE(std::isfinite(work_eimplicitr.EIMP_B(i, j))) << i << ' ' << j;
      ASSERT_TRUE(std::isfinite(work_eimplicitr.EIMP_CPL(i, j))) << i << ' ' << j;
    }
}

// Derivatives of the electron flux of the face (4+1/2, 4) or (4, 4+1/2) at
// the nodes of its stencil, against the analytic derivatives.
TEST(ImplicitElectronRows, FluxDerivativesMatchTheAnalyticOnes) {
  const int i = 4, j = 4;
  const double h = 0.1, q = -1.0;
  struct Case {
    const char* name;
    int scheme;
    bool radial;
    bool density;  // density or potential derivative
    int plane;
    double rel_tol;
    // Expected derivative (unscaled) from the fixture's state.
    std::function<double()> expected;
  };
  const auto& g = workchemr1;
  const auto& n = workchemd3.DEN;
  const auto& wp = workpotential;
  const auto& PHI = workkind2.PHI;
  // Face sums of the radial face (a = (i, j), b = (i+1, j)) and the axial
  // face (a = (i, j), b = (i, j+1)), in single precision as the fluxes form them.
  const auto mob = [&](bool r) { return r ? double(g.XMOBR(i, j, 1) + g.XMOBR(i + 1, j, 1)) : double(g.XMOBZ(i, j, 1) + g.XMOBZ(i, j + 1, 1)); };
  const auto dif = [&](bool r) { return r ? double(g.DIFR(i, j, 1) + g.DIFR(i + 1, j, 1)) : double(g.DIFZ(i, j, 1) + g.DIFZ(i, j + 1, 1)); };
  const auto na = [&] { return n(i, j, 1); };
  const auto nb = [&](bool r) { return r ? n(i + 1, j, 1) : n(i, j + 1, 1); };
  const auto field = [&](bool r) { return r ? wp.EFR(i, j) : wp.EFZ(i, j); };
  const auto field_phi = [&](bool r) { return r ? -(PHI(i + 1, j) - PHI(i, j)) / h : -(PHI(i, j + 1) - PHI(i, j)) / h; };
  // Drift-diffusion: F = q mu E (na + nb) / 4 - D (nb - na) / (2 h) (face sums).
  const auto dd_dnb = [&](bool r) { return 0.25 * mob(r) * field(r) * q - 0.5 * dif(r) / h; };
  const auto dd_dna = [&](bool r) { return 0.25 * mob(r) * field(r) * q + 0.5 * dif(r) / h; };
  const auto dd_dphib = [&](bool r) { return -0.25 * mob(r) * q * (na() + nb(r)) / h; };
  // Exponentially fitted: F = (D/h) [B(-P) na - B(P) nb], P = q mu E h / D.
  const auto peclet = [&](bool r, double e) { return q * mob(r) * e / dif(r) * h; };
  const auto sg_dna = [&](bool r) { return 0.5 * dif(r) / h * bern(-peclet(r, field(r))); };
  const auto sg_dnb = [&](bool r) { return -0.5 * dif(r) / h * bern(peclet(r, field(r))); };
  const auto sg_dphib = [&](bool r) {
    const double p = peclet(r, field_phi(r));
    const double dpde = q * mob(r) / dif(r) * h;
    return 0.5 * dif(r) / h * (-bern_prime(-p) * na() - bern_prime(p) * nb(r)) * dpde * (-1.0 / h);
  };
  // Magnetised radial flux, cross diffusion -f Drz (0.25/dz) (n(i+1,j+1) +
  // n(i,j+1) - n(i+1,j-1) - n(i,j-1)) with Drz the face mean.
  const auto cross_r = [&] { return 0.5 * double(g.DIFXR(i, j, 1) + g.DIFXR(i + 1, j, 1)) * (0.25 / h); };
  const Case cases[] = {
      {"drift-diffusion radial dn(b)", 1, true, true, 2, 1e-7, [&] { return dd_dnb(true); }},
      {"drift-diffusion radial dn(a)", 1, true, true, 5, 1e-7, [&] { return dd_dna(true); }},
      {"drift-diffusion axial dn(b)", 1, false, true, 2, 1e-7, [&] { return dd_dnb(false); }},
      {"drift-diffusion radial dphi(b)", 1, true, false, 2, 1e-7, [&] { return dd_dphib(true); }},
      {"drift-diffusion axial dphi(a)", 1, false, false, 5, 1e-7, [&] { return -dd_dphib(false); }},
      {"drift-diffusion unused plane", 1, true, true, 3, 0.0, [] { return 0.0; }},
      {"fitted radial dn(a)", 2, true, true, 5, 1e-6, [&] { return sg_dna(true); }},
      {"fitted axial dn(b)", 2, false, true, 2, 1e-6, [&] { return sg_dnb(false); }},
      // One-sided difference of a curved function: a few per cent.
      {"fitted radial dphi(b)", 2, true, false, 2, 0.05, [&] { return sg_dphib(true); }},
      {"magnetised radial dn(i+1, j+1)", 3, true, true, 3, 1e-5, [&] { return -cross_r(); }},
      {"magnetised radial dn(i, j-1)", 3, true, true, 4, 1e-5, [&] { return cross_r(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ElectronRows p(c.scheme, 1.0f);
    eimplicit_electrons(1);
    const auto& w = work_eimplicitr;
    const double got = c.density ? (c.radial ? w.EIMP_DFRDN(i, j, c.plane) : w.EIMP_DFZDN(i, j, c.plane))
                                 : (c.radial ? w.EIMP_DFRDP(i, j, c.plane) : w.EIMP_DFZDP(i, j, c.plane)) / w.EIMP_SCALE;
    const double expected = c.expected();
    EXPECT_NEAR(got, expected, c.rel_tol * std::abs(expected));
  }
}

TEST(ImplicitElectronRows, MaterialNodeHasNoDensityDerivativeAndStateIsRestored) {
  ElectronRows p(1);
  workjexi1.IPLASMA(5, 4) = 0;
  const auto den = workchemd3.DEN;
  const auto phi = workkind2.PHI;
  eimplicit_electrons(1);
  const auto& w = work_eimplicitr;
  EXPECT_EQ(w.EIMP_DFRDN(4, 4, 2), 0.0);
  EXPECT_NE(w.EIMP_DFRDP(4, 4, 2), 0.0);
  EXPECT_NE(w.EIMP_DFRDN(4, 4, 5), 0.0);
  for (int j = -5; j <= p.nz + 6; ++j)
    for (int i = 0; i <= p.nr + 6; ++i) ASSERT_EQ(workkind2.PHI(i, j), phi(i, j)) << i << ' ' << j;
  for (int k = 1; k <= 2; ++k)
    for (int j = 0; j <= p.nz + 1; ++j)
      for (int i = 0; i <= p.nr + 1; ++i) ASSERT_EQ(workchemd3.DEN(i, j, k), den(i, j, k)) << i << ' ' << j;
}

// MODE 0 differences the fluxes as stored; MODE 1 recomputes them first.
TEST(ImplicitElectronRows, StaleFluxesOnlyInModeZero) {
  ElectronRows p(1);
  for (int j = 0; j <= p.nz; ++j)
    for (int i = 0; i <= p.nr; ++i) workfluidcircuit.FLUXR(i, j, 1) = workfluidcircuit.FLUXZ(i, j, 1) = 0.0;
  eimplicit_electrons(0);
  const double stale = work_eimplicitr.EIMP_DFRDN(4, 4, 2);
  eimplicit_electrons(1);
  const double fresh = work_eimplicitr.EIMP_DFRDN(4, 4, 2);
  EXPECT_NE(workfluidcircuit.FLUXR(4, 4, 1), 0.0);
  EXPECT_GT(std::abs(stale - fresh), 1e-3 * std::abs(fresh));
}

// The coupling of the electron variable u = EIMP_SCALE n into the potential
// rows: the electron charge e/eps0 q n of the node divided by its CPHI_C.
TEST(ImplicitElectronRows, CouplingCarriesTheElectronCharge) {
  ElectronRows p(1);
  work_eimpliciti.IEIMPNODE(3, 3) = 0;
  eimplicit_electrons(1);
  const auto& w = work_eimplicitr;
  const double u = w.EIMP_SCALE * workchemd3.DEN(4, 4, 1);
  EXPECT_NEAR(w.EIMP_CPL(4, 4) * u, -1.6e-19 / 8.85e-14 * workchemd3.DEN(4, 4, 1) / workkind2.CPHI_C(4, 4),
              1e-12 * std::abs(w.EIMP_CPL(4, 4) * u));
  EXPECT_EQ(w.EIMP_CPL(3, 3), 0.0);
}

// The potential of the present charge (immobile ions, the electrons as they
// are) with the held edge, by the plain sparse solve, and its face fields.
void solve_potential_of_charge(int nr, int nz, double h) {
  auto& k2 = workkind2;
  const double alpha = workjexr4.ALPHASOR;
  const int implicit = workkini1.IEIMPLICIT_ON;
  workkini1.IEIMPLICIT_ON = 0;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      k2.CPHI_C(i, j) = k2.CEPS_IP(i, j) + k2.CEPS_IM(i, j) + k2.CEPS_JP(i, j) + k2.CEPS_JM(i, j);
      k2.CPHI_IP(i, j) = alpha * k2.CEPS_IP(i, j) / k2.CPHI_C(i, j);
      k2.CPHI_IM(i, j) = alpha * k2.CEPS_IM(i, j) / k2.CPHI_C(i, j);
      k2.CPHI_JP(i, j) = alpha * k2.CEPS_JP(i, j) / k2.CPHI_C(i, j);
      k2.CPHI_JM(i, j) = alpha * k2.CEPS_JM(i, j) / k2.CPHI_C(i, j);
      workpotential.RHO(i, j) = E_OVER_EPS0 * (workchemd3.DEN(i, j, 2) - workchemd3.DEN(i, j, 1));
      k2.SORSRC(i, j) = alpha * workpotential.RHO(i, j) / k2.CPHI_C(i, j);
    }
  int ifail = 0;
  poisson_sparse(ifail, 1, 1);
  EXPECT_EQ(ifail, 0);
  workkini1.IEIMPLICIT_ON = implicit;
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nr; ++i) {
      workpotential.EFR(i, j) = -(k2.PHI(i + 1, j) - k2.PHI(i, j)) / h;
      workpotential.EFZ(i, j) = -(k2.PHI(i, j + 1) - k2.PHI(i, j)) / h;
    }
}

// A small plasma for the coupled solve: electrons (drift-diffusion form) and
// immobile ions in the interior of a 7 x 7 box whose edge nodes are held at
// 0 V and carry no plasma; the potential is that of the starting charge.
struct CoupledProblem : test::CylinderMesh {
  explicit CoupledProblem(double dt) : CylinderMesh(7, 7, 0.1) {
    workjexi4.ISNUM = 2;
    workservicesi1.IESPEC = 1;
    workjexi1.ICHARGE(1) = -1;
    workjexi1.ICHARGE(2) = 1;
    workjexi4.IPOISSON_SPARSE_TYPE = 2;
    workkini1.ITAVEK_ACT = 1;
    workkind3.DTSTEP = dt;
    poisson_stencil();
    auto& c = workchemr1;
    for (int j = 0; j <= nz + 1; ++j)
      for (int i = 0; i <= nr + 1; ++i) {
        const bool plasma = edge(i, j) ? false : i >= 1 && j >= 1;
        workjexi1.IPLASMA(i, j) = plasma ? 1 : 0;
        workkini1.IFACER(i, j) = workkini1.IFACEZ(i, j) = 1;
        work_eimpliciti.IEIMPNODE(i, j) = plasma ? 1 : 0;
        workchemd3.DEN(i, j, 1) = plasma ? 1e8 * (1.0 + 0.2 * std::sin(0.9 * i) * std::cos(0.5 * j)) : 0.0;
        workchemd3.DEN(i, j, 2) = plasma ? 1.05e8 : 0.0;
        c.XMOBR(i, j, 1) = 1e6f + 1e4f * j;
        c.XMOBZ(i, j, 1) = 1.2e6f;
        c.DIFR(i, j, 1) = 3e6f;
        c.DIFZ(i, j, 1) = 2.5e6f + 1e5f * i;
        workkinrates.SRC(i, j, 1) = plasma ? 1e16 : 0.0;
        workkind2.PHI(i, j) = 0.0;
      }
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        auto& k2 = workkind2;
        k2.CEPS_IP(i, j) = workkind1.CONDW_IP(i, j);
        k2.CEPS_IM(i, j) = workkind1.CONDW_IM(i, j);
        k2.CEPS_JP(i, j) = workkind1.CONDW_JP(i, j);
        k2.CEPS_JM(i, j) = workkind1.CONDW_JM(i, j);
      }
    solve_potential_of_charge(nr, nz, h);
  }
  bool edge(int i, int j) const { return i >= nr || j <= 1 || j >= nz; }
};

struct Solution {
  NodeArray<double> dn;  // change of the electron density
  PotentialArray<double> phi;
};

Solution coupled_step(double dt) {
  CoupledProblem p(dt);
  const NodeArray<double> n0 = [] {
    NodeArray<double> a;
    for (int j = 0; j <= IMESHZDIM + 1; ++j)
      for (int i = 0; i <= IMESHRDIM + 1; ++i) a(i, j) = workchemd3.DEN(i, j, 1);
    return a;
  }();
  workkini1.IEIMPLICIT_ON = 1;
  sorfactors();
  int ifail = 0;
  poisson_sparse(ifail, 1, 1);
  EXPECT_EQ(ifail, 0);
  Solution s;
  for (int j = 1; j <= p.nz; ++j)
    for (int i = 1; i <= p.nr; ++i) s.dn(i, j) = workchemd3.DEN(i, j, 1) - n0(i, j);
  s.phi = workkind2.PHI;
  return s;
}

// Sequential: an explicit electron step with the fluxes at the starting
// field, then the potential of the new charge.
Solution sequential_step(double dt) {
  CoupledProblem p(dt);
  Solution s;
  const auto& k1 = workkind1;
  for (int j = 1; j <= p.nz; ++j)
    for (int i = 1; i <= p.nr; ++i) {
      if (workjexi1.IPLASMA(i, j) == 0) continue;
      const auto& wp = workpotential;
      const double divf = k1.DIVW_IP(i, j) * df_rflux(i, j, 1, wp.EFR(i, j)) -
                          k1.DIVW_IM(i, j) * df_rflux(i - 1, j, 1, wp.EFR(i - 1, j)) +
                          k1.DIVW_JP(i, j) * df_zflux(i, j, 1, wp.EFZ(i, j)) -
                          k1.DIVW_JM(i, j) * df_zflux(i, j - 1, 1, wp.EFZ(i, j - 1));
      s.dn(i, j) = dt * (workkinrates.SRC(i, j, 1) - divf);
    }
  for (int j = 1; j <= p.nz; ++j)
    for (int i = 1; i <= p.nr; ++i) workchemd3.DEN(i, j, 1) += s.dn(i, j);
  solve_potential_of_charge(p.nr, p.nz, p.h);
  s.phi = workkind2.PHI;
  return s;
}

// For a step much shorter than the dielectric relaxation and diffusion times
// the coupled solve and the sequential one agree, and their difference falls
// at least linearly with the step.
TEST(CoupledElectronSolve, AgreesWithTheSequentialLimit) {
  double previous = 0.0;
  for (double dt : {2e-11, 2e-12}) {
    SCOPED_TRACE(dt);
    const Solution c = coupled_step(dt);
    const Solution s = sequential_step(dt);
    double dn_max = 0.0, dn_diff = 0.0, phi_max = 0.0, phi_diff = 0.0;
    for (int j = 2; j <= 6; ++j)
      for (int i = 1; i <= 6; ++i) {
        dn_max = std::max(dn_max, std::abs(s.dn(i, j)));
        dn_diff = std::max(dn_diff, std::abs(c.dn(i, j) - s.dn(i, j)));
        phi_max = std::max(phi_max, std::abs(s.phi(i, j)));
        phi_diff = std::max(phi_diff, std::abs(c.phi(i, j) - s.phi(i, j)));
      }
    EXPECT_GT(dn_max, 0.0);
    EXPECT_LT(dn_diff, 0.05 * dn_max);
    EXPECT_LT(phi_diff, 1e-3 * phi_max);
    if (previous > 0.0) {
      EXPECT_LT(dn_diff / dn_max, 0.2 * previous);
    }
    previous = dn_diff / dn_max;
  }
}

}  // namespace
}  // namespace duvo
