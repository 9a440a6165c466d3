// Sheath model at the plasma-wall boundary points: the wall field advances
// with the current reaching the wall (fourth-order Runge-Kutta), the sheath
// voltage drop follows from the wall field by a Newton solve, and the sheath
// thickness and the time-relaxed drop are kept per point.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "cf/charged.h"
#include "cf/increasing_root.h"
#include "cf/sheath_drop.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "services/mesh_lookup.h"
#include "potential_arrays.h"
#include "state_registry.h"
#include "workcf.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workchem.h"
#include "workkin.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

// Newton solves that ended at the cycle limit in this run; the first one is
// reported.
long unconverged_drops = 0;
DUVO_STATE_RESET(deltav_saved, [] { unconverged_drops = 0; })

constexpr double kEps0 = constants::EPS0;      // F/cm
constexpr double kEps0OverEThick = 553400.0;
constexpr float kChargeOverAmu = 9.5e11f;

}  // namespace

SheathBalance::SheathBalance(double SD, double SN, double TE, double NE, double VP, double VW, float DX, double VA) {
  const double dx = static_cast<double>(DX);
  D = SD + 1.0e-10;
  Ddx = D * dx;
  slope = (VP - VW) / dx;
  // (sqrt(1 + 2 VA / a) - 1) / (VA + 1e-10) with a = SD / SN, written
  // without the difference of two near-equal numbers.
  const double a = SD / (SN + 1.0e-10) + 1.0e-10;
  const double x2 = 2.0 * VA / a;
  ions = x2 / ((std::sqrt(x2 + 1.0) + 1.0) * (VA + 1.0e-10));
  C = TE * NE / D;
}

double sheath_drop(const SheathBalance& p, double E, double TE, double NE, double VP, double VW, const double* start,
                   KeptExp& ex) {
  if (E <= 0.0) return 0.0;
  const double D = p.D;
  // Plain names (not a structured binding): the lambda below captures them.
  const SheathTerms terms = sheath_terms(p, E);
  const double B = terms.B, G = terms.G, V0 = terms.V0;
  // A field too weak for its term to be told from 0, with no averaged drop
  // either: no sheath (the balance below would have no root).
  if (!(G > 0.0)) return 0.0;
  const double C = p.C;
  if (C < 1.0e-25) return V0;
  // The floor max(0, V0, TE log q) is max(V0, TE log q) (V0 >= 0), and
  // max(V, max(V0, T)) = max(max(V, V0), T) also with NaN in V or T. The
  // second max leaves V as it is when V lies above TE log q, which the
  // exponential the next Newton step needs anyway tells (above_log_floor):
  // the logarithm is taken once a call at most, where V may lie near it.
  // The test holds for TE > 0; here q has the sign of C / TE (G > 0,
  // C >= 1e-25), so where TE < 0 the logarithm is NaN and no floor, and
  // an infinite TE makes x = 1 and TE log q infinite below zero or NaN for
  // every q the test passes.
  const double q = static_cast<double>(constants::ECHARGE_F) * NE / (D * G);
  bool have_floor = false;
  double floor = 0.0;
  double x = 0.0;  // exp(-V / TE) of the iterate V
  const auto to_floor = [&](double V) {
    V = std::max(V, V0);
    x = ex(-V / TE);
    if (above_log_floor(x, q)) return V;
    if (!have_floor) {
      floor = TE * std::log(q);
      have_floor = true;
    }
    const double held = std::max(V, floor);
    if (std::bit_cast<std::uint64_t>(held) != std::bit_cast<std::uint64_t>(V)) x = ex(-held / TE);
    return held;
  };
  double V = V0;
  if (start) {
    V = to_floor(std::min(*start, VP - VW));
  } else {
    x = ex(-V / TE);
  }
  for (int cycle = 1; cycle <= 50; ++cycle) {
    const double before = V;
    for (int s = 0; s < 3; ++s) {
      const double F = G * V - B + C * (x - 1.0);
      const double dF = G + 1.0e-10 - NE * x / D;
      const double last = V;
      V -= F / dF;
      V = std::min(V, VP - VW);
      V = to_floor(V);
      // A step this short leaves the next ones below rounding (Newton
      // squares the error): the cycle's end would be the same.
      if (std::abs(V - last) <= 1.0e-9 * (V + 1.0e-5)) break;
    }
    if (std::abs(before - V) / (V + 1.0e-5 + before) < 1.0e-4) return V;
  }
  if (unconverged_drops++ == 0)
    message(Sink::ReportOnly,
            format_lines("(/,5X,A,/,5X,A,1P,E12.4,A)", "SHEATH MODEL: the sheath voltage drop did not converge",
                         "in 50 Newton cycles; the last iterate", V, " V is used"));
  return V;
}

double deltav(double& SD, double& SN, double& E, double& TE, double& NE, double& VP, double& VW, float& DX,
              double& VA) {
  KeptExp ex;
  return sheath_drop(SheathBalance(SD, SN, TE, NE, VP, VW, DX, VA), E, TE, NE, VP, VW, nullptr, ex);
}

