// The table path of the fluid electrons: first-iteration values, the local
// field and energy-equation models, the Arrhenius-form reactions and the gas
// heating, on a small argon plasma and hand-made rate tables.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>

#include "boltzmann_state.h"
#include "common/errors.h"
#include "common/fortran_format.h"
#include "services/vavuzeror.h"
#include "quenor/quenor.h"
#include "quenor/table_rates.h"
#include "solver_fixture.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "worktarsel.h"
#include "workvok.h"

namespace duvo {
namespace {

constexpr float kAmu = 39.95f;  // argon in the species table

class TablePath : public test::SolverState {
 protected:
  void SetUp() override {
    SolverState::SetUp();
    vavuzeror_reset();
    test::boltzmann_state(setup_);
    workjexi4.IVOK = -1;
    workjexr4.TE = 2.0f;
  }
  void TearDown() override {
    vavuzeror_reset();
    SolverState::TearDown();
  }
  // Two cases at E/N 1e-17 and 1e-15 V cm^2, Te 1 and 4 eV; momentum
  // transfer 1e-8 and 4e-8 cm^3/s, power loss 1e-9 and 1e-7 eV cm^3/s; no
  // tabulated process. Written to boltz.rates (the tables of a run with
  // IBOLTZ = 0).
  void rates_file(float mom1 = 1.0e-8f, float mom2 = 4.0e-8f) {
    test::write_file("boltz.rates",
                     "    2    1    0\n    1.00000E-17    1.00000E-15\n    1.00000E+00\n\n" +
                         fformat("(1P,3E15.5)", mom1, 1.0f, 1.0e-9f) + "\n" +
                         fformat("(1P,3E15.5)", mom2, 4.0f, 1.0e-7f) + "\n");
  }
  void run_quenor(int iter) {
    workjexi2.ITER = iter;
    testing::internal::CaptureStdout();
    try {
      quenor(workjexr1.DENS);
    } catch (...) {
      out_ = testing::internal::GetCapturedStdout();
      throw;
    }
    out_ = testing::internal::GetCapturedStdout();
  }
  float gas_density() const { return 0.01f * 9.654e18f / 300.0f; }
  test::BoltzmannSetup setup_;
  std::string out_;
};

TEST_F(TablePath, FirstIterationFromTheOptionTe) {
  rates_file();
  workjexi2.IBOLTZ = 0;
  workjexi2.NERG = 1;
  workjexi1.IPLASMA(3, 3) = 0;
  run_quenor(1);
  // Momentum transfer at Te = 2 eV: a third of the way from 1 to 4 eV in a
  // table linear in log10 of the rate.
  const double km = 1.0e-8 * std::pow(4.0, 1.0 / 3.0);
  const double nu0 = km * gas_density();
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
      EXPECT_NEAR(worktarselr1.COLFREQ(i, j), nu0, 1e-5 * nu0);
      EXPECT_NEAR(worktarselr1.SIGMAP(i, j), workjexr1.DENS(i, j, 3) * 2.81e-4 / nu0, 1e-5 * worktarselr1.SIGMAP(i, j));
      EXPECT_FLOAT_EQ(static_cast<float>(vok_electron_temperature.TEFL(i, j)), i == 3 && j == 3 ? 0.1f : 2.0f);
    }
  EXPECT_FLOAT_EQ(vokworkbr.TEBAR, 2.0f);
  // Gas heating on the first iteration: 5e-8 cm^3/s times 3m/M for every
  // species with an elastic process (argon and its ion), none for electrons.
  const float first = 5.0e-8f * 1.5f * 0.001091f / kAmu;
  EXPECT_NEAR(vok_electron_rates.ELHEAT(1, 1), first, 1e-6 * first);
  EXPECT_NEAR(vok_electron_rates.ELHEAT(2, 1), first, 1e-6 * first);
  EXPECT_EQ(vok_electron_rates.ELHEAT(3, 1), 0.0f);
}

// Before the fluid kinetics supplies densities the charged species take a
// Gaussian profile centred on the axial extent of the plasma on the axis; the
// defaults of its centre and fall-off lengths are not written into the
// options. Here the plasma reaches the top row: the extent runs to one row
// beyond it (rows 1..3, z from 0 to 3 cm), as for a plasma ended by a solid row.
TEST_F(TablePath, InitialProfilesFromTheAxialExtent) {
  rates_file();
  workjexi2.IBOLTZ = 0;
  run_quenor(1);
  EXPECT_EQ(workjexr2.ZCENTER(1), 0.0f);
  EXPECT_EQ(workjexr2.ZFALL(1), 0.0f);
  EXPECT_EQ(workjexr2.RFALL(1), 0.0f);
  const auto& DENS = workjexr1.DENS;
  // Centre at z = 1.5 cm, fall-off length 1 cm axially, 4/3 cm radially.
  EXPECT_FLOAT_EQ(DENS(1, 2, 3), DENS(1, 3, 3));
  const double axial = std::exp(-1.5 * 1.5) / std::exp(-0.5 * 0.5);
  EXPECT_NEAR(DENS(1, 1, 3) / DENS(1, 2, 3), axial, 1e-5);
  const double radial = std::exp(-std::pow(1.0 / (4.0 / 3.0), 2.0));
  EXPECT_NEAR(DENS(2, 2, 3) / DENS(1, 2, 3), radial, 1e-5);
  // The major neutral is uniform; the totals count every species plus 1.
  EXPECT_FLOAT_EQ(DENS(1, 1, 1), DENS(3, 3, 1));
  EXPECT_FLOAT_EQ(DENS(2, 2, 4), 1.0f + DENS(2, 2, 1) + DENS(2, 2, 2) + DENS(2, 2, 3));
}

// The local-field model with the coil field: a table whose momentum
// transfer does not depend on the field gives nu = k N, so the effective
// field is E / sqrt(2) / sqrt(1 + (omega/nu)^2); Te is read there. A cell
// that is not plasma gets the gas density times 1e-8 cm^3/s and half the
// lowest temperature.
TEST_F(TablePath, LocalFieldOfTheCoils) {
  rates_file(2.0e-8f, 2.0e-8f);
  workjexi2.IBOLTZ = 0;
  workjexi2.ITEVOK = 0;
  workjexi2.IKINETICS = 1;  // densities as the fluid left them
  workjexd1.FREQ = 13.56e6;
  workjexi1.IPLASMA(2, 3) = 0;
  const float N_total = 1.0f + 3.2e14f + 2.0e10f;
  const float nu = 2.0e-8f * N_total;
  const double omega = 2.0 * 3.1415927 * 13.56e6;
  // A field that puts E/N at the middle of the axis (log10 E/N = -16).
  const double en = 1.0e-16;
  const float E = static_cast<float>(en * N_total * 1.4142135 * std::sqrt(1.0 + (omega / nu) * (omega / nu)));
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) worktarselr1.ETHAMP(i, j, 1) = E;
  run_quenor(2);
  EXPECT_NEAR(worktarselr1.COLFREQ(1, 1), nu, 1e-5 * nu);
  EXPECT_NEAR(vok_electron_temperature.TEFL(1, 1), 2.5, 1e-3);  // halfway from 1 to 4 eV
  const double sigma = 1.0e10 * 2.81e-4 / (nu * ((omega / nu) * (omega / nu) + 1.0));
  EXPECT_NEAR(worktarselr1.SIGMAP(1, 1), sigma, 1e-4 * sigma);
  EXPECT_NEAR(worktarselr1.COLFREQ(2, 3), gas_density() * 1.0e-8f, 1e-6 * gas_density() * 1.0e-8f);
  EXPECT_FLOAT_EQ(static_cast<float>(vok_electron_temperature.TEFL(2, 3)), 0.05f);
}

