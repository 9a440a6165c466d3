// Resonance-radiation transport through the whole program: the argon example
// with a radiative decay of its 4s level (the 106.7 nm resonance line), run
// for three short iterations with the transport from iteration 2. The
// trapped decay rate it writes into the mechanism is the rate of the next
// kinetics call: the excited-state density rises above that of a run
// without trapping.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "jexbig.h"
#include "potential_arrays.h"
#include "run_fixture.h"
#include "test_support.h"
#include "workchem.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi4.h"
#include "workkin.h"
#include "workrad.h"

namespace duvo {
namespace radiation_run_cases {

// The 3P1 level decays at 1.19e8/s (Ar I 106.7 nm, g2/g1 = 3; NIST Atomic
// Spectra Database). Resonance broadening by the ground state is set large
// enough that every re-emission is completely redistributed, which keeps the
// flights short.
const char* kDecay = "AR* > AR                        : 1.19E8 ; 0.0 & 0.0 ] 104   ! radiative decay, 106.7 nm\n";
const char* kRadGroup =
    " &DATAIN_RADTRANS IHVTRANSITION = 1, CUP = 'AR*', CLO = 'AR', XCENTERWAVE = 106.7,\n"
    "    XTNATURAL = 8.4E-9, G2G1_RAD = 3.0, INOISOTOPES = 1, ISAME = 1, SAMESPECIES = 'AR',\n"
    "    XKSAMECOL = 1.0E-10, NUMPHOTONS_MIN = 1, NUMPHOTONS_MAX = 2, IVPNTS = 201, IARADVAL = 3,\n"
    "    ISYNTHPNTS = 101 /\n";

void prepare(bool radiation) {
  test::prepare_example();
  test::shorten_fluid_calls();
  test::set_deck_option("ITERATIONS", radiation ? "3, IRADTRANS = 2" : "3");
  std::string mech = test::read_file("jex.dat");
  const auto end = mech.rfind("*");
  mech.insert(end, kDecay);
  std::filesystem::remove("jex.dat");
  test::write_file("jex.dat", mech);
  if (radiation) {
    const std::string deck = test::read_file("jex.nam");
    std::filesystem::remove("jex.nam");
    test::write_file("jex.nam", deck + kRadGroup);
  }
}

int species(const char* name) {
  for (int s = 1; s <= workjexi4.ISNUM; ++s)
    if (workjexc1.SPNAME(s) == name) return s;
  return 0;
}

// Mean excited-state density over the plasma nodes, and the decay rate
// coefficient of the mechanism after the run.
struct Outcome {
  double excited{}, decay_rate{}, trap_factor{};
  std::string report, spectrum;
};
Outcome run(bool radiation) {
  test::ScratchDir dir;
  prepare(radiation);
  std::string error;
  const int status = test::run_jex_in_place(error);
  EXPECT_EQ(status, 0) << error << test::read_file("jex.out");
  Outcome o;
  o.report = test::read_file("jex.out");
  if (std::filesystem::exists("radspectrum_tec.pdt")) o.spectrum = test::read_file("radspectrum_tec.pdt");
  const int s = species("AR*");
  double sum = 0.0;
  int n = 0;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i)
      if (workjexi1.IPLASMA(i, j) == 1) {
        sum += workchemd3.DEN(i, j, s);
        ++n;
      }
  o.excited = sum / std::max(n, 1);
  for (int r = 1; r <= workjexi2.IRNUM; ++r)
    if (workjexi1.NRXREAC(r) == 1 && workjexi1.IRXSPEC(1, r) == s) o.decay_rate = workjexd1.RATEA(r);
  o.trap_factor = workrad.TRAPFACTOR(1, 1);
  return o;
}

TEST(RadiationRun, TrappedDecayRateReachesTheNextKineticsCall) {
  if (ISIZEPARAM5 != 1) GTEST_SKIP() << "the radiation transport's arrays have their full size only in full-size builds";
  const Outcome plain = run(false);
  const Outcome trapped = run(true);
  std::printf("trap factor %.1f, decay rate %.4g /s, mean AR* %.4g (plain) %.4g (trapped) cm^-3\n",
              trapped.trap_factor, trapped.decay_rate, plain.excited, trapped.excited);
  EXPECT_EQ(plain.decay_rate, 1.19e8);
  EXPECT_EQ(plain.report.find("RADIATION TRAPPING RESULTS"), std::string::npos);
  ASSERT_NE(trapped.report.find("     *** RADIATION TRAPPING RESULTS:"), std::string::npos) << trapped.report;
  EXPECT_NE(trapped.report.find("     ITRANS,ISOTOPE=(  1,  1)"), std::string::npos);
  // The trapped rate replaces the natural one (the line is optically thick:
  // the trap factor is well above 1).
  EXPECT_GT(trapped.trap_factor, 10.0);
  EXPECT_NEAR(trapped.decay_rate * trapped.trap_factor, 1.0 / 8.4e-9, 1e-6 / 8.4e-9);
  // The last kinetics call ran with the rate of iteration 2's transport: far
  // fewer excited atoms decay, and more of them stay.
  EXPECT_GT(trapped.excited, 2.0 * plain.excited) << plain.excited << " " << trapped.excited;
  // The escape spectra of the last iteration.
  EXPECT_EQ(trapped.spectrum.find(" TITLE = \"ITER=   3 :"), 0u) << trapped.spectrum.substr(0, 200);
  EXPECT_NE(trapped.spectrum.find("Total Spectrm, F0="), std::string::npos);
}

}  // namespace radiation_run_cases
}  // namespace duvo
