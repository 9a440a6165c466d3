// One implicit step of the full-wave option (the field system of E_r, E_z
// and H_theta, then the potential system) on the bundled example chamber
// (31 x 29 points 0.5 cm apart) and on the same chamber with 0.25 cm spacing
// (62 x 58 points, 4 times the cells), by each of the program's solvers
// (IPOISSON_SPARSE_TYPE 1 ILU-CGS, 2 ILU-GMRES, 3 FGMRES and 4 direct LU of
// the sparse-solver binding), against Eigen's SparseLU (COLAMD) of the same
// two systems. The chamber is a capacitive one: the substrate S powered,
// held at -50 V dc, walls and coil M, C grounded metal, a plasma of 1e11 cm^-3 (electron
// mobility 6.25e6 cm^2/V s) in the gas, 300 steps a period of 13.56 MHz,
// the fields a smooth standing pattern. Each case starts from the same state;
// a step of type 4 factors afresh (the first step of a fluid call). Thread
// CPU time, best of three. Ratios: step time of the type over the time of
// Eigen's two factorisations and solves (below 1: the program's solve is
// faster).
#include <Eigen/SparseLU>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "cf/full_wave_coupling.h"
#include "cf/potential.h"
#include "cf/potential_solve.h"
#include "cf/sparse_store.h"
#include "example_chamber.h"
#include "full_wave_fixture.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexd2.h"
#include "workjexi4.h"

namespace {

using namespace duvo;

double thread_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

constexpr double kFreq = 13.56e6;

// The example chamber with its spacing divided by `refine`, set up for the
// full-wave step.
void chamber(int refine) {
  test::PointMap p;
  for (const auto& row : bench::kExampleChamber) {
    std::string fine;
    for (char c : row) fine += std::string(static_cast<std::size_t>(refine), c);
    for (int r = 0; r < refine; ++r) p.rows.push_back(fine);
  }
  p.powered = "S";
  p.solid = "MC";
  p.dr = p.dz = 0.5f / static_cast<float>(refine);
  p.eps = {{'Q', 3.8f}, {'W', 11.7f}, {'F', 9.0f}};
  test::install(p);
  workjexr5.RFFAC_MAX = 300.0f;
  workjexd1.VRFM(1) = 100.0;  // the substrate
  workjexd1.FREQM(1) = kFreq;
  test::set_up_full_wave();
  // The plasma.
  test::electrons_only();
  const auto& i2 = workjexi2;
  auto& f = work_maxwelli;
  const auto plasma = [&](int i, int j) {
    return i >= i2.IRMIN && i <= i2.IRMAX && j >= i2.IZMIN && j <= i2.IZMAX && workjexi1.IPLASMA(i, j) == 1;
  };
  for (int j = i2.IZMIN - 1; j <= i2.IZMAX + 1; ++j)
    for (int i = i2.IRMIN - 1; i <= i2.IRMAX + 1; ++i) {
      workchemd3.DEN(i, j, 1) = plasma(i, j) ? 1.0e11 : 0.0;
      workchemr1.XMOBR(i, j, 1) = workchemr1.XMOBZ(i, j, 1) = 6.25e6f;
    }
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      f.IPLASMA_INNER_R(i, j) = plasma(i, j) && plasma(i + 1, j) ? 1 : 0;
      f.IPLASMA_INNER_Z(i, j) = plasma(i, j) && plasma(i, j + 1) ? 1 : 0;
    }
  // A standing pattern of the fields (the old and the present level), and a
  // potential equation of unit face coefficients.
  auto& d = work_maxwelldp1;
  const double R = (i2.IRMAX - i2.IRMIN) * static_cast<double>(p.dr);
  const double H = (i2.IZMAX - i2.IZMIN) * static_cast<double>(p.dz);
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      const double r = (i - i2.IRMIN) * static_cast<double>(p.dr) / R, z = (j - i2.IZMIN) * static_cast<double>(p.dz) / H;
      d.E2_MAXWELL(i, j) = f.IEZ_ACTIVE(i, j) * 100.0 * std::cos(1.2 * r) * std::sin(3.14159265 * z);
      d.E1_MAXWELL(i, j) = f.IER_ACTIVE(i, j) * 30.0 * std::sin(2.0 * r) * std::cos(3.14159265 * z);
      d.HTHETA_MAXWELL(i, j) = f.IHT_ACTIVE(i, j) * 0.01 * r * std::sin(3.14159265 * z);
    }
  d.E1_OLD = d.E1_MAXWELL;
  d.E2_OLD = d.E2_MAXWELL;
  d.HTHETA_OLD = d.HTHETA_MAXWELL;
  d.RAMP_MAXWELL = 1.0;
  workkind3.DTSTEP = d.DTRF_MAXWELL;
  auto& k2 = workkind2;
  for (auto* a : {&k2.CEPS_IP, &k2.CEPS_IM, &k2.CEPS_JP, &k2.CEPS_JM}) a->fill(1.0);
  // The substrate held at a dc bias of -50 V, the other metals at 0.
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i)
      if (workjexi3.IMESH(i, j) == test::code_number('S')) k2.PHI(i, j) = -50.0;
  workjexd2.DSLUCS_TOL = 1.0e-8;
  workcfloop.NSTEP_FLUID = 1;
  workkini1.IMAXWELL_ON = 1;
}

