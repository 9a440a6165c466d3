// The initial densities and the surface mechanism of jex_surface.dat: what is
// read, what is checked, and the messages and stops of bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "surface_fixture.h"
#include "worksf.h"

namespace duvo::test {
namespace {

// Searches all three outputs of a step, because a stop may announce itself in the report, in the
// error or on the terminal. An empty text would match any run, so the expected text must not be
// empty.
bool has(const StepRun& r, const std::string& text) {
  return r.report.find(text) != std::string::npos || r.error.find(text) != std::string::npos ||
         r.terminal.find(text) != std::string::npos;
}

// Species are numbered in the order of the file, AR 1, AR^ 2, M_ 3 and SI 4, and so are the
// reactions. The index values below rest on that order, so reordering the defaults of SurfaceFile
// changes them.
TEST(SurfaceReader, ReadsTheMechanismAndLaysItAlongThePath) {
  ScratchDir dir;
  floor_chamber();
  const StepRun r = run_surface_setup(SurfaceFile{}.text());
  ASSERT_EQ(r.status, 0) << r.error << r.report;
  const Worksfi1& si = worksfi1;
  const Worksfd1& sd = worksfd1;
  // Key defaults: 1.0E15 as a single-precision constant.
  EXPECT_EQ(sd.XNUM, 999999986991104.0);
  EXPECT_EQ(sd.TINTERVAL0, 4.0);
  EXPECT_EQ(si.ISTEP, 1000);
  ASSERT_EQ(si.NSPEC_SF, 4);
  ASSERT_EQ(si.NRXN_SF, 2);
  EXPECT_EQ(worksfc1.SPECS_SF(2), "AR^");
  // Surface values are given in angstrom and kept in cm (1 A = 1e-8 cm, the
  // constant in single precision).
  EXPECT_EQ(sd.SPVAL_SF(4), 2.0 * 9.99999993922529e-9);
  EXPECT_EQ(sd.SPVAL_SF(1), 0.0);
  // AR^ + M_ > AR + M_: reactants in 1-2, products in 6-7.
  EXPECT_EQ(si.IRXSPEC_SF(1, 1), 2);
  // The first index is the slot and the second the reaction, while the value is a species number:
  // 2 and 3 on the left, 1 and 3 on the right spell AR^ + M_ > AR + M_.
  EXPECT_EQ(si.IRXSPEC_SF(2, 1), 3);
  EXPECT_EQ(si.IRXSPEC_SF(6, 1), 1);
  EXPECT_EQ(si.IRXSPEC_SF(7, 1), 3);
  EXPECT_EQ(si.NLEFT_SF(1), 2);
  // This is the last product slot in use, not a number of products: they start at slot 6, so two
  // of them end at 7. A reaction without products gives 0.
  EXPECT_EQ(si.NRIGHT_SF(1), 7);
  EXPECT_EQ(sd.PROB_SF(2), 0.1);
  // Ties to the plasma species (AR, AR^, E).
  EXPECT_EQ(si.IPLASMA_SF(1), 1);
  EXPECT_EQ(si.IPLASMA_SF(2), 2);
  // SI exists only on the surface, so it has no plasma number and holds 0.
  EXPECT_EQ(si.IPLASMA_SF(4), 0);
  EXPECT_EQ(si.ICHARGE_SF(2), 1);
  // The gas reactant is AR^ in the first reaction and AR in the second. Surface and plasma numbers
  // coincide for both species here, so these values do not show which numbering is stored.
  EXPECT_EQ(si.IRXGAS_SF(1), 2);
  EXPECT_EQ(si.IRXGAS_SF(2), 1);
  EXPECT_EQ(si.ISFSPEC_PL(1), 1);
  EXPECT_EQ(si.ISFSPEC_PL(2), 2);
  // The reverse map, from plasma species to surface species. The electron, third in the plasma's
  // list, takes no part in the mechanism and holds 0.
  EXPECT_EQ(si.ISFSPEC_PL(3), 0);
  // "M_": its type is cleared, its density is 1 everywhere; the ion AR^ is
  // neutralised on it to AR.
  EXPECT_EQ(si.IMSPEC_SF, 3);
  EXPECT_EQ(worksfc2.SPTYPE_SF(3), " ");
  // The index is the number of the ion, 2 for AR^, and its product AR is species 1.
  EXPECT_EQ(si.IMREACT_SF(2), 1);
  EXPECT_EQ(si.IMPROD_SF(2), 1);
  // Energy dependence off: no reaction in the incident lists.
  EXPECT_EQ(si.IEDEP_SF(1), 0);
  EXPECT_EQ(si.NRXINC_SF(2), 0);
  // An assertion, not an expectation, because the loop below reads exactly five path points.
  ASSERT_EQ(si.NPATH_SF, 5);
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(sd.DENS_SF(n, 3), 1.0);
    EXPECT_EQ(sd.DENS_SF(n, 4), 0.5);
    EXPECT_EQ(sd.DENS_SF(n, 1), 0.0);  // gas species carry no surface density
  }
  EXPECT_EQ(worksfi1.IHITSAMPLE_SF, 0);
}

// ISPECDIM_SF is a build-time size, so the test covers both outcomes: with 5 places the six
// species must stop the run, and with any other size they are expected to fit.
TEST(SurfaceReader, SpeciesBeyondTheLimit) {
  ScratchDir dir;
  floor_chamber();
  SurfaceFile f;
  f.species = {"AR:G ; 0.0 !", "AR^:G ; 0.0 !", "M_:S ; 1.0 !", "SI:S ; 2.0 !", "O:S ; 1.0 !", "CL:S ; 1.0 !"};
  const StepRun r = run_surface_setup(f.text());
  if (ISPECDIM_SF == 5) {
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has_block(r.report, {"", "     **** ERROR ****", "     IN READ_SF, NUMBER OF SPECIES =  6",
                                     "      > ISPECDIM_SF =     5."}))
        << r.report;
    // The sixth species takes the fifth place; the first four stay.
    EXPECT_EQ(worksfc1.SPECS_SF(4), "SI");
    // Counting goes on past the limit while the storage index does not, so CL overwrites O in
    // place 5 and the message can still give the true count of 6.
    EXPECT_EQ(worksfc1.SPECS_SF(5), "CL");
    // AR would map to plasma species 1, so a 0 shows that the stop comes before the species are
    // tied to the plasma.
    EXPECT_EQ(worksfi1.IPLASMA_SF(1), 0) << "no mapping before the limit check";
  } else {
    ASSERT_EQ(r.status, 0) << r.error << r.report;
    EXPECT_EQ(worksfi1.NSPEC_SF, 6);
    EXPECT_EQ(worksfc1.SPECS_SF(6), "CL");
  }
}

