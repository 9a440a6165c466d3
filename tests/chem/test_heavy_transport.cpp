// Heavy-species transport coefficients: ion mobilities of gas mixtures,
// neutral diffusion coefficients, the node coefficients of coeffs, the
// species pressures and the global mole fractions, checked against kinetic
// theory and published values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chem/heavy_species.h"
#include "cf/temperature_step.h"
#include "chem/heavy_transport.h"
#include "kin_fixture.h"
#include "potential_arrays.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "worktarsel.h"
#include "workservices.h"

namespace duvo {
// Named, not anonymous: the suite compiles its files in batches.
namespace heavy_transport_cases {

// Physical constants (CODATA 2018) for the independent references.
constexpr double kBoltzmann = 1.380649e-16;  // erg/K
constexpr double kCharge = 1.602176634e-19;  // C
constexpr double kAmu = 1.66053907e-24;      // g

struct Species {
  std::string name;
  int charge;
  float mass;
};

class HeavyTransport : public ::testing::Test {
 protected:
  void SetUp() override {
    test::hand_zone({"...", "..."}, "M");
    vavuzeror_reset();
    workkin1.DRUNIF = 1.0f;
    workkin1.DZUNIF = 1.0f;
    workjexr2.TGAS(1) = 300.0f;
    workjexr2.TION(1) = 1.0f;
    workjexr2.TT0 = 1.0e10f;
    workjexi2.ITER = 1;
    workkin2.VOL1(1) = 6.0f;
  }
  void TearDown() override {
    zero_state_blocks();
    vavuzeror_reset();
  }
  // The species list; `density` of each species at every node and as the
  // region's mean density.
  static void species(const std::vector<Species>& list, const std::vector<float>& density) {
    workservicesi1.IESPEC = 0;
    workjexi4.ISNUM = static_cast<int>(list.size());
    for (std::size_t s = 0; s < list.size(); ++s) {
      const int k = static_cast<int>(s) + 1;
      workjexc1.SPNAME(k) = list[s].name;
      workjexi1.ICHARGE(k) = list[s].charge;
      workjexr6.SPMASS(k) = list[s].mass;
      if (list[s].name == "E") workservicesi1.IESPEC = k;
      workchemr1.REGDEN(1, k) = density[s];
      for (int j = 0; j <= workjexi1.IZBINS + 1; ++j)
        for (int i = 0; i <= workjexi1.IRBINS + 1; ++i) {
          workchemd3.DEN(i, j, k) = density[s];
          workcfgas.TSPEC(i, j, k) = 300.0;
        }
    }
  }
  static test::StepRun ion_mobility(const std::string& ion, float& diff, int region = 1, int iprint = 1) {
    return test::run_step([&] { xmobisub(SpeciesName(ion), diff, region, iprint); });
  }
  test::ScratchDir dir_;
};

// The generic estimate K = e / (m nu), nu = N sigma g: the stated point, and
// its scaling with density, cross section and field heating.
TEST_F(HeavyTransport, GenericMobility) {
  EXPECT_NEAR(genmob(40.0f, 40.0f, 0.0f, 100.0f, 300.0f, 2.688e19f), 1.586f, 0.001f);
  // Inverse in density (away from the 1e5 floor) and in cross section.
  EXPECT_NEAR(genmob(40, 40, 0, 100, 300, 2.688e17f) / genmob(40, 40, 0, 100, 300, 2.688e19f), 100.0f, 1e-3f);
  EXPECT_NEAR(genmob(40, 40, 0, 50, 300, 2.688e19f) / genmob(40, 40, 0, 100, 300, 2.688e19f), 2.0f, 1e-5f);
  // Field heating lowers the mobility: at E/N where the field term equals
  // the thermal one, K falls by sqrt(2).
  const float thermal = 21040.0f * 300.0f / 20.0f;
  const float en = thermal * 100.0f * 40.0f / 9.581e6f * 1e-17f;
  EXPECT_NEAR(genmob(40, 40, 0, 100, 300, 2.688e19f) / genmob(40, 40, en, 100, 300, 2.688e19f), std::sqrt(2.0f),
              1e-4f);
  // Finite at zero density.
  EXPECT_TRUE(std::isfinite(genmob(40, 40, 0, 100, 300, 0.0f)));
}

// Mixture mobilities and the Einstein relation D = K k T / (|z| e).
TEST_F(HeavyTransport, MixtureMobilityAndEinsteinRelation) {
  struct Case {
    const char* what;
    std::vector<Species> list;
    std::vector<float> density;
    const char* ion;
    float mobility, diffusion;  // 0: not checked
  };
  const std::vector<Case> cases = {
      {"AR^ in AR (table K0 1.53)", {{"AR^", 1, 39.95f}, {"AR", 0, 39.95f}, {"E", -1, 5.45e-4f}},
       {1e10f, 3.22e15f, 1e10f}, "AR^", 1.2772e4f, 330.5f},
      {"AR^ in AR+HE (Blanc's law over K0 1.53 and 20.3)",
       {{"AR^", 1, 39.95f}, {"AR", 0, 39.95f}, {"HE", 0, 4.0f}},
       {1e10f, 1.344e19f, 1.344e19f}, "AR^", 2.846f, 0.0f},
      {"AR^^ in AR: half the diffusion of a singly charged ion", {{"AR^^", 2, 39.95f}, {"AR", 0, 39.95f}},
       {1e10f, 3.22e15f}, "AR^^", 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    species(c.list, c.density);
    float diff = 0.0f;
    const test::StepRun r = ion_mobility(c.ion, diff);
    ASSERT_EQ(r.status, 0) << r.error;
    const float K = workchemr1.REGK(1, 1);
    if (c.mobility > 0.0f) {
      EXPECT_NEAR(K, c.mobility, 5e-4f * c.mobility);
    }
    if (c.diffusion > 0.0f) {
      EXPECT_NEAR(diff, c.diffusion, 0.1f);
    }
    const int z = std::abs(workjexi1.ICHARGE(1));
    const double einstein = K * kBoltzmann * 1e-7 * 300.0 / (z * kCharge);
    EXPECT_NEAR(diff, einstein, 2e-3 * einstein) << "Einstein relation at the gas temperature";
  }
}

// A table pair's cross section and friction follow from its K0: sigma =
// 1.49e-13 sqrt(mu) / m / K0, and the friction is mu nu / N with nu = e /
// (m K) the ion's momentum-loss frequency (at 300 K; the code's rounded
// constants agree within 1 %).
TEST_F(HeavyTransport, PairDataFollowTheReducedMobility) {
  species({{"AR^", 1, 39.95f}, {"AR", 0, 39.95f}}, {1e10f, 3.22e15f});
  float diff = 0.0f;
  ASSERT_EQ(ion_mobility("AR^", diff).status, 0);
  const double mi = 39.95, mu = mi / 2.0, K0 = 1.53;
  const double rate = kCharge / (mi * kAmu * 1e-3 * K0 * 1e-4 * 2.688e19);
  EXPECT_NEAR(workchemr1.CFMOM(1, 1, 2), mu * rate, 0.01 * mu * rate);
  EXPECT_EQ(workchemr1.CFMOM(1, 1, 2), workchemr1.CFMOM(1, 2, 1));
  EXPECT_NEAR(workchemr1.SIGPAIR(1, 1, 2), 1.49e-13 * std::sqrt(mu) / mi / K0, 1e-19);
  EXPECT_EQ(workchemr1.SIGPAIR(1, 2, 1), workchemr1.SIGPAIR(1, 1, 2));
  EXPECT_EQ(workchemr1.SIGPAIR(1, 1, 1), 0.0f) << "IMOM = 0: the ion is not its own partner";
}

// Transport data in place of a table, and a transport-data pair that has no
// table, and the generic estimate with its notice (once, first iteration,
// region 1, first call only).
TEST_F(HeavyTransport, TransportDataAndGenericEstimate) {
  species({{"AR^", 1, 39.95f}, {"AR", 0, 39.95f}, {"XX", 0, 40.0f}}, {1e10f, 2.688e19f, 2.688e19f});
  workkini1.NTRPAIR = 1;
  workkinc1.CTRPAIR1(1) = "AR^";
  workkinc1.CTRPAIR2(1) = "AR";
  workkin2.TRPAIRVAL(1, 1) = 2.0f;
  float diff = 0.0f;
  test::StepRun r = ion_mobility("AR^", diff);
  ASSERT_EQ(r.status, 0) << r.error;
  const float generic = genmob(39.95f, 40.0f, 0.0f, 100.0f, 300.0f, 2.688e19f);
  EXPECT_NEAR(workchemr1.REGK(1, 1), 1.0f / (1.0f / 2.0f + 1.0f / generic), 1e-5f) << "the entry replaces 1.53";
  EXPECT_NEAR(workchemr1.SIGPAIR(1, 1, 2), 1.49e-13f * std::sqrt(19.975f) / 39.95f / 2.0f, 1e-19f);
  EXPECT_EQ(workchemr1.SIGPAIR(1, 1, 3), 1e-14f);
  EXPECT_NE(r.report.find(" *** MOBILITY FOR AR^        IN XX         IS GIVEN BY GENMOB ***"), std::string::npos)
      << r.report;
  EXPECT_EQ(r.report.find("IN AR "), std::string::npos) << "AR has an entry: no notice";

  // A pair with an entry and no table adds 1/K' once.
  workkinc1.CTRPAIR2(1) = "XX";
  r = ion_mobility("AR^", diff, 1, 2);
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(workchemr1.REGK(1, 1), 1.0f / (1.0f / 1.53f + 1.0f / 2.0f), 1e-5f);
  EXPECT_EQ(r.report.find("GENMOB"), std::string::npos) << "IPRINT = 2: silent";

  // Later iterations are silent too.
  workkini1.NTRPAIR = 0;
  workjexi2.ITER = 2;
  r = ion_mobility("AR^", diff);
  EXPECT_EQ(r.report.find("GENMOB"), std::string::npos);
}

// An ion without a collision partner is an error naming it, as is an ion
// that is not a species.
TEST_F(HeavyTransport, IonWithoutPartnerIsAnError) {
  species({{"SF5^", 1, 127.0f}, {"E", -1, 5.45e-4f}, {"F^", 1, 19.0f}}, {1e10f, 1e10f, 1e10f});
  float diff = 0.0f;
  test::StepRun r = ion_mobility("SF5^", diff);
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.error.find("SF5^"), std::string::npos) << r.error;
  r = ion_mobility("CL^", diff);
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.error.find("CL^"), std::string::npos) << r.error;
}

// Chapman-Enskog, first approximation for rigid spheres of diameter sigma:
// D = (3/16) sqrt(2 pi k T / mu) / (n pi sigma^2), from the constants.
double hard_sphere_diffusion(double sigma_angstrom, double n, double T, double mu_amu) {
  const double sigma = sigma_angstrom * 1e-8;
  return 3.0 / 16.0 * std::sqrt(2.0 * M_PI * kBoltzmann * T / (mu_amu * kAmu)) / (n * M_PI * sigma * sigma);
}

TEST_F(HeavyTransport, NeutralDiffusionCoefficient) {
  // Self-diffusion of argon at 273.15 K and 1 atm (n = 2.687e19 cm^-3):
  // measured 0.156 cm^2/s (E. B. Winn, Phys. Rev. 80, 1024 (1950)). The
  // rigid-sphere value with the Lennard-Jones diameter (3.542 angstrom)
  // lies within 5 % of it.
  species({{"AR", 0, 39.95f}}, {2.687e19f});
  workjexr2.TGAS(1) = 273.15f;
  ASSERT_EQ(test::run_step([] { difcoeff(1, SpeciesName("AR"), 1); }).status, 0);
  const double reference = hard_sphere_diffusion(3.542, 2.687e19, 273.15, 39.948 / 2.0);
  EXPECT_NEAR(workchemr1.DIFLJ, reference, 3e-3 * reference);
  EXPECT_NEAR(workchemr1.DIFLJ, 0.156, 0.05 * 0.156);
  EXPECT_NEAR(workchemr1.SIGPAIR(1, 1, 1), M_PI * 3.542e-8 * 3.542e-8, 1e-19);

  // He in Ar (Blanc's law over both partners; the He-He term too).
  species({{"HE", 0, 4.0f}, {"AR", 0, 39.95f}}, {1.0e19f, 2.0e19f});
  workjexr2.TGAS(1) = 300.0f;
  ASSERT_EQ(test::run_step([] { difcoeff(1, SpeciesName("HE"), 1); }).status, 0);
  const double dhe = hard_sphere_diffusion(2.58, 1.0e19, 300.0, 2.0);
  const double dheAr = hard_sphere_diffusion(0.5 * (2.58 + 3.542), 2.0e19, 300.0, 4.0 * 39.95 / 43.95);
  EXPECT_NEAR(workchemr1.DIFLJ, 1.0 / (1.0 / dhe + 1.0 / dheAr), 3e-3 / (1.0 / dhe + 1.0 / dheAr));
  EXPECT_EQ(workchemr1.SIGPAIR(1, 1, 2), workchemr1.SIGPAIR(1, 2, 1));

  // A species the table does not know stops the run (status 1), the
  // message on standard output.
  species({{"QQ", 0, 10.0f}}, {1e15f});
  const test::StepRun r = test::run_step([] { difcoeff(1, SpeciesName("QQ"), 1); });
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.terminal.find("     COULD NOT FIND QQ         IN VAVUZEROR"), std::string::npos) << r.terminal;
}

