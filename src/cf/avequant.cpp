// Running averages of one fluid call: after every accepted step, the movie
// frame request, the phase stores, the low-frequency cycle and, inside the
// averaging window (the last rf period of an rf-resolved call, the last tenth
// of a steady one) and the power window, the time integrals (value x DTSTEP)
// that the end-of-call step turns into averages.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cf/fluid_loop.h"
#include "fullwave/full_wave.h"
#include "chem/heavy_species.h"
#include "common/threads.h"
#include "output/output_writers.h"
#include "services/mesh_lookup.h"
#include "potential_arrays.h"
#include "surface/surface.h"
#include "work_freq_lf.h"
#include "workcf.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr2.h"
#include "workjexr7.h"
#include "workchem.h"
#include "workkin.h"
#include "workkinrates.h"
#include "worktarsel.h"
#include "workvok.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {

double face_heating(int k, int i, int j, const PotentialArray<double>& ER, const PotentialArray<double>& EZ) {
  const Workfluidcircuit& fl = workfluidcircuit;
  const int jm = std::max(j - 1, 1);
  const int im = std::max(i - 1, 1);
  return fl.FLUXZ(i, j, k) * EZ(i, j) + fl.FLUXZ(i, jm, k) * EZ(i, jm) + fl.FLUXR(i, j, k) * ER(i, j) +
         fl.FLUXR(im, j, k) * ER(im, j);
}

namespace {
// The phase slot of the record time a flagged step passed: the time-step
// control has already advanced the record index past it.
int record_slot(int ITREC) { return ITREC - 1; }
}  // namespace

void record_phase_fields(int slot) {
  const Workjexi1& i1 = workjexi1;
  const Workkind2& k2 = workkind2;
  Workcffields& f = workcffields;
  parallel_for(1, i1.IZBINS, [&](int j) {
    for (int i = 1; i <= i1.IRBINS; ++i) {
      f.ERPHASE(i, j, slot) = k2.ER(i, j);
      f.EZPHASE(i, j, slot) = k2.EZ(i, j);
    }
  });
}

void low_frequency_sample(double dt) {
  Work_freq_lf_int& n = work_freq_lf_int;
  Work_freq_lf_dp& d = work_freq_lf_dp;
  const double t = workcfgas.TIMEKIN + workkind3.TCALL;
  if (n.ILFON != 1) {
    if (workjexi2.IFREQ_LF != 1 || t < d.TLFSTART) return;
    n.ILFON = 1;
  }
  Work_freq_lf& lf = work_freq_lf;
  const int IRBINS = workjexi1.IRBINS, IZBINS = workjexi1.IZBINS;
  // A new phase bin: the bins cycle over the period; a step longer than a bin
  // restarts the bin clock from this step.
  if (t >= d.TLFNEXT) {
    if (++n.ILFPHASE > workjexi2.ITRF_LF) n.ILFPHASE = 1;
    d.TLFNEXT += d.DTLFPHASE;
    if (t >= d.TLFNEXT) d.TLFNEXT = t + d.DTLFPHASE;
    const int b = n.ILFPHASE;
    if (b >= 1 && b <= ILFBINDIM) {
      const Workkind2& k2 = workkind2;
      parallel_for(1, IZBINS, [&](int j) {
        for (int i = 1; i <= IRBINS; ++i) {
          lf.ERLF(i, j, b) = static_cast<float>(k2.ER(i, j));
          lf.EZLF(i, j, b) = static_cast<float>(k2.EZ(i, j));
        }
      });
    }
  }
  d.TLFSUM += dt;
  const int nspec = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);
  parallel_for(1, nspec, [&](int k) {
    for (int j = 1; j <= IZBINS; ++j)
      for (int i = 1; i <= IRBINS; ++i) lf.SRCLF(i, j, k) += workkinrates.SRC(i, j, k) * dt;
  });
}