namespace {

// The drops of one wall-field step (see advance_wall_field): `drop` is the
// drop at the field the step ends on (each drop's Newton iteration starts
// from the one before); `ex` keeps its exponential for a drop taken from it.
void wall_field_step(const SheathBalance& point, double SN, double& E, double TE, float DX, double VP, double VW,
                     double NE, double JE, double JTH, double DT, double& drop, KeptExp& ex) {
  bool have_drop = false;
  const auto f = [&](double x) {
    drop = sheath_drop(point, x, TE, NE, VP, VW, have_drop ? &drop : nullptr, ex);
    have_drop = true;
    return DT * (JE + JTH * ex(-drop / TE)) / kEps0;
  };
  E = advance_wall_field(f, E, static_cast<double>(1.81e-6f * DX) * SN);
}

}  // namespace

void runge(double& SD, double& SN, double& E, double& TE, float& DX, double& VP, double& VW, double& NE,
           double& JE, double& JTH, double& DT, double& VA) {
  double drop = 0.0;
  KeptExp ex;
  wall_field_step(SheathBalance(SD, SN, TE, NE, VP, VW, DX, VA), SN, E, TE, DX, VP, VW, NE, JE, JTH, DT, drop, ex);
}

void sheathsub() {
  const Workjexi2& i2 = workjexi2;
  const Workjexi3& i3 = workjexi3;
  Workcfcharged& c = workcfcharged;
  const auto& DEN = workchemd3.DEN;
  const auto& FLUXR = workfluidcircuit.FLUXR;
  const auto& FLUXZ = workfluidcircuit.FLUXZ;
  const auto& PHI = workkind2.PHI;
  const auto& SPMASS = workjexr6.SPMASS;
  const int e = electron_species();
  const int nspec = species_count();
  const int npts = std::clamp(i3.NBNDPT, 0, IPATHDIM);
  double TE = static_cast<double>(c.TEAVG);
  double DT = workkind3.DTSTEP;
  const float teave = c.TEAVG;

  for (int b = 1; b <= npts; ++b) {
    const int I = i3.IBNDI(b), J = i3.IBNDJ(b), dir = i3.IBNDDIR(b);
    int IP = I, JP = J, IW = I, JW = J;
    float DX = 0.0f;
    double sign = 1.0;
    bool radial = true;
    switch (dir) {
      case 1: IP = I + 1; sign = -1.0; DX = workjexr2.DRC(I); break;
      case 2: IW = I + 1; DX = workjexr2.DRC(I); break;
      case 3: JP = J + 1; sign = -1.0; radial = false; DX = workjexr2.DZC(J); break;
      case 4: JW = J + 1; radial = false; DX = workjexr2.DZC(J); break;
      default:
        stop_with_message(Sink::ReportFirst,
                          format_lines("(/,5X,A,I5,A,2I5,A,I5)", "SHEATH MODEL: boundary point", b, " at node", I, J,
                                       " has the wall direction", dir));
    }
    const auto toward_wall = [&](int k) { return sign * (radial ? FLUXR(I, J, k) : FLUXZ(I, J, k)); };
    double VP = PHI(IP, JP), VW = PHI(IW, JW);
    double JE = -constants::ECHARGE * toward_wall(e);
    double SN = 0.0, SD = 0.0;
    for (int k = 1; k <= nspec; ++k) {
      if (workjexi1.ICHARGE(k) <= 0) continue;
      const float fw = static_cast<float>(std::max(0.0, toward_wall(k)));
      const float n = static_cast<float>(DEN(IP, JP, k));
      const float u = std::max(std::sqrt(teave * kChargeOverAmu / SPMASS(k)), fw / (n + 1.0f));
      SN += static_cast<double>(n);
      SD += static_cast<double>(SPMASS(k) * n * u * u / kChargeOverAmu);
    }
    double NE = DEN(IP, JP, e);
    double JTH = static_cast<double>(4.0e-20f) * NE *
                 static_cast<double>(std::sqrt(teave * 7.6e12f / 3.14159274f / SPMASS(e)));
    const double E0 = c.EWALL(b);
    double drop = 0.0;
    KeptExp ex;
    const SheathBalance point(SD, SN, TE, NE, VP, VW, DX, c.VSHAVG(b));
    wall_field_step(point, SN, c.EWALL(b), TE, DX, VP, VW, NE, JE, JTH, DT, drop, ex);
    if (i2.IRIE == 0 || i2.ITER < std::abs(i2.IRIE)) c.EWALL(b) = 0.5 * (c.EWALL(b) + E0);
    c.DEWALL(b) = c.EWALL(b) - E0;
    c.VSHDROP(b) = sheath_drop(point, c.EWALL(b), TE, NE, VP, VW, &drop, ex);
    c.SHTHICK(b) = std::min(static_cast<double>(DX), std::max(0.0, kEps0OverEThick * c.EWALL(b) / (SN + 1.0)));
    c.VSHAVG(b) -= (DT / static_cast<double>(workjexr5.TAUAVE)) * (c.VSHAVG(b) - c.VSHDROP(b));
  }
}

}  // namespace duvo
