// The kinetics driver: the order of its calls for a table of switch
// settings, its first-call work (saved options, fields.pdt, random streams),
// the per-iteration switches, the profile-writing window of the plasma
// chemistry Monte Carlo and the clearing at every call.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "call_trace.h"
#include "kin/kinetics.h"
#include "kin_fixture.h"
#include "potential_arrays.h"
#include "work_ran3.h"
#include "workcf.h"
#include "workcon.h"
#include "workiivok.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workkin.h"
#include "workkinrates.h"
#include "workjexr1.h"

namespace duvo {
namespace {

class Kinetics : public ::testing::Test {
 protected:
  // The small chamber set up as the first kinetics call would leave it.
  void SetUp() override {
    test::start_up(test::kinetics_deck());
    if (HasFatalFailure()) return;
    ASSERT_EQ(test::run_step([] { valint(workjexr1.DENS); }).status, 0);
    std::filesystem::remove("vavuzeror.scr");
    clear_call_trace();
    // The fluid time loop has its own tests: here it only reports its call.
    set_fluid_loop([] { trace_call("coeffsa"); });
  }
  void TearDown() override {
    set_fluid_loop(nullptr);
    zero_state_blocks();
    clear_call_trace();
  }
  // One kinetics call of iteration ITER; returns its calls.
  std::vector<std::string> call(int ITER) {
    workjexi2.ITER = ITER;
    clear_call_trace();
    std::filesystem::remove("kin.pdt");  // each step here is the first of its run
    const test::StepRun r = test::run_step([] { kinetics(workjexr1.DENS); });
    EXPECT_EQ(r.status, 0) << r.error << r.report;
    // The fluid time loop's own calls (its tests follow them) are left out.
    std::vector<std::string> calls = call_trace();
    const auto loop = std::find(calls.begin(), calls.end(), "coeffsa");
    if (loop != calls.end()) calls.erase(loop + 1, std::find(loop, calls.end(), "resetparam"));
    return calls;
  }
  test::ScratchDir dir_;
};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(Kinetics, CallOrderFollowsTheSwitches) {
  const std::vector<std::string> head{"kinetics", "zeroglobal", "tecolfhv", "smoothtec"};
  const std::vector<std::string> fluid{"coeffs", "compute_pressure(1)", "coeffsa", "resetparam"};
  const std::vector<std::string> tail{"conductivity", "ambipolar"};
  const std::vector<std::string> pcmc{"valint1_pcmc", "ratesub", "chargex", "pcmcm", "calc_mat_area"};
  struct Case {
    const char* name;
    int ITER;
    std::function<void()> options;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases{
      {"plain iteration", 2, [] {}, head + fluid + tail},
      {"averaged electron temperature", 2, [] { workjexi4.IAVETE = 1; },
       std::vector<std::string>{"kinetics", "zeroglobal", "tecolfhv"} + fluid + tail},
      {"Boltzmann electrons", 2, [] { workjexi4.IVOK = -1; },
       std::vector<std::string>{"kinetics", "zeroglobal", "tecolfhv"} + fluid + tail},
      {"plasma chemistry Monte Carlo", 3, [] { workjexi2.IPCMC_START = 3; }, head + pcmc + fluid + tail},
      {"Monte Carlo window not reached", 2, [] { workjexi2.IPCMC_START = 3; }, head + fluid + tail},
      {"sputtering starts: no Monte Carlo yet", 2,
       [] {
         workjexi2.ISPUTTER = 5;
         workjexi2.ISPUTTER_START = 2;
       },
       head + std::vector<std::string>{"yieldsub"} + fluid + std::vector<std::string>{"sputter_fluxsub"} + tail},
      {"sputtering after its start", 3,
       [] {
         workjexi2.ISPUTTER = 5;
         workjexi2.ISPUTTER_START = 2;
         workjexi2.ISPUTEXC = 3;
       },
       // The sputter run refreshes the material areas and the coefficients.
       head + std::vector<std::string>{"yieldsub", "inflightsub", "sputter", "calc_mat_area", "coeffs"} + fluid +
           std::vector<std::string>{"sputter_fluxsub"} + tail},
      {"after the last sputter iteration: heating keeps it", 7,
       [] {
         workjexi2.ISPUTTER = 5;
         workjexi2.ISPUTTER_START = 2;
         workjexi2.ISPUTHEAT = 6;
       },
       head + std::vector<std::string>{"yieldsub", "sputter", "calc_mat_area", "coeffs"} + fluid +
           std::vector<std::string>{"sputter_fluxsub"} + tail},
      {"after the last sputter iteration: yield only", 7,
       [] {
         workjexi2.ISPUTTER = 5;
         workjexi2.ISPUTTER_START = 2;
         workjexi2.ISPUTYIELD = 6;
       },
       head + std::vector<std::string>{"yieldsub"} + fluid + tail},
      {"ion and gas temperatures", 2, [] { workjexi2.NERG = 1; },
       head + fluid + std::vector<std::string>{"tiontgas(1)"} + tail},
      {"first call", 1, [] {},
       std::vector<std::string>{"kinetics", "zeroglobal", "valint", "set_stencil", "inittemp", "set_flow",
                                "set_density", "compute_pressure(1)", "set_areamesh", "set_conduct", "initbias",
                                "set_transdata", "set_dtskin", "tecolfhv", "smoothtec"} +
           fluid + tail},
  };
  const auto state = std::make_unique<Workjexi2>(workjexi2);
  const auto options4 = std::make_unique<Workjexi4>(workjexi4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    workjexi2 = *state;
    workjexi4 = *options4;
    c.options();
    EXPECT_EQ(call(c.ITER), c.expected);
  }
}

// The controller's first call: the current actuator values start from the
// start values.
TEST_F(Kinetics, FirstCallStartsTheController) {
  workconi1.ICONTROL = 1;
  workconi1.ICONTROL_TYPE = 1;
  workconi1.IACTUATORS = 2;
  workcond1.ACT_START(1) = 3.0;
  workcond1.ACT_START(2) = 4.0;
  workcond1.ACT_START(3) = 5.0;
  call(1);
  EXPECT_EQ(workkind4.ACT_NOW(1), 3.0);
  EXPECT_EQ(workkind4.ACT_NOW(2), 4.0);
  EXPECT_EQ(workkind4.ACT_NOW(3), 0.0);
}

// The running seed of the first call: ISEED, then + k + 56 before stream k.
TEST_F(Kinetics, FirstCallSeedsTheMonteCarloStreams) {
  struct Case {
    const char* name;
    std::function<void()> options;
    int iy15, iy16, iy126, serial150, kinetics150;
  };
  const std::vector<Case> cases{
      {"plasma chemistry Monte Carlo", [] { workjexi2.IPCMC = 1; }, 45908, 45980, 0, 48608, 48814},
      {"sputtering", [] { workjexi2.ISPUTTER = 1; }, 45908, 45980, 0, 48608, 48814},
      {"ion Monte Carlo alone", [] { workiivok2.IIVOK_ITER = 1; }, 45908, 45980, 45837 + 126 + 56, 48608, 48814},
      {"none of them", [] {}, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ASSERT_EQ(workjexi2.ISEED, 45837);
    c.options();
    call(1);
    EXPECT_EQ(work_ran3i.IY(15), c.iy15);
    EXPECT_EQ(work_ran3i.IY(16), c.iy16);
    EXPECT_EQ(work_ran3i.ISEEDRN(16), c.iy16);
    EXPECT_EQ(work_ran3i.IY(126), c.iy126);
    EXPECT_EQ(work_ran3i.IY(150), c.serial150);
    EXPECT_EQ(workranpcmc.X(150), c.kinetics150);
    EXPECT_EQ(workranpcmc.XBASE(150), c.kinetics150);
  }
}

TEST_F(Kinetics, ProfileFilesOfTheMonteCarloAreDueEverySecondCall) {
  workjexi2.IPCMC_START = 1;
  workjexi2.IPCMC_PROFW = -3;
  workjexi2.IPCMC_PROFW_ITER = 2;
  workjexi2.IPCMC_PROFW_END = 10;
  workjexi2.IPCMC_PROF_AVE = 4;
  std::vector<int> on, average;
  for (int ITER = 2; ITER <= 11; ++ITER) {
    call(ITER);
    on.push_back(workkini2.IPCMC_PROFW_ON);
    average.push_back(workkini2.IPCMC_AVEON);
    EXPECT_EQ(workkini2.IPCMC_MODE, 2);
  }
  //                          ITER = 2   3  4   5  6   7  8   9  10 11
  EXPECT_EQ(on, (std::vector<int>{0, -1, 0, -1, 0, -1, 0, -1, 0, 0}));
  EXPECT_EQ(average, (std::vector<int>{0, 0, 1, 1, 1, 1, 1, 1, 1, 1}));
}

// The options as read come back in the RF-bias window; fields.pdt is created
// on the first call whatever the window.
TEST_F(Kinetics, OptionsAsReadReturnInTheRfBiasWindow) {
  for (const int irie : {0, 5, -5}) {
    SCOPED_TRACE(irie);
    SetUp();
    std::filesystem::remove("fields.pdt");
    workjexi2.IRIE = irie;
    workjexd2.BIAS0(1) = -150.25;
    workjexi4.ITAFI = 1;
    workjexi4.IRECFIELDS = 1;
    workjexi4.IMOVIE = 1;
    workjexi2.IMOVIE_START = 6;
    workjexi2.IMOVIE_END = 7;
    std::vector<std::array<int, 4>> seen;
    for (int ITER = 1; ITER <= 8; ++ITER) {
      call(ITER);
      seen.push_back({static_cast<int>(workjexd2.BIAS0(1)), workjexi4.ITAFI, workjexi4.IRECFIELDS, workjexi4.IMOVIE});
    }
    EXPECT_EQ(test::read_file("fields.pdt"), " FIRST LINE\n");
    for (int ITER = 1; ITER <= 8; ++ITER) {
      const bool window = irie != 0 && ITER >= 5;
      const bool movie = window && ITER >= 6 && ITER <= 7;
      const std::array<int, 4> expected{window ? -150 : 0, window ? 1 : 0, window ? 1 : 0, movie ? 1 : 0};
      EXPECT_EQ(seen[static_cast<std::size_t>(ITER - 1)], expected) << "ITER " << ITER;
    }
  }
}

TEST_F(Kinetics, IterationSwitches) {
  struct Case {
    const char* name;
    int ITER;
    std::function<void()> options;
    std::function<void()> check;
  };
  const std::vector<Case> cases{
      {"magnetised scheme without a field", 2, [] { workjexi4.ITAVEK = 3; },
       [] {
         EXPECT_EQ(workkini1.ITAVEK_ACT, 1);
         EXPECT_EQ(workkini1.ICROSS_ON, 0);
       }},
      {"magnetised scheme with the field and cross transport", 3,
       [] {
         workjexi4.ITAVEK = 3;
         workjexi2.IBFIELD = 1;
         workjexi2.ICROSS = 2;
         workjexi2.ICROSS_MAX = 9;
       },
       [] {
         EXPECT_EQ(workkini1.ITAVEK_ACT, 3);
         EXPECT_EQ(workkini1.ICROSS_ON, 1);
         EXPECT_EQ(workkini1.ICROSS_MAX_ON, 1);
         EXPECT_EQ(workjexi2.ICROSS_MAX, 2);
       }},
      {"ambipolar window", 3,
       [] {
         workjexi4.IAMBI = 4;
         workjexi4.IAMBI1 = 2;
         workjexi4.ITAVEK = 2;
         workjexr5.DTPOSA = 0.0f;
         workjexr5.DTPOS = 2.0e-6f;
         workjexi2.IMOM = 1;
       },
       [] {
         EXPECT_EQ(workkini1.IAMBI_ON, 1);
         EXPECT_EQ(workcfloop.IAMBI_STATE, 1);
         EXPECT_EQ(workkini1.ITAVEK_ACT, 1);
         EXPECT_EQ(workjexi2.IMOM, 0);
         EXPECT_EQ(workkind2.DTKIN, static_cast<double>(2.0e-6f));
         EXPECT_EQ(workjexr5.DTPOSA, 2.0e-6f);
         // The solvers' mask: plasma cells only.
         EXPECT_EQ(workglobal.ISTENCIL(6, 4), 1);
         EXPECT_EQ(workglobal.ISTENCIL(5, 6), 0) << "the dielectric window";
       }},
      {"outside the ambipolar window", 5,
       [] {
         workjexi4.IAMBI = 4;
         workjexi4.IAMBI1 = 2;
         workjexi4.ITAVEK = 2;
       },
       [] {
         EXPECT_EQ(workkini1.IAMBI_ON, 0);
         EXPECT_EQ(workkini1.ITAVEK_ACT, 2);
         // The solvers' mask: every cell that is not metal.
         EXPECT_EQ(workglobal.ISTENCIL(5, 6), 1) << "the dielectric window";
         EXPECT_EQ(workglobal.ISTENCIL(9, 6), 0) << "the metal wall";
       }},
      {"full wave before the electron momentum", 3,
       [] {
         workjexi2.IMAXWELL = 2;
         workjexi4.IPOISSON_SPARSE = 1;
         workjexr5.RFFAC_MAX = 17.0f;
       },
       [] {
         EXPECT_EQ(workkini1.IMAXWELL_ON, 1);
         EXPECT_EQ(workkini1.IPOISSON_SPARSE_ON, 0);
         EXPECT_EQ(workjexr5.RFFAC, 17.0f);
       }},
      {"sparse solve", 3, [] { workjexi4.IPOISSON_SPARSE = 3; },
       [] { EXPECT_EQ(workkini1.IPOISSON_SPARSE_ON, 1); }},
      {"electron momentum takes the sparse solve's place", 3,
       [] {
         workjexi4.IPOISSON_SPARSE = 1;
         workjexi2.IEMOM = 3;
       },
       [] {
         EXPECT_EQ(workkini1.IEMOM_ON, 1);
         EXPECT_EQ(workkini1.IPOISSON_SPARSE_ON, 0);
       }},
      {"surface kinetics off on the last iteration", 4,
       [] {
         workjexi2.ISURFACE = 2;
         workjexi2.ITERATIONS = 4;
       },
       [] { EXPECT_EQ(workkini2.ISURFACE_ON, 0); }},
      {"pulsed coil holds the acceleration", 3,
       [] {
         workjexi2.ITARSEL = 1;
         workjexi2.ICOILPULSE = 2;
         workjexr5.COILPULSE_TIME(3) = 0.0f;
         workjexi4.IACCEL = 4;
       },
       [] {
         EXPECT_EQ(workjexi4.IACCEL, 0);
         EXPECT_EQ(workjexd1.DT_TGAS, -1.0);
       }},
  };
  const auto state = std::make_unique<Workjexi2>(workjexi2);
  const auto options4 = std::make_unique<Workjexi4>(workjexi4);
  const auto options5 = std::make_unique<Workjexr5>(workjexr5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    workjexi2 = *state;
    workjexi4 = *options4;
    workjexr5 = *options5;
    c.options();
    call(c.ITER);
    c.check();
  }
}

// What the previous iteration left in the kinetics' work slice is gone when
// the call starts; only the reactions of the mechanism are cleared.
TEST_F(Kinetics, ClearingAtEveryCall) {
  Workglobal& g = workglobal;
  g.TEKIN(40, 40) = 3.0f;
  g.COLFKIN(40, 40) = 1.0e9f;
  workkinrates.RATE(3, 3, workjexi2.IRNUM) = 5.0e12;
  workkinrates.RATE(3, 3, workjexi2.IRNUM + 1) = 7.0;
  g.ISTENCIL(40, 40) = 1;
  g.PHI_OLD(3, 3) = 12.0;
  zeroglobal();
  EXPECT_EQ(g.TEKIN(40, 40), 0.0f);
  EXPECT_EQ(g.COLFKIN(40, 40), 0.0f);
  EXPECT_EQ(workkinrates.RATE(3, 3, workjexi2.IRNUM), 0.0);
  EXPECT_EQ(workkinrates.RATE(3, 3, workjexi2.IRNUM + 1), 7.0) << "beyond the mechanism's reactions";
  EXPECT_EQ(g.ISTENCIL(40, 40), 0);
  EXPECT_EQ(g.PHI_OLD(3, 3), 0.0);
}

// The reactions with electron heating terms listed for the beam Monte Carlo.
TEST_F(Kinetics, BeamVolumeSourcesOfTheMechanism) {
  workjexi2.NHEATEB = 2;
  workjexi1.IHEATRX(1) = 1;
  workjexi1.IHEATRX(2) = 3;
  workjexr2.HEATE(1) = 2.5f;
  workjexr2.HEATE(3) = 4.0f;
  workkind4.RATEEBVOL(2, 2, 1) = 99.0;  // stale: the rates of this call replace it
  call(2);
  EXPECT_EQ(workkini2.IRXEBVOL(1), 1);
  EXPECT_EQ(workkini2.IRXEBVOL(2), 3);
  EXPECT_EQ(workkind4.HEATEBVOL(1), 2.5);
  EXPECT_EQ(workkind4.HEATEBVOL(2), 4.0);
  EXPECT_EQ(workkind4.RATEEBVOL(2, 2, 1), 0.0);
}

}  // namespace
}  // namespace duvo
