// Electrode bias and boundary potentials of one fluid time step: the charge
// every material collects through its bounding faces (conduction and
// displacement current, surface emission, beam electrons), the blocking-
// capacitor model of RF-biased electrodes (capacitance ramp, net charge per
// RF cycle, the self-bias once per cycle with its limits, the sharing of the
// return electrodes' charge), the electrode waveforms, the source energy and
// current history, and the material potentials written onto the boundary
// nodes of the potential.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "chem/fluid_step.h"
#include "circuit/circuit.h"
#include "services/mesh_lookup.h"
#include "chem/waveforms.h"
#include "potential_arrays.h"
#include "state_registry.h"
#include "workcf.h"
#include "workchem.h"
#include "workcs.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workjexr7.h"
#include "workkin.h"
#include "workrad.h"
#include "workvok.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

constexpr double kEoverEps0 = constants::ECHARGE / constants::EPS0;  // e / eps0 (V cm)
constexpr float kTwoPi = 6.2831855f;

// Kept between calls: the net charge of each capacitor in the present
// cycle, the potential of each material at this step (entry 0 serves nodes
// without a material) and the origin of the capacitance ramp.
FArray<double, 1, 16> DNETCYCLE{};
FArray<double, 0, IMATERIALDIM> POTRF{};
double TCAP1 = 0.0;

// The source voltage of each material with a sinusoidal metal and of each
// coil that the last two calls put on the boundary (entry 1 the last). A
// call counts the charge that the fields of the last two potential solves
// moved, and those solves held these voltages: the step's source energy is
// that charge times their mean. The voltage at the call's own time, one to
// two steps later, would turn the electrode's reactive power into a
// spurious real power of about 1.5 w dt times it (w dt = 2 pi / RFFAC),
// which for a coil coupled only through its dielectric is several times its
// real power.
struct HeldVoltages {
  FArray<double, 0, IMATERIALDIM, 1, 2> metal{};
  FArray<double, 1, 16, 1, 2> coil{};
};
HeldVoltages HELD{};
DUVO_STATE_RESET(bc_saved, [] {
  DNETCYCLE = {};
  POTRF = {};
  TCAP1 = 0.0;
  HELD = {};
})

// The mean of the two voltages held, and v recorded as the last.
template <class Held>
double held_mean(Held& held, int k, double v) {
  const double mean = 0.5 * (held(k, 1) + held(k, 2));
  held(k, 2) = held(k, 1);
  held(k, 1) = v;
  return mean;
}

int capacitor_count() { return std::clamp(workkini2.NBIASMET, 0, 16); }

double sign_of(double x) { return x < 0.0 ? -1.0 : 1.0; }

// S(m, t): the sinusoid of metal m.
double metal_sinusoid(int m, double t) {
  const auto& d1 = workjexd1;
  return sinusoid(d1.VRFM(m), d1.FREQM(m), d1.PHASEM(m), t);
}

// Capacitance ramp: one increment per step; the capacitor voltage
// Q / C is kept.
void ramp_capacitors() {
  auto& C = workchemp1.CAPBIAS;
  const auto& r5 = workjexr5;
  const auto dt = workkind3.DTSTEP;
  for (int k = 1; k <= capacitor_count(); ++k) {
    const float slope = (r5.CAPMAX(k) - r5.CAPMIN(k)) / r5.TCAP;
    const auto cnew = static_cast<float>(static_cast<double>(C(k)) + static_cast<double>(slope) * dt);
    workchemp1.QBIAS(k) = static_cast<double>(cnew / C(k)) * workchemp1.QBIAS(k);
    C(k) = cnew;
  }
}

// Photo-emission flux of the material cell (i, j) (0 outside the cells the
// radiation transport covers).
double photo_emission(int i, int j) {
  const auto& pe = workradwall.PHOTOEMFLUX;
  return i >= 0 && i <= IMESHRDIM && j >= 1 && j <= IMESHZDIM ? pe(i, j) : 0.0;
}

