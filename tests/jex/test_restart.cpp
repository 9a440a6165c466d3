// The restart file: a state written and read back is the same state bit for
// bit, the file's record layout for a small run, the restore rule of the
// module start iterations, the messages, the refusal of files that do not
// fit the run (truncated, damaged, from another mesh or species set, counts
// beyond the stores, reals that are not finite), and a write stopped at any
// record keeping the previous complete file.
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/records.h"
#include "common/units.h"
#include "jex/restart.h"
#include "potential_arrays.h"
#include "work_eimplicit.h"
#include "work_maxwell.h"
#include "test_support.h"
#include "workcf.h"
#include "workchem.h"
#include "workchemsputter.h"
#include "workcs.h"
#include "workiivok.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexfields.h"
#include "workjexi1.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workkinrates.h"
#include "worksf.h"
#include "worksputter.h"
#include "worktarsel.h"
#include "workrad.h"
#include "workvok.h"

namespace duvo {
void zero_state_blocks();
namespace {

namespace fs = std::filesystem;

// Fills the bytes of `x` with a pattern that differs from word to word and
// from seed to seed, with no infinity or NaN (which the reader refuses).
template <class T>
void fill(T& x, std::uint32_t seed) {
  static_assert(sizeof(T) % 4 == 0);
  test::fill_pattern(&x, sizeof(T) / 4, seed);
}

std::vector<char> bytes_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Restart : public ::testing::Test {
 protected:
  void SetUp() override {
    close_all_units();
    zero_state_blocks();
    open_unit(kReportUnit, "jex.out", FileStatus::Unknown);
    // A small run: 3 species, one region, the electron Monte Carlo off.
    Workjexi2& i2 = workjexi2;
    workjexi1.IRBINS = 6;
    workjexi1.IZBINS = 5;
    i2.IRMIN = 0;
    i2.IRMAX = 7;
    i2.IZMIN = -1;
    i2.IZMAX = 8;
    workjexi4.ISNUM = 3;
    i2.IRNUM = 4;
    i2.IREGIONS = 1;
    i2.ICOILP = 1;
    i2.IMETALS = 2;
    i2.ITRF = 3;
    workjexi4.IVOK = -1;
    i2.ITER = 7;
  }
  void TearDown() override {
    close_all_units();
    zero_state_blocks();
  }
  test::ScratchDir dir_;
  // Every array the file carries, filled with the pattern of `seed`.
  static void fill_state(std::uint32_t seed) {
    fill(workjexfields, seed);
    fill(workcffields, seed + 88);
    fill(vok_cell_results.RATEEB, seed + 92);
    fill(vok_cell_results.EBSRC, seed + 93);
    fill(vok_cell_results.EBRATE, seed + 94);
    fill(vok_cell_results.HARMPHA, seed + 95);
    fill(vok_cell_results.HARMSRC, seed + 99);
    fill(vok_store, seed + 44);
    fill(workkinkept, seed + 1);
    fill(workfluidcircuit, seed + 2);
    fill(workchemd3.DEN, seed + 3);
    fill(workkind2.PHI, seed + 4);
    fill(vok_electron_temperature.TEFL, seed + 5);
    fill(workcfgas.TSPEC, seed + 281);
    fill(workjexd1.VRFM, seed + 7);
    fill(workglobal.TEKIN, seed + 8);
    fill(workglobal.COLFKIN, seed + 9);
    fill(worktarselr1.SIGMAP, seed + 300);
    fill(workjexr1.DENS, seed + 11);
    fill(workchemr1.XLAMREG, seed + 12);
    fill(workchemr1.TFACR, seed + 240);
    fill(workchemr1.TFACZ, seed + 241);
    fill(workchemp1.VDCBIAS, seed + 200);
    fill(workchemp1.QBIAS, seed + 201);
    fill(workkind3.TGASKIN, seed + 17);
    fill(workkind1.REGFLOW, seed + 18);
    fill(workjexr2.PRES, seed + 19);
    // Arrays of the transport and potential modules that the file carries.
    fill(workchemr1.XMOBZ, seed + 220);
    fill(workchemr1.XMOBR, seed + 221);
    fill(workchemr1.XMOBXZ, seed + 222);
    fill(workchemr1.XMOBXR, seed + 223);
    fill(workchemr1.DIFXZ, seed + 224);
    fill(workchemr1.DIFXR, seed + 225);
    fill(workchemr1.DIFZ, seed + 226);
    fill(workchemr1.DIFR, seed + 227);
    fill(workchemd2.VISCSP, seed + 228);
    fill(workchemr1.REGDEN, seed + 29);
    // The sputter tallies of the first pair's first location, the sputtered
    // atoms in flight and the surface densities and fluxes.
    for (int j = 1; j <= 5; ++j)
      for (int i = 1; i <= 6; ++i) worksputter.SPUTDEP(i, j, 1, 1) = static_cast<float>(seed + i + 10 * j);
    fill(workchemsputter.SPUTFLUX, seed + 242);
    fill(workchemsputter.SPUTEION, seed + 243);
    fill(workchemsputter.SPUTMION, seed + 244);
    fill(worksputter.DENSPUT, seed + 83);
    fill(worksfd1.DENS_SF, seed + 84);
    fill(worksfd1.FLUX_SF, seed + 85);
    // The sputter and trapping fields and the metals' DC biases, which their
    // modules keep in blocks of their own.
    fill(worksputter.SPUTSRC, seed + 96);
    fill(workradtrap.RADTRAP, seed + 97);
    fill(workcsd2.VDCMETAL, seed + 98);
    fill(workchemr1.REGK, seed + 30);
    fill(workchemr1.REGD, seed + 31);
    fill(workchemd3.COLFREQ_SP, seed + 32);
    fill(workchemd3.TGASN, seed + 33);
    fill(workpotential.RHO, seed + 34);
    fill(workpotential.EFR, seed + 35);
    fill(workpotential.EFZ, seed + 36);
    fill(workcfgas.TIMEKIN, seed + 282);
    fill(workchemr1.XMOBZ0, seed + 229);
    fill(workchemr1.XMOBR0, seed + 230);
    fill(workchemp1.CAPBIAS, seed + 202);
    fill(worktarselr3.POWPLASTOT, seed + 41);
    fill(worktarselr2.POWCELL, seed + 42);
    fill(worktarselr1.ETHAMP, seed + 301);
    fill(workcfcharged.EWALL, seed + 44);
    fill(workcfcharged.VSHDROP, seed + 45);
    // The coils' capacitive powers (the coil record).
    fill(worktarselr5.PCAPAVE, seed + 86);
    fill(workchemp1.PCOILACC, seed + 203);
    // Arrays of their producers that the file carries.
    fill(workchemr1.TEAVE, seed + 46);
    fill(workpotential.RHOSRC, seed + 47);
    fill(work_eimplicitr.QSURF, seed + 48);
    fill(workkinrates.COLEI, seed + 49);
    fill(workkin2.INV1INIT, seed + 50);
    fill(workcfloop.INV1, seed + 280);
    fill(workkind3.TCELLMAT, seed + 52);
    fill(worktarselr5.SRCMIN, seed + 53);
    fill(vok_electron_rates.ELHEAT, seed + 320);
    fill(workchemd3.DENPREV, seed + 55);
    fill(workglobal.DENAVE, seed + 56);
    fill(workglobal.FLUXRH, seed + 57);
    fill(workglobal.FLUXZH, seed + 58);
    fill(workglobal.FLUXRAVE, seed + 59);
    fill(workglobal.FLUXZAVE, seed + 60);
    fill(workchemr1.CFMOM, seed + 61);
    fill(workjexr6.STICK, seed + 62);
    fill(workjexr6.FRACRET, seed + 63);
    fill(workchemd3.FLOWFACREG, seed + 64);
    fill(workjexr2.TGAS_SAVED, seed + 65);
    fill(workjexr2.PRES_SAVED, seed + 66);
    fill(workjexr2.TGAS, seed + 67);
    fill(workjexr2.TION, seed + 68);
    fill(workkind3.TIONKIN, seed + 69);
    fill(workglobal.COLFKIN, seed + 70);
    fill(vok_cell_results.TEFL2, seed + 71);
    fill(vok_cell_results.TEMCREL, seed + 72);
    fill(vok_cell_results.RATEMCREL, seed + 73);
    fill(vok_electron_rates.RATEEI, seed + 321);
    fill(worktarselr1.COLFREQ, seed + 302);
    fill(vok_cell_results.COLFMCREL, seed + 76);
    fill(work_maxwelldp1.BTHETA_MAXWELL, seed + 78);
    set_counts();
  }
  // Counts of the state that size records: kept sensible.
  static void set_counts() {
    workkini2.NBIASMET = 2;
    vok_store.NPUSED = 5;
    workjexi3.NBNDPT = 4;
    worksfi1.NSPEC_SF = 2;
    worksfi1.NPATH_SF = 3;
    worksfi1.IPLASMA_SF(1) = 3;
    worksfi1.IPLASMA_SF(2) = 1;
    workkini1.NSPUTLOC(1) = 1;
    worksputter2b.NSTACK = 1;
    worksputter2b.NSTACK0 = 2;
    worksputter2b.NINFLIGHT = 3;
    worksputter2b.NPARTLOC = 4;
  }
};

std::vector<std::vector<char>> records_of(const char* file) {
  open_unit(60, file, FileStatus::Old, FileForm::Unformatted);
  std::vector<std::vector<char>> out;
  for (;;) {
    try {
      RecordReader r(60);
      std::vector<char> b(r.size());
      r.get_bytes(b.data(), b.size());
      out.push_back(std::move(b));
    } catch (const InputError&) {
      break;
    }
  }
  close_unit(60);
  return out;
}

// The module switches of a run without any optional section of the file,
// and of one with every section of the iterations (the electron Monte Carlo
// and the beam, harmonics, sputtering, sheath, surface kinetics, radiation).
struct Switches {
  const char* name;
  std::function<void()> set;
};
const Switches kSwitchSets[] = {
    {"no optional section", [] {}},
    {"every optional section",
     [] {
       Workjexi2& i2 = workjexi2;
       i2.IHARMONIC = 1;
       i2.INUMBREACS = 1;
       i2.INHARMONICS = 2;
       workjexi4.IVOK = 1;
       i2.IEBEAM = 1;
       i2.ISPUTTER = 1;
       i2.ISPUTSPECS = 1;
       i2.ISPUTTER_TIMED = 1;
       i2.ISHEATH = 2;  // started modules restore to 2: the same record 2
       i2.ISURFACE = 2;
       workjexi3.IMATS = 2;
       workjexi10.IRADTRANS = 2;
       workjexi10.IHVTRANSITION = 1;
     }},
};

// Written, read into a state of another pattern, and written again: the two
// files are the same bytes, and the arrays read hold the first pattern
// inside the ranges the file carries and the second outside them.
TEST_F(Restart, WrittenReadAndWrittenAgainIsTheSameFileAndTheSameState) {
  for (const auto& run : kSwitchSets) {
    SCOPED_TRACE(run.name);
    test::ScratchDir dir;
    SetUp();
    run.set();
    fill_state(0x1000);
    const auto den = workchemd3.DEN;
    const auto phi = workkind2.PHI;
    const auto tspec = workcfgas.TSPEC;
    const auto tcoll = vok_store.TCOLL;
    const auto rows = work_eimplicitr.QSURF;
    const auto options = restart_options();
    std::vector<std::int32_t> deck;
    for (const std::int32_t* o : options) deck.push_back(*o);
    write_read_restart(1);
    fs::copy_file("jex1.res", "restart.file");

    fill_state(0x2000);
    if (workjexi4.IVOK == 1) vok_store.NPUSED = 0;  // read from the file
    workjexi2.ITER = 1;
    write_read_restart(2);
    workjexi2.ITER = 7;
    for (int k = 0; k < kRestartOptions; ++k) EXPECT_EQ(*options[k], deck[k]) << "row " << k + 1;
    write_read_restart(1);
    EXPECT_EQ(bytes_of("jex1.res"), bytes_of("restart.file"));

    // Densities: every cell of every species, nothing beyond the mesh.
    for (int s = 1; s <= 3; ++s)
      for (int j = 1; j <= 5; ++j)
        for (int i = 1; i <= 6; ++i) ASSERT_EQ(workchemd3.DEN(i, j, s), den(i, j, s)) << i << " " << j << " " << s;
    EXPECT_NE(std::memcmp(&workchemd3.DEN(7, 1, 1), &den(7, 1, 1), 8), 0);
    EXPECT_NE(std::memcmp(&workchemd3.DEN(1, 1, 4), &den(1, 1, 4), 8), 0);
    // Potential over the whole node range IZMIN..IZMAX, columns 1..IRMAX.
    EXPECT_EQ(std::memcmp(&workkind2.PHI(1, -1), &phi(1, -1), 8 * 7), 0);
    EXPECT_EQ(std::memcmp(&workkind2.PHI(1, 8), &phi(1, 8), 8 * 7), 0);
    EXPECT_NE(std::memcmp(&workkind2.PHI(0, 8), &phi(0, 8), 8), 0);
    // The implicit electrons' surface charge stops at row 6 whatever IZMAX is.
    EXPECT_EQ(std::memcmp(&work_eimplicitr.QSURF(1, 6), &rows(1, 6), 8 * 7), 0);
    EXPECT_NE(std::memcmp(&work_eimplicitr.QSURF(1, 7), &rows(1, 7), 8), 0);
    // The heavy-species temperature: the whole 76 x 66 slice of each species.
    EXPECT_EQ(std::memcmp(&workcfgas.TSPEC(0, 0, 2), &tspec(0, 0, 2), 8 * 76 * 66), 0);
    if (workjexi4.IVOK == 1) {
      EXPECT_EQ(vok_store.NPUSED, 5);
      for (int p = 1; p <= 5; ++p) EXPECT_EQ(std::memcmp(&vok_store.TCOLL(2, p), &tcoll(2, p), 8), 0) << p;
      EXPECT_NE(std::memcmp(&vok_store.TCOLL(2, 6), &tcoll(2, 6), 8), 0);
      // The collision-time record holds every last-collision time, then
      // every free-flight depth, of the slots in use.
      const auto records = records_of("jex1.res");
      std::vector<char> expected(8 * 10);
      for (int p = 1; p <= 5; ++p) {
        std::memcpy(&expected[8 * (p - 1)], &tcoll(1, p), 8);
        std::memcpy(&expected[8 * (p + 4)], &tcoll(2, p), 8);
      }
      EXPECT_NE(std::find(records.begin(), records.end(), expected), records.end());
    }
    close_all_units();
  }
}

// Every record of the file comes from the state: written from a state whose
// arrays all hold a pattern, each record holds some of it (the one record
// that no quantity of this program stands behind, the beam's per-cell
// collision heating, holds zeros); read into a fresh state, the state
// writes the same file again, so every value of every record came back.
TEST_F(Restart, EveryRecordComesFromTheStateAndGoesBackIntoAFreshOne) {
  for (const auto& run : kSwitchSets) {
    SCOPED_TRACE(run.name);
    test::ScratchDir dir;
    SetUp();
    run.set();
    fill_state(0x5000);
    write_read_restart(1);
    const auto records = records_of("jex1.res");
    std::vector<std::size_t> zero;
    for (std::size_t k = 2; k < records.size(); ++k)
      if (std::all_of(records[k].begin(), records[k].end(), [](char c) { return c == 0; })) zero.push_back(k);
    std::vector<std::size_t> documented;
    if (workjexi2.IEBEAM != 0) {
      // Sections A, B (33 a species), C, D, E (10 records), then the beam's
      // tallies, its electron source and the collision heating.
      const Workjexi2& i2 = workjexi2;
      documented.push_back(2 + 33 + 33 * 3 + 2 + 2 * i2.INUMBREACS * i2.INHARMONICS + 10 + 2);
    }
    EXPECT_EQ(zero, documented) << "a record that no array of the filled state feeds";
    fs::rename("jex1.res", "restart.file");

    SetUp();  // a fresh state: a new run with the same counts
    ASSERT_EQ(workkind3.TCELLMAT(1, 1), 0.0);
    run.set();
    set_counts();
    if (workjexi4.IVOK == 1) vok_store.NPUSED = 0;  // read from the file
    workjexi2.ITER = 1;
    write_read_restart(2);
    workjexi2.ITER = 7;
    write_read_restart(1);
    EXPECT_EQ(bytes_of("jex1.res"), bytes_of("restart.file"));
    close_all_units();
  }
}

// The records of a file written before they carried their producers'
// arrays: the charge term in double precision in record 11 (the reader
// forms the charge density from it) and zeros in the records of those
// arrays, which are read but not stored, so that the run keeps its own
// values there (a material at 0 K, walls that stick nothing) and says so.
TEST_F(Restart, FileOfTheEarlierLayoutReadsWithoutItsZeroRecords) {
  fill_state(0x6000);
  const auto rho = workpotential.RHO;
  const auto den = workchemd3.DEN;
  write_read_restart(1);
  auto records = records_of("jex1.res");
  close_all_units();
  // Records 10 and 11 (0-based 9 and 10): zeros and the charge term.
  records[10] = records[9];
  std::fill(records[9].begin(), records[9].end(), char{0});
  std::vector<std::size_t> zeroed{11, 12, 20, 29, 30, 32, 34};  // entries 12, 13, 21, 30, 31, 33, 35
  for (int s = 0; s < 3; ++s)
    for (int e : {36, 41, 43, 45, 48, 49, 50, 51, 52, 53}) zeroed.push_back(static_cast<std::size_t>(e - 1 + 33 * s));
  zeroed.push_back(134);  // section C
  zeroed.push_back(135);
  for (std::size_t k : zeroed) std::fill(records[k].begin(), records[k].end(), char{0});
  open_unit(60, "restart.file", FileStatus::New, FileForm::Unformatted);
  for (const auto& r : records) {
    RecordWriter w(60);
    w.put_bytes(r.data(), r.size());
    w.end();
  }
  close_unit(60);
  open_unit(kReportUnit, "jex.out", FileStatus::Unknown);

  fill_state(0x7000);
  const auto tmat = workkind3.TCELLMAT;
  const auto fric = workchemr1.CFMOM;
  workjexi2.ITER = 1;
  testing::internal::CaptureStdout();
  write_read_restart(2);
  testing::internal::GetCapturedStdout();
  const Workjexi2& i2 = workjexi2;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = 1; i <= i2.IRMAX; ++i) {
      ASSERT_EQ(workpotential.RHO(i, j), rho(i, j)) << i << " " << j;
      if (j >= 0) {
        ASSERT_EQ(workkinkept.QDENS(i, j), static_cast<float>(8.85e-14 * rho(i, j))) << i << " " << j;
      }
    }
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) ASSERT_EQ(workkind3.TCELLMAT(i, j), tmat(i, j)) << i << " " << j;
  EXPECT_EQ(std::memcmp(&workchemr1.CFMOM, &fric, sizeof fric), 0);
  EXPECT_EQ(workchemd3.DEN(6, 5, 3), den(6, 5, 3)) << "the records it did carry are read";
  close_all_units();
  EXPECT_NE(test::read_file("jex.out").find("was written by an earlier build"), std::string::npos);
}

