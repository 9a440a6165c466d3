// The level correction of the potential solve's start. A plasma of high
// conductivity held only through weak sheath links carries a change of its
// charge as a shift of its whole level: in the limit of a perfect conductor
// the shift is the charge change over the conductance of the links, L =
// dQ / sum g (Kirchhoff's current law for the plasma as one node). The
// correction weighted by volume times undivided diagonal must find exactly
// that level (the weighted interior rows cancel); other weights must not,
// which the fixture shows so that it can tell the two apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "cf/level_correction.h"
#include "cf/potential.h"
#include "cf/sparse_store.h"
#include "oracles.h"
#include "potential_arrays.h"
#include "potential_fixture.h"
#include "test_support.h"

namespace duvo {
namespace {

// A cylindrical plasma on nx x ny nodes (node (i, j) at r = i h, z = j h; i =
// 0 on the axis) held at 0 V by the ring i = nx - 1, j = 0, j = ny - 1. Every
// other node is plasma. A link's flux conductance K = sigma A / h (A the
// face area): sigma between plasma nodes is large and peaked on the axis (a
// conductivity following the density), g0 on the sheath links to the ring.
// The rows are stored as the program stores them: per-volume coefficients
// C = K / V divided by their sum CPHI_C, source rho / CPHI_C.
struct PlasmaChain {
  int nx, ny;
  double g0, h = 0.5, sigma0 = 1e4;
  std::vector<double> volume, cphi_c;
  std::vector<unsigned char> plasma;
  std::vector<int> ia, ja;
  std::vector<double> a;
  double sheath_conductance = 0.0;  // sum of K over the sheath links

  PlasmaChain(int nx_, int ny_, double g = 1.0) : nx(nx_), ny(ny_), g0(g) {
    const int n = nx * ny;
    volume.assign(n, 0.0);
    cphi_c.assign(n, 0.0);
    plasma.assign(n, 0);
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const int p = id(i, j);
        const double re = (i + 0.5) * h, rw = std::max(0.0, (i - 0.5) * h);
        volume[p] = 0.5 * (re * re - rw * rw) * h;
        plasma[p] = held(i, j) ? 0 : 1;
      }
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const int p = id(i, j);
        if (held(i, j)) {
          add(p, p, 1.0);
          continue;
        }
        struct Link {
          int i, j;
          double area;
        };
        const double re = (i + 0.5) * h, rw = std::max(0.0, (i - 0.5) * h);
        const double axial = volume[p] / h;
        const Link links[] = {{i + 1, j, re * h}, {i - 1, j, rw * h}, {i, j + 1, axial}, {i, j - 1, axial}};
        double sum = 0.0;
        std::vector<std::pair<int, double>> row;
        for (const auto& l : links) {
          if (l.i < 0 || l.area == 0.0) continue;
          const double k = l.area / h * (held(l.i, l.j) ? g0 : sigma(i, j, l.i, l.j));
          if (k == 0.0) continue;
          if (held(l.i, l.j)) sheath_conductance += k;
          row.emplace_back(id(l.i, l.j), k / volume[p]);
          sum += k / volume[p];
        }
        cphi_c[p] = sum;
        add(p, p, 1.0);
        for (const auto& [q, c] : row) add(p, q, -c / sum);
      }
  }
  int id(int i, int j) const { return j * nx + i; }
  int size() const { return nx * ny; }
  bool held(int i, int j) const { return i == nx - 1 || j == 0 || j == ny - 1; }
  // Face conductivity: the mean of the two nodes' values, peaked on the axis
  // and in the middle plane (ten times the edge value there).
  double sigma(int i, int j, int i2, int j2) const {
    const auto node = [&](int a, int b) {
      const double x = a / (nx - 1.0), y = (b - 0.5 * (ny - 1)) / (0.5 * (ny - 1));
      return sigma0 * (1.0 + 9.0 * std::exp(-4.0 * (x * x + y * y)));
    };
    return 0.5 * (node(i, j) + node(i2, j2));
  }
  void add(int row, int col, double v) {
    ia.push_back(row + 1);
    ja.push_back(col + 1);
    a.push_back(v);
  }
  // The right-hand side of a charge density rho (per volume) in the plasma.
  std::vector<double> rhs(double rho) const {
    std::vector<double> b(size(), 0.0);
    for (int p = 0; p < size(); ++p)
      if (plasma[p]) b[p] = rho / cphi_c[p];
    return b;
  }
  std::vector<double> solve(const std::vector<double>& b) const {
    std::vector<test::SparseEntry> e;
    for (std::size_t t = 0; t < a.size(); ++t) e.push_back({ia[t] - 1, ja[t] - 1, a[t]});
    return test::direct_sparse_solve(size(), e, b);
  }
  double plasma_volume() const {
    double v = 0.0;
    for (int p = 0; p < size(); ++p)
      if (plasma[p]) v += volume[p];
    return v;
  }
};

