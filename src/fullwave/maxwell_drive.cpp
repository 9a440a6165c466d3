// What drives the full-wave fields from outside (maxwell_bc: the potentials of
// the powered metals, the start-up ramp and the cable source fields), and the
// start of the fields before the first coupled step (maxwell_fields_init: an
// explicit leapfrog run of one RF period in the permittivity of the cells).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "fullwave/full_wave.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "potential_arrays.h"
#include "work_maxwell.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workjexr7.h"
#include "workkin.h"
#include "common/constants.h"

namespace duvo {
namespace {

// Turns the voltages of the powered metals into mesh potentials and cable edge fields, and steps
// the two electric components and the magnetic field explicitly through one period of FREQ.
// maxwell_bc fills the potential array it is handed, then refreshes the cable fields for the
// current time. The start-up run builds its coefficients and boundary lists once and passes them
// to every step. Both paths write the shared arrays of work_maxwelldp1 through
// maxwell_cable_sources. The activity flags, source flags and radial factors must already have
// been filled by set_maxwell and geomjex_maxwell.
constexpr double kPiSingle = static_cast<double>(3.1415927f);
constexpr double kTwoPiSingle = static_cast<double>(6.2831855f);
constexpr double kEps0Single = static_cast<double>(constants::EPS0_F);  // F/cm
constexpr double kMu0Single = static_cast<double>(1.26e-8f);    // H/cm
constexpr double kLightSingle = static_cast<double>(3.0e10f);   // cm/s

int driven_metals() { return std::clamp(workjexi2.IMETALS, 0, 16); }

// Calls fn(i, j) at every mesh point of powered metal k.
template <class Fn>
void points_of_metal(int k, Fn&& fn) {
  // A metal code can match several material entries, and each match sweeps the mesh again for its
  // own material number.
  const auto& i2 = workjexi2;
  for (int m = 1; m <= std::clamp(workjexi3.IMATS, 0, IMATERIALDIM); ++m) {
    if (workjexc3.CMATSA(m) != workjexc3.CMETAL(k)) continue;
    const int number = workjexi3.IMATSA(m);
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
      for (int i = i2.IRMIN; i <= i2.IRMAX; ++i)
        if (workjexi3.IMESH(i, j) == number) fn(i, j);
  }
}

}  // namespace

// Phases count in periods, not radians. With FREQM = 0 and PHASEM = 0.25 the sine is sin(pi/2) =
// 1, so the metal holds the constant VRFM. An index outside 1..16 gives 0 V.
double maxwell_metal_voltage(int k, double t) {
  if (k < 1 || k > 16) return 0.0;
  const auto& d1 = workjexd1;
  if (workjexi2.ICUSTOM(k) != 0) return workchemd1.VMETAL(k);
  return d1.VRFM(k) * std::sin(kTwoPiSingle * (d1.FREQM(k) * t + d1.PHASEM(k)));
}

// Raised cosine that climbs from 0 to 1 over 3.5 periods of fmax, with zero slope at both ends.
// For fmax = 1e7 Hz it lasts 350 ns, and at 175 ns it gives (1 - cos(pi/2)) / 2 = 0.5.
double maxwell_ramp(double fmax, double t) {
  if (!(fmax > 0.0)) return 0.0;  // no frequency: the drive never starts
  if (3.5 / fmax < t) return 1.0;
  return (1.0 - std::cos(kPiSingle * fmax * t / 3.5)) * 0.5;
}

void maxwell_cable_sources(double ramp, double t, bool subcells) {
  const auto& w = work_maxwelli;
  const auto& r2 = workjexr2;
  auto& d = work_maxwelldp1;
  const int nr = workjexi2.IRSPLIT_MAX, nz = workjexi2.IZSPLIT_MAX;
  const auto on_subcells = [&](int i, int j, SubCellArray<double>& a, double e) {
    for (int m = 1; m <= nz; ++m)
      for (int n = 1; n <= nr; ++n) a(w.I_TO_ISUB(i, n), w.J_TO_JSUB(j, m)) = e;
  };
  for (int ic = 1; ic <= std::clamp(workjexi2.ICABLES, 0, ICABLEDIM); ++ic) {
    // Low side minus high side, so a higher voltage on the left or lower metal gives a field
    // pointing towards larger r or z.
    const double v = maxwell_metal_voltage(w.ICABLE_METAL_LO(ic), t) - maxwell_metal_voltage(w.ICABLE_METAL_HI(ic), t);
    const int imin = w.ICABLE_IMIN(ic), imax = w.ICABLE_IMAX(ic);
    const int jmin = w.ICABLE_JMIN(ic), jmax = w.ICABLE_JMAX(ic);
    if (w.ICABLE_DIR(ic) == 1) {
      // The gap runs from metal node to metal node. A cable on columns 5 to 7 with 0.1 cm spacing
      // spans nodes 4 to 8, so 100 V gives 250 V/cm, and its four edges, 4 to 7, add up to 100 V
      // again.
      const double e = v * ramp / (static_cast<double>(r2.RNODE(imax + 1)) - r2.RNODE(imin - 1));
      for (int j = jmin; j <= jmax; ++j)
        for (int i = imin - 1; i <= imax; ++i) {
          if (w.ICABLE_RSRC(i, j) != 1) continue;
          d.E1_MAXWELL(i, j) = e;
          if (subcells) on_subcells(i, j, d.E1_SUB, e);
        }
    } else if (w.ICABLE_DIR(ic) == 2) {
      const double e = v * ramp / (static_cast<double>(r2.ZNODE(jmax + 1)) - r2.ZNODE(jmin - 1));
      // Starts one row below the cable because the edge leaving the lower metal carries the source
      // as well.
      for (int j = std::max(jmin - 1, IMESH_LO); j <= jmax; ++j)
        for (int i = imin; i <= imax; ++i) {
          if (w.ICABLE_ZSRC(i, j) != 1) continue;
          d.E2_MAXWELL(i, j) = e;
          if (subcells) on_subcells(i, j, d.E2_SUB, e);
        }
    }
  }
}

void maxwell_bc(MaxwellArray<double>& phi) {
  const auto& i2 = workjexi2;
  const auto& d1 = workjexd1;
  // The potentials of the powered metals.
  for (int k = 1; k <= driven_metals(); ++k) {
    // Skipping leaves phi at these points as the caller passed it in.
    if (d1.VRFM(k) == 0.0) continue;
    double v = 0.0;
    if (d1.FREQM(k) == 0.0) {
      // A phase of 0.25 period puts the sine at its peak, so the full VRFM is the DC value.
      if (d1.PHASEM(k) != static_cast<double>(0.25f)) continue;  // only a DC electrode holds a value here
      v = d1.VRFM(k);
    } else {
      v = workchemd1.VRF_NOW(k);
    }
    points_of_metal(k, [&](int i, int j) { phi(i, j) = v; });
  }
  // Must follow the pass above, which assigns phi and would wipe out an offset added earlier.
  for (int k = 1; k <= driven_metals(); ++k)
    if (i2.ICUSTOM(k) == -1 && k == i2.IVDC_ELEC) points_of_metal(k, [&](int i, int j) { phi(i, j) += d1.VDC_APPLIED; });

  const double fmax = maxwell_highest_frequency(0.0);
  const double t = workkind3.TCALL;
  auto& d = work_maxwelldp1;
  // The ramp applies only in iteration IMAXWELL and counts from TCALL alone, while the voltages
  // below take TIMEKIN + TCALL.
  d.RAMP_MAXWELL = i2.ITER != i2.IMAXWELL ? 1.0 : maxwell_ramp(fmax, t);
  maxwell_cable_sources(d.RAMP_MAXWELL, workcfgas.TIMEKIN + t, i2.IRSPLIT_MAX >= 2 || i2.IZSPLIT_MAX >= 2);
}

MaxwellLeapfrog maxwell_leapfrog_prepare() {
  const auto& i2 = workjexi2;
  const auto& r2 = workjexr2;
  const auto& r7 = workjexr7;
  const auto& w = work_maxwelli;
  MaxwellLeapfrog run;
  // A tenth of the light transit time over the smaller cell side. Cells of 0.1 cm give about
  // 3.3e-13 s, well under the vacuum stability limit of an explicit leapfrog, h / (c * sqrt(2))
  // for square cells.
  run.dt = static_cast<double>(std::min(r2.DR, r2.DZ) / 3.0e10f) / 10.0;
  run.a_z = run.dt / kMu0Single / r2.DZ;
  run.a_r = run.dt / kMu0Single / r2.DR;
  run.c_dt = kLightSingle * run.dt;
  run.ce1 = std::make_unique<MaxwellArray<double>>();
  run.ce2 = std::make_unique<MaxwellArray<double>>();
  // Each edge takes the mean permittivity of the two cells beside it: values 1 and 3 give 2 / (1 +
  // 3) = 1/2, the inverse of their mean. ce2 holds no 1/dr, since the radial factors FRP_E2 and
  // FRM_E2 bring it in.
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j) {
    const int jm = std::max(j - 1, i2.IZMIN);
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      const int im = std::max(i - 1, i2.IRMIN);
      (*run.ce1)(i, j) = (2.0 * run.dt / kEps0Single) / (static_cast<double>(r7.EPSRM(i, jm)) + r7.EPSRM(i, j)) / r2.DZ;
      (*run.ce2)(i, j) = (2.0 * run.dt / kEps0Single) / (static_cast<double>(r7.EPSRM(i, j)) + r7.EPSRM(im, j));
      // A point flagged for several sides takes the first of top, bottom,
      // left, right.
      if (w.IABC_TOP(i, j) == 1) {
        run.top.emplace_back(i, j);
      } else if (w.IABC_BOT(i, j) == 1) {
        run.bottom.emplace_back(i, j);
      } else if (w.IABC_LEFT(i, j) == 1) {
        run.left.emplace_back(i, j);
      } else if (w.IABC_RIGHT(i, j) == 1) {
        run.right.emplace_back(i, j);
      }
    }
  }
  return run;
}

