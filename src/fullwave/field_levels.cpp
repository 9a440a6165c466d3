// The full-wave field levels as the fluid's implicit step moves them: the
// arrays it fills for its solve (handed out here), the cell fields averaged
// from a sub-cell solution, the solved level kept as the old level of the
// next step, the flux density, the harmonic sums cleared for a fluid call
// (and the amplitudes of the call before) and the flux density stored at a
// record phase.
#include <algorithm>

#include "fullwave/full_wave.h"
#include "work_maxwell.h"
#include "workjexi2.h"

namespace duvo {

MaxwellStepArrays maxwell_step_arrays() {
  auto& d = work_maxwelldp1;
  auto& x = work_maxwellwork;
  return MaxwellStepArrays{d.E1_MAXWELL,  d.E2_MAXWELL, d.HTHETA_MAXWELL, d.E1_SUB,      d.E2_SUB,
                           d.HTHETA_SUB,  d.CSIG_E1,    d.CSIG_E2,        x.CSIG_E1_S,   x.CSIG_E2_S,
                           x.RHS_E1,      x.RHS_E2,     x.RHS_HTHETA,     x.RHS_E1_S,    x.RHS_E2_S,
                           x.RHS_HTHETA_S, x.SIG_E1E2,  x.SIG_E2E1,       x.SIGE_R_NODE, x.SIGE_Z_NODE};
}

void maxwell_cells_from_subcells() {
  const auto& i2 = workjexi2;
  const auto& f = work_maxwelli;
  auto& d = work_maxwelldp1;
  const int rs = std::max(i2.IRSPLIT_MAX, 1), zs = std::max(i2.IZSPLIT_MAX, 1);
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      double h = 0.0, e1 = 0.0, e2 = 0.0;
      for (int m = 1; m <= rs; ++m)
        for (int n = 1; n <= zs; ++n) h += d.HTHETA_SUB(f.I_TO_ISUB(i, m), f.J_TO_JSUB(j, n));
      for (int m = 1; m <= rs; ++m) e1 += d.E1_SUB(f.I_TO_ISUB(i, m), f.J_TO_JSUB(j, 1));
      for (int n = 1; n <= zs; ++n) e2 += d.E2_SUB(f.I_TO_ISUB(i, 1), f.J_TO_JSUB(j, n));
      d.HTHETA_MAXWELL(i, j) = f.IHT_ACTIVE(i, j) * h / (rs * zs);
      d.E1_MAXWELL(i, j) = std::max(f.IER_ACTIVE(i, j), f.ICABLE_RSRC(i, j)) * e1 / rs;
      d.E2_MAXWELL(i, j) = std::max(f.IEZ_ACTIVE(i, j), f.ICABLE_ZSRC(i, j)) * e2 / zs;
    }
}

void maxwell_keep_potential(const MaxwellArray<double>& phi) {
  const auto& i2 = workjexi2;
  auto& d = work_maxwelldp1;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) d.PHI_MW(i, j) = phi(i, j);
}

void maxwell_keep_level(const MaxwellArray<double>& phi, bool subcells) {
  auto& d = work_maxwelldp1;
  d.E1_OLD = d.E1_MAXWELL;
  d.E2_OLD = d.E2_MAXWELL;
  d.HTHETA_OLD = d.HTHETA_MAXWELL;
  maxwell_keep_potential(phi);
  if (!subcells) return;
  const auto& f = work_maxwelli;
  for (int jj = f.IZMIN_S; jj <= f.IZMAX_S; ++jj)
    for (int ii = f.IRMIN_S; ii <= f.IRMAX_S; ++ii) {
      d.HTHETA_SUB_OLD(ii, jj) = d.HTHETA_SUB(ii, jj);
      d.E1_SUB_SP(ii, jj) = static_cast<float>(d.E1_SUB(ii, jj));
      d.E2_SUB_SP(ii, jj) = static_cast<float>(d.E2_SUB(ii, jj));
    }
}

void maxwell_flux_density() {
  const double to_gauss = static_cast<double>(1.26e-8f) * 1.0e4;  // mu0 (H/cm) to tesla per A/cm, then gauss
  const auto& i2 = workjexi2;
  auto& d = work_maxwelldp1;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) d.BTHETA_MAXWELL(i, j) = d.HTHETA_MAXWELL(i, j) * to_gauss * 1.0e4;
}

void clear_field_harmonics(bool sampling) {
  auto& d = work_maxwelldp1;
  auto& x = work_maxwellwork;
  d.TSAMP_MAXWELL = 0.0;
  if (!sampling) return;
  const Workjexi2& i2 = workjexi2;
  for (int k = 1; k <= std::clamp(work_maxwellcur.IFREQ_UNIQUE, 0, IFREQUNIQUEDIM); ++k)
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
      for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
        x.HARM_BTHETA(i, j, k) = x.HARM_E1(i, j, k) = x.HARM_E2(i, j, k) = {};
        d.BTHETA_AMP(i, j, k) = d.E1_AMP(i, j, k) = d.E2_AMP(i, j, k) = 0.0;
      }
}

void clear_field_amplitudes() {
  auto& d = work_maxwelldp1;
  for (auto* a : {&d.BTHETA_AMP, &d.BTHETA_PHASE, &d.E1_AMP, &d.E1_PHASE, &d.E2_AMP, &d.E2_PHASE}) a->fill(0.0);
}

void maxwell_record_phase(int slot) {
  const auto& W = work_maxwelldp1.BTHETA_MAXWELL;
  auto& store = work_maxwellr1.BTHETAPHASE;
  for (int j = IMESH_LO; j <= IMESHZDIM + 6; ++j)
    for (int i = 0; i <= IMESHRDIM + 6; ++i) store(i, j, slot) = static_cast<float>(W(i, j));
}

}  // namespace duvo