// coeffs over a small zone: neutral coefficients capped by the free-flight
// limit, ion coefficients from the mixture mobility, edge copies and the
// gas temperature.
TEST_F(HeavyTransport, NodeCoefficients) {
  species({{"AR^", 1, 39.95f}, {"AR", 0, 39.95f}, {"E", -1, 5.45e-4f}}, {1e10f, 3.22e15f, 1e10f});
  for (int j = 0; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) workkind3.TCELLMAT(i, j) = 320.0;
  workchemd3.DEN(2, 1, 2) = 0.0;  // a node without gas keeps a floor of 250 K
  ASSERT_EQ(test::run_step(coeffs).status, 0);
  const auto& g = workchemr1;
  // Region density: the volume average (one node of six lacks the gas).
  EXPECT_NEAR(workchemr1.REGDEN(1, 2), 3.22e15f * 5.0f / 6.0f, 1e9f);
  const float N = 3.22e15f * 5.0f / 6.0f;
  const float K = 1.53f * 2.688e19f / N;
  EXPECT_NEAR(g.XMOBR(1, 1, 1), K, 1e-3f * K);
  EXPECT_EQ(g.XMOBZ(2, 2, 1), g.XMOBR(2, 2, 1));
  EXPECT_NEAR(g.DIFR(1, 1, 1), 8.617e-5f * 300.0f * K, 2e-3f * 8.617e-5f * 300.0f * K);
  EXPECT_EQ(workchemr1.XMOBZN(3, 2, 1), g.XMOBZ(3, 2, 1));
  // nu = e / (m K) (the code's rounded e and atomic mass unit: within 1 %).
  const double nu = kCharge / (39.95 * kAmu * 1e-3 * K * 1e-4);
  EXPECT_NEAR(workchemd3.COLFREQ_SP(1, 1, 1), nu, 1e-2 * nu);
  // Neutral: the rigid-sphere Chapman-Enskog coefficient, unless the
  // free-flight limit is smaller, and the collision frequency k T / (m D).
  const double dhs = hard_sphere_diffusion(3.542, N + 1.0 / 6.0, 300.0, 39.95 / 2.0);
  const double limit = 2.0 * 7250.0 * std::sqrt(300.0 / 39.95);
  const double D = std::min(dhs, limit);
  EXPECT_NEAR(g.DIFR(2, 2, 2), D, 3e-3 * D);
  EXPECT_NEAR(workchemd3.COLFREQ_SP(2, 2, 2), kBoltzmann * 300.0 / (D * 39.95 * kAmu), 1e-2 * 300.0 * kBoltzmann / (D * 39.95 * kAmu));
  // Edges.
  EXPECT_EQ(g.DIFR(0, 2, 1), g.DIFR(1, 2, 1));
  EXPECT_EQ(g.XMOBZ(2, 0, 1), g.XMOBZ(2, 1, 1));
  // Gas temperature.
  EXPECT_DOUBLE_EQ(workchemd3.TGASN(1, 1), 300.0);
  EXPECT_DOUBLE_EQ(workchemd3.TGASN(2, 1), 250.0);
  EXPECT_DOUBLE_EQ(workchemd3.TGASN(4, 3), 320.0) << "solid rim: the material temperature";
  // The electrons are not touched.
  EXPECT_EQ(g.XMOBR(1, 1, 3), 0.0f);
}