// The node field that the next electron Monte Carlo run pushes its
// electrons in is not in the file; after the read it is the saved run's last
// potential solve (its face fields, which the file carries), over the node
// range of the potential, not the field that the restarted run's first
// fluid call made from the deck's initial state.
TEST_F(Restart, NodeFieldIsTheSavedRunsLastSolve) {
  fill_state(0x1000);
  const auto efr = workpotential.EFR;
  const auto efz = workpotential.EFZ;
  write_read_restart(1);
  fs::copy_file("jex1.res", "restart.file");

  fill_state(0x2000);
  fill(workkind2.ER, 0x3000);
  fill(workkind2.EZ, 0x3001);
  const auto er = workkind2.ER;
  const auto ez = workkind2.EZ;
  workjexi2.ITER = 1;
  write_read_restart(2);
  const Workjexi2& i2 = workjexi2;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = 0; i <= i2.IRMAX; ++i) {
      ASSERT_EQ(workkind2.ER(i, j), efr(i, j)) << i << " " << j;
      ASSERT_EQ(workkind2.EZ(i, j), efz(i, j)) << i << " " << j;
    }
  // Beyond the potential's nodes nothing is written.
  EXPECT_EQ(workkind2.ER(i2.IRMAX + 1, 1), er(i2.IRMAX + 1, 1));
  EXPECT_EQ(workkind2.EZ(1, i2.IZMAX + 1), ez(1, i2.IZMAX + 1));
}

