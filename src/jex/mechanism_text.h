// Line and field conventions of the mechanism file, shared by the mechanism
// reader and the species-exclusion rewrite.
//
// A line is 132 characters (shorter lines blank padded, longer ones cut).
// Fields inside a line are told by marker characters: the first occurrence of
// each marker within the text of the line up to its last non-blank character.
// Numeric fields are read list-directed (the first number of the field).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/fstring.h"

namespace duvo::mechanism {

inline constexpr int kLineLength = 132;

// Reads the next line of `unit` as 132 characters; false at the end of the
// file or when the file cannot be read.
bool read_line132(int unit, std::string& line);

// Position (1-based) of the last non-blank character; 0 for a blank line.
int len_trim(std::string_view line);

// First occurrence (1-based) of `marker` within the text up to the last
// non-blank character; 0 when absent.
int find_marker(std::string_view line, char marker);
// Last occurrence (1-based); 0 when absent.
int find_last_marker(std::string_view line, char marker);

// The text strictly between positions a and b (1-based), or nothing when
// either marker is absent or b does not follow a.
std::optional<std::string_view> between(std::string_view line, int a, int b);

// The name after `at` (the position of "@"): blanks right after the "@"
// are passed over (they only set the name apart from the marker), then at
// most 10 characters, ending before `bang` (the position of "!"); empty when
// there is no "!" after it.
SpeciesName return_name(std::string_view line, int at, int bang);

// The first value of a field, read list-directed; false when the field holds
// no value of the type (an empty field included).
bool read_value(std::string_view field, std::int32_t& value);
bool read_value(std::string_view field, float& value);
bool read_value(std::string_view field, double& value);

// Parses the species names of a reaction text: reactants separated by blanks
// or "+", then ">", then the products. For every name, store(k, number,
// name) receives its slot k (1-5 reactants, 6-10 products, beyond 10 too
// many), the number of the first equal name in `species` (0 when none) and
// the name cut to 10 characters. The errors (a ">" after no reactant or more
// than five, a name that is no species, more than ten names, a name not
// followed by a blank) are written to the report; returns whether any was.
bool parse_reaction_text(std::string_view text, std::span<const SpeciesName> species,
                         const std::function<void(int k, int number, const SpeciesName& name)>& store);

}  // namespace duvo::mechanism
