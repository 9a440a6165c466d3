// Global state blocks of the ion Monte Carlo.
//
// One plain struct per block and one global instance named after it, defined
// once (src/include/state_blocks.cpp). Every slot starts at zero (strings at zero
// bytes) until setdefault stores the option defaults.
#pragma once

#include <cstdint>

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

// ion Monte Carlo: 32-bit floats
struct Workiivok4 {
  float DPUMPPROB_IVOK{};
};
extern Workiivok4 workiivok4;

// Slots of the ion Monte Carlo's collision rate table: one group of ISPECDIM
// fluid partners per species the Monte Carlo follows.
inline constexpr int ISLOTDIM_MC = ISPECDIM_IVOK * ISPECDIM;

// ion Monte Carlo results read by the fluid momentum equations. The ion
// Monte Carlo fills them; until it runs they stay zero.
struct Workiivokfluid {
  // Collision rate coefficient (cm^3/s) between a followed species k and a
  // fluid species s, at node (i, j), in slot ISLOTMC(k) + s.
  FArray<float, 0, IMESHRDIM, 0, IMESHZDIM, 1, ISLOTDIM_MC> FCOLMC{};
  FArray<std::int32_t, 1, ISPECDIM> ITIONSPMC{};  // 1 when species k is followed by the Monte Carlo
  FArray<std::int32_t, 1, ISPECDIM> ISLOTMC{};    // base of species k's slots in FCOLMC
  std::int32_t ITIONMC{};                          // 1 once the Monte Carlo has reached its start iteration
};
extern Workiivokfluid workiivokfluid;

}  // namespace duvo
