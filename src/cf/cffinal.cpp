// The end of one fluid call: the regional pressure control of the neutral
// gas, the time integrals of the call turned into averages, the electrode
// currents of electrostatic runs, the fields the call leaves behind, the
// convergence samples of each species and region, the source snapshots of
// the record window and the sputtered flux density at the walls.

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cf/coil_impedance.h"
#include "cf/fluid.h"
#include "cf/fluid_loop.h"
#include "fullwave/full_wave.h"
#include "heavy_mc/pcmc.h"
#include "chem/fluid_step.h"
#include "chem/heavy_species.h"
#include "common/constants.h"
#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/units.h"
#include "common/test_seams.h"
#include "services/mesh_lookup.h"
#include "potential_arrays.h"
#include "state_registry.h"
#include "sputter/sputter.h"
#include "surface/surface.h"
#include "tarsel/tarsel.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexfields.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "radiation/radiation.h"
#include "workkin.h"
#include "workkinrates.h"
#include "workrad.h"
#include "workpulse.h"
#include "worktarsel.h"
#include "services/electron_species.h"

namespace duvo {

std::complex<float> coil_impedance(int ntrf, double FREQC, const double* TPHASE, const double* V, const double* I) {
  std::complex<float> vhat{};
  std::complex<float> ihat{};
  for (int k = 0; k < ntrf; ++k) {
    const auto theta = static_cast<float>(static_cast<double>(constants::TWOPI_F) * FREQC * TPHASE[k]);
    const std::complex<float> e = std::exp(std::complex<float>(0.0f, -theta));
    const std::complex<double> ed(e);
    vhat += std::complex<float>(V[k] * ed);
    ihat += std::complex<float>(I[k] * ed);
  }
  ihat = -ihat;
  const std::complex<double> d = std::complex<double>(ihat) + 1.0e-20;
  const std::complex<double> z = std::complex<double>(vhat) * std::conj(d) / std::norm(d);
  return std::complex<float>(z);
}

float sheath_width_factor(float W, float DISP, double FREQ, double ne, float width) {
  const auto C = static_cast<float>(3.2e-19 * FREQ * static_cast<double>(constants::PI_F));
  const double g = static_cast<double>(DISP / C) / (ne + 1.0e7) / static_cast<double>(width);
  const float fw = std::max(0.01f, std::min(1.0f, static_cast<float>(std::sqrt(g))));
  return 0.5f * (W + fw);
}

double pressure_factor(float PSET, double p, int IMAGNETRON) {
  const double rel = (static_cast<double>(PSET) - p) / static_cast<double>(PSET);
  const double dmax = IMAGNETRON == 1 ? 0.025 : 0.1;
  const double d = std::min(std::abs(rel), dmax);
  return rel >= 0.0 ? 1.0 + d : 1.0 - d;
}

namespace {

// Averaging divisor: the window time plus a single-precision 1e-21.
double window(double t) { return t + static_cast<double>(1.0e-21f); }

// A single-precision time integral made a mean over the window.
void avg_single(float& v, double t) { v = static_cast<float>(static_cast<double>(v) / t); }

// The neutral species of each region are rescaled toward the set
// pressure, or toward the set-up inventory in accelerated iterations.
void pressure_control(DensityCopyArray& DENS) {
  const SpeciesDensityView dv = species_density_view();
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const Workjexi4& i4 = workjexi4;
  const Workkin2& kin2 = workkin2;
  const int ITER = i2.ITER;
  const bool accelerated = (i4.IACCELN_START <= ITER && ITER <= i4.IACCELN) ||
                           (i4.IACCEL_START <= ITER && ITER <= i4.IACCEL);
  const int type = i4.IPRESSTYPE;
  const bool controlled = type == 1 || type == 3;
  if (!controlled && !(workjexi4.IFLOW != 0 && workjexi4.IFLOW != 4 && accelerated && type == 0)) return;

  const int nspec = std::clamp(i4.ISNUM, 0, ISPECDIM);
  const int nreg = std::clamp(i2.IREGIONS, 0, IREGIONDIM);
  const int nreg2 = IREGIONDIM;
  for (int r = 1; r <= nreg; ++r) {
    workcfloop.INV1(r) = 0.0f;
    workcfloop.INV2(r) = 0.0f;
  }
  for (int k = 1; k <= nspec; ++k) {
    if (i1.ICHARGE(k) != 0) continue;
    for (int j = 1; j <= i1.IZBINS; ++j)
      for (int i = 1; i <= i1.IRBINS; ++i) {
        const double v = dv.DEN(i, j, k) * static_cast<double>(workjexr2.VOLC(i, j)) * i1.IPLASMA(i, j);
        const int r1 = i1.IREGION(i, j);
        const int r2 = i1.IREGIONC(i, j);
        if (r1 >= 1 && r1 <= nreg) workcfloop.INV1(r1) = static_cast<float>(static_cast<double>(workcfloop.INV1(r1)) + v);
        if (r2 >= 1 && r2 <= nreg2) workcfloop.INV2(r2) = static_cast<float>(static_cast<double>(workcfloop.INV2(r2)) + v);
      }
  }

  // A region without inventory, volume or set pressure keeps its gas as it is.
  FArray<double, 1, IREGIONDIM> F{};
  for (int r = 1; r <= IREGIONDIM; ++r) F(r) = 1.0;
  for (int r = 1; r <= nreg; ++r) {
    if (!controlled) {
      if (workcfloop.INV2(r) > 0.0f && kin2.INV0(r) > 0.0f)
        F(r) = static_cast<double>(kin2.INV0(r)) / static_cast<double>(workcfloop.INV2(r));
      continue;
    }
    const float pset = workjexr2.PRES(r);
    if (kin2.VOL2(r) <= 0.0f || !(pset > 0.0f)) continue;
    const double nbar = static_cast<double>(workcfloop.INV2(r)) / static_cast<double>(kin2.VOL2(r));
    // The region's gas temperature as the gas-temperature model last left it.
    const double p = static_cast<double>(workjexr2.TGAS(r)) * nbar / 9.654e18;
    F(r) = pressure_factor(pset, p, i2.IMAGNETRON);
    workkind2.PRESREL = (static_cast<double>(pset) - p) / static_cast<double>(pset);
    workkind2.PRESDEL = F(r) - 1.0;
  }

  Workglobal& g = workglobal;
  Workfluidcircuit& fl = workfluidcircuit;
  for (int k = 1; k <= nspec; ++k) {
    if (i1.ICHARGE(k) != 0) continue;
#pragma omp parallel for schedule(static)
    for (int j = 1; j <= i1.IZBINS; ++j)
      for (int i = 1; i <= i1.IRBINS; ++i) {
        const int r = i1.IREGIONC(i, j);
        const double f = r >= 1 && r <= IREGIONDIM ? F(r) : 1.0;
        dv.DEN(i, j, k) *= f;
        fl.FLUXR(i, j, k) *= f;
        fl.FLUXZ(i, j, k) *= f;
        g.DENAVE(i, j, k) *= f;
        g.FLUXRAVE(i, j, k) *= f;
        g.FLUXZAVE(i, j, k) *= f;
        DENS(i, j, k) = static_cast<float>(static_cast<double>(DENS(i, j, k)) * f);
        g.DENAVG(i, j, k) *= f;
        g.DENAVGOLD(i, j, k) *= f;
      }
    // Each region's acceleration history follows its own factor.
    for (int r = 1; r <= nreg; ++r) {
      workkind3.DREG(r, k) *= F(r);
      workkind3.DREGOLD(r, k) *= F(r);
      workkind3.DREGSLOPE(r, k) *= F(r);
    }
  }
}

// Regional averages and the density at the node of largest change
// of each species and region, kept in the slot of this call, and the change
// at the node found in the other slot since the previous call.
void convergence_samples() {
  const Workjexi1& i1 = workjexi1;
  Workcfdiag& d = workcfdiag;
  const int nspec = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);
  const int nreg = std::clamp(workjexi2.IREGIONS, 0, IREGIONDIM);
  const int A = d.IDENSLOT == 2 ? 2 : 1;
  const int B = 3 - A;
  const auto density_at = [&](int slot, int r, int s) {
    const int i = std::clamp(d.IDENMAXLOC(1, slot, r, s), 0, IMESHRDIM + 1);
    const int j = std::clamp(d.IDENMAXLOC(2, slot, r, s), 0, IMESHZDIM + 1);
    return workchemd3.DEN(i, j, s);
  };
  for (int s = 1; s <= nspec; ++s)
    for (int r = 1; r <= nreg; ++r) {
      d.DENAVEREG(A, r, s) = 0.0f;
      d.DENLOCAL(A, r, s) = static_cast<float>(density_at(A, r, s));
      const double n = density_at(B, r, s);
      const double nold = d.DENLOCAL(B, r, s);
      d.FRACLOCAL(r, s) = static_cast<float>((n - nold) / (0.5 * (nold + n) + 1.0e-20));
      double sum = 0.0;
      for (int j = 1; j <= i1.IZBINS; ++j)
        for (int i = 1; i <= i1.IRBINS; ++i)
          if (i1.IREGION(i, j) == r)
            sum += workchemd3.DEN(i, j, s) * static_cast<double>(workjexr2.VOLC(i, j)) * i1.IPLASMA(i, j);
      const double v = static_cast<double>(workkin2.VOL1(r));
      d.DENAVEREG(A, r, s) = static_cast<float>(v > 0.0 ? sum / v : 0.0);
    }
}

// The last positive resistance found for each coil's electrode path.
FArray<float, 1, 16> ZCOIL_RES_LAST{};
DUVO_STATE_RESET(cffinal_coil_resistance, [] { ZCOIL_RES_LAST.fill(0.0f); })

constexpr int kFieldsUnit = 15;

// fields.pdt rewritten whole: the phase-resolved field and, with
// the sheath model and a wafer, the sheath values of the wafer points.
void write_fields_file() {
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const Workcffields& f = workcffields;
  const int ITRF = std::clamp(i2.ITRF, 0, ITDIM - 2);
  const int nr = i1.IRBINS - 1;
  const int nz = i1.IZBINS - 1;
  const int sheath = i2.ISHEATH != 0 && i2.ITER >= i2.ISHEATH ? 1 : 0;
  open_unit(kFieldsUnit, "fields.pdt", FileStatus::Replace);
  write_fmt(kFieldsUnit, "(5I5)", i2.ITRF, i1.IRBINS, i1.IZBINS);
  write_fmt(kFieldsUnit, "(5I5)", sheath);
  std::vector<double> v;
  const auto plane = [&](const CellFields<double, ITDIM - 2>& a, int k) {
    v.clear();
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) v.push_back(a(i, j, k));
    write_fmt(kFieldsUnit, "(1P,5E15.3)", v);
  };
  for (int k = 1; k <= ITRF; ++k) {
    plane(f.ERPHASE, k);
    plane(f.EZPHASE, k);
  }
  if (sheath == 1 && i2.IWAFERMAT != 0) {
    const int MW1 = i2.IWAFER_FIRST;
    const int MW2 = i2.IWAFER_LAST;
    const int NWAFER = MW2 - MW1 + 1;
    write_fmt(kFieldsUnit, "(5I5)", i2.ITRF, NWAFER);
    const int first = std::max(MW1, 1);
    const int last = std::min(MW2, IPATHDIM);
    std::vector<float> w;
    for (int m = first; m <= last; ++m)
      w.push_back(static_cast<float>(workjexi3.IPFLUXA(m, 1) - 1) * workjexr4.RADIUS /
                  static_cast<float>(i1.IRBINS - 1));
    write_fmt(kFieldsUnit, "(1P,5E15.3)", w);
    const float DZ1 = workjexr2.DZC(1);
    for (int k = 1; k <= ITRF; ++k) {
      w.clear();
      for (int m = first; m <= last; ++m) w.push_back(f.QSHPHASE(m, k) / DZ1);
      write_fmt(kFieldsUnit, "(1P,5E15.3)", w);
      w.clear();
      for (int m = first; m <= last; ++m) w.push_back(f.SHEATHPOTW(m, k));
      write_fmt(kFieldsUnit, "(1P,5E15.3)", w);
    }
  }
  close_unit(kFieldsUnit);
}