// With 3 species, one region and the electron Monte Carlo off: records 1
// and 2, 33 records of section A, 33 per species, and the region's
// species-pair table twice, byte for byte.
TEST_F(Restart, SmallRunHasTheRecordsOfItsSections) {
  fill_state(7);
  write_read_restart(1);
  const auto recs = records_of("jex1.res");
  ASSERT_EQ(recs.size(), 2u + 33 + 99 + 2);
  EXPECT_EQ(recs[0].size(), 4u);
  std::int32_t iter = 0;
  std::memcpy(&iter, recs[0].data(), 4);
  EXPECT_EQ(iter, 7);
  EXPECT_EQ(recs[1].size(), 148u);
  EXPECT_EQ(recs[2].size(), 20u * 2 + 12);                 // two bias capacitors
  EXPECT_EQ(recs[3].size(), 12u);                          // one coil
  EXPECT_EQ(recs[2 + 33 + 32].size(), 8u * 76 * 66);      // TSPEC of species 1
  EXPECT_EQ(recs[134], recs[135]);
  EXPECT_EQ(recs[134].size(), 4u * 3 * 3);
}

TEST_F(Restart, CountsOfEmptyRecords) {
  workjexi2.ICOILP = 0;
  workkini2.NBIASMET = 0;
  workjexi2.IZMAX = 0;  // entry 32 still one value only when both bounds are positive
  write_read_restart(1);
  const auto recs = records_of("jex1.res");
  EXPECT_EQ(recs[2].size(), 32u);  // one value per array without a capacitor
  EXPECT_EQ(recs[3].size(), 0u);   // no coil: empty record
  EXPECT_EQ(recs[5].size(), 0u);
  EXPECT_EQ(recs[6].size(), 0u);
  EXPECT_EQ(recs[2 + 29].size(), 0u);  // the full-wave corner
}

