// Species constants of the electron modules.
#include <cstdint>
#include <utility>
#include <string>
#include <vector>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/units.h"
#include "services/electron_species.h"
#include "services/vavuzeror.h"
#include "vok/electron_setup.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr1.h"
#include "workvok.h"

namespace duvo {

namespace {

constexpr float kElectronMass = 5.45509e-4f;  // amu

// Largest initial mole fraction of a species over the regions, from the
// deck's species table (0 when the table does not name it).
float deck_mole_fraction(const SpeciesName& name) {
  const int entries = std::clamp(workjexi2.NSPEC_NAM, 0, 26);
  const int regions = std::clamp(workjexi2.IREGIONS, 1, IREGIONDIM);
  for (int k = 1; k <= entries; ++k) {
    if (!(workjexc1.CSPEC_NAM(k) == name)) continue;
    float xf = 0.0f;
    for (int r = 1; r <= regions; ++r) xf = std::max(xf, workjexr1.XMOLE_NAM(k, r));
    return xf;
  }
  return 0.0f;
}

// Sheath-heating flags: 1 everywhere, 0 in the plasma cells next to a
// material listed in CMATSHEATHHEAT.
void sheath_heating_flags() {
  Workjexi2& i2 = workjexi2;
  Vokworkai& ai = vokworkai;
  const int nr = std::clamp(workjexi1.IRBINS, 0, IMESHRDIM);
  const int nz = std::clamp(workjexi1.IZBINS, 0, IMESHZDIM);
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      ai.ISHEATR(i, j) = 1;
      ai.ISHEATZ(i, j) = 1;
    }
  const int listed = std::clamp(i2.INOSHEATHHEAT_VOK, 0, 16);
  if (listed == 0) return;
  const int materials = std::clamp(workjexi3.IMATS, 0, IMATERIALDIM);
  for (int k = 1; k <= materials; ++k) {
    bool named = false;
    for (int l = 1; l <= listed && !named; ++l) named = workjexc3.CMATSHEATHHEAT(l) == workjexc3.CMATSA(k);
    if (!named) continue;
    const std::int32_t number = workjexi3.IMATSA(k);
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        if (workjexi3.IMESHM(i, j) != number) continue;
        for (const int ii : {std::min(i + 1, nr), std::max(i - 1, 1)})
          if (workjexi3.IMESHM(ii, j) == 0) ai.ISHEATR(ii, j) = 0;
        for (const int jj : {std::min(j + 1, nz), std::max(j - 1, 1)})
          if (workjexi3.IMESHM(i, jj) == 0) ai.ISHEATZ(i, jj) = 0;
      }
  }
}

}  // namespace

void valint1() {
  Vokworkai& ai = vokworkai;
  Vokworkar1& ar = vokworkar1;
  const int nspec = species_count();

  vokworkbi.NCHGSP = 0;
  // The electrons are the species "E", whatever their deck fraction: every
  // electron density and the charge balance below refer to them.
  const int electrons = electron_species();
  if (electrons == 0)
    stop_with_message(Sink::ReportFirst,
                      {"", "", "     ***** ERROR *****", "     The mechanism has no electron species \"E\";",
                       "     the electron energy module needs it."});

  std::vector<std::string> missing;
  for (int s = 1; s <= nspec; ++s) {
    // A copy: the property lookup takes the name by reference.
    SpeciesName name = workjexc1.SPNAME(s);
    if (s == electrons) {
      ar.XMASSSP(s) = kElectronMass;
      ai.ICOLLSP(s) = 0;
      ai.ICHGSP(s) = -1;
      continue;
    }
    const float xf = deck_mole_fraction(name);
    if (xf == 0.0f) continue;
    float epslj = 0.0f, siglj = 0.0f, stick = 0.0f, xgamma = 0.0f;
    std::int32_t found = 0;
    vavuzeror(name, ai.ICOLLSP(s), ai.ICHGSP(s), epslj, siglj, stick, ar.XMASSSP(s), xgamma, found);
    if (found == 1) {
      ar.XFRACMC(s) = xf;
      if (ai.ICHGSP(s) != 0) vokworkbi.NCHGSP += 1;
    } else {
      for (std::string& l : format_lines("(/,/,A,A10,A)", "****** ", name, " COULD NOT BE FOUND IN VAVUZEROR ******"))
        missing.push_back(std::move(l));
    }
  }
  if (!missing.empty()) {
    // Every missing species, on VOK.OUT (when open) and the terminal.
    if (unit_is_open(kVokReportUnit)) write_lines(kVokReportUnit, missing);
    stop_with_message(Sink::TerminalOnly, missing);
  }

  const int e = electron_species();
  ar.XFRACMC(e) = 0.0f;
  float sum = 0.0f;
  for (int s = 1; s <= nspec; ++s) sum += ar.XFRACMC(s);
  if (!(sum > 0.0f))
    stop_with_message(Sink::ReportFirst,
                      {"", "", "     ***** ERROR *****",
                       "     Every species of the deck's species table other than the electrons",
                       "     has an initial mole fraction of 0: the electron energy module has no gas."});
  for (int s = 1; s <= nspec; ++s) ar.XFRACMC(s) /= sum;
  float charge = 0.0f;
  for (int s = 1; s <= nspec; ++s)
    if (s != e) charge += static_cast<float>(ai.ICHGSP(s)) * ar.XFRACMC(s);
  ar.XFRACMC(e) = charge;

  sheath_heating_flags();
}

}  // namespace duvo
