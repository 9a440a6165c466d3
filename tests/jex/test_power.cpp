// Power bookkeeping: deposited powers against hand sums, the electrode powers
// by frequency, the averaging window, and the voltage adjustments toward the
// requested powers with their clamps and the factors passed on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors.h"
#include "jex/power.h"
#include "loop_fixture.h"
#include "workcf.h"
#include "work_maxwell.h"
#include "workcf.h"
#include "workcs.h"
#include "workchem.h"
#include "workjexc3.h"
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
#include "workkin.h"
#include "worktarsel.h"
#include "workvok.h"
#include "workservices.h"

namespace duvo {
namespace {

class Power : public test::LoopState {
 protected:
  void SetUp() override {
    LoopState::SetUp();
    workjexi2.ICOILP = 1;
    workjexi4.IRFPOW_END = 99999999;
    workjexi4.IRFPOW_AVE = 1;
    workjexi4.IRFPOW_AVESTART = 1;
    workjexi2.ITER = 1;
  }
  void call() {
    JexMain& m = jexmain;
    power(m.PAVE, m.PTOTAL, m.PJEXTOT, m.POWSTOCH, m.POWSTOCHT, m.PAVE1);
  }
  // One metal biased as bias electrode 1, matched to a total power.
  void one_biased_metal(double pmetal, float vchange) {
    workjexi2.IMETALS = 1;
    workjexi3.IBIAS(1) = 1;
    workjexc3.CMETAL(1) = "S";
    workjexd1.VRFM(1) = 100.0;
    workjexr6.VCHANGE(1) = vchange;
    workcfelectrode.PMETAL(1) = pmetal;
    workjexr5.RFPNORM = 100.0f;
    workjexi4.IRFPOW = 1;
  }
};

TEST_F(Power, DepositedPowersAreVolumeSums) {
  // Three by two plasma cells of 0.5 cm^3; sigma = 2 S/cm and E = 3 V/cm
  // give 0.5 sigma E^2 = 9 W/cm^3 of inductive power.
  workjexi1.IRBINS = 3;
  workjexi1.IZBINS = 2;
  for (int j = 1; j <= 2; ++j) {
    for (int i = 1; i <= 3; ++i) {
      workjexr2.VOLC(i, j) = 0.5f;
      worktarselr1.SIGMAP(i, j) = 2.0f;
      worktarselr1.ETHAMP(i, j, 1) = 3.0f;
      workjexi1.IPLASMA(i, j) = i < 3 ? 1 : 0;
      workcfdiag.PEJEAVE(i, j) = 1.0;
      workcfdiag.PEAVE(i, j) = 2.0;
      workjexr1.DENS(i, j, 2) = 1.0e10f;
      vok_cell_results.STOCHHT(i, j) = 1.0e-12f;
      vok_cell_results.STOCHTOT(i, j) = 3.0e-12f;
    }
  }
  worktarselr3.POWCELLTOT(3, 2) = 77.0f;  // overwritten: its plot power is not zero
  worktarselr3.POWCELLTOT(4, 2) = 55.0f;  // outside the zone: kept
  workjexi2.IMETALS = 1;
  workcfelectrode.PMETAL(1) = 4.0;
  workjexi2.ISTOCH = 1;
  workservicesi1.IESPEC = 2;
  call();
  const JexMain& m = jexmain;
  EXPECT_FLOAT_EQ(m.PJEXTOT, 27.0f);
  EXPECT_FLOAT_EQ(workjexr4.PJEKIN, 3.0f);
  EXPECT_FLOAT_EQ(workjexr4.PJEKINT, 6.0f);
  EXPECT_FLOAT_EQ(m.PTOTAL, 60.0f * 0.5f);
  EXPECT_FLOAT_EQ(m.PAVE, 10.0f);
  EXPECT_FLOAT_EQ(workjexr4.PGENTOT, 4.0f);
  EXPECT_FLOAT_EQ(m.PAVE1, 31.0f / 3.0f);
  EXPECT_FLOAT_EQ(workjexr2.POWPLOT(2, 1), 10.0f);
  EXPECT_FLOAT_EQ(worktarselr3.POWCELLTOT(3, 2), 10.0f);
  EXPECT_FLOAT_EQ(worktarselr3.POWCELLTOT(4, 2), 55.0f);
  EXPECT_FLOAT_EQ(worktarselr3.POWPLASTOT(1, 1), 9.0f);
  EXPECT_FLOAT_EQ(worktarselr3.POWPLASTOT(3, 1), 0.0f);  // not a plasma vertex
  EXPECT_FLOAT_EQ(m.POWSTOCH, 0.03f);
  EXPECT_FLOAT_EQ(m.POWSTOCHT, 0.03f);  // no RF bias: the collisionless value
  EXPECT_FLOAT_EQ(workjexr4.FRACSTOCH, 0.03f / 27.0f);
  workjexi2.IRIE = 5;
  call();
  EXPECT_FLOAT_EQ(m.POWSTOCHT, 0.09f);

  // Several coil sets: the field solver's own power density is taken as it is.
  workjexi2.ICOILP = 2;
  worktarselr3.POWPLASTOT.fill(0.0f);
  worktarselr3.POWPLASTOT(1, 1) = 4.0f;
  call();
  EXPECT_FLOAT_EQ(m.PJEXTOT, 2.0f);
}

TEST_F(Power, NoMetalsNoVolumeNoAdjustment) {
  workjexi1.IRBINS = 2;
  workjexi1.IZBINS = 1;
  workjexr2.VOLC(1, 1) = workjexr2.VOLC(2, 1) = 2.0f;
  worktarselr1.SIGMAP(1, 1) = 1.0f;
  worktarselr1.ETHAMP(1, 1, 1) = 2.0f;
  workjexi4.IRFPOW = 1;
  call();
  EXPECT_FLOAT_EQ(jexmain.PAVE1, jexmain.PJEXTOT / 4.0f);
  EXPECT_EQ(workjexr4.PGENTOT, 0.0f);
  // A mesh without volume gives no power density rather than 0/0.
  workjexr2.VOLC.fill(0.0f);
  call();
  EXPECT_EQ(jexmain.PAVE, 0.0f);
  EXPECT_EQ(jexmain.PAVE1, 0.0f);
}

TEST_F(Power, TotalPowerAdjustmentIsClampedAndPassedOn) {
  one_biased_metal(50.0, 0.2f);
  workchemp1.VDCBIAS(1) = -40.0;
  workchemp1.QBIAS(1) = 2.0e-9;
  workcsi1.ICIR = 1;
  workcsi1.NLEGS = 2;
  workcsc1.CCIR_METAL(1) = "S";
  workcsc1.CCIR_METAL(2) = "T";
  workcsd1.VSUP(1) = 200.0;
  workcsd1.VSUP(2) = 300.0;
  call();
  EXPECT_EQ(workjexi4.IRFPOW_ADJUSTED, 1);
  // Wanted 100 / 50 = 2, clamped to 1 + VCHANGE = 1.2.
  EXPECT_DOUBLE_EQ(workjexd1.VRFM(1), 100.0 * 1.2f);
  EXPECT_FLOAT_EQ(workjexr6.DELTAVRF(1), 20.0f);
  EXPECT_FLOAT_EQ(power_kept.FAC2BIAS(1), 1.2f);
  EXPECT_DOUBLE_EQ(workchemp1.VDCBIAS(1), -40.0 * 1.2f);
  EXPECT_DOUBLE_EQ(workchemp1.QBIAS(1), 2.0e-9 * 1.2f);
  EXPECT_DOUBLE_EQ(workcsd1.VSUP(1), 200.0 * 1.2f);
  EXPECT_DOUBLE_EQ(workcsd1.VSUP(2), 300.0);
}

TEST_F(Power, MagnetronToleranceLeavesANearMatchAlone) {
  one_biased_metal(98.0, 0.2f);
  workjexi2.IMAGNETRON = 1;
  workjexr6.DELTAVRF(1) = 7.0f;  // of an earlier adjustment: stays
  call();
  EXPECT_EQ(workjexi4.IRFPOW_ADJUSTED, 1);
  EXPECT_EQ(workjexd1.VRFM(1), 100.0);
  EXPECT_EQ(workjexr6.DELTAVRF(1), 7.0f);
  EXPECT_EQ(power_kept.FAC3, 0.025f);
  // Without the magnetron the same 2 percent miss is corrected.
  workjexi2.IMAGNETRON = 0;
  call();
  EXPECT_DOUBLE_EQ(workjexd1.VRFM(1), 100.0 * (100.000001f / 98.0f));
}

TEST_F(Power, ClampCarriesOverToTheNextMetal) {
  workjexi2.IMETALS = 3;
  workjexr5.RFPNORM = 100.0f;
  workjexi4.IRFPOW = 1;
  for (int m = 1; m <= 3; ++m) {
    workjexd1.VRFM(m) = 10.0;
    workcfelectrode.PMETAL(m) = 25.0;
  }
  workjexi3.IBIAS(1) = 1;
  workjexi3.IBIAS(3) = 2;
  workjexr6.VCHANGE(1) = 0.5f;
  workjexr6.VCHANGE(2) = 0.9f;  // unbiased: untouched, no carry
  workjexr6.VCHANGE(3) = 0.1f;
  workjexr6.DELTAVRF(2) = 3.0f;
  call();
  // P = 50 W over the biased metals: wanted factor 2.
  EXPECT_FLOAT_EQ(power_kept.RFPNORM_FAC(1), 1.5f);
  EXPECT_FLOAT_EQ(power_kept.RFPNORM_FAC(2), 1.0f);
  EXPECT_FLOAT_EQ(power_kept.RFPNORM_FAC(3), 1.1f);
  EXPECT_DOUBLE_EQ(workjexd1.VRFM(2), 10.0);
  EXPECT_EQ(workjexr6.DELTAVRF(2), 0.0f);
  EXPECT_DOUBLE_EQ(workjexd1.VRFM(3), 10.0 * 1.1f);
}

TEST_F(Power, AveragingWindowAndAdjustmentIterations) {
  struct Case {
    const char* name;
    int irfpow, ave, avestart, irie;
    std::vector<int> adjusted;
  };
  const Case cases[] = {
      {"window of 5 from 10", 10, 5, 10, 0, {14, 19}},
      {"every iteration from 3", 3, 1, 1, 0, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
      {"unaveraged until the window", 3, 5, 10, 0, {3, 4, 5, 6, 7, 8, 9, 14, 19}},
      {"RF bias start waits", 3, 1, 1, -6, {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::clear_loop_state();
    SetUp();
    one_biased_metal(50.0, 0.0f);  // VCHANGE 0: the voltages stay, the bookkeeping runs
    workjexi4.IRFPOW = c.irfpow;
    workjexi4.IRFPOW_AVE = c.ave;
    workjexi4.IRFPOW_AVESTART = c.avestart;
    workjexi2.IRIE = c.irie;
    std::vector<int> adjusted;
    for (int it = 1; it <= 20; ++it) {
      workjexi2.ITER = it;
      workcfelectrode.PMETAL(1) = it;
      call();
      if (workjexi4.IRFPOW_ADJUSTED == 1) adjusted.push_back(it);
      if (c.ave == 5 && c.avestart == 10 && it == 14) {
        EXPECT_DOUBLE_EQ(workjexd1.PMETAL_AVE(1), 12.0);  // mean of iterations 10..14
        EXPECT_EQ(workjexi4.IRFPOW_READY, 1);
      }
      if (c.ave == 5 && c.avestart == 10 && it == 12) {
        EXPECT_EQ(workjexi4.IRFPOW_READY, 0);
      }
    }
    EXPECT_EQ(adjusted, c.adjusted);
    EXPECT_EQ(workjexi4.IRFPOW_AVE, c.ave);  // the options are back at their values
    EXPECT_EQ(workjexi4.IRFPOW_AVESTART, c.avestart);
  }
}

TEST_F(Power, HarmonicPowersOfADualFrequencyElectrode) {
  workjexi2.IMETALS = 1;
  workjexi2.ICUSTOM(1) = -111;
  workkini1.IMETMAT(1) = 2;  // the metal is material 2 (its electrode number 3 plays no part)
  workkini2.IETRODEMAT(2) = 3;
  work_maxwellcur.IFREQ_UNIQUE = 2;
  Workjexd1& d1 = workjexd1;
  work_maxwellcur.FREQ_UNIQUE(1) = 2.0e6;
  work_maxwellcur.FREQ_UNIQUE(2) = 13.56e6;
  d1.VRFM(1) = 100.0;
  d1.FREQM(1) = 13.56e6;
  d1.PHASEM(1) = 0.0;
  d1.VRFM_2(1) = 50.0;
  d1.FREQM_2(1) = 2.0e6;
  d1.PHASEM_2(1) = 0.5;
  work_maxwellcur.CURAMP(1, 2, 2) = 2.0;  // 2 A at 13.56 MHz, a quarter period ahead: in phase with the voltage
  work_maxwellcur.CURPHASE(1, 2, 2) = 0.25;
  work_maxwellcur.CURAMP(1, 1, 2) = 4.0;
  work_maxwellcur.CURPHASE(1, 1, 2) = 0.25;  // half a period off the second voltage: power flows back
  harmonic_powers();
  EXPECT_NEAR(d1.PHARM_1(1), 100.0, 1e-9);
  EXPECT_NEAR(d1.PHARM_2(1), -100.0, 1e-5);
  EXPECT_EQ(d1.PHARM_3(1), 0.0);
  // An ordinary electrode gets no powers by frequency.
  workjexi2.ICUSTOM(1) = 0;
  harmonic_powers();
  EXPECT_EQ(d1.PHARM_1(1), 0.0);
}

TEST_F(Power, EachElectrodeToItsOwnPowerAndTheDcElectrode) {
  workjexi2.IMETALS = 2;
  workjexi4.IRFPOW = 1;
  Workjexd1& d1 = workjexd1;
  Workjexr6& r6 = workjexr6;
  // Metal 1: one frequency, 100 W of 200 W requested, VCHANGE 0.5.
  d1.VRFM(1) = 100.0;
  workcfelectrode.PMETAL(1) = 100.0;
  r6.RFPNORMA(1) = 200.0f;
  r6.VCHANGE(1) = 0.5f;
  workjexi3.IBIAS(1) = 1;
  // Metal 2: dual frequency, matched on both from the harmonic averages.
  workjexi2.ICUSTOM(2) = -111;
  d1.VRFM(2) = 10.0;
  d1.VRFM_2(2) = 20.0;
  r6.RFPNORMA(2) = 30.0f;
  r6.RFPNORMA_2(2) = 40.0f;
  r6.VCHANGE(2) = 0.1f;
  r6.VCHANGE_2(2) = 0.05f;
  d1.PHARM_1_AVE(2) = 0.0;  // zero power: raised to 1e-6 before the ratio, then clamped
  // The dc electrode on metal 2: 5 W of 10 W.
  workjexi2.IVDC_ELEC = 2;
  d1.VDC_POWER0 = 10.0;
  workchemp1.EDCACC = 5.0;
  d1.VDC_APPLIED = -100.0;
  workjexi2.IRIE = 0;
  work_maxwellcur.IFREQ_UNIQUE = 2;
  call();
  ASSERT_EQ(workjexi4.IRFPOW_ADJUSTED, 1);
  EXPECT_DOUBLE_EQ(d1.VRFM(1), 150.0);
  EXPECT_FLOAT_EQ(r6.DELTAVRF(1), 50.0f);
  EXPECT_FLOAT_EQ(power_kept.FAC2BIAS(1), 1.5f);
  EXPECT_DOUBLE_EQ(d1.VRFM(2), 10.0 * 1.1f);
  EXPECT_DOUBLE_EQ(d1.VRFM_2(2), 20.0 * 1.05f);
  EXPECT_FLOAT_EQ(power_kept.FAC2BIAS(2), 1.0f);  // not a bias electrode
  EXPECT_EQ(r6.DELTAVRF_3(2), 0.0f);
  // dc: wanted 2, clamped by VCHANGE of metal 2 to 1.1.
  EXPECT_DOUBLE_EQ(d1.VDC_APPLIED, -100.0 * 1.1f);
  EXPECT_FLOAT_EQ(r6.DELTAVRF(0), static_cast<float>(-100.0 * 1.1f + 100.0));
}

TEST_F(Power, TripleFrequencyElectrodeNeedsThreeFrequencies) {
  workjexi2.IMETALS = 1;
  workjexi2.ICUSTOM(1) = -222;
  workjexd1.VRFM(1) = 1.0;
  work_maxwellcur.IFREQ_UNIQUE = 2;
  workjexi2.IRIE = 1;
  test::write_file("jex.out", "");
  open_unit(kReportUnit, "jex.out", FileStatus::Old, FileForm::Formatted, FilePosition::Append);
  testing::internal::CaptureStdout();
  int status = 0;
  try {
    call();
  } catch (const RunStop& s) {
    status = s.status;
  }
  const std::string terminal = testing::internal::GetCapturedStdout();
  close_unit(kReportUnit);
  EXPECT_NE(status, 0);
  EXPECT_EQ(terminal, "ICUSTOM()=-222 but IFREQ_UNIQUE.LT.3\n");
  EXPECT_EQ(test::read_file("jex.out"), "ICUSTOM()=-222 but IFREQ_UNIQUE.LT.3\n");
}

}  // namespace
}  // namespace duvo

namespace duvo {
namespace {

TEST_F(Power, CountsBeyondTheirArraysStopWithTheLimitNamed) {
  struct Case {
    const char* name;
    void (*set)();
    std::string says;
  };
  const Case cases[] = {
      {"IRBINS", [] { workjexi1.IRBINS = IMESHRDIM + 1; }, "IRBINS = 76 exceeds its limit IMESHRDIM = 75."},
      {"IMETALS", [] { workjexi2.IMETALS = 17; }, "IMETALS = 17 exceeds its limit 16 metals = 16."},
      {"IFREQ_UNIQUE",
       [] {
         workjexi2.IRIE = 1;
         workjexi2.IMETALS = 1;
         work_maxwellcur.IFREQ_UNIQUE = NHARDIM + 1;
       },
       "IFREQ_UNIQUE = 6 exceeds its limit NHARDIM = 5."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::clear_loop_state();
    SetUp();
    c.set();
    testing::internal::CaptureStdout();
    int status = 0;
    try {
      call();
    } catch (const RunStop& s) {
      status = s.status;
    }
    const std::string terminal = testing::internal::GetCapturedStdout();
    EXPECT_NE(status, 0);
    EXPECT_NE(terminal.find("**** ERROR ****"), std::string::npos) << terminal;
    EXPECT_NE(terminal.find(c.says), std::string::npos) << terminal;
  }
}

}  // namespace
}  // namespace duvo
