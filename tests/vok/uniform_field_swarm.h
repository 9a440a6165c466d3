// The uniform-field swarm of the electron Monte Carlo in argon: the
// program's start-up on the small chamber at a pressure, its own cross
// sections and process tables, electrons pushed in a uniform static field
// and sampled for their mean energy, reduced mobility and ionisation rate
// coefficient, against the independent two-term solution of the same cross
// sections (tests/quenor/data/argon_two_term_reference.txt, written by
// tools/boltzmann_oracle). Shared by the suite's swarm cases and the longer
// swarm of swarm/swarm_figures.cpp.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "batch_means.h"
#include "deck_builder.h"
#include "rates/pusher.h"
#include "run_fixture.h"
#include "services/vavuzeror.h"
#include "test_support.h"
#include "vok/electron_setup.h"
#include "vok/monte_carlo.h"
#include "vok/push_tallies.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workvok.h"

namespace duvo {
// Named, not anonymous: the suite compiles its files in batches.
namespace uniform_field_swarm_cases {

// The reference's constants: e/m in the program's units and 1 Td.
constexpr double kEOverM = 1.7563e15;  // cm^2 s^-2 V^-1
constexpr double kTownsend = 1.0e-17;  // V cm^2

struct Reference {
  double energy, mobility_n, k_ion;
};

// The rows of the two-term reference by reduced field (Td).
inline std::map<int, Reference> two_term_reference() {
  std::ifstream in(test::source_path("tests/quenor/data/argon_two_term_reference.txt"));
  std::map<int, Reference> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    double td = 0.0;
    Reference r{};
    s >> td >> r.energy >> r.mobility_n >> r.k_ion;
    rows[static_cast<int>(std::lround(td))] = r;
  }
  return rows;
}


struct Swarm {
  double energy = 0.0, energy_err = 0.0;
  double mobility_n = 0.0, mobility_err = 0.0;
  double k_ion = 0.0, k_ion_err = 0.0;
  // The mobility from the electrons' displacements over each interval (the
  // time integral of their velocities, which uses every step where the
  // snapshots of the velocity use a few).
  double flight_mobility_n = 0.0, flight_mobility_err = 0.0;
};

class UniformFieldSwarm : public ::testing::Test {
 public:
  void TearDown() override {
    zero_state_blocks();
    vavuzeror_reset();
  }

  // The program's start-up on the small chamber with argon at `torr` and
  // 300 K, then the Monte Carlo's set-up of its species and processes.
  static void set_up(double torr) {
    test::Deck deck = test::meshed_deck();
    deck.groups["DATAIN_MODULES"] = "IVOK = 1, IKINETICS = 0, ITERATIONS = 0";
    deck.groups["DATAIN_CONDITIONS"] = "PRES = " + std::to_string(torr) + ", TGAS = 300.0";
    deck.groups["DATAIN"] = "IRANGES = 3";
    deck.groups["DATAIN_VOK"] = "EMAX = 2.0, 20.0, 100.0, IBINS = 100, 100, 80";
    deck.groups["DATAIN_CONTROL"] = "IPINIT = 2000, IPARTMAX = 5000";
    test::write_small_run(deck);
    std::string error;
    zero_state_blocks();
    vavuzeror_reset();
    ASSERT_EQ(test::run_jex_in_place(error), 0) << error << test::read_file("jex.out");
    workjexi2.ITER = 1;
    set_random_generators();
    valint1();
    valint2(workjexr1.DENS);
  }

  // N electrons at the centre of the plasma zone in a field E/N = td along
  // +z, run for `relax` and then sampled every `dt` over `samples`
  // intervals. Between intervals every electron goes back to the centre
  // with its velocity (the gas and the field are uniform: where an electron
  // is does not matter) and, when ionisation has grown the ensemble, the
  // surplus is removed at random (which leaves the distribution unbiased).
  static Swarm run(double td, int N, double relax, double dt, int samples) {
    Workjexi2& i2 = workjexi2;
    VokStore& st = vok_store;
    const double gas = vokworkbr.XNGASMC(1);
    const double E = td * kTownsend * gas;  // V/cm
    // The push takes the static field of the fluid model from iteration 2.
    i2.IKINETICS = 1;
    i2.ITER = 2;
    workglobal_vok_cells.EZC.fill(0.0);
    workglobal_vok_cells.ERC.fill(0.0);
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) workglobal_vok_cells.EZC(i, j, 1) = E;
    vokworkbi.IBULK = 1;
    vok_real8.DTMC = 1.0e-9;
    i2.IPINIT = N;
    i2.IPARTMAX = 4 * N;
    const double x0 = 0.5 * workjexr2.DR * (workjexi1.IRBINS - 1), z0 = 0.5 * workjexr2.DZ * (workjexi1.IZBINS - 1);
    std::mt19937_64 pick(20261215);
    std::uniform_real_distribution<double> U(0.0, 1.0);
    auto recentre = [&](int p) {
      st.PART(1, p) = x0;
      st.PART(5, p) = 0.0;
      st.PART(6, p) = z0;
      st.RPART(p) = static_cast<float>(x0);
    };
    // Start: 5 eV, isotropic.
    const double v1 = std::sqrt(2.0 * kEOverM * 5.0);
    for (int p = 1; p <= 4 * N; ++p) st.IALIVE(p) = 0;
    for (int p = 1; p <= N; ++p) {
      const double c = 2.0 * U(pick) - 1.0, phi = 2.0 * M_PI * U(pick), s = std::sqrt(1.0 - c * c);
      recentre(p);
      st.PART(2, p) = v1 * s * std::cos(phi);
      st.PART(3, p) = v1 * s * std::sin(phi);
      st.PART(4, p) = v1 * c;
      st.EPART(p) = static_cast<float>(v1 * v1);
      st.WPART(p) = 1.0f;
      st.TPART(p) = 0.0;
      st.IALIVE(p) = 1;
      st.IRANGEP(p) = 1;
      st.TCOLL(1, p) = 0.0;
      st.TCOLL(2, p) = -std::log(1.0 - U(pick));
    }
    st.NPUSED = st.NPART = st.NLIVE = N;
    st.NFREE = 0;