// Four set-ups of one mechanism, differing in the surface keys and the statistics material. The
// order matters, since f.surface is changed from run to run and the last run reuses the file text
// of the third.
TEST(SurfaceReader, EnergyChecksOnlyWithEnergyDependence) {
  ScratchDir dir;
  // Reaction 2 has a negative probability at EREF (an old-style slope) and a
  // threshold of 10 eV.
  SurfaceFile f;
  // The four constants are the probability 0.1, the value at EREF -0.5, the threshold 10.0 eV and
  // the exponent 1.0.
  f.reactions[1] = "AR + SI > AR + SI : 0.1 -0.5 10.0 1.0 ; 0 !";

  floor_chamber();
  // Set after floor_chamber(), so that preparing the chamber cannot overwrite it. The same order
  // is kept in the runs below.
  workjexi2.IPCMC_START = 3;
  // EREF lies below the 10 eV threshold on purpose: without IENERGY = 1 this must pass, the
  // negative slope must stay as read and IPCMC_START must be left alone.
  f.surface = "ISURFMATS = 1, CSURFMAT = 'W', EREF = 5.0";
  StepRun r = run_surface_setup(f.text());
  ASSERT_EQ(r.status, 0) << r.error << r.report;
  EXPECT_EQ(worksfd1.P0_SF(2), -0.5);
  EXPECT_EQ(workjexi2.IPCMC_START, 3);
  EXPECT_EQ(r.report.find("Warning"), std::string::npos);

  floor_chamber();
  // The boundary case: 10.0 against a threshold of 10.0 is refused, so EREF has to lie strictly
  // above every threshold it is checked against.
  f.surface = "ISURFMATS = 1, CSURFMAT = 'W', IENERGY = 1, EREF = 10.0";
  r = run_surface_setup(f.text());
  EXPECT_EQ(r.status, 1) << "EREF equal to a threshold";
  EXPECT_TRUE(has_block(r.report, {"", "     *** jex_surface.dat: EREF=  10.0eV < ECUTOFF(  2)=  10.0 eV. ***"}))
      << r.report;

  floor_chamber();
  workjexi2.IPCMC_START = 3;
  // With EREF well above the threshold the run gets past that check, and the negative slope is set
  // to 0 with a warning instead of stopping the run.
  f.surface = "ISURFMATS = 1, CSURFMAT = 'W', IENERGY = 1, EREF = 100.0";
  r = run_surface_setup(f.text());
  ASSERT_EQ(r.status, 0) << r.error << r.report;
  EXPECT_EQ(worksfd1.P0_SF(2), 0.0);
  EXPECT_TRUE(has_block(r.report, {"", " **** Warning: This is an old-version surface.dat file with slopes < 0.",
                                   "      Negative slopes are being set to zero for the following processes:",
                                   "          Reaction    2"}))
      << r.report;
  // No statistics material is a surface material: the sampling is refused.
  EXPECT_EQ(workjexi2.IPCMC_START, 0);
  EXPECT_EQ(worksfi1.IHITSAMPLE_SF, 0);
  EXPECT_TRUE(has(r, "WHICH IS NOT ALLOWED. SETTING IPCMC_START=0."));

  floor_chamber();
  workjexi2.IPCMC_START = 3;
  // W is now both a statistics material and the surface material, which is the one difference from
  // the run before. That is enough for IPCMC_START to survive and for hit sampling to be switched
  // on.
  workjexi2.IMATSTATS = 1;
  workjexc3.CMATSTATS(1) = "W";
  r = run_surface_setup(f.text());
  ASSERT_EQ(r.status, 0) << r.error << r.report;
  EXPECT_EQ(workjexi2.IPCMC_START, 3);
  EXPECT_EQ(worksfi1.IHITSAMPLE_SF, 1);
}