namespace {

// Adds a double product to a single-precision accumulator.
void add_single(float& sum, double v) { sum = static_cast<float>(static_cast<double>(sum) + v); }

// Ion loop of the power window: every charged species but the electrons.
void ion_power(double dt, double rf_factor) {
  const Workjexi1& i1 = workjexi1;
  const Workkind2& k2 = workkind2;
  Workglobal& g = workglobal;
  const int nspec = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);
  for (int k = 1; k <= nspec; ++k) {
    if (i1.ICHARGE(k) == 0 || k == electron_species()) continue;
    const float f = static_cast<float>(i1.ICHARGE(k)) * 8.0e-20f;
    for (int j = 1; j <= i1.IZBINS - 1; ++j)
      for (int i = 1; i <= i1.IRBINS - 1; ++i) {
        const double hi = static_cast<double>(f) * face_heating(k, i, j, k2.ER, k2.EZ);
        g.PIAVE(i, j) += rf_factor * dt * hi;
        g.PISPAVE(i, j, k) += hi * dt;
      }
  }
}

// The conduction and displacement charge that cross each sheath
// boundary point in this step.
void boundary_currents(double dt) {
  const Workjexi3& i3 = workjexi3;
  Workcffields& sh = workcffields;
  const int npts = std::clamp(i3.IPATHLOCSA, 0, IPATHDIM);
  const int nspec = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);
  for (int p = 1; p <= npts; ++p) {
    const int i = i3.IPFLUXA(p, 1);
    const int j = i3.IPFLUXA(p, 2);
    const int s = i3.IPFLUXA(p, 3);
    if (s < 1 || s > 4) continue;
    const BoundaryCurrent c = boundary_current(s, i, j, nspec, dt);
    add_single(sh.ICONDAVE(p), std::abs(c.conduction));
    add_single(sh.ITOTAVE(p), std::abs(c.total));
    add_single(sh.DISPAVE(p, 1), std::abs(c.displacement));
    add_single(sh.DISPAVE(p, 2), std::abs(c.displacement_scaled));
  }
}

// 7. Electrode circuit of the antenna coils: the exposed faces of each coil
// and their coupling capacitances, as the field solve's coilbound lists them
// (radial faces, sides 1 and 2, first; then axial ones, sides 3 and 4). The
// capacitance w = sigma f A eps0 (eps_a + eps_b) / 2 (sigma = +1 where the
// coil lies at +r or +z of the face, -1 otherwise; f = 1/2 at a corner of the
// coil's cross-section; A the face area; eps_a, eps_b the relative
// permittivities beside the face) makes D1 / dt the displacement current and
// D2 the conduction current into the coil (A).
void coil_electrodes(double dt, int ITREC, int ITER) {
  const Workjexi2& i2 = workjexi2;
  const Workkind2& k2 = workkind2;
  const Workglobal& g = workglobal;
  const Worktarseli1& t1 = worktarseli1;
  const auto& eps = workjexr7.EPSRM;
  Workkind3& k3 = workkind3;
  const int slot = record_slot(ITREC);
  const bool record = workcfloop.IRECORD == 1 && ITER >= -i2.IRIE && slot >= 1 && slot <= ITDIM;
  for (int ic = 1; ic <= std::clamp(i2.ICOILS, 0, 16); ++ic) {
    float D1 = 0.0f, D2 = 0.0f;
    for (int s = 1; s <= 4; ++s) {
      const bool radial = s <= 2;
      for (int n = 1; n <= std::clamp(t1.NCOILBND(ic, s), 0, kCoilFacesDim); ++n) {
        const int i = t1.ICOILBND(n, 1, ic, s), j = t1.ICOILBND(n, 2, ic, s);
        if (i < 0) continue;  // the inner face of a coil on the mesh's first column: no node beyond it
        const double w = worktarselr2.CAPCOILBND(n, ic, s);
        const float epsum = radial ? eps(i, j) + eps(i, j - 1) : eps(i, j) + eps(i - 1, j);
        const double dE = radial ? k2.ER(i, j) - g.ERFACE_OLD(i, j) : k2.EZ(i, j) - g.EZFACE_OLD(i, j);
        const double X = radial ? workpotential.QFLUXR(i, j) : workpotential.QFLUXZ(i, j);
        add_single(D1, w * dE);
        add_single(D2, 2.0 * w * X / static_cast<double>(epsum));
      }
    }
    add_single(workkind3.COILDISPAVE(ic), static_cast<double>(D1) * static_cast<double>(D1) / dt);
    if (!record) continue;
    k3.TPHASECOIL(slot) = k3.TCALL;
    k3.ICOILPHASE(ic, slot) = static_cast<double>(D2) + static_cast<double>(D1) / dt;
    const Workjexd1& d1 = workjexd1;
    k3.VCOILPHASE(ic, slot) =
        d1.VRFCOIL(ic) * std::sin((d1.FREQC(ic) * (workcfgas.TIMEKIN + k3.TCALL) + d1.PHASEC(ic)) * static_cast<double>(6.2831855f));
  }
}