    auto push_to = [](double TOUT) {
      int IRETURN = 0, IACTUAL0 = 0;
      for (int calls = 0; IRETURN == 0 && calls < 1000000; ++calls) rates(vok_push_tallies(), TOUT, IRETURN, IACTUAL0);
    };
    // Back to N live electrons at the centre.
    auto control = [&]() {
      std::vector<int> live;
      for (int p = 1; p <= st.NPUSED; ++p)
        if (st.IALIVE(p) == 1) live.push_back(p);
      std::shuffle(live.begin(), live.end(), pick);
      for (std::size_t k = static_cast<std::size_t>(N); k < live.size(); ++k) st.IALIVE(live[k]) = 0;
      compact_store();
      for (int p = 1; p <= st.NPUSED; ++p) recentre(p);
    };

    double t = 0.0;
    while (t < relax) {
      t += dt;
      push_to(t);
      control();
    }
    // Each interval is sampled at kSnapshots instants: the velocities
    // decorrelate within a few collisions, far sooner.
    constexpr int kSnapshots = 20;
    std::vector<double> energy, drift, ionisation, flight;
    for (int s = 0; s < samples; ++s) {
      const int before = vokworkbi.NIONIZ;
      double live_before = 0.0, w = 0.0;
      for (int p = 1; p <= st.NPUSED; ++p) live_before += st.IALIVE(p) * st.WPART(p);
      // The weighted sum of the displacements from the centre: between two
      // snapshots it grows by the electrons' flights and by the electrons
      // born (or removed) at their parents' places, taken at the mean
      // displacement.
      double moved = 0.0, weight_time = 0.0, sum_prev = 0.0, w_prev = live_before;
      for (int k = 1; k <= kSnapshots; ++k) {
        push_to(t + dt * k / kSnapshots);
        double e = 0.0, vz = 0.0, sum = 0.0;
        w = 0.0;
        for (int p = 1; p <= st.NPUSED; ++p) {
          if (st.IALIVE(p) != 1) continue;
          w += st.WPART(p);
          e += st.WPART(p) * (st.PART(2, p) * st.PART(2, p) + st.PART(3, p) * st.PART(3, p) +
                              st.PART(4, p) * st.PART(4, p));
          vz += st.WPART(p) * st.PART(4, p);
          sum += st.WPART(p) * (st.PART(6, p) - z0);
        }
        energy.push_back(e / w / (2.0 * kEOverM));
        drift.push_back(-vz / w);
        moved += sum - sum_prev - (w - w_prev) * (w_prev > 0.0 ? sum_prev / w_prev : 0.0);
        weight_time += 0.5 * (w + w_prev) * dt / kSnapshots;
        sum_prev = sum;
        w_prev = w;
      }
      flight.push_back(-moved / weight_time);
      t += dt;
      // Ionisations per electron and second over the interval, the
      // ensemble taken at its mean over the interval.
      ionisation.push_back((vokworkbi.NIONIZ - before) / (0.5 * (live_before + w)) / dt);
      control();
    }
    Swarm out;
    test::batch_means(energy, out.energy, out.energy_err);
    double w = 0.0, w_err = 0.0, nu = 0.0, nu_err = 0.0;
    test::batch_means(drift, w, w_err);
    test::batch_means(ionisation, nu, nu_err);
    out.mobility_n = w / (td * kTownsend);
    out.mobility_err = w_err / (td * kTownsend);
    out.k_ion = nu / gas;
    out.k_ion_err = nu_err / gas;
    double wf = 0.0, wf_err = 0.0;
    test::batch_means(flight, wf, wf_err);
    out.flight_mobility_n = wf / (td * kTownsend);
    out.flight_mobility_err = wf_err / (td * kTownsend);
    return out;
  }
};

}  // namespace uniform_field_swarm_cases
}  // namespace duvo
