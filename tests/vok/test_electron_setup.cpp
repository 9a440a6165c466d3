// The species constants, superelastic processes and clearing that the
// electron Monte Carlo shares with the Boltzmann path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/errors.h"
#include "common/units.h"
#include "jex/jex_main.h"
#include "services/electron_species.h"
#include "services/vavuzeror.h"
#include "sigmabank/sigmabank.h"
#include "test_support.h"
#include "vok/electron_setup.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workvok.h"

namespace duvo {
namespace {

class ElectronSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    zero_state_blocks();
    vavuzeror_reset();
  }
  void TearDown() override {
    vavuzeror_reset();
    close_all_units();
    zero_state_blocks();
  }
  test::ScratchDir dir_;
};

// The mechanism's species and the deck's species table, with fractions.
void species(std::initializer_list<std::pair<const char*, float>> list) {
  int k = 0;
  for (const auto& [name, fraction] : list) {
    ++k;
    workjexc1.SPNAME(k) = name;
    workjexc1.CSPEC_NAM(k) = name;
    workjexr1.XMOLE_NAM(k, 1) = fraction;
  }
  workjexi4.ISNUM = k;
  workjexi2.NSPEC_NAM = k;
  workjexi2.IREGIONS = 1;
  set_electron_species({&workjexc1.SPNAME(1), static_cast<std::size_t>(k)});
}

// Fractions normalised over the species without the electrons; the electrons
// balance the charge of the ions; a species of zero fraction is never looked
// up.
TEST_F(ElectronSetup, SpeciesConstants) {
  species({{"AR", 0.7f}, {"HE", 0.3f}, {"AR^", 1.0e-4f}, {"AR*", 0.0f}, {"E", 1.0e-4f}});
  valint1();
  const Vokworkar1& ar = vokworkar1;
  EXPECT_NEAR(ar.XFRACMC(1) + ar.XFRACMC(2) + ar.XFRACMC(3), 1.0f, 1e-6f);
  EXPECT_NEAR(ar.XFRACMC(1), 0.7f / 1.0001f, 1e-6f);
  EXPECT_FLOAT_EQ(ar.XFRACMC(5), ar.XFRACMC(3));
  EXPECT_EQ(vokworkai.ICOLLSP(1), 5);
  EXPECT_EQ(vokworkai.ICHGSP(3), 1);
  EXPECT_EQ(vokworkai.ICHGSP(5), -1);
  EXPECT_FLOAT_EQ(ar.XMASSSP(5), 5.45509e-4f);
  EXPECT_EQ(vokworkbi.NCHGSP, 1);
  EXPECT_EQ(vokworkai.ICOLLSP(4), 0) << "AR* has fraction 0";
  EXPECT_EQ(ar.XFRACMC(4), 0.0f);
}

TEST_F(ElectronSetup, SpeciesErrorsStopTheRun) {
  struct Case {
    const char* name;
    std::initializer_list<std::pair<const char*, float>> list;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"EverySpeciesMissingFromTheTable",
       {{"AR", 1.0f}, {"XYZ", 0.1f}, {"QQQ", 0.1f}, {"E", 1.0e-6f}},
       {"****** XYZ        COULD NOT BE FOUND IN VAVUZEROR ******",
        "****** QQQ        COULD NOT BE FOUND IN VAVUZEROR ******"}},
      {"NoGas", {{"AR", 0.0f}, {"E", 1.0f}}, {"has an initial mole fraction of 0: the electron energy module has no gas."}},
      {"NoElectrons", {{"AR", 1.0f}}, {"The mechanism has no electron species \"E\";"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zero_state_blocks();
    species(c.list);
    const std::string out = test::output_of_stop([] { valint1(); });
    for (const auto& m : c.messages) EXPECT_NE(out.find(m), std::string::npos) << out;
  }
}

// Plasma cells next to a material listed in CMATSHEATHHEAT get no sheath
// heating across the face towards it.
TEST_F(ElectronSetup, SheathHeatingFlags) {
  species({{"AR", 1.0f}, {"E", 1.0e-6f}});
  workjexi1.IRBINS = 5;
  workjexi1.IZBINS = 4;
  workjexi3.IMATS = 1;
  workjexc3.CMATSA(1) = "Q";
  workjexi3.IMATSA(1) = 7;
  workjexi3.IMESHM(3, 2) = 7;
  workjexi2.INOSHEATHHEAT_VOK = 1;
  workjexc3.CMATSHEATHHEAT(1) = "Q";
  valint1();
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 5; ++i) {
      SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
      EXPECT_EQ(vokworkai.ISHEATR(i, j), (j == 2 && (i == 2 || i == 4)) ? 0 : 1);
      EXPECT_EQ(vokworkai.ISHEATZ(i, j), (i == 3 && (j == 1 || j == 3)) ? 0 : 1);
    }
}