TEST(SurfaceReader, InitialDensityBlocks) {
  ScratchDir dir;
  floor_chamber();
  SurfaceFile f;
  // A second block of W overwrites from its first line; "M_" stays 1.
  f.init = {"W first block", "SI:0.5;", "M_:0.2;", "#", "W again", "SI : 0.7 ;", "#"};
  const StepRun r = run_surface_setup(f.text());
  ASSERT_EQ(r.status, 0) << r.error << r.report;
  // The first block held two lines and the second holds one, so the count restarts with each block
  // instead of growing to 3.
  EXPECT_EQ(worksfi1.NINIT_SF(1), 1);
  EXPECT_EQ(worksfd1.INITVAL_SF(1, 1), 0.7);
  for (int n = 1; n <= worksfi1.NPATH_SF; ++n) {
    EXPECT_EQ(worksfd1.DENS_SF(n, 4), 0.7);
    EXPECT_EQ(worksfd1.DENS_SF(n, 3), 1.0);
  }
}

TEST(SurfaceReader, LongNamesAreCutToTenCharacters) {
  ScratchDir dir;
  floor_chamber();
  SurfaceFile f;
  // The name has 14 characters and is kept as the ten of SILICONDIO.
  f.species[3] = "SILICONDIOXIDE:S ; 2.0 !";
  f.init = {"W", "SILICONDIOXIDE:0.5;", "#"};
  // The reactant is written with 11 characters and the product with 14. Both are cut to the same
  // ten before the lookup, so both find species 4; names that differ only after the tenth
  // character cannot be told apart.
  f.reactions[1] = "AR + SILICONDIOX > AR + SILICONDIOXIDE : 0.1 0.0 0.0 1.0 ; 0 !";
  const StepRun r = run_surface_setup(f.text());
  ASSERT_EQ(r.status, 0) << r.error << r.report;
  EXPECT_EQ(std::string(worksfc1.SPECS_SF(4).view()), "SILICONDIO");
  EXPECT_EQ(worksfi1.IRXSPEC_SF(2, 2), 4);
  EXPECT_EQ(worksfi1.IRXSPEC_SF(7, 2), 4);
  EXPECT_EQ(worksfd1.DENS_SF(1, 4), 0.5);
}

