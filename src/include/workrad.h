// State of the resonance-radiation transport: the lines of the transition in
// hand, their widths, bands and profile tables, the foreign absorbers, the
// photon tallies and escape spectra, and the trapped decay rates kept between
// calls. The options live in workjexi10/workjexr8/workjexd8/workjexc8.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

inline constexpr int kRadLines = 5;     // lines of one transition: isotopes plus appended hyperfine lines
inline constexpr int kRadPartners = 25; // broadening partners
inline constexpr int kRadAbsorbers = 10;
inline constexpr int kRadReactions = 2000;
inline constexpr int kRadSpectra = kRadLines * IMAXRADTRANSDIM;  // table-carrying lines of all transitions
// Cells of the per-cell fields: the kinetics' cells 1..IRBINS x 1..IZBINS.
template <class T, int N>
using RadCellArray = FArray<T, 1, IMESHRDIM + 1, 1, IMESHZDIM + 1, 1, N>;

struct Workrad {
  // --- lines of the transition in hand ---
  FArray<std::int32_t, 1, IMAXRADTRANSDIM> NHFSLINES{};
  FArray<std::int32_t, 1, kRadLines> IUPPERLINE{};
  FArray<std::int32_t, 1, kRadLines> ILOWERLINE{};  // 0: no lower species (unit density)
  FArray<std::int32_t, 1, kRadLines> IRADREACT{};
  FArray<std::int32_t, 1, kRadLines> NQUENCH{};
  FArray<std::int32_t, 1, kRadLines> IPARENT{};
  FArray<std::int32_t, 1, kRadReactions, 1, kRadLines> IQUENCH{};
  FArray<std::int32_t, 1, kRadLines, 1, IMAXRADTRANSDIM> ILINEHFS{};
  std::int32_t ICENTER{};
  std::int32_t NISOCUR{};
  std::int32_t NBROAD{};
  FArray<std::int32_t, 1, kRadPartners> IBROAD{};
  std::int32_t NABSORB{};
  FArray<std::int32_t, 1, kRadAbsorbers> IABSORB{};
  FArray<std::int32_t, 1, kRadAbsorbers> IABSSPEC{};
  // --- species maps ---
  FArray<std::int32_t, 1, IMAXRADTRANSDIM> IRAD_PCMC{};
  FArray<std::int32_t, 1, IPCMCLISTDIM> IPCMC_RAD{};
  std::int32_t NRAD_PCMC{};
  FArray<std::int32_t, 1, IMAXRADTRANSDIM> IPHOTKIN{};
  std::int32_t NPHOTKIN{};
  // --- line data ---
  FArray<float, 1, kRadLines> ARAD{};
  FArray<float, 1, kRadLines> XNUPMAX{};
  FArray<float, 1, kRadLines> XNUPMIN{};
  FArray<double, 1, kRadLines> XNU0{};
  FArray<double, 1, kRadLines> ADEL{};
  FArray<double, 1, kRadLines> AMAX{};
  FArray<double, 1, kRadLines> AMIN{};
  FArray<double, 1, kRadLines> XFSPAN{};
  FArray<double, 1, kRadLines> XFMIN{};
  FArray<double, 1, kRadLines> XKAPMAX{};
  FArray<double, 1, kRadLines> XPROFNU{};
  FArray<double, 1, kRadLines> XPROFNU0{};
  FArray<double, 1, kRadLines> XMASSLINE{};
  FArray<double, 1, kRadLines> G2G1{};
  FArray<double, 1, kRadLines, 1, IMAXRADTRANSDIM> XTNATLINE{};
  FArray<double, 1, kRadLines, 1, IMAXRADTRANSDIM> XFSHIFTLINE{};
  FArray<double, 1, kRadLines, 1, IMAXRADTRANSDIM> G2G1LINE{};
  FArray<FString<10>, 1, kRadLines, 1, IMAXRADTRANSDIM> CUPLINE{};
  FArray<FString<10>, 1, kRadLines, 1, IMAXRADTRANSDIM> CLOLINE{};
  double XNUCUR{};
  double DXVOIGT{};
  double SUMWTAU{};
  double XKFMAX{};
  FArray<double, 1, IMAXFREQPNTSDIM, 1, IMAXWIDTHPOINTSDIM, 1, kRadLines> VOIGT{};
  FArray<double, 1, IMAXFREQPNTSDIM, 1, kRadLines> XFREQ{};
  FArray<double, 1, kRadPartners> XKBROAD{};
  RadCellArray<double, kRadLines> TCOLL{};
  RadCellArray<double, kRadLines> DOPW{};
  RadCellArray<double, 1> XKFOREIGN{};
  // --- spectra: one entry per table-carrying line of all transitions ---
  std::int32_t NSPECTRA{};
  FArray<double, 1, kRadSpectra> XNUSPEC{};
  FArray<double, 1, kRadSpectra> XFMINSPEC{};
  FArray<double, 1, kRadSpectra> XFSPANSPEC{};
  FArray<std::int32_t, 1, kRadSpectra> ISPECTRANS{};  // transition of spectrum s
  FArray<std::int32_t, 1, kRadSpectra> ISPECLINE{};   // line of spectrum s
  // Escape spectra of every line of every transition (kept apart per
  // transition so that all of them reach the spectrum file).
  FArray<double, 1, IMAXFREQPNTSDIM, 1, kRadLines, 1, IMAXRADTRANSDIM> SPECTALLY{};
  // --- frequency-draw scratch: the cumulative profile of the last cell and line ---
  FArray<double, 0, IMAXFREQPNTSDIM> CUMPROF{};
  FArray<double, 1, IMAXFREQPNTSDIM> PROFWORK{};
  std::int32_t ICUMI{}, ICUMJ{}, ICUMK{};  // cell and line CUMPROF holds (0: none)
  // --- photo-electron sources per wall cell ---
  RadCellArray<double, 1> PHOTOSRC{};
  // --- kept between calls ---
  FArray<double, 1, kRadReactions> RRC_AVE{};
  FArray<std::int32_t, 1, kRadReactions> INUMRRCAVE{};
  std::int32_t INUMRRCAVE0{};
  std::int32_t INUMSPECAVE{};
  std::int32_t NRADCALLS{};  // calls of the driver in this run
  // Results of the last call per line (for the report and tests).
  FArray<double, 1, kRadLines, 1, IMAXRADTRANSDIM> TAUTRAP{};
  FArray<double, 1, kRadLines, 1, IMAXRADTRANSDIM> TRAPFACTOR{};
  FArray<std::int64_t, 1, kRadLines, 1, IMAXRADTRANSDIM> NLAUNCHED{};
  std::int64_t NABSORPTIONS{};  // line absorptions of the last call
  // Weights of the photons absorbed by the lines and by the foreign gases in
  // the last call (the escaped weights are the escape spectra's sums).
  double WABSLINE{};
  double WABSFOREIGN{};
};
extern Workrad workrad;

// Trapping factor of each radiative transition at each cell, summed over the
// NRADAVE passes of the present average (restart file).
struct Workradtrap {
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM, 1, IMAXRADTRANSDIM> RADTRAP{};
};
extern Workradtrap workradtrap;

// What the radiation transport hands the wall charge and the potential solve:
// the photo-emission electron flux of each material cell, summed over the
// NRADAVE passes of the present average, and that count (1 used when 0; it
// also divides the photon tallies); and for the plot files the photon flux of
// each wafer point k and radiative transition, summed the same way. Defined
// in src/include: the modules below the transport that read it link it there.
struct Workradwall {
  FArray<double, 0, IMESHRDIM, 1, IMESHZDIM> PHOTOEMFLUX{};  // cm^-2 s^-1, summed over NRADAVE passes
  std::int32_t NRADAVE{};
  FArray<double, 1, IMESHRDIM + 1, 1, IMAXRADTRANSDIM> PHOTFLUXW{};  // photons summed over NRADAVE averages
};
extern Workradwall workradwall;

}  // namespace duvo
