// The escape-spectrum file against a gfortran transcript
// (tests/radiation/data/radspectrum.f90): the end bins repeat their
// neighbours, each spectrum has unit area, the combined spectra sample the
// lines' bins over the transitions' band.
#include <gtest/gtest.h>

#include <string>

#include "radiation/radiation.h"
#include "state_registry.h"
#include "test_support.h"
#include "workjexc2.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workrad.h"

namespace duvo {
namespace spectrum_file_cases {

TEST(EscapeSpectrumFile, MatchesTheFortranLayout) {
  test::ScratchDir dir;
  reset_all_state();
  workjexi2.ITER = 3;
  workjexc2.RunTitle = "Argon resonance test";
  workjexi10.IHVTRANSITION = 1;
  workjexi10.IVPNTS = 7;
  workjexi10.ISYNTHPNTS = 5;
  Workrad& w = workrad;
  w.NSPECTRA = 1;
  w.ISPECTRANS(1) = 1;
  w.ISPECLINE(1) = 1;
  w.XNUSPEC(1) = 2.86e15;
  w.XFMINSPEC(1) = 2.86e15 - 3.0e10;
  w.XFSPANSPEC(1) = 6.0e10;
  w.XTNATLINE(1, 1) = 1e-3;
  for (int v = 1; v <= 7; ++v) w.SPECTALLY(v, 1, 1) = v * v + 1.0;
  write_radspectrum();
  EXPECT_EQ(test::read_lines("radspectrum_tec.pdt"),
            test::read_lines(test::source_path("tests/radiation/data/radspectrum.golden")));
  reset_all_state();
}

}  // namespace spectrum_file_cases
}  // namespace duvo