// The impedance of each coil's electrode path from the phase
// samples of its voltage and current over the last rf period.
void coil_impedances(double tave) {
  const Workjexi2& i2 = workjexi2;
  const int ncoil = std::clamp(i2.ICOILS, 0, 16);
  const int ITRF = std::clamp(i2.ITRF, 0, ITDIM);
  const Workkind3& k3 = workkind3;
  for (int ic = 1; ic <= ncoil; ++ic) {
    float& disp = workkind3.COILDISPAVE(ic);
    disp = std::sqrt(static_cast<float>(2.0 * static_cast<double>(disp) / tave));
    if (i2.ITER < -i2.IRIE) continue;
    double V[ITDIM];
    double I[ITDIM];
    for (int k = 1; k <= ITRF; ++k) {
      V[k - 1] = k3.VCOILPHASE(ic, k);
      I[k - 1] = k3.ICOILPHASE(ic, k);
    }
    const std::complex<float> Z = coil_impedance(ITRF, workjexd1.FREQC(ic), &k3.TPHASECOIL(1), V, I);
    // A coil that shows no resistance this call keeps the last resistance it showed.
    if (Z.real() > 0.0f) {
      ZCOIL_RES_LAST(ic) = Z.real();
      store_coil_impedance(ic, Z);
    } else if (ZCOIL_RES_LAST(ic) > 0.0f) {
      store_coil_impedance(ic, {ZCOIL_RES_LAST(ic), Z.imag()});
    } else {
      store_coil_impedance(ic, Z);
    }
  }
}

