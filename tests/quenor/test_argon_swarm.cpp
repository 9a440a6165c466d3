// The solver on the built-in argon cross sections, against an independent
// two-term solution (tools/boltzmann_oracle) and measured swarm data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "boltzmann_state.h"
#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/units.h"


#include "services/vavuzeror.h"
#include "quenor/quenor.h"
#include "solver_fixture.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr1.h"

namespace duvo {
namespace {

constexpr double kLoschmidt = 2.688e19;

struct Swarm {
  double mean_energy;  // eV
  double mobility_n;   // mu N, 1/(V cm s)
  double k_ion;        // ionisation rate coefficient, cm^3/s
  double alpha_n;      // ionisation coefficient alpha/N, cm^2
};

// A table of the independent solver: E/N (Td) -> swarm values.
std::map<int, Swarm> two_term_reference(const std::string& file) {
  std::ifstream in(std::string(DUVO_TEST_DATA) + "/" + file);
  std::map<int, Swarm> ref;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    double td = 0.0;
    Swarm w{};
    s >> td >> w.mean_energy >> w.mobility_n >> w.k_ion >> w.alpha_n;
    ref[static_cast<int>(std::lround(td))] = w;
  }
  return ref;
}

// The values of every case from the plot records of VOK.PDT.
std::vector<Swarm> plot_records(const std::vector<std::string>& lines, int ionisation_process) {
  std::vector<Swarm> out;
  std::size_t l = 0;
  auto reals = [&](int n) {
    std::vector<double> v;
    while (static_cast<int>(v.size()) < n) {
      const std::string& t = lines.at(l++);
      for (std::size_t c = 0; c + 13 <= t.size(); c += 13) v.push_back(std::stod(t.substr(c, 13)));
    }
    return v;
  };
  while (l < lines.size()) {
    ++l;  // title
    std::istringstream head(lines.at(l++));
    int nbin = 0, nspec = 0, icase = 0, ncase = 0, nproc = 0;
    head >> nbin >> nspec >> icase >> ncase >> nproc;
    reals(2 * nbin);
    l += static_cast<std::size_t>((nspec + 7) / 8);  // names
    reals(nspec);
    const auto v = reals(9);
    const auto rates = reals(2 * nproc);
    l += static_cast<std::size_t>((nproc + 14) / 15);  // special numbers
    out.push_back({v[0], v[3] * kLoschmidt, rates[static_cast<std::size_t>(2 * (ionisation_process - 1))],
                   v[5] / kLoschmidt});
  }
  return out;
}

class ArgonSwarm : public test::SolverState {
 protected:
  // Argon at 1 Torr and 300 K with a trace of electrons (as the fluid
  // kinetics would have left them), the grid from 0 to 75 eV in five ranges
  // of 100 bins: 0.01 eV up to 1 eV, where the Ramsauer minimum of the
  // momentum transfer (near 0.3 eV) makes the mobility sensitive to the
  // slope of the distribution; 0.075 eV up to 8.5 eV; 0.05 and 0.04 eV from
  // 8.5 to 17.5 eV; 0.575 eV above. At 10 Td the excitation above 11.6 eV
  // makes the distribution fall by twelve decades before 17.5 eV (a factor e
  // every 0.25 eV), and the ionisation rate is set by that tail: the
  // solver's heating flux is first order in the bin width, and an error of
  // the tail's slope grows over those decades, so that 0.22-eV bins there
  // give a rate 22 % high.
  static std::vector<Swarm> solve_cases() {
    return solve({test::boltz_case(1e-16, 3.0, 1e-7, 0.0), test::boltz_case(3e-16, 3.0, 3e-8, 0.0),
                  test::boltz_case(1e-15, 3.0, 1e-8, 0.0), test::boltz_case(3e-15, 3.0, 3e-9, 0.0)},
                 75.0f);
  }

