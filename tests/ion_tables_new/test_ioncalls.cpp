// Selection of a table by ion and gas name, its hand-over to the caller's
// evaluation, and the mixture mobility of Blanc's law.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "common/errors.h"
#include "ion_tables_new/ion_tables.h"

namespace duvo {
namespace {

TEST(FindIonTable, AlternativeNamesAndExactMatching) {
  struct Case {
    const char* ion;
    const char* gas;
    const char* routine;  // "" when no table is selected
    const char* what;
  };
  const Case cases[] = {
      {"HE^", "HE", "hehep", "plain pair"},
      {"HE^", "HE0", "hehep", "gas HE0 is HE"},
      {"AR^", "AR3S", "ararp", "gas AR3S is AR"},
      {"AR^", "AR0", "ararp", "gas AR0 is AR"},
      {"XE^", "XEG", "xexep", "gas XEG is XE"},
      {"KR^", "KR0", "krkrp", "gas KR0 is KR"},
      {"O-", "N20", "n2om", "gas N20 is N2"},
      {"NE^", "NE0", "nenep", "gas NE0 selects the tables in NE"},
      {"NE2^", "NE0", "nene2p", "gas NE0 selects the tables in NE"},
      {"CL0^", "HE", "heclp", "ion CL0^ is CL^"},
      {"CL^", "HE", "heclp", "plain pair"},
      {"O-", "CL20", "", "gas CL20 is CL2, which has no table"},
      {"O-", "CL0", "", "gas CL0 is CL, which has no table"},
      {"COHP", "AR", "arcohp", "COH^ in AR is selected by COHP"},
      {"COH^", "AR", "", "and not by its own ion name"},
      {"CH3^", "CH4", "ch4ch5p", "CH5^ in CH4 is selected by CH3^"},
      {"CH5^", "CH4", "", "and not by its own ion name"},
      {"CH3^", "HE", "hech3p", "CH3^ in HE is its own table"},
      {"ar^", "ar", "", "case counts"},
      {"AR^", "ar", "", "case counts in the gas name"},
      {"Ar^", "AR", "", "case counts in the ion name"},
      {"AR^       ", "AR        ", "ararp", "trailing blanks do not count"},
      {"AR^", "AR                  ", "ararp", "any number of trailing blanks"},
      {" AR^", "AR", "", "leading blanks do count"},
      {"AR^", "HE0", "hearp", "AR^ in HE through its alternative name"},
      {"HE0^", "HE", "", "no alternative for ion names other than CL0^"},
      {"AR^", "NE", "nearp", "a pair filed under NE by its own name"},
      {"E", "AR", "", "no table for the electron"},
  };
  for (const auto& c : cases) {
    const IonMobilityTable* t = find_ion_table(c.ion, c.gas);
    SCOPED_TRACE(std::string(c.ion) + " in " + c.gas + ": " + c.what);
    if (*c.routine == '\0') {
      EXPECT_EQ(t, nullptr) << "selected " << t->routine;
    } else {
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->routine, c.routine);
    }
  }
}

// A stand-in for the transport step's evaluation: evaluates the table and
// converts its K0 to the mobility at the gas density, recording the call.
struct Recorded {
  int calls = 0;
  const IonMobilityTable* table = nullptr;
  float gasdens = 0.0f, ebyn = -1.0f;
};
Recorded recorded;

void record_callions(const IonMobilityTable& FUNC, float GASDENS, float EBYN, float& SIGMOM, float& SIGCX,
                     SpeciesName& IONNAME, float& XMOB, float& VDRIFT) {
  ++recorded.calls;
  recorded.table = &FUNC;
  recorded.gasdens = GASDENS;
  recorded.ebyn = EBYN;
  evaluate_ion_table(FUNC, EBYN, VDRIFT, XMOB, SIGMOM, SIGCX, IONNAME);
  XMOB = XMOB * 2.688e19f / GASDENS;
}

struct Outputs {
  int ifound = -7;
  float sigmom = -1.0f, sigcx = -1.0f, xmob = -1.0f, vdrift = -1.0f;
  SpeciesName ionname = "UNTOUCHED";
};

Outputs call(const SpeciesName& ion, const SpeciesName& gas, float gasdens, float ebyn) {
  recorded = {};
  Outputs o;
  ioncalls(o.ifound, ion, gas, gasdens, ebyn, o.sigmom, o.sigcx, o.ionname, o.xmob, o.vdrift, record_callions);
  return o;
}

TEST(Ioncalls, FoundTableIsHandedToTheCallerWithTheNameItBelongsTo) {
  struct Case {
    const char* ion;
    const char* gas;
    const char* ionname;
  };
  const Case cases[] = {
      {"COHP", "AR", "COH^"}, {"CH3^", "CH4", "CH5^"}, {"CL0^", "HE", "CL^"}, {"HE^", "HE0", "HE^"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ion) + " in " + c.gas);
    const Outputs o = call(c.ion, c.gas, 2.688e19f, 0.0f);
    EXPECT_EQ(o.ifound, 1);
    EXPECT_EQ(recorded.calls, 1);
    EXPECT_TRUE(o.ionname == c.ionname) << o.ionname.str();
    EXPECT_EQ(o.xmob, recorded.table->k0.front()) << "at standard density the mobility is K0";
  }
}

