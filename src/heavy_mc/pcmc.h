// The plasma-chemistry Monte Carlo: its set-up before every run and the
// driver that follows heavy pseudo-particles from their sources through the
// fields and collisions to the statistics surfaces.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// Quantities of one run, from valint2_pcmc.
struct PcmcRun {
  FArray<float, 0, IMESHRDIM, 0, IMESHZDIM + 1> DTFAC{};  // time-step factor of each cell
  float SHTHKMAX{};
  FArray<double, 1, IPCMCDIM> XCFAC{}, QMACC{}, QMCYC{}, SRCMAX{};
  double RFPERIOD{}, DTPHASE{};
  float RFFREQ{};
  int IBIASFREQ{};
  FArray<float, 0, IMESHRDIM, 0, IMESHZDIM + 1> THINFAC_R{}, THINFAC_Z{};
  FArray<std::int32_t, 1, IMESHRDIM, 1, IMESHZDIM> IPCMC_STEN{};
};

// The statistics-material and species links of the Monte Carlo, handed to
// the kinetics set-up and the fluid module's end of call, which fill them too.
struct PcmcLinkArrays {
  FArray<std::int32_t, 1, IMATSTATSDIM>& ISTATMAT;
  FArray<std::int32_t, 1, IPCMCDIM>& PCMCMAP;
};
PcmcLinkArrays pcmc_link_arrays();

// Index tables, averaging counters, bin widths and the sources of the run.
void valint1_pcmc();
// Clears the surface distribution DIST of Monte Carlo species slot `slot`:
// energy bins 1..energies of angle bins 1..angles, both sides, on statistics
// materials 1..materials.
void clear_distribution(int slot, int materials, int angles, int energies);
// The energy and angle bin widths of the surface distributions (DE_ION,
// DE_NEUT, DTH_ION, DTH_NEUT), from the options; the kinetics set-up sets
// them first, for the electrons that the Monte Carlo pushers tally before
// the first plasma-chemistry run.
void pcmc_bin_widths();
// The per-run quantities (all of `run` except the launch mask).
void valint2_pcmc(PcmcRun& run);
// The launch mask of the run.
void set_pcmc_sten(PcmcRun& run);

// One complete Monte Carlo run, in the mode IPCMC_MODE; ICONTROL_CASE names
// the controller case of a case profile file. DENS is run control's density
// copy, which the run clears outside the plasma.
void pcmcm(DensityCopyArray& DENS, int ICONTROL_CASE = 0);

// Counters of the last run: launched histories, histories stopped at the move
// limit, and the moves.
struct PcmcCounts {
  long NL{}, ND{};
  long moves{}, min_moves{}, max_moves{};
  // Weight (particles/s) of the hits on the statistics materials, and of
  // those above the energy range of the distributions (not tallied), for
  // charged [0] and neutral [1] species; hits without a sheath point.
  double hit_weight[2]{}, above_weight[2]{};
  long no_sheath{};
};
const PcmcCounts& pcmc_last_counts();

}  // namespace duvo
