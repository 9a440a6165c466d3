// The ions the plasma-chemistry Monte Carlo brings onto the wafer of the
// argon example, against the same run's sheath: a short run of the example
// (calls of 1e-7 s) with the sheath model on the walls, with and without
// 100 V of rf bias on the substrate.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "run_fixture.h"
#include "test_support.h"

namespace duvo {
namespace {

// The columns of a 1-D Tecplot file (TECPLOT1D.PDT), by variable name.
std::map<std::string, std::vector<double>> tecplot_columns(const std::string& file) {
  const std::string text = test::read_file(file);
  const auto zone = text.find("ZONE  I=");
  std::vector<std::string> names;
  const std::regex quoted("\"([^\"]*)\"");
  const std::string head = text.substr(text.find("VARIABLES"), zone - text.find("VARIABLES"));
  for (auto m = std::sregex_iterator(head.begin(), head.end(), quoted); m != std::sregex_iterator(); ++m) {
    std::string n = (*m)[1];
    names.push_back(n.substr(0, n.find_last_not_of(' ') + 1));
  }
  int I = 0;
  std::sscanf(text.c_str() + zone, "ZONE  I=%d", &I);
  std::istringstream in(text.substr(text.find("T=\"1-D DATA\"") + 12));
  std::map<std::string, std::vector<double>> columns;
  for (const std::string& n : names) {
    auto& v = columns[n];
    v.resize(static_cast<std::size_t>(I));
    for (double& x : v) in >> x;
  }
  return columns;
}

// The energy distribution of the first species on the first statistics
// material of pcmc.prof, summed over angles and sides, and its bin width.
struct Distribution {
  std::vector<double> flux;  // per energy bin
  double de{};
  double total() const {
    double t = 0.0;
    for (double f : flux) t += f;
    return t;
  }
  double mean() const {
    double m = 0.0;
    for (std::size_t e = 0; e < flux.size(); ++e) m += (e + 0.5) * de * flux[e];
    return m / total();
  }
  // Share of the flux in the bins that end at or below E.
  double share_below(double E) const {
    double s = 0.0;
    for (std::size_t e = 0; e < flux.size(); ++e)
      if ((e + 1) * de <= E) s += flux[e];
    return s / total();
  }
};

Distribution wafer_distribution() {
  const auto lines = test::read_lines("pcmc.prof");
  std::istringstream angles(lines.at(3)), energies(lines.at(4));
  int na = 0, ne = 0;
  double emaxn = 0.0, emaxi = 0.0, thn = 0.0, thi = 0.0;
  angles >> na >> thn >> thi;
  energies >> ne >> emaxn >> emaxi;
  Distribution d;
  d.de = emaxi / ne;
  d.flux.assign(static_cast<std::size_t>(ne), 0.0);
  std::vector<double> v;
  for (std::size_t l = 7; v.size() < static_cast<std::size_t>(2 * na * ne); ++l)
    for (std::size_t at = 0; at + 11 <= lines.at(l).size(); at += 11) v.push_back(std::stod(lines[l].substr(at, 11)));
  for (std::size_t k = 0; k < v.size(); ++k) d.flux[k % ne] += v[k];
  return d;
}

// The sheath the fluid's sheath model puts in front of the wafer: the drop
// averaged over the rf period (SPOT-AVE), weighted by the ion flux onto each
// wafer point, and its smallest value; the electron temperature of the
// plasma nodes above the wafer.
struct WaferSheath {
  double spot{}, spot_min{}, te{};
};

WaferSheath wafer_sheath() {
  const auto c = tecplot_columns("TECPLOT1D.PDT");
  WaferSheath w;
  const auto& V = c.at("SPOT-AVE");
  const auto& F = c.at("F-ION TOT");
  double sf = 0.0, f = 0.0;
  w.spot_min = 1e30;
  for (std::size_t k = 0; k < V.size(); ++k) {
    sf += V[k] * F[k];
    f += F[k];
    w.spot_min = std::min(w.spot_min, V[k]);
  }
  w.spot = sf / f;
  // The first row of plasma nodes above the wafer (z = 3 cm, r = 0..7.5 cm).
  const auto nodes = test::tecplot_block("TECPLOT2D.PDT");
  const auto& R = nodes.at("R (cm)");
  const auto& Z = nodes.at("Z (cm)");
  const auto& TE = nodes.at("TE");
  double sum = 0.0;
  int n = 0;
  for (std::size_t k = 0; k < R.size(); ++k)
    if (std::abs(Z[k] - 3.0) < 1e-3 && R[k] <= 7.5 + 1e-3) {
      sum += TE[k];
      ++n;
    }
  w.te = sum / std::max(n, 1);
  return w;
}

// The example, calls of 1e-7 s, the argon ions onto the wafer (1 eV bins to
// 50 eV), the Tecplot files of the last iteration. Without bias: two
// iterations and the Monte Carlo's final run on the second. With 100 V at
// 13.56 MHz on the substrate (rf-bias mode from iteration 1, ten phases per
// period): three iterations, the Monte Carlo's statistics runs inside the
// kinetics from iteration 2, their distributions averaged into pcmc.prof.
void prepare_wafer_run(bool bias) {
  test::prepare_example();
  test::shorten_fluid_calls();
  test::set_deck_option("ITERATIONS", bias ? "3, IPCMC = 1, IPCMC_START = 2, IRIE = 1" : "2, IPCMC = 1");
  test::edit_deck("IWJEX = 50, ITECPLOT = 50", bias ? "IWJEX = 3, ITECPLOT = 3" : "IWJEX = 2, ITECPLOT = 2");
  if (bias) {
    test::edit_deck("VRFM = 3*0.0,", "VRFM = 0.0, 100.0, 0.0,");
    test::edit_deck("&DATAIN_CONTROL ", "&DATAIN_CONTROL ITRF = 10, ");
  }
  const std::string deck = test::read_file("jex.nam");
  std::filesystem::remove("jex.nam");
  test::write_file("jex.nam", deck +
                                  " &DATAIN_PCMC IPCMCSPEC = 1, CPCMCSPEC = 'AR^', NPCMCMAX = 20, NPCMCMIN = 1,\n"
                                  "    IEBINSPCMC = 50, ITHBINSPCMC = 9, EMAXIPCMC = 50.0, THMAXIPCMC = 90.0,\n"
                                  "    EMAXNPCMC = 1.0, THMAXNPCMC = 90.0, IMATSTATS = 1, CMATSTATS = 'W'" +
                                  std::string(bias ? ", IPCMC_PROF_AVE = 2" : "") + " /\n");
}

// The ions cross the sheath, which the fluid mesh does not resolve, on top
// of what the resolved field gave them. Without bias every ion arrives with
// at least the sheath drop, and their mean lies between the drop and the
// drop plus the electron temperature (the Bohm energy, Te/2, at the sheath
// edge, less what charge exchange in the presheath takes). With rf bias the
// ions, which cross the thin sheath in a fraction of the period, take the
// drop of the phase they meet: their mean lies about the drop averaged over
// the period (within a 1 eV bin below it). Before, the walls below the gas
// stood one cell into it, so that half the ions met no sheath point and the
// others crossed the widest sheath in steps of the rf phase, leaving above
// the distributions' range: a mean of 1.2 eV, 99.8 % below an 18 V sheath;
// with rf bias no ion was launched inside the kinetics (the rates the launch
// reads had been cleared for the call), and the recorded phases of the field
// and the sheath left the first phase empty.
TEST(WaferIonEnergies, IonsArriveWithTheSheathDropPlusTheirPresheathEnergy) {
  for (const bool bias : {false, true}) {
    SCOPED_TRACE(bias ? "100 V rf bias" : "no bias");
    test::ScratchDir dir;
    prepare_wafer_run(bias);
    const int rc = test::run_duvo();
    ASSERT_TRUE(WIFEXITED(rc));
    ASSERT_EQ(WEXITSTATUS(rc), 0) << test::read_file("stdout.txt") << test::read_file("stderr.txt");
    const Distribution d = wafer_distribution();
    const WaferSheath w = wafer_sheath();
    ASSERT_GT(d.total(), 0.0) << "no ion reached the wafer";
    ASSERT_GT(w.spot, 5.0);
    ASSERT_GT(w.te, 0.5);
    if (!bias) {
      EXPECT_LT(d.share_below(w.spot_min - d.de), 0.01) << "ions below the sheath drop " << w.spot_min;
    }
    EXPECT_GE(d.mean(), w.spot - d.de);
    EXPECT_LE(d.mean(), w.spot + w.te);
    EXPECT_EQ(test::read_file("stdout.txt").find("are not in the distributions"), std::string::npos);
    RecordProperty(bias ? "mean_bias" : "mean", std::to_string(d.mean()) + " eV, sheath " + std::to_string(w.spot) +
                                                      " V, Te " + std::to_string(w.te) + " eV");
  }
}

}  // namespace
}  // namespace duvo
