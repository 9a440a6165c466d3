// The option catalogue: every key of the 24 namelist groups of jex.nam with
// its type, size, state block, slot and default (option_catalogue.def).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "common/namelist.h"

namespace duvo {

enum class OptType { I, R, D, C };
using OptValue = std::variant<std::int32_t, float, double, std::string_view>;

// Elements first..last (from 1) take `value`.
struct OptionDefault {
  int first = 0;
  int last = 0;
  OptValue value{};
};

struct OptionEntry {
  std::string_view group;
  std::string_view key;
  OptType type;
  int length;             // characters of a C option
  int count;              // 0: scalar; n: array of n elements indexed from 1
  std::string_view block; // global state block ("jexmain": the main program)
  void* slot;             // first element
  std::size_t element_size;
  std::array<OptionDefault, 3> defaults;

  int elements() const { return count == 0 ? 1 : count; }
};

// All 650 entries, groups in reading order, keys in group order.
std::span<const OptionEntry> option_catalogue();

// The 24 group names in reading order.
std::span<const std::string_view> option_groups();

// Namelist bindings of one group, in the group's key order.
std::vector<NmlBinding> group_bindings(std::string_view group);

// A global state block that holds options: name, address, size in bytes.
struct StateBlockInfo {
  std::string_view name;
  void* address;
  std::size_t size;
};
std::span<const StateBlockInfo> option_blocks();

}  // namespace duvo
