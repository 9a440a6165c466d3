// The wall step of the beam electrons: the secondary electrons a beam
// electron knocks out of the wall face it strikes, with a yield that depends
// on the surface material, the impact energy and the angle of incidence.
#include <algorithm>
#include <cmath>

#include "rates/pusher.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workvok.h"

namespace duvo {

namespace {

// Coefficients B, alpha, a1, a2, p1, p2 of the yield model of each emitting
// surface kind, by its model number (the range-energy relation
// a1 E^p1 + a2 E^p2 with E in keV, and the escape depth constant alpha).
struct YieldRow {
  int row;
  double B, alpha, a1, a2, p1, p2;
};
constexpr YieldRow kYieldRows[] = {
    {1, 2.4, 0.25, 0.0, 2.7, 0.0, 2.9},          // gold
    {5, 32.0, 0.05, 0.0, 514.0, 0.0, 1.5},       // hydrocarbon
    {7, 21.0, 0.025, 0.0, 350.0, 0.0, 1.63},     // fluorocarbon
    {9, 7.24, 0.018, 260.0, 240.0, 1.3, 1.73},   // aluminium
    {13, 2.1, 0.15, 71.48, 0.6, 312.1, 1.77},    // boron carbide
    {15, 7.25, 0.03, 0.0, 377.0, 0.0, 1.75},     // magnesium
    {17, 3.85, 0.018, 0.0, 97.0, 0.0, 1.7},      // silver
    {21, 20.0, 0.022, 250.0, 360.0, 0.12, 1.63}, // oxide
};

const YieldRow* yield_row(int m) {
  for (const YieldRow& r : kYieldRows)
    if (r.row == m) return &r;
  return nullptr;
}

int cell_index(double x, float d, int n) {
  const int k = d > 0.0f ? static_cast<int>(static_cast<float>(x) * kCellShrink / d) + 1 : 1;
  return std::clamp(k, 1, n);
}

}  // namespace

double beam_face_area(int I, int J, int face) {
  const Workjexr2& r2 = workjexr2;
  const double DR = r2.DR, DZ = r2.DZ;
  if (workjexi2.IXZ == 1) return (face <= 2 ? DZ : DR) * static_cast<double>(r2.DEPTH);
  const double pi = 3.14159265358979;
  const double rlo = (I - 1) * DR, rhi = I * DR;
  switch (face) {
    case 1: return 2.0 * pi * rhi * DZ;
    case 2: return 2.0 * pi * rlo * DZ;
    default: return pi * (rhi * rhi - rlo * rlo);
  }
}

double secemt_ebm(double THETA, int IMAT, double E, float EMIN) {
  const YieldRow* c = yield_row(IMAT);
  if (c == nullptr || E < static_cast<double>(EMIN)) return 0.0;
  const double Ek = std::max(E, kEminSecondary) / 1000.0;
  const double S1 = c->p1 * c->a1 * std::pow(Ek, c->p1 - 1.0) + c->p2 * c->a2 * std::pow(Ek, c->p2 - 1.0);
  const double S2 = c->p1 * (c->p1 - 1.0) * c->a1 * std::pow(Ek, c->p1 - 2.0) +
                    c->p2 * (c->p2 - 1.0) * c->a2 * std::pow(Ek, c->p2 - 2.0);
  const double D = 2.0 * Ek * S2 / S1 + 1.0;
  const double X = D > 0.0 ? (S1 / S2) * S1 * (std::sqrt(D) - 1.0) : -(S1 / S2) * S1;
  const double A = X * c->alpha * std::cos(THETA);
  // (1 - e^-A) / A and (1 - (A + 1) e^-A) / A^2; near A = 0 the differences
  // lose their digits, and their series (limits 1 and 1/2 at A = 0) are
  // taken below |A| = 1e-3.
  double f1 = 0.0, f2 = 0.0;
  if (std::abs(A) < 1.0e-3) {
    f1 = 1.0 - A / 2.0 + A * A / 6.0;
    f2 = 0.5 - A / 3.0 + A * A / 8.0;
  } else {
    f1 = -std::expm1(-A) / A;
    f2 = (-std::expm1(-A) - A * std::exp(-A)) / (A * A);
  }
  const double Y = c->B * ((X / S1) * f1 + (S2 * X * X / (S1 * S1 * S1)) * f2);
  return std::isfinite(Y) ? std::max(Y, 0.0) : 0.0;
}

void flux_ebeam(const PushTallies& t, double X, double Y, double Z, double VX, double VY, double VZ, float W) {
  const Workjexi2& i2 = workjexi2;
  const auto& MAT = workjexi3.IMESHM;
  const VokBeam& b = vok_beam;
  const int nr = std::clamp(workjexi1.IRBINS, 1, IMESHRDIM), nz = std::clamp(workjexi1.IZBINS, 1, IMESHZDIM);
  const double r = i2.IXZ == 1 ? std::abs(X) : std::sqrt(X * X + Y * Y);
  const int I = cell_index(r, workjexr2.DR, nr), J = cell_index(Z, workjexr2.DZ, nz);
  int m = 0;
  if (i2.ISEC_ELEC == 1) {
    m = b.SECMATTYPE(I, J);
    if (m == 0) return;
  }
  const int Ilo = std::max(I - 1, 1), Ihi = std::min(I + 1, nr), Jlo = std::max(J - 1, 1), Jhi = std::min(J + 1, nz);
  int face = 0;  // 2 inner radial, 1 outer radial, 4 lower axial, 3 upper axial
  if (MAT(Ilo, J) == 0) {
    face = 2;
  } else if (MAT(Ihi, J) == 0) {
    face = 1;
  } else if (MAT(I, Jlo) == 0) {
    face = 4;
  } else if (MAT(I, Jhi) == 0) {
    face = 3;
  } else {
    return;
  }
  double yield = b.GAMSECCELL(I, J);
  if (i2.ISEC_ELEC == 1) {
    const double V2 = VX * VX + VY * VY + VZ * VZ;
    const double E = V2 / 3.51263497650176e15;
    const float v = static_cast<float>(std::sqrt(V2));
    // The sine of the angle to the face normal, clipped against rounding.
    const double s = face <= 2 ? VZ / std::max(static_cast<double>(v), 1.0e-30)
                               : std::sqrt(VX * VX + VY * VY) / std::max(static_cast<double>(v), 1.0e-30);
    const float theta = static_cast<float>(std::asin(std::clamp(s, -1.0, 1.0)));
    yield = secemt_ebm(theta, m, E, b.WFCELL(I, J));
  }
  const double F = yield * static_cast<double>(W);
  const double area = std::max(beam_face_area(I, J, face), 1.0e-30);
  switch (face) {
    case 2: (*t.EBFLUXR)(I, J) += F / area; break;
    case 1: (*t.EBFLUXR)(I, J) -= F / area; break;
    case 4: (*t.EBFLUXZ)(I, J) += F / area; break;
    default: (*t.EBFLUXZ)(I, J) -= F / area; break;
  }
}

}  // namespace duvo
