// The photon-beam Monte Carlo of one outer iteration: the first-iteration
// gas, and per photon species the sources (table row, absorption, photon
// rate, pulse waveform, emitting faces), the launch into the electron store,
// the push loop and the photon density handed to the kinetics.
#include "vok/photon_beam.h"

#include "vok/vokeb.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "rates/photon_step.h"
#include "rates/pusher.h"
#include "rates/random_streams.h"
#include "services/mesh_lookup.h"
#include "state_registry.h"
#include "vok/beam.h"
#include "vok/electron_setup.h"
#include "vok/push_tallies.h"
#include "workcf.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workkin.h"
#include "workvok.h"

namespace duvo {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kGasDensityPerTorrK = 9.654e18f;  // cm^-3 per torr/K
// Pusher calls of one push loop: far more than a photon needs to cross the
// largest mesh (each call flies at least ten cell widths); a mesh whose edge
// is open to particles would otherwise keep a photon in flight for ever.
constexpr int kMaxPhotonPushes = 10000;

// The values kept between calls (a block, cleared with every run).
VokPhotonSaved& saved = vok_photon_saved;

int nr() { return std::clamp(workjexi1.IRBINS, 0, IMESHRDIM); }
int nz() { return std::clamp(workjexi1.IZBINS, 0, IMESHZDIM); }

void notice(bool& said, std::initializer_list<std::string_view> lines) {
  if (said) return;
  said = true;
  message(Sink::ReportOnly, lines);
}

// The emitting faces of row m: every face of a cell of an emitting material
// that borders a plasma cell, with cumulative shares by column power times
// area, normalised; each photon stands for w photons/s.
void emitting_faces(int m, float w) {
  auto& src = beam_sources().src;
  src.clear();
  const int ihi = nr(), jhi = nz();
  float P = 0.0f;
  for (int k = 1; k <= material_count(); ++k)
    for (int q = 1; q <= 4; ++q) {
      if (!(workjexc3.CFLOW_HVB(m, q) == workjexc3.CMATSA(k))) continue;
      const float rate = saved.run.HVBCUR(q);
      for (int j = 1; j <= jhi; ++j)
        for (int i = 1; i <= ihi; ++i) {
          if (workjexi3.IMESHM(i, j) == 0 || workjexi3.IMESHK(i, j) != k) continue;
          const int nb[4][2] = {{i + 1, j}, {std::max(i - 1, 1), j}, {i, j + 1}, {i, j - 1}};
          for (int L = 1; L <= 4; ++L) {
            if (workjexi1.IPLASMAM(nb[L - 1][0], nb[L - 1][1]) == 0) continue;
            if (static_cast<int>(src.size()) >= kBeamSourceDim) {
              stop_with_message(Sink::ReportFirst,
                                format_lines("(/,/,1X,A,/,5X,A,I5,A,/,5X,A,/)", "***** ERROR *****",
                                             "The photon beam has more than ", kBeamSourceDim, " emitting faces.",
                                             "Reduce the emitting materials of the photon table after &DATAIN_HV."));
            }
            BeamSource b;
            b.kind = L;
            beam_face_centre(i, j, L, b.r, b.z);
            P += rate * static_cast<float>(beam_face_area(i, j, L));
            b.P = P;
            b.w = w;
            src.push_back(b);
          }
        }
    }
  // All column rates zero: the weight is zero too, any face will do.
  if (!src.empty() && P > 0.0f)
    for (BeamSource& b : src) b.P /= P;
}

// The face of a photon for the deviate R: the first whose cumulative share
// reaches R, else the face of the previous photon.
int photon_face(float R, int previous) {
  const auto& src = beam_sources().src;
  const int n = static_cast<int>(src.size());
  if (n >= 1) {
    if (R <= src[0].P) return 1;
    for (int k = 2; k <= n; ++k)
      if (src[k - 1].P >= R) return k;
  }
  return std::clamp(previous, 1, std::max(n, 1));
}

double live_weight() {
  const VokStore& st = vok_store;
  double w = 0.0;
  for (int p = 1; p <= std::clamp(st.NPUSED, 0, IPARTDIM); ++p)
    if (st.IALIVE(p) == 1) w += st.WPART(p);
  return w;
}

}  // namespace