TEST_F(Restart, RestoreRuleOfTheModuleStartIterations) {
  struct Case {
    const char* name;
    int row;  // 1-based row of record 2
    std::int32_t saved, saved_iteration, deck, expected;
  };
  const Case cases[] = {
      {"not started in the old run", 1, 0, 10, 5, 5},
      {"starts after the saved iteration", 1, 7, 6, 5, 5},
      {"started: runs from iteration 2", 1, 3, 10, 5, 2},
      {"negative start counts as started", 14, -4, 10, 0, 2},
      {"IRIE keeps its sign", 8, -3, 10, 9, -2},
      {"IRIE positive", 8, 10, 10, 0, 2},
      {"IRIE started later", 8, -12, 10, 4, 4},
      {"IPCMC_PROF_AVE -1 left alone", 37, -1, 10, 6, 6},
      {"IPCMC_PROF_AVE -5 restored", 37, -5, 10, 6, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zero_state_blocks();
    auto options = restart_options();
    *options[c.row - 1] = c.deck;
    std::array<std::int32_t, kRestartOptions> saved{};
    saved[c.row - 1] = c.saved;
    restore_start_iterations(saved, c.saved_iteration);
    EXPECT_EQ(*options[c.row - 1], c.expected);
  }
  zero_state_blocks();
  workjexi4.INFLOW = 1;
  std::array<std::int32_t, kRestartOptions> saved{};
  saved[32] = 4;  // NMOM
  restore_start_iterations(saved, 10);
  EXPECT_EQ(workjexi2.NMOM, 2);
  EXPECT_EQ(workjexi4.INFLOW, 0);
  EXPECT_EQ(restart_options()[10], &workiivok2.IIVOK_ITER);
  EXPECT_EQ(restart_options()[19], &workcsi1.ICIR);
}

TEST_F(Restart, AnnouncesReadingAndWriting) {
  workjexi2.ITER = 1;
  testing::internal::CaptureStdout();
  write_read_restart(1);
  fs::copy_file("jex1.res", "restart.file");
  write_read_restart(2);
  workjexi2.ITER = 12345;
  write_read_restart(1);
  const std::string out = testing::internal::GetCapturedStdout();
  close_all_units();
  const std::string expected =
      "\n     *** Writing to jex1.res on iteration =    1 ***\n\n"
      "\n     *** Reading from restart.file on iteration =    1 ***\n\n"
      "\n     *** Writing to jex1.res on iteration = **** ***\n\n";
  EXPECT_EQ(out, expected);
  EXPECT_EQ(test::read_file("jex.out"), expected);
  // Other direction codes do nothing.
  write_read_restart(3);
}

TEST_F(Restart, FirstWriteRefusesALeftoverFile) {
  test::write_file("jex1.res", "old");
  EXPECT_THROW(write_read_restart(1), IoError);
}

// Records 5 to 7 carry the inductive power map of the field solve: the
// plasma power density of all coil sets, then per coil set its power density
// and its field amplitude, each over the cells 1..IRBINS x 1..IZBINS with
// the radial index fastest; a read puts them back.
TEST_F(Restart, InductivePowerMapIsCarried) {
  workjexi2.ICOILP = 2;
  fill(worktarselr3.POWPLASTOT, 11);
  fill(worktarselr2.POWCELL, 12);
  fill(worktarselr1.ETHAMP, 13);
  write_read_restart(1);
  const auto recs = records_of("jex1.res");
  const auto values = [](const std::vector<char>& rec) {
    std::vector<float> v(rec.size() / 4);
    std::memcpy(v.data(), rec.data(), rec.size());
    return v;
  };
  std::vector<float> total, cell, field;
  for (int j = 1; j <= 5; ++j)
    for (int i = 1; i <= 6; ++i) total.push_back(worktarselr3.POWPLASTOT(i, j));
  for (int l = 1; l <= 2; ++l)
    for (int j = 1; j <= 5; ++j)
      for (int i = 1; i <= 6; ++i) {
        cell.push_back(worktarselr2.POWCELL(i, j, l));
        field.push_back(worktarselr1.ETHAMP(i, j, l));
      }
  EXPECT_EQ(values(recs[4]), total);
  EXPECT_EQ(values(recs[5]), cell);
  EXPECT_EQ(values(recs[6]), field);

  fs::copy_file("jex1.res", "restart.file");
  worktarselr3.POWPLASTOT.fill(0.0f);
  worktarselr2.POWCELL.fill(0.0f);
  worktarselr1.ETHAMP.fill(0.0f);
  write_read_restart(2);
  EXPECT_EQ(worktarselr3.POWPLASTOT(6, 5), total.back());
  EXPECT_EQ(worktarselr2.POWCELL(1, 1, 2), cell[30]);
  EXPECT_EQ(worktarselr1.ETHAMP(6, 5, 2), field.back());
  EXPECT_EQ(worktarselr3.POWPLASTOT(7, 5), 0.0f);  // beyond the mesh: not in the file
}

// The coil record: for each coil set the averaged capacitive power of the
// field solve's power limit (32-bit), then the mean power of the coil of
// that number (64-bit); read back into both.
TEST_F(Restart, CapacitiveCoilPowersAreCarried) {
  workjexi2.ICOILP = 2;
  worktarselr5.PCAPAVE(1) = 12.5f;
  worktarselr5.PCAPAVE(2) = -0.75f;
  workchemp1.PCOILACC(1) = 3.25;
  workchemp1.PCOILACC(2) = 1.0e-3;
  workchemp1.PCOILACC(3) = 9.0;  // beyond the coil sets: not in the file
  write_read_restart(1);
  const auto recs = records_of("jex1.res");
  std::vector<char> expected(24);
  std::memcpy(&expected[0], &worktarselr5.PCAPAVE(1), 4);
  std::memcpy(&expected[4], &workchemp1.PCOILACC(1), 8);
  std::memcpy(&expected[12], &worktarselr5.PCAPAVE(2), 4);
  std::memcpy(&expected[16], &workchemp1.PCOILACC(2), 8);
  EXPECT_EQ(recs[3], expected);

  fs::copy_file("jex1.res", "restart.file");
  worktarselr5.PCAPAVE.fill(0.0f);
  workchemp1.PCOILACC.fill(0.0);
  write_read_restart(2);
  EXPECT_EQ(worktarselr5.PCAPAVE(1), 12.5f);
  EXPECT_EQ(worktarselr5.PCAPAVE(2), -0.75f);
  EXPECT_EQ(workchemp1.PCOILACC(1), 3.25);
  EXPECT_EQ(workchemp1.PCOILACC(2), 1.0e-3);
  EXPECT_EQ(workchemp1.PCOILACC(3), 0.0);
}

// The tensor solver's fields travel with it: written after every other
// section, read back into every coil set's cells of the mesh, and a second
// write gives the same file.
TEST_F(Restart, TensorFieldsAreCarried) {
  workjexi2.ICOILP = 2;
  workjexi2.ITARSEL = 1;
  workjexi2.ITARSEL_TENSOR = 1;
  const auto fill_fields = [](std::uint32_t seed) {
    fill(worktarselp1.ERT, seed);
    fill(worktarselp1.ETHT, seed + 1);
    fill(worktarselp1.EZT, seed + 2);
    fill(worktarselr1, seed + 3);
  };
  fill_state(5);
  fill_fields(50);
  const auto ert = worktarselp1.ERT;
  const auto ezt = worktarselp1.EZT;
  const auto r1 = worktarselr1;
  write_read_restart(1);
  const auto recs = records_of("jex1.res");
  ASSERT_EQ(recs.size(), 136u + 10);
  EXPECT_EQ(recs[136].size(), 16u * 6 * 5 * 2);  // E_r: complex, 6 x 5 cells, two coil sets
  EXPECT_EQ(recs[145].size(), 4u * 6 * 5 * 2);   // the phase of B_theta
  fs::copy_file("jex1.res", "restart.file");

  fill_fields(90);
  workjexi2.ITER = 1;
  write_read_restart(2);
  workjexi2.ITER = 7;
  for (int m = 1; m <= 2; ++m)
    for (int j = 1; j <= 5; ++j)
      for (int i = 1; i <= 6; ++i) {
        ASSERT_EQ(worktarselp1.ERT(i, j, m), ert(i, j, m)) << i << " " << j << " " << m;
        ASSERT_EQ(worktarselp1.EZT(i, j, m), ezt(i, j, m));
        ASSERT_EQ(worktarselr1.ERAMP(i, j, m), r1.ERAMP(i, j, m));
        ASSERT_EQ(worktarselr1.EZPHS(i, j, m), r1.EZPHS(i, j, m));
        ASSERT_EQ(worktarselr1.BTHAMP(i, j, m), r1.BTHAMP(i, j, m));
        ASSERT_EQ(worktarselr1.BTHPHS(i, j, m), r1.BTHPHS(i, j, m));
      }
  EXPECT_NE(worktarselp1.ERT(7, 1, 1), ert(7, 1, 1));  // beyond the mesh: not in the file
  EXPECT_NE(worktarselr1.BTHAMP(1, 6, 1), r1.BTHAMP(1, 6, 1));
  write_read_restart(1);
  EXPECT_EQ(bytes_of("jex1.res"), bytes_of("restart.file"));
}

// The trapped decay rates averaged over iterations travel with the
// radiation transport when the averaging is on: in a section of their own
// after every other, over the run's reactions; read back into the sums and
// counts, and a second write gives the same file. Without averaging the
// section is absent.
TEST_F(Restart, RadiationRateAveragesAreCarried) {
  workjexi10.IRADTRANS = 2;  // a started module restores to 2: the same record 2
  workjexi10.IHVTRANSITION = 1;
  Workrad& w = workrad;
  const auto set_averages = [&w](double base, std::int32_t count0) {
    for (int r = 1; r <= 5; ++r) {
      w.RRC_AVE(r) = base * r;
      w.INUMRRCAVE(r) = static_cast<std::int32_t>(r) % 3;
    }
    w.INUMRRCAVE0 = count0;
  };
  fill_state(5);
  set_averages(1.0e6, 1);
  write_read_restart(1);
  EXPECT_EQ(records_of("jex1.res").size(), 136u + 1) << "no averaging: no rate averages";

  workjexi10.IRAD_AVE = 2;
  write_read_restart(1);
  const auto recs = records_of("jex1.res");
  ASSERT_EQ(recs.size(), 136u + 1 + 2);
  EXPECT_EQ(recs[137].size(), 8u * 4);      // RRC_AVE of the 4 reactions
  EXPECT_EQ(recs[138].size(), 4u * (4 + 1));  // their counts, then INUMRRCAVE0
  fs::copy_file("jex1.res", "restart.file");

  set_averages(3.0, 0);
  workjexi2.ITER = 1;
  write_read_restart(2);
  workjexi2.ITER = 7;
  for (int r = 1; r <= 4; ++r) {
    EXPECT_EQ(w.RRC_AVE(r), 1.0e6 * r) << r;
    EXPECT_EQ(w.INUMRRCAVE(r), r % 3) << r;
  }
  EXPECT_EQ(w.INUMRRCAVE0, 1);
  EXPECT_EQ(w.RRC_AVE(5), 15.0) << "beyond the mechanism: not in the file";
  write_read_restart(1);
  EXPECT_EQ(bytes_of("jex1.res"), bytes_of("restart.file"));
}

// Stops the write of jex1.res after its k-th record (counting the marker
// record of the first write), either by killing the process or by an error.
int stop_after = 0;
bool stop_by_kill = false;
int records_seen = 0;
void stop_inside_write(int unit) {
  if (unit != 55 || ++records_seen != stop_after) return;
  if (stop_by_kill) {
    flush_all_units();  // what a kill finds on disk: every record so far
    std::raise(SIGKILL);
  }
  throw IoError("disk full (test)");
}

// A write stopped after any record (killed, or failing) leaves jex1.res as
// the last complete file: the previous state; in the run's first write, no
// file before its marker record is committed and the marker alone after it.
// No temporary file stays after an error.
TEST_F(Restart, WriteStoppedAtAnyRecordKeepsTheLastCompleteFile) {
  vok_electron_temperature.TEFL(1, 1) = 2.5;
  write_read_restart(1);  // the marker record, then the state of iteration 7
  const std::vector<char> saved = bytes_of("jex1.res");
  const int total = static_cast<int>(records_of("jex1.res").size());
  ASSERT_EQ(total, 136);
  struct Case {
    const char* name;
    bool first_write;  // the run's first write (the marker record comes first)
    bool kill;
    int k;
  };
  const Case cases[] = {
      {"killed after the iteration record", false, true, 1},
      {"killed after the options", false, true, 2},
      {"killed inside the species records", false, true, 60},
      {"killed after the last record, before the close", false, true, 136},
      {"error after the iteration record", false, false, 1},
      {"error after the last record", false, false, 136},
      {"first write killed after its marker", true, true, 1},
      {"first write killed inside the state", true, true, 40},
      {"first write failing inside the state", true, false, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScratchDir dir;
    SetUp();
    testing::internal::CaptureStdout();
    vok_electron_temperature.TEFL(1, 1) = 2.5;
    if (!c.first_write) {  // the run's write of iteration 7 before
      write_read_restart(1);
      ASSERT_EQ(bytes_of("jex1.res"), saved);
    }
    vok_electron_temperature.TEFL(1, 1) = 2.75;  // another state, another iteration
    workjexi2.ITER = 8;
    stop_after = c.k;
    stop_by_kill = c.kill;
    records_seen = 0;
    if (c.kill) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        set_record_hook(stop_inside_write);
        try {
          write_read_restart(1);
        } catch (...) {
        }
        _exit(3);  // not stopped: the test fails below
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    } else {
      set_record_hook(stop_inside_write);
      EXPECT_THROW(write_read_restart(1), IoError);
      set_record_hook(nullptr);
      EXPECT_FALSE(fs::exists("jex1.res.tmp"));
    }
    testing::internal::GetCapturedStdout();
    if (c.first_write && c.k == 1) {
      EXPECT_FALSE(fs::exists("jex1.res"));
    } else if (c.first_write) {  // the marker record the first write commits alone first
      const auto recs = records_of("jex1.res");
      ASSERT_EQ(recs.size(), 1u);
      EXPECT_EQ(std::string(recs[0].begin(), recs[0].end()), "TAVEK ONCE");
    } else {
      EXPECT_EQ(bytes_of("jex1.res"), saved);
    }
    close_all_units();
  }
  set_record_hook(nullptr);
}

// Sets the first 32-bit word of record `index` (0-based) of `file`.
void patch_first_word(const char* file, int index, std::int32_t value) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  std::int32_t len = 0;
  for (int k = 0; k < index; ++k) {
    f.read(reinterpret_cast<char*>(&len), 4);
    f.seekg(len + 4, std::ios::cur);
  }
  const std::streamoff data = static_cast<std::streamoff>(f.tellg()) + 4;
  f.seekp(data);
  f.write(reinterpret_cast<const char*>(&value), 4);
}