// One face of list s (1..4) at node (i, j): the charge it brings to its
// material in this step (C). The emission of the wall: the neutral flux
// sums of the face under the neutral coefficient, the photo-emission flux
// and the ion conduction current under the ion coefficient.
double face_charge(int s, int i, int j, double a, double b, double qe, double g) {
  const auto& k2 = workkin2;
  const auto& eps = workjexr7.EPSRM;
  const int e = electron_species();
  const bool radial = s <= 2;
  const double E = radial ? workpotential.EFR(i, j) : workpotential.EFZ(i, j);
  const double Eold = radial ? workglobal.ERFACE_OLD(i, j) : workglobal.EZFACE_OLD(i, j);
  // The conduction current of the face over eps0: the step's charge flux.
  const double C = radial ? workpotential.QFLUXR(i, j) : workpotential.QFLUXZ(i, j);
  const double A = radial ? workjexr2.AREARP(i, j) : workjexr2.AREAZ(i, j);
  const double epsum = radial ? static_cast<double>(eps(i, j - 1) + eps(i, j)) : static_cast<double>(eps(i - 1, j) + eps(i, j));
  // The fluid loop sets the divisor to 1; an unset 0 counts as 1.
  const double D = workcffields.DFACE(i, j) != 0.0f ? workcffields.DFACE(i, j) : 1.0;
  const double sigma = s == 1 || s == 3 ? 1.0 : -1.0;
  double S = 0.0;
  static constexpr int kTestDi[5] = {0, 0, 1, 0, 0}, kTestDj[5] = {0, 0, 0, 0, 1};
  static constexpr int kWDi[5] = {0, 0, -1, -1, -1}, kWDj[5] = {0, 0, 0, 1, 0};
  if (workjexi1.IPLASMA(i + kTestDi[s], j + kTestDj[s]) == 1) {
    const double X = radial ? workcfcharged.FSUMNR(i, j) : workcfcharged.FSUMNZ(i, j);
    const double F = e >= 1 ? (radial ? workfluidcircuit.FLUXR(i, j, e) : workfluidcircuit.FLUXZ(i, j, e)) : 0.0;
    const double Z = C - F * qe;
    const int wi = i + kWDi[s], wj = j + kWDj[s];
    const double W1 = k2.GAMSECN(wi, wj), W2 = k2.GAMSECI(wi, wj), Y = photo_emission(wi, wj);
    S = sigma > 0.0 ? (std::fabs(X) + X) * kEoverEps0 * W1 + Y * g + W2 * (std::fabs(Z) + Z)
                    : (std::fabs(X) - X) * kEoverEps0 * W1 + Y * g + W2 * (std::fabs(Z) - Z);
  }
  return sigma * A * (a * epsum * (E - Eold) / D + b * (C + S));
}

// The charge of every material in this step (QMAT), with the squared face
// charges (QSQMAT), the charge of the capacitor electrodes (qpos) and the
// electrode-weighted total (returned, summed in single precision).
float count_charges(int nmat, int N, FArray<double, 1, 16>& qpos) {
  auto& kd3 = workkind3;
  const auto& k1 = workkini1;
  const int e = electron_species();
  const double a = workjexi4.IDISPCUR * 4.425e-14 * std::min(N, 1);
  const double b = kd3.DTSTEP * constants::EPS0;
  const double qe = (e >= 1 ? workjexi1.ICHARGE(e) : -1) * kEoverEps0;
  const double g = kEoverEps0 / std::max(workradwall.NRADAVE, 1);
  float sumq = 0.0f;
  for (int n = 1; n <= 16; ++n) workchemd1.QMAT(n) = qpos(n) = 0.0;
  const auto add = [&](int n, double dq) {
    const int w = workkini2.IETRODEMAT(n);
    workchemd1.QMAT(n) += dq;
    workchemd1.QSQMAT(n) += dq * dq;
    qpos(n) += std::max(w, 0) * dq;
    sumq = static_cast<float>(sumq + w * dq);
  };
  for (int n = 1; n <= nmat; ++n)
    for (int s = 1; s <= 4; ++s)
      for (int l = 1; l <= std::clamp(k1.NBIASLOCS(s, n), 0, IPATHDIM); ++l)
        add(n, face_charge(s, k1.IBIASLOCS(1, l, s, n), k1.IBIASLOCS(2, l, s, n), a, b, qe, g));
  const auto& i2 = workjexi2;
  if (i2.IEBEAM != 0 || i2.ISECONDARY != 0 || i2.IEBTHERFIELD != 0)
    // The beam electrons the walls collect, at the bounding points of the
    // metals.
    for (int p = 1; p <= std::clamp(k1.NMETPTS, 0, IPATHDIM); ++p) {
      const int i = k1.IMETPTS(1, p), j = k1.IMETPTS(2, p), n = k1.IMETPTS(3, p);
      if (n >= 1 && n <= nmat) add(n, -constants::ECHARGE * kd3.DTSTEP * vok_cell_results.EBSRC(i, j) * workjexr2.VOLC(i, j));
    }
  return sumq;
}

