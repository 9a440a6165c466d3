// Energy distributions of the ion Monte Carlo at the plot locations, as
// Tecplot one-dimensional zones.
#include <algorithm>
#include <string>
#include <vector>

#include "common/fortran_format.h"
#include "common/units.h"
#include "heavy_mc/ivok.h"
#include "workiivok.h"
#include "workjexc1.h"
#include "workjexi1.h"
#include "workjexr2.h"

namespace duvo {

namespace {

constexpr int kIvokPlotUnit = 54;
const char* const kTitles[2] = {"NEUTRAL ENERGY DISTRIBUTION", "ION ENERGY DISTRIBUTION    "};

// KIND 1 selects neutrals and any other value the charged species; a slot without a species index
// belongs to neither.
bool of_kind(int s, int KIND) {
  const int i = workivokkin.IVOK_SPEC(s);
  const bool neutral = i >= 1 && workjexi1.ICHARGE(i) == 0;
  return i >= 1 && (KIND == 1 ? neutral : !neutral);
}

}  // namespace

// UNIT must already be open, and KIND must be 1 or 2 because it selects the title. Each plot
// location becomes one zone, with one block per species averaged over the nodes around it.
void plot_ivok_distributions1(int KIND, int UNIT, float DE) {
  const int NS = ivok_species();
  std::vector<int> kind;
  for (int s = 1; s <= NS; ++s)
    if (of_kind(s, KIND)) kind.push_back(s);
  write_line(UNIT, std::string("     TITLE = \"") + kTitles[KIND - 1] + "\"");
  write_line(UNIT, "     VARIABLES=\"ENERGY (eV)\",");
  for (std::size_t n = 0; n < kind.size(); ++n)
    write_line(UNIT, std::string("        \"") + std::string(workjexc1.SPNAME(workivokkin.IVOK_SPEC(kind[n])).view()) + "\"" +
                         (n + 1 < kind.size() ? "," : " "));
  const float DELR = workjexr2.DR, DELZ = workjexr2.DZ;
  // The factor just below 1 keeps an exact multiple of the cell size from counting one cell more:
  // 2.0 over 0.5 gives 3, not 4. The window below adds one cell on each side.
  const int NR = static_cast<int>(0.99999f * workiivok1.RIVOK_AVE / DELR);
  const int NZ = static_cast<int>(0.99999f * workiivok1.ZIVOK_AVE / DELZ);
  // The last bin is not plotted.
  const int NE = std::max(ivok_bins() - 1, 0);
  IvokDistributions& d = workivokedf;
  const auto& D = workiivok4.DENS_IVOK;
  const auto& P = workjexi1.IPLASMA;
  const int IRB = workjexi1.IRBINS, IZB = workjexi1.IZBINS;
  for (int p = 1; p <= std::clamp(workiivok2.IPLOT_IVOK, 0, 100); ++p) {
    // The zone count in full when it does not fit three columns.
    const std::string count = NE > 999 ? std::to_string(NE) : fformat("(I3)", NE);
    write_line(UNIT, "     ZONE  I=" + count + ", F=BLOCK,");
    write_line(UNIT, fformat("(11X,'T=\"(R,Z)=',F4.1,',',F4.1,A)", workiivok1.RIVOK_PLOT(p), workiivok1.ZIVOK_PLOT(p),
                             std::string(p == 1 ? "\"" : "\",D=(1)")));
    std::vector<float> A(NE);
    // Only the first zone writes the energy axis; the later ones refer back to it with D=(1).
    if (p == 1 && NE > 0) {
      for (int k = 1; k <= NE; ++k) A[k - 1] = static_cast<float>(k) * DE;
      write_fmt(UNIT, "(1P,7E11.3)", A);
    }
    const int ic = static_cast<int>(0.99999f * workiivok1.RIVOK_PLOT(p) / DELR) + 1;
    const int jc = static_cast<int>(0.99999f * workiivok1.ZIVOK_PLOT(p) / DELZ) + 1;
    // Follows the order of the VARIABLES list, by which the blocks are told apart.
    for (int s : kind) {
      // The tiny start value avoids a division by zero when the window holds no plasma or no
      // density; the curve is then zero.
      double Dsum = 1.0e-30;
      std::vector<double> a(NE, 0.0);
      for (int J = std::max(jc - NZ - 1, 1); J <= std::min(jc + NZ + 1, IZB); ++J)
        for (int I = std::max(ic - NR - 1, 1); I <= std::min(ic + NR + 1, IRB); ++I) {
          if (P(I, J) != 1) continue;
          Dsum += D(I, J, s);
          // Species or bins beyond the size of the tally stay at zero.
          if (s <= d.NS)
            for (int k = 1; k <= std::min(NE, d.NE); ++k) a[k - 1] += D(I, J, s) * d.at(I, J, k, s);
        }
      double area = 1.0e-30;
      for (double& x : a) {
        x /= Dsum;
        area += x * DE;
      }
      // Scales the curve to unit area: averages 1 and 3 with DE = 0.5 have area 2 and are written
      // as 0.5 and 1.5.
      for (int k = 0; k < NE; ++k) A[k] = static_cast<float>(a[k] / area);
      if (NE > 0) write_fmt(UNIT, "(1P,7E11.3)", A);
    }
  }
  write_line(UNIT, "  ");
  write_line(UNIT, "  ");
  write_line(UNIT, "");
}

// A file is opened only if a species of its kind is followed, so otherwise an existing one is left
// as it is. Both files use the same unit, so the first must be closed before the second is opened.
void plot_ivok_distributions() {
  bool neutral = false, charged = false;
  for (int s = 1; s <= ivok_species(); ++s) {
    neutral = neutral || of_kind(s, 1);
    charged = charged || of_kind(s, 2);
  }
  if (neutral) {
    open_unit(kIvokPlotUnit, "ivok_ned_tec1d.pdt", FileStatus::NewReplace);
    plot_ivok_distributions1(1, kIvokPlotUnit, workivokkin.DEN_IVOK);
    close_unit(kIvokPlotUnit);
  }
  if (charged) {
    open_unit(kIvokPlotUnit, "ivok_ied_tec1d.pdt", FileStatus::NewReplace);
    plot_ivok_distributions1(2, kIvokPlotUnit, workivokkin.DEI_IVOK);
    close_unit(kIvokPlotUnit);
  }
}

}  // namespace duvo
