// Plot quantities derived from the physics modules' state: sources of one
// species from the photon and the beam reactions, the magnitude of the
// ambipolar field at the points, and for time-resolved movie frames the
// instantaneous electron-impact sources, the electrostatic power density and
// the electron-impact rates rebuilt from their harmonics.
#include "output/plot_sources.h"

#include <algorithm>
#include <cmath>

#include "chem/heavy_species.h"
#include "chem/reaction_rates.h"
#include "output/plot_blocks.h"
#include "services/mesh_lookup.h"
#include "potential_arrays.h"
#include "workcf.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexplot.h"
#include "workkin.h"
#include "workkinrates.h"
#include "workvok.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

// Reactant slots 1..5 and product slots 6..10 in use: each list ends at its
// first empty slot.
int reactant_slots(int l) {
  int n = 0;
  while (n < 5 && workjexi1.IRXSPEC(n + 1, l) != 0) ++n;
  return n;
}
int last_product_slot(int l) {
  int s = 5;
  while (s < 10 && workjexi1.IRXSPEC(s + 1, l) != 0) ++s;
  return s;
}

// Net count of ISPEC in reaction l: product slots less reactant slots.
int net_count(int l, int ISPEC) {
  int c = 0;
  for (int s = 1; s <= reactant_slots(l); ++s) c -= workjexi1.IRXSPEC(s, l) == ISPEC;
  for (int s = 6; s <= last_product_slot(l); ++s) c += workjexi1.IRXSPEC(s, l) == ISPEC;
  return c;
}

// Adds each reaction's rate to slot 0 once per product slot holding ISPEC and
// subtracts it once per reactant slot (sums in 64 bits, stored in 32).
template <class Use>
void gather_slot0(int ISPEC, Use&& use) {
  auto& S = workjexplot.SPSOURCE;
  const auto& RATE = workkinrates.RATE;
  const int nr = workjexi2.IRNUM, ni = workjexi1.IRBINS, nj = workjexi1.IZBINS;
  for (int l = 1; l <= nr; ++l) {
    if (!use(l)) continue;
    const int c = net_count(l, ISPEC);
    if (c == 0) continue;
    for (int j = 1; j <= nj; ++j)
      for (int i = 1; i <= ni; ++i) {
        double sum = S(i, j, 0);
        for (int n = 0; n < std::abs(c); ++n) sum += c > 0 ? RATE(i, j, l) : -RATE(i, j, l);
        S(i, j, 0) = static_cast<float>(sum);
      }
  }
}

void clear_slot0() {
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) workjexplot.SPSOURCE(i, j, 0) = 0.0f;
}

// Adds sign x RATE of reaction l to the source slot of species k over the
// cells (each sum in 64 bits, stored in 32).
void add_rate(int k, int l, double sign) {
  auto& S = workjexplot.SPSOURCE;
  const auto& RATE = workkinrates.RATE;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) S(i, j, k) = static_cast<float>(S(i, j, k) + sign * RATE(i, j, l));
}

bool electron_among_reactants(int l) {
  for (int s = 1; s <= reactant_slots(l); ++s)
    if (workjexc1.SPNAME(workjexi1.IRXSPEC(s, l)) == "E") return true;
  return false;
}

// Sum of flux times field over the two faces of each direction around
// point (i, j) (the lower face replaced by the upper one at the first row
// and column), for species k.
template <class FieldR, class FieldZ>
double face_flux_field(const FieldR& er, const FieldZ& ez, int k, int i, int j) {
  const auto& FR = workfluidcircuit.FLUXR;
  const auto& FZ = workfluidcircuit.FLUXZ;
  const int im = std::max(i - 1, 1), jm = std::max(j - 1, 1);
  return FZ(i, j, k) * ez(i, j) + FZ(i, jm, k) * ez(i, jm) + FR(i, j, k) * er(i, j) + FR(im, j, k) * er(im, j);
}

// Half the elementary charge times the charge number: the factor of the
// two-face average of q flux x field.
double half_charge(int k) { return static_cast<double>(static_cast<float>(workjexi1.ICHARGE(k)) * 8.0e-20f); }

}  // namespace

