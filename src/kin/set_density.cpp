// Initial densities: neutral species fill their region from its gas density
// and mole fraction; charged species (and neutrals of negligible mole
// fraction) get a peaked profile (Gaussian lobes damped near walls, or a
// cosine profile over the plasma extent) whose positive and negative charges
// are each shared among their species by mole fraction. Also the pairing of
// negative ions with their neutral parents, the reaction flags and the
// neutral-only start; smoothkin smooths one species over the plasma keeping
// each region's inventory.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cf/fluid.h"
#include "chem/heavy_species.h"
#include "common/constants.h"
#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "services/checked_count.h"
#include "kin/kinetics_setup.h"
#include "services/mesh_lookup.h"
#include "kin/smoothing.h"
#include "potential_arrays.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr6.h"
#include "workkin.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

constexpr int kLobesMax = 10;

bool photon_kind(int s) { return workjexi1.IHVSPEC(s) == 1 || workjexi1.IHVSPEC(s) == -1; }

// The least distance from cell (i, j) to a non-plasma cell of the 7 x 7 block
// around it (1e20 when the block holds none).
float wall_distance(int i, int j) {
  const Workjexi2& i2 = workjexi2;
  const Workjexr2& r2 = workjexr2;
  float d = 1.0e20f;
  for (int l = j - 3; l <= j + 3; ++l)
    for (int k = i - 3; k <= i + 3; ++k) {
      const int kc = std::clamp(k, 1, i2.IRMAX);
      const int lc = std::clamp(l, 1, i2.IZMAX);
      if (workjexi1.IPLASMA(kc, lc) != 0) continue;
      const float dr = r2.RNODE(kc) - r2.RNODE(i);
      const float dz = r2.ZNODE(lc) - r2.ZNODE(j);
      d = std::min(d, std::sqrt(dr * dr + dz * dz));
    }
  return d;
}

// Plasma extents: along the first column (Gaussian lobes), or per row and per
// column (cosine profile). A bound not found stays 0.
void plasma_extents(int& JF, int& JL) {
  const Workjexi1& i1 = workjexi1;
  Workkini1& k1 = workkini1;
  const auto pf = [&](int i, int j) { return i1.IPLASMA(i, j) == 1; };
  const auto plasma_run = [](int n, auto&& plasma, int& first, int& last) {
    first = last = 0;
    for (int x = 1; x <= n; ++x) {
      if (first == 0 && plasma(x)) {
        first = x;
      } else if (first != 0 && !plasma(x)) {
        last = x;
        return;
      }
    }
  };
  JF = JL = 0;
  if (workjexi2.IUNIFORM == 0) plasma_run(i1.IZBINS, [&](int j) { return pf(1, j); }, JF, JL);
  if (workjexi2.IUNIFORM == 1) {
    for (int j = 1; j <= i1.IZBINS; ++j) plasma_run(i1.IRBINS, [&](int i) { return pf(i, j); }, k1.IPLFIRST(j), k1.IPLLAST(j));
    for (int i = 1; i <= i1.IRBINS; ++i) plasma_run(i1.IZBINS, [&](int j) { return pf(i, j); }, k1.JPLFIRST(i), k1.JPLLAST(i));
  }
}

// Defaults of zero lobe options, written back into the options. Without a
// plasma run in the first column there is no axial default: a lobe left
// without a fall length is an error.
void lobe_defaults(int JF, int JL) {
  Workjexr2& r2 = workjexr2;
  const int lobes = std::clamp(workjexi2.IRZCENTERS, 0, kLobesMax);
  for (int n = 1; n <= lobes; ++n) {
    if (JF > 0) {
      if (r2.ZCENTER(n) == 0.0f) r2.ZCENTER(n) = (r2.ZNODE(JF) + r2.ZNODE(JL)) / 2.0f;
      if (r2.ZFALL(n) == 0.0f) r2.ZFALL(n) = (r2.ZNODE(JL) - r2.ZNODE(JF)) / 3.0f;
    }
    if (r2.RFALL(n) == 0.0f) r2.RFALL(n) = 2.0f * workjexr4.RADIUS / 3.0f;
  }
  if (workjexi2.IUNIFORM != 0) return;
  bool missing = false;
  for (int n = 1; n <= lobes; ++n)
    for (const auto& [value, name] : {std::pair{r2.ZFALL(n), "ZFALL"}, std::pair{r2.RFALL(n), "RFALL"}}) {
      if (value != 0.0f) continue;
      message(Sink::ReportFirst,
              {"", "     **** ERROR ****",
               fformat("(5X,A,A,I2,A)", name, "(", n, ") = 0: the initial density lobe has no fall length."),
               JF == 0 ? "     The first column of the plasma zone holds no plasma, so there is no default;"
                       : "     RADIUS = 0 gives no default;",
               fformat("(5X,A,A,I2,A)", "give ", name, n, ") > 0 in DATAIN_INITIAL."), ""});
      missing = true;
    }
  if (missing) error_stop();
}

