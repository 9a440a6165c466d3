// surf.dat: the surface mesh, the reaction lines, the initial coverages and
// the options, with every check and its message.
#include <gtest/gtest.h>

#include <string>

#include "common/errors.h"
#include "surf_fixture.h"

namespace duvo::test {
namespace {

using SurfReader = SurfTest;

void read_text(const std::string& text) {
  write_file("surf.dat", text);
  read_surf_input();
}

TEST_F(SurfReader, MeshMaterialsAreNumberedColumnByColumn) {
  // A one-character first line gives a 1 x 1 mesh.
  read_text(surf_dat("", "A#\n", "A > B : 0.5 ; #\n"));
  EXPECT_EQ(worksurfi1.ISXMAX, 1);
  EXPECT_EQ(worksurfi1.ISYMAX, 1);
  EXPECT_EQ(worksurfi1.ISMATS, 1);
  EXPECT_EQ(worksurfc1.CMATSURF(1), "A");
  EXPECT_EQ(worksurfc1.CMATSURF(0), "0");
  EXPECT_EQ(worksurfi1.IMATSURF(1, 1), 1);
  // Visiting order (1,1) A, (1,2) C, (2,1) B, (2,2) A; the "#" of later rows
  // may stand anywhere.
  read_text(surf_dat("", "AB#\nCA  #\n", "A > B : 0.5 ; #\n"));
  EXPECT_EQ(worksurfi1.ISXMAX, 2);
  EXPECT_EQ(worksurfi1.ISYMAX, 2);
  EXPECT_EQ(worksurfi1.ISMATS, 3);
  EXPECT_EQ(worksurfc1.CMATSURF(2), "C");
  EXPECT_EQ(worksurfc1.CMATSURF(3), "B");
  EXPECT_EQ(worksurfi1.IMATSURF(2, 1), 3);
  EXPECT_EQ(worksurfi1.IMATSURF(1, 2), 2);
  EXPECT_EQ(worksurfi1.IMATSURF(2, 2), 1);
}

TEST_F(SurfReader, ReactionLines) {
  struct Case {
    const char* line;
    int mat, left, right;
    float prob;
  };
  const Case cases[] = {
      {"A > B : 0.5 ; #", 0, 1, 6, 0.5f},          // every material
      {"A > B : 0.5 ; A B # tail", 2, 1, 6, 0.5f},  // the last matching character
      {"A > : 0.2 ; #", 0, 1, 0, 0.2f},             // no product
      {"sF + A > A + sF : 3E-1 ; 0 #", 0, 2, 7, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    read_text(surf_dat("", "AB#\n", std::string(c.line) + "\n"));
    EXPECT_EQ(worksurfi1.ISRNUM, 1);
    EXPECT_EQ(worksurfi1.ISRMAT(1), c.mat);
    EXPECT_EQ(worksurfi1.ISRLEFT(1), c.left);
    EXPECT_EQ(worksurfi1.ISRRIGHT(1), c.right);
    EXPECT_FLOAT_EQ(worksurfr1.PROBSRX(1), c.prob);
  }
  // A coefficient belongs to the slot of the next species; a name written
  // against the colon keeps the colon; "s" names are adsorbed species.
  read_text(surf_dat("", "A#\n", "O + (0.5) sO > O2 : 1.0 ; 0 #\nA > B: 0.5 ; #\n"));
  EXPECT_FLOAT_EQ(worksurfr1.COEFSRX(1, 2), 0.5f);
  EXPECT_FLOAT_EQ(worksurfr1.COEFSRX(1, 1), 1.0f);
  EXPECT_FLOAT_EQ(worksurfr1.COEFSRX(1, 6), 1.0f);
  EXPECT_EQ(worksurfi1.ISPSURF(surf_species("sO")), 1);
  EXPECT_EQ(worksurfi1.ISPSURF(surf_species("O2")), 0);
  EXPECT_EQ(worksurfi1.ISRSPEC(6, 2), surf_species("B:"));
  EXPECT_EQ(worksurfi1.NUMSPECS, 5);
}

TEST_F(SurfReader, InitialCoverageColumns) {
  // Column 1 material, columns 3-16 species, 17-26 the coverage; a number
  // without a point has four implied decimals.
  std::string with_point = "A sF            0.25\n";
  std::string implied = "A sF                  25\n";
  ASSERT_EQ(with_point.substr(16, 4), "0.25");
  ASSERT_EQ(implied.substr(22, 2), "25");
  const std::string chem = "A + sF > sG : 0.5 ; #\n";
  read_text(surf_dat("", "AB#\n", chem, with_point + "B sG            1.0\nZ sF            0.5\n"));
  const int f = surf_species("sF"), g = surf_species("sG");
  EXPECT_FLOAT_EQ(worksurfr1.COVINIT(1, f), 0.25f);
  EXPECT_FLOAT_EQ(worksurfr1.COVINIT(2, g), 1.0f);
  EXPECT_FLOAT_EQ(worksurfr1.COVINIT(2, f), 0.0f);
  read_text(surf_dat("", "AB#\n", chem, implied));
  EXPECT_FLOAT_EQ(worksurfr1.COVINIT(1, f), 0.0025f);
  // No section: no coverage.
  read_text(surf_dat("", "AB#\n", chem));
  EXPECT_FLOAT_EQ(worksurfr1.COVINIT(1, f), 0.0f);
}

TEST_F(SurfReader, SectionsBeforeTheGroupReadTheSame) {
  const std::string body = "$START_MESH\nAB#\nBA#\n$END_MESH\n$START_CHEM\nA + sF > B : 0.25 ; B #\n$END_CHEM\n";
  read_text("title\n &DATAIN_SURF NPART = 7, DISTX = 0.2 /\n" + body);
  const Worksurfi1 first_i = worksurfi1;
  const float prob = worksurfr1.PROBSRX(1);
  read_text("title\n" + body + " &DATAIN_SURF NPART = 7, DISTX = 0.2 /\n");
  EXPECT_EQ(worksurfi1.NPART, 7);
  EXPECT_FLOAT_EQ(worksurfr1.DISTX, 0.2f);
  EXPECT_EQ(worksurfi1.ISRMAT(1), first_i.ISRMAT(1));
  EXPECT_EQ(worksurfi1.ISRMAT(1), 2);
  EXPECT_EQ(worksurfi1.NUMSPECS, first_i.NUMSPECS);
  EXPECT_EQ(worksurfi1.IMATSURF(2, 2), first_i.IMATSURF(2, 2));
  EXPECT_EQ(worksurfr1.PROBSRX(1), prob);
  // Defaults, and a DISTZ of zero read as its default (half the plasma's
  // axial cell).
  read_text(surf_dat("DISTZ = 0.0", "A#\n", "A > B : 0.5 ; #\n"));
  EXPECT_EQ(worksurfi1.NPART, 10000);
  EXPECT_EQ(worksurfi1.ISEEDSURF, 5437);
  EXPECT_EQ(worksurfi1.ISZMAX, 2);
  EXPECT_DOUBLE_EQ(worksurfd1.ATOMDEN, 1.0e15);
  EXPECT_DOUBLE_EQ(worksurfd1.FRACELL, 0.01);
  EXPECT_FLOAT_EQ(worksurfr1.DISTZ, 0.25f);
}

TEST_F(SurfReader, ChecksStopWithTheirMessageAndTheLine) {
  struct Case {
    std::string mesh, chem, expected, line;
  };
  std::string many;
  for (int i = 1; i <= INUMSPECDIMA + 1; ++i) many += "G" + std::to_string(i) + " > : 0.1 ; #\n";
  const Case cases[] = {
      {"A+B+C+D+E+F > G : 1 ; #\n", "", "TOO FEW/MANY REACTIONS ON LEFT SIDE", "line 7"},
      {"> A : 1 ; #\n", "", "TOO FEW/MANY REACTIONS ON LEFT SIDE", "line 7"},
      {"A > B + C + D + E + F + G : 1 ; #\n", "", "TOO FEW/MANY REACTIONS ON RIGHT SIDE", "line 7"},
      {"A > B 0.5 ; #\n", "", "COULDN'T FIND LINE SEPARATORS", "line 7"},
      {"A > B : 0.5 ; #\n\n", "", "COULDN'T FIND LINE SEPARATORS", "line 8"},
      {many, "", "NUMSPECS (NUMBER OF SPECIES IN SURFACE.DAT) > INUMSPECDIMA =   20", "line 27"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    write_file("surf.dat", surf_dat("", "A#\n", c.mesh));
    const std::string out = output_of_stop([] { read_surf_input(); });
    EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    EXPECT_NE(out.find("surf.dat, " + c.line), std::string::npos) << out;
  }
  const struct {
    std::string text, expected;
  } mesh_cases[] = {
      {surf_dat("", "#A\n", "A > : 1 ; #\n"), "NO ENDLINE MARKER FOUND ON FIRST LINE OF SURFACE MESH"},
      {surf_dat("", "Aa#\n", "A > : 1 ; #\n"),
       "AT I =    2 J =    1 THE CHARACTER: 'a' WAS FOUND\nAND COULD NOT BE FOUND IN THE LIST OF ACCEPTABLE CHARACTERS"},
      {surf_dat("", std::string(IXDIMA + 1, 'A') + "#\n", "A > : 1 ; #\n"),
       "ISXMAX (X DIMENSION OF MESH) =    51 > IXDIMA =    50"},
      {surf_dat("", "0123456789A#\n", "A > : 1 ; #\n"),
       "ISMATS (NUMBER OF MATERIALS IN SURFACE.DAT) =    11 > ISMATERIALDIMA =    10"},
      {"t\n &DATAIN_SURF /\n$START_MESH\nA#\n$END_MESH\n", "COULD NOT FIND $START_CHEM"},
  };
  for (const auto& c : mesh_cases) {
    SCOPED_TRACE(c.expected);
    write_file("surf.dat", c.text);
    const std::string out = output_of_stop([] { read_surf_input(); });
    EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    EXPECT_NE(out.find("surf.dat, line"), std::string::npos) << out;
  }
  std::string rows;
  for (int r = 1; r <= IYDIMA + 1; ++r) rows += "A#\n";
  write_file("surf.dat", surf_dat("", rows, "A > : 1 ; #\n"));
  EXPECT_NE(output_of_stop([] { read_surf_input(); }).find("ISYMAX (Y DIMENSION OF MESH) =    51 > IYDIMA =    50"),
            std::string::npos);
  std::string reactions;
  for (int r = 1; r <= ISRNUMDIMA + 1; ++r) reactions += "A > : 0.1 ; #\n";
  write_file("surf.dat", surf_dat("", "A#\n", reactions));
  EXPECT_NE(output_of_stop([] { read_surf_input(); })
                .find("ISRNUM (NUMBER OF REACTIONS IN SURFACE.DAT) > ISRNUMDIMA =   40"),
            std::string::npos);
}

TEST_F(SurfReader, RuntimeErrorsNameFileLineOrKey) {
  const struct {
    std::string text, expected;
  } cases[] = {
      {surf_dat("", "A#\n", "A > B : x ; #\n"), "surf.dat, line 7: cannot read the reaction probability"},
      {surf_dat("", "A#\n", "A > B :  ; #\n"), "surf.dat, line 7: the reaction probability is missing"},
      {surf_dat("", "A#\n", "A > B : -0.5 ; #\n"), "surf.dat, line 7: the reaction probability -0.5 is negative"},
      {surf_dat("", "A#\n", "A + (2 B > C : 1 ; #\n"), "surf.dat, line 7: the coefficient opened at column 5"},
      {surf_dat("", "A#\n", "A > B : 1 ; #\n", "A A             0.x\n"), "surf.dat, line 10, columns 17-26"},
      {"t\n$START_MESH\nA#\n$END_MESH\n$START_CHEM\nA > : 1 ; #\n$END_CHEM\n", "&DATAIN_SURF is missing"},
      {"t\n &DATAIN_SURF /\n$START_MESH\nA#\n", "ends before its line \"$END_MESH\""},
      {"t\n &DATAIN_SURF /\n$START_MESH\nA#\n$END_MESH\n$START_CHEM\nA > : 1 ; #\n", "\"$END_CHEM\""},
      {surf_dat("ISZMAX = 0", "A#\n", "A > : 1 ; #\n"), "&DATAIN_SURF: ISZMAX = 0 must be at least 1"},
      {surf_dat("DISTX = -0.1", "A#\n", "A > : 1 ; #\n"), "DISTX = -1.000E-01 must be positive"},
      {surf_dat("NPART = 1.5", "A#\n", "A > : 1 ; #\n"), "NPART"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    write_file("surf.dat", c.text);
    try {
      read_surf_input();
      ADD_FAILURE() << "no error";
    } catch (const InputError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
    close_all_units();
  }
  std::filesystem::remove("surf.dat");
  EXPECT_THROW(read_surf_input(), IoError);
}

}  // namespace
}  // namespace duvo::test