struct Weighting {
  std::string name;
  std::function<double(const PlasmaChain&, int)> w;
};

const Weighting kChargeBalance{"volume times undivided diagonal",
                               [](const PlasmaChain& s, int p) { return s.volume[p] * s.cphi_c[p]; }};

// Largest part of the jump x1 - x0 left between x1 and the corrected start,
// relative to the jump's level L.
double left_of_jump(const std::vector<double>& x1, const std::vector<double>& start, double level) {
  double e = 0.0;
  for (std::size_t p = 0; p < x1.size(); ++p) e = std::max(e, std::abs(x1[p] - start[p]));
  return e / std::abs(level);
}

struct Jump {
  PlasmaChain sys{9, 13};
  // A change of 0.05 % of the charge: the plasma's level moves by some 5e-4
  // of the largest potential, as in the example's steps (millivolts on a
  // plasma of 19 V), far above the solver's tolerance (1e-6).
  double rho0 = 2.0, drho = 0.001;
  std::vector<double> b1 = sys.rhs(rho0 + drho);
  std::vector<double> x0 = sys.solve(sys.rhs(rho0));
  std::vector<double> x1 = sys.solve(b1);
  // The level of the plasma as one perfectly conducting node.
  double level = drho * sys.plasma_volume() / sys.sheath_conductance;

  // The start x0 corrected with the given weights; c receives the level.
  std::vector<double> corrected(const Weighting& wt, double& c) const {
    std::vector<double> w(sys.size(), 0.0), x = x0;
    for (int p = 0; p < sys.size(); ++p) w[p] = wt.w(sys, p);
    c = coarse_correct(sys.ia, sys.ja, sys.a, b1, x, CoarseSpace{sys.plasma, w});
    return x;
  }
};

TEST(LevelCorrection, ChargeBalanceWeightsFindTheLevelOfAPlasmaJump) {
  const Jump jump;
  ASSERT_EQ(jump.x0.size(), static_cast<std::size_t>(jump.sys.size()));
  // The fixture: the exact change is the level within 0.1 % at every plasma
  // node (the plasma conducts 1e4 to 1e5 times better than its sheath).
  for (int p = 0; p < jump.sys.size(); ++p)
    if (jump.sys.plasma[p]) {
      EXPECT_NEAR(jump.x1[p] - jump.x0[p], jump.level, 1e-3 * jump.level) << p;
    }

  double c = 0.0;
  const auto x = jump.corrected(kChargeBalance, c);
  // The weighted rows of the plasma are the cell balances: summed, the
  // fluxes between plasma cells cancel, and the level is the charge change
  // over the sheath conductance exactly, whatever the conductivity inside.
  // (x0 itself is exact to the rounding of a direct solve: 1e-8 of L.)
  EXPECT_NEAR(c, jump.level, 1e-6 * jump.level);
  for (int p = 0; p < jump.sys.size(); ++p) EXPECT_EQ(x[p], jump.x0[p] + (jump.sys.plasma[p] ? c : 0.0)) << p;
  EXPECT_LT(left_of_jump(jump.x1, x, jump.level), 1e-3);
}

TEST(LevelCorrection, RowsNotWeightedByTheirBalanceMissTheLevel) {
  const Jump jump;
  const Weighting others[] = {
      {"one", [](const PlasmaChain&, int) { return 1.0; }},
      {"volume", [](const PlasmaChain& s, int p) { return s.volume[p]; }},
      {"undivided diagonal", [](const PlasmaChain& s, int p) { return s.cphi_c[p]; }},
  };
  for (const auto& wt : others) {
    double c = 0.0;
    const auto x = jump.corrected(wt, c);
    EXPECT_GT(left_of_jump(jump.x1, x, jump.level), 0.1) << wt.name << ": level " << c << " against " << jump.level;
  }
}