// The mean boundary currents as sinusoid amplitudes, and the
// sheath-width factor of the resistive sheath model.
void boundary_point_averages(double tave) {
  const Workjexi3& i3 = workjexi3;
  Workcffields& sh = workcffields;
  const int npts = std::clamp(i3.IPATHLOCSA, 0, IPATHDIM);
  const double f = static_cast<double>(constants::PIHALF_F) / tave;
  const auto amplitude = [f](float& v) { v = static_cast<float>(static_cast<double>(v) * f); };
  const int e = electron_species();
  for (int m = 1; m <= npts; ++m) {
    amplitude(sh.ICONDAVE(m));
    amplitude(sh.ITOTAVE(m));
    amplitude(sh.DISPAVE(m, 1));
    amplitude(sh.DISPAVE(m, 2));
    if (workjexi4.IRESSHEATH <= 0 || e < 1) continue;
    const int i = i3.IPFLUXA(m, 1);
    const int j = i3.IPFLUXA(m, 2);
    int in = i;
    int jn = j;
    float width = 0.0f;
    switch (i3.IPFLUXA(m, 3)) {
      case 1: in = i + 1; width = workjexr2.DRC(i); break;
      case 2: width = workjexr2.DRC(i); break;
      case 3: jn = j + 1; width = workjexr2.DZC(j); break;
      case 4: width = workjexr2.DZC(j); break;
      default: continue;  // not a face of the mesh: the factor stays
    }
    float& W = sh.DFACE(i, j);
    W = sheath_width_factor(W, sh.DISPAVE(m, 1), workjexd1.FREQ, workglobal.DENAVE(in, jn, e), width);
  }
}