// The peak of species s in region r for each lobe; false for a neutral that
// keeps its uniform density.
bool species_peaks(int s, int r, std::array<double, kLobesMax>& peak) {
  const Workkind2& k2 = workkind2;
  const double x = workkind1.XMOLEREG(s, r);
  const int charge = workjexi1.ICHARGE(s);
  if (charge == 0 && x >= 1.0e-10) return false;
  const int lobes = std::clamp(workjexi2.IRZCENTERS, 0, kLobesMax);
  const bool one_peak = workjexi2.IREGIONS >= 2;
  for (int n = 1; n <= lobes; ++n) {
    const double n0 = static_cast<double>(one_peak ? workjexr4.XNEINITR(r) : workjexr4.XNEINIT_RZ(n));
    double& p = peak[static_cast<std::size_t>(n - 1)];
    if (charge > 0) {
      p = k2.SUMPOS > 0.0 ? n0 * x / k2.SUMPOS : 0.0;  // no positive species in the region: none of them
    } else if (charge < 0) {
      p = k2.SUMNEG > 0.0 ? n0 * x / k2.SUMNEG : 0.0;
    } else {
      p = static_cast<double>(workkin2.DENGASREG(r)) * x;
    }
  }
  return true;
}

double lobe_density(const std::array<double, kLobesMax>& peak, int i, int j) {
  const Workjexr2& r2 = workjexr2;
  const float d = wall_distance(i, j);
  const float W = std::exp(-(r2.DR + r2.DZ) / (2.0f * d));
  double den = 0.0;
  for (int n = 1; n <= std::clamp(workjexi2.IRZCENTERS, 0, kLobesMax); ++n) {
    const float fr = (r2.RNODE(i) - r2.RCENTER(n)) / r2.RFALL(n);
    const float fz = (r2.ZNODE(j) - r2.ZCENTER(n)) / r2.ZFALL(n);
    den += std::max(0.0, peak[static_cast<std::size_t>(n - 1)] * static_cast<double>(W * std::exp(-fr * fr) * std::exp(-fz * fz)));
  }
  return den;
}

double cosine_density(double peak, int i, int j) {
  const Workjexr2& r2 = workjexr2;
  const Workkini1& k1 = workkini1;
  const float Z1 = r2.ZNODE(k1.JPLFIRST(i)), Z2 = r2.ZNODE(k1.JPLLAST(i));
  const float Z = r2.ZNODE(j);
  if (!(Z1 <= Z && Z <= Z2)) return 0.0;
  const int I1 = k1.IPLFIRST(j), I2 = k1.IPLLAST(j);
  float R1 = 0.0f, R2 = 0.0f, Rc = 0.0f;
  if (I1 == 1) {
    R2 = 2.0f * r2.RNODE(I2);
  } else {
    R1 = r2.RNODE(I1);
    R2 = r2.RNODE(I2);
    Rc = (R1 + R2) / 2.0f;
  }
  // A row without a closing wall has no radial extent: no density there.
  const float x = R2 > R1 ? std::min(std::abs(r2.RNODE(i) - Rc) / (R2 - R1), 0.5f) : 0.5f;
  const float y = std::abs(Z - (Z1 + Z2) / 2.0f) / (Z2 - Z1);
  return std::max(0.0, peak * static_cast<double>(std::cos(constants::PI_F * x) * std::cos(constants::PI_F * y / 2.0f)));
}

