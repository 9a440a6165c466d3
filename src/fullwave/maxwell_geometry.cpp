// Geometry of the full-wave option, once per run: the field step from the
// highest RF frequency of the run, the permittivity and conductivity of the electric
// edges, the radial metric factors of the field equations on the mesh and on
// the sub-cells.
#include <algorithm>
#include <cmath>

#include "fullwave/full_wave.h"
#include "common/test_seams.h"
#include "work_maxwell.h"
#include "workjexd1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workjexr7.h"
#include "common/constants.h"

namespace duvo {
namespace {

constexpr double kHalfEps0 = 4.425e-14;                          // F/cm
constexpr double kEps0Exact = constants::EPS0;                          // F/cm, as the sub-cell edges take it

double cond_of_cell(int i, int j) {
  return static_cast<double>(workjexr7.CONDMAT(std::clamp(workjexi3.IMESHM(i, j), 0, 100)));
}

// Radial factors of a column at radius r, width dr, inner neighbour at r_in.
struct Radial {
  double frm, frp, abcm, abcp;
};
Radial radial_factors(double r, double dr, double r_in, bool cylindrical) {
  if (!cylindrical) return {1.0 / dr, 1.0 / dr, 1.0 / dr, 1.0 / dr};
  const double rm = r - dr / 2.0;
  if (r <= 0.0 || rm <= 0.0) return {0.0, 0.0, 0.0, 0.0};  // the axis takes its own rule
  return {rm / (dr * r), (r + dr / 2.0) / (dr * r), r_in / (dr * rm), r / (dr * rm)};
}

}  // namespace

double maxwell_highest_frequency(double floor) {
  double f = floor;
  for (int k = 1; k <= std::clamp(workjexi2.IMETALS, 0, 16); ++k)
    if (workjexd1.VRFM(k) != 0.0) f = std::max(f, workjexd1.FREQM(k));
  return f;
}

bool maxwell_mirrored() { return workjexi2.IXZ == 0 || (workjexi2.IXZ == 1 && workjexi2.ISYM == 1); }

int maxwell_axis_column() {
  const auto& i2 = workjexi2;
  for (int i = std::max(i2.IRMIN, 0); i <= i2.IRMAX; ++i)
    if (workjexr2.RNODE(i) == 0.0f) return i;
  return std::max(i2.IRMIN, 1);
}

float maxwell_steps_per_period(float rffac, int itrf) {
  if (rffac <= 0.0f) return std::fabs(rffac);
  if (itrf <= 0) return rffac;
  const auto n = static_cast<float>(itrf);
  return (std::trunc(rffac * 0.999999f / n) + 1.0f) * n;
}

void geomjex_maxwell() {
  trace_call("geomjex_maxwell");
  const auto& i2 = workjexi2;
  const auto& r2 = workjexr2;
  const auto& r7 = workjexr7;
  const auto& w = work_maxwelli;
  auto& d = work_maxwelldp1;

  // The field step resolves the run's own RF period too: a discharge whose
  // metals carry no RF (an inductive source, the coil's field solved apart)
  // would otherwise step at 1/RFFAC_MAX of a second, and one such fluid
  // step (3 ms) took an argon ICP's electrons to 1e27 cm^-3.
  const double fmax = std::max(maxwell_highest_frequency(1.0), std::abs(workjexd1.FREQ));
  workjexr5.RFFAC_MAX = maxwell_steps_per_period(workjexr5.RFFAC_MAX, i2.ITRF);
  d.DTRF_MAXWELL = (1.0 / fmax) / static_cast<double>(workjexr5.RFFAC_MAX);
  const double dt = d.DTRF_MAXWELL;

  // Edge permittivity and conductivity; the first column of a mirrored mesh
  // takes the column beyond the axis as its inner neighbour.
  const int axis = maxwell_axis_column();
  const bool mirrored = maxwell_mirrored();
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j) {
    const int jm = std::max(j - 1, i2.IZMIN);
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      const int im = mirrored && i == axis ? axis + 1 : std::max(i - 1, i2.IRMIN);
      d.CDIAG_E1(i, j) = kHalfEps0 * (static_cast<double>(r7.EPSRM(i, jm)) + r7.EPSRM(i, j)) / dt;
      d.CDIAG_E2(i, j) = kHalfEps0 * (static_cast<double>(r7.EPSRM(i, j)) + r7.EPSRM(im, j)) / dt;
      d.CSIG_E1(i, j) = (cond_of_cell(i, jm) + cond_of_cell(i, j)) * 0.5;
      d.CSIG_E2(i, j) = (cond_of_cell(i, j) + cond_of_cell(im, j)) * 0.5;
    }
  }

  const bool cylindrical = i2.IXZ == 0;
  for (int i = i2.IRMIN + 1; i <= i2.IRMAX; ++i) {
    const Radial f = radial_factors(r2.RNODE(i), r2.DRC(i), r2.RNODE(i - 1), cylindrical);
    d.FRM_E2(i) = f.frm;
    d.FRP_E2(i) = f.frp;
    d.ABCM_E2(i) = f.abcm;
    d.ABCP_E2(i) = f.abcp;
  }
  const int i0 = i2.IRMIN;
  d.FRM_E2(i0) = d.ABCM_E2(i0) = cylindrical ? 0.0 : 1.0 / static_cast<double>(r2.DR);

  const int nr = i2.IRSPLIT_MAX, nz = i2.IZSPLIT_MAX;
  if (nr <= 1 && nz <= 1) return;
  d.DR_SUB = static_cast<double>(r2.DR) / nr;
  d.DZ_SUB = static_cast<double>(r2.DZ) / nz;
  for (int k = w.IRMIN_S + 1; k <= w.IRMAX_S; ++k) d.R_SUB(k) = (k - 1) * d.DR_SUB;
  const int k0 = w.IRMIN_S + 1, k1 = w.IRMAX_S;