// The largest value and the time integral of each boundary
// point's sheath voltage and thickness.
void sheath_values(double dt) {
  const int npts = std::clamp(workjexi3.IPATHLOCSA, 0, IPATHDIM);
  const Workcfcharged& c = workcfcharged;
  Workcffields& f = workcffields;
  for (int p = 1; p <= npts; ++p) {
    const float v[2] = {static_cast<float>(c.VSHDROP(p)), static_cast<float>(c.SHTHICK(p))};
    for (int s = 1; s <= 2; ++s) {
      f.VSHEATHMAX(p, s) = std::max(f.VSHEATHMAX(p, s), v[s - 1]);
      add_single(f.VSHEATHAVE(p, s), static_cast<double>(v[s - 1]) * dt);
    }
  }
}

// The flux of each selected species onto the wafer points.
void wafer_fluxes(double dt, int ITER) {
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const Workjexi3& i3 = workjexi3;
  const Workfluidcircuit& fl = workfluidcircuit;
  const int nspec = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);
  const int first = std::max(i2.IWAFER_FIRST, 1);
  const int last = std::min({i2.IWAFER_LAST, std::clamp(i3.IPATHLOCSA, 0, IPATHDIM), first + IMESHRDIM});
  const bool momentum = i2.IMOM != 0 && ITER >= i2.IMOM;
  auto& WFLUXAVE = wafer_flux_averages();
  for (int k = 1; k <= nspec; ++k) {
    if (workjexi5.ITRANSP(k) == 0) continue;
    const WaferWeights w = wafer_weights(i1.ICHARGE(k), k == electron_species(), momentum);
    for (int p = first; p <= last; ++p) {
      const int i = i3.IPFLUXA(p, 1);
      const int j = i3.IPFLUXA(p, 2);
      // While the momentum equation runs the ion flux is centred in time:
      // the mean of the flux at the start of the step and the new one.
      const double G = fl.FLUXZ(i, j, k);
      const double M = workglobal.FLUXZH(i, j, k);
      const double W = workkinneutral.FLUXZTH(i, j, k);
      add_single(WFLUXAVE(p - first + 1, k), ((G + w.b * M) * w.a + w.c * W) * dt);
    }
  }
}