  // Solves the case records on that grid, its last range ending at `top`.
  static std::vector<Swarm> solve(const std::vector<std::string>& cases, float top) {
    zero_state_blocks();
    vavuzeror_reset();
    test::BoltzmannSetup s;
    s.species = {{"AR", 1.0f, 3.218e16f}, {"E", 1.0e-6f, 1.0e8f}};
    s.pres = 1.0f;
    s.bins = {100, 100, 100, 100, 100};
    s.emax = {1.0f, 8.5f, 13.5f, 17.5f, top};
    s.group = "IENBOLTZ = " + std::to_string(cases.size()) + ", IUPDATBOLTZ = 5000";
    s.cases = cases;
    test::boltzmann_state(s);
    vokworkbi.IDENSVAR = 1;  // the densities above are those the kinetics supplies
    workjexi4.IVOK = -1;
    workjexi2.IBOLTZ = 1;
    workjexi2.IWVOK = 1;
    workjexi2.ITER = 1;
    testing::internal::CaptureStdout();
    try {
      boltzcode(workjexr1.DENS);
    } catch (...) {
      ADD_FAILURE() << "the solver stopped the run:\n" << testing::internal::GetCapturedStdout();
      close_all_units();
      return {};
    }
    const std::string terminal = testing::internal::GetCapturedStdout();
    EXPECT_EQ(terminal.find("did not converge"), std::string::npos) << terminal;
    close_all_units();
    return plot_records(test::read_lines("VOK.PDT"), 5);
  }

