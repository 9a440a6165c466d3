// Sources of one species from the photon and the beam reactions, and the
// magnitude of the ambipolar field at the points, for the plot files.
#include "jex/plot_sources.h"

#include <algorithm>
#include <cmath>

#include "jex/plot_blocks.h"
#include "potential_arrays.h"
#include "workjex.h"
#include "workjexplot.h"
#include "workkin.h"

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
  auto& RATE = workglobal.RATE;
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
  auto& RATE = workglobal.RATE;
  const int ni = workjexi1.IRBINS, nj = workjexi1.IZBINS;
  for (int l = 1; l <= nr; ++l) {
    if (workjexi1.IHVRXN(l) == 0) continue;
    for (int j = 1; j <= nj; ++j)
      for (int i = 1; i <= ni; ++i) {
        double r = workjexd1.RATEA(l);
        for (int s = 1; s <= reactant_slots(l); ++s) r *= workjexr1.DENS(i, j, workjexi1.IRXSPEC(s, l));
        RATE(i, j, l) = r;
      }
  }
  gather_slot0(ISPEC, [](int l) { return workjexi1.IHVRXN(l) != 0; });
}

void calcseb(int ISPEC) {
  clear_slot0();
  // Only the zero-rate (electron-impact) reactions carry a beam rate; the
  // slots beyond the mechanism's reactions are never read.
  auto& RATE = workglobal.RATE;
  const int nr = workjexi2.IRNUM, ni = workjexi1.IRBINS, nj = workjexi1.IZBINS;
  for (int l = 1; l <= nr; ++l) {
    const bool beam = workjexd1.RATEA(l) == 0.0;
    for (int j = 1; j <= nj; ++j)
      for (int i = 1; i <= ni; ++i)
        RATE(i, j, l) = beam ? static_cast<double>(static_cast<float>(workjexi1.IPLASMA(i, j)) *
                                                   workjexfields.EBRATE(i, j, l))
                             : 0.0;
  }
  gather_slot0(ISPEC, [](int) { return true; });
}

void electron_impact_sources() {
  auto& S = workjexplot.SPSOURCE;
  const auto& SRCEI = workkinkept.SRCEI;
  const int ns = std::clamp<int>(workjexi4.ISNUM, 0, ISPECDIM);
  for (int k = 1; k <= ns; ++k)
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) S(i, j, k) = SRCEI(i, j, k);
}

void calc_eftot() {
  const Workjexi2& i2 = workjexi2;
  const auto& ER = workkinfields.EAMBR;
  const auto& EZ = workkinfields.EAMBZ;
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
  const int e = workjexi2.IESPEC;
  for (int s = 1; s <= 2; ++s)
    if (workjexi1.IRXSPEC(s, l) != e) return workjexi1.IRXSPEC(s, l);
  return workjexi1.IRXSPEC(3, l);
}

}  // namespace duvo