// Magnetised ions: with an axial field the parallel mobility is unchanged and
// the perpendicular one falls by 1 / (1 + (omega_ci / nu)^2), with no cross
// term; an azimuthal field gives the cross (Hall) term omega_ci/nu times the
// perpendicular mobility.
TEST_F(HeavyTransport, MagnetisedIonTransport) {
  species({{"AR^", 1, 39.95f}, {"AR", 0, 39.95f}}, {1e10f, 3.22e13f});
  workjexi2.IBFIELD = 1;
  const float B = 2000.0f;  // gauss
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) {
      worktarselr1.BZS(i, j) = B;
      workchemr1.WCEKIN(i, j) = 17585070.0f * B;
    }
  ASSERT_EQ(test::run_step(coeffs).status, 0);
  const auto& g = workchemr1;
  const double K = workchemr1.REGK(1, 1);
  // Hall parameter omega_ci / nu = (e B / m) / (e / (m K)) = B K (SI units).
  const double h = B * 1e-4 * K * 1e-4;
  ASSERT_GT(h, 0.3);
  EXPECT_NEAR(g.XMOBZ(2, 1, 1), K, 5e-3 * K);
  EXPECT_NEAR(g.XMOBR(2, 1, 1), K / (1.0 + h * h), 5e-3 * K / (1.0 + h * h));
  EXPECT_NEAR(g.XMOBXR(2, 1, 1), 0.0f, 1e-6 * K);

  // Azimuthal field: radial and axial both perpendicular, Hall terms of
  // opposite sign.
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) {
      worktarselr1.BZS(i, j) = 0.0f;
      workjexr2.BT(i, j) = B;
    }
  ASSERT_EQ(test::run_step(coeffs).status, 0);
  const double perp = K / (1.0 + h * h);
  EXPECT_NEAR(g.XMOBR(2, 1, 1), perp, 5e-3 * perp);
  EXPECT_NEAR(g.XMOBXZ(2, 1, 1), h * perp, 5e-3 * h * perp);
  EXPECT_NEAR(g.XMOBXR(2, 1, 1), -h * perp, 5e-3 * h * perp);

  // From IMOM on, the magnetic factors are off.
  workjexi2.IMOM = 1;
  workjexi2.ITER = 1;
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) workjexr2.BT(i, j) = B;
  ASSERT_EQ(test::run_step(coeffs).status, 0);
  EXPECT_NEAR(g.XMOBR(2, 1, 1), workchemr1.REGK(1, 1), 1e-6f * workchemr1.REGK(1, 1));
}