void calcshv(int ISPEC, int& IFOUND) {
  IFOUND = 0;
  const int nr = workjexi2.IRNUM;
  if (nr < 1) return;
  for (int l = 1; l <= nr && IFOUND == 0; ++l) {
    if (workjexi1.IHVRXN(l) == 0) continue;
    for (int s = 1; s <= reactant_slots(l); ++s) IFOUND |= workjexi1.IRXSPEC(s, l) == ISPEC;
    for (int s = 6; s <= last_product_slot(l); ++s) IFOUND |= workjexi1.IRXSPEC(s, l) == ISPEC;
  }
  if (IFOUND == 0) return;
  clear_slot0();
  // The photon rates are left in the work rates of these reactions (the
  // rates the chemistry hands out).
  auto& RATE = reaction_rate_arrays().RATE;
  const int ni = workjexi1.IRBINS, nj = workjexi1.IZBINS;
  for (int l = 1; l <= nr; ++l) {
    if (workjexi1.IHVRXN(l) == 0) continue;
    const int reactants = reactant_slots(l);
    for (int j = 1; j <= nj; ++j)
      for (int i = 1; i <= ni; ++i) {
        double r = workjexd1.RATEA(l);
        for (int s = 1; s <= reactants; ++s) r *= workjexr1.DENS(i, j, workjexi1.IRXSPEC(s, l));
        RATE(i, j, l) = r;
      }
  }
  gather_slot0(ISPEC, [](int l) { return workjexi1.IHVRXN(l) != 0; });
}

void calcseb(int ISPEC) {
  clear_slot0();
  // Only the zero-rate (electron-impact) reactions carry a beam rate; the
  // slots beyond the mechanism's reactions are never read. The beam rates
  // are left in the work rates (the rates the chemistry hands out).
  auto& RATE = reaction_rate_arrays().RATE;
  const int nr = workjexi2.IRNUM, ni = workjexi1.IRBINS, nj = workjexi1.IZBINS;
  for (int l = 1; l <= nr; ++l) {
    const bool beam = workjexd1.RATEA(l) == 0.0;
    for (int j = 1; j <= nj; ++j)
      for (int i = 1; i <= ni; ++i)
        RATE(i, j, l) = beam ? static_cast<double>(static_cast<float>(workjexi1.IPLASMA(i, j)) *
                                                   vok_cell_results.EBRATE(i, j, l))
                             : 0.0;
  }
  gather_slot0(ISPEC, [](int) { return true; });
}

void electron_impact_sources() {
  auto& S = workjexplot.SPSOURCE;
  const auto& SRCEI = workkinkept.SRCEI;
  const int ns = species_count();
  for (int k = 1; k <= ns; ++k)
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) S(i, j, k) = SRCEI(i, j, k);
}

void sefunc_set() {
  const Workjexi2& i2 = workjexi2;
  const int ns = species_count();
  const int nr = reaction_count();
  const int ni = workjexi1.IRBINS, nj = workjexi1.IZBINS;
  auto& S = workjexplot.SPSOURCE;
  for (int k = 1; k <= ns; ++k)
    for (int j = 1; j <= nj; ++j)
      for (int i = 1; i <= ni; ++i) S(i, j, k) = 0.0f;
  // Each reaction with an electron among its reactants takes its rate from
  // every reactant and gives it to every product.
  for (int l = 1; l <= nr; ++l) {
    if (!electron_among_reactants(l)) continue;
    for (int s = 1; s <= reactant_slots(l); ++s) add_rate(workjexi1.IRXSPEC(s, l), l, -1.0);
    for (int s = 6; s <= last_product_slot(l); ++s) add_rate(workjexi1.IRXSPEC(s, l), l, 1.0);
  }

  auto& P = workjexplot.PWRINST;
  for (int m = 1; m <= 2; ++m)
    for (int j = 1; j <= nj; ++j)
      for (int i = 1; i <= ni; ++i) P(i, j, m) = 0.0;
  if (i2.IRIE == 0 || std::abs(i2.IRIE) > i2.ITER) return;
  // J.E per point from the face fluxes and face fields; the ions feel the
  // time-averaged field when ITAFI is 1. The last row and column stay 0.
  const int ie = electron_species();
  const bool electrons = ie >= 1 && ie <= ns;
  const bool averaged_ion_field = workjexi4.ITAFI == 1;
  const auto& EFR = workpotential.EFR;
  const auto& EFZ = workpotential.EFZ;
  for (int j = 1; j <= nj - 1; ++j)
    for (int i = 1; i <= ni - 1; ++i) {
      const double pe = electrons ? half_charge(ie) * face_flux_field(EFR, EFZ, ie, i, j) : 0.0;
      P(i, j, 1) = P(i, j, 2) = pe;
      for (int k = 1; k <= ns; ++k) {
        if (workjexi1.ICHARGE(k) == 0 || k == ie) continue;
        const double sum = averaged_ion_field ? face_flux_field(workcfcharged.EFRION, workcfcharged.EFZION, k, i, j)
                                              : face_flux_field(EFR, EFZ, k, i, j);
        P(i, j, 1) += half_charge(k) * sum;
      }
    }
}