TEST(SurfaceReader, UnknownProductStaysEmpty) {
  ScratchDir dir;
  floor_chamber();
  SurfaceFile f;
  f.reactions[1] = "AR + SI > AR + XX : 0.1 0.0 0.0 1.0 ; 0 !";
  const StepRun r = run_surface_setup(f.text());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has_block(r.report, {" *** ERROR *** SPECIE \"XX\" IN REACTION NOT FOUND IN JEX_SURFACE.DAT",
                                   " AR + SI > AR + XX : 0.1 0.0 0.0 1.0 ; 0 !"}))
      << r.report;
  // XX would have taken slot 7. The slot stays 0 and the last product slot remains 6, that of AR,
  // so no invalid species number is stored.
  EXPECT_EQ(worksfi1.IRXSPEC_SF(7, 2), 0);
  EXPECT_EQ(worksfi1.NRIGHT_SF(2), 6);
}

TEST(SurfaceReader, ReactionWithoutArrowHasOnlyReactants) {
  ScratchDir dir;
  floor_chamber();
  SurfaceFile f;
  // Blanks alone separate the two names here, and the text after the exclamation mark is a remark.
  // The line is accepted as a reaction that yields nothing.
  f.reactions[1] = "AR SI : 0.1 0.0 0.0 1.0 ; 0 ! no products";
  const StepRun r = run_surface_setup(f.text());
  ASSERT_EQ(r.status, 0) << r.error << r.report;
  EXPECT_EQ(worksfi1.NLEFT_SF(2), 2);
  EXPECT_EQ(worksfi1.NRIGHT_SF(2), 0);
}

