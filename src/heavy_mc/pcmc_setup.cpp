// Set-up of a plasma-chemistry Monte Carlo run.
#include <algorithm>
#include <cmath>
#include <utility>

#include "chem/heavy_species.h"
#include "common/test_seams.h"
#include "heavy_mc/pcmc.h"
#include "heavy_mc/sheath.h"
#include "services/mesh_lookup.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workcf.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexpc.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workkinrates.h"
#include "workpcmc.h"
#include "workpulse.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

int mc_species() { return std::clamp(workjexi2.IPCMCSPEC, 0, IPCMCDIM); }
bool electron_slot(int j) { return j == workkini2.IPCMC_E_INDEX || j == workkini2.IPCMC_EB_INDEX; }

// Material number of statistics material m in the cell map (-1: none).
int stat_number(int m) {
  const int k = workpcmci1.ISTATMAT(m);
  return k >= 1 ? workjexi3.IMATSA(k) : -1;
}

}  // namespace

void pcmc_bin_widths() {
  // The option check refuses counts below 1 with the Monte Carlo on.
  const Workjexi2& i2 = workjexi2;
  Workpcmc& pc = workpcmc;
  const int ne = std::max(i2.IEBINSPCMC, 1), na = std::max(i2.ITHBINSPCMC, 1);
  const double pi = 3.141592653589793;
  pc.DE_ION = workjexpc.EMAXIPCMC / ne;
  pc.DE_NEUT = workjexpc.EMAXNPCMC / ne;
  pc.DTH_ION = static_cast<float>(static_cast<double>(workjexpc.THMAXIPCMC / 180.0f) * pi / na);
  pc.DTH_NEUT = static_cast<float>(static_cast<double>(workjexpc.THMAXNPCMC / 180.0f) * pi / na);
}

PcmcLinkArrays pcmc_link_arrays() { return {workpcmci1.ISTATMAT, workpcmci1.PCMCMAP}; }