// The CGS iterations of the deck's solver (incomplete LU, tolerance 1e-6)
// from the start of the step before and from the corrected start: both reach
// the exact change, the corrected start in far fewer iterations.
TEST(LevelCorrection, CorrectedStartCutsTheIterationsOfTheIncompleteLuSolve) {
  const Jump jump;
  const auto iterations = [&](const std::vector<double>& start) {
    SparseStore s;
    s.start(jump.sys.size(), jump.sys.a.size());
    s.ia = jump.sys.ia;
    s.ja = jump.sys.ja;
    s.a = jump.sys.a;
    s.b = jump.b1;
    s.x = start;
    const SparseSolve r = solve_sparse_store(s, 1, 1e-6, 500, 10, 0);
    EXPECT_EQ(r.ierr, 0);
    // The tolerance is relative to the potential: 2e-3 of the jump.
    EXPECT_LT(left_of_jump(jump.x1, s.x, jump.level), 1e-2);
    return r.iter;
  };
  double c = 0.0;
  const int plain = iterations(jump.x0);
  const int corrected = iterations(jump.corrected(kChargeBalance, c));
  EXPECT_LE(2 * corrected, plain) << corrected << " against " << plain;
}

// A space that cannot hold a level leaves the start as it was: an empty
// set, weights that are all zero, and a floating plasma (no sheath links:
// its rows sum to zero, and w . A v is rounding).
TEST(LevelCorrection, SingularSpaceLeavesTheStartUnchanged) {
  const PlasmaChain held(9, 13), floating(9, 13, 0.0);
  struct Case {
    std::string name;
    const PlasmaChain& sys;
    bool empty_set, zero_weights;
  };
  const Case cases[] = {
      {"no node in the set", held, true, false},
      {"every weight zero", held, false, true},
      {"a floating plasma", floating, false, false},
  };
  for (const auto& k : cases) {
    std::vector<unsigned char> set = k.sys.plasma;
    if (k.empty_set) std::fill(set.begin(), set.end(), 0);
    std::vector<double> w(k.sys.size(), 0.0), x(k.sys.size());
    for (int p = 0; p < k.sys.size(); ++p) {
      if (!k.zero_weights) w[p] = kChargeBalance.w(k.sys, p);
      x[p] = 0.25 * p;
    }
    const std::vector<double> start = x, b = k.sys.rhs(3.0);
    const double c = coarse_correct(k.sys.ia, k.sys.ja, k.sys.a, b, x, CoarseSpace{set, w});
    EXPECT_EQ(c, 0.0) << k.name;
    EXPECT_EQ(x, start) << k.name;
  }
}

// The potential coefficients of a cylindrical chamber as the program keeps
// them (each link's conductance over their sum CPHI_C, times the relaxation
// factor ALPHA) and the cell volumes: the conductance of the link from node
// (i, j) to (i2, j2) is CONDW times 1 + EXTRA(i, j, i2, j2).
void chamber_coefficients(const test::CylinderMesh& mesh, double alpha,
                          const std::function<double(int, int, int, int)>& extra) {
  auto& k1 = workkind1;
  auto& k2 = workkind2;
  for (int j = 1; j <= mesh.nz; ++j)
    for (int i = 1; i <= mesh.nr; ++i) {
      // Half-cell spacings: the volumes are exact in single precision.
      workjexr2.VOLC(i, j) = static_cast<float>(0.5 * (mesh.r_east(i) * mesh.r_east(i) - mesh.r_west(i) * mesh.r_west(i)) * mesh.h);
      const auto s = [&](int i2, int j2) { return 1.0 + extra(i, j, i2, j2); };
      const double c[4] = {k1.CONDW_IP(i, j) * s(i + 1, j), k1.CONDW_IM(i, j) * s(i - 1, j),
                           k1.CONDW_JP(i, j) * s(i, j + 1), k1.CONDW_JM(i, j) * s(i, j - 1)};
      k2.CPHI_C(i, j) = c[0] + c[1] + c[2] + c[3];
      k2.CPHI_IP(i, j) = alpha * c[0] / k2.CPHI_C(i, j);
      k2.CPHI_IM(i, j) = alpha * c[1] / k2.CPHI_C(i, j);
      k2.CPHI_JP(i, j) = alpha * c[2] / k2.CPHI_C(i, j);
      k2.CPHI_JM(i, j) = alpha * c[3] / k2.CPHI_C(i, j);
    }
}