const PhotonRun& photon_run() { return saved.run; }
int photon_pulse_interval() { return saved.II; }

float photon_energy(float nm) { return 1.987823e-23f / (nm * 1.0e-7f); }

int photon_table_row(int ISPEC) {
  int m = 0;
  const int rows = std::clamp(workjexi2.NSPEC_HVB, 0, 25);
  for (int r = 1; r <= rows; ++r)
    if (workjexc1.CSPEC_HVB(r) == workjexc1.SPNAME(ISPEC)) m = r;
  return m;
}

float photon_pulse_factor(double TIMERUN, int& II) {
  const Workjexr2& r2 = workjexr2;
  const int N = workjexi2.IPHOTPULSE;
  if (N <= 0) return 1.0f;
  double t = TIMERUN - static_cast<double>(r2.PHOTPULSE_TSTART);
  if (t < 0.0) return 1.0f;
  const float T = r2.PHOTPULSE_TPERIOD;
  // Whole periods: the quotient truncated, the product formed in 32 bits
  // (the quotient kept in floating point, so that no count overflows).
  const float periods = static_cast<float>(std::trunc(t / static_cast<double>(T)));
  t -= static_cast<double>(periods * T);
  t = std::clamp(t, 0.0, static_cast<double>(T));
  const double s = t / static_cast<double>(T);
  for (int i = 1; i <= std::min(N, 100) - 1; ++i)
    if (static_cast<double>(r2.PHOTPULSE_TIME(i)) <= s && s <= static_cast<double>(r2.PHOTPULSE_TIME(i + 1))) {
      II = i;
      break;
    }
  // No interval found yet: the beam runs at full power.
  if (II < 1 || II + 1 > std::min(N, 100)) return 1.0f;
  const double p0 = r2.PHOTPULSE_POWER(II), p1 = r2.PHOTPULSE_POWER(II + 1);
  const double t0 = r2.PHOTPULSE_TIME(II), t1 = r2.PHOTPULSE_TIME(II + 1);
  float f = static_cast<float>(p0 + (p1 - p0) * (s - t0) / (t1 - t0));
  if (f <= 1.0e-6f) f = 1.0e-6f;
  return f;
}

void valinthv1(FArray<double, 1, ISPECDIM, 1, IREGIONDIM>& XMOLEREG, DensityCopyArray& DENS) {
  const Workjexi2& i2 = workjexi2;
  const int ns = species_count();
  const int regions = std::clamp(i2.IREGIONS, 1, IREGIONDIM);
  // Mole fractions of the regions, by the rule of the kinetics set-up.
  const int entries = std::min(ns, 26);
  for (int m = 1; m <= regions; ++m) {
    for (int k = 1; k <= ns; ++k) XMOLEREG(k, m) = 0.0;
    for (int l = 1; l <= entries; ++l)
      for (int k = 1; k <= ns; ++k)
        if (workjexc1.SPNAME(k) == workjexc1.CSPEC_NAM(l))
          XMOLEREG(k, m) = static_cast<double>(workjexr1.XMOLE_NAM(l, m));
  }
  for (int m = 1; m <= regions; ++m) {
    vokworkbr.XNGASMC(m) = kGasDensityPerTorrK * workjexr2.PRES(m) / workjexr2.TGAS(m);
    if (workjexr4.XNEINITR(m) == 0.0f) workjexr4.XNEINITR(m) = workjexr4.XNEINIT;
  }
  // Charge sums of the regions; the electrons count by their name too.
  FArray<float, 1, IREGIONDIM> SPOS{}, SNEG{};
  for (int m = 1; m <= regions; ++m)
    for (int k = 1; k <= ns; ++k) {
      const int z = vokworkai.ICHGSP(k);
      if (z > 0) SPOS(m) += static_cast<float>(XMOLEREG(k, m));
      if (z < 0 || workjexc1.SPNAME(k) == "E") SNEG(m) += static_cast<float>(XMOLEREG(k, m));
    }
  for (int k = 1; k <= ns; ++k) {
    const int z = vokworkai.ICHGSP(k);
    const bool photon = std::abs(workjexi1.IHVSPEC(k)) == 1;
    for (int j = 1; j <= nz(); ++j)
      for (int i = 1; i <= nr(); ++i) {
        const int m = std::min(node_region(i, j), regions);
        const double x = XMOLEREG(k, m);
        double d = 0.0;
        if (photon || workjexi3.IMESH(i, j) != 0) {
          d = 0.0;
        } else if (z == 1 || z == -1) {
          // A region without species of this charge gives them nothing.
          const double sum = z == 1 ? SPOS(m) : SNEG(m);
          d = sum > 0.0 ? static_cast<double>(workjexr4.XNEINITR(m)) * x / sum : 0.0;
        } else {
          d = static_cast<double>(vokworkbr.XNGASMC(m)) * x;
        }
        DENS(i, j, k) = static_cast<float>(d);
      }
  }
}

