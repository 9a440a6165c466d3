// Sputter locations (findsploc): for every sputter entry its species, its
// target material and the faces of the target that face the gas, with their
// areas. Dust species (set_dtskin): the species "DU" and the reactions that
// charge it.
#include <algorithm>
#include <cmath>
#include <string>

#include "cf/fluid.h"
#include "chem/heavy_species.h"
#include "common/constants.h"
#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "cf/fluid.h"
#include "common/test_seams.h"
#include "services/checked_count.h"
#include "kin/kinetics_setup.h"
#include "services/mesh_lookup.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexc4.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi5.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workkin.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

constexpr float kPi = constants::PI_F;
constexpr float kTwoPi = constants::TWOPI_F;
constexpr int kCutRising = 36;   // cell cut by a wall from lower left to upper right
constexpr int kCutFalling = 37;  // from upper left to lower right

}  // namespace

void findsploc() {
  trace_call("findsploc");
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const Workjexi3& i3 = workjexi3;
  const Workjexr2& r2 = workjexr2;
  Workkini1& k1 = workkini1;
  Workkin2& k2 = workkin2;
  const int entries = checked_count("ISPUTSPECS", i2.ISPUTSPECS, ISPUTSPECDIM, "ISPUTSPECDIM");
  const int nr = i1.IRBINS;
  const int nz = i1.IZBINS;
  const bool cartesian = i2.IXZ == 1;

  for (int n = 1; n <= entries; ++n) {
    k1.ISPUTIDX(n) = 0;
    for (int s = species_count(); s >= 1; --s)
      if (workjexc1.SPNAME(s) == workjexc1.CSPUTSPEC(n)) k1.ISPUTIDX(n) = s;
    k1.ISPUTMATK(n) = 0;
    for (int m = material_count(); m >= 1; --m)
      if (workjexc3.CMATSA(m) == workjexc3.CSPUTMAT(n)) k1.ISPUTMATK(n) = m;
    const int target = k1.ISPUTMATK(n);

    // A sputtering ion whose surface reaction on the target returns the
    // sputtered species returns it with the fraction left by the sputtering.
    if (i3.ISPUTTYPE(n) == 2 && target > 0) {
      for (int s = 1; s <= species_count(); ++s) {
        if (!(workjexc1.SPNAME(s) == workjexc1.CSPUTION(n))) continue;
        const int products = std::clamp(workjexi5.NRETURN(s, target), 0, IRETMAXDIM);
        for (int p = 1; p <= products; ++p)
          if (workjexc4.CRETURN(s, target, p) == workjexc1.CSPUTSPEC(n)) {
            workjexr6.FRACRET(s, target, p) =
                static_cast<float>(std::max(0.0, 1.0 - workjexd1.SPUTSPECMOL(n)));
            break;
          }
      }
    }

    int count = 0;
    const int T = target > 0 ? i3.IMATSA(target) : -1;
    const auto add = [&](int code, int i, int j, float area) {
      ++count;
      if (count > ISPUTLOCSDIM) return;
      k1.LOCDIR(count, n) = code;
      k1.LOCI(count, n) = i;
      k1.LOCJ(count, n) = j;
      k2.LOCAREA(count, n) = area;
    };
    const auto M = [&](int i, int j) { return i3.IMESHM(i, j); };
    for (int i = 1; i <= nr; ++i) {
      const float rm = r2.RNODE(i), rp = r2.RNODE(i + 1);
      const float dr = r2.DRC(i);
      for (int j = 1; j <= nz; ++j) {
        const float dz = r2.DZC(j);
        const float ring = kPi * (rp * rp - rm * rm);
        const float diagonal = std::sqrt(dr * dr + dz * dz);
        const float slant = cartesian ? diagonal * r2.DEPTH : kPi * (rm + rp) * diagonal;
        if (M(i, j) == T) {
          if (i < nr && M(i + 1, j) == 0) add(1, i + 1, j, cartesian ? dz * r2.DEPTH : kTwoPi * rp * dz);
          if (i > 1 && M(i - 1, j) == 0) add(2, i, j, cartesian ? dz * r2.DEPTH : kTwoPi * rm * dz);
          if (j < nz && M(i, j + 1) == 0) add(3, i, j + 1, cartesian ? dr * r2.DEPTH : ring);
          if (j > 1 && M(i, j - 1) == 0) add(4, i, j, cartesian ? dr * r2.DEPTH : ring);
        } else if (M(i, j) == kCutRising && i < nr) {
          if (M(i, j + 1) == T && M(i, j - 1) == 0) {
            add(5, i, j, slant);
          } else if (M(i, j - 1) == T && M(i, j + 1) == 0) {
            add(6, i, j, slant);
          }
        } else if (M(i, j) == kCutFalling && j < nz) {
          if (M(i, j + 1) == T && M(i, j - 1) == 0) {
            add(7, i, j + 1, slant);
          } else if (M(i, j - 1) == T && M(i, j + 1) == 0) {
            add(8, i, j + 1, slant);
          }
        }
      }
    }
    k1.NSPUTLOC(n) = std::min(count, ISPUTLOCSDIM);
    if (count > ISPUTLOCSDIM) {
      message(Sink::ReportOnly, {fformat("(A,I6,A,I6)", "****ERROR****, ISPUTLOCSDIM TOO SMALL = ", ISPUTLOCSDIM,
                                         " < ", count)});
      error_stop();
    }
  }

  if (i2.IPCMC_START == 0) return;
  for (int n = 1; n <= entries; ++n)
    for (int l = 1; l <= k1.NSPUTLOC(n); ++l) k1.ISPUTLOCMAP(k1.LOCI(l, n), k1.LOCJ(l, n), n) = l;
}