// Pressures as n T (ideal gas, p = n k T): one torr is 133.322 Pa / k =
// 9.656e18 cm^-3 K; the totals; the outlet pressure imposed on the neutrals
// of an outlet.
TEST_F(HeavyTransport, Pressures) {
  EXPECT_NEAR(133.322368 / 1.380649e-23 * 1e-6, 9.654e18, 3e-4 * 9.654e18) << "torr in n T";
  species({{"AR", 0, 39.95f}, {"AR^", 1, 39.95f}, {"E", -1, 5.45e-4f}}, {3.218e16f, 1e11f, 1e11f});
  workcfgas.TSPEC(1, 1, 3) = 0.0;  // no temperature: no pressure, still density
  ASSERT_EQ(test::run_step([] { compute_pressure(1); }).status, 0);
  const auto& d1 = workchemd3;
  EXPECT_DOUBLE_EQ(workkinpres.PSPEC(2, 2, 1), static_cast<double>(3.218e16f) * 300.0);  // 1 torr of argon at 300 K
  EXPECT_NEAR(workkinpres.PSPEC(2, 2, 1) / 9.654e18, 1.0, 1e-3);
  EXPECT_DOUBLE_EQ(workkinpres.DENTOT(1, 1), static_cast<double>(3.218e16f) + 2.0 * static_cast<double>(1e11f));
  EXPECT_FLOAT_EQ(workkinpres.PTOT(1, 1), static_cast<float>(3.218e16f * 300.0 + 1e11f * 300.0));

  // Outlet: material 1 of the zone, its path 3 (wall below, gas above) at
  // node (2, 0); the source node (2, 1) is argon with a trace of ions.
  workjexi4.IFLOW = 4;
  workkini1.NPUMPMAT = 1;
  workkini1.IPUMPMAT(1) = 1;
  workjexr5.PRESOUT(1) = 0.5f;
  workkind3.TEMPMATL(1) = 350.0;
  workjexi3.IPATHLOCS(1, 3) = 1;
  workjexi3.IPFLUX(1, 1, 1, 3) = 2;
  workjexi3.IPFLUX(1, 2, 1, 3) = 0;
  workchemd3.DEN(2, 0, 2) = 7.0;
  ASSERT_EQ(test::run_step([] { compute_pressure(2); }).status, 0);
  EXPECT_DOUBLE_EQ(d1.DEN(2, 0, 1), static_cast<double>(3.218e16f)) << "mode 2: no outlet";
  ASSERT_EQ(test::run_step([] { compute_pressure(1); }).status, 0);
  const double x = static_cast<double>(3.218e16f) / workkinpres.DENTOT(2, 1);
  EXPECT_NEAR(d1.DEN(2, 0, 1), 0.5 * 9.654e18 / 350.0 * x, 1e-6 * d1.DEN(2, 0, 1));
  EXPECT_DOUBLE_EQ(d1.DEN(2, 0, 1), d1.DENPREV(2, 0, 1));
  EXPECT_NEAR(workkinpres.PSPEC(2, 0, 1), 0.5 * 9.654e18 * x, 1e-6 * workkinpres.PSPEC(2, 0, 1));
  EXPECT_EQ(d1.DEN(2, 0, 2), 7.0) << "ions keep their density at an outlet";

  // A source node without gas gives the outlet no neutrals, not NaN.
  for (int k = 1; k <= 3; ++k) workchemd3.DEN(2, 1, k) = 0.0;
  ASSERT_EQ(test::run_step([] { compute_pressure(1); }).status, 0);
  EXPECT_EQ(d1.DEN(2, 0, 1), 0.0);
}