// The net charge of each capacitor in this step. With several capacitors the
// charge that left through the return electrodes is shared by FRETURN.
void capacitor_charges(float sumq, FArray<double, 1, 16>& qpos) {
  const int ncap = capacitor_count();
  const auto& k1 = workkini1;
  if (ncap == 1) DNETCYCLE(1) += sumq;
  if (ncap <= 1) return;
  double R = 0.0;
  for (int r = 1; r <= std::clamp(k1.NUNBIAS, 0, 16); ++r)
    if (const int n = k1.IMETMAT(k1.IUNBIAS(r)); n >= 1) R -= workchemd1.QMAT(n);
  for (int k = 1; k <= ncap; ++k) {
    const int n = k1.IMETMAT(workkini2.IBIASMET(k));
    if (n < 1) continue;
    qpos(n) += R * workchemp1.FRETURN(k);
    DNETCYCLE(k) += qpos(n);
  }
}

// The overflow notice of the current history, once per call.
void history_overflow(int p) {
  message(Sink::ReportOnly, {"", "", "****ERROR****", fformat("(5X,A,I7)", "IFT_COUNTER > IFTDIM =", p),
                             "     Increase IFTDIM, rewrite JEXBIG.MAC,", "     JEXA.MAC and recompile...Code is",
                             "     continuing execution without calculation", "     of Fourier components of current."});
}

// The bias is running: waveforms, energies, the current history and, at
// the end of an RF cycle, the new self-bias of every capacitor.
void bias_running(int nmat, double t) {
  auto& kd3 = workkind3;
  const auto& d1 = workjexd1;
  const auto& i2 = workjexi2;
  const double dt = kd3.DTSTEP;
  workchemd1.TCYCLE += dt;

  if (workkini1.NCUSTOM >= 1)
    for (int n = 1; n <= nmat; ++n) {
      const int m = workkini2.IMATMET(n);
      if (m == 0) continue;
      if (i2.ICUSTOM(m) > 0) custom_rfvolt(n, t);
      if (i2.ICUSTOM(m) < 0) custom_rfvolt_user(n, t);
    }
  FArray<double, 0, IMATERIALDIM> held{};
  for (int n = 1; n <= nmat; ++n) {
    const int m = workkini2.IMATMET(n);
    if (m != 0 && i2.ICUSTOM(m) == 0) held(n) = held_mean(HELD.metal, n, metal_sinusoid(m, t));
  }

  if (kd3.TCALL > kd3.TBIASAVE) {
    workchemd1.TAVE += dt;
    for (int n = 1; n <= nmat; ++n) {
      const int m = workkini2.IMATMET(n);
      if (m == 0) continue;
      if (i2.ICUSTOM(m) == 0) {
        workchemp1.PMETALACC(m) -= workchemd1.QMAT(n) * held(n);
        continue;
      }
      auto v = static_cast<float>(workchemd1.VMETAL(m));
      auto q = static_cast<float>(workchemd1.QMAT(n));
      if (m == i2.IVDC_ELEC) {
        workchemp1.EDCACC -= d1.VDC_APPLIED * workchemp1.CURDC * dt;
        workchemp1.QDCACC += workchemd1.QMAT(n);
        v = static_cast<float>(v - d1.VDC_APPLIED);
        q = static_cast<float>(q - workchemp1.CURDC * dt);
      }
      workchemp1.PMETALACC(m) -= v * q;
    }
    const int p = ++workchemp1.IFT_COUNTER;
    workchemp1.NBIASPTS = p;
    if (p <= IFTDIM) {
      if (p == 1) workchemd1.THIST_START = t - dt;
      workchemd1.THIST(p) = workchemd1.THIST(p - 1) + dt;
      for (int n = 1; n <= nmat; ++n) {
        workchemp1.IBIASMAT(n) = workkini2.IMATMET(n) != 0 ? 1 : 0;
        if (workkini2.IMATMET(n) == 0) continue;
        workchemd1.CURHIST(p, n) = workchemd1.QMAT(n) / dt;
        workchemd1.CURHIST(p, 0) += workchemd1.CURHIST(p, n);
      }
    } else if (p == IFTDIM + 1) {
      history_overflow(p);
    }
  }

  // No bias frequency: the cycle never ends.
  const double freq = d1.FREQ;
  if (!(freq > 0.0) || !(workchemd1.TCYCLE >= 1.0 / freq)) return;
  const int ncap = capacitor_count();
  auto& cap = workchemp1;
  auto& C = workchemp1.CAPBIAS;
  FArray<double, 1, 16> vold{};
  for (int k = 1; k <= ncap; ++k) {
    vold(k) = cap.VDCBIAS(k);
    cap.QBIAS(k) += DNETCYCLE(k);
    DNETCYCLE(k) = 0.0;
  }
  for (int k = 1; k <= ncap; ++k) cap.VDCBIAS(k) = self_bias_step(cap.QBIAS(k), C(k), vold(k), workkind2.VRFBIAS(k));
  if (ncap > 1) {
    FArray<float, 1, 16> y{};
    float Y = 1e-30f;
    for (int k = 1; k <= ncap; ++k) {
      const int m = workkini2.IBIASMET(k);
      const double irms = std::sqrt(workchemd1.QSQMAT(workkini1.IBIASMATK(k))) / workchemd1.TCYCLE;
      // A metal without a frequency has an open capacitor path: no share.
      const double omega_c = static_cast<double>(C(k)) * kTwoPi * d1.FREQM(m);
      const auto bracket = static_cast<float>(std::fabs(d1.VRFM(m) + 1e-30) / (irms + 1e-30) + 1.0 / omega_c);
      y(k) = omega_c > 0.0 ? 1.0f / bracket : 0.0f;
      Y += y(k);
    }
    for (int k = 1; k <= ncap; ++k) cap.FRETURN(k) = y(k) / Y;
    for (int n = 1; n <= 16; ++n) workchemd1.QSQMAT(n) = 0.0;
  }
  workchemd1.TCYCLES += 1.0 / freq;
  workchemd1.TCYCLE = 0.0;
}

