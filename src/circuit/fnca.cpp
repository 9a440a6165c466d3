// Residuals of the circuit equations of one time step.
//
// Unknowns are the branch currents 1..2N-1 (N legs): the electrode branches
// 1..N and the supply branches N+1..2N-1; the last supply current follows
// from them, so that the supply currents and the electrode currents have the
// same sum. Every branch voltage is the voltage drop along its current's
// sense: resistors, backward-Euler capacitors (old voltage plus dt/C times
// the new current), inductors by a backward difference over one step, the
// bulk plasma and the sheath of the electrode branch, the supply of the
// supply branch.
#include <cmath>

#include "circuit/circuit.h"
#include "circuit/circuit_work.h"
#include "common/farray.h"
#include "state_registry.h"
#include "workcs.h"

namespace duvo {

namespace {

// Current densities of the electrode branches and branch voltages of the
// last evaluation.
FArray<double, 1, kCircuitBranches> CD{};
FArray<double, 1, kCircuitBranches> VV{};

DUVO_STATE_RESET(fnca_kept, [] {
  CD.fill(0.0);
  VV.fill(0.0);
})

}  // namespace

double fnca(std::span<const double> X, int K) {
  const Workcsi1& i1 = workcsi1;
  Workcsd1& d = workcsd1;
  const int N = i1.NLEGS;
  if (N < 1 || N > kCircuitLegs) return 0.0;
  const auto& P = circuit_work.CUROLD;
  const double dt = d.DTCIR;

  FArray<double, 1, kCircuitBranches> x{};
  for (int j = 1; j <= 2 * N - 1; ++j) x(j) = X[static_cast<std::size_t>(j - 1)];
  x(2 * N) = x(N);
  for (int j = 1; j <= N - 1; ++j) x(2 * N) += x(j) - x(N + j);

  for (int k = 1; k <= N; ++k) {
    CD(k) = x(k) / d.SAREA(k);
    const SheathLeg leg{d.XNE(k), d.TE(k), d.VSH(k), d.VSHOLD(k), d.XM0(k), d.TVE(k), d.VI(k)};
    const double Vn = sheath_step(leg, CD(k), dt, d.EF0(k));
    VV(k) = d.RSTA(k) * x(k) + (dt / d.CPTA(k)) * x(k) + d.VCA(k) + d.XLDTA(k) * (x(k) - P(k)) / dt +
            d.RPLASMA(k) * x(k) - i1.ISHUSE(k) * Vn;
    const int b = N + k;
    VV(b) = d.RSTA(b) * x(b) + (dt / d.CPTA(b)) * x(b) + d.VCA(b) +
            voltage_sup(d.TCIR, d.VSUP(k), d.OMEGAX(k), cir_temp.PHFAC * d.VS_PH(k)) +
            d.XLDTA(b) * (x(b) - P(b)) / dt;
  }

  if (K >= 1 && K <= N - 1) return (VV(K) + VV(N + K)) - (VV(K + 1) + VV(N + K + 1));
  if (K == N) {
    double sum = 0.0;
    for (int j = 1; j <= N; ++j) sum += x(j);
    return sum;
  }
  if (K > N && K <= 2 * N - 1) {
    // Coupling element m carries the voltage between the middle nodes of
    // legs m and m+1; its current IC(m) runs from M(m+1) to M(m).
    const int m = K - N;
    double IC = 0.0, PC = 0.0;
    for (int j = 1; j <= m; ++j) {
      IC += x(j) - x(N + j);
      PC += P(j) - P(N + j);
    }
    const double UC = (dt / d.CPTC(m) + d.RSTC(m)) * IC + d.XLDTC(m) * (IC - PC) / dt + d.VCC(m);
    return VV(N + m) - VV(N + m + 1) - UC;
  }
  return 0.0;
}

}  // namespace duvo
