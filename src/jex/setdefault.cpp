// Defaults of every option, stored before the deck is read.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "circuit/circuit.h"
#include "jex/jex_main.h"
#include "jex/option_catalogue.h"
#include "kin/kinetics_setup.h"
#include "workjexd8.h"
#include "workjexi2.h"
#include "workjexr2.h"
#include "workjexr5.h"

namespace duvo {

namespace {

void store(const OptionEntry& e, int element, const OptValue& v) {
  const std::size_t at = static_cast<std::size_t>(element - 1);
  switch (e.type) {
    case OptType::I: static_cast<std::int32_t*>(e.slot)[at] = std::get<std::int32_t>(v); break;
    case OptType::R: static_cast<float*>(e.slot)[at] = std::get<float>(v); break;
    case OptType::D: static_cast<double*>(e.slot)[at] = std::get<double>(v); break;
    case OptType::C: {
      // Blank padded to the option's length, as a character assignment does.
      char* p = static_cast<char*>(e.slot) + at * static_cast<std::size_t>(e.length);
      const std::string_view s = std::get<std::string_view>(v);
      const std::size_t n = std::min<std::size_t>(s.size(), static_cast<std::size_t>(e.length));
      std::memcpy(p, s.data(), n);
      std::memset(p + n, ' ', static_cast<std::size_t>(e.length) - n);
      break;
    }
  }
}

}  // namespace

void setdefault(float& CONVERGE) {
  for (const auto& e : option_catalogue())
    for (const auto& d : e.defaults)
      for (int i = d.first; d.first > 0 && i <= d.last; ++i) store(e, i, d.value);

  // Values of other modules that are not deck keys: -1.0 marks custom
  // waveform times not yet set by the electrode set-up; every circuit leg's
  // sheath starts at -1 V.
  preset_custom_waveforms();
  preset_sheath_voltages();
  workjexd8.RAD_PRESET = 1000.0;
  workjexi2.IPRESET.fill(1);
  workjexr2.RPRESET = 1.0f;
  workjexr5.XMULT_CROSS_AUX.fill(1.0f);

  CONVERGE = 1.0E-20f;
}

}  // namespace duvo