// The program's potential solve (deck solver, incomplete LU and CGS) on a
// cylindrical chamber: a plasma held by its sheath links (vacuum
// permittivity) to the grounded walls. After a change of the plasma's charge
// (0.1 %: its level moves by 5e-4 of the potential) the
// solve from the potential of the step before takes far fewer iterations
// with the plasma marked (its level corrected) than without, and ends at the
// same potential.
TEST(LevelCorrection, PotentialSolveStartsAtThePlasmasLevel) {
  test::ScratchDir dir;
  test::CylinderMesh mesh(9, 13, 0.5);
  mesh.poisson_stencil();
  const auto plasma = [&](int i, int j) { return i <= mesh.nr - 1 && j >= 2 && j <= mesh.nz - 1; };
  const double alpha = 1.8, sigma = 1e4;
  auto& k2 = workkind2;
  chamber_coefficients(mesh, alpha, [&](int i, int j, int i2, int j2) { return plasma(i, j) && plasma(i2, j2) ? sigma : 0.0; });
  for (int j = 1; j <= mesh.nz; ++j)
    for (int i = 1; i <= mesh.nr; ++i) k2.PHI(i, j) = 0.0;
  const auto charge = [&](double rho) {
    for (int j = 1; j <= mesh.nz; ++j)
      for (int i = 1; i <= mesh.nr; ++i) k2.SORSRC(i, j) = plasma(i, j) ? alpha * rho / k2.CPHI_C(i, j) : 0.0;
  };
  const auto mark = [&](bool on) {
    for (int j = 1; j <= mesh.nz; ++j)
      for (int i = 1; i <= mesh.nr; ++i) workjexi1.IPLASMA(i, j) = on && plasma(i, j) ? 1 : 0;
  };
  workjexi4.IPOISSON_SPARSE_TYPE = 1;
  const auto solve = [&] {
    int ifail = 0;
    poisson_sparse(ifail, 1, 5);
    EXPECT_EQ(ifail, 0);
    return workpotential.NSPARSEITER;
  };
  charge(2.0);
  mark(true);
  workjexd2.DSLUCS_TOL = 1e-12;
  solve();
  const PotentialArray<double> before = k2.PHI;
  const double centre = before(1, 7);

  charge(2.002);
  workjexd2.DSLUCS_TOL = 1e-6;
  struct Run {
    int iterations;
    PotentialArray<double> phi;
  };
  const auto from_before = [&](bool marked) {
    mark(marked);
    k2.PHI = before;
    const int it = solve();
    return Run{it, k2.PHI};
  };
  const Run corrected = from_before(true), plain = from_before(false);
  const double jump = corrected.phi(1, 7) - centre;
  ASSERT_GT(jump, 0.0);
  double diff = 0.0;
  for (int j = 1; j <= mesh.nz; ++j)
    for (int i = 1; i <= mesh.nr; ++i) diff = std::max(diff, std::abs(corrected.phi(i, j) - plain.phi(i, j)));
  EXPECT_LT(diff, 1e-3 * jump);
  EXPECT_LE(2 * corrected.iterations, plain.iterations) << corrected.iterations << " against " << plain.iterations;
}

// A system of triads on a box nx nodes wide put along its five diagonals.
FivePointMatrix along_diagonals(int n, int nx, const std::vector<int>& ia, const std::vector<int>& ja,
                                const std::vector<double>& a) {
  using M = FivePointMatrix;
  FivePointMatrix f;
  f.n = n;
  f.m = nx;
  f.diag.assign(5 * static_cast<std::size_t>(n), 0.0);
  f.links.assign(static_cast<std::size_t>(n), 0);
  for (std::size_t t = 0; t < a.size(); ++t) {
    const int p = ia[t] - 1, off = ja[t] - ia[t];
    const int d = off == -nx ? 0 : off == -1 ? 1 : off == 0 ? 2 : off == 1 ? 3 : 4;
    const unsigned char link[5] = {M::kSouth, M::kWest, 0, M::kEast, M::kNorth};
    f.diag[static_cast<std::size_t>(d * n + p)] = a[t];
    f.links[static_cast<std::size_t>(p)] |= link[d];
  }
  return f;
}