// The energy per area that each sheath boundary point takes from
// the conduction current through its sheath voltage, less the change of the
// field energy stored in the sheath; the power density of the node beside.
void sheath_energy(double dt) {
  const Workjexi3& i3 = workjexi3;
  const Workcfcharged& c = workcfcharged;
  const int npts = std::clamp(i3.IPATHLOCSA, 0, IPATHDIM);
  const double a = dt * constants::EPS0;
  for (int p = 1; p <= npts; ++p) {
    const int i = i3.IPFLUXA(p, 1);
    const int j = i3.IPFLUXA(p, 2);
    const int s = i3.IPFLUXA(p, 3);
    if (s < 1 || s > 4) continue;
    const double X = s <= 2 ? workpotential.QFLUXR(i, j) : workpotential.QFLUXZ(i, j);
    const double E = sheath_energy_per_area(s, X, a, c.VSHDROP(p), c.DEWALL(p));
    double per_volume = 0.0;
    switch (s) {
      case 1: per_volume = E * static_cast<double>(workkin2.RFACM(i)); break;
      case 2: per_volume = E * static_cast<double>(workkin2.RFACP(i)); break;
      default: per_volume = E / static_cast<double>(workjexr2.DZC(j)); break;
    }
    if (i >= 1 && i <= IMESHRDIM && j >= 1 && j <= IMESHZDIM) workcfdiag.PEAVE(i, j) += per_volume;
    workcffields.ESHEATH(p) += E;
  }
}

}  // namespace

WaferWeights wafer_weights(int charge, bool electron, bool momentum) {
  if (charge == 0) return {1.0, 0.0, 1.0};
  if (!electron && momentum) return {0.5, 1.0, 0.0};
  return {1.0, 0.0, 0.0};
}

BoundaryCurrent boundary_current(int side, int i, int j, int nspec, double dt) {
  const Workfluidcircuit& fl = workfluidcircuit;
  const bool radial = side <= 2;
  const bool outward = side == 2 || side == 4;  // facing +r or +z
  float K = 0.0f;
  for (int k = 1; k <= nspec; ++k) {
    const double G = radial ? fl.FLUXR(i, j, k) : fl.FLUXZ(i, j, k);
    const double toward = outward ? std::max(G, 0.0) : std::abs(std::min(G, 0.0));
    K = static_cast<float>(static_cast<double>(K) + workjexi1.ICHARGE(k) * toward);
  }
  const double E = radial ? workkind2.ER(i, j) : workkind2.EZ(i, j);
  const double Eold = radial ? workglobal.ERFACE_OLD(i, j) : workglobal.EZFACE_OLD(i, j);
  const auto dD = static_cast<float>((outward ? 1.0 : -1.0) * (E - Eold) * constants::EPS0);
  // The sheath-width divisor is 1 until the end-of-call step narrows it; an
  // unset 0 counts as 1.
  const float W = workcffields.DFACE(i, j) != 0.0f ? workcffields.DFACE(i, j) : 1.0f;
  const float JD = dD / W;
  const double eDT = dt * constants::ECHARGE;
  return {static_cast<double>(K) * eDT, static_cast<double>(JD) + static_cast<double>(K) * eDT,
          static_cast<double>(dD), static_cast<double>(JD)};
}

double sheath_energy_per_area(int side, double X, double a, double V, double dS) {
  const double Q = dS * constants::EPS0 * V;
  const double sign = side == 1 || side == 3 ? -1.0 : 1.0;
  return sign * (X * a * V) - Q;
}