// Bad input: the run stops with status 1, and the report or the error names
// the file and the line, key or limit.
TEST(SurfaceReader, BadInputStops) {
  ScratchDir dir;
  struct Case {
    const char* what;
    std::string file;
    std::string expected;  // in the report, the error or the terminal
  };
  // Applies one change to a fresh default file and returns its text, so that each case built with
  // it departs from valid input only in what its name says.
  auto with = [](auto change) {
    SurfaceFile f;
    change(f);
    return f.text();
  };
  const std::string six_lines = [] {
    SurfaceFile f;
    f.init = {"W"};
    for (int l = 0; l <= ISPECDIM_SF; ++l) f.init.push_back("SI:0.5;");
    f.init.push_back("#");
    return f.text();
  }();
  // Moves the chemistry ahead of the initial densities. Both markers are in the file, yet
  // $START_CHEM is reported as absent, because the reader looks for it only after the
  // initial-density group.
  const std::string chem_first = [] {
    std::string t = SurfaceFile{}.text();
    const auto chem = t.find("$START_CHEM");
    std::string head = t.substr(0, t.find("$INIT_SF"));
    return head + t.substr(chem) + "$INIT_SF\nW\n#\n$END_INIT\n";
  }();
  const std::vector<Case> cases = {
      {"missing group", " &DATAIN_DIAGNOSTICS IDIAG = 0 /\n", "namelist group &DATAIN_SURFACE not found"},
      {"unknown key", with([](SurfaceFile& f) { f.surface += ", XNUMM = 1.0"; }), "XNUMM"},
      {"no $INIT_SF", " &DATAIN_DIAGNOSTICS IDIAG = 0 /\n &DATAIN_SURFACE ISURFMATS = 0 /\n",
       "**** jex_surface.dat DID NOT CONTAIN \"$INIT_SF\".****"},
      {"$START_CHEM before $INIT_SF", chem_first, "**** jex_surface.dat DID NOT CONTAIN \"$START_CHEM\".****"},
      {"empty species value", with([](SurfaceFile& f) { f.species[3] = "SI:S ;   !"; }),
       "jex_surface.dat, line 17: the species value field is empty"},
      {"species line without '!'", with([](SurfaceFile& f) { f.species[3] = "SI:S ; 2.0"; }),
       "jex_surface.dat, line 17: the species value field is empty"},
      {"unreadable species value", with([](SurfaceFile& f) { f.species[3] = "SI:S ; two !"; }),
       "jex_surface.dat, line 17: cannot read the species value"},
      {"blank line in the species list", with([](SurfaceFile& f) { f.species.insert(f.species.begin() + 1, ""); }),
       "jex_surface.dat, line 15: the species line"},
      {"three reaction constants", with([](SurfaceFile& f) { f.reactions[0] = "AR^ + M_ > AR + M_ : 1.0 0.0 0.0 ; 0 !"; }),
       "jex_surface.dat, line 19: cannot read the four reaction constants"},
      {"unreadable initial density", with([](SurfaceFile& f) { f.init[1] = "SI:x;"; }),
       "jex_surface.dat, line 10: cannot read the initial density"},
      {"too many initial-density lines", six_lines,
       "jex_surface.dat, line " + std::to_string(10 + ISPECDIM_SF) + ": the initial densities of material \"W\" hold more than"},
      {"initial density of a gas species", with([](SurfaceFile& f) { f.init[1] = "AR:0.5;"; }),
       "**** AR         is not a permitted species for "},
      {"initial densities of a material without chemistry", with([](SurfaceFile& f) { f.init = {"Q", "SI:0.5;", "#"}; }),
       "     **** INITIAL CONDITIONS WERE SPECIFIED FOR \"Q\", "},
      {"arrow with no reactant", with([](SurfaceFile& f) { f.reactions[1] = "> AR : 0.1 0.0 0.0 1.0 ; 0 !"; }),
       " *** ERROR *** TOO FEW/MANY SPECIES ON RIGHT SIDE IN JEX_SURFACE.DAT"},
      {"gas species unknown to the plasma", with([](SurfaceFile& f) { f.species.push_back("XE:G ; 0.0 !"); }),
       "     XE         does not appear in the plasma module."},
      {"XNUM = 0", with([](SurfaceFile& f) { f.surface += ", XNUM = 0.0"; }), "XNUM ="},
      {"TINTERVAL < 0", with([](SurfaceFile& f) { f.surface += ", TINTERVAL = -1.0"; }), "TINTERVAL ="},
      {"ISTEP = 0", with([](SurfaceFile& f) { f.surface += ", ISTEP = 0"; }), "ISTEP = 0"},
      {"no integration step left", with([](SurfaceFile& f) { f.surface += ", ISTEP = 5, IMOVING_EXTRA_STEP = -5"; }),
       "IMOVING_EXTRA_STEP = -5"},
      {"IDIAG beyond CDIAG", with([](SurfaceFile& f) { f.diagnostics = "IDIAG = 161"; }), "IDIAG = 161"},
      {"ISURFMATS beyond its table", with([](SurfaceFile& f) { f.surface = "ISURFMATS = 17"; }), "ISURFMATS = 17"},
      {"exponent 0 with a probability at EREF",
       with([](SurfaceFile& f) {
         // EREF = 100 lies above the 10 eV threshold, so the threshold check passes and the
         // exponent of 0 is what stops the run.
         f.surface += ", IENERGY = 1, EREF = 100.0";
         f.reactions[1] = "AR + SI > AR + SI : 0.1 0.5 10.0 0.0 ; 0 !";
       }),
       "an exponent (fourth constant) of 0"},
      {"special number 192 with ECAP = 0",
       with([](SurfaceFile& f) { f.reactions[1] = "AR + SI > AR + SI : 0.1 0.0 0.0 1.0 ; 192 !"; }), "but ECAP = 0"},
      {"special number 300 without F_A",
       with([](SurfaceFile& f) { f.reactions[1] = "AR + SI > AR + SI : 0.1 0.0 0.0 1.0 ; 300 !"; }),
       "no species \"F_A\""},
      {"energy-dependent reaction without a gas reactant",
       with([](SurfaceFile& f) {
         f.surface += ", IENERGY = 1, EREF = 100.0";
         // Both reactants are surface species, so there is no incident particle whose energy the
         // reaction could depend on.
         f.reactions[1] = "M_ + SI > SI : 0.1 0.5 10.0 1.0 ; 0 !";
       }),
       "no gas-phase (type G) reactant"},
      {"ion neutralised to nothing but sites",
       with([](SurfaceFile& f) { f.reactions[0] = "AR^ + M_ > M_ : 1.0 0.0 0.0 1.0 ; 0 !"; }),
       "no product other than \"M_\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The chamber is prepared anew for every case, since the case before it stopped partway
    // through its set-up.
    floor_chamber();
    const StepRun r = run_surface_setup(c.file);
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(has(r, c.expected)) << "report:\n" << r.report << "\nerror: " << r.error << "\nterminal:\n" << r.terminal;
  }
  // A missing file is named.
  floor_chamber();
  // The loop leaves its last input file behind. The path step is then called directly, because
  // run_surface_setup() takes the text of a file and could not stand for a missing one.
  std::filesystem::remove(kSurfaceFile);
  const StepRun r = run_step([] { diag_path(); });
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.error.find("jex_surface.dat"), std::string::npos) << r.error;
}