// No bias: the metals hold VRFM (or their one-shot table).
void bias_off(int nmat, double t) {
  auto& kd3 = workkind3;
  const auto& i2 = workjexi2;
  for (int n = 1; n <= nmat; ++n) {
    const int m = workkini2.IMATMET(n);
    if (m == 0) continue;
    workchemd1.VMETAL(m) = workjexd1.VRFM(m);
    if (workkini1.NCUSTNEG > 0 && i2.ICUSTOM(m) < 0) custom_dcvolt(n, t);
  }
  DNETCYCLE = {};
  workchemd1.TCYCLE = 0.0;
  if (!(kd3.TCALL > 0.8f * workkind2.DTKIN)) return;
  workchemd1.TAVE += kd3.DTSTEP;
  for (int n = 1; n <= nmat; ++n)
    if (const int m = workkini2.IMATMET(n); m != 0) workchemp1.PMETALACC(m) -= workchemd1.QMAT(n) * workchemd1.VMETAL(m);
}

// Material potentials and the boundary nodes of the potential.
void boundary_potentials(int nmat, double t, PotentialArray<double>& PHI) {
  if (workkini1.IAMBI_ON != 0) return;
  const auto& i2 = workjexi2;
  const auto& k1 = workkini1;
  const auto& d1 = workjexd1;
  auto& kd3 = workkind3;
  auto& vdc = metal_dc_bias();
  const int N = std::abs(i2.IRIE);
  const int metals = std::clamp(i2.IMETALS, 0, 16);
  POTRF = {};
  const auto set = [&](int n, double v) {
    if (n >= 1 && n <= nmat) POTRF(n) = v;
  };
  // The voltage each powered metal holds in this step, as the full-wave
  // drive reads it.
  auto& vnow = workchemd1.VRF_NOW;
  const auto set_metal = [&](int m, double v) {
    vnow(m) = v;
    set(k1.IMETMAT(m), v);
  };
  if (i2.IRIE == 0 || i2.ITER >= N) {
    if (i2.IRIE != 0 && workcsi1.ICIR == 0) {
      for (int m = 1; m <= metals; ++m) vdc(m) = 0.0;
      for (int k = 1; k <= capacitor_count(); ++k)
        if (const int m = workkini2.IBIASMET(k); m >= 1) vdc(m) = workchemp1.VDCBIAS(k);
      for (int m = 1; m <= metals; ++m)
        set_metal(m, i2.ICUSTOM(m) != 0 ? workchemd1.VMETAL(m) + vdc(m) : vdc(m) + metal_sinusoid(m, t));
    } else if (i2.IRIE != 0) {
      for (int m = 1; m <= metals; ++m) set_metal(m, circuit_waveform(m, t) + vdc(m));
    }
    if (i2.IRIE < 0) {
      const double u = kd3.TCALL > kd3.TCOILSTART ? 1.0 : 0.0;
      if (u > 0.0) workchemd1.TCOILAVE += kd3.DTSTEP;
      for (int l = 1; l <= std::clamp(i2.ICOILS, 0, 16); ++l) {
        const int n = k1.ICOILMAT(l);
        const double v = coil_waveform(l, t);
        const double held = held_mean(HELD.coil, l, v);
        set(n, v);
        if (n >= 1 && n <= nmat) workchemp1.PCOILACC(l) -= held * u * workchemd1.QMAT(n);
      }
    }
    if (i2.IRIE == 0)
      for (int m = 1; m <= metals; ++m)
        set_metal(m, k1.NCUSTNEG > 0 && i2.ICUSTOM(m) < 0 ? workchemd1.VMETAL(m) : d1.VRFM(m));
  }
  auto& phi = PHI;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = 0; i <= i2.IRMAX - 1; ++i) {
      const int n = std::clamp(k1.IMATCELL(i, j), 0, IMATERIALDIM);
      phi(i, j) = k1.IPOTNODE(i, j) * phi(i, j) + k1.IHOLDNODE(i, j) * POTRF(n);
    }
}

}  // namespace