// 3. Source-rate snapshots of the record window for the pulsed Monte Carlo:
// cleared at its first iteration (where each Monte Carlo species is matched by
// name to the plasma species that feeds it), then the net source rate of that
// species kept as one snapshot per recorded iteration.
void record_source_pulses() {
  const Workjexi2& i2 = workjexi2;
  if (i2.IPCMC_DXNPULSE != 1) return;
  Workpulse& p = workpulse;
  const int ITER = i2.ITER;
  const int IRBINS = workjexi1.IRBINS, IZBINS = workjexi1.IZBINS;
  const int entries = std::clamp(i2.IPCMCSPEC, 0, IPCMCDIM);
  const int nspec = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);
  const int window = std::clamp(i2.IRECEND - i2.ITERREC + 1, 0, NPULSEDIM);
  auto& map = pcmc_link_arrays().PCMCMAP;
  if (ITER == i2.ITERREC) {
    for (int k = 1; k <= entries; ++k)
      for (int l = 1; l <= window; ++l)
        for (int j = 1; j <= IZBINS; ++j)
          for (int i = 1; i <= IRBINS; ++i) p.DXNPULSE(i, j, l, k) = 0.0f;
    p.NPULSE_SNAP = 0;
    if (i2.IPCMC != 0) {
      // A Monte Carlo species that stands for a radiating transition is fed
      // by the extra source field NSPEC + 1.
      rad_pcmc_specs(1);
      for (int k = 1; k <= entries; ++k) {
        for (int s = 1; s <= nspec; ++s)
          if (workjexc1.SPNAME(s) == workjexc1.CPCMCSPEC(k)) {
            map(k) = s;
            break;
          }
        if (k <= IPCMCLISTDIM && workrad.IPCMC_RAD(k) > 0) map(k) = nspec + 1;
      }
    }
  }
  if (i2.IPCMC == 0 || p.NPULSE_SNAP >= NPULSEDIM) return;
  const int l = ++p.NPULSE_SNAP;
  // Index NSPEC + 1 is the extra source field after the species' fields.
  const int fields = std::min(nspec + 1, ISPECDIM);
  for (int k = 1; k <= entries; ++k) {
    const int s = map(k);
    if (s < 1 || s > fields) continue;
    for (int j = 1; j <= IZBINS; ++j)
      for (int i = 1; i <= IRBINS; ++i) p.DXNPULSE(i, j, l, k) = static_cast<float>(workkinrates.SRC(i, j, s));
  }
}