namespace {

// The field of the phase slot that this step reached (the record time
// of the last rf period). The time-step control advances ITREC when a step
// passes TREC(ITREC): the record time passed is TREC(ITREC - 1), and its
// phase goes into slot ITREC - 1, so that slots 1 to ITRF hold one whole
// period (slot ITRF + 1 repeats slot 1 a period later). In slot ITREC the
// records filled slots 2 to ITRF + 2 and left slot 1, which every reader
// takes as the first phase, empty: a phase without field or sheath (with
// ITRF = 1 the only phase).
void record_phase_slot(int slot, bool sheath) {
  const int IMAXWELL_ON = workkini1.IMAXWELL_ON;
  record_phase_fields(slot);
  // The full-wave field at this phase.
  if (IMAXWELL_ON == 1) maxwell_record_phase(slot);
  // The sheath voltage and thickness of every boundary point at this phase.
  if (sheath)
    for (int p = 1; p <= std::clamp(workjexi3.IPATHLOCSA, 0, IPATHDIM); ++p) {
      workcffields.SHEATHPOTW(p, slot) = static_cast<float>(workcfcharged.VSHDROP(p));
      workcffields.QSHPHASE(p, slot) = static_cast<float>(workcfcharged.SHTHICK(p));
      workcffields.SHEATHTHKW(p, slot) = workcffields.QSHPHASE(p, slot);
    }
}

// The averages of the species, rates, charge density and boundary fluxes of
// an rf-resolved call over this step.
void rf_call_averages(double dt, int ITREC, int ITER) {
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const Workkind3& k3 = workkind3;
  Workglobal& g = workglobal;
  const Workkinrates& rates = workkinrates;
  const Workfluidcircuit& fl = workfluidcircuit;
  const int nspec = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);
  const int IRBINS = i1.IRBINS;
  const int IZBINS = i1.IZBINS;
  parallel_for(1, nspec, [&](int k) {
    for (int j = 1; j <= IZBINS; ++j)
      for (int i = 1; i <= IRBINS; ++i) {
        g.DENAVE(i, j, k) += workchemd3.DEN(i, j, k) * dt;
        g.FLUXRAVE(i, j, k) += fl.FLUXR(i, j, k) * dt;
        g.FLUXZAVE(i, j, k) += fl.FLUXZ(i, j, k) * dt;
        workkind1.SRCAVE(i, j, k) += rates.SRC(i, j, k) * dt;
      }
  });
  const int nreac = reaction_count();
  parallel_for(1, nreac, [&](int m) {
    for (int j = 1; j <= IZBINS; ++j)
      for (int i = 1; i <= IRBINS; ++i) workkind1.RATEAVE(i, j, m) += rates.RATE(i, j, m) * dt;
  });
  parallel_for(i2.IZMIN, i2.IZMAX, [&](int j) {
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) g.RHOAVE(i, j) += workpotential.RHO(i, j) * dt;
  });
  if (workjexi4.IVOK == -1 && i2.ITEVOK == 2) {
    parallel_for(1, IZBINS, [&](int j) {
      for (int i = 1; i <= IRBINS; ++i) workcfdiag.TEFLAVE(i, j) += vok_electron_temperature.TEFL(i, j) * dt;
    });
  }
  if (workkini2.ISURFACE_ON == 1) flux_sf_calc(2, dt, k3.TAVESUM);
  if (i2.IWAFERMAT != 0) wafer_fluxes(dt, ITER);
  boundary_currents(dt);
  if (workjexi4.ICIRCUIT > 0 && i2.IRIE < 0 && i2.ICOILS > 0) coil_electrodes(dt, ITREC, ITER);
}

}  // namespace

