// Prints the electron-impact processes of species on an energy grid, for the
// independent two-term solver of tools/boltzmann_oracle:
//
//   quenor_xsec_dump EMAX STEP NAME [NAME...]
//
// For every species and process: a line "process NAME I THRESH XNSCAT ICOLION
// EBAR ISPCOL TITLE", then "E SIGMA" lines at E = 0, STEP, 2 STEP, ... EMAX
// (eV, cm^2), then "end".
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sigmabank/sigmabank.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: quenor_xsec_dump EMAX STEP NAME [NAME...]\n");
    return 1;
  }
  const double emax = std::atof(argv[1]);
  const double step = std::atof(argv[2]);
  for (int a = 3; a < argc; ++a) {
    const duvo::SpeciesName name(argv[a]);
    for (int I = 1;; ++I) {
      duvo::XsDescriptor d;
      duvo::xsection(1.0e-10f, I, d, name);
      if (d.ISPCOL == 0 && d.TITLE.is_blank()) break;
      std::printf("process %s %d %.7g %.7g %d %.7g %d %s\n", argv[a], I, d.THRESH, d.XNSCAT, d.ICOLION, d.EBAR,
                  d.ISPCOL, std::string(d.TITLE.trimmed()).c_str());
      const long n = static_cast<long>(emax / step + 0.5);
      for (long k = 0; k <= n; ++k) {
        const float e = static_cast<float>(k * step);
        duvo::XsDescriptor scratch;
        std::printf("%.6g %.7g\n", e, duvo::xsection(e, I, scratch, name));
      }
      std::printf("end\n");
    }
  }
  return 0;
}