// 3. The iteration record: the node field of each recorded iteration goes
// into the phase slot of its number in the record window.
void record_iteration() {
  const Workjexi2& i2 = workjexi2;
  const int ITER = i2.ITER;
  if (i2.ITERREC_ON != 1 || ITER < i2.ITERREC || ITER > i2.IRECEND) return;
  const int n = ITER - i2.ITERREC + 1;
  if (n <= ITDIM - 2) record_phase_fields(n);
  record_source_pulses();
}

// 5. The electrode energies of bc as mean powers, and the mean current of
// the dc supply, which bc takes as its reference in the next call. The mean
// powers are the generator powers of the power bookkeeping; without the
// rf-bias mode the static-field estimate of prfgendc replaces them below.
void electrode_mean_powers() {
  const Workjexi2& i2 = workjexi2;
  const ElectrodeCircuitView e = electrode_circuit_view();
  const double tmet = window(workchemd1.TAVE);
  const double tcoil = window(workchemd1.TCOILAVE);
  for (int m = 1; m <= std::clamp(i2.IMETALS, 0, 16); ++m) {
    e.PMETALACC(m) /= tmet;
    workcfelectrode.PMETAL(m) = e.PMETALACC(m);
  }
  for (int l = 1; l <= std::clamp(i2.ICOILS, 0, 16); ++l) e.PCOILACC(l) /= tcoil;
  e.EDCACC /= tmet;
  e.QDCACC /= tmet;
  e.CURDC = e.QDCACC;
}

// The mean power each coil delivers through its electrode potential is its
// capacitive power; each coil set's is the sum over its coils (one set: all
// of them). The field solve holds the next iteration's coil drive to the
// requested power less the set's share.
void capacitive_coil_powers() {
  for (int l = 1; l <= std::clamp(workjexi2.ICOILS, 0, 16); ++l) workcfelectrode.PCAPCOIL(l) = workchemp1.PCOILACC(l);
  sum_capacitive_coil_powers();
}