#pragma omp parallel for schedule(static) if (cylindrical)
  for (int k = k0; k <= k1; ++k) {
    const Radial f = radial_factors(d.R_SUB(k), d.DR_SUB, d.R_SUB(k - 1), cylindrical);
    d.FRM_E2_S(k) = f.frm;
    d.FRP_E2_S(k) = f.frp;
    d.ABCM_E2_S(k) = f.abcm;
    d.ABCP_E2_S(k) = f.abcp;
  }
  d.FRM_E2_S(w.IRMIN_S) = d.ABCM_E2_S(w.IRMIN_S) = cylindrical ? 0.0 : 1.0 / d.DR_SUB;
  for (int k = w.IZMIN_S; k <= w.IZMAX_S; ++k) d.Z_SUB(k) = (k - 1) * d.DZ_SUB;
  for (int js = w.IZMIN_S; js <= w.IZMAX_S; ++js)
    for (int is = w.IRMIN_S; is <= w.IRMAX_S; ++is) {
      d.CDIAG_E1_S(is, js) = d.CDIAG_E1(w.ISUB_TO_I(is), w.ISUB_TO_J(js));
      d.CDIAG_E2_S(is, js) = d.CDIAG_E2(w.ISUB_TO_I(is), w.ISUB_TO_J(js));
    }
  // The inner sub-edges lie inside one cell and take its own permittivity.
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      const double own = kEps0Exact * r7.EPSRM(i, j) / dt;
      for (int m = 1; m <= nz; ++m)
        for (int n = 1; n <= nr; ++n) {
          const int is = w.I_TO_ISUB(i, n), js = w.J_TO_JSUB(j, m);
          if (nz > 1 && m >= 2) d.CDIAG_E1_S(is, js) = own;
          if (nr > 1 && n >= 2) d.CDIAG_E2_S(is, js) = own;
        }
    }
}

}  // namespace duvo
