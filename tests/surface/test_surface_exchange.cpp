// What the surface kinetics exchanges with the rest of the run: the fluxes
// gathered from the fluid module, the photon-released species handed to the
// plasma chemistry, the wall tables and the results table, the restart
// files and the profiles file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/errors.h"
#include "jex/wall_returns.h"
#include "common/records.h"
#include "potential_arrays.h"
#include "surface/photon_sources_surface.h"
#include "surface/surface_internal.h"
#include "surface_fixture.h"
#include "workjexc2.h"
#include "workjexc4.h"
#include "workjexi10.h"
#include "workjexi5.h"
#include "workjexr1.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workkinrates.h"
#include "worksf.h"

namespace duvo::test {
namespace {

void setup(const SurfaceFile& f) {
  floor_chamber();
  const StepRun r = run_surface_setup(f.text());
  ASSERT_EQ(r.status, 0) << r.error << r.report;
  ASSERT_EQ(worksfi1.NPATH_SF, 5);
  int unit = kReportUnit;
  surf_find_species(unit);
}

// Species of types S, G, S, H and one photon-driven reaction that releases
// argon.
SurfaceFile photon_mechanism() {
  SurfaceFile f;
  f.species = {"SI:S ; 1.0 !", "AR:G ; 0.0 !", "ARS:S ; 1.0 !", "HV:H ; 0.0 !"};
  f.init = {"W", "SI:0.6;", "ARS:0.4;", "#"};
  f.reactions = {"HV + SI > AR + SI : 0.3 0.0 0.0 1.0 ; 0 !"};
  return f;
}

TEST(SurfaceExchange, FluxesOfTheFluidCallInItsFourModes) {
  ScratchDir dir;
  setup(SurfaceFile{});
  // Point 2 is the top face of cell (2, 1), which lies on vertex row 2: the
  // fluid module's axial wall fluxes from that row into the plasma, whatever
  // their sign.
  ASSERT_EQ(worksfi1.IDIREC(2), 3);
  const int I = worksfi1.IPATH_R(2), J = worksfi1.IPATH_Z(2) + 1;
  workfluidcircuit.FLUXZ(I, J, 2) = -3.0e15;
  workkinneutral.FLUXZTH(I, J, 2) = 1.0e15;
  flux_sf_calc(4, 0.0, 0.0);
  EXPECT_EQ(worksfd1.FLUX_SF(2, 2), 4.0e15);
  // Averages over the call: two steps of 0.25 s, then a division by their
  // sum (offset by 1e-21 in single precision).
  flux_sf_calc(1, 0.25, 0.0);
  EXPECT_EQ(worksfd1.FLUX_SF(2, 2), 0.0);
  flux_sf_calc(2, 0.25, 0.25);
  flux_sf_calc(2, 0.25, 0.5);
  flux_sf_calc(3, 0.25, 0.5);
  EXPECT_DOUBLE_EQ(worksfd1.FLUX_SF(2, 2), 4.0e15 * 0.5 / (0.5 + static_cast<double>(1.0e-21f)));
  // No averaging time: the offset keeps the division finite.
  worksfd1.FLUX_SF(1, 2) = 1.0;
  flux_sf_calc(3, 0.0, 0.0);
  EXPECT_EQ(worksfd1.FLUX_SF(1, 2), 1.0 / static_cast<double>(1.0e-21f));
}

TEST(SurfaceExchange, PhotonFluxesAndTheSpeciesTheyRelease) {
  ScratchDir dir;
  setup(photon_mechanism());
  ASSERT_EQ(worksfi1.NPHOTON_SF, 1);
  const int nspec = workjexi4.ISNUM;
  ASSERT_EQ(worksfi1.IPHOTON_RX(1), nspec + 1);
  for (int n = 1; n <= 5; ++n) {
    workjexr2.AREAZ(worksfi1.IPATH_R(n), worksfi1.IPATH_Z(n) + 1) = 2.0f;
    worksfd1.PHOTFLUX_SF(n, 1) = 8.0e16;
    worksfd1.FLUX_SF(n, nspec + 1) = 7.0;
  }
  worksfi1.NPHOTAVG_SF = 4;
  workjexi10.IRADTRANS_ACTIVE = 1;
  workjexi10.IRADTRANS = 3;
  // The radiation transport has not run yet: the photon columns are cleared.
  workjexi2.ITER = 3;
  flux_sf_calc(1, 0.0, 0.0);
  EXPECT_EQ(worksfd1.FLUX_SF(1, nspec + 1), 0.0);
  workjexi2.ITER = 4;
  flux_sf_calc(4, 0.0, 0.0);
  EXPECT_EQ(worksfd1.FLUX_SF(1, nspec + 1), 8.0e16 / 2.0 / 4.0);

  // Rate = photon flux x probability x the site's coverage; argon leaves
  // the surface at that rate and enters the first plasma cell as a volume
  // source (flux over the cell height).
  surface_photon_reactions();
  const double rate = 1.0e16 * 0.3 * 0.6;
  EXPECT_DOUBLE_EQ(worksfd1.RXRATE_SF(1, 1), rate);
  EXPECT_DOUBLE_EQ(worksfd1.PHOTSRC_SF(1, 1), rate);
  EXPECT_EQ(worksfd1.PHOTSRC_SF(1, 2), 0.0);
  // Cell (1, 1) has its top face on vertex row 2; the first gas vertex
  // above it is row 3.
  const int I = worksfi1.IPATH_R(1), J = worksfi1.IPATH_Z(1);
  workkinrates.SRC(I, J + 2, 1) = 5.0;
  add_surface_photon_sources(workkinrates.SRC);
  EXPECT_DOUBLE_EQ(workkinrates.SRC(I, J + 2, 1), 5.0 + rate / 0.25);
  // A photon reaction whose photon has no flux column has no rate.
  worksfi1.IPHOTON_RX(1) = 0;
  surface_photon_reactions();
  EXPECT_EQ(worksfd1.RXRATE_SF(1, 1), 0.0);
  EXPECT_EQ(worksfd1.PHOTSRC_SF(1, 1), 0.0);
}

TEST(SurfaceExchange, WallTablesAndTheResultsTable) {
  ScratchDir dir;
  // The ion takes three times its flux off the sites and comes back as
  // argon (no "M_" species, so no flux balance).
  SurfaceFile f;
  f.surface = "ISURFMATS = 1, CSURFMAT = 'W', ISTEP = 1, TINTERVAL = 1.0E-12";
  f.species = {"AR:G ; 0.0 !", "AR^:G ; 0.0 !", "SI:S ; 1.0 !", "ARS:S ; 1.0 !"};
  f.init = {"W", "SI:1.0;", "#"};
  f.reactions = {"AR^ + SI > AR + ARS : 3.0 0.0 0.0 1.0 ; 0 !"};
  for (int sputter = 0; sputter <= 1; ++sputter) {
    SCOPED_TRACE(sputter);
    setup(f);
    for (int n = 1; n <= 5; ++n) worksfd1.FLUX_SF(n, 2) = 1.0e15;
    workjexi5.NRETURN(2, 1) = 2;
    workjexc4.CRETURN(2, 1, 1) = "AR";
    workjexc4.CRETURN(2, 1, 2) = "AR^";
    workjexr6.FRACRET(2, 1, 1) = 0.9f;
    workjexr6.FRACRET(2, 1, 2) = 0.25f;
    workjexr6.STICK(3, 1) = 0.125f;  // the electrons are not on the surface
    workjexi2.ISPUTTER = sputter;
    workkini1.ISPUTSPECFLAG(2) = 1;
    workjexi2.ITER = 1;
    workjexi2.ISURFACE = 1;
    workjexi2.ITERATIONS = 10;
    const StepRun r = run_step([] { rerate_sf(wall_return_tables()); });
    ASSERT_EQ(r.status, 0) << r.error;
    // Consumption above the incident flux sticks as 1; the fraction returned
    // as argon is not capped; the ion's own return keeps its value.
    EXPECT_EQ(workjexr6.STICK(2, 1), 1.0f);
    EXPECT_EQ(workjexr6.STICK(3, 1), 0.125f);
    if (sputter == 0) {
      EXPECT_NEAR(workjexr6.FRACRET(2, 1, 1), 3.0f, 1e-6f);
      EXPECT_EQ(workjexr6.FRACRET(2, 1, 2), 0.25f);
      // Written by gfortran from the same values with the table's layouts.
      EXPECT_TRUE(has_block(r.report, {"", "     RESULTS OF SURFACE KINETICS MODULE:", "",
                                       "       Surface No.-  1    Material: \"W\"",
                                       "   Species      Sticking Coef.      Returning Species      Returning Fraction",
                                       "     AR^           1.000E+00           AR                    3.000E+00",
                                       "                                       AR^                   2.500E-01",
                                       "     ", ""}))
          << r.report;
    } else {
      // A sputtered species returns nothing of its own: the sputtering
      // Monte Carlo accounts for it.
      EXPECT_EQ(workjexr6.FRACRET(2, 1, 1), 0.0f);
      EXPECT_EQ(workjexr6.FRACRET(2, 1, 2), 0.0f);
    }
  }
}

std::vector<std::vector<double>> records_of(const char* file) {
  open_unit(60, file, FileStatus::Old, FileForm::Unformatted);
  std::vector<std::vector<double>> out;
  while (true) {
    try {
      RecordReader r(60);
      std::vector<double> v(r.size() / sizeof(double));
      r.get(v).end();
      out.push_back(std::move(v));
    } catch (const InputError&) {
      break;
    }
  }
  close_unit(60);
  return out;
}

// Distinct values in every restart column.
void mark_state(double base) {
  const int nspec = workjexi4.ISNUM;
  for (int n = 1; n <= 5; ++n) {
    for (int s = 1; s <= 4; ++s) worksfd1.DENS_SF(n, s) = base + 10 * s + n;
    for (int k = 1; k <= nspec + 1; ++k) worksfd1.FLUX_SF(n, k) = base + 100 * k + n;
    worksfd1.PROBAVG_SF(n, 1) = base + 1000 + n;
  }
}

TEST(SurfaceExchange, RestartFileRecordsAndRoundTrip) {
  ScratchDir dir;
  setup(photon_mechanism());
  const int nspec = workjexi4.ISNUM;
  mark_state(0.0);
  surf_restart(1);
  const auto recs = records_of("surface_new.res");
  ASSERT_EQ(recs.size(), 7u);
  auto column = [](auto get) {
    std::vector<double> v;
    for (int n = 1; n <= 5; ++n) v.push_back(get(n));
    return v;
  };
  // Density 1, density 2 and the gas's flux, density 3, density 4 and the
  // photon's flux, the probabilities.
  EXPECT_EQ(recs[0], column([](int n) { return worksfd1.DENS_SF(n, 1); }));
  EXPECT_EQ(recs[1], column([](int n) { return worksfd1.DENS_SF(n, 2); }));
  EXPECT_EQ(recs[2], column([](int n) { return worksfd1.FLUX_SF(n, 1); }));
  EXPECT_EQ(recs[3], column([](int n) { return worksfd1.DENS_SF(n, 3); }));
  EXPECT_EQ(recs[4], column([](int n) { return worksfd1.DENS_SF(n, 4); }));
  EXPECT_EQ(recs[5], column([nspec](int n) { return worksfd1.FLUX_SF(n, nspec + 1); }));
  EXPECT_EQ(recs[6], column([](int n) { return worksfd1.PROBAVG_SF(n, 1); }));

  // Read back into another state and written again: the same bytes.
  std::filesystem::rename("surface_new.res", "surface_old.res");
  mark_state(0.5);
  worksfi1.IRESTART_SF = 2;
  surf_restart(2);
  surf_restart(1);
  EXPECT_EQ(read_file("surface_new.res"), read_file("surface_old.res"));

  // IRESTART_SF 4 keeps the densities and takes the rest.
  mark_state(0.5);
  worksfi1.IRESTART_SF = 4;
  surf_restart(2);
  EXPECT_EQ(worksfd1.DENS_SF(1, 1), 0.5 + 11);
  EXPECT_EQ(worksfd1.FLUX_SF(1, 1), 101.0);
  EXPECT_EQ(worksfd1.PROBAVG_SF(1, 1), 1001.0);
}

TEST(SurfaceExchange, RestartFileOfAnotherPathOrMechanismIsRefusedWhole) {
  ScratchDir dir;
  setup(photon_mechanism());
  mark_state(0.0);
  surf_restart(1);
  std::filesystem::rename("surface_new.res", "written.res");
  worksfi1.IRESTART_SF = 2;
  struct Case {
    const char* what;
    std::function<void()> change;  // on the run that reads
    std::string error;
  };
  const Case cases[] = {
      {"a shorter path", [] { worksfi1.NPATH_SF = 4; },
       "surface_old.res: record 1 (density of SI) holds 40 bytes; this run's path of 4 points needs 32"},
      {"one species more", [] { worksfc2.SPTYPE_SF(1) = "G"; worksfi1.IPLASMA_SF(1) = 0; },
       "surface_old.res: record 8 (probabilities of reaction 1)"},
      {"one record fewer", [] { worksfi1.NRXN_SF = 0; }, "surface_old.res: holds more than the 6 records"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setup(photon_mechanism());
    std::filesystem::copy_file("written.res", "surface_old.res", std::filesystem::copy_options::overwrite_existing);
    worksfi1.IRESTART_SF = 2;
    c.change();
    mark_state(0.5);
    const double before = worksfd1.DENS_SF(1, 1);
    try {
      check_surface_restart_file();
      ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
    EXPECT_THROW(surf_restart(2), InputError);
    EXPECT_EQ(worksfd1.DENS_SF(1, 1), before) << "nothing is taken from a refused file";
  }
  std::filesystem::remove("surface_old.res");
  EXPECT_THROW(check_surface_restart_file(), InputError);
}

TEST(SurfaceExchange, ProfilesFileAlongThePath) {
  ScratchDir dir;
  setup(photon_mechanism());
  workjexc2.RunTitle = "Profiles of a test chamber";
  worksfi1.NPATH_SF = 4;
  const int dirs[] = {1, 1, 3, 3};
  for (int n = 1; n <= 4; ++n) worksfi1.IDIREC(n) = dirs[n - 1];
  workjexi2.ITER = 2;
  workjexi2.ITERATIONS = 5;
  worksfi1.ISURFACE_TECSTART = 0;
  diag_tec();
  const std::string text = read_file("TECPLOT_SURFACE.PDT");
  const std::string header =
      " TITLE=\"Profiles of a test chamber                                   \"\n"
            "     VARIABLES=\"L (CM)\",\n"
            "        \"F-AR        \",\n"
            "        \"F-AR+       \",\n"
            "        \"F-E         \",\n"
            "        \"F-HV        \",\n"
            "        \"SF-SI        \",\n"
            "        \"SF-ARS       \",\n"
            "        \"SURFRATE  \",\n"
            "        \"POT-SF    \",\n"
            "        \"VDROP-SF  \",\n"
            "        \"IDIREC    \",\n"
            "        \"ISFMAT    \"\n"
            "     ZONE I=  5, F=BLOCK, T=\"ITER=   2\"\n";
  EXPECT_EQ(text.substr(0, header.size()), header);
  // The distance along the path: a quarter (DZ) along each side face, a half
  // (DR) along each top face.
  EXPECT_NE(text.find("\n  0.000E+00  2.500E-01  5.000E-01  1.000E+00  1.500E+00\n"), std::string::npos) << text;
  // The last point repeats the fourth; IDIREC as reals.
  EXPECT_NE(text.find("\n  1.000E+00  1.000E+00  3.000E+00  3.000E+00  3.000E+00\n"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 3), "\n\n\n");

  // From ISURFACE_TECSTART on, zones are appended.
  worksfi1.ISURFACE_TECSTART = 1;
  workjexi2.ITER = 3;
  diag_tec();
  const std::string two = read_file("TECPLOT_SURFACE.PDT");
  EXPECT_EQ(two.substr(0, text.size()), text);
  EXPECT_NE(two.find("     ZONE I=  5, F=BLOCK, T=\"ITER=   3\"", text.size()), std::string::npos);
}

}  // namespace
}  // namespace duvo::test