  // Solves the four cases and hands each, with the row of its field in the
  // reference table `file`, to `check`; returns the cases.
  static std::vector<Swarm> against_reference(const std::string& file,
                                              const std::function<void(int td, const Swarm& w, const Swarm& r)>& check) {
    const auto ref = two_term_reference(file);
    EXPECT_EQ(ref.size(), 4u);
    const auto cases = solve_cases();
    EXPECT_EQ(cases.size(), 4u);
    const int td[4] = {10, 30, 100, 300};
    for (std::size_t c = 0; c < std::min<std::size_t>(cases.size(), 4); ++c) {
      SCOPED_TRACE(std::to_string(td[c]) + " Td");
      check(td[c], cases[c], ref.at(td[c]));
    }
    return cases;
  }
};

TEST_F(ArgonSwarm, AgreesWithAnIndependentTwoTermSolution) {
  against_reference("argon_two_term_reference.txt", [](int, const Swarm& w, const Swarm& r) {
    EXPECT_NEAR(w.mean_energy, r.mean_energy, 0.02 * r.mean_energy);
    EXPECT_NEAR(w.mobility_n, r.mobility_n, 0.02 * r.mobility_n);
    EXPECT_NEAR(w.k_ion, r.k_ion, 0.02 * r.k_ion);
  });
}

// Steps long against the growth time of the swarm. The implicit step maps a
// positive distribution on a positive one only while DTAA N k_ion < 1; a
// longer step turns the growing mode negative, and the iteration ends on a
// spurious hot distribution or on none. At 1 Torr and 300 K that is so for a
// step of 6e-5 s at 30 Td and for the built-in steps at 266 Td (case 18,
// 3e-8 s) and 800 Td (case 23, 3e-9 s). Each must give the mean energy and
// the ionisation rate of a step a hundred times shorter, the report must
// say that the step was shortened, and the fine steps must agree with the
// independent two-term solution (data/argon_two_term_strong_fields.txt at
// 266 and 800 Td, the reference of the swarm test at 30 Td).
TEST_F(ArgonSwarm, StepsLongAgainstTheGrowthTimeGiveTheFineStepSolution) {
  struct Case {
    int td;
    double step;  // s
    double top;   // highest grid energy of the case (eV)
  };
  const Case cases[] = {{30, 6.0e-5, 30.0}, {266, 3.0e-8, 75.0}, {800, 3.0e-9, 95.0}};
  std::vector<std::string> records;
  for (const Case& c : cases) {
    records.push_back(test::boltz_case(c.td * 1.0e-17, 1.0, c.step, c.top));
    records.push_back(test::boltz_case(c.td * 1.0e-17, 1.0, c.step / 100.0, c.top));
  }
  open_unit(kReportUnit, "jex.out", FileStatus::New);
  const auto swarms = solve(records, 95.0f);
  ASSERT_EQ(swarms.size(), 2 * std::size(cases));
  const std::string report = test::read_file("jex.out");

  auto reference = two_term_reference("argon_two_term_strong_fields.txt");
  reference[30] = two_term_reference("argon_two_term_reference.txt").at(30);
  const double gas = 3.218e16;  // cm^-3
  for (std::size_t c = 0; c < std::size(cases); ++c) {
    SCOPED_TRACE(std::to_string(cases[c].td) + " Td");
    const Swarm& coarse = swarms[2 * c];
    const Swarm& fine = swarms[2 * c + 1];
    EXPECT_GT(cases[c].step * gas * fine.k_ion, 1.0) << "the case must need a shorter step";
    EXPECT_LT(cases[c].step * gas * fine.k_ion / 100.0, 0.5) << "the fine step must not";
    EXPECT_NEAR(coarse.mean_energy, fine.mean_energy, 0.005 * fine.mean_energy);
    EXPECT_NEAR(coarse.k_ion, fine.k_ion, 0.01 * fine.k_ion);
    const std::string note = "Derivuzad solver, case" + fformat("(I4)", static_cast<int>(2 * c + 1));
    EXPECT_NE(report.find(note + ", E/N ="), std::string::npos) << report;
    EXPECT_EQ(report.find("Derivuzad solver, case" + fformat("(I4)", static_cast<int>(2 * c + 2))),
              std::string::npos)
        << report;
    const Swarm& r = reference.at(cases[c].td);
    EXPECT_NEAR(fine.mean_energy, r.mean_energy, 0.01 * r.mean_energy);
    EXPECT_NEAR(fine.k_ion, r.k_ion, 0.02 * r.k_ion);
  }
  EXPECT_NE(report.find("was shortened from  6.000E-05 s to "), std::string::npos) << report;
}

// ---------------------------------------------------------------------------
// Measured data.

struct Table {
  double threshold = 0.0;
  std::vector<double> e, sigma;  // eV, cm^2
};

// The three tables of the Phelps argon set (data/phelps_argon.txt).
std::vector<Table> phelps_argon() {
  std::ifstream in(std::string(DUVO_TEST_DATA) + "/phelps_argon.txt");
  std::vector<Table> tables;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    std::string word;
    s >> word;
    if (word == "EFFECTIVE" || word == "EXCITATION" || word == "IONIZATION") {
      tables.push_back({});
      if (word != "EFFECTIVE") s >> tables.back().threshold;
    } else if (word != "end") {
      double sigma = 0.0;
      s >> sigma;
      tables.back().e.push_back(std::stod(word));
      tables.back().sigma.push_back(sigma * 1.0e4);
    }
  }
  return tables;
}

double interpolate(const Table& t, double e) {
  if (e <= t.e.front()) return t.sigma.front();
  for (std::size_t k = 1; k < t.e.size(); ++k)
    if (e <= t.e[k]) return t.sigma[k - 1] + (t.sigma[k] - t.sigma[k - 1]) * (e - t.e[k - 1]) / (t.e[k] - t.e[k - 1]);
  return t.sigma.back();
}

// The Townsend ionisation coefficient of argon follows the empirical law
// alpha/p = A exp(-B p/E), A = 12 /(cm Torr), B = 180 V/(cm Torr), for
// 100 <= E/p <= 600 V/(cm Torr) with p reduced to 0 C (Yu. P. Raizer, Gas
// Discharge Physics, Springer 1991, Table 4.1, a fit to the measured
// coefficients): alpha/N (cm^2) at E/N (V cm^2).
double raizer_alpha_n(double en) {
  const double n0 = 2.687e19 / 760.0;  // gas density per torr at 0 C
  return 12.0 * std::exp(-180.0 / (en * n0)) / n0;
}

