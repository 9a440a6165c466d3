// Ion fluxes into the walls while the sheath model is on. The sheath lies
// below the mesh spacing: the face field of a wall face carries only the
// part of the potential difference between the plasma node and the wall
// node that the sheath does not take, so a drift-diffusion ion flux of that
// face is left with the presheath alone. Positive ions enter the sheath at
// least at the Bohm speed. Electrons reach the wall only over the sheath:
// their flux toward the wall is the one-sided thermal flux of the plasma
// node retarded by the Boltzmann factor of the whole drop between the
// plasma node and the wall node (the sheath lies inside that face), so that
// a floating wall settles where that flux equals the ions' flux, a few
// electron temperatures below the plasma.
#include <algorithm>
#include <cmath>

#include "cf/charged.h"
#include "potential_arrays.h"
#include "services/electron_species.h"
#include "workcf.h"
#include "workchem.h"
#include "workjex_limits.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr6.h"
#include "workkin.h"

namespace duvo {

namespace {

// Charge over the atomic mass unit (cm^2 s^-2 per eV), as the sheath model
// takes it.
constexpr double kEOverAmu = 9.5e11;

// Charge over the electron mass as the sheath model takes it: 8 e / m_amu
// (cm^2 s^-2 per eV) for the mean thermal speed.
constexpr double kEightEOverAmu = 7.6e12;

double& face_flux_of(const SheathFace& f, int k) {
  return f.radial ? workfluidcircuit.FLUXR(f.i, f.j, k) : workfluidcircuit.FLUXZ(f.i, f.j, k);
}

}  // namespace

bool sheath_face(int b, SheathFace& f) {
  const Workjexi3& i3 = workjexi3;
  const int i = i3.IBNDI(b), j = i3.IBNDJ(b);
  switch (i3.IBNDDIR(b)) {
    case 1: f = {true, i, j, i + 1, j, i, j, -1.0}; return true;
    case 2: f = {true, i, j, i, j, i + 1, j, 1.0}; return true;
    case 3: f = {false, i, j, i, j + 1, i, j, -1.0}; return true;
    case 4: f = {false, i, j, i, j, i, j + 1, 1.0}; return true;
    default: return false;
  }
}

double sheath_electron_flux(double ne, double te, double drop) {
  if (!(ne > 0.0) || !(te > 0.0)) return 0.0;
  const double me = static_cast<double>(workjexr6.SPMASS(electron_species()));
  if (!(me > 0.0)) return 0.0;
  const double vth = std::sqrt(kEightEOverAmu * te / static_cast<double>(3.14159274f) / me);
  return 0.25 * ne * vth * std::exp(-std::max(drop, 0.0) / te);
}

double sheath_electron_slope(double ne, double te, double drop) { return sheath_electron_flux_slope(ne, te, drop).slope; }

SheathElectronFlux sheath_electron_flux_slope(double ne, double te, double drop) {
  const double flux = sheath_electron_flux(ne, te, drop);
  return {flux, !(drop > 0.0) || !(te > 0.0) ? 0.0 : -flux / te};
}

void close_electron_wall_fluxes() {
  const int e = electron_species();
  const double te = static_cast<double>(workcfcharged.TEAVG);
  const auto& DEN = workchemd3.DEN;
  const auto& PHI = workkind2.PHI;
  for (int b = 1; b <= std::clamp(workjexi3.NBNDPT, 0, IPATHDIM); ++b) {
    SheathFace f;
    if (!sheath_face(b, f)) continue;
    const double drop = PHI(f.ip, f.jp) - PHI(f.iw, f.jw);
    face_flux_of(f, e) = f.sign * sheath_electron_flux(DEN(f.ip, f.jp, e), te, drop);
  }
}

bool sheath_closes_wall_fluxes() {
  const Workjexi2& i2 = workjexi2;
  return i2.ISHEATH > 0 && i2.ITER >= i2.ISHEATH && workkini1.IAMBI_ON == 0;
}

bool electrons_close_over_sheath() {
  return sheath_closes_wall_fluxes() && workkini1.ITAVEK_ACT < 2 && workkini1.IEIMPLICIT_ON == 0 &&
         workkini1.IEMOM_ON == 0 && workkini1.IMAXWELL_ON != 1 && workkini1.ICROSS_ON == 0;
}

double bohm_flux(double n, double te, double mass) {
  if (!(n > 0.0) || !(te > 0.0)) return 0.0;
  return n * std::sqrt(kEOverAmu * te / mass);
}

void close_ion_wall_fluxes(int k) {
  if (workjexi1.ICHARGE(k) <= 0) return;
  const double te = static_cast<double>(workcfcharged.TEAVG);
  const double mass = static_cast<double>(workjexr6.SPMASS(k));
  const auto& DEN = workchemd3.DEN;
  for (int b = 1; b <= std::clamp(workjexi3.NBNDPT, 0, IPATHDIM); ++b) {
    SheathFace f;
    if (!sheath_face(b, f)) continue;
    double& flux = face_flux_of(f, k);
    const double floor = bohm_flux(DEN(f.ip, f.jp, k), te, mass);
    if (f.sign * flux < floor) flux = f.sign * floor;
  }
}

}  // namespace duvo