void rconst_hv(int ISPEC) {
  auto& ABSHV = photon_absorption();
  const auto& DENS = workjexr1.DENS;
  for (int j = 1; j <= nz(); ++j)
    for (int i = 1; i <= nr(); ++i) ABSHV(i, j) = 0.0f;
  for (int k = 1; k <= reaction_count(); ++k) {
    if (workjexi1.IHVRXN(k) == 0) continue;
    const int slots = std::clamp(workjexi1.NRXREAC(k), 0, 5);
    bool takes_part = false;
    int P = 0;
    for (int l = 1; l <= slots; ++l) {
      const int s = workjexi1.IRXSPEC(l, k);
      if (s == ISPEC) takes_part = true;
      else if (s >= 1 && s <= ISPECDIM) P = s;
    }
    // A photo-process of the photon alone has no absorbing partner.
    if (!takes_part || P == 0) continue;
    const float f = static_cast<float>(workjexd1.RATEA(k) / static_cast<double>(kPhotonSpeed) /
                                       static_cast<double>(kPhotonDensityScale));
    for (int j = 1; j <= nz(); ++j)
      for (int i = 1; i <= nr(); ++i) ABSHV(i, j) += f * DENS(i, j, P);
  }
}

void valinthv2(int ISPEC) {
  Workjexi2& i2 = workjexi2;
  PhotonRun& run = saved.run;
  run = PhotonRun{};
  const int m = photon_table_row(ISPEC);
  if (m == 0) {
    stop_with_message(Sink::ReportOnly, format_lines("(/,/,5X,A,A10,A)", "*** COULD NOT FIND INFORMATION FOR ",
                                                     workjexc1.SPNAME(ISPEC), " IN PHOTON DATA *** "));
  }
  run.row = m;
  if (i2.IPINITHVB == 0) i2.IPINITHVB = i2.IPINITEB != 0 ? i2.IPINITEB : i2.IPINIT;
  rconst_hv(ISPEC);
  const float EPHOT = photon_energy(workjexr2.XHVB(m));
  float PHOTRATE = 0.0f;
  for (int q = 1; q <= 4; ++q) {
    // A flow marked "?" counts as zero; the deck's value stays as read.
    if (workjexc3.CFLOW_HVB(m, q) == "?") {
      run.HVBCUR(q) = 0.0f;
    } else {
      run.HVBCUR(q) = workjexr2.XFLOW_HVB(m, q) / EPHOT;
    }
    PHOTRATE += run.HVBCUR(q);
  }
  run.PULSEFAC = photon_pulse_factor(workcfgas.TIMEKIN, saved.II);
  if (i2.IPHOTPULSE > 0) PHOTRATE *= run.PULSEFAC;
  run.PHOTRATE = PHOTRATE;
  const float w = i2.IPINITHVB > 0 ? PHOTRATE / static_cast<float>(i2.IPINITHVB) : 0.0f;
  emitting_faces(m, w);
  run.faces = static_cast<int>(beam_sources().src.size());
  clear_photon_density(nr(), nz());
}