void set_dtskin(int& IERR) {
  trace_call("set_dtskin");
  const Workjexi2& i2 = workjexi2;
  Workkini1& k1 = workkini1;
  auto& DENDUST = kinetics_start_state().DENDUST;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) DENDUST(i, j) = 0.0;
  workkini2.IDUSTSP = 0;
  k1.IDUSTRXE = 0;
  k1.NDUSTRX = 0;
  if (i2.IDTS < 1 || i2.ITERATIONS < i2.IDTS) return;

  auto& DEN = species_density_view().DEN;
  for (int s = 1; s <= species_count(); ++s) {
    if (!(workjexc1.SPNAME(s) == "DU")) continue;
    workkini2.IDUSTSP = s;
    workjexi1.ICHARGE(s) = 0;
    for (int j = 0; j <= IMESHZDIM + 1; ++j)
      for (int i = 0; i <= IMESHRDIM + 1; ++i) DEN(i, j, s) = 0.0;
  }
  const int dust = workkini2.IDUSTSP;
  if (dust == 0) {
    message(Sink::ReportOnly,
            {"", "", "     ***ERROR***", "     DID NOT FIND SPECIES DUST SPECIES \"DU\"."});
    IERR = 1;
    return;
  }

  const int reactions = std::clamp(i2.IRNUM, 0, ISIFTRDIM);
  const auto reactants = [](int k, int a, int b) {
    const int r1 = workjexi1.IRXSPEC(1, k), r2 = workjexi1.IRXSPEC(2, k);
    return (r1 == a && r2 == b) || (r1 == b && r2 == a);
  };
  for (int k = 1; k <= reactions && k1.IDUSTRXE == 0; ++k)
    if (reactants(k, electron_species(), dust)) k1.IDUSTRXE = k;
  if (k1.IDUSTRXE == 0) return;
  for (int k = 1; k <= reactions; ++k) {
    const int r1 = workjexi1.IRXSPEC(1, k), r2 = workjexi1.IRXSPEC(2, k);
    const int ion = r1 == dust ? r2 : (r2 == dust ? r1 : 0);
    if (ion < 1 || ion > species_count() || workjexi1.ICHARGE(ion) <= 0) continue;
    k1.NDUSTRX += 1;
    k1.IDUSTRX(1, k1.NDUSTRX) = ion;
    k1.IDUSTRX(2, k1.NDUSTRX) = k;
  }
}

}  // namespace duvo
