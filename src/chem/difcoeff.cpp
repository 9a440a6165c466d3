// Diffusion coefficient of a neutral species in the neutral mixture of a
// region: the first Chapman-Enskog approximation for rigid spheres whose
// diameters are the Lennard-Jones diameters of the species table (or of the
// transport data), combined over the partners by Blanc's law; and the pair
// cross sections and friction coefficients of the species with every neutral.
#include <cmath>
#include <limits>
#include <string>

#include "common/messages.h"
#include "services/vavuzeror.h"
#include "chem/heavy_transport.h"
#include "workchem.h"
#include "workjexc1.h"
#include "workjexi1.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workkin.h"
#include "common/constants.h"

namespace duvo {

namespace {

struct Sphere {
  float sigma = 0.0f;  // diameter (angstrom)
  float mass = 0.0f;   // amu
};

// Diameter and mass of a species from the species table, the diameter
// replaced by a transport-data species entry of that name; a species missing
// from the table stops the run.
Sphere sphere_of(const SpeciesName& name) {
  SpeciesName lookup = name;
  std::int32_t icoll = 0, ichg = 0, found = 0;
  float eps = 0.0f, sigma = 0.0f, stick = 0.0f, mass = 0.0f, gamma = 0.0f;
  vavuzeror(lookup, icoll, ichg, eps, sigma, stick, mass, gamma, found);
  if (found == 0)
    stop_with_message(Sink::TerminalOnly, {"     COULD NOT FIND " + std::string(name.view()) + " IN VAVUZEROR"});
  const int n = std::min<int>(workkini1.NTRSPEC, ITRANSDIM);
  for (int e = 1; e <= n; ++e)
    if (workkinc1.CTRSPEC(e) == name.trimmed()) {
      sigma = workkin2.TRSPECVAL(e, 1);
      break;
    }
  return {sigma, mass};
}

}  // namespace

float hard_sphere_inverse_diffusion(float sigma_pair, float density, float temperature, float reduced_mass) {
  return sigma_pair * sigma_pair * density / (1.9282e19f * std::sqrt(temperature / (2.0f * reduced_mass)));
}

void difcoeff(std::int32_t K, const SpeciesName& NAME, std::int32_t M) {
  const int nspec = std::clamp<int>(workjexi4.ISNUM, 0, ISPECDIM);
  const Sphere k = sphere_of(NAME);
  const float tg = workjexr2.TGAS(M);
  const float pi = constants::PI_F;
  float sum = 0.0f;
  for (int e = 1; e <= nspec; ++e) {
    if (workjexi1.ICHARGE(e) != 0) continue;
    const Sphere p = sphere_of(workjexc1.SPNAME(e));
    const float sigma = 0.5f * (k.sigma + p.sigma);
    const float mu = k.mass * p.mass / (k.mass + p.mass);
    sum += hard_sphere_inverse_diffusion(sigma, workchemr1.REGDEN(M, e), tg, mu);
    const float area = sigma * sigma * pi;
    const float cs = 1e-16f * area;
    const float friction = std::sqrt(tg / k.mass + tg / p.mass) * 1.451e-12f * area * k.mass * p.mass / (k.mass + p.mass);
    workchemr1.SIGPAIR(M, K, e) = cs;
    workchemr1.SIGPAIR(M, e, K) = cs;
    workchemr1.CFMOM(M, K, e) = friction;
    workchemr1.CFMOM(M, e, K) = friction;
  }
  // No partner with a density: no collisions, the caller's free-flight limit holds.
  workchemr1.DIFLJ = sum > 0.0f ? 1.0f / sum : std::numeric_limits<float>::infinity();
}

}  // namespace duvo