// 6, 7. Node and rectangle averages of the call.
void node_averages(double tave, double tpow) {
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  Workglobal& g = workglobal;
  Workcfdiag& d = workcfdiag;
  const int nspec = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);
  const int IRBINS = i1.IRBINS;
  const int IZBINS = i1.IZBINS;
  const int e = electron_species();
#pragma omp parallel for schedule(static)
  for (int j = 1; j <= IZBINS - 1; ++j)
    for (int i = 1; i <= IRBINS - 1; ++i) {
      avg_single(d.EFLUXR(i, j), tave);
      avg_single(d.EFLUXZ(i, j), tave);
      avg_single(g.JRAVE(i, j), tave);
      avg_single(g.JZAVE(i, j), tave);
      g.PESAVE(i, j) /= tave;
      workkind1.COLFEAVE(i, j) /= tave;
      d.PEAVE(i, j) /= tpow;
      d.PEJEAVE(i, j) /= tpow;
      g.PIAVE(i, j) /= tpow;
    }
  for (int k = 1; k <= nspec; ++k) {
    if (i1.ICHARGE(k) == 0 || k == e) continue;
    for (int j = 1; j <= IZBINS - 1; ++j)
      for (int i = 1; i <= IRBINS - 1; ++i) g.PISPAVE(i, j, k) /= tpow;
  }
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      g.ERAVE(i, j) /= tave;
      g.EZAVE(i, j) /= tave;
      avg_single(g.PHIAVE(i, j), tave);
    }
}

// 8. Electrostatic heating from the averaged fluxes and fields, and the
// electrode currents of runs without rf.
void electrostatic_heating(int IESONLY) {
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  Workglobal& g = workglobal;
  const Workcfdiag& d = workcfdiag;
  const int nspec = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);
  const int e = electron_species();
  if (IESONLY == 1 && e >= 1 && e <= nspec) {
    const float f = static_cast<float>(i1.ICHARGE(e)) * 8.0e-20f;
    for (int j = 1; j <= i1.IZBINS; ++j)
      for (int i = 1; i <= i1.IRBINS; ++i) {
        const int jm = std::max(j - 1, 1);
        const int im = std::max(i - 1, 1);
        const double s = static_cast<double>(d.EFLUXZ(i, j)) * g.EZAVE(i, j) +
                         static_cast<double>(d.EFLUXZ(i, jm)) * g.EZAVE(i, jm) +
                         static_cast<double>(d.EFLUXR(i, j)) * g.ERAVE(i, j) +
                         static_cast<double>(d.EFLUXR(im, j)) * g.ERAVE(im, j);
        g.PESAVE(i, j) = i1.IPLASMA(i, j) * static_cast<double>(f) * s;
      }
    for (int c = 1; c <= std::min(workkini1.NKINCORNER, IKINCORNERDIM); ++c)
      g.PESAVE(workkini1.IKINCORNER(c), workkini1.JKINCORNER(c)) = 0.0;
    if (i2.IMAGNETRON == 1)
      for (int j = 1; j <= i1.IZBINS; ++j)
        for (int i = 1; i <= i1.IRBINS; ++i) g.PESAVE(i, j) = std::max(g.PESAVE(i, j), 0.0);
    prfgendc();
  } else if (IESONLY == 0 && i2.IRIE == 0) {
    prfgendc();
  }
}