TEST_F(HeavyTransport, GlobalMoleFractions) {
  species({{"AR", 0, 39.95f}, {"HE", 0, 4.0f}, {"E", -1, 5.45e-4f}}, {3e15f, 1e15f, 0.0f});
  workchemd3.DEN(1, 1, 1) = 9e15;  // not uniform: a volume average
  workjexd2.XMOLEF_MOMCOL = 0.1;
  calc_xmolef(1);
  const auto& x = workkind3.XMOLFR;
  const double ar = (5 * 3e15 + 9e15) / 6.0, he = 1e15;
  EXPECT_NEAR(x(1), ar / (ar + he), 1e-8);
  EXPECT_NEAR(x(1) + x(2) + x(3), 1.0, 1e-12);
  struct Off {
    const char* what;
    int mode, regions;
    double momcol, tg;
  };
  for (const Off& c : {Off{"mode 2 needs XMOLEF_TG", 2, 1, 0.1, 0.0}, Off{"mode 1 needs XMOLEF_MOMCOL", 1, 1, 0.0, 0.1},
                       Off{"two regions", 1, 2, 0.1, 0.1}, Off{"negative region count", 2, -1, 0.1, 0.1}}) {
    workjexi2.IREGIONS = c.regions;
    workjexd2.XMOLEF_MOMCOL = c.momcol;
    workjexd2.XMOLEF_TG = c.tg;
    calc_xmolef(c.mode);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(x(k), 1.0) << c.what;
  }
}

}  // namespace
}  // namespace duvo