void valint1_pcmc() {
  trace_call("valint1_pcmc");
  Workpcmc& pc = workpcmc;
  const Workjexi2& i2 = workjexi2;
  const int NSPEC = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);
  // 1. Averaging counter.
  pc.NPCMC_CALLS = workkini2.IPCMC_AVEON == 1 ? pc.NPCMC_CALLS + 1 : 1;
  // 2. Statistics materials: the last material of each letter.
  for (int m = 1; m <= std::clamp(i2.IMATSTATS, 0, IMATSTATSDIM); ++m)
    workpcmci1.ISTATMAT(m) = last_material(workjexc3.CMATSTATS(m));
  // 3, 5. Heavy species of the Monte Carlo: each entry follows the first
  // mechanism species of its name; a name matching none leaves the maps as
  // they were. (Radiating entries need the radiation transport, which the
  // start-up refuses.)
  for (int i = 1; i <= NSPEC + 1; ++i) pc.IPCMC_HEAVY(i) = 0;
  for (int j = 1; j <= mc_species(); ++j)
    for (int k = 1; k <= NSPEC; ++k)
      if (workjexc1.SPNAME(k) == workjexc1.CPCMCSPEC(j)) {
        workpcmci1.PCMCMAP(j) = k;
        pc.ISPEC_PCMC(k) = j;
        pc.IPCMC_HEAVY(k) = 1;
        break;
      }
  // 6. Electrons and beam electrons follow the mechanism's electrons and are
  // never heavy ("EB-" first, then "E").
  for (const int j : {workkini2.IPCMC_EB_INDEX, workkini2.IPCMC_E_INDEX}) {
    if (j < 1 || j > IPCMCDIM || electron_species() < 1 || electron_species() > ISPECDIM) continue;
    workpcmci1.PCMCMAP(j) = electron_species();
    pc.ISPEC_PCMC(electron_species()) = j;
    pc.IPCMC_HEAVY(electron_species()) = 0;
  }
  // 7. The distributions are cleared unless they keep averaging.
  if (pc.NPCMC_CALLS > 1 && workkini2.IPCMC_AVEON != 0) {
    pc.NPCMC_AVE += 1;
  } else {
    for (int j = 1; j <= mc_species() + 1; ++j)
      if (!electron_slot(j))
        clear_distribution(j, std::clamp(i2.IMATSTATS, 0, IMATSTATSDIM), std::clamp(i2.ITHBINSPCMC, 0, ITHPCMCDIM),
                           std::clamp(i2.IEBINSPCMC, 0, IEPCMCDIM));
    pc.NPCMC_AVE = 1;
  }
  // 8. Bin widths.
  pcmc_bin_widths();
  // 9. Sources. While the RF bias is being resolved the fluid module keeps
  // the rates of its last call averaged over the RF period (RATEAVE): they
  // replace the work rates, which the kinetics step clears when it starts,
  // before this runs, and which chargex and the exothermic launch read. The
  // kept species sources hold the gross production: the net source is
  // rebuilt from the rates, so that the production that chargex forms from
  // it counts each reaction once.
  if (!(i2.IRIE != 0 && std::abs(i2.IRIE) < i2.ITER)) {
    refresh_sources();
    return;
  }
  const int IRB = workjexi1.IRBINS, IZB = workjexi1.IZBINS;
  const int NREACT = reaction_count();
  rates_from_window_averages(NREACT);
  const ReactionRateArrays rates = reaction_rate_arrays();
  auto& SRC = rates.SRC;
  const auto& RATE = rates.RATE;
  for (int s = 1; s <= NSPEC; ++s)
    for (int J = 1; J <= IZB; ++J)
      for (int I = 1; I <= IRB; ++I) SRC(I, J, s) = 0.0;
  for (int k = 1; k <= NREACT; ++k) {
    for (int r = 1; r <= std::min(workjexi1.NRXREAC(k), 5); ++r) {
      const int s = workjexi1.IRXSPEC(r, k);
      if (s < 1 || s > NSPEC) continue;
      for (int J = 1; J <= IZB; ++J)
        for (int I = 1; I <= IRB; ++I) SRC(I, J, s) -= RATE(I, J, k);
    }
    for (int p = 6; p <= std::min(workjexi1.NRXPEND(k), 10); ++p) {
      const int s = workjexi1.IRXSPEC(p, k);
      if (s < 1 || s > NSPEC) continue;
      for (int J = 1; J <= IZB; ++J)
        for (int I = 1; I <= IRB; ++I) SRC(I, J, s) += RATE(I, J, k);
    }
  }
}

