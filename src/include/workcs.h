// Global state blocks of the electrode circuit model.
//
// One plain struct per block and one global instance named after it, defined
// once (src/jex/state_blocks.cpp). Every slot starts at zero (strings at zero
// bytes) until setdefault stores the option defaults.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexbig.h"

namespace duvo {

// electrode circuit model: integers
struct Workcsi1 {
  std::int32_t ICIR_ON{};  // on-switch of the circuit model (first word of the block)
  std::int32_t ICIR{};
  std::int32_t IWCIRCUIT{};
  std::int32_t NLEGS{};
  std::int32_t NCYC{};
  std::int32_t NREP{};
  std::int32_t NPC{};
  std::int32_t NHAR{};
  FArray<std::int32_t, 1, 16> ISHUSE{};
  std::int32_t IWBARMO{};
};
extern Workcsi1 workcsi1;

// electrode circuit model: 64-bit floats
struct Workcsd1 {
  FArray<double, 1, 16> CIR_PRESET{};  // internal presets (-1.0), set by setdefault
  FArray<double, 1, 16> VSUP{};
  FArray<double, 1, 16> VS_PH{};
  FArray<double, 1, 16> FREQX{};
  FArray<double, 1, 16> XM0{};
  FArray<double, 1, 16> TVE{};
  FArray<double, 1, 32> RSTA{};
  FArray<double, 1, 32> CPTA{};
  FArray<double, 1, 32> XLDTA{};
  FArray<double, 1, 16> RSTB{};
  FArray<double, 1, 16> CPTB{};
  FArray<double, 1, 16> XLDTB{};
  FArray<double, 1, 16> RSTC{};
  FArray<double, 1, 16> CPTC{};
  FArray<double, 1, 16> XLDTC{};
  FArray<double, 1, 16> SC_LEN{};
};
extern Workcsd1 workcsd1;

// electrode circuit model: characters
struct Workcsc1 {
  FArray<FString<1>, 1, 16> CSHEATH{};
  FArray<FString<1>, 1, 16> CCIR_METAL{};
};
extern Workcsc1 workcsc1;

}  // namespace duvo
