// The mechanism reader: real mechanisms into the species and reaction
// tables, the edge cases of species, return and reaction lines, the checks
// of the finished mechanism, and bad files reported in full before the stop.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "mechanism_run.h"
#include "run_fixture.h"
#include "services/electron_species.h"
#include "workjexc1.h"
#include "workjexc4.h"
#include "workjexc5.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexi7.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workjexr8.h"

namespace duvo {
namespace {

using test::lines;
using test::run_siftit;
using test::SiftRun;

// The reader leaves its results in the global workjex tables, so the fixture resets them on both
// sides of a test and nothing carries over to the next one. A test that runs the reader more than
// once must call reset_mechanism_state() itself between runs, and set its option flags after that
// call.
class Siftit : public ::testing::Test {
 protected:
  void SetUp() override { test::reset_mechanism_state(); }
  void TearDown() override { test::reset_mechanism_state(); }
};

// Index of a species in the table, or 0 when the name is absent; indexes start at 1, so the result
// can stand directly in ASSERT_TRUE. The bound is the smaller of ISNUM and ISPECDIM because ISNUM
// goes on counting past the table: 26 species lines leave ISNUM at 26 with 25 names stored.
int species(const std::string& name) {
  for (int s = 1; s <= std::min(workjexi4.ISNUM, ISPECDIM); ++s)
    if (workjexc1.SPNAME(s) == name) return s;
  return 0;
}

// The ten species slots of reaction r: 1 to 5 hold the reactants, 6 to 10 the products, and 0
// marks an empty slot. Comparing the whole vector also checks that the unused slots were left at
// 0.
std::vector<int> slots(int r) {
  std::vector<int> v;
  for (int k = 1; k <= 10; ++k) v.push_back(workjexi1.IRXSPEC(k, r));
  return v;
}

// Reaction r written out again from its stored species indexes, without the trailing blanks. A
// match with the expected text therefore checks slots, counts and names together, not the line as
// it was read.
std::string text_of(int r) {
  ReactionText t;
  construct_reactname(workjexi1.IRXSPEC, workjexi1.NRXREAC, workjexi1.NRXPEND, workjexc1.SPNAME, ISPECDIM, ISIFTRDIM, 5,
                      t, r);
  return std::string(t.trimmed());
}

// Mass and charge of every reaction balance (the electron mass aside), as
// they must in a physical mechanism; checked on the tables the reader built.
void expect_conservation() {
  // Reactants are added and products subtracted, so a balanced reaction ends at zero in both sums.
  for (int r = 1; r <= workjexi2.IRNUM; ++r) {
    double mass = 0.0;
    int charge = 0;
    for (int k = 1; k <= workjexi1.NRXREAC(r); ++k) {
      mass += workjexr6.SPMASS(workjexi1.IRXSPEC(k, r));
      charge += workjexi1.ICHARGE(workjexi1.IRXSPEC(k, r));
    }
    // NRXREAC is a count, but NRXPEND is the number of the last product slot in use. With products
    // starting at slot 6, a reaction with three products has NRXPEND = 8 and the loop visits 6, 7
    // and 8.
    for (int k = 6; k <= workjexi1.NRXPEND(r); ++k) {
      mass -= workjexr6.SPMASS(workjexi1.IRXSPEC(k, r));
      charge -= workjexi1.ICHARGE(workjexi1.IRXSPEC(k, r));
    }
    // Atom and ion are listed with the same mass, so an ionisation such as E + AR > AR^ + E + E is
    // out by one electron, about 5.45E-4. The tolerance of 2.0E-3 admits up to three of these, yet
    // no exchange of a real atom. Charge is an integer and must cancel exactly.
    EXPECT_NEAR(mass, 0.0, 2.0e-3) << "reaction " << r << ": " << text_of(r);
    EXPECT_EQ(charge, 0) << "reaction " << r << ": " << text_of(r);
  }
}

// ---------------------------------------------------------------------------
// Real mechanisms.

TEST_F(Siftit, ArgonExampleFillsTheTables) {
  const SiftRun r = run_siftit(test::read_file(test::source_path("examples/icp_argon/jex.dat")));
  ASSERT_EQ(r.status, 0) << r.report;
  EXPECT_EQ(r.report, "");  // no error, no warning
  EXPECT_EQ(r.IHVSFLAG, 0);
  ASSERT_EQ(workjexi4.ISNUM, 4);
  // Species are numbered in the order of their lines in the file, so these constants have to
  // follow jex.dat if its species section is reordered.
  const int AR = 1, ARS = 2, ARP = 3, E = 4;
  // view() gives the full ten-column name with its trailing blanks, while the comparisons against
  // a plain name, as in species(), are written without them.
  EXPECT_EQ(workjexc1.SPNAME(ARS).view(), "AR*       ");
  EXPECT_EQ(workjexi1.ICHARGE(ARP), 1);
  EXPECT_EQ(workjexi1.ICHARGE(E), -1);
  EXPECT_EQ(electron_species(), E);
  EXPECT_EQ(workjexr6.SPMASS(AR), 39.95f);
  // Masses, sticking and return fractions are single precision, so the literals need the f suffix
  // for an exact match. The rate coefficients in workjexd1 are double and are compared with plain
  // literals.
  EXPECT_EQ(workjexr6.SPMASS(E), 5.45E-4f);
  EXPECT_EQ(workjexi5.ITRANSP(E), 1);
  EXPECT_EQ(workjexr1.SPSCALE(AR), 1.0f);
  // A species line names no material: its sticking coefficient and return entry are copied to each
  // of the four materials of the test mesh. The electron has an entry too, naming itself with
  // fraction 0, so an entry being present does not mean that anything comes back.
  for (int m = 1; m <= 4; ++m) {
    EXPECT_EQ(workjexr6.STICK(AR, m), 0.0f);
    EXPECT_EQ(workjexr6.STICK(ARS, m), 1.0f);
    EXPECT_EQ(workjexi5.NRETURN(ARP, m), 1);
    EXPECT_EQ(workjexc4.CRETURN(ARP, m, 1), "AR");
    EXPECT_EQ(workjexr6.FRACRET(ARP, m, 1), 1.0f);
    EXPECT_EQ(workjexc4.CRETURN(E, m, 1), "E");
    EXPECT_EQ(workjexr6.FRACRET(E, m, 1), 0.0f);
  }
  EXPECT_EQ(workjexi5.NRETURN(AR, 5), 0);  // beyond the mesh's materials

  ASSERT_EQ(workjexi2.IRNUM, 9);
  EXPECT_EQ(workjexi2.NREVRX, 0);
  // Ionisation: E + AR > AR^ + E + E, electron impact with special number 4.
  EXPECT_EQ(slots(4), (std::vector<int>{E, AR, 0, 0, 0, ARP, E, E, 0, 0}));
  EXPECT_EQ(workjexi1.NRXREAC(4), 2);
  EXPECT_EQ(workjexi1.NRXPEND(4), 8);
  EXPECT_EQ(workjexd1.RATEA(4), 0.0);
  EXPECT_EQ(workjexi1.ISPECNUM(4), 4);
  EXPECT_EQ(workjexi1.ISUPNUM(4), 0);
  // Superelastic de-excitation of the 4s levels: partner 2, renumbered.
  EXPECT_EQ(text_of(6), "E + AR* > AR + E");
  EXPECT_EQ(workjexi1.ISPECNUM(6), 100000);
  EXPECT_EQ(workjexi1.ISUPNUM(6), 2);
  // Metastable pooling: three products, a constant rate coefficient.
  EXPECT_EQ(text_of(7), "AR* + AR* > AR^ + AR + E");
  EXPECT_EQ(workjexd1.RATEA(7), 6.2E-10);
  EXPECT_EQ(workjexd1.RATEB(7), 0.0);
  EXPECT_EQ(workjexi1.ISPECNUM(7), 101);
  EXPECT_EQ(workjexr2.HEATE(7), 0.0f);
  EXPECT_EQ(workjexi4.NHEATFL, 0);
  expect_conservation();
}

TEST_F(Siftit, OxygenArgonMechanism) {
  const SiftRun r = run_siftit(test::read_file(test::source_path("tests/fixtures/mechanisms/o2_ar.dat")));
  ASSERT_EQ(r.status, 0) << r.report;
  EXPECT_EQ(r.report, "");
  ASSERT_EQ(workjexi4.ISNUM, 10);
  const int O = species("O"), OM = species("O-"), O2 = species("O2");
  ASSERT_TRUE(O && OM && O2);
  EXPECT_EQ(electron_species(), species("E"));
  EXPECT_EQ(workjexi1.ICHARGE(OM), -1);
  // Atoms recombine to O2 on the metal (S), slowly on the quartz window (Q).
  EXPECT_EQ(workjexr6.STICK(O, 1), 0.1f);
  EXPECT_EQ(workjexr6.STICK(O, 2), 0.001f);
  for (int m : {1, 2, 3, 4}) {
    EXPECT_EQ(workjexi5.NRETURN(O, m), 1) << m;
    EXPECT_EQ(workjexc4.CRETURN(O, m, 1), "O2") << m;
    // Two O atoms make one O2, so each atom lost at the wall returns half a molecule.
    EXPECT_EQ(workjexr6.FRACRET(O, m, 1), 0.5f) << m;
  }
  ASSERT_EQ(workjexi2.IRNUM, 28);
  // Two superelastic reactions, renumbered in file order.
  EXPECT_EQ(text_of(7), "E + O2* > O2 + E");
  // The renumbered reactions get consecutive numbers from 100000 in ISPECNUM, while the number of
  // the partner reaction, 302 here and 2 for reaction 16, is kept in ISUPNUM.
  EXPECT_EQ(workjexi1.ISPECNUM(7), 100000);
  EXPECT_EQ(workjexi1.ISUPNUM(7), 302);
  EXPECT_EQ(workjexi1.ISPECNUM(16), 100001);
  EXPECT_EQ(workjexi1.ISUPNUM(16), 2);
  // Dissociative recombination in the electron temperature keeps -1.
  EXPECT_EQ(text_of(17), "E + O2^ > O + O");
  EXPECT_EQ(workjexi1.ISPECNUM(17), -1);
  EXPECT_EQ(workjexd1.RATEA(17), 2.2E-8);
  EXPECT_EQ(workjexd1.RATEB(17), -0.5);
  // Charge transfer releasing 2.14 eV (form c) and its reverse line.
  EXPECT_EQ(text_of(27), "AR^ + O > AR + O^");
  EXPECT_EQ(workjexr1.RXNENER(27), 2.14f);
  EXPECT_EQ(workjexi1.ISPECNUM(27), 409);
  // A reverse line becomes a reaction of its own right after the forward one: 27 gives 28 with the
  // sides swapped, the energy negated from 2.14 to -2.14 and the same special number. Its own
  // coefficients go to REVA, REVB and REVC of entry 28, and the forward entry keeps REVA = 0.
  ASSERT_EQ(workjexi2.NREVRX, 1);
  EXPECT_EQ(workjexi1.IREVRX(1), 28);
  EXPECT_EQ(text_of(28), "AR + O^ > AR^ + O");
  EXPECT_EQ(workjexr1.RXNENER(28), -2.14f);
  EXPECT_EQ(workjexi1.ISPECNUM(28), 409);
  // Two species on both sides, so the reverse reaction changes no particle number;
  // ReverseReactionLine has the unequal case.
  EXPECT_EQ(workjexi1.IDNREV(28), 0);
  EXPECT_EQ(workjexd1.RATEA(28), 6.4E-12);
  EXPECT_EQ(workjexd1.REVA(28), 6.4E-12);
  EXPECT_EQ(workjexd1.REVC(28), 24830.0);
  EXPECT_EQ(workjexd1.REVA(27), 0.0);
  expect_conservation();
}

TEST_F(Siftit, ChlorineArgonMechanism) {
  const SiftRun r = run_siftit(test::read_file(test::source_path("tests/fixtures/mechanisms/cl2_ar.dat")));
  ASSERT_EQ(r.status, 0) << r.report;
  EXPECT_EQ(r.report, "");
  ASSERT_EQ(workjexi4.ISNUM, 9);
  const int CL = species("CL"), CL2 = species("CL2"), CLP = species("CL^"), CL2P = species("CL2^");
  ASSERT_TRUE(CL && CL2 && CLP && CL2P);
  // Material-specific return lines replace the species line's entry on the
  // wafer (W, material 3) only.
  for (int m : {1, 2, 4}) {
    EXPECT_EQ(workjexi5.NRETURN(CLP, m), 1) << m;
    EXPECT_EQ(workjexc4.CRETURN(CLP, m, 1), "CL") << m;
    EXPECT_EQ(workjexr6.FRACRET(CLP, m, 1), 1.0f) << m;
  }
  // The two entries on the wafer together give back one chlorine atom per ion: 0.5 of a CL plus
  // 0.25 of a CL2 is 0.5 + 2 x 0.25 = 1.
  EXPECT_EQ(workjexi5.NRETURN(CLP, 3), 2);
  EXPECT_EQ(workjexc4.CRETURN(CLP, 3, 1), "CL");
  EXPECT_EQ(workjexr6.FRACRET(CLP, 3, 1), 0.5f);
  EXPECT_EQ(workjexc4.CRETURN(CLP, 3, 2), "CL2");
  EXPECT_EQ(workjexr6.FRACRET(CLP, 3, 2), 0.25f);
  EXPECT_EQ(workjexi5.NRETURN(CL2P, 3), 1);
  EXPECT_EQ(workjexr6.FRACRET(CL2P, 3, 1), 0.5f);
  EXPECT_EQ(workjexr6.STICK(CL, 2), 0.02f);
  ASSERT_EQ(workjexi2.IRNUM, 22);
  // Three-body recombination: three reactant slots, negative activation.
  EXPECT_EQ(text_of(22), "CL + CL + AR > CL2 + AR");
  EXPECT_EQ(workjexi1.NRXREAC(22), 3);
  EXPECT_EQ(workjexi1.NRXPEND(22), 7);
  EXPECT_EQ(workjexd1.RATEA(22), 1.28E-32);
  EXPECT_EQ(workjexd1.RATEC(22), -810.0);
  // Dissociative attachment keeps the charge: E + CL2 > CL- + CL.
  EXPECT_EQ(slots(3), (std::vector<int>{species("E"), CL2, 0, 0, 0, species("CL-"), CL, 0, 0, 0}));
  expect_conservation();
}

// ---------------------------------------------------------------------------
// Species section.

TEST_F(Siftit, OnlyTheEndLineGivesNoSpecies) {
  // The "*" closes the species section and the file may end there. With no species and no
  // reactions the run still succeeds, and electron_species() answers 0 for "no electron" instead
  // of a table index.
  const SiftRun r = run_siftit("! nothing but a comment\n*\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(workjexi4.ISNUM, 0);
  EXPECT_EQ(workjexi2.IRNUM, 0);
  EXPECT_EQ(electron_species(), 0);
}

const std::string kArgonHead = "AR        : 0 ; 39.95 & 0.0 ] 1 [ 1.0 @AR !\n*\n";

TEST_F(Siftit, PhotonSpecies) {
  const std::string mech = lines({"AR        : 0 ; 39.95 & 0.0 ] 1 [ 1.0 @AR !", "AR*       : 0 ; 39.95 & 1.0 ] 1 [ 1.0 @AR !",
                                  "HV        : 1 ; 0.0   & 1.0 ] 1 [ 0.0 @AR !", "*"});
  struct Case {
    int iradtrans;
    std::string reactions;
    int flag, ihvspec;
  };
  // The species line gives HV a charge of 1, but the reader moves that mark to IHVSPEC and leaves
  // ICHARGE at 0. With IRADTRANS set the mark becomes -1 and the flag stays 0; without it the flag
  // is 1, and 2 once a reaction produces HV.
  for (const Case& c : {Case{0, "", 1, 1}, Case{1, "", 0, -1},
                        Case{0, "AR* > AR + HV : 1.0E7 ; 11\n", 2, 1}}) {
    test::reset_mechanism_state();
    workjexi10.IRADTRANS = c.iradtrans;
    const SiftRun r = run_siftit(mech + c.reactions);
    ASSERT_EQ(r.status, 0) << r.report;
    EXPECT_EQ(r.IHVSFLAG, c.flag);
    EXPECT_EQ(workjexi1.IHVSPEC(3), c.ihvspec);
    EXPECT_EQ(workjexi1.IHVSPEC(1), 0);
    // The line has 1 between ] and [, yet a photon ends with ITRANSP = 0, and its SPSCALE is
    // 1.0E20 where AR in the argon example has 1.0.
    EXPECT_EQ(workjexi5.ITRANSP(3), 0);
    EXPECT_EQ(workjexi1.ICHARGE(3), 0);
    EXPECT_EQ(workjexr1.SPSCALE(3), 1.0E20f);
  }
}

TEST_F(Siftit, AerosolOptionStopsAtTheFirstSpeciesLine) {
  // SetUp has already reset the state, so the option set here is still in force when the reader
  // starts.
  workjexi2.IAEROSOL = 1;
  const SiftRun r = run_siftit(kArgonHead);
  EXPECT_NE(r.status, 0);
  EXPECT_TRUE(r.says("You are running the Aerosol option with IAEROSOL=1"));
  // The first species was already counted when the run stopped, which shows that the option is
  // checked while the species lines are being read.
  EXPECT_EQ(workjexi4.ISNUM, 1);
}

// A material with return lines of its own keeps only those; the others keep
// the species line's entry. Comments do not end the return lines.
TEST_F(Siftit, ReturnEntriesAreCompactedPerMaterial) {
  // The string gives the material letters in index order: A becomes material 1 and W material 2.
  // The line for W therefore changes material 2 only, and the one for X matches neither letter and
  // is ignored without an error.
  test::reset_mechanism_state("AW");
  const SiftRun r = run_siftit(lines({"SI        : 0 ; 28.09 & 0.5 ] 1 [ 1.0 @SI !",
                                      "SIH4      : 0 ; 32.12 & 0.1 ] 1 [ 1.0 @SIH4 !", "! deposition on the wafer",
                                      ">         :W & 0.3 [ 1.0 @SI !", ">         :X & 0.9 [ 1.0 @SI ! no such material",
                                      "*"}));
  ASSERT_EQ(r.status, 0) << r.report;
  EXPECT_EQ(workjexi5.NRETURN(2, 1), 1);
  EXPECT_EQ(workjexc4.CRETURN(2, 1, 1), "SIH4");
  EXPECT_EQ(workjexr6.STICK(2, 1), 0.1f);
  // The count on W is 1, not 2: the SIH4 entry of the species line is dropped and SI moves into
  // first place. The sticking coefficient follows the return line as well, 0.3 in place of 0.1.
  EXPECT_EQ(workjexi5.NRETURN(2, 2), 1);
  EXPECT_EQ(workjexc4.CRETURN(2, 2, 1), "SI");
  EXPECT_EQ(workjexr6.STICK(2, 2), 0.3f);
}

TEST_F(Siftit, AllMaterialReturnLinesAndTheirLimit) {
  const std::string head = "AR^       : 1 ; 39.95 & 1.0 ] 1 [ 0.5 @AR !\n";
  const std::string more = ">         : & 1.0 [ 0.25 @AR* !\n";
  const std::string tail = "AR        : 0 ; 39.95 & 0.0 ] 1 [ 1.0 @AR !\nAR*       : 0 ; 39.95 & 1.0 ] 1 [ 1.0 @AR !\n*\n";
  {
    // A return line with nothing between ":" and "&" holds for all materials and adds to the
    // species line's entry instead of replacing it: one entry plus two lines makes 3 on each
    // material, within IRETMAXDIM = 4.
    const SiftRun r = run_siftit(head + more + more + tail);
    ASSERT_EQ(r.status, 0) << r.report;
    for (int m = 1; m <= 4; ++m) {
      EXPECT_EQ(workjexi5.NRETURN(1, m), 3);
      EXPECT_EQ(workjexc4.CRETURN(1, m, 1), "AR");
      EXPECT_EQ(workjexc4.CRETURN(1, m, 3), "AR*");
      EXPECT_EQ(workjexr6.FRACRET(1, m, 2), 0.25f);
    }
  }
  test::reset_mechanism_state();
  // One entry from the species line plus four return lines makes 5, one more than IRETMAXDIM
  // allows.
  const SiftRun r = run_siftit(head + more + more + more + more + tail);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.count(" ***** ERROR *****\n     Number of returning species for AR^       \n"
                    "     for a material =   5 which exceeds\n     IRETMAXDIM =   4.\n"),
            4);  // once per material
}

TEST_F(Siftit, MissingCommentMarkLeavesAnEmptyReturnName) {
  // The "!" is not just the start of a remark: it closes the return name. Without it the name is
  // read as empty, and the check against the species list then refuses it once for each of the
  // four materials.
  const SiftRun r = run_siftit("AR        : 0 ; 39.95 & 0.0 ] 1 [ 1.0 @AR\n*\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.count("IS NOT A SPECIES LISTED IN jex.dat. ****"), 4);
  EXPECT_TRUE(r.says("\n **** RETURN SPECIES \"\" FOR AR         ON MATERIAL \"Q\"\n"
                     "    IS NOT A SPECIES LISTED IN jex.dat. ****\n"));
}

// Blanks between "@" and the return name only set the name apart from the
// marker: "@ AR" returns AR, on species lines and return lines alike. A name
// that is no species is quoted, so that a blank inside it shows.
TEST_F(Siftit, BlanksAfterTheReturnMarkAreNotPartOfTheName) {
  struct Case {
    const char* species_line;
    const char* return_line;  // for material S (material 1; Q is material 2)
    const char* on_s;         // the return species on S ("" when refused)
    const char* says;         // the refusal ("" when accepted)
  };
  const Case cases[] = {
      {"AR^       : 1 ; 39.95 & 1.0 ] 1 [ 1.0 @ AR !", nullptr, "AR", ""},
      {"AR^       : 1 ; 39.95 & 1.0 ] 1 [ 1.0 @   AR       !", ">         :S & 0.5 [ 1.0 @  AR*!", "AR*", ""},
      {"AR^       : 1 ; 39.95 & 1.0 ] 1 [ 1.0 @AR !", ">         :S & 0.5 [ 1.0 @ A R !", "",
       "\n **** RETURN SPECIES \"A R\" FOR AR^        ON MATERIAL \"S\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.species_line);
    test::reset_mechanism_state();
    // AR and AR* come first so that both possible return names exist; the line under test is then
    // species 3, the index used in the checks below.
    std::vector<std::string> mech{"AR        : 0 ; 39.95 & 0.0 ] 1 [ 1.0 @AR !",
                                  "AR*       : 0 ; 39.95 & 1.0 ] 1 [ 1.0 @AR !", c.species_line};
    if (c.return_line) mech.emplace_back(c.return_line);
    mech.emplace_back("*");
    const SiftRun r = run_siftit(lines(mech));
    if (*c.says) {
      EXPECT_EQ(r.status, 1);
      EXPECT_TRUE(r.says(c.says)) << r.report;
      continue;
    }
    ASSERT_EQ(r.status, 0) << r.report;
    EXPECT_EQ(workjexc4.CRETURN(3, 2, 1), "AR");  // material Q keeps the species line's entry
    // NRETURN serves as the index so that the last entry on S is read. It is the species line's
    // own entry when no return line is given, and the replacing one when there is.
    EXPECT_EQ(workjexc4.CRETURN(3, 1, workjexi5.NRETURN(3, 1)), c.on_s);  // material S
  }
}

// ---------------------------------------------------------------------------
// Reaction lines.

const std::string kArgon = lines({"AR        : 0 ; 39.95 & 0.0 ] 1 [ 1.0 @AR !", "AR*       : 0 ; 39.95 & 1.0 ] 1 [ 1.0 @AR !",
                                  "AR^       : 1 ; 39.95 & 1.0 ] 1 [ 1.0 @AR !", "E         :-1 ; 5.45E-4 & 1.0 ] 1 [ 0.0 @E !",
                                  "*"});

TEST_F(Siftit, ReactionForms) {
  // The four lines cover the accepted endings: a special number straight after ";", the same with
  // a heating term after "$", the full form with an energy between "]" and "[", and the full form
  // without an energy, where the special number follows "]".
  const SiftRun r = run_siftit(kArgon + lines({"AR + E > AR^ + E + E : 0.0 ; 12",
                                               "AR + E > AR^ + E + E : 0.0 ; 13 $ 2.5 ! with heating",
                                               "AR* + AR* > AR^ + AR + E : 6.2E-10 ; 0.5 & 100.0 ] -1.5 [ 7",
                                               "AR* + AR > AR + AR : 3.0E-15 ; 0.0 & 0.0 ] 8 ! quenching"}));
  ASSERT_EQ(r.status, 0) << r.report;
  EXPECT_EQ(workjexi1.NRXREAC(1), 2);
  EXPECT_EQ(workjexi1.NRXPEND(1), 8);
  EXPECT_EQ(workjexi1.ISPECNUM(1), 12);
  EXPECT_EQ(workjexd1.RATEB(1), 0.0);
  EXPECT_EQ(workjexr2.HEATE(1), 0.0f);
  EXPECT_EQ(workjexr2.HEATE(2), 2.5f);
  EXPECT_EQ(workjexi1.ISPECNUM(2), 13);
  EXPECT_EQ(workjexi4.NHEATFL, 1);
  EXPECT_EQ(workjexi2.NHEATEB, 0);
  // IHEATRX is a list of reaction numbers, not a flag per reaction: its first entry is 2 because
  // the second reaction is the one with a "$" field. NHEATFL is the length of that list.
  EXPECT_EQ(workjexi1.IHEATRX(1), 2);
  EXPECT_EQ(workjexr1.RXNENER(3), -1.5f);
  EXPECT_EQ(workjexi1.ISPECNUM(3), 7);
  EXPECT_EQ(workjexd1.RATEB(3), 0.5);
  EXPECT_EQ(workjexd1.RATEC(3), 100.0);
  EXPECT_EQ(workjexd1.RATEA(4), 3.0E-15);
  EXPECT_EQ(workjexi1.ISPECNUM(4), 8);
  // Duplicates 1 and 2: electron impact with different special numbers, not reported.
  EXPECT_EQ(r.report, "");
}

TEST_F(Siftit, SuperelasticRenumbering) {
  // The first two lines have a zero rate and the numbers -3 and -4. Their sign is dropped to give
  // partners 3 and 4 in ISUPNUM, and ISPECNUM counts up from 100000. The third line, with -1 and a
  // rate of its own, is left as written and gets no partner.
  const SiftRun r = run_siftit(kArgon + lines({"E + AR* > AR + E : 0.0 ; -3", "E + AR^ > AR^ + E : 0.0 ; -4",
                                               "AR* + E > AR^ + E + E : 2.0E-9 ; 0.7 & 4.2 ] -1"}));
  ASSERT_EQ(r.status, 0) << r.report;
  EXPECT_EQ(workjexi1.ISUPNUM(1), 3);
  EXPECT_EQ(workjexi1.ISPECNUM(1), 100000);
  EXPECT_EQ(workjexi1.ISUPNUM(2), 4);
  EXPECT_EQ(workjexi1.ISPECNUM(2), 100001);
  EXPECT_EQ(workjexd1.RATEA(2), 0.0);
  EXPECT_EQ(workjexi1.ISPECNUM(3), -1);
  EXPECT_EQ(workjexi1.ISUPNUM(3), 0);
  EXPECT_EQ(workjexd1.RATEA(3), 2.0E-9);
}

TEST_F(Siftit, ReverseReactionLine) {
  const SiftRun r = run_siftit(lines({"A         : 0 ; 1.0 & 0.0 ] 1 [ 1.0 @A !", "B         : 0 ; 2.0 & 0.0 ] 1 [ 1.0 @B !",
                                      "C         : 0 ; 1.0 & 0.0 ] 1 [ 1.0 @C !", "D         : 0 ; 1.0 & 0.0 ] 1 [ 1.0 @D !",
                                      "F         : 0 ; 1.0 & 0.0 ] 1 [ 1.0 @F !", "*",
                                      "A + B > C + D + F : 2.0E-11 ; 0.0 & 0.0 ] 3.0 [ 21", "! the reverse",
                                      "> : 1.0 ; 0.5 & 300.0 ]"}));
  ASSERT_EQ(r.status, 0) << r.report;
  ASSERT_EQ(workjexi2.IRNUM, 2);
  // The forward reaction fills slots 1, 2 with A, B and 6, 7, 8 with C, D, F. The reverse packs
  // each side from its first slot again, so C, D, F stand in 1 to 3 and A, B in 6 and 7, giving
  // NRXREAC = 3 and NRXPEND = 7.
  EXPECT_EQ(slots(2), (std::vector<int>{3, 4, 5, 0, 0, 1, 2, 0, 0, 0}));
  EXPECT_EQ(workjexi1.NRXREAC(2), 3);
  EXPECT_EQ(workjexi1.NRXPEND(2), 7);
  // Change in the number of particles: the reverse reaction has two products and three reactants,
  // 2 - 3 = -1.
  EXPECT_EQ(workjexi1.IDNREV(2), -1);
  EXPECT_EQ(workjexr1.RXNENER(2), -3.0f);
  EXPECT_EQ(workjexi1.ISPECNUM(2), 21);
  // RATEA of the reverse entry is the forward coefficient, 2.0E-11, while the 1.0 on the reverse
  // line goes to REVA. Code that uses a reverse reaction has to take the two from different
  // arrays.
  EXPECT_EQ(workjexd1.RATEA(2), 2.0E-11);
  EXPECT_EQ(workjexd1.REVA(2), 1.0);
  EXPECT_EQ(workjexd1.REVB(2), 0.5);
  EXPECT_EQ(workjexd1.REVC(2), 300.0);
  EXPECT_EQ(workjexi2.NREVRX, 1);
  EXPECT_EQ(workjexi1.IREVRX(1), 2);
}

TEST_F(Siftit, PhotonRatesAreScaled) {
  const std::string mech = lines({"AR        : 0 ; 39.95 & 0.0 ] 1 [ 1.0 @AR !", "AR*       : 0 ; 39.95 & 1.0 ] 1 [ 1.0 @AR !",
                                  "AR^       : 1 ; 39.95 & 1.0 ] 1 [ 1.0 @AR !", "E         :-1 ; 5.45E-4 & 1.0 ] 1 [ 0.0 @E !",
                                  "HV        : 0 ; 0.0 & 1.0 ] 0 [ 0.0 @AR !", "*", "HV + AR* > AR^ + E : 1.0E-17 ; 31",
                                  "AR* > AR + HV : 1.0E5 ; 32"});
  struct Case {
    int ihvbeam, iradtrans;
    double factor;
  };
  // The factors are written as float and widened to double because the check below is exact:
  // 1.0E20f is not the same value as the double 1.0E20, so a plain double literal would miss the
  // stored rate.
  for (const Case c : {Case{1, 0, static_cast<double>(3.0E30f)}, Case{0, 1, static_cast<double>(1.0E20f)},
                       Case{0, 0, 1.0}}) {
    test::reset_mechanism_state();
    workjexi2.IHVBEAM = c.ihvbeam;
    workjexi10.IRADTRANS = c.iradtrans;
    const SiftRun r = run_siftit(mech);
    ASSERT_EQ(r.status, 0) << r.report;
    // The last product decides. Reaction 1 consumes HV but ends in E, so its rate stays 1.0E-17 in
    // all three cases; reaction 2 ends in HV and is scaled, to 1.0E5 x 3.0E30 with the photon beam
    // on.
    EXPECT_EQ(workjexi1.IHVRXN(1), 0);  // the last name is E
    EXPECT_EQ(workjexi1.IHVRXN(2), 1);
    EXPECT_EQ(workjexd1.RATEA(1), 1.0E-17);
    EXPECT_EQ(workjexd1.RATEA(2), 1.0E5 * c.factor);
  }
}

TEST_F(Siftit, HeatingTermsForTheBeamMonteCarlo) {
  const std::string mech = kArgon + "E + AR > AR^ + E + E : 0.0 ; 4 $ 15.8 !\n";
  // With IEB_VOLSOURCE set the heating reactions are meant for the beam Monte Carlo, so a
  // mechanism that has one is refused unless one of the three options named in the message is on.
  // In the second run IEBEAM is on, and the reaction is counted in NHEATEB instead of NHEATFL.
  workjexi2.IEB_VOLSOURCE = 1;
  SiftRun r = run_siftit(mech);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.says("\n **** ERROR ****\n Reactions having electron heating terms have\n"
                     " been included with IEB_VOLSOURCE=1. However,\n ISECONDARY = IEBEAM = IEBTHERFIELD = 0, which \n"
                     " which means that VOKEB will not be called.\n\n"));
  test::reset_mechanism_state();
  workjexi2.IEB_VOLSOURCE = 1;
  workjexi2.IEBEAM = 1;
  r = run_siftit(mech);
  ASSERT_EQ(r.status, 0) << r.report;
  EXPECT_EQ(workjexi2.NHEATEB, 1);
  EXPECT_EQ(workjexi4.NHEATFL, 0);
}

// ---------------------------------------------------------------------------
// Bad mechanisms: every problem is reported, then the run stops (status 1).

TEST_F(Siftit, EveryErrorOfAFileIsReported) {
  // The faults are spread over both sections and over different stages of the reading, so that
  // stopping early at any of them would lose a message checked below. A new fault added here must
  // leave the line numbers and counts in those checks valid.
  const SiftRun r = run_siftit(lines({
      "AR        : 0 ; 39.95 & 0.0 ] 1 [ 1.0 @AR !",
      "AR^       : 1 ;  & 1.0 ] 1 [ 1.0 @AR !",             // empty mass field
      "AR*       : 0 ; 39.95 & 1.0 ] 1 [ 1.0 @ARM !",        // return species is no species
      "*",
      "E + AR > AR^ + E + E : 0.0 ; 4",                      // E is no species
      "AR* + AR > AR + AR : 3.0E-15 ; 0.0 & 0.0 ! bracket missing",     // & without ]
      "AR^ + AR > AR + AR^ : 4.6E-10 ; 0 & 0 ] 0",            // special number 0
      "AR + AR + AR + AR + AR + AR > AR : 1.0 ; 5",          // six reactants
      "AR > AR + AR + AR + AR + AR + AR : 1.0 ; 6",          // six products
  }));
  EXPECT_EQ(r.status, 1) << r.report;
  EXPECT_TRUE(r.says(" **** ERROR **** CANNOT READ THE MASS (BETWEEN ; AND &)\n      LINE 2 OF jex.dat:\n"
                     " AR^       : 1 ;  & 1.0 ] 1 [ 1.0 @AR !\n"));
  EXPECT_TRUE(r.says("\n **** RETURN SPECIES \"ARM\" FOR AR*        ON MATERIAL \"S\"\n"));
  // One message for each occurrence of the unknown name, not one per line: E stands once on the
  // left and twice on the right.
  EXPECT_EQ(r.count(" *** ERROR *** SPECIE \"E\" IN REACTION NOT FOUND IN LIST\n E + AR > AR^ + E + E \n"), 3);
  const std::string form = "AR* + AR > AR + AR : 3.0E-15 ; 0.0 & 0.0 ! bracket missing";
  // The text is right-justified in a field of 132 columns, hence the padding of 132 less its
  // length. The second message repeats only the reaction with one trailing blank, which makes "AR*
  // + AR > AR + AR " 19 characters. A line of bad form also yields no special number, so both
  // messages appear.
  EXPECT_TRUE(r.says("\n *** ERROR *** INCORRECT FORM OF REACTION \n" + std::string(132 - form.size(), ' ') + form +
                     "\n\n *** ERROR *** NO SPECIAL NUMBER IN REACTION \n" + std::string(132 - 19, ' ') +
                     "AR* + AR > AR + AR "))
      << r.report;
  EXPECT_TRUE(r.says("\n *** ERROR *** NO SPECIAL NUMBER IN REACTION \n" + std::string(132 - 20, ' ') +
                     "AR^ + AR > AR + AR^ \n"));
  EXPECT_TRUE(r.says(" *** ERROR *** TOO FEW/MANY SPECIES ON RIGHT SIDE\n AR + AR + AR + AR + AR + AR > AR \n"));
  EXPECT_TRUE(r.says(" *** ERROR *** TOO MANY SPECIES ON RIGHT\n AR > AR + AR + AR + AR + AR + AR \n"));
}

TEST_F(Siftit, BracketWithoutItsPartnerIsReportedTwice) {
  // Here "]" is missing although "&" and "[" are present. The form is reported once for each of
  // two failed checks, but the special number only once.
  const SiftRun r = run_siftit(kArgon + "AR* + AR > AR + AR : 3.0E-15 ; 0.0 & 0.0 [ 5 !\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.count(" *** ERROR *** INCORRECT FORM OF REACTION \n"), 2);
  EXPECT_EQ(r.count(" *** ERROR *** NO SPECIAL NUMBER IN REACTION \n"), 1);
}

// Only 132 columns of a line are read: a comment mark beyond them is not seen
// and the return name is then empty.
TEST_F(Siftit, TextBeyondColumn132IsNotSeen) {
  const std::string line = "AR        : 0 ; 39.95 & 0.0 ] 1 [ 1.0 @AR";
  // Padding to 131 characters puts the "!" in column 132, the last one read. One more blank in the
  // second run moves it to column 133, and the line then behaves as if it had no mark.
  SiftRun r = run_siftit(line + std::string(131 - line.size(), ' ') + "!\n*\n");
  EXPECT_EQ(r.status, 0) << r.report;
  test::reset_mechanism_state();
  r = run_siftit(line + std::string(132 - line.size(), ' ') + "!\n*\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.count("IS NOT A SPECIES LISTED IN jex.dat. ****"), 4);
}

TEST_F(Siftit, TruncatedAndEmptyFiles) {
  struct Case {
    std::string text, says;
  };
  // A file of comments alone counts as empty, since no species line was found, whereas one valid
  // species line changes the message to the missing "*". The report is compared as a whole, so no
  // follow-up message may appear.
  for (const Case& c : {Case{"", "\n**** jex.dat IS EMPTY OR CANNOT BE FOUND. ****\n"},
                        Case{"! only comments\n", "\n**** jex.dat IS EMPTY OR CANNOT BE FOUND. ****\n"},
                        Case{"AR        : 0 ; 39.95 & 0.0 ] 1 [ 1.0 @AR !\n", "\n**** jex.dat DID NOT CONTAIN \"*\". ****\n"}}) {
    test::reset_mechanism_state();
    const SiftRun r = run_siftit(c.text);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.report, c.says);
    EXPECT_EQ(r.terminal, "");  // jex.out only
  }
  // A file cut inside the reaction section: the cut line lacks its fields.
  test::reset_mechanism_state();
  // The last line breaks off inside its rate, before the ";" that leads to the special number. The
  // "*" of kArgon has already been read, so the missing end mark of the reactions is not what this
  // checks.
  const SiftRun r = run_siftit(kArgon + "E + AR > AR^ + E + E : 0.0 ; 4\nE + AR* > AR^ + E + E : 0.");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.says(" *** ERROR *** NO SPECIAL NUMBER IN REACTION \n" + std::string(132 - 22, ' ') +
                     "E + AR* > AR^ + E + E \n"));
}

TEST_F(Siftit, TooManySpecies) {
  std::string mech;
  for (int s = 1; s <= 26; ++s) {
    std::string name = "S" + std::to_string(s);
    // The name field is ten columns wide and the ":" has to follow it, so a short name such as S1
    // is filled with blanks.
    name.resize(10, ' ');
    mech += name + ": 0 ; 10.0 & 0.0 ] 1 [ 1.0 @S1 !\n";
  }
  // The reaction with the unknown X shows that an overfull species table does not end the reading:
  // the reaction section is still examined before the run stops.
  const SiftRun r = run_siftit(mech + "*\nS1 + X > S2 : 1.0E-10 ; 1\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.says("\n     **** IN SIFTIT, ISNUM =   26 > ISPECDIM =    25 ****\n"));
  EXPECT_TRUE(r.terminal.find("ISNUM =   26") != std::string::npos);
  EXPECT_TRUE(r.says("SPECIE \"X\" IN REACTION NOT FOUND IN LIST"));  // still reported
  EXPECT_EQ(workjexi4.ISNUM, 26);
  EXPECT_EQ(workjexc1.SPNAME(25), "S26");  // the slot of the last species is reused, nothing beyond
}

TEST_F(Siftit, TooManyReactions) {
  std::string mech = kArgon;
  // The same heavy-species reaction 2001 times, one more than ISIFTRDIM. Written twice in a
  // mechanism that fits, it would bring a duplicate warning, so the exact report below also shows
  // that the duplicate check did not speak once the table had overflowed.
  for (int r = 1; r <= 2001; ++r) mech += "AR* + AR > AR + AR : 3.0E-15 ; " + std::to_string(100 + r) + "\n";
  const SiftRun r = run_siftit(mech);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(workjexi2.IRNUM, 2001);
  EXPECT_EQ(r.report, "\n     **** IN SIFTIT, IRNUM = 2001 > ISIFTRDIM =  2000 ****\n");
}

TEST_F(Siftit, StrayLinesAreReported) {
  struct Case {
    std::string text, says;
  };
  // The stray lines in order: a return line before any species, a reverse line before any
  // reaction, a species name not filled to ten columns, a blank line, which does not count as a
  // comment, a species name touching the ":", and an empty rate field.
  const Case cases[] = {
      {">         : & 1.0 [ 1.0 @AR !\n" + kArgon, "A RETURN LINE STANDS BEFORE THE FIRST SPECIES LINE"},
      {kArgon + "> : 1.0 ; 0.0 & 0.0 ]\n", "A REVERSE-REACTION LINE (\">\") STANDS BEFORE THE FIRST REACTION"},
      {"AR : 0 ; 39.95 & 0.0 ] 1 [ 1.0 @AR !\n*\n", "THE NAME IN COLUMNS 1-10, THEN : ; & ] [ @ IN THIS ORDER"},
      {"\n*\n", "THE NAME IN COLUMNS 1-10, THEN : ; & ] [ @ IN THIS ORDER"},
      {kArgon + "E + AR > AR^ + E + E: 0.0 ; 4\n", "SPECIE \"E\" IS NOT FOLLOWED BY A BLANK BEFORE THE RATE FIELDS"},
      {kArgon + "AR* + AR > AR + AR :  ; 5\n", "CANNOT READ THE RATE COEFFICIENT RATEA (BETWEEN : AND ;)"},
  };
  for (const Case& c : cases) {
    test::reset_mechanism_state();
    const SiftRun r = run_siftit(c.text);
    EXPECT_EQ(r.status, 1) << c.says;
    EXPECT_TRUE(r.says(c.says)) << r.report;
  }
}

TEST_F(Siftit, ReverseOfAnElectronReaction) {
  // The electron is on both sides of the first reaction but only a reactant of the second, which
  // makes it a product of the reverse. Both reverse lines must be refused.
  const SiftRun r = run_siftit(kArgon + lines({"E + AR > AR* + E : 0.0 ; 2", "> : 1.0 ; 0.0 & 0.0 ]",
                                               "AR^ + E > AR : 1.0E-12 ; 9", "> : 1.0 ; 0.0 & 0.0 ]"}));
  EXPECT_EQ(r.status, 1);
  const std::string block = "\n ***** ERROR *****\n     An electron is a reactant or product in a\n"
                            "     reaction in jex.dat which automatically\n     generates the reverse reaction. This is not\n"
                            "     allowed.\n";
  EXPECT_EQ(r.count(block), 2);  // once per reverse line
  // Position 0: this message is the first thing written to the terminal.
  EXPECT_EQ(r.terminal.find(block), 0u);
}

// ---------------------------------------------------------------------------
// Checks of the finished mechanism.

TEST_F(Siftit, DuplicateElectronImpactReactions) {
  // The two lines list their species in different orders, so they match only if the order within a
  // side is ignored. For electron impact the special number decides: 12 and 13 are taken as two
  // processes and pass silently, 12 twice is an error.
  const std::string a = "AR + E > AR^ + E + E : 0.0 ; 12\n";
  SiftRun r = run_siftit(kArgon + a + "E + AR > E + E + AR^ : 0.0 ; 13\n");
  ASSERT_EQ(r.status, 0) << r.report;
  EXPECT_EQ(r.report, "");
  test::reset_mechanism_state();
  r = run_siftit(kArgon + a + "E + AR > E + E + AR^ : 0.0 ; 12\n");
  EXPECT_EQ(r.status, 1);
  // Each text is one leading blank and a field of 70 columns. The reaction itself has 20
  // characters, leaving 50 blanks that are part of the exact comparison. The later reaction is
  // printed first, so text2 comes before text1.
  const std::string text1 = " AR + E > AR^ + E + E" + std::string(70 - 20, ' ');
  const std::string text2 = " E + AR > E + E + AR^" + std::string(70 - 20, ' ');
  EXPECT_EQ(r.report, "\n ****** ERROR ******\n Electron impact reactions     2,    1 have the\n same special number    12.\n" +
                          text2 + "\n" + text1 + "\n" + "\n ****** WARNING ******\n The following reactions are duplicates.\n" +
                          "\n Reactions:           2,     1\n Special numbers:    12,    12\n" + text2 + "\n" + text1 + "\n");
  EXPECT_EQ(r.terminal, r.report);
}

TEST_F(Siftit, DuplicatesAreCountedWithMultiplicity) {
  const std::string abc = lines({"A         : 0 ; 1.0 & 0.0 ] 1 [ 1.0 @A !", "B         : 0 ; 1.0 & 0.0 ] 1 [ 1.0 @B !",
                                 "C         : 0 ; 1.0 & 0.0 ] 1 [ 1.0 @C !", "D         : 0 ; 3.0 & 0.0 ] 1 [ 1.0 @D !", "*"});
  // B + B + B and A + B + C must stay distinct although every B on the left is also found on the
  // right. Even the sums of their species indexes agree, 2 + 2 + 2 = 1 + 2 + 3 = 6, so a
  // comparison by membership or by sum would take them for duplicates.
  SiftRun r = run_siftit(abc + "B + B + B > D : 1.0E-30 ; 1\nA + B + C > D : 1.0E-30 ; 2\n");
  ASSERT_EQ(r.status, 0) << r.report;
  EXPECT_EQ(r.report, "");
  // A heavy-species reaction written twice: reported, the run goes on.
  test::reset_mechanism_state();
  // The special numbers 7 and 1 differ and the pair is still reported: unlike for electron impact,
  // a different number does not make a heavy-species reaction a separate process.
  r = run_siftit(abc + "A + B + C > D : 1.0E-30 ; 1\nC + A + B > D : 2.0E-30 ; 7\n");
  ASSERT_EQ(r.status, 0) << r.report;
  EXPECT_TRUE(r.says(" The following reactions are duplicates.\n\n Reactions:           2,     1\n"
                     " Special numbers:     7,     1\n C + A + B > D"));
}

TEST_F(Siftit, ChargeBalance) {
  // The first reaction balances, 1 - 1 = 0, and must not be named. The second turns a charge of 1
  // into 0 and is the only one reported.
  const std::string mech = kArgon + "AR^ + E > AR : 1.0E-12 ; 9\nAR^ > AR : 1.0E-12 ; 10\n";
  SiftRun r = run_siftit(mech);
  EXPECT_EQ(r.status, 1);
  const std::string text = " AR^ > AR" + std::string(70 - 8, ' ');
  EXPECT_EQ(r.report, "\n ****** ERROR ******\n Reaction     2, has a charge imbalance.\n" + text + "\n\n");
  test::reset_mechanism_state();
  // With IDTS above 0 the same imbalance becomes a warning and the run goes on. It has to be set
  // after the reset, just before the reader runs.
  workjexi2.IDTS = 1;
  r = run_siftit(mech);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.report, "\n ****** WARNING ******\n Reaction     2, has a charge imbalance.\n" + text +
                          "\n Allowing this reaction since IDTS > 0.\n Check to determine if this reaction is proper.\n\n");
}

TEST_F(Siftit, SpeciesListedTwice) {
  std::string mech;
  // AR is listed third and seventh, with the longer names AR^, AR*, AR** and AR*** around it.
  // These begin with the same letters and must not count as repeats, so the whole ten-column name
  // has to be compared.
  for (const char* n : {"E", "AR^", "AR", "AR*", "AR**", "AR***", "AR"})
    mech += (std::string(n) + std::string(10, ' ')).substr(0, 10) + ": 0 ; 39.95 & 0.0 ] 1 [ 1.0 @AR !\n";
  const SiftRun r = run_siftit(mech + "*\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.report, "\n ****** ERROR ******\n AR         appears as species   3 and   7.\n");
}

TEST_F(Siftit, MassChangingReactions) {
  const std::string mech = lines({"DU        : 0 ; 1000.0 & 0.0 ] 0 [ 1.0 @DU !", "AR^       : 1 ; 39.95 & 1.0 ] 1 [ 1.0 @AR !",
                                  "AR        : 0 ; 39.95 & 0.0 ] 1 [ 1.0 @AR !", "E         :-1 ; 5.5E-4 & 1.0 ] 1 [ 0.0 @E !",
                                  "*", "DU + AR^ > DU : 1.0E-7 ; 1", "E + DU > DU : 1.0E-7 ; 2",
                                  "AR^ + E > AR : 1.0E-12 ; 3"});
  workjexi2.IMASSRXN = 1;
  // DU + AR^ > DU loses a charge of 1, which the charge check would refuse with IDTS at 0; as in
  // ChargeBalance, the option turns that error into a warning.
  workjexi2.IDTS = 1;  // the dust collects charge
  workjexi7.ICHNGSPEC = 1;
  workjexc5.CHNGSPEC(1) = "DU";
  const SiftRun r = run_siftit(mech);
  ASSERT_EQ(r.status, 0) << r.report;
  EXPECT_EQ(workjexi7.ICHNGIDX(1), 1);
  // Reaction 1 adds the ion's 39.95 to DU and is listed. Reaction 2 adds just the electron's
  // 5.5E-4, below the threshold.
  EXPECT_EQ(workjexi7.NCHNGRX(1), 1);  // E + DU > DU changes the mass by less than 0.01
  EXPECT_EQ(workjexi7.ICHNGRX(1, 1), 1);
  // The expected value repeats the reader's single-precision arithmetic. Floats near 1040 are
  // about 1.2E-4 apart, so the difference comes out near 39.94995 and an exact comparison with
  // 39.95f would fail; the next line bounds that rounding.
  EXPECT_EQ(workjexr8.DMCHNG(1, 1), (1000.0f + 39.95f) - 1000.0f);
  EXPECT_NEAR(workjexr8.DMCHNG(1, 1), 39.95f, 1.0e-4f);
  EXPECT_EQ(workjexi7.IDUSPEC(1), 2);  // AR^

  test::reset_mechanism_state();
  workjexi2.IMASSRXN = 1;
  workjexi7.ICHNGSPEC = 3;  // more names than CHNGSPEC holds
  const SiftRun bad = run_siftit(mech);
  EXPECT_EQ(bad.status, 1);
  EXPECT_TRUE(bad.says("ICHNGSPEC =    3 EXCEEDS THE 2 NAMES OF CHNGSPEC"));
}

TEST(ReactionText, JoinsNamesAndCutsAt70) {
  // The arrays are local and start at zero, so the text is built from the arguments alone and the
  // global tables are left untouched. Reaction 1 uses slots 1, 2 and 6 to 8; reaction 2 fills all
  // ten with the longest possible name.
  FArray<std::int32_t, 1, 10, 1, ISIFTRDIM> slot{};
  FArray<std::int32_t, 1, ISIFTRDIM> nreac{}, npend{};
  FArray<SpeciesName, 1, ISPECDIM> names{};
  names(1) = "AR";
  names(2) = "E";
  names(3) = "AR^";
  names(4) = "CF3CF2CF2^";
  for (int k : {1, 2}) slot(k, 1) = k;
  for (int k : {6, 7, 8}) slot(k, 1) = k == 6 ? 3 : 2;
  nreac(1) = 2;
  npend(1) = 8;
  for (int k = 1; k <= 5; ++k) slot(k, 2) = 4;
  for (int k = 6; k <= 10; ++k) slot(k, 2) = 4;
  nreac(2) = 5;
  npend(2) = 10;
  ReactionText t;
  construct_reactname(slot, nreac, npend, names, ISPECDIM, ISIFTRDIM, 5, t, 1);
  EXPECT_EQ(t.view(), "AR + E > AR^ + E + E" + std::string(50, ' '));
  construct_reactname(slot, nreac, npend, names, ISPECDIM, ISIFTRDIM, 5, t, 2);
  // Five names of 10 characters and four " + " make 62, the " > " brings that to 65, and just five
  // characters of the first product fit before column 70. The text is cut there without a mark.
  EXPECT_EQ(t.view(), "CF3CF2CF2^ + CF3CF2CF2^ + CF3CF2CF2^ + CF3CF2CF2^ + CF3CF2CF2^ > CF3CF");
}

// ---------------------------------------------------------------------------
// The built program stops with a non-zero status on a bad mechanism.

TEST(DuvoMechanism, BadMechanismStopsTheRun) {
  test::ScratchDir dir;
  test::prepare_example();
  // A fatal assertion inside a helper only returns from that helper, so the test has to look for
  // the failure itself and leave before it starts the program on a half-prepared directory.
  if (HasFatalFailure()) return;
  // The example runs the kinetics, so the mechanism is read; one iteration
  // of short fluid calls.
  test::set_deck_option("ITERATIONS", "1");
  test::shorten_fluid_calls();
  if (HasFatalFailure()) return;
  test::write_file("jex.dat", test::read_file(test::source_path("examples/icp_argon/jex.dat")) +
                                  "E + AR > AR^ + E + XE : 0.0 ; 99\n");
  const int rc = test::run_duvo();
  // The exit code means something only if the program ended by itself; a run killed by a signal is
  // caught here first.
  ASSERT_TRUE(WIFEXITED(rc));
  // The "*" ends the reactions: what follows it is not read, and the run
  // goes to its end.
  EXPECT_EQ(WEXITSTATUS(rc), 0) << test::read_file("stderr.txt");
  EXPECT_EQ(test::read_file("jex.out").find("NOT FOUND IN LIST"), std::string::npos);
  std::string dat = test::read_file(test::source_path("examples/icp_argon/jex.dat"));
  // Cutting at the last "*" at a line end removes the end mark of the reactions and keeps the one
  // that closes the species. The bad reaction can then be added inside the reaction section, with
  // a new "*" after it.
  dat.resize(dat.rfind("*\n"));
  // A second run in the same directory: clear what the first one left.
  for (const auto& e : std::filesystem::directory_iterator("."))
    if (e.path().filename() != "jex.nam" && e.path().filename() != "zoneplan.out") std::filesystem::remove(e.path());
  test::write_file("jex.dat", dat + "E + AR > AR^ + E + XE : 0.0 ; 99\n*\n");
  const int rc2 = test::run_duvo();
  ASSERT_TRUE(WIFEXITED(rc2));
  EXPECT_EQ(WEXITSTATUS(rc2), 1);
  EXPECT_NE(test::read_file("stderr.txt").find(" *** ERROR *** SPECIE \"XE\" IN REACTION NOT FOUND IN LIST"),
            std::string::npos);
  // This check relies on the clearing above: the first run wrote a jex.out, and had it stayed in
  // the directory the file would exist whatever the second run did.
  EXPECT_FALSE(std::filesystem::exists("jex.out")) << "a refused start writes no report";
}

}  // namespace
}  // namespace duvo
