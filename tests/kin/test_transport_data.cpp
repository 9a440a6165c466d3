// The transport data file transport.dat: pair and species records for the
// species of the run, the collision diameters it supplies, and the errors of
// a malformed record, too many records and a missing file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kin/kinetics_setup.h"
#include "kin_fixture.h"
#include "workjexc1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"

namespace duvo {
namespace {

// One record: kind, blank, two names of 10 columns, three fields of 11.
std::string record(const std::string& kind, const std::string& a, const std::string& b, const std::string& v1,
                   const std::string& v2, const std::string& v3) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%-1.1s %-10.10s%-10.10s%11.11s%11.11s%11.11s", kind.c_str(), a.c_str(), b.c_str(),
                v1.c_str(), v2.c_str(), v3.c_str());
  return std::string(buf) + "\n";
}

class TransportData : public ::testing::Test {
 protected:
  void SetUp() override {
    zero_state_blocks();
    workjexi4.ISNUM = 3;
    workjexc1.SPNAME(1) = "AR";
    workjexc1.SPNAME(2) = "AR^";
    workjexc1.SPNAME(3) = "E";
    workjexi1.ICHARGE(2) = 1;
    workjexi1.ICHARGE(3) = -1;
    workjexi2.ITRANSDATA = 1;
    workkin2.LJDIAM(1) = 3.542f;
  }
  void TearDown() override { zero_state_blocks(); }
  test::ScratchDir dir_;
};

TEST_F(TransportData, RecordsOfEachKind) {
  test::write_file("transport.dat", record("1", "AR^", "AR", "1.520E+00", "2.000E-01", "3.000E+00") +
                                        record("1", "KR^", "AR", "9.000E+00", "9.000E+00", "9.000E+00") +
                                        record("0", "", "AR", "", "3.330E+00", "93.3") +
                                        record("2", "AR^", "AR", "1234", "4.000E+00", "5.000E+00") +
                                        record(" ", "", "XE", "", "4.000E+00", "2.310E+02"));
  workjexi2.IERG = 1;
  const test::StepRun r = test::run_step(set_transdata);
  ASSERT_EQ(r.status, 0) << r.error;
  const Workkini1& k1 = workkini1;
  ASSERT_EQ(k1.NTRPAIR, 2) << "the kinds 1 and 2 naming species of the run";
  EXPECT_EQ(workkinc1.CTRPAIR1(1), "AR^");
  EXPECT_EQ(workkinc1.CTRPAIR2(1), "AR");
  EXPECT_FLOAT_EQ(workkin2.TRPAIRVAL(1, 1), 1.52f);
  EXPECT_FLOAT_EQ(workkin2.TRPAIRVAL(2, 1), 1.234f) << "three implied decimals";
  EXPECT_FLOAT_EQ(workkin2.TRPAIRVAL(2, 3), 5.0f);
  ASSERT_EQ(k1.NTRSPEC, 2) << "the kinds 0 and 2 whose second name is a species (a blank kind reads 0)";
  EXPECT_EQ(workkinc1.CTRSPEC(1), "AR");
  EXPECT_FLOAT_EQ(workkin2.TRSPECVAL(1, 1), 3.33f);
  EXPECT_FLOAT_EQ(workkin2.TRSPECVAL(1, 2), 93.3f);
  // The neutral takes its collision diameter from its first species record.
  EXPECT_FLOAT_EQ(workkin2.LJDIAM(1), 3.33f);
}

TEST_F(TransportData, DiametersStayWithoutTheTemperatureModels) {
  test::write_file("transport.dat", record("0", "", "AR", "", "3.330E+00", "93.3"));
  ASSERT_EQ(test::run_step(set_transdata).status, 0);
  EXPECT_EQ(workkini1.NTRSPEC, 1);
  EXPECT_FLOAT_EQ(workkin2.LJDIAM(1), 3.542f);
}

TEST_F(TransportData, EmptyFileAndNoFileWhenNotAsked) {
  test::write_file("transport.dat", "");
  ASSERT_EQ(test::run_step(set_transdata).status, 0);
  EXPECT_EQ(workkini1.NTRPAIR, 0);
  EXPECT_EQ(workkini1.NTRSPEC, 0);
  std::filesystem::remove("transport.dat");
  workjexi2.ITRANSDATA = 0;
  EXPECT_EQ(test::run_step(set_transdata).status, 0);
}

TEST_F(TransportData, BadFilesAreNamedErrors) {
  struct Case {
    const char* name;
    bool present;
    std::string text;
    std::string says;
  };
  std::string many;
  for (int n = 0; n < 501; ++n) many += record("1", "AR^", "AR", "1.0", "1.0", "1.0");
  const Case cases[] = {
      {"missing file", false, "", "transport.dat: the transport data file (ITRANSDATA > 0) cannot be opened"},
      {"malformed record", true, record("1", "AR^", "AR", "1.0", "1.0", "1.0") + "X AR^       AR        1.0\n",
       "cannot read \"transport.dat\", line 2, columns 1-1 (I1)"},
      {"more pair records than the table holds", true, many,
       "transport.dat, line 501: more than 500 pair records name species of this run (ITRANSDIM = 500)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove("transport.dat");
    if (c.present) test::write_file("transport.dat", c.text);
    const test::StepRun r = test::run_step(set_transdata);
    EXPECT_EQ(r.status, -1) << "an input or file error";
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
  }
}

}  // namespace
}  // namespace duvo
