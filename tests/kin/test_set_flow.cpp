// Gas feed and pump points: the pump points of the ion pumping option and
// their limit, the feed and pumping fluxes on the boundary faces (the pumped
// flow equals the fed flow when no pumping rate is given), the feed of each
// flow region and a nozzle with no plasma beside it; the inlet and outlet
// faces of a chamber meshed with a nozzle and a pump port, as the gas-flow
// integration keeps them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cf/neutral_transport.h"
#include "chem/heavy_species.h"
#include "kin/kinetics.h"

#include "kin/kinetics_setup.h"
#include "kin_fixture.h"
#include "workcf.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workjexr1.h"

namespace duvo {
namespace {

class Flow : public ::testing::Test {
 protected:
  void TearDown() override { zero_state_blocks(); }
  test::ScratchDir dir_;
};

// Two pump rows between plasma rows give 2 x 140 pump points; a pump cell in
// the top corner with plasma below it gives one more.
TEST_F(Flow, IonPumpPointsUpToTheirLimit) {
  for (const bool extra : {false, true}) {
    SCOPED_TRACE(extra ? "281 points" : "280 points");
    const std::string plasma(70, '.'), pump(70, 'P');
    std::string top(70, 'M');
    if (extra) top[0] = 'P';
    test::hand_zone({top, plasma, pump, plasma, pump, plasma}, "MP");
    workjexi4.IFLOW = 3;
    workjexi2.IPUMPFLOW_ION = 1;
    workjexc3.COUTLET(1) = "P";
    int error = 0;
    const test::StepRun r = test::run_step([&] { set_flow(1, error); });
    ASSERT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(workkini1.NPUMPMAT, 1);
    EXPECT_EQ(workkini2.NPUMPPTS, extra ? 281 : 280);
    EXPECT_EQ(error, extra ? 1 : 0);
    const std::vector<std::string> block{"",
                                         "  ***** ERROR *****",
                                         "  For IPUMPFLOW_ION=1, the number of plasma bounding",
                                         "  pump mesh points = 281 > (IMESHRDIM+IMESHZDIM)*2 = 280.",
                                         ""};
    EXPECT_EQ(test::has_block(r.report, block), extra) << r.report;
    EXPECT_EQ(test::has_block(r.terminal, block), extra) << r.terminal;
    // The first pump point: the cell below the top plasma row, its plasma above.
    EXPECT_EQ(workkini2.IPUMPPT(1, 1), 1);
    EXPECT_EQ(workkini2.IPUMPPT(2, 1), 2);
    EXPECT_EQ(workkini2.IPUMPNB(2, 1), 3);
    EXPECT_EQ(workcfloop.IPUMPCELL(1, 2), 0);
    EXPECT_EQ(workcfloop.IPUMPCELL(1, 1), 1);
  }
}

// A nozzle N on the right wall and a pump port P on the floor, with their
// boundary path points and face areas: argon fed at 100 sccm leaves through
// the port at the same rate.
class FlowChamber : public Flow {
 protected:
  void SetUp() override { chamber({"MMMMM", "....N", "....N", "....M", "PPPPM"}); }
  static void chamber(const std::vector<std::string>& map) {
    test::hand_zone(map, "MNP");
    workjexi4.ISNUM = 1;
    workjexc1.SPNAME(1) = "AR";
    workjexc1.CSPEC_NAM(1) = "AR";
    workjexr2.XFLOW_NAM(1, 1) = 1.0f;
    workjexc3.CFLOW(1, 1) = "N";
    workjexr6.SPMASS(1) = 39.95f;
    workjexr5.SCCM(1) = 100.0f;
    workjexc3.COUTLET(1) = "P";
    workjexi4.IFLOW = 3;
    workjexi2.ISYMFAC = 1;
    workkin2.DENGASREG(1) = 3.0e14f;
    // Nozzle: plasma at (4, j), the wall at (5, j) (family 2); port: the
    // wall at (i, 1), plasma at (i, 2) (family 3).
    path(2, 2, {{4, 3}, {4, 4}});
    path(3, 3, {{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    for (int j = 1; j <= 5; ++j)
      for (int i = 1; i <= 5; ++i) {
        workjexr2.AREARP(i, j) = 2.0f;
        workjexr2.AREAZ(i, j) = 3.0f;
      }
  }
  static void path(int m, int p, const std::vector<std::pair<int, int>>& points) {
    workjexi3.IPATHLOCS(m, p) = static_cast<int>(points.size());
    for (std::size_t l = 0; l < points.size(); ++l) {
      workjexi3.IPFLUX(static_cast<int>(l) + 1, 1, m, p) = points[l].first;
      workjexi3.IPFLUX(static_cast<int>(l) + 1, 2, m, p) = points[l].second;
    }
  }
};

TEST_F(FlowChamber, PumpedFlowEqualsFedFlow) {
  for (const int multiplicity : {1, 2}) {
    SCOPED_TRACE(multiplicity);
    SetUp();
    workjexi2.ISYMFAC = multiplicity;
    int error = 0;
    const test::StepRun r = test::run_step([&] { set_flow(1, error); });
    ASSERT_EQ(r.status, 0) << r.error;
    const double fed_sccm = 100.0 / multiplicity;
    EXPECT_FLOAT_EQ(workkin1.SCCMTOT, static_cast<float>(fed_sccm));
    EXPECT_EQ(workkini1.INLETMAT(2), 1);
    EXPECT_EQ(workkini1.ISPUMP(3), 1);
    EXPECT_EQ(workkini1.IFLOWSPEC(1), 1);
    double fed = 0.0, pumped = 0.0;
    for (int j = 1; j <= 5; ++j)
      for (int i = 1; i <= 5; ++i) {
        fed += workkin2.INFLUXR(i, j, 1) * 2.0;
        pumped += workkin2.PUMPFLUXZ(i, j) * static_cast<double>(workkin2.PUMPAREAZ(i, j));
      }
    // Into the plasma from the right wall (-r), out through the floor (-z).
    EXPECT_NEAR(fed / (-4.07e17 * fed_sccm), 1.0, 1e-6);
    EXPECT_NEAR(pumped / (-4.07e17 * fed_sccm), 1.0, 1e-6);
    EXPECT_NEAR(workkin1.FLUXIN(1), 4.07e17 * fed_sccm / 4.0, 1e-6 * workkin1.FLUXIN(1));
    // The feed of the flow region: mass (amu) times particles per second.
    EXPECT_NEAR(workkind1.REGFLOW(1), 39.95 * 4.07e17 * fed_sccm, 1e-5 * workkind1.REGFLOW(1));
    EXPECT_EQ(workkini1.INOZREG(1), 1);
    EXPECT_EQ(error, 0);
  }
}

// A nozzle whose material has no plasma beside it feeds no flow region: it
// is reported, and no region entry 0 is touched.
TEST_F(FlowChamber, NozzleWithoutPlasmaBesideItFeedsNoRegion) {
  chamber({"MMMMN", "....M", "....M", "....M", "PPPPM"});
  int error = 0;
  const test::StepRun r = test::run_step([&] { set_flow(1, error); });
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(workkini1.INOZREG(1), 0);
  EXPECT_EQ(workkind1.REGFLOW(1), 0.0);
  EXPECT_TRUE(test::has_block(r.report, {"", "     ****WARNING****",
                                         "     Nozzle 1 has no plasma cell beside its material; its feed",
                                         "     is not assigned to any flow region.", ""}))
      << r.report;
}

// Neutrals pumped at a port come back from it as themselves, never stuck.
TEST_F(FlowChamber, PumpedNeutralsReturnAsThemselves) {
  workjexi5.NRETURN(1, 3) = 2;
  workjexi4.IRETURN(1, 3, 1) = 7;
  workjexi4.IRETURN(1, 3, 2) = 8;
  workjexr6.STICK(1, 3) = 0.4f;
  int error = 0;
  ASSERT_EQ(test::run_step([&] { set_flow(1, error); }).status, 0);
  EXPECT_EQ(workjexi4.IRETURN(1, 3, 1), 1);
  EXPECT_EQ(workjexi4.IRETURN(1, 3, 2), 1);
  EXPECT_EQ(workjexr6.STICK(1, 3), 0.0f);
}

// The small chamber with a nozzle N at the side wall and a pump port P in
// the floor, argon fed through the nozzle and the port held at a pressure
// below the chamber's (the pressure-controlled outlet of the gas-flow
// integration), set up from its deck and mesh file.
class FlowFaces : public Flow {
 protected:
  static test::MeshSpec nozzle_and_port() {
    test::MeshSpec s = test::small_chamber();
    s.rows = {"ZZZZZZZZZ", "DDDDDDDDZ", ".......NZ", ".......NZ", "........Z", "WWWW....Z", "SSSSSSPPZ", "ZZZZZZZZZ"};
    return s;
  }
  static test::Deck deck() {
    test::Deck d = test::kinetics_deck();
    d.species = {test::species_record("AR", "1.0", {{"1.0", "N"}}), test::species_record("AR^", "1.0E-6"),
                 test::species_record("E", "1.0E-6"), "*"};
    d.groups["DATAIN_MODELS"] = "IFLOW = 4, NMOM = 1";
    d.groups["DATAIN_MATERIAL"] =
        "IMETALS = 2, CMETAL = 'Z', 'S', COUTLET = 'P', SCCM = 20.0, IPRESSTYPE = 4, PRESOUT = 0.002";
    return d;
  }
  void SetUp() override {
    test::write_mesh(test::make_mesh(nozzle_and_port()));
    test::write_file("jex.nam", deck().text());
    test::write_file("jex.dat", test::argon_mechanism());
    test::start_up(deck(), false);
    if (HasFatalFailure()) return;
    const test::StepRun r = test::run_step([] { valint(workjexr1.DENS); });
    ASSERT_EQ(r.status, 0) << r.error << r.report;
  }
  // The code letter of the material at node (i, j), '.' for plasma.
  static char code(int i, int j) {
    if (workjexi3.IMESH(i, j) == 0) return '.';
    for (int m = 1; m <= workjexi3.IMATS; ++m)
      if (workjexi3.IMATSA(m) == workjexi3.IMESH(i, j)) return workjexc3.CMATSA(m).str()[0];
    return '?';
  }
  // Whether the face between the nodes a and b has gas on one side and the
  // nozzle or the pump port on the other.
  static bool port_face(char a, char b) {
    const auto port = [](char c) { return c == 'N' || c == 'P'; };
    return (a == '.' && port(b)) || (b == '.' && port(a));
  }
};

// The set-up marks as flow faces exactly the faces between the gas and the
// nozzle or the pump port of the mesh; the gas-flow integration then keeps
// the gas leaving through the port's faces (toward the lower pressure)
// while every other wall face carries nothing.
TEST_F(FlowFaces, InletAndOutletFacesAreTheFacesOfTheNozzleAndThePort) {
  if (HasFatalFailure()) return;
  const int nr = workjexi1.IRBINS, nz = workjexi1.IZBINS;
  int radial = 0, axial = 0;
  for (int j = 1; j <= nz - 1; ++j)
    for (int i = 1; i <= nr - 1; ++i) {
      const bool r = port_face(code(i, j), code(i + 1, j)), z = port_face(code(i, j), code(i, j + 1));
      EXPECT_EQ(workkin2.FLOWFACER(i, j) != 0.0f, r) << i << "," << j << " " << code(i, j) << code(i + 1, j);
      EXPECT_EQ(workkin2.FLOWFACEZ(i, j) != 0.0f, z) << i << "," << j << " " << code(i, j) << code(i, j + 1);
      radial += r;
      axial += z;
    }
  EXPECT_GT(radial, 0) << "the nozzle's faces";
  EXPECT_GT(axial, 0) << "the port's faces";

  workjexi2.ITER = 2;
  coeffs();
  neutrflow();
  const auto& fr = workfluidcircuit.FLUXR;
  const auto& fz = workfluidcircuit.FLUXZ;
  double pumped = 0.0;
  for (int j = 1; j <= nz - 1; ++j)
    for (int i = 1; i <= nr - 1; ++i) {
      const char c = code(i, j), up = code(i, j + 1), right = code(i + 1, j);
      if (c == 'P' && up == '.') {
        EXPECT_LT(fz(i, j, 1), 0.0) << "gas leaves downward through " << i << "," << j;
        pumped -= fz(i, j, 1);
      } else if (port_face(c, up)) {
      } else if ((c == '.') != (up == '.')) {
        EXPECT_EQ(fz(i, j, 1), 0.0) << "wall face " << i << "," << j;
      }
      if (!port_face(c, right) && (c == '.') != (right == '.')) {
        EXPECT_EQ(fr(i, j, 1), 0.0) << i << "," << j;
      }
    }
  EXPECT_GT(pumped, 0.0);
}

}  // namespace
}  // namespace duvo