// The energy equation: a uniform plasma filling the mesh, no electron flux,
// and an inductive power that balances the collisional loss at 2 eV keeps
// the temperature; with a magnetron the temperature is capped at 7.5 eV.
TEST_F(TablePath, EnergyEquation) {
  struct Case {
    const char* name;
    float power_factor;  // times the loss at 2 eV
    int magnetron;
    double te;
  };
  for (const Case c : {Case{"Balanced", 1.0f, 0, 2.0}, Case{"MagnetronCap", 1.0e6f, 1, 7.5}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    std::filesystem::remove("vavuzeror.scr");
    SetUp();
    // Te axis 1..20 eV: power loss 1e-9 .. 1e-7 eV cm^3/s.
    test::write_file("boltz.rates", "    2    1    0\n    1.00000E-17    1.00000E-15\n    1.00000E+00\n\n"
                                    "    1.00000E-08    1.00000E+00    1.00000E-09\n"
                                    "    4.00000E-08    2.00000E+01    1.00000E-07\n");
    workjexi2.IBOLTZ = 0;
    workjexi2.ITEVOK = 1;
    workjexi2.IKINETICS = 1;
    workjexi2.IMAGNETRON = c.magnetron;
    workjexi2.ITARSEL = 1;  // only the inductive power
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) vok_electron_temperature.TEFL(i, j) = 2.0;
    // The loss at 2 eV: log-linear between the cases.
    const double loss = std::pow(10.0, -9.0 + 2.0 * (1.0 / 19.0));
    const float N_total = 1.0f + 3.2e14f + 2.0e10f;
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i)
        worktarselr3.POWPLASTOT(i, j) = static_cast<float>(c.power_factor * loss * 1.6e-19 * N_total * 1.0e10);
    run_quenor(2);
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) EXPECT_NEAR(vok_electron_temperature.TEFL(i, j), c.te, 1e-4 * c.te) << i << "," << j;
    EXPECT_EQ(out_.find("did not converge"), std::string::npos) << out_;
  }
}

