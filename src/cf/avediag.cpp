// Watching the solution while the fluid loop runs: the diagnostic node
// averages with the node of largest change of each species and region
// (avediag), and the records of the time-history file kin.pdt (aveprint and
// the header written by the loop).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "cf/fluid_loop.h"
#include "common/fortran_format.h"
#include "common/units.h"
#include "common/test_seams.h"
#include "services/mesh_lookup.h"
#include "potential_arrays.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexc1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi5.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workkin.h"
#include "worktarsel.h"
#include "services/electron_species.h"

namespace duvo {

namespace {



// Plasma-weighted sum over the 3 x 3 block around (i, j), divided by NPLASNEIGH. At the mesh edges
// the stencil reads indices 0 and IRBINS + 1 or IZBINS + 1, so both arrays need a border node
// there.
double smoothed_density(int k, int i, int j) {
  const Workjexi1& i1 = workjexi1;
  double sum = 0.0;
  for (int b = -1; b <= 1; ++b)
    for (int a = -1; a <= 1; ++a) sum += i1.IPLASMA(i + a, j + b) * workchemd3.DEN(i + a, j + b, k);
  return sum / workkini1.NPLASNEIGH(i, j);
}

// Names padded to the ten characters of a name field.
std::string name10(std::string_view name) {
  // Longer names are cut, so each name fills exactly one A10 field.
  std::string s(name.substr(0, 10));
  s.resize(10, ' ');
  return s;
}

}  // namespace

// Refreshes DENAVG alone: unlike avediag it leaves DENAVGOLD as it was and does not look at
// ITRANSP.
void smooth_species(int k) {
  const Workjexi1& i1 = workjexi1;
  Workglobal& g = workglobal;
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i) g.DENAVG(i, j, k) = smoothed_density(k, i, j);
}

// IDIAG carries the state between calls. While negative, a call only renews the averages; the
// first call after TW turns it to 0 and then 1, and calls entered with 1 run the search.
void avediag(int& IDIAG) {
  const Workjexi1& i1 = workjexi1;
  const Workkind3& k3 = workkind3;
  Workglobal& g = workglobal;
  const int nspec = species_count();
  const int IRBINS = i1.IRBINS;
  const int IZBINS = i1.IZBINS;

  // The search for the node of largest change starts once the call is near
  // its end (the first sample after TW only takes the averages).
  const double TW = std::max(k3.TENDLOOP - 4.5 * k3.DTDIAG, k3.TGUESSKIN + k3.DTDIAG);
  int m = IDIAG;
  // With TENDLOOP = 100, DTDIAG = 2 and TGUESSKIN = 10, TW is max(91, 12) = 91. In a short call
  // the second term takes over.
  if (IDIAG < 0 && k3.TCALL > TW) {
    m = 0;
    IDIAG = 0;
  }

  for (int k = 1; k <= nspec; ++k) {
    // A species that is not transported keeps both stored averages, yet the search below still
    // visits it.
    if (workjexi5.ITRANSP(k) == 0) continue;
    for (int j = 1; j <= IZBINS; ++j) {
      // The old average must be saved before the next loop overwrites it.
      for (int i = 1; i <= IRBINS; ++i) g.DENAVGOLD(i, j, k) = g.DENAVG(i, j, k);
      for (int i = 1; i <= IRBINS; ++i) g.DENAVG(i, j, k) = smoothed_density(k, i, j);
    }
  }

  if (m == 1) {
    const int slot = workcfdiag.IDENSLOT;
    const int nreg = std::clamp(workjexi2.IREGIONS, 0, IREGIONDIM);
    for (int k = 1; k <= nspec; ++k)
      for (int r = 1; r <= nreg; ++r) {
        // Starting from 0 with a strict comparison, a region without any change keeps the location
        // already stored in the slot, and the first node scanned wins a tie.
        float best = 0.0f;
        for (int j = 1; j <= IZBINS; ++j)
          for (int i = 1; i <= IRBINS; ++i) {
            if (i1.IREGION(i, j) != r) continue;
            const double now = g.DENAVG(i, j, k);
            const double before = g.DENAVGOLD(i, j, k);
            // Change relative to the mean of both averages: from 1.0e10 to 1.2e10 gives 0.2 / 1.1
            // = 0.18. The tiny addend prevents 0 / 0 where both are zero, and IPLASMA = 0 removes
            // a node from the search.
            const auto R = static_cast<float>((now - before) / ((now + before) * 0.5 + static_cast<double>(1.0e-20f)) *
                                              i1.IPLASMA(i, j));
            if (std::abs(R) > std::abs(best)) {
              best = R;
              workcfdiag.IDENMAXLOC(1, slot, r, k) = i;
              workcfdiag.IDENMAXLOC(2, slot, r, k) = j;
            }
          }
      }
  }
  if (m == 0) IDIAG = 1;
}

// NBIAS = 2 with numbers 3 and 12 gives BIAS03 and BIAS12. The list must hold at least NBIAS
// numbers.
std::vector<std::string> bias_names(int NBIAS, const std::vector<int>& bias_numbers) {
  if (NBIAS < 2) return {"BIAS"};
  std::vector<std::string> names;
  for (int b = 0; b < NBIAS; ++b) names.push_back(fformat("(A4,I2.2)", "BIAS", bias_numbers[b]));
  return names;
}

// Zero in either ICOILPULSE or ITARSEL means no coil columns; the sign of ICOILPULSE does not
// matter.
int history_coil_count(int ICOILPULSE, int ITARSEL, int ICOILP) {
  if (std::abs(ICOILPULSE) * ITARSEL == 0) return 0;
  return ICOILP == 1 ? 1 : ICOILP;
}