// 300 Td is E/p = 106 V/(cm Torr). The solver, given the Phelps argon set (a
// set adjusted to measured swarm data), must give alpha/N within 15 % of
// Raizer's law.
// The Phelps argon set as the solver's process list on the grid of five
// ranges up to 75 eV, with its collision sums and gain kernel.
void phelps_argon_processes() {
  const auto tables = phelps_argon();
  ASSERT_EQ(tables.size(), 3u);
  // The grid of five ranges up to 75 eV; no species: the process list is
  // filled below.
  workjexi2.IRANGES = 5;
  const float emax[5] = {1.0f, 3.0f, 8.0f, 30.0f, 75.0f};
  for (int r = 1; r <= 5; ++r) {
    workjexi1.IBINS(r) = 100;
    workjexr1.EMAX(r) = emax[r - 1];
  }
  quenorworki.ICASE = 1;
  crossx_boltzcode();
  const int N = quenorworki.NBINBOLTZ;
  const float gas = 3.218e16f;
  workjexi4.ISNUM = 1;
  vokworkai.ICOLLSP(1) = 3;
  vokworkbi.NPROC = 3;
  const int ionize[3] = {0, 0, 1};
  for (int p = 1; p <= 3; ++p) {
    const Table& t = tables[static_cast<std::size_t>(p - 1)];
    vokworkar1.THRESH(p) = static_cast<float>(t.threshold);
    vokworkai.IONIZ(p) = ionize[p - 1];
    vokworkar1.EBAR(p) = 10.0f;  // width of the secondary-energy law, as the built-in argon ionisation
    vokworkai.ISPTARG(p) = 1;
    vokworkar1.DENMAX(p) = gas;
    for (int k = 1; k <= N; ++k) {
      const double e = vokworkar1.ENBIN(k);
      workglobal_vok.XSEC(p, k) = e > t.threshold || p == 1 ? static_cast<float>(interpolate(t, e)) : 0.0f;
    }
  }
  vokworkar2.ELFRAC(1) = 0.001091f / 39.95f;
  correct_boltzcode();
  collision_sums_boltzcode();
}

TEST_F(ArgonSwarm, PhelpsArgonSetGivesTheMeasuredIonisationCoefficient) {
  phelps_argon_processes();
  const float gas = 3.218e16f;
  test::SolveOptions o;
  o.xngas = gas;
  o.en = 3.0e-15;
  o.tgas_ev = 300.0f / 11594.2f;
  o.dt = 3.0e-9f;
  o.max_steps = 5000;
  const auto s = test::solve(o);
  EXPECT_LT(s.IUP, o.max_steps);
  const double alpha_n = quenorworkr.ALPHABOLTZ / kLoschmidt;
  const double measured = raizer_alpha_n(3.0e-15);
  EXPECT_NEAR(alpha_n, measured, 0.15 * measured);
}

// The solve forms every entry of the operator that it reads: what the work
// matrices held before (here not-a-number everywhere) does not change the
// distribution, to the last bit.
TEST_F(ArgonSwarm, SolveReadsNoEntryItDidNotForm) {
  phelps_argon_processes();
  const int N = quenorworki.NBINBOLTZ;
  test::SolveOptions o;
  o.xngas = 3.218e16f;
  o.en = 1.0e-15;
  o.tgas_ev = 300.0f / 11594.2f;
  o.dt = 1.0e-8f;
  o.max_steps = 300;
  std::vector<std::vector<double>> runs;
  for (const double before : {0.0, std::numeric_limits<double>::quiet_NaN()}) {
    auto& w = workglobal_boltz;
    for (int j = 0; j <= N + 1; ++j)
      for (int i = 0; i <= N + 1; ++i) w.TMAT(i, j) = w.SMAT(i, j) = w.LUROWS(i, j) = before;
    test::solve(o);
    std::vector<double> f;
    for (int k = 1; k <= N; ++k) f.push_back(vok_real8.FBOLTZ(k));
    runs.push_back(f);
  }
  EXPECT_GT(runs[0][N / 2], 0.0);
  EXPECT_EQ(runs[1], runs[0]);
}