// The state a step reads and writes, to start every case alike.
struct Saved {
  std::unique_ptr<Work_maxwelldp1> d = std::make_unique<Work_maxwelldp1>(work_maxwelldp1);
  std::unique_ptr<Work_maxwellwork> w = std::make_unique<Work_maxwellwork>(work_maxwellwork);
  std::unique_ptr<Workkind2> k2 = std::make_unique<Workkind2>(workkind2);
  void restore() const {
    work_maxwelldp1 = *d;
    work_maxwellwork = *w;
    workkind2 = *k2;
  }
};

struct StepResult {
  double seconds = 1e30;
  int failed = 0;
};

StepResult step(const Saved& s, int type) {
  StepResult r;
  for (int rep = 0; rep < 3; ++rep) {
    s.restore();
    workjexi4.IPOISSON_SPARSE_TYPE = type;
    const double t0 = thread_seconds();
    eimplicit_fdtd_maxwell();
    int fail = 0;
    maxwell_sparse_solver(fail, 1, 1);
    r.seconds = std::min(r.seconds, thread_seconds() - t0);
    r.failed = fail;
  }
  return r;
}

Eigen::SparseMatrix<double> matrix(const SparseStore& s) {
  std::vector<Eigen::Triplet<double>> t;
  t.reserve(s.a.size());
  for (std::size_t k = 0; k < s.a.size(); ++k) t.emplace_back(s.ia[k] - 1, s.ja[k] - 1, s.a[k]);
  const auto n = static_cast<Eigen::Index>(s.b.size());
  Eigen::SparseMatrix<double> A(n, n);
  A.setFromTriplets(t.begin(), t.end());
  A.makeCompressed();
  return A;
}

// Eigen's SparseLU of a stored system: best time, and the largest difference
// of its solution from the stored one relative to the largest value.
double eigen_lu(const SparseStore& s, double& diff) {
  const Eigen::SparseMatrix<double> A = matrix(s);
  const Eigen::Map<const Eigen::VectorXd> b(s.b.data(), static_cast<Eigen::Index>(s.b.size()));
  const Eigen::Map<const Eigen::VectorXd> x(s.x.data(), static_cast<Eigen::Index>(s.x.size()));
  double best = 1e30;
  Eigen::VectorXd y;
  for (int rep = 0; rep < 3; ++rep) {
    const double t0 = thread_seconds();
    Eigen::SparseLU<Eigen::SparseMatrix<double>> lu;
    lu.compute(A);
    y = lu.solve(b);
    best = std::min(best, thread_seconds() - t0);
  }
  diff = (y - x).cwiseAbs().maxCoeff() / std::max(y.cwiseAbs().maxCoeff(), 1e-300);
  return best;
}

}  // namespace

int main() {
  std::printf("%8s %10s %10s %10s %12s %12s %14s %10s\n", "spacing", "field n", "potential n", "type", "step (ms)",
              "pot. iters", "Eigen LU (ms)", "ratio");
  for (int refine : {1, 2}) {
    chamber(refine);
    const Saved saved;
    // Eigen on the systems of the direct solve's step.
    step(saved, 4);
    double dfield = 0.0, dpot = 0.0;
    const double lu = eigen_lu(maxwell_system(1), dfield) + eigen_lu(maxwell_system(2), dpot);
    const std::size_t nf = maxwell_system(1).b.size(), np = maxwell_system(2).b.size();
    for (int type = 1; type <= 4; ++type) {
      const StepResult r = step(saved, type);
      std::printf("%6.3f cm %10zu %10zu %10d %12.2f %12d %14.2f %10.2f%s\n", 0.5 / refine, nf, np, type,
                  1e3 * r.seconds, workpotential.NSPARSEITER, 1e3 * lu, r.seconds / lu,
                  r.failed != 0 ? "  (failed)" : "");
    }
    std::printf("         Eigen against the direct solve: field %.1e, potential %.1e (largest difference / largest value)\n",
                dfield, dpot);
  }
  return 0;
}