TEST_F(TablePath, EnergyEquationRefusesItsInvalidOptions) {
  rates_file();
  workjexi2.IBOLTZ = 0;
  workjexi2.ITEVOK = 1;
  workjexr4.FACANOM = 1.0f;
  try {
    run_quenor(2);
    ADD_FAILURE() << "FACANOM = 1 must stop the run";
  } catch (const RunStop& s) {
    EXPECT_EQ(s.status, 1);
  }
  EXPECT_NE(out_.find("FACANOM =  1.000E+00 must lie between 0 and 1"), std::string::npos) << out_;

  workjexr4.FACANOM = 5.0e-6f;
  workjexr2.PRES(1) = 0.0f;
  try {
    run_quenor(2);
    ADD_FAILURE() << "PRES = 0 must stop the run";
  } catch (const RunStop& s) {
    EXPECT_EQ(s.status, 1);
  }
  EXPECT_NE(out_.find("PRES =  0.000E+00 Torr"), std::string::npos) << out_;
}

// ---------------------------------------------------------------------------
// Arrhenius-form electron reactions.

// Reaction 1: E + AR > AR + E with the rate coefficient 1e-8 Te^b and no
// electron-impact process of its own.
void arrhenius_reaction(double exponent) {
  workjexi2.IRNUM = 1;
  workjexi1.IRXSPEC(1, 1) = 3;
  workjexi1.IRXSPEC(2, 1) = 1;
  workjexi1.NRXREAC(1) = 2;
  workjexi1.ISPECNUM(1) = -1;
  workjexd1.RATEA(1) = 1.0e-8;
  workjexd1.RATEB(1) = exponent;
  workjexd1.RATEC(1) = 0.0;
}

// With tables read from boltz.rates the reaction is added at the tables'
// own temperatures, to the momentum-transfer and power-loss lookups.
TEST_F(TablePath, ArrheniusReactionsJoinFileTablesAtTheirTemperatures) {
  rates_file();
  workjexi2.IBOLTZ = 0;
  workjexi2.ITEVOK = 2;  // no rate routine: only the tables are looked at
  arrhenius_reaction(1.0);
  run_quenor(1);
  run_quenor(2);
  for (const auto& [n, te, mom] : {std::tuple{1, 1.0, 1.0e-8}, std::tuple{2, 4.0, 4.0e-8}}) {
    const double added = 1.0e-8 * te;
    EXPECT_NEAR(std::pow(10.0, quenorworkr.RATETAB(n, 1, 1)), mom + added, 1e-5 * (mom + added)) << n;
    // The energy of an elastic collision, 3 m/M Te, at the rate of the reaction.
    const double loss = std::pow(10.0, -9.0 + 2.0 * (n - 1)) + 0.0016365 * te / kAmu * added;
    EXPECT_NEAR(std::pow(10.0, quenorworkr.PLOSSLOG(n, 1)), loss, 1e-5 * loss) << n;
  }
}

TEST_F(TablePath, ArrheniusElectronReactionNeedsAHeavyPartner) {
  rates_file();
  workjexi2.IBOLTZ = 0;
  arrhenius_reaction(0.0);
  workjexi1.IRXSPEC(2, 1) = 3;  // E + E
  open_unit(kReportUnit, "jex.out", FileStatus::Replace);
  try {
    run_quenor(1);
    ADD_FAILURE() << "the reaction must be refused";
  } catch (const RunStop& s) {
    EXPECT_EQ(s.status, 1);
  }
  EXPECT_NE(out_.find("Reaction number    1 in jex.dat is an Arrhenius-form electron reaction"), std::string::npos)
      << out_;
}

// With IBOLTZ = 5 and 10 iterations the solver's tables of iteration 5,
// corrected once, serve iterations 6 to 10 unchanged.
TEST_F(TablePath, TablesOfTheLastSolverIterationStay) {
  test::BoltzmannSetup s;
  s.group = "IENBOLTZ = 2, IUPDATBOLTZ = 0";
  s.cases = {test::boltz_case(1e-16, 1.0, 1e-6, 20.0), test::boltz_case(1e-15, 3.0, 1e-6, 20.0)};
  test::write_boltzmann_deck(s);
  workjexi2.IBOLTZ = 5;
  workjexi2.ITEVOK = 0;
  arrhenius_reaction(0.0);
  float solved = 0.0f, kept = 0.0f;
  for (int iter = 1; iter <= 10; ++iter) {
    SCOPED_TRACE(iter);
    workjexi2.ITER = iter;
    testing::internal::CaptureStdout();
    if (iter <= workjexi2.IBOLTZ) boltzcode(workjexr1.DENS);
    if (iter == 5) solved = quenorworkr.RATETAB(1, vokworkbi.NPROC + 1, 1);
    quenor(workjexr1.DENS);
    testing::internal::GetCapturedStdout();
    if (iter == 5) {
      kept = quenorworkr.RATETAB(1, quenorworki.IRSBOLTZ + 1, 1);
      // Corrected once: the Arrhenius rate 1e-8 added to the solver's value.
      EXPECT_NEAR(std::pow(10.0f, kept) - std::pow(10.0f, solved), 1.0e-8f, 1e-4 * 1.0e-8f);
    }
    if (iter > 5) {
      EXPECT_EQ(quenorworkr.RATETAB(1, quenorworki.IRSBOLTZ + 1, 1), kept);
    }
  }
}

}  // namespace
}  // namespace duvo
