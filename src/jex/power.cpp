// Power bookkeeping of one outer iteration.
//
// Sums the power deposited in the plasma (inductive, collisional, total),
// forms the plot power density, computes the power each RF electrode
// delivers at each of its driving frequencies, averages the electrode powers
// over a window of iterations and, when asked to, rescales the electrode
// voltages so that the delivered power approaches the requested power: one
// total power shared by the biased electrodes (RFPNORM), or one power per
// electrode and frequency (RFPNORMA, RFPNORMA_2, RFPNORMA_3), and a separate
// power for the direct-current electrode (VDC_POWER0). Every single change
// is bounded by the electrode's VCHANGE.
#include "jex/power.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chem/fluid_step.h"
#include "common/constants.h"
#include "common/errors.h"
#include "common/messages.h"
#include "jex/iteration_report.h"
#include "services/checked_count.h"
#include "tarsel/tarsel.h"
#include "workcf.h"
#include "work_maxwell.h"
#include "workcs.h"
#include "state_registry.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workvok.h"
#include "services/electron_species.h"

namespace duvo {

DUVO_STATE_BLOCK(PowerKept, power_kept)

namespace {

// Scale factor toward target T from power P, both 32-bit, with the
// safeguard against zero or negative powers.
float wanted_factor(float T, float P) { return (T + 1.0e-6f) / std::max(P, 1.0e-6f); }
float clamp_factor(float f, float C) { return std::min(std::max(f, 1.0f - C), 1.0f + C); }

// Adjusts one driving frequency of electrode m toward target T from the
// averaged power P with limit C; V is the voltage, D its change. The first
// frequency also sets the electrode's scale factors.
void adjust_frequency(int m, float T, float P, float C, double& V, float& D, bool first) {
  PowerKept& k = power_kept;
  if (std::abs(P - T) / (T + 1.0e-6f) <= k.FAC3) {
    D = 0.0f;
    return;
  }
  const float f = clamp_factor(wanted_factor(T, P), C);
  const float old = static_cast<float>(V);
  V = V * f;
  D = static_cast<float>(V - old);
  if (first) {
    k.RFPNORM_FAC(m) = f;
    if (workjexi3.IBIAS(m) != 0) k.FAC2BIAS(m) = f;
  }
}

// The direct-current electrode toward VDC_POWER0 from its averaged power.
void adjust_dc_electrode() {
  Workjexd1& d1 = workjexd1;
  const int e = workjexi2.IVDC_ELEC;
  if (e < 1 || e > 16) {
    message(Sink::ReportFirst, {"", "", "**** ERROR ****", "     IVDC_ELEC must name one of the 16 metals (1 to 16)."});
    error_stop();
  }
  const float P = static_cast<float>(d1.PDC_AVE);
  if (std::abs(P - d1.VDC_POWER0) / (d1.VDC_POWER0 + 1.0e-6) <= power_kept.FAC3) {
    workjexr6.DELTAVRF(0) = 0.0f;
    return;
  }
  float f = static_cast<float>((d1.VDC_POWER0 + 1.0e-6) / std::max(P, 1.0e-6f));
  f = clamp_factor(f, workjexr6.VCHANGE(e));
  workjexr6.DELTAVRF(0) = static_cast<float>(f * d1.VDC_APPLIED - d1.VDC_APPLIED);
  d1.VDC_APPLIED = f * d1.VDC_APPLIED;
}

// Each electrode matched to its own requested power, frequency by frequency.
void adjust_each_electrode(int metals) {
  Workjexd1& d1 = workjexd1;
  Workjexr6& r6 = workjexr6;
  for (int m = 1; m <= metals; ++m) {
    power_kept.FAC2BIAS(m) = 1.0f;
    if (r6.RFPNORMA(m) == 0.0f) {
      r6.DELTAVRF(m) = r6.DELTAVRF_2(m) = r6.DELTAVRF_3(m) = 0.0f;
      continue;
    }
    const int custom = workjexi2.ICUSTOM(m);
    if (custom == -111 || custom == -222) {
      r6.DELTAVRF_3(m) = 0.0f;
      adjust_frequency(m, r6.RFPNORMA(m), static_cast<float>(d1.PHARM_1_AVE(m)), r6.VCHANGE(m), d1.VRFM(m),
                       r6.DELTAVRF(m), true);
      if (r6.RFPNORMA_2(m) != 0.0f) {
        adjust_frequency(m, r6.RFPNORMA_2(m), static_cast<float>(d1.PHARM_2_AVE(m)), r6.VCHANGE_2(m), d1.VRFM_2(m),
                         r6.DELTAVRF_2(m), false);
      } else {
        r6.DELTAVRF_2(m) = 0.0f;
      }
      if (custom == -222 && r6.RFPNORMA_3(m) != 0.0f) {
        adjust_frequency(m, r6.RFPNORMA_3(m), static_cast<float>(d1.PHARM_3_AVE(m)), r6.VCHANGE_3(m), d1.VRFM_3(m),
                         r6.DELTAVRF_3(m), false);
      }
    } else {
      r6.DELTAVRF_2(m) = r6.DELTAVRF_3(m) = 0.0f;
      adjust_frequency(m, r6.RFPNORMA(m), static_cast<float>(d1.PMETAL_AVE(m)), r6.VCHANGE(m), d1.VRFM(m),
                       r6.DELTAVRF(m), true);
    }
  }
  if (workjexi2.IVDC_ELEC != 0) adjust_dc_electrode();
}

// One total power RFPNORM shared by the biased electrodes. The factor is
// clamped metal by metal, and the clamped value carries over to the next.
void adjust_total_power(int metals) {
  Workjexd1& d1 = workjexd1;
  Workjexr6& r6 = workjexr6;
  const float RFPNORM = workjexr5.RFPNORM;
  float P = 0.0f;
  for (int m = 1; m <= metals; ++m) {
    if (workjexi3.IBIAS(m) != 0) P = static_cast<float>(P + d1.PMETAL_AVE(m));
  }
  float f = wanted_factor(RFPNORM, P);
  power_kept.FAC3 = workjexi2.IMAGNETRON != 0 ? 0.025f : 0.0f;
  if (std::abs(P - RFPNORM) / (RFPNORM + 1.0e-6f) <= power_kept.FAC3) return;
  for (int m = 1; m <= metals; ++m) {
    if (workjexi3.IBIAS(m) == 0) {
      r6.DELTAVRF(m) = 0.0f;
      continue;
    }
    f = clamp_factor(f, r6.VCHANGE(m));
    const float old = static_cast<float>(d1.VRFM(m));
    d1.VRFM(m) = d1.VRFM(m) * f;
    power_kept.RFPNORM_FAC(m) = f;
    r6.DELTAVRF(m) = static_cast<float>(d1.VRFM(m) - old);
    if (d1.VRFM(m) != 0.0 && f != 1.0f) power_kept.FAC2BIAS(m) = f;
  }
}

// The scale factors passed on: the dc bias of each bias electrode with its
// capacitor charge, and the supply voltage of each external circuit leg.
void pass_factors_on(int metals) {
  const ElectrodeCircuitView e = electrode_circuit_view();
  for (int m = 1; m <= metals; ++m) {
    const int k = workjexi3.IBIAS(m);
    if (k <= 0) continue;
    checked_count("IBIAS", k, 16, "16 bias electrodes");
    e.VDCBIAS(k) *= power_kept.FAC2BIAS(m);
    e.QBIAS(k) *= power_kept.FAC2BIAS(m);
  }
  if (workcsi1.ICIR != 0 && workcsi1.NLEGS >= 1) {
    const int legs = checked_count("NLEGS", workcsi1.NLEGS, 16, "16 legs");
    for (int l = 1; l <= legs; ++l) {
      for (int m = 1; m <= metals; ++m) {
        if (workjexc3.CMETAL(m) == workcsc1.CCIR_METAL(l)) workcsd1.VSUP(l) *= power_kept.RFPNORM_FAC(m);
      }
    }
  }
}

}  // namespace

void harmonic_powers() {
  Workjexd1& d1 = workjexd1;
  const int metals = checked_count("IMETALS", workjexi2.IMETALS, 16, "16 metals");
  const int unique = checked_count("IFREQ_UNIQUE", work_maxwellcur.IFREQ_UNIQUE, NHARDIM, "NHARDIM");
  for (int m = 1; m <= metals; ++m) {
    d1.PHARM_1(m) = d1.PHARM_2(m) = d1.PHARM_3(m) = 0.0;
    if (d1.VRFM(m) == 0.0) continue;
    const int custom = workjexi2.ICUSTOM(m);
    if (custom == -111 && unique < 2) {
      message(Sink::TerminalFirst, {"ICUSTOM()=-111 but IFREQ_UNIQUE.LT.2"});
      error_stop();
    }
    if (custom == -222 && unique < 3) {
      message(Sink::TerminalFirst, {"ICUSTOM()=-222 but IFREQ_UNIQUE.LT.3"});
      error_stop();
    }
    if (custom != -111 && custom != -222) continue;
    // The current harmonics are kept per material: the material that carries
    // the metal, as bc records it.
    const int mat = workkini1.IMETMAT(m);
    if (mat < 1 || mat > IMATERIALDIM) continue;  // the metal is on no material: no current recorded
    // The voltage is V sin(2 pi (f t + PHASEM)) and the recorded current
    // A cos(2 pi (f t + phi)) is the one the metal collects: the metal
    // delivers -I, and the mean of V (-I) is V A / 2 cos(2 pi (phi - 0.25 - PHASEM)).
    const auto delivered = [&](double v, double phasem, int u) {
      return v * 0.5 * std::cos(constants::TWOPI_F * (work_maxwellcur.CURPHASE(1, u, mat) - 0.25 - phasem)) * work_maxwellcur.CURAMP(1, u, mat);
    };
    for (int u = 1; u <= unique; ++u) {
      const double freq = work_maxwellcur.FREQ_UNIQUE(u);
      if (freq == d1.FREQM(m)) {
        d1.PHARM_1(m) = delivered(d1.VRFM(m), d1.PHASEM(m), u);
      } else if (freq == d1.FREQM_2(m)) {
        d1.PHARM_2(m) = delivered(d1.VRFM_2(m), d1.PHASEM_2(m), u);
      } else if (custom == -222 && freq == d1.FREQM_3(m)) {
        d1.PHARM_3(m) = delivered(d1.VRFM_3(m), d1.PHASEM_3(m), u);
      }
    }
  }
}

namespace {

// The averaging window starts at IRFPOW when the adjustments start before
// it: until then every iteration adjusts without averaging (the options as
// read come back at their own start).
void set_averaging_start(int ITER) {
  Workjexi4& i4 = workjexi4;
  PowerKept& k = power_kept;
  if (ITER == 1) {
    k.IRFPOW_AVESTART_SAVE = i4.IRFPOW_AVESTART;
    k.IRFPOW_AVE_SAVE = i4.IRFPOW_AVE;
    if (0 < i4.IRFPOW && i4.IRFPOW < i4.IRFPOW_AVESTART) {
      i4.IRFPOW_AVESTART = i4.IRFPOW;
      i4.IRFPOW_AVE = 1;
    }
  } else if (ITER == k.IRFPOW_AVESTART_SAVE) {
    i4.IRFPOW_AVESTART = k.IRFPOW_AVESTART_SAVE;
    i4.IRFPOW_AVE = k.IRFPOW_AVE_SAVE;
  }
}

// The electrode powers summed over the averaging window, and their means
// at its end; returns whether the powers of this iteration decide an
// adjustment.
bool average_electrode_powers(int ITER, int metals) {
  Workjexi4& i4 = workjexi4;
  Workjexd1& d1 = workjexd1;
  bool decide = false;
  if (ITER < i4.IRFPOW_AVESTART) {
    decide = i4.IRFPOW_READY == 1;
  } else {
    if (i4.IRFPOW_COUNT == 0) {
      d1.PMETAL_AVE.fill(0.0);
      d1.PHARM_1_AVE.fill(0.0);
      d1.PHARM_2_AVE.fill(0.0);
      d1.PHARM_3_AVE.fill(0.0);
      d1.PDC_AVE = 0.0;
    }
    for (int m = 1; m <= metals; ++m) {
      d1.PMETAL_AVE(m) += workcfelectrode.PMETAL(m);
      d1.PHARM_1_AVE(m) += d1.PHARM_1(m);
      d1.PHARM_2_AVE(m) += d1.PHARM_2(m);
      d1.PHARM_3_AVE(m) += d1.PHARM_3(m);
    }
    d1.PDC_AVE += workchemp1.EDCACC;
    i4.IRFPOW_COUNT += 1;
    const int window = std::max(i4.IRFPOW_AVE, 1);  // the option check raises it to 1
    if (i4.IRFPOW_COUNT >= window) {
      for (int m = 1; m <= metals; ++m) {
        d1.PMETAL_AVE(m) /= window;
        d1.PHARM_1_AVE(m) /= window;
        d1.PHARM_2_AVE(m) /= window;
        d1.PHARM_3_AVE(m) /= window;
      }
      d1.PDC_AVE /= window;
      i4.IRFPOW_READY = 1;
      i4.IRFPOW_COUNT = 0;
      decide = true;
    } else {
      i4.IRFPOW_READY = 0;
    }
  }
  return decide;
}

}  // namespace

void power(float& PAVE, float& PTOTAL, float& PJEXTOT, float& POWSTOCH, float& POWSTOCHT, float& PAVE1) {
  Workjexi2& i2 = workjexi2;
  Workjexi4& i4 = workjexi4;
  Workjexr2& r2 = workjexr2;
  Workjexr4& r4 = workjexr4;
  PowerKept& k = power_kept;
  const RfPowerMaps maps = rf_power_maps();
  const int ITER = i2.ITER;
  const int nr = checked_count("IRBINS", workjexi1.IRBINS, IMESHRDIM, "IMESHRDIM");
  const int nz = checked_count("IZBINS", workjexi1.IZBINS, IMESHZDIM, "IMESHZDIM");
  const int metals = checked_count("IMETALS", i2.IMETALS, 16, "16 metals");

  set_averaging_start(ITER);

  // The totals of the call.
  PTOTAL = 0.0f;
  k.OMEGA = constants::TWOPI_F * worktarselr3.FREQRF;
  r4.PJEKIN = 0.0f;
  r4.PJEKINT = 0.0f;

  // Inductive power density: as the field solver left it with several
  // coil sets or the microwave solver; from the tensor solver's cell power;
  // otherwise 0.5 sigma E^2 of the first coil set.
  const bool solver_power = i2.ICOILP != 1 || i2.IMICW != 0;
  const bool tensor = !solver_power && i2.ITARSEL_TENSOR == 1;
  if (tensor) {
    int mode = 1;
    powerall(k.OMEGA, mode);  // depends only on the fields: once serves every cell
  }
  PJEXTOT = 0.0f;
  for (int j = 1; j <= nz; ++j) {
    for (int i = 1; i <= nr; ++i) {
      float p;
      if (solver_power) {
        p = maps.POWPLASTOT(i, j);
      } else if (tensor) {
        p = maps.POWCELLTOT(i, j);
        maps.POWPLASTOT(i, j) = p * static_cast<float>(workjexi1.IPLASMA(i, j));
      } else {
        const float e = worktarselr1.ETHAMP(i, j, 1);
        p = 0.5f * worktarselr1.SIGMAP(i, j) * e * e;
        maps.POWPLASTOT(i, j) = p * static_cast<float>(workjexi1.IPLASMA(i, j));
      }
      r2.POWPLOT(i, j) = p;
      PJEXTOT += p * r2.VOLC(i, j);
    }
  }

  // Volume, kinetic powers, totals.
  float VOLTOT = 0.0f;
  for (int j = 1; j <= nz; ++j) {
    for (int i = 1; i <= nr; ++i) {
      const float V = r2.VOLC(i, j);
      VOLTOT += V;
      r2.POWPLOT(i, j) = static_cast<float>(r2.POWPLOT(i, j) + workcfdiag.PEJEAVE(i, j));
      r4.PJEKIN = static_cast<float>(r4.PJEKIN + workcfdiag.PEJEAVE(i, j) * V);
      r4.PJEKINT = static_cast<float>(r4.PJEKINT + workcfdiag.PEAVE(i, j) * V);
    }
  }
  for (int j = 1; j <= nz; ++j) {
    for (int i = 1; i <= nr; ++i) PTOTAL += r2.POWPLOT(i, j) * r2.VOLC(i, j);
  }
  r4.PGENTOT = 0.0f;
  for (int m = 1; m <= metals; ++m) r4.PGENTOT = static_cast<float>(r4.PGENTOT + workcfelectrode.PMETAL(m));
  // A mesh without volume has no power density (not 0/0).
  PAVE = VOLTOT != 0.0f ? PTOTAL / VOLTOT : 0.0f;
  PAVE1 = VOLTOT != 0.0f ? (r4.PGENTOT + PJEXTOT) / VOLTOT : 0.0f;
  for (int j = 1; j <= nz; ++j) {
    for (int i = 1; i <= nr; ++i) {
      if (r2.POWPLOT(i, j) != 0.0f) maps.POWCELLTOT(i, j) = r2.POWPLOT(i, j);
    }
  }

  // Electron Monte Carlo heating: power per electron times the electron
  // density and the cell volume.
  if (i2.ISTOCH != 0) {
    const int e = electron_species();
    const bool electrons = e >= 1 && e <= ISPECDIM;
    POWSTOCH = 0.0f;
    float total = 0.0f;
    for (int j = 1; j <= nz; ++j) {
      for (int i = 1; i <= nr; ++i) {
        const float ne = electrons ? workjexr1.DENS(i, j, e) : 0.0f;
        POWSTOCH += ne * vok_cell_results.STOCHHT(i, j) * r2.VOLC(i, j);
        total += ne * vok_cell_results.STOCHTOT(i, j) * r2.VOLC(i, j);
      }
    }
    r4.FRACSTOCH = POWSTOCH / (PJEXTOT + 1.0e-10f);
    POWSTOCHT = i2.IRIE != 0 ? total : POWSTOCH;
  } else {
    POWSTOCH = 0.0f;
    POWSTOCHT = 0.0f;
  }

  // Electrode powers by frequency.
  if (i2.IRIE != 0) {
    if (metals > 0) harmonic_powers();
  }

  const bool decide = average_electrode_powers(ITER, metals);

  // Whether this iteration adjusts the electrode voltages.
  const bool adjust = decide && !(ITER < i4.IRFPOW || i4.IRFPOW == 0 || ITER >= i4.IRFPOW_END ||
                                  (i2.IRIE != 0 && ITER <= std::abs(i2.IRIE)));
  if (!adjust) {
    // No adjustment: the powers as they stand.
    i4.IRFPOW_ADJUSTED = 0;
    if (workjexr5.RFPNORM == 0.0f) {
      if (metals > 0) harmonic_powers();
    }
    return;
  }

  // Adjust the electrode voltages to the powers asked and pass the factors
  // on.
  i4.IRFPOW_ADJUSTED = 1;
  for (int m = 1; m <= metals; ++m) k.RFPNORM_FAC(m) = k.FAC2BIAS(m) = 1.0f;
  if (workjexr5.RFPNORM == 0.0f) {
    adjust_each_electrode(metals);
  } else {
    adjust_total_power(metals);
  }
  pass_factors_on(metals);
}

}  // namespace duvo