void write_kin_pdt_header(const std::vector<std::string>& bias_columns) {
  const Workjexi2& i2 = workjexi2;
  const int nspec = species_count();
  const int ncoil = history_coil_count(i2.ICOILPULSE, i2.ITARSEL, i2.ICOILP);
  // The 9 covers P-POT, POTMIN and the seven names from DT on. Time leads each record but is
  // neither counted nor named: 12 species, one bias and no coil give 22 names for 23 values.
  const int nvar = nspec + 9 + static_cast<int>(bias_columns.size()) + ncoil;
  write_fmt(kHistoryUnit, "(5I5)", nvar);
  std::vector<std::string> names;
  // The names must keep the order in which aveprint pushes its values.
  for (int k = 1; k <= nspec; ++k) names.push_back(name10(workjexc1.SPNAME(k).trimmed()));
  names.push_back(name10("P-POT"));
  names.push_back(name10("POTMIN"));
  for (const std::string& b : bias_columns) names.push_back(name10(b));
  for (const char* n : {"DT", "TAVE", "ITERS", "TAU", "T-GAS", "T-ION", "PWR-E-TOT"}) names.push_back(name10(n));
  if (ncoil == 1) {
    names.push_back(name10("POW-COIL"));
  } else {
    // Ten coil names exist; the option check keeps ICOILP within them.
    for (int c = 1; c <= std::min(ncoil, 10); ++c) names.push_back(name10(fformat("(A8,I2.2)", "POW-COIL", c)));
  }
  write_fmt(kHistoryUnit, "(6A10)", names);
}

void aveprint() {
  trace_call("aveprint");
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  Workkind3& k3 = workkind3;
  const Workkind2& k2 = workkind2;
  const int nspec = species_count();
  const int IRBINS = i1.IRBINS;
  const int IZBINS = i1.IZBINS;
  // Rounds through single precision while keeping the record's element type.
  const auto single = [](double v) { return static_cast<double>(static_cast<float>(v)); };

  std::vector<double> record;
  record.push_back(single(k3.TCALL + workcfgas.TIMEKIN + k3.TNOPLASMA));

  // Volume-averaged species densities; a mesh without plasma volume gives 0.
  const double volume = static_cast<double>(workkin1.VOLPLASMA);
  for (int k = 1; k <= nspec; ++k) {
    double sum = 0.0;
    for (int j = 1; j <= IZBINS; ++j)
      for (int i = 1; i <= IRBINS; ++i)
        sum += workchemd3.DEN(i, j, k) * static_cast<double>(workjexr2.VOLC(i, j)) * i1.IPLASMA(i, j);
    // DAVGSUM keeps the plain volume integral; only the recorded value is scaled and divided by
    // the volume.
    k3.DAVGSUM(k) = sum;
    record.push_back(volume > 0.0 ? static_cast<double>(workjexr1.SPSCALE(k)) * sum / volume : 0.0);
  }

  // Only nodes with IMESHM = 0 take part; if there are none, these starting values go into the
  // record.
  float pmax = -1.0e30f;
  float pmin = 1.0e30f;
  for (int j = 1; j <= IZBINS; ++j)
    for (int i = 1; i <= IRBINS; ++i)
      if (workjexi3.IMESHM(i, j) == 0) {
        pmax = std::max(pmax, static_cast<float>(k2.PHI(i, j)));
        pmin = std::min(pmin, static_cast<float>(k2.PHI(i, j)));
      }
  record.push_back(pmax);
  record.push_back(pmin);

  // At least one bias value is written, matching the single BIAS column that bias_names returns
  // for fewer than two.
  const int nbias = std::max(1, std::min(workkini2.NBIASMET, 16));
  for (int b = 1; b <= nbias; ++b) record.push_back(workchemp1.VDCBIAS(b));

  double pe = 0.0;
  // With IRIE = -5 the electron power is summed from iteration 5 on; before that, or with IRIE =
  // 0, the record shows 0.
  if (i2.IRIE != 0 && i2.ITER >= std::abs(i2.IRIE)) {
    const int e = electron_species();
    const float fe = static_cast<float>(i1.ICHARGE(e)) * 8.0e-20f;
    for (int j = 1; j <= IZBINS - 1; ++j)
      for (int i = 1; i <= IRBINS - 1; ++i)
        pe += static_cast<double>(workjexr2.VOLC(i, j)) * static_cast<double>(fe) * face_heating(e, i, j, k2.ER, k2.EZ);
  }
  k3.PELAST = pe;

  record.push_back(single(k3.DTSTEP));
  record.push_back(workcfcharged.TEAVG);  // the mean electron temperature of the last energy step
  record.push_back(static_cast<float>(workcfloop.ITERSOLV));
  record.push_back(single(k2.TAU));
  record.push_back(workjexr2.TGAS(1));
  // TION acts as a factor on the gas temperature: 400 and 1.5 give 600.
  record.push_back(workjexr2.TGAS(1) * workjexr2.TION(1));
  record.push_back(pe);
  const int ncoil = history_coil_count(i2.ICOILPULSE, i2.ITARSEL, i2.ICOILP);
  // Power factors are kept for two coil sets; further columns are written as 0.
  for (int c = 1; c <= ncoil; ++c) record.push_back(c <= 2 ? workjexr5.PWRNORM(c) * worktarselr3.DEPFAC(c) : 0.0f);
  // Five values go on a line, so a record of 23 values takes five lines.
  write_fmt(kHistoryUnit, "(1P,5E15.5)", record);
}

}  // namespace duvo