void cinithv() {
  const Workjexi2& i2 = workjexi2;
  VokStore& st = vok_store;
  const int N = std::clamp(i2.IPINITHVB, 0, IPARTDIM);
  st.NPUSED = N;
  st.NLIVE = N;
  if (N <= 0) return;
  const auto& src = beam_sources().src;
  const double c = kPhotonSpeed;
  const double DELR = workjexr2.DR, DELZ = workjexr2.DZ;
  const double spread = workjexr2.HVBANGSP;
  const int ITAN = i2.ITANHVB;
  for (int p = 1; p <= N; ++p) {
    const int n = photon_face(rnunf1(10), saved.ICELL);
    saved.ICELL = n;
    const double theta = 2.0 * (0.5 - static_cast<double>(rnunf1(6))) * spread;
    const int kind = n >= 1 && n <= static_cast<int>(src.size()) ? src[n - 1].kind : 0;
    if (kind >= 1 && kind <= 4) {
      const BeamSource& b = src[n - 1];
      double r = 0.0, z = 0.0, vz = 0.0, vperp = 0.0;
      switch (kind) {
        case 1:
        case 2: {
          const double sign = kind == 1 ? 1.0 : -1.0;
          r = b.r + sign * 0.05 * DELR;
          z = b.z + (0.5 - static_cast<double>(rnunf1(2))) * DELZ;
          vz = c * std::sin(theta);
          vperp = sign * c * std::cos(theta);
          break;
        }
        default: {
          const double sign = kind == 3 ? 1.0 : -1.0;
          r = b.r + (0.5 - static_cast<double>(rnunf1(1))) * DELR;
          z = b.z + sign * 0.05 * DELZ;
          vz = sign * c * std::cos(theta);
          vperp = c * std::sin(theta);
          break;
        }
      }
      st.RPART(p) = static_cast<float>(r);
      st.PART(6, p) = z;
      st.PART(4, p) = vz;
      saved.VRHV = vperp;
    }
    const double r = st.RPART(p);
    if (i2.IXZ == 1) {
      st.PART(1, p) = r;
      st.PART(2, p) = saved.VRHV;
      st.PART(3, p) = 0.0;
      st.PART(5, p) = 0.5 * static_cast<double>(workjexr2.DEPTH);
    } else {
      const double phi = kTwoPi * static_cast<double>(rnunf1(6));
      double psi = theta + phi;
      if (ITAN > 0) {
        const double sector = kTwoPi / ITAN;
        const int k = static_cast<int>(static_cast<double>(kCellShrink) * phi / sector);
        psi = theta + (k + 1) * sector;
      }
      st.PART(1, p) = r * std::sin(phi);
      st.PART(5, p) = r * std::cos(phi);
      st.PART(2, p) = saved.VRHV * std::sin(psi);
      st.PART(3, p) = saved.VRHV * std::cos(psi);
    }
    st.IALIVE(p) = 1;
    st.WPART(p) = kind >= 1 && kind <= 4 ? src[n - 1].w : 0.0f;
  }
}

