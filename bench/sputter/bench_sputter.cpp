// Sputtered argon atoms per second through argon at 10 and 100 mTorr: one
// call of the sputtered-atom Monte Carlo in a 40 x 40 cm box
// (tests/sputter/sputter_box.h), atoms launched from one face of the bottom
// wall by the Thompson law (U_s 3.49 eV) and followed by null collisions
// until they reach a wall. Argon-argon collisions of the hard-sphere cross
// section pi d^2 = 3.94e-15 cm^2 (d = 3.542 A, the Lennard-Jones diameter of
// argon from viscosity: Hirschfelder, Curtiss and Bird, Molecular Theory of
// Gases and Liquids, 1954).
#include <benchmark/benchmark.h>


#include "scratch_main.h"
#include "sputter/sputter.h"
#include "sputter_box.h"

namespace duvo {
namespace {

constexpr int kCells = 40;
constexpr int kAtoms = 2000;

// The box is set up once: the first call of the transport set-up writes its
// species table as a new file.
void box_once() {
  static bool done = false;
  if (done) return;
  test::sputter_box(kCells);
  workjexi2.NPARTICLES = kAtoms;
  test::sputter_bottom_face(1, kCells / 2, 1.0e16);
  done = true;
}

void BM_SputteredAtoms(benchmark::State& state) {
  box_once();
  // n = p / (k T) at 300 K: 3.22e14 cm^-3 per 10 mTorr.
  test::sputter_gas(kCells, 3.22e13 * static_cast<double>(state.range(0)), 3.94e-15f);
  long atoms = 0;
  for (auto _ : state) {
    sputter();
    atoms += kAtoms;
  }
  state.counters["atoms/s"] = benchmark::Counter(static_cast<double>(atoms), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SputteredAtoms)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace duvo

// A scratch folder for the species table.
int main(int argc, char** argv) { return duvo::bench::run_in_scratch("duvo_bench_sputter", argc, argv); }