// Writes the bytes of `value` at byte `offset` of the data of record `index`
// (0-based) of `file`.
template <class T>
void patch_value(const char* file, int index, std::size_t offset, T value) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  std::int32_t len = 0;
  for (int k = 0; k < index; ++k) {
    f.read(reinterpret_cast<char*>(&len), 4);
    f.seekg(len + 4, std::ios::cur);
  }
  f.seekp(static_cast<std::streamoff>(f.tellg()) + 4 + static_cast<std::streamoff>(offset));
  f.write(reinterpret_cast<const char*>(&value), sizeof(T));
}

// A real that is not a finite number stops the read at its record, naming
// the record, its array and the value's place in it, before anything of the
// record is stored; integers are not reals and are not checked.
TEST_F(Restart, RefusesRealsThatAreNotFinite) {
  constexpr float fnan = std::numeric_limits<float>::quiet_NaN();
  constexpr float finf = std::numeric_limits<float>::infinity();
  constexpr double dnan = std::numeric_limits<double>::quiet_NaN();
  constexpr double dinf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::function<void()> damage;  // on jex1.res
    std::string expected;          // empty: read without error
  };
  // Record 3: CCAP (2 x R), VBIAS (2 x D), QBIAS (2 x D), TEAVE (R), TKIN0 (D).
  const Case cases[] = {
      {"mean electron temperature NaN", [] { patch_value("jex1.res", 2, 40, fnan); },
       "record 3 (bias capacitors, mean electron temperature, fluid time): value 7 is not a number (NaN)"},
      {"fluid time minus infinity", [] { patch_value("jex1.res", 2, 44, -dinf); },
       "record 3 (bias capacitors, mean electron temperature, fluid time): value 8 is infinite"},
      {"inductive power NaN", [] { patch_value("jex1.res", 4, 48, fnan); },
       "record 5 (POWPLASTOT): value 13 is not a number (NaN)"},
      {"fluid electron temperature NaN in the last cell", [] { patch_value("jex1.res", 13, 29 * 8, dnan); },
       "record 14 (TEFLUID): value 30 is not a number (NaN)"},
      {"32-bit electron temperature infinite", [] { patch_value("jex1.res", 16, 0, finf); },
       "record 17 (TEMPE): value 1 is infinite"},
      {"density of species 2 negative NaN", [] { patch_value("jex1.res", 74, 8, -dnan); },
       "record 75 (XDEN of species 2): value 2 is not a number (NaN)"},
      {"an integer with the bits of a NaN", [] { patch_value("jex1.res", 1, 0, fnan); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScratchDir dir;
    SetUp();
    workkini2.NBIASMET = 2;
    testing::internal::CaptureStdout();
    write_read_restart(1);
    close_all_units();
    c.damage();
    fs::copy_file("jex1.res", "restart.file");
    open_unit(kReportUnit, "jex.out", FileStatus::Unknown);
    vok_electron_temperature.TEFL(6, 5) = 3.0;  // the reading run's own value
    const double te = vok_electron_temperature.TEFL(6, 5);
    workjexi2.ITER = 1;
    std::string error;
    try {
      write_read_restart(2);
    } catch (const InputError& e) {
      error = e.what();
    }
    testing::internal::GetCapturedStdout();
    if (c.expected.empty()) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find("\"restart.file\", " + c.expected), std::string::npos) << error;
      if (c.expected.find("TEFLUID") != std::string::npos) {
        EXPECT_EQ(vok_electron_temperature.TEFL(6, 5), te);
      }
    }
    close_all_units();
  }
}

