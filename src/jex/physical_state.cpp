// The check, once per outer iteration after the physics modules, that the
// state is still a plasma: a run that leaves physics stops with status 1
// before it writes a result or restart file from that state, naming what,
// where and when. Densities far above the gas density, values that are not
// finite and electron temperatures far beyond the rate tables that give the
// electrons' rates are what a diverging model leaves; none of them occurs
// in a discharge the models describe.
#include "jex/physical_state.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "potential_arrays.h"
#include "services/electron_species.h"
#include "services/mesh_lookup.h"
#include "work_maxwell.h"
#include "workchem.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workkin.h"
#include "workquenor.h"
#include "workvok.h"

namespace duvo {

namespace {

constexpr double kDensityPerTorrKelvin = 9.654e18;  // cm^-3 at 1 torr and 1 K
constexpr double kElectronsThatCount = 1.0e-3;      // of the peak electron density

// The nodes of the mesh that the state arrays hold.
int last_r() { return std::clamp(workjexi1.IRBINS, 0, IMESHRDIM); }
int last_z() { return std::clamp(workjexi1.IZBINS, 0, IMESHZDIM); }

// A number as a Fortran edit descriptor writes it, without its leading blanks.
template <class T>
std::string number(std::string_view format, T v) {
  const std::string s = fformat(format, v);
  return s.substr(std::min(s.find_first_not_of(' '), s.size()));
}
std::string value_text(double v) { return number("(1P,E11.4)", v); }

// Where node (i, j) is: its indices, its position and its plasma region or
// its material.
std::string place(int i, int j) {
  const auto& r2 = workjexr2;
  std::string where = "node (" + std::to_string(i) + ", " + std::to_string(j) + ") (r = " +
                      number("(F9.3)", static_cast<double>(r2.RNODE(i))) +
                      " cm, z = " + number("(F9.3)", static_cast<double>(r2.ZNODE(j))) + " cm)";
  if (workjexi1.IPLASMA(i, j) == 1) return where + ", plasma region " + std::to_string(workjexi1.IREGION(i, j));
  const int number = workjexi3.IMESH(i, j);
  for (int m = 1; m <= material_count(); ++m)
    if (workjexi3.IMATSA(m) == number)
      return where + ", material " + workjexc3.CMATSA(m).str();
  return where + ", material number " + std::to_string(number);
}


// The gas density of the set pressure and gas temperature, the largest over
// the regions (cm^-3); 0 without a pressure.
double gas_density() {
  double n = 0.0;
  for (int r = 1; r <= IREGIONDIM; ++r) {
    const double p = workjexr2.PRES(r), t = workjexr2.TGAS(r);
    if (p > 0.0 && t > 0.0) n = std::max(n, kDensityPerTorrKelvin * p / t);
  }
  return n;
}

// The highest electron temperature of the rate tables of region R (eV); 0
// without tables.
double table_top(int R) {
  double top = 0.0;
  for (int c = 1; c <= std::clamp(quenorworki.IENBOLTZ, 0, IENBOLTZDIM); ++c) {
    const double t = quenorworkr.TEBOLTZ(c, std::clamp(R, 1, IREGIONDIM));
    if (std::isfinite(t)) top = std::max(top, t);
  }
  return top;
}

std::optional<std::string> densities() {
  const bool kinetics = workjexi2.IKINETICS == 1;
  const double gas = gas_density();
  const double limit = kDensityOverGasLimit * gas;
  for (int k = 1; k <= species_count(); ++k) {
    const std::string name = workjexc1.SPNAME(k).str();
    for (int j = 1; j <= last_z(); ++j)
      for (int i = 1; i <= last_r(); ++i) {
        const double n = kinetics ? workchemd3.DEN(i, j, k) : static_cast<double>(workjexr1.DENS(i, j, k));
        if (!std::isfinite(n))
          return "the density of " + name + " is " + value_text(n) + " at " + place(i, j) + ": not a finite number";
        if (gas > 0.0 && n > limit)
          return "the density of " + name + " is " + value_text(n) + " cm^-3 at " + place(i, j) + ", more than " +
                 std::to_string(static_cast<int>(kDensityOverGasLimit)) + " times the gas density " +
                 value_text(gas) + " cm^-3 of PRES and TGAS";
      }
  }
  return std::nullopt;
}

// The electron density at node (i, j) (cm^-3); 0 without an electron species.
double electron_density(int i, int j) {
  const int e = electron_species();
  if (e < 1 || e > species_count()) return 0.0;
  return workjexi2.IKINETICS == 1 ? workchemd3.DEN(i, j, e) : static_cast<double>(workjexr1.DENS(i, j, e));
}

std::optional<std::string> electron_temperatures() {
  if (workjexi4.IVOK == 0 && workjexi2.ITEVOK == 0) return std::nullopt;
  const bool tables = workjexi4.IVOK == -1;
  // A temperature beyond the tables counts where the electrons are: at
  // nodes the discharge has all but emptied of them (a sheath, at a
  // thousandth of the peak density or less) the energy equation's
  // temperature carries neither power nor rates.
  double peak = 0.0;
  for (int j = 1; j <= last_z(); ++j)
    for (int i = 1; i <= last_r(); ++i)
      if (workjexi1.IPLASMA(i, j) == 1 && std::isfinite(electron_density(i, j)))
        peak = std::max(peak, electron_density(i, j));
  for (int j = 1; j <= last_z(); ++j)
    for (int i = 1; i <= last_r(); ++i) {
      if (workjexi1.IPLASMA(i, j) != 1) continue;
      const double te = vok_electron_temperature.TEFL(i, j);
      if (!std::isfinite(te))
        return "the electron temperature is " + value_text(te) + " at " + place(i, j) + ": not a finite number";
      if (!tables || electron_density(i, j) < kElectronsThatCount * peak) continue;
      const double top = table_top(node_region(i, j));
      if (top > 0.0 && te > kTemperatureOverTablesLimit * top)
        return "the electron temperature is " + value_text(te) + " eV at " + place(i, j) + ", more than " +
               number("(F4.1)", kTemperatureOverTablesLimit) + " times the highest temperature of the rate tables, " +
               value_text(top) + " eV";
    }
  return std::nullopt;
}

std::optional<std::string> potential() {
  if (workjexi2.IKINETICS != 1) return std::nullopt;
  const auto& i2 = workjexi2;
  for (int j = std::max(i2.IZMIN, 0); j <= std::min(i2.IZMAX, IMESHZDIM); ++j)
    for (int i = std::max(i2.IRMIN, 0); i <= std::min(i2.IRMAX, IMESHRDIM); ++i)
      if (!std::isfinite(workkind2.PHI(i, j)))
        return "the potential is " + value_text(workkind2.PHI(i, j)) + " at " + place(i, j) + ": not a finite number";
  return std::nullopt;
}

std::optional<std::string> full_wave_fields() {
  if (workkini1.IMAXWELL_ON != 1) return std::nullopt;
  const auto& i2 = workjexi2;
  const auto& d = work_maxwelldp1;
  const struct {
    const MaxwellArray<double>& field;
    const char* name;
  } fields[] = {{d.E1_MAXWELL, "radial full-wave field E1"},
                {d.E2_MAXWELL, "axial full-wave field E2"},
                {d.HTHETA_MAXWELL, "azimuthal full-wave field HTHETA"}};
  for (const auto& f : fields)
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
      for (int i = i2.IRMIN; i <= i2.IRMAX; ++i)
        if (!std::isfinite(f.field(i, j)))
          return std::string("the ") + f.name + " is " + value_text(f.field(i, j)) + " at " + place(i, j) +
                 ": not a finite number";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> physical_state_fault() {
  if (auto f = densities()) return f;
  if (auto f = electron_temperatures()) return f;
  if (auto f = potential()) return f;
  return full_wave_fields();
}

void check_physical_state(int last_restart) {
  const std::optional<std::string> fault = physical_state_fault();
  if (!fault) return;
  const int ITER = workjexi2.ITER;
  std::vector<std::string> lines{"", "**** ERROR: THE RUN HAS LEFT PHYSICS ****"};
  lines.push_back(fformat("(5X,'Iteration',I5,': ',A,'.')", ITER, *fault));
  lines.push_back(
      "     The models no longer describe this state: the run stops here and writes no result or restart file from it.");
  if (last_restart > 0)
    lines.push_back(fformat("(5X,'jex1.res holds the state of iteration',I5,', the last that wrote it.')", last_restart));
  else
    lines.push_back("     No restart file was written in this run.");
  stop_with_message(Sink::ReportFirst, lines);
}

}  // namespace duvo
