// The plasma-chemistry Monte Carlo from a deck, in a closed chamber whose
// every wall facing the plasma is the statistics material: the ions of the
// fluid sources reach it with all their weight, by the built program and in
// process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "heavy_mc/pcmc.h"
#include "potential_arrays.h"
#include "run_fixture.h"
#include "test_support.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr2.h"
#include "workkinrates.h"
#include "workpcmc.h"
#include "workservices.h"

namespace duvo {
namespace {

constexpr int kEnergyBins = 100;
constexpr double kEmax = 100.0;  // eV: far above any drop of the chamber's potential

// The closed chamber with the Monte Carlo of AR^ at the end of the run, every
// plasma-facing wall its statistics material.
void write_chamber_run() {
  test::write_closed_chamber_run(
      "CLOSED ARGON CHAMBER", "IPCMC = 1",
      " &DATAIN_PCMC IPCMCSPEC = 1, CPCMCSPEC = 'AR^', NPCMCMAX = 40, NPCMCMIN = 2,\n"
      "    IEBINSPCMC = 100, ITHBINSPCMC = 1, EMAXIPCMC = 100.0, THMAXIPCMC = 90.0,\n"
      "    EMAXNPCMC = 1.0, THMAXNPCMC = 90.0, IMATSTATS = 1, CMATSTATS = 'W' /\n");
}

// A block of pcmc.prof: the 2 x kEnergyBins values (one angle bin, two
// sides) after the line that names it.
std::vector<double> ion_block(const std::vector<std::string>& lines, const std::string& name) {
  std::vector<double> v;
  auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(name, 0) == 0; });
  for (++it; it != lines.end() && v.size() < 2u * kEnergyBins; ++it)
    for (std::size_t at = 0; at + 11 <= it->size(); at += 11) v.push_back(std::stod(it->substr(at, 11)));
  return v;
}

// The built program: the ions reach the wafer material and its energy
// distribution is written; all of them are ions, all of them counted in the
// sum of the charged species.
TEST(PlasmaChemistryChamber, IonsReachTheStatisticsWallInTheBuiltProgram) {
  test::ScratchDir dir;
  write_chamber_run();
  const int rc = test::run_duvo();
  ASSERT_TRUE(WIFEXITED(rc));
  ASSERT_EQ(WEXITSTATUS(rc), 0) << test::read_file("stdout.txt") << test::read_file("stderr.txt");
  const auto lines = test::read_lines("pcmc.prof");
  const auto ion = ion_block(lines, "AR^");
  const auto sum = ion_block(lines, "ION-TOT");
  ASSERT_EQ(ion.size(), 2u * kEnergyBins);
  ASSERT_EQ(sum.size(), 2u * kEnergyBins);
  double total = 0.0;
  for (std::size_t k = 0; k < ion.size(); ++k) {
    EXPECT_GE(ion[k], 0.0);
    EXPECT_DOUBLE_EQ(ion[k], sum[k]);
    total += ion[k];
  }
  EXPECT_GT(total, 0.0) << "no ion reached the statistics wall";
}

// In process, the same deck: the launched weight (the ion production of the
// fluid sources over the cells, particles per second) all arrives at the
// wall, which closes the chamber; the ions' mean energy there lies between
// the thermal energy of their birth and the largest potential drop of the
// plasma to the wall.
TEST(PlasmaChemistryChamber, LaunchedWeightArrivesAtTheWall) {
  test::ScratchDir dir;
  write_chamber_run();
  std::string error;
  ASSERT_EQ(test::run_jex_in_place(error), 0) << error;
  const PcmcCounts& c = pcmc_last_counts();
  ASSERT_GT(c.NL, 0);
  ASSERT_EQ(c.ND, 0);  // no history stopped at the move limit
  const int ion = workpcmci1.PCMCMAP(1);
  ASSERT_GE(ion, 1);
  double launched = 0.0;
  for (int J = 1; J <= workjexi1.IZBINS; ++J)
    for (int I = 1; I <= workjexi1.IRBINS; ++I) {
      const double s = workkinrates.SRC(I, J, ion);
      if (s > 0.0) launched += s * workjexr2.VOLC(I, J);
    }
  ASSERT_GT(launched, 0.0);
  double arrived = 0.0, energy = 0.0;
  const double dE = kEmax / kEnergyBins;
  for (int side = 1; side <= 2; ++side)
    for (int e = 1; e <= kEnergyBins; ++e) {
      const double w = workpcmc.DIST(e, 1, side, 1, 1) * workservicesp1.AREASTAT(1);
      arrived += w;
      energy += w * (e - 0.5) * dE;
    }
  EXPECT_NEAR(arrived / launched, 1.0, 1.0e-4);
  // Potential span of the plasma nodes.
  double phi_max = -1e30, phi_min = 1e30;
  for (int J = 1; J <= workjexi1.IZBINS; ++J)
    for (int I = 1; I <= workjexi1.IRBINS; ++I) {
      phi_max = std::max(phi_max, workkind2.PHI(I, J));
      phi_min = std::min(phi_min, workkind2.PHI(I, J));
    }
  const double mean = energy / arrived;
  EXPECT_GT(mean, 0.04) << "mean energy " << mean;
  EXPECT_LT(mean, phi_max - phi_min + 1.0) << "mean energy " << mean << " span " << phi_max - phi_min;
}

}  // namespace
}  // namespace duvo