// Advances the fields by run.dt and moves the caller's t along. The order matters: H comes from
// the old E, each E component from the new H, and the absorbing edges from neighbours already
// updated in this step.
void maxwell_leapfrog_step(const MaxwellLeapfrog& run, double& t) {
  const auto& i2 = workjexi2;
  const auto& w = work_maxwelli;
  auto& d = work_maxwelldp1;
  auto& E1 = d.E1_MAXWELL;
  auto& E2 = d.E2_MAXWELL;
  auto& H = d.HTHETA_MAXWELL;
  const int i0 = i2.IRMIN, i1 = i2.IRMAX, j0 = i2.IZMIN, j1 = i2.IZMAX;

  // The sub-cells are left out because maxwell_fields_init fills them from the mesh fields after
  // the last step.
  maxwell_cable_sources(maxwell_ramp(maxwell_highest_frequency(0.0), t), t, false);
  t += run.dt;
  for (int j = j0; j <= j1; ++j) {
    // Clamping makes the difference zero at the last row, so no value beyond the mesh is read.
    const int jp = std::min(j + 1, j1);
    for (int i = i0; i <= i1; ++i) {
      const int ip = std::min(i + 1, i1);
      H(i, j) = w.IHT_ACTIVE(i, j) *
                (H(i, j) - run.a_z * (E1(i, jp) - E1(i, j)) + run.a_r * (E2(ip, j) - E2(i, j)));
    }
  }
  for (int j = j0; j <= j1; ++j) {
    const int jm = std::max(j - 1, j0);
    // An inactive E1 edge gets a zero increment and keeps its value, which preserves the imposed
    // radial cable field.
    for (int i = i0; i <= i1; ++i) E1(i, j) += w.IER_ACTIVE(i, j) * (*run.ce1)(i, j) * (H(i, jm) - H(i, j));
  }
  const double cdt = run.c_dt;
  // First-order absorbing condition: the edge takes what its inner neighbour held one step
  // earlier, corrected for the distance light covers. With cdt = dz / 10 the factor is 0.9 / 1.1,
  // about 0.82; with cdt = dz the old neighbour value would pass over unchanged.
  for (const auto& p : run.top) {
    const int i = p.first, j = p.second;
    const double dz = workjexr2.DZC(j);
    E1(i, j) = d.E1_OLD(i, j - 1) - (dz - cdt) / (dz + cdt) * (E1(i, j - 1) - d.E1_OLD(i, j));
  }
  for (const auto& p : run.bottom) {
    const int i = p.first, j = p.second;
    const double dz = workjexr2.DZC(j);
    E1(i, j) = d.E1_OLD(i, j + 1) - (dz - cdt) / (dz + cdt) * (E1(i, j + 1) - d.E1_OLD(i, j));
  }
  const bool mirrored = maxwell_mirrored();
  const int axis = mirrored ? maxwell_axis_column() : i0;
  const double dr = workjexr2.DR;
  for (int j = j0; j <= j1; ++j) {
    // Saved before the sweep because the sweep overwrites the axis column, whose own update starts
    // from the old value. For a disc of radius dr/2, circumference over area is pi * dr / (pi * dr
    // * dr / 4) = 4 / dr.
    const double e0 = E2(axis, j);
    // Unlike E1, the whole E2 value is multiplied by its flag, so inactive edges drop to 0 and the
    // axial cable field has to be imposed anew at the start of the next step.
    for (int i = i0; i <= i1; ++i) {
      const int im = std::max(i - 1, i0);
      E2(i, j) = w.IEZ_ACTIVE(i, j) * (E2(i, j) + (*run.ce2)(i, j) * (d.FRP_E2(i) * H(i, j) - d.FRM_E2(i) * H(im, j)));
    }
    // On the axis (or symmetry plane) the flux of H round a disc of radius
    // dr/2 drives E2.
    if (mirrored) E2(axis, j) = w.IEZ_ACTIVE(axis, j) * (e0 + (*run.ce2)(axis, j) * 4.0 * H(axis, j) / dr);
  }
  // Factor a belongs to the inner column and b to the boundary column. When both equal cdt / dr
  // this reduces to the top and bottom formula.
  for (const auto& p : run.left) {
    const int i = p.first, j = p.second;
    const double a = d.ABCP_E2(i + 1) * cdt, b = d.ABCM_E2(i + 1) * cdt;
    E2(i, j) = ((1.0 + a) * d.E2_OLD(i + 1, j) - (1.0 - a) * E2(i + 1, j) + (1.0 - b) * d.E2_OLD(i, j)) / (1.0 + b);
  }
  for (const auto& p : run.right) {
    const int i = p.first, j = p.second;
    const double a = d.ABCM_E2(i) * cdt, b = d.ABCP_E2(i) * cdt;
    E2(i, j) = ((1.0 + a) * d.E2_OLD(i - 1, j) - (1.0 - a) * E2(i - 1, j) + (1.0 - b) * d.E2_OLD(i, j)) / (1.0 + b);
  }
  // Has to come last, since the absorbing edges still need the previous step's values.
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) {
      d.E1_OLD(i, j) = E1(i, j);
      d.E2_OLD(i, j) = E2(i, j);
      d.HTHETA_OLD(i, j) = H(i, j);
    }
}

