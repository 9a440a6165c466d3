// Photons reaching the walls: the photon fluxes onto the surface points of
// the surface kinetics, onto the statistics material of the plasma-chemistry
// Monte Carlo, and the photo-electron flux as its consumers read it. Every
// escaped photon lands on exactly one wall face: the fluxes over the faces
// add up to the escaped flux, and a chamber symmetric about its mid-plane
// gets mirror-image fluxes.
#include <gtest/gtest.h>

#include <cstdio>

#include "cf/fluid_loop.h"
#include "cf/potential.h"
#include "potential_arrays.h"
#include "rad_fixture.h"
#include "radiation/radiation.h"
#include "workjexfields.h"
#include "workkin.h"
#include "workpcmc.h"
#include "workrad.h"
#include "workservices.h"
#include "worksf.h"
#include "workjexr1.h"

namespace duvo {
namespace {

class WallFluxes : public CylinderFixture {
 protected:
  static constexpr const char* kPhoton = "HVAR";

  // The line at k0R 3 in a short cylinder (the rows 1 mm high: 2 cm of gas
  // for a radius of 1 cm, so that the end walls get a good share of the
  // photons), its photon species kPhoton; the upper level uniform on the
  // mesh points inside the gas (the points on its boundary hold none).
  void build_line() {
    build(3.0, 150, 150);
    workjexc8.CHVTRANS(1) = kPhoton;
    const double DR = kRadius / kRadialCells, DZ = 0.1;
    workjexr2.DZ = static_cast<float>(DZ);
    workjexr4.HEIGHT = static_cast<float>((kRows + 2) * DZ);
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) {
        const bool inside = i <= kRadialCells && j >= 3 && j <= kRows + 1;
        workjexr1.DENS(i, j, 2) = inside ? 1e10f : 0.0f;
        workjexr2.VOLC(i, j) =
            static_cast<float>(i == 1 ? M_PI * 0.25 * DR * DR * DZ : 2.0 * M_PI * (i - 1) * DR * DR * DZ);
      }
  }

  // Surface points on every wall cell next to the gas (the side column,
  // the bottom and top rows, and the two corners), in that order.
  static void wall_surface_path() {
    Worksfi1& sf = worksfi1;
    int n = 0;
    const auto add = [&](int i, int j) {
      ++n;
      sf.IPATH_R(n) = i;
      sf.IPATH_Z(n) = j;
    };
    const int side = kRadialCells + 1, top = kRows + 2;
    for (int j = 2; j < top; ++j) add(side, j);
    for (int i = 1; i < side; ++i) add(i, 1);
    for (int i = 1; i < side; ++i) add(i, top);
    add(side, 1);
    add(side, top);
    sf.NPATH_SF = n;
    sf.NPHOTON_SF = 1;
    worksfc1.PHOTSPEC_SF(1) = kPhoton;
    workjexi10.IRADTRANS_ACTIVE = 1;
  }

