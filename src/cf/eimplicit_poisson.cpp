// Potential equation of the branches whose electrons are not drift-diffusion
// fluxes: with the electron momentum equation the source is the charge
// expected at the end of the step without the electrons (they enter through
// their currents), and the coefficients are the permittivity ones plus the
// conduction currents; the coefficients are left unnormalised for the
// coupled sparse solve.
#include <algorithm>
#include <string>

#include "cf/potential.h"
#include "common/messages.h"
#include "kin/mesh_lookup.h"
#include "potential_arrays.h"
#include "workkin.h"

namespace duvo {


void eimplicit_poisson() {
  workkin1.PI = 3.1415927f;
  const auto& s = workkini1;
  if (s.IEMOM_ON != 1) {
    if (s.IMAXWELL_ON == 1)
      stop_with_message(Sink::TerminalFirst,
                        {"", "     ***** ERROR *****",
                         "     The potential equation of IMAXWELL > 0 needs the full-wave field solver,",
                         "     which this build does not have. Switch IMAXWELL off.", ""});
    return;
  }
  const auto& i1 = workjexi1;
  const auto& i2 = workjexi2;
  auto& k1 = workkind1;
  const auto& sh = worksheathpts;
  const auto& sig = workkin2;
  auto& k2 = workkind2;
  auto& fl = workfluidcircuit;
  auto& g = workglobal;
  const int e = i2.IESPEC;
  const int nr = std::min(i1.IRBINS, IMESHRDIM), nz = std::min(i1.IZBINS, IMESHZDIM);
  const double dt = workkind3.DTSTEP;  // one fluid step
  // Single-precision e and eps0, widened.
  const double e_charge = 1.599999949224836e-19, eps0 = 8.850000132688482e-14;

  // 1-2. The charge term without the electrons' own charge.
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) k2.SORSRC(i, j) = workpotential.RHO(i, j);
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) k2.SORSRC(i, j) -= k1.DEN(i, j, e) * i1.ICHARGE(e) * e_charge / eps0;

  // 3. Charge the heavy charged species bring during the step.
  for (int k = 1; k <= species_count(); ++k) {
    if (k == e || i1.ICHARGE(k) == 0) continue;
    const double f = i1.ICHARGE(k) * dt * 1.8079094843415078e-6;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i)
        k2.SORSRC(i, j) += f * (k1.DIVW_IM(i, j) * fl.FLUXR(i - 1, j, k) - k1.DIVW_IP(i, j) * fl.FLUXR(i, j, k) -
                                k1.DIVW_JP(i, j) * fl.FLUXZ(i, j, k) + k1.DIVW_JM(i, j) * fl.FLUXZ(i, j - 1, k) +
                                g.SRC(i, j, k));
  }

  // 4. Second-order term of the ion acceleration.
  for (int j = 1; j <= nz; ++j) {
    const int jm = std::max(j - 1, i2.IZMIN);
    for (int i = 1; i <= nr; ++i) {
      const int im = std::max(i - 1, i2.IRMIN);
      k2.SORSRC(i, j) += dt * dt * 9.039547421707539e-7 *
                         (k1.DIVW_IM(i, j) * sh.ACCFLUXR(im, j) - k1.DIVW_IP(i, j) * sh.ACCFLUXR(i, j) -
                          k1.DIVW_JP(i, j) * sh.ACCFLUXZ(i, j) + k1.DIVW_JM(i, j) * sh.ACCFLUXZ(i, jm));
    }
  }

  // 5. Coefficients: permittivity, plus the conduction currents.
  const bool conduction = workjexi4.ICONDUCTION == 1;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      k2.CPHI_IP(i, j) = k2.CEPS_IP(i, j) + (conduction ? k1.CONDW_IP(i, j) * dt * sig.SIGR(i, j) : 0.0);
      k2.CPHI_IM(i, j) = k2.CEPS_IM(i, j) + (conduction ? k1.CONDW_IM(i, j) * dt * sig.SIGR(i - 1, j) : 0.0);
      k2.CPHI_JP(i, j) = k2.CEPS_JP(i, j) + (conduction ? k1.CONDW_JP(i, j) * dt * sig.SIGZ(i, j) : 0.0);
      k2.CPHI_JM(i, j) = k2.CEPS_JM(i, j) + (conduction ? k1.CONDW_JM(i, j) * dt * sig.SIGZ(i, j - 1) : 0.0);
    }

  // 6. The electron state at the start of the step.
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      k1.DENPREV(i, j, e) = k1.DEN(i, j, e);
      g.FLUXRH(i, j, e) = fl.FLUXR(i, j, e);
      g.FLUXZH(i, j, e) = fl.FLUXZ(i, j, e);
    }
}

}  // namespace duvo
