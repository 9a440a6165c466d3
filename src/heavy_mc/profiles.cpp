// Profile files of the surface energy-angle distributions.
#include "heavy_mc/profiles.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "common/fortran_format.h"
#include "common/test_seams.h"
#include "common/units.h"
#include "heavy_mc/location.h"
#include "state_registry.h"
#include "workcon.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexi2.h"
#include "workjexpc.h"
#include "workkin.h"
#include "workpcmc.h"

namespace duvo {

namespace {

int ICALL_WRITEPROF = 0;  // writeprof calls of this run
// Case files this run wrote: writing one again replaces it (a file of an
// earlier run is refused at start-up).
std::set<std::string> case_files_written;
DUVO_STATE_RESET(writeprof_calls, [] {
  ICALL_WRITEPROF = 0;
  case_files_written.clear();
})

int species_slots() { return std::clamp(workjexi2.IPCMCSPEC, 0, IPCMCDIM) + 1; }
int stat_materials() { return std::clamp(workjexi2.IMATSTATS, 0, IMATSTATSDIM); }

// Records 1 to 5 and, per statistics material, records 6 to 8.
void write_profile_records(int unit) {
  const Workjexi2& i2 = workjexi2;
  const Workjexpc& pc = workjexpc;
  write_fmt(unit, "(I10)", i2.ITER);
  write_fmt(unit, "(I10)", i2.IPCMCSPEC + 1);
  write_fmt(unit, "(I10)", i2.IMATSTATS);
  write_fmt(unit, "(I8,1P,E11.3,E11.3)", i2.ITHBINSPCMC, pc.THMAXNPCMC, pc.THMAXIPCMC);
  write_fmt(unit, "(I8,1P,E11.3,E11.3)", i2.IEBINSPCMC, pc.EMAXNPCMC, pc.EMAXIPCMC);
  workjexc1.CPCMCSPEC(species_slots()) = "ION-TOT";
  const int ne = std::clamp(i2.IEBINSPCMC, 0, IEPCMCDIM), na = std::clamp(i2.ITHBINSPCMC, 0, ITHPCMCDIM);
  const float ave = static_cast<float>(std::max(workpcmc.NPCMC_AVE, 1));
  std::vector<float> values;
  for (int m = 1; m <= stat_materials(); ++m) {
    write_fmt(unit, "(I8,1P,E11.3,E11.3,4X,A1)", m, find_loc_surf(m), static_cast<float>(m), workjexc3.CMATSTATS(m));
    for (int s = 1; s <= species_slots(); ++s) {
      write_fmt(unit, "(A10)", workjexc1.CPCMCSPEC(s));
      values.clear();
      for (int b = 1; b <= 2; ++b)
        for (int a = 1; a <= na; ++a)
          for (int e = 1; e <= ne; ++e) values.push_back(workpcmc.DIST(e, a, b, s, m) / ave);
      if (!values.empty()) write_fmt(unit, "(1P,7E11.3)", values);
    }
  }
}

// The species names on the report, five to a line after ten blanks.
void report_names(int count) {
  std::string line;
  for (int s = 1; s <= count; ++s) {
    line += (line.empty() ? std::string(10, ' ') : std::string(" ")) + std::string(workjexc1.CPCMCSPEC(s).view());
    if (s % 5 == 0 || s == count) {
      write_line(kReportUnit, line);
      line.clear();
    }
  }
}

}  // namespace

std::string zolt_profile_name(int n) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", n);
  return std::string("pcmc_zolt_") + digits + ".prof";
}

void writeprof() {
  trace_call("writeprof");
  const int now = workkini2.IPCMC_PROFW_ON;
  if (ICALL_WRITEPROF == 0)
    open_unit(kProfUnit, "pcmc.prof", FileStatus::NewReplace);
  else if (now >= 0)
    open_unit(kProfUnit, "pcmc.prof", FileStatus::Replace);
  else
    open_unit(kProfUnit, "pcmc.prof", FileStatus::Old, FileForm::Formatted, FilePosition::Append);
  ICALL_WRITEPROF += 1;
  const bool report = unit_is_open(kReportUnit);
  if (report) {
    workjexc1.CPCMCSPEC(species_slots()) = "ION-TOT";
    write_line(kReportUnit, "");
    write_line(kReportUnit, "");
    write_line(kReportUnit, "          **** PLASMA CHEMISTRY MONTE CARLO SIMULATION ****");
    write_line(kReportUnit, "");
    write_line(kReportUnit, "     Energy and angular distributions for the following");
    write_line(kReportUnit, "     species are being written to \"pcmc.prof\":");
    write_line(kReportUnit, "");
    report_names(species_slots());
    write_line(kReportUnit, "");
    write_line(kReportUnit, "     Distributions are being written for the");
    write_line(kReportUnit, "     following locations and materials:");
    write_line(kReportUnit, "");
    for (int m = 1; m <= stat_materials(); ++m)
      write_fmt(kReportUnit, "(5X,1P,E11.3,' cm, Material=',A1)", find_loc_surf(m), workjexc3.CMATSTATS(m));
  }
  write_profile_records(kProfUnit);
  close_unit(kProfUnit);
}

void writezoltprof(int ICONTROL_CASE) {
  trace_call("writezoltprof");
  const int n = workconi1.ICONTROL == 0 ? workjexi2.ITER : ICONTROL_CASE;
  const std::string name = zolt_profile_name(n);
  open_unit(kZoltProfUnit, name, case_files_written.count(name) ? FileStatus::Replace : FileStatus::NewReplace);
  case_files_written.insert(name);
  if (workconi1.ICONTROL > 0 && unit_is_open(kReportUnit)) {
    write_line(kReportUnit, "");
    write_line(kReportUnit, "");
    write_fmt(kReportUnit, "(5X,'**** ZOLT CALL TO PCMCM: ICONTROL_CASE= ',I2)", ICONTROL_CASE);
  }
  write_profile_records(kZoltProfUnit);
  close_unit(kZoltProfUnit);
}

}  // namespace duvo
