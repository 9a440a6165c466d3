// Initial temperatures, collision diameters and ionisation potentials.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kin/kinetics_setup.h"
#include "kin_fixture.h"
#include "sigmabank/sigmabank.h"
#include "workcf.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workjexr7.h"
#include "workpcmc.h"
#include "workservices.h"

namespace duvo {
namespace {

class Temperatures : public ::testing::Test {
 protected:
  void SetUp() override { vavuzeror_reset(); }
  void TearDown() override {
    zero_state_blocks();
    vavuzeror_reset();
  }
  static void species(const std::vector<std::pair<std::string, int>>& list) {
    workjexi4.ISNUM = static_cast<int>(list.size());
    for (std::size_t s = 0; s < list.size(); ++s) {
      workjexc1.SPNAME(static_cast<int>(s) + 1) = list[s].first;
      workjexi1.ICHARGE(static_cast<int>(s) + 1) = list[s].second;
      if (list[s].first == "E") workservicesi1.IESPEC = static_cast<int>(s) + 1;
    }
  }
  test::ScratchDir dir_;
};

// Ionisation potentials: the special list first, else the lowest ionisation
// threshold of each parent on the way from the ion to its neutral (the
// argon cross sections ionise at 16.0 eV; Ne I 21.56 eV, He I 24.59 eV).
TEST_F(Temperatures, IonisationPotentials) {
  test::hand_zone({"."}, "M");
  species({{"AR^", 1}, {"AR^^", 2}, {"NE^", 1}, {"HE^^", 2}, {"AR", 0}, {"E", -1}, {"ZZ^", 1}, {"CL2^", 1}});
  const test::StepRun r = test::run_step(find_ionpot);
  ASSERT_EQ(r.status, 0) << r.error << r.report;
  const Workkin2& k2 = workkin2;
  EXPECT_EQ(k2.EIONPOT(1), 16.0f) << "from the list, not argon's 15.76";
  XsDescriptor ionisation;
  xsection(20.0f, 5, ionisation, SpeciesName("AR"));
  ASSERT_EQ(ionisation.ICOLION, 1);
  EXPECT_EQ(k2.EIONPOT(2), ionisation.THRESH) << "AR^ has no ionisation process: AR's alone";
  EXPECT_NEAR(k2.EIONPOT(3), 21.56f, 0.01f);
  EXPECT_NEAR(k2.EIONPOT(4), 24.59f, 0.02f);
  EXPECT_EQ(k2.EIONPOT(5), 0.0f) << "a neutral";
  EXPECT_EQ(k2.EIONPOT(6), 0.0f) << "the electrons";
  EXPECT_EQ(k2.EIONPOT(7), 0.0f) << "a parent the species table does not know";
  EXPECT_EQ(k2.EIONPOT(8), 11.47f);
  const std::vector<std::string> warning{"", "     ****** WARNING *****",
                                         "     The ionization potential for ZZ         was not found in",
                                         "     SUBROUTINE FIND_IONPOT. Add this ion to the special",
                                         "     list in that subroutine", ""};
  EXPECT_TRUE(test::has_block(r.terminal, warning)) << r.terminal;
  EXPECT_TRUE(test::has_block(r.report, warning)) << r.report;
  // The warnings belong to the first call only.
  const test::StepRun again = test::run_step(find_ionpot);
  EXPECT_EQ(again.report.find("WARNING"), std::string::npos);
  EXPECT_EQ(again.terminal.find("WARNING"), std::string::npos);
}

// The ion of a parent in the species table whose cross sections are not
// part of this build (a molecule, say): no potential and a warning, never
// the stop of the cross sections.
TEST_F(Temperatures, ParentWithoutCrossSectionsInThisBuild) {
  test::hand_zone({"."}, "M");
  std::string parent;
  for (const XsRoute& route : xsection_routes()) {
    if (route.fn != nullptr || route.name.size() > 9) continue;
    // The ions of NF3, NF2 and NF take fixed potentials, not their parent's.
    if (route.name == "NF3" || route.name == "NF2" || route.name == "NF") continue;
    SpeciesName name(route.name);
    std::int32_t ICOLL = 0, ICHG = 0, IFOUND = 0;
    float EPSLJ = 0.0f, SIGLJ = 0.0f, STICK = 0.0f, XMASS = 0.0f, XGAMMA = 0.0f;
    vavuzeror(name, ICOLL, ICHG, EPSLJ, SIGLJ, STICK, XMASS, XGAMMA, IFOUND);
    if (IFOUND == 1 && ICOLL > 0) {
      parent = std::string(route.name);
      break;
    }
  }
  if (parent.empty()) GTEST_SKIP() << "every species of the table has its cross sections in this build";
  species({{parent + "^", 1}});
  const test::StepRun r = test::run_step(find_ionpot);
  ASSERT_EQ(r.status, 0) << r.error << r.report;
  EXPECT_EQ(workkin2.EIONPOT(1), 0.0f);
  EXPECT_NE(r.report.find("The ionization potential for " + std::string(SpeciesName(parent).view())), std::string::npos)
      << parent << r.report;
}

TEST_F(Temperatures, SpeciesAndMaterialTemperatures) {
  test::hand_zone({"MMMM", "H..M", "MMMM"}, "MH");
  species({{"AR", 0}, {"AR^", 1}, {"E", -1}, {"XX", 0}});
  workjexr2.TGAS(1) = 320.0f;
  workjexr2.TION(1) = 1.5f;
  workjexr5.TMAT0 = 310.0f;
  workjexi2.ITMAT = 1;
  workjexc3.CTMAT(1) = "H";
  workjexr7.TMAT(1) = 400.0f;
  ASSERT_EQ(test::run_step(inittemp).status, 0);
  const auto& T = workcfgas.TSPEC;
  EXPECT_EQ(T(2, 2, 1), 320.0);
  EXPECT_EQ(T(2, 2, 2), static_cast<double>(1.5f * 320.0f));
  EXPECT_EQ(T(2, 2, 3), 0.0) << "the electrons have no heavy-species temperature";
  EXPECT_EQ(T(4, 2, 1), 310.0) << "a solid cell at TMAT0";
  EXPECT_EQ(T(1, 2, 2), 400.0) << "a cell of the held material";
  EXPECT_EQ(workkind3.TEMPMATL(2), 400.0);
  EXPECT_EQ(workkind3.TEMPMATL(1), 310.0);
  EXPECT_EQ(workkind3.TGASKIN(1), 320.0);
  // The cells' start-up temperatures, from which the material solve starts
  // and which give every solid node its gas temperature.
  const auto& C = workkind3.TCELLMAT;
  EXPECT_EQ(C(2, 2), 320.0) << "a plasma cell at its region's gas temperature";
  EXPECT_EQ(C(4, 2), 310.0) << "a solid cell at TMAT0";
  EXPECT_EQ(C(1, 2), 400.0) << "a cell of the held material";
  // Collision diameters of the species table; 3.5 for a species it lacks,
  // none for the electrons.
  EXPECT_FLOAT_EQ(workkin2.LJDIAM(1), 3.542f);
  EXPECT_FLOAT_EQ(workkin2.LJDIAM(3), 0.0f);
  EXPECT_FLOAT_EQ(workkin2.LJDIAM(4), 3.5f);
  EXPECT_EQ(workkin2.EIONPOT(2), 0.0f) << "no ionisation potentials without the material temperatures";
}

// The held cells and the conductivities of the material-temperature model.
TEST_F(Temperatures, MaterialTemperatureModel) {
  test::hand_zone({"MMMM", "H..D", "MMMX"}, "MHDX");
  species({{"AR", 0}, {"AR^", 1}});
  workjexi2.ITEMPMAT = 1;
  workjexi2.ITMAT = 1;
  workjexc3.CTMAT(1) = "H";
  workjexi2.IMETALS = 1;
  workjexc3.CMETAL(1) = "M";
  workjexi2.ITCMAT = 1;
  workjexc3.CTCMAT(1) = "D";
  workjexr7.TCMAT(1) = 0.25f;
  workkini1.ISOLID(4, 2) = 1;
  ASSERT_EQ(test::run_step(inittemp).status, 0);
  EXPECT_EQ(workkini1.IMATSOLVE(1, 2), 0) << "held";
  EXPECT_EQ(workkini1.IMATSOLVE(4, 2), 1);
  EXPECT_EQ(workkini1.ISOLIDT(4, 2), 1);
  EXPECT_FLOAT_EQ(workkin2.KCELLMAT(4, 2), 0.25f);
  EXPECT_FLOAT_EQ(workkin2.KCELLMAT(1, 1), 1.0f) << "a metal";
  EXPECT_FLOAT_EQ(workkin2.KCELLMAT(2, 2), 0.0f) << "plasma";
  // The solve holds the cells that conduct nothing: plasma (at the gas
  // temperature) and a solid without a conductivity.
  EXPECT_EQ(workkini1.IMATSOLVE(2, 2), 0) << "plasma";
  EXPECT_EQ(workkini1.IMATSOLVE(4, 1), 0) << "a solid without a conductivity";
  EXPECT_EQ(workkini1.IMATSOLVE(1, 1), 1) << "a metal";
  EXPECT_EQ(workkin2.EIONPOT(2), 16.0f);
}

// A species the species table does not know has no ratio of specific heats
// (0), and the wall temperature jump of its thermal conductivity would be
// 0/0: a run that forms that conductivity (the material temperature model for
// every heavy species, a temperature equation for its own species) stops at
// set-up naming it; a run that never forms it goes on. A photon's ratio 1 is
// no obstacle.
TEST_F(Temperatures, ConductivityOfASpeciesWithoutItsRatioOfSpecificHeats) {
  struct Case {
    const char* what;
    const char* name;
    int charge;
    std::function<void()> options;
    const char* stop;  // the reason named, or nullptr when the run goes on
  };
  const Case cases[] = {
      {"material model", "ZZ^", 1,
       [] {
         workjexi2.ITEMPMAT = 1;
         workjexi2.NMOM = 1;
       },
       "but the material temperature model needs its thermal conductivity."},
      {"gas equation", "XX", 0,
       [] {
         workjexi2.NMOM = workjexi2.NERG = 1;
         workkini1.ITEMPEQ(2) = 1;
       },
       "but its temperature equation needs its thermal conductivity."},
      {"ion equation", "ZZ^", 1,
       [] {
         workjexi2.IMOM = workjexi2.IERG = 1;
         workkini1.ITEMPEQ(2) = 1;
       },
       "but its temperature equation needs its thermal conductivity."},
      {"ion equation switched off", "ZZ^", 1,
       [] {
         workjexi2.IMOM = 1;
         workjexi2.NMOM = workjexi2.NERG = 1;
         workkini1.ITEMPEQ(2) = 1;
       },
       nullptr},
      {"material model without heavy-species momentum or energy", "XX", 0, [] { workjexi2.ITEMPMAT = 1; }, nullptr},
      {"photon in the material model", "HVAR", 0,
       [] {
         workjexi2.ITEMPMAT = 1;
         workjexi2.NERG = 1;
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zero_state_blocks();
    vavuzeror_reset();
    std::filesystem::remove(kVavuzerorFile);  // the table's scratch file of the previous case
    test::hand_zone({"MMM", "M.M", "MMM"}, "M");
    species({{"AR", 0}, {c.name, c.charge}, {"E", -1}});
    c.options();
    const test::StepRun r = test::run_step(inittemp);
    if (c.stop == nullptr) {
      EXPECT_EQ(r.status, 0) << r.report << r.error;
      continue;
    }
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> message{
        "Species " + std::string(c.name) + " has no ratio of specific heats (it is not in the species property table),",
        c.stop};
    EXPECT_TRUE(test::has_block(r.report, message)) << r.report;
    EXPECT_TRUE(test::has_block(r.terminal, message)) << r.terminal;
  }
}

// The resonant charge-exchange records the set-up builds for every species,
// whatever the temperature equations: for an ion, each reaction of two
// reactants and two products in which it stands on both sides and meets a
// neutral, with that neutral as its partner (charge exchange with its own
// atom or a tagged one, elastic scattering written as a reaction); for a
// neutral, the same reactions taken from the ions' records in ion order,
// with the ion as its partner. Electron impact, three products, an ion
// partner or an ion on one side only make no record.
TEST_F(Temperatures, ResonantChargeExchangeRecords) {
  test::hand_zone({"."}, "M");
  species({{"AR", 0}, {"AR^", 1}, {"HE", 0}, {"E", -1}, {"HE^", 1}, {"AR3S", 0}});
  const auto reaction = [](int k, std::vector<int> reactants, std::vector<int> products) {
    workjexi1.NRXREAC(k) = static_cast<int>(reactants.size());
    workjexi1.NRXPEND(k) = 5 + static_cast<int>(products.size());
    for (std::size_t l = 0; l < reactants.size(); ++l) workjexi1.IRXSPEC(static_cast<int>(l) + 1, k) = reactants[l];
    for (std::size_t l = 0; l < products.size(); ++l) workjexi1.IRXSPEC(static_cast<int>(l) + 6, k) = products[l];
  };
  reaction(1, {4, 1}, {1, 4});     // electron impact: the partner is charged
  reaction(2, {2, 1}, {1, 2});     // AR^ + AR -> AR + AR^
  reaction(3, {3, 2}, {2, 3});     // HE + AR^ -> AR^ + HE, the ion second
  reaction(4, {2, 3}, {1, 3, 4});  // three products
  reaction(5, {5, 3}, {3, 5});     // HE^ + HE -> HE + HE^
  reaction(6, {2, 3}, {1, 5});     // AR^ + HE -> AR + HE^: the ion on one side only
  reaction(7, {2, 6}, {6, 2});     // AR^ + AR3S -> AR3S + AR^
  reaction(8, {2, 5}, {2, 5});     // AR^ + HE^: no neutral partner
  workjexi2.IRNUM = 8;
  ASSERT_EQ(test::run_step(inittemp).status, 0);
  struct Expected {
    int s;
    std::vector<std::pair<int, int>> records;  // (partner, reaction)
  };
  for (const Expected& e : std::vector<Expected>{{1, {{2, 2}}},
                                                 {2, {{1, 2}, {3, 3}, {6, 7}}},
                                                 {3, {{2, 3}, {5, 5}}},
                                                 {4, {}},
                                                 {5, {{3, 5}}},
                                                 {6, {{2, 7}}}}) {
    SCOPED_TRACE(e.s);
    std::vector<std::pair<int, int>> got;
    for (int n = 1; n <= workpcmci1.NCXSPEC(e.s); ++n) got.emplace_back(workpcmci1.ICXSPEC_PART(e.s, n), workpcmci1.ICXSPEC_REAC(e.s, n));
    EXPECT_EQ(got, e.records);
  }
}

}  // namespace
}  // namespace duvo