TEST(SurfaceReader, LimitsOfReactionsAndPhotons) {
  // The expected messages contain the sizes 1 and 2, and the input exceeds each by exactly one, so
  // the test means nothing for other sizes.
  if (ISIFTRDIM_SF != 2 || IMAXPHOTONDIM != 1) GTEST_SKIP() << "limits of the delivered size only";
  ScratchDir dir;
  floor_chamber();
  SurfaceFile f;
  // Type H marks a photon species, and two of them exceed the single place.
  f.species = {"AR:G ; 0.0 !", "HV1:H ; 0.0 !", "HV2:H ; 0.0 !", "SI:S ; 2.0 !"};
  f.reactions.push_back("AR + SI > AR : 0.1 0.0 0.0 1.0 ; 0 !");
  const StepRun r = run_surface_setup(f.text());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has_block(r.report, {"", "     **** ERROR ****", "     IN READ_SF, NUMBER OF PHOTON SPECIES =  2",
                                   "      > IMAXPHOTONDIM =   1."}))
      << r.report;
  // Both messages come from one run: too many photon species do not end the reading before the
  // reactions have been counted.
  EXPECT_TRUE(has_block(r.report, {"", "     **** ERROR ****", "     IN READ_SF, NUMBER OF REACTIONS =   3",
                                   "      > ISIFTRDIM_SF =     2."}))
      << r.report;
}

// There is deliberately no floor_chamber() between the two set-ups, so anything the second does
// not clear itself would show up as a leftover of the first.
TEST(SurfaceReader, SecondSetUpInOneProcessStartsClean) {
  ScratchDir dir;
  floor_chamber();
  SurfaceFile f;
  f.init = {"W", "SI:0.5;", "M_:0.3;", "#"};
  ASSERT_EQ(run_surface_setup(f.text()).status, 0);
  const int npath = worksfi1.NPATH_SF, nspec = worksfi1.NSPEC_SF, nrxn = worksfi1.NRXN_SF;
  // A second set-up over the first one's state, with fewer lines and one
  // species fewer.
  SurfaceFile g;
  // The last species is SI, which the second reaction uses, so both go together, along with the
  // initial density of SI. What remains is a smaller but consistent mechanism.
  g.species.pop_back();
  g.reactions.pop_back();
  g.init = {"W", "M_:0.3;", "#"};
  ASSERT_EQ(run_surface_setup(g.text()).status, 0);
  EXPECT_EQ(worksfi1.NSPEC_SF, nspec - 1);
  EXPECT_EQ(worksfi1.NRXN_SF, nrxn - 1);
  EXPECT_EQ(worksfi1.NINIT_SF(1), 1);
  // The second line of the first set-up named M_. A lower count alone would hide that entry, so
  // the entry itself is checked to be empty.
  EXPECT_EQ(worksfc1.INITSPEC_SF(1, 2), "");
  // The path is built again from its start; appended points would make it longer.
  EXPECT_EQ(worksfi1.NPATH_SF, npath);
}

}  // namespace
}  // namespace duvo::test