// The harmonic tallies hold every slot and harmonic the option check lets
// through (INUMBREACS, INHARMONICS).
static_assert(decltype(vok_cell_results.HARMSRC)::hi[2] >= ISIFTRDIM1 &&
                  decltype(vok_cell_results.HARMSRC)::hi[3] >= NHARMONICDIM1,
              "harmonic tallies smaller than the option limits");

void source_set_harmonic(MeshArray<float>& S, int L) {
  const Workjexi2& i2 = workjexi2;
  if (i2.INUMBREACS < 1) return;
  const double T = workkind3.TCALL + workcfgas.TIMEKIN;
  const auto& PLAS = workjexi1.IPLASMA;
  const int ni = workjexi1.IRBINS, nj = workjexi1.IZBINS;
  for (int n = 1; n <= i2.INUMBREACS; ++n) {
    if (workjexi3.IREACNUMB(n) != workjexi1.ISPECNUM(L)) continue;
    for (int h = 1; h <= i2.INHARMONICS; ++h)
      for (int j = 1; j <= nj; ++j)
        for (int i = 1; i <= ni; ++i)
          S(i, j) = static_cast<float>(S(i, j) + source_harmonic(i, j, n, h, T) * static_cast<double>(PLAS(i, j)));
    for (int j = 1; j <= nj; ++j)
      for (int i = 1; i <= ni; ++i) S(i, j) = std::max(S(i, j), 0.0f);
  }
}

float net_charge_density(int i, int j) {
  return static_cast<float>(static_cast<double>(constants::EPS0_F) * field_at(workpotential.RHO, i, j));
}

double rf_power_electrons(int i, int j) { return field_at(workcfdiag.PEJEAVE, i, j); }

double rf_power_all(int i, int j) { return field_at(workcfdiag.PEJEAVE, i, j) + field_at(workglobal.PIAVE, i, j); }

void calc_eftot() {
  const Workjexi2& i2 = workjexi2;
  const auto& ER = workkinkept.EFRLAST;
  const auto& EZ = workkinkept.EFZLAST;
  const auto& P = workjexi1.IPLASMA;
  // The face value at a point: both faces averaged at a plasma point, else
  // the face on the side of a plasma neighbour, else the average.
  auto pick = [&](double lower, double upper, int here, int next, int prev) {
    if (here != 0) return 0.5 * (upper + lower);
    if (next == 1) return upper;
    if (prev == 1) return lower;
    return 0.5 * (upper + lower);
  };
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      double er, ez;
      if (i == i2.IRMIN) er = ER(i2.IRMIN, j);
      else if (i == i2.IRMAX) er = ER(i2.IRMAX - 1, j);
      else er = pick(ER(i - 1, j), ER(i, j), P(i, j), P(i + 1, j), P(i - 1, j));
      if (j == i2.IZMIN) ez = EZ(i, i2.IZMIN);
      else if (j == i2.IZMAX) ez = EZ(i, i2.IZMAX - 1);
      else ez = pick(EZ(i, j - 1), EZ(i, j), P(i, j), P(i, j + 1), P(i, j - 1));
      const float r = static_cast<float>(er), z = static_cast<float>(ez);
      workjexplot.EFTOT(i, j) = std::sqrt(r * r + z * z);
    }
}

int reaction_partner(int l) {
  const int e = electron_species();
  for (int s = 1; s <= 2; ++s)
    if (workjexi1.IRXSPEC(s, l) != e) return workjexi1.IRXSPEC(s, l);
  return workjexi1.IRXSPEC(3, l);
}

}  // namespace duvo