TEST(Ioncalls, ArgonIonInArgonAtLowDensity) {
  const Outputs o = call("AR^", "AR", 3.22e15f, 0.0f);
  EXPECT_EQ(o.ifound, 1);
  EXPECT_EQ(recorded.table->routine, "ararp");
  EXPECT_EQ(recorded.gasdens, 3.22e15f);
  EXPECT_EQ(recorded.ebyn, 0.0f);
  EXPECT_NEAR(o.xmob, 1.53 * 2.688e19 / 3.22e15, 0.5);  // 1.2772e4 cm^2/(V s)
  EXPECT_EQ(o.vdrift, 0.0f);
  EXPECT_EQ(o.sigmom, 1.0374501e-15f);
  EXPECT_EQ(o.sigcx, 9.33705e-15f);
}

TEST(Ioncalls, NoTableLeavesTheCallersValuesAndClearsTheCrossSections) {
  for (const auto& [ion, gas] : {std::pair{"O-", "CL20"}, {"COH^", "AR"}, {"ar^", "ar"}, {"AR^", "SIH4"}}) {
    SCOPED_TRACE(std::string(ion) + " in " + gas);
    const Outputs o = call(ion, gas, 1.0e16f, 5.0f);
    EXPECT_EQ(o.ifound, 0);
    EXPECT_EQ(recorded.calls, 0);
    EXPECT_EQ(o.sigmom, 0.0f);
    EXPECT_EQ(o.sigcx, 0.0f);
    EXPECT_EQ(o.xmob, -1.0f);
    EXPECT_EQ(o.vdrift, -1.0f);
    EXPECT_TRUE(o.ionname == "UNTOUCHED");
  }
}

TEST(MixtureMobility, BlancsLawOverTheTablesOfTheMixture) {
  // AR^ in equal densities of AR and HE, 1.344e19 cm^-3 each:
  // 1/K = 0.5/1.53 + 0.5/20.3, K = 2.846 cm^2/(V s).
  float sum = 0.0f;
  for (const char* gas : {"AR", "HE"}) {
    const Outputs o = call("AR^", gas, 1.344e19f, 0.0f);
    ASSERT_EQ(o.ifound, 1) << gas;
    sum += 1.0f / o.xmob;
  }
  EXPECT_NEAR(mixture_mobility(sum, "AR^", 1), 2.846f, 5e-4f);
}

TEST(MixtureMobility, AnIonWithoutCollisionPartnerIsAnErrorNamingIt) {
  for (const float sum : {0.0f, -1.0f, NAN}) {
    try {
      mixture_mobility(sum, "SF5^", 2);
      ADD_FAILURE() << "no error for sum " << sum;
    } catch (const InputError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("\"SF5^\""), std::string::npos) << what;
      EXPECT_NE(what.find("region 2"), std::string::npos) << what;
      EXPECT_NE(what.find("no collision partner"), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace duvo
