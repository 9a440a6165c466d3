// The circuit model's outputs against goldens written by gfortran from the
// record layouts (tools/circuit_goldens), and the schedule of the waveform
// plot.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/circuit_work.h"
#include "circuit_fixture.h"
#include "workcs.h"
#include "workjexc2.h"
#include "workjexi2.h"

namespace duvo {
namespace {

std::string golden(const std::string& name) { return test::read_file(std::filesystem::path(DUVO_TEST_DATA) / name); }

class CircuitOutputs : public test::CircuitState {
 protected:
  void SetUp() override {
    CircuitState::SetUp();
    workjexc2.RunTitle = "CCP fixture: 13.56 MHz argon, blocking capacitor, grounded top plate";
    workjexi2.ITER = 3;
    cir_temp.PHFAC = 6.283185307179586;
  }
  // The result tables of a call with n legs and harmonics 0..nhar, formed as
  // the golden program forms them.
  static void tables(int n, int nhar) {
    Workcsd1& d = workcsd1;
    CircuitWork& w = circuit_work;
    workcsi1.NLEGS = n;
    workcsi1.NHAR = nhar;
    for (int k = 1; k <= n; ++k) {
      d.OMEGAX(k) = cir_temp.PHFAC * d.FREQX(k);
      d.XNE(k) = 1.0e15 * k + 3.5e14;
      d.TE(k) = 2.5 + 0.5 * k;
      d.VI(k) = 1234.5 * k;
      d.SAREA(k) = 0.0125 * k;
      for (int h = 0; h <= nhar; ++h) {
        d.VSHAMP(k, h) = -20.0 * k - h;
        w.VSUPAMP(k, h) = 100.0 * k + 0.5 * h;
        if (h > 0) {
          d.VSHPHA(k, h) = 0.05 * k * h;
          w.VSUPPHA(k, h) = 0.15 * k + 0.01 * h;
        }
        if (k < n) {
          d.VCCAMP(k, h) = 3.0 * k + h;
          if (h > 0) d.VCCPHA(k, h) = 0.07 * k * h;
        }
      }
    }
    for (int j = 1; j <= 2 * n; ++j) {
      d.RSTA(j) = 2.0 * j;
      d.XLDTA(j) = 1.0e-7 * j;
      for (int h = 0; h <= nhar; ++h) {
        d.VCAAMP(j, h) = 10.0 * j + h + 0.25;
        d.CURAMP(j, h) = 0.5 * j + 0.125 * h;
        if (h > 0) {
          d.VCAPHA(j, h) = 0.1 * j - 0.05 * h;
          d.CURPHA(j, h) = -0.2 * j + 0.3 * h;
        }
      }
    }
  }
};

TEST_F(CircuitOutputs, ReportLayout) {
  tables(2, 2);
  write_circuit_report();
  EXPECT_EQ(test::read_file("circuit.out"), golden("circuit_report.txt"));
}

// One leg has no coupling element: its records carry no values.
TEST_F(CircuitOutputs, NamelistForTheCircuitSheathProgram) {
  for (int n : {1, 2}) {
    SCOPED_TRACE(n);
    tables(n, 1);
    Workcsd1& d = workcsd1;
    for (int k = 1; k <= 16; ++k) {
      d.VSUP(k) = 150.0 * k;
      d.VS_PH(k) = 0.125 * k;
      d.RSTB(k) = 0.5 * k;
      d.RSTC(k) = 1.0e6;
      d.XLDTC(k) = 0.0;
      cir_temp.VB(k) = -1.0 * k;
    }
    for (int k = 1; k <= 32; ++k) d.CPTA(k) = 1.0e-9 * k;
    write_barmo_namelist();
    EXPECT_EQ(test::read_file("barmo.nam"), golden(n == 1 ? "barmo_one_leg.txt" : "barmo_two_legs.txt"));
  }
}

// Twelve legs: the names of legs 10 and above carry two digits; seven
// samples make blocks of a full line and one value.
TEST_F(CircuitOutputs, WaveformPlotLayout) {
  constexpr int n = 12, M = 7;
  workcsi1.ICIR = 1;
  workcsi1.IWCIRCUIT = 3;
  std::vector<double> velw(16 * (M + 1)), curw(16 * (M + 1)), timew(M + 1);
  for (int q = 0; q <= M; ++q) {
    timew[q] = 1.0e-9 * (q - 1) - 7.0e-9;
    for (int k = 1; k <= n; ++k) {
      velw[q * 16 + k - 1] = 1.5 * k - 0.25 * q;
      curw[q * 16 + k - 1] = 1.0e-3 * k * (q + 1) - 2.0e-3;
    }
  }
  for (int k = 1; k <= n; ++k) workcsc1.CCIR_METAL(k) = std::string(1, static_cast<char>('A' + k - 1));
  write_curr_volt_profiles(M, n, velw, curw, timew, 16);
  EXPECT_EQ(test::read_file("TECPLOT_CIR.PDT"), golden("tecplot_cir.txt"));
}

// IWCIRCUIT: -1 the last iteration only, 0 never, a value not above ICIR
// from ICIR on; the replaced value is kept.
TEST_F(CircuitOutputs, WaveformPlotSchedule) {
  struct Schedule {
    int iwcircuit, icir;
    std::vector<int> written;
    int kept;
  };
  const Schedule cases[] = {
      {-1, 2, {6}, 6}, {0, 2, {}, 0}, {1, 3, {3, 4, 5, 6}, 3}, {5, 2, {5, 6}, 5}, {-4, 2, {2, 3, 4, 5, 6}, 2}};
  std::vector<double> samples(16 * 2, 1.0), times(2, 0.0);
  for (const Schedule& c : cases) {
    SCOPED_TRACE("IWCIRCUIT = " + std::to_string(c.iwcircuit));
    zero_state_blocks();
    if (std::filesystem::exists("TECPLOT_CIR.PDT")) std::filesystem::remove("TECPLOT_CIR.PDT");
    workcsi1.IWCIRCUIT = c.iwcircuit;
    workcsi1.ICIR = c.icir;
    workjexi2.ITERATIONS = 6;
    std::vector<int> written;
    for (int it = c.icir; it <= 6; ++it) {
      workjexi2.ITER = it;
      write_curr_volt_profiles(1, 1, samples, samples, times, 16);
      if (std::filesystem::exists("TECPLOT_CIR.PDT") &&
          test::read_file("TECPLOT_CIR.PDT").find("ITER=" + std::string(it < 10 ? "   " : "  ") + std::to_string(it)) !=
              std::string::npos)
        written.push_back(it);
    }
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(workcsi1.IWCIRCUIT, c.kept);
  }
}

}  // namespace
}  // namespace duvo
