// The electronegative examples (O2/Ar and Cl2/Ar): a coarse run of each deck
// keeps the balances a plasma with negative ions must keep, every ion has a
// finite mobility from the tables or the deck's transport data, and corrupted
// copies of a deck stop with status 1 naming what is wrong.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "call_trace.h"
#include "chem/heavy_species.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workkin.h"
#include "workkinrates.h"
#include "run_fixture.h"
#include "test_support.h"
#include "workservices.h"

namespace duvo {
namespace {

struct Deck {
  const char* example;
  const char* negative_ion;
  const char* iterations;  // outer iterations until the charged species have settled
};

int species_number(const std::string& name) {
  for (int k = 1; k <= workjexi4.ISNUM; ++k)
    if (workjexc1.SPNAME(k).trimmed() == name) return k;
  return 0;
}

// Volume integral of the net source (production less volume loss) of
// species k and its flux out through the faces between plasma nodes and the
// nodes outside the plasma, as the fluid loop's transport weighs them.
struct Balance {
  double net_source = 0.0, wall_loss = 0.0;
};
Balance species_balance(int k) {
  const Workjexi1& i1 = workjexi1;
  const Workkind1& k1 = workkind1;
  const auto& FR = workfluidcircuit.FLUXR;
  const auto& FZ = workfluidcircuit.FLUXZ;
  const auto outside = [&](int i, int j) { return i1.IPLASMA(i, j) != 1; };
  Balance b;
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i) {
      if (i1.IPLASMA(i, j) != 1) continue;
      const double V = workjexr2.VOLC(i, j);
      b.net_source += V * workkinrates.SRC(i, j, k);
      if (outside(i + 1, j)) b.wall_loss += V * k1.DIVW_IP(i, j) * FR(i, j, k);
      if (i > 1 && outside(i - 1, j)) b.wall_loss -= V * k1.DIVW_IM(i, j) * FR(i - 1, j, k);
      if (outside(i, j + 1)) b.wall_loss += V * k1.DIVW_JP(i, j) * FZ(i, j, k);
      if (outside(i, j - 1)) b.wall_loss -= V * k1.DIVW_JM(i, j) * FZ(i, j - 1, k);
    }
  return b;
}

class ElectronegativeRun : public testing::TestWithParam<Deck> {};

// A coarse run of the deck (30 outer iterations of 5 us for O2/Ar, 50 for
// Cl2/Ar, whose ions settle more slowly: by then the positive ions change by
// less than 0.05 % per iteration; the atoms take far longer, so their balance
// is left to the full runs of the examples' READMEs), run in-process:
//  - it calls no stand-in and writes no generic mobility estimate: every ion
//    has a table or a transport-data entry for every neutral partner, and a
//    finite, positive mobility and diffusion coefficient;
//  - the electrons' collisional power is the requested 300 W within 1 %;
//  - in the bulk (electron density above half its peak, the nodes beside a
//    wall left out) the positive ions balance the electrons and the negative
//    ions within 1 %;
//  - the positive ions made in the volume, less those neutralised there,
//    leave through the walls within 2 %; the negative ions, held inside by
//    the sheaths, leave next to none of theirs;
//  - the negative ion is there: n-/ne at the electron density peak is
//    between 0.01 and 20.
TEST_P(ElectronegativeRun, CoarseRunKeepsTheChargedBalances) {
  const Deck deck = GetParam();
  test::ScratchDir dir;
  test::prepare_example(deck.example);
  if (HasFatalFailure()) return;
#ifdef DUVO_BOUNDS_CHECK
  constexpr bool kWholeRun = false;
#else
  constexpr bool kWholeRun = true;
#endif
  test::set_deck_option("ITERATIONS", kWholeRun ? deck.iterations : "2");
  if (!kWholeRun) test::shorten_fluid_calls();
  if (HasFatalFailure()) return;
  std::string error;
  CallTraceRecorder trace;
  ASSERT_EQ(test::run_jex_in_place(error), 0) << error;
  std::string stand_ins;
  for (const auto& s : trace.stand_ins()) stand_ins += s + " ";
  EXPECT_TRUE(trace.stand_ins().empty()) << stand_ins;

  const auto lines = test::read_lines("jex.out");
  for (const auto& l : lines) EXPECT_EQ(l.find("IS GIVEN BY GENMOB"), std::string::npos) << l;
  const Workjexi1& i1 = workjexi1;
  for (int k = 1; k <= workjexi4.ISNUM; ++k) {
    if (i1.ICHARGE(k) == 0 || k == workservicesi1.IESPEC) continue;
    for (int m = 1; m <= workjexi2.IREGIONS; ++m) {
      EXPECT_TRUE(std::isfinite(workchemr1.REGK(m, k)) && workchemr1.REGK(m, k) > 0.0f)
          << workjexc1.SPNAME(k).str() << " mobility " << workchemr1.REGK(m, k);
      EXPECT_TRUE(std::isfinite(workchemr1.REGD(m, k)) && workchemr1.REGD(m, k) > 0.0f)
          << workjexc1.SPNAME(k).str() << " diffusion " << workchemr1.REGD(m, k);
    }
  }
  if (!kWholeRun) return;

  double requested = 0.0, collisional = 0.0;
  for (const auto& l : lines) {
    if (l.rfind("     NORMALIZATION POWER", 0) == 0) requested = std::stod(l.substr(40));
    if (l.rfind("     J x E (COLLISIONAL) FROM KINETICS", 0) == 0) collisional = std::stod(l.substr(40));
  }
  EXPECT_DOUBLE_EQ(requested, 300.0);
  EXPECT_NEAR(collisional, requested, 0.01 * requested);

  const Workchemd3& k1 = workchemd3;
  const int e = workservicesi1.IESPEC;
  const int neg = species_number(deck.negative_ion);
  ASSERT_GT(neg, 0);
  double ne_max = 0.0;
  int ip = 0, jp = 0;
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i)
      if (i1.IPLASMA(i, j) == 1 && k1.DEN(i, j, e) > ne_max) {
        ne_max = k1.DEN(i, j, e);
        ip = i;
        jp = j;
      }
  ASSERT_GT(ne_max, 0.0);
  int bulk = 0;
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i) {
      if (i1.IPLASMA(i, j) != 1 || k1.DEN(i, j, e) < 0.5 * ne_max) continue;
      // Not the nodes beside a wall, where the sheath edge holds a space charge.
      if (i1.IPLASMA(i, j + 1) != 1 || i1.IPLASMA(i, j - 1) != 1 || i1.IPLASMA(i + 1, j) != 1 ||
          (i > 1 && i1.IPLASMA(i - 1, j) != 1))
        continue;
      double positive = 0.0, negative = 0.0;
      for (int k = 1; k <= workjexi4.ISNUM; ++k) {
        if (i1.ICHARGE(k) > 0) positive += i1.ICHARGE(k) * k1.DEN(i, j, k);
        if (i1.ICHARGE(k) < 0) negative -= i1.ICHARGE(k) * k1.DEN(i, j, k);
      }
      ++bulk;
      EXPECT_NEAR(positive, negative, 0.01 * negative) << "node (" << i << ", " << j << ")";
    }
  EXPECT_GT(bulk, 10);
  const double alpha = k1.DEN(ip, jp, neg) / ne_max;
  EXPECT_GT(alpha, 0.01);
  EXPECT_LT(alpha, 20.0);

  refresh_sources();
  double made = 0.0, lost = 0.0;
  for (int k = 1; k <= workjexi4.ISNUM; ++k) {
    if (i1.ICHARGE(k) <= 0) continue;
    const Balance b = species_balance(k);
    made += b.net_source;
    lost += b.wall_loss;
  }
  ASSERT_GT(made, 0.0);
  EXPECT_NEAR(lost, made, 0.02 * made) << "positive ions: net volume source " << made << " /s, wall loss " << lost;
  const Balance n = species_balance(neg);
  EXPECT_LT(std::abs(n.wall_loss), 0.02 * lost) << deck.negative_ion << " wall loss " << n.wall_loss;
}