void clear_full_wave_fields() {
  auto& d = work_maxwelldp1;
  for (auto* a : {&d.E1_MAXWELL, &d.E2_MAXWELL, &d.HTHETA_MAXWELL, &d.E1_OLD, &d.E2_OLD, &d.HTHETA_OLD}) a->fill(0.0);
  for (auto* a : {&d.E1_SUB, &d.E2_SUB, &d.HTHETA_SUB, &d.HTHETA_SUB_OLD}) a->fill(0.0);
  d.E1_SUB_SP.fill(0.0f);
  d.E2_SUB_SP.fill(0.0f);
}

// Only the old electric fields are cleared here; the current E and H enter the run as they stand.
void maxwell_fields_init() {
  const auto& i2 = workjexi2;
  const auto& w = work_maxwelli;
  auto& d = work_maxwelldp1;
  const MaxwellLeapfrog run = maxwell_leapfrog_prepare();
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) d.E1_OLD(i, j) = d.E2_OLD(i, j) = 0.0;
  // One period of FREQ in steps of a tenth of the light transit time.
  const double steps = (1.0 / workjexd1.FREQ) / run.dt;
  // Tested before the cast, because converting a double beyond the int32 range is undefined. The +
  // 1.0 still admits 2147483647 whole steps. For dt = 3.3e-13 s and FREQ = 1e7 Hz about 300000
  // steps are needed.
  if (steps >= static_cast<double>(std::numeric_limits<std::int32_t>::max()) + 1.0)
    stop_with_message(Sink::ReportFirst,
                      {"", "", "     ***** ERROR *****",
                       fformat("(5X,A,1PE12.4,A)", "THE FULL-WAVE START-UP NEEDS ", steps,
                               " FIELD STEPS FOR ONE PERIOD OF FREQ,"),
                       "     MORE THAN 2147483647: RAISE FREQ OR USE LARGER CELLS.", ""});
  // Truncation drops the last fraction of a step, and a negative FREQ gives no steps at all.
  const auto n = steps > 0.0 ? static_cast<std::int32_t>(steps) : 0;
  double t = 0.0;
  for (std::int32_t s = 0; s < n; ++s) maxwell_leapfrog_step(run, t);

  if (i2.IRSPLIT_MAX <= 1 && i2.IZSPLIT_MAX <= 1) return;
  for (int js = w.IZMIN_S; js <= w.IZMAX_S; ++js)
    for (int is = w.IRMIN_S; is <= w.IRMAX_S; ++is) {
      // Every sub-cell starts with its parent's value, so the sub-cell fields begin flat within a
      // cell.
      const int i = w.ISUB_TO_I(is), j = w.ISUB_TO_J(js);
      d.E1_SUB(is, js) = d.E1_MAXWELL(i, j);
      d.E2_SUB(is, js) = d.E2_MAXWELL(i, j);
      // Both time levels of H get the same value, so the first sub-cell step sees no change in
      // time.
      d.HTHETA_SUB(is, js) = d.HTHETA_SUB_OLD(is, js) = d.HTHETA_MAXWELL(i, j);
      d.E1_SUB_SP(is, js) = static_cast<float>(d.E1_MAXWELL(i, j));
      d.E2_SUB_SP(is, js) = static_cast<float>(d.E2_MAXWELL(i, j));
    }
}

}  // namespace duvo
