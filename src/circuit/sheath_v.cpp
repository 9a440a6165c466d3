// The supply waveform and the time-dependent sheath of an electrode.
//
// The square of the sheath field follows from Poisson's equation integrated
// across the sheath with Boltzmann electrons (density n exp(V/Te)) and cold
// ions entering at Mach number M, the ion part taken at the slowly relaxing
// voltage Vo. The field changes at the rate (electron current - ion current +
// conduction current)/eps0; the voltage changes at that rate divided by the
// derivative of the field with respect to the voltage, less the part of the
// change that comes from Vo relaxing toward V with time constant tau.
#include <algorithm>
#include <cmath>

#include "circuit/circuit.h"
#include "workcs.h"

namespace duvo {

namespace {

constexpr double kChargeOverEps0 = 1.80953671E-08;  // e/eps0 (V m)
constexpr double kCharge = 1.6022E-19;              // e (C)
constexpr double kEps0 = 8.8542E-12;                // eps0 (F/m)
// Random electron current density per unit density and per square root of
// Te: e sqrt(e/(2 pi m_e)) (A m / eV^1/2).
constexpr double kRandomElectronCurrent = 2.680636254E-14;
constexpr double kTiny = 1E-10;
constexpr double kHighestSheathVoltage = -0.01;

}  // namespace

double voltage_sup(double T, double VAMP, double W, double PH) { return VAMP * std::sin(W * T + PH); }

double sheath_step(const SheathLeg& s, double J, double dt, double& E0) {
  const double a = s.n * kChargeOverEps0;
  const double x = s.V / s.Te;
  const double xe = std::min(x, 0.0);
  const double y = std::min(s.Vo / s.Te, 0.0);
  const double ee = std::exp(xe);
  const double M2 = s.M * s.M;
  const double w = std::sqrt(1.0 - 2.0 * y / M2);
  const double vo = s.Vo + kTiny;

  // Square of the sheath field; a negative value raises the offset, which
  // enters the next evaluation.
  double S = E0 * E0 + 2.0 * a * s.Te * ((ee - 1.0) - (s.V * M2 / vo) * (1.0 - w));
  if (S < 0.0) {
    E0 = E0 + std::sqrt(-S);
    S = 0.0;
  }
  const double G = std::sqrt(S) + kTiny;
  const double P = ((std::sqrt(s.Te) * kRandomElectronCurrent * ee - s.v * kCharge) * s.n + J) / kEps0;
  const double Q = (a * s.Te * (s.V * M2 * (1.0 - w) / (vo * vo) - x / (vo * w)) / G) / s.tau * (s.V - s.Vo);
  const double D = (a * ee + M2 * a * s.Te * (w - 1.0) / vo) / G + kTiny;
  return std::min(s.V + (P - Q) / D * dt, kHighestSheathVoltage);
}

double sheath_v(int K, std::span<const double> J) {
  Workcsd1& d = workcsd1;
  const SheathLeg leg{d.XNE(K), d.TE(K), d.VSH(K), d.VSHOLD(K), d.XM0(K), d.TVE(K), d.VI(K)};
  return sheath_step(leg, J[static_cast<std::size_t>(K - 1)], d.DTCIR, d.EF0(K));
}

}  // namespace duvo