// 9. The sheath values and heating of the boundary points.
void sheath_averages(double tave) {
  const Workjexi2& i2 = workjexi2;
  if (i2.ISHEATH == 0 || i2.ITER < i2.ISHEATH) return;
  const int npts = std::clamp(workjexi3.IPATHLOCSA, 0, IPATHDIM);
  Workcffields& f = workcffields;
  for (int p = 1; p <= npts; ++p) {
    for (int s = 1; s <= 2; ++s) avg_single(f.VSHEATHAVE(p, s), tave);
    f.ESHEATH(p) /= tave;
    // The window sheath voltage the ambipolar set-up keeps, and the sheath
    // tables of the output: largest and mean drop and thickness, the sheath
    // heating, and the mean thickness over the spacing of the point's face.
    workkinfluidin.VSHSUM(p) = f.VSHEATHAVE(p, 1);
    f.SPOTMAX(p) = f.VSHEATHMAX(p, 1);
    f.STHKMAX(p) = f.VSHEATHMAX(p, 2);
    f.SPOTAVE(p) = f.VSHEATHAVE(p, 1);
    f.STHKAVE(p) = f.VSHEATHAVE(p, 2);
    f.POWSHEATH(p) = f.ESHEATH(p);
    // Without the rf-bias mode the sheath is not resolved in phase: its
    // first phase slot holds the mean drop and thickness, the wall the
    // electron Monte Carlo turns its electrons back from.
    if (i2.IRIE == 0) {
      f.SHEATHPOTW(p, 1) = f.SPOTAVE(p);
      f.SHEATHTHKW(p, 1) = f.STHKAVE(p);
    }
    const int i = workjexi3.IPFLUXA(p, 1), j = workjexi3.IPFLUXA(p, 2);
    const float dx = workjexi3.IPFLUXA(p, 3) < 3 ? workjexr2.DRC(i) : workjexr2.DZC(j);
    if (i >= 0 && i <= IMESHRDIM && j >= IMESH_LO && j <= IMESHZDIM && dx > 0.0f)
      f.SDXMESH(i, j) = f.STHKAVE(p) / dx;
  }
}

// The node field takes its average over the call.
void fields_from_averages() {
  const Workjexi2& i2 = workjexi2;
  Workkind2& k2 = workkind2;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      k2.ER(i, j) = workglobal.ERAVE(i, j);
      k2.EZ(i, j) = workglobal.EZAVE(i, j);
    }
}

// 10. The rf window: species averages; the node field leaves the call as
// its average over the last cycle.
void rf_window_averages(double tave) {
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const Workkind3& k3 = workkind3;
  Workglobal& g = workglobal;
  const int nspec = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);
  const int IRBINS = i1.IRBINS;
  const int IZBINS = i1.IZBINS;
  for (int k = 1; k <= nspec; ++k)
    for (int j = 1; j <= IZBINS; ++j)
      for (int i = 1; i <= IRBINS; ++i) {
        g.DENAVE(i, j, k) /= tave;
        g.FLUXRAVE(i, j, k) /= tave;
        g.FLUXZAVE(i, j, k) /= tave;
        workkind1.SRCAVE(i, j, k) /= tave;
      }
  for (int m = 1; m <= reaction_count(); ++m)
    for (int j = 1; j <= IZBINS; ++j)
      for (int i = 1; i <= IRBINS; ++i) workkind1.RATEAVE(i, j, m) /= tave;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) g.RHOAVE(i, j) /= tave;
  if (workjexi4.IVOK == -1 && i2.ITEVOK == 2)
    for (int j = 1; j <= IZBINS; ++j)
      for (int i = 1; i <= IRBINS; ++i) workcfdiag.TEFLAVE(i, j) /= tave;
  if (i2.IWAFERMAT != 0) {
    const int nwafer = std::min(i2.IWAFER_LAST - i2.IWAFER_FIRST + 1, IMESHRDIM + 1);
    auto& WFLUXAVE = wafer_flux_averages();
    for (int k = 1; k <= nspec; ++k) {
      if (workjexi5.ITRANSP(k) == 0) continue;
      for (int m = 1; m <= nwafer; ++m) avg_single(WFLUXAVE(m, k), tave);
    }
  }
  if (workkini2.ISURFACE_ON == 1) flux_sf_calc(3, k3.DTSTEP, k3.TAVESUM);
  if (workjexi4.ICIRCUIT != 0 && i2.IRIE < 0) coil_impedances(tave);
  if (workjexi3.IPATHLOCSA > 0) boundary_point_averages(tave);
  fields_from_averages();
}