// The correction read along the diagonals against the correction over the
// same matrix's triads by rows: the same level and start to the last bit, for
// the plasma jump, the singular spaces, and a start and weights that vary
// from node to node.
TEST(LevelCorrection, AlongTheDiagonalsEqualsTheTriads) {
  const Jump jump;
  const PlasmaChain floating(9, 13, 0.0);
  struct Case {
    std::string name;
    const PlasmaChain& sys;
    bool empty_set;
    double ripple;  // of the start and the weights
  };
  const Case cases[] = {
      {"the plasma's jump", jump.sys, false, 0.0},
      {"a rippled start and weights", jump.sys, false, 0.3},
      {"no node in the set", jump.sys, true, 0.0},
      {"a floating plasma", floating, false, 0.0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const int n = k.sys.size();
    const FivePointMatrix f = along_diagonals(n, k.sys.nx, k.sys.ia, k.sys.ja, k.sys.a);
    std::vector<int> ia, ja;
    std::vector<double> a;
    five_point_triads(f, ia, ja, a);
    std::vector<unsigned char> set = k.sys.plasma;
    if (k.empty_set) std::fill(set.begin(), set.end(), 0);
    std::vector<double> w(static_cast<std::size_t>(n)), x = jump.x0;
    x.resize(static_cast<std::size_t>(n), 0.0);
    for (int p = 0; p < n; ++p) {
      w[p] = kChargeBalance.w(k.sys, p) * (1.0 + k.ripple * std::sin(1.3 * p));
      x[p] += k.ripple * std::cos(0.7 * p);
    }
    std::vector<double> xt = x;
    const double c = coarse_correct(f, jump.b1, x, CoarseSpace{set, w});
    const double ct = coarse_correct(ia, ja, a, jump.b1, xt, CoarseSpace{set, w});
    EXPECT_EQ(c, ct);
    EXPECT_EQ(x, xt);
    if (&k.sys == &jump.sys && !k.empty_set) {
      EXPECT_NE(c, 0.0);
    }
  }
}

// The program's potential solve along the diagonals against the plain path
// it stands for, built here from the coefficients: the triads of the rows
// (the relaxation factor divided out), the start moved to the plasma's level
// over them, and dslucs on them. Step after step from the potential before,
// on a chamber with a held block inside the mesh: new charge, one
// coefficient changed at one place, a plasma node held (a new pattern) and
// free again, a pattern the diagonals do not take and back; the potentials
// and iteration counts agree to the last bit.
TEST(LevelCorrection, PotentialSolveAlongTheDiagonalsEqualsTheTriadSolve) {
  test::ScratchDir dir;
  test::CylinderMesh mesh(14, 11, 0.5);
  const auto block = [&](int i, int j) { return i >= 6 && i <= 7 && j >= 5 && j <= 6; };
  const auto plasma = [&](int i, int j) { return i <= mesh.nr - 1 && j >= 2 && j <= mesh.nz - 1 && !block(i, j); };
  const double alpha = 1.8, sigma = 1e3;
  auto& k2 = workkind2;
  const auto coefficients = [&](int step) {
    chamber_coefficients(mesh, alpha, [&](int i, int j, int i2, int j2) {
      return plasma(i, j) && plasma(i2, j2) ? sigma * (1.0 + 0.1 * std::sin(i + 0.5 * j + step)) : 0.0;
    });
    for (int j = 1; j <= mesh.nz; ++j) {
      // A coupling to the west of the axis, where no node is: it must not
      // enter the system.
      k2.CPHI_IM(1, j) = 0.3;
      for (int i = 1; i <= mesh.nr; ++i) {
        k2.SORSRC(i, j) = plasma(i, j) ? alpha * (2.0 + 0.01 * step) / k2.CPHI_C(i, j) : 0.0;
        workjexi1.IPLASMA(i, j) = plasma(i, j) ? 1 : 0;
        const bool held = i == mesh.nr || j == 1 || j == mesh.nz || block(i, j);
        workglobal.ISTENCIL(i, j) = held ? 0 : 1;
        workkini1.IPOTNODE(i, j) = 1;
      }
    }
    for (int i = 1; i <= mesh.nr; ++i) k2.PHI(i, 1) = -2.0;  // a biased end plane
  };
  // The plain path on the state as it stands before the solve.
  const auto triad_solve = [&] {
    const double f = 1.0 / static_cast<double>(workjexr4.ALPHASOR);
    const int nx = mesh.nr, n = mesh.nr * mesh.nz;
    const auto id = [&](int i, int j) { return (j - 1) * nx + i; };
    SparseStore s;
    s.start(n, 5 * static_cast<std::size_t>(n));
    std::vector<unsigned char> set(static_cast<std::size_t>(n), 0);
    std::vector<double> w(static_cast<std::size_t>(n), 0.0);
    for (int j = 1; j <= mesh.nz; ++j)
      for (int i = 1; i <= mesh.nr; ++i) {
        const int r = id(i, j);
        s.x[r - 1] = k2.PHI(i, j);
        if (workglobal.ISTENCIL(i, j) == 0) {
          s.b[r - 1] = k2.PHI(i, j);
          s.add(r, r, 1.0);
          continue;
        }
        s.b[r - 1] = k2.SORSRC(i, j) * f;
        if (j > 1) s.add(r, id(i, j - 1), -(k2.CPHI_JM(i, j) * f));
        if (i > 1) s.add(r, id(i - 1, j), -(k2.CPHI_IM(i, j) * f));
        s.add(r, r, 1.0);
        if (i < mesh.nr) s.add(r, id(i + 1, j), -(k2.CPHI_IP(i, j) * f));
        if (j < mesh.nz) s.add(r, id(i, j + 1), -(k2.CPHI_JP(i, j) * f));
        if (workjexi1.IPLASMA(i, j) == 1) {
          set[static_cast<std::size_t>(r - 1)] = 1;
          w[static_cast<std::size_t>(r - 1)] = static_cast<double>(workjexr2.VOLC(i, j)) * k2.CPHI_C(i, j);
        }
      }
    coarse_correct(s.ia, s.ja, s.a, s.b, s.x, CoarseSpace{set, w});
    const SparseSolve r = solve_sparse_store(s, 1, workjexd2.DSLUCS_TOL, 500, 10, 0);
    EXPECT_EQ(r.ierr, 0);
    std::vector<double> phi(static_cast<std::size_t>(n));
    for (int j = 1; j <= mesh.nz; ++j)
      for (int i = 1; i <= mesh.nr; ++i) phi[static_cast<std::size_t>(id(i, j) - 1)] = s.x[static_cast<std::size_t>(id(i, j) - 1)];
    return std::pair{phi, r.iter};
  };
  workjexi4.IPOISSON_SPARSE_TYPE = 1;
  workjexd2.DSLUCS_TOL = 1e-9;
  for (int j = 1; j <= mesh.nz; ++j)
    for (int i = 1; i <= mesh.nr; ++i) k2.PHI(i, j) = 0.0;
  for (int step = 0; step < 8; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    coefficients(step == 2 ? 1 : step);
    if (step == 2) k2.CPHI_JP(3, 4) *= 1.25;  // one coefficient at one place
    if (step == 0 || step == 3) workglobal.ISTENCIL(3, 3) = 0;  // a plasma node held, then free
    // Held beyond i = 3: too few entries for the diagonals (the triads
    // then), and back.
    if (step == 6)
      for (int j = 1; j <= mesh.nz; ++j)
        for (int i = 4; i <= mesh.nr; ++i) workglobal.ISTENCIL(i, j) = 0;
    const auto [phi, iterations] = triad_solve();
    int ifail = 0;
    poisson_sparse(ifail, 1, 5);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(workpotential.NSPARSEITER, iterations);
    EXPECT_GT(iterations, 0);
    for (int j = 1; j <= mesh.nz; ++j)
      for (int i = 1; i <= mesh.nr; ++i)
        ASSERT_EQ(k2.PHI(i, j), phi[static_cast<std::size_t>((j - 1) * mesh.nr + i - 1)]) << i << ", " << j;
  }
}

}  // namespace
}  // namespace duvo