// ---------------------------------------------------------------------------
// Superelastic processes.

class Superelastic : public ElectronSetup {
 protected:
  // AR, AR*, E; reaction 1 excites AR to AR* (special number 2 of the argon
  // set), reaction 2 is its superelastic reverse (renumbered 5001).
  void SetUp() override {
    ElectronSetup::SetUp();
    workjexi4.ISNUM = 3;
    workjexc1.SPNAME(1) = "AR";
    workjexc1.SPNAME(2) = "AR*";
    workjexc1.SPNAME(3) = "E";
    workservicesi1.IESPEC = 3;
    vokworkai.ICOLLSP(1) = 5;
    vokworkai.ICOLLSP(2) = 5;
    vokworkar1.XMASSSP(2) = 39.95f;
    workjexi2.IRNUM = 2;
    workjexi1.IRXSPEC(1, 1) = 3;
    workjexi1.IRXSPEC(2, 1) = 1;
    workjexi1.ISPECNUM(1) = 2;
    workjexi1.IRXSPEC(1, 2) = 3;
    workjexi1.IRXSPEC(2, 2) = 2;
    workjexi1.ISPECNUM(2) = 5001;
    workjexi1.ISUPNUM(2) = 2;
  }
};

TEST_F(Superelastic, ReverseOfTheExcitationByDetailedBalance) {
  check_for_super();
  EXPECT_EQ(vokworkai.ISUPER(2), 1);
  EXPECT_EQ(vokworkai.ISUPPART(2), 1);
  EXPECT_EQ(vokworkai.ISUPREF(2), 2);
  EXPECT_EQ(vokworkai.ISUPSPN(2), 5001);
  EXPECT_EQ(vokworkai.ISUPER(1), 0);

  // One bin at 0.001 eV.
  vokworkar1.V2BIN(1) = 0.001f * 3.512635e15f;
  vokworkbi.NPROC = 7;
  add_super(2, 2, 1);
  const int p = 8;
  EXPECT_EQ(vokworkbi.NPROC, p);
  EXPECT_EQ(vokworkchar1.PTITLE(p).view(), "SUPER: AR*        > AR        ");
  EXPECT_FLOAT_EQ(vokworkar1.THRESH(p), -11.6f);
  EXPECT_EQ(vokworkai.ISPCOL(p), 5001);
  EXPECT_EQ(vokworkai.ISPTARG(p), 2);
  EXPECT_EQ(vokworkchar2.PPROD(p, 1), SpeciesName("AR"));
  // The forward cross section at 11.6 + 0.001 eV times (EINEL + 0.001)/0.002.
  XsDescriptor d;
  const float e = vokworkar1.V2BIN(1) / 3.512635e15f;
  const float forward = xsection(11.6f + e, 2, d, SpeciesName("AR"));
  ASSERT_GT(forward, 0.0f);
  EXPECT_NEAR(workglobal_vok.XSEC(p, 1) / forward, (11.6 + 0.001) / 0.002, 1e-3 * 5800.5);
}

TEST_F(Superelastic, MissingPartnersStopTheRun) {
  // No reaction carries the referenced special number.
  workjexi1.ISPECNUM(1) = 4;
  std::string out = test::output_of_stop([] { check_for_super(); });
  EXPECT_NE(out.find("collision partner for superelastic"), std::string::npos) << out;
  EXPECT_NE(out.find("collision with AR*        (reaction number"), std::string::npos) << out;
  EXPECT_NE(out.find("   2)."), std::string::npos) << out;

  // The reaction exists, but the partner's cross sections have no process of
  // that special number.
  workjexi1.ISPECNUM(1) = 9999;
  workjexi1.ISUPNUM(2) = 9999;
  check_for_super();
  out = test::output_of_stop([] { add_super(2, 1, 0); });
  EXPECT_NE(out.find("collision reaction for superelastic"), std::string::npos) << out;
  EXPECT_NE(out.find("partner AR        )."), std::string::npos) << out;
}

TEST_F(Superelastic, ProcessTablesFullAfterTheSuperelasticProcesses) {
  check_for_super();
  vokworkbi.NPROC = 350;
  const std::string out = test::output_of_stop([] { add_super(2, 1, 0); });
  EXPECT_NE(out.find("NUMBER OF REACTIONS =  351 > IREACDIM =  350"), std::string::npos) << out;
}

}  // namespace
}  // namespace duvo