// Negative ions and their neutral parents ("CL-" and "CL"); an ion without
// one stops the run after all ions are examined.
void negative_ion_partners() {
  Workkini1& k1 = workkini1;
  const int ns = species_count();
  k1.NNEGPART = 0;
  if (!(workjexi4.IAMBI != 0 && workjexi4.IAMBI1 <= workjexi2.ITERATIONS)) return;
  for (int s = 1; s <= ns; ++s) k1.INEGPART(s) = 0;
  bool missing = false;
  for (int s = 1; s <= ns; ++s) {
    if (workjexi1.ICHARGE(s) >= 0 || s == electron_species()) continue;
    k1.NNEGPART += 1;
    const std::string_view name = workjexc1.SPNAME(s).view();
    const std::size_t dash = name.find('-');
    const SpeciesName parent(dash == std::string_view::npos ? std::string_view(" ") : name.substr(0, dash));
    for (int p = 1; p <= ns; ++p)
      if (workjexc1.SPNAME(p) == parent) k1.INEGPART(s) = p;
    if (k1.INEGPART(s) != 0) continue;
    message(Sink::ReportOnly,
            {"", "     **** COULD NOT FIND NEUTRAL PARTNER FOR NEGATIVE ION " + std::string(name) + " ****",
             "     **** NEGATIVE ION AND NEUTRAL PARTNER MUST  HAVE FORM \"MB2-\" AND \"MB2\" ****", ""});
    missing = true;
  }
  if (missing) error_stop();
}

}  // namespace

void smoothkin(int ISP) {
  trace_call("smoothkin");
  const Workjexi1& i1 = workjexi1;
  const int nr = i1.IRBINS;
  const int nz = i1.IZBINS;
  const int regions = std::clamp(workjexi2.IREGIONS, 0, IREGIONDIM);
  auto& D = species_density_view().DEN;
  auto& S = kinetics_call_planes().SMOOTHWORK;
  const auto inventory = [&](std::vector<double>& sum) {
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i)
        sum[static_cast<std::size_t>(i1.IREGION(i, j))] +=
            static_cast<double>(i1.IPLASMA(i, j)) * D(i, j, ISP) * static_cast<double>(workjexr2.VOLC(i, j));
  };
  std::vector<double> before(static_cast<std::size_t>(IREGIONDIM + 1), 0.0);
  if (regions > 0) inventory(before);
  const auto plane = [&](int i, int j) { return D(i, j, ISP); };
  const auto pf = [&](int i, int j) { return i1.IPLASMA(i, j); };
  for (int pass = 1; pass <= 15; ++pass) {
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) S(i, j) = five_point_average<double>(plane, pf, i, j, nr, nz);
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) D(i, j, ISP) = S(i, j);
  }
  std::vector<double> after(static_cast<std::size_t>(IREGIONDIM + 1), 1.0e-20);
  inventory(after);
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const auto r = static_cast<std::size_t>(i1.IREGION(i, j));
      D(i, j, ISP) = D(i, j, ISP) * before[r] / after[r];
    }
}