void avequant(int& ITREC, int& IESONLY, int& MOVIECOUNTER_TOT) {
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  Workkind3& k3 = workkind3;
  const Workkind2& k2 = workkind2;
  Workglobal& g = workglobal;
  const Workfluidcircuit& fl = workfluidcircuit;
  const int ITER = i2.ITER;
  const int nspec = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);
  const int IRBINS = i1.IRBINS;
  const int IZBINS = i1.IZBINS;
  const double dt = k3.DTSTEP;
  const double DTKIN = k2.DTKIN;
  const double period = 1.0 / workjexd1.FREQ;
  const bool rf = i2.IRIE != 0 && ITER >= std::abs(i2.IRIE);
  const bool sheath = i2.ISHEATH != 0 && ITER >= i2.ISHEATH;

  // One movie frame per step at most.
  if (workjexi4.IMOVIE == 1 && i2.IMOVIE_START <= ITER && ITER <= i2.IMOVIE_END &&
      workcfloop.IMOVIEFRAME <= workjexi4.IMOVIE_FRAMES * i2.IMOVIE_CYCLES + 1 && workcfloop.IMOVIEFRAME <= IFRAMESDIM + 2 &&
      k3.TCALL >= k3.TFRAME(workcfloop.IMOVIEFRAME)) {
    writemovie(2, MOVIECOUNTER_TOT);
    ++workcfloop.IMOVIEFRAME;
    ++MOVIECOUNTER_TOT;
  }

  const int slot = record_slot(ITREC);
  if (rf && workcfloop.IRECORD == 1 && slot >= 1 && slot <= ITDIM - 2) record_phase_slot(slot, sheath);

  // The low-frequency cycle, from its start time on.
  low_frequency_sample(dt);

  // The averaging window.
  const bool window = rf ? DTKIN - k3.TCALL <= period : k3.TCALL > static_cast<double>(0.9f) * DTKIN;
  workcfloop.IAVERAGING = window ? 1 : 0;
  if (window) {
    k3.TAVESUM += dt;
    const int e = electron_species();
    parallel_for(i2.IZMIN, i2.IZMAX, [&](int j) {
      for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
        g.ERAVE(i, j) += k2.ER(i, j) * dt;
        g.EZAVE(i, j) += k2.EZ(i, j) * dt;
        add_single(g.PHIAVE(i, j), k2.PHI(i, j) * dt);
      }
    });
    if (e >= 1 && e <= nspec) {
      parallel_for(1, IZBINS, [&](int j) {
        for (int i = 1; i <= IRBINS; ++i) {
          add_single(workcfdiag.EFLUXR(i, j), fl.FLUXR(i, j, e) * dt);
          add_single(workcfdiag.EFLUXZ(i, j), fl.FLUXZ(i, j, e) * dt);
          workkind1.COLFEAVE(i, j) += workchemd3.COLFREQ_SP(i, j, e) * dt;
        }
      });
      if (IESONLY == 1) {
        const float fe = static_cast<float>(i1.ICHARGE(e)) * 8.0e-20f;
        parallel_for(1, IZBINS, [&](int j) {
          for (int i = 1; i <= IRBINS; ++i)
            g.PESAVE(i, j) += dt * static_cast<double>(fe) * face_heating(e, i, j, k2.ER, k2.EZ);
        });
      }
    }
    for (int k = 1; k <= nspec; ++k) {
      if (i1.ICHARGE(k) == 0) continue;
      const float c = static_cast<float>(static_cast<float>(i1.ICHARGE(k)) * constants::ECHARGE_F * dt);
      parallel_for(1, IZBINS, [&](int j) {
        for (int i = 1; i <= IRBINS; ++i) {
          add_single(g.JRAVE(i, j), static_cast<double>(c) * fl.FLUXR(i, j, k));
          add_single(g.JZAVE(i, j), static_cast<double>(c) * fl.FLUXZ(i, j, k));
        }
      });
    }

    // The sheath values of the boundary points.
    if (sheath) sheath_values(dt);

    if (rf) rf_call_averages(dt, ITREC, ITER);
  }

  // The power window: the last rf period of the call.
  if (!(k3.TCALL > DTKIN - period)) return;
  if (rf) {
    k3.TPOWSUM += dt;
    const int e = electron_species();
    if (e >= 1 && e <= nspec) {
      const float fe = static_cast<float>(i1.ICHARGE(e)) * 8.0e-20f;
      parallel_for(1, IZBINS - 1, [&](int j) {
        for (int i = 1; i <= IRBINS - 1; ++i) {
          const double he = static_cast<double>(fe) * face_heating(e, i, j, k2.ER, k2.EZ);
          workcfdiag.PEAVE(i, j) += he * dt;
          workcfdiag.PEJEAVE(i, j) += he * dt;
        }
      });
    }
    ion_power(dt, 1.0);
    if (sheath) sheath_energy(dt);
  } else if (i2.IERG > 0 && ITER >= i2.IERG) {
    k3.TPOWSUM += dt;
    ion_power(dt, 0.0);
  }
}

}  // namespace duvo