INSTANTIATE_TEST_SUITE_P(Examples, ElectronegativeRun,
                         testing::Values(Deck{"icp_o2ar", "O-", "30"}, Deck{"icp_cl2ar", "CL-", "50"}),
                         [](const testing::TestParamInfo<Deck>& p) {
                           return std::string(p.param.example).substr(4);
                         });

// A corrupted copy of a deck, run as the program: it stops with status 1 at
// start-up, the message names what is wrong, and nothing it leaves behind
// keeps the repaired deck from running (the leftover check would refuse a
// report or a result file of the failed run).
struct Corruption {
  const char* name;
  const char* file;
  const char* from;
  const char* to;
  const char* message;
};

class CorruptedDeck : public testing::TestWithParam<Corruption> {};

TEST_P(CorruptedDeck, StopsWithStatusOneNamingTheFault) {
  const Corruption c = GetParam();
  test::ScratchDir dir;
  test::prepare_example("icp_o2ar");
  if (HasFatalFailure()) return;
  test::set_deck_option("ITERATIONS", "1");
  test::shorten_fluid_calls();
  if (HasFatalFailure()) return;
  const std::string good = test::read_file(c.file);
  if (std::string(c.from).empty()) {
    test::write_file(c.to, "left from an earlier run\n");
  } else {
    std::string text = good;
    const auto at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    std::filesystem::remove(c.file);
    test::write_file(c.file, text);
  }
  const int rc = test::run_duvo();
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 1);
  const std::string report = test::read_file("stdout.txt") + test::read_file("stderr.txt");
  EXPECT_NE(report.find(c.message), std::string::npos) << report;

  // Repaired, the deck runs one short iteration in the same directory.
  if (std::string(c.from).empty()) {
    std::filesystem::remove(c.to);
  } else {
    std::filesystem::remove(c.file);
    test::write_file(c.file, good);
  }
  const int again = test::run_duvo();
  ASSERT_TRUE(WIFEXITED(again));
  EXPECT_EQ(WEXITSTATUS(again), 0) << test::read_file("stderr.txt");
}

INSTANTIATE_TEST_SUITE_P(
    O2Ar, CorruptedDeck,
    testing::Values(
        // A table-driven reaction without its special number (read at start-up).
        Corruption{"MissingSpecialNumber", "jex.dat", ": 0.0 ; 401      ! dissociative attachment",
                   ": 0.0 ;          ! dissociative attachment", "NO SPECIAL NUMBER IN REACTION"},
        // A table-driven reaction whose special number no cross section carries.
        Corruption{"UnknownSpecialNumber", "jex.dat", ": 0.0 ; 401      ! dissociative attachment",
                   ": 0.0 ; 9401     ! dissociative attachment",
                   "reaction 8 (E + O2 > O- + O): its rate comes from the electron rate tables (rate 0) under the "
                   "special number 9401"},
        // The superelastic inverse of an excitation the mechanism does not hold.
        Corruption{"SuperelasticWithoutItsExcitation", "jex.dat", "E + AR > AR* + E                : 0.0 ; 2 ",
                   "E + AR > AR* + E                : 0.0 ; 2382 ",
                   "reaction 6 (E + AR* > AR + E): the superelastic inverse of special number 2"},
        // A leftover time history of an earlier run.
        Corruption{"LeftoverOutput", "jex.nam", "", "kin.pdt", "kin.pdt"}),
    [](const testing::TestParamInfo<Corruption>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace duvo