void set_density(DensityCopyArray& DENS) {
  trace_call("set_density");
  Workjexi1& i1 = workjexi1;
  Workjexi2& i2 = workjexi2;
  Workkini1& k1 = workkini1;
  Workkin2& k2 = workkin2;
  const KineticsStartState kd2 = kinetics_start_state();
  auto& DEN = species_density_view().DEN;
  const int nr = i1.IRBINS;
  const int nz = i1.IZBINS;
  const int ns = species_count();
  const int regions = checked_count("IREGIONS", i2.IREGIONS, IREGIONDIM, "IREGIONDIM");

  // 1. Uniform base.
  for (int s = 1; s <= ns; ++s) {
    if (photon_kind(s)) continue;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const int r = i1.IREGION(i, j);
        const double x = workkind1.XMOLEREG(s, r);
        const double N = static_cast<double>(k2.DENGASREG(r)) * x;
        DEN(i, j, s) = i1.ICHARGE(s) == 0 && x >= 1.0e-10 ? N : N * static_cast<double>(i1.IPLASMA(i, j));
      }
  }

  // 2. Neutral inventories of the regions and the flow regions.
  if (regions > 0) {
    const int flow_regions = std::clamp(i2.IREGIONSC, 0, IREGIONDIM);
    for (int r = 1; r <= regions; ++r) k2.INV1INIT(r) = 0.0f;
    for (int r = 1; r <= flow_regions; ++r) k2.INV0(r) = 0.0f;
    for (int s = 1; s <= ns; ++s) {
      if (i1.ICHARGE(s) != 0 || i1.IHVSPEC(s) != 0) continue;
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) {
          const double V = static_cast<double>(workjexr2.VOLC(i, j)) * DEN(i, j, s) * static_cast<double>(i1.IPLASMA(i, j));
          float& a = k2.INV1INIT(i1.IREGION(i, j));
          a = static_cast<float>(static_cast<double>(a) + V);
          float& b = k2.INV0(i1.IREGIONC(i, j));
          b = static_cast<float>(static_cast<double>(b) + V);
        }
    }
  }

  // 3, 4. Plasma extents and the lobe defaults.
  int JF = 0, JL = 0;
  plasma_extents(JF, JL);
  lobe_defaults(JF, JL);

  // 5. The peaked profiles, region by region.
  for (int r = 1; r <= regions; ++r) {
    Workjexr4& r4 = workjexr4;
    if (r4.XNEINITR(r) == 0.0f) r4.XNEINITR(r) = r4.XNEINIT;
    for (int n = 1; n <= std::clamp(i2.IRZCENTERS, 0, kLobesMax); ++n)
      if (r4.XNEINIT_RZ(n) == 0.0f) r4.XNEINIT_RZ(n) = r4.XNEINITR(r);

    kd2.SUMPOS = kd2.SUMNEG = 0.0;
    k1.NNEGSPEC = 0;
    k1.INEGREF = 0;
    for (int s = 1; s <= ns; ++s) {
      const bool is_e = workjexc1.SPNAME(s) == "E";
      if (i1.ICHARGE(s) > 0) kd2.SUMPOS += workkind1.XMOLEREG(s, r);
      if (i1.ICHARGE(s) < 0 || is_e) {
        kd2.SUMNEG += workkind1.XMOLEREG(s, r);
        k1.NNEGSPEC += 1;
      }
      if (i1.ICHARGE(s) < 0 && !is_e) k1.INEGREF = s;
    }
    if (k1.INEGREF == 0) k1.INEGREF = electron_species();

    for (int s = 1; s <= ns; ++s) {
      if (photon_kind(s)) continue;
      std::array<double, kLobesMax> peak{};
      if (!species_peaks(s, r, peak)) continue;
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) {
          if (i1.IREGION(i, j) != r) continue;
          if (i1.IPLASMA(i, j) == 0) {
            DEN(i, j, s) = 0.0;
          } else if (i2.IUNIFORM == 0) {
            DEN(i, j, s) = lobe_density(peak, i, j);
          } else if (i2.IUNIFORM == 1) {
            DEN(i, j, s) = cosine_density(peak[0], i, j);
          } else {
            DEN(i, j, s) = 0.0;
          }
        }
    }
  }

  // 6. The cosine profile is smoothed; the charge density follows.
  if (i2.IUNIFORM == 1) {
    for (int s = 1; s <= ns; ++s)
      if (i1.ICHARGE(s) != 0) smoothkin(s);
    chargen(0);
  }

  // 7, 8. No density outside the plasma; the electron mass.
  for (int s = 1; s <= ns; ++s)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) DEN(i, j, s) *= static_cast<double>(i1.IPLASMA(i, j));
  if (electron_species() >= 1 && electron_species() <= ISPECDIM) workjexr6.SPMASS(electron_species()) = 5.455e-4f;

  // 9. Look-at-initial-conditions: the single-precision copy of the electron modules.
  if (i2.ILOOKINIT == 1)
    for (int s = 1; s <= ns; ++s) {
      if (photon_kind(s)) continue;
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) DENS(i, j, s) = static_cast<float>(DEN(i, j, s));
    }

  // 10. The third body "M" is not transported.
  k1.IMSPEC = 0;
  for (int s = 1; s <= ns; ++s)
    if (workjexc1.SPNAME(s) == "M") k1.IMSPEC = s;
  if (k1.IMSPEC != 0) workjexi5.ITRANSP(k1.IMSPEC) = 0;

  // 11. Negative ions and their neutral partners.
  negative_ion_partners();

  // 12. Reaction flags.
  const Workjexd1& d1 = workjexd1;
  for (int k = 1; k <= std::clamp(i2.IRNUM, 0, ISIFTRDIM); ++k) {
    const int code = workjexi1.ISPECNUM(k);
    const bool no_rate = d1.RATEA(k) == 0.0 || (d1.RATEB(k) == 0.0 && d1.RATEC(k) == 0.0);
    k1.IRTYPE(k) = no_rate ? 0 : (code > 0) - (code < 0);
  }

  // 13. Neutral-only start: almost no charged species.
  if (i2.INOPLASMA == 1)
    for (int s = 1; s <= ns; ++s) {
      if (i1.ICHARGE(s) == 0) continue;
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) {
          DENS(i, j, s) *= 1.0e-10f;
          DEN(i, j, s) *= 1.0e-10;
        }
    }
}

}  // namespace duvo
