// Global state blocks of the feedback controller.
//
// One plain struct per block and one global instance named after it, defined
// once (src/include/state_blocks.cpp). Every slot starts at zero (strings at zero
// bytes) until setdefault stores the option defaults.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexbig.h"

namespace duvo {

// feedback controller: integers
struct Workconi1 {
  std::int32_t ICONTROL{};
  FArray<std::int32_t, 1, 20> ICON_POINT{};
  FArray<std::int32_t, 1, 20> ISEN_POINT{};
  FArray<std::int32_t, 1, 20> ICON_V2{};
  std::int32_t ICONTROL_CASES{};
  std::int32_t ISENSORS{};
  std::int32_t IACTUATORS{};
  std::int32_t ITERATIONS_FIRST{};
  std::int32_t ICONTROL_TYPE{};
  std::int32_t ITER_PERTURB{};
  std::int32_t ICONTROL_START{};
  FArray<std::int32_t, 1, 20> ICONTROLLER_TYPE{};
  std::int32_t IPCMC_ZOLT{};
};
extern Workconi1 workconi1;

// feedback controller: 64-bit floats
struct Workcond1 {
  FArray<double, 1, 20> SEN_V1{};
  FArray<double, 1, 20> SEN_V2{};
  FArray<double, 1, 20> SEN_V3{};
  FArray<double, 1, 20> SEN_V4{};
  FArray<double, 1, 20> TARGET_SENSOR{};
  FArray<double, 1, 20> GAIN_PID{};
  FArray<double, 1, 20> ACENTER_PID{};
  FArray<double, 1, 20> SNORM_PID{};
  FArray<double, 1, 20> ANORM_PID{};
  FArray<double, 1, 20> TAUI_PID{};
  FArray<double, 1, 20> TAUD_PID{};
  FArray<double, 1, 20> SBACK_PID{};
  // Actuator start values (zero after the defaults); the first kinetics call
  // takes the current values from them (ACT_NOW, workkind4).
  FArray<double, 1, ICONTROLDIM> ACT_START{};
};
extern Workcond1 workcond1;

// feedback controller: names
struct Workconc1 {
  FArray<FString<10>, 1, 20> SEN_SPECIES{};
  FArray<FString<10>, 1, 20> SEN_SPECIES1{};
  FArray<FString<10>, 1, 20> CON_SPECIES1{};
  FArray<FString<10>, 1, 20> CON_SPECIES2{};
};
extern Workconc1 workconc1;

}  // namespace duvo