void foeulhv() {
  VokStore& st = vok_store;
  const int launched = workjexi2.IPINITHVB;
  bool LAST = false;
  for (int call = 1;; ++call) {
    rateshv(vok_push_tallies());
    saved.run.pushes = call;
    int live = 0;
    for (int p = 1; p <= std::clamp(st.NPUSED, 0, IPARTDIM); ++p) live += st.IALIVE(p) == 1 ? 1 : 0;
    st.NLIVE = live;
    if (live == 0) break;
    if (LAST) {
      st.NLIVE = 0;
      break;
    }
    if (static_cast<float>(live) / static_cast<float>(launched) < 0.001f) LAST = true;
    if (call >= kMaxPhotonPushes) {
      notice(saved.overrun_said,
             {"", " ***** NOTE *****",
              "     The photon beam stopped its push loop after " + std::to_string(kMaxPhotonPushes) + " pushes with " +
                  std::to_string(live) + " photons still in flight",
              "     (a mesh edge open to particles?); they add nothing further to the photon density.", ""});
      st.NLIVE = 0;
      break;
    }
  }
}

void vokhv(int IVOK, FArray<double, 1, ISPECDIM, 1, IREGIONDIM>& XMOLEREG, DensityCopyArray& DENS) {
  trace_call("vokhv");
  // The loop's order tests run the electron Monte Carlo's double.
  if (electron_monte_carlo_double()) return;
  Workjexi2& i2 = workjexi2;
  // The record file keeps the bulk electrons but not their beam marks, which
  // the photon push moves about with its photons.
  std::vector<std::int32_t> IBEAMP;
  if (IVOK == 1) {
    recordparts(1);
    const int top = std::clamp(std::max(vok_store.NPUSED, std::max(i2.IPINITHVB, i2.IPINITEB != 0 ? i2.IPINITEB : i2.IPINIT)), 0, IPARTDIM);
    for (int p = 1; p <= top; ++p) IBEAMP.push_back(vok_store.IBEAMP(p));
  } else {
    zeroglobal_vok();
    if (i2.IEBEAM == 0 && i2.ISECONDARY == 0 && i2.IEBTHERFIELD == 0 && i2.ITER == i2.IHVBEAM) {
      int seed = i2.ISEED;
      for (int I = 0; I <= 14; ++I) {
        seed += I + 56;
        rnset1(seed, I);
      }
    }
  }
  if (i2.ITER == 1) valinthv1(XMOLEREG, DENS);
  for (int k = 1; k <= species_count(); ++k) {
    if (workjexi1.IHVSPEC(k) < 1) continue;
    valinthv2(k);
    PhotonRun& run = saved.run;
    const bool faces = run.faces > 0;
    if (!faces)
      notice(saved.no_face_said,
             {"", " ***** NOTE *****",
              "     The photon beam of " + std::string(trim_right(workjexc1.SPNAME(k).view())) +
                  " has no emitting face: no material of its row of the photon table borders the gas.",
              "     No photon is launched and its density is 0.", ""});
    if (faces && i2.IPINITHVB <= 0)
      notice(saved.no_photons_said,
             {"", " ***** NOTE *****",
              "     IPINITHVB, IPINITEB and IPINIT are all 0: the photon beam launches no photon",
              "     and the photon densities are 0.", ""});
    const VokPhoton& ph = vok_photon;
    clear_photon_weights();
    if (faces && i2.IPINITHVB > 0) {
      cinithv();
      run.launched = live_weight();
      foeulhv();
    } else {
      vok_store.NPUSED = 0;
      vok_store.NLIVE = 0;
    }
    run.absorbed = ph.WABSORBED;
    run.ended = ph.WENDED;
    run.alive = live_weight();
    for (int j = 1; j <= nz(); ++j)
      for (int i = 1; i <= nr(); ++i) {
        const float V = workjexr2.VOLC(i, j);
        const float n = V > 0.0f ? ph.HVDENS(i, j) / V : 0.0f;
        DENS(i, j, k) = static_cast<float>(static_cast<double>(n) / 1.0e20);
      }
  }
  if (IVOK == 1) {
    recordparts(2);
    for (std::size_t p = 0; p < IBEAMP.size(); ++p) vok_store.IBEAMP(static_cast<int>(p) + 1) = IBEAMP[p];
  }
}

}  // namespace duvo