// 11. Fields after averaging; a call that never reached the window leaves
// its instantaneous values.
void fields_after_averaging(int IESONLY) {
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const int rie = std::abs(i2.IRIE);
  const int IAVERAGING = workcfloop.IAVERAGING;
  if (IAVERAGING == 1 && (i2.IRIE == 0 || i2.ITER < rie || IESONLY == 1)) {
    fields_from_averages();
  } else if (IAVERAGING == 0) {
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
      for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) workglobal.PHIAVE(i, j) = static_cast<float>(workkind2.PHI(i, j));
    const int e = electron_species();
    if (e >= 1 && e <= std::clamp(workjexi4.ISNUM, 0, ISPECDIM))
      for (int j = 1; j <= i1.IZBINS; ++j)
        for (int i = 1; i <= i1.IRBINS; ++i) {
          workcfdiag.EFLUXR(i, j) = static_cast<float>(workfluidcircuit.FLUXR(i, j, e));
          workcfdiag.EFLUXZ(i, j) = static_cast<float>(workfluidcircuit.FLUXZ(i, j, e));
        }
  }
}

// 13. Ambipolar electron flux: the net ion flux.
void ambipolar_electron_flux() {
  const Workjexi1& i1 = workjexi1;
  const int nspec = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);
  const int e = electron_species();
  if (workkini1.IAMBI_ON != 1 || e < 1 || e > nspec) return;
  Workfluidcircuit& w = workfluidcircuit;
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i) {
      double gr = 0.0;
      double gz = 0.0;
      for (int k = 1; k <= nspec; ++k) {
        if (i1.ICHARGE(k) == 0 || k == e) continue;
        gr += i1.ICHARGE(k) * w.FLUXR(i, j, k);
        gz += i1.ICHARGE(k) * w.FLUXZ(i, j, k);
      }
      w.FLUXR(i, j, e) = gr;
      w.FLUXZ(i, j, e) = gz;
      workcfdiag.EFLUXR(i, j) = static_cast<float>(gr);
      workcfdiag.EFLUXZ(i, j) = static_cast<float>(gz);
    }
}

// 15. Field harmonics of the full-wave option.
void full_wave_harmonics() {
  if (workkini1.IMAXWELL_ON != 1 || workcfloop.IFOURIER_ON != 1) return;
  int scratch1 = 0;
  int scratch2 = 0;
  bf_fourier(scratch1, 1, scratch2);
}

}  // namespace

void cffinal(int& IESONLY, int MODE, DensityCopyArray& DENS) {
  trace_call("cffinal", IESONLY, MODE);
  const Workjexi2& i2 = workjexi2;
  const Workkind3& k3 = workkind3;
  const int ITER = i2.ITER;

  pressure_control(DENS);
  if (MODE == 2) return;
  record_iteration();
  const int IRECFIELDS = workjexi4.IRECFIELDS;
  if ((IRECFIELDS > 0 && ITER >= IRECFIELDS) || (ITER == i2.ITERATIONS && IRECFIELDS == -1)) write_fields_file();
  electrode_mean_powers();
  capacitive_coil_powers();
  const double tave = window(k3.TAVESUM);
  node_averages(tave, window(k3.TPOWSUM));
  electrostatic_heating(IESONLY);
  sheath_averages(tave);
  const int rie = std::abs(i2.IRIE);
  if (rie > 0 && rie <= ITER) rf_window_averages(tave);
  fields_after_averaging(IESONLY);
  if (std::clamp(workjexi4.ISNUM, 0, ISPECDIM) >= 1) convergence_samples();
  ambipolar_electron_flux();
  if (i2.ISPUTTER > 0) sputtered_flux_density();
  full_wave_harmonics();
}

void set_recorded_fields_drive(bool on) { workpulse.IPCMC_RECFIELDS = on ? 1 : 0; }

}  // namespace duvo