void valint2_pcmc(PcmcRun& run) {
  const Workjexi2& i2 = workjexi2;
  const int IRB = workjexi1.IRBINS, IZB = workjexi1.IZBINS;
  const auto& IM = workjexi3.IMESHM;  // the cell map (cell_material)
  // 1. Step fraction per species.
  for (int j = 1; j <= mc_species(); ++j) {
    const int i = workpcmci1.PCMCMAP(j);
    const bool charged = i >= 1 && workjexi1.ICHARGE(i) != 0;
    run.XCFAC(j) = charged ? workjexpc.XICFACPCMC : workjexpc.XNCFACPCMC;
  }
  // 2. The largest sheath thickness over the RF phases of the boundary
  // points on top of the wafer.
  if (i2.ISHEATH > 0) {
    run.SHTHKMAX = 0.0f;
    const int ITRF = std::min(i2.ITRF, ITDIM);
    for (int b = std::max(i2.IWAFER_FIRST, 1); b <= std::min(i2.IWAFER_LAST, IPATHDIM); ++b)
      for (int t = 1; t <= ITRF; ++t) run.SHTHKMAX = std::max(run.SHTHKMAX, workcffields.SHEATHTHKW(b, t));
  }
  // 3, 4. Time-step grading next to the statistics surfaces.
  for (int J = 0; J <= IZB + 1; ++J)
    for (int I = 0; I <= std::min(IRB + 1, IMESHRDIM); ++I) run.DTFAC(I, J) = 1.0f;
  auto neighbours = [&](int I, int J, auto&& f) {
    const int Il = std::max(I - 1, 1), Ir = std::min(I + 1, IMESHRDIM);
    const int pts[8][2] = {{Ir, J}, {Il, J}, {I, J + 1}, {I, J - 1}, {Ir, J + 1}, {Il, J + 1}, {Ir, J - 1}, {Il, J - 1}};
    for (const auto& p : pts) f(p[0], p[1]);
  };
  auto plasma_cell = [&](int I, int J) { return I >= 1 && I <= IRB && J >= 1 && J <= IZB && IM(I, J) == 0; };
  for (int m = 1; m <= std::clamp(i2.IMATSTATS, 0, IMATSTATSDIM); ++m)
    for (int J = 1; J <= IZB; ++J)
      for (int I = 1; I <= IRB; ++I) {
        if (IM(I, J) != stat_number(m)) continue;
        run.DTFAC(I, J) = 0.02f;
        neighbours(I, J, [&](int a, int b) {
          if (plasma_cell(a, b)) run.DTFAC(a, b) = 0.02f;
        });
      }
  for (const auto& band : {std::pair{0.0f, 0.021f}, std::pair{0.021f, 0.051f}}) {
    const float next = band.first == 0.0f ? 0.05f : 0.15f;
    for (int J = 1; J <= IZB; ++J)
      for (int I = 1; I <= IRB; ++I) {
        const float f = run.DTFAC(I, J);
        if (!(f > band.first && f < band.second)) continue;
        neighbours(I, J, [&](int a, int b) {
          if (plasma_cell(a, b) && run.DTFAC(a, b) > 0.9f) run.DTFAC(a, b) = next;
        });
      }
  }
  // 5. Thin-sheath factors of the plasma faces of the statistics cells.
  for (int J = 0; J <= IZB + 1; ++J)
    for (int I = 0; I <= std::min(IRB + 1, IMESHRDIM); ++I) run.THINFAC_R(I, J) = run.THINFAC_Z(I, J) = 1.0f;
  if (i2.ITHINSHEATH > 0 && (i2.ISHEATH == 0 || i2.ITER <= i2.ISHEATH)) {
    for (int m = 1; m <= std::clamp(i2.IMATSTATS, 0, IMATSTATSDIM); ++m)
      for (int J = 1; J <= IZB; ++J)
        for (int I = 1; I <= IRB; ++I) {
          if (IM(I, J) != stat_number(m)) continue;
          const int Ip = std::min(I + 1, IRB), Im = std::max(I - 1, 1), Jp = std::min(J + 1, IZB), Jm = std::max(J - 1, 1);
          if (IM(Ip, J) == 0)
            run.THINFAC_R(Ip, J) = thinsheath_func(std::min(I + 2, IRB), J, std::min(I + 2, IRB), Jp, 1, Ip);
          if (IM(Im, J) == 0) run.THINFAC_R(Im, J) = thinsheath_func(Im, J, Im, Jp, 1, Im);
          if (IM(I, Jp) == 0)
            run.THINFAC_Z(I, Jp) = thinsheath_func(I, std::min(J + 2, IZB), Ip, std::min(J + 2, IZB), 2, Jp);
          if (IM(I, Jm) == 0) run.THINFAC_Z(I, Jm) = thinsheath_func(I, Jm, Ip, Jm, 2, Jm);
        }
  }
  // 6, 7. Charge-to-mass factors.
  for (int j = 1; j <= mc_species(); ++j) {
    const int i = workpcmci1.PCMCMAP(j);
    if (i < 1) continue;
    const float ratio = static_cast<float>(workjexi1.ICHARGE(i)) / workjexr6.SPMASS(i);
    run.QMACC(j) = 9.5808e11f * ratio;
    if (i2.IBFIELD > 0) run.QMCYC(j) = 9580.8f * ratio;
  }
  // 8. A powered metal or coil with a frequency: phase-resolved fields.
  double fmax = 0.0;
  if (i2.IRIE != 0 && i2.IMETALS > 0)
    for (int m = 1; m <= std::min(i2.IMETALS, 16); ++m) fmax = std::max(fmax, workjexd1.FREQM(m));
  if (i2.IRIE < 0 && i2.ICOILS > 0)
    for (int c = 1; c <= std::min(i2.ICOILS, 16); ++c) fmax = std::max(fmax, workjexd1.FREQC(c));
  run.IBIASFREQ = fmax > 0.0 ? 1 : 0;
  // 9, 10. Frequency and the largest source of each species.
  run.RFFREQ = static_cast<float>(workjexd1.FREQ);
  for (int j = 1; j <= mc_species(); ++j) {
    run.SRCMAX(j) = 0.0;
    const int i = workpcmci1.PCMCMAP(j);
    if (electron_slot(j) || i < 1) continue;
    // Launched from the source snapshots of the recorded window (pulse mode),
    // or from the current sources.
    const bool pulses = workpulse.IPCMC_RECFIELDS == 1 && i2.IPCMC_DXNPULSE != 0;
    const int NP = pulses ? std::clamp(workpulse.NPULSE_SNAP, 0, NPULSEDIM) : 0;
    for (int J = 1; J <= IZB; ++J)
      for (int I = 1; I <= IRB; ++I) {
        const double V = workjexr2.VOLC(I, J);
        if (!pulses) run.SRCMAX(j) = std::max(run.SRCMAX(j), V * workkinrates.SRC(I, J, i));
        for (int l = 1; l <= NP; ++l)
          run.SRCMAX(j) = std::max(run.SRCMAX(j), V * static_cast<double>(workpulse.DXNPULSE(I, J, l, j)));
      }
  }
  // 11, 12. Period and phase step.
  const int phases = std::max(i2.ITRF, 1);
  if (run.RFFREQ > 0.0f) {
    run.RFPERIOD = 1.0f / run.RFFREQ;
    run.DTPHASE = run.RFPERIOD / phases;
  } else {
    run.DTPHASE = (workjexd1.FREQ != 0.0 ? 1.0 / workjexd1.FREQ : 0.0) / phases;
  }
}