namespace duvo {
// Named, not anonymous: the suite compiles its files in batches.
namespace heavy_transport_cases {

// Viscosity from the mean free path: eta = (1/2) rho vbar lambda with vbar =
// sqrt(8 k T / (pi m)) and lambda = 1 / (n pi sigma^2) for argon at 300 K.
// The same diameter in the Chapman-Enskog rigid-sphere viscosity, (5/16)
// sqrt(pi m k T) / (pi sigma^2), gives the measured 22.7 uPa s (J. Kestin
// et al., J. Phys. Chem. Ref. Data 13, 229 (1984)) within 5 %: the
// mean-free-path form is 1.44 times it.
TEST_F(HeavyTransport, ViscosityAndSlip) {
  species({{"AR", 0, 39.95f}, {"E", -1, 5.45e-4f}, {"HE", 0, 4.0f}}, {2.446e19f, 1e10f, 0.0f});
  workkind2.XLAMMAX = 1.0e20;
  workjexi2.ISLIP = 1;
  workkin1.DRUNIF = 1e-6f;
  workkin1.DZUNIF = 1e-4f;
  for (int k = 1; k <= 3; ++k) workkini1.IVISCFLAG(k) = 1;
  const double sigma = 3.542e-8;
  workchemr1.SIGPAIR(1, 1, 1) = static_cast<float>(M_PI * sigma * sigma);
  workchemr1.SIGPAIR(1, 3, 3) = static_cast<float>(M_PI * 2.58e-8 * 2.58e-8);
  viscosity();
  const double m = 39.95 * kAmu, n = 2.446e19, T = 300.0;
  const double vbar = std::sqrt(8.0 * kBoltzmann * T / (M_PI * m));
  const double lambda = 1.0 / (n * M_PI * sigma * sigma);
  const double eta = workchemd2.VISCSP(2, 1, 1) * m;  // g/(cm s)
  EXPECT_NEAR(eta, 0.5 * m * n * vbar * lambda, 3e-3 * eta);
  const double chapman_enskog = 5.0 / 16.0 * std::sqrt(M_PI * m * kBoltzmann * T) / (M_PI * sigma * sigma);
  EXPECT_NEAR(chapman_enskog, 22.7e-5, 0.05 * 22.7e-5);
  EXPECT_NEAR(workchemr1.XLAMREG(1, 1), lambda, 1e-3 * lambda);
  // Slip: 1 when the mean free path reaches the spacing.
  EXPECT_FLOAT_EQ(workchemr1.SLIPR(1, 1), 1.0f);
  EXPECT_NEAR(workchemr1.SLIPZ(1, 1), lambda / 1e-4, 1e-3 * lambda / 1e-4);
  // Electrons: none. Helium meets no partner with a density: no viscosity on
  // the mesh, the bound as its region's mean free path.
  EXPECT_EQ(workchemd2.VISCSP(2, 1, 2), 0.0);
  EXPECT_EQ(workchemd2.VISCSP(2, 1, 3), 0.0);
  EXPECT_FLOAT_EQ(workchemr1.XLAMREG(1, 3), 1.0e20f);
  EXPECT_FLOAT_EQ(workchemr1.SLIPZ(1, 3), 1.0f);
  // A species left out of the viscosity keeps its mean free path.
  workkini1.IVISCFLAG(1) = 0;
  viscosity();
  EXPECT_EQ(workchemd2.VISCSP(2, 1, 1), 0.0);
  EXPECT_NEAR(workchemr1.XLAMREG(1, 1), lambda, 1e-3 * lambda);
}

// Conductivity: sum of n e mu over the charged species; with RF the Drude
// factor nu^2 / (nu^2 + omega^2); the mean electron density.
TEST_F(HeavyTransport, Conductivity) {
  // The fluid step's electron fields, handed in as the kinetics driver does.
  const auto conductivity = [] { duvo::conductivity({workglobal.TEKIN, workcfcharged.NUF, workcfcharged.NUCELL}); };
  species({{"AR^", 1, 39.95f}, {"AR", 0, 39.95f}, {"E", -1, 5.45e-4f}}, {1e11f, 3.22e15f, 1e11f});
  workjexi4.IVOK = -1;  // no smoothing
  const double nu = 2.0e8;
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) {
      workchemd3.COLFREQ_SP(i, j, 3) = nu;
      workchemd3.COLFREQ_SP(i, j, 1) = 1e6;
    }
  workchemr1.REGK(1, 1) = 1.2772e4f;
  workchemd3.DEN(3, 2, 3) = 4e11;  // the mean electron density is a volume average
  ASSERT_EQ(test::run_step(conductivity).status, 0);
  // Electron mobility e / (m nu) (CODATA e/m = 1.75882e11 C/kg).
  const double mue = 1.75882001e11 / nu * 1e4;
  const double expected = 1e11 * kCharge * (mue + 1.2772e4);
  EXPECT_NEAR(worktarselr1.SIGMAP(1, 1), expected, 3e-3 * expected);
  EXPECT_NEAR(workjexr4.XNEINIT, (5.0 * 1e11 + 4e11) / 6.0, 1e-5 * 1.5e11);
  EXPECT_NEAR(workcfcharged.NUCELL(2, 2), nu, 1.0);