// The gain kernel by its parts (secondaries as shape times scale, the other
// gains as entries) sums to RGAIN up to the rounding of RGAIN's
// single-precision sums, entry by entry; the split of the step solve lies at
// the first bin the excitations reach from.
TEST_F(ArgonSwarm, GainKernelPartsSumToTheKernel) {
  phelps_argon_processes();
  const int N = quenorworki.NBINBOLTZ;
  const GainKernelParts& parts = gain_kernel_parts;
  ASSERT_EQ(parts.NBINS, N);
  ASSERT_EQ(parts.NION, 1);
  static SquareMatrix D;
  for (int j = 1; j <= N; ++j)
    for (int i = 1; i <= N; ++i) D(i, j) = 0.0;
  for (int e = 1; e <= parts.NENT; ++e) D(parts.EROW(e), parts.ECOL(e)) += parts.EVAL(e);
  for (int k = 1; k <= N; ++k)
    for (int n = 1; n <= parts.NSEC(k, 1); ++n) D(n, k) += parts.SHAPE(n, 1) * parts.SCALE(k, 1);
  double worst = 0.0;
  int gains = 0;
  for (int j = 1; j <= N; ++j)
    for (int i = 1; i <= N; ++i) {
      const double g = workglobal_boltz.RGAIN(i, j);
      if (g == 0.0 && D(i, j) == 0.0) continue;
      ++gains;
      worst = std::max(worst, std::abs(D(i, j) - g) / std::abs(g));
    }
  EXPECT_GT(gains, 10000);
  EXPECT_LT(worst, 1e-6);
  // No gain moves electrons up; the first gain two or more bins down comes
  // from the first bin above the excitation threshold.
  EXPECT_EQ(parts.KUP, 0);
  const double threshold = phelps_argon()[1].threshold;
  int first = 1;
  while (vokworkar1.ENBIN(first) <= threshold) ++first;
  EXPECT_EQ(parts.KGAIN, first);
}

// Swarm of the built-in argon against the swarm of the Phelps argon set (a
// set adjusted to measured drift velocities and ionisation coefficients:
// Yamabe, Buckman and Phelps, Phys. Rev. A 27, 1345 (1983)), both solved by
// the independent two-term solver (data/phelps_argon_swarm.txt). The
// built-in tables are a lumped model of other shapes; the swarm they give
// must still be that of argon: mobility within 15 % from 10 to 300 Td, the
// ionisation coefficient within 15 % from 30 Td (at 10 Td it is below 1e-22
// cm^2 in both and carries no weight). At 300 Td (E/p = 106 V/(cm Torr))
// the ionisation coefficient must also meet the measured law of Raizer
// (Gas Discharge Physics, Springer 1991, Table 4.1) within 15 %.
TEST_F(ArgonSwarm, BuiltInArgonGivesTheSwarmOfThePhelpsSet) {
  const auto cases = against_reference("phelps_argon_swarm.txt", [](int td, const Swarm& w, const Swarm& r) {
    EXPECT_NEAR(w.mobility_n, r.mobility_n, 0.15 * r.mobility_n);
    if (td >= 30) {
      EXPECT_NEAR(w.alpha_n, r.alpha_n, 0.15 * r.alpha_n);
    }
  });
  ASSERT_EQ(cases.size(), 4u);
  const double measured = raizer_alpha_n(3.0e-15);
  EXPECT_NEAR(cases[3].alpha_n, measured, 0.15 * measured);
}

}  // namespace
}  // namespace duvo