void set_pcmc_sten(PcmcRun& run) {
  const int IRB = workjexi1.IRBINS, IZB = workjexi1.IZBINS;
  const int option = workjexi2.IPCMC_STENOPTION;
  if (option == 0) {
    for (int J = 1; J <= IZB; ++J)
      for (int I = 1; I <= IRB; ++I) run.IPCMC_STEN(I, J) = 1;
    return;
  }
  if (option != 1) return;
  const auto& R = workjexpc.PCMCBOXR;
  const auto& Z = workjexpc.PCMCBOXZ;
  for (int J = 1; J <= IZB; ++J)
    for (int I = 1; I <= IRB; ++I) {
      const double r = (I - 1) * static_cast<double>(workjexr2.DR), z = (J - 1) * static_cast<double>(workjexr2.DZ);
      const bool inside = r >= (R(4) - R(1)) / (Z(4) - Z(1)) * (z - Z(1)) + R(1) &&
                          r <= (R(3) - R(2)) / (Z(3) - Z(2)) * (z - Z(2)) + R(2) &&
                          z >= (r - R(1)) * (Z(2) - Z(1)) / (R(2) - R(1)) + Z(1) &&
                          z <= (r - R(4)) * (Z(3) - Z(4)) / (R(3) - R(4)) + Z(4);
      run.IPCMC_STEN(I, J) = inside ? 1 : 0;
    }
}

void clear_distribution(int slot, int materials, int angles, int energies) {
  auto& D = workpcmc.DIST;
  for (int m = 1; m <= materials; ++m)
    for (int side = 1; side <= 2; ++side)
      for (int a = 1; a <= angles; ++a)
        for (int e = 1; e <= energies; ++e) D(e, a, side, slot, m) = 0.0f;
}

}  // namespace duvo
