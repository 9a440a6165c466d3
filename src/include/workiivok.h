// Global state blocks of the ion Monte Carlo.
//
// One plain struct per block and one global instance named after it, defined
// once (src/include/state_blocks.cpp). Every slot starts at zero (strings at zero
// bytes) until setdefault stores the option defaults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexbig.h"
#include "jexa.h"

namespace duvo {

// ion Monte Carlo: 32-bit floats
struct Workiivok1 {
  float XNCFAC_IVOK{};
  float STICKMIN_IVOK{};
  float DTMIN_IVOK{};
  float XICFAC_IVOK{};
  float EMAXI_IVOK{};
  float EMAXN_IVOK{};
  float TIMEMAX_IVOK{};
  FArray<float, 1, 100> RIVOK_PLOT{};
  FArray<float, 1, 100> ZIVOK_PLOT{};
  float ZIVOK_AVE{};
  float RIVOK_AVE{};
};
extern Workiivok1 workiivok1;

// ion Monte Carlo: integers
struct Workiivok2 {
  std::int32_t IIVOK_ITER{};
  std::int32_t ISPEC_IVOK{};
  FArray<std::int32_t, 1, 25> NMAX_IVOK{};
  FArray<std::int32_t, 1, 25> NMIN_IVOK{};
  std::int32_t IMAT_IVOK{};
  std::int32_t IEBINS_IVOK{};
  std::int32_t NNOZMAX_IVOK{};
  std::int32_t IPLOT_IVOK{};
  std::int32_t IVOK_AVE{};
};
extern Workiivok2 workiivok2;

// ion Monte Carlo: names
struct Workiivok3 {
  FArray<FString<10>, 1, 25> CSPEC_IVOK{};
  FArray<FString<10>, 1, 16> CMAT_IVOK{};
  FString<10> CSENSOR_IVOK{};
};
extern Workiivok3 workiivok3;

// Node arrays of the ion Monte Carlo's results: one per species it follows.
template <class T>
using IvokNodeArray = FArray<T, 0, IMESHRDIM, 0, IMESHZDIM, 1, ISPECDIM_IVOK>;

// ion Monte Carlo: the pump option and the results read by the fluid model
// and the result file. The energy distributions it tallies are a store of
// their own (IvokDistributions), sized to the bins in use.
struct Workiivok4 {
  float DPUMPPROB_IVOK{};
  IvokNodeArray<float> DENS_IVOK{};    // density of each followed species (cm^-3)
  IvokNodeArray<float> TEMP_IVOK{};    // effective temperature (eV): two thirds of the mean kinetic energy
  IvokNodeArray<float> VAVG_IVOK{};    // mean speed (cm/s)
  IvokNodeArray<float> TBIRTH_IVOK{};  // birth temperature of the charged species (K)
  // Collision rate coefficient (cm^3/s) of followed species s with plasma
  // species k, averaged over the energy distribution.
  FArray<float, 0, IMESHRDIM, 0, IMESHZDIM, 1, ISPECDIM_IVOK, 1, ISPECDIM> COLR_IVOK{};
};
extern Workiivok4 workiivok4;

// The energy distributions of the followed species: weight times time step
// per node, energy bin and species, sized to the bins and species in use;
// and the moments the temperatures, mean speeds and rate coefficients come
// from, tallied from each particle's own energy and speed (whatever the bin
// width, and above the bins' range too). Its instance lives with the ion
// Monte Carlo (src/heavy_mc/ivok_setup.cpp).
struct IvokDistributions {
  int NE{}, NS{};  // bins and species the tally is sized to
  std::vector<float> EDF;
  // Per node and species, sums of q = weight x time step: q, q E (E the
  // binned energy, two thirds of the kinetic energy, eV), q v (cm/s) and
  // q v / (1 + E / (TT0 / 11594.2)) (the rate coefficients' fall-off).
  enum Moment { kWeight, kEnergy, kSpeed, kRate, kMoments };
  std::vector<double> MOM;
  float& at(int I, int J, int e, int s) {
    return EDF[static_cast<std::size_t>(I) +
               static_cast<std::size_t>(IMESHRDIM + 1) *
                   (J + static_cast<std::size_t>(IMESHZDIM + 1) * (e - 1 + static_cast<std::size_t>(NE) * (s - 1)))];
  }
  double& moment(int I, int J, int s, Moment m) {
    return MOM[static_cast<std::size_t>(m) +
               kMoments * (static_cast<std::size_t>(I) +
                           static_cast<std::size_t>(IMESHRDIM + 1) *
                               (J + static_cast<std::size_t>(IMESHZDIM + 1) * static_cast<std::size_t>(s - 1)))];
  }
};
extern IvokDistributions workivokedf;

// ion Monte Carlo: the species and material index tables and the
// charge-exchange partners of its species, rebuilt by every call.
struct Workivokkin {
  FArray<std::int32_t, 1, 16> IVOK_MATS{};               // material index of each CMAT_IVOK code
  FArray<std::int32_t, 1, ISPECDIM_IVOK> IVOK_SPEC{};    // plasma species of followed species s
  FArray<std::int32_t, 1, ISPECDIM> IVOK_INDEX{};        // followed species of plasma species i
  FArray<std::int32_t, 1, ISPECDIM> IS_IVOK{};           // 1 when plasma species i is followed
  // The followed neutral that charged species s becomes in charge exchange
  // (0: none) and the accepted charge-exchange reactions r of s.
  FArray<std::int32_t, 1, ISPECDIM_IVOK> IVOK_CXPART{};
  FArray<std::int32_t, 1, ISIFTRDIM, 1, ISPECDIM_IVOK> IVOK_CXREAC{};
  float DEI_IVOK{};  // energy-bin width of charged species (eV)
  float DEN_IVOK{};  // and of neutral species
  // 1 once a call of this run has filled the results; the fluid model reads
  // them only then.
  std::int32_t IVOK_RESULTS{};
};
extern Workivokkin workivokkin;

}  // namespace duvo