double self_bias_step(double& QCAP, float CCAP, double VOLD, double VLIMIT) {
  double V = QCAP / CCAP;
  const double step = static_cast<double>(0.1f) * VLIMIT;
  if (std::fabs(V - VOLD) > step) {
    V = VOLD + sign_of(V - VOLD) * step;
    QCAP = CCAP * V;
  }
  const double cap = 0.95 * VLIMIT;
  if (std::fabs(V) <= cap) return V;
  QCAP = QCAP * std::fabs(cap) / (std::fabs(V) + static_cast<double>(1e-10f));
  return sign_of(V) * cap;
}

void bc(PotentialArray<double>& PHI) {
  const auto& i2 = workjexi2;
  if (i2.INOPLASMA == 1) return;
  auto& kd3 = workkind3;
  const int N = std::abs(i2.IRIE);
  const int nmat = material_count();
  const double t = workcfgas.TIMEKIN + kd3.TCALL;

  if (i2.IRIE != 0 && i2.ITER < N) {
    TCAP1 = t;
    return boundary_potentials(nmat, t, PHI);
  }
  if (i2.IRIE != 0) {
    if (workjexr5.TCAP > t - TCAP1) ramp_capacitors();
  } else if (!(t > 0.25f * workjexr5.DTPOSFIRST)) {
    return boundary_potentials(nmat, t, PHI);
  }

  FArray<double, 1, 16> qpos{};
  const float sumq = count_charges(nmat, N, qpos);
  capacitor_charges(sumq, qpos);
  if (i2.IRIE != 0)
    bias_running(nmat, t);
  else
    bias_off(nmat, t);
  boundary_potentials(nmat, t, PHI);
}

void clear_electrode_windows() {
  workchemd1.TAVE = 0.0;
  workchemd1.TCOILAVE = 0.0;
}

ElectrodeCircuitView electrode_circuit_view() {
  Workchemp1& c = workchemp1;
  return ElectrodeCircuitView{c.PMETALACC, c.PCOILACC, c.EDCACC, c.QDCACC, c.CURDC, c.VDCBIAS, c.QBIAS, c.CAPBIAS};
}

void clear_current_history() {
  Workchemd1& cd1 = workchemd1;
  const int written = std::clamp(workchemp1.IFT_COUNTER, 0, IFTDIM);
  for (int p = 0; p <= written; ++p) cd1.THIST(p) = 0.0;
  for (int c = 0; c <= 16; ++c)
    for (int p = 1; p <= written; ++p) cd1.CURHIST(p, c) = 0.0;
  cd1.THIST_START = 0.0;
  workchemp1.IFT_COUNTER = 0;
  workchemp1.NBIASPTS = 0;
}

}  // namespace duvo