  // RF at 13.56 MHz: the Drude reduction of the real conductivity.
  workjexi2.ITARSEL = 1;
  workjexd1.FREQ = 13.56e6;
  ASSERT_EQ(test::run_step(conductivity).status, 0);
  const double w = 2.0 * M_PI * 13.56e6;
  const double drude = 1e11 * kCharge * mue * nu * nu / (nu * nu + w * w);
  const double ion = 1e11 * kCharge * 1.2772e4 / (1.0 + (w / 1e6) * (w / 1e6));
  EXPECT_NEAR(worktarselr1.SIGMAP(1, 1), drude + std::max(ion, 5e-6 * 1e11 * kCharge * 1.2772e4), 3e-3 * drude);

  // The smoothing keeps a uniform field and floors NUF at 1e7 PRES.
  workjexi4.IVOK = 1;
  workjexr2.PRES(1) = 100.0f;
  workjexr2.TELOWERLIM = 0.1f;
  workjexr2.TEUPPERLIM = 1e30f;
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) workglobal.TEKIN(i, j) = 3.0f;
  ASSERT_EQ(test::run_step(conductivity).status, 0);
  EXPECT_NEAR(workglobal.TEKIN(2, 1), 3.0f, 1e-5f);
  EXPECT_DOUBLE_EQ(workchemd3.COLFREQ_SP(2, 1, 3), 1e9);
}

}  // namespace
}  // namespace duvo
