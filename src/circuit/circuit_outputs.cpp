// The circuit model's outputs, each rewritten whole at every call on unit 27:
// the report circuit.out, the namelist barmo.nam of the separate
// circuit-sheath program, and the waveforms of the report window in
// TECPLOT_CIR.PDT.
//
// A file is created the first time the run writes it (a leftover of an
// earlier run is refused at start-up) and rewritten from its start at every
// later call, so that a restarted run, whose circuit model starts its first
// call over at iteration 2, reopens the files it made itself.
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/circuit_work.h"
#include "common/fortran_format.h"
#include "common/units.h"
#include "services/list_bound.h"
#include "state_registry.h"
#include "workcs.h"
#include "workjexc2.h"
#include "workjexi2.h"

namespace duvo {

namespace {

constexpr int kCircuitUnit = 27;
constexpr double kTiny = 1.0E-30;

struct CreatedFiles {
  bool report, barmo, profiles;
};
CreatedFiles created{};

DUVO_STATE_RESET(circuit_outputs_created, [] { created = CreatedFiles{}; })

void open_output(const char* file, bool& made) {
  open_unit(kCircuitUnit, file, made ? FileStatus::Replace : FileStatus::New);
  made = true;
}

// "CIRCUIT ITER=" with the iteration in 4 columns, " : ", the first 40
// characters of the run title and one blank (61 characters).
std::string case_name() {
  return fformat("(A,I4,A)", "CIRCUIT ITER=", workjexi2.ITER, " : ") +
         std::string(workjexc2.RunTitle.view().substr(0, 40)) + " ";
}

int legs() { return list_bound(workcsi1.NLEGS, kCircuitLegs); }
int harmonics() { return list_bound(workcsi1.NHAR, NHARDIM); }

const std::string kStars16(16, '*');

void frame() { write_fmt(kCircuitUnit, "(2A4,4A16)", "****", "****", kStars16, kStars16, kStars16, kStars16); }

void header(const char* a, const char* b, const char* c, const char* e) {
  write_fmt(kCircuitUnit, "(2A4,4A16)", "#", "HAR", a, b, c, e);
}

void empty_line() { write_list(kCircuitUnit); }

// One namelist record: the key, then every value followed by ",".
template <class T>
void record(const char* key, const std::vector<T>& values) {
  std::vector<FItem> items{std::string_view(key)};
  for (const T& v : values) {
    items.emplace_back(v);
    items.emplace_back(std::string_view(","));
  }
  write_line(kCircuitUnit, list_items(items));
}

template <class F>
std::vector<double> per_leg(int n, F value) {
  std::vector<double> v;
  for (int k = 1; k <= n; ++k) v.push_back(value(k));
  return v;
}

}  // namespace

void write_circuit_report() {
  const Workcsd1& d = workcsd1;
  const CircuitWork& w = circuit_work;
  const int N = legs();
  const int H = harmonics();
  open_output("circuit.out", created.report);
  write_line(kCircuitUnit, " ");
  write_line(kCircuitUnit, " " + case_name());
  write_line(kCircuitUnit, "");
  write_line(kCircuitUnit, "");
  write_list(kCircuitUnit, " NO.       XNE              TE              VI", "            SAREA      ");
  write_list(kCircuitUnit, std::string(46, '*'), std::string(23, '*'));
  empty_line();
  for (int K = 1; K <= N; ++K)
    write_fmt(kCircuitUnit, "(I5,4D16.6)", K, d.XNE(K) * 1.0E-6, d.TE(K), d.VI(K) * 100.0, d.SAREA(K) * 1.0E4);
  empty_line();

  // Electrode voltages: the DC voltage and the harmonics of the voltage the
  // external circuit puts on each electrode, with the electrode current.
  frame();
  header("VPP_AMP (V)", "VPP_PHA (RAD)", "IPP_AMP (V)", "IPP_PHA (RAD)");
  frame();
  for (int K = 1; K <= N; ++K) {
    write_fmt(kCircuitUnit, "(2I4,4D16.6)", K, 0, d.VCAAMP(K, 0) + d.VCAAMP(N + K, 0) + w.VSUPAMP(K, 0), 0.0,
              d.CURAMP(K, 0), 0.0);
    for (int h = 1; h <= H; ++h) {
      const std::complex<double> Z = electrode_phasor(K, h);
      write_fmt(kCircuitUnit, "(2I4,4D16.6)", K, h, std::abs(Z), std::atan2(Z.imag() + kTiny, Z.real() + kTiny),
                d.CURAMP(K, h), d.CURPHA(K, h));
    }
  }
  empty_line();

  frame();
  header("VSH_AMP (V)", "VSH_PHA (RAD)", "VCC_AMP (V)", "VCC_PHA (RAD)");
  frame();
  empty_line();
  for (int K = 1; K <= N; ++K)
    for (int h = 0; h <= H; ++h)
      write_fmt(kCircuitUnit, "(2I4,4D16.6)", K, h, d.VSHAMP(K, h), d.VSHPHA(K, h), d.VCCAMP(K, h), d.VCCPHA(K, h));
  empty_line();

  frame();
  header("VCA_AMP (V)", "VCA_PHA (RAD)", "CUR_AMP (A)", "CUR_PHA (RAD)");
  frame();
  empty_line();
  for (int j = 1; j <= 2 * N; ++j)
    for (int h = 0; h <= H; ++h)
      write_fmt(kCircuitUnit, "(2I4,4D16.6)", j, h, d.VCAAMP(j, h), d.VCAPHA(j, h), d.CURAMP(j, h), d.CURPHA(j, h));
  empty_line();

  write_fmt(kCircuitUnit, "(2A4,2A16)", "****", "****", kStars16, kStars16);
  write_fmt(kCircuitUnit, "(2A4,2A16)", "#", "HAR", "VSUP_AMP (V)", "VSUP_PHA (RAD)");
  write_fmt(kCircuitUnit, "(2A4,2A16)", "****", "****", kStars16, kStars16);
  for (int K = 1; K <= N; ++K)
    for (int h = 0; h <= H; ++h) write_fmt(kCircuitUnit, "(2I4,2D16.6)", K, h, w.VSUPAMP(K, h), w.VSUPPHA(K, h));
  close_unit(kCircuitUnit);
}

void write_barmo_namelist() {
  const Workcsi1& i1 = workcsi1;
  const Workcsd1& d = workcsd1;
  const int N = legs();
  const int couplings = N > 0 ? N - 1 : 0;
  open_output("barmo.nam", created.barmo);
  write_list(kCircuitUnit, " $DATAIN_CIRCUIT");
  write_list(kCircuitUnit, "   NCYCLES=", i1.NCYC, ",");
  write_list(kCircuitUnit, "   NREPORT=", i1.NREP, ",");
  write_list(kCircuitUnit, "   NLEGS=", i1.NLEGS, ",");
  record("   SAREA=", per_leg(N, [&](int k) { return d.SAREA(k) * 1.0E4; }));
  record("   XN01=", per_leg(N, [&](int k) { return d.XNE(k) * 1.0E-6; }));
  record("   TE1=", per_leg(N, [&](int k) { return d.TE(k); }));
  record("   VI1=", per_leg(N, [&](int k) { return d.VI(k) * 100.0; }));
  record("   FREQ=", per_leg(N, [&](int k) { return d.FREQX(k); }));
  record("   VSUP=", per_leg(N, [&](int k) { return d.VSUP(k); }));
  record("   VS_PH=", per_leg(N, [&](int k) { return d.VS_PH(k) * cir_temp.PHFAC; }));
  record("   RA=", per_leg(N, [&](int k) { return d.RSTA(k); }));
  record("   CA=", per_leg(N, [&](int k) { return d.CPTA(k); }));
  record("   XLA=", per_leg(N, [&](int k) { return d.XLDTA(k); }));
  record("   RB=", per_leg(N, [&](int k) { return d.RSTB(k); }));
  record("   CB=", per_leg(N, [&](int k) { return d.CPTB(k); }));
  record("   XLB=", per_leg(N, [&](int k) { return d.XLDTB(k); }));
  record("   RC=", per_leg(couplings, [&](int m) { return d.RSTC(m); }));
  record("   CC=", per_leg(couplings, [&](int m) { return d.CPTC(m); }));
  record("   XLC=", per_leg(couplings, [&](int m) { return d.XLDTC(m); }));
  record("   E0=", std::vector<float>(static_cast<std::size_t>(N), 0.0f));
  record("   XM=", per_leg(N, [&](int k) { return d.XM0(k); }));
  record("   TAVE=", per_leg(N, [&](int k) { return d.TVE(k); }));
  record("   VB=", per_leg(N, [&](int k) { return cir_temp.VB(k); }));
  write_list(kCircuitUnit, "   NPC=", i1.NPC, ",");
  write_list(kCircuitUnit, " $END");
  close_unit(kCircuitUnit);
}

void write_curr_volt_profiles(int M, int NLEGS, std::span<const double> VELW, std::span<const double> CURW,
                              std::span<const double> TIMEW, int LD) {
  Workcsi1& i1 = workcsi1;
  const int ITER = workjexi2.ITER;
  if (i1.IWCIRCUIT == 0) return;
  if (i1.IWCIRCUIT == -1) i1.IWCIRCUIT = workjexi2.ITERATIONS;
  if (i1.IWCIRCUIT <= i1.ICIR) i1.IWCIRCUIT = i1.ICIR;
  if (ITER < i1.IWCIRCUIT) return;

  open_output("TECPLOT_CIR.PDT", created.profiles);
  write_line(kCircuitUnit, " TITLE = \"" + case_name() + "\"");
  write_line(kCircuitUnit, "     VARIABLES=\"TIME        \",");
  for (int K = 1; K <= NLEGS; ++K) {
    const std::string name = std::to_string(K) + "-" + std::string(workcsc1.CCIR_METAL(K).view()) + "\"";
    write_line(kCircuitUnit, "          \"V-" + name + ",");
    write_line(kCircuitUnit, "          \"I-" + name + (K == NLEGS ? "" : ","));
  }
  write_fmt(kCircuitUnit, "(1X,'ZONE   I=',I6,', F=BLOCK, T=',A,'V-I DATA',A)", M, "\"", "\"");

  // Block order, six values a line: the times from the window's start, then
  // each leg's electrode voltages and currents.
  const auto column = [&](std::span<const double> a, int K) {
    std::vector<double> v;
    for (int q = 0; q < M; ++q) v.push_back(a[static_cast<std::size_t>(q) * static_cast<std::size_t>(LD) + (K - 1)]);
    return v;
  };
  std::vector<double> times;
  for (int q = 0; q < M; ++q) times.push_back(TIMEW[static_cast<std::size_t>(q)] - TIMEW[0]);
  write_fmt(kCircuitUnit, "(6E13.4)", times);
  for (int K = 1; K <= NLEGS; ++K) {
    write_fmt(kCircuitUnit, "(6E13.4)", column(VELW, K));
    write_fmt(kCircuitUnit, "(6E13.4)", column(CURW, K));
  }
  for (int k = 0; k < 5; ++k) write_line(kCircuitUnit, "");
  close_unit(kCircuitUnit);
}

}  // namespace duvo