// A file that does not fit the run stops it with a message naming the file
// and the record.
TEST_F(Restart, RefusesFilesThatDoNotFitTheRun) {
  struct Case {
    const char* name;
    std::function<void()> before;  // on the state of the writing run
    std::function<void()> after;   // on jex1.res or on the state of the reading run
    std::string expected;
  };
  const Case cases[] = {
      {"truncated", [] {}, [] { fs::resize_file("jex1.res", fs::file_size("jex1.res") - 20); },
       "\"restart.file\", record 136 (species-pair table of region 1 (repeated)): cannot be read"},
      {"damaged length marker", [] {},
       [] {
         std::fstream f("jex1.res", std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(4 + 4 + 4 + 4 + 148 + 4);  // leading marker of record 3
         const std::int32_t bad = 1000000000;
         f.write(reinterpret_cast<const char*>(&bad), 4);
       },
       "\"restart.file\", record 3"},
      {"another mesh", [] {}, [] { workjexi1.IRBINS = 7; },
       "record 5 (POWPLASTOT): holds 120 bytes where this run expects 140"},
      {"fewer species in this run", [] {}, [] { workjexi4.ISNUM = 2; },
       "record 102 (species-pair table of region 1): holds 4 bytes where this run expects 16"},
      {"more species in this run", [] {}, [] { workjexi4.ISNUM = 4; },
       "record 135 (SRCMIN of species 4): holds 36 bytes where this run expects 4"},
      {"a section the file lacks", [] {}, [] { workjexi2.ISHEATH = 1; },
       "record 137 (EWALL): cannot be read"},
      {"the tensor fields the file lacks", [] {},
       [] {
         workjexi2.ITARSEL = 1;
         workjexi2.ITARSEL_TENSOR = 1;
       },
       "record 137 (ERT): cannot be read"},
      {"the rate averages an older file lacks",
       [] {
         workjexi10.IRADTRANS = 1;
         workjexi10.IHVTRANSITION = 1;
       },
       [] { workjexi10.IRAD_AVE = 3; }, "record 138 (RRC_AVE): cannot be read"},
      {"a negative count of averaged rates",
       [] {
         workjexi10.IRADTRANS = 1;
         workjexi10.IHVTRANSITION = 1;
         workjexi10.IRAD_AVE = 3;
       },
       [] { patch_first_word("jex1.res", 138, -2); },
       "record 139 (INUMRRCAVE and INUMRRCAVE0): INUMRRCAVE = -2 is outside 0..2147483647 (reaction 1)"},
      {"a section this run lacks",
       [] {
         workjexi2.IHARMONIC = 1;
         workjexi2.INUMBREACS = 1;
         workjexi2.INHARMONICS = 1;
       },
       [] { workjexi2.IHARMONIC = 0; },
       "holds more records than this run reads"},
      {"particle count beyond the store", [] { workjexi4.IVOK = 1; },
       [] { patch_first_word("jex1.res", 136, IPARTDIM + 1); }, "record 137 (particle count): NPART = 250001"},
      {"surface entries beyond the table", [] { workjexi2.ISURFACE = 1; },
       [] { patch_first_word("jex1.res", 136, ISPECDIM_SF + 1); },
       "record 137 (NSPEC_SF and NPATH_SF): NSPEC_SF = " + std::to_string(ISPECDIM_SF + 1)},
      {"another surface path", [] { workjexi2.ISURFACE = 1; }, [] { worksfi1.NPATH_SF = 4; },
       "record 137 (NSPEC_SF and NPATH_SF): holds 2 surface species on 3 path points where this run's"},
      {"surface species outside the table", [] { workjexi2.ISURFACE = 1; },
       [] { patch_first_word("jex1.res", 137, 0); },
       "record 138 (plasma species of a surface species): holds plasma species 0 where this run has 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScratchDir dir;
    SetUp();
    c.before();
    fill_state(3);
    write_read_restart(1);
    close_all_units();
    c.after();
    fs::copy_file("jex1.res", "restart.file");
    open_unit(kReportUnit, "jex.out", FileStatus::Unknown);
    testing::internal::CaptureStdout();
    std::string error = "read without error";
    try {
      write_read_restart(2);
    } catch (const InputError& e) {
      error = e.what();
    }
    testing::internal::GetCapturedStdout();
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_NE(error.find("restart.file"), std::string::npos) << error;
    EXPECT_FALSE(unit_is_open(55));
    close_all_units();
  }
}

}  // namespace
}  // namespace duvo
