// The iteration report against golden text written by gfortran from the same
// record layouts and values (tools/report_goldens): three fixtures that
// between them take every form of every block.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/units.h"
#include "jex/iteration_report.h"
#include "loop_fixture.h"
#include "workcf.h"
#include "work_maxwell.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexc1.h"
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

namespace duvo {
namespace {

// Fills the simulator's global state blocks with chosen values, writes the iteration report to a
// real file, and checks the text that comes out. Three tests compare the whole text with a golden
// file, so one changed blank or digit fails them; the others look for particular lines. The report
// functions take no arguments, so values reach them only through the shared blocks, which must be
// set before the report is written. A test that writes a second report for another case clears the
// blocks in between.
class Report : public test::LoopState {
 protected:
  std::string write_report(bool with_density_table) {
    // The unit is opened as a new file, so the jex.out of an earlier call has to go first. With no
    // such file, remove just returns false.
    std::filesystem::remove("jex.out");
    open_unit(kReportUnit, "jex.out", FileStatus::New);
    iteration_report();
    if (with_density_table) density_table();
    // The text is read back by file name, so the unit is closed first; otherwise buffered output
    // could be missing from what is read.
    close_unit(kReportUnit);
    return test::read_file("jex.out");
  }
  static std::string golden(const std::string& name) {
    // DUVO_TEST_DATA must come from the build as a string; wrapping it in std::string makes the +
    // a string concatenation.
    return test::read_file(std::string(DUVO_TEST_DATA) + "/" + name);
  }
};

// Window-adjusted voltages, each electrode matched to its own power, two
// coil sets, two bias metals, the dc electrode, and the density table.
TEST_F(Report, AdjustedVoltagesAndDensityTable) {
  // These are references, not copies: an assignment through them changes the global block that the
  // report reads.
  Workjexi2& i2 = workjexi2;
  Workjexd1& d1 = workjexd1;
  Workjexr6& r6 = workjexr6;
  JexMain& m = jexmain;
  i2.ICOILP = 2;
  workjexr5.PWRNORM(1) = 300.0f;
  workjexr5.PWRNORM(2) = 150.0f;
  worktarselr3.DEPFAC(1) = 0.9f;
  worktarselr3.DEPFAC(2) = 1.1f;
  workjexr4.XNEINIT = 3.2e11f;
  worktarselr3.PJEFLD = 250.5f;
  m.PJEXTOT = 240.25f;
  m.POWSTOCH = 12.5f;
  workkini2.NBIASMET = 2;
  workkini2.IBIASMET(1) = 1;
  workkini2.IBIASMET(2) = 2;
  workjexc3.CMETAL(1) = "S";
  workjexc3.CMETAL(2) = "T";
  workchemp1.VDCBIAS(1) = -35.5;
  workchemp1.VDCBIAS(2) = -12.25;
  workjexi4.IRFPOW = 5;
  i2.IMETALS = 2;
  workjexi1.IRFMETAL(1) = workjexi1.IRFMETAL(2) = 1;
  // Code -111 goes with a metal driven at two frequencies, here 13.56e6 and 2.0e6, so metal 2
  // needs its FREQM_2, PHARM_2 and RFPNORMA_2 values too. Metal 1 keeps a single frequency and a
  // single power.
  i2.ICUSTOM(2) = -111;
  workcfelectrode.PMETAL(1) = 120.5;
  r6.RFPNORMA(1) = 150.0f;
  d1.FREQM(1) = 13.56e6;
  d1.FREQM(2) = 13.56e6;
  d1.FREQM_2(2) = 2.0e6;
  d1.PHARM_1(2) = 60.25;
  d1.PHARM_2(2) = 30.5;
  r6.RFPNORMA(2) = 70.0f;
  r6.RFPNORMA_2(2) = 35.0f;
  i2.IVDC_ELEC = 1;
  workchemp1.EDCACC = 8.5;
  d1.VDC_POWER0 = 10.0;
  i2.IRIE = -2;
  i2.ITER = 3;
  i2.ICOILS = 3;
  workjexc3.CCOIL(1) = "C";
  workjexc3.CCOIL(2) = "D";
  workjexc3.CCOIL(3) = "E";
  // Coils 1 and 3 belong to set 1 and coil 2 to set 2. The PCAPKIN values below are the matching
  // sums of PCAPCOIL: 1.5 + 3.0 = 4.5 for set 1 and 2.25 for set 2.
  workjexi3.NCOILP(1) = 1;
  workjexi3.NCOILP(2) = 2;
  workjexi3.NCOILP(3) = 1;
  workcfelectrode.PCAPCOIL(1) = 1.5;
  workcfelectrode.PCAPCOIL(2) = 2.25;
  workcfelectrode.PCAPCOIL(3) = 3.0;
  worktarseld1.PCAPKIN(1) = 4.5;  // coils 1 and 3
  worktarseld1.PCAPKIN(2) = 2.25;
  workjexr4.PJEKIN = 100.125f;
  workjexr4.PGENTOT = 180.25f;
  m.POWSTOCHT = 15.75f;
  m.PTOTAL = 500.5f;
  m.PAVE1 = 0.0125f;
  workjexr4.PJEKINT = 90.5f;
  workjexr5.XICOIL_SAVE = 12.75f;
  workjexi4.IRFPOW_ADJUSTED = 1;
  workjexi4.IRFPOW_AVE = 4;
  workjexr5.DTPOS = 1.0e-9f;
  r6.VCHANGE(1) = 0.2f;
  d1.VRFM(1) = 150.5;
  r6.DELTAVRF(1) = 25.125f;
  d1.PMETAL_AVE(1) = 118.0;
  r6.VCHANGE(2) = 0.1f;
  r6.VCHANGE_2(2) = 0.05f;
  d1.VRFM_2(2) = 80.0;
  // A negative change beside the positive one for the same metal's other frequency, so both signs
  // occur.
  r6.DELTAVRF_2(2) = -4.0f;
  d1.PHARM_2_AVE(2) = 31.0;
  d1.VRFM(2) = 100.0;
  r6.DELTAVRF(2) = 5.0f;
  d1.PHARM_1_AVE(2) = 59.0;
  d1.VDC_APPLIED = -120.0;
  // Subscript 0 goes with the dc electrode; the RF-driven metals start at 1.
  r6.DELTAVRF(0) = -20.0f;
  d1.PDC_AVE = 8.25;
  // Density statistics: slot 2 current, slot 1 previous.
  i2.IREGIONS = 1;
  workjexi4.ISNUM = 2;
  workjexc1.SPNAME(1) = "AR";
  workjexc1.SPNAME(2) = "E";
  workcfdiag.IDENSLOT = 2;
  // The subscripts are slot, region and species. Argon rises from 1.4e14 to 1.5e14 while the
  // electrons fall from 2.5e11 to 2.0e11, so the table meets a change in each direction.
  workcfdiag.DENAVEREG(2, 1, 1) = 1.5e14f;
  workcfdiag.DENAVEREG(1, 1, 1) = 1.4e14f;
  workcfdiag.DENAVEREG(2, 1, 2) = 2.0e11f;
  workcfdiag.DENAVEREG(1, 1, 2) = 2.5e11f;
  workcfdiag.IDENMAXLOC(1, 1, 1, 1) = 4;
  workcfdiag.IDENMAXLOC(2, 1, 1, 1) = 7;
  workcfdiag.IDENMAXLOC(1, 1, 1, 2) = 2;
  workcfdiag.IDENMAXLOC(2, 1, 1, 2) = 3;
  workcfdiag.IDENMAXLOC(1, 2, 1, 1) = 9;  // the current slot's location is not the one shown
  // Nodes count from 1 and positions from 0: RNODE(4) = 3 * 0.5 = 1.5 and ZNODE(7) = 6 * 0.25 =
  // 1.5. Ten nodes cover the location indices set above, the largest being 9.
  for (int i = 1; i <= 10; ++i) workjexr2.RNODE(i) = static_cast<float>(i - 1) * 0.5f;
  for (int j = 1; j <= 10; ++j) workjexr2.ZNODE(j) = static_cast<float>(j - 1) * 0.25f;
  workcfdiag.DENLOCAL(2, 1, 1) = 1.6e14f;
  workcfdiag.DENLOCAL(2, 1, 2) = 3.1e11f;
  workcfdiag.FRACLOCAL(1, 1) = 0.015f;
  workcfdiag.FRACLOCAL(1, 2) = -0.25f;
  EXPECT_EQ(write_report(true), golden("report_adjusted.txt"));
  // State left in the global block is not part of the text, so it needs its own check.
  EXPECT_EQ(jexmain.IOTHER, 1);
}

// A photon species' densities are kept in units of its scale: the table
// says so below its rows (the line as gfortran writes (3X,A10,A,1P,E8.1,A)).
TEST_F(Report, PhotonDensitiesNameTheirUnit) {
  workjexi2.IREGIONS = 1;
  workjexi4.ISNUM = 2;
  workjexc1.SPNAME(1) = "AR";
  workjexc1.SPNAME(2) = "HV1";
  workjexr1.SPSCALE(1) = 1.0f;
  workjexr1.SPSCALE(2) = 1.0e20f;
  workcfdiag.IDENSLOT = 2;
  // In units of the scale 1.0e20, this stands for 3.0e-12 * 1.0e20 = 3.0e8 per cc.
  workcfdiag.DENAVEREG(2, 1, 2) = 3.0e-12f;
  // The steps of write_report are repeated here because that helper writes the iteration report
  // ahead of the table.
  std::filesystem::remove("jex.out");
  open_unit(kReportUnit, "jex.out", FileStatus::New);
  density_table();
  close_unit(kReportUnit);
  const auto lines = test::read_lines("jex.out");
  // Stops the test on a short file, where size() - 2 below would wrap round to a huge index.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.back(), "   HV1        DENSITIES ABOVE IN UNITS OF 1.0E+20 /cc");
  // Thirteen characters are the three blanks and the ten-wide name field, so this line is the
  // species' own row, directly above the unit line.
  EXPECT_EQ(lines[lines.size() - 2].substr(0, 13), "   HV1       ");
}

// Generator powers without normalisation for a triple- and a dual-frequency
// electrode, the bias-current harmonics, and the window averages.
TEST_F(Report, GeneratorPowersHarmonicsAndWindowAverages) {
  Workjexi2& i2 = workjexi2;
  Workjexd1& d1 = workjexd1;
  i2.ICOILP = 1;
  workjexr5.PWRNORM(1) = 300.0f;
  worktarselr3.DEPFAC(1) = 0.95f;
  workjexr4.XNEINIT = 1.0e10f;
  jexmain.PJEXTOT = 1.0e-3f;
  workchemp1.VDCBIAS(1) = -3.5;
  i2.IMETALS = 3;
  workjexi1.IRFMETAL(1) = 1;
  workjexi1.IRFMETAL(3) = 1;
  workjexc3.CMETAL(1) = "A";
  workjexc3.CMETAL(2) = "X";
  workjexc3.CMETAL(3) = "B";
  // Code -222 goes with three frequencies, so metal 1 gets FREQM to FREQM_3 and three powers, one
  // of them negative.
  i2.ICUSTOM(1) = -222;
  d1.FREQM(1) = 13.56e6;
  d1.FREQM_2(1) = 2.0e6;
  d1.FREQM_3(1) = 60.0e6;
  d1.PHARM_1(1) = 10.5;
  d1.PHARM_2(1) = 20.25;
  d1.PHARM_3(1) = -5.0;
  workcfelectrode.PMETAL(1) = 25.75;
  workcfelectrode.PMETAL(2) = 1.0e3;  // not RF-driven: not listed
  i2.ICUSTOM(3) = -111;
  d1.FREQM(3) = 27.12e6;
  d1.FREQM_2(3) = 2.0e6;
  d1.PHARM_1(3) = 7.5;
  d1.PHARM_2(3) = 3.25;
  workcfelectrode.PMETAL(3) = 10.75;
  i2.IRIE = 2;
  i2.ITER = 3;
  workchemp1.NBIASPTS = 1000;
  work_maxwellcur.IFREQ_UNIQUE = 2;
  work_maxwellcur.FREQ_UNIQUE(1) = 13.56e6;
  work_maxwellcur.FREQ_UNIQUE(2) = 2.0e6;
  for (int e : {0, 3, 5}) {
    for (int h = 1; h <= 5; ++h) {
      for (int u = 1; u <= 2; ++u) {
        // For e = 0, (h, u) = (2, 1) and (1, 2) both give amplitude 1.125, but their phases are
        // 0.15 and 0, so swapped subscripts still show.
        work_maxwellcur.CURAMP(h, u, e) = h * u * 0.5 + 0.125 + e;
        work_maxwellcur.CURPHASE(h, u, e) = 0.1 * h - 0.05 * u + 0.01 * e;
      }
    }
  }
  // Materials 3 and 5 are two of the subscripts filled above; subscript 0 has currents but gets no
  // flag or name.
  workchemp1.IBIASMAT(3) = 1;
  workchemp1.IBIASMAT(5) = 1;
  workjexc3.CMATSA(3) = "A";
  workjexc3.CMATSA(5) = "B";
  workjexi4.ICIRCUIT = 1;
  workjexr5.XICOIL_SAVE = 99.0f;  // with ICIRCUIT on, the circuit's coil current (RMS)
  workjexi4.IRFPOW_READY = 1;
  workjexi4.IRFPOW_AVE = 3;
  workjexr5.DTPOS = 2.5e-10f;
  d1.PHARM_3_AVE(1) = -4.5;
  d1.PHARM_2_AVE(1) = 19.75;
  d1.PHARM_1_AVE(1) = 11.0;
  d1.PHARM_2_AVE(3) = 3.0;
  d1.PHARM_1_AVE(3) = 7.25;
  i2.IVDC_ELEC = 3;
  d1.PDC_AVE = 0.5;
  EXPECT_EQ(write_report(false), golden("report_averaged.txt"));

  // More than 200000 bias samples: no harmonics block.
  test::clear_loop_state();
  i2.IRIE = 2;
  i2.ITER = 3;
  // One sample over the limit. The frequency count is still set, so a missing block is not due to
  // having no frequencies.
  workchemp1.NBIASPTS = 200001;
  work_maxwellcur.IFREQ_UNIQUE = 2;
  const std::string text = write_report(false);
  EXPECT_EQ(text.find("Amplitude and Phases"), std::string::npos);
}

// One total power, one coil set, adjustment without averaging; a dual-
// frequency electrode whose second voltage may not change reports one line.
TEST_F(Report, TotalPowerSingleCoilSetAndUnaveragedAdjustment) {
  Workjexi2& i2 = workjexi2;
  Workjexd1& d1 = workjexd1;
  Workjexr6& r6 = workjexr6;
  i2.ICOILP = 1;
  workjexr5.PWRNORM(1) = 300.0f;
  worktarselr3.DEPFAC(1) = 1.0f;
  workjexi4.IRFPOW = 2;
  workjexr5.RFPNORM = 300.0f;
  i2.IMETALS = 2;
  workjexi1.IRFMETAL(1) = workjexi1.IRFMETAL(2) = 1;
  workjexc3.CMETAL(1) = "S";
  workjexc3.CMETAL(2) = "T";
  // The two metals share the one total: 290.5 + 9.5 = 300, the value of RFPNORM.
  workcfelectrode.PMETAL(1) = 290.5;
  workcfelectrode.PMETAL(2) = 9.5;
  i2.ICUSTOM(2) = -111;
  i2.IRIE = -1;
  i2.ITER = 1;
  i2.ICOILS = 2;
  workjexc3.CCOIL(1) = "C";
  workjexc3.CCOIL(2) = "K";
  workcfelectrode.PCAPCOIL(1) = 1.25;
  workcfelectrode.PCAPCOIL(2) = 0.5;
  // With one coil set, both coils add up in element 1: 1.25 + 0.5 = 1.75.
  worktarseld1.PCAPKIN(1) = 1.75;
  workjexr4.PGENTOT = 300.0f;
  workjexr5.XICOIL_SAVE = 2.5f;
  workjexi4.IRFPOW_ADJUSTED = 1;
  // A window of 1 is the case without averaging; the other fixtures use 4 and 3.
  workjexi4.IRFPOW_AVE = 1;
  r6.VCHANGE(1) = 0.2f;
  d1.FREQM(1) = 13.56e6;
  d1.VRFM(1) = 212.5;
  r6.DELTAVRF(1) = 12.5f;
  d1.PMETAL_AVE(1) = 290.5;
  r6.VCHANGE(2) = 0.3f;
  // Zero marks the second voltage as fixed, although code -111 makes the metal dual-frequency.
  r6.VCHANGE_2(2) = 0.0f;
  d1.FREQM(2) = 2.0e6;
  d1.VRFM(2) = 30.0;
  r6.DELTAVRF(2) = 1.5f;
  d1.PMETAL_AVE(2) = 9.5;
  d1.PHARM_1_AVE(2) = 1.0e6;  // not shown: the single line takes the generator power
  EXPECT_EQ(write_report(false), golden("report_total_power.txt"));
}

TEST_F(Report, NoDrivenMetalGivesTheBareHeader) {
  workjexi2.ICOILP = 1;
  workjexi2.IMETALS = 2;  // neither RF-driven
  const std::string text = write_report(false);
  const std::string header = "     GENERATOR POWER FOR BIASED METALS\n";
  const auto at = text.find(header);
  // Must hold before at is used, since npos plus the header length would wrap round to a wrong
  // position.
  ASSERT_NE(at, std::string::npos);
  // The 36 characters right after the header, the length of the expected text, already belong to
  // the next block, so no metal line came between.
  EXPECT_EQ(text.substr(at + header.size(), 36), "     (J x E FROM KINETICS--DISREGARD");
}

}  // namespace
}  // namespace duvo