  // The escaped photon flux of the call: ARAD times the escaped weights.
  static double escaped_flux() {
    double w = 0.0;
    for (int v = 1; v <= workjexi10.IVPNTS; ++v) w += workrad.SPECTALLY(v, 1, 1);
    return static_cast<double>(workrad.ARAD(1)) * w;
  }
  // The escaped flux that landed in the two corner cells (the last two
  // surface points), which have no gas neighbour: it makes no
  // photo-electrons and gives no face to a Monte Carlo tally.
  static double corner_flux() {
    const int n = worksfi1.NPATH_SF;
    return worksfd1.PHOTFLUX_SF(n - 1, 1) + worksfd1.PHOTFLUX_SF(n, 1);
  }
};

// The surface points: all escaped flux lands on them, the bottom as much as
// the top, the lower half of the side wall as much as the upper half.
TEST_F(WallFluxes, SurfacePointsReceiveEveryEscapedPhotonSymmetrically) {
  build_line();
  wall_surface_path();
  radiation_trapping(workjexr1.DENS);
  const Worksfi1& sf = worksfi1;
  const auto& F = worksfd1.PHOTFLUX_SF;
  double total = 0.0, bottom = 0.0, top = 0.0, lower_side = 0.0, upper_side = 0.0;
  const int side = kRadialCells + 1, last = kRows + 2;
  for (int p = 1; p <= sf.NPATH_SF; ++p) {
    const double f = F(p, 1);
    total += f;
    const int i = sf.IPATH_R(p), j = sf.IPATH_Z(p);
    if (i < side && j == 1) bottom += f;
    if (i < side && j == last) top += f;
    if (i == side && j > 1 && j < last) (2 * j < last + 1 ? lower_side : upper_side) += f;
  }
  const double escaped = escaped_flux();
  std::printf("escaped %.4e; surface points %.4e: side %.4e + %.4e, bottom %.4e, top %.4e\n", escaped, total,
              lower_side, upper_side, bottom, top);
  EXPECT_EQ(sf.NPHOTAVG_SF, 1);
  EXPECT_NEAR(total, escaped, 1e-5 * escaped) << "every escaped photon on one surface point";
  // Each end takes some 15 % of the flux, each half of the side some 35 %;
  // over seeds they scatter by a few per cent.
  EXPECT_NEAR(bottom / top, 1.0, 0.1);
  EXPECT_NEAR(lower_side / upper_side, 1.0, 0.1);
}

// A photon species that is a Monte Carlo species (linked to the transition
// by the fluid module's end of call, PCMCMAP = NSPEC + 1) gets every escaped
// photon on the statistics material of the wall, on the last iteration:
// the tally times the material's area is the escaped flux. With no
// statistics material nothing is tallied (the call still clears the
// species' tally of the earlier call).
TEST_F(WallFluxes, StatisticsMaterialTalliesEveryEscapedPhoton) {
  for (const int materials : {1, 0}) {
    SCOPED_TRACE(materials);
    reset_all_state();
    build_line();
    wall_surface_path();
    Workjexi2& i2 = workjexi2;
    i2.IPCMC = 1;
    i2.IPCMCSPEC = 1;
    workjexc1.CPCMCSPEC(1) = kPhoton;
    workpcmci1.PCMCMAP(1) = workjexi4.ISNUM + 1;
    workpcmc.NPCMC_CALLS = 1;
    i2.IMATSTATS = materials;
    workjexi3.IMATS = 1;
    workjexi3.IMATSA(1) = 3;  // the walls' material value
    workpcmci1.ISTATMAT(1) = 1;
    workservicesp1.IAREASDONE = 1;
    workservicesp1.AREASTAT(1) = 250.0f;
    i2.IEBINSPCMC = 10;
    i2.ITHBINSPCMC = 50;
    workpcmc.DE_NEUT = 1.0f;
    workpcmc.DTH_NEUT = 0.032f;  // 50 bins cover a right angle
    workpcmc.DIST(1, 1, 1, 1, 1) = 7.0f;  // a leftover of an earlier call
    radiation_trapping(workjexr1.DENS);
    EXPECT_EQ(workrad.IRAD_PCMC(1), 1);
    EXPECT_EQ(workrad.IPCMC_RAD(1), 1);
    double tally = 0.0;
    for (int side = 1; side <= 2; ++side)
      for (int a = 1; a <= 50; ++a)
        for (int e = 1; e <= 10; ++e) tally += workpcmc.DIST(e, a, side, 1, 1);
    const double escaped = escaped_flux() - corner_flux();
    if (materials == 1)
      EXPECT_NEAR(tally * 250.0, escaped, 1e-5 * escaped);
    else
      EXPECT_EQ(tally, 0.0) << "no statistics material: nothing tallied";
  }
}

// The photo-electron flux next to the wall as its two readers take it: the
// surface charging (the charge a time step deposits on the wall cells is
// e/eps0 dt times the yield times the photon flux per face area) and the
// electrode currents of a run without rf bias (e times the yield times the
// photon flux through the faces), each divided by the number of averaged
// iterations. Two averaged calls hold both calls' tallies and the readers
// take their mean.
TEST_F(WallFluxes, PhotoElectronFluxReachesTheSurfaceChargingAndTheElectrodeCurrents) {
  for (const int calls : {1, 2}) {
    SCOPED_TRACE(calls);
    reset_all_state();
    build_line();
    wall_surface_path();
    Workjexi2& i2 = workjexi2;
    i2.IPHOTO_GAMMA = 1;
    i2.ITERATIONS = 5;
    workjexi10.IRAD_AVE = 2;
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) {
        workkin2.GAMSECP(i, j) = 0.2f;
        workjexr2.AREARM(i, j) = workjexr2.AREARP(i, j) = workjexr2.AREAZ(i, j) = 4.0f;
      }
    for (int c = 0; c < calls; ++c) {
      i2.ITER = 2 + c;
      radiation_trapping(workjexr1.DENS);
    }
    EXPECT_EQ(workradwall.NRADAVE, calls);
    // The surface charging over every wall cell next to the gas.
    Workkini1& k1 = workkini1;
    int n = 0;
    const int side = kRadialCells + 1, top = kRows + 2;
    const auto add = [&](int i, int j) {
      ++n;
      k1.IDIELPTS(1, n) = i;
      k1.IDIELPTS(2, n) = j;
    };
    for (int j = 1; j <= top; ++j) add(side, j);
    for (int i = 1; i < side; ++i) add(i, 1), add(i, top);
    k1.NDIELPTS = n;
    i2.ISECONDARY = 1;
    workjexi10.IRADTRANS_ON = 1;
    workkind3.DTSTEP = 1e-9;
    static PotentialArray<double> charge;
    charge.fill(0.0);
    surface_charging(charge, 1.0, nullptr);
    double deposited = 0.0;
    for (int p = 1; p <= n; ++p) deposited += charge(k1.IDIELPTS(1, p), k1.IDIELPTS(2, p));
    const double escaped = escaped_flux() - corner_flux();  // summed over the calls
    const double expected = E_OVER_EPS0 * 1e-9 * 0.2 * escaped / 4.0 / calls;
    EXPECT_GT(escaped, 0.0);
    EXPECT_NEAR(deposited, expected, 1e-5 * expected);

    // The electrode currents: the walls one material, its faces those of the
    // side wall (plasma toward -r), the bottom (plasma toward +z) and the top
    // (plasma toward -z); nothing else carries a current.
    workjexi3.IMATS = 1;
    const auto face = [](int side, int i, int j) {
      const int m = ++workkini1.NBIASLOCS(side, 1);
      workkini1.IBIASLOCS(1, m, side, 1) = i;
      workkini1.IBIASLOCS(2, m, side, 1) = j;
    };
    for (int j = 2; j < top; ++j) face(1, side - 1, j);
    for (int i = 1; i < side; ++i) face(4, i, 1), face(3, i, top - 1);
    prfgendc();
    const double current = static_cast<double>(1.6e-19f) * 0.2 * escaped / calls;
    EXPECT_NEAR(workkind3.IMAT(1), current, 1e-5 * current);
  }
}

}  // namespace
}  // namespace duvo
