// The capacitive coupling of the coils on a whole run: the example chamber
// with the biased substrate and the coil an electrode (IRIE < 0), cut to two
// iterations of one rf period (a single iteration records no phases).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>

#include "jex/jex_main.h"
#include "mesh_fixture.h"
#include "potential_arrays.h"
#include "run_fixture.h"
#include "test_support.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workservices.h"
#include "worktarsel.h"

namespace duvo {
namespace {

// The power the charged species take from the electrostatic field over the
// power window of the last call: the electrons' (with the sheath heating)
// and every ion's, summed over the mesh.
double electrostatic_power_taken() {
  const Workjexi1& i1 = workjexi1;
  double p = 0.0;
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i) {
      double density = workcfdiag.PEAVE(i, j);
      for (int k = 1; k <= workjexi4.ISNUM; ++k)
        if (i1.ICHARGE(k) != 0 && k != workservicesi1.IESPEC) density += workglobal.PISPAVE(i, j, k);
      p += density * workjexr2.VOLC(i, j);
    }
  return p;
}

// From the first iteration the coil is an electrode: the report prints its
// capacitive power, the mean power its electrode potential delivers, summed
// for its coil set; the current through its listed faces makes a capacitive
// coupling impedance; and what the coil and the substrate deliver, with the
// coil's inductive power, is what the plasma takes.
TEST(CoilCouplingRun, CapacitivePowerIsReportedAndTheSourcesBalanceThePlasma) {
  test::ScratchDir dir;
  test::prepare_example("icp_argon_coilcap");
  if (testing::Test::HasFatalFailure()) return;
  test::set_deck_option("ITERATIONS", "2");
  test::edit_deck("IRIE = -40", "IRIE = -1");
  test::set_deck_option("DTPOS", "7.374631268436578E-8");
  if (testing::Test::HasFatalFailure()) return;
  std::string error;
  ASSERT_EQ(test::run_jex_in_place(error), 0) << error;

  const double coil = workcfelectrode.PCAPCOIL(1);
  EXPECT_GT(coil, 0.5);
  EXPECT_EQ(workchemp1.PCOILACC(1), coil);
  EXPECT_EQ(worktarseld1.PCAPKIN(1), coil);
  const std::string report = test::read_file("jex.out");
  const std::string header = "     CAPACITIVE POWER FOR INDUCTIVE COILS\n     (Total=";
  const auto block = report.rfind(header);
  ASSERT_NE(block, std::string::npos) << report;
  const double printed = std::stod(report.substr(block + header.size(), 10));
  EXPECT_NEAR(printed, coil, 1e-3 * coil);
  // The second iteration's field solve took half the first's capacitive
  // power into its average (below its first limit, 10 % of 300 W).
  const auto first = report.find(header);
  ASSERT_LT(first, block);
  const double first_printed = std::stod(report.substr(first + header.size(), 10));
  EXPECT_NEAR(worktarselr5.PCAPAVE(1), 0.5 * first_printed, 1e-3 * first_printed);
  // The coupling impedance is capacitive, of the order of the parallel
  // plates of the turns' faces (157 cm^2 each way): below, 0.5 cm of air and
  // 1 cm of quartz (permittivity 4) to the plasma; above, 0.5 cm of air to
  // the grounded lid.
  const std::complex<float> Z = worktarselp1.ZCAPCOIL(1);
  const double C = 8.85e-14 * 157.08 * (1.0 / (0.5 + 1.0 / 4.0) + 1.0 / 0.5);
  const double X = 1.0 / (2.0 * std::numbers::pi * 13.56e6 * C);
  EXPECT_GT(-Z.imag(), X / 1.5) << Z;
  EXPECT_LT(-Z.imag(), X * 1.5) << Z;

  // The electrostatic part, over the last periods of a plasma still
  // settling from its start: within a few per cent.
  const double substrate = workcfelectrode.PMETAL(2);
  EXPECT_GT(substrate, 10.0);
  const double sources = coil + substrate;
  const double taken = electrostatic_power_taken();
  EXPECT_NEAR(taken, sources, 0.05 * sources) << "coil " << coil << " W, substrate " << substrate << " W";
  // With the inductive power, within 1 %.
  const double inductive = worktarselr3.PJEFLD;
  EXPECT_NEAR(inductive + taken, inductive + sources, 0.01 * (inductive + sources));
}

}  // namespace
}  // namespace duvo
