// The escape-spectrum file against a gfortran transcript
// (tests/radiation/data/radspectrum.f90): the end bins repeat their
// neighbours, each spectrum has unit area, the combined spectra sample the
// lines' bins over the transitions' band; VTK's Tecplot reader opens it.
#include <gtest/gtest.h>

#include <cstdlib>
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
  // VTK's Tecplot reader opens the file: both variables and the three zones
  // (a zone whose only coordinate is the frequency gives it no points).
  const std::string cmd = "/usr/bin/python3 " + test::source_path("tools/tecplot_vtk_summary.py").string() +
                          " radspectrum_tec.pdt > vtk.txt 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "python3-vtk9 is installed by scripts/deps.sh";
  EXPECT_EQ(test::read_file("vtk.txt"),
            "VAR FREQ-FREQV0\nVAR SPECTRUM\nTITLE TRANS,ISO=( 1, 1), F0=  2.860000E+15\n"
            "TITLE TRANS=( 1), F0=  2.860000E+15\nTITLE Total Spectrm, F0=  2.860000E+15\n");
  reset_all_state();
}

}  // namespace spectrum_file_cases
}  // namespace duvo
